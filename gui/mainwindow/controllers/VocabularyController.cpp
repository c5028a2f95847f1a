/*
 * Keeps two vocabulary lists in step: the toolbar's list, which chooses the current vocabulary,
 * and the editing panel's target list, which chooses where words move; creating and deleting
 * vocabularies go through VocabularyRules and the Database. Each list remembers its shown entry
 * when it drops down, and its close-up is judged a turn later, so a close without a confirmed pick
 * (m_listPicked false) restores that entry with signals blocked. A switch adds the vocabulary left
 * to the target list, removes the chosen one and picks a new target. The move button's icon
 * (m_moveImage) and tip follow the target, while movingAllowed and movingReconsidered tell the
 * window whether words may be moved.
 */
#include "gui/mainwindow/controllers/VocabularyController.h"

#include "core/AppSettings.h"
#include "core/Texts.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/models/VocabularySelection.h"
#include "gui/widgets/Guards.h"
#include "gui/widgets/VocabularyCombo.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/VocabularyRules.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {
// Appended to a name to form its learned partner: "Verbs" pairs with "Verbs Learned".
const QString LearnedSuffix = QStringLiteral(" Learned");

// The name's problem under the caption IncorrectName; false when the name is usable.
bool showNameProblem(MessageBoxes& boxes, const Texts& texts, VocabularyRules::NameProblem problem)
{
    if (problem == VocabularyRules::NameProblem::None)
        return false;
    // Every problem other than TooLong is reported as refused symbols.
    const TextId id = problem == VocabularyRules::NameProblem::TooLong ? TextId::NameTooLong
                                                                       : TextId::NameSymbolsRefused;
    boxes.show(texts.text(id), MessageBoxes::Icon::Warning, MessageBoxes::Buttons::Ok,
               texts.text(TextId::IncorrectName));
    return true;
}

void showEngineError(MessageBoxes& boxes, const std::optional<EngineError>& error,
                     const char* title)
{
    // An empty optional shows nothing; the title is the C string passed in.
    if (error)
        boxes.show(error->text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                   QLatin1String(title));
}
} // namespace

VocabularyController::VocabularyController(WindowParts& parts)
    : QObject(&parts.window), m_parts(parts)
{
    VocabularyCombo* current = parts.toolbars->vocabularyList();
    VocabularyCombo* target = parts.panel->targetList();
    // Qt closes the list before it reports the confirmed choice; the
    // close-up is judged once that report has had its turn.
    connect(current, &VocabularyCombo::droppedDown, this,
            [this, current] { droppedDown(current); });
    connect(current, &VocabularyCombo::closedUp, this,
            [this] { QTimer::singleShot(0, this, &VocabularyController::currentClosedUp); });
    // activated = a choice confirmed with Enter or a click in the list.
    connect(current, &QComboBox::activated, this, [this] { currentChosen(); });
    connect(target, &VocabularyCombo::droppedDown, this, [this, target] { droppedDown(target); });
    // The target list's close-up is deferred the same way and then hands the decision to
    // targetChosen.
    connect(target, &VocabularyCombo::closedUp, this,
            [this] { QTimer::singleShot(0, this, &VocabularyController::targetClosedUp); });
    connect(target, &QComboBox::activated, this, [this] {
        // Marked before targetChosen runs, so the choice counts as confirmed rather than as a
        // scroll through the open list.
        m_listPicked = true;
        targetChosen();
    });
    // Every change of the typed text judges Add, Delete and moving again.
    connect(target, &QComboBox::editTextChanged, this, [this] { targetEdited(); });
    // Enter in the edit line picks the name typed there, as a choice in the
    // list does; marked before the list itself answers the key.
    target->lineEdit()->installEventFilter(this);
    // This also fires while the open list is scrolled; targetChosen acts on it only after a
    // confirmed pick or a close-up.
    connect(target, &QComboBox::currentIndexChanged, this, [this] { targetChosen(); });
    // While the target box has the focus, Enter creates the typed vocabulary.
    connect(target, &VocabularyCombo::gotFocus, this, [this, target] {
        m_parts.window.setDefaultButton(m_parts.panel->addVocabulary());
        target->lineEdit()->selectAll();
    });
    // When the focus leaves, Check becomes the default button again.
    connect(target, &VocabularyCombo::lostFocus, this,
            [this] { m_parts.window.setDefaultButton(m_parts.buttons->check()); });
    connect(parts.panel->addVocabulary(), &QPushButton::clicked, this,
            &VocabularyController::addVocabulary);
    connect(parts.panel->deleteVocabulary(), &QPushButton::clicked, this,
            &VocabularyController::deleteVocabulary);
}

bool VocabularyController::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the target's own line edit are looked at; returning false lets the line
    // edit and the list still handle every event.
    if (event->type() == QEvent::KeyPress && watched == m_parts.panel->targetList()->lineEdit()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_listPicked = true;
    }
    return false;
}

void VocabularyController::listsFilled()
{
    // The current entry becomes the one to fall back to, the buttons are judged from the target
    // text, and the move tip names that target.
    rememberCurrent();
    targetEdited();
    setMoveTip(m_parts.panel->targetList()->currentText());
}

void VocabularyController::rememberCurrent()
{
    rememberEntry(m_parts.toolbars->vocabularyList());
}

void VocabularyController::rememberEntry(const QComboBox* list)
{
    // Both index and text are kept, since an entry typed into an editable list has index -1 and
    // only its text to restore.
    m_listIndex = list->currentIndex();
    m_listText = list->currentText();
}

void VocabularyController::droppedDown(const QComboBox* list)
{
    // Opening a list starts a new choice: both flags are reset and the entry shown now is the one
    // a cancelled choice returns to.
    m_listClosed = false;
    m_listPicked = false;
    rememberEntry(list);
}

void VocabularyController::setMoveTip(const QString& target)
{
    QAction* deleteTo = m_parts.toolbars->action(QStringLiteral("DeleteTo"));
    // An empty MoveTo text leaves the tip untouched; otherwise the tip is that text, a space and
    // the target's name, and the action's text is copied from it.
    const QString tip = Texts::textIn(m_parts.services.texts.language(), TextId::MoveTo);
    if (tip.isEmpty())
        return;
    deleteTo->setToolTip(tip + QStringLiteral(" ") + target);
    deleteTo->setText(deleteTo->toolTip());
}

void VocabularyController::setTarget(const QString& name)
{
    // The list's tip and the move button's tip follow the selection.
    m_parts.vocabulary.setTarget(name);
}

void VocabularyController::targetEdited()
{
    EditingPanel& panel = *m_parts.panel;
    const QString typed = panel.targetList()->currentText();
    const QString name = typed.trimmed();
    // An empty name or the current vocabulary itself can be neither created, deleted nor moved to.
    if (name.isEmpty() || name == m_parts.vocabulary.current()) {
        panel.deleteVocabulary()->setEnabled(false);
        panel.addVocabulary()->setEnabled(false);
        Q_EMIT movingAllowed(false);
        return;
    }
    // A listed name: Delete only if it is not a standard vocabulary, Add off, moving allowed only
    // while Edit is enabled, and the typed text becomes the target.
    if (findExact(panel.targetList(), name) >= 0) {
        panel.deleteVocabulary()->setEnabled(!VocabularyRules::isStandard(name));
        panel.addVocabulary()->setEnabled(false);
        if (ownEnabled(panel.edit()))
            Q_EMIT movingAllowed(true);
        setTarget(typed);
        updateMoveImage();
        return;
    }
    // An unlisted name can only be created.
    panel.deleteVocabulary()->setEnabled(false);
    panel.addVocabulary()->setEnabled(true);
    Q_EMIT movingAllowed(false);
}

void VocabularyController::targetChosen()
{
    EditingPanel& panel = *m_parts.panel;
    VocabularyCombo* target = panel.targetList();
    // A confirmed pick takes effect only when its text differs from the entry remembered at
    // drop-down; picking the same entry again does nothing.
    if (m_listPicked) {
        if (target->currentText() != m_listText) {
            setTarget(target->currentText());
            updateMoveImage();
            // With no records nothing can move; otherwise, while Add New is enabled, the window is
            // asked to judge moving again.
            if (m_parts.state.recordCount() <= 0)
                Q_EMIT movingAllowed(false);
            else if (ownEnabled(panel.addNew()))
                Q_EMIT movingReconsidered();
            panel.deleteVocabulary()->setEnabled(
                !VocabularyRules::isStandard(m_parts.vocabulary.target()));
            panel.addVocabulary()->setEnabled(false);
        }
    } else if (m_listClosed) {
        // A list closed without a confirmed pick returns to the entry remembered at drop-down,
        // with signals blocked so the reset does not run targetChosen again; index -1 means the
        // entry was typed text, restored as edit text.
        const QSignalBlocker quiet(target);
        target->setCurrentIndex(m_listIndex);
        if (m_listIndex == -1)
            target->setEditText(m_listText);
    }
}

void VocabularyController::removeTargetEntry(const QString& name)
{
    VocabularyCombo* target = m_parts.panel->targetList();
    // Blocked so removing the item fires no currentIndexChanged into targetChosen; a name not
    // listed leaves the list unchanged.
    const QSignalBlocker quiet(target);
    const int at = findExact(target, name);
    if (at >= 0)
        target->removeItem(at);
}

void VocabularyController::chooseTargetAfterSwitch()
{
    const QString& current = m_parts.vocabulary.current();
    VocabularyCombo* target = m_parts.panel->targetList();
    // Finds the preferred target in this order: the current vocabulary's learned partner, its
    // source when the current one is itself a learned partner, the standard Learned, then General;
    // the scan stops at the first partner or source. Example: current "Verbs" with an item "Verbs
    // Learned" selects it with the move-to-target icon; current "Verbs Learned" with an item
    // "Verbs" selects "Verbs" with the move-back icon.
    int generalAt = -1, learnedAt = -1, partnerAt = -1, sourceAt = -1;
    for (int i = 0; i < target->count(); ++i) {
        const QString item = target->itemText(i);
        if (item == VocabularyRules::General) {
            generalAt = i;
        } else if (item == VocabularyRules::Learned) {
            learnedAt = i;
        } else if (item == current + LearnedSuffix) {
            partnerAt = i;
            break;
        }
        if (current == item + LearnedSuffix) {
            sourceAt = i;
            break;
        }
    }
    const QSignalBlocker quiet(target);
    QPushButton* deleteVocabulary = m_parts.panel->deleteVocabulary();
    // A partner or source may be deleted, the standard Learned and General may not; with neither
    // Learned nor General listed, the selection and icon stay and moving is disallowed.
    if (partnerAt >= 0) {
        target->setCurrentIndex(partnerAt);
        m_moveImage = Resources::ImageMoveToTarget;
        deleteVocabulary->setEnabled(true);
    } else if (sourceAt >= 0) {
        target->setCurrentIndex(sourceAt);
        m_moveImage = Resources::ImageMoveBack;
        deleteVocabulary->setEnabled(true);
    } else if (learnedAt >= 0) {
        target->setCurrentIndex(learnedAt);
        m_moveImage = Resources::ImageMoveToTarget;
        deleteVocabulary->setEnabled(false);
    } else if (generalAt < 0) {
        Q_EMIT movingAllowed(false);
    } else {
        target->setCurrentIndex(generalAt);
        m_moveImage = Resources::ImageMoveBack;
        deleteVocabulary->setEnabled(false);
    }
    // Reached from every branch, so the icon is painted, Add turned off and the target set from
    // the list's current text even when moving was only disallowed.
    applyMoveImage();
    m_parts.panel->addVocabulary()->setEnabled(false);
    setTarget(target->currentText());
}

void VocabularyController::updateMoveImage()
{
    const QString& table = m_parts.vocabulary.current();
    const QString& target = m_parts.vocabulary.target();
    // Move back when the current vocabulary is the target's learned partner, move to target for
    // any target other than General, and move back from Learned to General; with General as target
    // from any other vocabulary the icon stays as it was. Example: current "Verbs Learned", target
    // "Verbs" gives move back.
    if (table == target + LearnedSuffix)
        m_moveImage = Resources::ImageMoveBack;
    else if (target != VocabularyRules::General)
        m_moveImage = Resources::ImageMoveToTarget;
    else if (table == VocabularyRules::Learned)
        m_moveImage = Resources::ImageMoveBack;
    applyMoveImage();
}

void VocabularyController::applyMoveImage()
{
    // A QAction repaints its button with a new icon, enabled or not.
    if (QAction* deleteTo = m_parts.toolbars->action(QStringLiteral("DeleteTo")))
        deleteTo->setIcon(Resources::toolbarIcon(m_moveImage));
}

void VocabularyController::currentClosedUp()
{
    // The flag is set for targetChosen's sake too; here a close-up without a confirmed pick
    // restores the entry remembered at drop-down, with signals blocked so no switch runs.
    m_listClosed = true;
    if (!m_listPicked) {
        VocabularyCombo* current = m_parts.toolbars->vocabularyList();
        const QSignalBlocker quiet(current);
        current->setCurrentIndex(m_listIndex);
    }
}

void VocabularyController::currentChosen()
{
    m_listPicked = true;
    // Confirming the entry that was already shown does not switch.
    if (m_parts.toolbars->vocabularyList()->currentText() == m_listText)
        return;
    switchVocabulary();
}

void VocabularyController::targetClosedUp()
{
    m_listClosed = true;
    targetChosen();
}

void VocabularyController::switchVocabulary()
{
    const QString chosen = m_parts.toolbars->vocabularyList()->currentText();
    // Sent before anything changes, while the vocabulary being left is still current.
    Q_EMIT switching();
    // The vocabulary left becomes a possible target, the chosen one no more.
    m_parts.panel->targetList()->addSorted(m_parts.vocabulary.current());
    m_parts.vocabulary.setCurrent(chosen);
    // The new current vocabulary leaves the target list, so it is never its own target.
    removeTargetEntry(chosen);
    chooseTargetAfterSwitch();
    Q_EMIT vocabularyChosen();
    // The new entry becomes the one later close-ups of the toolbar list return to.
    rememberCurrent();
}

bool VocabularyController::createVocabulary(const QString& name)
{
    // Without an open database nothing is created and false is returned.
    Database* db = m_parts.data.database();
    if (!db)
        return false;
    const VocabularyRules::VocabularyChange created = VocabularyRules::createVocabulary(*db, name);
    // A refused name shows its warning; any other outcome but Done shows the engine's error under
    // the handler's title.
    if (created.outcome() == VocabularyRules::VocabularyChange::BadName) {
        showNameProblem(m_parts.services.messages, m_parts.services.texts, created.nameProblem());
        return false;
    }
    if (created.outcome() != VocabularyRules::VocabularyChange::Done) {
        showEngineError(m_parts.services.messages, created.error(), "cmdAddNewVocabulary_Click");
        return false;
    }
    VocabularyCombo* target = m_parts.panel->targetList();
    // Blocked so adding and selecting the new entry does not run targetChosen; the name goes
    // sorted into both lists and becomes the selected target.
    const QSignalBlocker quiet(target);
    m_parts.toolbars->vocabularyList()->addSorted(name);
    target->addSorted(name);
    target->setCurrentIndex(findExact(target, name));
    return true;
}

void VocabularyController::addVocabulary()
{
    EditingPanel& panel = *m_parts.panel;
    MessageBoxes& messages = m_parts.services.messages;
    const QString name = panel.targetList()->currentText().trimmed();
    // The name is checked before the database is touched; a refused name ends here after its
    // warning.
    if (showNameProblem(messages, m_parts.services.texts, VocabularyRules::checkName(name)))
        return;
    if (!createVocabulary(name))
        return;
    // When the rules offer a partner for the new name, Yes creates it too; a failure there is
    // reported by createVocabulary and does not stop the steps below.
    if (const std::optional<QString> partner = VocabularyRules::offeredPartner(name)) {
        if (messages.show(m_parts.text(TextId::AddLearnedOpen) + *partner +
                              m_parts.text(TextId::AddLearnedClose),
                          MessageBoxes::Icon::Question,
                          MessageBoxes::Buttons::YesNo) == MessageBoxes::Answer::Yes)
            createVocabulary(*partner);
    }
    if (!VocabularyRules::isStandard(name))
        panel.deleteVocabulary()->setEnabled(true);
    panel.addVocabulary()->setEnabled(false);
    if (ownEnabled(panel.edit()))
        Q_EMIT movingAllowed(true);
    // The target list's current entry is the last vocabulary created, so after a Yes above this is
    // the partner rather than the name typed.
    setTarget(panel.targetList()->currentText());
    updateMoveImage();
    messages.show(m_parts.text(TextId::VocabularyOpen) + name +
                      m_parts.text(TextId::VocabularyCreatedClose),
                  MessageBoxes::Icon::Warning);
}

void VocabularyController::deleteVocabulary()
{
    EditingPanel& panel = *m_parts.panel;
    MessageBoxes& messages = m_parts.services.messages;
    VocabularyCombo* current = m_parts.toolbars->vocabularyList();
    QStringList listed;
    for (int i = 0; i < current->count(); ++i)
        listed.append(current->itemText(i));
    // The receiving vocabulary is chosen by the rules from every name in the toolbar's list.
    const QString receiving = VocabularyRules::receivingVocabulary(listed);
    const QString name = panel.targetList()->currentText().trimmed();
    const auto answer =
        messages.show(m_parts.text(TextId::MoveWordsFirstOpen) + receiving +
                          m_parts.text(TextId::MoveWordsFirstClose),
                      MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNoCancel);
    // Cancel, or any answer but Yes or No, ends here; Yes passes the receiving vocabulary to the
    // delete, No passes an empty name.
    if (answer != MessageBoxes::Answer::Yes && answer != MessageBoxes::Answer::No)
        return;
    Database* db = m_parts.data.database();
    if (!db)
        return;
    {
        // The wait cursor lasts only for the database work; the block ends before the lists
        // change.
        WaitCursor wait(m_parts.window);
        const VocabularyRules::VocabularyChange deleted = VocabularyRules::deleteVocabulary(
            *db, name, answer == MessageBoxes::Answer::Yes ? receiving : QString());
        // When some words could not be moved, the record tools are enabled again, the user is
        // told, and both lists stay as they are.
        if (deleted.outcome() == VocabularyRules::VocabularyChange::WordsLeft) {
            panel.enableRecords(true, m_parts.state.recordCount());
            messages.show(m_parts.text(TextId::SomeWordsNotMovedOpen) + receiving +
                              m_parts.text(TextId::QuoteClose),
                          MessageBoxes::Icon::Warning);
            return;
        }
        if (deleted.outcome() != VocabularyRules::VocabularyChange::Done) {
            showEngineError(messages, deleted.error(), "cmdDeleteVocabulary_Click");
            return;
        }
    }
    // Once deleted, the name leaves both lists with signals blocked, and a new target is picked as
    // after a switch.
    removeTargetEntry(name);
    {
        const QSignalBlocker quiet(current);
        const int at = findExact(current, name);
        if (at >= 0)
            current->removeItem(at);
    }
    chooseTargetAfterSwitch();
    // Moving is judged again only with records and while Add New is enabled.
    if (m_parts.state.recordCount() > 0 && ownEnabled(panel.addNew()))
        Q_EMIT movingReconsidered();
}
