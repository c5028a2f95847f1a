#pragma once

#include <QString>

// What the search box looks for: the typed text up to the first "]" and the
// first double quote; the search takes every other character literally.
QString searchableBeginning(const QString& text);
