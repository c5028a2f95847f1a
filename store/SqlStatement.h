#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

struct sqlite3_stmt;
class Connection;

// A prepared statement borrowed from its connection's cache (or owned when
// the cached one is busy). Leaving scope resets it, so no statement keeps a
// read transaction open between calls. SQLite errors become EngineErrors.
class SqlStatement
{
public:
    SqlStatement(Connection& connection, sqlite3_stmt* statement, bool* inUse);
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&&) = delete;
    SqlStatement(const SqlStatement&) = delete;
    ~SqlStatement();

    // Parameters are numbered from 1, as in SQLite.
    SqlStatement& bindNull(int index);
    SqlStatement& bindInt64(int index, qint64 value);
    SqlStatement& bindText(int index, QStringView value);
    SqlStatement& bind(int index, const QVariant& value);

    // True while a row is there; false when done.
    bool step();
    // Steps to the end (for statements that change data).
    void run();
    // Ready for new bindings before the last row was reached.
    void reset();

    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int type(int column) const;
    QString text(int column) const;
    QVariant value(int column) const;
    // The raw UTF-8 bytes of a text column, valid until the next step.
    QByteArrayView utf8(int column) const;
    // The bytes of a blob column, valid until the next step.
    QByteArrayView blob(int column) const;

private:
    Connection* m_connection;
    sqlite3_stmt* m_statement;
    bool* m_inUse; // null: owned, finalized on destruction
};
