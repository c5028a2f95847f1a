// Moving and copying words to the target vocabulary: one word or all, the
// copy menus on the arrow images and the toolbar's move-to-target button.
#include "gui/mainwindow/FMain.h"
#include "gui/widgets/Guards.h"

#include "gui/dialogs/MessageBoxes.h"
#include "gui/widgets/VocabularyCombo.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/Statements.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>

namespace {
// Turns a mouse press on an arrow image into imgExtendedMove_MouseDown with the image's index.
// Every other event passes through unchanged.
class ArrowTap : public QObject
{
public:
    ArrowTap(FMain* window, int index) : QObject(window), m_window(window), m_index(index) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            m_window->imgExtendedMove_MouseDown(m_index);
            // Returning true consumes the press, so the image itself never handles it.
            return true;
        }
        return false;
    }

private:
    FMain* m_window;
    int m_index;
};

// Column names that CopyRecord copies one by one; each vocabulary table has to carry all three.
const QString Original = QStringLiteral("original");
const QString Translation = QStringLiteral("translation");
const QString Pronounce = QStringLiteral("pronounce");
} // namespace

// The two menus are built once with empty captions. imgExtendedMove_MouseDown fills in the caption
// each time a menu opens. Arrow 0 opens the single-word copy menu and arrow 1 opens the copy-all
// menu.
void FMain::ConnectMoving()
{
    connect(cmdMove[0], &QPushButton::clicked, this, [this] { cmdMove_Click(0); });
    connect(cmdMove[1], &QPushButton::clicked, this, [this] { cmdMove_Click(1); });
    // The toolbar's move-to-target button always moves one word, through tbrVocabulary_ButtonClick
    // and then cmdMove_Click(0).
    connect(toolbarButton(QStringLiteral("DeleteTo")), &QAction::triggered, this,
            [this] { tbrVocabulary_ButtonClick(0); });
    mnuPopupCopy = new QMenu(this);
    mnuPopupCopy->setObjectName(QStringLiteral("mnuPopupCopy"));
    QAction* copy = mnuPopupCopy->addAction(QString(), this, &FMain::mnuCopy_Click);
    copy->setObjectName(QStringLiteral("mnuCopy"));
    mnuPopupCopyAll = new QMenu(this);
    mnuPopupCopyAll->setObjectName(QStringLiteral("mnuPopupCopyAll"));
    QAction* copyAll = mnuPopupCopyAll->addAction(QString(), this, &FMain::mnuCopyAll_Click);
    copyAll->setObjectName(QStringLiteral("mnuCopyAll"));
    for (int i = 0; i < 2; ++i) {
        imgExtendedMove[i]->setFrameShape(QFrame::Panel);
        imgExtendedMove[i]->setFrameShadow(QFrame::Raised);
        // The filter's parent is the window, so the window owns and deletes it.
        imgExtendedMove[i]->installEventFilter(new ArrowTap(this, i));
    }
}

// Appends the data control's current record to the Destination table and returns true only when
// that append succeeds. With no database or record set, or on any engine refusal, it returns false
// and the word stays where it is.
bool FMain::CopyRecord(const QString& Source, const QString& Destination)
{
    // The data control's record set is the one named Source.
    Q_UNUSED(Source);
    Database* db = datDataBase.database();
    Recordset* source = datDataBase.recordset();
    if (!db || !source)
        return false;
    try {
        // Runs the pronounce rule on Destination first. Any exception from it is dropped and the
        // copy is still tried.
        VocabularyRules::EnsurePronounce(*db, Destination);
    } catch (const std::exception&) {
    }
    try {
        // An append-only dynaset is enough here: addNew, the three values and update insert
        // exactly one row.
        auto destination = db->openRecordset(Destination, Database::Dynaset, Database::AppendOnly);
        destination->addNew();
        for (const QString& field : {Original, Translation, Pronounce})
            destination->setValue(field, source->value(field));
        destination->update();
        return true;
    } catch (const EngineError& e) {
        // The word already exists in Destination. Outside the test view, cmdEdit_Click opens the
        // current record for editing after the warning.
        if (e.isDuplicate()) {
            s.messages.show(text(254) + Destination + text(269) + text(270), MessageBoxes::Icon::Warning);
            if (!mfTestView)
                cmdEdit_Click();
        } else {
            // Any other refusal names the engine's reason; the word stays.
            s.messages.show(e.text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                            QStringLiteral("CopyRecord"));
        }
        return false;
    }
}

// Copies every word of Source into Destination in one statement. Any exception is caught here, so
// callers get no result either way.
void FMain::CopyAllRecords(const QString& Source, const QString& Destination)
{
    if (Database* db = datDataBase.database()) {
        try {
            Statements::copyAll(*db, Source, Destination);
        } catch (const std::exception&) {
        }
    }
}

// Returns true only when the Source table counts zero records afterwards. That is false if the
// move or the count failed, or if words remain.
bool FMain::MoveAllRecords(const QString& Source, const QString& Destination)
{
    WaitCursor wait;
    Database* db = datDataBase.database();
    if (!db)
        return false;
    // Copy and removal in one transaction: a crash loses or doubles nothing.
    try {
        Statements::moveAll(*db, Source, Destination);
    } catch (const std::exception&) {
    }
    // The data control is refreshed and AfterTableOpen runs again only when it is showing Source,
    // the table that was just emptied.
    if (datDataBase.recordSource() == Source) {
        try {
            datDataBase.refresh();
        } catch (const std::exception&) {
        }
        AfterTableOpen();
    }
    bool result = false;
    try {
        result = db->tableDef(Source).recordCount() == 0;
    } catch (const std::exception&) {
    }
    // Same bound as the record count checks elsewhere: the scroll bar covers at most 65536
    // positions.
    if (mlRecNumber <= 65536)
        hsbRecords->setEnabled(true);
    return result;
}

// Index 1 moves every word after a Yes answer (No is the default). Index 0 moves the current word
// and leaves the result in mfWordMoved, which tbrVocabulary_ButtonClick reads.
void FMain::cmdMove_Click(int Index)
{
    const QString current = cboVocabularies->currentText();
    const QString target = cboUserVocabs->currentText();
    if (Index == 1) {
        if (s.messages.show(text(265) + current + text(266) + target + text(267),
                            MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo, QString(),
                            MessageBoxes::Answer::No) != MessageBoxes::Answer::Yes)
            return;
        chkTest->setUpdatesEnabled(false);
        const bool all = MoveAllRecords(current, target);
        chkTest->setUpdatesEnabled(true);
        // The warning also appears when the record count could not be read, since MoveAllRecords
        // then returns false.
        if (!all)
            s.messages.show(text(272) + target + text(273), MessageBoxes::Icon::Warning);
        return;
    }
    Database* db = datDataBase.database();
    if (!db) {
        // Reset so that a caller never acts on the result of an earlier move.
        mfWordMoved = false;
        return;
    }
    // The copy and the deletion are one change: a crash between them must
    // not leave the word in both vocabularies.
    try {
        Transaction transaction(db->connection());
        // DeleteRecord runs only after a successful copy. A duplicate in the target therefore
        // keeps the word in its own vocabulary.
        mfWordMoved = CopyRecord(current, target);
        if (mfWordMoved)
            DeleteRecord();
        transaction.commit();
    } catch (const EngineError& e) {
        s.messages.show(e.text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                        QStringLiteral("cmdMove_Click"));
        mfWordMoved = false;
    }
}

// Copies only the current word and keeps it in the source. CopyRecord reports its own failures, so
// its result is not needed here.
void FMain::mnuCopy_Click()
{
    WaitCursor wait;
    CopyRecord(cboVocabularies->currentText(), cboUserVocabs->currentText());
}

void FMain::mnuCopyAll_Click()
{
    // Resets the arrow frame before the confirmation box appears.
    imgExtendedMove[1]->setFrameShadow(QFrame::Raised);
    const QString current = cboVocabularies->currentText();
    const QString target = cboUserVocabs->currentText();
    if (s.messages.show(text(264) + current + text(266) + target + text(255),
                        MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo, QString(),
                        MessageBoxes::Answer::No) != MessageBoxes::Answer::Yes)
        return;
    WaitCursor wait;
    CopyAllRecords(current, target);
}

// mfKeepLocked stops DeleteRecord from turning repainting back on. The window stays frozen until
// the follow-up below is done, and then updates come back together.
void FMain::tbrVocabulary_ButtonClick(int lButton)
{
    Q_UNUSED(lButton);
    mfKeepLocked = true;
    cmdMove_Click(0);
    setUpdatesEnabled(false);
    if (mfWordMoved) {
        if (mfTestView) {
            // In the test view, a moved word is replaced at once. The check caption returns from
            // text(203) to text(201), and the next word pops up.
            if (cmdCheck->text() == text(203))
                cmdCheck->setText(text(201));
            mnuPopupShow_Click();
        } else {
            cmdAddNew->setFocus();
        }
    }
    mfKeepLocked = false;
    setUpdatesEnabled(true);
}

// Ignores the press unless the move button passes both enabled checks. The frame looks sunken
// while the menu is open, and exec blocks until the menu closes.
void FMain::imgExtendedMove_MouseDown(int Index)
{
    if (!ownEnabled(cmdMove[Index]) || !cmdMove[Index]->isEnabled())
        return;
    QMenu* menu = Index == 0 ? mnuPopupCopy : mnuPopupCopyAll;
    // The caption follows the interface language at every showing.
    const QString caption = text(Index == 0 ? 226 : 227);
    menu->actions().constFirst()->setText(caption);
    menu->setAccessibleName(caption);
    imgExtendedMove[Index]->setFrameShadow(QFrame::Sunken);
    // Just below the move button, one pixel to its left.
    const QPoint at = cmdMove[Index]->mapToGlobal(QPoint(-1, cmdMove[Index]->height()));
    menu->exec(at);
    imgExtendedMove[Index]->setFrameShadow(QFrame::Raised);
}
