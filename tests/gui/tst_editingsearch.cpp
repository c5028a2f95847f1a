// The search box driven offscreen with a hand-driven delay and clock:
// the pause before a search, the Like escapes, shorter beginnings, the
// page keys, type-ahead from a button and the find/list tool switch.
#include "tests/gui/GuiFixture.h"

#include "core/AppSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

namespace {
// The word the tests compare against is field 0's text: a record "General:hotel" shows as "hotel",
// without the part before the colon.
QString current(const GuiFixture& f)
{
    return f.field(0)->toPlainText();
}

// Key order (simple case folding, then code points): ! # * ? [ sort before
// letters, so a search that lost an escape finds "a!x" instead.
const QStringList vocabulary = {"General:a!x",   "General:a#b",   "General:a*b",  "General:a?b",
                                "General:a[b",   "General:hotel", "General:hou!", "General:hou\"z",
                                "General:house", "General:zebra", "General:жук"};
} // namespace

class TestEditingSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Typing alone doesn't search. The 50 ms delay must fire after the hand-driven clock has moved
    // on from the last key. Firing at once, or 0.1 later, still leaves "hat"; only at 0.2 does
    // "house" show, and then the delay stops.
    void searchRunsOnceAfterThePause()
    {
        EditingFixture f({}, {"General:hat", "General:hotel", "General:house", "General:zebra"});
        // Word i sits at slider position i - 32768 (see the page-key test), so this starts on the
        // first word, "hat".
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(-32768);
        QTest::keyClicks(f.find<QLineEdit>(QStringLiteral("txtFind")), QStringLiteral("hou"));
        QVERIFY(f.delay.isActive());
        QCOMPARE(f.delay.interval(), 50);
        f.delay.fire();
        QCOMPARE(current(f), QStringLiteral("hat"));
        f.now += 0.1;
        f.delay.fire();
        QCOMPARE(current(f), QStringLiteral("hat"));
        f.now += 0.1;
        f.delay.fire();
        QCOMPARE(current(f), QStringLiteral("house"));
        // The label reads position over count: "house" is the 3rd of 4 words.
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(), QStringLiteral("3\n4"));
        QVERIFY(!f.delay.isActive());
    }

    // Each row's expected word is the first entry in the vocabulary's key order. For example,
    // "hou\"z" searches only "hou", so "hou!" wins over "hou\"z" because ! sorts first. "a]b"
    // falls back to "a", so "a!x" wins. "hox" has no match and is shortened to "ho", which finds
    // "hotel".
    void searchFindsTheFirstMatchingBeginning_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("a star matches only a star") << "a*"
                                                    << "a*b";
        QTest::newRow("a question mark matches only itself") << "a?"
                                                             << "a?b";
        QTest::newRow("a hash matches only itself") << "a#"
                                                    << "a#b";
        QTest::newRow("a bracket matches only itself") << "a["
                                                       << "a[b";
        QTest::newRow("only the part before a double quote") << "hou\"z"
                                                             << "hou!";
        QTest::newRow("only the part before a closing bracket") << "a]b"
                                                                << "a!x";
        QTest::newRow("shorter beginnings: hox finds ho") << "hox"
                                                          << "hotel";
        QTest::newRow("without regard to case") << "HOUS"
                                                << "house";
        QTest::newRow("spaces at both ends ignored") << "  zeb "
                                                     << "zebra";
        QTest::newRow("no beginning matches: the first word") << "xyz"
                                                              << "a!x";
        QTest::newRow("Cyrillic") << "ЖУ"
                                  << "жук";
    }
    // One fixture per row, so each search starts on the first word.
    void searchFindsTheFirstMatchingBeginning()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        EditingFixture f({}, vocabulary);
        // Pasted text searches at once: no character key is recent.
        f.find<QLineEdit>(QStringLiteral("txtFind"))->setText(typed);
        QCOMPARE(current(f), found);
    }

    // "hot" first moves to "hotel". End and three Backspaces then empty the box, and an empty
    // search lands on the first word in key order, "a!x".
    void emptyingTheBoxGoesToTheFirstWord()
    {
        EditingFixture f({}, vocabulary);
        f.find<QLineEdit>(QStringLiteral("txtFind"))->setText(QStringLiteral("hot"));
        QCOMPARE(current(f), QStringLiteral("hotel"));
        QTest::keyClick(f.find<QLineEdit>(QStringLiteral("txtFind")), Qt::Key_End);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(f.find<QLineEdit>(QStringLiteral("txtFind")), Qt::Key_Backspace);
        QCOMPARE(current(f), QStringLiteral("a!x"));
    }

    // Return ends the search without moving: the box is cleared, no record is being edited, and
    // "hotel" stays shown.
    void enterEmptiesTheBoxAndKeepsTheWord()
    {
        EditingFixture f({}, vocabulary);
        f.find<QLineEdit>(QStringLiteral("txtFind"))->setFocus();
        f.find<QLineEdit>(QStringLiteral("txtFind"))->setText(QStringLiteral("hot"));
        QTest::keyClick(f.find<QLineEdit>(QStringLiteral("txtFind")), Qt::Key_Return);
        QVERIFY(!f.isEditing());
        QVERIFY(f.find<QLineEdit>(QStringLiteral("txtFind"))->text().isEmpty());
        QCOMPARE(current(f), QStringLiteral("hotel"));
        // The box searches again afterwards.
        f.find<QLineEdit>(QStringLiteral("txtFind"))->setText(QStringLiteral("zeb"));
        QCOMPARE(current(f), QStringLiteral("zebra"));
    }

    // Plain page keys step one word and stop at either end. Ctrl jumps to the first or last word.
    // With Shift added, Ctrl+PgDn is only a one-word step, so from 1 it goes to 2, not 4.
    void pageKeysStepThroughTheWords_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        QTest::newRow("PgDn") << 2 << int(Qt::Key_PageDown) << int(Qt::NoModifier) << 3;
        QTest::newRow("PgUp") << 2 << int(Qt::Key_PageUp) << int(Qt::NoModifier) << 1;
        QTest::newRow("PgUp on the first word")
            << 0 << int(Qt::Key_PageUp) << int(Qt::NoModifier) << 0;
        QTest::newRow("PgDn on the last word")
            << 4 << int(Qt::Key_PageDown) << int(Qt::NoModifier) << 4;
        QTest::newRow("Ctrl+PgUp") << 3 << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Ctrl+PgDn") << 1 << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << 4;
        QTest::newRow("Ctrl+Shift+PgDn is a plain step")
            << 1 << int(Qt::Key_PageDown) << int(Qt::ControlModifier | Qt::ShiftModifier) << 2;
    }
    void pageKeysStepThroughTheWords()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        EditingFixture f({}, {"General:a", "General:b", "General:c", "General:d", "General:e"});
        // Index `from` becomes a slider position by subtracting 32768; for example, 2 gives
        // -32766.
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(from - 32768);
        QTest::keyClick(f.find<QLineEdit>(QStringLiteral("txtFind")), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        // Words are single letters, so index 3 gives 'a' + 3 = "d".
        QCOMPARE(current(f), QString(QChar(u'a' + to)));
        // The label is 1-based over the five words: to = 3 reads "4\n5".
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(),
                 QStringLiteral("%1\n5").arg(to + 1));
        // Paging goes through the box, yet leaves it empty.
        QVERIFY(f.find<QLineEdit>(QStringLiteral("txtFind"))->text().isEmpty());
    }

    void characterOnAButtonStartsTheSearch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("found");
        QTest::newRow("a letter") << "z"
                                  << "zebra";
        QTest::newRow("a Cyrillic letter") << "ж"
                                           << "жук";
    }
    // A character typed on a focused button moves focus to the search box and replaces its "hot"
    // with that character alone. The shown word stays "hotel" until the delay fires with the clock
    // a second on.
    void characterOnAButtonStartsTheSearch()
    {
        QFETCH(QString, key);
        QFETCH(QString, found);
        EditingFixture f({}, vocabulary);
        QMainWindow& w = f.window();
        f.find<QLineEdit>(QStringLiteral("txtFind"))->setText(QStringLiteral("hot"));
        f.button(QStringLiteral("cmdAddNew"))->setFocus();
        // With Key_unknown, only the event text carries the character, for z and ж alike.
        QTest::sendKeyEvent(QTest::Click, f.button(QStringLiteral("cmdAddNew")), Qt::Key_unknown,
                            key, Qt::NoModifier);
        QCOMPARE(w.focusWidget(), f.find<QLineEdit>(QStringLiteral("txtFind")));
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("txtFind"))->text(), key);
        QCOMPARE(current(f), QStringLiteral("hotel"));
        f.now += 1;
        f.delay.fire();
        QCOMPARE(current(f), found);
    }

    // Space is not taken as type-ahead: the button is pressed and new-word entry starts, while the
    // box stays empty.
    void spaceOnAButtonPressesIt()
    {
        EditingFixture f({}, vocabulary);
        f.button(QStringLiteral("cmdAddNew"))->setFocus();
        QTest::keyClick(f.button(QStringLiteral("cmdAddNew")), Qt::Key_Space);
        QVERIFY(f.isAddingNew());
        QVERIFY(f.find<QLineEdit>(QStringLiteral("txtFind"))->text().isEmpty());
    }

    // The find button switches between the search box and the scroll bar. Switching to the bar
    // hides the box, gives the bar focus, clears the typed text and keeps the word the text had
    // found.
    void findButtonSwitchesBetweenBoxAndScrollBar()
    {
        EditingFixture f({}, vocabulary);
        QMainWindow& w = f.window();
        QVERIFY(!f.find<QLineEdit>(QStringLiteral("txtFind"))->isHidden());
        f.find<QLineEdit>(QStringLiteral("txtFind"))->setText(QStringLiteral("zeb"));
        f.find<QToolButton>(QStringLiteral("cmdFind"))->click();
        QVERIFY(f.find<QLineEdit>(QStringLiteral("txtFind"))->isHidden());
        QCOMPARE(w.focusWidget(), f.find<QScrollBar>(QStringLiteral("hsbRecords")));
        QVERIFY(f.find<QLineEdit>(QStringLiteral("txtFind"))->text().isEmpty());
        QCOMPARE(current(f), QStringLiteral("zebra"));
        // The stored setting reads 102 while the scroll bar is in use and 101 with the box back.
        QCOMPARE(f.store->readFind(), qint16(102));
        f.find<QToolButton>(QStringLiteral("cmdFind"))->click();
        QVERIFY(!f.find<QLineEdit>(QStringLiteral("txtFind"))->isHidden());
        QCOMPARE(w.focusWidget(), f.find<QLineEdit>(QStringLiteral("txtFind")));
        QCOMPARE(f.store->readFind(), qint16(101));
    }

    // The search box lies over the scroll bar's track only: a click on either
    // arrow reaches the scroll bar and steps one word.
    void scrollArrowsStayUsableWhileSearching()
    {
        EditingFixture f({}, vocabulary);
        QMainWindow& w = f.window();
        auto* bar = f.find<QScrollBar>(QStringLiteral("hsbRecords"));
        auto* box = f.find<QLineEdit>(QStringLiteral("txtFind"));
        QVERIFY(box->isVisible());
        // initFrom leaves the orientation alone, so it is set here; otherwise the arrow rectangles
        // would be computed for the wrong direction.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Horizontal;
        const auto arrow = [&](QStyle::SubControl control) {
            const QRect r =
                bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar);
            // Arrow centres are mapped into window coordinates, because childAt and the clicks
            // below work on the window.
            return bar->mapTo(&w, r.center());
        };
        const QPoint back = arrow(QStyle::SC_ScrollBarSubLine);
        const QPoint forward = arrow(QStyle::SC_ScrollBarAddLine);
        QCOMPARE(w.childAt(back), bar);
        QCOMPARE(w.childAt(forward), bar);
        // The bar's middle, its track, is covered by the box, while both arrows still hit the bar
        // itself.
        QCOMPARE(w.childAt(bar->mapTo(&w, bar->rect().center())), box);

        // The fixture starts on the last word in key order, "жук".
        QCOMPARE(current(f), QStringLiteral("жук"));
        // Clicks go to the window at a point, so they reach whichever widget lies on top there, as
        // a user's click would.
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, back);
        QCOMPARE(current(f), QStringLiteral("zebra"));
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, forward);
        QCOMPARE(current(f), QStringLiteral("жук"));
    }
};

QTEST_MAIN(TestEditingSearch)
#include "tst_editingsearch.moc"
