// The answers of start-up to an engine error while opening the dictionary.
#include "store/EngineError.h"
#include "store/OpenRecovery.h"

#include <QTest>

class TestOpenRecovery : public QObject
{
    Q_OBJECT

private slots:
    void next_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("tries"); // Retry answers to 3078 so far
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("reports");
        const QString none;
        QTest::newRow("file not found") << 3024 << 0 << int(Recovery::RunOpen) << none << false;
        QTest::newRow("invalid path") << 3044 << 0 << int(Recovery::RunOpen) << none << false;
        QTest::newRow("no table: General first")
            << 3078 << 0 << int(Recovery::Retry) << "General" << false;
        QTest::newRow("no table again: Learned")
            << 3078 << 1 << int(Recovery::Retry) << "Learned" << false;
        QTest::newRow("no table a third time")
            << 3078 << 2 << int(Recovery::RunOpen) << none << false;
        QTest::newRow("no table, later") << 3078 << 7 << int(Recovery::RunOpen) << none << false;
        QTest::newRow("in use") << 3045 << 0 << int(Recovery::Fatal) << none << false;
        QTest::newRow("opened exclusively elsewhere")
            << 3356 << 0 << int(Recovery::Fatal) << none << false;
        QTest::newRow("in use after a missing table")
            << 3045 << 2 << int(Recovery::Fatal) << none << false;
        QTest::newRow("a low number: reported, go on")
            << 5 << 0 << int(Recovery::Continue) << none << true;
        QTest::newRow("no current record: reported, then Open")
            << 3021 << 0 << int(Recovery::RunOpen) << none << true;
        QTest::newRow("just below 2420") << 2419 << 0 << int(Recovery::Continue) << none << true;
        QTest::newRow("2420: reported, then Open")
            << 2420 << 0 << int(Recovery::RunOpen) << none << true;
        QTest::newRow("not a database") << 3343 << 0 << int(Recovery::RunOpen) << none << true;
        QTest::newRow("damaged") << 3049 << 1 << int(Recovery::RunOpen) << none << true;
    }

    void next()
    {
        QFETCH(int, number);
        QFETCH(int, tries);
        QFETCH(int, action);
        QFETCH(QString, table);
        QFETCH(bool, reports);
        const Recovery recovery = OpenRecovery::next(number, tries);
        QCOMPARE(int(recovery.action()), action);
        QCOMPARE(recovery.table(), table);
        QCOMPARE(recovery.reportsError(), reports);
    }

    // Counting each Retry, a missing vocabulary is tried as General, then
    // Learned, and then start-up gives way to the Open command.
    void missingTablesEndInOpen()
    {
        QStringList tried;
        int tries = 0;
        Recovery recovery = OpenRecovery::next(EngineError::TableNotFound, tries);
        while (recovery.action() == Recovery::Retry && tries < 10) {
            tried << recovery.table();
            recovery = OpenRecovery::next(EngineError::TableNotFound, ++tries);
        }
        QCOMPARE(tried, QStringList({"General", "Learned"}));
        QCOMPARE(recovery, Recovery::of(Recovery::RunOpen));
    }
};

QTEST_GUILESS_MAIN(TestOpenRecovery)
#include "tst_openrecovery.moc"
