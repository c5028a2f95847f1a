#pragma once

#include <QString>

#include <optional>

struct sqlite3;

// Which tables of a dictionary file had every sort key checked, and at which
// state of the file, so that opening a vocabulary skips the check of every
// row while nobody but this program has written the file since. Remembered
// for the process and, on closing, in the cache for the next process.
//
// A file is known by its device, inode, size, modification and status-change
// times and the change counter in its header. SQLite moves that counter
// with every write transaction in rollback-journal mode; in WAL mode it does
// not (changes can even sit in the -wal file), so such a file is never
// trusted. Any doubt (no entry, an unreadable cache, another state) means
// the full check.
namespace CheckedKeys {

// At open: takes the entry the previous process left, if it still
// describes the file; drops an entry of this process that no longer does.
void restore(const QString& path);
// Whether the keys of `table` were checked and only this process wrote
// the file since.
bool trusted(const QString& path, const QString& table);
// After the check of `table` found every key sound (or repaired them).
void trust(const QString& path, const QString& table);
// A file this program just created: every table it will hold is ours.
void trustAll(const QString& path);
// Our own commit, about to move the counter on by one.
void countOwnCommit(const QString& path);
// At close: writes the entry to the cache while the file is as counted.
void remember(const QString& path);
// The change counter in the file's header now; nothing when unreadable.
std::optional<quint32> fileCounter(const QString& path);
// A connection of this process that has the file open, from its opening to
// its closing: the header is then read through SQLite's own descriptor
// (closing another descriptor of the file would drop every POSIX lock the
// process holds on it, SQLite's among them).
void attach(const QString& path, sqlite3* db);
void detach(const QString& path, sqlite3* db);

} // namespace CheckedKeys
