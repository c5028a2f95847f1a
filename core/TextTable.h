#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <stdexcept>
#include <string>

// The program's texts in three languages. A text is addressed by its absolute
// id: the language base (Russian, English, German) plus a relative id.
namespace TextTable {

inline constexpr int Russian = 0;
inline constexpr int English = 1000;
inline constexpr int German = 2000;

// Where the table is compiled in.
inline constexpr char ResourcePath[] = ":/texts/texts.tsv";

// An id without a usable row: not in the table, or its row is malformed.
class TextNotFound : public std::runtime_error
{
public:
    TextNotFound(int absoluteId, const std::string& reason);
    int id() const noexcept { return m_id; }

private:
    int m_id;
};

// The text of one absolute id. The table is read on first use and kept.
// Throws TextNotFound for an id that has no well-formed row.
QString text(int absoluteId);

// The relative ids that each language holds, ascending.
const QList<int>& relativeIds();

// Turns a stored Russian or German row into text: pairs of upper-case hex
// digits, each one byte of Windows code page 1251 or 1252. Throws
// std::invalid_argument for malformed digits, a byte the code page leaves
// undefined, or any other code page.
QString decodeHexRow(QStringView hex, int codePage);

// Text in Windows code page 1251 or 1252, as word lists from older programs
// hold it; a byte the code page leaves undefined becomes U+FFFD. Throws
// std::invalid_argument for any other code page.
QString decodeCodePage(QByteArrayView bytes, int codePage);

} // namespace TextTable
