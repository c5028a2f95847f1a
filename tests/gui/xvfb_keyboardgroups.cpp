// The window over the real XKB groups of an X server: entering a word field
// switches the keyboard group to the field's layout, and leaving the window
// gives the user's group back. Run by run-keyboard-groups.sh on Xvfb with
// the groups us,ru,il.
#include "tests/gui/GuiFixture.h"

#include "platform/linux/XkbKeyboardLayouts.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

class TestKeyboardGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enteringAFieldSwitchesTheGroup()
    {
        if (const QByteArray missing = qgetenv("VERBARIUM_XVFB_MISSING"); !missing.isEmpty())
            QSKIP(qPrintable(QLatin1String("no X server to run on: ") +
                             QString::fromLocal8Bit(missing) + QLatin1String(" missing")));
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "runs on the X server the script starts");
        XkbKeyboardLayouts xkb;
        QStringList symbols;
        for (const KeyboardLayouts::Layout& layout : xkb.layouts())
            symbols << layout.symbol;
        QCOMPARE(symbols,
                 (QStringList{QStringLiteral("us"), QStringLiteral("ru"), QStringLiteral("il")}));

        GuiFixture f;
        f.keyboard = &xkb;
        const QString dictionary =
            f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {"General:שלום=мир"});
        // The original types Hebrew, the translation Russian; a layout
        // written on another desktop is found by its number.
        f.writeFile(QStringLiteral("Dict.ini"),
                    "[Original]\nLayout=il\n[Translation]\nLayout=00000419\n");
        xkb.activate(0);
        f.loadEditing(dictionary);
        QCOMPARE(xkb.current(), 0);

        f.field(1)->setFocus();
        QTRY_COMPARE(xkb.current(), 1);
        f.field(0)->setFocus();
        QTRY_COMPARE(xkb.current(), 2);
        f.field(2)->setFocus();
        QTRY_COMPARE(xkb.current(), 0);
        f.find<QLineEdit>(QStringLiteral("txtFind"))->setFocus();
        QTRY_COMPARE(xkb.current(), 2);
        f.field(1)->setFocus();
        QTRY_COMPARE(xkb.current(), 1);
        xkb.activate(0);
    }

    void leavingTheWindowGivesTheUsersGroupBack()
    {
        if (const QByteArray missing = qgetenv("VERBARIUM_XVFB_MISSING"); !missing.isEmpty())
            QSKIP(qPrintable(QLatin1String("no X server to run on: ") +
                             QString::fromLocal8Bit(missing) + QLatin1String(" missing")));
        XkbKeyboardLayouts xkb;
        GuiFixture f;
        f.keyboard = &xkb;
        const QString dictionary =
            f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {"General:שלום=peace"});
        // The original types Hebrew; the translation names no layout of its own.
        f.writeFile(QStringLiteral("Dict.ini"), "[Original]\nLayout=il\n[Translation]\nLayout=\n");
        // The user types Russian in another program.
        QWidget other;
        other.setWindowTitle(QStringLiteral("another program"));
        other.resize(200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        xkb.activate(1);
        QTRY_COMPARE(xkb.current(), 1);

        f.loadEditing(dictionary);
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        f.field(0)->setFocus();
        QTRY_COMPARE(xkb.current(), 2);
        // A field without a layout of its own types with the user's.
        f.field(1)->setFocus();
        QTRY_COMPARE(xkb.current(), 1);
        f.field(0)->setFocus();
        QTRY_COMPARE(xkb.current(), 2);

        // The focus goes to the other program: its layout comes back.
        other.activateWindow();
        QTRY_VERIFY(!f.window().isActiveWindow());
        QTRY_COMPARE(xkb.current(), 1);
        // Back in the window, the field switches again; hiding gives back.
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        f.field(1)->setFocus();
        f.field(0)->setFocus();
        QTRY_COMPARE(xkb.current(), 2);
        f.window().hide();
        QTRY_COMPARE(xkb.current(), 1);
        xkb.activate(0);
    }
};

QTEST_MAIN(TestKeyboardGroups)
#include "xvfb_keyboardgroups.moc"
