#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Connection;
class Database;

// The side the learner typed: the original word (its translation shown) or
// the translation.
enum class AnswerSide
{
    Original,
    Translation
};

enum class AnswerResult
{
    Right,
    Wrong,
    Empty
};

// One judged answer. Times are milliseconds since 1970 UTC.
struct Answer
{
    QString vocabulary;
    qint64 wordId = 0;
    AnswerSide side = AnswerSide::Original;
    AnswerResult result = AnswerResult::Right;
    qint64 answeredAt = 0;
    qint64 durationMs = 0;
};

// The memory of one word and side after its answers, as the model left it.
// `dueAt` is when the predicted recall falls to 90 % (last answer plus the
// stability): the order in which words are looked at, whatever retention
// the learner asks for.
struct WordMemory
{
    double stability = 0;  // days
    double difficulty = 0; // 1 to 10
    qint64 lastAt = 0;
    qint64 dueAt = 0;
    qint32 answers = 0;
    qint32 lapses = 0;
    qint32 streak = 0; // right answers in a row up to the last
};

// Rows of the history that a reading skipped, by reason.
struct SkippedAnswers
{
    qint64 missingWord = 0;
    qint64 unknownVocabulary = 0;
    qint64 future = 0;
    qint64 garbage = 0;
    qint64 duplicate = 0;

    qint64 total() const { return missingWord + unknownVocabulary + future + garbage + duplicate; }
};

// The answer history of a dictionary and the memory kept beside it, two
// tables of the dictionary file that no reader takes for a vocabulary
// (neither has `original` or `translation`) and any SQLite tool reads:
//   answer_history (id, vocabulary, word_id, side 'original'|'translation',
//                   result 'right'|'wrong'|'empty', answered_at ms UTC,
//                   duration_ms)
//   answer_memory  (vocabulary, word_id, side, stability, difficulty,
//                   last_at, due_at, answers, lapses, streak)
// A word is its vocabulary and its `id`. The memory is derived from the
// history and can be rebuilt from it; so are the summaries the statistics
// read (AnswerSummary), created with the tables and kept by triggers. Files without the tables get
// them at the first answer; tables of the same names with another layout are left alone and nothing
// is recorded.
class AnswerHistory
{
public:
    static const QString HistoryTable;
    static const QString MemoryTable;
    // Rows up to this much after now are answers of a clock set back a little.
    static constexpr qint64 ClockSlackMs = 60000;

    enum class Layout
    {
        Missing, // neither table: created at the first answer
        Ours,
        Foreign // a table of these names with another layout: left alone
    };

    explicit AnswerHistory(Database& db) : m_db(db) {}

    static Layout layout(Connection& connection);
    // Whether `table` is missing, has at least `columns`, or is something else.
    static Layout tableLayout(Connection& c, const QString& table, const QStringList& columns);
    // Whether `table` is one of the tables of answers (never a vocabulary).
    static bool isAnswerTable(const QString& table);
    Layout layout() const;

    // The answer and the new memory of its word and side, in one
    // transaction (a savepoint inside the caller's, so that a mark changed
    // with it commits with it). Creates the tables when missing. False,
    // nothing written, when the tables have another layout; EngineError
    // when the file refuses (read-only 3027, full 3026).
    bool record(const Answer& answer, const WordMemory& memory);

    std::optional<WordMemory> memory(const QString& vocabulary, qint64 wordId,
                                     AnswerSide side) const;
    // The memory of every answered word and side of `vocabulary`:
    // (word id, side, memory) in word id order.
    struct Entry
    {
        qint64 wordId;
        AnswerSide side;
        WordMemory memory;
    };
    QList<Entry> memories(const QString& vocabulary) const;
    // The same with only what says when each falls due (the stability and
    // the last time; the rest left at zero): quicker for many words.
    QList<Entry> dueMemories(const QString& vocabulary) const;
    // Up to `limit` entries with the earliest `dueAt`, earliest first.
    QList<Entry> earliestDue(const QString& vocabulary, int limit) const;
    // How many of the word's latest answers (on either side) were right in a
    // row, counting up to `limit`.
    int rightInARow(const QString& vocabulary, qint64 wordId, int limit) const;
    // Whether the word has any memory (was answered).
    bool isAnswered(const QString& vocabulary, qint64 wordId) const;
    // Replaces the memory of `vocabulary` (after a rebuild from the history)
    // in one transaction.
    void replaceMemories(const QString& vocabulary, const QList<Entry>& entries);

    // Every valid answer of `vocabulary` (or of all vocabularies when empty),
    // ordered by vocabulary, word, side and time; `original` is the word's
    // text when `withText`. Rows other tools wrote that name no word of the
    // vocabulary, an unknown vocabulary, a time after `now`, a value that is
    // no answer, or repeat a row are skipped, counted and logged once.
    using AnswerVisitor = std::function<void(const Answer& answer, const QString& original)>;
    SkippedAnswers readAnswers(const QString& vocabulary, qint64 now, bool withText,
                               const AnswerVisitor& visit) const;

    // Following words, called by the store inside the change's transaction.
    // Nothing happens while the tables are missing or foreign.
    static void wordDeleted(Connection& c, const QString& table, qint64 wordId);
    static void wordCopied(Connection& c, const QString& from, qint64 fromId, const QString& to,
                           qint64 toId);
    static void wordMoved(Connection& c, const QString& from, qint64 fromId, const QString& to,
                          qint64 toId);
    // After a copy of all words: the rows of `to` with ids above
    // `lastIdBefore` came from `from` (matched by their original's key).
    static void allCopied(Connection& c, const QString& from, const QString& to,
                          qint64 lastIdBefore);
    // Before the removal of moved words: the history and memory of each
    // word of `from` found in `to` with the same translation go to that word.
    static void allMoving(Connection& c, const QString& from, const QString& to);
    static void vocabularyDropped(Connection& c, const QString& table);

    // Logs once what a reading skipped, when anything.
    static void logSkipped(const SkippedAnswers& skipped);

    // The texts stored for a side and a result.
    static QString sideName(AnswerSide side);
    static QString resultName(AnswerResult result);

private:
    Database& m_db;
};
