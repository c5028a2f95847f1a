/*
 * Wraps one SQLite handle for the store. The constructor registers the collation and turns on
 * extended result codes. For a file on disk it also links the handle to CheckedKeys, adds a commit
 * hook that counts this process's own commits, and adds a busy handler that makes way for page
 * checks. prepare() keeps one statement per SQL text and hands out a private copy while that one
 * is busy. begin/commit/rollback map a depth counter onto BEGIN IMMEDIATE and numbered savepoints.
 * close() undoes all of this in order: record sets, statements, any open transaction, the
 * write-ahead log, the CheckedKeys entry, then the handle and the lock.
 */
#include "store/Connection.h"

#include "store/CheckedKeys.h"
#include "store/ExclusiveLock.h"
#include "store/PageCheckGate.h"
#include "store/Recordset.h"
#include "store/StoreLog.h"
#include "store/UnicodeNoCase.h"

#include <sqlite3.h>

#include <utility>

namespace {

// Returning 0 lets the commit go ahead. Adding one to the counter CheckedKeys expects means a
// rollback-journal commit of ours, which moves the header counter by one, keeps the file trusted.
int countOwnCommit(void* path)
{
    CheckedKeys::countOwnCommit(*static_cast<const QString*>(path));
    return 0;
}

// A page check of this file holds a read lock: it is made to stop and the
// write waits the moment that takes. Another program's lock answers busy at
// once, as it would without a handler.
int waitForPageChecks(void* gate, int tries)
{
    // Retries only while a page check of this file is running, for at most 5000 tries of about 1
    // ms each. Returning 0 makes SQLite report busy.
    auto* checks = static_cast<PageCheckGate*>(gate);
    if (!checks->checking() || tries >= 5000)
        return 0;
    checks->giveWay();
    sqlite3_sleep(1);
    return 1;
}

} // namespace

Connection::Connection(sqlite3* db, QString path, bool readOnly, bool temporary,
                       std::shared_ptr<ExclusiveLock> lock)
    : m_db(db), m_path(std::move(path)), m_readOnly(readOnly), m_temporary(temporary),
      m_lock(std::move(lock)), m_pageCheckGate(std::make_shared<PageCheckGate>())
{
    // CheckedKeys::attach comes before restore, so restore reads the header through this handle's
    // own descriptor rather than opening a second one.
    UnicodeNoCase::registerWith(m_db);
    sqlite3_extended_result_codes(m_db, 1);
    if (!m_temporary) {
        CheckedKeys::attach(m_path, m_db);
        CheckedKeys::restore(m_path);
        sqlite3_commit_hook(m_db, &countOwnCommit, &m_path);
        sqlite3_busy_handler(m_db, &waitForPageChecks, m_pageCheckGate.get());
    }
}

bool Connection::keysTrusted(const QString& table) const
{
    return !m_temporary && CheckedKeys::trusted(m_path, table);
}

void Connection::trustKeys(const QString& table)
{
    if (!m_temporary)
        CheckedKeys::trust(m_path, table);
}

void Connection::trustAllKeys()
{
    if (!m_temporary)
        CheckedKeys::trustAll(m_path);
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    // Makes close idempotent; the destructor calls it again after any explicit close.
    if (!m_db)
        return;
    // Record sets detach themselves while closing.
    const QList<Recordset*> open = m_recordsets;
    for (Recordset* recordset : open)
        recordset->close();
    for (Cached* cached : std::as_const(m_cache)) {
        sqlite3_finalize(cached->statement);
        delete cached;
    }
    m_cache.clear();
    // A transaction still open at close is rolled back, and the depth is reset so no later call
    // thinks one is open.
    if (m_depth > 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_depth = 0;
    // The file at rest is one file with a rollback journal, as before. With
    // another connection of this process still open on it the switch fails;
    // the last one to close (sharing the lock) switches it back.
    if ((m_writeAheadLog || (m_lock && m_lock->logLeft())) && !m_readOnly) {
        QByteArray mode;
        sqlite3_exec(
            m_db, "PRAGMA journal_mode=DELETE",
            [](void* out, int columns, char** values, char**) {
                if (columns > 0 && values[0])
                    *static_cast<QByteArray*>(out) = values[0];
                return 0;
            },
            &mode, nullptr);
        // Any answer other than "delete" (another connection of this process still open on the
        // file) sets logLeft, so the next closer tries again.
        const bool back = mode.compare("delete", Qt::CaseInsensitive) == 0;
        if (m_lock)
            m_lock->setLogLeft(!back);
        if (!back)
            qCInfo(storeLog) << "write-ahead log of" << m_path << "left for the last connection";
    }
    // Before the lock goes: no other process of ours writes in between.
    // Before the close: the header is read through the connection's own
    // descriptor.
    if (!m_temporary) {
        // Must run before sqlite3_close_v2, since the header is read through this handle; after
        // that, detach stops changeCounter from using it.
        CheckedKeys::remember(m_path);
        CheckedKeys::detach(m_path, m_db);
    }
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_lock.reset();
}

sqlite3* Connection::handle() const
{
    if (!m_db)
        throw EngineError(
            EngineError::ObjectClosed,
            QStringLiteral("Object invalid or no longer set: the database is closed."));
    return m_db;
}

void Connection::requireWritable() const
{
    handle();
    if (m_readOnly)
        throw EngineError(
            EngineError::ReadOnly,
            QStringLiteral("Cannot update. The dictionary '%1' is read-only.").arg(m_path));
    // std::exchange clears the work before running it, so it runs once even if it throws, and a
    // write inside it does not run it again.
    if (m_beforeWrite) {
        const std::function<void()> work = std::exchange(m_beforeWrite, nullptr);
        work();
    }
}

SqlStatement Connection::prepare(const QString& sql)
{
    sqlite3* db = handle();
    // The first use of an SQL text inserts an empty slot, created on the next line.
    Cached*& cached = m_cache[sql];
    if (!cached)
        cached = new Cached;
    // The cached statement is reused only when no other SqlStatement holds it; the statement gets
    // a pointer to the inUse flag.
    if (cached->statement && !cached->inUse) {
        cached->inUse = true;
        return SqlStatement(*this, cached->statement, &cached->inUse);
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw error(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // Only the first prepare of a text fills the slot. A copy prepared while the cached one is
    // busy gets no flag and is never cached.
    if (!cached->statement) {
        cached->statement = statement;
        cached->inUse = true;
        return SqlStatement(*this, statement, &cached->inUse);
    }
    // The cached one is stepping further up the stack: use a private copy.
    return SqlStatement(*this, statement, nullptr);
}

void Connection::exec(const QString& sql)
{
    sqlite3* db = handle();
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw error(sqlite3_extended_errcode(db), text);
    }
}

EngineError Connection::error(int code, const QString& message) const
{
    // Extended codes carry the primary code in the low byte. For example, SQLITE_CONSTRAINT_UNIQUE
    // (2067) & 0xFF is 19, SQLITE_CONSTRAINT, so constraints not matched below still fall through
    // to ValidationRule.
    const int primary = code & 0xFF;
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return EngineError(EngineError::Duplicate,
                           QStringLiteral("The change would create a duplicate value in a unique "
                                          "index or primary key (%1).")
                               .arg(message));
    case SQLITE_CONSTRAINT_NOTNULL:
        return EngineError(EngineError::RequiredNull,
                           QStringLiteral("A required field cannot be empty (%1).").arg(message));
    case SQLITE_CONSTRAINT_CHECK:
        // Our only CHECK refuses zero-length texts; others come from other programs.
        if (message.contains(QLatin1String("<> ''")))
            return EngineError(
                EngineError::ZeroLength,
                QStringLiteral("A field cannot hold a zero-length text (%1).").arg(message));
        break;
    default:
        break;
    }
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EngineError(EngineError::Locked,
                           QStringLiteral("Could not update; currently locked (%1).").arg(message));
    case SQLITE_READONLY:
        return EngineError(
            EngineError::ReadOnly,
            QStringLiteral("Cannot update. The dictionary is read-only (%1).").arg(message));
    case SQLITE_NOTADB:
        return EngineError(EngineError::UnrecognizedFormat,
                           QStringLiteral("Unrecognized database format '%1'.").arg(m_path));
    case SQLITE_CORRUPT:
        return EngineError(
            EngineError::DamagedFile,
            QStringLiteral("The dictionary '%1' is damaged (%2).").arg(m_path, message));
    case SQLITE_FULL:
        return EngineError(EngineError::DiskFull, QStringLiteral("Not enough space on disk."));
    case SQLITE_IOERR:
        return EngineError(EngineError::DiskError,
                           QStringLiteral("Disk or file system error (%1).").arg(message));
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
        return EngineError(
            EngineError::NoPermission,
            QStringLiteral("Cannot open or write the file '%1' (%2).").arg(m_path, message));
    case SQLITE_CONSTRAINT:
        return EngineError(
            EngineError::ValidationRule,
            QStringLiteral("The change breaks a rule of the table (%1).").arg(message));
    default:
        break;
    }
    // Some errors (SQLITE_ERROR) carry no specific code, so a missing table is recognised only by
    // its message text.
    if (message.startsWith(QLatin1String("no such table")))
        return EngineError(EngineError::TableNotFound,
                           QStringLiteral("Cannot find the table (%1).").arg(message));
    return EngineError(EngineError::Reserved,
                       QStringLiteral("Database engine error: %1.").arg(message));
}

void Connection::begin()
{
    // Depth 0 takes the write lock at once with BEGIN IMMEDIATE. Depth n ≥ 1 opens savepoint spn,
    // so the first nested level is sp1.
    exec(m_depth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                      : QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth == 0)
        throw EngineError(EngineError::InvalidArgument,
                          QStringLiteral("Commit without a transaction."));
    // At depth d ≥ 2 this releases sp(d-1), the savepoint begin() opened at depth d-1.
    exec(m_depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sp%1").arg(m_depth - 1));
    // Lowered only after the statement succeeds: a failed COMMIT leaves the depth as it was, so
    // the Transaction destructor's rollback still targets it.
    --m_depth;
}

bool Connection::relaxSync()
{
    // Changing journal mode or sync level is refused inside a transaction, on read-only or
    // temporary stores and on a closed handle.
    if (!m_db || m_readOnly || m_temporary || m_depth > 0)
        return false;
    if (!m_writeAheadLog) {
        try {
            SqlStatement mode = prepare(QStringLiteral("PRAGMA journal_mode=WAL"));
            m_writeAheadLog = mode.step() && mode.text(0).compare(u"wal", Qt::CaseInsensitive) == 0;
        } catch (const EngineError& e) {
            qCInfo(storeLog) << "no write-ahead log for" << m_path << "-" << e.text();
        }
        if (!m_writeAheadLog)
            return false;
        // After every commit that waits for the disk (in a transaction or
        // not), the log goes into the file, so that the file alone holds
        // everything, as it did before the log.
        sqlite3_wal_hook(
            m_db,
            [](void* self, sqlite3* db, const char*, int) {
                if (!static_cast<Connection*>(self)->m_relaxed)
                    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                              nullptr);
                return SQLITE_OK;
            },
            this);
    }
    // In WAL mode, NORMAL lets a commit return without syncing the disk.
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    m_relaxed = true;
    return true;
}

void Connection::restoreSync()
{
    // From here on, commits sync fully again and the WAL hook copies the log after each one.
    m_relaxed = false;
    if (m_db)
        sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
}

void Connection::settle()
{
    // A passive checkpoint does not wait for readers, so it may copy only part of the log; a
    // failing code is only logged.
    if (!m_db || !m_writeAheadLog || m_depth > 0)
        return;
    const int rc =
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        qCInfo(storeLog) << "write-ahead log of" << m_path << "not copied yet:" << rc;
}

void Connection::rollback()
{
    if (m_depth == 0)
        throw EngineError(EngineError::InvalidArgument,
                          QStringLiteral("Rollback without a transaction."));
    // Lowered before the statement, so the depth drops even if the rollback throws. RELEASE
    // follows ROLLBACK TO because ROLLBACK TO leaves the savepoint open.
    --m_depth;
    if (m_depth == 0)
        exec(QStringLiteral("ROLLBACK"));
    else
        exec(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(m_depth));
}

void Connection::requireNoRecordsetOn(const QString& table) const
{
    // Names compare case-insensitively through UnicodeNoCase, so "Words" and "words" block each
    // other.
    for (const Recordset* recordset : m_recordsets) {
        if (UnicodeNoCase::equal(recordset->name(), table))
            throw EngineError(
                EngineError::TableInUse,
                QStringLiteral("The table '%1' is in use by an open record set.").arg(table));
    }
}

QString Connection::quote(QStringView identifier)
{
    // For example, a"b becomes "a""b".
    QString quoted = identifier.toString();
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
