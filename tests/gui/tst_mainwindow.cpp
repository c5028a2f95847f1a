// The main window driven offscreen: views, dictionaries, vocabulary lists,
// the layout limits and the interface languages.
#include "tests/gui/GuiFixture.h"

#include "app/TextTable.h"
#include "mainwindow/VocabularyCombo.h"
#include "resources/Resources.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // A loaded window on a dictionary with the given vocabularies and words.
    static FMain& load(GuiFixture& f, const QStringList& tables = {}, const QStringList& words = {},
                       const QString& current = QStringLiteral("General"))
    {
        f.preset(QStringLiteral("Language"), 1000);
        f.preset(QStringLiteral("DatabaseName"), f.makeDictionary(QStringLiteral("Dict.vdb"), tables, words));
        f.preset(QStringLiteral("TableName"), current);
        FMain& w = f.create();
        w.Form_Load();
        return w;
    }

    static QStringList items(const QComboBox* combo)
    {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }

    static void choose(FMain& w, const QString& table)
    {
        w.cboVocabularies->showPopup();
        w.cboVocabularies->setCurrentIndex(w.cboVocabularies->findText(table));
        Q_EMIT w.cboVocabularies->activated(w.cboVocabularies->currentIndex());
        w.cboVocabularies->hidePopup();
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void loadListsTheVocabulariesAndNamesTheWindow()
    {
        GuiFixture f;
        FMain& w = load(f, {QStringLiteral("English")}, {QStringLiteral("General:house")});
        QVERIFY(w.mfLoaded);
        QVERIFY(!MVerbarium::gfLoadFailed);
        QCOMPARE(w.windowTitle(), QStringLiteral("Verbarium - Dict"));
        QCOMPARE(items(w.cboVocabularies), (QStringList{"English", "General", "Learned"}));
        QCOMPARE(items(w.cboUserVocabs), (QStringList{"English", "Learned"}));
        QCOMPARE(w.cboVocabularies->currentText(), QStringLiteral("General"));
        QCOMPARE(w.cboUserVocabs->currentText(), QStringLiteral("Learned"));
        QCOMPARE(w.mlRecNumber, 1);
        QCOMPARE(w.txtField[0]->toPlainText(), QStringLiteral("house"));
        QCOMPARE(w.toolbarButton(QStringLiteral("DeleteTo"))->toolTip(), QStringLiteral("Move To > Learned"));
        for (const char* key : {"Pin", "New", "Open", "Sound", "Test", "SlideShow", "DeleteTo"})
            QVERIFY2(w.toolbarButton(QString::fromLatin1(key)), key);
        QCOMPARE(w.txtField[1]->accessibleName(), TextTable::LoadText(1110));
        QCOMPARE(w.imgCoding[2]->accessibleName(), TextTable::LoadText(1127));
    }

    void emptyVocabularyDisablesTesting()
    {
        GuiFixture f;
        FMain& w = load(f);
        QCOMPARE(w.mlRecNumber, 0);
        QVERIFY(!w.lblNoOneRecord->isHidden());
        QVERIFY(w.lblNoOneRecord->text().contains(QStringLiteral("\"General\"")));
        QVERIFY(!w.cmdCheck->isEnabled());
        QVERIFY(!w.chkTest->isEnabled());
        QCOMPARE(MVerbarium::glTestStatus, 0);
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is disabled"));
        QVERIFY(!f.timer.isActive());
    }

    void missingTableFallsBackToGeneral()
    {
        GuiFixture f;
        FMain& w = load(f, {}, {}, QStringLiteral("Vanished"));
        QCOMPARE(MVerbarium::AppSettings.TableName, QStringLiteral("General"));
        QCOMPARE(w.cboVocabularies->toolTip(), QStringLiteral("General"));
        QVERIFY(f.messages.shown.isEmpty());
    }

    void missingDictionaryRunsOpen_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("cancelled: the program ends") << false;
        QTest::newRow("a new name creates a dictionary") << true;
    }
    void missingDictionaryRunsOpen()
    {
        QFETCH(bool, answered);
        GuiFixture f;
        f.preset(QStringLiteral("DatabaseName"), f.dir.filePath(QStringLiteral("gone.vdb")));
        const QString fresh = f.dir.filePath(QStringLiteral("Fresh.vdb"));
        if (answered)
            f.files.setNextFileName(fresh);
        FMain& w = f.create();
        w.Form_Load();
        QCOMPARE(f.files.shown, QStringList{QStringLiteral("Open")});
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(MVerbarium::gfLoadFailed, !answered);
        QCOMPARE(w.mfExitRequested, !answered);
        if (answered) {
            QCOMPARE(w.DatabaseName, fresh);
            QCOMPARE(w.windowTitle(), QStringLiteral("Verbarium - Fresh"));
            QCOMPARE(w.cboVocabularies->currentText(), QStringLiteral("General"));
            QCOMPARE(w.cboUserVocabs->currentText(), QStringLiteral("Learned"));
        }
    }

    void openWithoutVocabulariesAsksAgainThenReopens()
    {
        GuiFixture f;
        FMain& w = load(f, {QStringLiteral("English"), QStringLiteral("English Learned")}, {},
                        QStringLiteral("English"));
        const QString original = w.DatabaseName;
        const QString target = w.cboUserVocabs->currentText();
        // A dictionary whose vocabularies are neither General nor Learned.
        const QString foreign = f.dir.filePath(QStringLiteral("Foreign.vdb"));
        {
            DataControl control;
            VocabularyRules::CreateDictionary(control, foreign, f.messages);
            control.database()->deleteTableDef(QStringLiteral("General"));
            control.database()->deleteTableDef(QStringLiteral("Learned"));
            control.close();
        }
        f.files.setNextFileName(foreign);
        w.toolbarButton(QStringLiteral("Open"))->trigger();
        QCOMPARE(f.files.shown, (QStringList{"Open", "Open"}));
        QCOMPARE(w.DatabaseName, original);
        QCOMPARE(w.cboVocabularies->currentText(), QStringLiteral("English"));
        QCOMPARE(w.cboUserVocabs->currentText(), target);
        QCOMPARE(w.windowTitle(), QStringLiteral("Verbarium - Dict"));
        QVERIFY(!MVerbarium::gfLoadFailed);
    }

    void newOnAnExistingFileReportsTheEngineError()
    {
        GuiFixture f;
        FMain& w = load(f);
        f.files.setNextFileName(w.DatabaseName);
        w.toolbarButton(QStringLiteral("New"))->trigger();
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown.first().title, QStringLiteral("CreateDictionary"));
    }

    void switchingPreselectsTheTarget_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("image");
        QTest::addColumn<bool>("deletable");
        QTest::newRow("English") << "English" << "English Learned" << 4 << true;
        QTest::newRow("English Learned") << "English Learned" << "English" << 5 << true;
        QTest::newRow("General") << "General" << "Learned" << 4 << false;
        QTest::newRow("Learned") << "Learned" << "General" << 5 << false;
    }
    void switchingPreselectsTheTarget()
    {
        QFETCH(QString, current);
        QFETCH(QString, target);
        QFETCH(int, image);
        QFETCH(bool, deletable);
        GuiFixture f;
        FMain& w = load(f, {QStringLiteral("English"), QStringLiteral("English Learned")},
                        {QStringLiteral("English:dog")}, QStringLiteral("Learned"));
        const QString start = current == QLatin1String("Learned") ? QStringLiteral("General")
                                                                   : QStringLiteral("Learned");
        choose(w, start);
        choose(w, current);
        QCOMPARE(MVerbarium::AppSettings.TableName, current);
        QCOMPARE(w.cboUserVocabs->currentText(), target);
        QCOMPARE(MVerbarium::AppSettings.ToTableName, target);
        QCOMPARE(w.deleteToImage(), image);
        QCOMPARE(FMain::ownEnabled(w.cmdDeleteVocabulary), deletable);
        // The vocabulary left is back in the target list; the current is not.
        QVERIFY(!items(w.cboUserVocabs).contains(current));
        QCOMPARE(items(w.cboUserVocabs).size(), 3);
        QCOMPARE(w.mlRecNumber, current == QLatin1String("English") ? 1 : 0);
    }

    void abandonedDropDownIsUndone()
    {
        GuiFixture f;
        FMain& w = load(f, {QStringLiteral("English")});
        w.cboVocabularies->showPopup();
        w.cboVocabularies->setCurrentIndex(w.cboVocabularies->findText(QStringLiteral("English")));
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                          : static_cast<QWidget*>(w.cboVocabularies),
                        Qt::Key_Escape);
        w.cboVocabularies->hidePopup();
        QCoreApplication::processEvents();
        QCOMPARE(w.cboVocabularies->currentText(), QStringLiteral("General"));
        QCOMPARE(MVerbarium::AppSettings.TableName, QStringLiteral("General"));
    }

    void typingATargetSetsTheButtons_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("addNew");
        QTest::addColumn<bool>("deletable");
        QTest::addColumn<QString>("target");
        QTest::newRow("new name") << "Fren" << true << false << "Learned";
        QTest::newRow("other case is new") << "english" << true << false << "Learned";
        QTest::newRow("existing") << "English" << false << true << "English";
        QTest::newRow("standard") << "Learned" << false << false << "Learned";
        QTest::newRow("the current one") << "General" << false << false << "Learned";
        QTest::newRow("Cyrillic new name") << "Слова" << true << false << "Learned";
    }
    void typingATargetSetsTheButtons()
    {
        QFETCH(QString, typed);
        QFETCH(bool, addNew);
        QFETCH(bool, deletable);
        QFETCH(QString, target);
        GuiFixture f;
        FMain& w = load(f, {QStringLiteral("English")}, {QStringLiteral("General:cat")});
        w.cmdEditWords_Click();
        w.cboUserVocabs->clearEditText();
        // One character at a time: key clicks cannot take non-ASCII text.
        for (const QChar ch : typed)
            QTest::sendKeyEvent(QTest::Click, w.cboUserVocabs->lineEdit(), Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        QCOMPARE(w.cboUserVocabs->currentText(), typed);
        QCOMPARE(w.cmdAddNewVocabulary->isEnabled(), addNew);
        QCOMPARE(w.cmdDeleteVocabulary->isEnabled(), deletable);
        QCOMPARE(MVerbarium::AppSettings.ToTableName, target);
        if (addNew)
            QVERIFY(!w.cmdMove[0]->isEnabled());
    }

    void editingViewIsTallerAndEnablesThePanel()
    {
        GuiFixture f;
        FMain& w = load(f, {}, {QStringLiteral("General:sun")});
        const int testHeight = w.clientHeightTwips();
        w.cmdEditWords->click();
        QVERIFY(!w.mfTestView);
        QCOMPARE(w.clientHeightTwips() - testHeight, 915);
        QVERIFY(w.fraDataControlPanel->isEnabled());
        QCOMPARE(w.cmdEditWords->text(), QStringLiteral("Test View <<"));
        QCOMPARE(w.cmdMinimize->text(), QStringLiteral("Cancel"));
        QVERIFY(!w.cmdCheck->isEnabled());
        QVERIFY(w.cmdEdit->isEnabled());
        QVERIFY(w.cmdAddNew->isEnabled());
        QCOMPARE(w.cancelButton(), w.cmdEditWords);
        w.cmdEditWords->click();
        QVERIFY(w.mfTestView);
        QCOMPARE(w.clientHeightTwips(), testHeight);
        QCOMPARE(w.cmdEditWords->text(), QStringLiteral("Edit Words >>"));
        QCOMPARE(w.cmdCheck->text(), QStringLiteral("Check"));
        QVERIFY(w.cmdCheck->isEnabled());
        QVERIFY(!w.fraDataControlPanel->isEnabled());
    }

    void windowKeepsItsMinimumSize_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("test view") << false;
        QTest::newRow("editing view") << true;
    }
    void windowKeepsItsMinimumSize()
    {
        QFETCH(bool, editing);
        GuiFixture f;
        FMain& w = load(f, {}, {QStringLiteral("General:sun")});
        if (editing)
            w.cmdEditWords_Click();
        w.resize(10, 10);
        QCOMPARE(w.clientWidthTwips(), 7440);
        QCOMPARE(w.clientHeightTwips(), editing ? 3315 : 2400);
        // The layout at the limit: the translation row ends above the panel.
        const QRect translation = w.txtField[1]->geometry();
        QCOMPARE(translation.y() + translation.height(), (editing ? 2400 : 2400) / 15 - 6);
    }

    void languageSwitchKeepsButtonStates_data()
    {
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("editing");
        QTest::newRow("to German, test view") << 2000 << false;
        QTest::newRow("to Russian, editing view") << 0 << true;
    }
    void languageSwitchKeepsButtonStates()
    {
        QFETCH(int, to);
        QFETCH(bool, editing);
        GuiFixture f;
        FMain& w = load(f, {}, {QStringLiteral("General:sun")});
        if (editing)
            w.cmdEditWords_Click();
        else
            w.cmdCheck->setText(TextTable::LoadText(1203));
        MVerbarium::glPrevLanguage = 1000;
        MVerbarium::AppSettings.Language = to;
        w.ChangeLanguage();
        QCOMPARE(w.cmdCheck->text(), TextTable::LoadText(to + (editing ? 202 : 203)));
        QCOMPARE(w.cmdMinimize->text(), TextTable::LoadText(to + (editing ? 124 : 204)));
        QCOMPARE(w.cmdEditWords->text(), TextTable::LoadText(to + (editing ? 208 : 207)));
        QCOMPARE(w.toolbarButton(QStringLiteral("Open"))->toolTip(), TextTable::LoadText(to + 231));
        QCOMPARE(w.cmdMove[1]->accessibleName(), TextTable::LoadText(to + 213));
        MVerbarium::AppSettings.Language = 1000;
    }

    void pinKeepsTheWindowOnTop()
    {
        GuiFixture f;
        f.preset(QStringLiteral("OnTop"), 0);
        FMain& w = load(f);
        QAction* pin = w.toolbarButton(QStringLiteral("Pin"));
        QVERIFY(!pin->isChecked());
        pin->trigger();
        QCOMPARE(int(MVerbarium::AppSettings.OnTop), 1);
        QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        pin->trigger();
        QCOMPARE(int(MVerbarium::AppSettings.OnTop), 0);
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void soundButtonFollowsTheSoundFile()
    {
        GuiFixture f;
        FMain& w = load(f, {}, {QStringLiteral("General:sun")});
        QAction* sound = w.toolbarButton(QStringLiteral("Sound"));
        QVERIFY(!sound->isEnabled());
        QDir().mkpath(f.dir.filePath(QStringLiteral("Dict.snd")));
        QFile file(f.dir.filePath(QStringLiteral("Dict.snd/sun.wav")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        w.SetSoundButtonState();
        QVERIFY(sound->isEnabled());
        sound->trigger();
        QCOMPARE(f.sound.played, QStringList{file.fileName()});
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
