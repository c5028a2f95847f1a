#pragma once

#include "core/TextIds.h"
#include "wordlists/WordList.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;
class SoundConverter;
class Texts;

// A word the dictionary did not take, and why.
struct SkippedWord
{
    enum Reason
    {
        Empty,     // no original or no translation
        TooLong,   // longer than its field
        Duplicate, // the vocabulary already holds the original, in any letter case
        HoldsNul   // a text holds a NUL character (code 0)
    };
    Reason reason = Empty;
    QString vocabulary;
    QString original;
    qint64 place = 0;
};

// A word whose line was not UTF-8 like the rest of its list and was read in
// an 8-bit code page: named in the report, for the learner to check.
struct RecodedWord
{
    QString vocabulary;
    QString original;
    qint64 place = 0;
    int codePage = 0;
};

// What an import did. Only a complete import is reported: a failed or
// cancelled one throws and leaves nothing behind.
struct ImportReport
{
    qint64 imported = 0;
    QList<SkippedWord> skipped;
    QList<RecodedWord> recoded;
    // The vocabularies that received words or were created, in list order.
    QStringList vocabularies;
    // The dictionary written (for a new one, the file created).
    QString dictionary;
    // The sounds a list carries: converted into the sound folder; not taken
    // (missing from the list, or not decodable); kept, because the word had
    // a sound already.
    qint64 soundsTaken = 0;
    qint64 soundsNotTaken = 0;
    qint64 soundsKept = 0;

    qint64 skippedFor(SkippedWord::Reason reason) const;
};

// The report as the learner reads it, in the window and in the terminal.
namespace ImportReportText {

// The words imported, then the words skipped for each reason and the
// sounds taken, not taken and kept, each where it is not zero.
QStringList counts(const ImportReport& report, const Texts& texts);
// The line naming a word read in another code page.
QString recodedLine(const RecodedWord& word, const Texts& texts);
// Why a word was skipped, as the line naming it says.
TextId reasonOf(SkippedWord::Reason reason);

} // namespace ImportReportText

// Where the sounds a list carries go: wave files named after their words in
// the dictionary's sound folder. Without a converter they are not taken.
struct SoundTarget
{
    QString folder;
    SoundConverter* converter = nullptr;
};

// Word lists written into dictionaries through the store's rules. Engine
// failures arrive as EngineError, reading failures and cancelling as
// WordListError.
namespace WordImport {

// The vocabulary name a list's own name becomes: the characters the name
// rules forbid (and control characters) turned into spaces, spaces
// collapsed, cut to the longest allowed name; "General" when nothing is left.
QString vocabularyName(const QString& listName);

// Writes the sections into the open dictionary, each into the vocabulary of
// its corrected name (created when missing; an existing one receives the
// words), or all into `vocabulary` when it is given. All or nothing: one
// transaction holds every vocabulary's savepoint. The sounds of the words
// added are converted beside the sound folder first and moved in once the
// words are committed; an existing sound file is never replaced.
ImportReport write(Database& db, const QList<WordSection>& sections,
                   const QString& vocabulary = QString(), ImportProgress* progress = nullptr,
                   const SoundTarget& sounds = {});

// The new dictionary's path for a word list: the list's name with ".vdb"
// beside it, or in `fallbackFolder` when the list's folder cannot be
// written.
QString newDictionaryPath(const QString& listPath, const QString& fallbackFolder);

enum class Existing
{
    Refuse, // 3204 when the dictionary's file exists
    Replace // the new dictionary takes its place in one rename
};

// Reads the list and writes it into a new dictionary at `dictionaryPath`
// (with "General" and "Learned"). The dictionary is built as
// "<dictionaryPath>.importing" and renamed when complete, and only then are
// its sounds moved into the sound folder; what a killed import left under
// that name is taken over, and on any failure or cancel (a failed rename
// too) the building file and the converted sounds are removed. WordListError
// NoWords for a list without a single word (nothing is created), SameFile when
// the list is that file.
ImportReport intoNewDictionary(const QString& listPath, const QString& dictionaryPath,
                               const QString& vocabulary = QString(),
                               ImportProgress* progress = nullptr,
                               Existing existing = Existing::Refuse,
                               const SoundTarget& sounds = {});
// Reads the list and writes it into an existing dictionary (NoWords and
// SameFile as above).
ImportReport intoDictionary(const QString& listPath, const QString& dictionaryPath,
                            const QString& vocabulary = QString(),
                            ImportProgress* progress = nullptr, const SoundTarget& sounds = {});

} // namespace WordImport
