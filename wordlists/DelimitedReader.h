#pragma once

#include "wordlists/WordList.h"

#include <QStringList>

// Spreadsheet exports (CSV: comma, semicolon or tab; TSV: tab) and Anki's
// "Notes in Plain Text" export. Fields are quoted as RFC 4180 has it; the
// columns are original, translation and, for CSV and TSV, pronunciation.
class DelimitedReader : public WordListReader
{
public:
    enum class Kind
    {
        Csv,  // the delimiter found from the first lines; a "sep=" line honoured
        Tsv,  // always a tab
        Plain // .txt: Anki's header lines when there, otherwise a tab
    };

    explicit DelimitedReader(Kind kind) : m_kind(kind) {}

    QList<WordSection> read(const QString& path, ImportProgress* progress) override;
    // The same for text already decoded (the tests' fixtures); words on the
    // `recodedLines` (ascending) are marked as read in `codePage`.
    QList<WordSection> readText(const QString& text, ImportProgress* progress = nullptr,
                                const QList<qint64>& recodedLines = {}, int codePage = 0) const;

    // One record split as RFC 4180 has it, from `position` to the end of the
    // record; `position` moves past the record's line break.
    static QStringList nextRecord(QStringView text, qsizetype& position, QChar delimiter);

private:
    Kind m_kind;
};
