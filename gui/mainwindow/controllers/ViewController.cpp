/*
 * Switches the main window between the test view and the editing view, and keeps every tool,
 * button caption and word field in step with the shared WindowState in WindowParts. The
 * constructor wires the dictionary toolbar's actions and the Edit Words and Minimize buttons.
 * toggleView runs showEditingView or showTestView, which change the state first and then set the
 * tools, mostly through applyToolStates and its ToolStates table. Each step is announced by
 * signals in a fixed order, so listeners can end the slide show, size the window or fetch a word
 * at the right moment.
 */
#include "gui/mainwindow/controllers/ViewController.h"

#include "core/AppSettings.h"
#include "core/Settings.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/controllers/LayoutController.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/models/CheckAction.h"
#include "gui/models/ToolStates.h"
#include "gui/models/VocabularySelection.h"
#include "gui/widgets/Guards.h"
#include "gui/widgets/VocabularyCombo.h"
#include "resources/Resources.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

ViewController::ViewController(WindowParts& parts) : QObject(&parts.window), m_parts(parts)
{
    // Every non-separator action of the dictionary bar reports its own object name, so
    // dictionaryAction decides by key alone; the lambda keeps the action pointer and reads the
    // name only when the action triggers.
    for (QAction* action : parts.toolbars->dictionaryBar()->actions())
        if (!action->isSeparator())
            connect(action, &QAction::triggered, this,
                    [this, action] { dictionaryAction(action->objectName()); });
    connect(parts.buttons->editWords(), &QPushButton::clicked, this, &ViewController::toggleView);
    connect(parts.buttons->minimize(), &QPushButton::clicked, this, &ViewController::hideOrCancel);
}

void ViewController::dictionaryAction(const QString& key)
{
    // Only the Pin key changes anything here; every other key returns without effect.
    if (key == QLatin1String("Pin")) {
        // The action has toggled itself already.
        // The pin's picture and the window follow the setting.
        const bool pinned = m_parts.toolbars->action(key)->isChecked();
        // OnTop is stored as 1 or 0; showPin reads it back with != 0, so any nonzero value counts
        // as pinned.
        m_parts.services.settings.change([pinned](SettingsRecord& s) { s.OnTop = pinned ? 1 : 0; });
    }
    // New and Open belong to the dictionary; Test and SlideShow switch modes
    // with the slide show; Sound is the speech's.
}

void ViewController::showPin()
{
    // Both the checked state and the icon come from the stored OnTop, not from the action, so the
    // button matches the setting whatever changed it.
    const bool pinned = m_parts.services.settings.values().OnTop != 0;
    QAction* pin = m_parts.toolbars->action(QStringLiteral("Pin"));
    pin->setChecked(pinned);
    pin->setIcon(Resources::toolbarIcon(pinned ? Resources::ImagePinOn : Resources::ImagePinOff));
}

void ViewController::showFields(bool original, bool translation, bool twinsFollow)
{
    m_parts.words->showSides(original, translation, twinsFollow);
    // Kept for applyTranscriptionVisibility, which is also called on its own and then has no
    // argument to say how the twins behave.
    m_twinsFollow = twinsFollow;
    applyTranscriptionVisibility();
}

void ViewController::applyTranscriptionVisibility()
{
    WordArea& words = *m_parts.words;
    // The transcription (field and twin 2) is hidden whenever the layout model has pronunciation
    // off or the empty-vocabulary message is showing.
    if (!m_parts.layout->model().isPronounceShown() || !words.emptyMessage()->isHidden()) {
        words.field(2)->hide();
        words.twin(2)->hide();
        return;
    }
    const bool original = !words.field(0)->isHidden();
    const bool translation = !words.field(1)->isHidden();
    const qint32 show = m_parts.services.settings.values().ShowPronounce;
    // With both sides shown or both hidden, the transcription follows them; with only one shown,
    // bit 1 of ShowPronounce allows it beside the original and bit 2 beside the translation.
    // Example: ShowPronounce 2 with only the translation shown gives true, with only the original
    // shown false.
    const bool shown = original == translation
                           ? original
                           : ((show & 1) && original) || ((show & 2) && translation);
    words.showTranscription(shown, m_twinsFollow);
}

void ViewController::enableMoving(bool enabled)
{
    m_parts.toolbars->action(QStringLiteral("DeleteTo"))->setEnabled(enabled);
    m_parts.panel->move(0)->setEnabled(enabled);
    m_parts.panel->move(1)->setEnabled(enabled);
    Q_EMIT movingEnabled(enabled);
}

void ViewController::enableMovingIfPossible()
{
    EditingPanel& panel = *m_parts.panel;
    // An enabled Add means the typed target is not a listed vocabulary, so moving is left as it
    // is; an enabled Delete means a listed target is chosen. Otherwise moving is turned on only
    // for a non-empty target whose trimmed name is not the current vocabulary. This method never
    // turns moving off.
    if (ownEnabled(panel.addVocabulary()))
        return;
    if (ownEnabled(panel.deleteVocabulary())) {
        enableMoving(true);
        return;
    }
    const QString target = panel.targetList()->currentText();
    if (!target.isEmpty() && target.trimmed() != m_parts.vocabulary.current())
        enableMoving(true);
}

void ViewController::enterEditMode()
{
    EditingPanel& panel = *m_parts.panel;
    ButtonColumn& buttons = *m_parts.buttons;
    // Everything that could change the record or the selection is locked during an edit; only
    // Minimize, captioned Cancel, and Check, acting as Update, stay usable, and they become the
    // window's cancel and default buttons.
    panel.records()->setEnabled(false);
    panel.findBox()->setEnabled(false);
    panel.findTool()->setEnabled(false);
    panel.enableEditDelete(false);
    panel.addNew()->setEnabled(false);
    enableMoving(false);
    buttons.minimize()->setEnabled(true);
    setCaption(buttons.minimize(), m_parts.text(TextId::Cancel));
    buttons.check()->setEnabled(true);
    m_parts.checkAction.setAction(CheckAction::Update);
    m_parts.window.setDefaultButton(buttons.check());
    m_parts.window.setCancelButton(buttons.minimize());
}

void ViewController::startEdit(bool newWord)
{
    // A new word starts with both sides shown and twinsFollow false, before the edit tools are
    // locked.
    if (newWord)
        showFields(true, true, false);
    enterEditMode();
}

void ViewController::showEmptyVocabulary(bool empty)
{
    // The test view over an empty vocabulary: the message instead of fields.
    const bool testView = m_parts.state.isTestView();
    // No word left to show: a running slide show ends.
    if (empty && testView)
        Q_EMIT nothingToShow();
    // nothingToShow goes out before the message replaces the fields, and only in the test view;
    // the editing view never shows the message.
    m_parts.words->showEmptyMessage(empty && testView);
    if (empty && testView)
        showFields(false, false, true);
    // Check is usable in the test view only when it has a word, and in the editing view only while
    // an edit runs.
    m_parts.buttons->check()->setEnabled(!(empty && testView) &&
                                         (testView || m_parts.state.isEditing()));
}

void ViewController::applyToolStates()
{
    using namespace ToolStates;
    const WindowState& state = m_parts.state;
    EditingPanel& panel = *m_parts.panel;
    ButtonColumn& buttons = *m_parts.buttons;
    const bool hasRecords = state.recordCount() > 0;
    // The table is keyed by view, edit and whether records exist; WhichWords is passed only as
    // zero or nonzero.
    const Tools t = toolsFor(stateOf(state.isTestView(), state.isEditing(), hasRecords), hasRecords,
                             m_parts.services.settings.values().WhichWords != 0);
    panel.setEnabled(t.panelEnabled);
    for (int i = 0; i < 3; ++i)
        m_parts.words->field(i)->setReadOnly(t.fieldsReadOnly);
    buttons.check()->setEnabled(t.cmdCheck);
    // Without cmdCheckDefault the window is left with no default button at all.
    m_parts.window.setDefaultButton(t.cmdCheckDefault ? buttons.check() : nullptr);
    buttons.minimize()->setEnabled(t.cmdMinimize);
    setCaption(buttons.minimize(), m_parts.text(t.cmdMinimizeText));
    setCaption(buttons.editWords(), m_parts.text(t.cmdEditWordsText));
    // The cancel button changes only in these two cases; otherwise the one set before stays.
    if (t.cmdEditWordsCancel)
        m_parts.window.setCancelButton(buttons.editWords());
    else if (t.cmdMinimize)
        m_parts.window.setCancelButton(buttons.minimize());
    // Tri::Keep leaves a tool group as it is, so a state can pass over the record tools or Edit
    // and Delete without touching them.
    if (t.recordTools != Tri::Keep) {
        const bool on = t.recordTools == Tri::On;
        for (QWidget* w :
             std::initializer_list<QWidget*>{panel.findBox(), panel.findTool(), panel.addNew()})
            w->setEnabled(on);
        panel.enableRecords(on, state.recordCount());
    }
    if (t.editDelete != Tri::Keep)
        panel.enableEditDelete(t.editDelete == Tri::On);
    // Moving is never switched on by the table: apart from Off it is only reconsidered in the
    // editing view with records and no edit running.
    if (t.moveTools == Tri::Off)
        enableMoving(false);
    else if (!state.isTestView() && hasRecords && !state.isEditing())
        enableMovingIfPossible();
    m_parts.words->markBox()->setEnabled(t.chkTest);
    // Last, because it may override Check's enabled state and swap the fields for the empty
    // message.
    showEmptyVocabulary(!hasRecords);
}

void ViewController::toggleView()
{
    UpdatesGuard guard(&m_parts.window);
    if (m_parts.state.isTestView())
        showEditingView();
    else
        showTestView();
    // Sent after either branch has finished, so its listeners see the new view's state.
    Q_EMIT viewSwitched();
}

void ViewController::leaveForTray()
{
    // In the test view there is nothing to leave; the hiding flag is set only when a switch
    // follows, and showTestView reads and clears it.
    if (m_parts.state.isTestView())
        return;
    m_parts.state.setHiding(true);
    toggleView();
}

void ViewController::showEditingView()
{
    WindowState& state = m_parts.state;
    ButtonColumn& buttons = *m_parts.buttons;
    // Taken before anything resizes a shown window: the editing view's
    // larger minimum size would otherwise count as the test view's height.
    const int testHeight = state.heightTwips();
    state.setTestView(false);
    // The slide show and its disabled pin end with the test view.
    Q_EMIT testViewLeft();
    m_parts.toolbars->action(QStringLiteral("Pin"))->setEnabled(true);
    setCaption(buttons.editWords(), m_parts.text(TextId::TestView));
    m_parts.checkAction.setAction(CheckAction::Update);
    buttons.spanCheckButton(twipsPerPixel(&m_parts.window));
    setCaption(buttons.minimize(), m_parts.text(TextId::Cancel));
    m_parts.panel->setEnabled(true);
    m_parts.words->showWordTools();
    showFields(true, true, false);
    cancelEdit();
    Q_EMIT editingViewShown();
    // The editing view is the test view's height plus MainLayout::EditingViewExtra twips, and
    // showTestView subtracts the same amount, so a round trip keeps the height. Example: a
    // 4000-twip test view gives the editing view 4000 + EditingViewExtra.
    Q_EMIT viewHeightChosen(testHeight + MainLayout::EditingViewExtra);
}

void ViewController::showTestView()
{
    WindowState& state = m_parts.state;
    ButtonColumn& buttons = *m_parts.buttons;
    // Read before the state changes, as in showEditingView, so the height is the editing view's.
    const int editingHeight = state.heightTwips();
    state.setTestView(true);
    Q_EMIT viewHeightChosen(editingHeight - MainLayout::EditingViewExtra);
    Q_EMIT testViewEntering();
    // Only a new word being added is cancelled through cancelEdit; an ordinary edit just loses its
    // editing flag on the next line.
    if (state.isAddingNew())
        cancelEdit();
    state.setEditing(false);
    setCaption(buttons.editWords(), m_parts.text(TextId::EditWords));
    setCaption(buttons.minimize(), m_parts.text(TextId::Hide));
    buttons.minimize()->setEnabled(true);
    m_parts.window.setCancelButton(buttons.minimize());
    Q_EMIT testViewEntered();
    // The hiding flag is read and then cleared, so only the one switch started by leaveForTray
    // skips asking for a word.
    const bool hiding = state.isHiding();
    state.setHiding(false);
    // While the slide show runs, the check action is left as it was.
    if (!m_parts.toolbars->action(QStringLiteral("SlideShow"))->isChecked())
        m_parts.checkAction.setAction(CheckAction::Check);
    applyToolStates();
    // A word is asked for only when the user returns to a visible window, not on the way to the
    // tray.
    if (!hiding && m_parts.window.isVisible())
        Q_EMIT wordWantedAfterEditing();
    // The slide-show mode chosen before (or in) the editing view is set up
    // again: "Start" between rewind and forward, a history of the shown word.
    Q_EMIT testViewReady();
}

void ViewController::hideOrCancel()
{
    // "Hide" in the test view, "Cancel" in the editing view.
    if (m_parts.state.isTestView()) {
        Q_EMIT hideRequested();
        return;
    }
    // In the editing view the same button drops the edit and keeps the view.
    cancelEdit();
}

void ViewController::cancelEdit()
{
    // Both flags are cleared before editCancelled, so its listeners see a finished edit; the tools
    // are then set for the current view and the focus goes to Add New.
    m_parts.state.setAddingNew(false);
    m_parts.state.setEditing(false);
    Q_EMIT editCancelled();
    applyToolStates();
    m_parts.panel->addNew()->setFocus();
}
