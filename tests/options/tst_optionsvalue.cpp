// The options value from tables: how the Timer page shows an interval, the
// seconds wrap, and what OK corrects, stores and leaves alone.
#include "core/AppSettings.h"
#include "options/OptionsValue.h"
#include "tests/fakes/FakeAutostart.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A settings file in a scratch folder, read back the way the program reads it.
struct StoreFixture
{
    // Members are built in declaration order: the folder must exist before the file path is taken
    // from it, and the store opens that path, so reordering these three would use an unbuilt
    // folder.
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Verbarium.conf"));
    SettingsStore store{file};
    // Starts as a default record; apply() overwrites it with each OK's outcome, so later checks
    // and any further apply see the corrected values.
    SettingsRecord settings;
    FakeAutostart autostart;

    // Reads one key of the Settings group through a fresh QSettings on the same file, so it sees
    // only what reached disk. A key never written comes back as an empty string, which the tables
    // read as "not stored".
    QString stored(const QString& key) const
    {
        QSettings ini(file, QSettings::IniFormat);
        return ini.value(QStringLiteral("Settings/") + key).toString();
    }

    // Stands for pressing OK. startupPresent says whether the log-on entry was there as the dialog
    // opened, which lets applyOptions tell a changed startup box from an unchanged one. The fixed
    // executable path is what the fake records in its create call.
    OptionsApplied apply(OptionsValue& value, bool startupPresent = false)
    {
        StartupEntry entry{autostart, QStringLiteral("/opt/verbarium/bin/verbarium"),
                           startupPresent};
        const OptionsApplied applied = applyOptions(value, settings, store, entry);
        settings = applied.settings;
        return applied;
    }
};

} // namespace

class TestOptionsValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Intervals count steps of ten seconds. 7 steps are 70 s, shown as 1 min 10 s, and 365 steps
    // are 3650 s, 60 min 50 s, the largest the page shows. 370 steps would be 61 min 40 s, past
    // the minutes' range, so the page shows only the 40 s, with 0 minutes.
    void intervalShown_data()
    {
        QTest::addColumn<int>("secTimes");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::newRow("24 = 4 min") << 24 << 4 << 0;
        QTest::newRow("7 = 1 min 10 s") << 7 << 1 << 10;
        QTest::newRow("1 = 10 s") << 1 << 0 << 10;
        QTest::newRow("365 = 60 min 50 s") << 365 << 60 << 50;
        QTest::newRow("beyond the minutes: seconds only") << 370 << 0 << 40;
    }
    void intervalShown()
    {
        QFETCH(int, secTimes);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QCOMPARE(PopupInterval::fromSecTimes(secTimes), (PopupInterval{minutes, seconds}));
    }

    // secondsBar is the seconds box after one step of ten, so 60 and -10 lie one step outside
    // 0..50. Up from 3 min 50 s gives 4 min 0 s, down from 4 min 0 s gives 3 min 50 s, and at the
    // ends, 0/0 and 60/50, the value does not move.
    void secondsWrap_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("secondsBar");
        QTest::addColumn<int>("wantMinutes");
        QTest::addColumn<int>("wantSeconds");
        QTest::newRow("50 up: next minute") << 3 << 60 << 4 << 0;
        QTest::newRow("0 down: previous minute") << 4 << -10 << 3 << 50;
        QTest::newRow("0 min 0 s down stays") << 0 << -10 << 0 << 0;
        QTest::newRow("60 min 50 s up stays") << 60 << 60 << 60 << 50;
        QTest::newRow("inside the range") << 5 << 30 << 5 << 30;
    }
    void secondsWrap()
    {
        QFETCH(int, minutes);
        QFETCH(int, secondsBar);
        QFETCH(int, wantMinutes);
        QFETCH(int, wantSeconds);
        QCOMPARE(PopupInterval::afterSecondsStep(minutes, secondsBar),
                 (PopupInterval{wantMinutes, wantSeconds}));
    }

    void openingValue()
    {
        SettingsRecord settings;
        settings.WordsCount = 120;
        settings.SecTimes = 7;
        settings.TestWords = 2;
        settings.ShowPronounce = 3;
        settings.HideToSysTray = 0;
        // settingsAtOpening lowers the count from 120 to 95 before the dialog's value is built
        // from the record.
        settings = settingsAtOpening(settings);
        // true is the log-on entry's presence, and it alone sets the startup box here.
        const OptionsValue v = OptionsValue::fromSettings(settings, true);
        // Lowered in the settings themselves: it stays 95 whatever the dialog's end.
        QCOMPARE(settings.WordsCount, qint16(95));
        QCOMPARE(v.wordsCount, QStringLiteral("95"));
        QCOMPARE(v.minutes, QStringLiteral("1"));
        QCOMPARE(v.seconds, QStringLiteral("10"));
        // TestWords 2 ticks only the translation test, and ShowPronounce 3 ticks both show boxes.
        QVERIFY(!v.testOriginal && v.testTranslation);
        QVERIFY(v.showOriginal && v.showTranslation);
        QVERIFY(!v.hideToSysTray);
        QVERIFY(v.startup);
    }

    // minutes and seconds are the box texts, secTimes the expected interval in ten-second steps,
    // and shown* the box texts after OK. 3 min 45 s is 225 s, 22.5 steps, kept as 22. 75/55 is out
    // of range and becomes the 365 maximum, 60/50. Empty minutes count as 60, so 60/0 is 360. Text
    // that is no number gives the maximum. Negative minutes count as 0, so 0/20 is 2 steps. 0/5 is
    // 5 s, under one step, so it comes to zero and raises the question while the boxes keep 0 and
    // 5.
    void interval_data()
    {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("secTimes"); // 0: the zero-interval question
        QTest::addColumn<QString>("shownMinutes");
        QTest::addColumn<QString>("shownSeconds");
        QTest::newRow("75/55 corrected to 60/50") << "75"
                                                  << "55" << 365 << "60"
                                                  << "50";
        QTest::newRow("60/50") << "60"
                               << "50" << 365 << "60"
                               << "50";
        QTest::newRow("3/45: 22") << "3"
                                  << "45" << 22 << "3"
                                  << "45";
        QTest::newRow("empty minutes: 60") << ""
                                           << "0" << 360 << "60"
                                           << "0";
        QTest::newRow("no number: the maximum") << "x"
                                                << "y" << 365 << "60"
                                                << "50";
        QTest::newRow("negative: 0") << "-5"
                                     << "20" << 2 << "0"
                                     << "20";
        QTest::newRow("0/0") << "0"
                             << "0" << 0 << "0"
                             << "0";
        QTest::newRow("0/5 is below one step") << "0"
                                               << "5" << 0 << "0"
                                               << "5";
    }
    void interval()
    {
        QFETCH(QString, minutes);
        QFETCH(QString, seconds);
        QFETCH(int, secTimes);
        QFETCH(QString, shownMinutes);
        QFETCH(QString, shownSeconds);
        StoreFixture f;
        // A known starting interval, so the zero rows can show it survives.
        f.settings.SecTimes = 24;
        OptionsValue v = OptionsValue::fromSettings(f.settings, false);
        v.minutes = minutes;
        v.seconds = seconds;
        // The dialog opened with the box clear and no entry, so the startup part makes no call
        // here.
        const OptionsApplied applied = f.apply(v);
        QCOMPARE(applied.intervalZero, secTimes == 0);
        // Zero keeps the interval for when testing is switched on again.
        QCOMPARE(f.settings.SecTimes, secTimes == 0 ? 24 : secTimes);
        // On the zero question the key is not written at all, so stored() reads an empty string.
        QCOMPARE(f.stored(QStringLiteral("SecTimes")),
                 secTimes == 0 ? QString() : QString::number(secTimes));
        // Away from zero the boxes are rewritten with the corrected values, so 75/55 comes back as
        // 60/50.
        QCOMPARE(v.minutes, shownMinutes);
        QCOMPARE(v.seconds, shownSeconds);
        // The rest is stored either way.
        QCOMPARE(f.stored(QStringLiteral("MSecBeforeNext")), QStringLiteral("1000"));
    }

    // Both waits are kept to 100..9900 ms: 50 rises to 100 and 9999 falls to 9900. Text that is no
    // number, empty included, leaves the earlier 1300 in place.
    void waits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("50 is raised to 100") << "50" << 100;
        QTest::newRow("9999 is lowered to 9900") << "9999" << 9900;
        QTest::newRow("inside") << "2500" << 2500;
        QTest::newRow("no number keeps the value") << "abc" << 1300;
        QTest::newRow("empty keeps the value") << "" << 1300;
    }
    void waits()
    {
        QFETCH(QString, typed);
        QFETCH(int, kept);
        StoreFixture f;
        f.settings.MSecBeforeAnswer = 1300;
        f.settings.MSecBeforeNext = 1300;
        OptionsValue v = OptionsValue::fromSettings(f.settings, false);
        // Both waits get the same text, so one table checks both clamps.
        v.msecBeforeAnswer = typed;
        v.msecBeforeNext = typed;
        f.apply(v);
        QCOMPARE(f.settings.MSecBeforeAnswer, kept);
        QCOMPARE(f.settings.MSecBeforeNext, kept);
        QCOMPARE(f.stored(QStringLiteral("MSecBeforeAnswer")), QString::number(kept));
        QCOMPARE(f.stored(QStringLiteral("MSecBeforeNext")), QString::number(kept));
        // The box text is rewritten to the kept value, so "abc" reads "1300" after OK.
        QCOMPARE(v.msecBeforeAnswer, QString::number(kept));
    }

    // The count is kept to 5..95, so -3 becomes 5 and 120 becomes 95. Typing 0 turns the rule off
    // (flag 0) and leaves the old 8 unwritten. Text that is no number keeps the box on but also
    // leaves 8 unwritten. A cleared box still stores the typed 7.
    void checkedWords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("box");
        QTest::addColumn<int>("setFocus");
        QTest::addColumn<int>("afterWordsCount");
        QTest::addColumn<QString>("storedCount"); // empty: not written
        QTest::newRow("-3 becomes 5") << "-3" << true << 1 << 5 << "5";
        QTest::newRow("0 turns the rule off") << "0" << true << 0 << 8 << "";
        QTest::newRow("120 becomes 95") << "120" << true << 1 << 95 << "95";
        QTest::newRow("box cleared") << "7" << false << 0 << 7 << "7";
        QTest::newRow("no number keeps the count") << "x" << true << 1 << 8 << "";
    }
    void checkedWords()
    {
        QFETCH(QString, typed);
        QFETCH(bool, box);
        QFETCH(int, setFocus);
        QFETCH(int, afterWordsCount);
        QFETCH(QString, storedCount);
        StoreFixture f;
        // The count that rows without a usable number must leave in place.
        f.settings.AfterWordsCount = 8;
        OptionsValue v = OptionsValue::fromSettings(f.settings, false);
        v.afterWordsCount = typed;
        v.setFocus = box;
        f.apply(v);
        QCOMPARE(f.settings.SetFocus, qint16(setFocus));
        QCOMPARE(f.settings.AfterWordsCount, qint16(afterWordsCount));
        QCOMPARE(f.stored(QStringLiteral("SetFocus")), QString::number(setFocus));
        QCOMPARE(f.stored(QStringLiteral("AfterWordsCount")), storedCount);
    }

    void pagesStored()
    {
        StoreFixture f;
        OptionsValue v = OptionsValue::fromSettings(f.settings, false);
        v.testOriginal = false;
        v.showTranslation = true;
        v.randomOrder = false;
        v.considerWordLength = false;
        v.soundEffects = false;
        v.singleClick = false;
        v.hideToSysTray = false;
        v.speakAfterCheck = true;
        v.whichWords = 1;
        v.wordsCount = QStringLiteral("35");
        f.apply(v);
        // Cleared flags read 0 and ticked ones 1. TestWords is 2 with only the original test
        // cleared, and ShowPronounce is 3 with both shown. The interval comes from the untouched
        // record as 24. WhichWords and WordsCount stay empty because OK leaves them to the exit.
        // Startup stays empty because its box kept its opening state.
        const QList<std::pair<const char*, const char*>> expected = {
            {"TestWords", "2"},    {"ShowPronounce", "3"},      {"RandomOrder", "0"},
            {"SetFocus", "1"},     {"ConsiderWordLength", "0"}, {"SoundEffects", "0"},
            {"SingleClick", "0"},  {"HideToSysTray", "0"},      {"SecTimes", "24"},
            {"WhichWords", ""},    {"WordsCount", ""},          {"Startup", ""},
            {"SpeakOnPopup", "0"}, {"SpeakAfterCheck", "1"},    {"SpeakInSlideShow", "0"},
        };
        for (const auto& [key, value] : expected)
            QCOMPARE(f.stored(QString::fromLatin1(key)), QString::fromLatin1(value));
        // The word set's settings change in the record; the exit stores them.
        QCOMPARE(f.settings.WhichWords, qint16(1));
        QCOMPARE(f.settings.WordsCount, qint16(35));
    }

    // The learning memory's boxes: flags as ticked, numbers kept to their
    // range, text that is no number keeps what was stored.
    void learningMemoryStored_data()
    {
        // Retention is kept to 70..99 and learnedAfter to 1..99: 50 rises to 70, 0 to 1, and 100
        // and 250 fall to 99. Text that is no number, or empty, leaves the record's starting 90
        // and 5.
        QTest::addColumn<QString>("retention");
        QTest::addColumn<QString>("learnedAfter");
        QTest::addColumn<QString>("keptRetention");
        QTest::addColumn<QString>("keptLearnedAfter");
        QTest::newRow("inside") << "85"
                                << "7"
                                << "85"
                                << "7";
        QTest::newRow("below") << "50"
                               << "0"
                               << "70"
                               << "1";
        QTest::newRow("above") << "100"
                               << "250"
                               << "99"
                               << "99";
        QTest::newRow("no number") << "x"
                                   << ""
                                   << "90"
                                   << "5";
    }
    void learningMemoryStored()
    {
        QFETCH(QString, retention);
        QFETCH(QString, learnedAfter);
        StoreFixture f;
        OptionsValue v = OptionsValue::fromSettings(f.settings, false);
        // A fresh record has these flags cleared, so reading 1 afterwards proves OK wrote the
        // ticks.
        QVERIFY(!v.keepHistory && !v.memoryOrder && !v.moveLearned);
        v.keepHistory = true;
        v.memoryOrder = true;
        v.moveLearned = true;
        v.desiredRetention = retention;
        v.learnedAfter = learnedAfter;
        f.apply(v);
        // QTEST compares with the named column of the current row, so box text, record and file
        // must all agree on the kept value.
        QTEST(v.desiredRetention, "keptRetention");
        QTEST(v.learnedAfter, "keptLearnedAfter");
        QTEST(QString::number(f.settings.DesiredRetention), "keptRetention");
        QTEST(f.stored(QStringLiteral("DesiredRetention")), "keptRetention");
        QTEST(f.stored(QStringLiteral("LearnedAfter")), "keptLearnedAfter");
        for (const char* key : {"KeepHistory", "MemoryOrder", "MoveLearned"})
            QCOMPARE(f.stored(QString::fromLatin1(key)), QStringLiteral("1"));
        QCOMPARE(f.settings.MemoryOrder, quint8(1));
    }

    void startupEntry_data()
    {
        QTest::addColumn<bool>("shown");   // the box as the dialog opened
        QTest::addColumn<bool>("ticked");  // the box at OK
        QTest::addColumn<bool>("failing"); // the entry cannot be written or removed
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("present");
        // The fake records each call as text, and create carries the executable path given by
        // StoreFixture::apply.
        const QString create = QStringLiteral("create /opt/verbarium/bin/verbarium");
        // An unchanged box makes no call and leaves Startup unwritten. A change calls the fake
        // once, and 1 is stored only when creation succeeds. A failed write stores 0 and clears
        // the box. Clearing the box always stores 0, even when the removal fails.
        QTest::newRow("unchanged ticked") << true << true << false << QStringList() << "" << true;
        QTest::newRow("unchanged clear") << false << false << false << QStringList() << "" << false;
        QTest::newRow("ticked: written")
            << false << true << false << QStringList{create} << "1" << true;
        QTest::newRow("write fails: stored 0")
            << false << true << true << QStringList{create} << "0" << false;
        QTest::newRow("cleared: removed")
            << true << false << false << QStringList{QStringLiteral("remove")} << "0" << false;
        QTest::newRow("removal fails: still 0")
            << true << false << true << QStringList{QStringLiteral("remove")} << "0" << false;
    }
    void startupEntry()
    {
        QFETCH(bool, shown);
        QFETCH(bool, ticked);
        QFETCH(bool, failing);
        QFETCH(QStringList, calls);
        QFETCH(QString, stored);
        QFETCH(bool, present);
        StoreFixture f;
        f.autostart.present = shown;
        f.autostart.failCreate = failing;
        f.autostart.failRemove = failing;
        OptionsValue v = OptionsValue::fromSettings(f.settings, shown);
        v.startup = ticked;
        // Failing rows expect one warning mentioning the log-on entry; ignoreMessage keeps it out
        // of the log and fails the test if it never comes.
        if (failing)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("log-on entry")));
        // shown serves twice: as the box's opening state in fromSettings above and as the entry's
        // presence at opening here.
        f.apply(v, shown);
        QCOMPARE(f.autostart.calls, calls);
        QCOMPARE(f.stored(QStringLiteral("Startup")), stored);
        // After OK the box shows whether the entry is actually there.
        QCOMPARE(v.startup, present);
    }

    // The box is ticked only when Startup is 1 and the entry exists. An entry with Startup 0 is
    // treated as not the program's own.
    void startupShownOnlyWithItsEntry_data()
    {
        QTest::addColumn<int>("startup");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("shown");
        QTest::newRow("set, entry there") << 1 << true << true;
        QTest::newRow("set, entry deleted by hand") << 1 << false << false;
        QTest::newRow("entry made by someone else") << 0 << true << false;
    }
    void startupShownOnlyWithItsEntry()
    {
        QFETCH(int, startup);
        QFETCH(bool, entry);
        QFETCH(bool, shown);
        StoreFixture f;
        // sync pushes the number to the file and a second store reads it back, so the check goes
        // through what is on disk.
        f.store.writeNumber(QStringLiteral("Startup"), startup);
        f.store.sync();
        const SettingsStore reread(f.file);
        f.autostart.present = entry;
        QCOMPARE(startupEntryPresent(reread, f.autostart), shown);
    }
};

QTEST_MAIN(TestOptionsValue)
#include "tst_optionsvalue.moc"
