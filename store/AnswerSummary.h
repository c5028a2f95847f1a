#pragma once

#include "store/AnswerHistory.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Connection;
class SqlStatement;

// Summaries of the answer history kept beside it, so that the statistics of
// a vocabulary read a row per answered word and side and a row per quarter
// hour instead of every answer. Four tables no reader takes for a
// vocabulary:
//   answer_word_summary (vocabulary, word_id, row_count, answers, lapses,
//                        last_at, reached): per word (both sides), the rows
//       that look like answers, the answers among them (a row repeating the
//       time of the one before on its side is not one), the wrong or empty
//       ones, the latest time, and in `reached` the time the right-answer
//       streak of either side first reached 1, 2, ... (little-endian 64-bit
//       ms each, up to MaxStreak);
//   answer_quarter_counts (vocabulary, quarter, right_count, wrong_count):
//       the rows that look like answers per UTC quarter hour;
//   answer_vocabulary_counts (vocabulary, garbage, latest_at): rows that
//       are no answer, and the latest time of those that are;
//   answer_dirty_words (vocabulary, word_id): words whose summary is to be
//       computed anew (a row of NULLs: all of them).
// Triggers on answer_history (each choosing its rows by WHEN: those that
// look like answers or the others, coming or going) keep the counts and
// mark the words any writer touches (this program, its older versions,
// other tools), so the summaries never silently disagree with the history;
// a recorded answer computes its word anew at once, the rest waits for
// settle() or is computed from the rows when read. Files without the
// summaries are read by walking the history.
class AnswerSummary
{
public:
    static constexpr qint64 QuarterMs = 900000;
    static constexpr int MaxStreak = 99;

    enum class State
    {
        Missing, // none of the tables
        Current, // kept by the triggers
        Stale,   // ours but not kept (a trigger missing, or marked so): rebuilt by settle()
        Foreign  // a table of one of these names with another layout: left alone
    };
    static State state(Connection& c);
    static bool isSummaryTable(const QString& table);

    // One word's rows, as the statistics count them.
    struct WordSummary
    {
        qint64 rows = 0;    // rows that look like answers
        qint64 answers = 0; // rows minus those repeating the time before
        qint64 lapses = 0;
        qint64 lastAt = -1;
        int streak = 0; // right answers in a row up to the last, on this side
        QByteArray reached;

        // Before the answers of the other side.
        void startSide() { streak = 0; }
        // One answer of a side in time order (not a repeated row).
        void add(qint64 at, bool right);
        std::optional<qint64> reachedAt(int streak) const;
    };

    // The tables and triggers beside a history created empty.
    static void createEmpty(Connection& c);
    // Every summary computed anew from the history, in one transaction.
    static void build(Connection& c);
    // Runs `removeRows`, which removes every answer of `vocabulary` (its
    // stored name), with the triggers off, and removes its summaries: a
    // row at a time they would cost many times the removal. Inside the
    // caller's transaction, so no other reader sees them off.
    static void vocabularyRemoved(Connection& c, const QString& vocabulary,
                                  const std::function<void()>& removeRows);
    // Answers changed in bulk by this program with the triggers off, inside
    // the caller's transaction, the counts and marks they would keep kept by
    // a few statements instead: a row at a time the triggers cost many
    // times the change itself. Without done() (an exception) the caller's
    // rollback brings the triggers back.
    class BulkChange
    {
    public:
        explicit BulkChange(Connection& c);
        // The rows of answer_history AS h matching `where` (parameters ?1 to
        // ?7 bound by `bind`) counted in (sign 1) or out (-1), as rows of
        // `asVocabulary` and `asWordId` when given (?8, ?9).
        void count(const QString& where, const std::function<void(SqlStatement&)>& bind, int sign,
                   const std::optional<std::pair<QString, qint64>>& as = std::nullopt);
        void done();

    private:
        Connection& m_c;
        bool m_active;
    };

    // After an answer recorded by this program: its word anew.
    static void refresh(Connection& c, const QString& vocabulary, qint64 wordId);
    // Builds missing or stale summaries and computes the marked words anew;
    // nothing when the file is read-only or the tables are foreign.
    static void settle(Connection& c);

    // Each row of the word that looks like an answer, in the order the
    // statistics read them; `counted` false for a row repeating the time of
    // the one before on its side.
    using RowVisitor = std::function<void(qint64 at, bool right, bool counted)>;
    static WordSummary summarize(Connection& c, const QString& vocabulary, qint64 wordId,
                                 const RowVisitor& visit = nullptr);

    // What the statistics of `vocabulary` (its stored name) read.
    struct VocabularyCounts
    {
        qint64 garbage = 0;
        qint64 latestAt = -1;
        bool allMarked = false; // every summary waits to be computed anew
    };
    static VocabularyCounts vocabularyCounts(Connection& c, const QString& vocabulary);
    struct Entry
    {
        qint64 wordId = 0;
        bool wordExists = false;
        qint64 rows = 0;
        qint64 answers = 0;
        qint64 lapses = 0;
        qint64 lastAt = -1;
        std::optional<qint64> learnedAt; // when the streak first reached the number asked
    };
    // Every word of `vocabulary` with rows, in word id order; marked words
    // computed from their rows (not written).
    static void readEntries(Connection& c, const QString& vocabulary, int learnedStreak,
                            const std::function<void(const Entry&)>& visit);
    struct Quarter
    {
        qint64 quarter = 0;
        qint64 right = 0;
        qint64 wrong = 0;
    };
    static QList<Quarter> quarters(Connection& c, const QString& vocabulary, qint64 fromQuarter,
                                   qint64 toQuarter);
};
