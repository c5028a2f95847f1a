/*
 * Qt Test cases drive the main window through GuiFixture and check what it does to the tray icon,
 * its stored keys and its geometry. Each test builds its own fixture, may preset stored keys,
 * loads the window, then acts through popup actions, buttons or emitted native signals. Results
 * are read back from the fake tray icon's call records, the keys stored on exit and widget
 * geometry. Data-driven cases pair a _data slot, which fills the columns, with a test slot that
 * reads each row through QFETCH.
 */
#include "tests/gui/GuiFixture.h"

#include "gui/models/MainLayout.h"

#include "core/TextTable.h"
#include "resources/Resources.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

class TestFrame : public QObject
{
    Q_OBJECT

private:
    // Keeps the action texts in menu order and skips separators, so the caption list can be
    // compared without knowing where the separators sit.
    static QStringList menuCaptions(QMenu* menu)
    {
        QStringList captions;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                captions << action->text();
        return captions;
    }

private Q_SLOTS:
    // Each row's value is a base that the test adds offsets to when it looks up TextTable, so
    // every language reads its own block of strings.
    void loadPutsTheIconInTheTray_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Russian") << 0;
        QTest::newRow("English") << 1000;
        QTest::newRow("German") << 2000;
    }
    // The window loads hidden with exactly one Add call on the tray. The tip and popup captions
    // must match table lookups at base plus offset. The English row is also checked against
    // literal text, so a wrong offset cannot pass just because the lookups agree.
    void loadPutsTheIconInTheTray()
    {
        QFETCH(int, language);
        GuiFixture f;
        f.preset(QStringLiteral("Language"), language);
        QMainWindow& w = f.load();
        QVERIFY(!w.isVisible());
        QVERIFY(f.isLoaded());
        QVERIFY(f.tray.isShown());
        QCOMPARE(f.tray.records.size(), 1);
        QCOMPARE(f.tray.records.first().call, FakeTrayIcon::Call::Add);
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium") + TextTable::text(language + 239));
        if (language == 1000)
            QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is enabled"));
        // The tray's context menu must be the very menu found by name, not a copy with the same
        // captions.
        QCOMPARE(f.tray.contextMenu, f.find<QMenu>(QStringLiteral("mnuPopup")));
        const QStringList captions = menuCaptions(f.find<QMenu>(QStringLiteral("mnuPopup")));
        QCOMPARE(captions,
                 (QStringList{TextTable::text(language + 220), TextTable::text(language + 206),
                              TextTable::text(language + 529), TextTable::text(language + 222),
                              TextTable::text(language + 205), TextTable::text(language + 225)}));
        if (language == 1000)
            QCOMPARE(captions, (QStringList{"Show", "Options...", "Statistics...", "Disable",
                                            "About...", "Exit"}));
        // The first caption is the default action and must be shown bold.
        QCOMPARE(f.find<QMenu>(QStringLiteral("mnuPopup"))->defaultAction()->text(),
                 captions.first());
        QVERIFY(f.find<QMenu>(QStringLiteral("mnuPopup"))->defaultAction()->font().bold());
    }

    // Disable and Enable share one action whose text flips; each trigger must update the tip, the
    // icon and the timer, and send a Modify call to the tray.
    void disableAndEnableToggleIconTipAndTimer()
    {
        GuiFixture f;
        f.preset(QStringLiteral("Language"), 1000);
        QMainWindow& w = f.load();
        // Started by hand so that the inactive check after Disable proves the action stopped the
        // timer.
        f.timer.start();
        QAction* disable = w.findChild<QAction*>(QStringLiteral("mnuPopupDisable"));
        QVERIFY(disable);

        disable->trigger();
        QVERIFY(!f.testingEnabled());
        QCOMPARE(disable->text(), QStringLiteral("Enable"));
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is disabled"));
        // QIcon has no equality operator, so both icons are rendered at 32 pixels and their images
        // compared.
        QCOMPARE(f.tray.icon().pixmap(32).toImage(),
                 Resources::trayDisabledIcon().pixmap(32).toImage());
        QVERIFY(f.tray.records.last().call == FakeTrayIcon::Call::Modify);
        QVERIFY(!f.timer.isActive());

        disable->trigger();
        QVERIFY(f.testingEnabled());
        QCOMPARE(disable->text(), QStringLiteral("Disable"));
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is enabled"));
        QVERIFY(f.timer.isActive());
    }

    // One Exit must emit the unloaded signal once, remove the tray icon and write the exit keys,
    // keeping the preset TableName.
    void exitWritesTheExitKeysAndRemovesTheIcon()
    {
        GuiFixture f;
        f.preset(QStringLiteral("TableName"), QStringLiteral("Learned"));
        QMainWindow& w = f.load();
        w.findChild<QAction*>(QStringLiteral("mnuPopupExit"))->trigger();
        QCOMPARE(f.unloadedSignals(), 1);
        QVERIFY(!f.tray.isShown());
        QCOMPARE(f.tray.records.last().call, FakeTrayIcon::Call::Remove);
        QCOMPARE(f.stored(QStringLiteral("TableName")), QStringLiteral("Learned"));
        QCOMPARE(f.stored(QStringLiteral("Height")), QStringLiteral("2400"));
        // The narrowest window the captions of the language allow.
        QCOMPARE(f.stored(QStringLiteral("Width")),
                 QString::number(f.layoutModel().minimumWidth()));
        QCOMPARE(f.stored(QStringLiteral("WhichWords")), QStringLiteral("2"));
    }

    // The editing view is made 4005 twips high before Exit, yet 3090 is stored, so the stored
    // Height is not the editing view's current client height.
    void exitFromTheEditingViewStoresTheTestViewHeight()
    {
        GuiFixture f;
        QMainWindow& w = f.load();
        w.show();
        f.click(QStringLiteral("cmdEditWords"));
        QVERIFY(!f.isTestView());
        w.resize(w.width(), 267); // 4005 twips
        QCOMPARE(f.clientTwips().height(), 4005);
        f.trigger(QStringLiteral("mnuPopupExit"));
        QCOMPARE(f.stored(QStringLiteral("Height")), QStringLiteral("3090"));
    }

    // Switching views three times alternates the height between 160 and 221 pixels, and the stored
    // Height afterwards is still 2400, the same value the plain exit test stores.
    void viewSwitchesKeepTheHeightsOfAShownWindow()
    {
        // A shown window takes a new minimum size at once, so the editing
        // view's minimum must not count as the test view's height.
        GuiFixture f;
        QMainWindow& w = f.load();
        f.showActive();
        QCOMPARE(w.height(), 160);
        f.click(QStringLiteral("cmdEditWords"));
        QCOMPARE(w.height(), 221);
        f.click(QStringLiteral("cmdEditWords"));
        QCOMPARE(w.height(), 160);
        f.click(QStringLiteral("cmdEditWords"));
        QCOMPARE(w.height(), 221);
        f.trigger(QStringLiteral("mnuPopupExit"));
        QCOMPARE(f.stored(QStringLiteral("Height")), QStringLiteral("2400"));
    }

    void windowHasNoMaximizeButtonAndFirstShowsCentred()
    {
        GuiFixture f;
        f.preset(QStringLiteral("OnTop"), 0);
        QMainWindow& w = f.load();
        // The window must keep its minimize and close buttons while offering no maximize button.
        const auto noMaximize = [&w] {
            const Qt::WindowFlags flags = w.windowFlags();
            return !flags.testFlag(Qt::WindowMaximizeButtonHint) &&
                   flags.testFlag(Qt::WindowMinimizeButtonHint) &&
                   flags.testFlag(Qt::WindowCloseButtonHint);
        };
        QVERIFY(noMaximize());
        f.showActive();
        const QRect screen = w.screen()->availableGeometry();
        // The screen must be wider than the window, or centring could not be told apart from
        // filling the screen; one pixel of slack on each axis allows for rounding when halving.
        QVERIFY(screen.width() > w.frameGeometry().width() + 2);
        QVERIFY(qAbs(w.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(w.frameGeometry().center().y() - screen.center().y()) <= 1);
        // Pinning rebuilds the window's flags.
        f.trigger(QStringLiteral("Pin"));
        QVERIFY(noMaximize());
        // Only the first time: the window comes back where the user left it.
        w.move(screen.topLeft() + QPoint(10, 20));
        const QPoint moved = w.pos();
        // Hiding and showing again must keep the moved position, so centring happens on the first
        // show only.
        w.hide();
        w.show();
        QCOMPARE(w.pos(), moved);
    }

    // A stored size beyond any screen still shows the whole window, and the
    // size kept for the next start is the one shown.
    void storedSizeBeyondTheScreenIsFittedWhenShown_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        // 2147483647 is the largest int value, which pushes any size conversion to its limit. The
        // last row is large but well inside int range.
        QTest::newRow("widest") << "2147483647"
                                << "2400";
        QTest::newRow("highest") << "7440"
                                 << "2147483647";
        QTest::newRow("both") << "2147483647"
                              << "2147483647";
        QTest::newRow("ten screens") << "150000"
                                     << "90000";
    }
    // Whatever size is stored, the shown frame must fit the available screen area, the Edit button
    // must lie inside the client rectangle, and the sizes stored on exit must fit the screen once
    // converted to twips.
    void storedSizeBeyondTheScreenIsFittedWhenShown()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        GuiFixture f;
        f.preset(QStringLiteral("Width"), width);
        f.preset(QStringLiteral("Height"), height);
        f.preset(QStringLiteral("DatabaseName"),
                 f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {QStringLiteral("General:sun")}));
        QMainWindow& w = f.load();
        f.trigger(QStringLiteral("mnuPopupShow"));
        QVERIFY(w.isVisible());
        const QRect available = w.screen()->availableGeometry();
        QVERIFY2(w.frameGeometry().width() <= available.width() &&
                     w.frameGeometry().height() <= available.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(w.frameGeometry().width())
                                .arg(w.frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
        // The fields and buttons are laid out for the size shown.
        QVERIFY(w.rect().contains(f.button(QStringLiteral("cmdEditWords"))->geometry()));
        f.trigger(QStringLiteral("mnuPopupExit"));
        // Twips per pixel is 1440 divided by the DPI, for example 15 at 96 DPI. The max keeps it
        // at 1 when the DPI is above 1440 and integer division would give 0.
        const int tpp = std::max(1, 1440 / w.logicalDpiY());
        QVERIFY(f.stored(QStringLiteral("Width")).toInt() <= available.width() * tpp);
        QVERIFY(f.stored(QStringLiteral("Height")).toInt() <= available.height() * tpp);
    }

    // With tray hiding on, closing by the user or the program only hides the window and a system
    // close still exits. With tray hiding off, a user close exits.
    void closeCommandHidesOrExits_data()
    {
        QTest::addColumn<int>("hideToSysTray");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("exits");
        QTest::newRow("user, hide to tray") << 1 << int(GuiFixture::Closing::ByUser) << false;
        QTest::newRow("program, hide to tray") << 1 << int(GuiFixture::Closing::ByProgram) << false;
        QTest::newRow("system, hide to tray") << 1 << int(GuiFixture::Closing::BySystem) << true;
        QTest::newRow("user, no tray hiding") << 0 << int(GuiFixture::Closing::ByUser) << true;
    }
    void closeCommandHidesOrExits()
    {
        QFETCH(int, hideToSysTray);
        QFETCH(int, mode);
        QFETCH(bool, exits);
        GuiFixture f;
        f.preset(QStringLiteral("HideToSysTray"), hideToSysTray);
        f.preset(QStringLiteral("DatabaseName"), f.makeDictionary(QStringLiteral("Dict.vdb")));
        f.load();
        // unload reports whether the window really exited, and that must agree with the fixture's
        // own unloaded state.
        QCOMPARE(f.unload(GuiFixture::Closing(mode)), exits);
        QCOMPARE(f.isUnloaded(), exits);
        // Hiding writes nothing; exiting writes the exit keys.
        QCOMPARE(f.stored(QStringLiteral("Height")).isEmpty(), !exits);
    }

    // The desktop's font changes while the window is up: the captions'
    // widths are measured again and the window laid out anew at once, as
    // a resize would lay it out.
    void aDesktopFontChangeLaysTheWindowOutAgain()
    {
        GuiFixture f;
        f.load();
        f.showActive();
        QPushButton* edit = f.button(QStringLiteral("cmdEditWords"));
        const QRect before = edit->geometry();
        const QFont desktop = QApplication::font();
        // QTest failure macros return from the test slot early, so the destructor restores the
        // desktop font on every path out of the test.
        struct Restore
        {
            QFont font;
            ~Restore() { QApplication::setFont(font); }
        } restore{desktop};
        QFont wide = desktop;
        // A letter spacing of 250 percent widens every caption, so the button must grow once the
        // new font is measured.
        wide.setLetterSpacing(QFont::PercentageSpacing, 250);
        QApplication::setFont(wide);
        // The font change reaches the widgets through events, so the check is retried until layout
        // has run.
        QTRY_VERIFY(edit->width() > before.width());
        const QRect changed = edit->geometry();
        const QSize size = f.window().size();
        // Growing by one pixel and back forces an ordinary resize layout; equal geometry shows the
        // font-change layout matches it.
        f.window().resize(size + QSize(0, 1));
        f.window().resize(size);
        QCOMPARE(edit->geometry(), changed);

        QApplication::setFont(desktop);
        // Restoring the desktop font must bring the button back to its first geometry.
        QTRY_COMPARE(edit->geometry(), before);
    }

    // The window moves to another screen, or its screen's scale changes: the
    // window is laid out again without a resize.
    void aScreenOrScaleChangeLaysTheWindowOutAgain()
    {
        GuiFixture f;
        f.load();
        f.showActive();
        QPushButton* edit = f.button(QStringLiteral("cmdEditWords"));
        const QRect placed = edit->geometry();
        QWindow* native = f.window().windowHandle();
        QVERIFY(native && native->screen());
        // Shrinking the button to 1x1 means only a new layout can restore its geometry. Each
        // signal is emitted with the current screen and DPI, so nothing changes except that the
        // signal arrives.
        edit->setGeometry(0, 0, 1, 1);
        Q_EMIT native->screen()->logicalDotsPerInchChanged(native->screen()->logicalDotsPerInch());
        QTRY_COMPARE(edit->geometry(), placed);
        edit->setGeometry(0, 0, 1, 1);
        Q_EMIT native->screenChanged(native->screen());
        QTRY_COMPARE(edit->geometry(), placed);
    }
};

// QTEST_MAIN supplies main, creates the application and runs every private slot. The moc include
// is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
