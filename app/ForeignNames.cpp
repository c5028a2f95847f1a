#include "app/ForeignNames.h"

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

QByteArray absolute(const QByteArray& bytes)
{
    if (bytes.startsWith('/'))
        return bytes;
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder))
        return bytes;
    return QByteArray(folder) + '/' + bytes;
}

} // namespace

ForeignNames::ForeignNames() = default;
ForeignNames::~ForeignNames() = default;

bool ForeignNames::representable(const QByteArray& bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QString ForeignNames::marker(qsizetype index) const
{
    return QString(QChar(Mark)) + QString::number(index);
}

QStringList ForeignNames::arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (representable(bytes)) {
            arguments.append(QFile::decodeName(bytes));
            continue;
        }
        // "--output=<bytes>": the option stays readable, its value is marked.
        const qsizetype equals = bytes.indexOf('=');
        const bool option =
            bytes.startsWith("--") && equals > 2 && representable(bytes.first(equals + 1));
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
    if (!bytes)
        return value;
    QString text;
    for (const char c : *bytes) {
        if (uchar(c) < 0x80)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x") +
                    QString::number(uchar(c), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return text;
}

std::optional<QString> ForeignNames::forReading(const QString& value)
{
    const QByteArray* bytes = bytesOf(value);
    if (!bytes)
        return value;
    if (!m_links) {
        m_links = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/verbarium-names-XXXXXX"));
        if (!m_links->isValid())
            return std::nullopt;
    }
    // The link keeps the name's ending, by which the reader is chosen, in a
    // folder of its own: two names may look alike once their bad bytes go.
    const QString name = QFile::decodeName(*bytes).section(QLatin1Char('/'), -1);
    const QString folder = m_links->filePath(QString::number(m_shown.size()));
    const QString link =
        folder + QLatin1Char('/') + QString(name).replace(QChar::ReplacementCharacter, u'_');
    if (name.isEmpty() || !QDir().mkpath(folder) ||
        ::symlink(absolute(*bytes).constData(), QFile::encodeName(link).constData()) != 0)
        return std::nullopt;
    m_shown.insert(link, shown(value));
    return link;
}

std::optional<QString> ForeignNames::forNaming(const QString& value) const
{
    const QByteArray* bytes = bytesOf(value);
    if (!bytes)
        return value;
    const QByteArray full = absolute(*bytes);
    const qsizetype slash = full.lastIndexOf('/');
    const QByteArray folder = full.first(slash);
    if (!representable(folder))
        return std::nullopt;
    return QFile::decodeName(folder) + QLatin1Char('/') +
           QFile::decodeName(full.sliced(slash + 1)).replace(QChar::ReplacementCharacter, u'_');
}

std::optional<QString> ForeignNames::forWriting(const QString& value)
{
    const QByteArray* bytes = bytesOf(value);
    if (!bytes)
        return value;
    const QByteArray full = absolute(*bytes);
    const qsizetype slash = full.lastIndexOf('/');
    const QByteArray folder = full.first(std::max<qsizetype>(slash, 1));
    const QByteArray name = full.sliced(slash + 1);
    if (!representable(folder) || name.isEmpty())
        return std::nullopt;
    // The ending chooses the format of what is written there.
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray ending = dot > 0 ? name.sliced(dot) : QByteArray();
    const QByteArray hidden =
        "/.verbarium-" +
        QCryptographicHash::hash(full, QCryptographicHash::Sha1).toHex().first(16) +
        (representable(ending) ? ending : QByteArray());
    const QString staged = QFile::decodeName(folder + hidden);
    m_written.insert(value, Written{folder + hidden, full});
    m_shown.insert(staged, shown(value));
    return staged;
}

bool ForeignNames::place(const QString& value, bool replace)
{
    const auto it = m_written.constFind(value);
    if (it == m_written.cend())
        return true;
    const char* from = it->staged.constData();
    const char* to = it->target.constData();
    int rc = 0;
    if (replace) {
        rc = std::rename(from, to);
    } else {
        rc = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
        // File systems without the flag: a hard link fails as well when the
        // name is taken.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
            rc = ::link(from, to);
            if (rc == 0)
                ::unlink(from);
        }
    }
    if (rc != 0) {
        const int error = errno;
        ::unlink(from);
        errno = error;
    }
    return rc == 0;
}

bool ForeignNames::sameFile(const QString& value, const QString& other) const
{
    const QByteArray* bytes = bytesOf(value);
    const QByteArray a = bytes ? *bytes : QFile::encodeName(value);
    struct stat sa = {};
    struct stat sb = {};
    return ::stat(a.constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(other).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool ForeignNames::exists(const QString& value) const
{
    const QByteArray* bytes = bytesOf(value);
    struct stat s = {};
    return ::lstat((bytes ? *bytes : QFile::encodeName(value)).constData(), &s) == 0;
}

QString ForeignNames::shownIn(QString text) const
{
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        text.replace(it.key(), it.value());
    return text;
}
