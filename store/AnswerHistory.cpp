/*
 * Stores each judged answer in answer_history and the model's current memory of each word and side
 * in answer_memory, both inside the dictionary file, and checks before each use that tables of
 * these names have the expected columns. The writers (record, replaceMemories) open a transaction,
 * give up on a foreign layout, create missing tables and their summaries, and then write. Every
 * reader returns nothing unless the layout is Ours. readAnswers walks the history in key order
 * beside the vocabulary's words and drops rows that no longer fit. The static hooks run inside the
 * store's own transaction and carry rows along when words are deleted, copied or moved, keyed by
 * the vocabulary's stored table name and the word's rowid.
 */
#include "store/AnswerHistory.h"

#include "store/AnswerSummary.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/StoreLog.h"
#include "store/UnicodeNoCase.h"

#include <sqlite3.h>

#include <functional>
#include <optional>

// Compared exactly in isAnswerTable, so a vocabulary walk can tell these tables apart from word
// tables.
const QString AnswerHistory::HistoryTable = QStringLiteral("answer_history");
const QString AnswerHistory::MemoryTable = QStringLiteral("answer_memory");

namespace {

// Quotes a table or column name before it is pasted into SQL text, since names cannot be bound as
// parameters.
QString q(QStringView identifier)
{
    return Connection::quote(identifier);
}

// tableLayout requires every one of these names; extra columns written by other tools still leave
// the layout Ours.
const QStringList HistoryColumns = {QStringLiteral("id"),         QStringLiteral("vocabulary"),
                                    QStringLiteral("word_id"),    QStringLiteral("side"),
                                    QStringLiteral("result"),     QStringLiteral("answered_at"),
                                    QStringLiteral("duration_ms")};
const QStringList MemoryColumns = {QStringLiteral("vocabulary"), QStringLiteral("word_id"),
                                   QStringLiteral("side"),       QStringLiteral("stability"),
                                   QStringLiteral("difficulty"), QStringLiteral("last_at"),
                                   QStringLiteral("due_at"),     QStringLiteral("answers"),
                                   QStringLiteral("lapses"),     QStringLiteral("streak")};

// The memory columns after the key, in the order of MemoryColumns.
const QString MemoryValues =
    QStringLiteral("stability, difficulty, last_at, due_at, answers, lapses, streak");

// IF NOT EXISTS makes each statement a no-op for an object already there, so this runs safely on
// every write. answer_memory is keyed by (vocabulary, word_id, side) without a rowid, so the
// INSERT OR REPLACE statements below keep at most one memory per word and side. answer_memory_due
// serves earliestDue's ORDER BY due_at within one vocabulary.
void createTables(Connection& c)
{
    c.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS answer_history ("
        "id INTEGER PRIMARY KEY, vocabulary TEXT NOT NULL, word_id INTEGER NOT NULL, "
        "side TEXT NOT NULL, result TEXT NOT NULL, answered_at INTEGER NOT NULL, "
        "duration_ms INTEGER NOT NULL)"));
    // Covers every read: one word's answers in time order, a vocabulary's in
    // word order.
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS answer_history_word ON answer_history "
                          "(vocabulary, word_id, side, answered_at, result, duration_ms)"));
    c.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS answer_memory ("
        "vocabulary TEXT NOT NULL, word_id INTEGER NOT NULL, side TEXT NOT NULL, "
        "stability REAL NOT NULL, difficulty REAL NOT NULL, last_at INTEGER NOT NULL, "
        "due_at INTEGER NOT NULL, answers INTEGER NOT NULL, lapses INTEGER NOT NULL, "
        "streak INTEGER NOT NULL, PRIMARY KEY (vocabulary, word_id, side)) WITHOUT ROWID"));
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS answer_memory_due ON answer_memory "
                          "(vocabulary, due_at)"));
}

// The tables are created together; the summaries start empty and complete
// only beside a history created empty.
void createTablesWithSummaries(Connection& c)
{
    // Taken before createTables, which would make the history exist and hide that it was new.
    const bool fresh = AnswerHistory::tableLayout(c, AnswerHistory::HistoryTable, HistoryColumns) ==
                       AnswerHistory::Layout::Missing;
    createTables(c);
    // Empty summaries match only an empty history; an older history that lacks summaries does not
    // get empty ones, which would miscount its rows.
    if (fresh && AnswerSummary::state(c) == AnswerSummary::State::Missing)
        AnswerSummary::createEmpty(c);
}

bool ours(Connection& c)
{
    return AnswerHistory::layout(c) == AnswerHistory::Layout::Ours;
}

// Compares the stored bytes exactly; any other text gives nullopt, and callers skip that row.
std::optional<AnswerSide> sideOf(QByteArrayView text)
{
    if (text == "original")
        return AnswerSide::Original;
    if (text == "translation")
        return AnswerSide::Translation;
    return std::nullopt;
}

std::optional<AnswerResult> resultOf(QByteArrayView text)
{
    if (text == "right")
        return AnswerResult::Right;
    if (text == "wrong")
        return AnswerResult::Wrong;
    if (text == "empty")
        return AnswerResult::Empty;
    return std::nullopt;
}

// Reads seven columns from `first` onward in the order of MemoryValues; the three counts are
// narrowed from 64-bit to qint32.
WordMemory memoryFrom(const SqlStatement& s, int first)
{
    WordMemory m;
    m.stability = s.real(first);
    m.difficulty = s.real(first + 1);
    m.lastAt = s.int64(first + 2);
    m.dueAt = s.int64(first + 3);
    m.answers = qint32(s.int64(first + 4));
    m.lapses = qint32(s.int64(first + 5));
    m.streak = qint32(s.int64(first + 6));
    return m;
}

// Rows of word_id, side and the memory's values; a side no reader knows is
// passed over.
QList<AnswerHistory::Entry> entriesFrom(SqlStatement& s)
{
    // Column 0 is word_id, column 1 the side, and the memory starts at column 2, matching the
    // SELECT lists of memories and earliestDue.
    QList<AnswerHistory::Entry> entries;
    while (s.step()) {
        if (const std::optional<AnswerSide> side = sideOf(s.utf8(1)))
            entries.append(AnswerHistory::Entry{s.int64(0), *side, memoryFrom(s, 2)});
    }
    return entries;
}

// The expression of a vocabulary row's folded original, for matching words
// of two vocabularies as the transfers do.
QString foldedOriginal(Connection& c, const QString& table, const QString& alias)
{
    // When the table has a key column for `original`, the comparison uses that column; otherwise
    // it applies the fold function to the raw text. With alias "s" this gives `s."key"` or
    // `Fold(s."original")`, so both sides of a join fold the same way.
    const QString key = Schema::keyColumns(c, table).value(QStringLiteral("original"));
    if (key.isEmpty())
        return QLatin1String(UnicodeNoCase::FoldFunction) + QLatin1Char('(') + alias +
               QStringLiteral(".\"original\")");
    return alias + QLatin1Char('.') + q(key);
}

// Falls back to the given name when resolveTable finds nothing, so rows can still be written or
// deleted under the caller's spelling.
QString storedName(Connection& c, const QString& table)
{
    const QString stored = Schema::resolveTable(c, table);
    return stored.isEmpty() ? table : stored;
}

// Runs `sql` ("%1" the table) on the history and on the memory, the rows of
// `table` (?1) and, when given, its word `wordId` (?2); ?3 and ?4 as bound by
// `more`.
void onBothTables(Connection& c, const QString& sql, const QString& table,
                  std::optional<qint64> wordId,
                  const std::function<void(SqlStatement&)>& more = nullptr)
{
    // The same SQL runs once per table with "%1" replaced by the quoted table name; the bindings
    // are repeated because each table gets its own prepared statement.
    for (const QString& t : {AnswerHistory::HistoryTable, AnswerHistory::MemoryTable}) {
        SqlStatement s = c.prepare(sql.arg(q(t)));
        s.bindText(1, storedName(c, table));
        if (wordId)
            s.bindInt64(2, *wordId);
        if (more)
            more(s);
        s.run();
    }
}

} // namespace

// Any value other than Original is stored as "translation".
QString AnswerHistory::sideName(AnswerSide side)
{
    return side == AnswerSide::Original ? QStringLiteral("original")
                                        : QStringLiteral("translation");
}

// Empty leaves the switch and reaches the final return, as does any value outside the enum.
QString AnswerHistory::resultName(AnswerResult result)
{
    switch (result) {
    case AnswerResult::Right:
        return QStringLiteral("right");
    case AnswerResult::Wrong:
        return QStringLiteral("wrong");
    case AnswerResult::Empty:
        break;
    }
    return QStringLiteral("empty");
}

AnswerHistory::Layout AnswerHistory::tableLayout(Connection& c, const QString& table,
                                                 const QStringList& columns)
{
    SqlStatement s = c.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    s.bindText(1, table);
    QStringList found;
    while (s.step())
        found.append(s.text(0));
    // No columns found: the name is still Foreign when sqlite_master holds any object with it
    // under a case-insensitive match, because a new table could not be created under that name.
    if (found.isEmpty()) {
        // A view or a trigger of that name is no place for ours either.
        SqlStatement other =
            c.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE"));
        other.bindText(1, table);
        return other.step() ? Layout::Foreign : Layout::Missing;
    }
    for (const QString& column : columns) {
        if (!found.contains(column))
            return Layout::Foreign;
    }
    return Layout::Ours;
}

// Combines the two tables: any Foreign gives Foreign, Missing with Missing gives Missing, and Ours
// with Missing gives Ours, so the missing partner is created by the next write.
AnswerHistory::Layout AnswerHistory::layout(Connection& connection)
{
    const Layout history = tableLayout(connection, HistoryTable, HistoryColumns);
    const Layout memory = tableLayout(connection, MemoryTable, MemoryColumns);
    if (history == Layout::Foreign || memory == Layout::Foreign)
        return Layout::Foreign;
    // One of ours alone: the other is created beside it.
    return history == Layout::Missing && memory == Layout::Missing ? Layout::Missing : Layout::Ours;
}

AnswerHistory::Layout AnswerHistory::layout() const
{
    return layout(m_db.connection());
}

bool AnswerHistory::record(const Answer& answer, const WordMemory& memory)
{
    Connection& c = m_db.connection();
    // Checked before the transaction opens, so a read-only file fails before anything is begun.
    c.requireWritable();
    // Not waiting for the disk keeps the popup quick; a killed process
    // still loses nothing committed.
    const UnsyncedCommit quick(c);
    Transaction transaction(c);
    // Checked inside the transaction so that nothing can change the layout between this check and
    // the writes.
    const Layout present = layout(c);
    // Returning here leaves the transaction uncommitted; nothing has been written by this point.
    if (present == Layout::Foreign)
        return false;
    // Creating is a no-op when both exist; one of ours alone gains its partner.
    createTablesWithSummaries(c);
    const QString vocabulary = storedName(c, answer.vocabulary);
    SqlStatement insert =
        c.prepare(QStringLiteral("INSERT INTO answer_history (vocabulary, word_id, side, result, "
                                 "answered_at, duration_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    insert.bindText(1, vocabulary)
        .bindInt64(2, answer.wordId)
        .bindText(3, sideName(answer.side))
        .bindText(4, resultName(answer.result))
        .bindInt64(5, answer.answeredAt)
        .bindInt64(6, answer.durationMs);
    insert.run();
    // INSERT OR REPLACE overwrites the previous memory of the same word and side, keeping one row
    // per key.
    SqlStatement upsert = c.prepare(
        QStringLiteral("INSERT OR REPLACE INTO answer_memory (vocabulary, word_id, side, ") +
        MemoryValues + QStringLiteral(") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
    upsert.bindText(1, vocabulary).bindInt64(2, answer.wordId).bindText(3, sideName(answer.side));
    upsert.bind(4, memory.stability).bind(5, memory.difficulty);
    upsert.bindInt64(6, memory.lastAt).bindInt64(7, memory.dueAt);
    upsert.bindInt64(8, memory.answers).bindInt64(9, memory.lapses).bindInt64(10, memory.streak);
    upsert.run();
    // Runs after the history insert so that the summary of this word sees the new row, and before
    // the commit so that both commit together.
    AnswerSummary::refresh(c, vocabulary, answer.wordId);
    transaction.commit();
    return true;
}

std::optional<WordMemory> AnswerHistory::memory(const QString& vocabulary, qint64 wordId,
                                                AnswerSide side) const
{
    Connection& c = m_db.connection();
    // A foreign or missing layout reads as "never answered" instead of failing.
    if (!ours(c))
        return std::nullopt;
    SqlStatement s = c.prepare(QStringLiteral("SELECT ") + MemoryValues +
                               QStringLiteral(" FROM answer_memory WHERE vocabulary = ?1 AND "
                                              "word_id = ?2 AND side = ?3"));
    s.bindText(1, storedName(c, vocabulary)).bindInt64(2, wordId).bindText(3, sideName(side));
    if (!s.step())
        return std::nullopt;
    return memoryFrom(s, 0);
}

QList<AnswerHistory::Entry> AnswerHistory::memories(const QString& vocabulary) const
{
    Connection& c = m_db.connection();
    if (!ours(c))
        return {};
    // Ordering by side puts "original" before "translation" for each word, since the side is
    // stored as text.
    SqlStatement s = c.prepare(QStringLiteral("SELECT word_id, side, ") + MemoryValues +
                               QStringLiteral(" FROM answer_memory WHERE vocabulary = ?1 "
                                              "ORDER BY word_id, side"));
    s.bindText(1, storedName(c, vocabulary));
    return entriesFrom(s);
}

QList<AnswerHistory::Entry> AnswerHistory::dueMemories(const QString& vocabulary) const
{
    Connection& c = m_db.connection();
    if (!ours(c))
        return {};
    // Reads only two memory columns; dueAt, difficulty and the counts stay 0 in each returned
    // WordMemory.
    SqlStatement s = c.prepare(QStringLiteral("SELECT word_id, side, stability, last_at FROM "
                                              "answer_memory WHERE vocabulary = ?1 ORDER BY "
                                              "word_id, side"));
    s.bindText(1, storedName(c, vocabulary));
    QList<Entry> entries;
    while (s.step()) {
        if (const std::optional<AnswerSide> side = sideOf(s.utf8(1))) {
            WordMemory m;
            m.stability = s.real(2);
            m.lastAt = s.int64(3);
            entries.append(Entry{s.int64(0), *side, m});
        }
    }
    return entries;
}

QList<AnswerHistory::Entry> AnswerHistory::earliestDue(const QString& vocabulary, int limit) const
{
    Connection& c = m_db.connection();
    if (!ours(c))
        return {};
    // LIMIT takes `limit` as given; SQLite treats a negative limit as no limit.
    SqlStatement s = c.prepare(QStringLiteral("SELECT word_id, side, ") + MemoryValues +
                               QStringLiteral(" FROM answer_memory WHERE vocabulary = ?1 "
                                              "ORDER BY due_at LIMIT ?2"));
    s.bindText(1, storedName(c, vocabulary)).bindInt64(2, limit);
    return entriesFrom(s);
}

int AnswerHistory::rightInARow(const QString& vocabulary, qint64 wordId, int limit) const
{
    Connection& c = m_db.connection();
    // A limit of zero or less returns 0 without touching the file.
    if (limit <= 0 || !ours(c))
        return 0;
    // The newest answers come first, on either side; equal times are ordered by id, so the row
    // inserted later counts as newer.
    SqlStatement s = c.prepare(
        QStringLiteral("SELECT result FROM answer_history WHERE vocabulary = ?1 AND word_id = ?2 "
                       "ORDER BY answered_at DESC, id DESC LIMIT ?3"));
    s.bindText(1, storedName(c, vocabulary)).bindInt64(2, wordId).bindInt64(3, limit);
    int right = 0;
    // Counting stops at the first row that is not the text "right". For example, with limit 5 and
    // newest-first results right, right, wrong, right, the result is 2.
    while (s.step() && s.type(0) == SQLITE_TEXT && s.utf8(0) == "right")
        ++right;
    return right;
}

bool AnswerHistory::isAnswered(const QString& vocabulary, qint64 wordId) const
{
    Connection& c = m_db.connection();
    if (!ours(c))
        return false;
    // Any memory row, on either side, counts as answered.
    SqlStatement s = c.prepare(
        QStringLiteral("SELECT 1 FROM answer_memory WHERE vocabulary = ?1 AND word_id = ?2"));
    s.bindText(1, storedName(c, vocabulary)).bindInt64(2, wordId);
    return s.step();
}

void AnswerHistory::replaceMemories(const QString& vocabulary, const QList<Entry>& entries)
{
    Connection& c = m_db.connection();
    c.requireWritable();
    Transaction transaction(c);
    // A foreign layout returns with nothing changed; the transaction is never committed.
    if (layout(c) == Layout::Foreign)
        return;
    createTablesWithSummaries(c);
    const QString name = storedName(c, vocabulary);
    // The vocabulary's whole memory is deleted first, so an empty `entries` leaves the vocabulary
    // with no memory at all.
    SqlStatement clear =
        c.prepare(QStringLiteral("DELETE FROM answer_memory WHERE vocabulary = ?1"));
    clear.bindText(1, name);
    clear.run();
    SqlStatement insert = c.prepare(
        QStringLiteral("INSERT OR REPLACE INTO answer_memory (vocabulary, word_id, side, ") +
        MemoryValues + QStringLiteral(") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
    // If `entries` holds the same word and side twice, OR REPLACE keeps the later one.
    for (const Entry& e : entries) {
        insert.bindText(1, name).bindInt64(2, e.wordId).bindText(3, sideName(e.side));
        insert.bind(4, e.memory.stability).bind(5, e.memory.difficulty);
        insert.bindInt64(6, e.memory.lastAt).bindInt64(7, e.memory.dueAt);
        insert.bindInt64(8, e.memory.answers).bindInt64(9, e.memory.lapses);
        insert.bindInt64(10, e.memory.streak);
        insert.run();
    }
    transaction.commit();
}

SkippedAnswers AnswerHistory::readAnswers(const QString& vocabulary, qint64 now, bool withText,
                                          const AnswerVisitor& visit) const
{
    SkippedAnswers skipped;
    Connection& c = m_db.connection();
    if (!ours(c))
        return skipped;
    // A minute of slack for clocks set back a little.
    const qint64 latest = now + ClockSlackMs;
    QString sql = QStringLiteral("SELECT vocabulary, word_id, side, result, answered_at, "
                                 "duration_ms FROM answer_history");
    if (!vocabulary.isEmpty())
        sql += QStringLiteral(" WHERE vocabulary = ?1");
    // Rows of one time in a fixed order: the first is the answer, as the
    // summaries count it.
    sql += QStringLiteral(" ORDER BY vocabulary, word_id, side, answered_at, result, duration_ms");
    SqlStatement rows = c.prepare(sql);
    if (!vocabulary.isEmpty())
        rows.bindText(1, storedName(c, vocabulary));

    // The words of the vocabulary at hand, walked in id order beside the
    // answers (both sorted), so a missing word costs no look-up.
    std::optional<SqlStatement> words;
    // These hold the word cursor of the current vocabulary group: the rowid it stands on, the
    // cached original text and the word that text belongs to (-1 meaning none yet).
    bool wordsDone = true;
    qint64 wordId = 0;
    QString original;
    qint64 textOf = -1;
    QByteArray group;
    bool groupKnown = false;
    // The word, side and time of the row before, for repeated rows.
    qint64 previousWord = 0;
    AnswerSide previousSide = AnswerSide::Original;
    qint64 previousAt = 0;
    bool hasPrevious = false;
    Answer answer;

    while (rows.step()) {
        // A vocabulary that is not text is counted before any group handling, so it neither starts
        // nor ends a group.
        if (rows.type(0) != SQLITE_TEXT) {
            ++skipped.garbage;
            continue;
        }
        const QByteArrayView name = rows.utf8(0);
        // A null `words` marks "no group yet"; a different name starts a new group and resets the
        // cursor, the text cache and the repeat check.
        if (!words || name != QByteArrayView(group)) {
            group = name.toByteArray();
            answer.vocabulary = QString::fromUtf8(group);
            const QString table = Schema::resolveTable(c, answer.vocabulary);
            // A name that resolves to one of the answer tables is treated as unknown, since it
            // holds no words.
            groupKnown = !table.isEmpty() && !isAnswerTable(table);
            words.reset();
            wordsDone = true;
            textOf = -1;
            hasPrevious = false;
            if (groupKnown) {
                words.emplace(c.prepare(QStringLiteral("SELECT rowid") +
                                        (withText ? QStringLiteral(", \"original\"") : QString()) +
                                        QStringLiteral(" FROM ") + q(table) +
                                        QStringLiteral(" ORDER BY rowid")));
                // Primes the cursor on the first word; a table without rows marks the cursor as
                // done, and each of its answers then counts as missingWord.
                wordsDone = !words->step();
                if (!wordsDone)
                    wordId = words->int64(0);
            } else {
                // Kept so that the group is recognised again on the next row.
                words.emplace(c.prepare(QStringLiteral("SELECT 1 WHERE 0")));
            }
        }
        if (!groupKnown) {
            ++skipped.unknownVocabulary;
            continue;
        }
        const std::optional<AnswerSide> side =
            rows.type(2) == SQLITE_TEXT ? sideOf(rows.utf8(2)) : std::nullopt;
        const std::optional<AnswerResult> result =
            rows.type(3) == SQLITE_TEXT ? resultOf(rows.utf8(3)) : std::nullopt;
        // Everything the Answer needs must be an integer or a known text, and the time and
        // duration must not be negative; anything else is garbage.
        if (rows.type(1) != SQLITE_INTEGER || !side || !result || rows.type(4) != SQLITE_INTEGER ||
            rows.type(5) != SQLITE_INTEGER || rows.int64(4) < 0 || rows.int64(5) < 0) {
            ++skipped.garbage;
            continue;
        }
        answer.wordId = rows.int64(1);
        answer.side = *side;
        answer.result = *result;
        answer.answeredAt = rows.int64(4);
        answer.durationMs = rows.int64(5);
        // Checked before the cursor moves; a skipped future row leaves the word cursor where it
        // was.
        if (answer.answeredAt > latest) {
            ++skipped.future;
            continue;
        }
        // Both sequences ascend, so the cursor never has to move back. For example, with words 1,
        // 2 and 5, an answer for word 3 stops the cursor at 5 and counts as missingWord, and the
        // next answer for word 5 matches without another step.
        while (!wordsDone && wordId < answer.wordId) {
            wordsDone = !words->step();
            if (!wordsDone)
                wordId = words->int64(0);
        }
        if (wordsDone || wordId != answer.wordId) {
            ++skipped.missingWord;
            continue;
        }
        // Only a row that was passed to `visit` becomes the previous row, so of the rows sharing a
        // word, side and time the first in the ORDER BY is the one kept.
        if (hasPrevious && previousWord == answer.wordId && previousSide == answer.side &&
            previousAt == answer.answeredAt) {
            ++skipped.duplicate;
            continue;
        }
        // The text is read once per word and reused for that word's other answers, on both sides.
        if (withText && textOf != wordId) {
            original = words->text(1);
            textOf = wordId;
        }
        visit(answer, original);
        previousWord = answer.wordId;
        previousSide = answer.side;
        previousAt = answer.answeredAt;
        hasPrevious = true;
    }
    logSkipped(skipped);
    return skipped;
}

// Writes one warning that gives the total and each reason, and writes nothing when no rows were
// skipped.
void AnswerHistory::logSkipped(const SkippedAnswers& skipped)
{
    if (skipped.total() > 0)
        qCWarning(storeLog).nospace()
            << "answer history: skipped " << skipped.total() << " rows other tools wrote ("
            << skipped.missingWord << " of no word, " << skipped.unknownVocabulary
            << " of no vocabulary, " << skipped.future << " in the future, " << skipped.garbage
            << " no answer, " << skipped.duplicate << " repeated)";
}

bool AnswerHistory::isAnswerTable(const QString& table)
{
    // A case-sensitive comparison with the two table names and the summary tables.
    return table == HistoryTable || table == MemoryTable || AnswerSummary::isSummaryTable(table);
}

void AnswerHistory::wordDeleted(Connection& c, const QString& table, qint64 wordId)
{
    // A temporary connection, or a file whose tables are not ours, leaves the history untouched.
    if (c.isTemporary() || !ours(c))
        return;
    onBothTables(c, QStringLiteral("DELETE FROM %1 WHERE vocabulary = ?1 AND word_id = ?2"), table,
                 wordId);
}

void AnswerHistory::wordCopied(Connection& c, const QString& from, qint64 fromId, const QString& to,
                               qint64 toId)
{
    if (c.isTemporary() || !ours(c))
        return;
    // The copies get new ids and are inserted in the source's id order, so their relative order
    // stays the same.
    SqlStatement history = c.prepare(QStringLiteral(
        "INSERT INTO answer_history (vocabulary, word_id, side, result, answered_at, duration_ms) "
        "SELECT ?3, ?4, side, result, answered_at, duration_ms FROM answer_history "
        "WHERE vocabulary = ?1 AND word_id = ?2 ORDER BY id"));
    history.bindText(1, storedName(c, from)).bindInt64(2, fromId);
    history.bindText(3, storedName(c, to)).bindInt64(4, toId);
    history.run();
    // Replaces any memory the destination word already had on the same side with the source's.
    SqlStatement memory = c.prepare(
        QStringLiteral("INSERT OR REPLACE INTO answer_memory (vocabulary, word_id, side, ") +
        MemoryValues + QStringLiteral(") SELECT ?3, ?4, side, ") + MemoryValues +
        QStringLiteral(" FROM answer_memory WHERE vocabulary = ?1 AND word_id = ?2"));
    memory.bindText(1, storedName(c, from)).bindInt64(2, fromId);
    memory.bindText(3, storedName(c, to)).bindInt64(4, toId);
    memory.run();
}

void AnswerHistory::wordMoved(Connection& c, const QString& from, qint64 fromId, const QString& to,
                              qint64 toId)
{
    if (c.isTemporary() || !ours(c))
        return;
    // Both tables are updated in place; OR REPLACE only matters in answer_memory, where a
    // destination memory with the same key gives way to the moved one.
    onBothTables(c,
                 QStringLiteral("UPDATE OR REPLACE %1 SET vocabulary = ?3, word_id = ?4 "
                                "WHERE vocabulary = ?1 AND word_id = ?2"),
                 from, fromId,
                 [&](SqlStatement& s) { s.bindText(3, storedName(c, to)).bindInt64(4, toId); });
}

void AnswerHistory::allCopied(Connection& c, const QString& from, const QString& to,
                              qint64 lastIdBefore)
{
    if (c.isTemporary() || !ours(c))
        return;
    const QString s = storedName(c, from);
    const QString d = storedName(c, to);
    AnswerSummary::BulkChange summaries(c);
    // The largest history id before the copy, so the summaries can be given exactly the rows added
    // after it.
    qint64 lastRow = 0;
    {
        SqlStatement last = c.prepare(QStringLiteral("SELECT max(id) FROM answer_history"));
        if (last.step())
            lastRow = last.int64(0);
    }
    // Each source answer is matched through its word to a destination row with the same folded
    // original, and only to rows above lastIdBefore, the ones the copy just made. For example,
    // with lastIdBefore = 40 only destination rows 41 and up can match.
    const QString join = QStringLiteral(" JOIN ") + q(s) + QStringLiteral(" AS s ON s.rowid = ") +
                         QStringLiteral("h.word_id JOIN ") + q(d) + QStringLiteral(" AS d ON ") +
                         foldedOriginal(c, s, QStringLiteral("s")) + QStringLiteral(" = ") +
                         foldedOriginal(c, d, QStringLiteral("d")) +
                         QStringLiteral(" WHERE h.vocabulary = ?1 AND d.rowid > ?3");
    SqlStatement history =
        c.prepare(QStringLiteral("INSERT INTO answer_history (vocabulary, word_id, side, result, "
                                 "answered_at, duration_ms) SELECT ?2, d.rowid, h.side, h.result, "
                                 "h.answered_at, h.duration_ms FROM answer_history AS h") +
                  join + QStringLiteral(" ORDER BY h.id"));
    history.bindText(1, s).bindText(2, d).bindInt64(3, lastIdBefore);
    history.run();
    // Counted after the history insert, so that the new rows exist, and with 1 as the last
    // argument; allMoving passes -1 and 1 around each move.
    summaries.count(
        QStringLiteral("h.id > ?1"), [&](SqlStatement& st) { st.bindInt64(1, lastRow); }, 1);
    // Uses the same join as the history insert, so a memory follows its word to the same
    // destination row and replaces any memory already there.
    SqlStatement memory = c.prepare(
        QStringLiteral("INSERT OR REPLACE INTO answer_memory (vocabulary, word_id, side, ") +
        MemoryValues +
        QStringLiteral(") SELECT ?2, d.rowid, h.side, h.stability, h.difficulty, h.last_at, "
                       "h.due_at, h.answers, h.lapses, h.streak FROM answer_memory AS h") +
        join);
    memory.bindText(1, s).bindText(2, d).bindInt64(3, lastIdBefore);
    memory.run();
    summaries.done();
}

void AnswerHistory::allMoving(Connection& c, const QString& from, const QString& to)
{
    if (c.isTemporary() || !ours(c))
        return;
    const QString s = storedName(c, from);
    const QString d = storedName(c, to);
    AnswerSummary::BulkChange summaries(c);
    // Only words with answers are looked at, through the history's index.
    SqlStatement pairs = c.prepare(
        QStringLiteral("SELECT DISTINCT s.rowid, d.rowid FROM (SELECT DISTINCT word_id FROM "
                       "answer_history WHERE vocabulary = ?1 UNION SELECT word_id FROM "
                       "answer_memory WHERE vocabulary = ?1) AS h JOIN ") +
        q(s) + QStringLiteral(" AS s ON s.rowid = h.word_id JOIN ") + q(d) +
        QStringLiteral(" AS d ON ") + foldedOriginal(c, s, QStringLiteral("s")) +
        QStringLiteral(" = ") + foldedOriginal(c, d, QStringLiteral("d")) +
        QStringLiteral(" WHERE s.\"translation\" = d.\"translation\" COLLATE BINARY"));
    pairs.bindText(1, s);
    // All pairs are collected before the updates below, so the open SELECT never reads tables that
    // are being changed.
    QList<std::pair<qint64, qint64>> moves;
    while (pairs.step())
        moves.append({pairs.int64(0), pairs.int64(1)});
    SqlStatement history =
        c.prepare(QStringLiteral("UPDATE answer_history SET vocabulary = ?3, word_id = ?4 "
                                 "WHERE vocabulary = ?1 AND word_id = ?2"));
    // A word the destination already held keeps the later memory of the two.
    SqlStatement memory = c.prepare(
        QStringLiteral("INSERT OR REPLACE INTO answer_memory (vocabulary, word_id, side, ") +
        MemoryValues +
        QStringLiteral(") SELECT ?3, ?4, m.side, m.stability, m.difficulty, "
                       "m.last_at, m.due_at, m.answers, m.lapses, m.streak FROM "
                       "answer_memory AS m WHERE m.vocabulary = ?1 AND "
                       "m.word_id = ?2 AND NOT EXISTS (SELECT 1 FROM "
                       "answer_memory AS o WHERE o.vocabulary = ?3 AND "
                       "o.word_id = ?4 AND o.side = m.side AND "
                       "o.last_at > m.last_at)"));
    // Deletes the source word's memory whether or not it was carried over, so none is left behind
    // in `from`.
    SqlStatement forget = c.prepare(
        QStringLiteral("DELETE FROM answer_memory WHERE vocabulary = ?1 AND word_id = ?2"));
    const QString rowsOfWord = QStringLiteral("h.vocabulary = ?1 AND h.word_id = ?2");
    for (const auto& [fromId, toId] : moves) {
        const auto word = [&, fromId = fromId](SqlStatement& st) {
            st.bindText(1, s).bindInt64(2, fromId);
        };
        // Both counts run before the update, while the rows still carry the source key: they are
        // taken off the source word and credited to (d, toId).
        summaries.count(rowsOfWord, word, -1);
        summaries.count(rowsOfWord, word, 1, std::pair{d, toId});
        history.bindText(1, s).bindInt64(2, fromId).bindText(3, d).bindInt64(4, toId);
        history.run();
        memory.bindText(1, s).bindInt64(2, fromId).bindText(3, d).bindInt64(4, toId);
        memory.run();
        forget.bindText(1, s).bindInt64(2, fromId);
        forget.run();
    }
    summaries.done();
}

void AnswerHistory::vocabularyDropped(Connection& c, const QString& table)
{
    if (c.isTemporary() || !ours(c))
        return;
    // The deletes are passed to AnswerSummary::vocabularyRemoved as a callback, and no word id is
    // bound, so every row of the vocabulary goes from both tables.
    AnswerSummary::vocabularyRemoved(c, storedName(c, table), [&] {
        onBothTables(c, QStringLiteral("DELETE FROM %1 WHERE vocabulary = ?1"), table,
                     std::nullopt);
    });
}
