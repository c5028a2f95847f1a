#include "store/Statements.h"

#include "store/Connection.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/UnicodeNoCase.h"

#include <QRegularExpression>

#include <vector>

namespace Statements {
namespace {

QString q(QStringView identifier)
{
    return Connection::quote(identifier);
}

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
    if (source == destination)
        throw EngineError(
            EngineError::InvalidArgument,
            QStringLiteral("The table '%1' cannot be both source and destination.").arg(source));
}

qint64 countRows(Connection& c, const QString& table)
{
    SqlStatement s = c.prepare(QStringLiteral("SELECT count(*) FROM ") + q(table));
    s.step();
    return s.int64(0);
}

[[noreturn]] void notUnderstood(const QString& text)
{
    throw EngineError(EngineError::StatementNotUnderstood,
                      QStringLiteral("Invalid SQL statement; this engine understands the "
                                     "program's copy, removal and select-into statements only: "
                                     "'%1'.")
                          .arg(text));
}

// A table name: [anything but brackets] or a plain word.
const QString Name = QStringLiteral("(?:\\[([^\\]]*)\\]|([A-Za-z_][A-Za-z0-9_]*))");

QString nameAt(const QRegularExpressionMatch& m, int which)
{
    const int group = 2 * which - 1;
    return m.capturedView(group).isNull() ? m.captured(group + 1) : m.captured(group);
}

} // namespace

void copyAll(Database& db, const QString& source, const QString& destination,
             const QStringList& fields)
{
    Connection& c = db.connection();
    c.requireWritable();
    const QString s = Schema::requireTable(c, source);
    const QString d = Schema::requireTable(c, destination);
    requireDistinct(s, d);
    const QList<Field> sourceFields = Schema::readFields(c, s);
    const QList<Field> destinationFields = Schema::readFields(c, d);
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
    if (fields.isEmpty())
        throw EngineError(EngineError::NoFieldDefined, QStringLiteral("No field to copy."));
    // OR IGNORE: a row refused by an index or a rule is skipped.
    QString sql = QStringLiteral("INSERT OR IGNORE INTO ") + q(d) + QStringLiteral(" (") +
                  destinationColumns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                  sourceColumns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + q(s);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QLatin1Char(' ') + Schema::keyOrder(c, s);
    c.prepare(sql).run();
}

void removeMoved(Database& db, const QString& source, const QString& destination)
{
    Connection& c = db.connection();
    c.requireWritable();
    const QString s = Schema::requireTable(c, source);
    const QString d = Schema::requireTable(c, destination);
    requireDistinct(s, d);
    const QList<Field> sourceFields = Schema::readFields(c, s);
    const QList<Field> destinationFields = Schema::readFields(c, d);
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
        const QString key = Schema::keyColumns(c, table).value(QStringLiteral("original"));
        if (key.isEmpty())
            return QLatin1String(UnicodeNoCase::FoldFunction) + QLatin1Char('(') + alias +
                   QStringLiteral(".\"original\")");
        return alias + QLatin1Char('.') + q(key);
    };
    c.prepare(QStringLiteral("DELETE FROM ") + q(s) +
              QStringLiteral(" WHERE rowid IN (SELECT s.rowid FROM ") + q(s) +
              QStringLiteral(" AS s JOIN ") + q(d) + QStringLiteral(" AS d ON ") +
              folded(s, QStringLiteral("s")) + QStringLiteral(" = ") +
              folded(d, QStringLiteral("d")) +
              QStringLiteral(" WHERE s.\"translation\" = d.\"translation\" COLLATE BINARY)"))
        .run();
}

bool moveAll(Database& db, const QString& source, const QString& destination)
{
    Connection& c = db.connection();
    Transaction transaction(c);
    copyAll(db, source, destination);
    removeMoved(db, source, destination);
    const bool empty = countRows(c, Schema::requireTable(c, source)) == 0;
    transaction.commit();
    return empty;
}

bool moveAllAndDelete(Database& db, const QString& source, const QString& destination)
{
    Connection& c = db.connection();
    Transaction transaction(c);
    const bool empty = moveAll(db, source, destination);
    if (empty)
        Schema::dropTable(c, Schema::requireTable(c, source));
    transaction.commit();
    return empty;
}

void selectIdsInto(Database& source, const QString& table, IdFilter filter, Database& target,
                   const QString& newTable)
{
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
    if (filter != IdFilter::All) {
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
    if (&from == &to) {
        to.prepare(QStringLiteral("INSERT INTO ") + q(newTable) + QStringLiteral(" (\"id\") ") +
                   select)
            .run();
    } else {
        std::vector<QVariant> ids;
        {
            SqlStatement s = from.prepare(select);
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

void execute(Database& db, const QString& text)
{
    using RE = QRegularExpression;
    static const RE copy(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+") + Name +
            QStringLiteral("\\s+SELECT\\s+([A-Za-z_]\\w*(?:\\s*,\\s*[A-Za-z_]\\w*)*)"
                           "\\s+FROM\\s+") +
            Name + QStringLiteral("\\s*;?\\s*$"),
        RE::CaseInsensitiveOption);
    static const RE removal(
        QStringLiteral("^\\s*DELETE\\s+") + Name + QStringLiteral("\\.\\*\\s+FROM\\s+") + Name +
            QStringLiteral("\\s+INNER\\s+JOIN\\s+") + Name + QStringLiteral("\\s+ON\\s+") + Name +
            QStringLiteral("\\.original\\s*=\\s*") + Name +
            QStringLiteral("\\.original\\s+WHERE\\s+0\\s*=\\s*StrComp\\(\\s*") + Name +
            QStringLiteral("\\.translation\\s*,\\s*") + Name +
            QStringLiteral("\\.translation\\s*,\\s*0\\s*\\)\\s*;?\\s*$"),
        RE::CaseInsensitiveOption);
    static const RE selectInto(
        QStringLiteral("^\\s*SELECT\\s+id\\s+INTO\\s+") + Name +
            QStringLiteral("(?:\\s+IN\\s+'([^']*)')?\\s+FROM\\s+") + Name +
            QStringLiteral("(?:\\s+WHERE\\s+test\\s*(<>|=)\\s*0)?\\s*;?\\s*$"),
        RE::CaseInsensitiveOption);

    if (const auto m = copy.match(text); m.hasMatch()) {
        QStringList fields = m.captured(3).split(QLatin1Char(','));
        for (QString& f : fields)
            f = f.trimmed();
        const QString source = m.capturedView(4).isNull() ? m.captured(5) : m.captured(4);
        copyAll(db, source, nameAt(m, 1), fields);
        return;
    }
    if (const auto m = removal.match(text); m.hasMatch()) {
        const QString s = nameAt(m, 1);
        const QString d = nameAt(m, 3);
        for (int i : {2, 4, 6}) {
            if (nameAt(m, i) != s)
                notUnderstood(text);
        }
        for (int i : {5, 7}) {
            if (nameAt(m, i) != d)
                notUnderstood(text);
        }
        removeMoved(db, s, d);
        return;
    }
    if (const auto m = selectInto.match(text); m.hasMatch()) {
        const QString newTable = nameAt(m, 1);
        const QString store = m.captured(3);
        const QString table = m.capturedView(4).isNull() ? m.captured(5) : m.captured(4);
        const QString op = m.captured(6);
        const IdFilter filter = op.isEmpty()               ? IdFilter::All
                                : op == QLatin1String("=") ? IdFilter::Unmarked
                                                           : IdFilter::Marked;
        Database* target = &db;
        if (!m.capturedView(3).isNull()) {
            target = Database::temporary(store);
            if (!target)
                throw EngineError(EngineError::InvalidPath,
                                  QStringLiteral("'%1' isn't a valid path: no such test-set "
                                                 "store is open.")
                                      .arg(store));
        }
        selectIdsInto(db, table, filter, *target, newTable);
        return;
    }
    notUnderstood(text);
}

} // namespace Statements
