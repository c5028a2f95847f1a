// The window's side of the test set and the word choice: rebuilding the
// set, drawing a word and its side, and marking words with chkTest.
#include "gui/mainwindow/FMain.h"

#include "gui/dialogs/MessageBoxes.h"
#include "store/EngineError.h"
#include "store/Recordset.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

void FMain::FillInArrays()
{
    if (mTestSet.FillInArrays(datDataBase, s.settings, mlRecNumber))
        mPopupCycle.switchOff();
}

void FMain::ChoseWord()
{
    if (Recordset* rs = datDataBase.recordset()) {
        try {
            mWordChoice.ChoseWord(*rs, mTestSet, s.settings, mlRecNumber);
        } catch (const std::exception&) {
            // The side is still chosen for whatever record is current.
        }
    }
    ChooseTest();
}

void FMain::ChooseTest()
{
    if (const std::optional<bool> fOriginal =
            mWordChoice.ChooseTest(s.settings.TestWords, mlRecNumber))
        TextboxesVisible(*fOriginal, !*fOriginal, false);
}

void FMain::ConnectMarking()
{
    // A click and the space bar toggle the box; both come here once the
    // value changed, so the value before is the opposite one.
    connect(chkTest, &QCheckBox::clicked, this, [this](bool checked) {
        mbTestValue = checked ? 0 : 1;
        chkTest_MouseUp();
    });
    ConnectTestKeys();
}

void FMain::chkTest_MouseUp()
{
    const bool ticked = chkTest->isChecked();
    if (ticked == (mbTestValue != 0))
        return;
    Recordset* rs = datDataBase.recordset();
    // A word being added joins the set when it is saved.
    if (!rs || mfAddingNew)
        return;
    qint32 id = 0;
    try {
        id = rs->value(QStringLiteral("id")).toInt();
    } catch (const EngineError&) {
        return;
    }
    const TestSet::Mark mark =
        mTestSet.chkTest_MouseUp(id, ticked, mbTestValue, s.settings, [this] {
            return s.messages.show(text(277), MessageBoxes::Icon::Question,
                                   MessageBoxes::Buttons::YesNo) == MessageBoxes::Answer::Yes;
        });
    switch (mark) {
    case TestSet::Mark::Unchanged:
        return;
    case TestSet::Mark::Refused:
        chkTest->setChecked(false);
        return;
    case TestSet::Mark::TestingBack:
        mPopupCycle.setEnabled(true);
        mnuPopupDisable->setEnabled(true);
        cmdCheck->setEnabled(true);
        break;
    case TestSet::Mark::TestingOff:
        mPopupCycle.switchOff();
        break;
    case TestSet::Mark::Marked:
    case TestSet::Mark::Unmarked:
        break;
    }
    // The tick is the record's: stored now unless the record is being
    // edited, whose save stores it.
    if (rs->editMode() == Recordset::EditNone) {
        try {
            mfRepositionArmed = false;
            rs->edit();
            rs->update();
        } catch (const EngineError&) {
            try {
                rs->cancelUpdate();
            } catch (const EngineError&) {
            }
        }
        mfRepositionArmed = true;
    }
}

void FMain::QuitTestSet()
{
    mTestSet.close();
}
