#pragma once

#include "store/Field.h"
#include "store/Index.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// How table definitions live in a SQLite schema, so that the file describes
// itself and any SQLite tool reads it without anything of ours:
//   Text n        "f" TEXT(n) [NOT NULL] [CHECK ("f" <> '')]
//                 (the CHECK when zero-length texts are not allowed)
//   Long          "f" INTEGER [NOT NULL]; auto-increment: INTEGER PRIMARY KEY AUTOINCREMENT
//   Boolean       "f" BOOLEAN NOT NULL DEFAULT 0 (a row inserted without it reads False)
//   sort key      "f_key" CASEFOLDED TEXT for a text field in an index: the text
//                 folded by UnicodeNoCase, written by us on every change; indexes
//                 hold the key column in place of the text, so they compare and
//                 order without regard to case with SQLite's binary order.
//   index i of t  CREATE [UNIQUE] INDEX "t.i" (primary: "t.i.primary"): SQLite index
//                 names are per file, ours per table ("original_idx" in every
//                 vocabulary).
// Tables of other programs are read as well as their declared types allow.
namespace Schema {

// Refuses names that the engine does not take (3125): empty, longer than
// 64, beginning with a space or "sqlite_", holding a control character or
// one of . ! ` [ ].
void validateName(QStringView name, const char* what);

// Table names in the engine's order (by UnicodeNoCase), SQLite's own left out.
QStringList tableNames(Connection& connection);
// The stored name of a table, found without regard to case; empty if none.
QString resolveTable(Connection& connection, QStringView name);
// As resolveTable, but throws 3078 when there is no such table.
QString requireTable(Connection& connection, QStringView name);

QList<Field> readFields(Connection& connection, const QString& table);
QList<Index> readIndexes(Connection& connection, const QString& table);
// "ORDER BY ..." of the primary index (with its collations), else by rowid.
QString keyOrder(Connection& connection, const QString& table);
// The column holding the rowid under its own name ("id"), or empty.
QString rowidAlias(Connection& connection, const QString& table);

QString columnDefinition(const Field& field);

// Text field -> its key column.
QHash<QString, QString> keyColumns(Connection& connection, const QString& table);
// Tables of earlier builds, with our collation in the schema.
QStringList tablesWithOldCollation(Connection& connection);
// Rebuilds those tables in the present form in one transaction, every row
// and id kept; 3022 naming the rows when two differ only in case.
void upgradeOldCollation(Connection& connection);
// Checks the rows another program may have written: keys missing or stale,
// a key index ordered by a stand-in collation. Repairs them in one
// transaction; 3022 naming the rows that differ only in case, 3027 when the
// file cannot be written.
void repairKeys(Connection& connection, const QString& table);

void createTable(Connection& connection, const QString& table, QList<Field> fields,
                 const QList<Index>& indexes);
// Appends a field to an existing table: ALTER TABLE where SQLite can, else
// the table is rebuilt with every row in one transaction.
void addField(Connection& connection, const QString& table, Field field);
void addIndex(Connection& connection, const QString& table, const Index& index);
void dropTable(Connection& connection, const QString& table);

// Normalizes a field as the engine stores it (sizes, implied attributes);
// throws 3001/3125 for definitions it cannot store.
Field normalized(Field field);

} // namespace Schema
