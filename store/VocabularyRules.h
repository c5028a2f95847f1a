#pragma once

#include "store/Field.h"

#include <QList>
#include <QString>
#include <QStringList>

class DataControl;
class Database;
class MessageBoxes;
class TableDef;

// The dictionary rules: creating a dictionary and its vocabularies, the
// vocabulary layout, which tables count as vocabularies, the standard names
// and the learned-words pairing. The combo boxes that list vocabularies
// belong to the main window: these functions hand it names instead.
namespace VocabularyRules {

inline const QString General = QStringLiteral("General");
inline const QString Learned = QStringLiteral("Learned");

// Flags of MissingFields.
enum MissingField
{
    MissingId = 1,
    MissingTest = 2,
    MissingPronounce = 4
};

// Creates the dictionary file at `path` (locale recorded), points the data
// control at it with an empty record source and creates "General" and
// "Learned". On an engine error it shows "number - description" (critical
// icon, title "CreateDictionary") and returns false; what was done stays.
bool CreateDictionary(DataControl& datDataBase, const QString& path, MessageBoxes& boxes);

// One vocabulary table: id (Long, auto-increment), original (Text 100,
// required), translation (Text 255, required), pronounce (Text 100, zero
// length allowed), test (Boolean), and the unique primary index
// "original_idx" on original. Engine errors reach the caller.
void CreateTable(Database& db, const QString& tableName);

// At most 64 characters and none of . ! [ ]; otherwise shows texts 252 or
// 251 under caption 250 with the warning icon and returns false.
// `language` is the text table's base (0, 1000, 2000).
bool CorrectTableName(const QString& tableName, MessageBoxes& boxes, int language);

// The recognition rule: the name does not begin with "MSys" and the fields
// "original" (size 100) and "translation" (size 255) exist, all in exact case.
bool IsVocabulary(const TableDef& table);
// The vocabularies of a dictionary in the engine's order.
QStringList VocabularyNames(const Database& db);

// "English" -> "English Learned"; the pairing exists by name only.
QString LearnedPartner(const QString& vocabulary);

// Which of id (Long), test (Boolean) and pronounce (Text) the fields lack or
// hold with another type, as MissingField flags.
int MissingFields(const QList<Field>& fields);
// Gives an older vocabulary the fields it lacks, with the layout's
// definitions, in one transaction (adding id rebuilds the table, every row
// kept, ids given in key order). A field present with another type cannot
// be added again and is left as it is. Tables that are no vocabulary are
// never changed. Returns the MissingFields flags found before.
int UpgradeOlderTable(Database& db, const QString& tableName);
// The preparation of copying one word: gives the destination `pronounce`
// when it lacks it. Returns false when that failed.
bool EnsurePronounce(Database& db, const QString& tableName);

// The layout's field definitions.
Field IdField();
Field OriginalField();
Field TranslationField();
Field PronounceField();
Field TestField();

} // namespace VocabularyRules
