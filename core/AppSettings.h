#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

enum class SettingKey;
struct SettingRow;

// The settings the program reads once at start-up, one field per key, named
// as the key; the initializers are the defaults. Each key has a row in the
// key table (core/SettingKeys.h), which says how it is read. The settings in
// force are held by `Settings` (core/Settings.h).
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
    // The learning memory; everything off keeps the word orders above.
    quint8 KeepHistory = 0;       // every judged answer recorded in the dictionary
    quint8 MemoryOrder = 0;       // words asked by memory (needs the history)
    qint16 DesiredRetention = 90; // percent, for the memory order
    quint8 MoveLearned = 0;       // a word right LearnedAfter times in a row moves on
    qint16 LearnedAfter = 5;      // right answers in a row
    // Words said through the speech service: when one pops up, the answer
    // after Check, question and answer in the slide show.
    quint8 SpeakOnPopup = 0;
    quint8 SpeakAfterCheck = 0;
    quint8 SpeakInSlideShow = 0;
};

// Language base of the text table for the system's language.
qint32 defaultLanguageBase();

// The per-user settings store: the file userFile(), group "Settings", every
// value as decimal text, in the INI format of QSettings.
//
// Every key reads as a value the program can run with, whatever the file
// holds (a damaged or hand-edited file must never stop the program):
// - a number that is not a whole decimal number of its key's type ("abc",
//   "3.5", "0x10", "70000" for a 16-bit key, "-1" for an 8-bit one) reads as
//   the key's default;
// - choices read as the default unless they are one of their values: the
//   flags ConsiderWordLength, RandomOrder, SetFocus, HideToSysTray,
//   SoundEffects, SingleClick, OnTop, KeepHistory, MemoryOrder, MoveLearned
//   and Startup 0 or 1; WhichWords 0..2;
//   TestWords and ShowPronounce 1..3 (at least one side); Language 0, 1000
//   or 2000 (its default is the system's language); Find 101 or 102;
// - counts and times keep to the range the options dialog offers: SecTimes
//   1..365 (a popup every 10 s to 60 min 50 s), WordsCount 0..95 and
//   AfterWordsCount 1..95 and LearnedAfter 1..99 read a larger value as the
//   maximum and a smaller one as the default; MSecBeforeAnswer and
//   MSecBeforeNext are kept within 100..9900, DesiredRetention within 70..99;
// - Height and Width of 0 or less read as the default;
// - an empty text, or one holding a NUL character, reads as the default.
//
// The file is read once, when the store is made. A path that is not a
// regular file (a folder, a named pipe, a device) or cannot be read gives
// the defaults and is never written. Writing replaces the file only by a
// complete new one (QSaveFile): a failing write, a full disk among them,
// keeps the old file whole. Lines of other groups, unknown keys and comments
// are kept.
class SettingsStore
{
public:
    // The user's store.
    SettingsStore();
    // A store in the given file (tests).
    explicit SettingsStore(const QString& iniFile);
    // Writes what is still pending.
    ~SettingsStore();

    // $XDG_CONFIG_HOME/Verbarium/Verbarium.conf, where QSettings keeps the
    // settings of organisation and application "Verbarium".
    static QString userFile();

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
    // 0 or 1; 1 when missing.
    quint8 readStartup() const;

    // The keys written when the program really exits, in their order;
    // `height` is the window height of the test view.
    void writeAtExit(const SettingsRecord& settings, const QString& databaseName, qint32 height,
                     qint32 width);

    // One key of the record, as its row names it. Kept until sync().
    void write(SettingKey key, const SettingsRecord& settings);

    // Raw access. Writes are kept in memory until sync().
    QString readText(const QString& key, const QString& fallback) const;
    void writeText(const QString& key, const QString& value);
    void writeNumber(const QString& key, qint64 value);
    // Writes the pending keys; false (and logged) when the file was left as
    // it was.
    bool sync();

    // Whether the key exists (first start detection).
    bool contains(const QString& key) const;

private:
    template <typename T> T readNumber(const QString& key, T fallback) const;
    // A key of the table, kept to its rule.
    template <typename T> T readKey(const SettingRow& row, T fallback) const;

    QString m_file;
    bool m_writable = true;
    QHash<QString, QString> m_values;
    QList<QPair<QString, QString>> m_pending;
};
