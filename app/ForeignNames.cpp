/*
 * Turns the raw command line into strings, swapping each argument Qt cannot hold for a marker that
 * indexes its saved bytes; the other methods map markers back to those bytes and pass plain values
 * through unchanged. arguments() must run first, since markers only resolve against its m_bytes.
 * forWriting() records a staged and target path that place() later renames. Every link or hidden
 * name made here is remembered with the user's form of the name, so shownIn() can rewrite
 * messages.
 */
#include "app/ForeignNames.h"

#include "core/ByteNames.h"
#include "core/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// U+FFFF is no character: no argument decoded from bytes holds it.
constexpr char16_t Mark = u'\uffff';

} // namespace

ForeignNames::ForeignNames() = default;
ForeignNames::~ForeignNames() = default;

// The mark followed by the decimal index, so the third marked argument becomes the mark then "2".
QString ForeignNames::marker(qsizetype index) const
{
    return QString(QChar(Mark)) + QString::number(index);
}

QStringList ForeignNames::arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (ByteNames::representable(bytes)) {
            arguments.append(QFile::decodeName(bytes));
            continue;
        }
        // "--output=<bytes>": the option stays readable, its value is marked.
        const qsizetype equals = bytes.indexOf('=');
        // An option needs "--", at least one name character before "=", and a readable prefix:
        // "--output=<bad bytes>" keeps "--output=" and marks only the value, while "--=<bad
        // bytes>" is marked whole.
        const bool option = bytes.startsWith("--") && equals > 2 &&
                            ByteNames::representable(bytes.first(equals + 1));
        const QByteArray name = option ? bytes.sliced(equals + 1) : bytes;
        m_bytes.append(name);
        arguments.append((option ? QFile::decodeName(bytes.first(equals + 1)) : QString()) +
                         marker(m_bytes.size() - 1));
    }
    return arguments;
}

const QByteArray* ForeignNames::bytesOf(const QString& value) const
{
    if (!value.startsWith(QChar(Mark)))
        return nullptr;
    bool number = false;
    // A value that starts with the mark but has no valid index in range is treated as a plain
    // name.
    const qsizetype index = value.sliced(1).toLongLong(&number);
    return number && index >= 0 && index < m_bytes.size() ? &m_bytes[index] : nullptr;
}

bool ForeignNames::isForeign(const QString& value) const
{
    return bytesOf(value) != nullptr;
}

QString ForeignNames::shown(const QString& value) const
{
    const QByteArray* bytes = bytesOf(value);
    return bytes ? ByteNames::shown(*bytes) : value;
}

std::optional<QString> ForeignNames::forReading(const QString& value)
{
    const QByteArray* bytes = bytesOf(value);
    if (!bytes)
        return value;
    const std::optional<QString> link = ByteNames::reach(*bytes);
    // Recorded only when a link was made, so shownIn() can show the user's name in its place.
    if (link)
        m_shown.insert(*link, shown(value));
    return link;
}

std::optional<QString> ForeignNames::soundFolderOf(const QString& value)
{
    const QByteArray* bytes = bytesOf(value);
    const std::optional<QString> link = bytes ? ByteNames::reach(*bytes) : value;
    if (!link)
        return std::nullopt;
    return Paths::soundFolder(*link);
}

std::optional<QString> ForeignNames::forNaming(const QString& value) const
{
    const QByteArray* bytes = bytesOf(value);
    if (!bytes)
        return value;
    return ByteNames::namingPath(*bytes);
}

std::optional<QString> ForeignNames::forWriting(const QString& value)
{
    const QByteArray* bytes = bytesOf(value);
    if (!bytes)
        return value;
    const QByteArray full = ByteNames::absolute(*bytes);
    const qsizetype slash = full.lastIndexOf('/');
    // For a file directly under the root, slash is 0 and the folder keeps the "/".
    const QByteArray folder = full.first(std::max<qsizetype>(slash, 1));
    const QByteArray name = full.sliced(slash + 1);
    if (!ByteNames::representable(folder) || name.isEmpty())
        return std::nullopt;
    // The ending chooses the format of what is written there.
    const qsizetype dot = name.lastIndexOf('.');
    // dot > 0 means a name such as ".list" has no ending; an unreadable ending is dropped.
    const QByteArray ending = dot > 0 ? name.sliced(dot) : QByteArray();
    // The first 16 hex digits of the full path's SHA-1, so the same target always gets the same
    // hidden name.
    const QByteArray hidden =
        "/.verbarium-" +
        QCryptographicHash::hash(full, QCryptographicHash::Sha1).toHex().first(16) +
        (ByteNames::representable(ending) ? ending : QByteArray());
    const QString staged = QFile::decodeName(folder + hidden);
    m_written.insert(value, Written{folder + hidden, full});
    m_shown.insert(staged, shown(value));
    m_hidden.insert(staged);
    return staged;
}

bool ForeignNames::place(const QString& value, bool replace)
{
    const auto it = m_written.constFind(value);
    // Nothing was staged for this value, including every plain name: nothing to move.
    if (it == m_written.cend())
        return true;
    const char* from = it->staged.constData();
    const char* to = it->target.constData();
    int rc = 0;
    if (replace) {
        rc = std::rename(from, to);
    } else {
        // Fails with EEXIST when the target exists, so an existing file is kept.
        rc = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
        // File systems without the flag: a hard link fails as well when the
        // name is taken.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
            // Linking then unlinking keeps the refusal of a taken name on file systems without the
            // flag.
            rc = ::link(from, to);
            if (rc == 0)
                ::unlink(from);
        }
    }
    if (rc != 0) {
        // errno is saved around the unlink so the caller sees why the move failed, not the
        // cleanup's error.
        const int error = errno;
        ::unlink(from);
        errno = error;
    }
    return rc == 0;
}

bool ForeignNames::sameFile(const QString& value, const QString& other) const
{
    const QByteArray* bytes = bytesOf(value);
    return ByteNames::sameFile(bytes ? *bytes : QFile::encodeName(value), QFile::encodeName(other));
}

bool ForeignNames::exists(const QString& value) const
{
    const QByteArray* bytes = bytesOf(value);
    struct stat s = {};
    // lstat does not follow links, so a dangling link counts as existing.
    return ::lstat((bytes ? *bytes : QFile::encodeName(value)).constData(), &s) == 0;
}

QString ForeignNames::shownIn(QString text) const
{
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        text.replace(it.key(), it.value());
    return text;
}
