#pragma once

#include <QString>
#include <QStringView>

struct sqlite3;

// Letter case ignored in every script: each code point is compared by its
// simple Unicode case folding (one code point to one). So "House" = "house",
// "Дом" = "дом" and "STRAẞE" = "Straße", while "Straße" and "STRASSE" stay
// two words (as "Maße" and "Masse" are). Texts are ordered by their folded
// code points, which does not depend on the system locale, so an index built
// on one machine stays valid on every other.
namespace UnicodeNoCase {

// The collation earlier builds declared on every text column; registered
// still so that such dictionaries can be read and upgraded.
inline constexpr char CollationName[] = "UNICODE_NOCASE";
// SQL function: fold(text) as UTF-8, the sort key the program stores; used
// in the program's own statements only, never in the schema, so that other
// tools read every dictionary without it.
inline constexpr char FoldFunction[] = "casefold";
// SQL function: keystale(text, key), 1 unless key = casefold(text).
inline constexpr char KeyStaleFunction[] = "keystale";
// SQL function: the length of a text in UTF-16 code units (QString::length).
inline constexpr char LengthFunction[] = "utf16_length";

char32_t fold(char32_t codePoint);
QString fold(QStringView text);

// <0, 0, >0 like strcmp, on UTF-8 bytes; invalid bytes sort after every
// code point, each by its value, so the order stays total.
int compareUtf8(const char* a, int lengthA, const char* b, int lengthB);
int compare(QStringView a, QStringView b);
inline bool equal(QStringView a, QStringView b)
{
    return compare(a, b) == 0;
}
bool startsWith(QStringView text, QStringView foldedPrefix);

// Registers the collation and the functions on a connection.
void registerWith(sqlite3* db);

} // namespace UnicodeNoCase
