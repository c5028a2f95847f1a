#pragma once

#include "wordlists/WordList.h"

#include <QString>
#include <QStringList>

#include <optional>

class Database;

// A vocabulary written out as a word list that the readers take back word
// for word: KVTML 2 (one lesson named after the vocabulary, one element a
// line), CSV (comma) or TSV (tab), both UTF-8 with a header row "original",
// "translation", "pronounce" and quoted as RFC 4180 has it. Every character
// the store holds is written, except the control characters XML cannot
// carry (U+0001-U+0008, U+000B, U+000C, U+000E-U+001F, U+FFFE, U+FFFF),
// which KVTML leaves out.
namespace WordExport {

// What an export wrote and what it could not write as it is.
struct ExportReport
{
    qint64 words = 0;
    // Originals of the words KVTML wrote without their control characters.
    QStringList controlsLeftOut;
    // Words with spaces at the ends of their original or translation (left
    // by other tools: the program's own saves trim them); an import trims them.
    qint64 spacesAtEnds = 0;
};

enum class Format
{
    Kvtml,
    Csv,
    Tsv
};

// The format of a file name's ending (.kvtml, .csv, .tsv; any case), or none.
std::optional<Format> formatFor(const QString& path);

// Writes every word of `vocabulary` to `path`; the file is replaced only
// once it is complete (a temporary file beside it is renamed over it), so a
// failed export leaves an existing file as it was. 3078 for a missing vocabulary; WordListError
// SameFile when `path` is the dictionary itself (by any name or link), CannotOpen when the file
// cannot be written, UnknownFormat for another ending, Cancelled when progress says so.
ExportReport write(Database& db, const QString& vocabulary, const QString& path,
                   ImportProgress* progress = nullptr);

} // namespace WordExport
