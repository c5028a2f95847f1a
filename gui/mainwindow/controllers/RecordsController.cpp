/*
 * Drives record browsing and word editing in the editing view against the recordset held by the
 * window's DataControl. Whenever the data control reports a new position, showPosition redraws the
 * counter label and scroll bar, and user actions on the scroll bar move the recordset back through
 * scrollTo. Add and Edit unlock the three word fields and begin the recordset's edit through
 * startEditing. save trims the fields, hands the texts to WordEditing::save and routes the outcome
 * through showSaveResult, either to afterSave or to a warning. Deleting can first copy the word to
 * the other of the Learned and General vocabularies; afterWordRemoved then corrects the count,
 * refreshes and repositions.
 */
#include "gui/mainwindow/controllers/RecordsController.h"

#include "core/AppSettings.h"
#include "gui/GuiLog.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/controllers/TransferController.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/models/VocabularySelection.h"
#include "gui/widgets/Guards.h"
#include "gui/widgets/VocabularyCombo.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"
#include "store/WordEditing.h"
#include "testing/PopupCycle.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

RecordsController::RecordsController(WindowParts& parts) : QObject(&parts.window), m_parts(parts)
{
    EditingPanel* panel = parts.panel;
    connect(panel->addNew(), &QPushButton::clicked, this, &RecordsController::addNew);
    connect(panel->edit(), &QPushButton::clicked, this, &RecordsController::editCurrent);
    connect(panel->deleteWord(), &QPushButton::clicked, this, &RecordsController::deleteWord);
    // Only the user's scrolling moves the record (the counter sets the value
    // too); sliderPosition() already holds the new place.
    connect(panel->records(), &QScrollBar::actionTriggered, this,
            [this](int) { scrollTo(m_parts.panel->records()->sliderPosition()); });
    // Every repositioning of the data control redraws the counter, including the findId after a
    // save. Callers that must not redraw it block the data control's signals.
    connect(&parts.data, &DataControl::repositioned, this, &RecordsController::showPosition);
}

void RecordsController::setCounterTexts(const QString& current, const QString& total)
{
    m_currentLabel = current;
    m_totalLabel = total;
}

void RecordsController::showPosition()
{
    // -1 stands for no recordset or a failed read, so the label then shows 0 as the current
    // number.
    qint32 position = -1;
    if (Recordset* rs = m_parts.data.recordset())
        skipOnError([&] { position = rs->absolutePosition(); });
    const qint32 count = m_parts.state.recordCount();
    QScrollBar* records = m_parts.panel->records();
    if (!records->isHidden()) {
        // The bar starts at -32768, so position p sits at value p - 32768. With 10 records the
        // range is -32768..-32759: position 0 is at -32768 and position 9 at -32759. With no
        // records the maximum would fall below the minimum, so 1 is added and both ends are
        // -32768.
        records->setMinimum(-32768);
        records->setMaximum(count - 32769 + (count == 0 ? 1 : 0));
        // A position that could not be read leaves the bar where it was.
        if (position >= 0)
            records->setValue(position - 32768);
    }
    QLabel* label = m_parts.panel->recordsLabel();
    // The label holds two lines: the 1-based current number above the total, for example 3 above
    // 10.
    label->setText(QString::number(position + 1) + QStringLiteral("\n") + QString::number(count));
    // The tooltip wraps the same two numbers in the texts given to setCounterTexts, and it also
    // serves as the label's accessible name.
    label->setToolTip(m_currentLabel + QString::number(position + 1) + m_totalLabel +
                      QString::number(count));
    label->setAccessibleName(label->toolTip());
    Q_EMIT positionShown();
}

void RecordsController::scrollTo(int position)
{
    Recordset* rs = m_parts.data.recordset();
    if (!rs || !ownEnabled(m_parts.panel->records()))
        return;
    // Reverses the offset used in showPosition: value -32768 is record 0.
    const int p = position + 32768;
    skipOnError([&] {
        const int current = rs->absolutePosition();
        if (current == p)
            return;
        // From record 0, a relative move of p reaches the same record that setAbsolutePosition(p)
        // would. A target equal to the current record does nothing.
        if (current != 0)
            rs->setAbsolutePosition(p);
        else
            rs->move(p);
    });
}

void RecordsController::addNew()
{
    WordArea& words = *m_parts.words;
    // All three fields are unlocked before the edit begins; a refusal by the recordset does not
    // lock them again here.
    for (int i = 0; i < 3; ++i)
        words.field(i)->setReadOnly(false);
    words.field(0)->setFocus();
    // On refusal, the mark box and the adding-new state are left untouched. Adding-new is set only
    // after addNew succeeded, and save and afterSave read it.
    if (!startEditing(true, &Recordset::addNew, QStringLiteral("cmdAddNew_Click")))
        return;
    if (m_parts.services.settings.values().WhichWords != 0)
        words.markBox()->setEnabled(true);
    m_parts.state.setAddingNew(true);
}

void RecordsController::editCurrent()
{
    WordArea& words = *m_parts.words;
    for (int i = 0; i < 3; ++i)
        words.field(i)->setReadOnly(false);
    // Entered for editing, the field selects its text again.
    Q_EMIT wordEditStarting();
    words.field(0)->setFocus();
    // The result is ignored because startEditing has already shown any refusal and emitted
    // editAbandoned.
    startEditing(false, &Recordset::edit, QStringLiteral("cmdEdit_Click"));
}

bool RecordsController::startEditing(bool newWord, void (Recordset::*begin)(), const QString& title)
{
    // The editing state and editStarted come before the recordset call, so on refusal
    // editAbandoned follows a start that listeners were already told of. This method never clears
    // the editing state itself.
    m_parts.state.setEditing(true);
    Q_EMIT editStarted(newWord);
    try {
        (m_parts.data.recordset()->*begin)();
        return true;
    } catch (const EngineError& e) {
        m_parts.services.messages.show(e.text(), MessageBoxes::Icon::Critical,
                                       MessageBoxes::Buttons::Ok, title);
        Q_EMIT editAbandoned();
        return false;
    }
}

void RecordsController::cancelPendingEdit()
{
    Recordset* rs = m_parts.data.recordset();
    // There is nothing to cancel unless the recordset is in an edit; a failing cancel is skipped.
    if (rs && rs->editMode() != Recordset::EditNone)
        skipOnError([rs] { rs->cancelUpdate(); });
}

void RecordsController::save()
{
    WordArea& words = *m_parts.words;
    // These two texts, passed to WordEditing::save, are read before the trimming below, exactly as
    // typed.
    const QString original = words.field(0)->toPlainText();
    const QString translation = words.field(1)->toPlainText();
    // The fields show what is saved: the texts trimmed. setPlainText would
    // drop a field's changed mark, and a new record takes every field as
    // typed, so the mark is set again.
    for (int i = 0; i < 3; ++i) {
        QPlainTextEdit* field = words.field(i);
        QTextDocument* doc = field->document();
        // When adding a new record, every field counts as changed, even one left untouched.
        bool changed = doc->isModified() || m_parts.state.isAddingNew();
        const QString trimmed = field->toPlainText().trimmed();
        // Only the original and the translation are trimmed; field 2 keeps its text. For example,
        // "  cat " becomes "cat" and is marked changed even if its document was not.
        if (i < 2 && trimmed != field->toPlainText()) {
            field->setPlainText(trimmed);
            changed = true;
        }
        doc->setModified(changed);
    }
    DataControl& data = m_parts.data;
    Recordset* rs = data.recordset();
    // Without a recordset the fields are still trimmed, but nothing is saved or reported.
    if (!rs)
        return;
    SaveResult result = SaveResult::missing(SaveResult::NothingTyped);
    {
        // The data control's signals are blocked during the save, so no repositioning inside it
        // redraws the counter.
        const QSignalBlocker quiet(&data);
        result = WordEditing::save(*rs, original, translation);
    }
    showSaveResult(result);
}

void RecordsController::showSaveResult(const SaveResult& result)
{
    WordArea& words = *m_parts.words;
    MessageBoxes& messages = m_parts.services.messages;
    // Only the Saved branch ends the edit, through afterSave. Every other outcome leaves the
    // editing state on so the word can be corrected.
    switch (result.outcome()) {
    case SaveResult::Saved:
        afterSave(result.id());
        return;
    case SaveResult::NothingTyped:
        Q_EMIT editAbandoned();
        return;
    case SaveResult::MissingOriginal:
        messages.show(m_parts.text(TextId::EnterOriginal), MessageBoxes::Icon::Warning);
        words.field(0)->setFocus();
        return;
    case SaveResult::MissingTranslation:
        askForTranslation();
        return;
    case SaveResult::TooLong:
        // The number of surplus symbols comes first, for example 12 followed by the SymbolsTooMany
        // text. The focus then goes to the field that is too long.
        messages.show(QString::number(result.excess()) + m_parts.text(TextId::SymbolsTooMany),
                      MessageBoxes::Icon::Warning);
        words.field(result.field())->setFocus();
        return;
    case SaveResult::HoldsNul:
        messages.show(m_parts.text(TextId::NulInWord), MessageBoxes::Icon::Warning);
        words.field(result.field())->setFocus();
        return;
    case SaveResult::Duplicate:
        messages.show(m_parts.text(TextId::VocabularyOpen) + m_parts.vocabulary.current() +
                          m_parts.text(TextId::HasOriginalClose) +
                          m_parts.text(TextId::ChangeOriginalFirst),
                      MessageBoxes::Icon::Warning);
        words.field(0)->setFocus();
        return;
    case SaveResult::Refused:
        // A Refused result without an error object shows an empty message.
        messages.show(result.error() ? result.error()->text() : QString(),
                      MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                      QStringLiteral("cmdCheck_Click"));
        return;
    }
}

void RecordsController::afterSave(qint32 id)
{
    WindowState& state = m_parts.state;
    DataControl& data = m_parts.data;
    // The count is raised before the refresh and findId, so the counter redrawn by findId's
    // repositioning already shows the new total.
    if (state.isAddingNew()) {
        state.setRecordCount(state.recordCount() + 1);
        m_parts.panel->enableRecords(true, state.recordCount());
    }
    {
        // The refresh runs with signals blocked; only the findId after it repositions visibly,
        // landing on the saved word.
        const QSignalBlocker quiet(&data);
        skipOnError([&data] { data.refresh(); });
    }
    // The recordset is fetched again after the refresh rather than reused.
    if (Recordset* fresh = data.recordset())
        skipOnError([&] { fresh->findId(id); });
    if (state.isAddingNew()) {
        state.setAddingNew(false);
        Q_EMIT newWordSaved(id);
        // The first word saved into an empty vocabulary enables the test cycle and its disable
        // command.
        if (state.recordCount() == 1) {
            m_parts.cycle->setEnabled(true);
            m_parts.cycle->setDisableCommandEnabled(true);
        }
    }
    // The edit ends only here, once the saved word is current. Cancel then maps to the editWords
    // button, and the focus returns to Add.
    state.setEditing(false);
    Q_EMIT wordSaved();
    m_parts.window.setCancelButton(m_parts.buttons->editWords());
    m_parts.panel->addNew()->setFocus();
}

void RecordsController::askForTranslation()
{
    // Enter in the original goes on to the next field; elsewhere the
    // missing translation is asked for.
    WordArea& words = *m_parts.words;
    QWidget* focused = m_parts.window.focusWidget();
    // From the original, the focus goes on to field 2 when it is shown, otherwise to the
    // translation; from field 2 it goes to the translation.
    if (focused == words.field(0)) {
        words.field(words.field(2)->isHidden() ? 1 : 2)->setFocus();
    } else if (focused == words.field(2)) {
        words.field(1)->setFocus();
    } else {
        m_parts.services.messages.show(m_parts.text(TextId::EnterTranslation),
                                       MessageBoxes::Icon::Warning);
        words.field(1)->setFocus();
    }
}

void RecordsController::deleteWord()
{
    const QString current = m_parts.vocabulary.current();
    // The word may be copied to the other standard vocabulary: General when the current one is
    // Learned, and Learned for any other vocabulary.
    const QString keeping =
        current == VocabularyRules::Learned ? VocabularyRules::General : VocabularyRules::Learned;
    const auto answer = m_parts.services.messages.show(
        m_parts.text(TextId::MoveWordOpen) + keeping + m_parts.text(TextId::MoveWordClose),
        MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNoCancel);
    // Yes copies and then deletes, and a failed copy keeps the word. No deletes without copying.
    // Cancel, or any other answer, does nothing.
    if (answer == MessageBoxes::Answer::Yes) {
        if (!m_parts.transfer->copyWord(current, keeping))
            return;
    } else if (answer != MessageBoxes::Answer::No) {
        return;
    }
    deleteCurrent();
}

void RecordsController::deleteCurrent()
{
    // Painting is off during the delete and the repositioning; afterWordRemoved turns it back on.
    m_parts.window.setUpdatesEnabled(false);
    Recordset* rs = m_parts.data.recordset();
    int p = 0;
    qint32 id = 0;
    if (rs) {
        // Each read and the delete are skipped separately on error, so a failed read leaves 0 and
        // the delete is still attempted. A negative position is taken as 0.
        skipOnError([&] { p = qMax(rs->absolutePosition(), 0); });
        skipOnError([&] { id = rs->value(QStringLiteral("id")).toInt(); });
        skipOnError([&] { rs->deleteRecord(); });
    }
    afterWordRemoved(p, id, false);
}

void RecordsController::afterWordRemoved(int position, qint32 id, bool keepUpdatesOff)
{
    WindowState& state = m_parts.state;
    DataControl& data = m_parts.data;
    // Painting is turned off here as well, since callers may come to this method directly.
    m_parts.window.setUpdatesEnabled(false);
    int p = position;
    state.setRecordCount(state.recordCount() - 1);
    m_parts.panel->enableRecords(true, state.recordCount());
    // This refresh is not signal-blocked, so its repositioning may redraw the counter.
    skipOnError([&data] { data.refresh(); });
    Recordset* rs = data.recordset();
    Q_EMIT wordRemoved(id);
    // With no recordset, or a failed count, the vocabulary is treated as empty.
    bool empty = true;
    if (rs)
        skipOnError([&] { empty = rs->recordCount() == 0; });
    if (empty) {
        m_parts.panel->addNew()->setFocus();
        m_parts.panel->enableEditDelete(false);
        Q_EMIT vocabularyEmptied();
        m_parts.words->markBox()->setEnabled(false);
    }
    // The position stays on the word after the removed one, or steps back when the last word was
    // removed. Removing position 4 of 5 leaves a count of 4, and since 4 > 3 it becomes 3;
    // removing position 2 keeps 2.
    if (p > state.recordCount() - 1)
        --p;
    // Position 0 is left where the refresh put it; any other target is reached the same way as in
    // scrollTo.
    if (rs && p > 0) {
        skipOnError([&] {
            if (rs->absolutePosition() == 0)
                rs->move(p);
            else
                rs->setAbsolutePosition(p);
        });
    }
    // With keepUpdatesOff, the caller turns painting back on once its own changes are done.
    if (!keepUpdatesOff)
        m_parts.window.setUpdatesEnabled(true);
}
