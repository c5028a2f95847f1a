// The main window driven offscreen: views, dictionaries, vocabulary lists,
// the layout limits and the interface languages.
#include "tests/gui/GuiFixture.h"

#include "core/TextTable.h"
#include "gui/widgets/SplitterHandle.h"
#include "gui/widgets/VocabularyCombo.h"
#include "resources/Resources.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextCursor>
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

    // A loaded window that is shown and active, so that focus counts.
    static FMain& shown(GuiFixture& f, const QStringList& words = {QStringLiteral("General:sun")})
    {
        FMain& w = load(f, {QStringLiteral("English")}, words);
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the window did not become active");
        return w;
    }

    // A left-button drag of a splitter by `by` pixels along its axis.
    static void drag(QWidget* splitter, QPoint by)
    {
        const QPoint grab = splitter->rect().center();
        QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, grab);
        QTest::mouseMove(splitter, grab + by);
        QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, splitter->rect().center());
    }

private Q_SLOTS:
    void loadListsTheVocabulariesAndNamesTheWindow()
    {
        GuiFixture f;
        FMain& w = load(f, {QStringLiteral("English")}, {QStringLiteral("General:house")});
        QVERIFY(w.mfLoaded);
        QVERIFY(!w.loadFailed());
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
        QCOMPARE(int(f.window->popupCycle().isEnabled()), 0);
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is disabled"));
        QVERIFY(!f.timer.isActive());
    }

    void missingTableFallsBackToGeneral()
    {
        GuiFixture f;
        FMain& w = load(f, {}, {}, QStringLiteral("Vanished"));
        QCOMPARE(f.settings.TableName, QStringLiteral("General"));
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
        // Only the question before creating (answered Yes).
        QCOMPARE(f.messages.shown.size(), answered ? 1 : 0);
        QCOMPARE(w.loadFailed(), !answered);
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
            QVERIFY(!VocabularyRules::createDictionary(control, foreign));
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
        QVERIFY(!w.loadFailed());
    }

    void openAsksBeforeCreating_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("yes");
        QTest::newRow("English, Yes creates") << 1000 << true;
        QTest::newRow("Russian, No asks for a file again") << 0 << false;
        QTest::newRow("German, Yes creates") << 2000 << true;
    }
    void openAsksBeforeCreating()
    {
        QFETCH(int, language);
        QFETCH(bool, yes);
        GuiFixture f;
        FMain& w = load(f, {}, {QStringLiteral("General:sun")});
        f.settings.Language = language;
        const QString fresh = f.dir.filePath(QStringLiteral("Fresh.vdb"));
        f.files.setNextFileName(fresh);
        f.messages.setNextAnswer(yes ? MessageBoxes::Answer::Yes : MessageBoxes::Answer::No);
        w.toolbarButton(QStringLiteral("Open"))->trigger();
        f.settings.Language = 1000;

        QCOMPARE(f.messages.shown.size(), 1);
        const FakeMessageBoxes::Shown& box = f.messages.shown.first();
        QCOMPARE(box.text, fresh + QStringLiteral("\r\n") + TextTable::LoadText(language + 278));
        QCOMPARE(box.icon, MessageBoxes::Icon::Question);
        QCOMPARE(box.buttons, MessageBoxes::Buttons::YesNo);
        QVERIFY(box.title.isEmpty());
        QCOMPARE(QFileInfo::exists(fresh), yes);
        if (yes) {
            QCOMPARE(f.files.shown, QStringList{QStringLiteral("Open")});
            QCOMPARE(w.DatabaseName, fresh);
            QCOMPARE(w.cboVocabularies->currentText(), QStringLiteral("General"));
            QCOMPARE(w.cboUserVocabs->currentText(), QStringLiteral("Learned"));
        } else {
            // The dialog comes back; cancelling it leaves the open dictionary.
            QCOMPARE(f.files.shown, (QStringList{"Open", "Open"}));
            QCOMPARE(w.DatabaseName, f.dir.filePath(QStringLiteral("Dict.vdb")));
            QCOMPARE(w.mlRecNumber, 1);
            QCOMPARE(w.txtField[0]->toPlainText(), QStringLiteral("sun"));
        }
    }

    void openingAnExistingFileAsksNothing()
    {
        GuiFixture f;
        FMain& w = load(f);
        const QString other =
            f.makeDictionary(QStringLiteral("Other.vdb"), {}, {QStringLiteral("General:moon")});
        f.files.setNextFileName(other);
        w.toolbarButton(QStringLiteral("Open"))->trigger();
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(w.DatabaseName, other);
        QCOMPARE(w.mlRecNumber, 1);
    }

    void enterAndEscapePressTheWindowButtons_data()
    {
        QTest::addColumn<QString>("state"); // test, browsing, editing
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pressed"); // empty: no button
        const int none = Qt::NoModifier;
        QTest::newRow("test view, Enter in a word field")
            << "test"
            << "txtField_1" << int(Qt::Key_Return) << none << "cmdCheck";
        QTest::newRow("test view, keypad Enter")
            << "test"
            << "txtField_0" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "cmdCheck";
        QTest::newRow("test view, Escape")
            << "test"
            << "txtField_1" << int(Qt::Key_Escape) << none << "cmdMinimize";
        QTest::newRow("test view, Enter on another button")
            << "test"
            << "cmdMinimize" << int(Qt::Key_Return) << none << "cmdMinimize";
        QTest::newRow("test view, Ctrl+Enter stays in the field")
            << "test"
            << "txtField_1" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "";
        QTest::newRow("browsing, Escape back to the test view")
            << "browsing"
            << "cmdAddNew" << int(Qt::Key_Escape) << none << "cmdEditWords";
        QTest::newRow("browsing, Enter on the focused button")
            << "browsing"
            << "cmdAddNew" << int(Qt::Key_Return) << none << "cmdAddNew";
        QTest::newRow("browsing, Enter with Update disabled")
            << "browsing"
            << "txtField_1" << int(Qt::Key_Return) << none << "";
        QTest::newRow("editing, Enter updates")
            << "editing"
            << "txtField_0" << int(Qt::Key_Return) << none << "cmdCheck";
        QTest::newRow("editing, Escape cancels")
            << "editing"
            << "txtField_0" << int(Qt::Key_Escape) << none << "cmdMinimize";
    }
    void enterAndEscapePressTheWindowButtons()
    {
        QFETCH(QString, state);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, pressed);
        GuiFixture f;
        FMain& w = shown(f);
        if (state != QLatin1String("test"))
            w.cmdEditWords_Click();
        if (state == QLatin1String("editing"))
            w.SwitchToEditMode();
        auto* target = w.findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);

        QStringList clicked;
        for (QPushButton* button : w.findChildren<QPushButton*>())
            connect(button, &QPushButton::clicked, &w,
                    [&clicked, button] { clicked << button->objectName(); });
        const QString before =
            state == QLatin1String("test") ? QString() : w.txtField[1]->toPlainText();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicked, pressed.isEmpty() ? QStringList() : QStringList{pressed});
        if (pressed.isEmpty() && modifiers == Qt::NoModifier)
            QCOMPARE(w.txtField[1]->toPlainText(), before);
    }

    void enterInTheTargetBoxCreatesATypedVocabulary_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("new name") << "French" << true;
        QTest::newRow("existing name") << "English" << false;
    }
    void enterInTheTargetBoxCreatesATypedVocabulary()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pressed);
        GuiFixture f;
        FMain& w = shown(f);
        w.cmdEditWords_Click();
        w.cboUserVocabs->setFocus();
        QCOMPARE(w.defaultButton(), w.cmdAddNewVocabulary);
        w.cboUserVocabs->setEditText(typed);
        bool addClicked = false, checkClicked = false;
        connect(w.cmdAddNewVocabulary, &QPushButton::clicked, &w, [&] { addClicked = true; });
        connect(w.cmdCheck, &QPushButton::clicked, &w, [&] { checkClicked = true; });
        QTest::keyClick(w.cboUserVocabs, Qt::Key_Return);
        QCOMPARE(addClicked, pressed);
        QVERIFY(!checkClicked);
        // Leaving the box gives Enter back to the action button.
        w.cmdAddNew->setFocus();
        QCOMPARE(w.defaultButton(), w.cmdCheck);
    }

    void targetBoxSelectsItsTextOnFocus()
    {
        GuiFixture f;
        FMain& w = shown(f);
        w.cmdEditWords_Click();
        w.cboUserVocabs->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w.cboUserVocabs->lineEdit()->selectedText(), QStringLiteral("Learned"));
    }

    void dragsAndResizesKeepTheFocusedSelection_data()
    {
        QTest::addColumn<QString>("splitter"); // empty: a window resize
        QTest::addColumn<QPoint>("by");
        QTest::newRow("rows") << "imgSplitter" << QPoint(0, 20);
        QTest::newRow("columns") << "imgVSplitter" << QPoint(-30, 0);
        QTest::newRow("column closed") << "imgVSplitter" << QPoint(400, 0);
        QTest::newRow("window resized") << "" << QPoint(60, 40);
    }
    void dragsAndResizesKeepTheFocusedSelection()
    {
        QFETCH(QString, splitter);
        QFETCH(QPoint, by);
        GuiFixture f;
        FMain& w = shown(f, {QStringLiteral("General:sunflower")});
        QPlainTextEdit* field = w.txtField[1];
        field->setFocus();
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(2);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
        const QRect before[] = {w.txtField[0]->geometry(), field->geometry()};
        if (splitter.isEmpty()) {
            w.resize(w.size() + QSize(by.x(), by.y()));
        } else {
            auto* handle = w.findChild<QWidget*>(splitter);
            QVERIFY(handle);
            drag(handle, by);
        }
        QVERIFY2(w.txtField[0]->geometry() != before[0] || field->geometry() != before[1],
                 "nothing moved");
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->textCursor().selectedText(), QStringLiteral("nfl"));
    }

    void transcriptionColumnReopensByTheFieldRule_data()
    {
        QTest::addColumn<bool>("original");
        QTest::addColumn<bool>("translation");
        QTest::addColumn<int>("showPronounce");
        QTest::addColumn<bool>("editingView");
        QTest::addColumn<bool>("bound"); // txtField_2
        QTest::addColumn<bool>("twin");  // txtField_12
        QTest::newRow("editing view") << true << true << 2 << true << true << false;
        QTest::newRow("original asked, goes with the original")
            << false << true << 1 << false << false << true;
        QTest::newRow("original asked, goes with the translation")
            << false << true << 2 << false << true << false;
        QTest::newRow("translation asked, goes with the original")
            << true << false << 1 << false << true << false;
        QTest::newRow("translation asked, goes with the translation")
            << true << false << 2 << false << false << true;
        QTest::newRow("translation asked, goes with both")
            << true << false << 3 << false << true << false;
    }
    void transcriptionColumnReopensByTheFieldRule()
    {
        QFETCH(bool, original);
        QFETCH(bool, translation);
        QFETCH(int, showPronounce);
        QFETCH(bool, editingView);
        QFETCH(bool, bound);
        QFETCH(bool, twin);
        GuiFixture f;
        f.preset(QStringLiteral("ShowPronounce"), showPronounce);
        FMain& w = shown(f);
        QCOMPARE(f.settings.ShowPronounce, showPronounce);
        if (editingView)
            w.cmdEditWords_Click();
        else
            w.TextboxesVisible(original, translation, false);
        drag(w.imgVSplitter, QPoint(400, 0));
        QVERIFY(!w.layoutModel().isPronounceShown());
        QVERIFY(w.txtField[2]->isHidden());
        QVERIFY(w.txtField[12]->isHidden());
        drag(w.imgVSplitter, QPoint(-150, 0));
        QVERIFY(w.layoutModel().isPronounceShown());
        QCOMPARE(!w.txtField[2]->isHidden(), bound);
        QCOMPARE(!w.txtField[12]->isHidden(), twin);
    }

    void transcriptionStaysHiddenOverAnEmptyVocabulary()
    {
        GuiFixture f;
        FMain& w = shown(f, {});
        QVERIFY(!w.lblNoOneRecord->isHidden());
        // The splitters are hidden here; the relayout a dictionary opening
        // runs must not bring the column's fields back either.
        w.setSplitterPositions(MainLayout::DefaultSplitterTop, MainLayout::DefaultVSplitterLeft);
        QVERIFY(w.layoutModel().isPronounceShown());
        QVERIFY(w.txtField[2]->isHidden());
        QVERIFY(w.txtField[12]->isHidden());
    }

    void fieldToolStripsHaveASunkenEdge()
    {
        GuiFixture f;
        FMain& w = shown(f);
        const QImage strip = w.picFieldTools[0]->grab().toImage();
        const QRgb shadow = w.picFieldTools[0]->palette().color(QPalette::Dark).rgb();
        const QRgb light = w.picFieldTools[0]->palette().color(QPalette::Light).rgb();
        const int right = strip.width() - 1, bottom = strip.height() - 1;
        QCOMPARE(strip.pixel(0, bottom / 2), shadow);
        QCOMPARE(strip.pixel(right / 2, 0), shadow);
        QCOMPARE(strip.pixel(right / 2, bottom), light);
        // The side that touches the word field stays plain.
        QVERIFY(strip.pixel(right, bottom / 2) != shadow);
    }

    void captionsFitTheirButtons_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("editing");
        for (int language : {0, 1000, 2000})
            for (bool editing : {false, true})
                QTest::newRow(qPrintable(
                    QStringLiteral("%1 %2").arg(language).arg(editing ? "editing" : "test")))
                    << language << editing;
    }
    void captionsFitTheirButtons()
    {
        QFETCH(int, language);
        QFETCH(bool, editing);
        GuiFixture f;
        f.preset(QStringLiteral("Language"), language);
        f.preset(QStringLiteral("DatabaseName"), f.makeDictionary(QStringLiteral("Dict.vdb")));
        FMain& w = f.create();
        w.Form_Load();
        w.show();
        if (editing)
            w.cmdEditWords_Click();
        w.resize(10, 10); // the narrowest window
        QStringList clipped;
        for (QPushButton* button : w.findChildren<QPushButton*>()) {
            if (button->text().isEmpty() || button->isHidden())
                continue;
            // The caption plus the style's margins around it.
            QStyleOptionButton option;
            option.initFrom(button);
            const int probe = 400;
            const int margins =
                button->style()
                    ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(probe, 10), button)
                    .width() -
                probe;
            if (button->fontMetrics().horizontalAdvance(button->text()) + margins > button->width())
                clipped << button->objectName() + QStringLiteral(": ") + button->text();
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
        // The empty-vocabulary message fits its label.
        if (!editing) {
            QVERIFY(!w.lblNoOneRecord->isHidden());
            QVERIFY(w.lblNoOneRecord->heightForWidth(w.lblNoOneRecord->width()) <=
                    w.lblNoOneRecord->height());
        }
        // Nothing in the button column overlaps the word area.
        QVERIFY(w.picContainer->geometry().right() < w.picMainControlPanel->geometry().left());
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
        QCOMPARE(f.settings.TableName, current);
        QCOMPARE(w.cboUserVocabs->currentText(), target);
        QCOMPARE(f.settings.ToTableName, target);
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
        QCOMPARE(f.settings.TableName, QStringLiteral("General"));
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
        QCOMPARE(f.settings.ToTableName, target);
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
        // The original minimum, or more where the captions need a wider column.
        QCOMPARE(w.clientWidthTwips(), w.layoutModel().minimumWidth());
        QVERIFY(w.clientWidthTwips() >= 7440);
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
        f.settings.Language = to;
        w.ChangeLanguage();
        QCOMPARE(w.cmdCheck->text(), TextTable::LoadText(to + (editing ? 202 : 203)));
        QCOMPARE(w.cmdMinimize->text(), TextTable::LoadText(to + (editing ? 124 : 204)));
        QCOMPARE(w.cmdEditWords->text(), TextTable::LoadText(to + (editing ? 208 : 207)));
        QCOMPARE(w.toolbarButton(QStringLiteral("Open"))->toolTip(), TextTable::LoadText(to + 231));
        QCOMPARE(w.cmdMove[1]->accessibleName(), TextTable::LoadText(to + 213));
        f.settings.Language = 1000;
    }

    void pinKeepsTheWindowOnTop()
    {
        GuiFixture f;
        f.preset(QStringLiteral("OnTop"), 0);
        FMain& w = load(f);
        QAction* pin = w.toolbarButton(QStringLiteral("Pin"));
        QVERIFY(!pin->isChecked());
        pin->trigger();
        QCOMPARE(int(f.settings.OnTop), 1);
        QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        pin->trigger();
        QCOMPARE(int(f.settings.OnTop), 0);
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
