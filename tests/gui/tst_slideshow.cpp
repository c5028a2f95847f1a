// The slide show in the window, driven by its fake tick source: the
// toolbar's Test/SlideShow pair, Start and Stop, rewind and forward by
// mouse and page keys, the waits changed from the keypad, and what stops a
// running show.
#include "tests/gui/GuiFixture.h"

#include "core/AppSettings.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A window popped up from the tray on "General" with the given
// "original=translation" words in order, the original shown and the
// translation asked; the waits 1000 ms before the answer and 2000 ms before
// the next word; not on top.
struct SlideFixture : GuiFixture
{
    explicit SlideFixture(const Presets& settings = {}, qint32 language = 1000)
    {
        QStringList entries;
        for (const char* word : {"house=Haus", "sun=Sonne", "tree=Baum"})
            entries << QStringLiteral("General:") + QLatin1String(word);
        preset(QStringLiteral("Language"), language);
        preset(QStringLiteral("DatabaseName"),
               makeDictionary(QStringLiteral("Dict.vdb"), {QStringLiteral("English")}, entries));
        preset(QStringLiteral("TableName"), QStringLiteral("General"));
        preset(QStringLiteral("TestWords"), 2);
        preset(QStringLiteral("RandomOrder"), 0);
        preset(QStringLiteral("MSecBeforeAnswer"), 1000);
        preset(QStringLiteral("MSecBeforeNext"), 2000);
        preset(QStringLiteral("OnTop"), 0);
        preset(settings);
        load();
        tray.click(TrayIcon::Activation::Trigger);
        if (!QTest::qWaitForWindowActive(&window()))
            qWarning("the window did not become active");
    }

    QPushButton* check() const { return button(QStringLiteral("cmdCheck")); }
    QLabel* rewFwd(int index) const
    {
        return find<QLabel>(QStringLiteral("picRewFwd_%1").arg(index));
    }
    QAction* action(const QString& key) const { return find<QAction>(key); }
    // The word shown: its original.
    QString shown() const { return field(0)->toPlainText(); }
    bool answerShown() const { return !field(0)->isHidden() && !field(1)->isHidden(); }
    void start()
    {
        trigger(QStringLiteral("SlideShow"));
        click(QStringLiteral("cmdCheck"));
    }
    // A left click on rewind (0) or forward (1).
    void clickRewFwd(int index, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseClick(rewFwd(index), button);
    }
    static void keypad(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(w, key, modifiers | Qt::KeypadModifier);
    }
};

} // namespace

class TestSlideShowWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void editingAfterChoosingTheSlideShowLeavesNoUpdate()
    {
        SlideFixture f;
        f.trigger(QStringLiteral("SlideShow"));
        f.click(QStringLiteral("cmdEditWords"));
        f.click(QStringLiteral("cmdEditWords"));

        QCOMPARE(f.check()->text(), QStringLiteral("Start"));
        QTest::keyClick(f.field(11), Qt::Key_Return);
        QCOMPARE(f.messageTexts(), QStringList());
        QCOMPARE(f.check()->text(), QStringLiteral("Stop"));
    }

    void toolbarPairSwitchesTheMode()
    {
        SlideFixture f;
        QVERIFY(f.action(QStringLiteral("Test"))->isChecked());
        QVERIFY(!f.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QRect full = f.check()->geometry();

        f.trigger(QStringLiteral("SlideShow"));
        QVERIFY(!f.action(QStringLiteral("Test"))->isChecked());
        QCOMPARE(f.check()->text(), QStringLiteral("Start"));
        QCOMPARE(f.check()->accessibleName(), QStringLiteral("Start"));
        // Between rewind and forward, both visible beside it.
        const QRect between = f.check()->geometry();
        QVERIFY(between.left() > 0);
        QVERIFY(between.left() > f.rewFwd(0)->geometry().right());
        QVERIFY(between.right() < f.rewFwd(1)->geometry().left());
        QVERIFY(f.rewFwd(1)->geometry().right() >= full.right() - 1);
        QCOMPARE(f.window().focusWidget(), f.check());
        QVERIFY(f.action(QStringLiteral("Pin"))->isChecked());
        QVERIFY(!f.action(QStringLiteral("Pin"))->isEnabled());
        QCOMPARE(f.settings().OnTop, quint8(1));
        QVERIFY(f.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!f.slideShow.isActive());

        f.trigger(QStringLiteral("Test"));
        QCOMPARE(f.check()->geometry(), full);
        QCOMPARE(f.check()->text(), QStringLiteral("Check"));
        QVERIFY(f.action(QStringLiteral("Pin"))->isEnabled());
        // The pin stays pressed: the window stays on top.
        QVERIFY(f.action(QStringLiteral("Pin"))->isChecked());
        QCOMPARE(f.settings().OnTop, quint8(1));
    }

    void testModeAfterAnAnswerReadsNext()
    {
        SlideFixture f;
        f.start();
        f.slideShow.fire();
        QVERIFY(f.answerShown());

        f.trigger(QStringLiteral("Test"));
        QCOMPARE(f.check()->text(), QStringLiteral("Next"));
        QVERIFY(!f.slideShow.isActive());
        f.slideShow.fire();
        QCOMPARE(f.check()->text(), QStringLiteral("Next"));
    }

    void startAndStopCaptions_data()
    {
        QTest::addColumn<qint32>("language");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::newRow("Russian") << 0 << QStringLiteral("Начать") << QStringLiteral("Стоп");
        QTest::newRow("English") << 1000 << QStringLiteral("Start") << QStringLiteral("Stop");
        QTest::newRow("German") << 2000 << QStringLiteral("Start") << QStringLiteral("Stop");
    }
    void startAndStopCaptions()
    {
        QFETCH(qint32, language);
        QFETCH(QString, start);
        QFETCH(QString, stop);
        SlideFixture f({}, language);
        f.trigger(QStringLiteral("SlideShow"));
        QCOMPARE(f.check()->text(), start);
        // The caption fits between rewind and forward.
        for (const QString& caption : {start, stop})
            QVERIFY(f.check()->fontMetrics().horizontalAdvance(caption) < f.check()->width());

        f.click(QStringLiteral("cmdCheck"));
        QCOMPARE(f.check()->text(), stop);
        QVERIFY(f.slideShow.isActive());
        // A language switch keeps the state the caption shows.
        f.switchLanguage(language == 1000 ? 0 : 1000);
        f.switchLanguage(language);
        QCOMPARE(f.check()->text(), stop);

        f.click(QStringLiteral("cmdCheck"));
        QCOMPARE(f.check()->text(), start);
        QVERIFY(!f.slideShow.isActive());
    }

    void wordsFollowEachOther_data()
    {
        QTest::addColumn<int>("considerLength");
        QTest::newRow("lengths count") << 1;
        QTest::newRow("lengths ignored") << 0;
    }
    void wordsFollowEachOther()
    {
        QFETCH(int, considerLength);
        SlideFixture f({{"ConsiderWordLength", considerLength}});
        const auto grown = [&](const QString& text, int msec) {
            return msec + (considerLength ? int(text.size()) * msec / 50 : 0);
        };
        const QString first = f.shown();
        QVERIFY(!f.field(11)->isHidden());
        f.field(11)->setPlainText(QStringLiteral("typed"));

        f.start();
        QCOMPARE(f.slideShow.interval(), grown(first, 1000));

        f.slideShow.fire(); // the answer
        QVERIFY(f.answerShown());
        QVERIFY(f.field(11)->isHidden());
        QCOMPARE(f.field(11)->toPlainText(), QString());
        QCOMPARE(f.shown(), first);
        // The first answer after Start waits by the question's length.
        QCOMPARE(f.slideShow.interval(), 2000 + grown(first, 1000) - 1000);

        f.slideShow.fire(); // the next word, its translation hidden
        const QString second = f.shown();
        QVERIFY(second != first);
        QVERIFY(f.field(1)->isHidden());
        QCOMPARE(f.slideShow.interval(), grown(second, 1000));
        const QString answer = f.field(1)->toPlainText();

        f.slideShow.fire();
        QCOMPARE(f.slideShow.interval(), grown(answer, 2000));
        QCOMPARE(f.check()->text(), QStringLiteral("Stop"));
    }

    void rewindAndForwardByMouse()
    {
        SlideFixture f;
        f.trigger(QStringLiteral("SlideShow"));
        const QString first = f.shown();
        // Inert while stopped.
        f.clickRewFwd(1);
        QVERIFY(!f.answerShown());

        f.click(QStringLiteral("cmdCheck"));
        // Rewind at the only kept word does nothing.
        QTest::mousePress(f.rewFwd(0), Qt::LeftButton);
        QCOMPARE(f.rewFwd(0)->frameShadow(), QFrame::Raised);
        QTest::mouseRelease(f.rewFwd(0), Qt::LeftButton);
        QVERIFY(!f.answerShown());
        QCOMPARE(f.shown(), first);

        // Forward is drawn pressed, then shows the answer on release.
        QTest::mousePress(f.rewFwd(1), Qt::LeftButton);
        QCOMPARE(f.rewFwd(1)->frameShadow(), QFrame::Sunken);
        QTest::mouseRelease(f.rewFwd(1), Qt::LeftButton);
        QCOMPARE(f.rewFwd(1)->frameShadow(), QFrame::Raised);
        QVERIFY(f.answerShown());
        QCOMPARE(f.slideShow.interval(), 2000 + first.size() * 1000 / 50);

        f.clickRewFwd(1);
        const QString second = f.shown();
        QVERIFY(second != first);
        // Other buttons do nothing.
        f.clickRewFwd(0, Qt::RightButton);
        QCOMPARE(f.shown(), second);

        f.clickRewFwd(0);
        QCOMPARE(f.shown(), first);
        QVERIFY(!f.answerShown());
        f.clickRewFwd(1);
        f.clickRewFwd(1);
        QCOMPARE(f.shown(), second);

        // Pressing the chosen mode again changes nothing.
        f.trigger(QStringLiteral("SlideShow"));
        QCOMPARE(f.check()->text(), QStringLiteral("Stop"));
        QVERIFY(f.slideShow.isActive());
        f.clickRewFwd(0);
        QCOMPARE(f.shown(), first);
        f.clickRewFwd(1);
        f.clickRewFwd(1);
        QCOMPARE(f.shown(), second);

        // Stop keeps the history; choosing the mode anew clears it.
        f.click(QStringLiteral("cmdCheck"));
        f.click(QStringLiteral("cmdCheck"));
        f.clickRewFwd(0);
        QCOMPARE(f.shown(), first);
        f.trigger(QStringLiteral("Test"));
        f.start();
        f.clickRewFwd(0);
        QCOMPARE(f.shown(), first);
        QVERIFY(!f.answerShown());
    }

    void pageKeysStepOutsideTextBoxes()
    {
        SlideFixture f;
        f.start();
        QCOMPARE(f.window().focusWidget(), f.check());
        const QString first = f.shown();

        // Page Down is drawn pressed on key down and steps on key up.
        QTest::keyPress(f.check(), Qt::Key_PageDown);
        QCOMPARE(f.rewFwd(1)->frameShadow(), QFrame::Sunken);
        QVERIFY(!f.answerShown());
        QTest::keyRelease(f.check(), Qt::Key_PageDown);
        QCOMPARE(f.rewFwd(1)->frameShadow(), QFrame::Raised);
        QVERIFY(f.answerShown());
        QTest::keyClick(f.check(), Qt::Key_PageDown);
        QVERIFY(f.shown() != first);
        QTest::keyClick(f.check(), Qt::Key_PageUp);
        QCOMPARE(f.shown(), first);

        // In a text box or a list the keys are the box's own.
        f.field(11)->setFocus();
        QVERIFY(!f.answerShown());
        QCOMPARE(f.window().focusWidget(), f.field(11));
        QTest::keyClick(f.field(11), Qt::Key_PageDown);
        QVERIFY(!f.answerShown());
        auto* list = f.find<QComboBox>(QStringLiteral("cboVocabularies"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_PageUp);
        QVERIFY(!f.answerShown());
    }

    void keypadChangesTheWaits_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("next");
        QTest::newRow("plus") << Qt::Key_Plus << Qt::KeyboardModifiers() << 3 << 1300 << 2000;
        QTest::newRow("plus stops at 9900")
            << Qt::Key_Plus << Qt::KeyboardModifiers() << 100 << 9900 << 2000;
        QTest::newRow("minus stops at 100")
            << Qt::Key_Minus << Qt::KeyboardModifiers() << 100 << 100 << 2000;
        QTest::newRow("Ctrl plus")
            << Qt::Key_Plus << Qt::KeyboardModifiers(Qt::ControlModifier) << 100 << 1000 << 9900;
        QTest::newRow("Ctrl minus")
            << Qt::Key_Minus << Qt::KeyboardModifiers(Qt::ControlModifier) << 100 << 1000 << 100;
        QTest::newRow("Shift changes nothing")
            << Qt::Key_Plus << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2 << 1000 << 2000;
    }
    void keypadChangesTheWaits()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, presses);
        SlideFixture f({{"ConsiderWordLength", 0}});
        f.trigger(QStringLiteral("SlideShow"));
        // Not while stopped.
        SlideFixture::keypad(f.check(), key, modifiers);
        QCOMPARE(f.settings().MSecBeforeAnswer, 1000);
        QCOMPARE(f.settings().MSecBeforeNext, 2000);

        f.click(QStringLiteral("cmdCheck"));
        for (int i = 0; i < presses; ++i)
            SlideFixture::keypad(f.check(), key, modifiers);

        QTEST(f.settings().MSecBeforeAnswer, "answer");
        QTEST(f.settings().MSecBeforeNext, "next");
        QTEST(f.stored(QStringLiteral("MSecBeforeAnswer")).toInt(), "answer");
        QTEST(f.stored(QStringLiteral("MSecBeforeNext")).toInt(), "next");
        // From the next step on.
        QCOMPARE(f.slideShow.interval(), 1000);
        f.slideShow.fire();
        QTEST(f.slideShow.interval(), "next");
        f.slideShow.fire();
        QTEST(f.slideShow.interval(), "answer");
    }

    void onlyTheWaitKeysStoreTheWaits_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("stores");
        QTest::newRow("keypad plus")
            << Qt::Key_Plus << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("keypad minus with Shift")
            << Qt::Key_Minus << Qt::KeyboardModifiers(Qt::KeypadModifier | Qt::ShiftModifier)
            << true;
        QTest::newRow("Insert (marks the word)")
            << Qt::Key_Insert << Qt::KeyboardModifiers() << false;
        QTest::newRow("Shift") << Qt::Key_Shift << Qt::KeyboardModifiers() << false;
        QTest::newRow("plus of the main keys") << Qt::Key_Plus << Qt::KeyboardModifiers() << false;
    }
    void onlyTheWaitKeysStoreTheWaits()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, stores);
        SlideFixture f;
        f.start();
        // Changed in memory only, as the options dialog would until OK.
        f.changeSettings([](SettingsRecord& s) { s.MSecBeforeNext = 4200; });
        QTest::keyClick(f.check(), key, modifiers);
        QCOMPARE(f.stored(QStringLiteral("MSecBeforeNext")) == QLatin1String("4200"), stores);
    }

    void whatStopsARunningShow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Test mode") << "test"
                                   << "Check";
        QTest::newRow("editing view") << "edit"
                                      << "Update";
        QTest::newRow("another vocabulary") << "vocabulary"
                                            << "Start";
        QTest::newRow("Open") << "open"
                              << "Start";
        QTest::newRow("New") << "new"
                             << "Start";
        QTest::newRow("minimizing") << "minimize"
                                    << "Start";
        QTest::newRow("hiding") << "hide"
                                << "Check";
    }
    void whatStopsARunningShow()
    {
        QFETCH(QString, how);
        SlideFixture f;
        f.start();
        QVERIFY(f.slideShow.isActive());

        if (how == QLatin1String("test"))
            f.trigger(QStringLiteral("Test"));
        else if (how == QLatin1String("edit"))
            f.click(QStringLiteral("cmdEditWords"));
        else if (how == QLatin1String("vocabulary"))
            f.choose(QStringLiteral("cboVocabularies"), QStringLiteral("English"));
        else if (how == QLatin1String("open"))
            f.trigger(QStringLiteral("Open")); // the dialog is cancelled
        else if (how == QLatin1String("new"))
            f.trigger(QStringLiteral("New"));
        else if (how == QLatin1String("minimize"))
            f.window().showMinimized();
        else
            f.click(QStringLiteral("cmdMinimize"));

        QVERIFY(!f.slideShow.isActive());
        QTEST(f.check()->text(), "caption");
        f.slideShow.fire();
        QTEST(f.check()->text(), "caption");
        if (how == QLatin1String("hide")) {
            QVERIFY(!f.window().isVisible());
            QVERIFY(f.action(QStringLiteral("Test"))->isChecked());
            QVERIFY(f.action(QStringLiteral("Pin"))->isEnabled());
        }
    }

    void dialogsHoldARunningShow_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("wordsCount"); // typed on the Test page; empty: untouched
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("about box") << "FAbout" << QString() << true;
        QTest::newRow("options") << "FOptions" << QString() << true;
        QTest::newRow("options, no words") << "FOptions"
                                           << "0" << false;
    }
    void dialogsHoldARunningShow()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, wordsCount);
        QFETCH(bool, goesOn);
        SlideFixture f;
        f.start();
        QVERIFY(f.slideShow.isActive());
        const bool about = dialog == QLatin1String("FAbout");
        bool heldWhileOpen = false;
        QVERIFY(f.runDialog(
            dialog,
            [&f, about] {
                f.click(about ? QStringLiteral("cmdAbout") : QStringLiteral("cmdOptions"));
            },
            [&](QDialog& box) {
                heldWhileOpen = !f.slideShow.isActive();
                if (!wordsCount.isEmpty())
                    box.findChild<QLineEdit*>(QStringLiteral("txtWordsCount_0"))
                        ->setText(wordsCount);
                QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("cmdOK")),
                                  Qt::LeftButton);
            }));
        QVERIFY(heldWhileOpen);
        QCOMPARE(f.slideShow.isActive(), goesOn);
        QCOMPARE(f.check()->text(), goesOn ? QStringLiteral("Stop") : QStringLiteral("Start"));
    }

    void theLastWordMovedAwayEndsTheShow()
    {
        SlideFixture f;
        f.start();
        for (int i = 0; i < 3; ++i)
            f.trigger(QStringLiteral("DeleteTo"));
        QCOMPARE(f.recordNumber(), 0);
        QVERIFY(!f.slideShow.isActive());
        f.slideShow.fire();
        QVERIFY(f.field(0)->isHidden());
        QVERIFY(f.field(1)->isHidden());
        QVERIFY(!f.find<QLabel>(QStringLiteral("lblNoOneRecord"))->isHidden());
        QVERIFY(!f.check()->isEnabled());
    }

    void theModeChosenInTheEditingViewWaitsForTheTestView()
    {
        SlideFixture f;
        f.click(QStringLiteral("cmdEditWords"));
        f.trigger(QStringLiteral("SlideShow"));
        QVERIFY(f.action(QStringLiteral("SlideShow"))->isChecked());
        QCOMPARE(f.check()->text(), QStringLiteral("Update"));
        QVERIFY(f.action(QStringLiteral("Pin"))->isEnabled());
        QCOMPARE(f.settings().OnTop, quint8(0));

        f.click(QStringLiteral("cmdEditWords"));
        QCOMPARE(f.check()->text(), QStringLiteral("Start"));
        QVERIFY(f.check()->geometry().left() > 0);
        QVERIFY(!f.action(QStringLiteral("Pin"))->isEnabled());

        f.click(QStringLiteral("cmdEditWords"));
        QVERIFY(f.action(QStringLiteral("Pin"))->isEnabled());
        f.trigger(QStringLiteral("Test"));
        f.click(QStringLiteral("cmdEditWords"));
        QCOMPARE(f.check()->geometry().left(), 0);
        QCOMPARE(f.check()->text(), QStringLiteral("Check"));
        QVERIFY(f.action(QStringLiteral("Pin"))->isEnabled());
    }
};

QTEST_MAIN(TestSlideShowWindow)
#include "tst_slideshow.moc"
