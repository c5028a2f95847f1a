#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// File names reach the program as bytes, and Qt holds names as UTF-16: a
// name that is not valid UTF-8 does not survive the trip (each bad byte
// becomes U+FFFD) and would open, or be written as, another file. Such a
// file is reached through a stand-in: a symbolic link whose name Qt can hold
// (the name with its bytes beyond ASCII written \xNN), in a folder of the
// user's data folder kept per file, so the same file has the same stand-in
// in every run and the window can keep it as its dictionary's name. Beside
// it a second link reaches the file's sound folder.
namespace ByteNames {

// Whether `bytes` come back unchanged from Qt's name and back.
bool representable(const QByteArray& bytes);
// The name for messages: bytes beyond ASCII as \xNN.
QString shown(const QByteArray& bytes);
// Whether the two names reach one file (device and inode): links and other
// names of one file count as one.
bool sameFile(const QByteArray& a, const QByteArray& b);
// `bytes` made absolute against the working folder.
QByteArray absolute(const QByteArray& bytes);
// $XDG_DATA_HOME/Verbarium/names: where the stand-ins live.
QString standInFolder();

// A path Qt can open that reaches the file `bytes` names (the file need not
// exist yet): the name itself when Qt can hold it, else its stand-in;
// nothing when no link can be made.
std::optional<QString> reach(const QByteArray& bytes);
// Whether `path` is a stand-in made by reach().
bool isStandIn(const QString& path);
// The name a path reaches, in bytes: through a stand-in, the file's own.
QByteArray bytesOf(const QString& path);
// A path to name new files after (a new dictionary beside a list): the
// file's folder, and its name with the bad bytes as "_"; nothing when the
// folder's name is not valid UTF-8 either.
std::optional<QString> namingPath(const QByteArray& bytes);

// A name Qt's file dialog returned: the dialog shows each name through Qt,
// so a file whose name is not valid UTF-8 comes back as another name that
// does not exist. The folder is searched for the one file shown so, which
// is then reached through its stand-in.
struct Chosen
{
    QString path;
    // More than one file of the folder is shown as that name.
    bool ambiguous = false;
};
Chosen chosen(const QString& path);

// QDir::mkpath, which also makes the folder a dangling stand-in leads to.
bool makeFolder(const QString& path);

} // namespace ByteNames
