// Creating a vocabulary from the name typed into the target box (with the
// offer of its learned-words partner) and deleting the one named there.
#include "gui/mainwindow/FMain.h"
#include "gui/widgets/Guards.h"

#include "core/Texts.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/widgets/VocabularyCombo.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/VocabularyRules.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>

// Connects the Add and Delete vocabulary buttons to their click handlers. Each call adds another
// connection, so calling it twice would run each handler twice per click.
void FMain::ConnectVocabularyEditing()
{
    connect(cmdAddNewVocabulary, &QPushButton::clicked, this, &FMain::cmdAddNewVocabulary_Click);
    connect(cmdDeleteVocabulary, &QPushButton::clicked, this, &FMain::cmdDeleteVocabulary_Click);
}

namespace {

// Texts 251 and 252 under caption 250; false when the name is usable.
bool showNameProblem(MessageBoxes& boxes, const Texts& texts, VocabularyRules::NameProblem problem)
{
    // None means the name passed every rule: nothing is shown and the caller goes on.
    if (problem == VocabularyRules::NameProblem::None)
        return false;
    // Only TooLong picks text 252; every other problem shares text 251.
    const int id = problem == VocabularyRules::NameProblem::TooLong ? 252 : 251;
    boxes.show(texts.text(id), MessageBoxes::Icon::Warning, MessageBoxes::Buttons::Ok,
               texts.text(250));
    return true;
}

void showEngineError(MessageBoxes& boxes, const std::optional<EngineError>& error,
                     const char* title)
{
    // An empty optional shows nothing, so a change that failed without an error object ends
    // silently. The title becomes the box's caption.
    if (error)
        boxes.show(error->text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                   QLatin1String(title));
}

} // namespace

bool FMain::CreateVocabulary(const QString& name)
{
    Database* db = datDataBase.database();
    // With no open database nothing is created, and false makes the caller stop.
    if (!db)
        return false;
    const VocabularyRules::VocabularyChange created = VocabularyRules::createVocabulary(*db, name);
    // A refused name gets the same warning as the early check in cmdAddNewVocabulary_Click. Any
    // outcome other than Done is shown as an engine error.
    if (created.outcome() == VocabularyRules::VocabularyChange::BadName) {
        showNameProblem(s.messages, s.texts, created.nameProblem());
        return false;
    }
    if (created.outcome() != VocabularyRules::VocabularyChange::Done) {
        showEngineError(s.messages, created.error(), "cmdAddNewVocabulary_Click");
        return false;
    }
    // The blocker keeps cboUserVocabs from emitting its change signals while the new name is
    // inserted and selected; it lasts until the return.
    const QSignalBlocker quiet(cboUserVocabs);
    AddSorted(cboVocabularies, name);
    AddSorted(cboUserVocabs, name);
    // The index is looked up after the sorted insert, because the new name can land anywhere in
    // the list.
    cboUserVocabs->setCurrentIndex(findExact(cboUserVocabs, name));
    return true;
}

void FMain::cmdAddNewVocabulary_Click()
{
    // Trimmed, so surrounding spaces never reach the name check, the table name or the final
    // message.
    const QString name = cboUserVocabs->currentText().trimmed();
    if (showNameProblem(s.messages, s.texts, VocabularyRules::checkName(name)))
        return;
    if (!CreateVocabulary(name))
        return;
    // offeredPartner gives a name only for some names. On Yes the partner is created as well; if
    // that fails, CreateVocabulary reports it and the rest still runs.
    if (const std::optional<QString> partner = VocabularyRules::offeredPartner(name)) {
        if (s.messages.show(text(274) + *partner + text(275), MessageBoxes::Icon::Question,
                            MessageBoxes::Buttons::YesNo) == MessageBoxes::Answer::Yes)
            CreateVocabulary(*partner);
    }
    if (!VocabularyRules::isStandard(name))
        cmdDeleteVocabulary->setEnabled(true);
    cmdAddNewVocabulary->setEnabled(false);
    if (ownEnabled(cmdEdit))
        MovingToolsEnable(true);
    // Read back from the box rather than from name: after a Yes to the partner, the second
    // CreateVocabulary selected the partner last, so the partner becomes the target.
    s.settings.ToTableName = cboUserVocabs->currentText();
    cboUserVocabs->setToolTip(s.settings.ToTableName);
    ChangeButtonBmp();
    SetMoveToolTip(s.settings.ToTableName);
    // This names the typed vocabulary, even when a partner was also made.
    s.messages.show(text(254) + name + text(256), MessageBoxes::Icon::Warning);
}

void FMain::cmdDeleteVocabulary_Click()
{
    QStringList listed;
    // The names shown in cboVocabularies are what receivingVocabulary chooses from.
    for (int i = 0; i < cboVocabularies->count(); ++i)
        listed.append(cboVocabularies->itemText(i));
    const QString receiving = VocabularyRules::receivingVocabulary(listed);
    const QString name = cboUserVocabs->currentText().trimmed();
    // Yes passes receiving so the words are moved there, and No passes an empty name. Cancel, or
    // closing the box, returns here with nothing changed.
    const auto answer = s.messages.show(text(262) + receiving + text(263), MessageBoxes::Icon::Question,
                                        MessageBoxes::Buttons::YesNoCancel);
    if (answer != MessageBoxes::Answer::Yes && answer != MessageBoxes::Answer::No)
        return;
    Database* db = datDataBase.database();
    if (!db)
        return;
    {
        // The wait cursor lasts only for the delete, and ends before the lists are updated.
        WaitCursor wait;
        const VocabularyRules::VocabularyChange deleted = VocabularyRules::deleteVocabulary(
            *db, name, answer == MessageBoxes::Answer::Yes ? receiving : QString());
        // WordsLeft keeps the vocabulary in both lists; the user is warned, naming receiving, and
        // nothing further changes.
        if (deleted.outcome() == VocabularyRules::VocabularyChange::WordsLeft) {
            if (mlRecNumber <= 65536)
                hsbRecords->setEnabled(true);
            s.messages.show(text(272) + receiving + text(273), MessageBoxes::Icon::Warning);
            return;
        }
        if (deleted.outcome() != VocabularyRules::VocabularyChange::Done) {
            showEngineError(s.messages, deleted.error(), "cmdDeleteVocabulary_Click");
            return;
        }
    }
    // Stored before the list item is removed and DeleteFromList runs.
    s.settings.TableName = name;
    {
        // Blocked so that removing the item does not fire cboVocabularies' change signals.
        const QSignalBlocker quiet(cboVocabularies);
        const int at = findExact(cboVocabularies, name);
        // A negative index means the name was not in cboVocabularies, so nothing is removed there.
        if (at >= 0)
            cboVocabularies->removeItem(at);
    }
    DeleteFromList();
    // IfCanEnableTools runs only while there are words and cmdAddNew itself is enabled.
    if (mlRecNumber > 0 && ownEnabled(cmdAddNew))
        IfCanEnableTools();
}
