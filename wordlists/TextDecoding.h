#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Word lists come from spreadsheets and older programs in whatever encoding
// they were saved in.
namespace TextDecoding {

enum class Encoding
{
    Utf8,
    Utf16,
    Cp1251,
    Cp1252
};

// The encoding of `bytes`: a byte-order mark decides first (UTF-8, UTF-16),
// then valid UTF-8; otherwise code page 1251 when the bytes above 0x7F
// mostly stand beside each other (Cyrillic words), else 1252 (Latin words
// with a few accented letters).
Encoding detect(const QByteArray& bytes);
// The text of `bytes` in the detected encoding, without its byte-order mark.
QString decode(const QByteArray& bytes);

// Text decoded a line at a time where the file mixes encodings.
struct MixedText
{
    QString text;
    // The lines (1-based, ascending) read in `codePage` because they are not
    // UTF-8, in a file whose other lines are; empty when one encoding
    // decodes the whole file.
    QList<qint64> recodedLines;
    int codePage = 0;
};

// As decode(), except that a file holding valid UTF-8 lines keeps them as
// UTF-8 even when other lines are not: only those are read in the 8-bit
// code page guessed from them, and named.
MixedText decodeLines(const QByteArray& bytes);

} // namespace TextDecoding
