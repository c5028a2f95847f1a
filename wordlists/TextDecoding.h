#pragma once

#include <QByteArray>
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

} // namespace TextDecoding
