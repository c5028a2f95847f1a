/*
 * Implements the typed dictionary operations: copying and moving words between tables, building
 * one-column id tables from a filter or a list, and reading or clearing the `test` mark. Each
 * operation resolves table names through Schema and finds fields without regard to case, then
 * builds SQL only from the quoted stored names, with values passed as bound parameters. Writes run
 * inside a Transaction; moveAll and moveAllAndDelete open one around the operations they call,
 * which open their own. copyRows fills each key column with the fold function beside its text
 * field, and AnswerHistory is called so that the answers follow the words.
 */
#include "store/Statements.h"

#include "store/AnswerHistory.h"

#include "store/Connection.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/UnicodeNoCase.h"

#include <sqlite3.h>

#include <limits>

#include <vector>

namespace Statements {
namespace {

QString q(QStringView identifier)
{
    return Connection::quote(identifier);
}

// Returns the first field whose name matches without regard to case, or null; the pointer is into
// `fields` and lives only as long as that list.
const Field* findField(const QList<Field>& fields, QStringView name)
{
    for (const Field& f : fields) {
        if (UnicodeNoCase::equal(f.name, name))
            return &f;
    }
    return nullptr;
}

void requireDistinct(const QString& source, const QString& destination)
{
    // The names compared are the stored ones from requireTable, so "Words" and "words" naming the
    // same table are both caught here.
    if (source == destination)
        throw EngineError(
            EngineError::InvalidArgument,
            QStringLiteral("The table '%1' cannot be both source and destination.").arg(source));
}

qint64 countRows(Connection& c, const QString& table)
{
    // `table` is expected to be a stored name already; it is quoted, not checked.
    SqlStatement s = c.prepare(QStringLiteral("SELECT count(*) FROM ") + q(table));
    s.step();
    return s.int64(0);
}

// Two distinct tables of a writable dictionary, named as stored, with their fields.
struct TablePair
{
    QString source;
    QString destination;
    QList<Field> sourceFields;
    QList<Field> destinationFields;
};

TablePair tablePair(Connection& c, const QString& source, const QString& destination)
{
    // Writability is checked first, then both tables must exist (each missing one throws), then
    // they must differ, and only then are the fields read.
    c.requireWritable();
    TablePair pair;
    pair.source = Schema::requireTable(c, source);
    pair.destination = Schema::requireTable(c, destination);
    requireDistinct(pair.source, pair.destination);
    pair.sourceFields = Schema::readFields(c, pair.source);
    pair.destinationFields = Schema::readFields(c, pair.destination);
    return pair;
}

} // namespace

namespace {

// Builds a single INSERT OR IGNORE ... SELECT over original, translation and pronounce, each of
// which must exist in both tables. A destination text field with a key column gets a second column
// pair, the folded source text into the key column, so keys are written by the same statement.
// Example: with a key only for original, the destination list becomes original, its key,
// translation, pronounce, and the select list original, fold(original), translation, pronounce.
void copyRows(Database& db, const QString& source, const QString& destination, bool withAnswers)
{
    const QStringList fields = {QStringLiteral("original"), QStringLiteral("translation"),
                                QStringLiteral("pronounce")};
    Connection& c = db.connection();
    const auto [s, d, sourceFields, destinationFields] = tablePair(c, source, destination);
    const QHash<QString, QString> keys = Schema::keyColumns(c, d);
    QStringList sourceColumns;
    QStringList destinationColumns;
    QStringList conditions;
    for (const QString& name : fields) {
        const Field* from = findField(sourceFields, name);
        if (!from)
            throw EngineError(EngineError::UnknownField,
                              QStringLiteral("'%1' is not a field of '%2'.").arg(name, s));
        const Field* to = findField(destinationFields, name);
        if (!to)
            throw EngineError(EngineError::UnknownField,
                              QStringLiteral("The INSERT INTO statement names the field '%1', "
                                             "which '%2' lacks.")
                                  .arg(name, d));
        sourceColumns.append(q(from->name));
        destinationColumns.append(q(to->name));
        // keyColumns is keyed by the stored field name, so the destination's own spelling is
        // looked up.
        if (keys.contains(to->name)) {
            sourceColumns.append(QLatin1String(UnicodeNoCase::FoldFunction) + QLatin1Char('(') +
                                 q(from->name) + QLatin1Char(')'));
            destinationColumns.append(q(keys.value(to->name)));
        }
        // Too long for the destination: skipped like a refused row.
        if (to->type == Field::Text)
            conditions.append(QStringLiteral("coalesce(%1(%2), 0) <= %3")
                                  .arg(QLatin1String(UnicodeNoCase::LengthFunction), q(from->name))
                                  .arg(to->size));
    }
    // OR IGNORE: a row refused by an index or a rule is skipped.
    QString sql = QStringLiteral("INSERT OR IGNORE INTO ") + q(d) + QStringLiteral(" (") +
                  destinationColumns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                  sourceColumns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + q(s);
    // The coalesce lets a NULL source text pass as length 0; for a Text 50 destination, a source
    // row whose text has 51 characters is left out of the select.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // With ORDER BY the rows are inserted in the source's key order.
    sql += QLatin1Char(' ') + Schema::keyOrder(c, s);
    Transaction transaction(c);
    qint64 lastId = 0;
    // The highest rowid is read inside the transaction, before the insert, and passed to allCopied
    // as the last id that existed before the copy.
    if (withAnswers) {
        SqlStatement last =
            c.prepare(QStringLiteral("SELECT coalesce(max(rowid), 0) FROM ") + q(d));
        last.step();
        lastId = last.int64(0);
    }
    c.prepare(sql).run();
    // The new words take their answers along.
    if (withAnswers)
        AnswerHistory::allCopied(c, s, d, lastId);
    transaction.commit();
}

} // namespace

void copyAll(Database& db, const QString& source, const QString& destination)
{
    // A plain copy takes the answers of the copied words along.
    copyRows(db, source, destination, true);
}

// Deletes the source rows that have a match in the destination: original equal after folding,
// translation equal byte for byte. Example: source "Haus"/"house" against destination
// "haus"/"House" matches on the original but not on the translation, so it stays.
void removeMoved(Database& db, const QString& source, const QString& destination)
{
    Connection& c = db.connection();
    const auto [s, d, sourceFields, destinationFields] = tablePair(c, source, destination);
    for (const char* name : {"original", "translation"}) {
        if (!findField(sourceFields, QString::fromLatin1(name)) ||
            !findField(destinationFields, QString::fromLatin1(name)))
            throw EngineError(EngineError::UnknownField,
                              QStringLiteral("'%1' is not a field of both '%2' and '%3'.")
                                  .arg(QLatin1String(name), s, d));
    }
    // Originals equal without regard to case have equal keys; a table
    // without a key column is compared through the same folding.
    auto folded = [&](const QString& table, const QString& alias) -> QString {
        // A table with a key column is compared through it; one without gets the fold function
        // applied inline, so a keyed and an unkeyed table still compare folded text with folded
        // text.
        const QString key = Schema::keyColumns(c, table).value(QStringLiteral("original"));
        if (key.isEmpty())
            return QLatin1String(UnicodeNoCase::FoldFunction) + QLatin1Char('(') + alias +
                   QStringLiteral(".\"original\")");
        return alias + QLatin1Char('.') + q(key);
    };
    Transaction transaction(c);
    // Each word found in the destination takes its answers to that word.
    AnswerHistory::allMoving(c, s, d);
    // The rows are chosen by rowid from a join, so a source row with several matches in the
    // destination is still deleted only once.
    c.prepare(QStringLiteral("DELETE FROM ") + q(s) +
              QStringLiteral(" WHERE rowid IN (SELECT s.rowid FROM ") + q(s) +
              QStringLiteral(" AS s JOIN ") + q(d) + QStringLiteral(" AS d ON ") +
              folded(s, QStringLiteral("s")) + QStringLiteral(" = ") +
              folded(d, QStringLiteral("d")) +
              QStringLiteral(" WHERE s.\"translation\" = d.\"translation\" COLLATE BINARY)"))
        .run();
    transaction.commit();
}

bool moveAll(Database& db, const QString& source, const QString& destination)
{
    Connection& c = db.connection();
    Transaction transaction(c);
    // The words that arrive here leave the source below, and their answers
    // move with them there: none are copied.
    copyRows(db, source, destination, false);
    removeMoved(db, source, destination);
    // Source counts as empty only when every row found its match in the destination; a row the
    // copy refused and that has no match stays.
    const bool empty = countRows(c, Schema::requireTable(c, source)) == 0;
    transaction.commit();
    return empty;
}

bool moveAllAndDelete(Database& db, const QString& source, const QString& destination)
{
    Connection& c = db.connection();
    Transaction transaction(c);
    const bool empty = moveAll(db, source, destination);
    // The source is dropped only when it is empty, inside the same transaction as the move.
    if (empty)
        Schema::dropTable(c, Schema::requireTable(c, source));
    transaction.commit();
    return empty;
}

namespace {

// selectIdsInto for a filter or for the listed ids only.
void selectIdsWhere(Database& source, const QString& table, IdFilter filter,
                    const std::vector<qint64>* only, Database& target, const QString& newTable)
{
    // Checks, in order: target writable, source table present, new name valid and not taken in the
    // target, and an `id` field in the source.
    Connection& from = source.connection();
    Connection& to = target.connection();
    to.requireWritable();
    const QString t = Schema::requireTable(from, table);
    Schema::validateName(newTable, "table");
    if (!Schema::resolveTable(to, newTable).isEmpty())
        throw EngineError(EngineError::TableExists,
                          QStringLiteral("Table '%1' already exists.").arg(newTable));
    const QList<Field> fields = Schema::readFields(from, t);
    const Field* id = findField(fields, u"id");
    if (!id)
        throw EngineError(EngineError::UnknownField,
                          QStringLiteral("'id' is not a field of '%1'.").arg(t));
    QString where;
    // A list becomes placeholders ?1..?n bound below, e.g. three ids give "IN (?1, ?2, ?3)";
    // Marked keeps test <> 0 and Unmarked test = 0, so a row whose test is NULL passes neither.
    if (only) {
        QStringList places;
        for (size_t i = 0; i < only->size(); ++i)
            places.append(QStringLiteral("?%1").arg(i + 1));
        where = QStringLiteral(" WHERE ") + q(id->name) + QStringLiteral(" IN (") +
                places.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else if (filter != IdFilter::All) {
        const Field* test = findField(fields, u"test");
        if (!test)
            throw EngineError(EngineError::UnknownField,
                              QStringLiteral("'test' is not a field of '%1'.").arg(t));
        where = QStringLiteral(" WHERE ") + q(test->name) +
                (filter == IdFilter::Marked ? QStringLiteral(" <> 0") : QStringLiteral(" = 0"));
    }
    const QString select = QStringLiteral("SELECT ") + q(id->name) + QStringLiteral(" FROM ") +
                           q(t) + where + QLatin1Char(' ') + Schema::keyOrder(from, t);
    Field column;
    column.name = QStringLiteral("id");
    column.type = id->type == Field::Long ? Field::Long : id->type;
    column.size = id->size;

    Transaction transaction(to);
    to.exec(QStringLiteral("CREATE TABLE ") + q(newTable) + QStringLiteral(" (") +
            Schema::columnDefinition(Schema::normalized(column)) + QLatin1Char(')'));
    // On one connection without a list, a single INSERT ... SELECT copies the ids; otherwise they
    // are read into memory first and inserted one by one.
    if (&from == &to && !only) {
        to.prepare(QStringLiteral("INSERT INTO ") + q(newTable) + QStringLiteral(" (\"id\") ") +
                   select)
            .run();
    } else {
        std::vector<QVariant> ids;
        {
            // Scoped, so the reading statement is reset and released before the insert statement
            // is prepared.
            SqlStatement s = from.prepare(select);
            for (size_t i = 0; only && i < only->size(); ++i)
                s.bindInt64(int(i + 1), (*only)[i]);
            while (s.step())
                ids.push_back(s.value(0));
        }
        SqlStatement insert = to.prepare(QStringLiteral("INSERT INTO ") + q(newTable) +
                                         QStringLiteral(" (\"id\") VALUES (?1)"));
        for (const QVariant& value : ids) {
            insert.bind(1, value);
            insert.run();
            insert.bindNull(1);
        }
    }
    transaction.commit();
}

} // namespace

void selectIdsInto(Database& source, const QString& table, IdFilter filter, Database& target,
                   const QString& newTable)
{
    selectIdsWhere(source, table, filter, nullptr, target, newTable);
}

void selectListedIdsInto(Database& source, const QString& table, const std::vector<qint64>& ids,
                         Database& target, const QString& newTable)
{
    selectIdsWhere(source, table, IdFilter::All, &ids, target, newTable);
}

namespace {

// The quoted names of the table and of its `id` and `test` fields.
struct MarkColumns
{
    QString table;
    QString id;
    QString test;
};

// Resolves the table, requires both `id` and `test` and keeps their quoted stored names; the first
// letter of the looked-up name chooses which member is set.
MarkColumns markColumns(Connection& c, const QString& table)
{
    MarkColumns names;
    const QString t = Schema::requireTable(c, table);
    const QList<Field> fields = Schema::readFields(c, t);
    for (const char* name : {"id", "test"}) {
        const Field* f = findField(fields, QString::fromLatin1(name));
        if (!f)
            throw EngineError(
                EngineError::UnknownField,
                QStringLiteral("'%1' is not a field of '%2'.").arg(QLatin1String(name), t));
        (name[0] == 'i' ? names.id : names.test) = q(f->name);
    }
    names.table = q(t);
    return names;
}

} // namespace

std::optional<std::pair<qint64, qint64>> idRange(Database& db, const QString& table)
{
    Connection& c = db.connection();
    const MarkColumns names = markColumns(c, table);
    // min() and max() of the row key alias are read from the ends of the
    // table; SQLite does so only for a query with one of them alone.
    SqlStatement s =
        c.prepare(QStringLiteral("SELECT (SELECT min(") + names.id + QStringLiteral(") FROM ") +
                  names.table + QStringLiteral("), (SELECT max(") + names.id +
                  QStringLiteral(") FROM ") + names.table + QLatin1Char(')'));
    // The aggregate select always yields one row; min is NULL only when the table has no row with
    // an id, which gives none.
    if (!s.step() || s.value(0).isNull())
        return std::nullopt;
    return std::make_pair(s.int64(0), s.int64(1));
}

std::optional<bool> markOf(Database& db, const QString& table, qint64 id)
{
    Connection& c = db.connection();
    const MarkColumns names = markColumns(c, table);
    // coalesce makes a NULL test read as False; the comparison yields 0 or 1.
    SqlStatement s = c.prepare(QStringLiteral("SELECT coalesce(") + names.test +
                               QStringLiteral(", 0) <> 0 FROM ") + names.table +
                               QStringLiteral(" WHERE ") + names.id + QStringLiteral(" = ?1"));
    s.bindInt64(1, id);
    if (!s.step())
        return std::nullopt;
    return s.int64(0) != 0;
}

std::vector<qint64> unmarkedIds(Database& db, const QString& table, qint64 lastId)
{
    Connection& c = db.connection();
    const MarkColumns names = markColumns(c, table);
    // A NULL test counts as unmarked; there is no ORDER BY, so the ids come in whatever order
    // SQLite scans.
    SqlStatement s =
        c.prepare(QStringLiteral("SELECT ") + names.id + QStringLiteral(" FROM ") + names.table +
                  QStringLiteral(" WHERE coalesce(") + names.test +
                  QStringLiteral(", 0) = 0 AND ") + names.id + QStringLiteral(" <= ?1"));
    s.bindInt64(1, lastId);
    std::vector<qint64> ids;
    while (s.step())
        ids.push_back(s.int64(0));
    return ids;
}

std::vector<qint64> markedIds(Database& db, const QString& table)
{
    Connection& c = db.connection();
    const MarkColumns names = markColumns(c, table);
    SqlStatement s =
        c.prepare(QStringLiteral("SELECT ") + names.id + QStringLiteral(" FROM ") + names.table +
                  QStringLiteral(" WHERE coalesce(") + names.test + QStringLiteral(", 0) <> 0"));
    std::vector<qint64> ids;
    while (s.step())
        ids.push_back(s.int64(0));
    return ids;
}

qint64 unmarkAllBut(Database& db, const QString& table, const std::vector<qint64>& kept)
{
    // The full qint64 range makes BETWEEN admit every id.
    return unmarkAllBut(db, table, kept, std::numeric_limits<qint64>::min(),
                        std::numeric_limits<qint64>::max());
}

qint64 unmarkAllBut(Database& db, const QString& table, const std::vector<qint64>& kept,
                    qint64 firstId, qint64 lastId)
{
    Connection& c = db.connection();
    c.requireWritable();
    const MarkColumns names = markColumns(c, table);
    QStringList places;
    for (size_t i = 0; i < kept.size(); ++i)
        places.append(QStringLiteral("?%1").arg(i + 3));
    // Only rows with test <> 0 are updated, so the change count is the number of marks really
    // cleared; rows whose test is NULL are not touched.
    QString sql = QStringLiteral("UPDATE ") + names.table + QStringLiteral(" SET ") + names.test +
                  QStringLiteral(" = 0 WHERE ") + names.test + QStringLiteral(" <> 0 AND ") +
                  names.id + QStringLiteral(" BETWEEN ?1 AND ?2");
    if (!kept.empty())
        sql += QStringLiteral(" AND ") + names.id + QStringLiteral(" NOT IN (") +
               places.join(QStringLiteral(", ")) + QLatin1Char(')');
    Transaction transaction(c);
    SqlStatement s = c.prepare(sql);
    s.bindInt64(1, firstId);
    s.bindInt64(2, lastId);
    for (size_t i = 0; i < kept.size(); ++i)
        s.bindInt64(int(i + 3), kept[i]);
    s.run();
    // Read on the same handle right after the update and before commit, so it counts this
    // statement's changes.
    const qint64 cleared = sqlite3_changes64(c.handle());
    transaction.commit();
    return cleared;
}

} // namespace Statements
