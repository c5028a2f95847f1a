#pragma once

#include "store/EngineError.h"
#include "store/SqlStatement.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class ExclusiveLock;
class PageCheckGate;
class Recordset;

// One open SQLite connection, shared by a Database and the TableDefs and
// Recordsets made from it, so that none of them outlives the handle: after
// close() every use throws 3420.
class Connection
{
public:
    // Takes ownership of `db`; registers the collation and functions.
    Connection(sqlite3* db, QString path, bool readOnly, bool temporary,
               std::shared_ptr<ExclusiveLock> lock);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // Closes the record sets, finalizes the statements, releases the lock.
    void close();

    // Throws 3420 once closed.
    sqlite3* handle() const;
    const QString& path() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }
    bool isTemporary() const { return m_temporary; }
    // Throws 3027 on a read-only dictionary. Every write of the program
    // asks first, and first runs the work set by setBeforeWrite.
    void requireWritable() const;
    // Work owed to the file before the program's next write (the rest of a
    // change made in steps: marks cleared after the start): run once, by
    // that write. Empty work takes it back.
    void setBeforeWrite(std::function<void()> work) { m_beforeWrite = std::move(work); }

    SqlStatement prepare(const QString& sql);
    // Runs statements without results (schema changes).
    void exec(const QString& sql);

    // The engine error for a SQLite result code and message.
    EngineError error(int code, const QString& message) const;

    // Nested transactions: the outermost is BEGIN IMMEDIATE, inner ones are
    // savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Commits that must survive a killed process but may be lost to a power
    // failure (the learner's answers, UnsyncedCommit): from the first one on
    // the file keeps a write-ahead log, in which such a commit is written
    // without waiting for the disk. Every other commit still waits for it
    // and copies the log into the file; close() turns the file back to its
    // rollback journal. False (nothing changed) inside a transaction, on a
    // read-only or temporary store, or when the log cannot be had.
    bool relaxSync();
    void restoreSync();
    // Copies what the log holds into the file, waiting for the disk.
    void settle();

    void attach(Recordset* recordset) { m_recordsets.append(recordset); }
    void detach(Recordset* recordset) { m_recordsets.removeOne(recordset); }
    const QList<Recordset*>& recordsets() const { return m_recordsets; }
    // Throws 3211 while a record set is open on the table.
    void requireNoRecordsetOn(const QString& table) const;

    // Whether the sort keys of `table` were checked and nobody but this
    // program wrote the file since (CheckedKeys): the check of every row is
    // then skipped, also in the next process.
    bool keysTrusted(const QString& table) const;
    void trustKeys(const QString& table);
    // A file we just created holds nothing another tool wrote.
    void trustAllKeys();

    // Between this connection and the page checks reading its file beside
    // it (PageCheck): a write that meets a check's read lock stops the check.
    const std::shared_ptr<PageCheckGate>& pageCheckGate() const { return m_pageCheckGate; }

    // "name" with inner quotes doubled: no name can change a statement.
    static QString quote(QStringView identifier);

private:
    struct Cached
    {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    sqlite3* m_db;
    QString m_path;
    bool m_readOnly;
    bool m_temporary;
    std::shared_ptr<ExclusiveLock> m_lock;
    std::shared_ptr<PageCheckGate> m_pageCheckGate;
    QHash<QString, Cached*> m_cache;
    QList<Recordset*> m_recordsets;
    int m_depth = 0;
    bool m_writeAheadLog = false; // switched on by relaxSync()
    bool m_relaxed = false;
    mutable std::function<void()> m_beforeWrite;
};

// The next outermost transaction on `connection` commits without waiting for
// the disk (Connection::relaxSync); inside another transaction it commits
// with that one.
class UnsyncedCommit
{
public:
    explicit UnsyncedCommit(Connection& connection)
        : m_connection(connection), m_active(connection.relaxSync())
    {
    }
    ~UnsyncedCommit()
    {
        if (m_active)
            m_connection.restoreSync();
    }
    UnsyncedCommit(const UnsyncedCommit&) = delete;
    UnsyncedCommit& operator=(const UnsyncedCommit&) = delete;

private:
    Connection& m_connection;
    bool m_active;
};

// Rolls back unless committed: every multi-step change runs inside one.
class Transaction
{
public:
    explicit Transaction(Connection& connection) : m_connection(connection)
    {
        m_connection.begin();
    }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_connection.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        m_connection.commit();
        m_done = true;
    }

private:
    Connection& m_connection;
    bool m_done = false;
};
