#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Database;

// The statements the program sends to a dictionary, as typed operations.
// Table names are looked up and quoted, never pasted into SQL, so no name
// can change what a statement does.
namespace Statements {

enum class IdFilter
{
    All,
    Marked,
    Unmarked
};

// Copies original, translation and pronounce of every row of `source` into
// `destination` (new ids, `test` False there). Rows the destination refuses
// (a duplicate original, a text too long for its field) are skipped, the
// rest done.
void copyAll(Database& db, const QString& source, const QString& destination);
// Deletes from `source` each row whose original equals one of
// `destination` without regard to case and whose translation equals that
// row's translation with exact case.
void removeMoved(Database& db, const QString& source, const QString& destination);
// copyAll then removeMoved in one transaction: a crash leaves the words
// either all before or all after. True when `source` is then empty.
bool moveAll(Database& db, const QString& source, const QString& destination);
// moveAll, and when every word went, `source` is deleted, in the same
// transaction. True when it was deleted.
bool moveAllAndDelete(Database& db, const QString& source, const QString& destination);

// Creates `newTable` in `target` with one column `id` holding the ids of
// the rows of `table` in `source` (key order) that pass the filter. `source`
// and `target` may be the same database. 3010 when `newTable` exists.
void selectIdsInto(Database& source, const QString& table, IdFilter filter, Database& target,
                   const QString& newTable);

// selectIdsInto for the listed ids only (at most SQLite's 32766 of them).
void selectListedIdsInto(Database& source, const QString& table, const std::vector<qint64>& ids,
                         Database& target, const QString& newTable);

// The lowest and highest id of `table`; none when it is empty. Read from the
// row keys, so it costs no walk of the table.
std::optional<std::pair<qint64, qint64>> idRange(Database& db, const QString& table);
// The `test` of the row with that id; none when there is no such row.
std::optional<bool> markOf(Database& db, const QString& table, qint64 id);
// The ids up to `lastId` whose `test` is False, in the table's own order:
// one pass over the rows, without the key order's index.
std::vector<qint64> unmarkedIds(Database& db, const QString& table, qint64 lastId);
// Clears the test mark of every word of `table` but the `kept` ones, in one
// statement and transaction; returns how many marks were cleared.
qint64 unmarkAllBut(Database& db, const QString& table, const std::vector<qint64>& kept);
// The same for the words whose ids lie from `firstId` to `lastId`.
qint64 unmarkAllBut(Database& db, const QString& table, const std::vector<qint64>& kept,
                    qint64 firstId, qint64 lastId);
// The ids whose `test` is True, in the table's own order: one pass over the
// rows, without the key order's index.
std::vector<qint64> markedIds(Database& db, const QString& table);

} // namespace Statements
