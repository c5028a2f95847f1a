#include "store/Schema.h"

#include "store/Connection.h"
#include "store/UnicodeNoCase.h"

#include <QRegularExpression>

#include <algorithm>
#include <sqlite3.h>

namespace Schema {
namespace {

const QString PrimarySuffix = QStringLiteral(".primary");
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
    static const QRegularExpression number(QStringLiteral("\\(\\s*(\\d+)"));
    const QRegularExpressionMatch m = number.match(upper);
    const int declaredSize = m.hasMatch() ? m.captured(1).toInt() : 0;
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
};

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
    return columns;
}

struct IndexInfo
{
    Index index;
    QString sqliteName;
    QStringList orderTerms;
};

QList<IndexInfo> readIndexInfo(Connection& connection, const QString& table)
{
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
            info.index.fields.append(column);
            info.orderTerms.append(q(column) + QStringLiteral(" COLLATE ") + q(columns.text(1)) +
                                   (columns.int64(2) != 0 ? QStringLiteral(" DESC") : QString()));
        }
    }
    return result;
}

QString sqliteIndexName(const QString& table, const Index& index)
{
    return table + QLatin1Char('.') + index.name + (index.primary ? PrimarySuffix : QString());
}

void createIndexSql(Connection& connection, const QString& table, const Index& index)
{
    QStringList columns;
    for (const QString& f : index.fields)
        columns.append(q(f));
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

void rebuildWith(Connection& connection, const QString& table, const Field& added)
{
    const QList<Column> columns = readColumns(connection, table);
    QStringList definitions;
    QStringList names;
    for (const Column& c : columns) {
        if (c.hidden)
            throw EngineError(EngineError::NotSupported,
                              QStringLiteral("The table '%1' has computed columns; its layout "
                                             "cannot be changed here.")
                                  .arg(table));
        if (c.rowidAlias && added.isAutoIncrement())
            throw EngineError(
                EngineError::InvalidArgument,
                QStringLiteral("The table '%1' already has an auto-increment key.").arg(table));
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
        if (!c.collation.isEmpty() && c.collation.compare(QLatin1String("BINARY")) != 0)
            d += QStringLiteral(" COLLATE ") + q(c.collation);
        if (c.zeroLengthChecked)
            d += QLatin1Char(' ') + zeroLengthCheck(c.field.name);
        definitions.append(d);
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

} // namespace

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
        if (!c.hidden)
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
    if (field.type == Field::Text || field.type == Field::Memo) {
        d += QStringLiteral(" COLLATE ") + QLatin1String(UnicodeNoCase::CollationName);
        if (!field.allowZeroLength)
            d += QLatin1Char(' ') + zeroLengthCheck(field.name);
    }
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

    Transaction transaction(connection);
    connection.exec(QStringLiteral("CREATE TABLE ") + q(table) + QStringLiteral(" (") +
                    definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (const Index& index : indexes)
        createIndexSql(connection, table, index);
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
    validateIndex(index, readFields(connection, table), readIndexes(connection, table));
    createIndexSql(connection, table, index);
}

void dropTable(Connection& connection, const QString& table)
{
    connection.requireWritable();
    connection.requireNoRecordsetOn(table);
    connection.exec(QStringLiteral("DROP TABLE ") + q(table));
}

} // namespace Schema
