#pragma once

#include <QChar>
#include <QString>

// Small text and file-name procedures.

// True for an existing, readable file; an empty file exists.
bool FileExists(const QString& path);
// 1-based position of the last `ch` in `text`; 0 when there is none.
int FindLastChar(const QString& text, QChar ch);

// Coding menu index <-> font character set code.
int CodingToCharset(int coding);
int CharsetToCoding(int charset);

// Makes typed text safe inside a Like pattern: cut at the first "]" and the
// first double quote, then bracket "[", "*", "?" and "#".
QString EscapeLikePattern(const QString& text);
// Keeps the first line and removes the characters a file name cannot hold.
// Changes the argument and returns it.
QString CleanFileName(QString& text);
