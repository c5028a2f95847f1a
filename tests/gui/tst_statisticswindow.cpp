// The statistics window over a dictionary with answers: the charts module
// loads, the summary and the hardest words show what the statistics say in
// the interface language, and opening a hard word announces it.
#include "core/AppSettings.h"
#include "core/Texts.h"
#include "gui/statistics/StatisticsWindow.h"
#include "store/Database.h"
#include "store/VocabularyRules.h"
#include "testing/LearningMemory.h"
#include "testing/VocabularyStatistics.h"
#include "tests/support/DictionaryBuilder.h"
#include "tests/support/ScratchFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using VocabularyRules::General;

namespace {

// A fixed clock in milliseconds since the epoch, passed to the statistics so every recorded answer
// is placed at a known distance before it and the result never depends on when the test runs.
constexpr qint64 Now = 1748865600000; // Monday 2 June 2025, 12:00 UTC
constexpr qint64 Hour = 3600000;

} // namespace

class TestStatisticsWindow : public QObject
{
    Q_OBJECT

private:
    // Holds every dictionary built here; each row names its own file after its language or answer
    // count, so no two rows share a database.
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};

private slots:
    // Runs once before any test function, so the folder is handed over before a builder writes
    // into it.
    void initTestCase() { ScratchFolder::use(m_dir); }

    void showsTheStatistics_data()
    {
        QTest::addColumn<int>("language");
        // The interface language codes given to Texts; each row checks the same window against
        // that language's strings.
        QTest::newRow("Russian") << 0;
        QTest::newRow("English") << 1000;
        QTest::newRow("German") << 2000;
    }

    void showsTheStatistics()
    {
        QFETCH(int, language);
        DictionaryBuilder builder(m_dir.filePath(QStringLiteral("s%1.vdb").arg(language)));
        builder.words({"General:house=Haus", "General:tree=Baum", "General:cat=Katze"});
        Database& db = builder.database();
        AnswerRecorder recorder;
        // Word 2 (tree) gets a wrong and an empty answer, word 1 (house) one right answer and word
        // 3 (cat) one wrong answer, all before Now.
        for (const auto& [id, result, ago] :
             {std::tuple{2, AnswerResult::Wrong, 3 * Hour},
              std::tuple{2, AnswerResult::Empty, 2 * Hour},
              std::tuple{1, AnswerResult::Right, Hour}, std::tuple{3, AnswerResult::Wrong, Hour}})
            QVERIFY(
                recorder.record(db, {General, id, AnswerSide::Original, result, Now - ago, 900}));
        const VocabularyStatistics statistics =
            VocabularyStatistics::compute(db, General, Now, 0, 0.9);

        const Texts texts(language);
        StatisticsWindow window(texts);
        window.showStatistics(General, statistics);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), texts.text(509).arg(General));

        auto* table = window.findChild<QTableWidget*>();
        QVERIFY2(table, "the charts module did not load");
        QCOMPARE(table->accessibleName(), texts.text(517));
        // Only the words with answers that were not right are listed: tree and cat, while house is
        // left out.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("tree"));
        // Tree comes first with 2, its wrong and its empty answer, ahead of cat with a single
        // wrong one.
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("2"));
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("cat"));
        bool summaryFound = false;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            // The summary may be split or worded differently per language, so only the three
            // formatted pieces are searched for; 25 follows from one right answer out of the four
            // recorded.
            if (label->text().contains(texts.text(500).arg(3)) &&
                label->text().contains(texts.text(510).arg(3)) &&
                label->text().contains(texts.text(502).arg(25)))
                summaryFound = true;
        }
        QVERIFY(summaryFound);
        // Every button must carry an accessible name, in each interface language.
        for (QPushButton* button : window.findChildren<QPushButton*>())
            QVERIFY(!button->accessibleName().isEmpty());

        // Enter on a hard word opens it.
        QSignalSpy opened(&window, &StatisticsWindow::wordOpened);
        table->setFocus();
        // Row 1 is cat, whose id is 3, which is what the signal's first argument must carry.
        table->setCurrentCell(1, 0);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toLongLong(), 3);

        // Escape closes the window.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // Few answers: every count axis labels whole numbers, each once (a
    // 0..1 range once read "0 0 0 1 1 1").
    void countAxesLabelWholeNumbers_data()
    {
        QTest::addColumn<int>("answers");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("seven") << 7;
    }

    void countAxesLabelWholeNumbers()
    {
        QFETCH(int, answers);
        DictionaryBuilder builder(m_dir.filePath(QStringLiteral("axes%1.vdb").arg(answers)));
        builder.words({"General:house=Haus", "General:tree=Baum"});
        Database& db = builder.database();
        AnswerRecorder recorder;
        // The answers alternate between words 1 and 2 through i % 2, each one a minute earlier
        // than the one before.
        for (int i = 0; i < answers; ++i)
            QVERIFY(recorder.record(db, {General, 1 + i % 2, AnswerSide::Original,
                                         AnswerResult::Right, Now - (i + 1) * 60000, 900}));
        const Texts texts(1000);
        StatisticsWindow window(texts);
        window.showStatistics(General, VocabularyStatistics::compute(db, General, Now, 0, 0.9));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        int axesSeen = 0;
        for (QGraphicsView* view : window.findChildren<QGraphicsView*>()) {
            for (QGraphicsItem* item : view->scene()->items()) {
                QGraphicsObject* chart = item->toGraphicsObject();
                // Charts are found by class name through the scene's items, so the test needs no
                // charts headers.
                if (!chart || !chart->inherits("QChart"))
                    continue;
                for (QObject* axis : chart->findChildren<QObject*>()) {
                    if (!axis->inherits("QValueAxis") || !axis->property("labelsVisible").toBool())
                        continue;
                    ++axesSeen;
                    const double min = axis->property("min").toDouble();
                    const double max = axis->property("max").toDouble();
                    const int ticks = axis->property("tickCount").toInt();
                    QVERIFY(ticks >= 2);
                    QStringList labels;
                    for (int t = 0; t < ticks; ++t) {
                        // The ticks are spaced evenly from min to max; with min 0, max 1 and 4
                        // ticks the second tick is 0.333, which fails the whole-number check,
                        // while 2 ticks give 0 and 1.
                        const double value = min + t * (max - min) / (ticks - 1);
                        QVERIFY2(std::abs(value - std::round(value)) < 1e-9,
                                 qPrintable(QStringLiteral("tick %1").arg(value)));
                        labels << QString::number(std::llround(value));
                    }
                    // removeDuplicates returns how many labels it dropped, so 0 means each whole
                    // number is labelled only once.
                    QCOMPARE(labels.removeDuplicates(), 0);
                }
            }
        }
        // At least three labelled value axes must be found even with no answers, so the check
        // above cannot pass by finding nothing.
        QVERIFY(axesSeen >= 3);
    }
};

QTEST_MAIN(TestStatisticsWindow)
#include "tst_statisticswindow.moc"
