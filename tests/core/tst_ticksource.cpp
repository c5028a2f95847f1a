#include "core/QtTickSource.h"
#include "tests/fakes/FakeTickSource.h"

#include <QSignalSpy>
#include <QTest>

class TestTickSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timerTicksUntilStopped()
    {
        QtTickSource source;
        source.setInterval(10);
        QCOMPARE(source.interval(), 10);
        QVERIFY(!source.isActive());
        QSignalSpy ticks(&source, &TickSource::tick);
        source.start();
        QVERIFY(source.isActive());
        QVERIFY(ticks.wait());
        QVERIFY(ticks.wait());
        source.stop();
        QVERIFY(!source.isActive());
        ticks.clear();
        QTest::qWait(50);
        QVERIFY(ticks.isEmpty());
    }

    // Other tests rely on the hand-driven source behaving like the timer.
    void fakeTicksOnlyWhileStarted()
    {
        FakeTickSource source;
        QSignalSpy ticks(&source, &TickSource::tick);
        source.fire(3);
        QVERIFY(ticks.isEmpty());
        source.start();
        source.fire(3);
        QCOMPARE(ticks.size(), 3);
        source.stop();
        source.fire();
        QCOMPARE(ticks.size(), 3);
    }

    void fakeStopsFiringWhenAHandlerStopsIt()
    {
        FakeTickSource source;
        int seen = 0;
        connect(&source, &TickSource::tick, this, [&] {
            if (++seen == 2)
                source.stop();
        });
        source.start();
        source.fire(5);
        QCOMPARE(seen, 2);
    }
};

QTEST_GUILESS_MAIN(TestTickSource)

#include "tst_ticksource.moc"
