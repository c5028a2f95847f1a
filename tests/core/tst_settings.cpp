/*
 * Checks how SettingsStore reads and writes an INI file whose values live under the group
 * "Settings". It covers defaults for a missing file, clamping and normalising of each key, hostile
 * or damaged input, the eight keys written at exit, writes that fail part-way or hit a full disk,
 * folders and pipes in place of the file, and other content in the file staying as it was. Most
 * tests build a fixture in one of two ways: through QSettings with storeWith, or as exact bytes
 * with rawStore. They then open a SettingsStore on it and compare what it reports. keyRules and
 * readBack pair every key with a sanity predicate and with the text the store gives for it, so one
 * data-driven test can sweep all keys. All files share one temporary folder, so the m_rows counter
 * or the data tag keeps each row's file name distinct.
 */
#include "core/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <functional>
#include <limits>

namespace {
// The values every key must read as, from the options dialog's controls.
struct KeyRule
{
    // The key's name inside the "Settings" group, as written to the file and looked up by
    // readBack.
    QString key;
    // True when the text the store reports for this key is a value the program accepts.
    std::function<bool(const QString&)> sane;
    QString fallback; // the default, as text
};

// Accepts only text that toLongLong fully parses as a decimal whole number inside the inclusive
// range. For example, "96" with range 1..95 fails on the bound, and "1e3" fails to parse at all.
bool within(const QString& v, qint64 low, qint64 high)
{
    // The parse flag is checked, so a failed parse cannot pass as 0 when low is 0.
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok && n >= low && n <= high;
}

// Compares exact text against the decimal form of each allowed value. "1" matches {0, 1}, but "01"
// or "+1" do not, because QString::number(1) is "1".
bool oneOf(const QString& v, std::initializer_list<int> values)
{
    for (int a : values)
        if (v == QString::number(a))
            return true;
    return false;
}

// The language default comes from the code under test rather than a literal here, so the rule
// follows whatever defaultLanguageBase returns.
QString languageDefault()
{
    return QString::number(defaultLanguageBase());
}

// Built once on first call and shared by reference. The order of entries sets the order of the
// rows in hostileValuesReadSane_data.
const QList<KeyRule>& keyRules()
{
    // Every on/off key accepts exactly "0" or "1".
    const auto flag = [](const QString& v) { return oneOf(v, {0, 1}); };
    // Names must be non-empty and must hold no NUL character; any other text passes.
    const auto text = [](const QString& v) { return !v.isEmpty() && !v.contains(QChar::Null); };
    // The static list is initialised once. The lambdas flag and text are copied into
    // std::function, so their locals being rebuilt on later calls does not matter.
    static const QList<KeyRule> rules{
        {"Height", [](const QString& v) { return within(v, 1, INT_MAX); }, "2400"},
        {"Width", [](const QString& v) { return within(v, 1, INT_MAX); }, "7440"},
        {"MSecBeforeAnswer", [](const QString& v) { return within(v, 100, 9900); }, "1000"},
        {"MSecBeforeNext", [](const QString& v) { return within(v, 100, 9900); }, "1000"},
        {"ConsiderWordLength", flag, "1"},
        {"SecTimes", [](const QString& v) { return within(v, 1, 365); }, "24"},
        {"TestWords",
         [](const QString& v) {
             return oneOf(v, {1, 2, 3});
         },
         "3"},
        {"WhichWords",
         [](const QString& v) {
             return oneOf(v, {0, 1, 2});
         },
         "2"},
        {"WordsCount", [](const QString& v) { return within(v, 0, 95); }, "10"},
        {"ShowPronounce",
         [](const QString& v) {
             return oneOf(v, {1, 2, 3});
         },
         "1"},
        {"RandomOrder", flag, "1"},
        {"SetFocus", flag, "1"},
        {"AfterWordsCount", [](const QString& v) { return within(v, 1, 95); }, "5"},
        {"HideToSysTray", flag, "1"},
        {"SoundEffects", flag, "1"},
        {"SingleClick", flag, "1"},
        {"TableName", text, "General"},
        {"ToTableName", text, "Learned"},
        {"DatabaseName", text, "/default/Dict.vdb"},
        {"Language",
         [](const QString& v) {
             return oneOf(v, {0, 1000, 2000});
         },
         languageDefault()},
        {"OnTop", flag, "1"},
        {"SpeakOnPopup", flag, "0"},
        {"SpeakAfterCheck", flag, "0"},
        {"SpeakInSlideShow", flag, "0"},
        {"Find",
         [](const QString& v) {
             return oneOf(v, {101, 102});
         },
         "101"},
        {"Startup", flag, "1"},
        {"KeepHistory", flag, "0"},
        {"MemoryOrder", flag, "0"},
        {"DesiredRetention", [](const QString& v) { return within(v, 70, 99); }, "90"},
        {"MoveLearned", flag, "0"},
        {"LearnedAfter", [](const QString& v) { return within(v, 1, 99); }, "5"},
    };
    // Callers may hold references into this list, since the static lives until program exit.
    return rules;
}

// What the store gives for one key, as text.
QString readBack(const SettingsStore& store, const QString& key)
{
    // Find and Startup come from their own accessors, not from readAtStartup, so they are answered
    // before the full read.
    if (key == QLatin1String("Find"))
        return QString::number(store.readFind());
    if (key == QLatin1String("Startup"))
        return QString::number(store.readStartup());
    // The path passed here is the fallback for DatabaseName; it equals that rule's fallback, so a
    // missing or rejected name reads as "/default/Dict.vdb".
    const auto v = store.readAtStartup(QStringLiteral("/default/Dict.vdb"));
    const SettingsRecord& s = v.settings;
    // Every reported field is rendered as text, so one comparison works for numbers and names
    // alike.
    const QHash<QString, QString> all{
        {"Height", QString::number(v.height)},
        {"Width", QString::number(v.width)},
        {"MSecBeforeAnswer", QString::number(s.MSecBeforeAnswer)},
        {"MSecBeforeNext", QString::number(s.MSecBeforeNext)},
        {"ConsiderWordLength", QString::number(s.ConsiderWordLength)},
        {"SecTimes", QString::number(s.SecTimes)},
        {"TestWords", QString::number(s.TestWords)},
        {"WhichWords", QString::number(s.WhichWords)},
        {"WordsCount", QString::number(s.WordsCount)},
        {"ShowPronounce", QString::number(s.ShowPronounce)},
        {"RandomOrder", QString::number(s.RandomOrder)},
        {"SetFocus", QString::number(s.SetFocus)},
        {"AfterWordsCount", QString::number(s.AfterWordsCount)},
        {"HideToSysTray", QString::number(s.HideToSysTray)},
        {"SoundEffects", QString::number(s.SoundEffects)},
        {"SingleClick", QString::number(s.SingleClick)},
        {"TableName", s.TableName},
        {"ToTableName", s.ToTableName},
        {"DatabaseName", v.databaseName},
        {"Language", QString::number(s.Language)},
        {"OnTop", QString::number(s.OnTop)},
        {"KeepHistory", QString::number(s.KeepHistory)},
        {"MemoryOrder", QString::number(s.MemoryOrder)},
        {"DesiredRetention", QString::number(s.DesiredRetention)},
        {"MoveLearned", QString::number(s.MoveLearned)},
        {"LearnedAfter", QString::number(s.LearnedAfter)},
        {"SpeakOnPopup", QString::number(s.SpeakOnPopup)},
        {"SpeakAfterCheck", QString::number(s.SpeakAfterCheck)},
        {"SpeakInSlideShow", QString::number(s.SpeakInSlideShow)},
    };
    // An unlisted key yields an empty string, which fails every sane predicate instead of passing
    // silently.
    return all.value(key);
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty file look
// alike to callers.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole test object, removed when the object is destroyed; every fixture
    // path comes from file().
    QTemporaryDir m_dir;
    // Never reset between tests, so suffixes built from it do not collide across tests that share
    // the folder.
    int m_rows = 0;
    // A file holding exactly these bytes, as a hand-edited or damaged one.
    QString rawStore(const QByteArray& bytes)
    {
        // The counter is incremented before use, so the first raw file is "raw-1.conf".
        const QString path = file(QStringLiteral("raw-%1.conf").arg(++m_rows));
        QFile f(path);
        // A short or failed write would leave a fixture that does not hold the intended bytes, so
        // the run stops instead of testing something else.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path;
    }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Values go through QSettings, so they are escaped the way QSettings writes them. Each key is
    // placed under the "Settings/" group.
    QString storeWith(const QString& name, const QList<QPair<QString, QString>>& values)
    {
        const QString path = file(name);
        QSettings raw(path, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            raw.setValue(QStringLiteral("Settings/") + key, value);
        // Flushed now so that a SettingsStore opened right after sees the values.
        raw.sync();
        return path;
    }

private Q_SLOTS:
    // No file exists at this path, so every field must come out at its default.
    void missingStoreGivesDefaults()
    {
        SettingsStore store(file(QStringLiteral("none.conf")));
        // The argument is the fallback database path, and it is reported unchanged when the file
        // gives none.
        const auto v = store.readAtStartup(QStringLiteral("/data/Dict.vdb"));
        QCOMPARE(v.height, 2400);
        QCOMPARE(v.width, 7440);
        QCOMPARE(v.databaseName, QStringLiteral("/data/Dict.vdb"));
        const SettingsRecord& s = v.settings;
        QCOMPARE(s.MSecBeforeAnswer, 1000);
        QCOMPARE(s.MSecBeforeNext, 1000);
        QCOMPARE(s.ConsiderWordLength, 1);
        QCOMPARE(s.SecTimes, 24);
        QCOMPARE(s.TestWords, 3);
        QCOMPARE(s.WhichWords, 2);
        QCOMPARE(s.WordsCount, 10);
        QCOMPARE(s.ShowPronounce, 1);
        QCOMPARE(s.RandomOrder, 1);
        QCOMPARE(s.SetFocus, 1);
        QCOMPARE(s.AfterWordsCount, 5);
        QCOMPARE(s.HideToSysTray, 1);
        QCOMPARE(s.SoundEffects, 1);
        QCOMPARE(s.SingleClick, 1);
        QCOMPARE(s.TableName, QStringLiteral("General"));
        QCOMPARE(s.ToTableName, QStringLiteral("Learned"));
        QCOMPARE(s.Language, defaultLanguageBase());
        QCOMPARE(s.OnTop, 1);
        // Find and Startup have their own readers, and their defaults are checked through them.
        QCOMPARE(store.readFind(), 101);
        QCOMPARE(store.readStartup(), 1);
    }

    void storedValuesAreRead()
    {
        SettingsStore store(
            storeWith(QStringLiteral("values.conf"), {{"Height", "3100"},
                                                      {"SecTimes", "1"},
                                                      {"TableName", QStringLiteral("Дом [1]")},
                                                      {"Language", "2000"},
                                                      {"WhichWords", "0"},
                                                      {"OnTop", "0"},
                                                      {"DatabaseName", "/home/u/My Words.vdb"}}));
        // A null fallback path is passed, so the reported database name can only come from the
        // file.
        const auto v = store.readAtStartup(QString());
        QCOMPARE(v.height, 3100);
        QCOMPARE(v.settings.SecTimes, 1);
        // Cyrillic text and square brackets must survive the INI encoding unchanged.
        QCOMPARE(v.settings.TableName, QStringLiteral("Дом [1]"));
        QCOMPARE(v.settings.Language, 2000);
        QCOMPARE(v.settings.WhichWords, 0);
        QCOMPARE(v.settings.OnTop, 0);
        QCOMPARE(v.databaseName, QStringLiteral("/home/u/My Words.vdb"));
    }

    // Below 1 or not a number reads as the default 5, while above 95 reads as 95. For example,
    // "96" gives 95 and "-3" gives 5.
    void afterWordsCountIsClamped_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("zero") << "0" << 5;
        QTest::newRow("negative") << "-3" << 5;
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("95") << "95" << 95;
        QTest::newRow("96") << "96" << 95;
        QTest::newRow("200") << "200" << 95;
        QTest::newRow("not a number") << "many" << 5;
    }
    void afterWordsCountIsClamped()
    {
        QFETCH(QString, stored);
        QFETCH(int, read);
        // The data tag goes into the file name, so each row reads a file of its own.
        SettingsStore store(storeWith(QStringLiteral("awc-%1.conf").arg(QTest::currentDataTag()),
                                      {{"AfterWordsCount", stored}}));
        QCOMPARE(store.readAtStartup(QString()).settings.AfterWordsCount, read);
    }

    // A value that is not a whole number of the key's type reads as the
    // key's default.
    void malformedNumbersReadAsDefault_data()
    {
        // Each row stores one bad value under one key; the test then checks six fields, so a bad
        // value must not leak into the other keys either.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("text") << "SecTimes"
                              << "soon";
        QTest::newRow("fraction") << "SecTimes"
                                  << "2.5";
        QTest::newRow("empty") << "Height"
                               << "";
        // 70000 does not fit in 16 bits and reads as the default. By contrast,
        // rangesOfTheOptionsDialog expects 32767 for the same key to be clamped to 95.
        QTest::newRow("beyond 16 bits") << "WordsCount"
                                        << "70000";
        // On the byte-sized keys, -1 and 256 are outside the type and so must read as the default,
        // not wrap around.
        QTest::newRow("negative byte") << "OnTop"
                                       << "-1";
        QTest::newRow("byte overflow") << "SoundEffects"
                                       << "256";
        // Only decimal is accepted, so "0x10" is not read as 16.
        QTest::newRow("hex") << "Width"
                             << "0x10";
    }
    void malformedNumbersReadAsDefault()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        // Reference values come from a path no test writes to, so they are the plain defaults,
        // whatever those are.
        const auto defaults = SettingsStore(file(QStringLiteral("none.conf"))).readAtStartup({});
        SettingsStore store(
            storeWith(QStringLiteral("bad-%1.conf").arg(QTest::currentDataTag()), {{key, stored}}));
        const auto v = store.readAtStartup({});
        QCOMPARE(v.settings.SecTimes, defaults.settings.SecTimes);
        QCOMPARE(v.height, defaults.height);
        QCOMPARE(v.width, defaults.width);
        QCOMPARE(v.settings.WordsCount, defaults.settings.WordsCount);
        QCOMPARE(v.settings.OnTop, defaults.settings.OnTop);
        QCOMPARE(v.settings.SoundEffects, defaults.settings.SoundEffects);
    }

    // Only 101 and 102 are kept as stored; any other number or text reads as 101.
    void findIsNormalised_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("101") << "101" << 101;
        QTest::newRow("102") << "102" << 102;
        QTest::newRow("0") << "0" << 101;
        QTest::newRow("7") << "7" << 101;
        QTest::newRow("text") << "x" << 101;
    }
    void findIsNormalised()
    {
        QFETCH(QString, stored);
        QFETCH(int, read);
        SettingsStore store(storeWith(QStringLiteral("find-%1.conf").arg(QTest::currentDataTag()),
                                      {{"Find", stored}}));
        // The cast lets QCOMPARE compare two ints whatever type readFind returns.
        QCOMPARE(int(store.readFind()), read);
    }

    // The inner block ends the store's life before QSettings opens the file, so everything the
    // store wrote is on disk by the time of the checks.
    void exitWritesTheEightKeysAsDecimalText()
    {
        const QString path = file(QStringLiteral("exit.conf"));
        {
            SettingsStore store(path);
            SettingsRecord s;
            s.TableName = QStringLiteral("English");
            s.ToTableName = QStringLiteral("English Learned");
            s.OnTop = 0;
            s.WhichWords = 1;
            s.WordsCount = 24;
            store.writeAtExit(s, QStringLiteral("/tmp/Dict.vdb"), 3085, 7500);
        }
        QSettings raw(path, QSettings::IniFormat);
        raw.beginGroup(QStringLiteral("Settings"));
        // Exactly eight keys under "Settings": writeAtExit must add nothing beyond these, for
        // example no Language or Find.
        QCOMPARE(raw.childKeys().size(), 8);
        QCOMPARE(raw.value("TableName").toString(), QStringLiteral("English"));
        QCOMPARE(raw.value("ToTableName").toString(), QStringLiteral("English Learned"));
        QCOMPARE(raw.value("DatabaseName").toString(), QStringLiteral("/tmp/Dict.vdb"));
        QCOMPARE(raw.value("OnTop").toString(), QStringLiteral("0"));
        QCOMPARE(raw.value("WhichWords").toString(), QStringLiteral("1"));
        QCOMPARE(raw.value("WordsCount").toString(), QStringLiteral("24"));
        QCOMPARE(raw.value("Height").toString(), QStringLiteral("3085"));
        QCOMPARE(raw.value("Width").toString(), QStringLiteral("7500"));
        // And they read back the same.
        const auto v = SettingsStore(path).readAtStartup({});
        QCOMPARE(v.height, 3085);
        QCOMPARE(v.settings.ToTableName, QStringLiteral("English Learned"));
        QCOMPARE(v.settings.WordsCount, 24);
    }

    // Every key, with every kind of hostile value, reads as a value the
    // program can run with; a value that is no number reads as the default.
    void hostileValuesReadSane_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("readsAsDefault");
        // The explicit length of 14 makes the constructor take exactly these bytes and not stop at
        // the first special one.
        const QByteArray binary("\x01\xff\xfe\x80\x7f\x1b[31m\xc3(\xa0\xa1", 14);
        // Each tag carries the stored bytes and whether the read must equal the key's default.
        // Values that parse as numbers only have to read as something sane, since the store may
        // clamp them.
        const QList<QPair<const char*, QPair<QByteArray, bool>>> values{
            {"int32 min", {"-2147483648", false}},
            {"int32 max", {"2147483647", false}},
            {"int64 min", {"-9223372036854775808", false}},
            {"int64 max", {"9223372036854775807", false}},
            {"beyond 64 bits", {"99999999999999999999", false}},
            {"int16 max + 1", {"32768", false}},
            {"negative", {"-1", false}},
            {"zero", {"0", false}},
            {"text", {"abc", true}},
            {"exponent", {"1e3", true}},
            {"binary", {binary, true}},
            {"nul", {QByteArray("1\\0", 3), true}},
            {"variant", {"@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aQString)", true}},
            {"list", {"1,2", true}},
            {"open quote", {"\"12", false}},
            {"100 kB digits", {QByteArray(100 * 1024, '9'), false}},
            {"100 kB text", {QByteArray(100 * 1024, 'x'), false}},
        };
        // The data are the cross product of all 31 keys and the 17 values, 527 rows in all, each
        // tagged "key value".
        for (const KeyRule& rule : keyRules())
            for (const auto& [tag, value] : values)
                QTest::addRow("%s %s", qPrintable(rule.key), tag)
                    << rule.key << value.first << value.second;
    }
    void hostileValuesReadSane()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, stored);
        QFETCH(bool, readsAsDefault);
        // The iterator is dereferenced without a check, which holds because every row's key was
        // taken from this same list.
        const KeyRule& rule = *std::find_if(keyRules().cbegin(), keyRules().cend(),
                                            [&](const KeyRule& r) { return r.key == key; });
        // Written as raw bytes because QSettings would escape them, and what this test needs is
        // the store's reaction to bytes exactly as they stand.
        SettingsStore store(rawStore("[Settings]\n" + key.toUtf8() + '=' + stored + '\n'));
        const QString read = readBack(store, key);
        // The failure message is cut to 80 characters so that 100 kB values do not flood the
        // output.
        QVERIFY2(rule.sane(read), qPrintable(read.left(80)));
        // The three keys ending in "Name" accept any non-empty text, so a non-number like "abc" is
        // a valid name and need not read as the default.
        const bool isText = rule.key.endsWith(QLatin1String("Name"));
        if (readsAsDefault && !isText)
            QCOMPARE(read, rule.fallback);
    }

    // Only the three language bases exist in the text table.
    void languageIsOneOfTheThree_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("Russian") << "0" << 0;
        QTest::newRow("English") << "1000" << 1000;
        QTest::newRow("German") << "2000" << 2000;
        // Near misses such as 2, 999 and 1002, and both int extremes, must all read as the
        // default, not round to the nearest base.
        for (const char* other : {"2", "-1", "999", "1002", "3000", "2147483647", "-2147483648"})
            QTest::newRow(other) << other << defaultLanguageBase();
    }
    void languageIsOneOfTheThree()
    {
        QFETCH(QString, stored);
        QFETCH(int, read);
        SettingsStore store(storeWith(QStringLiteral("lang-%1.conf").arg(QTest::currentDataTag()),
                                      {{"Language", stored}}));
        QCOMPARE(store.readAtStartup({}).settings.Language, read);
    }

    // The ranges of the options dialog: the interval 0..60 min 50 s in
    // 10-second units without 0, the test set 0..95 words, the waits
    // 100..9900 ms. Larger values read as the maximum.
    void rangesOfTheOptionsDialog_data()
    {
        // How each key treats values below its range differs. SecTimes, WordsCount, LearnedAfter,
        // Height and Width read as their default, while both waits and DesiredRetention clamp to
        // the minimum, as in "99" giving 100.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("SecTimes 1") << "SecTimes"
                                    << "1" << 1;
        QTest::newRow("SecTimes 365") << "SecTimes"
                                      << "365" << 365;
        QTest::newRow("SecTimes 366") << "SecTimes"
                                      << "366" << 365;
        QTest::newRow("SecTimes 107374183") << "SecTimes"
                                            << "107374183" << 365;
        // The largest int clamps to the maximum and is not taken for overflow; SecTimes gives 365
        // here.
        QTest::newRow("SecTimes int max") << "SecTimes"
                                          << "2147483647" << 365;
        QTest::newRow("SecTimes 0") << "SecTimes"
                                    << "0" << 24;
        QTest::newRow("SecTimes -1") << "SecTimes"
                                     << "-1" << 24;
        QTest::newRow("SecTimes int min") << "SecTimes"
                                          << "-2147483648" << 24;
        QTest::newRow("WordsCount 0") << "WordsCount"
                                      << "0" << 0;
        QTest::newRow("WordsCount 95") << "WordsCount"
                                       << "95" << 95;
        QTest::newRow("WordsCount 96") << "WordsCount"
                                       << "96" << 95;
        QTest::newRow("WordsCount 32767") << "WordsCount"
                                          << "32767" << 95;
        QTest::newRow("WordsCount -1") << "WordsCount"
                                       << "-1" << 10;
        QTest::newRow("MSecBeforeAnswer 99") << "MSecBeforeAnswer"
                                             << "99" << 100;
        QTest::newRow("MSecBeforeAnswer 100") << "MSecBeforeAnswer"
                                              << "100" << 100;
        QTest::newRow("MSecBeforeAnswer 9900") << "MSecBeforeAnswer"
                                               << "9900" << 9900;
        QTest::newRow("MSecBeforeAnswer 9901") << "MSecBeforeAnswer"
                                               << "9901" << 9900;
        QTest::newRow("MSecBeforeNext -5") << "MSecBeforeNext"
                                           << "-5" << 100;
        QTest::newRow("MSecBeforeNext int max") << "MSecBeforeNext"
                                                << "2147483647" << 9900;
        // Keys with a fixed set of values read anything outside the set as their default; "4" and
        // "0" for TestWords both give 3.
        QTest::newRow("TestWords 4") << "TestWords"
                                     << "4" << 3;
        QTest::newRow("TestWords 0") << "TestWords"
                                     << "0" << 3;
        QTest::newRow("TestWords 2") << "TestWords"
                                     << "2" << 2;
        QTest::newRow("ShowPronounce 0") << "ShowPronounce"
                                         << "0" << 1;
        QTest::newRow("ShowPronounce 3") << "ShowPronounce"
                                         << "3" << 3;
        QTest::newRow("WhichWords 3") << "WhichWords"
                                      << "3" << 2;
        QTest::newRow("WhichWords 1") << "WhichWords"
                                      << "1" << 1;
        QTest::newRow("OnTop 2") << "OnTop"
                                 << "2" << 1;
        QTest::newRow("OnTop 0") << "OnTop"
                                 << "0" << 0;
        QTest::newRow("DesiredRetention 50") << "DesiredRetention"
                                             << "50" << 70;
        QTest::newRow("DesiredRetention 100") << "DesiredRetention"
                                              << "100" << 99;
        QTest::newRow("LearnedAfter 0") << "LearnedAfter"
                                        << "0" << 5;
        QTest::newRow("LearnedAfter 500") << "LearnedAfter"
                                          << "500" << 99;
        QTest::newRow("MemoryOrder 2") << "MemoryOrder"
                                       << "2" << 0;
        QTest::newRow("SetFocus -1") << "SetFocus"
                                     << "-1" << 1;
        QTest::newRow("SetFocus 0") << "SetFocus"
                                    << "0" << 0;
        QTest::newRow("Height 0") << "Height"
                                  << "0" << 2400;
        QTest::newRow("Width -7440") << "Width"
                                     << "-7440" << 7440;
        QTest::newRow("Startup 7") << "Startup"
                                   << "7" << 1;
        QTest::newRow("Startup 0") << "Startup"
                                   << "0" << 0;
    }
    void rangesOfTheOptionsDialog()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, read);
        SettingsStore store(
            storeWith(QStringLiteral("range-%1.conf").arg(m_rows++), {{key, stored}}));
        // readBack gives text, so Startup, read through its own accessor, is checked the same way
        // as the other keys.
        QCOMPARE(readBack(store, key), QString::number(read));
    }

    // A folder or a named pipe where the file belongs: reading must not
    // wait for a writer, and nothing is written through it.
    void nonRegularFileGivesDefaultsAndStaysUntouched_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("named pipe") << true;
        QTest::newRow("folder") << false;
    }
    void nonRegularFileGivesDefaultsAndStaysUntouched()
    {
        QFETCH(bool, pipe);
        // The bool becomes 1 or 0 in the name, so the two rows use different paths.
        const QString path = file(QStringLiteral("odd-%1.conf").arg(pipe));
        int reader = -1;
        if (pipe) {
            // Mode 0600 makes a pipe only the owner can open.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            // Held open so that a write through the pipe would not block but
            // land in it, where it is seen.
            reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(reader >= 0);
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        {
            // The store must log this warning; QTest fails the test if an expected message does
            // not arrive.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("is not a regular file")));
            SettingsStore store(path);
            const auto v = store.readAtStartup(QStringLiteral("/default/Dict.vdb"));
            QCOMPARE(v.databaseName, QStringLiteral("/default/Dict.vdb"));
            QCOMPARE(v.settings.SecTimes, 24);
            QCOMPARE(store.readFind(), 101);
            SettingsRecord s;
            s.TableName = QStringLiteral("Changed");
            // Both write paths are exercised, and neither may reach through the pipe or into the
            // folder.
            store.writeAtExit(s, QStringLiteral("/x.vdb"), 2400, 7440);
            store.writeFind(102);
        }
        const QFileInfo info(path);
        if (pipe) {
            char byte;
            // On a non-blocking FIFO, a read of 0 means no writer is open and nothing was written;
            // data left by the store would make it return 1.
            QCOMPARE(::read(reader, &byte, 1), 0); // no writer ever, nothing in it
            ::close(reader);
            struct stat st
            {
            };
            // lstat, not stat, so a symlink put in its place would be seen as such instead of
            // being followed.
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
        } else {
            QVERIFY(info.isDir());
            // Hidden entries are listed too, so a temporary file left in the folder would also
            // fail the check.
            QVERIFY(QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        }
        // The pipe row runs first. The second row therefore sees the pipe's leftover as well as
        // its own folder, and no other "odd-" entry may appear; QDir::System is needed to list the
        // FIFO.
        QCOMPARE(QDir(m_dir.path())
                     .entryList({QStringLiteral("odd-*")}, QDir::AllEntries | QDir::System)
                     .size(),
                 pipe ? 1 : 2);
    }

    // A write that fails half-way (here: the file size limit of the
    // process, which holds even for root) leaves the old file as it was.
    void failedWriteKeepsTheOldFile()
    {
        // The old file holds three values; all of them are checked again after the failed write.
        const QString path =
            storeWith(QStringLiteral("limit.conf"), {{"DatabaseName", "/home/u/Words.vdb"},
                                                     {"TableName", "English"},
                                                     {"Language", "2000"}});
        const QByteArray before = readAll(path);
        QVERIFY(!before.isEmpty());
        {
            SettingsStore store(path);
            SettingsRecord s;
            // A 2000-character name makes the new content larger than the old file, so writing it
            // must cross the limit set below.
            s.TableName = QString(2000, u'x');
            rlimit old{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
            rlimit small = old;
            // Limits the file size to the old file's length, so any write past that many bytes
            // fails.
            small.rlim_cur = rlim_t(before.size());
            // By default SIGXFSZ ends the process; ignoring it turns the oversize write into an
            // error return instead.
            const auto previous = std::signal(SIGXFSZ, SIG_IGN);
            // Two matching warnings are expected within this block, and the test fails if either
            // is missing.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("File too large")));
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("File too large")));
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            store.writeAtExit(s, QStringLiteral("/elsewhere/Other.vdb"), 3000, 8000);
            const bool written = store.sync();
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, previous);
            // sync must report the failure.
            QVERIFY(!written);
            QCOMPARE(readAll(path), before);
            const auto v = SettingsStore(path).readAtStartup({});
            QCOMPARE(v.databaseName, QStringLiteral("/home/u/Words.vdb"));
            QCOMPARE(v.settings.Language, 2000);
            // No temporary file is left beside it.
            QCOMPARE(
                QDir(m_dir.path()).entryList({QStringLiteral("limit.conf*")}, QDir::Files).size(),
                1);
        }
        // The values still pending are written once writing works again.
        const auto v = SettingsStore(path).readAtStartup({});
        // The store that failed was destroyed after the limit was lifted, and the new values must
        // have reached the file by now.
        QCOMPARE(v.databaseName, QStringLiteral("/elsewhere/Other.vdb"));
        QCOMPARE(v.settings.TableName, QString(2000, u'x'));
        QCOMPARE(v.settings.Language, 2000);
    }

    // A full disk where the settings live: the file afterwards is the old
    // one or the complete new one, never an empty or cut one.
    void fullDiskKeepsACompleteFile_data()
    {
        QTest::addColumn<int>("freeBlocks");
        QTest::newRow("no free block") << 0;
        QTest::newRow("one free block") << 1;
    }
    void fullDiskKeepsACompleteFile()
    {
        QFETCH(int, freeBlocks);
        // Mounting needs root, so the test is skipped without it, not failed.
        if (::geteuid() != 0)
            QSKIP("mounting a small tmpfs needs root");
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        const QByteArray where = QFile::encodeName(mountPoint.path());
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint.path()});
        if (!mount.waitForFinished() || mount.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") +
                             QString::fromLocal8Bit(mount.readAllStandardError())));
        // Declared after mountPoint, so it is destroyed first: the unmount happens before the
        // folder is removed, even when a check returns early.
        const auto unmount =
            qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mountPoint.path()}); });
        const QString path = mountPoint.filePath(QStringLiteral("Verbarium.conf"));
        {
            // The complete "old" file is written before the disk is filled.
            SettingsStore first(path);
            SettingsRecord s;
            s.TableName = QStringLiteral("English");
            first.writeAtExit(s, QStringLiteral("/home/u/Words.vdb"), 2400, 7440);
        }
        struct statvfs fs
        {
        };
        QCOMPARE(::statvfs(where.constData(), &fs), 0);
        // More than freeBlocks must be free at this point, or the loop below could not leave
        // exactly freeBlocks.
        QVERIFY(fs.f_bavail > fsblkcnt_t(freeBlocks));
        {
            QFile filler(mountPoint.filePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(fs.f_bsize, '\0');
            // Writes f_bavail minus freeBlocks blocks of zeros; with 10 blocks available and one
            // to keep, 9 are written.
            for (fsblkcnt_t i = 0; i + freeBlocks < fs.f_bavail; ++i)
                QCOMPARE(filler.write(block), qint64(block.size()));
            QVERIFY(filler.flush());
        }
        QCOMPARE(::statvfs(where.constData(), &fs), 0);
        // Confirms the filesystem now has exactly the intended free space before the second write.
        QCOMPARE(int(fs.f_bavail), freeBlocks);
        {
            SettingsStore store(path);
            SettingsRecord s;
            s.TableName = QStringLiteral("German");
            store.writeAtExit(s, QStringLiteral("/home/u/Other.vdb"), 3000, 8000);
        }
        const auto v = SettingsStore(path).readAtStartup(QStringLiteral("/default.vdb"));
        // Every field must match one whole version; a mix or an empty file counts as a failure.
        const bool old = v.databaseName == QLatin1String("/home/u/Words.vdb") &&
                         v.settings.TableName == QLatin1String("English") && v.height == 2400;
        const bool fresh = v.databaseName == QLatin1String("/home/u/Other.vdb") &&
                           v.settings.TableName == QLatin1String("German") && v.height == 3000;
        // On failure, the file's contents are printed to show what was left.
        QVERIFY2(old || fresh, qPrintable(QString::fromUtf8(readAll(path))));
    }

    // Texts the store writes read back the same through QSettings, and texts
    // QSettings wrote (earlier builds) read back the same through the store.
    void textsRoundTrip_data()
    {
        // Each value targets INI escaping: separators, quotes, backslashes, control characters,
        // non-BMP characters, long text, and a leading @, which QSettings treats specially.
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "General";
        QTest::newRow("Cyrillic and brackets") << QStringLiteral("Дом [1]");
        QTest::newRow("comma") << "a,b";
        QTest::newRow("semicolon") << "x; y";
        QTest::newRow("equals") << "k=v";
        QTest::newRow("spaces around") << "  both  ";
        QTest::newRow("quotes") << "say \"hi\"";
        QTest::newRow("backslashes") << "C:\\\\path\\";
        QTest::newRow("at") << "@home";
        QTest::newRow("double at") << "@@x";
        QTest::newRow("typed look-alike") << "@Variant(1)";
        QTest::newRow("controls") << "tab\there\nnew\x01"
                                     "a\x7f";
        QTest::newRow("wide") << QStringLiteral("日本語 😀");
        QTest::newRow("100 kB") << QString(100 * 1024, u'w');
        QTest::newRow("path") << "/home/u/My Words.vdb";
    }
    void textsRoundTrip()
    {
        QFETCH(QString, value);
        // The counter keeps the two files of each row distinct from every other row's files.
        const QString ours = file(QStringLiteral("ours-%1.conf").arg(m_rows++));
        {
            SettingsStore store(ours);
            store.writeText(QStringLiteral("TableName"), value);
            QVERIFY(store.sync());
        }
        QSettings theirs(ours, QSettings::IniFormat);
        // The store's own file must read back the same through QSettings.
        QCOMPARE(theirs.value(QStringLiteral("Settings/TableName")).toString(), value);
        QCOMPARE(SettingsStore(ours).readText(QStringLiteral("TableName"), {}), value);

        // The reverse direction: text written by QSettings must read back the same through the
        // store.
        const QString qt =
            storeWith(QStringLiteral("qt-%1.conf").arg(m_rows++), {{"TableName", value}});
        QCOMPARE(SettingsStore(qt).readText(QStringLiteral("TableName"), {}), value);
    }

    // Writing changes our keys and nothing else: other groups, other keys,
    // typed values and comments stay as they were.
    void writingKeepsEverythingElse()
    {
        const QString path = file(QStringLiteral("mixed.conf"));
        {
            QSettings raw(path, QSettings::IniFormat);
            // Typed values such as a QRect and a list are stored in QSettings' own encoding and
            // must come back unchanged.
            raw.setValue("Other/rect", QRect(1, 2, 3, 4));
            raw.setValue("Other/list", QStringList{"a", "b"});
            raw.setValue("topLevel", "kept");
            raw.setValue("Settings/Language", "2000");
            raw.setValue("Settings/TableName", "Old");
            raw.setValue("Settings/Custom", "x, y");
        }
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            // A second [Settings] group is appended with a later TableName; the store is expected
            // to report that later value.
            f.write("; a comment\n[Settings]\nTableName=Duplicate\n");
        }
        SettingsStore store(path);
        QCOMPARE(store.readText("TableName", {}), QStringLiteral("Duplicate"));
        SettingsRecord s;
        s.TableName = QStringLiteral("New, with comma");
        store.writeAtExit(s, QStringLiteral("/d.vdb"), 2400, 7440);
        // The comment line must still be in the raw bytes after the write.
        QVERIFY(readAll(path).contains("; a comment"));
        QSettings raw(path, QSettings::IniFormat);
        QCOMPARE(raw.value("Other/rect").toRect(), QRect(1, 2, 3, 4));
        QCOMPARE(raw.value("Other/list").toStringList(), (QStringList{"a", "b"}));
        QCOMPARE(raw.value("topLevel").toString(), QStringLiteral("kept"));
        QCOMPARE(raw.value("Settings/Language").toString(), QStringLiteral("2000"));
        QCOMPARE(raw.value("Settings/Custom").toString(), QStringLiteral("x, y"));
        // The written text holds a comma, which must not turn the value into a list.
        QCOMPARE(raw.value("Settings/TableName").toString(), QStringLiteral("New, with comma"));
        QCOMPARE(raw.value("Settings/DatabaseName").toString(), QStringLiteral("/d.vdb"));
        QCOMPARE(SettingsStore(path).readText("TableName", {}), QStringLiteral("New, with comma"));
    }

    // A damaged file whose open quote would swallow added lines is
    // rewritten with the group alone, so the values still arrive.
    void damagedFileStillTakesTheValues()
    {
        // The quote after TableName is never closed.
        const QString path = rawStore("[Settings]\nLanguage=0\nTableName=\"open\n");
        // The store must warn that it could not update the damaged file in place.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("updated in place")));
        SettingsStore store(path);
        store.writeNumber(QStringLiteral("Height"), 3333);
        QVERIFY(store.sync());
        QSettings raw(path, QSettings::IniFormat);
        QCOMPARE(raw.value("Settings/Height").toString(), QStringLiteral("3333"));
        // Language, which sat before the damaged line, must still be in the rewritten file.
        QCOMPARE(raw.value("Settings/Language").toString(), QStringLiteral("0"));
    }

    void userFileIsWhereQSettingsKeepsIt()
    {
        // Both sides are computed in the same process, so they agree whatever location mode main
        // chose.
        QCOMPARE(SettingsStore::userFile(),
                 QSettings(QStringLiteral("Verbarium"), QStringLiteral("Verbarium")).fileName());
    }

    void unwritableStoreIsSkipped()
    {
        const QString folder = file(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        // Read and search rights only, so creating a file inside should fail for a normal user.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // Root ignores the missing write right, so the check cannot be made then.
        if (QFileInfo(folder).isWritable())
            QSKIP("running with permissions that ignore a read-only folder");
        SettingsStore store(folder + QStringLiteral("/Verbarium.conf"));
        SettingsRecord s;
        store.writeAtExit(s, QStringLiteral("/x.vdb"), 2400, 7440);
        store.writeFind(102);
        // Neither write may create the file.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/Verbarium.conf")));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

int main(int argc, char** argv)
{
    // Turned on before the application object and before any test runs, so standard paths point at
    // test locations and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings.moc"
