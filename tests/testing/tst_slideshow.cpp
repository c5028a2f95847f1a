// The slide show's steps on the fake tick source: the waits and their
// growth with the words' lengths, the five kept words, rewind and forward.
#include "testing/SlideShow.h"
#include "tests/fakes/FakeTickSource.h"

#include <QTest>

namespace {

// Words 1, 2, 3, ... whose original is `id` times "o" and whose translation
// is `id` times "tt"; the original is shown with the question. Records what
// the slide show asks, as short event names.
class RecordingView : public SlideShowView
{
public:
    bool isAnswerShown() const override { return answerShown; }
    QString questionText() const override { return QString(shown, QLatin1Char('o')); }
    QString answerText() const override { return QString(2 * shown, QLatin1Char('t')); }
    void revealAnswer() override
    {
        answerShown = true;
        events << QStringLiteral("answer");
    }
    qint32 showNextWord() override
    {
        shown = ++lastNew;
        answerShown = false;
        events << QStringLiteral("new %1").arg(shown);
        return shown;
    }
    qint32 showWordAgain(qint32 id) override
    {
        shown = gone.contains(id) ? ++lastNew : id;
        answerShown = false;
        events << QStringLiteral("again %1").arg(id);
        return shown;
    }
    bool isSpeaking() const override { return speaking; }
    QStringList take() { return std::exchange(events, {}); }

    qint32 shown = 1;
    qint32 lastNew = 1;
    bool answerShown = false;
    bool speaking = false;
    QList<qint32> gone;
    QStringList events;
};

struct Show
{
    explicit Show(qint32 answerMs = 1000, qint32 nextMs = 1000, bool considerLength = true)
    {
        settings.MSecBeforeAnswer = answerMs;
        settings.MSecBeforeNext = nextMs;
        settings.ConsiderWordLength = considerLength ? 1 : 0;
        show.resetHistory(view.shown);
    }
    // Runs whole words: answer, then the next word.
    void words(int count) { timer.fire(2 * count); }
    QList<qint32> history() const
    {
        return QList<qint32>(show.history().begin(), show.history().end());
    }

    SettingsRecord settings;
    FakeTickSource timer;
    RecordingView view;
    SlideShow show{timer, view, settings};
};

} // namespace

class TestSlideShow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lengthDelay_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("msec");
        QTest::addColumn<int>("delay");
        QTest::newRow("empty") << 0 << 1000 << 0;
        QTest::newRow("one character") << 1 << 1000 << 20;
        QTest::newRow("fifty") << 50 << 1000 << 1000;
        QTest::newRow("two hundred") << 200 << 1000 << 4000;
        QTest::newRow("rounded down") << 3 << 1010 << 60;
        QTest::newRow("longest field, longest wait") << 255 << 9900 << 50490;
    }
    void lengthDelay()
    {
        QFETCH(int, length);
        QFETCH(int, msec);
        QTEST(SlideShow::lengthDelay(length, msec), "delay");
    }

    void wholeRun_data()
    {
        QTest::addColumn<bool>("considerLength");
        QTest::addColumn<bool>("answerShownAtStart");
        QTest::addColumn<QList<int>>("intervals");
        QTest::addColumn<QStringList>("events");
        // Word 1: question 1 character, answer 2; word 2: 2 and 4. Waits
        // 1000 before the answer, 2000 before the next word. The first
        // answer after a start waits by the question's length.
        QTest::newRow("question first, lengths count")
            << true << false << QList<int>{1020, 2020, 1040, 2160, 1060}
            << QStringList{"answer", "new 2", "answer", "new 3"};
        QTest::newRow("answer first, lengths count")
            << true << true << QList<int>{2020, 1040, 2160, 1060, 2240}
            << QStringList{"new 2", "answer", "new 3", "answer"};
        QTest::newRow("lengths ignored")
            << false << false << QList<int>{1000, 2000, 1000, 2000, 1000}
            << QStringList{"answer", "new 2", "answer", "new 3"};
    }
    void wholeRun()
    {
        QFETCH(bool, considerLength);
        QFETCH(bool, answerShownAtStart);
        QFETCH(QList<int>, intervals);
        Show s(1000, 2000, considerLength);
        s.view.answerShown = answerShownAtStart;

        s.show.start();
        QList<int> seen{s.timer.interval()};
        for (int i = 0; i < 4; ++i) {
            QVERIFY(s.timer.isActive());
            s.timer.fire();
            seen << s.timer.interval();
        }

        QCOMPARE(seen, intervals);
        QTEST(s.view.take(), "events");
        QVERIFY(s.show.isRunning());
    }

    void stopKeepsTheHistoryAndStartGoesOn()
    {
        Show s;
        s.show.start();
        s.words(2);
        s.show.stop();
        QVERIFY(!s.timer.isActive());
        QVERIFY(!s.show.isRunning());
        s.timer.fire(); // a tick already on its way
        const QList<qint32> kept = s.history();
        QCOMPARE(kept, (QList<qint32>{1, 2, 3, 0, 0}));
        s.view.take();

        s.show.start();
        s.words(1);
        QCOMPARE(s.view.take(), (QStringList{"answer", "new 4"}));
        QCOMPARE(s.history(), (QList<qint32>{1, 2, 3, 4, 0}));

        s.show.resetHistory(s.view.shown);
        QCOMPARE(s.history(), (QList<qint32>{4, 0, 0, 0, 0}));
        QCOMPARE(s.show.position(), 0);
    }

    void historyKeepsTheLastFiveWords()
    {
        Show s;
        s.show.start();
        s.words(4);
        QCOMPARE(s.history(), (QList<qint32>{1, 2, 3, 4, 5}));
        QCOMPARE(s.show.position(), 4);

        s.words(2);
        QCOMPARE(s.history(), (QList<qint32>{3, 4, 5, 6, 7}));
        QCOMPARE(s.show.position(), 4);
        QCOMPARE(s.view.shown, 7);
    }

    void rewindIsInertAtTheOldestWordAndWhenStopped()
    {
        Show s;
        QVERIFY(!s.show.canRewind());
        QVERIFY(!s.show.canForward());
        s.show.rewind();
        s.show.forward();
        QVERIFY(s.view.take().isEmpty());

        s.show.start();
        const int interval = s.timer.interval();
        QVERIFY(!s.show.canRewind());
        s.show.rewind();
        QVERIFY(s.view.take().isEmpty());
        QCOMPARE(s.timer.interval(), interval);
        QCOMPARE(s.show.position(), 0);
    }

    void rewindAndForwardReplayTheKeptWords()
    {
        Show s;
        s.show.start();
        s.words(4); // words 1..5 shown, the fifth asked now
        s.view.take();

        for (int i = 0; i < 4; ++i)
            s.show.rewind();
        QCOMPARE(s.view.take(), (QStringList{"again 4", "again 3", "again 2", "again 1"}));
        QCOMPARE(s.show.position(), 0);
        QVERIFY(!s.show.canRewind());
        s.show.rewind();
        QVERIFY(s.view.take().isEmpty());
        // The question of the word gone back to waits anew.
        QCOMPARE(s.timer.interval(), 1020);
        QVERIFY(!s.show.answerShown());

        // Forward shows the answer, then the next kept word, before new ones.
        for (int i = 0; i < 10; ++i)
            s.show.forward();
        QCOMPARE(s.view.take(), (QStringList{"answer", "again 2", "answer", "again 3", "answer",
                                             "again 4", "answer", "again 5", "answer", "new 6"}));
        QCOMPARE(s.history(), (QList<qint32>{2, 3, 4, 5, 6}));
    }

    void forwardRestartsTheWait()
    {
        Show s(1000, 2000);
        s.show.start();
        s.timer.stop(); // as if a part of the wait had passed

        s.show.forward();
        QCOMPARE(s.view.take(), QStringList{"answer"});
        QVERIFY(s.timer.isActive());
        QCOMPARE(s.timer.interval(), 2020);

        s.show.forward();
        QCOMPARE(s.view.take(), QStringList{"new 2"});
        QCOMPARE(s.timer.interval(), 1040);
    }

    void aKeptWordThatIsGoneIsReplaced()
    {
        Show s;
        s.show.start();
        s.words(2);
        s.view.gone << 2;
        s.show.rewind();
        QCOMPARE(s.view.take().last(), QStringLiteral("again 2"));
        QCOMPARE(s.history(), (QList<qint32>{1, 4, 3, 0, 0}));
    }

    void newWaitsApplyFromTheNextStep()
    {
        Show s(1000, 1000, false);
        s.show.start();
        s.settings.MSecBeforeAnswer = 9900;
        s.settings.MSecBeforeNext = 100;
        QCOMPARE(s.timer.interval(), 1000);
        s.timer.fire();
        QCOMPARE(s.timer.interval(), 100);
        s.timer.fire();
        QCOMPARE(s.timer.interval(), 9900);
    }

    void theWaitsLastAsLongAsTheSpeech()
    {
        Show s;
        s.show.start();
        // The wait is over while the question is still being said.
        s.view.speaking = true;
        s.timer.fire();
        QVERIFY(s.view.take().isEmpty());
        QVERIFY(!s.timer.isActive());
        s.view.speaking = false;
        s.show.speechEnded();
        QCOMPARE(s.view.take(), QStringList{"answer"});
        QCOMPARE(s.timer.interval(), 1020);
        QVERIFY(s.timer.isActive());
        // Speech that ended within the wait: the wait alone counts.
        s.show.speechEnded();
        QVERIFY(s.view.take().isEmpty());
        s.timer.fire();
        QCOMPARE(s.view.take(), QStringList{"new 2"});
        // The user's forward does not wait for the speech.
        s.view.speaking = true;
        s.show.forward();
        QCOMPARE(s.view.take(), QStringList{"answer"});
        // Stopped or paused while held: the end of the speech starts nothing.
        s.timer.fire();
        s.show.stop();
        s.show.speechEnded();
        QVERIFY(s.view.take().isEmpty());
        QVERIFY(!s.timer.isActive());
        s.show.start();
        s.timer.fire();
        s.show.pause();
        s.show.speechEnded();
        QVERIFY(s.view.take().isEmpty());
    }

    void pauseHoldsTheStep()
    {
        Show s;
        s.show.start();
        s.show.pause();
        s.timer.fire();
        QVERIFY(s.view.take().isEmpty());
        s.show.resume();
        s.timer.fire();
        QCOMPARE(s.view.take(), QStringList{"answer"});
        s.show.stop();
        s.show.resume();
        QVERIFY(!s.timer.isActive());
    }
};

QTEST_GUILESS_MAIN(TestSlideShow)
#include "tst_slideshow.moc"
