#include "tests/gui/GuiFixture.h"

#include "core/TextTable.h"
#include "resources/Resources.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

class TestFrame : public QObject
{
    Q_OBJECT

private:
    static QStringList menuCaptions(QMenu* menu)
    {
        QStringList captions;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                captions << action->text();
        return captions;
    }

private Q_SLOTS:
    void loadPutsTheIconInTheTray_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Russian") << 0;
        QTest::newRow("English") << 1000;
        QTest::newRow("German") << 2000;
    }
    void loadPutsTheIconInTheTray()
    {
        QFETCH(int, language);
        GuiFixture f;
        f.preset(QStringLiteral("Language"), language);
        FMain& w = f.create();
        w.Form_Load();
        QVERIFY(!w.isVisible());
        QVERIFY(w.mfLoaded);
        QVERIFY(f.tray.isShown());
        QCOMPARE(f.tray.records.size(), 1);
        QCOMPARE(f.tray.records.first().call, FakeTrayIcon::Call::Add);
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium") + TextTable::LoadText(language + 239));
        if (language == 1000)
            QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is enabled"));
        QCOMPARE(f.tray.contextMenu, w.trayMenu());
        const QStringList captions = menuCaptions(w.trayMenu());
        QCOMPARE(captions,
                 (QStringList{TextTable::LoadText(language + 220), TextTable::LoadText(language + 206),
                              TextTable::LoadText(language + 222), TextTable::LoadText(language + 205),
                              TextTable::LoadText(language + 225)}));
        if (language == 1000)
            QCOMPARE(captions, (QStringList{"Show", "Options...", "Disable", "About...", "Exit"}));
        QCOMPARE(w.trayMenu()->defaultAction()->text(), captions.first());
        QVERIFY(w.trayMenu()->defaultAction()->font().bold());
    }

    void disableAndEnableToggleIconTipAndTimer()
    {
        GuiFixture f;
        f.preset(QStringLiteral("Language"), 1000);
        FMain& w = f.create();
        w.Form_Load();
        f.timer.start();
        QAction* disable = w.findChild<QAction*>(QStringLiteral("mnuPopupDisable"));
        QVERIFY(disable);

        disable->trigger();
        QCOMPARE(int(f.window->popupCycle().isEnabled()), 0);
        QCOMPARE(disable->text(), QStringLiteral("Enable"));
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is disabled"));
        QCOMPARE(f.tray.icon().pixmap(32).toImage(),
                 Resources::trayDisabledIcon().pixmap(32).toImage());
        QVERIFY(f.tray.records.last().call == FakeTrayIcon::Call::Modify);
        QVERIFY(!f.timer.isActive());

        disable->trigger();
        QCOMPARE(int(f.window->popupCycle().isEnabled()), 1);
        QCOMPARE(disable->text(), QStringLiteral("Disable"));
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is enabled"));
        QVERIFY(f.timer.isActive());
    }

    void exitWritesTheExitKeysAndRemovesTheIcon()
    {
        GuiFixture f;
        f.preset(QStringLiteral("TableName"), QStringLiteral("Learned"));
        FMain& w = f.create();
        w.Form_Load();
        QSignalSpy unloaded(&w, &FMain::unloaded);
        w.findChild<QAction*>(QStringLiteral("mnuPopupExit"))->trigger();
        QCOMPARE(unloaded.size(), 1);
        QVERIFY(!f.tray.isShown());
        QCOMPARE(f.tray.records.last().call, FakeTrayIcon::Call::Remove);
        QCOMPARE(f.stored(QStringLiteral("TableName")), QStringLiteral("Learned"));
        QCOMPARE(f.stored(QStringLiteral("Height")), QStringLiteral("2400"));
        // The narrowest window the captions of the language allow.
        QCOMPARE(f.stored(QStringLiteral("Width")),
                 QString::number(w.layoutModel().minimumWidth()));
        QCOMPARE(f.stored(QStringLiteral("WhichWords")), QStringLiteral("2"));
    }

    void exitFromTheEditingViewStoresTheTestViewHeight()
    {
        GuiFixture f;
        FMain& w = f.create();
        w.Form_Load();
        w.mfTestView = false;
        w.mlHeight = 4000;
        w.mnuPopupExit_Click();
        QCOMPARE(f.stored(QStringLiteral("Height")), QStringLiteral("3085"));
    }

    void closeCommandHidesOrExits_data()
    {
        QTest::addColumn<int>("hideToSysTray");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("exits");
        QTest::newRow("user, hide to tray") << 1 << int(FMain::ClosedByUser) << false;
        QTest::newRow("program, hide to tray") << 1 << int(FMain::ClosedByProgram) << false;
        QTest::newRow("system, hide to tray") << 1 << int(FMain::ClosedBySystem) << true;
        QTest::newRow("user, no tray hiding") << 0 << int(FMain::ClosedByUser) << true;
    }
    void closeCommandHidesOrExits()
    {
        QFETCH(int, hideToSysTray);
        QFETCH(int, mode);
        QFETCH(bool, exits);
        GuiFixture f;
        f.preset(QStringLiteral("HideToSysTray"), hideToSysTray);
        f.preset(QStringLiteral("DatabaseName"), f.makeDictionary(QStringLiteral("Dict.vdb")));
        FMain& w = f.create();
        w.Form_Load();
        QCOMPARE(w.Unload(FMain::UnloadMode(mode)), exits);
        QCOMPARE(w.isUnloaded(), exits);
        // Hiding writes nothing; exiting writes the exit keys.
        QCOMPARE(f.stored(QStringLiteral("Height")).isEmpty(), !exits);
    }
};

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
