/*
 * Wraps one SQLite prepared statement: binding parameters, stepping through rows and reading the
 * columns of the current row, with SQLite failures thrown as the connection's errors. A statement
 * is either borrowed from a cache, marked by an inUse flag that the destructor clears after
 * resetting and unbinding it, or owned and finalized on destruction. step resets the statement
 * both when the rows run out and on an error, so it goes back ready for new bindings. The column
 * readers work on the row that the last step returned true for.
 */
#include "store/SqlStatement.h"

#include "store/Connection.h"

#include <sqlite3.h>

#include <cstring>

// A null inUse marks the statement as owned by this object; otherwise it points at the cache's
// busy flag for it.
SqlStatement::SqlStatement(Connection& connection, sqlite3_stmt* statement, bool* inUse)
    : m_connection(&connection), m_statement(statement), m_inUse(inUse)
{
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_connection(other.m_connection), m_statement(other.m_statement), m_inUse(other.m_inUse)
{
    // The moved-from object keeps no statement, so its destructor returns at once and the
    // statement is reset or finalized only once.
    other.m_statement = nullptr;
    other.m_inUse = nullptr;
}

SqlStatement::~SqlStatement()
{
    if (!m_statement)
        return;
    // A borrowed statement is reset and unbound rather than finalized, so the cache can hand it
    // out again; clearing the flag is what releases it.
    if (m_inUse) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        *m_inUse = false;
    } else {
        sqlite3_finalize(m_statement);
    }
}

SqlStatement& SqlStatement::bindNull(int index)
{
    sqlite3_bind_null(m_statement, index);
    return *this;
}

SqlStatement& SqlStatement::bindInt64(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

SqlStatement& SqlStatement::bindText(int index, QStringView value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT has SQLite copy the bytes, which is needed because utf8 is a local that is
    // destroyed when bindText returns.
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

// Maps a QVariant onto SQLite's storage classes: null to NULL, Bool to 0 or 1, every integer type
// to a 64-bit integer, Double to a real, QByteArray to a blob and any other type to its toString
// text.
SqlStatement& SqlStatement::bind(int index, const QVariant& value)
{
    if (value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bindInt64(index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return bindInt64(index, value.toLongLong());
    case QMetaType::Double:
        sqlite3_bind_double(m_statement, index, value.toDouble());
        return *this;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    default:
        return bindText(index, value.toString());
    }
}

bool SqlStatement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        // Ready for new bindings and another run.
        sqlite3_reset(m_statement);
        return false;
    }
    // The statement's own code carries the extended result.
    const int code = sqlite3_extended_errcode(sqlite3_db_handle(m_statement));
    const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
    // Reset before throwing, so the statement is not left part-way through its run when the
    // exception skips the caller's remaining steps.
    sqlite3_reset(m_statement);
    throw m_connection->error(code, message);
}

void SqlStatement::run()
{
    // Stops when step returns false; a failing step throws out of the loop.
    while (step()) {
    }
}

void SqlStatement::reset()
{
    sqlite3_reset(m_statement);
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqlStatement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqlStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

int SqlStatement::type(int column) const
{
    return sqlite3_column_type(m_statement, column);
}

QString SqlStatement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The byte count is read after sqlite3_column_text, so it counts the UTF-8 form that the
    // pointer refers to.
    const int size = sqlite3_column_bytes(m_statement, column);
    QString text = QString::fromUtf8(data, size);
    // fromUtf8 drops a leading U+FEFF as a byte-order mark: a stored text keeps it.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        text.prepend(QChar(0xFEFF));
    return text;
}

QByteArrayView SqlStatement::utf8(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // No copy is made: the view points into SQLite's memory for the current row.
    return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
}

QByteArrayView SqlStatement::blob(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
}

// Mirrors bind the other way, with text going through text() so a leading U+FEFF survives; a bound
// Bool comes back as the qint64 1 or 0, not as a Bool.
QVariant SqlStatement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                       sqlite3_column_bytes(m_statement, column)));
    default:
        return QVariant();
    }
}
