#pragma once

#include "wordlists/WordList.h"

#include <QString>

#include <optional>

class Database;

// A vocabulary written out as a word list that the readers take back word
// for word: KVTML 2 (one lesson named after the vocabulary), CSV (comma) or
// TSV (tab), both UTF-8 with a header row "original", "translation",
// "pronounce" and quoted as RFC 4180 has it.
namespace WordExport {

enum class Format
{
    Kvtml,
    Csv,
    Tsv
};

// The format of a file name's ending (.kvtml, .csv, .tsv; any case), or none.
std::optional<Format> formatFor(const QString& path);

// Writes every word of `vocabulary` to `path`; the file is replaced only
// once it is complete. Returns the number of words written. 3078 for a
// missing vocabulary; WordListError CannotOpen when the file cannot be
// written, UnknownFormat for another ending, Cancelled when progress says so.
qint64 write(Database& db, const QString& vocabulary, const QString& path,
             ImportProgress* progress = nullptr);

} // namespace WordExport
