#pragma once

#include "store/EngineError.h"
#include "store/Field.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DataControl;
class Database;
class TableDef;

// The dictionary rules: creating a dictionary and its vocabularies, the
// vocabulary layout, which tables count as vocabularies, the standard names
// and the learned-words pairing. The combo boxes that list vocabularies
// belong to the main window: these functions hand it names and results,
// and the window shows the messages for them.
namespace VocabularyRules {

inline const QString General = QStringLiteral("General");
inline const QString Learned = QStringLiteral("Learned");
inline constexpr int MaxNameLength = 64;

// Why a vocabulary name cannot be used. The window shows text 252 for
// TooLong and 251 for ForbiddenCharacter, under caption 250.
enum class NameProblem
{
    None,
    TooLong,
    ForbiddenCharacter
};

// What creating or deleting a vocabulary did.
class VocabularyChange
{
public:
    enum Outcome
    {
        Done,
        BadName,   // creating: the name breaks the name rules; nothing created
        WordsLeft, // deleting: words could not move, the vocabulary stays
        Refused    // the engine refused; error() says why
    };

    static VocabularyChange done() { return VocabularyChange(Done); }
    static VocabularyChange badName(NameProblem problem);
    static VocabularyChange wordsLeft(std::optional<EngineError> error = std::nullopt);
    static VocabularyChange refused(const EngineError& error);

    Outcome outcome() const { return m_outcome; }
    NameProblem nameProblem() const { return m_problem; }
    // Refused: the engine's error. WordsLeft: the failure of the move, when
    // it failed rather than leaving duplicates behind.
    const std::optional<EngineError>& error() const { return m_error; }

private:
    explicit VocabularyChange(Outcome outcome) : m_outcome(outcome) {}

    Outcome m_outcome;
    NameProblem m_problem = NameProblem::None;
    std::optional<EngineError> m_error;
};

// Flags of missingFields.
enum MissingField
{
    MissingId = 1,
    MissingTest = 2,
    MissingPronounce = 4
};

// Creates the dictionary file at `path`, points the data control at it with
// an empty record source and creates "General" and "Learned". Returns the
// engine's error when a step failed (the window shows its text under the
// title "CreateDictionary"); what was done stays.
std::optional<EngineError> createDictionary(DataControl& data, const QString& path);

// One vocabulary table: id (Long, auto-increment), original (Text 100,
// required), translation (Text 255, required), pronounce (Text 100, zero
// length allowed), test (Boolean), and the unique primary index
// "original_idx" on original. Engine errors reach the caller.
void createTable(Database& db, const QString& tableName);

// At most 64 characters and none of . ! [ ], checked in that order. The
// empty name is the caller's to refuse (its button is disabled then).
NameProblem checkName(const QString& name);

// checkName, then createTable. The engine still refuses some names that
// pass (one differing only in letter case from an existing vocabulary).
VocabularyChange createVocabulary(Database& db, const QString& name);
// The learned-words partner to offer after `name` was created: none when the
// name holds "Learned" (exact case), or when the partner's name would break
// the name rules.
std::optional<QString> offeredPartner(const QString& name);

// "General" and "Learned" are never offered for deletion.
bool isStandard(const QString& name);
// Where the words of a deleted vocabulary may go: "Learned" when listed
// (exact case), otherwise "General".
QString receivingVocabulary(const QStringList& vocabularies);
// Where a deleted word may be kept: "General" for a word of "Learned",
// "Learned" for any other.
QString keepingVocabulary(const QString& current);
// Deletes the vocabulary `name`. With `moveTo` its words first move there
// in the same transaction; when some cannot (the destination holds their
// originals), the vocabulary stays with them (WordsLeft), while an empty
// one goes all the same. Without `moveTo` it goes with its words.
VocabularyChange deleteVocabulary(Database& db, const QString& name,
                                  const QString& moveTo = QString());

// The recognition rule: the name does not begin with "MSys" (the file's
// system tables, such as the MSysInfo of earlier builds, are never listed)
// and the fields "original" (size 100) and "translation" (size 255) exist,
// all in exact case.
bool isVocabulary(const TableDef& table);
// The vocabularies of a dictionary in the engine's order.
QStringList vocabularyNames(const Database& db);
// Opens the dictionary of `data`, then the vocabulary `name` on it as the
// record source. A name that the vocabulary lists would not show (a system
// table, a table of another layout, no name; compared in exact case) throws
// TableNotFound as a missing table does, with only the dictionary open, so
// that the callers fall back to "General", then "Learned".
void openVocabulary(DataControl& data, const QString& name);

// "English" -> "English Learned"; the pairing exists by name only.
QString learnedPartner(const QString& vocabulary);

// Which of id (Long), test (Boolean) and pronounce (Text) the fields lack or
// hold with another type, as MissingField flags.
int missingFields(const QList<Field>& fields);
// Gives an older vocabulary the fields it lacks, with the layout's
// definitions, in one transaction (adding id rebuilds the table, every row
// kept, ids given in key order). A field present with another type cannot
// be added again and is left as it is. A vocabulary another tool made
// without the sort key of its original gets the layout's unique index on it
// (and so one original per vocabulary without regard to case); originals
// that differ only in case are named then (3022) and nothing changes.
// Tables that are no vocabulary are never changed. Returns the
// missingFields flags found before.
int upgradeOlderTable(Database& db, const QString& tableName);
// Whether upgradeOlderTable has anything to do for the vocabulary.
bool needsUpgrade(Database& db, const QString& tableName);
// The preparation of copying one word: gives the destination `pronounce`
// when it lacks it. Returns false when that failed (logged).
bool ensurePronounce(Database& db, const QString& tableName);

// The layout's field definitions.
Field IdField();
Field OriginalField();
Field TranslationField();
Field PronounceField();
Field TestField();

} // namespace VocabularyRules
