#include "store/Schema.h"

#include "store/AnswerHistory.h"

#include "store/Connection.h"
#include "store/UnicodeNoCase.h"

#include <QHash>
#include <QLoggingCategory>

#include <optional>

#include <algorithm>
#include <sqlite3.h>

// Debug lines (keys trusted without a check) only when asked for by a rule.
Q_LOGGING_CATEGORY(lcSchema, "verbarium.store.schema", QtInfoMsg)

namespace Schema {
namespace {

const QString PrimarySuffix = QStringLiteral(".primary");
const QString KeySuffix = QStringLiteral("_key");
// The declared type that marks a key column (TEXT affinity for other tools).
const QString KeyType = QStringLiteral("CASEFOLDED TEXT");
const QString RebuildTable = QStringLiteral("MSysRebuild");

QString q(QStringView identifier)
{
    return Connection::quote(identifier);
}

QString zeroLengthCheck(const QString& field)
{
    return QStringLiteral("CHECK (") + q(field) + QStringLiteral(" <> '')");
}

int typeFromDeclared(const QString& declared, int& size)
{
    const QString upper = declared.toUpper();
    // The size in "TEXT(64)" or "VARCHAR ( 255 )": the digits after the
    // first opening parenthesis.
    int declaredSize = 0;
    if (qsizetype at = upper.indexOf(QLatin1Char('(')); at >= 0) {
        ++at;
        while (at < upper.size() && upper.at(at).isSpace())
            ++at;
        const qsizetype digits = at;
        while (at < upper.size() && upper.at(at).isDigit())
            ++at;
        declaredSize = upper.mid(digits, at - digits).toInt();
    }
    auto has = [&](const char* word) { return upper.contains(QLatin1String(word)); };
    if (has("BOOL") || has("BIT") || has("YESNO")) {
        size = 1;
        return Field::Boolean;
    }
    if (has("CHAR") || has("TEXT") || has("CLOB") || has("STRING")) {
        size = declaredSize;
        return declaredSize > 0 ? Field::Text : Field::Memo;
    }
    if (has("INT") || has("LONG") || has("COUNTER")) {
        size = 4;
        return Field::Long;
    }
    if (has("REAL") || has("FLOA") || has("DOUB") || has("NUM") || has("DEC") || has("CURR")) {
        size = 8;
        return Field::Double;
    }
    size = 0;
    return Field::Binary;
}

QString tableSql(Connection& connection, const QString& table)
{
    SqlStatement s = connection.prepare(
        QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1"));
    s.bindText(1, table);
    return s.step() ? s.text(0) : QString();
}

struct Column
{
    Field field;
    QString declared;
    QString defaultSql;
    QString collation;
    bool notNull = false;
    bool rowidAlias = false;
    bool autoincrement = false;
    bool hidden = false;
    bool zeroLengthChecked = false;
    // A key column: the folded text of the column `keyOf`, kept by us.
    QString keyOf;
};

QString keyName(const QString& field)
{
    return field + KeySuffix;
}

bool isText(const Field& f)
{
    return f.type == Field::Text || f.type == Field::Memo;
}

QList<Column> readColumns(Connection& connection, const QString& table)
{
    sqlite3* db = connection.handle();
    const QString sql = tableSql(connection, table);
    QList<Column> columns;
    int primaryKeyColumns = 0;
    {
        SqlStatement s = connection.prepare(QStringLiteral(
            "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1)"));
        s.bindText(1, table);
        while (s.step()) {
            Column c;
            c.field.name = s.text(0);
            c.declared = s.text(1);
            c.notNull = s.int64(2) != 0;
            c.defaultSql = s.isNull(3) ? QString() : s.text(3);
            c.rowidAlias = s.int64(4) != 0;
            primaryKeyColumns += s.int64(4) != 0 ? 1 : 0;
            c.hidden = s.int64(5) != 0;
            columns.append(c);
        }
    }
    const bool withoutRowid = sql.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
    for (Column& c : columns) {
        c.rowidAlias = c.rowidAlias && primaryKeyColumns == 1 && !withoutRowid &&
                       c.declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        const char* collation = nullptr;
        int autoinc = 0;
        if (!c.hidden &&
            sqlite3_table_column_metadata(db, "main", table.toUtf8().constData(),
                                          c.field.name.toUtf8().constData(), nullptr, &collation,
                                          nullptr, nullptr, &autoinc) == SQLITE_OK) {
            c.collation = QString::fromUtf8(collation);
            c.autoincrement = autoinc != 0;
        }
        Field& f = c.field;
        f.type = typeFromDeclared(c.declared, f.size);
        if (c.rowidAlias) {
            f.type = Field::Long;
            f.size = 4;
            f.attributes |= Field::AutoIncrement;
        }
        f.required = c.notNull && !c.rowidAlias && f.type != Field::Boolean;
        c.zeroLengthChecked = sql.contains(zeroLengthCheck(f.name));
        f.allowZeroLength =
            (f.type == Field::Text || f.type == Field::Memo) && !c.zeroLengthChecked;
    }
    for (Column& c : columns) {
        if (c.declared.compare(KeyType, Qt::CaseInsensitive) != 0 ||
            !c.field.name.endsWith(KeySuffix))
            continue;
        const QString base = c.field.name.chopped(KeySuffix.size());
        for (const Column& other : std::as_const(columns)) {
            if (other.field.name == base && isText(other.field) && other.declared != c.declared)
                c.keyOf = base;
        }
    }
    return columns;
}

struct IndexInfo
{
    Index index;
    QString sqliteName;
    QStringList orderTerms;
    // A key column ordered by another collation than our binary one (a
    // stand-in some tool offered): the index must be rebuilt.
    bool foreignKeyOrder = false;
};

QList<IndexInfo> readIndexInfo(Connection& connection, const QString& table)
{
    QHash<QString, QString> keyOf;
    for (const Column& c : readColumns(connection, table)) {
        if (!c.keyOf.isEmpty())
            keyOf.insert(c.field.name, c.keyOf);
    }
    QList<IndexInfo> result;
    SqlStatement list = connection.prepare(QStringLiteral(
        "SELECT name, \"unique\", origin, partial FROM pragma_index_list(?1) ORDER BY seq DESC"));
    list.bindText(1, table);
    while (list.step()) {
        if (list.int64(3) != 0)
            continue; // partial indexes hold only some rows
        IndexInfo info;
        info.sqliteName = list.text(0);
        info.index.unique = list.int64(1) != 0;
        QString name = info.sqliteName;
        const QString prefix = table + QLatin1Char('.');
        if (name.startsWith(prefix)) {
            name = name.mid(prefix.size());
            if (name.endsWith(PrimarySuffix)) {
                name.chop(PrimarySuffix.size());
                info.index.primary = true;
            }
        } else if (list.text(2) == QLatin1String("pk")) {
            info.index.primary = true;
        }
        info.index.name = name;
        result.append(info);
    }
    for (IndexInfo& info : result) {
        SqlStatement columns = connection.prepare(
            QStringLiteral("SELECT name, coll, \"desc\" FROM pragma_index_xinfo(?1) WHERE key = 1 "
                           "ORDER BY seqno"));
        columns.bindText(1, info.sqliteName);
        while (columns.step()) {
            if (columns.isNull(0)) {
                info.orderTerms.clear();
                info.index.fields.clear();
                break; // an index on an expression cannot order the keyset
            }
            const QString column = columns.text(0);
            const QString collation = columns.text(1);
            info.index.fields.append(keyOf.value(column, column));
            if (keyOf.contains(column) && collation.compare(QLatin1String("BINARY")) != 0)
                info.foreignKeyOrder = true;
            info.orderTerms.append(q(column) + QStringLiteral(" COLLATE ") + q(collation) +
                                   (columns.int64(2) != 0 ? QStringLiteral(" DESC") : QString()));
        }
    }
    return result;
}

QString sqliteIndexName(const QString& table, const Index& index)
{
    return table + QLatin1Char('.') + index.name + (index.primary ? PrimarySuffix : QString());
}

// Text fields are indexed through their key columns, so that the index
// orders and compares by the folded text with SQLite's own binary order.
void createIndexSql(Connection& connection, const QString& table, const Index& index,
                    const QList<Field>& fields)
{
    QStringList columns;
    for (const QString& name : index.fields) {
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const Field& f) {
            return UnicodeNoCase::equal(f.name, name);
        });
        columns.append(field != fields.end() && isText(*field) ? q(keyName(field->name)) : q(name));
    }
    connection.exec(QStringLiteral("CREATE ") +
                    (index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString()) +
                    QStringLiteral("INDEX ") + q(sqliteIndexName(table, index)) +
                    QStringLiteral(" ON ") + q(table) + QStringLiteral(" (") +
                    columns.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

void validateIndex(const Index& index, const QList<Field>& fields, const QList<Index>& existing)
{
    validateName(index.name, "index");
    if (index.fields.isEmpty())
        throw EngineError(EngineError::NoFieldDefined,
                          QStringLiteral("No field defined for the index '%1'.").arg(index.name));
    for (const QString& name : index.fields) {
        const bool known = std::any_of(fields.begin(), fields.end(), [&](const Field& f) {
            return UnicodeNoCase::equal(f.name, name);
        });
        if (!known)
            throw EngineError(EngineError::ItemNotFound,
                              QStringLiteral("Item not found in this collection: the index '%1' "
                                             "names the field '%2', which the table lacks.")
                                  .arg(index.name, name));
    }
    for (const Index& other : existing) {
        if (UnicodeNoCase::equal(other.name, index.name))
            throw EngineError(EngineError::IndexExists,
                              QStringLiteral("The index '%1' already exists.").arg(index.name));
        if (other.primary && index.primary)
            throw EngineError(EngineError::PrimaryKeyExists,
                              QStringLiteral("The table already has a primary key."));
    }
}

// An existing column as it is declared, less the collation of earlier
// builds, which no other tool knows.
QString definitionOf(const Column& c)
{
    QString d = q(c.field.name);
    if (!c.declared.isEmpty())
        d += QLatin1Char(' ') + c.declared;
    if (c.rowidAlias)
        d += c.autoincrement ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT")
                             : QStringLiteral(" PRIMARY KEY");
    if (c.notNull)
        d += QStringLiteral(" NOT NULL");
    if (!c.defaultSql.isEmpty())
        d += QStringLiteral(" DEFAULT ") + c.defaultSql;
    if (!c.collation.isEmpty() && c.collation.compare(QLatin1String("BINARY")) != 0 &&
        c.collation.compare(QLatin1String(UnicodeNoCase::CollationName)) != 0)
        d += QStringLiteral(" COLLATE ") + q(c.collation);
    if (c.zeroLengthChecked)
        d += QLatin1Char(' ') + zeroLengthCheck(c.field.name);
    return d;
}

bool indexed(const QString& field, const QList<Index>& indexes)
{
    return std::any_of(indexes.begin(), indexes.end(), [&](const Index& index) {
        return std::any_of(index.fields.begin(), index.fields.end(),
                           [&](const QString& f) { return UnicodeNoCase::equal(f, field); });
    });
}

QString keyColumnDefinition(const QString& field)
{
    return q(keyName(field)) + QLatin1Char(' ') + KeyType;
}

QString foldOf(const QString& column)
{
    return QLatin1String(UnicodeNoCase::FoldFunction) + QLatin1Char('(') + q(column) +
           QLatin1Char(')');
}

void requireFreeKeyName(const Field& field, const QList<Field>& fields)
{
    for (const Field& other : fields) {
        if (UnicodeNoCase::equal(other.name, keyName(field.name)))
            throw EngineError(EngineError::FieldDefinedTwice,
                              QStringLiteral("The field '%1' takes the name of the sort key of "
                                             "the indexed field '%2'.")
                                  .arg(other.name, field.name));
    }
}

void rebuildWith(Connection& connection, const QString& table, const Field& added)
{
    const QList<Column> columns = readColumns(connection, table);
    QStringList definitions;
    QStringList names;
    for (const Column& c : columns) {
        if (!c.keyOf.isEmpty()) {
            definitions.append(q(c.field.name) + QLatin1Char(' ') + KeyType);
            names.append(q(c.field.name));
            continue;
        }
        if (c.hidden)
            throw EngineError(EngineError::NotSupported,
                              QStringLiteral("The table '%1' has computed columns; its layout "
                                             "cannot be changed here.")
                                  .arg(table));
        if (c.rowidAlias && added.isAutoIncrement())
            throw EngineError(
                EngineError::InvalidArgument,
                QStringLiteral("The table '%1' already has an auto-increment key.").arg(table));
        definitions.append(definitionOf(c));
        names.append(q(c.field.name));
    }
    definitions.append(columnDefinition(added));

    QStringList indexSql;
    {
        SqlStatement s = connection.prepare(
            QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1 "
                           "AND sql IS NOT NULL"));
        s.bindText(1, table);
        while (s.step())
            indexSql.append(s.text(0));
    }
    const QString order = keyOrder(connection, table);
    const QString list = names.join(QStringLiteral(", "));

    Transaction transaction(connection);
    if (!resolveTable(connection, RebuildTable).isEmpty())
        connection.exec(QStringLiteral("DROP TABLE ") + q(RebuildTable));
    connection.exec(QStringLiteral("CREATE TABLE ") + q(RebuildTable) + QStringLiteral(" (") +
                    definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // The key order decides which ids the existing rows receive.
    connection.exec(QStringLiteral("INSERT INTO ") + q(RebuildTable) + QStringLiteral(" (") + list +
                    QStringLiteral(") SELECT ") + list + QStringLiteral(" FROM ") + q(table) +
                    QLatin1Char(' ') + order);
    connection.exec(QStringLiteral("DROP TABLE ") + q(table));
    connection.exec(QStringLiteral("ALTER TABLE ") + q(RebuildTable) +
                    QStringLiteral(" RENAME TO ") + q(table));
    for (const QString& sql : std::as_const(indexSql))
        connection.exec(sql);
    transaction.commit();
}

// Refuses (3022) rows whose texts differ only in case where a unique index
// on one text field wants them unique, naming them so that the user can
// remove one with the tool that wrote them.
void requireUniqueFolded(Connection& connection, const QString& table,
                         const QList<IndexInfo>& indexes, const QList<Field>& fields)
{
    QStringList clashes;
    for (const IndexInfo& info : indexes) {
        if (!(info.index.unique || info.index.primary) || info.index.fields.size() != 1)
            continue;
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const Field& f) {
            return f.name == info.index.fields[0];
        });
        if (field == fields.end() || !isText(*field))
            continue;
        SqlStatement s = connection.prepare(
            QStringLiteral("SELECT group_concat(quote(") + q(field->name) +
            QStringLiteral(") || ' (row ' || rowid || ')', ', ') FROM ") + q(table) +
            QStringLiteral(" WHERE ") + q(field->name) + QStringLiteral(" IS NOT NULL GROUP BY ") +
            foldOf(field->name) + QStringLiteral(" HAVING count(*) > 1 LIMIT 5"));
        while (s.step())
            clashes.append(s.text(0));
    }
    if (!clashes.isEmpty())
        throw EngineError(EngineError::Duplicate,
                          QStringLiteral("The table '%1' holds words that differ only in letter "
                                         "case, written by another program: %2. Remove or "
                                         "rename one of each with that program.")
                              .arg(table, clashes.join(QStringLiteral("; "))));
}

// Rebuilds a table of an earlier build in the present form: no collation
// in the schema, key columns filled, indexes on them; ids and the
// AUTOINCREMENT counter kept. Runs inside the caller's transaction.
void rebuildWithoutCollation(Connection& connection, const QString& table)
{
    const QList<Column> columns = readColumns(connection, table);
    const QList<Field> fields = readFields(connection, table);
    const QList<IndexInfo> indexes = readIndexInfo(connection, table);
    QList<Index> plain;
    for (const IndexInfo& info : indexes) {
        if (!info.index.fields.isEmpty())
            plain.append(info.index);
    }
    requireUniqueFolded(connection, table, indexes, fields);

    QStringList definitions;
    QStringList targets;
    QStringList sources;
    bool alias = false;
    for (const Column& c : columns) {
        if (c.hidden)
            throw EngineError(EngineError::NotSupported,
                              QStringLiteral("The table '%1' has computed columns; it cannot be "
                                             "upgraded here.")
                                  .arg(table));
        alias = alias || c.rowidAlias;
        definitions.append(definitionOf(c));
        targets.append(q(c.field.name));
        sources.append(q(c.field.name));
    }
    for (const Field& f : fields) {
        if (!isText(f) || !indexed(f.name, plain))
            continue;
        requireFreeKeyName(f, fields);
        definitions.append(keyColumnDefinition(f.name));
        targets.append(q(keyName(f.name)));
        sources.append(foldOf(f.name));
    }
    if (!alias) { // the row ids are the bookmarks: kept as they are
        targets.prepend(QStringLiteral("rowid"));
        sources.prepend(QStringLiteral("rowid"));
    }
    std::optional<qint64> sequence;
    if (!resolveTable(connection, QStringLiteral("sqlite_sequence")).isEmpty()) {
        SqlStatement s =
            connection.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
        s.bindText(1, table);
        if (s.step())
            sequence = s.int64(0);
    }

    if (!resolveTable(connection, RebuildTable).isEmpty())
        connection.exec(QStringLiteral("DROP TABLE ") + q(RebuildTable));
    connection.exec(QStringLiteral("CREATE TABLE ") + q(RebuildTable) + QStringLiteral(" (") +
                    definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // By row id, not through the old index, whose order another tool may
    // have spoilt.
    connection.exec(QStringLiteral("INSERT INTO ") + q(RebuildTable) + QStringLiteral(" (") +
                    targets.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                    sources.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + q(table) +
                    QStringLiteral(" ORDER BY rowid"));
    connection.exec(QStringLiteral("DROP TABLE ") + q(table));
    connection.exec(QStringLiteral("ALTER TABLE ") + q(RebuildTable) +
                    QStringLiteral(" RENAME TO ") + q(table));
    for (const Index& index : std::as_const(plain))
        createIndexSql(connection, table, index, fields);
    if (sequence) {
        SqlStatement s = connection.prepare(
            QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
        s.bindText(1, table);
        s.bindInt64(2, *sequence);
        s.run();
    }
}

} // namespace

QHash<QString, QString> keyColumns(Connection& connection, const QString& table)
{
    QHash<QString, QString> keys;
    for (const Column& c : readColumns(connection, table)) {
        if (!c.keyOf.isEmpty())
            keys.insert(c.keyOf, c.field.name);
    }
    return keys;
}

QStringList tablesWithOldCollation(Connection& connection)
{
    QStringList tables;
    SqlStatement s = connection.prepare(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND sql LIKE ?1"));
    s.bindText(1, QString(QStringLiteral("%COLLATE ") +
                          QLatin1String(UnicodeNoCase::CollationName) + QLatin1Char('%')));
    while (s.step())
        tables.append(s.text(0));
    return tables;
}

void upgradeOldCollation(Connection& connection)
{
    const QStringList tables = tablesWithOldCollation(connection);
    if (tables.isEmpty())
        return;
    connection.requireWritable();
    Transaction transaction(connection);
    for (const QString& table : tables)
        rebuildWithoutCollation(connection, table);
    transaction.commit();
    qCInfo(lcSchema) << "upgraded to sort-key columns:" << tables;
}

void repairKeys(Connection& connection, const QString& table)
{
    if (connection.keysTrusted(table)) {
        qCDebug(lcSchema) << "sort keys of" << table << "trusted: nobody else wrote the file";
        return;
    }
    const QHash<QString, QString> keys = keyColumns(connection, table);
    if (keys.isEmpty())
        return;
    QStringList staleColumns;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        SqlStatement s = connection.prepare(
            QStringLiteral("SELECT 1 FROM ") + q(table) + QStringLiteral(" WHERE ") +
            QLatin1String(UnicodeNoCase::KeyStaleFunction) + QLatin1Char('(') + q(it.key()) +
            QStringLiteral(", ") + q(it.value()) + QStringLiteral(") LIMIT 1"));
        if (s.step())
            staleColumns.append(it.key());
    }
    QList<IndexInfo> foreignOrder;
    const QList<IndexInfo> indexes = readIndexInfo(connection, table);
    for (const IndexInfo& info : indexes) {
        if (info.foreignKeyOrder)
            foreignOrder.append(info);
    }
    if (staleColumns.isEmpty() && foreignOrder.isEmpty()) {
        connection.trustKeys(table);
        return;
    }
    if (connection.isReadOnly())
        throw EngineError(EngineError::ReadOnly,
                          QStringLiteral("Another program changed words of '%1' without their "
                                         "sort keys; they can be repaired only where the "
                                         "dictionary can be written.")
                              .arg(table));
    const QList<Field> fields = readFields(connection, table);
    requireUniqueFolded(connection, table, indexes, fields);
    Transaction transaction(connection);
    for (const IndexInfo& info : std::as_const(foreignOrder))
        connection.exec(QStringLiteral("DROP INDEX ") + q(info.sqliteName));
    for (const QString& field : std::as_const(staleColumns))
        connection.exec(QStringLiteral("UPDATE ") + q(table) + QStringLiteral(" SET ") +
                        q(keys.value(field)) + QStringLiteral(" = ") + foldOf(field) +
                        QStringLiteral(" WHERE ") + q(keys.value(field)) +
                        QStringLiteral(" IS NOT ") + foldOf(field));
    for (const IndexInfo& info : std::as_const(foreignOrder))
        createIndexSql(connection, table, info.index, fields);
    transaction.commit();
    connection.trustKeys(table);
    qCInfo(lcSchema) << "repaired sort keys of" << table << staleColumns << "and rebuilt indexes"
                     << foreignOrder.size();
}

void validateName(QStringView name, const char* what)
{
    auto invalid = [&](const char* why) {
        throw EngineError(EngineError::InvalidName,
                          QStringLiteral("'%1' isn't a valid %2 name: %3.")
                              .arg(name.toString(), QLatin1String(what), QLatin1String(why)));
    };
    if (name.isEmpty())
        invalid("it is empty");
    if (name.size() > 64)
        invalid("it is longer than 64 characters");
    if (name.front() == QLatin1Char(' '))
        invalid("it begins with a space");
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        invalid("names beginning with \"sqlite_\" belong to SQLite");
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            invalid("it holds a control character");
        if (QStringView(u".!`[]").contains(c))
            invalid("it holds one of the characters . ! ` [ ]");
    }
}

QStringList tableNames(Connection& connection)
{
    QStringList names;
    SqlStatement s = connection.prepare(QStringLiteral(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\'"));
    while (s.step())
        names.append(s.text(0));
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = UnicodeNoCase::compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString resolveTable(Connection& connection, QStringView name)
{
    if (name.isEmpty())
        return {};
    {
        SqlStatement exact = connection.prepare(
            QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?1"));
        exact.bindText(1, name);
        if (exact.step())
            return exact.text(0);
    }
    for (const QString& table : tableNames(connection)) {
        if (UnicodeNoCase::equal(table, name))
            return table;
    }
    return {};
}

QString requireTable(Connection& connection, QStringView name)
{
    const QString table = resolveTable(connection, name);
    if (table.isEmpty())
        throw EngineError(EngineError::TableNotFound,
                          QStringLiteral("Cannot find the table '%1'.").arg(name.toString()));
    return table;
}

QList<Field> readFields(Connection& connection, const QString& table)
{
    QList<Field> fields;
    for (const Column& c : readColumns(connection, table)) {
        if (!c.hidden && c.keyOf.isEmpty())
            fields.append(c.field);
    }
    return fields;
}

QList<Index> readIndexes(Connection& connection, const QString& table)
{
    QList<Index> indexes;
    for (const IndexInfo& info : readIndexInfo(connection, table))
        indexes.append(info.index);
    return indexes;
}

QString keyOrder(Connection& connection, const QString& table)
{
    for (const IndexInfo& info : readIndexInfo(connection, table)) {
        if (info.index.primary && !info.orderTerms.isEmpty())
            return QStringLiteral("ORDER BY ") + info.orderTerms.join(QStringLiteral(", "));
    }
    return QStringLiteral("ORDER BY rowid");
}

QString rowidAlias(Connection& connection, const QString& table)
{
    for (const Column& c : readColumns(connection, table)) {
        if (c.rowidAlias)
            return c.field.name;
    }
    return {};
}

Field normalized(Field field)
{
    validateName(field.name, "field");
    switch (field.type) {
    case Field::Boolean:
        field.size = 1;
        field.required = false;
        break;
    case Field::Long:
        field.size = 4;
        break;
    case Field::Double:
        field.size = 8;
        break;
    case Field::Text:
        if (field.size <= 0)
            field.size = 255;
        if (field.size > 255)
            throw EngineError(EngineError::InvalidArgument,
                              QStringLiteral("The text field '%1' cannot be wider than 255 "
                                             "characters.")
                                  .arg(field.name));
        break;
    case Field::Memo:
    case Field::Binary:
        field.size = 0;
        break;
    default:
        throw EngineError(EngineError::InvalidArgument,
                          QStringLiteral("The field '%1' has an unknown type %2.")
                              .arg(field.name)
                              .arg(field.type));
    }
    if (field.isAutoIncrement()) {
        if (field.type != Field::Long)
            throw EngineError(
                EngineError::InvalidArgument,
                QStringLiteral("Only a Long field can be auto-increment ('%1').").arg(field.name));
        field.required = false;
    }
    if (field.type != Field::Text && field.type != Field::Memo)
        field.allowZeroLength = false;
    return field;
}

QString columnDefinition(const Field& field)
{
    QString d = q(field.name) + QLatin1Char(' ');
    switch (field.type) {
    case Field::Boolean:
        return d + QStringLiteral("BOOLEAN NOT NULL DEFAULT 0");
    case Field::Long:
        if (field.isAutoIncrement())
            return d + QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        d += QStringLiteral("INTEGER");
        break;
    case Field::Double:
        d += QStringLiteral("REAL");
        break;
    case Field::Binary:
        d += QStringLiteral("BLOB");
        break;
    case Field::Text:
        d += QStringLiteral("TEXT(%1)").arg(field.size);
        break;
    case Field::Memo:
        d += QStringLiteral("TEXT");
        break;
    }
    if (field.required)
        d += QStringLiteral(" NOT NULL");
    if (isText(field) && !field.allowZeroLength)
        d += QLatin1Char(' ') + zeroLengthCheck(field.name);
    return d;
}

void createTable(Connection& connection, const QString& table, QList<Field> fields,
                 const QList<Index>& indexes)
{
    connection.requireWritable();
    validateName(table, "table");
    if (!resolveTable(connection, table).isEmpty())
        throw EngineError(EngineError::TableExists,
                          QStringLiteral("Table '%1' already exists.").arg(table));
    if (fields.isEmpty())
        throw EngineError(
            EngineError::NoFieldDefined,
            QStringLiteral("No field defined--cannot append the table '%1'.").arg(table));
    QStringList definitions;
    int autoIncrements = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        fields[i] = normalized(fields[i]);
        for (qsizetype k = 0; k < i; ++k) {
            if (UnicodeNoCase::equal(fields[k].name, fields[i].name))
                throw EngineError(EngineError::FieldDefinedTwice,
                                  QStringLiteral("Cannot define the field '%1' more than once.")
                                      .arg(fields[i].name));
        }
        autoIncrements += fields[i].isAutoIncrement() ? 1 : 0;
        definitions.append(columnDefinition(fields[i]));
    }
    if (autoIncrements > 1)
        throw EngineError(EngineError::InvalidArgument,
                          QStringLiteral("A table can have one auto-increment field only."));
    QList<Index> checked;
    for (const Index& index : indexes) {
        validateIndex(index, fields, checked);
        checked.append(index);
    }
    for (const Field& f : std::as_const(fields)) {
        if (!isText(f) || !indexed(f.name, indexes))
            continue;
        requireFreeKeyName(f, fields);
        definitions.append(keyColumnDefinition(f.name));
    }

    Transaction transaction(connection);
    connection.exec(QStringLiteral("CREATE TABLE ") + q(table) + QStringLiteral(" (") +
                    definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (const Index& index : indexes)
        createIndexSql(connection, table, index, fields);
    transaction.commit();
}

void addField(Connection& connection, const QString& table, Field field)
{
    connection.requireWritable();
    field = normalized(field);
    for (const Field& existing : readFields(connection, table)) {
        if (UnicodeNoCase::equal(existing.name, field.name))
            throw EngineError(
                EngineError::FieldDefinedTwice,
                QStringLiteral("Cannot define the field '%1' more than once.").arg(field.name));
    }
    connection.requireNoRecordsetOn(table);
    const bool alterable =
        !field.isAutoIncrement() && !(field.required && field.type != Field::Boolean);
    if (alterable) {
        connection.exec(QStringLiteral("ALTER TABLE ") + q(table) + QStringLiteral(" ADD COLUMN ") +
                        columnDefinition(field));
    } else {
        rebuildWith(connection, table, field);
    }
}

void addIndex(Connection& connection, const QString& table, const Index& index)
{
    connection.requireWritable();
    const QList<Field> fields = readFields(connection, table);
    validateIndex(index, fields, readIndexes(connection, table));
    // Rows another program wrote may differ only in case: they are named,
    // not left to a bare constraint error.
    requireUniqueFolded(connection, table, {IndexInfo{index, QString(), {}, false}}, fields);
    const QHash<QString, QString> keys = keyColumns(connection, table);
    Transaction transaction(connection);
    for (const Field& f : fields) {
        if (!isText(f) || keys.contains(f.name) || !indexed(f.name, {index}))
            continue;
        requireFreeKeyName(f, fields);
        connection.exec(QStringLiteral("ALTER TABLE ") + q(table) + QStringLiteral(" ADD COLUMN ") +
                        keyColumnDefinition(f.name));
        connection.exec(QStringLiteral("UPDATE ") + q(table) + QStringLiteral(" SET ") +
                        q(keyName(f.name)) + QStringLiteral(" = ") + foldOf(f.name));
    }
    createIndexSql(connection, table, index, fields);
    transaction.commit();
}

void dropTable(Connection& connection, const QString& table)
{
    connection.requireWritable();
    connection.requireNoRecordsetOn(table);
    Transaction transaction(connection);
    // The answers of its words go with them.
    AnswerHistory::vocabularyDropped(connection, table);
    connection.exec(QStringLiteral("DROP TABLE ") + q(table));
    transaction.commit();
}

} // namespace Schema
