#pragma once

#include <QList>
#include <QString>

#include <exception>
#include <memory>
#include <utility>

// A sound a list carries for a word (an Anki deck's media), read only when an
// import takes it.
class ListedSound
{
public:
    virtual ~ListedSound() = default;
    // The list's own name for it, for the log.
    virtual QString name() const = 0;
    // The sound file's bytes; throws WordListError.
    virtual QByteArray read() const = 0;
};

// A word as a word list holds it, before the dictionary's rules are applied.
struct ListedWord
{
    QString original;
    QString translation;
    QString pronounce;
    // Where the word stands in the file (a line, a row, an entry), for the
    // report of skipped words; 0 when the format has no such place.
    qint64 place = 0;
    // Chosen for testing, where the list keeps such a mark.
    bool marked = false;
    // The code page (1251, 1252) its line was read in, in a list whose
    // other lines are UTF-8; 0 when read as the rest of the list.
    int codePage = 0;
    // The list's texts for the word were cut, being far longer than any
    // field (a huge note): skipped as too long.
    bool oversized = false;
    std::shared_ptr<const ListedSound> sound;
};

// The words a list gives one vocabulary, under the name the list uses.
struct WordSection
{
    QString name;
    QList<ListedWord> words;
};

// Why a word list could not be read. The caller maps the reason to its
// message; detail() is the reader's own description (a parser's error, a
// line number) for the log and the command line.
class WordListError : public std::exception
{
public:
    enum Reason
    {
        CannotOpen,    // missing or unreadable
        Folder,        // a folder where a file was expected
        NotAFile,      // a named pipe, a device or a socket: never opened
        NotAWordList,  // binary, truncated or malformed content
        UnknownFormat, // a file name ending none of the readers knows
        Cancelled,
        NoWords,   // read, but no word with both an original and a translation
        SameFile,  // the list to read or write is the dictionary itself
        TooLarge,  // unpacks to more than an import takes (a zip bomb, a huge part)
        UnsafeName // names a file outside its own folder
    };

    // Inline: the archive module throws it too, without this library's code.
    WordListError(Reason reason, QString detail)
        : m_reason(reason), m_detail(std::move(detail)), m_what(m_detail.toUtf8())
    {
    }
    Reason reason() const { return m_reason; }
    const QString& detail() const { return m_detail; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Reason m_reason;
    QString m_detail;
    QByteArray m_what;
};

// Told how far a long run has come; answers false to cancel it.
class ImportProgress
{
public:
    enum class Phase
    {
        Reading, // done and total count bytes of the file
        Writing  // done and total count words
    };
    virtual ~ImportProgress() = default;
    virtual bool advance(Phase phase, qint64 done, qint64 total) = 0;
};

// One reader per format: reads the whole file into sections, or throws
// WordListError. Readers never resolve anything outside the file.
class WordListReader
{
public:
    virtual ~WordListReader() = default;
    virtual QList<WordSection> read(const QString& path, ImportProgress* progress) = 0;
};

namespace WordLists {

// The reader for a file name's ending (.csv, .tsv, .txt, .kvtml, .mdb,
// .accdb, .apkg, .colpkg; any letter case), or null.
std::unique_ptr<WordListReader> readerFor(const QString& path);
// The module that reads Access databases and Anki decks, found from the
// executable's folder; readerFor's readers load it when they first read.
QString archiveModulePath();
// Whether readerFor knows the file name's ending.
bool isWordList(const QString& path);
// Whether both names reach one file (the same name, a symbolic or a hard
// link): compares the files, not the names. False when either is missing.
bool sameFile(const QString& a, const QString& b);

} // namespace WordLists
