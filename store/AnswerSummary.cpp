/*
 * Keeps derived tables beside answer_history: a per-word summary of answers, lapses, last time and
 * the earliest time each right-answer streak was reached, right and wrong counts per vocabulary
 * and quarter, a per-vocabulary count of malformed rows with the latest answer time, and a list of
 * words whose summary is out of date. Ten triggers on answer_history keep the counts current and
 * mark each touched word. settle() later recomputes marked words through summarize(), or rebuilds
 * everything with build() when the marks are too many, include the whole-table marker, or the
 * tables are not current. Readers merge stored summaries with marked words computed live, so their
 * results are right before settle() runs. BulkChange and vocabularyRemoved() drop the triggers
 * around mass changes, do the counting themselves, and recreate the triggers with createEmpty().
 */
#include "store/AnswerSummary.h"

#include "store/Connection.h"
#include "store/StoreLog.h"

#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <tuple>

namespace {

// Names of the four derived tables; isSummaryTable(), dropAll() and vocabularyRemoved() work on
// exactly these.
const QString WordTable = QStringLiteral("answer_word_summary");
const QString QuarterTable = QStringLiteral("answer_quarter_counts");
const QString VocabularyTable = QStringLiteral("answer_vocabulary_counts");
const QString DirtyTable = QStringLiteral("answer_dirty_words");

// Each trigger does one thing, its WHEN choosing the rows: those that look
// like answers or the others, coming in or going out.
const QStringList Triggers = {
    QStringLiteral("answer_summary_insert"),     QStringLiteral("answer_summary_insert_other"),
    QStringLiteral("answer_summary_delete"),     QStringLiteral("answer_summary_delete_other"),
    QStringLiteral("answer_summary_update_old"), QStringLiteral("answer_summary_update_old_other"),
    QStringLiteral("answer_summary_update_new"), QStringLiteral("answer_summary_update_new_other"),
    QStringLiteral("answer_summary_replace"),    QStringLiteral("answer_summary_renumber")};

// Above this many marked word sides, building everything anew is quicker.
constexpr qsizetype MarkedBeforeBuild = 20000;

QString q(QStringView identifier)
{
    return Connection::quote(identifier);
}

// Whether the row `x` (NEW, OLD or an alias) looks like an answer, exactly
// as the walk of the history checks it.
QString wellFormed(const QString& x)
{
    // Each field is checked by type as well as by value because a column may hold any storage
    // class; a row whose answered_at is stored as text fails here and is counted as garbage by
    // countOther() instead.
    return QStringLiteral(
               "(typeof(%1.word_id) = 'integer' AND typeof(%1.side) = 'text' AND %1.side IN "
               "('original', 'translation') AND typeof(%1.result) = 'text' AND %1.result IN "
               "('right', 'wrong', 'empty') AND typeof(%1.answered_at) = 'integer' AND "
               "%1.answered_at >= 0 AND typeof(%1.duration_ms) = 'integer' AND "
               "%1.duration_ms >= 0)")
        .arg(x);
}

// What a trigger does for a row `x` that looks like an answer, coming
// (sign 1) or going (-1): its word marked, its quarter hour counted, the
// latest time kept. No table written has a constraint, so no conflict
// policy of the writer's statement can make it fail.
QString countAnswer(const QString& x, int sign)
{
    const QString s = QString::number(sign);
    // The quarter key is answered_at divided by QuarterMs, so every answer within one span of
    // QuarterMs shares a key.
    const QString quarter =
        QStringLiteral("%1.answered_at / %2").arg(x).arg(AnswerSummary::QuarterMs);
    // Both are 0/1 expressions, and 'wrong' and 'empty' both count as wrong; with sign -1, a
    // deleted 'empty' answer adds 0 to right_count and -1 to wrong_count.
    const QString right = QStringLiteral("(%1.result = 'right')").arg(x);
    const QString wrong = QStringLiteral("(%1.result <> 'right')").arg(x);
    QString sql;
    // The NOT EXISTS marks a word only once, so repeated changes to one word do not pile up rows
    // in a table that has no unique key.
    sql += QStringLiteral("INSERT INTO answer_dirty_words (vocabulary, word_id) SELECT "
                          "%1.vocabulary, %1.word_id WHERE NOT EXISTS (SELECT 1 FROM "
                          "answer_dirty_words WHERE vocabulary = %1.vocabulary AND word_id = "
                          "%1.word_id);")
               .arg(x);
    // An UPDATE followed by an INSERT guarded by NOT EXISTS works as an upsert without a unique
    // key for ON CONFLICT: the update changes an existing row, and the insert only adds one when
    // there was none.
    sql += QStringLiteral("UPDATE answer_quarter_counts SET right_count = right_count + %1 * %2, "
                          "wrong_count = wrong_count + %1 * %3 WHERE vocabulary = %4.vocabulary "
                          "AND quarter = %5;")
               .arg(s, right, wrong, x, quarter);
    sql += QStringLiteral("INSERT INTO answer_quarter_counts (vocabulary, quarter, right_count, "
                          "wrong_count) SELECT %4.vocabulary, %5, %1 * %2, %1 * %3 WHERE NOT "
                          "EXISTS (SELECT 1 FROM answer_quarter_counts WHERE vocabulary = "
                          "%4.vocabulary AND quarter = %5);")
               .arg(s, right, wrong, x, quarter);
    // Only arriving answers move latest_at, and only upward; a deleted answer leaves it unchanged,
    // so until the next build() it is the latest time ever counted, not the latest still present.
    if (sign > 0) {
        sql += QStringLiteral("UPDATE answer_vocabulary_counts SET latest_at = %1.answered_at "
                              "WHERE vocabulary = %1.vocabulary AND latest_at < %1.answered_at;")
                   .arg(x);
        // A vocabulary first seen through an answer starts with garbage 0; countOther() creates it
        // with latest_at -1 when the first row seen is malformed.
        sql += QStringLiteral("INSERT INTO answer_vocabulary_counts (vocabulary, garbage, "
                              "latest_at) SELECT %1.vocabulary, 0, %1.answered_at WHERE NOT EXISTS "
                              "(SELECT 1 FROM answer_vocabulary_counts WHERE vocabulary = "
                              "%1.vocabulary);")
                   .arg(x);
    }
    return sql;
}

// The same for a row that is no answer: counted, nothing else.
QString countOther(const QString& x, int sign)
{
    // Malformed rows change only garbage, by sign. A row created here gets latest_at -1, which the
    // first answer's UPDATE in countAnswer() raises, since -1 is below any time that passes the
    // check.
    return QStringLiteral("UPDATE answer_vocabulary_counts SET garbage = garbage + %2 WHERE "
                          "vocabulary = %1.vocabulary; INSERT INTO answer_vocabulary_counts "
                          "(vocabulary, garbage, latest_at) SELECT %1.vocabulary, %2, -1 WHERE NOT "
                          "EXISTS (SELECT 1 FROM answer_vocabulary_counts WHERE vocabulary = "
                          "%1.vocabulary);")
        .arg(x)
        .arg(sign);
}

// A row replaced through its id goes without a delete trigger: everything
// is marked to be computed anew.
const QString MarkAll =
    QStringLiteral("INSERT INTO answer_dirty_words (vocabulary, word_id) VALUES (NULL, NULL);");

// Classifies one derived table against its expected columns with the same rule as answer_history
// itself.
AnswerHistory::Layout summaryLayout(Connection& c, const QString& table, const QStringList& columns)
{
    return AnswerHistory::tableLayout(c, table, columns);
}

// Removes the triggers first and the tables after, leaving nothing of the summary so build() can
// create it from scratch.
void dropAll(Connection& c)
{
    // Every trigger of this family, also of a set no longer made.
    QStringList triggers;
    {
        // The names are gathered and the statement closed at the end of the block before any DROP
        // runs, so the schema is not changed while it is being read. The escaped underscores make
        // LIKE match them literally rather than as any single character.
        SqlStatement s = c.prepare(
            QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'trigger' AND name LIKE "
                           "'answer\\_summary\\_%' ESCAPE '\\'"));
        while (s.step())
            triggers.append(s.text(0));
    }
    for (const QString& trigger : triggers)
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + q(trigger));
    for (const QString& table : {WordTable, QuarterTable, VocabularyTable, DirtyTable})
        c.exec(QStringLiteral("DROP TABLE IF EXISTS ") + q(table));
}

// Recomputes one word from its history rows and writes the result, deleting the summary row when
// the word has no well-formed rows left.
void writeWord(Connection& c, const QString& vocabulary, qint64 wordId)
{
    const AnswerSummary::WordSummary s = AnswerSummary::summarize(c, vocabulary, wordId);
    if (s.rows == 0) {
        SqlStatement gone = c.prepare(QStringLiteral(
            "DELETE FROM answer_word_summary WHERE vocabulary = ?1 AND word_id = ?2"));
        gone.bindText(1, vocabulary).bindInt64(2, wordId);
        gone.run();
    } else {
        SqlStatement put = c.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO answer_word_summary (vocabulary, word_id, row_count, answers, "
            "lapses, last_at, reached) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
        put.bindText(1, vocabulary).bindInt64(2, wordId);
        put.bindInt64(3, s.rows).bindInt64(4, s.answers).bindInt64(5, s.lapses);
        put.bindInt64(6, s.lastAt).bind(7, s.reached);
        put.run();
    }
    // Runs after the write, so the mark goes only once the summary matches the history; the DELETE
    // removes every duplicate mark of the word together.
    SqlStatement done = c.prepare(
        QStringLiteral("DELETE FROM answer_dirty_words WHERE vocabulary = ?1 AND word_id = ?2"));
    done.bindText(1, vocabulary).bindInt64(2, wordId);
    done.run();
}

} // namespace

// Counts one answer into the running totals. A wrong answer resets the streak. A right one extends
// it and, for streak n up to MaxStreak, keeps in reached the earliest time n right answers in a
// row were reached, as an 8-byte little-endian value at offset (n-1)*8.
void AnswerSummary::WordSummary::add(qint64 at, bool right)
{
    ++answers;
    lastAt = std::max(lastAt, at);
    if (!right) {
        ++lapses;
        streak = 0;
        return;
    }
    ++streak;
    if (streak > MaxStreak)
        return;
    // The first side's times are there when the second side is read.
    const qsizetype at8 = qsizetype(streak - 1) * 8;
    // Example: a third right answer in a row at time 500 has at8 16; if an earlier side already
    // stored a time in bytes 16 to 23, the smaller of the two stays. The streak rises one at a
    // time, so when at8 is not below the size it equals it, and the append lands at the right
    // offset.
    if (at8 < reached.size()) {
        if (at < qFromLittleEndian<qint64>(reached.constData() + at8))
            qToLittleEndian(at, reached.data() + at8);
        return;
    }
    const qint64 le = qToLittleEndian(at);
    reached.append(reinterpret_cast<const char*>(&le), 8);
}

// Streaks are 1-based. Gives nullopt for n below 1 or for a streak never reached, e.g. n 4 when
// reached holds 24 bytes.
std::optional<qint64> AnswerSummary::WordSummary::reachedAt(int streak) const
{
    if (streak < 1 || qsizetype(streak) * 8 > reached.size())
        return std::nullopt;
    return qFromLittleEndian<qint64>(reached.constData() + (streak - 1) * 8);
}

bool AnswerSummary::isSummaryTable(const QString& table)
{
    return table == WordTable || table == QuarterTable || table == VocabularyTable ||
           table == DirtyTable;
}

// Returns Foreign as soon as any derived table has a layout not made here, and Missing when no
// table is ours and none of the ten triggers exists. It returns Current only with all four tables
// ours and every trigger present; any mix in between is Stale, which settle() answers with
// build().
AnswerSummary::State AnswerSummary::state(Connection& c)
{
    using Layout = AnswerHistory::Layout;
    const Layout layouts[] = {
        summaryLayout(c, WordTable,
                      {QStringLiteral("vocabulary"), QStringLiteral("word_id"),
                       QStringLiteral("row_count"), QStringLiteral("answers"),
                       QStringLiteral("lapses"), QStringLiteral("last_at"),
                       QStringLiteral("reached")}),
        summaryLayout(c, QuarterTable,
                      {QStringLiteral("vocabulary"), QStringLiteral("quarter"),
                       QStringLiteral("right_count"), QStringLiteral("wrong_count")}),
        summaryLayout(
            c, VocabularyTable,
            {QStringLiteral("vocabulary"), QStringLiteral("garbage"), QStringLiteral("latest_at")}),
        summaryLayout(c, DirtyTable, {QStringLiteral("vocabulary"), QStringLiteral("word_id")})};
    int ours = 0;
    for (const Layout l : layouts) {
        if (l == Layout::Foreign)
            return State::Foreign;
        ours += l == Layout::Ours ? 1 : 0;
    }
    // The trigger names go in as one JSON array bound to ?1 and are unpacked by json_each; the
    // names hold no quotes, so plain joining gives valid JSON. Only triggers on answer_history are
    // counted.
    SqlStatement triggers =
        c.prepare(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND "
                                 "tbl_name = 'answer_history' AND name IN (SELECT value FROM "
                                 "json_each(?1))"));
    const QString names =
        QStringLiteral("[\"") + Triggers.join(QStringLiteral("\", \"")) + QStringLiteral("\"]");
    triggers.bindText(1, names);
    triggers.step();
    const qint64 found = triggers.int64(0);
    if (ours == 0 && found == 0)
        return State::Missing;
    return ours == 4 && found == Triggers.size() ? State::Current : State::Stale;
}

// Creates the four tables and ten triggers where they are missing, leaving existing data in place;
// BulkChange and vocabularyRemoved() rely on this to restore the triggers they dropped. Only the
// word summary has a primary key, as only C++ code writes it, with INSERT OR REPLACE.
void AnswerSummary::createEmpty(Connection& c)
{
    c.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS answer_word_summary (vocabulary TEXT NOT NULL, word_id "
        "INTEGER NOT NULL, row_count INTEGER NOT NULL, answers INTEGER NOT NULL, lapses INTEGER "
        "NOT NULL, last_at INTEGER NOT NULL, reached BLOB NOT NULL, PRIMARY KEY (vocabulary, "
        "word_id)) WITHOUT ROWID"));
    // Written by the triggers: no constraint (see countAnswer()).
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS answer_quarter_counts (vocabulary TEXT, "
                          "quarter INTEGER, right_count INTEGER, wrong_count INTEGER)"));
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS answer_quarter_counts_key ON "
                          "answer_quarter_counts (vocabulary, quarter)"));
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS answer_vocabulary_counts (vocabulary TEXT, "
                          "garbage INTEGER, latest_at INTEGER)"));
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS answer_vocabulary_counts_key ON "
                          "answer_vocabulary_counts (vocabulary)"));
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS answer_dirty_words (vocabulary TEXT, "
                          "word_id INTEGER)"));
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS answer_dirty_words_key ON "
                          "answer_dirty_words (vocabulary, word_id)"));
    const QString create = QStringLiteral("CREATE TRIGGER IF NOT EXISTS ");
    int next = 0;
    // Each tuple makes two triggers, one for well-formed rows and one for the rest, taking names
    // from Triggers in order, so that list must keep this loop's order. An UPDATE counts the old
    // row out and the new one in, so changing a result from 'wrong' to 'right' at the same time
    // moves one count from wrong_count to right_count.
    for (const auto& [event, x, sign] :
         {std::tuple{"INSERT", "NEW", 1}, std::tuple{"DELETE", "OLD", -1},
          std::tuple{"UPDATE", "OLD", -1}, std::tuple{"UPDATE", "NEW", 1}}) {
        const QString row = QString::fromLatin1(x);
        // Rows whose vocabulary is not text fire neither trigger; build() skips them as well.
        const QString when =
            QStringLiteral(" AFTER %1 ON answer_history WHEN typeof(%2.vocabulary) "
                           "= 'text' AND ")
                .arg(QLatin1String(event), row);
        c.exec(create + Triggers[next++] + when + wellFormed(row) + QStringLiteral(" BEGIN ") +
               countAnswer(row, sign) + QStringLiteral(" END"));
        c.exec(create + Triggers[next++] + when + QStringLiteral("NOT ") + wellFormed(row) +
               QStringLiteral(" BEGIN ") + countOther(row, sign) + QStringLiteral(" END"));
    }
    // With INSERT OR REPLACE on an id already in use, conflict handling deletes the old row
    // without running delete triggers unless recursive triggers are on, so its counts would stay
    // behind. The whole summary is marked instead.
    c.exec(create + Triggers[next++] +
           QStringLiteral(" BEFORE INSERT ON answer_history WHEN NEW.id IS NOT NULL AND EXISTS "
                          "(SELECT 1 FROM answer_history WHERE id = NEW.id) BEGIN ") +
           MarkAll + QStringLiteral(" END"));
    // The same holds for an UPDATE that moves a row onto an id another row already holds.
    c.exec(create + Triggers[next++] +
           QStringLiteral(" BEFORE UPDATE OF id ON answer_history WHEN NEW.id IS NOT OLD.id AND "
                          "EXISTS (SELECT 1 FROM answer_history WHERE id = NEW.id) BEGIN ") +
           MarkAll + QStringLiteral(" END"));
}

// Drops and recreates tables and triggers in one transaction and fills the quarter and vocabulary
// counts with grouped queries. It then walks every well-formed row in word and side order and
// writes one summary per word. Its ordering and repeat rule match summarize(), so a rebuild and a
// per-word recompute give the same row.
void AnswerSummary::build(Connection& c)
{
    Transaction transaction(c);
    dropAll(c);
    createEmpty(c);
    const QString wf = wellFormed(QStringLiteral("h"));
    c.exec(QStringLiteral("INSERT INTO answer_quarter_counts (vocabulary, quarter, right_count, "
                          "wrong_count) SELECT vocabulary, answered_at / %1, "
                          "sum(result = 'right'), sum(result <> 'right') FROM answer_history AS "
                          "h WHERE typeof(vocabulary) = 'text' AND %2 GROUP BY 1, 2")
               .arg(QuarterMs)
               .arg(wf));
    // garbage counts the rows of a text vocabulary that fail the check; latest_at is the greatest
    // time among the passing rows, or -1 for a vocabulary with only garbage.
    c.exec(QStringLiteral("INSERT INTO answer_vocabulary_counts (vocabulary, garbage, latest_at) "
                          "SELECT vocabulary, sum(NOT %1), coalesce(max(CASE WHEN %1 THEN "
                          "answered_at END), -1) FROM answer_history AS h WHERE typeof(vocabulary) "
                          "= 'text' GROUP BY 1")
               .arg(wf));
    // Ordering by answered_at, then result, then duration_ms fixes which of several rows with one
    // time is counted. Example: rows at time 100 with 'wrong' and 'right' sort 'right' first, and
    // only it is added.
    SqlStatement rows = c.prepare(
        QStringLiteral("SELECT vocabulary, word_id, side, result, answered_at FROM answer_history "
                       "AS h WHERE typeof(vocabulary) = 'text' AND %1 ORDER BY vocabulary, "
                       "word_id, side, answered_at, result, duration_ms")
            .arg(wf));
    SqlStatement put = c.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO answer_word_summary (vocabulary, word_id, row_count, answers, "
        "lapses, last_at, reached) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    QByteArray vocabulary;
    qint64 wordId = 0;
    QByteArray side;
    WordSummary summary;
    qint64 previousAt = -1;
    bool sideStarted = false;
    // Writes the word just finished and starts a fresh summary; rows is 0 only before the first
    // row, so the opening call writes nothing.
    const auto flush = [&] {
        if (summary.rows == 0)
            return;
        put.bindText(1, QString::fromUtf8(vocabulary)).bindInt64(2, wordId);
        put.bindInt64(3, summary.rows).bindInt64(4, summary.answers).bindInt64(5, summary.lapses);
        put.bindInt64(6, summary.lastAt).bind(7, summary.reached);
        put.run();
        summary = WordSummary();
    };
    while (rows.step()) {
        // Clearing side makes the new word's first side always differ, so it starts a side.
        if (rows.utf8(0) != QByteArrayView(vocabulary) || rows.int64(1) != wordId) {
            flush();
            vocabulary = rows.utf8(0).toByteArray();
            wordId = rows.int64(1);
            side.clear();
        }
        if (rows.utf8(2) != QByteArrayView(side)) {
            side = rows.utf8(2).toByteArray();
            summary.startSide();
            sideStarted = false;
        }
        const qint64 at = rows.int64(4);
        // A row with the same time as the one before it on the same side adds to rows but not to
        // answers or streaks. sideStarted keeps a side's first row from matching the previous
        // side's last time.
        const bool repeated = sideStarted && at == previousAt;
        ++summary.rows;
        if (!repeated)
            summary.add(at, rows.utf8(3) == "right");
        previousAt = at;
        sideStarted = true;
    }
    flush();
    transaction.commit();
}

// The triggers are dropped only when the summary is current, leaving changes to answer_history
// uncounted until count() and done(). Otherwise every call does nothing, and settle() rebuilds
// when the state is Missing or Stale. Current means all ten triggers exist, so a plain DROP
// TRIGGER finds each.
AnswerSummary::BulkChange::BulkChange(Connection& c) : m_c(c), m_active(state(c) == State::Current)
{
    if (!m_active)
        return;
    for (const QString& trigger : Triggers)
        c.exec(QStringLiteral("DROP TRIGGER ") + q(trigger));
}

// Applies the answer_history rows matched by where to the derived tables, with sign 1 to add them
// or -1 to remove them. It reads the rows as they stand, so removed rows must be counted before
// they are deleted and added ones after they are written. bind fills where's parameters; 8 and 9
// belong to as, which counts the rows under another vocabulary and word id than the stored ones.
void AnswerSummary::BulkChange::count(const QString& where,
                                      const std::function<void(SqlStatement&)>& bind, int sign,
                                      const std::optional<std::pair<QString, qint64>>& as)
{
    if (!m_active)
        return;
    const QString wf = wellFormed(QStringLiteral("h"));
    const QString vocabulary = as ? QStringLiteral("?8") : QStringLiteral("h.vocabulary");
    const QString wordId = as ? QStringLiteral("?9") : QStringLiteral("h.word_id");
    const QString rows = QStringLiteral(" FROM answer_history AS h WHERE (") + where +
                         QStringLiteral(") AND typeof(h.vocabulary) = 'text'");
    const auto prepared = [&](const QString& sql) {
        SqlStatement s = m_c.prepare(sql);
        bind(s);
        if (as)
            s.bindText(8, as->first).bindInt64(9, as->second);
        return s;
    };
    {
        // DISTINCT avoids duplicates within one call, but marks already present may be repeated;
        // readers absorb these with DISTINCT, and writeWord() removes them together.
        SqlStatement mark = prepared(QStringLiteral("INSERT INTO answer_dirty_words (vocabulary, "
                                                    "word_id) SELECT DISTINCT ") +
                                     vocabulary + QStringLiteral(", ") + wordId + rows +
                                     QStringLiteral(" AND ") + wf);
        mark.run();
    }
    // One row of a grouped query. For quarters, key is the quarter, first the right count and
    // second the wrong count. For vocabularies, key is 0, first the garbage count and second the
    // latest answer time, null when the group has no well-formed row.
    struct Counts
    {
        QString vocabulary;
        qint64 key;
        qint64 first;
        std::optional<qint64> second;
    };
    // Rows are gathered before any write, so each SELECT has finished before the table it feeds is
    // changed.
    const auto collect = [&](SqlStatement s) {
        QList<Counts> list;
        while (s.step())
            list.append({s.text(0), s.int64(1), s.int64(2),
                         s.isNull(3) ? std::nullopt : std::optional<qint64>(s.int64(3))});
        return list;
    };
    const QList<Counts> quarters = collect(prepared(
        QStringLiteral("SELECT ") + vocabulary +
        QStringLiteral(", h.answered_at / %1, sum(h.result = 'right'), sum(h.result <> 'right')")
            .arg(QuarterMs) +
        rows + QStringLiteral(" AND ") + wf + QStringLiteral(" GROUP BY 1, 2")));
    // Same update-then-insert pattern as the triggers; removing 2 right answers in a quarter binds
    // -2 to ?3.
    for (const Counts& quarter : quarters) {
        SqlStatement add = m_c.prepare(QStringLiteral(
            "UPDATE answer_quarter_counts SET right_count = right_count + ?3, wrong_count = "
            "wrong_count + ?4 WHERE vocabulary = ?1 AND quarter = ?2"));
        add.bindText(1, quarter.vocabulary).bindInt64(2, quarter.key);
        add.bindInt64(3, sign * quarter.first).bindInt64(4, sign * quarter.second.value_or(0));
        add.run();
        SqlStatement create = m_c.prepare(QStringLiteral(
            "INSERT INTO answer_quarter_counts (vocabulary, quarter, right_count, wrong_count) "
            "SELECT ?1, ?2, ?3, ?4 WHERE NOT EXISTS (SELECT 1 FROM answer_quarter_counts WHERE "
            "vocabulary = ?1 AND quarter = ?2)"));
        create.bindText(1, quarter.vocabulary).bindInt64(2, quarter.key);
        create.bindInt64(3, sign * quarter.first).bindInt64(4, sign * quarter.second.value_or(0));
        create.run();
    }
    // This query has no well-formed filter, since garbage counts exactly the rows that fail it.
    const QList<Counts> vocabularies =
        collect(prepared(QStringLiteral("SELECT ") + vocabulary +
                         QStringLiteral(", 0, sum(NOT %1), max(CASE WHEN %1 "
                                        "THEN h.answered_at END)")
                             .arg(wf) +
                         rows + QStringLiteral(" GROUP BY 1")));
    for (const Counts& v : vocabularies) {
        // Only an addition can raise latest_at; a removal binds -1, which max() ignores and which
        // a row created by a removal starts from. Example: adding answers up to time 900 to a
        // vocabulary with latest_at 700 sets it to 900.
        const qint64 latest = sign > 0 ? v.second.value_or(-1) : -1;
        SqlStatement add = m_c.prepare(QStringLiteral(
            "UPDATE answer_vocabulary_counts SET garbage = garbage + ?2, latest_at = "
            "max(latest_at, ?3) WHERE vocabulary = ?1"));
        add.bindText(1, v.vocabulary).bindInt64(2, sign * v.first).bindInt64(3, latest);
        add.run();
        SqlStatement create = m_c.prepare(QStringLiteral(
            "INSERT INTO answer_vocabulary_counts (vocabulary, garbage, latest_at) SELECT ?1, ?2, "
            "?3 WHERE NOT EXISTS (SELECT 1 FROM answer_vocabulary_counts WHERE vocabulary = ?1)"));
        create.bindText(1, v.vocabulary).bindInt64(2, sign * v.first).bindInt64(3, latest);
        create.run();
    }
}

// Recreates the dropped triggers; m_active is cleared so a second call does nothing.
void AnswerSummary::BulkChange::done()
{
    if (m_active)
        createEmpty(m_c);
    m_active = false;
}

// With the summary current, removeRows runs with the triggers off so its deletes are not counted
// row by row. The vocabulary's derived rows are then deleted directly and the triggers restored. A
// whole-table mark, with its NULL vocabulary, is not matched and stays.
void AnswerSummary::vocabularyRemoved(Connection& c, const QString& vocabulary,
                                      const std::function<void()>& removeRows)
{
    if (state(c) != State::Current) {
        removeRows();
        return;
    }
    for (const QString& trigger : Triggers)
        c.exec(QStringLiteral("DROP TRIGGER ") + q(trigger));
    removeRows();
    for (const QString& table : {WordTable, QuarterTable, VocabularyTable, DirtyTable}) {
        SqlStatement s = c.prepare(QStringLiteral("DELETE FROM ") + q(table) +
                                   QStringLiteral(" WHERE vocabulary = ?1"));
        s.bindText(1, vocabulary);
        s.run();
    }
    createEmpty(c);
}

// Recomputes one word at once instead of waiting for settle(), and only when the summary is
// current.
void AnswerSummary::refresh(Connection& c, const QString& vocabulary, qint64 wordId)
{
    if (state(c) == State::Current)
        writeWord(c, vocabulary, wordId);
}

// Does nothing on read-only or temporary connections, when answer_history has another layout, or
// when a derived table is foreign. Missing or stale tables are built; otherwise the marked words
// are recomputed in one transaction.
void AnswerSummary::settle(Connection& c)
{
    if (c.isReadOnly() || c.isTemporary() ||
        AnswerHistory::layout(c) != AnswerHistory::Layout::Ours)
        return;
    const State present = state(c);
    if (present == State::Foreign)
        return;
    if (present != State::Current) {
        build(c);
        return;
    }
    QList<std::pair<QString, qint64>> marked;
    bool all = false;
    {
        SqlStatement s = c.prepare(
            QStringLiteral("SELECT DISTINCT vocabulary, word_id FROM answer_dirty_words"));
        // A mark that is not a text vocabulary with an integer word, such as the NULL pair written
        // by the replace triggers, forces a full build, as do more than MarkedBeforeBuild marks.
        // The loop stops reading as soon as this is known.
        while (s.step() && !all) {
            if (s.type(0) == SQLITE_TEXT && s.type(1) == SQLITE_INTEGER)
                marked.append({s.text(0), s.int64(1)});
            else
                all = true;
            all = all || marked.size() > MarkedBeforeBuild;
        }
    }
    if (all) {
        build(c);
        return;
    }
    if (marked.isEmpty())
        return;
    Transaction transaction(c);
    for (const auto& [vocabulary, wordId] : marked)
        writeWord(c, vocabulary, wordId);
    transaction.commit();
}

// Walks the well-formed rows of one word: all 'original' rows sort before 'translation' rows, and
// a new side starts at the first translation row. The first row of a side always counts; a later
// row with the same time as the one before does not. visit, when given, sees every row with
// whether it counted. Example: times 100, 100, 200 on one side give rows 3 and answers 2.
AnswerSummary::WordSummary AnswerSummary::summarize(Connection& c, const QString& vocabulary,
                                                    qint64 wordId, const RowVisitor& visit)
{
    SqlStatement rows = c.prepare(
        QStringLiteral("SELECT side, result, answered_at FROM answer_history AS h WHERE "
                       "vocabulary = ?1 AND word_id = ?2 AND %1 ORDER BY side, answered_at, "
                       "result, duration_ms")
            .arg(wellFormed(QStringLiteral("h"))));
    rows.bindText(1, vocabulary).bindInt64(2, wordId);
    WordSummary summary;
    qint64 previousAt = -1;
    bool translation = false;
    bool sideStarted = false;
    while (rows.step()) {
        if (!translation && rows.utf8(0) == "translation") {
            translation = true;
            summary.startSide();
            sideStarted = false;
        }
        const qint64 at = rows.int64(2);
        const bool right = rows.utf8(1) == "right";
        const bool counted = !sideStarted || at != previousAt;
        ++summary.rows;
        if (counted)
            summary.add(at, right);
        previousAt = at;
        sideStarted = true;
        if (visit)
            visit(at, right, counted);
    }
    return summary;
}

// total() gives 0.0 over no rows, so an unknown vocabulary reports garbage 0 and latestAt -1.
// Summing also covers several rows for one vocabulary in a table without a unique key. allMarked
// reports a pending whole-table mark, under which these counts may be off until a rebuild.
AnswerSummary::VocabularyCounts AnswerSummary::vocabularyCounts(Connection& c,
                                                                const QString& vocabulary)
{
    VocabularyCounts counts;
    SqlStatement s = c.prepare(QStringLiteral("SELECT total(garbage), max(latest_at) FROM "
                                              "answer_vocabulary_counts WHERE vocabulary = ?1"));
    s.bindText(1, vocabulary);
    if (s.step()) {
        counts.garbage = qint64(s.real(0));
        counts.latestAt = s.isNull(1) ? -1 : s.int64(1);
    }
    SqlStatement all = c.prepare(
        QStringLiteral("SELECT 1 FROM answer_dirty_words WHERE vocabulary IS NULL LIMIT 1"));
    counts.allMarked = all.step();
    return counts;
}

// Visits, in word id order, each word with at least one well-formed row. Stored summaries are used
// except for marked words, which summarize() computes live. The vocabulary's name is also a table
// whose rowid is the word id, and it tells whether the word exists.
void AnswerSummary::readEntries(Connection& c, const QString& vocabulary, int learnedStreak,
                                const std::function<void(const Entry&)>& visit)
{
    // The marked words, computed from their rows.
    QList<Entry> marked;
    {
        SqlStatement s =
            c.prepare(QStringLiteral("SELECT DISTINCT word_id FROM answer_dirty_words WHERE "
                                     "vocabulary = ?1 AND typeof(word_id) = 'integer' ORDER BY "
                                     "word_id"));
        s.bindText(1, vocabulary);
        // Prepared once and reset after each step, so it can be bound again for the next word.
        SqlStatement exists = c.prepare(QStringLiteral("SELECT 1 FROM ") + q(vocabulary) +
                                        QStringLiteral(" WHERE rowid = ?1"));
        while (s.step()) {
            Entry e;
            e.wordId = s.int64(0);
            const WordSummary w = summarize(c, vocabulary, e.wordId);
            e.rows = w.rows;
            e.answers = w.answers;
            e.lapses = w.lapses;
            e.lastAt = w.lastAt;
            e.learnedAt = w.reachedAt(learnedStreak);
            exists.bindInt64(1, e.wordId);
            e.wordExists = exists.step();
            exists.reset();
            marked.append(e);
        }
    }
    // substr takes from reached, counting from 1, the 8 bytes for learnedStreak: for learnedStreak
    // 3 that is offset 17, bytes 17 to 24. A blob too short for that streak yields fewer bytes and
    // no learned time.
    SqlStatement s = c.prepare(
        QStringLiteral("SELECT s.word_id, s.row_count, s.answers, s.lapses, s.last_at, "
                       "substr(s.reached, ?2, 8), v.rowid IS NOT NULL FROM answer_word_summary AS "
                       "s LEFT JOIN ") +
        q(vocabulary) +
        QStringLiteral(" AS v ON v.rowid = s.word_id WHERE s.vocabulary = ?1 ORDER BY s.word_id"));
    s.bindText(1, vocabulary).bindInt64(2, qint64(learnedStreak - 1) * 8 + 1);
    qsizetype next = 0;
    // A marked word with no rows left has lost all its answers and is skipped, even if a stored
    // row for it still exists.
    const auto visitMarked = [&](qsizetype i) {
        if (marked[i].rows > 0)
            visit(marked[i]);
    };
    Entry e;
    while (s.step()) {
        if (s.type(0) != SQLITE_INTEGER)
            continue;
        e.wordId = s.int64(0);
        // Both lists are sorted by word id. This merge first visits the marked words that come
        // before the current stored word, then lets a marked word take the place of its stored
        // row.
        for (; next < marked.size() && marked[next].wordId < e.wordId; ++next)
            visitMarked(next);
        if (next < marked.size() && marked[next].wordId == e.wordId) {
            visitMarked(next++);
            continue;
        }
        e.rows = s.int64(1);
        e.answers = s.int64(2);
        e.lapses = s.int64(3);
        e.lastAt = s.int64(4);
        const QByteArrayView reached = s.blob(5);
        e.learnedAt = reached.size() == 8
                          ? std::optional<qint64>(qFromLittleEndian<qint64>(reached.data()))
                          : std::nullopt;
        e.wordExists = s.int64(6) != 0;
        visit(e);
    }
    // Marked words after the last stored one, or all of them when nothing is stored yet.
    for (; next < marked.size(); ++next)
        visitMarked(next);
}

// Sums counts per quarter from fromQuarter to toQuarter inclusive; total() adds up any duplicate
// rows for one key, and rows whose quarter is not an integer are dropped.
QList<AnswerSummary::Quarter> AnswerSummary::quarters(Connection& c, const QString& vocabulary,
                                                      qint64 fromQuarter, qint64 toQuarter)
{
    QList<Quarter> list;
    SqlStatement s = c.prepare(
        QStringLiteral("SELECT quarter, total(right_count), total(wrong_count) FROM "
                       "answer_quarter_counts WHERE vocabulary = ?1 AND quarter BETWEEN ?2 AND "
                       "?3 GROUP BY quarter"));
    s.bindText(1, vocabulary).bindInt64(2, fromQuarter).bindInt64(3, toQuarter);
    while (s.step()) {
        if (s.type(0) == SQLITE_INTEGER)
            list.append({s.int64(0), qint64(s.real(1)), qint64(s.real(2))});
    }
    return list;
}
