#pragma once

#include <QString>
#include <QStringList>

class Database;

// The statements the program sends to a dictionary, as typed operations,
// and Statements::execute, which understands the texts the program builds
// and runs the same operations:
//   INSERT INTO [D] SELECT original, translation, pronounce FROM [S]
//   DELETE [S].* FROM [S] INNER JOIN [D] ON [S].original = [D].original
//       WHERE 0 = StrComp([S].translation, [D].translation, 0);
//   SELECT id INTO TestWords IN '<store>' FROM [V] WHERE test<>0;   (or test=0, or none)
//   SELECT id INTO Words FROM TestWords;
// Names between brackets are looked up as table names and quoted; they are
// never pasted into SQL, so no name or typed text can change what a
// statement does. Any other text gives 3129.
namespace Statements {

enum class IdFilter
{
    All,
    Marked,
    Unmarked
};

// Copies the named fields of every row of `source` into `destination` (new
// ids, `test` False there). Rows the destination refuses (a duplicate
// original, a text too long for its field) are skipped, the rest done.
void copyAll(Database& db, const QString& source, const QString& destination,
             const QStringList& fields = {QStringLiteral("original"), QStringLiteral("translation"),
                                          QStringLiteral("pronounce")});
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

void execute(Database& db, const QString& text);

} // namespace Statements
