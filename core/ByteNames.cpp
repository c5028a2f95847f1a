#include "core/ByteNames.h"

#include "core/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray resolvedFolder(const QByteArray& absolutePath)
{
    const qsizetype slash = absolutePath.lastIndexOf('/');
    const QByteArray folder = absolutePath.first(std::max<qsizetype>(slash, 1));
    char* real = ::realpath(folder.constData(), nullptr);
    if (!real)
        return folder;
    QByteArray bytes(real);
    std::free(real);
    return bytes;
}

QByteArray linkTarget(const QByteArray& link)
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    return n > 0 ? QByteArray(target, n) : QByteArray();
}

// Makes `link` lead to `target`, replacing a link that leads elsewhere.
bool linkTo(const QByteArray& target, const QByteArray& link)
{
    if (::symlink(target.constData(), link.constData()) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    if (linkTarget(link) == target)
        return true;
    return ::unlink(link.constData()) == 0 && ::symlink(target.constData(), link.constData()) == 0;
}

} // namespace

namespace ByteNames {

bool representable(const QByteArray& bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QString shown(const QByteArray& bytes)
{
    QString text;
    for (const char c : bytes) {
        if (uchar(c) < 0x80)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x") +
                    QString::number(uchar(c), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return text;
}

bool sameFile(const QByteArray& a, const QByteArray& b)
{
    struct stat first = {};
    struct stat second = {};
    return ::stat(a.constData(), &first) == 0 && ::stat(b.constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

QByteArray absolute(const QByteArray& bytes)
{
    if (bytes.startsWith('/'))
        return bytes;
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder))
        return bytes;
    return QByteArray(folder) + '/' + bytes;
}

QString standInFolder()
{
    return QFileInfo(Paths::defaultDatabaseName()).absolutePath() + QStringLiteral("/names");
}

std::optional<QString> reach(const QByteArray& bytes)
{
    if (representable(bytes))
        return QFile::decodeName(bytes);
    const QByteArray full = absolute(bytes);
    const QByteArray name = full.sliced(full.lastIndexOf('/') + 1);
    if (name.isEmpty())
        return std::nullopt;
    // Keyed by the file's folder as the system resolves it: one file, one
    // stand-in, whichever way its folder was named.
    const QByteArray target = resolvedFolder(full) + '/' + name;
    const QString folder =
        standInFolder() + QLatin1Char('/') +
        QString::fromLatin1(
            QCryptographicHash::hash(target, QCryptographicHash::Sha1).toHex().first(16));
    const QString link = folder + QLatin1Char('/') + shown(name);
    if (!QDir().mkpath(folder) || !linkTo(target, QFile::encodeName(link)))
        return std::nullopt;
    // The sound folder is named after the file: its last three bytes become
    // "snd". Only an ending in ASCII is written the same in the stand-in.
    const QByteArray ending = name.right(3);
    if (name.size() > 3 &&
        std::all_of(ending.cbegin(), ending.cend(), [](char c) { return uchar(c) < 0x80; })) {
        const QString sounds = link.chopped(3) + QStringLiteral("snd");
        linkTo(target.chopped(3) + "snd", QFile::encodeName(sounds));
    }
    return link;
}

bool isStandIn(const QString& path)
{
    return QFileInfo(path).absolutePath().startsWith(standInFolder() + QLatin1Char('/')) &&
           QFileInfo(path).isSymLink();
}

QByteArray bytesOf(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (!isStandIn(path))
        return bytes;
    const QByteArray target = linkTarget(bytes);
    return target.isEmpty() ? bytes : target;
}

std::optional<QString> namingPath(const QByteArray& bytes)
{
    const QByteArray full = absolute(bytes);
    const qsizetype slash = full.lastIndexOf('/');
    const QByteArray folder = full.first(slash);
    if (!representable(folder))
        return std::nullopt;
    return QFile::decodeName(folder) + QLatin1Char('/') +
           QFile::decodeName(full.sliced(slash + 1)).replace(QChar::ReplacementCharacter, u'_');
}

Chosen chosen(const QString& path)
{
    if (!path.contains(QChar::ReplacementCharacter) || QFileInfo::exists(path))
        return {path};
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    QByteArray found;
    int matches = 0;
    if (DIR* d = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(d)) {
            const QByteArray name(e->d_name);
            if (!representable(name) && QFile::decodeName(name) == info.fileName()) {
                found = name;
                ++matches;
            }
        }
        ::closedir(d);
    }
    if (matches > 1)
        return {path, true};
    if (matches == 0)
        return {path};
    return {reach(folder + '/' + found).value_or(path)};
}

bool makeFolder(const QString& path)
{
    if (QDir().mkpath(path))
        return true;
    QString trimmed = path;
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (!isStandIn(trimmed))
        return false;
    const QByteArray target = linkTarget(QFile::encodeName(trimmed));
    struct stat s = {};
    return !target.isEmpty() && (::mkdir(target.constData(), 0777) == 0 ||
                                 (::stat(target.constData(), &s) == 0 && S_ISDIR(s.st_mode)));
}

} // namespace ByteNames
