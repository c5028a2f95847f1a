#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class QSettings;

// The settings the program reads once at start-up, one field per key, named
// as the key. The composition root owns the record in force and hands it in.
struct SettingsRecord
{
    qint32 MSecBeforeAnswer = 1000;
    qint32 MSecBeforeNext = 1000;
    quint8 ConsiderWordLength = 1;
    qint32 SecTimes = 24;
    qint32 TestWords = 3;
    qint16 WhichWords = 2;
    qint16 WordsCount = 10;
    qint32 ShowPronounce = 1;
    quint8 RandomOrder = 1;
    qint16 SetFocus = 1;
    qint16 AfterWordsCount = 5;
    quint8 HideToSysTray = 1;
    quint8 SoundEffects = 1;
    quint8 SingleClick = 1;
    QString TableName = QStringLiteral("General");
    QString ToTableName = QStringLiteral("Learned");
    qint32 Language = 1000;
    quint8 OnTop = 1;
};

// Language base of the text table for the system's language.
qint32 defaultLanguageBase();

// The per-user settings store: QSettings, organisation and application
// "Verbarium", group "Settings", every value as decimal text.
//
// A stored text that is not a whole decimal number within its key's type
// ("abc", "3.5", "70000" for a 16-bit key, "-1" for an 8-bit one) reads as the
// key's default: the program never writes such a value, so it can only come
// from a damaged or hand-edited file, and the default is the one value known
// to work.
class SettingsStore
{
public:
    // The user's store.
    SettingsStore();
    // A store in the given file (tests).
    explicit SettingsStore(const QString& iniFile);
    ~SettingsStore();

    struct StartupValues
    {
        SettingsRecord settings;
        qint32 height = 2400;
        qint32 width = 7440;
        QString databaseName;
    };

    // Every key from Height to OnTop, in the documented order.
    StartupValues readAtStartup(const QString& defaultDatabaseName) const;

    // The editing view's tool, read whenever needed: 101 or 102.
    qint16 readFind() const;
    void writeFind(qint16 tool);
    // 1 when missing or not a byte.
    quint8 readStartup() const;

    // The keys written when the program really exits, in their order;
    // `height` is the window height of the test view.
    void writeAtExit(const SettingsRecord& settings, const QString& databaseName, qint32 height,
                     qint32 width);

    // Raw access; a failing write is skipped.
    QString readText(const QString& key, const QString& fallback) const;
    void writeText(const QString& key, const QString& value);
    void writeNumber(const QString& key, qint64 value);
    void sync();

    // Whether the key exists (first start detection).
    bool contains(const QString& key) const;

private:
    template <typename T> T readNumber(const QString& key, T fallback) const;

    std::unique_ptr<QSettings> m_settings;
};
