// Opening dictionaries and vocabularies: start-up, New and Open with their
// retry loop, listing the vocabularies and preparing an opened one.
#include "gui/mainwindow/FMain.h"
#include "gui/widgets/Guards.h"

#include "gui/dialogs/MessageBoxes.h"
#include "core/SharedProcedures.h"
#include "gui/mainwindow/BoundWidgets.h"
#include "gui/dialogs/FileDialogs.h"
#include "gui/mainwindow/NotifyIcon.h"
#include "gui/widgets/SplitterHandle.h"
#include "gui/widgets/VocabularyCombo.h"
#include "core/TickSource.h"
#include "resources/Resources.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>

// Binds fields 0 to 2 to the columns original, translation and pronounce, then chkTest. mBound
// owns the binders while datDataBase gets raw pointers, so the binders live as long as the window
// keeps mBound.
void FMain::BindFields()
{
    static const char* const fields[] = {"original", "translation", "pronounce"};
    for (int i = 0; i < 3; ++i) {
        mBound.push_back(std::make_unique<BoundTextField>(txtField[i], QString::fromLatin1(fields[i])));
        datDataBase.bind(mBound.back().get());
    }
    mBound.push_back(std::make_unique<BoundCheckBox>(chkTest));
    datDataBase.bind(mBound.back().get());
    connect(&datDataBase, &DataControl::Reposition, this, &FMain::datDataBase_Reposition);
}

// Changes the record source without refreshing. A caller must refresh before the new table is
// read.
void FMain::SetTableName(const QString& table)
{
    s.settings.TableName = table;
    cboVocabularies->setToolTip(table);
    datDataBase.setRecordSource(table);
}

bool FMain::OpenDictionaryAtStartup()
{
    // Each step runs again, goes on or leaves as the error handler answers.
    const auto step = [this](auto run) {
        for (;;) {
            try {
                run();
                return true;
            } catch (const EngineError& e) {
                const int answer = FormLoadErrorHandler(e.number(), e.description());
                if (answer == 0)
                    continue;
                return answer == 1;
            }
        }
    };
    // The missing-table count starts from zero at each start-up.
    miMissingTableCounter = 0;
    datDataBase.setDatabaseName(DatabaseName);
    datDataBase.setRecordSource(s.settings.TableName);
    if (!step([this] { datDataBase.refresh(); }))
        return false;
    if (!step([this] {
            if (!AfterDatabaseOpen())
                throw EngineError(EngineError::FileNotFound, QStringLiteral("File not found."));
        }))
        return false;
    if (!step([this] { AfterTableOpen(); }))
        return false;
    // With an empty table, the popup cycle, the tray icon, the timer and the disable menu item are
    // all switched off.
    if (mlRecNumber == 0) {
        mPopupCycle.setEnabled(false);
        NotifyIcon(s.tray, NotifyMessage::Modify, Resources::trayDisabledIcon(), TrayTip(240));
        s.timer.stop();
        mnuPopupDisable->setEnabled(false);
    }
    return true;
}

// Returns false only when no vocabulary name was read. A failing read is skipped and leaves the
// list empty, which gives the same false.
bool FMain::AfterDatabaseOpen()
{
    QStringList names;
    if (Database* db = datDataBase.database())
        skipOnError([&] { names = VocabularyRules::VocabularyNames(*db); });
    {
        // With signals blocked, clearing and refilling the boxes fires no change handlers halfway
        // through.
        const QSignalBlocker quiet1(cboVocabularies);
        const QSignalBlocker quiet2(cboUserVocabs);
        cboVocabularies->clear();
        cboUserVocabs->clear();
        for (const QString& name : std::as_const(names)) {
            AddSorted(cboVocabularies, name);
            // The target list leaves out the current table, so words are never moved into the
            // vocabulary they come from.
            if (name != s.settings.TableName)
                AddSorted(cboUserVocabs, name);
        }
        if (cboVocabularies->count() == 0)
            return false;
        // Each search stops at its first match. A name that is not found leaves −1, which selects
        // nothing, and the target's typed text is cleared as well.
        int current = -1, target = -1;
        for (int i = 0; i < cboVocabularies->count() && current < 0; ++i)
            if (cboVocabularies->itemText(i) == s.settings.TableName)
                current = i;
        for (int i = 0; i < cboUserVocabs->count() && target < 0; ++i)
            if (cboUserVocabs->itemText(i) == s.settings.ToTableName)
                target = i;
        cboVocabularies->setCurrentIndex(current);
        cboUserVocabs->setCurrentIndex(target);
        if (target < 0)
            cboUserVocabs->setEditText(QString());
    }
    mlListIndex = cboVocabularies->currentIndex();
    msListText = cboVocabularies->currentText();
    // Called by hand because the blocked signals did not run it.
    cboUserVocabs_Change();
    SetMoveToolTip(cboUserVocabs->currentText());
    SetCaption();
    return true;
}

void FMain::AfterTableOpen()
{
    Database* db = datDataBase.database();
    if (db && db->hasTable(s.settings.TableName)) {
        // A nonzero count of missing fields marks an older table. The data control is closed
        // first, the table is upgraded through its own connection, and then the control is
        // reopened.
        const bool older = VocabularyRules::MissingFields(db->tableDef(s.settings.TableName).fields()) != 0;
        if (older) {
            // The table is changed through a second opening, with no record
            // set on it.
            const QString path = datDataBase.databaseName();
            datDataBase.close();
            skipOnError([&] {
                auto second = Database::open(path);
                VocabularyRules::UpgradeOlderTable(*second, s.settings.TableName);
                second->close();
            });
            skipOnError([this] { datDataBase.refresh(); });
        }
    }
    Recordset* rs = datDataBase.recordset();
    {
        WaitCursor wait;
        UpdatesGuard frozen(this);
        // The record count is the last record's position plus one. For example, 120 records give
        // last position 119, so mlRecNumber = 120.
        mlRecNumber = 0;
        if (rs && skipOnError([rs] { return rs->recordCount(); }) && rs->recordCount() > 0) {
            mfRepositionArmed = false;
            skipOnError([rs] { rs->moveLast(); });
            mfRepositionArmed = true;
            mlRecNumber = rs->absolutePosition() + 1;
        }
        // The scroll bar stays usable up to 65536 records. At 65537 or more it is disabled.
        hsbRecords->setEnabled(mlRecNumber < 65537);
        FillInArrays();
    }
    mfEditing = false;
    // An empty table leaves the scroll bar enabled but switches off editing, moving and the test
    // mark.
    if (mlRecNumber == 0) {
        hsbRecords->setEnabled(true);
        EditDeleteEnable(false);
        MovingToolsEnable(false);
        chkTest->setEnabled(false);
    } else {
        if (!mfTestView) {
            IfCanEnableTools();
            EditDeleteEnable(true);
        } else {
            toolbarButton(QStringLiteral("DeleteTo"))->setEnabled(true);
        }
        // Testing comes back with words, even after an empty test set.
        if (!mPopupCycle.isEnabled())
            mPopupCycle.switchOn();
        else
            mnuPopupDisable->setEnabled(true);
        // The test mark can be used only when WhichWords is nonzero.
        chkTest->setEnabled(s.settings.WhichWords != 0);
    }
    UpdateNoRecordCaption();
    // The test view shows its fields, tools and Check button only when the table has words.
    if (mfTestView) {
        ShowEmptyVocabulary(mlRecNumber == 0);
        if (mlRecNumber > 0) {
            lblNoOneRecord->hide();
            imgSplitter->show();
            imgVSplitter->show();
            picContainer->show();
            for (QWidget* tools : picFieldTools)
                tools->show();
            TextboxesVisible(true, true, false);
            cmdCheck->setEnabled(true);
            setDefaultButton(cmdCheck);
        }
    }
    // Called directly once, so the newly opened record shows at once.
    datDataBase_Reposition();
    if (mfTestView && isVisible())
        mnuPopupShow_Click();
    if (!mfTestView) {
        if (mfAddingNew)
            cmdMinimize_Click();
        else
            cmdAddNew->setFocus();
    } else {
        // A new table starts at Check (201) even if the previous word was left at Next (203).
        if (cmdCheck->text() == text(203))
            cmdCheck->setText(text(201));
        if (!lblNoOneRecord->isHidden())
            cboVocabularies->setFocus();
    }
}

// Reopens the table named in settings, with reposition handling off during the refresh, then runs
// the usual after-open steps.
void FMain::OpenCurrentTable()
{
    datDataBase.setRecordSource(s.settings.TableName);
    mfRepositionArmed = false;
    skipOnError([this] { datDataBase.refresh(); });
    mfRepositionArmed = true;
    AfterTableOpen();
}

// Keeps the file dialog open in a loop until a dictionary opens or the user cancels. retry is set
// once a chosen file fails to open. After that, cancelling reopens the old dictionary from the
// saved names, and the window is marked to exit if even that fails.
void FMain::NewOrOpen(const QString& key)
{
    mfSlideShowRunning = false;
    const QString oldDatabase = datDataBase.databaseName();
    const QString oldSource = datDataBase.recordSource();
    const QString oldTarget = s.settings.ToTableName;
    const QString oldName = DatabaseName;
    bool retry = false;
    UpdatesGuard frozen(this);
    for (;;) {
        QString path;
        // With no file dialog service, the path stays empty and the call ends as a cancel.
        if (s.files)
            path = key == QLatin1String("New") ? s.files->getSaveFileName(this, oldDatabase)
                                               : s.files->getOpenFileName(this, oldDatabase);
        if (path.isEmpty()) {
            if (retry) {
                DatabaseName = oldName;
                datDataBase.setDatabaseName(oldDatabase);
                SetTableName(oldSource);
                skipOnError([this] { datDataBase.refresh(); });
                s.settings.ToTableName = oldTarget;
                cboUserVocabs->setToolTip(oldTarget);
                if (AfterDatabaseOpen()) {
                    AfterTableOpen();
                    cmdEditWords->setEnabled(true);
                } else {
                    m_loadFailed = true;
                    mfExitRequested = true;
                    datDataBase.setDatabaseName(QString());
                }
            } else if (cboVocabularies->count() == 0) {
                m_loadFailed = true;
                mfExitRequested = true;
                datDataBase.setDatabaseName(QString());
            }
            return;
        }
        // Qt's Open dialog has no create prompt: ask before a typed new name
        // becomes a dictionary; No shows the dialog again.
        if (key != QLatin1String("New") && !QFileInfo::exists(path) &&
            s.messages.show(path + QStringLiteral("\r\n") + text(278), MessageBoxes::Icon::Question,
                            MessageBoxes::Buttons::YesNo) != MessageBoxes::Answer::Yes)
            continue;
        // The field appearance of the dictionary left is saved here once it
        // exists.
        datDataBase.close();
        // Reports its own error and returns whether the dictionary was made.
        const auto createDictionary = [this, &path] {
            const std::optional<EngineError> error =
                VocabularyRules::createDictionary(datDataBase, path);
            if (error)
                s.messages.show(error->text(), MessageBoxes::Icon::Critical,
                                MessageBoxes::Buttons::Ok, QStringLiteral("CreateDictionary"));
            return !error;
        };
        bool created = true;
        if (key == QLatin1String("New")) {
            created = createDictionary();
        } else {
            // With the record source cleared, the refresh only opens the file, so a missing file
            // can be told apart from a missing table.
            datDataBase.setRecordSource(QString());
            datDataBase.setDatabaseName(path);
            try {
                datDataBase.refresh();
            } catch (const EngineError& e) {
                // A new name typed in Open makes a new dictionary.
                if (e.number() == EngineError::FileNotFound)
                    created = createDictionary();
            }
        }
        // If making the dictionary failed, the data control is refreshed with whatever it now
        // holds, and the loop ends.
        if (!created) {
            skipOnError([this] { datDataBase.refresh(); });
            return;
        }
        s.settings.ToTableName = VocabularyRules::Learned;
        cboUserVocabs->setToolTip(s.settings.ToTableName);
        cmdAddNewVocabulary->setEnabled(false);
        cmdDeleteVocabulary->setEnabled(false);
        bool opened = false;
        // Tries General, then Learned. Only TableNotFound on both sends the dialog up again. Any
        // other error counts as opened.
        for (const QString& table : {VocabularyRules::General, VocabularyRules::Learned}) {
            SetTableName(table);
            try {
                datDataBase.refresh();
                opened = true;
                break;
            } catch (const EngineError& e) {
                if (e.number() != EngineError::TableNotFound) {
                    opened = true; // any other failure is skipped
                    break;
                }
            }
        }
        if (!opened) {
            retry = true;
            continue;
        }
        // The name is stored only after a table opened. A retry still restores the older oldName
        // on cancel.
        DatabaseName = path;
        if (!AfterDatabaseOpen()) {
            retry = true;
            continue;
        }
        AfterTableOpen();
        // Puts the vertical splitter at 15 before the layout runs again.
        mLayout.moveVSplitter(15);
        Form_Resize();
        cmdEditWords->setEnabled(true);
        // Clearing the search box with its change handling off keeps the clear from starting a
        // search.
        mfFindChangeArmed = false;
        txtFind->clear();
        mfFindChangeArmed = true;
        return;
    }
}
