/*
 * Describes one table either before it exists, collecting fields and indexes in pending lists, or
 * once it has been appended, when every read and change goes straight to the schema through
 * Schema. Field names are matched without regard to case in both states. A field is normalized and
 * checked for duplicates as it is added to the pending list, while an index is kept unchecked
 * until the table is appended. Reading a definition that holds no connection throws ObjectClosed.
 */
#include "store/TableDef.h"

#include "store/Connection.h"
#include "store/Schema.h"
#include "store/UnicodeNoCase.h"

TableDef::TableDef(std::shared_ptr<Connection> connection, QString name, bool appended)
    : m_connection(std::move(connection)), m_name(std::move(name)), m_appended(appended)
{
}

Connection& TableDef::connection() const
{
    if (!m_connection)
        throw EngineError(EngineError::ObjectClosed,
                          QStringLiteral("Object invalid or no longer set: an empty table "
                                         "definition."));
    m_connection->handle();
    return *m_connection;
}

// Before the table is appended, the pending list; after, the fields read fresh from the schema on
// each call.
QList<Field> TableDef::fields() const
{
    if (!m_appended)
        return m_pendingFields;
    return Schema::readFields(connection(), m_name);
}

bool TableDef::hasField(const QString& name) const
{
    for (const Field& f : fields()) {
        if (UnicodeNoCase::equal(f.name, name))
            return true;
    }
    return false;
}

// Returns the first field whose name matches without regard to case, and throws ItemNotFound when
// none does.
Field TableDef::field(const QString& name) const
{
    for (const Field& f : fields()) {
        if (UnicodeNoCase::equal(f.name, name))
            return f;
    }
    throw EngineError(EngineError::ItemNotFound,
                      QStringLiteral("Item not found in this collection: the table '%1' has no "
                                     "field '%2'.")
                          .arg(m_name, name));
}

// Only builds the Field; it belongs to the table once appendField is called with it.
Field TableDef::createField(const QString& name, int type, int size)
{
    Field f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

void TableDef::appendField(const Field& field)
{
    if (m_appended) {
        Schema::addField(connection(), m_name, field);
        return;
    }
    // Normalized before the duplicate check, so the name compared is the one that will be stored;
    // "Word" and "word" count as the same field.
    const Field checked = Schema::normalized(field);
    for (const Field& f : std::as_const(m_pendingFields)) {
        if (UnicodeNoCase::equal(f.name, checked.name))
            throw EngineError(
                EngineError::FieldDefinedTwice,
                QStringLiteral("Cannot define the field '%1' more than once.").arg(checked.name));
    }
    m_pendingFields.append(checked);
}

QList<Index> TableDef::indexes() const
{
    if (!m_appended)
        return m_pendingIndexes;
    return Schema::readIndexes(connection(), m_name);
}

Index TableDef::createIndex(const QString& name)
{
    Index index;
    index.name = name;
    return index;
}

void TableDef::appendIndex(const Index& index)
{
    if (m_appended) {
        Schema::addIndex(connection(), m_name, index);
        return;
    }
    // Checked against the fields when the table is appended.
    m_pendingIndexes.append(index);
}

std::optional<Index> TableDef::primaryIndex() const
{
    for (const Index& index : indexes()) {
        if (index.primary)
            return index;
    }
    return std::nullopt;
}

// A definition not yet appended has no rows and gives 0 without a query.
qint64 TableDef::recordCount() const
{
    if (!m_appended)
        return 0;
    SqlStatement s =
        connection().prepare(QStringLiteral("SELECT count(*) FROM ") + Connection::quote(m_name));
    s.step();
    return s.int64(0);
}
