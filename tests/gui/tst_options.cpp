// The options dialog and the about box opened from the window and the tray
// menu: what OK brings into the running window, what Cancel keeps, the
// language switched live, and the popups held back while a dialog opened
// from the tray is open.
#include "tests/gui/GuiFixture.h"

#include "core/AppSettings.h"
#include "core/TextTable.h"

#include "testing/TestSet.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

QDialog* openDialog(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

template <typename T = QWidget> T* child(QDialog& dialog, const QString& name)
{
    T* found = dialog.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

void chooseLanguage(QDialog& dialog, int index)
{
    child<QTabWidget>(dialog, QStringLiteral("tabOptions"))->setCurrentIndex(2);
    auto* list = child<QComboBox>(dialog, QStringLiteral("cboLanguage"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    const int steps = index - list->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(list->view(), steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list->view(), Qt::Key_Return);
}

void press(QDialog& dialog, const QString& button)
{
    QTest::mouseClick(child<QAbstractButton>(dialog, button), Qt::LeftButton);
}

// Where the dialogs are opened from: the window, or the tray of a program
// that has not shown its window since it started.
enum class Opener
{
    Window,
    Tray
};

// A window on a dictionary with words in "General".
struct OptionsFixture : GuiFixture
{
    explicit OptionsFixture(const Presets& presets = {}, Opener opener = Opener::Window)
    {
        preset(QStringLiteral("Language"), 1000);
        preset(QStringLiteral("DatabaseName"),
               makeDictionary(QStringLiteral("Dict.vdb"), {},
                              {QStringLiteral("General:house=Haus"),
                               QStringLiteral("General:tree=Baum"),
                               QStringLiteral("General:dog=Hund")}));
        preset(QStringLiteral("WhichWords"), 2);
        preset(QStringLiteral("WordsCount"), 2);
        preset(QStringLiteral("SecTimes"), 24);
        preset(presets);
        if (opener == Opener::Tray)
            start();
        else
            load();
    }

    bool options(const std::function<void(QDialog&)>& act)
    {
        return runDialog(
            QStringLiteral("FOptions"), [this] { click(QStringLiteral("cmdOptions")); }, act);
    }
    bool optionsFromTray(const std::function<void(QDialog&)>& act)
    {
        return runDialog(
            QStringLiteral("FOptions"), [this] { trigger(QStringLiteral("mnuPopupOptions")); },
            act);
    }
};

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openersEnabled()
    {
        OptionsFixture f;
        for (const char* name : {"cmdOptions", "cmdAbout"})
            QVERIFY(f.button(QString::fromLatin1(name))->isEnabled());
        for (const char* name : {"mnuPopupOptions", "mnuPopupAbout"})
            QVERIFY(f.find<QAction>(QString::fromLatin1(name))->isEnabled());
    }

    void languageSwitchedLiveAndKeptOnCancel()
    {
        OptionsFixture f;
        f.showActive();
        QString windowCaption, trayEntry, dialogTitle;
        int page = -1;
        QVERIFY(f.options([&](QDialog& dialog) {
            child<QCheckBox>(dialog, QStringLiteral("chkSoundEffects"))->setChecked(false);
            chooseLanguage(dialog, 2);
            windowCaption = f.button(QStringLiteral("cmdOptions"))->text();
            trayEntry = f.find<QAction>(QStringLiteral("mnuPopupOptions"))->text();
            dialogTitle = dialog.windowTitle();
            page = child<QTabWidget>(dialog, QStringLiteral("tabOptions"))->currentIndex();
            press(dialog, QStringLiteral("cmdCancel"));
        }));
        QCOMPARE(windowCaption, QStringLiteral("Optionen..."));
        QCOMPARE(trayEntry, QStringLiteral("Optionen..."));
        QCOMPARE(dialogTitle, QStringLiteral("Optionen"));
        QCOMPARE(page, 2);
        QCOMPARE(f.settings().Language, 2000);
        QCOMPARE(f.stored(QStringLiteral("Language")), QStringLiteral("2000"));
        // Only the language: the rest was cancelled.
        QCOMPARE(f.settings().SoundEffects, quint8(1));
        QCOMPARE(f.stored(QStringLiteral("SoundEffects")), QString());
    }

    void okAppliesToTheRunningWindow()
    {
        OptionsFixture f;
        f.showActive();
        QVERIFY(f.find<QCheckBox>(QStringLiteral("chkTest"))->isEnabled());
        QFont greek(QStringLiteral("DejaVu Serif"));
        greek.setPointSize(14);
        greek.setBold(true);
        f.fonts.fonts.enqueue(ChosenFont{greek, QFontDatabase::Greek});
        f.fonts.fonts.enqueue(ChosenFont{QFont(QStringLiteral("DejaVu Sans Mono")), {}});
        f.fonts.colours.enqueue(QColor(Qt::yellow));
        QVERIFY(f.options([](QDialog& dialog) {
            QTest::mouseClick(child<QRadioButton>(dialog, QStringLiteral("optWordsCount_0")),
                              Qt::LeftButton, {}, QPoint(5, 5));
            child<QLineEdit>(dialog, QStringLiteral("txtMinute"))->setText(QStringLiteral("2"));
            child<QLineEdit>(dialog, QStringLiteral("txtSeconds"))->setText(QStringLiteral("0"));
            press(dialog, QStringLiteral("cmdSampleFont_1"));
            press(dialog, QStringLiteral("cmdSampleColour_1"));
            press(dialog, QStringLiteral("cmdSampleFont_0"));
            press(dialog, QStringLiteral("cmdOK"));
        }));
        QVERIFY(!f.find<QCheckBox>(QStringLiteral("chkTest"))->isEnabled());
        QCOMPARE(f.settings().WhichWords, qint16(0));
        QCOMPARE(f.settings().SecTimes, 12);
        QCOMPARE(f.stored(QStringLiteral("SecTimes")), QStringLiteral("12"));
        // The translation and its twin together; the transcription keeps its look.
        for (int field : {1, 11}) {
            QCOMPARE(f.field(field)->font().family(), QStringLiteral("DejaVu Serif"));
            QVERIFY(f.field(field)->font().bold());
            QCOMPARE(f.field(field)->font().pointSize(), 14);
            QCOMPARE(f.field(field)->palette().color(QPalette::Base), QColor(Qt::yellow));
        }
        QVERIFY(f.field(2)->font().family() != QStringLiteral("DejaVu Serif"));
        QCOMPARE(f.field(10)->font().family(), QStringLiteral("DejaVu Sans Mono"));
        // The search box looks for original words in their face.
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("txtFind"))->font().family(),
                 QStringLiteral("DejaVu Sans Mono"));
        // All the words are tested now.
        QCOMPARE(f.testSet().ids(QStringLiteral("TestWords")).size(), 3);
    }

    void wordSetChangedFromTheTrayIsRebuilt()
    {
        OptionsFixture f({}, Opener::Tray);
        QCOMPARE(f.testSet().ids(QStringLiteral("TestWords")).size(), 2);
        QVERIFY(f.optionsFromTray([](QDialog& dialog) {
            child<QLineEdit>(dialog, QStringLiteral("txtWordsCount_0"))
                ->setText(QStringLiteral("1"));
            press(dialog, QStringLiteral("cmdOK"));
        }));
        QCOMPARE(f.settings().WordsCount, qint16(1));
        QCOMPARE(f.testSet().ids(QStringLiteral("TestWords")).size(), 1);
        QVERIFY(f.timer.isActive());
    }

    void testingComesBackWithWordsToAsk()
    {
        // Only chosen words, none chosen: testing is off and cannot be enabled.
        OptionsFixture f({{QStringLiteral("WhichWords"), 1}}, Opener::Tray);
        QVERIFY(!f.testingEnabled());
        QVERIFY(!f.find<QAction>(QStringLiteral("mnuPopupDisable"))->isEnabled());
        QVERIFY(f.optionsFromTray([](QDialog& dialog) {
            QTest::mouseClick(child<QRadioButton>(dialog, QStringLiteral("optWordsCount_0")),
                              Qt::LeftButton, {}, QPoint(5, 5));
            press(dialog, QStringLiteral("cmdOK"));
        }));
        QVERIFY(f.testingEnabled());
        QVERIFY(f.find<QAction>(QStringLiteral("mnuPopupDisable"))->isEnabled());
        QVERIFY(f.timer.isActive());
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is enabled"));
    }

    void zeroIntervalFromTheTraySwitchesTestingOff()
    {
        OptionsFixture f({}, Opener::Tray);
        QVERIFY(!f.window().isVisible());
        QVERIFY(f.timer.isActive());
        bool tickingWhileOpen = true;
        f.messages.setNextAnswer(MessageBoxes::Answer::Ok);
        QVERIFY(f.optionsFromTray([&](QDialog& dialog) {
            tickingWhileOpen = f.timer.isActive();
            child<QLineEdit>(dialog, QStringLiteral("txtMinute"))->setText(QStringLiteral("0"));
            child<QLineEdit>(dialog, QStringLiteral("txtSeconds"))->setText(QStringLiteral("0"));
            press(dialog, QStringLiteral("cmdOK"));
        }));
        QVERIFY(!tickingWhileOpen);
        QCOMPARE(f.messageTexts(), QStringList{QStringLiteral("Verbarium will be disabled")});
        QCOMPARE(f.messages.shown.first().buttons, MessageBoxes::Buttons::OkCancel);
        QVERIFY(!f.testingEnabled());
        QVERIFY(!f.timer.isActive());
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is disabled"));
        QCOMPARE(f.settings().SecTimes, 24);
        QCOMPARE(f.find<QAction>(QStringLiteral("mnuPopupDisable"))->text(),
                 QStringLiteral("Enable"));
    }

    void languageFromTheTrayReachesTheTray()
    {
        OptionsFixture f({}, Opener::Tray);
        QVERIFY(f.optionsFromTray([](QDialog& dialog) {
            chooseLanguage(dialog, 0);
            press(dialog, QStringLiteral("cmdCancel"));
        }));
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium") + TextTable::text(239));
        QCOMPARE(f.find<QAction>(QStringLiteral("mnuPopupAbout"))->text(), TextTable::text(205));
        QCOMPARE(f.stored(QStringLiteral("Language")), QStringLiteral("0"));
    }

    void trayDialogHoldsThePopupsBack()
    {
        OptionsFixture f({}, Opener::Tray);
        bool tickingWhileOpen = true;
        QVERIFY(f.optionsFromTray([&](QDialog& dialog) {
            tickingWhileOpen = f.timer.isActive();
            press(dialog, QStringLiteral("cmdCancel"));
        }));
        QVERIFY(!tickingWhileOpen);
        QVERIFY(f.timer.isActive());
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is enabled"));
        // Testing switched off stays off, with its icon.
        f.trigger(QStringLiteral("mnuPopupDisable"));
        QVERIFY(
            f.optionsFromTray([&](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }));
        QVERIFY(!f.timer.isActive());
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is disabled"));
    }

    void zeroIntervalFromTheWindow()
    {
        OptionsFixture f;
        f.showActive();
        f.messages.setNextAnswer(MessageBoxes::Answer::Ok);
        QVERIFY(f.options([](QDialog& dialog) {
            child<QLineEdit>(dialog, QStringLiteral("txtMinute"))->setText(QStringLiteral("0"));
            child<QLineEdit>(dialog, QStringLiteral("txtSeconds"))->setText(QStringLiteral("0"));
            press(dialog, QStringLiteral("cmdOK"));
        }));
        QVERIFY(!f.testingEnabled());
        f.click(QStringLiteral("cmdMinimize"));
        QVERIFY(f.tray.isShown());
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is disabled"));
        QVERIFY(!f.timer.isActive());
    }

    void secondOpenerRaisesTheOpenDialog()
    {
        OptionsFixture f;
        f.showActive();
        int shown = 0;
        QVERIFY(f.options([&](QDialog& dialog) {
            f.trigger(QStringLiteral("mnuPopupOptions"));
            f.trigger(QStringLiteral("mnuPopupAbout"));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && (w->objectName() == QLatin1String("FOptions") ||
                                       w->objectName() == QLatin1String("FAbout")))
                    ++shown;
            dialog.reject();
        }));
        // The about box may open beside the options, the options only once.
        QCOMPARE(shown, 2);
    }

    void aboutFromTheWindow()
    {
        OptionsFixture f;
        f.showActive();
        QString version, title;
        QVERIFY(f.runDialog(
            QStringLiteral("FAbout"), [&f] { f.click(QStringLiteral("cmdAbout")); },
            [&](QDialog& box) {
                QVERIFY(box.isModal());
                version = child<QLabel>(box, QStringLiteral("lblVersion"))->text();
                title = box.windowTitle();
                for (const char* link : {"lblHomePage", "lblMailMe"}) {
                    QLabel* label = child<QLabel>(box, QString::fromLatin1(link));
                    // Underlined while the mouse is over it.
                    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
                    QApplication::sendEvent(label, &enter);
                    QVERIFY(label->font().underline());
                    QEvent leave(QEvent::Leave);
                    QApplication::sendEvent(label, &leave);
                    QVERIFY(!label->font().underline());
                    QApplication::sendEvent(label, &enter);
                    QTest::mouseClick(label, Qt::LeftButton);
                    QVERIFY(!label->font().underline());
                }
                QTest::keyClick(&box, Qt::Key_Return);
            }));
        QVERIFY2(QRegularExpression(QStringLiteral("^Version: \\d+\\.\\d+\\.\\d+$"))
                     .match(version)
                     .hasMatch(),
                 qPrintable(version));
        QCOMPARE(title, QStringLiteral("About Verbarium"));
        QCOMPARE(f.documents.opened,
                 (QStringList{QStringLiteral("https://github.com/verbarium/verbarium"),
                              QStringLiteral("https://github.com/verbarium/verbarium/issues")}));
    }

    void dialogsKeepTheWindowsOnTopRule_data()
    {
        QTest::addColumn<int>("onTop");
        QTest::newRow("on top") << 1;
        QTest::newRow("not on top") << 0;
    }
    void dialogsKeepTheWindowsOnTopRule()
    {
        QFETCH(int, onTop);
        OptionsFixture f({{QStringLiteral("OnTop"), onTop}});
        f.showActive();
        for (const auto& [dialog, opener] :
             {std::pair{"FOptions", "cmdOptions"}, std::pair{"FAbout", "cmdAbout"}}) {
            bool stays = false;
            QVERIFY(f.runDialog(
                QString::fromLatin1(dialog), [&f, opener] { f.click(QString::fromLatin1(opener)); },
                [&stays](QDialog& shown) {
                    stays = shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                    shown.reject();
                }));
            QCOMPARE(stays, onTop != 0);
        }
    }

    void aboutFromTheTray_data()
    {
        QTest::addColumn<bool>("testing");
        QTest::newRow("testing on") << true;
        QTest::newRow("testing off") << false;
    }
    void aboutFromTheTray()
    {
        QFETCH(bool, testing);
        OptionsFixture f({}, Opener::Tray);
        if (!testing)
            f.trigger(QStringLiteral("mnuPopupDisable"));
        f.trigger(QStringLiteral("mnuPopupAbout"));
        QDialog* box = openDialog(QStringLiteral("FAbout"));
        QVERIFY(box);
        QVERIFY(!box->isModal());
        QVERIFY(!f.timer.isActive());
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!openDialog(QStringLiteral("FAbout")));
        QCOMPARE(f.timer.isActive(), testing);
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
