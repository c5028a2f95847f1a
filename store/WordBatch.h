#pragma once

#include <QString>

#include <functional>

class Connection;
class Database;

// Words written and read a vocabulary at a time, for word lists brought in
// or taken out. The writes keep the rules every other write of the store
// keeps: the defined field sizes, no empty original or translation, and one
// original per vocabulary without regard to letter case.
class WordAppender
{
public:
    enum class Result
    {
        Added,
        Empty,     // no original or no translation once trimmed
        TooLong,   // a text longer than its field's defined size
        Duplicate, // the vocabulary already holds this original (in any case)
        HoldsNul   // a text holds a NUL character (code 0)
    };

    // `table` must be a vocabulary of `db`: 3078 when it is not there, 3027
    // on a read-only dictionary. An older vocabulary gets the fields it lacks.
    WordAppender(Database& db, const QString& table);

    // Trims the original and the translation (as every save does), checks
    // the texts and adds the word. Other engine errors
    // are thrown.
    Result append(const QString& original, const QString& translation,
                  const QString& pronounce = QString(), bool test = false);

    const QString& table() const { return m_table; }

private:
    Connection& m_connection;
    QString m_table;
    QString m_insert;
    int m_originalSize = 100;
    int m_translationSize = 255;
    int m_pronounceSize = 100;
};

namespace WordBatch {

// Calls `word` for every word of the vocabulary in key order (the order the
// window shows). 3078 for a missing table.
void forEachWord(Database& db, const QString& table,
                 const std::function<void(const QString& original, const QString& translation,
                                          const QString& pronounce)>& word);
// How many words the vocabulary holds.
qint64 wordCount(Database& db, const QString& table);

} // namespace WordBatch
