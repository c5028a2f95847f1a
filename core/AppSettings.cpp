#include "core/AppSettings.h"

#include "core/SettingKeys.h"
#include "core/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <initializer_list>
#include <limits>
#include <optional>

Q_LOGGING_CATEGORY(lcSettings, "verbarium.settings")

namespace {
const QString kGroup = QStringLiteral("Settings");

enum class FileState
{
    Missing,
    Regular,
    NotRegular
};

FileState stateOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileState::Missing;
    return info.isFile() ? FileState::Regular : FileState::NotRegular;
}

// The current bytes of a regular file (empty for a missing one), or nothing
// when it cannot be read. Never opens anything but a regular file: opening a
// named pipe would wait for a writer forever.
std::optional<QByteArray> currentBytes(const QString& path)
{
    switch (stateOf(path)) {
    case FileState::Missing:
        return QByteArray();
    case FileState::NotRegular:
        qCWarning(lcSettings) << "settings path" << path
                              << "is not a regular file: defaults used, nothing written";
        return std::nullopt;
    case FileState::Regular:
        break;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "cannot read settings file" << path << ":" << file.errorString()
                              << "- defaults used, nothing written";
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcSettings) << "cannot read settings file" << path << ":" << file.errorString()
                              << "- defaults used, nothing written";
        return std::nullopt;
    }
    return bytes;
}

// Writes `bytes` as the new file or leaves the old one untouched.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCWarning(lcSettings) << "cannot create the folder of" << path << "- settings not saved";
        return false;
    }
    QSaveFile file(path);
    // Unbuffered: a failing write is seen by write() itself, so commit()
    // never puts a short file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qCWarning(lcSettings) << "cannot write settings file" << path << ":" << file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int error = errno;
        qCWarning(lcSettings) << "cannot write settings file" << path << ":"
                              << qt_error_string(error) << "- the old file is kept";
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qCWarning(lcSettings) << "cannot write settings file" << path << ":" << file.errorString()
                              << "- the old file is kept";
        return false;
    }
    return true;
}

template <typename T> T oneOf(T value, std::initializer_list<T> allowed, T fallback)
{
    for (T a : allowed)
        if (value == a)
            return value;
    return fallback;
}

// Counts: above the range reads as its maximum, below as the default.
template <typename T> T clampedCount(T value, T minimum, T maximum, T fallback)
{
    if (value < minimum)
        return fallback;
    return value > maximum ? maximum : value;
}

template <typename T> T flag(T value, T fallback)
{
    return oneOf<T>(value, {0, 1}, fallback);
}

QString text(const QString& value, const QString& fallback)
{
    return value.isEmpty() || value.contains(QChar::Null) ? fallback : value;
}
} // namespace

qint32 defaultLanguageBase()
{
    switch (QLocale::system().language()) {
    case QLocale::Russian:
        return 0;
    case QLocale::German:
        return 2000;
    default:
        return 1000;
    }
}

QString SettingsStore::userFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Verbarium/Verbarium.conf");
}

SettingsStore::SettingsStore() : SettingsStore(userFile()) {}

SettingsStore::SettingsStore(const QString& iniFile) : m_file(iniFile)
{
    const auto bytes = currentBytes(m_file);
    if (!bytes) {
        m_writable = false;
        return;
    }
    m_values = SettingsFile::readGroup(*bytes, kGroup);
}

SettingsStore::~SettingsStore()
{
    sync();
}

QString SettingsStore::readText(const QString& key, const QString& fallback) const
{
    return m_values.value(key, fallback);
}

template <typename T> T SettingsStore::readNumber(const QString& key, T fallback) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return fallback;
    bool ok = false;
    // toLongLong stops at a NUL character: "1\0junk" would read as 1.
    const qlonglong number = it->contains(QChar::Null) ? 0 : it->trimmed().toLongLong(&ok, 10);
    if (!ok || number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
        return fallback;
    return static_cast<T>(number);
}

bool SettingsStore::contains(const QString& key) const
{
    return m_values.contains(key);
}

SettingsStore::StartupValues SettingsStore::readAtStartup(const QString& defaultDatabaseName) const
{
    StartupValues v;
    const auto size = [this](const QString& key, qint32 fallback) {
        const qint32 value = readNumber<qint32>(key, fallback);
        return value > 0 ? value : fallback;
    };
    v.height = size(QStringLiteral("Height"), 2400);
    v.width = size(QStringLiteral("Width"), 7440);
    v.databaseName =
        text(readText(QStringLiteral("DatabaseName"), defaultDatabaseName), defaultDatabaseName);
    for (const SettingRow& row : SettingKeys::rows())
        std::visit([&](auto field) { v.settings.*field = readKey(row, v.settings.*field); },
                   row.field);
    return v;
}

template <typename T> T SettingsStore::readKey(const SettingRow& row, T fallback) const
{
    const QString key = QString::fromLatin1(row.name);
    if constexpr (std::is_same_v<T, QString>) {
        return text(readText(key, fallback), fallback);
    } else {
        const T minimum = T(row.minimum);
        const T maximum = T(row.maximum);
        switch (row.rule) {
        case SettingRule::Flag:
            return flag(readNumber(key, fallback), fallback);
        case SettingRule::OneOf: {
            const T value = readNumber(key, fallback);
            return value >= minimum && value <= maximum ? value : fallback;
        }
        case SettingRule::Count:
            return clampedCount(readNumber(key, fallback), minimum, maximum, fallback);
        case SettingRule::Clamped:
            return qBound(minimum, readNumber(key, fallback), maximum);
        case SettingRule::Language: {
            // The text table has no other language: any other base would ask
            // it for ids it does not hold.
            const qint32 system = defaultLanguageBase();
            return T(oneOf<qint32>(readNumber<qint32>(key, system), {0, 1000, 2000}, system));
        }
        case SettingRule::Text:
            break;
        }
        return fallback;
    }
}

void SettingsStore::write(SettingKey key, const SettingsRecord& settings)
{
    writeText(SettingKeys::name(key), SettingKeys::fileText(settings, key));
}

qint16 SettingsStore::readFind() const
{
    return oneOf<qint16>(readNumber<qint16>(QStringLiteral("Find"), 101), {101, 102}, 101);
}

void SettingsStore::writeFind(qint16 tool)
{
    writeNumber(QStringLiteral("Find"), tool);
    sync();
}

quint8 SettingsStore::readStartup() const
{
    return flag<quint8>(readNumber<quint8>(QStringLiteral("Startup"), 1), 1);
}

void SettingsStore::writeText(const QString& key, const QString& value)
{
    m_values.insert(key, value);
    for (auto& pending : m_pending) {
        if (pending.first == key) {
            pending.second = value;
            return;
        }
    }
    m_pending.append({key, value});
}

void SettingsStore::writeNumber(const QString& key, qint64 value)
{
    writeText(key, QString::number(value));
}

bool SettingsStore::sync()
{
    if (m_pending.isEmpty())
        return true;
    if (!m_writable) {
        m_pending.clear();
        return false;
    }
    // The file as it is now: keys written since it was read stay.
    const auto old = currentBytes(m_file);
    if (!old)
        return false;
    QByteArray bytes = SettingsFile::withValues(*old, kGroup, m_pending);
    const QHash<QString, QString> check = SettingsFile::readGroup(bytes, kGroup);
    for (const auto& [key, value] : std::as_const(m_pending)) {
        if (check.value(key) != value) {
            // A damaged file (an open quote, a dangling escape) would
            // swallow the new lines: write our group alone.
            qCWarning(lcSettings) << "settings file" << m_file
                                  << "cannot be updated in place; rewritten with its settings only";
            QList<QPair<QString, QString>> all;
            for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
                all.append({it.key(), it.value()});
            bytes = SettingsFile::groupOnly(kGroup, all);
            break;
        }
    }
    if (!replaceFile(m_file, bytes))
        return false;
    m_pending.clear();
    return true;
}

void SettingsStore::writeAtExit(const SettingsRecord& settings, const QString& databaseName,
                                qint32 height, qint32 width)
{
    write(SettingKey::TableName, settings);
    write(SettingKey::ToTableName, settings);
    writeText(QStringLiteral("DatabaseName"), databaseName);
    write(SettingKey::OnTop, settings);
    write(SettingKey::WhichWords, settings);
    write(SettingKey::WordsCount, settings);
    writeNumber(QStringLiteral("Height"), height);
    writeNumber(QStringLiteral("Width"), width);
    sync();
}
