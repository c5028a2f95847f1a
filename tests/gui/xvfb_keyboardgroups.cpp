// The window over the real XKB groups of an X server: entering a word field
// switches the keyboard group to the field's layout. Run by
// run-keyboard-groups.sh on Xvfb with the groups us,ru,il.
#include "tests/gui/GuiFixture.h"

#include "platform/linux/XkbKeyboardLayouts.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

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
};

QTEST_MAIN(TestKeyboardGroups)
#include "xvfb_keyboardgroups.moc"
