#pragma once

#include "store/EngineError.h"

#include <QString>

#include <optional>

class Database;
class Recordset;

// What a transfer of words did. Only Done changes anything: after a
// Duplicate or a Refused every word is where it was.
class TransferResult
{
public:
    enum Outcome
    {
        Done,
        // One word: the destination already holds its original (3022 or
        // 3633). All words: some stayed because the destination holds
        // their originals with another translation.
        Duplicate,
        // The engine refused; error() says why.
        Refused
    };

    static TransferResult done() { return TransferResult(Done); }
    static TransferResult duplicate(std::optional<EngineError> error = std::nullopt);
    static TransferResult refused(const EngineError& error);

    Outcome outcome() const { return m_outcome; }
    // Refused: the engine's error; Duplicate of one word: the engine's refusal.
    const std::optional<EngineError>& error() const { return m_error; }

private:
    explicit TransferResult(Outcome outcome) : m_outcome(outcome) {}

    Outcome m_outcome;
    std::optional<EngineError> m_error;
};

// Copying and moving words between the vocabularies of one dictionary.
// Duplicates are decided by `original`: a word never enters a vocabulary
// that already holds its original. A copied word gets the
// destination's next id, its original, translation and pronounce, and
// arrives unmarked for testing.
class WordTransfer
{
public:
    explicit WordTransfer(Database& db) : m_db(db) {}

    // The current word of `source` (a record set of this database) into
    // `destination`, which first gains `pronounce` if it lacks it (a
    // failure there is logged and the copy tried all the same). The copy
    // takes the word's answers along. The source record stays current.
    TransferResult copyWord(Recordset& source, const QString& destination);
    // copyWord and the deletion of the source word in one transaction: the
    // word, with its answers, ends in exactly one of the two. After Done `source` has no
    // current record (the caller positions it); otherwise the word stays
    // current in `source`.
    TransferResult moveWord(Recordset& source, const QString& destination);
    // Every word of `source` whose original `destination` lacks; the others
    // are skipped without a report.
    TransferResult copyAll(const QString& source, const QString& destination);
    // copyAll, then the removal from `source` of every word now found in
    // `destination` with the same translation (exact case), in one
    // transaction. Done when `source` is then empty.
    TransferResult moveAll(const QString& source, const QString& destination);

private:
    // The new word's id.
    qint64 insertCopy(Recordset& source, const QString& destination);

    Database& m_db;
};
