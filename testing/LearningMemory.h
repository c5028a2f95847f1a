#pragma once

#include "store/AnswerHistory.h"
#include "testing/MemoryModel.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <optional>

class Database;
class Recordset;

Q_DECLARE_LOGGING_CATEGORY(memoryLog)

// Records judged answers with the memory the model derives from them.
// A failure (a full disk, a read-only file, history tables of another
// layout) leaves the answer unrecorded and is logged once per kind; the
// learner is never interrupted.
class AnswerRecorder
{
public:
    explicit AnswerRecorder(const MemoryModel& model = MemoryModel()) : m_model(model) {}

    // The answer and its word's new memory, in one transaction (inside the
    // caller's, when a mark changes with it). Returns the new memory, or
    // nothing when it was not recorded.
    std::optional<WordMemory> record(Database& db, const Answer& answer);

    // The memory of `vocabulary` computed anew from its history (rows other
    // tools wrote wrongly are skipped); replaces what was kept. Returns the
    // number of words and sides.
    // The answers recorded without waiting for the disk copied into the
    // dictionary file, waiting for it: when the learner is done for now.
    static void settle(Database& db);

    static qsizetype rebuild(Database& db, const QString& vocabulary, qint64 now,
                             const MemoryModel& model = MemoryModel());

private:
    MemoryModel m_model;
    bool m_foreignLogged = false;
    bool m_refusalLogged = false;
};

// The "by memory" word order. A word's recall is the lowest predicted recall
// of its answered sides; a word never answered is new.
//  - A test set is filled with the due words (recall below the desired
//    retention), lowest recall first; then at most NewWordsPerFill new words
//    in the vocabulary's order; then the words due soonest.
//  - The next word is the one with the lowest recall; when none is due, a
//    new word; a word answered wrong comes back after RelearnGap other words.
//  - With no test set (all words) the candidates are the Candidates words
//    due earliest (the moment recall falls to 90 %) and the first new word.
class MemoryOrder
{
public:
    static constexpr int RelearnGap = 3;
    static constexpr int NewWordsPerFill = 10;
    static constexpr int Candidates = 64;
    static constexpr double DefaultRetention = 0.9;

    explicit MemoryOrder(const MemoryModel& model = MemoryModel()) : m_model(model) {}

    double desiredRetention() const { return m_retention; }
    // Kept within 0.7 to 0.99, where the model's intervals mean something.
    void setDesiredRetention(double retention);

    // The ids of a test set of `count` words of `vocabulary`.
    QList<qint64> fillSet(Database& db, const QString& vocabulary, int count, qint64 now) const;
    // Marks exactly `ids` in the vocabulary's record set (the others
    // unmarked), in one transaction; the count mode's rebuild then keeps them.
    static void markSet(Database& db, Recordset& vocabulary, const QList<qint64>& ids);

    // The next word of `vocabulary`: among `candidates` (the test set), or
    // among all its words when there is no set. Nothing when there is none.
    std::optional<qint64> pick(Database& db, const QString& vocabulary,
                               const std::optional<QList<qint64>>& candidates, qint64 now);
    // After each judged answer: a wrong or empty one brings the word back
    // after RelearnGap other words.
    void answered(qint64 wordId, AnswerResult result);
    // Another vocabulary: the words waiting to come back are forgotten.
    void reset();
    // Whether the word was answered wrong and waits to come back.
    bool isWaiting(qint64 wordId) const;
    QList<qint64> waitingWords() const;

    // The word's lowest recall at `now`; none for a new word.
    std::optional<double> recall(Database& db, const QString& vocabulary, qint64 wordId,
                                 qint64 now) const;

private:
    struct Waiting
    {
        qint64 wordId;
        int gap;
    };

    MemoryModel m_model;
    double m_retention = DefaultRetention;
    QList<Waiting> m_waiting;
    qint64 m_last = -1;
};
