// The test and editing views, which word fields are shown, and the rules
// that enable the tools.
#include "gui/mainwindow/FMain.h"
#include "gui/widgets/Guards.h"

#include "gui/widgets/SplitterHandle.h"
#include "gui/models/ToolStates.h"
#include "gui/widgets/VocabularyCombo.h"
#include "resources/Resources.h"
#include "store/Recordset.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

// Fields 10 and 11 are twins of fields 0 and 1. With fAffectBoth they match them; otherwise each
// shows the opposite. For example, (true, false, false) shows 0 and 11 and hides 1 and 10.
void FMain::TextboxesVisible(bool fOriginal, bool fTranslation, bool fAffectBoth)
{
    txtField[0]->setVisible(fOriginal);
    txtField[1]->setVisible(fTranslation);
    txtField[10]->setVisible(fAffectBoth ? fOriginal : !fOriginal);
    txtField[11]->setVisible(fAffectBoth ? fTranslation : !fTranslation);
    // The twin rule is kept so that ApplyTranscriptionVisibility treats field 12 the same way.
    mfTwinsFollow = fAffectBoth;
    ApplyTranscriptionVisibility();
}

void FMain::ApplyTranscriptionVisibility()
{
    const bool open = mLayout.isPronounceShown();
    // Both transcription fields stay hidden while the pronounce area is closed or the no-records
    // message is shown.
    if (!open || !lblNoOneRecord->isHidden()) {
        txtField[2]->hide();
        txtField[12]->hide();
        return;
    }
    const bool fOriginal = !txtField[0]->isHidden();
    const bool fTranslation = !txtField[1]->isHidden();
    const qint32 show = s.settings.ShowPronounce;
    // When fields 0 and 1 are both shown, or both hidden, field 2 follows them. When only one is
    // shown, bit 1 of ShowPronounce pairs field 2 with field 0 and bit 2 pairs it with field 1.
    // For example, with only field 0 shown, a value of 2 hides field 2 and a value of 3 shows it.
    const bool shown = fOriginal == fTranslation
                           ? fOriginal
                           : ((show & 1) && fOriginal) || ((show & 2) && fTranslation);
    txtField[2]->setVisible(shown);
    txtField[12]->setVisible(mfTwinsFollow ? shown : !shown);
}

void FMain::EditDeleteEnable(bool fStatus)
{
    cmdEdit->setEnabled(fStatus);
    cmdDelete->setEnabled(fStatus);
}

void FMain::MovingToolsEnable(bool fStatus)
{
    // This controls the first action of the vocabulary toolbar together with both move buttons,
    // then redraws the move icon.
    tbrVocabulary->actions().constFirst()->setEnabled(fStatus);
    cmdMove[0]->setEnabled(fStatus);
    cmdMove[1]->setEnabled(fStatus);
    AfterChangeDeleteToIcon();
}

// This method can only enable the tools, never disable them. While the add-vocabulary button is
// enabled they are left as they are. While delete is enabled they are turned on. Otherwise they
// are turned on only when the target is non-empty and, once trimmed, differs from the current
// vocabulary.
void FMain::IfCanEnableTools()
{
    if (ownEnabled(cmdAddNewVocabulary))
        return;
    if (ownEnabled(cmdDeleteVocabulary)) {
        MovingToolsEnable(true);
        return;
    }
    const QString target = cboUserVocabs->currentText();
    if (!target.isEmpty() && target.trimmed() != cboVocabularies->currentText())
        MovingToolsEnable(true);
}

void FMain::SwitchToEditMode()
{
    hsbRecords->setEnabled(false);
    txtFind->setEnabled(false);
    cmdFind->setEnabled(false);
    EditDeleteEnable(false);
    cmdAddNew->setEnabled(false);
    MovingToolsEnable(false);
    cmdMinimize->setEnabled(true);
    // Text 124 is what cmdMinimize_Click checks to choose cancelling over hiding to the tray.
    cmdMinimize->setText(text(124));
    cmdCheck->setEnabled(true);
    cmdCheck->setText(text(202));
    setDefaultButton(cmdCheck);
    setCancelButton(cmdMinimize);
}

void FMain::ChangeTool(qint32 lTool)
{
    // Any value other than 101 is both stored and handled as 102.
    s.settingsStore.writeFind(qint16(lTool == 101 ? 101 : 102));
    if (lTool == 101) {
        txtFind->show();
        txtFind->raise();
        // While the search box is shown, the scroll bar takes no focus; it gets StrongFocus back
        // when the box is hidden.
        hsbRecords->setFocusPolicy(Qt::NoFocus);
        cmdFind->setIcon(QIcon(Resources::findPicture(Resources::FindPictureList)));
        cmdFind->setToolTip(text(217));
    } else {
        txtFind->hide();
        // The flag is cleared so that txtFind_Change swallows the textChanged signal from the
        // clear. It is re-armed explicitly afterwards in case clearing an empty box emits no
        // signal.
        mfFindChangeArmed = false;
        txtFind->clear();
        mfFindChangeArmed = true;
        hsbRecords->setFocusPolicy(Qt::StrongFocus);
        cmdFind->setIcon(QIcon(Resources::findPicture(Resources::FindPictureSearch)));
        cmdFind->setToolTip(text(216));
    }
    cmdFind->setAccessibleName(cmdFind->toolTip());
}

void FMain::cmdFind_Click()
{
    // This toggles between the two tools and moves the focus to whichever control remains.
    if (!txtFind->isHidden()) {
        ChangeTool(102);
        hsbRecords->setFocus();
    } else {
        ChangeTool(101);
        txtFind->setFocus();
    }
}

void FMain::ShowEmptyVocabulary(bool empty)
{
    // The test view over an empty vocabulary: the message instead of fields.
    lblNoOneRecord->setVisible(empty && mfTestView);
    // Only an empty vocabulary in the test view hides the field area; in the editing view the
    // fields stay even with no records.
    const bool areaTools = !(empty && mfTestView);
    imgSplitter->setVisible(areaTools);
    imgVSplitter->setVisible(areaTools);
    picContainer->setVisible(areaTools);
    for (QWidget* tools : picFieldTools)
        tools->setVisible(areaTools);
    if (empty && mfTestView)
        TextboxesVisible(false, false, true);
    // cmdCheck stays off in the empty test view; otherwise it is enabled only in the test view or
    // while editing.
    cmdCheck->setEnabled(!(empty && mfTestView) && (mfTestView || mfEditing));
}

void FMain::ApplyToolStates()
{
    using namespace ToolStates;
    const bool hasRecords = mlRecNumber > 0;
    // The table gives the widget states for the current view, edit state and record count; any
    // entry set to Tri::Keep leaves its widgets as they are.
    const Tools t = toolsFor(stateOf(mfTestView, mfEditing, hasRecords), hasRecords,
                             s.settings.WhichWords != 0);
    fraDataControlPanel->setEnabled(t.panelEnabled);
    for (int i = 0; i < 3; ++i)
        txtField[i]->setReadOnly(t.fieldsReadOnly);
    cmdCheck->setEnabled(t.cmdCheck);
    setDefaultButton(t.cmdCheckDefault ? cmdCheck : nullptr);
    cmdMinimize->setEnabled(t.cmdMinimize);
    cmdMinimize->setText(text(t.cmdMinimizeText));
    cmdEditWords->setText(text(t.cmdEditWordsText));
    // cmdEditWords is preferred as the cancel button, then cmdMinimize if it is enabled; otherwise
    // the cancel button is not changed.
    if (t.cmdEditWordsCancel)
        setCancelButton(cmdEditWords);
    else if (t.cmdMinimize)
        setCancelButton(cmdMinimize);
    if (t.recordTools != Tri::Keep) {
        const bool on = t.recordTools == Tri::On;
        for (QWidget* w : {static_cast<QWidget*>(hsbRecords), static_cast<QWidget*>(txtFind),
                           static_cast<QWidget*>(cmdFind), static_cast<QWidget*>(cmdAddNew)})
            w->setEnabled(on);
    }
    if (t.editDelete != Tri::Keep)
        EditDeleteEnable(t.editDelete == Tri::On);
    // Apart from an explicit Off, the move tools are only reconsidered in the editing view, with
    // records present and no edit in progress.
    if (t.moveTools == Tri::Off)
        MovingToolsEnable(false);
    else if (!mfTestView && hasRecords && !mfEditing)
        IfCanEnableTools();
    chkTest->setEnabled(t.chkTest);
    // This comes last and can override the cmdCheck state set above.
    ShowEmptyVocabulary(!hasRecords);
}

void FMain::cmdEditWords_Click()
{
    UpdatesGuard guard(this);
    if (mfTestView) {
        mfTestView = false;
        // The slide show and its disabled pin end with the test view.
        mfSlideShowRunning = false;
        toolbarButton(QStringLiteral("Pin"))->setEnabled(true);
        cmdEditWords->setText(text(208));
        cmdCheck->setText(text(202));
        cmdCheck->setGeometry(px(QRect(0, 0, MainLayout::ColumnWidth, MainLayout::ButtonHeight)));
        cmdCheck->raise();
        // Setting text 124 first makes the cmdMinimize_Click below cancel any add or edit instead
        // of hiding to the tray.
        cmdMinimize->setText(text(124));
        fraDataControlPanel->setEnabled(true);
        lblNoOneRecord->hide();
        imgSplitter->show();
        imgVSplitter->show();
        picContainer->show();
        for (QWidget* tools : picFieldTools)
            tools->show();
        TextboxesVisible(true, true, false);
        cmdMinimize_Click();
        datDataBase_Reposition();
        ApplyMinimumSize();
        // The editing view is taller by EditingViewExtra; the other branch takes the same amount
        // away.
        setClientTwips(clientWidthTwips(), mlHeight + MainLayout::EditingViewExtra);
    } else {
        mfTestView = true;
        ApplyMinimumSize();
        setClientTwips(clientWidthTwips(), mlHeight - MainLayout::EditingViewExtra);
        mfFindChangeArmed = false;
        txtFind->clear();
        mfFindChangeArmed = true;
        // This runs before cmdMinimize's text becomes 204 below, so it judges by the text the
        // button has at this point.
        if (mfAddingNew)
            cmdMinimize_Click();
        mfEditing = false;
        cmdEditWords->setText(text(207));
        cmdMinimize->setText(text(204));
        cmdMinimize->setEnabled(true);
        setCancelButton(cmdMinimize);
        miCheckedWords = 0;
        // The hiding state is read before it is cleared, because it decides below whether a word
        // pops up.
        const bool hiding = mfHiding;
        mfHiding = false;
        // Index 8 goes through the same dispatch as a click on that toolbar position.
        if (toolbarButton(QStringLiteral("SlideShow"))->isChecked())
            tbrDictionary_ButtonClick(8);
        else
            cmdCheck->setText(text(201));
        ApplyToolStates();
        if (!hiding && isVisible()) {
            // A test word at once; the shown word stays when it is tested.
            mPopupCycle.setNewWordOnPopup(s.settings.WhichWords != 0 && !chkTest->isChecked());
            mnuPopupShow_Click();
            mPopupCycle.setNewWordOnPopup(true);
        }
    }
    Form_Resize();
}

void FMain::cmdMinimize_Click()
{
    // Any caption other than text 124 means this button hides the window to the tray; text 124
    // makes it end adding or editing.
    if (cmdMinimize->text() != text(124)) {
        miCheckedWords = 0;
        HideToTray();
        return;
    }
    mfAddingNew = false;
    mfEditing = false;
    CancelPendingEdit();
    SetSoundButtonState();
    ApplyToolStates();
    cmdAddNew->setFocus();
}

void FMain::datDataBase_Reposition()
{
    // A cleared flag swallows exactly one call and re-arms itself; the callers clear it just
    // before recordset moves whose repositioning they handle themselves.
    if (!mfRepositionArmed) {
        mfRepositionArmed = true;
        return;
    }
    // The position stays -1 when there is no recordset or reading it fails, so the label then
    // shows 0.
    qint32 position = -1;
    if (Recordset* rs = datDataBase.recordset()) {
        try {
            position = rs->absolutePosition();
        } catch (const std::exception&) {
        }
    }
    if (hsbRecords->isVisible() || !hsbRecords->isHidden()) {
        hsbRecords->setMinimum(-32768);
        // The scroll bar is offset by 32768. For example, with 10 records the range is -32768 to
        // -32759, and position 3 gives the value -32765. With no records the range collapses to
        // the single value -32768.
        hsbRecords->setMaximum(mlRecNumber - 32769 + (mlRecNumber == 0 ? 1 : 0));
        if (position >= 0)
            hsbRecords->setValue(position - 32768);
    }
    // The label has two lines: the 1-based position and the total.
    lblRecords->setText(QString::number(position + 1) + QStringLiteral("\n") + QString::number(mlRecNumber));
    lblRecords->setToolTip(msCurrentLabel + QString::number(position + 1) + msTotalLabel +
                           QString::number(mlRecNumber));
    lblRecords->setAccessibleName(lblRecords->toolTip());
    SetSoundButtonState();
}
