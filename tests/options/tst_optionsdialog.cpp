// The options dialog offscreen over the fakes: spins and their ends, the
// seconds wrap, the check-box pairs, page keys and help, the language list,
// the font and colour choices and OK's zero-interval question.
#include "core/AppSettings.h"
#include "core/Settings.h"
#include "core/Texts.h"
#include "options/OptionsDialog.h"
#include "tests/fakes/FakeAutostart.h"
#include "tests/fakes/FakeDocumentOpener.h"
#include "tests/options/ScriptedFontChooser.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct DialogFixture
{
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Verbarium.conf"));
    SettingsStore store{file};
    SettingsRecord settings; // what the dialog opens on
    Settings live;           // the settings in force while it is open
    Texts texts{live};
    FakeAutostart autostart;
    FakeDocumentOpener documents;
    ScriptedFontChooser fonts;
    QList<bool> answers; // to the zero-interval question
    int asked = 0;
    std::unique_ptr<OptionsDialog> dialog;

    std::array<int, 3> codings{0, 0, 7};

    std::array<FieldSample, 3> samples() const
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(9.75);
        return {FieldSample{QStringLiteral("house"), font, Qt::black, Qt::white, codings[0]},
                FieldSample{QStringLiteral("Haus"), font, Qt::black, Qt::white, codings[1]},
                FieldSample{QString(), font, Qt::black, Qt::white, codings[2]}};
    }

    OptionsDialog& open()
    {
        live.setValues(settings);
        dialog = std::make_unique<OptionsDialog>(
            OptionsDialog::Services{live, store, texts, autostart, documents, fonts,
                                    QStringLiteral("/usr/bin/verbarium"),
                                    [this] {
                                        ++asked;
                                        return !answers.isEmpty() && answers.takeFirst();
                                    }},
            samples());
        dialog->show();
        dialog->activateWindow();
        return *dialog;
    }

    template <typename T = QWidget> T* find(const QString& name) const
    {
        T* found = dialog->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QString text(const QString& box) const { return find<QLineEdit>(box)->text(); }
    void key(const QString& name, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
             int times = 1) const
    {
        QWidget* w = find(name);
        w->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(w, key, mods);
    }
    QString stored(const QString& key) const
    {
        QSettings ini(file, QSettings::IniFormat);
        return ini.value(QStringLiteral("Settings/") + key).toString();
    }
    int page() const { return find<QTabWidget>(QStringLiteral("tabOptions"))->currentIndex(); }
};

} // namespace

class TestOptionsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spinEnds_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("shown");
        const int up = Qt::Key_Up, down = Qt::Key_Down;
        QTest::newRow("minutes up at 60") << "txtMinute" << 60 << up << 1 << "60";
        QTest::newRow("minutes down at 0") << "txtMinute" << 0 << down << 1 << "0";
        QTest::newRow("minutes up") << "txtMinute" << 4 << up << 2 << "6";
        QTest::newRow("wait up at 9900") << "txtMSeconds_0" << 9900 << up << 1 << "9900";
        QTest::newRow("wait down at 100") << "txtMSeconds_1" << 100 << down << 1 << "100";
        QTest::newRow("wait steps by 100") << "txtMSeconds_0" << 1000 << up << 1 << "1100";
        QTest::newRow("count up at 95") << "txtWordsCount_0" << 95 << up << 1 << "95";
        QTest::newRow("count down at 0") << "txtWordsCount_0" << 0 << down << 1 << "0";
        QTest::newRow("count steps by 5") << "txtWordsCount_0" << 10 << down << 1 << "5";
        QTest::newRow("checked words up at 95") << "txtWordsCount_1" << 95 << up << 1 << "95";
        QTest::newRow("checked words down to 0") << "txtWordsCount_1" << 1 << down << 3 << "0";
    }
    void spinEnds()
    {
        QFETCH(QString, box);
        QFETCH(int, value);
        QFETCH(int, key);
        QFETCH(int, times);
        QFETCH(QString, shown);
        DialogFixture f;
        f.settings.SecTimes = value * 6 + 1;
        f.settings.MSecBeforeAnswer = value;
        f.settings.MSecBeforeNext = value;
        f.settings.WordsCount = qint16(value);
        f.settings.AfterWordsCount = qint16(value);
        f.open();
        f.key(box, Qt::Key(key), Qt::NoModifier, times);
        QCOMPARE(f.text(box), shown);
    }

    void secondsWrapIntoMinutes_data()
    {
        QTest::addColumn<int>("secTimes");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("3:50 up") << 23 << int(Qt::Key_Up) << 1 << "4"
                                 << "0";
        QTest::newRow("4:00 down") << 24 << int(Qt::Key_Down) << 1 << "3"
                                   << "50";
        QTest::newRow("0:10 down twice") << 1 << int(Qt::Key_Down) << 2 << "0"
                                         << "0";
        QTest::newRow("60:50 up") << 365 << int(Qt::Key_Up) << 1 << "60"
                                  << "50";
    }
    void secondsWrapIntoMinutes()
    {
        QFETCH(int, secTimes);
        QFETCH(int, key);
        QFETCH(int, times);
        QFETCH(QString, minutes);
        QFETCH(QString, seconds);
        DialogFixture f;
        f.settings.SecTimes = secTimes;
        f.open();
        f.key(QStringLiteral("txtSeconds"), Qt::Key(key), Qt::NoModifier, times);
        QCOMPARE(f.text(QStringLiteral("txtMinute")), minutes);
        QCOMPARE(f.text(QStringLiteral("txtSeconds")), seconds);
    }

    void typingLeavesTheBar()
    {
        DialogFixture f;
        f.settings.SecTimes = 24;
        f.open();
        QLineEdit* minutes = f.find<QLineEdit>(QStringLiteral("txtMinute"));
        minutes->selectAll();
        QTest::keyClicks(minutes, QStringLiteral("17"));
        f.key(QStringLiteral("txtMinute"), Qt::Key_Up);
        QCOMPARE(minutes->text(), QStringLiteral("5"));
    }

    void onePerPairStaysTicked_data()
    {
        QTest::addColumn<int>("pair");
        QTest::newRow("tested side") << 0;
        QTest::newRow("transcription shown with") << 1;
    }
    void onePerPairStaysTicked()
    {
        QFETCH(int, pair);
        DialogFixture f;
        f.settings.TestWords = 1;
        f.settings.ShowPronounce = 1;
        f.open();
        f.find<QTabWidget>(QStringLiteral("tabOptions"))->setCurrentIndex(0);
        auto* original = f.find<QCheckBox>(QStringLiteral("chkOriginal_") + QString::number(pair));
        auto* translation =
            f.find<QCheckBox>(QStringLiteral("chkTranslation_") + QString::number(pair));
        // On the box itself: a wide check box takes clicks only there and on its text.
        QTest::mouseClick(original, Qt::LeftButton, {}, QPoint(5, original->height() / 2));
        QVERIFY(!original->isChecked());
        QVERIFY(translation->isChecked());
        QTest::mouseClick(translation, Qt::LeftButton, {}, QPoint(5, translation->height() / 2));
        QVERIFY(original->isChecked());
        QVERIFY(!translation->isChecked());
    }

    void spinsFollowTheirSwitches()
    {
        DialogFixture f;
        f.settings.WhichWords = 0;
        f.settings.SetFocus = 1;
        f.open();
        QWidget* count = f.find(QStringLiteral("txtWordsCount_0"));
        QWidget* countBar = f.find(QStringLiteral("vsbWordsCount_0"));
        QVERIFY(!count->isEnabled() && !countBar->isEnabled());
        QTest::mouseClick(f.find<QRadioButton>(QStringLiteral("optWordsCount_2")), Qt::LeftButton,
                          {}, QPoint(5, 5));
        QVERIFY(count->isEnabled() && countBar->isEnabled());
        QTest::mouseClick(f.find<QRadioButton>(QStringLiteral("optWordsCount_1")), Qt::LeftButton,
                          {}, QPoint(5, 5));
        QVERIFY(!count->isEnabled());
        QWidget* after = f.find(QStringLiteral("txtWordsCount_1"));
        QVERIFY(after->isEnabled());
        QTest::mouseClick(f.find<QCheckBox>(QStringLiteral("chkSetFocus")), Qt::LeftButton, {},
                          QPoint(5, 5));
        QVERIFY(!after->isEnabled());
        QVERIFY(!f.find(QStringLiteral("vsbWordsCount_1"))->isEnabled());
    }

    // The memory order replaces the random choice and works from the
    // history, as moving learned words does: the history box shows it kept
    // while either is on and the user's own tick when both are off.
    void memoryBoxesFollowEachOther()
    {
        DialogFixture f;
        f.open();
        auto* history = f.find<QCheckBox>(QStringLiteral("chkKeepHistory"));
        auto* byMemory = f.find<QCheckBox>(QStringLiteral("chkMemoryOrder"));
        auto* moving = f.find<QCheckBox>(QStringLiteral("chkMoveLearned"));
        QWidget* random = f.find(QStringLiteral("chkRandom"));
        QWidget* retention = f.find(QStringLiteral("txtRetention"));
        QWidget* learnedAfter = f.find(QStringLiteral("txtLearnedAfter"));
        // Off by default.
        QVERIFY(!history->isChecked() && !byMemory->isChecked() && !moving->isChecked());
        QVERIFY(history->isEnabled() && random->isEnabled());
        QVERIFY(!retention->isEnabled() && !learnedAfter->isEnabled());
        QCOMPARE(f.text(QStringLiteral("txtRetention")), QStringLiteral("90"));
        QCOMPARE(f.text(QStringLiteral("txtLearnedAfter")), QStringLiteral("5"));

        byMemory->click();
        QVERIFY(!random->isEnabled() && retention->isEnabled());
        QVERIFY(history->isChecked() && !history->isEnabled());
        moving->click();
        QVERIFY(learnedAfter->isEnabled());
        byMemory->click();
        QVERIFY(random->isEnabled() && !retention->isEnabled());
        QVERIFY(history->isChecked() && !history->isEnabled());
        moving->click();
        QVERIFY(!history->isChecked() && history->isEnabled());
        history->click();
        byMemory->click();
        byMemory->click();
        QVERIFY(history->isChecked());

        byMemory->click();
        f.key(QStringLiteral("txtRetention"), Qt::Key_Up, Qt::NoModifier, 3);
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QCOMPARE(f.stored(QStringLiteral("KeepHistory")), QStringLiteral("1"));
        QCOMPARE(f.stored(QStringLiteral("MemoryOrder")), QStringLiteral("1"));
        QCOMPARE(f.stored(QStringLiteral("DesiredRetention")), QStringLiteral("93"));
        QCOMPARE(f.stored(QStringLiteral("MoveLearned")), QStringLiteral("0"));
        QCOMPARE(f.live.values().DesiredRetention, qint16(93));
    }

    // A history ticked only because the memory order needs it is not the
    // user's: it is stored as it was.
    void historyForcedIsNotStored()
    {
        DialogFixture f;
        f.settings.MemoryOrder = 1;
        f.open();
        QVERIFY(f.find<QCheckBox>(QStringLiteral("chkKeepHistory"))->isChecked());
        QVERIFY(!f.find(QStringLiteral("chkRandom"))->isEnabled());
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QCOMPARE(f.stored(QStringLiteral("KeepHistory")), QStringLiteral("0"));
        QCOMPARE(f.stored(QStringLiteral("MemoryOrder")), QStringLiteral("1"));
    }

    void pageKeysWrap()
    {
        DialogFixture f;
        f.open();
        QCOMPARE(f.page(), 0);
        f.key(QStringLiteral("chkRandom"), Qt::Key_Backtab,
              Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.page(), 3);
        // From the OK button too: the dialog sees the keys first.
        f.key(QStringLiteral("cmdOK"), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.page(), 0);
        f.key(QStringLiteral("cmdOK"), Qt::Key_Tab, Qt::ControlModifier, 2);
        QCOMPARE(f.page(), 2);
    }

    void helpPageOfTheLanguage_data()
    {
        QTest::addColumn<qint32>("language");
        QTest::addColumn<QString>("page");
        QTest::newRow("Russian") << 0 << "/rverbarium3.htm";
        QTest::newRow("English") << 1000 << "/verbarium3.htm";
        QTest::newRow("German") << 2000 << "/verbarium3.htm";
    }
    void helpPageOfTheLanguage()
    {
        QFETCH(qint32, language);
        QFETCH(QString, page);
        DialogFixture f;
        f.settings.Language = language;
        f.open();
        f.key(QStringLiteral("txtMinute"), Qt::Key_F1);
        QCOMPARE(f.documents.opened.size(), 1);
        QVERIFY2(f.documents.opened.first().endsWith(QStringLiteral("/Help") + page),
                 qPrintable(f.documents.opened.first()));
        QVERIFY(QFileInfo::exists(f.documents.opened.first()));
    }

    void languageChosenInTheList_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("click") << true;
        QTest::newRow("keys") << false;
    }
    void languageChosenInTheList()
    {
        QFETCH(bool, byClick);
        DialogFixture f;
        f.settings.Language = 1000;
        OptionsDialog& dialog = f.open();
        int changes = 0;
        connect(&dialog, &OptionsDialog::languageChanged, this, [&changes] { ++changes; });
        f.find<QTabWidget>(QStringLiteral("tabOptions"))->setCurrentIndex(2);
        auto* list = f.find<QComboBox>(QStringLiteral("cboLanguage"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(f.live.values().Language, 1000);
        if (byClick) {
            const QPoint at = view->visualRect(view->model()->index(2, 0)).center();
            QTest::mouseMove(view->viewport(), at);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            // A release right after the list opened is the opening click's.
            if (view->isVisible()) {
                QTest::qWait(QApplication::doubleClickInterval() + 50);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            }
        } else {
            QTest::keyClick(view, Qt::Key_Down);
            QTest::keyClick(view, Qt::Key_Return);
        }
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(f.live.values().Language, 2000);
        QCOMPARE(f.stored(QStringLiteral("Language")), QStringLiteral("2000"));
        QCOMPARE(changes, 1);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Optionen"));
        QCOMPARE(f.find<QCheckBox>(QStringLiteral("chkStartup"))->text(),
                 QStringLiteral("Beim Anmelden starten"));
        QCOMPARE(list->currentText(), QStringLiteral("Deutsch"));
        QCOMPARE(f.page(), 2);
        // Stored at once: a cancelled dialog keeps it.
        dialog.reject();
        QCOMPARE(f.live.values().Language, 2000);
    }

    void escapeLeavesTheLanguage()
    {
        DialogFixture f;
        f.settings.Language = 0;
        OptionsDialog& dialog = f.open();
        int changes = 0;
        connect(&dialog, &OptionsDialog::languageChanged, this, [&changes] { ++changes; });
        auto* list = f.find<QComboBox>(QStringLiteral("cboLanguage"));
        f.find<QTabWidget>(QStringLiteral("tabOptions"))->setCurrentIndex(2);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QTRY_VERIFY(!list->view()->isVisible());
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(f.live.values().Language, 0);
        QCOMPARE(changes, 0);
        QCOMPARE(f.stored(QStringLiteral("Language")), QString());
        // Keys on the shut list never step through it.
        QTest::keyClick(list, Qt::Key_End);
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QCOMPARE(f.live.values().Language, 0);
        QVERIFY(dialog.isVisible());
    }

    void fontChosen_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<int>("script");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("coding");
        QTest::newRow("Greek, semi-bold, 9.75 pt")
            << int(QFont::DemiBold) << 9.75 << int(QFontDatabase::Greek) << false << 10 << 3;
        QTest::newRow("Cyrillic, bold")
            << int(QFont::Bold) << 12.0 << int(QFontDatabase::Cyrillic) << true << 12 << 7;
        QTest::newRow("a script of no coding")
            << int(QFont::Black) << 11.4 << int(QFontDatabase::Tamil) << true << 11 << 0;
        QTest::newRow("Latin is Western")
            << int(QFont::Normal) << 8.0 << int(QFontDatabase::Latin) << false << 8 << 0;
    }
    void fontChosen()
    {
        QFETCH(int, weight);
        QFETCH(qreal, points);
        QFETCH(int, script);
        QFETCH(bool, bold);
        QFETCH(int, pointSize);
        QFETCH(int, coding);
        DialogFixture f;
        OptionsDialog& dialog = f.open();
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSizeF(points);
        chosen.setWeight(QFont::Weight(weight));
        chosen.setItalic(true);
        f.fonts.fonts.enqueue(ChosenFont{chosen, QFontDatabase::WritingSystem(script)});
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdSampleFont_2")), Qt::LeftButton);
        // Offered the sample's own font, in whole points, with its script.
        QCOMPARE(f.fonts.fontsOffered.size(), 1);
        QCOMPARE(f.fonts.fontsOffered.first().font.pointSize(), 10);
        QCOMPARE(f.fonts.fontsOffered.first().script, QFontDatabase::Cyrillic);
        const FieldSample sample = dialog.samples()[2];
        QCOMPARE(sample.font.family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(sample.font.bold(), bold);
        QCOMPARE(sample.font.pointSize(), pointSize);
        QVERIFY(sample.font.italic());
        QCOMPARE(sample.coding, coding);
        QCOMPARE(f.find<QPlainTextEdit>(QStringLiteral("txtSample_2"))->font().family(),
                 QStringLiteral("DejaVu Serif"));
        // The other samples are untouched; a cancelled choice changes nothing.
        QCOMPARE(dialog.samples()[1].font.family(), QStringLiteral("DejaVu Sans"));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdSampleFont_2")), Qt::LeftButton);
        QCOMPARE(dialog.samples()[2].font, sample.font);
    }

    // Latin is the script of four codings: a font chosen in it keeps the
    // field's own, another script brings its coding.
    void codingKeptForItsScript_data()
    {
        QTest::addColumn<int>("coding");
        QTest::addColumn<int>("script");
        QTest::addColumn<int>("kept");
        QTest::newRow("Turkish, Latin") << 4 << int(QFontDatabase::Latin) << 4;
        QTest::newRow("Baltic, Latin") << 5 << int(QFontDatabase::Latin) << 5;
        QTest::newRow("Central European, Latin") << 6 << int(QFontDatabase::Latin) << 6;
        QTest::newRow("Turkish, Cyrillic") << 4 << int(QFontDatabase::Cyrillic) << 7;
        QTest::newRow("Cyrillic, Latin") << 7 << int(QFontDatabase::Latin) << 0;
        QTest::newRow("Hebrew, Hebrew") << 1 << int(QFontDatabase::Hebrew) << 1;
    }
    void codingKeptForItsScript()
    {
        QFETCH(int, coding);
        QFETCH(int, script);
        QFETCH(int, kept);
        DialogFixture f;
        f.codings = {coding, 0, 7};
        OptionsDialog& dialog = f.open();
        f.fonts.fonts.enqueue(ChosenFont{QFont(QStringLiteral("DejaVu Serif")),
                                         QFontDatabase::WritingSystem(script)});
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdSampleFont_0")), Qt::LeftButton);
        QCOMPARE(f.fonts.fontsOffered.first().script, scriptOfCoding(coding));
        QCOMPARE(dialog.samples()[0].coding, kept);
    }

    void coloursChosen()
    {
        DialogFixture f;
        OptionsDialog& dialog = f.open();
        f.fonts.colours.enqueue(QColor(Qt::yellow));
        f.fonts.colours.enqueue(QColor(Qt::darkBlue));
        f.fonts.colours.enqueue(std::nullopt);
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdSampleColour_1")), Qt::LeftButton);
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdSampleForeColour_1")),
                          Qt::LeftButton);
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdSampleColour_1")), Qt::LeftButton);
        QCOMPARE(f.fonts.coloursOffered, (QList<QColor>{Qt::white, Qt::black, QColor(Qt::yellow)}));
        QCOMPARE(dialog.samples()[1].baseColor, QColor(Qt::yellow));
        QCOMPARE(dialog.samples()[1].textColor, QColor(Qt::darkBlue));
        QCOMPARE(dialog.samples()[0].baseColor, QColor(Qt::white));
        const QPalette shown = f.find<QPlainTextEdit>(QStringLiteral("txtSample_1"))->palette();
        QCOMPARE(shown.color(QPalette::Base), QColor(Qt::yellow));
        QCOMPARE(shown.color(QPalette::Text), QColor(Qt::darkBlue));
    }

    void emptySampleShowsTheFieldName()
    {
        DialogFixture f;
        f.open();
        QCOMPARE(f.find<QPlainTextEdit>(QStringLiteral("txtSample_2"))->toPlainText(),
                 QStringLiteral("Transcription"));
        QCOMPARE(f.find<QPlainTextEdit>(QStringLiteral("txtSample_0"))->toPlainText(),
                 QStringLiteral("house"));
    }

    void zeroIntervalAsksFirst()
    {
        DialogFixture f;
        f.settings.SecTimes = 24;
        f.settings.SoundEffects = 1;
        OptionsDialog& dialog = f.open();
        int applied = 0;
        connect(&dialog, &OptionsDialog::applied, this, [&applied] { ++applied; });
        f.find<QLineEdit>(QStringLiteral("txtMinute"))->setText(QStringLiteral("0"));
        f.find<QLineEdit>(QStringLiteral("txtSeconds"))->setText(QStringLiteral("0"));
        f.find<QCheckBox>(QStringLiteral("chkSoundEffects"))->setChecked(false);
        f.answers = {false, true};
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
        // Cancelled: the dialog stays, the rest is stored already.
        QCOMPARE(f.asked, 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.stored(QStringLiteral("SoundEffects")), QStringLiteral("0"));
        QCOMPARE(f.stored(QStringLiteral("SecTimes")), QString());
        QVERIFY(!dialog.disableTestingChosen());
        QTest::keyClick(f.find(QStringLiteral("txtMinute")), Qt::Key_Return);
        QCOMPARE(f.asked, 2);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.disableTestingChosen());
        QCOMPARE(f.live.values().SecTimes, 24);
        QCOMPARE(applied, 2);
    }

    void okCorrectsTheBoxes()
    {
        DialogFixture f;
        OptionsDialog& dialog = f.open();
        f.find<QLineEdit>(QStringLiteral("txtMinute"))->setText(QStringLiteral("75"));
        f.find<QLineEdit>(QStringLiteral("txtSeconds"))->setText(QStringLiteral("55"));
        f.find<QLineEdit>(QStringLiteral("txtMSeconds_0"))->setText(QStringLiteral("50"));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(f.asked, 0);
        QCOMPARE(f.live.values().SecTimes, 365);
        QCOMPARE(f.live.values().MSecBeforeAnswer, 100);
        QCOMPARE(f.text(QStringLiteral("txtMinute")), QStringLiteral("60"));
        QCOMPARE(f.text(QStringLiteral("txtMSeconds_0")), QStringLiteral("100"));
    }

    void largeWordsCountLoweredEvenOnCancel()
    {
        DialogFixture f;
        f.settings.WordsCount = 120;
        OptionsDialog& dialog = f.open();
        QCOMPARE(f.text(QStringLiteral("txtWordsCount_0")), QStringLiteral("95"));
        QTest::keyClick(f.find(QStringLiteral("chkRandom")), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(f.live.values().WordsCount, qint16(95));
    }

    void speechOptionsStartOffAndAreStored()
    {
        DialogFixture f;
        f.settings.SpeakInSlideShow = 1;
        f.open();
        const QStringList boxes{QStringLiteral("chkSpeakOnPopup"),
                                QStringLiteral("chkSpeakAfterCheck"),
                                QStringLiteral("chkSpeakInSlideShow")};
        QList<bool> shown;
        for (const QString& name : boxes)
            shown << f.find<QCheckBox>(name)->isChecked();
        QCOMPARE(shown, (QList<bool>{false, false, true}));
        QCOMPARE(f.find<QCheckBox>(boxes[1])->accessibleName(),
                 QStringLiteral("Speak the answer after Check"));
        QCOMPARE(f.find<QGroupBox>(QStringLiteral("fraSpeech"))->title(), QStringLiteral("Speech"));
        f.find<QCheckBox>(boxes[0])->setChecked(true);
        f.find<QCheckBox>(boxes[2])->setChecked(false);
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QCOMPARE(f.live.values().SpeakOnPopup, quint8(1));
        QCOMPARE(f.live.values().SpeakInSlideShow, quint8(0));
        QCOMPARE(f.stored(QStringLiteral("SpeakOnPopup")), QStringLiteral("1"));
        QCOMPARE(f.stored(QStringLiteral("SpeakAfterCheck")), QStringLiteral("0"));
        QCOMPARE(f.stored(QStringLiteral("SpeakInSlideShow")), QStringLiteral("0"));
    }

    void startupBoxFollowsTheEntry()
    {
        DialogFixture f;
        f.autostart.present = false;
        f.open();
        auto* box = f.find<QCheckBox>(QStringLiteral("chkStartup"));
        QVERIFY(!box->isChecked());
        box->setChecked(true);
        f.autostart.failCreate = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("log-on entry")));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QCOMPARE(f.stored(QStringLiteral("Startup")), QStringLiteral("0"));
        QVERIFY(!box->isChecked());
    }
};

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
