// The two vocabulary lists: the current vocabulary (cboVocabularies) with its
// drop-down protocol, and the target vocabulary (cboUserVocabs) with the
// buttons beside it and the move-to-target button's image and tool tip.
#include "gui/mainwindow/FMain.h"
#include "gui/widgets/Guards.h"

#include "gui/widgets/VocabularyCombo.h"
#include "resources/Resources.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

namespace {
// General and Learned can never be deleted from the target list. The suffix links a vocabulary X
// to "X Learned".
const QString General = QStringLiteral("General");
const QString Learned = QStringLiteral("Learned");
const QString LearnedSuffix = QStringLiteral(" Learned");

} // namespace

// The new name goes after every item that compares less than or equal to it, ignoring case, so an
// equal name lands after the existing one; duplicates are not checked. For example, in [apple,
// Cherry], "banana" goes in at index 1.
void FMain::AddSorted(QComboBox* combo, const QString& name)
{
    int at = 0;
    while (at < combo->count() && QString::compare(combo->itemText(at), name, Qt::CaseInsensitive) <= 0)
        ++at;
    // The typed text is saved before the insert and restored after it.
    const QString typed = combo->isEditable() ? combo->currentText() : QString();
    combo->insertItem(at, name);
    // Inserting into an empty editable box would select the new item.
    if (combo->isEditable())
        combo->setEditText(typed);
}

void FMain::SetMoveToolTip(const QString& target)
{
    QAction* deleteTo = toolbarButton(QStringLiteral("DeleteTo"));
    try {
        // The same string becomes both the tool tip and the action's text.
        const QString tip = text(212) + QStringLiteral(" ") + target;
        deleteTo->setToolTip(tip);
        deleteTo->setText(tip);
    } catch (const std::exception&) {
    }
}

void FMain::cboUserVocabs_Change()
{
    const QString typed = cboUserVocabs->currentText();
    const QString name = typed.trimmed();
    // Three cases, judged by the trimmed name: an empty name or the current vocabulary disables
    // everything; a name already in the list becomes the target; an unknown name can only be
    // added.
    if (name.isEmpty() || name == cboVocabularies->currentText()) {
        cmdDeleteVocabulary->setEnabled(false);
        cmdAddNewVocabulary->setEnabled(false);
        MovingToolsEnable(false);
        return;
    }
    if (findExact(cboUserVocabs, name) >= 0) {
        cmdDeleteVocabulary->setEnabled(name != General && name != Learned);
        cmdAddNewVocabulary->setEnabled(false);
        // The move tools are turned on only while cmdEdit itself is enabled.
        if (ownEnabled(cmdEdit))
            MovingToolsEnable(true);
        // The text is stored as typed, untrimmed, although the lookup above used the trimmed name.
        s.settings.ToTableName = typed;
        cboUserVocabs->setToolTip(s.settings.ToTableName);
        ChangeButtonBmp();
        SetMoveToolTip(s.settings.ToTableName);
        return;
    }
    cmdDeleteVocabulary->setEnabled(false);
    cmdAddNewVocabulary->setEnabled(true);
    MovingToolsEnable(false);
}

void FMain::CboSelChange()
{
    // After a confirmed pick that changed the text, the pick becomes the target. After a close
    // with no pick, the index and text saved at drop-down are restored. With neither flag set,
    // nothing happens.
    if (m_listPicked) {
        if (cboUserVocabs->currentText() != msListText) {
            s.settings.ToTableName = cboUserVocabs->currentText();
            cboUserVocabs->setToolTip(s.settings.ToTableName);
            SetMoveToolTip(s.settings.ToTableName);
            ChangeButtonBmp();
            if (mlRecNumber <= 0)
                MovingToolsEnable(false);
            else if (ownEnabled(cmdAddNew))
                IfCanEnableTools();
            const QString target = s.settings.ToTableName;
            cmdDeleteVocabulary->setEnabled(target != Learned && target != General);
            cmdAddNewVocabulary->setEnabled(false);
        }
    } else if (mfListClosed) {
        // Signals are blocked so the restore does not re-enter through currentIndexChanged.
        QSignalBlocker quiet(cboUserVocabs);
        cboUserVocabs->setCurrentIndex(mlListIndex);
        // Index -1 means the box held typed text that is not in the list, so that text is restored
        // as well.
        if (mlListIndex == -1)
            cboUserVocabs->setEditText(msListText);
    }
}

void FMain::DeleteFromList()
{
    {
        QSignalBlocker quiet(cboUserVocabs);
        // The new current vocabulary must not also be offered as a target.
        const int current = findExact(cboUserVocabs, s.settings.TableName);
        if (current >= 0)
            cboUserVocabs->removeItem(current);
    }
    s.settings.TableName = cboVocabularies->currentText();
    cboVocabularies->setToolTip(s.settings.TableName);

    // The scan stops at the first partner or source, so General and Learned are recorded only if
    // they come earlier. For example, with current "French" and items [English, French Learned,
    // General], partnerAt is 1, the move-to-target image is used and delete is enabled.
    int generalAt = -1, learnedAt = -1, partnerAt = -1, sourceAt = -1;
    for (int i = 0; i < cboUserVocabs->count(); ++i) {
        const QString item = cboUserVocabs->itemText(i);
        if (item == General) {
            generalAt = i;
        } else if (item == Learned) {
            learnedAt = i;
        } else if (item == s.settings.TableName + LearnedSuffix) {
            partnerAt = i;
            break;
        }
        if (s.settings.TableName == item + LearnedSuffix) {
            sourceAt = i;
            break;
        }
    }
    // Signals stay blocked for the rest of the method, so the index changes below do not reach
    // CboSelChange.
    QSignalBlocker quiet(cboUserVocabs);
    if (partnerAt >= 0) {
        cboUserVocabs->setCurrentIndex(partnerAt);
        miDeleteToImage = Resources::ImageMoveToTarget;
        cmdDeleteVocabulary->setEnabled(true);
    } else if (sourceAt >= 0) {
        cboUserVocabs->setCurrentIndex(sourceAt);
        miDeleteToImage = Resources::ImageMoveBack;
        cmdDeleteVocabulary->setEnabled(true);
    } else if (learnedAt >= 0) {
        cboUserVocabs->setCurrentIndex(learnedAt);
        miDeleteToImage = Resources::ImageMoveToTarget;
        cmdDeleteVocabulary->setEnabled(false);
    } else if (generalAt < 0) {
        MovingToolsEnable(false);
    } else {
        cboUserVocabs->setCurrentIndex(generalAt);
        miDeleteToImage = Resources::ImageMoveBack;
        cmdDeleteVocabulary->setEnabled(false);
    }
    AfterChangeDeleteToIcon();
    cmdAddNewVocabulary->setEnabled(false);
    // The target is whatever item is current after the choice above, including in the branch where
    // nothing was selected.
    s.settings.ToTableName = cboUserVocabs->currentText();
    cboUserVocabs->setToolTip(s.settings.ToTableName);
    SetMoveToolTip(s.settings.ToTableName);
}

void FMain::ChangeButtonBmp()
{
    const QString& table = s.settings.TableName;
    const QString& target = s.settings.ToTableName;
    // For example, with table "Spanish Learned" and target "Spanish", the image is move back. With
    // a General target and any table other than Learned, the image is left unchanged.
    if (table == target + LearnedSuffix)
        miDeleteToImage = Resources::ImageMoveBack;
    else if (target != General)
        miDeleteToImage = Resources::ImageMoveToTarget;
    else if (table == Learned)
        miDeleteToImage = Resources::ImageMoveBack;
    AfterChangeDeleteToIcon();
}

void FMain::AfterChangeDeleteToIcon()
{
    // A QAction repaints its button with a new icon, enabled or not.
    if (QAction* deleteTo = toolbarButton(QStringLiteral("DeleteTo")))
        deleteTo->setIcon(Resources::toolbarIcon(miDeleteToImage));
}

void FMain::cboVocabularies_DropDown()
{
    mfListClosed = false;
    m_listPicked = false;
    // This index and text are the snapshot that the close-up and pick handlers compare against.
    mlListIndex = cboVocabularies->currentIndex();
    msListText = cboVocabularies->currentText();
}

void FMain::cboVocabularies_CloseUp()
{
    mfListClosed = true;
    // Closing with no pick silently puts back the index saved at drop-down.
    if (!m_listPicked) {
        QSignalBlocker quiet(cboVocabularies);
        cboVocabularies->setCurrentIndex(mlListIndex);
    }
}

void FMain::closeUpLater(void (FMain::*closeUp)())
{
    // Qt closes the list before it reports the confirmed choice; the
    // close-up is judged once that report has had its turn.
    QTimer::singleShot(0, this, closeUp);
}

void FMain::cboVocabularies_SelEndOk()
{
    m_listPicked = true;
    // Confirming the same vocabulary does nothing.
    if (cboVocabularies->currentText() == msListText)
        return;
    SwitchVocabulary();
}

void FMain::cboUserVocabs_DropDown()
{
    mfListClosed = false;
    m_listPicked = false;
    mlListIndex = cboUserVocabs->currentIndex();
    msListText = cboUserVocabs->currentText();
}

void FMain::cboUserVocabs_CloseUp()
{
    mfListClosed = true;
    // The target list's close-up goes through CboSelChange with mfListClosed set.
    CboSelChange();
}

void FMain::ConnectVocabularyLists()
{
    connect(cboVocabularies, &VocabularyCombo::droppedDown, this, &FMain::cboVocabularies_DropDown);
    connect(cboVocabularies, &VocabularyCombo::closedUp, this,
            [this] { closeUpLater(&FMain::cboVocabularies_CloseUp); });
    // activated = a choice confirmed with Enter or a click in the list.
    connect(cboVocabularies, &QComboBox::activated, this, [this] { cboVocabularies_SelEndOk(); });
    connect(cboUserVocabs, &VocabularyCombo::droppedDown, this, &FMain::cboUserVocabs_DropDown);
    connect(cboUserVocabs, &VocabularyCombo::closedUp, this,
            [this] { closeUpLater(&FMain::cboUserVocabs_CloseUp); });
    connect(cboUserVocabs, &QComboBox::activated, this, [this] {
        // The pick is marked before CboSelChange so that it takes the adopt branch.
        m_listPicked = true;
        CboSelChange();
    });
    connect(cboUserVocabs, &QComboBox::editTextChanged, this, [this] { cboUserVocabs_Change(); });
    // Index changes outside a drop-down are also routed here; the two flags left by the last
    // drop-down decide what happens.
    connect(cboUserVocabs, &QComboBox::currentIndexChanged, this, [this] { CboSelChange(); });
    // While the target box has the focus, Enter creates the typed vocabulary.
    connect(cboUserVocabs, &VocabularyCombo::gotFocus, this, [this] {
        setDefaultButton(cmdAddNewVocabulary);
        cboUserVocabs->lineEdit()->selectAll();
    });
    connect(cboUserVocabs, &VocabularyCombo::lostFocus, this,
            [this] { setDefaultButton(cmdCheck); });
}

void FMain::SwitchVocabulary()
{
    mfSlideShowRunning = false;
    s.settings.TableName = cboVocabularies->currentText();
    cboVocabularies->setToolTip(s.settings.TableName);
    // msListText still holds the previous vocabulary from the drop-down, so that vocabulary goes
    // back into the target list before the new one is removed from it.
    AddSorted(cboUserVocabs, msListText);
    DeleteFromList();
    OpenCurrentTable();
    Q_EMIT vocabularySwitched(s.settings.TableName);
    // The snapshot is refreshed so the next close-up compares against the new vocabulary.
    mlListIndex = cboVocabularies->currentIndex();
    msListText = cboVocabularies->currentText();
    UpdateNoRecordCaption();
}
