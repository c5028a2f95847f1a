#include "store/Database.h"

#include "store/Connection.h"
#include "store/ExclusiveLock.h"
#include "store/Recordset.h"
#include "store/Schema.h"
#include "store/StoreLog.h"
#include "store/UnicodeNoCase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A file or folder without any write permission bit counts as read-only
// even for root: a user write-protects a dictionary with chmod a-w, and the
// program then opens it read-only (3027 on changes) instead of writing it.
bool writable(const QByteArray& path)
{
    struct stat s = {};
    const bool anyWriteBit =
        ::stat(path.constData(), &s) == 0 && (s.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
    return anyWriteBit && ::access(path.constData(), W_OK) == 0;
}

bool writable(const QString& path)
{
    return writable(QFile::encodeName(path));
}

// The file a path names as the system resolves it, in bytes: reached
// through a link, its name need not be valid UTF-8.
QByteArray realPath(const QString& path)
{
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real)
        return {};
    const QByteArray bytes(real);
    std::free(real);
    return bytes;
}

[[noreturn]] void invalidPath(const QString& path, const QString& why)
{
    throw EngineError(EngineError::InvalidPath,
                      QStringLiteral("'%1' isn't a valid path: %2.").arg(path, why));
}

sqlite3* openSqlite(const QString& file, int flags, const QString& shownPath)
{
    sqlite3* db = nullptr;
    // One thread uses a connection: no mutex around every call.
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                                   flags | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw EngineError(
            EngineError::NoPermission,
            QStringLiteral("Cannot open the file '%1' (%2).").arg(shownPath, message));
    }
    return db;
}

} // namespace

void Database::configureEngine()
{
    // No page-cache memory of SQLite's own and no initial block per cache.
    const int rc = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    if (rc != SQLITE_OK)
        qCWarning(storeLog) << "SQLite kept its page-cache setup:" << sqlite3_errstr(rc);
}

Database::Database(std::shared_ptr<Connection> connection, QString name)
    : m_connection(std::move(connection)), m_name(std::move(name))
{
}

Database::~Database()
{
    close();
}

std::unique_ptr<Database> Database::create(const QString& path)
{
    if (path.isEmpty())
        invalidPath(path, QStringLiteral("no file name"));
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        throw EngineError(EngineError::DatabaseExists,
                          QStringLiteral("Database '%1' already exists.").arg(path));
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        invalidPath(path, QStringLiteral("the folder does not exist"));
    if (!writable(folder))
        throw EngineError(EngineError::NoPermission,
                          QStringLiteral("Cannot create '%1': the folder is read-only.").arg(path));

    const QString canonical =
        QFileInfo(folder).canonicalFilePath() + QLatin1Char('/') + info.fileName();
    auto lock = ExclusiveLock::acquire(canonical, true);
    sqlite3* db = openSqlite(canonical, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path);
    auto connection = std::make_shared<Connection>(db, canonical, false, false, lock);
    try {
        // SQLite leaves a new file empty until its first write, and open()
        // refuses an empty file (3343): writing the header makes the file a
        // database at once, even if no table is ever added.
        connection->exec(QStringLiteral("PRAGMA user_version = 0"));
        connection->trustAllKeys();
    } catch (const EngineError&) {
        connection->close();
        QFile::remove(canonical);
        throw;
    }
    return std::unique_ptr<Database>(new Database(connection, path));
}

std::unique_ptr<Database> Database::open(const QString& path)
{
    if (path.isEmpty())
        invalidPath(path, QStringLiteral("no file name"));
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!QFileInfo(info.absolutePath()).isDir())
            invalidPath(path, QStringLiteral("the folder does not exist"));
        throw EngineError(EngineError::FileNotFound,
                          QStringLiteral("Could not find file '%1'.").arg(path));
    }
    if (info.isDir())
        invalidPath(path, QStringLiteral("it is a folder"));
    if (!info.isFile())
        invalidPath(path, QStringLiteral("it is not a regular file"));
    if (!info.isReadable())
        throw EngineError(EngineError::NoPermission,
                          QStringLiteral("You need permission to read '%1'.").arg(path));
    // SQLite would take an empty file for a new database.
    if (info.size() == 0)
        throw EngineError(
            EngineError::UnrecognizedFormat,
            QStringLiteral("Unrecognized database format '%1': the file is empty.").arg(path));

    const QByteArray real = realPath(path);
    if (real.isEmpty())
        invalidPath(path, QStringLiteral("it cannot be resolved"));
    // A name Qt cannot hold (not valid UTF-8) is opened through the link it
    // was given by; SQLite follows the link, so its journal lies beside the
    // file itself, and the lock is keyed by the file's own bytes.
    const bool plainName = QFile::encodeName(QFile::decodeName(real)) == real;
    const QString canonical = plainName ? QFile::decodeName(real) : info.absoluteFilePath();
    const bool folderWritable = writable(real.first(std::max<qsizetype>(real.lastIndexOf('/'), 1)));
    const bool readOnly = !folderWritable || !writable(real);
    auto lock = plainName
                    ? ExclusiveLock::acquire(canonical, folderWritable)
                    : ExclusiveLock::acquire(QStringLiteral("bytes:") +
                                                 QString::fromLatin1(real.toPercentEncoding("/")),
                                             false);
    sqlite3* db =
        openSqlite(canonical, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, path);
    auto connection = std::make_shared<Connection>(db, canonical, readOnly, false, lock);
    try {
        // Reading the schema proves the file is a database.
        try {
            SqlStatement s =
                connection->prepare(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
            s.step();
        } catch (const EngineError& e) {
            // Another program keeps the file locked (an exclusive transaction
            // or locking mode): it is in use there, not broken here.
            if (e.number() != EngineError::Locked)
                throw;
            throw EngineError(EngineError::ExclusiveElsewhere,
                              QStringLiteral("The dictionary '%1' is locked by another program. "
                                             "Close it there and try again.")
                                  .arg(path));
        }
        // Dictionaries of earlier builds declared our collation, which no
        // other tool has: upgraded once, where the file can be written.
        if (!readOnly)
            Schema::upgradeOldCollation(*connection);
    } catch (const EngineError&) {
        connection->close();
        throw;
    }
    return std::unique_ptr<Database>(new Database(connection, path));
}

std::unique_ptr<Database> Database::createTemporary()
{
    static int counter = 0;
    const QString name = QStringLiteral(":memory:test-set-%1").arg(++counter);
    sqlite3* db =
        openSqlite(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, name);
    auto connection = std::make_shared<Connection>(db, name, false, true, nullptr);
    std::unique_ptr<Database> database(new Database(connection, name));
    return database;
}

bool Database::isOpen() const
{
    return m_connection && m_connection->isOpen();
}

bool Database::isReadOnly() const
{
    return connection().isReadOnly();
}

void Database::close()
{
    if (!m_connection)
        return;
    m_connection->close();
}

Connection& Database::connection() const
{
    m_connection->handle();
    return *m_connection;
}

QStringList Database::tableNames() const
{
    return Schema::tableNames(connection());
}

QList<TableDef> Database::tableDefs() const
{
    QList<TableDef> result;
    for (const QString& name : tableNames())
        result.append(TableDef(m_connection, name, true));
    return result;
}

bool Database::hasTable(const QString& name) const
{
    return !Schema::resolveTable(connection(), name).isEmpty();
}

TableDef Database::tableDef(const QString& name) const
{
    const QString table = Schema::resolveTable(connection(), name);
    if (table.isEmpty())
        throw EngineError(
            EngineError::ItemNotFound,
            QStringLiteral("Item not found in this collection: no table '%1'.").arg(name));
    return TableDef(m_connection, table, true);
}

TableDef Database::createTableDef(const QString& name) const
{
    connection();
    return TableDef(m_connection, name, false);
}

void Database::append(TableDef& tableDef)
{
    if (tableDef.m_appended)
        throw EngineError(EngineError::TableExists,
                          QStringLiteral("Table '%1' already exists.").arg(tableDef.m_name));
    Schema::createTable(connection(), tableDef.m_name, tableDef.m_pendingFields,
                        tableDef.m_pendingIndexes);
    tableDef.m_connection = m_connection;
    tableDef.m_appended = true;
    tableDef.m_pendingFields.clear();
    tableDef.m_pendingIndexes.clear();
}

void Database::deleteTableDef(const QString& name)
{
    Connection& c = connection();
    const QString table = Schema::resolveTable(c, name);
    if (table.isEmpty())
        throw EngineError(
            EngineError::ItemNotFound,
            QStringLiteral("Item not found in this collection: no table '%1'.").arg(name));
    Schema::dropTable(c, table);
}

std::unique_ptr<Recordset> Database::openRecordset(const QString& table, int type, int options)
{
    if (type != Table && type != Dynaset)
        throw EngineError(EngineError::InvalidArgument,
                          QStringLiteral("Invalid argument: record set type %1.").arg(type));
    const QString stored = Schema::requireTable(connection(), table);
    return std::unique_ptr<Recordset>(
        new Recordset(m_connection, stored, (options & AppendOnly) != 0));
}

Recordset* Database::recordset(const QString& table) const
{
    for (Recordset* recordset : connection().recordsets()) {
        if (UnicodeNoCase::equal(recordset->name(), table))
            return recordset;
    }
    return nullptr;
}

void Database::beginTrans()
{
    connection().begin();
}

void Database::commitTrans()
{
    connection().commit();
}

void Database::rollback()
{
    connection().rollback();
}
