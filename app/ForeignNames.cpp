#include "app/ForeignNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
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
    // The link keeps the name's ending, by which the reader is chosen.
    const QString name = QFile::decodeName(*bytes).section(QLatin1Char('/'), -1);
    QString link = m_links->filePath(QString(name).replace(QChar::ReplacementCharacter, u'_'));
    if (QFileInfo::exists(link) || link.isEmpty())
        return std::nullopt;
    if (::symlink(absolute(*bytes).constData(), QFile::encodeName(link).constData()) != 0)
        return std::nullopt;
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
