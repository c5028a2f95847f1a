#include "core/AppSettings.h"

#include <QLocale>
#include <QSettings>

#include <limits>

namespace {
const QString kGroup = QStringLiteral("Settings");

QString keyPath(const QString& key)
{
    return kGroup + QLatin1Char('/') + key;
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

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Verbarium"),
                                             QStringLiteral("Verbarium")))
{
}

SettingsStore::SettingsStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::readText(const QString& key, const QString& fallback) const
{
    const QVariant value = m_settings->value(keyPath(key));
    if (!value.isValid())
        return fallback;
    return value.toString();
}

template <typename T> T SettingsStore::readNumber(const QString& key, T fallback) const
{
    const QVariant value = m_settings->value(keyPath(key));
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok, 10);
    if (!ok || number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
        return fallback;
    return static_cast<T>(number);
}

bool SettingsStore::contains(const QString& key) const
{
    return m_settings->contains(keyPath(key));
}

SettingsStore::StartupValues SettingsStore::readAtStartup(const QString& defaultDatabaseName) const
{
    StartupValues v;
    SettingsRecord& s = v.settings;
    const SettingsRecord d;
    v.height = readNumber<qint32>(QStringLiteral("Height"), 2400);
    v.width = readNumber<qint32>(QStringLiteral("Width"), 7440);
    s.MSecBeforeAnswer = readNumber(QStringLiteral("MSecBeforeAnswer"), d.MSecBeforeAnswer);
    s.MSecBeforeNext = readNumber(QStringLiteral("MSecBeforeNext"), d.MSecBeforeNext);
    s.ConsiderWordLength = readNumber(QStringLiteral("ConsiderWordLength"), d.ConsiderWordLength);
    s.SecTimes = readNumber(QStringLiteral("SecTimes"), d.SecTimes);
    s.TestWords = readNumber(QStringLiteral("TestWords"), d.TestWords);
    s.WhichWords = readNumber(QStringLiteral("WhichWords"), d.WhichWords);
    s.WordsCount = readNumber(QStringLiteral("WordsCount"), d.WordsCount);
    s.ShowPronounce = readNumber(QStringLiteral("ShowPronounce"), d.ShowPronounce);
    s.RandomOrder = readNumber(QStringLiteral("RandomOrder"), d.RandomOrder);
    s.SetFocus = readNumber(QStringLiteral("SetFocus"), d.SetFocus);
    s.AfterWordsCount = readNumber(QStringLiteral("AfterWordsCount"), d.AfterWordsCount);
    if (s.AfterWordsCount <= 0)
        s.AfterWordsCount = 5;
    else if (s.AfterWordsCount >= 96)
        s.AfterWordsCount = 95;
    s.HideToSysTray = readNumber(QStringLiteral("HideToSysTray"), d.HideToSysTray);
    s.SoundEffects = readNumber(QStringLiteral("SoundEffects"), d.SoundEffects);
    s.SingleClick = readNumber(QStringLiteral("SingleClick"), d.SingleClick);
    s.TableName = readText(QStringLiteral("TableName"), d.TableName);
    s.ToTableName = readText(QStringLiteral("ToTableName"), d.ToTableName);
    v.databaseName = readText(QStringLiteral("DatabaseName"), defaultDatabaseName);
    s.Language = readNumber(QStringLiteral("Language"), defaultLanguageBase());
    s.OnTop = readNumber(QStringLiteral("OnTop"), d.OnTop);
    return v;
}

qint16 SettingsStore::readFind() const
{
    const qint16 tool = readNumber<qint16>(QStringLiteral("Find"), 101);
    return tool == 102 ? 102 : 101;
}

void SettingsStore::writeFind(qint16 tool)
{
    writeNumber(QStringLiteral("Find"), tool);
    sync();
}

quint8 SettingsStore::readStartup() const
{
    return readNumber<quint8>(QStringLiteral("Startup"), 1);
}

void SettingsStore::writeText(const QString& key, const QString& value)
{
    m_settings->setValue(keyPath(key), value);
}

void SettingsStore::writeNumber(const QString& key, qint64 value)
{
    writeText(key, QString::number(value));
}

void SettingsStore::sync()
{
    // An unwritable store leaves the values unsaved; nothing else to do.
    m_settings->sync();
}

void SettingsStore::writeAtExit(const SettingsRecord& settings, const QString& databaseName,
                                qint32 height, qint32 width)
{
    writeText(QStringLiteral("TableName"), settings.TableName);
    writeText(QStringLiteral("ToTableName"), settings.ToTableName);
    writeText(QStringLiteral("DatabaseName"), databaseName);
    writeNumber(QStringLiteral("OnTop"), settings.OnTop);
    writeNumber(QStringLiteral("WhichWords"), settings.WhichWords);
    writeNumber(QStringLiteral("WordsCount"), settings.WordsCount);
    writeNumber(QStringLiteral("Height"), height);
    writeNumber(QStringLiteral("Width"), width);
    sync();
}
