#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// File names reach the program as bytes, and Qt holds names as UTF-16: a
// name that is not valid UTF-8 does not survive the trip (each bad byte
// becomes U+FFFD) and would open, or be written as, another file. Such an
// argument is marked while the command line is read; a file to read is then
// reached through a symbolic link whose name Qt can hold, and a name to
// write or a dictionary to open is refused rather than changed.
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
    // `value` itself, or a link in a private folder; nothing when no link
    // can be made.
    std::optional<QString> forReading(const QString& value);
    // A path to name things after the file `value` names (a new dictionary
    // beside a list): its folder as given and its name with the bad bytes
    // as "_"; nothing when the folder's name is not valid UTF-8 either.
    std::optional<QString> forNaming(const QString& value) const;

    // Whether `bytes` come back unchanged from Qt's name and back.
    static bool representable(const QByteArray& bytes);

private:
    QString marker(qsizetype index) const;
    const QByteArray* bytesOf(const QString& value) const;

    QList<QByteArray> m_bytes;
    std::unique_ptr<QTemporaryDir> m_links;
};
