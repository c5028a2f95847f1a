#include "core/StdRandomSource.h"
#include "testing/TestSet.h"
#include "testing/WordChoice.h"
#include "tests/fakes/FakeRandomSource.h"
#include "tests/testing/VocabularyFixture.h"

#include <QSet>
#include <QTest>

namespace {

SettingsRecord settingsFor(qint16 whichWords, quint8 randomOrder)
{
    SettingsRecord settings;
    settings.WhichWords = whichWords;
    settings.WordsCount = 95;
    settings.RandomOrder = randomOrder;
    return settings;
}

} // namespace

class TestWordChoice : public QObject
{
    Q_OBJECT

private slots:
    void randomPassesNeverRepeat_data();
    void randomPassesNeverRepeat();
    void drawIndexIsIntOfRTimesK();
    void stuckGeneratorStillMovesOn();
    void emptyTestSetMovesNothing();
    void inOrderWrapsAround_data();
    void inOrderWrapsAround();
    void sideAskedByTestWords_data();
    void sideAskedByTestWords();
    void bothSidesEvenOdds();
};

void TestWordChoice::randomPassesNeverRepeat_data()
{
    QTest::addColumn<int>("words");
    QTest::newRow("one word") << 1;
    QTest::newRow("two words") << 2;
    QTest::newRow("three words") << 3;
    QTest::newRow("seven words") << 7;
}

void TestWordChoice::randomPassesNeverRepeat()
{
    QFETCH(int, words);
    VocabularyFixture fixture(words);
    SettingsRecord settings = settingsFor(0, 1);
    StdRandomSource random(7);
    TestSet set(random);
    WordChoice choice(random);
    set.rebuild(fixture.dat, settings, fixture.count()).counting.applyTo(settings);
    const QList<qint32> all = sorted(fixture.allIds());

    const int passes = 600;
    QList<qint32> asked;
    QSet<QList<qint32>> orders;
    for (int pass = 0; pass < passes; ++pass) {
        QList<qint32> order;
        for (int i = 0; i < words; ++i) {
            choice.chooseWord(fixture.vocabulary(), set, settings, fixture.count());
            const qint32 id = fixture.currentId();
            QCOMPARE(choice.lastWordId(), id);
            if (words > 1 && !asked.isEmpty())
                QVERIFY2(asked.last() != id, "the same word twice in a row");
            asked.append(id);
            order.append(id);
        }
        // Every pass asks each word once.
        QCOMPARE(sorted(order), all);
        orders.insert(order);
    }
    // Random, not one fixed order: with three words every order a pass can
    // take turns up (a pass never starts with the word just asked).
    if (words == 3)
        QCOMPARE(orders.size(), 6);
    if (words == 7)
        QVERIFY(orders.size() > passes / 2);
}

void TestWordChoice::drawIndexIsIntOfRTimesK()
{
    VocabularyFixture fixture(4);
    SettingsRecord settings = settingsFor(0, 1);
    FakeRandomSource random{0.5, 0.99, 0.0};
    TestSet set(random);
    WordChoice choice(random);
    set.rebuild(fixture.dat, settings, fixture.count()).counting.applyTo(settings);
    const QList<qint32> pool = set.ids(QStringLiteral("Words"));

    choice.chooseWord(fixture.vocabulary(), set, settings, fixture.count());
    QCOMPARE(fixture.currentId(), pool[2]); // Int(0.5 x 4)
    choice.chooseWord(fixture.vocabulary(), set, settings, fixture.count());
    QCOMPARE(fixture.currentId(), pool[3]); // Int(0.99 x 3) of what is left
    choice.chooseWord(fixture.vocabulary(), set, settings, fixture.count());
    QCOMPARE(fixture.currentId(), pool[0]);
    QCOMPARE(set.ids(QStringLiteral("Words")), QList<qint32>{pool[1]});
}

void TestWordChoice::stuckGeneratorStillMovesOn()
{
    VocabularyFixture fixture(3);
    SettingsRecord settings = settingsFor(0, 1);
    FakeRandomSource random{0.7, 0.99}; // then 0.0 for ever
    TestSet set(random);
    WordChoice choice(random);
    set.rebuild(fixture.dat, settings, fixture.count()).counting.applyTo(settings);
    const QList<qint32> pool = set.ids(QStringLiteral("Words"));

    // A pass of c, b, a ends with the word that opens the next pool.
    for (int i = 0; i < 3; ++i)
        choice.chooseWord(fixture.vocabulary(), set, settings, fixture.count());
    QCOMPARE(fixture.currentId(), pool[0]);

    // Every draw now points at a again; the choice still moves on.
    choice.chooseWord(fixture.vocabulary(), set, settings, fixture.count());
    QCOMPARE(fixture.currentId(), pool[1]);
}

void TestWordChoice::emptyTestSetMovesNothing()
{
    VocabularyFixture fixture(3);
    SettingsRecord settings = settingsFor(1, 1); // none ticked
    StdRandomSource random(1);
    TestSet set(random);
    WordChoice choice(random);
    set.rebuild(fixture.dat, settings, fixture.count()).counting.applyTo(settings);
    fixture.vocabulary().setAbsolutePosition(1);
    const qint32 shown = fixture.currentId();

    choice.chooseWord(fixture.vocabulary(), set, settings, fixture.count());

    QCOMPARE(fixture.currentId(), shown);
    QCOMPARE(choice.lastWordId(), -1);
    QVERIFY(set.store()->hasTable(QStringLiteral("Words")));
    QCOMPARE(set.poolCount(), 0);
}

void TestWordChoice::inOrderWrapsAround_data()
{
    QTest::addColumn<qint16>("whichWords");
    QTest::addColumn<int>("ticked"); // the first words are ticked
    QTest::addColumn<int>("start");  // position shown before
    QTest::addColumn<QList<int>>("positions");

    QTest::newRow("all words") << qint16(0) << 0 << 2 << QList<int>{3, 0, 1, 2, 3, 0};
    QTest::newRow("ticked words") << qint16(1) << 2 << 3 << QList<int>{0, 1, 0, 1};
    QTest::newRow("count mode") << qint16(2) << 3 << 0 << QList<int>{1, 2, 0};
    QTest::newRow("nothing ticked stays") << qint16(1) << 0 << 2 << QList<int>{2, 2};
}

void TestWordChoice::inOrderWrapsAround()
{
    QFETCH(qint16, whichWords);
    QFETCH(int, ticked);
    QFETCH(int, start);
    QFETCH(QList<int>, positions);
    VocabularyFixture fixture(4, ticked);
    SettingsRecord settings = settingsFor(whichWords, 0);
    FakeRandomSource random; // never asked in order
    TestSet set(random);
    WordChoice choice(random);
    fixture.vocabulary().setAbsolutePosition(start);

    for (int expected : positions) {
        choice.chooseWord(fixture.vocabulary(), set, settings, fixture.count());
        QCOMPARE(fixture.vocabulary().absolutePosition(), expected);
    }
}

void TestWordChoice::sideAskedByTestWords_data()
{
    QTest::addColumn<qint32>("testWords");
    QTest::addColumn<qint32>("recordCount");
    QTest::addColumn<double>("draw");
    QTest::addColumn<int>("fOriginal"); // -1: nothing changes

    QTest::newRow("original typed") << 1 << 5 << 0.9 << 0;
    QTest::newRow("translation typed") << 2 << 5 << 0.1 << 1;
    QTest::newRow("both, low draw") << 3 << 5 << 0.49 << 0;
    QTest::newRow("both, high draw") << 3 << 5 << 0.5 << 1;
    QTest::newRow("empty vocabulary") << 3 << 0 << 0.9 << -1;
}

void TestWordChoice::sideAskedByTestWords()
{
    QFETCH(qint32, testWords);
    QFETCH(qint32, recordCount);
    QFETCH(double, draw);
    QFETCH(int, fOriginal);
    FakeRandomSource random{draw};
    WordChoice choice(random);

    const std::optional<bool> shown = choice.chooseSide(testWords, recordCount);

    QCOMPARE(shown.has_value() ? int(*shown) : -1, fOriginal);
}

void TestWordChoice::bothSidesEvenOdds()
{
    StdRandomSource random(99);
    WordChoice choice(random);
    const int questions = 10000;
    int originals = 0;
    for (int i = 0; i < questions; ++i)
        originals += choice.chooseSide(3, 1).value() ? 1 : 0;
    // Far outside five standard deviations (50) of a fair coin.
    QVERIFY2(originals > 4750 && originals < 5250, qPrintable(QString::number(originals)));
}

QTEST_GUILESS_MAIN(TestWordChoice)
#include "tst_wordchoice.moc"
