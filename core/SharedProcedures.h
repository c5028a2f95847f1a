#pragma once

#include <QChar>
#include <QString>

// Small text and file-name procedures.

// True for an existing, readable file; an empty file exists.
bool isReadableFile(const QString& path);
// 1-based position of the last `ch` in `text`; 0 when there is none.
int lastPositionOf(const QString& text, QChar ch);

// Coding menu index <-> font character set code.
int codingToCharset(int coding);
int charsetToCoding(int charset);

// What the search box looks for: the typed text up to the first "]" and the
// first double quote; the search takes every other character literally.
QString searchableBeginning(const QString& text);
// Keeps the first line and removes the characters a file name cannot hold.
// Changes the argument and returns it.
QString cleanFileName(QString& text);
