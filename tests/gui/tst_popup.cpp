// The popup test driven offscreen through the fake tick source, tray and
// sound player: whole intervals, the tray's clicks and menu, Check, Next and
// Hide, Disable and Enable, an empty vocabulary and a desktop without tray.
#include "tests/gui/GuiFixture.h"

#include "core/AppSettings.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "testing/AnswerRule.h"
#include "testing/PopupCycle.h"
#include "testing/TestSet.h"

#include "core/TextTable.h"
#include "resources/Resources.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRubberBand>
#include <QTest>
#include <QTimer>

namespace {

// A window loaded and hidden in the tray on a dictionary whose "General"
// holds the "original=translation" words. SecTimes 1: 20 ticks an interval.
struct PopupFixture : GuiFixture
{
    enum class Tray
    {
        Available,
        Missing
    };

    explicit PopupFixture(const QStringList& words, const Presets& settings = {},
                          Tray trayKind = Tray::Available)
    {
        tray.available = trayKind == Tray::Available;
        QStringList entries;
        for (const QString& word : words)
            entries << QStringLiteral("General:") + word;
        const QString path = makeDictionary(QStringLiteral("Dict.vdb"), {}, entries);
        preset(QStringLiteral("Language"), 1000);
        preset(QStringLiteral("DatabaseName"), path);
        preset(QStringLiteral("TableName"), QStringLiteral("General"));
        preset(QStringLiteral("SecTimes"), 1);
        // The translation is typed: the original word is shown.
        preset(QStringLiteral("TestWords"), 2);
        preset(settings);
        // As the program starts: the views come with the first popup.
        start();
    }

    // The tray pictures set since `from`: O the window's icon, B the blink
    // partner (101), D the disabled icon (102); "-" a removal.
    QString pictures(qsizetype from = 0) const
    {
        QString list;
        for (qsizetype i = from; i < tray.records.size(); ++i) {
            const FakeTrayIcon::Record& r = tray.records[i];
            if (r.call == FakeTrayIcon::Call::Remove)
                list += QLatin1Char('-');
            else if (r.tip.endsWith(QStringLiteral(" is disabled")))
                list += QLatin1Char('D');
            else
                list += r.iconKey == window().windowIcon().cacheKey() ? QLatin1Char('O')
                                                                      : QLatin1Char('B');
        }
        return list;
    }

    QStringList soundNames() const
    {
        QStringList names;
        for (const QString& path : sound.played)
            names << path.section(QLatin1Char('/'), -1);
        return names;
    }

    // The window up with a word at once, as the tray's "Show" does it.
    void show()
    {
        tray.click(TrayIcon::Activation::Trigger);
        QVERIFY(window().isVisible());
    }

    QString shownOriginal() { return field(0)->toPlainText(); }
};

QRubberBand* flyingFrame()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* band = qobject_cast<QRubberBand*>(top);
            band && band->objectName() == "trayAnimation" && band->isVisible())
            return band;
    return nullptr;
}

void landFlyingFrames()
{
    while (QRubberBand* band = flyingFrame())
        band->close();
}

const QStringList ThreeWords{QStringLiteral("house=Haus"), QStringLiteral("tree=Baum"),
                             QStringLiteral("to go, to walk=gehen")};

} // namespace

class TestPopup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { landFlyingFrames(); }

    void intervalBlinksThenPopsUp_data()
    {
        QTest::addColumn<int>("soundEffects");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("sound on") << 1 << QStringList{"popup.wav"};
        QTest::newRow("sound off") << 0 << QStringList{};
    }
    void intervalBlinksThenPopsUp()
    {
        QFETCH(int, soundEffects);
        PopupFixture f(ThreeWords, {{"SoundEffects", soundEffects}});
        // Resting in the tray it has built no views (only the tray's menu):
        // no word field has loaded a font.
        QVERIFY(f.window().findChildren<QPlainTextEdit*>().isEmpty());
        QVERIFY(!f.window().findChild<QWidget*>(QStringLiteral("fraAllControls")));
        QCOMPARE(f.pictures().right(1), QStringLiteral("O"));
        QVERIFY(f.tray.isShown());
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is enabled"));
        QVERIFY(f.timer.isActive());
        const qsizetype loaded = f.tray.records.size();

        // Counting: 20 ticks of 500 ms, the last 8 blink, starting with 101.
        f.timer.advance(11 * PopupCycle::TickMs);
        QCOMPARE(f.pictures(loaded), QString());
        f.timer.advance(1 * PopupCycle::TickMs);
        QCOMPARE(f.pictures(loaded), QStringLiteral("B"));
        QCOMPARE(f.tray.icon().pixmap(16).toImage(),
                 Resources::trayBlinkIcon().pixmap(16).toImage());
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is enabled"));
        f.timer.advance(7 * PopupCycle::TickMs);
        QCOMPARE(f.pictures(loaded), QStringLiteral("BOBOBOBO"));
        QVERIFY(!f.window().isVisible());
        QVERIFY(f.sound.played.isEmpty());

        f.timer.advance(1 * PopupCycle::TickMs);
        QCOMPARE(f.pictures(loaded), QStringLiteral("BOBOBOBO-"));
        QVERIFY(f.window().isVisible());
        QVERIFY(!f.timer.isActive());
        QVERIFY(ThreeWords.join(' ').contains(f.shownOriginal()));
        QVERIFY(!f.field(0)->isHidden());
        QVERIFY(!f.field(11)->isHidden());
        QVERIFY(f.field(1)->isHidden());
        QCOMPARE(f.window().focusWidget(), f.field(11));
        QTEST(f.soundNames(), "sounds");
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Check"));

        // Hide starts a full interval again.
        f.button(QStringLiteral("cmdMinimize"))->click();
        QVERIFY(!f.window().isVisible());
        QVERIFY(f.tray.isShown());
        QVERIFY(f.timer.isActive());
        const qsizetype hidden = f.tray.records.size();
        f.timer.advance(11 * PopupCycle::TickMs);
        QCOMPARE(f.pictures(hidden), QString());
        f.timer.advance(1 * PopupCycle::TickMs);
        QCOMPARE(f.pictures(hidden), QStringLiteral("B"));
    }

    void trayClicksShowTheWindow_data()
    {
        QTest::addColumn<int>("singleClick");
        QTest::addColumn<TrayIcon::Activation>("click");
        QTest::addColumn<bool>("shows");
        using A = TrayIcon::Activation;
        QTest::newRow("single click, SingleClick on") << 1 << A::Trigger << true;
        QTest::newRow("double click, SingleClick on") << 1 << A::DoubleClick << false;
        QTest::newRow("single click, SingleClick off") << 0 << A::Trigger << false;
        QTest::newRow("double click, SingleClick off") << 0 << A::DoubleClick << true;
    }
    void trayClicksShowTheWindow()
    {
        QFETCH(int, singleClick);
        QFETCH(TrayIcon::Activation, click);
        QFETCH(bool, shows);
        PopupFixture f(ThreeWords, {{"SingleClick", singleClick}});
        f.timer.advance(13 * PopupCycle::TickMs); // blinking already
        const qsizetype before = f.tray.records.size();

        f.tray.click(click);

        QCOMPARE(f.window().isVisible(), shows);
        QCOMPARE(f.timer.isActive(), !shows);
        // At once: no further blink and no popup sound.
        QCOMPARE(f.pictures(before), shows ? QStringLiteral("-") : QString());
        QVERIFY(f.sound.played.isEmpty());
    }

    void trayMenuAndItsShow()
    {
        PopupFixture f(ThreeWords);
        QMenu* menu = f.find<QMenu>(QStringLiteral("mnuPopup"));
        QCOMPARE(f.tray.contextMenu, menu);
        QAction* show = menu->findChild<QAction*>(QStringLiteral("mnuPopupShow"));
        QCOMPARE(menu->defaultAction(), show);
        QVERIFY(show->font().bold());
        QVERIFY(show->isEnabled());
        QCOMPARE(show->text(), QStringLiteral("Show"));

        f.tray.click(TrayIcon::Activation::Context);
        QVERIFY(menu->isVisible());
        // While the menu is open a click neither shows nor opens again.
        f.tray.click(TrayIcon::Activation::Trigger);
        QVERIFY(!f.window().isVisible());
        show->trigger();
        menu->hide();
        QVERIFY(f.window().isVisible());
        QVERIFY(f.sound.played.isEmpty());
    }

    void exitBeforeAnyShowKeepsTheDictionaryAndItsLook()
    {
        PopupFixture f(ThreeWords, {{"Height", 2400}, {"Width", 7500}});
        // The start wrote the look in force, without building the window.
        QFile file(f.path(QStringLiteral("Dict.ini")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray atStart = file.readAll();
        file.close();
        QVERIFY2(atStart.startsWith("[Original]\nFontBold=False\n"), atStart.constData());
        f.timer.advance(5 * PopupCycle::TickMs);
        f.trigger(QStringLiteral("mnuPopupExit"));
        QVERIFY(f.isUnloaded());
        QVERIFY(!f.tray.isShown());
        QCOMPARE(f.stored(QStringLiteral("TableName")), QStringLiteral("General"));
        QCOMPARE(f.stored(QStringLiteral("Height")), QStringLiteral("2400"));
        QCOMPARE(f.stored(QStringLiteral("Width")), QStringLiteral("7500"));
        // Nothing changed it: the file stays as the start wrote it.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), atStart);
    }

    // Exit closes the shown window with its frame shrinking to the centre,
    // landed before the program ends.
    void exitShrinksTheWindowToItsCentre()
    {
        PopupFixture f(ThreeWords);
        f.show();
        landFlyingFrames();
        const QRect frame = f.window().frameGeometry();
        QRect from;
        QRect to;
        bool flew = false;
        QTimer::singleShot(0, &f.window(), [&] {
            if (QRubberBand* band = flyingFrame()) {
                flew = true;
                const auto* flight = band->findChild<QPropertyAnimation*>();
                from = flight->startValue().toRect();
                to = flight->endValue().toRect();
            }
        });
        f.trigger(QStringLiteral("mnuPopupExit"));
        QVERIFY(f.isUnloaded());
        QVERIFY(flew);
        QCOMPARE(from, frame);
        QCOMPARE(to, QRect(frame.center(), QSize(1, 1)));
        QVERIFY(!flyingFrame());
    }

    void trayIgnoredWhileLoading()
    {
        PopupFixture f(ThreeWords);
        f.pretendStillLoading();
        f.tray.click(TrayIcon::Activation::Trigger);
        QVERIFY(!f.window().isVisible());
        f.tray.click(TrayIcon::Activation::Context);
        QVERIFY(!f.find<QMenu>(QStringLiteral("mnuPopup"))->isVisible());
    }

    void checkJudgesTheAnswer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<QString>("selected");
        QTest::newRow("part with spaces") << " hous " << QStringList{"correct.wav"} << "hous";
        QTest::newRow("exact") << "house" << QStringList{"correct.wav"} << "house";
        QTest::newRow("other case") << "House" << QStringList{"bad.wav"} << "";
        QTest::newRow("nothing typed") << "" << QStringList{} << "";
    }
    void checkJudgesTheAnswer()
    {
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        // The original word is asked here: its translation is shown.
        PopupFixture f({QStringLiteral("house=Haus")}, {{"TestWords", 1}});
        f.show();
        QVERIFY(!f.field(10)->isHidden());
        f.field(10)->setPlainText(typed);
        // Active, as the popped-up window is: the check's entry into the
        // answer then happens at once, not when the window comes to front.
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));

        f.button(QStringLiteral("cmdCheck"))->click();

        QTEST(f.soundNames(), "sounds");
        QCOMPARE(f.field(10)->toPlainText(), QString());
        for (int i : {0, 1})
            QVERIFY(!f.field(i)->isHidden());
        QVERIFY(f.field(10)->isHidden());
        QCOMPARE(f.window().focusWidget(), f.field(0));
        QCOMPARE(f.field(0)->textCursor().selectedText(), selected);
        // What the check selected was its own entry's: the next entry from
        // the keyboard selects the whole field, whatever the verdict.
        f.field(1)->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.field(1)->textCursor().selectedText(), QStringLiteral("Haus"));
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Next"));
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->accessibleName(), QStringLiteral("Next"));
    }

    // The answer is judged against the stored word as its field shows it,
    // and the match is selected there.
    void checkJudgesTheStoredWordAsShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("CR LF") << QStringLiteral("to go\r\nto walk") << QStringLiteral("go\nto");
        QTest::newRow("CR") << QStringLiteral("to go\rto walk") << QStringLiteral("go\nto");
        QTest::newRow("line separator")
            << QStringLiteral("to go") + QChar(0x2028) + QStringLiteral("to walk")
            << QStringLiteral("go\nto");
        QTest::newRow("no-break space")
            << QStringLiteral("to") + QChar(0xA0) + QStringLiteral("go") << QStringLiteral("to go");
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
                             << QStringLiteral("a") + QChar(0x2400) + QStringLiteral("b");
    }
    void checkJudgesTheStoredWordAsShown()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        // The translation is asked.
        PopupFixture f({QStringLiteral("word=") + stored});
        f.show();
        QCOMPARE(f.field(1)->toPlainText(), shownText(stored));
        f.field(11)->setPlainText(typed);
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));

        f.button(QStringLiteral("cmdCheck"))->click();

        QCOMPARE(f.soundNames(), QStringList{"correct.wav"});
        QCOMPARE(f.window().focusWidget(), f.field(1));
        QCOMPARE(f.field(1)->textCursor().selectedText(),
                 QString(typed).replace(QLatin1Char('\n'), QChar(QChar::ParagraphSeparator)));
    }

    void nextShowsAnotherWordAndHideReturnsToTheTray()
    {
        PopupFixture f(ThreeWords);
        f.show();
        const QString first = f.shownOriginal();
        f.field(11)->setPlainText(QStringLiteral("x"));
        f.button(QStringLiteral("cmdCheck"))->click();
        const qsizetype before = f.tray.records.size();

        f.button(QStringLiteral("cmdCheck"))->click(); // Next

        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Check"));
        QVERIFY(f.shownOriginal() != first);
        QVERIFY(f.window().isVisible());
        QVERIFY(!f.timer.isActive());
        QCOMPARE(f.soundNames(), QStringList{"bad.wav"});
        QCOMPARE(f.pictures(before), QString());
        QCOMPARE(f.window().focusWidget(), f.field(11));

        f.field(11)->setPlainText(QStringLiteral("typed"));
        f.button(QStringLiteral("cmdMinimize"))->click();
        QVERIFY(!f.window().isVisible());
        QCOMPARE(f.pictures(before), QStringLiteral("O"));
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is enabled"));
        QVERIFY(f.timer.isActive());
        QCOMPARE(f.field(11)->toPlainText(), QString());
    }

    void escapeHidesAndEnterChecks()
    {
        PopupFixture f({QStringLiteral("house=Haus")});
        f.show();
        QTest::keyClicks(f.field(11), QStringLiteral("Haus"));
        QTest::keyClick(f.field(11), Qt::Key_Return);
        QCOMPARE(f.soundNames(), QStringList{"correct.wav"});
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Next"));

        QTest::keyClick(f.field(1), Qt::Key_Escape);
        QVERIFY(!f.window().isVisible());
        QVERIFY(f.timer.isActive());
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Check"));
    }

    void focusMovesToHideAfterSomeChecks_data()
    {
        QTest::addColumn<int>("setFocus");
        QTest::addColumn<QList<bool>>("onHide"); // after each check
        QTest::newRow("SetFocus on, after 2") << 1 << QList<bool>{false, true, true};
        QTest::newRow("SetFocus off") << 0 << QList<bool>{false, false, false};
    }
    void focusMovesToHideAfterSomeChecks()
    {
        QFETCH(int, setFocus);
        QFETCH(QList<bool>, onHide);
        PopupFixture f(ThreeWords, {{"SetFocus", setFocus}, {"AfterWordsCount", 2}});
        f.show();
        for (bool expected : onHide) {
            f.button(QStringLiteral("cmdCheck"))->click();
            QCOMPARE(f.window().focusWidget() == f.button(QStringLiteral("cmdMinimize")), expected);
            f.button(QStringLiteral("cmdCheck"))->click(); // Next
        }
        // Hide starts the count again.
        f.button(QStringLiteral("cmdMinimize"))->click();
        f.show();
        f.button(QStringLiteral("cmdCheck"))->click();
        QVERIFY(f.window().focusWidget() != f.button(QStringLiteral("cmdMinimize")));
    }

    void disableKeepsTheCount()
    {
        PopupFixture f(ThreeWords);
        QAction* disable = f.find<QMenu>(QStringLiteral("mnuPopup"))
                               ->findChild<QAction*>(QStringLiteral("mnuPopupDisable"));
        f.timer.advance(5 * PopupCycle::TickMs);
        const qsizetype before = f.tray.records.size();

        disable->trigger();
        QCOMPARE(f.pictures(before), QStringLiteral("D"));
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is disabled"));
        QCOMPARE(disable->text(), QStringLiteral("Enable"));
        QVERIFY(!f.timer.isActive());
        QVERIFY(!f.testingEnabled());

        disable->trigger();
        QCOMPARE(f.pictures(before), QStringLiteral("DO"));
        QCOMPARE(disable->text(), QStringLiteral("Disable"));
        QVERIFY(f.timer.isActive());
        QVERIFY(f.testingEnabled());
        // Counting resumes at tick 5: the blinking begins 7 ticks later.
        f.timer.advance(6 * PopupCycle::TickMs);
        QCOMPARE(f.pictures(before), QStringLiteral("DO"));
        f.timer.advance(1 * PopupCycle::TickMs);
        QCOMPARE(f.pictures(before), QStringLiteral("DOB"));
    }

    void showWhileDisabledHidesBackToDisabled()
    {
        PopupFixture f(ThreeWords);
        f.find<QMenu>(QStringLiteral("mnuPopup"))
            ->findChild<QAction*>(QStringLiteral("mnuPopupDisable"))
            ->trigger();
        f.show();
        f.button(QStringLiteral("cmdMinimize"))->click();
        QCOMPARE(f.pictures().right(1), QStringLiteral("D"));
        QVERIFY(!f.timer.isActive());
    }

    void emptyVocabularyTurnsTestingOff()
    {
        PopupFixture f({});
        QAction* disable = f.find<QMenu>(QStringLiteral("mnuPopup"))
                               ->findChild<QAction*>(QStringLiteral("mnuPopupDisable"));
        QVERIFY(f.pictures().startsWith(QStringLiteral("OD")));
        QCOMPARE(f.pictures().right(1), QStringLiteral("D"));
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is disabled"));
        QVERIFY(!f.timer.isActive());
        QVERIFY(!disable->isEnabled());
        QVERIFY(!f.testingEnabled());

        f.show();
        QVERIFY(!f.find<QLabel>(QStringLiteral("lblNoOneRecord"))->isHidden());
        QVERIFY(f.find<QLabel>(QStringLiteral("lblNoOneRecord"))
                    ->text()
                    .contains(QStringLiteral("\"General\"")));
        QVERIFY(!f.button(QStringLiteral("cmdCheck"))->isEnabled());
        for (int i : {0, 1, 10, 11})
            QVERIFY(f.field(i)->isHidden());
        f.button(QStringLiteral("cmdMinimize"))->click();
        QCOMPARE(f.pictures().right(1), QStringLiteral("D"));
        QVERIFY(!f.timer.isActive());
    }

    void emptyTestSetTurnsTestingOff()
    {
        // Only chosen words, none chosen: testing is off as over an empty
        // vocabulary, and nothing pops up by itself.
        PopupFixture f(ThreeWords, {{"WhichWords", 1}});
        QAction* disable = f.find<QMenu>(QStringLiteral("mnuPopup"))
                               ->findChild<QAction*>(QStringLiteral("mnuPopupDisable"));
        QVERIFY(f.testSet().hasNoTestWords());
        QVERIFY(!f.testingEnabled());
        QCOMPARE(f.pictures().right(1), QStringLiteral("D"));
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is disabled"));
        QCOMPARE(f.tray.icon().pixmap(32).toImage(),
                 Resources::trayDisabledIcon().pixmap(32).toImage());
        QVERIFY(!disable->isEnabled());
        QVERIFY(!f.timer.isActive());
        f.timer.advance(40 * PopupCycle::TickMs);
        QVERIFY(!f.window().isVisible());

        // Shown by hand, ticking the first word turns testing on.
        f.show();
        QVERIFY(ThreeWords.join(' ').contains(f.shownOriginal()));
        QCheckBox* mark = f.find<QCheckBox>(QStringLiteral("chkTest"));
        QVERIFY(mark->isEnabled());
        QVERIFY(!mark->isChecked());
        QTest::mouseClick(mark, Qt::LeftButton);
        QVERIFY(f.testingEnabled());
        QVERIFY(disable->isEnabled());
        QCOMPARE(disable->text(), QStringLiteral("Disable"));
        QCOMPARE(f.testSet().ids(QStringLiteral("TestWords")), QList<qint32>{f.currentWordId()});
        f.button(QStringLiteral("cmdMinimize"))->click();
        QCOMPARE(f.pictures().right(1), QStringLiteral("O"));
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is enabled"));
        QVERIFY(f.timer.isActive());
    }

    // A box without a caption frames itself while it has the focus.
    void theMarkBoxShowsItsFocus()
    {
        PopupFixture f(ThreeWords, {{"WhichWords", 1}});
        f.show();
        auto* box = f.find<QCheckBox>(QStringLiteral("chkTest"));
        QVERIFY(box->isEnabled());
        QApplication::setActiveWindow(&f.window());
        f.button(QStringLiteral("cmdMinimize"))->setFocus();
        const QImage unfocused = box->grab().toImage();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(box->grab().toImage() != unfocused);
        f.button(QStringLiteral("cmdMinimize"))->setFocus();
        QCOMPARE(box->grab().toImage(), unfocused);
    }

    void markingFollowsTheBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("space bar") << "space";
        QTest::newRow("Insert") << "insert";
    }
    void markingFollowsTheBox()
    {
        QFETCH(QString, how);
        // Count mode with room for one word: two of the three are unticked.
        PopupFixture f(ThreeWords, {{"WhichWords", 2}, {"WordsCount", 1}});
        f.show();
        const auto toggle = [&] {
            if (how == QLatin1String("mouse"))
                QTest::mouseClick(f.find<QCheckBox>(QStringLiteral("chkTest")), Qt::LeftButton);
            else if (how == QLatin1String("space"))
                QTest::keyClick(f.find<QCheckBox>(QStringLiteral("chkTest")), Qt::Key_Space);
            else
                QTest::keyClick(f.field(11), Qt::Key_Insert);
        };
        const qint32 id = f.testSet().ids(QStringLiteral("RestWords")).first();
        f.moveToWord(id);
        QVERIFY(!f.find<QCheckBox>(QStringLiteral("chkTest"))->isChecked());

        toggle();
        QVERIFY(f.find<QCheckBox>(QStringLiteral("chkTest"))->isChecked());
        QVERIFY(f.testSet().ids(QStringLiteral("TestWords")).contains(id));
        QVERIFY(f.testSet().ids(QStringLiteral("Words")).contains(id));
        QCOMPARE(f.settings().WordsCount, 2);
        auto stored = f.database().openRecordset(QStringLiteral("General"));
        stored->findId(id);
        QVERIFY(stored->value(QStringLiteral("test")).toBool());

        toggle();
        QVERIFY(!f.find<QCheckBox>(QStringLiteral("chkTest"))->isChecked());
        QVERIFY(!f.testSet().ids(QStringLiteral("TestWords")).contains(id));
        QCOMPARE(f.settings().WordsCount, 1);
        stored = f.database().openRecordset(QStringLiteral("General"));
        stored->findId(id);
        QVERIFY(!stored->value(QStringLiteral("test")).toBool());
    }

    void untickingTheLastWordTurnsTestingOff()
    {
        PopupFixture f(ThreeWords, {{"WhichWords", 2}, {"WordsCount", 1}});
        f.show();
        const qint32 id = f.testSet().ids(QStringLiteral("TestWords")).first();
        f.moveToWord(id);
        QVERIFY(f.find<QCheckBox>(QStringLiteral("chkTest"))->isChecked());
        QAction* disable = f.find<QMenu>(QStringLiteral("mnuPopup"))
                               ->findChild<QAction*>(QStringLiteral("mnuPopupDisable"));

        QTest::mouseClick(f.find<QCheckBox>(QStringLiteral("chkTest")), Qt::LeftButton);
        QVERIFY(!f.testingEnabled());
        QVERIFY(!disable->isEnabled());
        // Ticking it again brings testing back.
        QTest::mouseClick(f.find<QCheckBox>(QStringLiteral("chkTest")), Qt::LeftButton);
        QVERIFY(f.testingEnabled());
        QVERIFY(disable->isEnabled());
        QVERIFY(f.button(QStringLiteral("cmdCheck"))->isEnabled());
    }

    void the96thWordAsks_data()
    {
        QTest::addColumn<MessageBoxes::Answer>("answer");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("whichWords");
        QTest::newRow("No") << MessageBoxes::Answer::No << false << 2;
        QTest::newRow("Yes") << MessageBoxes::Answer::Yes << true << 1;
    }
    void the96thWordAsks()
    {
        QFETCH(MessageBoxes::Answer, answer);
        QFETCH(bool, marked);
        QStringList words;
        for (int i = 0; i < 96; ++i)
            words << QStringLiteral("w%1=t%1").arg(i);
        PopupFixture f(words, {{"WhichWords", 2}, {"WordsCount", 95}});
        f.show();
        const qint32 id = f.testSet().ids(QStringLiteral("RestWords")).first();
        f.moveToWord(id);
        f.messages.setNextAnswer(answer);

        QTest::mouseClick(f.find<QCheckBox>(QStringLiteral("chkTest")), Qt::LeftButton);

        QCOMPARE(f.messages.shown.last().text, TextTable::text(1277));
        QCOMPARE(f.messages.shown.last().icon, MessageBoxes::Icon::Question);
        QCOMPARE(f.find<QCheckBox>(QStringLiteral("chkTest"))->isChecked(), marked);
        QCOMPARE(f.testSet().ids(QStringLiteral("TestWords")).contains(id), marked);
        QTEST(int(f.settings().WhichWords), "whichWords");
        QCOMPARE(f.settings().WordsCount, 95);
    }

    void noTrayMinimizesInstead()
    {
        PopupFixture f(ThreeWords, {}, PopupFixture::Tray::Missing);
        // The task bar keeps the program from the start.
        QVERIFY(f.window().isVisible());
        QVERIFY(f.window().isMinimized());
        f.timer.advance(20 * PopupCycle::TickMs);
        QVERIFY(f.window().isVisible());
        QVERIFY(!f.window().isMinimized());

        f.button(QStringLiteral("cmdMinimize"))->click();
        QVERIFY(f.window().isMinimized());
        QVERIFY(f.timer.isActive());
        f.timer.advance(20 * PopupCycle::TickMs);
        QVERIFY(!f.window().isMinimized());
        QVERIFY(f.window().isVisible());
        QCOMPARE(f.soundNames(), (QStringList{"popup.wav", "popup.wav"}));
        // Nowhere to hide to: the close command ends the program.
        f.window().close();
        QVERIFY(f.isUnloaded());
    }

    void closeCommandHidesToTheTray_data()
    {
        QTest::addColumn<int>("hideToSysTray");
        QTest::newRow("HideToSysTray on") << 1;
        QTest::newRow("HideToSysTray off") << 0;
    }
    void closeCommandHidesToTheTray()
    {
        QFETCH(int, hideToSysTray);
        PopupFixture f(ThreeWords, {{"HideToSysTray", hideToSysTray}});
        f.show();
        f.window().close();
        QCOMPARE(f.isUnloaded(), hideToSysTray == 0);
        QVERIFY(!f.window().isVisible());
        QCOMPARE(f.timer.isActive(), hideToSysTray != 0);
        QCOMPARE(f.tray.isShown(), hideToSysTray != 0);
    }

    void popupStaysOnTopByOnTop_data()
    {
        QTest::addColumn<int>("onTop");
        QTest::newRow("OnTop on") << 1;
        QTest::newRow("OnTop off") << 0;
    }
    void popupStaysOnTopByOnTop()
    {
        QFETCH(int, onTop);
        PopupFixture f(ThreeWords, {{"OnTop", onTop}});
        f.timer.advance(20 * PopupCycle::TickMs);
        QVERIFY(f.window().isVisible());
        QCOMPARE(f.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop != 0);
    }

    void animationFollowsTheTrayGeometry_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::newRow("tray reports the icon") << QRect(1200, 770, 22, 22);
        QTest::newRow("tray tells nothing") << QRect();
    }
    void animationFollowsTheTrayGeometry()
    {
        QFETCH(QRect, icon);
        PopupFixture f(ThreeWords);
        f.tray.iconGeometry = icon;

        f.timer.advance(20 * PopupCycle::TickMs);
        QRubberBand* out = flyingFrame();
        QCOMPARE(out != nullptr, !icon.isEmpty());
        if (out) {
            auto* flight = out->findChild<QPropertyAnimation*>();
            QCOMPARE(flight->startValue().toRect(), icon);
            QCOMPARE(flight->duration(), 150);
        }
        landFlyingFrames();

        f.button(QStringLiteral("cmdMinimize"))->click();
        QRubberBand* back = flyingFrame();
        QCOMPARE(back != nullptr, !icon.isEmpty());
        if (back)
            QCOMPARE(back->findChild<QPropertyAnimation*>()->endValue().toRect(), icon);
    }
};

QTEST_MAIN(TestPopup)
#include "tst_popup.moc"
