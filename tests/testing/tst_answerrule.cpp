/*
 * Data-driven Qt tests of three answer helpers: `checkAnswer` judges a typed answer against the
 * stored text, `shownText` turns stored text into what an input field displays, and `CheckedWords`
 * counts checks to decide when the focus moves. Each test slot reads the rows of its `_data` twin
 * through `QFETCH` and `QTEST`, so column names and types must match within each pair.
 */
#include "testing/AnswerRule.h"

#include <QTest>

class TestAnswerRule : public QObject
{
    Q_OBJECT

private slots:
    void judgesAnswers_data();
    void judgesAnswers();
    void shownTextAsAFieldShowsIt_data();
    void shownTextAsAFieldShowsIt();
    void checkedWordsMoveFocusToHide_data();
    void checkedWordsMoveFocusToHide();
};

using Verdict = AnswerCheck::Verdict;

// The rows show that `matchPos` is one-based and `selectionStart` is zero-based. For example, "go"
// in "to go, to walk" starts at index 3, so `matchPos` is 4, and the selection runs 3 to 5 with
// the length of the trimmed typed text. Every row that is not `Right` has all three as 0.
void TestAnswerRule::judgesAnswers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("typedAnswer");
    QTest::addColumn<int>("matchPos");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");

    QTest::newRow("beginning, spaces around") << " hous "
                                              << "house" << Verdict::Right << "hous" << 1 << 0 << 4;
    // The match is case-sensitive, so a different capital gives `Wrong` even though the letters
    // agree.
    QTest::newRow("case differs") << "House"
                                  << "house" << Verdict::Wrong << "House" << 0 << 0 << 0;
    QTest::newRow("part of a list") << "go"
                                    << "to go, to walk" << Verdict::Right << "go" << 4 << 3 << 2;
    QTest::newRow("second part") << "to walk"
                                 << "to go, to walk" << Verdict::Right << "to walk" << 8 << 7 << 7;
    QTest::newRow("capital in a list") << "Go"
                                       << "to go, to walk" << Verdict::Wrong << "Go" << 0 << 0 << 0;
    // The stored text is trimmed too: the position counts from its first non-space.
    QTest::newRow("stored text padded") << "use"
                                        << "  house  " << Verdict::Right << "use" << 3 << 2 << 3;
    // The typed text must lie inside the stored text, so a longer answer cannot match.
    QTest::newRow("longer than stored") << "houses"
                                        << "house" << Verdict::Wrong << "houses" << 0 << 0 << 0;
    // Only the ends are trimmed; a doubled inner space stays and breaks the match.
    QTest::newRow("inner spaces kept") << "to  go"
                                       << "to go" << Verdict::Wrong << "to  go" << 0 << 0 << 0;
    QTest::newRow("nothing typed") << ""
                                   << "house" << Verdict::Empty << "" << 0 << 0 << 0;
    // Input of only spaces trims to nothing, so it counts as `Empty` rather than `Wrong`, and
    // `typedAnswer` holds the trimmed empty string.
    QTest::newRow("only spaces") << "   "
                                 << "house" << Verdict::Empty << "" << 0 << 0 << 0;
    QTest::newRow("Cyrillic case") << "Дом"
                                   << "дом" << Verdict::Wrong << "Дом" << 0 << 0 << 0;
    QTest::newRow("Cyrillic part") << "ом"
                                   << "дом" << Verdict::Right << "ом" << 2 << 1 << 2;
    QTest::newRow("empty stored") << "a"
                                  << "" << Verdict::Wrong << "a" << 0 << 0 << 0;
}

// Each row checks all five outputs of one `checkAnswer` call, including the derived selection
// values.
void TestAnswerRule::judgesAnswers()
{
    QFETCH(QString, typed);
    QFETCH(QString, correct);

    const AnswerCheck check = checkAnswer(typed, correct);

    QTEST(check.verdict(), "verdict");
    QTEST(check.typedAnswer, "typedAnswer");
    QTEST(check.matchPosition, "matchPos");
    QTEST(check.selectionStart(), "selectionStart");
    QTEST(check.selectionLength(), "selectionLength");
}

// Each kind of line break becomes exactly one LF. A no-break space becomes a plain space and NUL
// becomes U+2400, while tabs and invisible marks pass through unchanged.
void TestAnswerRule::shownTextAsAFieldShowsIt_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Built from `QChar(0)` because a NUL inside a string literal would end the literal there.
    const QString nul(QChar(0));
    QTest::newRow("CR LF") << "a\r\nb"
                           << "a\nb";
    QTest::newRow("CR alone, CR at the end") << "a\rb\r"
                                             << "a\nb\n";
    QTest::newRow("LF CR is two breaks") << "a\n\rb"
                                         << "a\n\nb";
    QTest::newRow("separators") << QStringLiteral("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c"
                                << "a\nb\nc";
    QTest::newRow("no-break space") << QStringLiteral("a") + QChar(0xA0) + "b"
                                    << "a b";
    QTest::newRow("NUL") << QStringLiteral("a") + nul + "b"
                         << QStringLiteral("a") + QChar(0x2400) + "b";
    QTest::newRow("tab and other marks kept")
        << QStringLiteral("a\tb") + QChar(0x200B) + QChar(0xFEFF)
        << QStringLiteral("a\tb") + QChar(0x200B) + QChar(0xFEFF);
}

void TestAnswerRule::shownTextAsAFieldShowsIt()
{
    QFETCH(QString, stored);
    QTEST(shownText(stored), "shown");
}

// The counter moves the focus on the `afterWordsCount`-th check and every check after it. A
// `setFocus` of 0 turns moving off entirely.
void TestAnswerRule::checkedWordsMoveFocusToHide_data()
{
    QTest::addColumn<qint16>("setFocus");
    QTest::addColumn<qint16>("afterWordsCount");
    // Whether checks 1, 2, 3, ... move the focus.
    QTest::addColumn<QList<bool>>("moves");

    QTest::newRow("after five") << qint16(1) << qint16(5)
                                << QList<bool>{false, false, false, false, true, true, true};
    QTest::newRow("after one") << qint16(1) << qint16(1) << QList<bool>{true, true};
    QTest::newRow("SetFocus off") << qint16(0) << qint16(1) << QList<bool>{false, false, false};
}

void TestAnswerRule::checkedWordsMoveFocusToHide()
{
    QFETCH(qint16, setFocus);
    QFETCH(qint16, afterWordsCount);
    QFETCH(QList<bool>, moves);

    // A fresh counter starts at zero, so the list entries line up with checks 1, 2, 3 and so on.
    CheckedWords words;
    for (qsizetype i = 0; i < moves.size(); ++i)
        QCOMPARE(words.count(setFocus, afterWordsCount), moves[i]);

    // Hiding starts the count again.
    words.reset();
    // After `reset`, the next check must behave like the first check of a fresh counter.
    QCOMPARE(words.count(setFocus, afterWordsCount), moves.first());
}

// Runs under `QCoreApplication` without a GUI. The `.moc` include is needed because the `Q_OBJECT`
// class is declared in this `.cpp` file.
QTEST_GUILESS_MAIN(TestAnswerRule)
#include "tst_answerrule.moc"
