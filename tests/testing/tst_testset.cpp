#include "core/StdRandomSource.h"
#include "store/BoundField.h"
#include "store/Connection.h"
#include "store/Statements.h"
#include "testing/TestSet.h"
#include "tests/testing/VocabularyFixture.h"

#include <QTest>

namespace {

const QString TestWords = QStringLiteral("TestWords");
const QString RestWords = QStringLiteral("RestWords");
const QString Words = QStringLiteral("Words");

SettingsRecord settingsFor(qint16 whichWords, qint16 wordsCount)
{
    SettingsRecord settings;
    settings.WhichWords = whichWords;
    settings.WordsCount = wordsCount;
    return settings;
}

// The rules return the counting they leave; the window puts it in force.
bool rebuild(TestSet& set, DataControl& data, SettingsRecord& settings, qint32 count)
{
    const TestSet::Rebuilt rebuilt = set.rebuild(data, settings, count);
    rebuilt.counting.applyTo(settings);
    return rebuilt.noTestWords;
}

TestSet::Mark mark(TestSet& set, qint32 word, bool ticked, quint8 before, SettingsRecord& settings,
                   const std::function<bool()>& ask)
{
    const TestSet::Marking marking = set.markWord(word, ticked, before, settings, ask);
    marking.counting.applyTo(settings);
    return marking.mark;
}

// A field the user has typed into, as the window's would be.
class EditedField : public BoundField
{
public:
    QString dataField() const override { return QStringLiteral("translation"); }
    void showValue(const QVariant&) override {}
    bool dataChanged() const override { return true; }
    QVariant editedValue() const override { return QStringLiteral("typed"); }
};

} // namespace

class TestTestSet : public QObject
{
    Q_OBJECT

private slots:
    void rebuildsByWhichWords_data();
    void rebuildsByWhichWords();
    void rebuildReplacesTheStore();
    void aLargeSurplusOfMarksIsClearedInSteps();
    void skippedStepsAreLogged();
    void moveWordsReportsShortfall();
    void moveWordsLeavesTheShownRecordAlone();
    void marking_data();
    void marking();
    void newRecordJoinsSetOrRest_data();
    void newRecordJoinsSetOrRest();
    void deletedRecordLeavesTheSet();
    void markedWordIsToppedUpOnce_data();
    void markedWordIsToppedUpOnce();
    void topUpAmongGapsTakesEveryWordOnce_data();
    void topUpAmongGapsTakesEveryWordOnce();

private:
    StdRandomSource m_random{20240601};
};

void TestTestSet::rebuildsByWhichWords_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("ticked");
    QTest::addColumn<qint16>("whichWords");
    QTest::addColumn<qint16>("wordsCount");
    QTest::addColumn<int>("testCount");
    QTest::addColumn<qint16>("wordsCountAfter");
    QTest::addColumn<bool>("off");

    QTest::newRow("all words") << 5 << 2 << qint16(0) << qint16(3) << 5 << qint16(3) << false;
    QTest::newRow("all words, empty vocabulary")
        << 0 << 0 << qint16(0) << qint16(3) << 0 << qint16(3) << true;
    QTest::newRow("only chosen") << 5 << 2 << qint16(1) << qint16(3) << 2 << qint16(3) << false;
    QTest::newRow("only chosen, none ticked")
        << 5 << 0 << qint16(1) << qint16(3) << 0 << qint16(3) << true;
    QTest::newRow("count, topped up")
        << 10 << 2 << qint16(2) << qint16(5) << 5 << qint16(5) << false;
    QTest::newRow("count above the vocabulary")
        << 4 << 0 << qint16(2) << qint16(10) << 4 << qint16(10) << false;
    QTest::newRow("count, trimmed")
        << 30 << 20 << qint16(2) << qint16(10) << 10 << qint16(10) << false;
    QTest::newRow("count exact") << 6 << 3 << qint16(2) << qint16(3) << 3 << qint16(3) << false;
    QTest::newRow("count 0") << 5 << 3 << qint16(2) << qint16(0) << 0 << qint16(0) << true;
    QTest::newRow("count, 95 of many")
        << 300 << 0 << qint16(2) << qint16(95) << 95 << qint16(95) << false;
    // Above the size read at once: the rest is drawn from without its list.
    QTest::newRow("count, 95 of a large vocabulary")
        << 5000 << 10 << qint16(2) << qint16(95) << 95 << qint16(95) << false;
    QTest::newRow("only chosen, large vocabulary")
        << 5000 << 3 << qint16(1) << qint16(95) << 3 << qint16(95) << false;
    // Every word ticked: the words kept are drawn, the other marks cleared at once.
    QTest::newRow("count, 10 of a large vocabulary all ticked")
        << 6000 << 6000 << qint16(2) << qint16(10) << 10 << qint16(10) << false;
}

void TestTestSet::rebuildsByWhichWords()
{
    QFETCH(int, words);
    QFETCH(int, ticked);
    QFETCH(qint16, whichWords);
    QFETCH(qint16, wordsCount);
    VocabularyFixture fixture(words, ticked);
    const QList<qint32> tickedBefore = fixture.idsWhereTest(true);
    SettingsRecord settings = settingsFor(whichWords, wordsCount);
    TestSet set(m_random);

    const bool off = rebuild(set, fixture.dat, settings, fixture.count());

    QTEST(off, "off");
    QTEST(settings.WordsCount, "wordsCountAfter");
    const QList<qint32> test = set.ids(TestWords);
    QTEST(int(test.size()), "testCount");
    QCOMPARE(set.ids(Words), test);
    QCOMPARE(set.hasNoTestWords(), off);
    if (whichWords == 0) {
        QCOMPARE(sorted(test), sorted(fixture.allIds()));
        QVERIFY(!set.store()->hasTable(RestWords));
        QCOMPARE(fixture.idsWhereTest(true), tickedBefore);
        return;
    }
    // The set and the rest split the vocabulary, and exactly the set is ticked.
    const QList<qint32> rest = set.ids(RestWords);
    QCOMPARE(sorted(test + rest), sorted(fixture.allIds()));
    QCOMPARE(sorted(test), sorted(fixture.idsWhereTest(true)));
    // Topping up keeps the ticked words; trimming keeps only ticked words.
    for (qint32 id : tickedBefore) {
        if (int(tickedBefore.size()) <= wordsCount || whichWords == 1)
            QVERIFY(test.contains(id));
    }
    if (int(tickedBefore.size()) > wordsCount) {
        for (qint32 id : test)
            QVERIFY(tickedBefore.contains(id));
    }
}

// Every word marked, count mode: the set holds its words at once and the
// other marks go afterwards, a step at a time. A write of the program in
// between first clears the rest, so the mark it writes stays; so does
// reading the rest. In the end exactly the set's words are marked.
void TestTestSet::aLargeSurplusOfMarksIsClearedInSteps()
{
    for (const bool writeInBetween : {false, true}) {
        VocabularyFixture fixture(45000, 45000);
        SettingsRecord settings = settingsFor(2, 10);
        TestSet set(m_random);
        rebuild(set, fixture.dat, settings, fixture.count());
        const QList<qint32> test = set.ids(TestWords);
        QCOMPARE(test.size(), 10);
        QVERIFY(set.clearingMarks());
        Database& db = *fixture.dat.database();
        const auto marked = [&db] {
            QList<qint32> ids;
            for (const qint64 id : Statements::markedIds(db, VocabularyRules::General))
                ids.append(qint32(id));
            return sorted(ids);
        };
        QVERIFY(marked().size() > 10);
        QVERIFY(set.clearSomeMarks());
        const int afterOneStep = int(marked().size());
        QVERIFY(afterOneStep > 10 && afterOneStep < 45000);
        QList<qint32> expected = sorted(test);
        if (writeInBetween) {
            // The last word, whose step has not come yet: unmarked by the
            // program, then marked again by the user.
            const qint32 last = marked().last();
            QVERIFY(!test.contains(last));
            QVERIFY(fixture.vocabulary().writeMark(last, false));
            QVERIFY(!set.clearingMarks());
            QVERIFY(fixture.vocabulary().writeMark(last, true));
            expected = sorted(expected + QList<qint32>{last});
        } else {
            int steps = 1;
            while (set.clearSomeMarks())
                ++steps;
            QCOMPARE(steps, 2);
        }
        QVERIFY(!set.clearingMarks());
        QCOMPARE(marked(), expected);
        if (!writeInBetween)
            QCOMPARE(sorted(set.ids(RestWords) + test), sorted(fixture.allIds()));
    }
}

void TestTestSet::skippedStepsAreLogged()
{
    // A vocabulary that is gone: every step on it is skipped, and each skip
    // leaves one line in the testing category, naming where and why.
    VocabularyFixture fixture(3, 0);
    fixture.dat.setRecordSource(QStringLiteral("Vanished"));
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& m) {
            if (QByteArray(context.category) == "verbarium.testing")
                logged << m;
        });
    SettingsRecord settings = settingsFor(2, 2);
    TestSet set(m_random);
    QVERIFY(rebuild(set, fixture.dat, settings, fixture.count()));
    qInstallMessageHandler(previous);
    const QStringList skips = logged.filter(QStringLiteral("step skipped in"));
    QVERIFY(!skips.isEmpty());
    for (const QString& line : skips)
        QVERIFY2(line.contains(QLatin1String("TestSet.cpp:")), qPrintable(line));
}

void TestTestSet::rebuildReplacesTheStore()
{
    VocabularyFixture fixture(6, 0);
    SettingsRecord settings = settingsFor(0, 0);
    TestSet set(m_random);
    rebuild(set, fixture.dat, settings, fixture.count());
    set.removeFromPool(0);
    set.removeFromPool(0);

    settings.WhichWords = 2;
    settings.WordsCount = 4;
    rebuild(set, fixture.dat, settings, fixture.count());

    QCOMPARE(set.ids(TestWords).size(), 4);
    QCOMPARE(set.ids(Words), set.ids(TestWords));
    QCOMPARE(set.ids(RestWords).size(), 2);
}

void TestTestSet::moveWordsReportsShortfall()
{
    VocabularyFixture fixture(5, 2); // 3 rest words
    SettingsRecord settings = settingsFor(1, 0);
    TestSet set(m_random);
    rebuild(set, fixture.dat, settings, fixture.count());

    qint32 amount = 5;
    QCOMPARE(set.moveWords(fixture.dat, true, amount), 2);
    QCOMPARE(amount, 3);
    QCOMPARE(set.ids(TestWords).size(), 5);
    QVERIFY(set.ids(RestWords).isEmpty());
    QCOMPARE(fixture.idsWhereTest(false), QList<qint32>{});

    amount = 2;
    QCOMPARE(set.moveWords(fixture.dat, false, amount), 0);
    QCOMPARE(sorted(set.ids(RestWords)), sorted(fixture.idsWhereTest(false)));
}

void TestTestSet::moveWordsLeavesTheShownRecordAlone()
{
    VocabularyFixture fixture(40, 0);
    EditedField edited;
    fixture.dat.bind(&edited);
    fixture.vocabulary().setAbsolutePosition(17);
    const qint32 shown = fixture.currentId();
    SettingsRecord settings = settingsFor(2, 30);
    TestSet set(m_random);

    rebuild(set, fixture.dat, settings, fixture.count());

    QCOMPARE(fixture.currentId(), shown);
    // The shown record reads its new tick, not a stale one.
    QCOMPARE(fixture.vocabulary().value(QStringLiteral("test")).toBool(),
             set.ids(TestWords).contains(shown));
    // Nothing the user typed was written into the records passed over.
    const QStringList translations = DictionaryBuilder::column(
        *fixture.dat.database(), VocabularyRules::General, QStringLiteral("translation"));
    QVERIFY(!translations.contains(QStringLiteral("typed")));
    fixture.dat.unbind(&edited);
}

void TestTestSet::marking_data()
{
    QTest::addColumn<int>("setBefore"); // ticked words, the word itself first when ticked
    QTest::addColumn<qint16>("whichWords");
    QTest::addColumn<qint16>("wordsCount");
    QTest::addColumn<bool>("ticked"); // the box now
    QTest::addColumn<bool>("tickedBefore");
    QTest::addColumn<int>("askAnswer"); // -1: the question must not come
    QTest::addColumn<TestSet::Mark>("mark");
    QTest::addColumn<qint16>("whichWordsAfter");
    QTest::addColumn<qint16>("wordsCountAfter");
    QTest::addColumn<bool>("inSet");

    using M = TestSet::Mark;
    QTest::newRow("click without change") << 2 << qint16(2) << qint16(2) << true << true << -1
                                          << M::Unchanged << qint16(2) << qint16(2) << true;
    QTest::newRow("tick, count mode") << 2 << qint16(2) << qint16(2) << true << false << -1
                                      << M::Marked << qint16(2) << qint16(3) << true;
    QTest::newRow("tick into an empty set") << 0 << qint16(2) << qint16(0) << true << false << -1
                                            << M::TestingBack << qint16(2) << qint16(1) << true;
    QTest::newRow("tick, only chosen") << 2 << qint16(1) << qint16(2) << true << false << -1
                                       << M::Marked << qint16(1) << qint16(2) << true;
    QTest::newRow("96th word, No") << 2 << qint16(2) << qint16(95) << true << false << 0
                                   << M::Refused << qint16(2) << qint16(95) << false;
    QTest::newRow("96th word, Yes") << 2 << qint16(2) << qint16(95) << true << false << 1
                                    << M::Marked << qint16(1) << qint16(95) << true;
    QTest::newRow("95 in only-chosen mode") << 2 << qint16(1) << qint16(95) << true << false << -1
                                            << M::Marked << qint16(1) << qint16(95) << true;
    QTest::newRow("untick, count mode") << 2 << qint16(2) << qint16(2) << false << true << -1
                                        << M::Unmarked << qint16(2) << qint16(1) << false;
    QTest::newRow("untick the last") << 1 << qint16(2) << qint16(1) << false << true << -1
                                     << M::TestingOff << qint16(2) << qint16(0) << false;
    QTest::newRow("untick the last chosen") << 1 << qint16(1) << qint16(1) << false << true << -1
                                            << M::TestingOff << qint16(1) << qint16(1) << false;
}

void TestTestSet::marking()
{
    QFETCH(int, setBefore);
    QFETCH(qint16, whichWords);
    QFETCH(qint16, wordsCount);
    QFETCH(bool, ticked);
    QFETCH(bool, tickedBefore);
    QFETCH(int, askAnswer);
    QFETCH(bool, inSet);
    VocabularyFixture fixture(4, setBefore);
    // Built from the ticks alone, then the row's settings apply.
    SettingsRecord settings = settingsFor(1, 0);
    TestSet set(m_random);
    rebuild(set, fixture.dat, settings, fixture.count());
    settings = settingsFor(whichWords, wordsCount);
    const qint32 word =
        tickedBefore ? fixture.idsWhereTest(true).first() : fixture.idsWhereTest(false).last();
    const QList<qint32> before = set.ids(TestWords);
    bool asked = false;

    const TestSet::Mark mark = ::mark(set, word, ticked, tickedBefore ? 1 : 0, settings, [&] {
        asked = true;
        return askAnswer == 1;
    });

    QTEST(mark, "mark");
    QCOMPARE(asked, askAnswer != -1);
    QTEST(settings.WhichWords, "whichWordsAfter");
    QTEST(settings.WordsCount, "wordsCountAfter");
    QCOMPARE(set.ids(TestWords).contains(word), inSet);
    QCOMPARE(set.ids(Words).contains(word), inSet);
    if (mark == TestSet::Mark::Refused || mark == TestSet::Mark::Unchanged)
        QCOMPARE(set.ids(TestWords), before);
}

void TestTestSet::newRecordJoinsSetOrRest_data()
{
    QTest::addColumn<qint16>("whichWords");
    QTest::addColumn<qint16>("wordsCount");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("testField");
    QTest::addColumn<QString>("joins"); // "set", "rest" or ""
    QTest::addColumn<qint16>("wordsCountAfter");

    QTest::newRow("all words, unticked")
        << qint16(0) << qint16(2) << false << false << "set" << qint16(2);
    QTest::newRow("only chosen, ticked")
        << qint16(1) << qint16(2) << true << true << "set" << qint16(2);
    QTest::newRow("only chosen, unticked")
        << qint16(1) << qint16(2) << false << false << "" << qint16(2);
    QTest::newRow("count, room left")
        << qint16(2) << qint16(5) << true << true << "set" << qint16(5);
    QTest::newRow("count, full") << qint16(2) << qint16(2) << true << true << "set" << qint16(3);
    QTest::newRow("count, full at 95")
        << qint16(2) << qint16(95) << true << true << "rest" << qint16(95);
    QTest::newRow("ticked box, unticked field")
        << qint16(2) << qint16(5) << true << false << "rest" << qint16(5);
}

void TestTestSet::newRecordJoinsSetOrRest()
{
    QFETCH(qint16, whichWords);
    QFETCH(qint16, wordsCount);
    QFETCH(bool, ticked);
    QFETCH(bool, testField);
    QFETCH(QString, joins);
    // Two words in the set; 95 words for the full-at-95 row.
    VocabularyFixture fixture(wordsCount == 95 ? 95 : 4, 2);
    SettingsRecord settings = settingsFor(whichWords, wordsCount == 95 ? wordsCount : 2);
    TestSet set(m_random);
    rebuild(set, fixture.dat, settings, fixture.count());
    settings.WordsCount = wordsCount;
    const qint32 newId = 1000;

    set.wordSaved(newId, ticked, testField, settings).applyTo(settings);

    QCOMPARE(set.ids(TestWords).contains(newId), joins == QLatin1String("set"));
    QCOMPARE(set.ids(Words).contains(newId), joins == QLatin1String("set"));
    QCOMPARE(set.ids(RestWords).contains(newId), joins == QLatin1String("rest"));
    QTEST(settings.WordsCount, "wordsCountAfter");
}

void TestTestSet::deletedRecordLeavesTheSet()
{
    VocabularyFixture fixture(8, 0);
    SettingsRecord settings = settingsFor(2, 3);
    TestSet set(m_random);
    rebuild(set, fixture.dat, settings, fixture.count());
    const qint32 tested = set.ids(TestWords).first();
    const qint32 resting = set.ids(RestWords).first();

    // A tested word is replaced by one from the rest.
    QVERIFY(!set.wordDeleted(fixture.dat, tested, settings));
    QCOMPARE(set.ids(TestWords).size(), 3);
    QVERIFY(!set.ids(TestWords).contains(tested));
    QVERIFY(!set.ids(Words).contains(tested));
    // A resting word can never be drawn into the set later.
    QVERIFY(!set.wordDeleted(fixture.dat, resting, settings));
    QCOMPARE(set.ids(TestWords).size(), 3);
    QVERIFY(!set.ids(RestWords).contains(resting));
}

void TestTestSet::markedWordIsToppedUpOnce_data()
{
    QTest::addColumn<int>("words");
    QTest::newRow("rest read at once") << 4;
    QTest::newRow("rest drawn from without its list") << 5000;
}

void TestTestSet::markedWordIsToppedUpOnce()
{
    // Two ticked words and the rest; the user ticks one rest word, then both
    // formerly ticked words are deleted, each topped up from the rest.
    QFETCH(int, words);
    VocabularyFixture fixture(words, 2);
    SettingsRecord settings = settingsFor(2, 2);
    TestSet set(m_random);
    rebuild(set, fixture.dat, settings, fixture.count());
    const QList<qint32> tested = set.ids(TestWords);
    const qint32 word = fixture.idsWhereTest(false).last();
    const auto always = [] { return true; };

    QCOMPARE(mark(set, word, true, 0, settings, always), TestSet::Mark::Marked);
    QVERIFY(!set.ids(RestWords).contains(word));
    for (const qint32 deleted : tested)
        set.wordDeleted(fixture.dat, deleted, settings);
    QCOMPARE(set.ids(TestWords).count(word), 1);
    QCOMPARE(set.ids(Words).count(word), 1);

    QCOMPARE(mark(set, word, false, 1, settings, always), TestSet::Mark::Unmarked);
    QVERIFY(!set.ids(TestWords).contains(word));
    QVERIFY(!set.ids(Words).contains(word));
    QCOMPARE(set.ids(RestWords).count(word), 1);
    if (words == 4)
        QCOMPARE(set.ids(RestWords), QList<qint32>{word});
    // Every word not deleted is in the set or the rest, once.
    QList<qint32> expected = fixture.allIds();
    for (const qint32 deleted : tested)
        expected.removeAll(deleted);
    QCOMPARE(sorted(set.ids(TestWords) + set.ids(RestWords)), sorted(expected));
}

void TestTestSet::topUpAmongGapsTakesEveryWordOnce_data()
{
    QTest::addColumn<int>("every"); // the words kept: every n-th id
    QTest::addColumn<qint16>("wordsCount");
    QTest::addColumn<int>("testCount");
    QTest::newRow("dense enough to draw at random") << 2 << qint16(95) << 95;
    QTest::newRow("sparse: the list is read") << 100 << qint16(95) << 50;
}

void TestTestSet::topUpAmongGapsTakesEveryWordOnce()
{
    QFETCH(int, every);
    QFETCH(qint16, wordsCount);
    // Deleted words leave ids no draw may take.
    VocabularyFixture fixture(5000, 0);
    fixture.dat.database()->connection().exec(
        QStringLiteral("DELETE FROM General WHERE id % %1 <> 0").arg(every));
    fixture.vocabulary().requery();
    SettingsRecord settings = settingsFor(2, wordsCount);
    TestSet set(m_random);

    QVERIFY(!rebuild(set, fixture.dat, settings, fixture.count()));

    const QList<qint32> test = set.ids(TestWords);
    QTEST(int(test.size()), "testCount");
    QCOMPARE(sorted(test), sorted(fixture.idsWhereTest(true)));
    QCOMPARE(sorted(test + set.ids(RestWords)), sorted(fixture.allIds()));
}

QTEST_GUILESS_MAIN(TestTestSet)
#include "tst_testset.moc"
