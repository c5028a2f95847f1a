// The search box driven offscreen with a hand-driven delay and clock:
// the pause before a search, the Like escapes, shorter beginnings, the
// page keys, type-ahead from a button and the find/list tool switch.
#include "tests/gui/GuiFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {
QString current(FMain& w)
{
    return w.txtField[0]->toPlainText();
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
    void searchRunsOnceAfterThePause()
    {
        EditingFixture f({}, {"General:hat", "General:hotel", "General:house", "General:zebra"});
        FMain& w = f.w();
        w.hsbRecords->setSliderPosition(-32768);
        QTest::keyClicks(w.txtFind, QStringLiteral("hou"));
        QVERIFY(f.delay.isActive());
        QCOMPARE(f.delay.interval(), 50);
        f.delay.fire();
        QCOMPARE(current(w), QStringLiteral("hat"));
        f.now += 0.1;
        f.delay.fire();
        QCOMPARE(current(w), QStringLiteral("hat"));
        f.now += 0.1;
        f.delay.fire();
        QCOMPARE(current(w), QStringLiteral("house"));
        QCOMPARE(w.lblRecords->text(), QStringLiteral("3\n4"));
        QVERIFY(!f.delay.isActive());
    }

    void searchFindsTheFirstMatchingBeginning_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("a star matches only a star") << "a*" << "a*b";
        QTest::newRow("a question mark matches only itself") << "a?" << "a?b";
        QTest::newRow("a hash matches only itself") << "a#" << "a#b";
        QTest::newRow("a bracket matches only itself") << "a[" << "a[b";
        QTest::newRow("only the part before a double quote") << "hou\"z" << "hou!";
        QTest::newRow("only the part before a closing bracket") << "a]b" << "a!x";
        QTest::newRow("shorter beginnings: hox finds ho") << "hox" << "hotel";
        QTest::newRow("without regard to case") << "HOUS" << "house";
        QTest::newRow("spaces at both ends ignored") << "  zeb " << "zebra";
        QTest::newRow("no beginning matches: the first word") << "xyz" << "a!x";
        QTest::newRow("Cyrillic") << "ЖУ" << "жук";
    }
    void searchFindsTheFirstMatchingBeginning()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        EditingFixture f({}, vocabulary);
        FMain& w = f.w();
        // Pasted text searches at once: no character key is recent.
        w.txtFind->setText(typed);
        QCOMPARE(current(w), found);
    }

    void emptyingTheBoxGoesToTheFirstWord()
    {
        EditingFixture f({}, vocabulary);
        FMain& w = f.w();
        w.txtFind->setText(QStringLiteral("hot"));
        QCOMPARE(current(w), QStringLiteral("hotel"));
        QTest::keyClick(w.txtFind, Qt::Key_End);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w.txtFind, Qt::Key_Backspace);
        QCOMPARE(current(w), QStringLiteral("a!x"));
    }

    void enterEmptiesTheBoxAndKeepsTheWord()
    {
        EditingFixture f({}, vocabulary);
        FMain& w = f.w();
        w.txtFind->setFocus();
        w.txtFind->setText(QStringLiteral("hot"));
        QTest::keyClick(w.txtFind, Qt::Key_Return);
        QVERIFY(!w.mfEditing);
        QVERIFY(w.txtFind->text().isEmpty());
        QCOMPARE(current(w), QStringLiteral("hotel"));
        // The box searches again afterwards.
        w.txtFind->setText(QStringLiteral("zeb"));
        QCOMPARE(current(w), QStringLiteral("zebra"));
    }

    void pageKeysStepThroughTheWords_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        QTest::newRow("PgDn") << 2 << int(Qt::Key_PageDown) << int(Qt::NoModifier) << 3;
        QTest::newRow("PgUp") << 2 << int(Qt::Key_PageUp) << int(Qt::NoModifier) << 1;
        QTest::newRow("PgUp on the first word") << 0 << int(Qt::Key_PageUp) << int(Qt::NoModifier) << 0;
        QTest::newRow("PgDn on the last word") << 4 << int(Qt::Key_PageDown) << int(Qt::NoModifier) << 4;
        QTest::newRow("Ctrl+PgUp") << 3 << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Ctrl+PgDn") << 1 << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << 4;
        QTest::newRow("Ctrl+Shift+PgDn is a plain step") << 1 << int(Qt::Key_PageDown)
                                                         << int(Qt::ControlModifier | Qt::ShiftModifier) << 2;
    }
    void pageKeysStepThroughTheWords()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        EditingFixture f({}, {"General:a", "General:b", "General:c", "General:d", "General:e"});
        FMain& w = f.w();
        w.hsbRecords->setSliderPosition(from - 32768);
        QTest::keyClick(w.txtFind, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(current(w), QString(QChar(u'a' + to)));
        QCOMPARE(w.lblRecords->text(), QStringLiteral("%1\n5").arg(to + 1));
        QVERIFY(w.txtFind->text().isEmpty());
    }

    void characterOnAButtonStartsTheSearch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("found");
        QTest::newRow("a letter") << "z" << "zebra";
        QTest::newRow("a Cyrillic letter") << "ж" << "жук";
    }
    void characterOnAButtonStartsTheSearch()
    {
        QFETCH(QString, key);
        QFETCH(QString, found);
        EditingFixture f({}, vocabulary);
        FMain& w = f.w();
        w.txtFind->setText(QStringLiteral("hot"));
        w.cmdAddNew->setFocus();
        QTest::sendKeyEvent(QTest::Click, w.cmdAddNew, Qt::Key_unknown, key, Qt::NoModifier);
        QCOMPARE(w.focusWidget(), w.txtFind);
        QCOMPARE(w.txtFind->text(), key);
        QCOMPARE(current(w), QStringLiteral("hotel"));
        f.now += 1;
        f.delay.fire();
        QCOMPARE(current(w), found);
    }

    void spaceOnAButtonPressesIt()
    {
        EditingFixture f({}, vocabulary);
        FMain& w = f.w();
        w.cmdAddNew->setFocus();
        QTest::keyClick(w.cmdAddNew, Qt::Key_Space);
        QVERIFY(w.mfAddingNew);
        QVERIFY(w.txtFind->text().isEmpty());
    }

    void findButtonSwitchesBetweenBoxAndScrollBar()
    {
        EditingFixture f({}, vocabulary);
        FMain& w = f.w();
        QVERIFY(!w.txtFind->isHidden());
        w.txtFind->setText(QStringLiteral("zeb"));
        w.cmdFind->click();
        QVERIFY(w.txtFind->isHidden());
        QCOMPARE(w.focusWidget(), w.hsbRecords);
        QVERIFY(w.txtFind->text().isEmpty());
        QCOMPARE(current(w), QStringLiteral("zebra"));
        QCOMPARE(f.store->readFind(), qint16(102));
        w.cmdFind->click();
        QVERIFY(!w.txtFind->isHidden());
        QCOMPARE(w.focusWidget(), w.txtFind);
        QCOMPARE(f.store->readFind(), qint16(101));
    }
};

QTEST_MAIN(TestEditingSearch)
#include "tst_editingsearch.moc"
