#pragma once

#include <QByteArrayView>
#include <QString>

// The single-byte Windows code pages of the nine codings, in which files
// written on other desktops (appearance files among them) keep their text.
namespace CodePage {

// The code page of a coding 0..8 (1252 Western, 1255 Hebrew, 1256 Arabic,
// 1253 Greek, 1254 Turkish, 1257 Baltic, 1250 Central European, 1251
// Cyrillic, 874 Thai); 1252 for any other value.
int ofCoding(int coding);

// Text in one of those code pages, converted by the C library; a byte the
// code page leaves undefined becomes U+FFFD. Any other code page, or one the
// C library cannot convert, is read as Latin-1.
QString decode(QByteArrayView bytes, int codePage);

// Coding menu index <-> font character set code, the codes appearance files
// store; 0 (Western) for any value outside the table.
int charsetOfCoding(int coding);
int codingOfCharset(int charset);

} // namespace CodePage
