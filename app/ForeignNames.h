#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The command line's file names that are not valid UTF-8 (see
// core/ByteNames.h): such an argument is marked while the command line is
// read, and the file it names is used as named: a file to read (a word list
// or a dictionary) through its stand-in link (SQLite follows it, so a
// journal lies beside the file itself); a file to write under a hidden name
// beside it that is moved onto the name given once complete.
class ForeignNames
{
public:
    ForeignNames();
    ~ForeignNames();

    // The arguments as the parser is to read them: one that is not valid
    // UTF-8 (or its value after "=") becomes a marker.
    QStringList arguments(int argc, char** argv);
    // Whether `value` (an option's value or a positional argument) is a marker.
    bool isForeign(const QString& value) const;
    // The name as the user gave it, for messages: bytes beyond ASCII as \xNN.
    QString shown(const QString& value) const;
    // A path Qt can open for reading that reaches the file `value` names:
    // `value` itself, or its stand-in; nothing when no link can be made.
    std::optional<QString> forReading(const QString& value);
    // The sound folder of the dictionary `value` names, as a path Qt can
    // hold (through the stand-in's sound link); nothing when no link can be
    // made.
    std::optional<QString> soundFolderOf(const QString& value);
    // A path Qt can write in the folder of the file `value` names: a hidden
    // name of its own (the same for the same file, so that what a killed run
    // left is taken over), keeping the ending; place() then moves it onto
    // the name given. `value` itself when Qt can hold it; nothing when the
    // folder's name is not valid UTF-8 either.
    std::optional<QString> forWriting(const QString& value);
    // Moves what was written at forWriting's path onto the name `value`
    // gives, replacing an existing file or not; false (with errno) when that
    // fails, the written file then removed. True for a name Qt holds.
    bool place(const QString& value, bool replace);
    // Whether the path is a hidden name made here for a marked name.
    bool isHidden(const QString& path) const { return m_hidden.contains(path); }
    // Whether the file `value` names exists (a dangling link counts).
    bool exists(const QString& value) const;
    // Whether `value` and the file at `path` are one file (device and inode).
    bool sameFile(const QString& value, const QString& path) const;
    // `text` with the links and hidden names made here shown as the names
    // the user gave.
    QString shownIn(QString text) const;

    // A path to name things after the file `value` names (a new dictionary
    // beside a list): its folder as given and its name with the bad bytes
    // as "_"; nothing when the folder's name is not valid UTF-8 either.
    std::optional<QString> forNaming(const QString& value) const;

private:
    QString marker(qsizetype index) const;
    const QByteArray* bytesOf(const QString& value) const;

    struct Written
    {
        QByteArray staged;
        QByteArray target;
    };

    QList<QByteArray> m_bytes;
    QSet<QString> m_hidden;
    QHash<QString, Written> m_written;
    // Links and hidden names, to the names shown for them.
    QHash<QString, QString> m_shown;
};
