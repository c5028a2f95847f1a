#pragma once

#include "store/TableDef.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Connection;
class Recordset;

// A dictionary file (or the in-memory test-set store) opened by the engine.
// Every call throws EngineError. A dictionary is opened for exclusive use:
// another process gets 3045 at once; this process may open it again.
class Database
{
public:
    enum RecordsetType
    {
        Table = 1,
        Dynaset = 2
    };
    enum RecordsetOption
    {
        AppendOnly = 8
    };

    // Sets up the SQLite library for a program that runs all day; called
    // once before the first connection (later, SQLite refuses it and the
    // refusal is logged). Page caches then grow a page at a time instead of
    // each starting with a block of twenty pages, which a program resting
    // in the tray would keep resident (the page check's thread left a whole
    // allocator arena of them behind).
    static void configureEngine();

    // Creates a new file: 3204 if it exists, 3044 for a missing folder,
    // 3051 for a folder that cannot be written.
    static std::unique_ptr<Database> create(const QString& path);
    // 3024 for a missing file, 3044 for a missing folder or a folder named
    // as the file, 3343 for a file that is no dictionary, 3049 for a
    // damaged one, 3045 when another process has it. A file or folder
    // without write permission opens read-only: changes then give 3027.
    static std::unique_ptr<Database> open(const QString& path);
    // An empty store in memory, gone when closed.
    static std::unique_ptr<Database> createTemporary();

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The path as given to create() or open().
    const QString& name() const { return m_name; }
    bool isOpen() const;
    bool isReadOnly() const;
    void close();

    // Definitions of every table but SQLite's own, in the engine's order:
    // tables named "MSys..." that other tools or earlier builds left in a
    // file are listed too; the vocabulary rule leaves them out.
    QList<TableDef> tableDefs() const;
    QStringList tableNames() const;
    bool hasTable(const QString& name) const;
    // Found without regard to case; 3265 when there is none.
    TableDef tableDef(const QString& name) const;
    TableDef createTableDef(const QString& name) const;
    // Creates the table with its fields and indexes in one transaction.
    void append(TableDef& tableDef);
    // 3265 for a missing table, 3211 while a record set is open on it.
    void deleteTableDef(const QString& name);

    // 3078 for a missing table.
    std::unique_ptr<Recordset> openRecordset(const QString& table, int type = Dynaset,
                                             int options = 0);
    // A record set open on the table (the first one), or null.
    Recordset* recordset(const QString& table) const;

    void beginTrans();
    void commitTrans();
    void rollback();

    Connection& connection() const;

private:
    Database(std::shared_ptr<Connection> connection, QString name);

    std::shared_ptr<Connection> m_connection;
    QString m_name;
};
