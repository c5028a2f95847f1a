// Browsing the words of the current vocabulary, adding, editing, saving and
// deleting them.
#include "gui/mainwindow/FMain.h"
#include "gui/widgets/Guards.h"

#include "gui/dialogs/MessageBoxes.h"
#include "gui/widgets/VocabularyCombo.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/TableDef.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace {
// Vocabularies offered by cmdDelete_Click as a place to keep a deleted word. Learned offers
// General; any other vocabulary offers Learned.
const QString General = QStringLiteral("General");
const QString Learned = QStringLiteral("Learned");

// The defined size of a text field; 0 when it cannot be read.
int fieldSize(Database* db, const QString& table, const QString& field)
{
    try {
        return db ? db->tableDef(table).field(field).size : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
} // namespace

// Wires the record buttons, the scroll bar, saving through cmdCheck, and the search, moving and
// vocabulary-editing connections.
void FMain::ConnectEditing()
{
    connect(cmdAddNew, &QPushButton::clicked, this, &FMain::cmdAddNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &FMain::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &FMain::cmdDelete_Click);
    // The other captions of cmdCheck belong to the test view.
    connect(cmdCheck, &QPushButton::clicked, this, [this] {
        if (cmdCheck->text() == text(202))
            cmdCheck_Update();
    });
    // Only the user's scrolling moves the record (the counter sets the value
    // too); sliderPosition() already holds the new place.
    connect(hsbRecords, &QScrollBar::actionTriggered, this,
            [this](int) { hsbRecords_Scroll(hsbRecords->sliderPosition()); });
    ConnectSearch();
    ConnectMoving();
    ConnectVocabularyEditing();
}

// The scroll value is offset by 32768 to give the record's absolute position. For example, a
// slider at -32768 gives position 0, and a slider at 100 gives 32868. At position 0 a relative
// move from the first record is used instead of setAbsolutePosition.
void FMain::hsbRecords_Scroll(int position)
{
    Recordset* rs = datDataBase.recordset();
    if (!rs || !ownEnabled(hsbRecords))
        return;
    const int p = position + 32768;
    skipOnError([&] {
        const int current = rs->absolutePosition();
        if (current == p)
            return;
        if (current != 0)
            rs->setAbsolutePosition(p);
        else
            rs->move(p);
    });
}

// mfAddingNew is set only after addNew succeeds. cmdCheck_Update reads it to mark every field
// changed and to count the new word. On failure the error is shown and cmdMinimize_Click leaves
// editing.
void FMain::cmdAddNew_Click()
{
    for (int i = 0; i < 3; ++i)
        txtField[i]->setReadOnly(false);
    txtField[0]->setFocus();
    TextboxesVisible(true, true, false);
    mfEditing = true;
    SwitchToEditMode();
    try {
        datDataBase.recordset()->addNew();
    } catch (const EngineError& e) {
        s.messages.show(e.text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                        QStringLiteral("cmdAddNew_Click"));
        cmdMinimize_Click();
        return;
    }
    // The test box becomes available for new words only when WhichWords is nonzero.
    if (s.settings.WhichWords != 0)
        chkTest->setEnabled(true);
    mfAddingNew = true;
}

void FMain::cmdEdit_Click()
{
    for (int i = 0; i < 3; ++i)
        txtField[i]->setReadOnly(false);
    mfNoSelectAll = false;
    txtField[0]->setFocus();
    mfEditing = true;
    SwitchToEditMode();
    try {
        datDataBase.recordset()->edit();
    } catch (const EngineError& e) {
        s.messages.show(e.text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                        QStringLiteral("cmdEdit_Click"));
        cmdMinimize_Click();
    }
}

// Cancels only when an edit or an addition is actually pending on the record set.
void FMain::CancelPendingEdit()
{
    Recordset* rs = datDataBase.recordset();
    if (rs && rs->editMode() != Recordset::EditNone)
        skipOnError([rs] { rs->cancelUpdate(); });
}

// Saves the edited or new word. Fields are trimmed first, then lengths are checked against the
// table's defined sizes. The record is stored only when both original and translation are filled;
// otherwise focus moves on, a warning is shown, or editing closes when both are empty.
void FMain::cmdCheck_Update()
{
    Recordset* rs = datDataBase.recordset();
    // Read before trimming, so the checks below use the text as typed. With a size of 50 and 53
    // characters typed, the warning starts with "3" and focus returns to the original.
    const QString o = txtField[0]->toPlainText();
    const QString t = txtField[1]->toPlainText();
    // A new record takes every field as typed; setPlainText would drop the
    // field's changed mark, so it is set again.
    for (int i = 0; i < 3; ++i) {
        QTextDocument* doc = txtField[i]->document();
        bool changed = doc->isModified() || mfAddingNew;
        const QString trimmed = txtField[i]->toPlainText().trimmed();
        // Only the original and the translation are trimmed; the third field is kept as typed.
        if (i < 2 && trimmed != txtField[i]->toPlainText()) {
            txtField[i]->setPlainText(trimmed);
            changed = true;
        }
        doc->setModified(changed);
    }

    const QString& table = s.settings.TableName;
    const int originalSize = fieldSize(datDataBase.database(), table, QStringLiteral("original"));
    const int translationSize = fieldSize(datDataBase.database(), table, QStringLiteral("translation"));
    const auto tooLong = [this](qsizetype excess, int field) {
        s.messages.show(QString::number(excess) + text(257), MessageBoxes::Icon::Warning);
        txtField[field]->setFocus();
    };
    if (originalSize > 0 && o.length() > originalSize)
        return tooLong(o.length() - originalSize, 0);
    if (translationSize > 0 && t.length() > translationSize)
        return tooLong(t.length() - translationSize, 1);

    if (!o.isEmpty() && !t.isEmpty()) {
        if (!rs)
            return;
        try {
            mfRepositionArmed = false;
            rs->update();
            mfRepositionArmed = false;
            rs->setBookmark(rs->lastModified());
        } catch (const EngineError& e) {
            mfRepositionArmed = true;
            if (e.isDuplicate()) {
                s.messages.show(text(254) + cboVocabularies->currentText() + text(269) + text(271),
                                MessageBoxes::Icon::Warning);
                txtField[0]->setFocus();
            } else {
                s.messages.show(e.text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                                QStringLiteral("cmdCheck_Click"));
            }
            return;
        }
        if (mfAddingNew) {
            // Only a new word changes the count. The scroll bar turns off once the count reaches
            // 65537.
            ++mlRecNumber;
            hsbRecords->setEnabled(mlRecNumber < 65537);
        }
        qint32 id = 0;
        // The id is read before the refresh, and findFirst then makes the saved word current in
        // the fresh record set. If the id cannot be read it stays 0.
        skipOnError([&] { id = rs->value(QStringLiteral("id")).toInt(); });
        mfRepositionArmed = false;
        if (!skipOnError([this] { datDataBase.refresh(); }))
            mfRepositionArmed = true;
        if (Recordset* fresh = datDataBase.recordset())
            skipOnError([&] { fresh->findFirst(QStringLiteral("id = ") + QString::number(id)); });
        if (mfAddingNew) {
            mfAddingNew = false;
            TestSetsAfterSave(id);
            // The first word of an empty vocabulary turns the popup cycle and its disable command
            // back on.
            if (mlRecNumber == 1) {
                mPopupCycle.setEnabled(true);
                mnuPopupDisable->setEnabled(true);
            }
        }
        mfEditing = false;
        ApplyToolStates();
        setCancelButton(cmdEditWords);
        cmdAddNew->setFocus();
        return;
    }
    if (!o.isEmpty()) {
        QWidget* focused = focusWidget();
        // With only the original filled, focus steps on to the pronunciation field when it is
        // shown, otherwise to the translation. From the pronunciation it goes to the translation.
        if (focused == txtField[0]) {
            txtField[txtField[2]->isHidden() ? 1 : 2]->setFocus();
        } else if (focused == txtField[2]) {
            txtField[1]->setFocus();
        } else {
            s.messages.show(text(259), MessageBoxes::Icon::Warning);
            txtField[1]->setFocus();
        }
        return;
    }
    if (!t.isEmpty()) {
        s.messages.show(text(258), MessageBoxes::Icon::Warning);
        txtField[0]->setFocus();
        return;
    }
    cmdMinimize_Click();
}

// Yes copies the word to the other vocabulary, then deletes it, and stops if the copy fails. No
// deletes it without a copy. Cancel keeps it.
void FMain::cmdDelete_Click()
{
    const QString current = cboVocabularies->currentText();
    const QString keeping = current == Learned ? General : Learned;
    const auto answer = s.messages.show(text(260) + keeping + text(261), MessageBoxes::Icon::Question,
                                        MessageBoxes::Buttons::YesNoCancel);
    if (answer == MessageBoxes::Answer::Yes) {
        if (!CopyRecord(current, keeping))
            return;
    } else if (answer != MessageBoxes::Answer::No) {
        return;
    }
    DeleteRecord();
}

// Remembers the position and id, deletes, refreshes, updates the test sets, and then returns to
// the same position. For example, deleting the fifth of five records leaves a count of 4, so p of
// 4 drops to 3, the new last record.
void FMain::DeleteRecord()
{
    setUpdatesEnabled(false);
    Recordset* rs = datDataBase.recordset();
    int p = 0;
    qint32 id = 0;
    if (rs) {
        skipOnError([&] { p = qMax(rs->absolutePosition(), 0); });
        skipOnError([&] { id = rs->value(QStringLiteral("id")).toInt(); });
        skipOnError([&] { rs->deleteRecord(); });
    }
    --mlRecNumber;
    hsbRecords->setEnabled(mlRecNumber < 65537);
    skipOnError([this] { datDataBase.refresh(); });
    rs = datDataBase.recordset();
    TestSetsAfterDelete(id);
    bool empty = true;
    if (rs)
        skipOnError([&] { empty = rs->recordCount() == 0; });
    if (empty) {
        cmdAddNew->setFocus();
        EditDeleteEnable(false);
        MovingToolsEnable(false);
        chkTest->setEnabled(false);
    }
    if (p > mlRecNumber - 1)
        --p;
    // A position of 0 leaves the refreshed record set where it stands.
    if (rs && p > 0) {
        skipOnError([&] {
            if (rs->absolutePosition() == 0)
                rs->move(p);
            else
                rs->setAbsolutePosition(p);
        });
    }
    if (!mfKeepLocked)
        setUpdatesEnabled(true);
}

// Passes the saved id, the test box state and the record's stored test flag to mTestSet.
void FMain::TestSetsAfterSave(qint32 id)
{
    // The saved record is current again: the box and `test` show what was
    // saved.
    bool testField = false;
    if (Recordset* rs = datDataBase.recordset())
        skipOnError([&] { testField = rs->value(QStringLiteral("test")).toBool(); });
    skipOnError([&] { mTestSet.NewRecordSaved(id, chkTest->isChecked(), testField, s.settings); });
}

void FMain::TestSetsAfterDelete(qint32 id)
{
    bool off = false;
    skipOnError([&] { off = mTestSet.RecordDeleted(datDataBase, id, s.settings); });
    // RecordDeleted returning true stops the popup cycle.
    if (off)
        mPopupCycle.switchOff();
}
