#pragma once

#include "store/Field.h"
#include "store/Index.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Connection;

// A table definition. Made by Database::createTableDef it collects fields and
// indexes until Database::append creates the table; fetched from
// Database::tableDef it reads the stored layout, and appending a field or an
// index changes the table at once.
class TableDef
{
public:
    TableDef() = default;

    const QString& name() const { return m_name; }
    bool isAppended() const { return m_appended; }

    QList<Field> fields() const;
    bool hasField(const QString& name) const;
    // Throws 3265 for a field the table lacks.
    Field field(const QString& name) const;
    // A field to be appended; set its attributes, then appendField().
    static Field createField(const QString& name, int type, int size = 0);
    void appendField(const Field& field);

    QList<Index> indexes() const;
    static Index createIndex(const QString& name);
    void appendIndex(const Index& index);
    std::optional<Index> primaryIndex() const;

    // The rows of the table now (0 before it is appended).
    qint64 recordCount() const;

private:
    friend class Database;
    TableDef(std::shared_ptr<Connection> connection, QString name, bool appended);
    Connection& connection() const;

    std::shared_ptr<Connection> m_connection;
    QString m_name;
    bool m_appended = false;
    QList<Field> m_pendingFields;
    QList<Index> m_pendingIndexes;
};
