// The learning memory as the window uses it: answers recorded at Check
// while an option of the memory is on, nothing recorded with all of them
// off, a dictionary that refuses the record leaving the learner undisturbed.
#include "tests/gui/GuiFixture.h"

#include "store/Connection.h"
#include "store/Database.h"
#include "store/SqlStatement.h"
#include "testing/LearningMemory.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// A window loaded and hidden in the tray on a dictionary whose "General"
// holds the "original=translation" words (or "Table:original=translation");
// the translation is typed.
struct MemoryFixture : GuiFixture
{
    explicit MemoryFixture(const QStringList& words, const Presets& settings = {},
                           const std::function<void(const QString&)>& beforeStart = {})
    {
        QStringList entries;
        for (const QString& word : words)
            entries << (word.contains(u':') ? word : QStringLiteral("General:") + word);
        const QString path = makeDictionary(QStringLiteral("Dict.vdb"), {}, entries);
        preset(QStringLiteral("Language"), 1000);
        preset(QStringLiteral("DatabaseName"), path);
        preset(QStringLiteral("TableName"), QStringLiteral("General"));
        preset(QStringLiteral("SecTimes"), 1);
        preset(QStringLiteral("TestWords"), 2);
        preset(settings);
        if (beforeStart)
            beforeStart(path);
        start();
    }

    // The window up with a word, as the tray's "Show" does it.
    void show()
    {
        tray.click(TrayIcon::Activation::Trigger);
        QVERIFY(window().isVisible());
    }

    // Types `typed` into the shown answer box `seconds` after the question
    // and checks it; the word asked is returned.
    QString answer(const QString& typed, double seconds = 1.0)
    {
        const int box = field(10)->isHidden() ? 11 : 10;
        field(box)->setPlainText(typed);
        now += seconds;
        const QString asked = field(0)->toPlainText();
        button(QStringLiteral("cmdCheck"))->click();
        return asked;
    }

    void next() { button(QStringLiteral("cmdCheck"))->click(); }

    bool hasHistory() { return database().hasTable(QStringLiteral("answer_history")); }

    // "word_id side result duration_ms" of every recorded answer, in order.
    QStringList history()
    {
        QStringList rows;
        if (!hasHistory())
            return rows;
        SqlStatement s = database().connection().prepare(
            QStringLiteral("SELECT word_id, side, result, duration_ms FROM answer_history "
                           "ORDER BY id"));
        while (s.step())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(s.int64(0))
                        .arg(s.text(1), s.text(2))
                        .arg(s.int64(3));
        return rows;
    }

    // The ids of the marked words of "General", in order.
    QString marked()
    {
        SqlStatement s = database().connection().prepare(QStringLiteral(
            "SELECT group_concat(id) FROM (SELECT id FROM General WHERE test <> 0 ORDER BY id)"));
        return s.step() ? s.text(0) : QString();
    }

    qint64 scalar(const QString& sql)
    {
        SqlStatement s = database().connection().prepare(sql);
        return s.step() ? s.int64(0) : -1;
    }
};

const qint64 Day = 24 * 3600 * 1000LL;

// "w1=t1" .. "wN=tN".
QStringList numberedWords(int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("w%1=t%1").arg(i);
    return words;
}

// Right answers of words of "General" recorded `daysAgo` days ago, before
// the window opens the dictionary.
std::function<void(const QString&)> answeredBefore(const QList<qint64>& ids, int daysAgo)
{
    return [ids, daysAgo](const QString& path) {
        std::unique_ptr<Database> db = Database::open(path);
        AnswerRecorder recorder;
        const qint64 at = QDateTime::currentMSecsSinceEpoch() - daysAgo * Day;
        for (qint64 id : ids)
            QVERIFY(recorder.record(*db, {QStringLiteral("General"), id, AnswerSide::Translation,
                                          AnswerResult::Right, at, 1500}));
    };
}

// The statistics window, when one is shown.
QWidget* statisticsWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmStatistics") && top->isVisible())
            return top;
    return nullptr;
}

// Whether a label of the statistics window reads `text`.
bool statisticsSay(const QString& text)
{
    QWidget* window = statisticsWindow();
    if (!window)
        return false;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text().contains(text))
            return true;
    return false;
}

} // namespace

class TestLearningMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With every option of the memory off the dictionary is left as the
    // design keeps it; any of them records the answer.
    void answersRecordedWhenAnOptionIsOn_data()
    {
        QTest::addColumn<Presets>("presets");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("all off") << Presets{} << false;
        QTest::newRow("history") << Presets{{"KeepHistory", 1}} << true;
        QTest::newRow("by memory") << Presets{{"MemoryOrder", 1}} << true;
        QTest::newRow("learned words moved") << Presets{{"MoveLearned", 1}} << true;
    }
    void answersRecordedWhenAnOptionIsOn()
    {
        QFETCH(Presets, presets);
        QFETCH(bool, recorded);
        MemoryFixture f({QStringLiteral("house=Haus")}, presets);
        f.show();
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        f.answer(QStringLiteral("Haus"), 2.5);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(f.hasHistory(), recorded);
        if (!recorded)
            return;
        QCOMPARE(f.history(), QStringList{QStringLiteral("1 translation right 2500")});
        const qint64 at = f.scalar(QStringLiteral("SELECT answered_at FROM answer_history"));
        QVERIFY2(at >= before && at <= after, qPrintable(QString::number(at)));
        QCOMPARE(f.scalar(QStringLiteral("SELECT answers FROM answer_memory")), 1);
    }

    // Each verdict on each side, with the time from the question to Check.
    void eachVerdictRecorded_data()
    {
        QTest::addColumn<int>("testWords");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("row");
        QTest::newRow("translation right") << 2 << "Haus" << 1.25 << "1 translation right 1250";
        QTest::newRow("translation wrong") << 2 << "Hans" << 4.0 << "1 translation wrong 4000";
        QTest::newRow("translation empty") << 2 << "" << 0.0 << "1 translation empty 0";
        QTest::newRow("original right") << 1 << "house" << 3.0 << "1 original right 3000";
        QTest::newRow("original other case") << 1 << "House" << 0.5 << "1 original wrong 500";
    }
    void eachVerdictRecorded()
    {
        QFETCH(int, testWords);
        QFETCH(QString, typed);
        QFETCH(double, seconds);
        MemoryFixture f({QStringLiteral("house=Haus")},
                        {{"KeepHistory", 1}, {"TestWords", testWords}});
        f.show();
        f.answer(typed, seconds);
        QTEST(f.history().value(0), "row");
        QCOMPARE(f.history().size(), 1);
    }

    // Every Check of a run is its own row; Next asks anew and the time
    // starts again with the new question.
    void aRunOfAnswers()
    {
        MemoryFixture f({QStringLiteral("house=Haus"), QStringLiteral("tree=Baum")},
                        {{"KeepHistory", 1}, {"RandomOrder", 0}});
        f.show();
        QStringList expected;
        for (int i = 0; i < 4; ++i) {
            const QString asked = f.answer(i % 2 ? QStringLiteral("x") : QString(), 1.0 + i);
            const int id = asked == QLatin1String("house") ? 1 : 2;
            expected << QStringLiteral("%1 translation %2 %3")
                            .arg(id)
                            .arg(i % 2 ? "wrong" : "empty")
                            .arg(1000 * (1 + i));
            f.now += 7; // reading the answer does not count
            f.next();
        }
        QCOMPARE(f.history(), expected);
        QCOMPARE(f.scalar(QStringLiteral("SELECT sum(lapses) FROM answer_memory")), 4);
    }

    // By memory a word answered wrong comes back after three others, in
    // the count mode's set as among all words; the others come as new words
    // in their order.
    void aWrongWordComesBackSoon_data()
    {
        QTest::addColumn<int>("whichWords");
        QTest::newRow("all words") << 0;
        QTest::newRow("count mode") << 2;
    }
    void aWrongWordComesBackSoon()
    {
        QFETCH(int, whichWords);
        MemoryFixture f(numberedWords(8), {{"MemoryOrder", 1},
                                           {"WhichWords", whichWords},
                                           {"WordsCount", 8},
                                           {"RandomOrder", 1}});
        f.show();
        QStringList asked;
        for (int i = 0; i < 6; ++i) {
            // The first word is missed, the others answered right.
            const QString word = f.field(0)->toPlainText();
            asked << word;
            f.answer(i == 0 ? QStringLiteral("wrong") : QString(word).replace(u'w', u't'));
            f.next();
        }
        QCOMPARE(asked, (QStringList{"w1", "w2", "w3", "w4", "w1", "w5"}));
        QCOMPARE(f.history().value(4), QStringLiteral("1 translation right 1000"));
    }

    // The count mode's set by memory: the words due (answered long ago)
    // first, then a new word; the word of lowest recall is asked first.
    void theSetHoldsTheWordsDue()
    {
        MemoryFixture f(numberedWords(6),
                        {{"MemoryOrder", 1}, {"WhichWords", 2}, {"WordsCount", 3}},
                        [](const QString& path) {
                            answeredBefore({5}, 40)(path);
                            answeredBefore({4}, 30)(path);
                            answeredBefore({6}, 0)(path);
                        });
        QCOMPARE(f.marked(), QStringLiteral("1,4,5"));
        f.show();
        QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("w5"));
        f.answer(QStringLiteral("t5"));
        f.next();
        QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("w4"));
    }

    // The count mode's set by memory is filled anew once all its words are
    // remembered, not while a word missed waits to come back.
    void aRememberedSetIsFilledAnew_data()
    {
        QTest::addColumn<QString>("answers"); // R right, W wrong, per word asked
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("marked");
        QTest::newRow("both right") << "RRR" << QStringList{"w1", "w2", "w3"} << "3,4";
        // The missed word comes back at once in a set of two, then the set
        // is filled anew.
        QTest::newRow("one missed") << "WRRR" << QStringList{"w1", "w2", "w1", "w3"} << "3,4";
    }
    void aRememberedSetIsFilledAnew()
    {
        QFETCH(QString, answers);
        MemoryFixture f(numberedWords(4),
                        {{"MemoryOrder", 1}, {"WhichWords", 2}, {"WordsCount", 2}});
        QCOMPARE(f.marked(), QStringLiteral("1,2"));
        f.show();
        QStringList asked;
        for (QChar result : answers) {
            const QString word = f.field(0)->toPlainText();
            asked << word;
            f.answer(result == u'R' ? QString(word).replace(u'w', u't') : QStringLiteral("x"));
            f.next();
        }
        QTEST(asked, "asked");
        QTEST(f.marked(), "marked");
    }

    // A word right LearnedAfter times in a row moves to the target
    // vocabulary with its answers when the next word is asked, whether the
    // learner goes on with Next or hides the window and the next popup
    // comes; a miss starts the count again. "tree" is always missed.
    void aLearnedWordMovesByItself_data()
    {
        QTest::addColumn<int>("learnedAfter");
        QTest::addColumn<QString>("houseAnswers"); // R right, W wrong
        QTest::addColumn<bool>("hide");
        QTest::addColumn<bool>("moved");
        QTest::newRow("two right of two") << 2 << "RR" << false << true;
        QTest::newRow("a miss between") << 2 << "RWR" << false << false;
        QTest::newRow("a miss before") << 2 << "WRR" << false << true;
        QTest::newRow("two right of three") << 3 << "RR" << false << false;
        QTest::newRow("one is enough") << 1 << "R" << false << true;
        QTest::newRow("hidden, then the popup") << 2 << "RR" << true << true;
    }
    void aLearnedWordMovesByItself()
    {
        QFETCH(int, learnedAfter);
        QFETCH(QString, houseAnswers);
        QFETCH(bool, hide);
        QFETCH(bool, moved);
        MemoryFixture f({QStringLiteral("house=Haus"), QStringLiteral("tree=Baum")},
                        {{"MoveLearned", 1},
                         {"LearnedAfter", learnedAfter},
                         {"RandomOrder", 0},
                         {"WhichWords", 0}});
        f.show();
        int answered = 0;
        while (answered < houseAnswers.size()) {
            const QString word = f.field(0)->toPlainText();
            const bool house = word == QLatin1String("house");
            const bool right = house && houseAnswers.at(answered) == u'R';
            f.answer(right ? QStringLiteral("Haus") : QStringLiteral("x"));
            if (house)
                ++answered;
            if (answered == houseAnswers.size() && hide) {
                f.click(QStringLiteral("cmdMinimize"));
                QVERIFY(!f.window().isVisible());
                QCOMPARE(f.words(QStringLiteral("General")).size(), 2);
                for (int tick = 0; tick < 20; ++tick)
                    f.timer.tick();
                QVERIFY(f.window().isVisible());
            } else {
                f.next();
            }
        }
        const QStringList general = f.words(QStringLiteral("General"));
        QCOMPARE(general.contains(QStringLiteral("house=Haus")), !moved);
        QCOMPARE(f.words(QStringLiteral("Learned")).contains(QStringLiteral("house=Haus")), moved);
        // The answers went with the word.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM answer_history WHERE vocabulary = "
                                         "'Learned'")),
                 moved ? houseAnswers.size() : 0);
        QCOMPARE(f.field(0)->toPlainText(),
                 moved ? QStringLiteral("tree") : f.field(0)->toPlainText());
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Check"));
    }

    // A target that already holds the word: it stays, nothing is shown.
    void aLearnedWordTheTargetHoldsStays()
    {
        MemoryFixture f(
            {QStringLiteral("house=Haus"), QStringLiteral("tree=Baum"),
             QStringLiteral("Learned:house=Haus")},
            {{"MoveLearned", 1}, {"LearnedAfter", 1}, {"RandomOrder", 0}, {"WhichWords", 0}});
        f.show();
        for (int i = 0; i < 4; ++i) {
            const QString word = f.field(0)->toPlainText();
            f.answer(word == QLatin1String("house") ? QStringLiteral("Haus") : QStringLiteral("x"));
            f.next();
        }
        QVERIFY(f.messageTexts().isEmpty());
        QCOMPARE(f.words(QStringLiteral("General")).size(), 2);
        QCOMPARE(f.words(QStringLiteral("Learned")).size(), 1);
    }

    // The statistics of the current vocabulary open from the toolbar, its
    // key and the tray; from the tray the window's views are not built.
    void statisticsOpenFromEveryPlace_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("toolbar") << "toolbar";
        QTest::newRow("F9") << "key";
        QTest::newRow("tray menu") << "tray";
    }
    void statisticsOpenFromEveryPlace()
    {
        QFETCH(QString, from);
        MemoryFixture f({QStringLiteral("house=Haus"), QStringLiteral("tree=Baum")},
                        {{"KeepHistory", 1}}, answeredBefore({1}, 2));
        QVERIFY(!statisticsWindow());
        if (from == QLatin1String("tray")) {
            QMenu* menu = f.tray.contextMenu;
            QAction* entry = menu->findChild<QAction*>(QStringLiteral("mnuPopupStatistics"));
            QVERIFY(entry);
            QCOMPARE(entry->text(), QStringLiteral("Statistics..."));
            entry->trigger();
            QVERIFY(!f.window().findChild<QWidget*>(QStringLiteral("cmdCheck")));
        } else {
            f.show();
            QAction* button = f.find<QAction>(QStringLiteral("Statistics"));
            QCOMPARE(button->toolTip(), QStringLiteral("Statistics (F9)"));
            if (from == QLatin1String("key")) {
                QVERIFY(QTest::qWaitForWindowActive(&f.window()));
                QTest::keyClick(f.window().focusWidget(), Qt::Key_F9);
            } else {
                f.trigger(QStringLiteral("Statistics"));
            }
        }
        QWidget* window = statisticsWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Statistics of \"General\""));
        QVERIFY(statisticsSay(QStringLiteral("Words: 2")));
        QVERIFY(statisticsSay(QStringLiteral("Right answers: 100 %")));
        window->close();
    }

    // The open window follows the answers; a hard word opens in the
    // editing view.
    void statisticsFollowAndOpenAHardWord()
    {
        MemoryFixture f({QStringLiteral("house=Haus"), QStringLiteral("tree=Baum")},
                        {{"KeepHistory", 1}, {"RandomOrder", 0}, {"WhichWords", 0}});
        f.show();
        f.trigger(QStringLiteral("Statistics"));
        QVERIFY(statisticsSay(QStringLiteral("Answered today: 0")));
        const QString missed = f.answer(QStringLiteral("x"));
        QVERIFY(statisticsSay(QStringLiteral("Answered today: 1")));
        auto* hardest = statisticsWindow()->findChild<QTableWidget*>();
        QVERIFY(hardest);
        QCOMPARE(hardest->rowCount(), 1);
        QCOMPARE(hardest->item(0, 0)->text(), missed);
        hardest->setFocus();
        hardest->setCurrentCell(0, 0);
        QTest::keyClick(hardest, Qt::Key_Return);
        QVERIFY(!f.isTestView());
        QCOMPARE(f.field(0)->toPlainText(), missed);
        QCOMPARE(f.currentWordId(), missed == QLatin1String("house") ? 1 : 2);
        statisticsWindow()->close();
    }

    // A dictionary that cannot be written: nothing recorded, no message,
    // the test goes on.
    void aReadOnlyDictionaryIsNoInterruption()
    {
        MemoryFixture f({QStringLiteral("house=Haus"), QStringLiteral("tree=Baum")},
                        {{"KeepHistory", 1}}, [](const QString& path) {
                            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
                        });
        f.show();
        f.answer(QStringLiteral("Haus"));
        QVERIFY(f.messageTexts().isEmpty());
        QVERIFY(!f.hasHistory());
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Next"));
        f.next();
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Check"));
        f.answer(QStringLiteral("Baum"));
        QVERIFY(f.messageTexts().isEmpty());
    }
};

QTEST_MAIN(TestLearningMemory)
#include "tst_learningmemory.moc"
