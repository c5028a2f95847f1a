#pragma once

#include <QChar>
#include <QString>

// Small text and file-name procedures.

// True for an existing, readable file; an empty file exists.
bool isReadableFile(const QString& path);

// Coding menu index <-> font character set code.
int codingToCharset(int coding);
int charsetToCoding(int charset);

// What the search box looks for: the typed text up to the first "]" and the
// first double quote; the search takes every other character literally.
QString searchableBeginning(const QString& text);
// The first line of `text` without the characters a file name cannot hold.
QString cleanFileName(QString text);
