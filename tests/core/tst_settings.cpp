#include "core/AppSettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString storeWith(const QString& name, const QList<QPair<QString, QString>>& values)
    {
        const QString path = file(name);
        QSettings raw(path, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            raw.setValue(QStringLiteral("Settings/") + key, value);
        raw.sync();
        return path;
    }

private Q_SLOTS:
    void missingStoreGivesDefaults()
    {
        SettingsStore store(file(QStringLiteral("none.conf")));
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
        QCOMPARE(store.readFind(), 101);
        QCOMPARE(store.readStartup(), 1);
    }

    void storedValuesAreRead()
    {
        SettingsStore store(storeWith(QStringLiteral("values.conf"),
                                      {{"Height", "3100"},
                                       {"SecTimes", "1"},
                                       {"TableName", QStringLiteral("Дом [1]")},
                                       {"Language", "2000"},
                                       {"WhichWords", "0"},
                                       {"OnTop", "0"},
                                       {"DatabaseName", "/home/u/My Words.vdb"}}));
        const auto v = store.readAtStartup(QString());
        QCOMPARE(v.height, 3100);
        QCOMPARE(v.settings.SecTimes, 1);
        QCOMPARE(v.settings.TableName, QStringLiteral("Дом [1]"));
        QCOMPARE(v.settings.Language, 2000);
        QCOMPARE(v.settings.WhichWords, 0);
        QCOMPARE(v.settings.OnTop, 0);
        QCOMPARE(v.databaseName, QStringLiteral("/home/u/My Words.vdb"));
    }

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
        SettingsStore store(storeWith(QStringLiteral("awc-%1.conf").arg(QTest::currentDataTag()),
                                      {{"AfterWordsCount", stored}}));
        QCOMPARE(store.readAtStartup(QString()).settings.AfterWordsCount, read);
    }

    // A value that is not a whole number of the key's type reads as the
    // key's default.
    void malformedNumbersReadAsDefault_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("text") << "SecTimes" << "soon";
        QTest::newRow("fraction") << "SecTimes" << "2.5";
        QTest::newRow("empty") << "Height" << "";
        QTest::newRow("beyond 16 bits") << "WordsCount" << "70000";
        QTest::newRow("negative byte") << "OnTop" << "-1";
        QTest::newRow("byte overflow") << "SoundEffects" << "256";
        QTest::newRow("hex") << "Width" << "0x10";
    }
    void malformedNumbersReadAsDefault()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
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
        QCOMPARE(int(store.readFind()), read);
    }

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

    void unwritableStoreIsSkipped()
    {
        const QString folder = file(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(folder).isWritable())
            QSKIP("running with permissions that ignore a read-only folder");
        SettingsStore store(folder + QStringLiteral("/Verbarium.conf"));
        SettingsRecord s;
        store.writeAtExit(s, QStringLiteral("/x.vdb"), 2400, 7440);
        store.writeFind(102);
        QVERIFY(!QFile::exists(folder + QStringLiteral("/Verbarium.conf")));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
