/*
 * Opens dictionaries and their vocabularies for the main window and prepares the views for them.
 * At start-up, openAtStartup opens the saved dictionary without any views, handing each engine
 * error to OpenRecovery. Once ensureBuilt has called attachViews, presentAtStartup fills the
 * vocabulary combos. The New and Open actions go through newOrOpen, which asks for a file, imports
 * word lists and tries openChosen, falling back to the previous dictionary when a choice is
 * unusable. Opening a vocabulary ends in prepareVocabulary, which counts words, rebuilds the test
 * set and emits the signals that MainWindow wires to other controllers.
 */
#include "gui/mainwindow/controllers/DictionaryController.h"

#include "core/AppSettings.h"
#include "core/ByteNames.h"
#include "gui/GuiLog.h"
#include "gui/dialogs/FileDialogs.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/mainwindow/BoundWidgets.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/controllers/ImportController.h"
#include "gui/mainwindow/controllers/TestController.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/models/AppearanceModel.h"
#include "gui/models/CheckAction.h"
#include "gui/models/VocabularySelection.h"
#include "gui/widgets/Guards.h"
#include "gui/widgets/VocabularyCombo.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/OpenRecovery.h"
#include "store/Recordset.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"
#include "wordlists/WordList.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

DictionaryController::DictionaryController(WindowParts& parts)
    : QObject(&parts.window), m_parts(parts), m_import(std::make_unique<ImportController>(parts))
{
}

void DictionaryController::attachViews()
{
    // These name the columns shown by fields 0, 1 and 2 of the word area, in that order.
    static const char* const fields[] = {"original", "translation", "pronounce"};
    for (int i = 0; i < 3; ++i) {
        m_bound.push_back(std::make_unique<BoundTextField>(m_parts.words->field(i),
                                                           QString::fromLatin1(fields[i])));
        // m_bound owns each bound object, while data only holds a pointer to it, so every bind has
        // a matching unbind in the destructor.
        m_parts.data.bind(m_bound.back().get());
    }
    // key is captured by value, so each action calls newOrOpen with its own name.
    for (const QString key : {QStringLiteral("New"), QStringLiteral("Open")})
        connect(m_parts.toolbars->action(key), &QAction::triggered, this,
                [this, key] { newOrOpen(key); });
    m_bound.push_back(std::make_unique<BoundCheckBox>(m_parts.words->markBox()));
    m_parts.data.bind(m_bound.back().get());
    // The record made current while there were no fields to show it.
    m_parts.data.updateControls();
}

DictionaryController::~DictionaryController()
{
    // Unbinding before m_bound frees its objects leaves data holding no pointer to a freed field.
    for (const auto& field : m_bound)
        m_parts.data.unbind(field.get());
}

void DictionaryController::setCurrentVocabulary(const QString& table)
{
    m_parts.vocabulary.setCurrent(table);
    // Also when the name stays: opening a file pointed the data elsewhere.
    m_parts.data.setRecordSource(table);
}

DictionaryController::Step DictionaryController::recover(int number, const QString& description,
                                                         int& missingTableTries)
{
    // missingTableTries is passed in and raised on each Retry, so OpenRecovery sees how many
    // missing-table retries have already been made.
    const Recovery recovery = OpenRecovery::next(number, missingTableTries);
    MessageBoxes& messages = m_parts.services.messages;
    if (recovery.reportsError())
        messages.show(QString::number(number) + QStringLiteral(" - ") + description,
                      MessageBoxes::Icon::None, MessageBoxes::Buttons::Ok,
                      QStringLiteral("Error - Form_Load"));
    switch (recovery.action()) {
    case Recovery::Retry:
        // The failed step runs again on the vocabulary the recovery names.
        setCurrentVocabulary(recovery.table());
        ++missingTableTries;
        return Step::Again;
    case Recovery::Continue:
        return Step::Next;
    case Recovery::RunOpen:
        // The Open dialog belongs to the window.
        m_parts.window.ensureBuilt();
        // The user's Open takes over. The start is marked loaded whatever it chose, and Leave
        // stops the remaining start-up steps.
        newOrOpen(QStringLiteral("Open"));
        m_parts.state.setLoaded(true);
        return Step::Leave;
    // loadFailed makes load() return false, and the exit request ends the program.
    case Recovery::Fatal:
        messages.show(m_parts.text(TextId::DatabaseAlreadyOpen), MessageBoxes::Icon::Critical);
        m_parts.window.setLoadFailed();
        m_parts.state.requestExit();
        return Step::Leave;
    }
    return Step::Leave;
}

bool DictionaryController::openAtStartup()
{
    // The loop maps Again to another run of the step, Next to true (the step counts as done) and
    // Leave to false. openAtStartup returns true only after all three steps.
    int missingTableTries = 0;
    // Each step runs again, goes on or leaves as the recovery answers.
    const auto step = [this, &missingTableTries](auto run) {
        for (;;) {
            try {
                run();
                return true;
            } catch (const EngineError& e) {
                const Step next = recover(e.number(), e.description(), missingTableTries);
                if (next == Step::Again)
                    continue;
                return next == Step::Next;
            }
        }
    };
    DataControl& data = m_parts.data;
    data.setDatabaseName(m_parts.state.databaseName());
    data.setRecordSource(m_parts.vocabulary.current());
    // A recovery's retry makes another vocabulary current.
    if (!step(
            [this, &data] { VocabularyRules::openVocabulary(data, m_parts.vocabulary.current()); }))
        return false;
    // An empty name list is turned into a FileNotFound error, so a dictionary without vocabularies
    // takes the same recovery path as a missing file.
    if (!step([this] {
            if (vocabularyNames().isEmpty())
                throw EngineError(EngineError::FileNotFound, QStringLiteral("File not found."));
        }))
        return false;
    // countWords returns whether the test set is empty, which is what enableTesting expects.
    if (!step([this] {
            upgradeOlderTable();
            enableTesting(countWords());
        }))
        return false;
    // With no records, testing is switched off, the status icon is shown and the disable command
    // is greyed.
    disableTestingWhenEmpty();
    // The look is read, or its file written, without the window.
    m_parts.looks.open(m_parts.state.databaseName());
    // presentAtStartup does nothing unless this point was reached.
    m_openedAtStartup = true;
    return true;
}

void DictionaryController::presentAtStartup()
{
    if (!m_openedAtStartup)
        return;
    // An empty listing is only logged; the vocabulary is still presented, with no edit to resume.
    if (!fillVocabularyLists())
        qCInfo(lcWindow) << "the dictionary opened at start-up lists no vocabulary any more";
    Q_EMIT dictionaryListed();
    presentVocabulary(false);
}

void DictionaryController::disableTestingWhenEmpty()
{
    if (m_parts.state.recordCount() != 0)
        return;
    PopupCycle& cycle = *m_parts.cycle;
    cycle.setEnabled(false);
    cycle.showStatusIcon();
    cycle.stopCounting();
    cycle.setDisableCommandEnabled(false);
}

QStringList DictionaryController::vocabularyNames() const
{
    QStringList names;
    // With no database, or when listing throws, names stays empty.
    if (Database* db = m_parts.data.database())
        skipOnError([&] { names = VocabularyRules::vocabularyNames(*db); });
    return names;
}

bool DictionaryController::fillVocabularyLists()
{
    const QStringList names = vocabularyNames();
    VocabularyCombo* current = m_parts.toolbars->vocabularyList();
    VocabularyCombo* target = m_parts.panel->targetList();
    const VocabularySelection& chosen = m_parts.vocabulary;
    {
        // The blockers keep clear and addSorted from emitting index changes; listsFilled is
        // emitted once, after both lists are complete.
        const QSignalBlocker quiet1(current);
        const QSignalBlocker quiet2(target);
        current->clear();
        target->clear();
        for (const QString& name : std::as_const(names)) {
            current->addSorted(name);
            // The current vocabulary never appears in the target list.
            if (name != chosen.current())
                target->addSorted(name);
        }
        // Returning here leaves both lists empty and emits no listsFilled.
        if (current->count() == 0)
            return false;
        current->setCurrentIndex(findExact(current, chosen.current()));
        // A target missing from the list gives index -1, and its edit text is cleared, so the box
        // shows nothing rather than stale text.
        const int targetAt = findExact(target, chosen.target());
        target->setCurrentIndex(targetAt);
        if (targetAt < 0)
            target->setEditText(QString());
    }
    Q_EMIT listsFilled();
    return true;
}

void DictionaryController::upgradeOlderTable()
{
    DataControl& data = m_parts.data;
    const QString table = m_parts.vocabulary.current();
    Database* db = data.database();
    // There is nothing to upgrade without a database or without the current table.
    if (!db || !db->hasTable(table))
        return;
    if (!VocabularyRules::needsUpgrade(*db, table))
        return;
    // The table is changed through a second opening, with no record set on
    // it.
    const QString path = data.databaseName();
    // data is closed first. The refresh at the end reopens it whether or not the upgrade
    // succeeded, and skips errors from that reopening.
    data.close();
    try {
        auto second = Database::open(path);
        VocabularyRules::upgradeOlderTable(*second, table);
        second->close();
    } catch (const EngineError& e) {
        // Rows another tool wrote that the layout refuses are named; the
        // vocabulary opens as it is.
        m_parts.services.messages.show(e.text(), MessageBoxes::Icon::Warning);
    }
    skipOnError([&data] { data.refresh(); });
}

void DictionaryController::prepareVocabulary()
{
    upgradeOlderTable();
    WindowState& state = m_parts.state;
    // The name follows what countWords returns, the emptiness of the rebuilt test set.
    const bool testSetEmpty = countWords();
    // The record being edited belonged to the vocabulary left: its edit ends
    // below as a new word's does, never left open to fail on Update.
    const bool editing = state.isEditing();
    // Cleared before testing and the views are updated; the saved flag is handed on to
    // settleFocus.
    state.setEditing(false);
    enableTesting(testSetEmpty);
    presentVocabulary(editing);
}

void DictionaryController::presentVocabulary(bool wasEditing)
{
    const WindowState& state = m_parts.state;
    m_parts.panel->enableRecords(true, state.recordCount());
    enableWordTools();
    Q_EMIT vocabularyPrepared();
    // Only the test view shows the words; currentRecordChanged is emitted in either view.
    if (state.isTestView())
        showVocabulary();
    Q_EMIT currentRecordChanged();
    // A word pops up at once only in the test view and only while the window is visible.
    if (state.isTestView() && m_parts.window.isVisible())
        m_parts.cycle->popUpNow();
    settleFocus(wasEditing);
}

bool DictionaryController::countWords()
{
    WindowState& state = m_parts.state;
    Recordset* rs = m_parts.data.recordset();
    // The wait cursor and frozen updates last until the return, covering the test set rebuild too.
    WaitCursor wait(m_parts.window);
    UpdatesGuard frozen(&m_parts.window);
    // The count is reset first, so a missing recordset or a failing count leaves it at 0.
    state.setRecordCount(0);
    if (rs && skipOnError([rs] { return rs->recordCount(); }) && rs->recordCount() > 0) {
        {
            // data's signals are blocked, so this move to the last record does not reach the bound
            // fields.
            const QSignalBlocker quiet(&m_parts.data);
            skipOnError([rs] { rs->moveLast(); });
        }
        // The last record's zero-based position plus one gives the count: 40 words put the last at
        // position 39, so 40 is stored.
        state.setRecordCount(rs->absolutePosition() + 1);
    }
    return m_parts.testing->rebuildTestSet();
}

void DictionaryController::enableTesting(bool testSetEmpty)
{
    // Testing comes back with words to ask; an empty test set (only chosen
    // words, none chosen) keeps it off until a word is ticked.
    if (m_parts.state.recordCount() == 0 || testSetEmpty)
        return;
    // When testing is off it is switched on. When it is already on, only its disable command is
    // enabled again.
    if (!m_parts.cycle->isEnabled())
        m_parts.cycle->switchOn();
    else
        m_parts.cycle->setDisableCommandEnabled(true);
}

void DictionaryController::enableWordTools()
{
    const WindowState& state = m_parts.state;
    EditingPanel& panel = *m_parts.panel;
    QCheckBox* mark = m_parts.words->markBox();
    // With no words, editing, deleting, moving and marking are all turned off, and record
    // navigation is set for a count of 0.
    if (state.recordCount() == 0) {
        panel.enableRecords(true, 0);
        panel.enableEditDelete(false);
        Q_EMIT movingAllowed(false);
        mark->setEnabled(false);
        return;
    }
    // The editing view reconsiders moving and enables Edit and Delete; the test view only enables
    // the DeleteTo action.
    if (!state.isTestView()) {
        Q_EMIT movingReconsidered();
        panel.enableEditDelete(true);
    } else {
        m_parts.toolbars->action(QStringLiteral("DeleteTo"))->setEnabled(true);
    }
    // The mark box is usable only while WhichWords is nonzero.
    mark->setEnabled(m_parts.services.settings.values().WhichWords != 0);
}

void DictionaryController::settleFocus(bool wasEditing)
{
    const WindowState& state = m_parts.state;
    if (!state.isTestView()) {
        // An edit or a new word that was interrupted is announced instead of focusing Add New.
        if (state.isAddingNew() || wasEditing)
            Q_EMIT editInterrupted();
        else
            m_parts.panel->addNew()->setFocus();
    } else {
        // A pending Next goes back to Check for the new vocabulary.
        if (m_parts.checkAction.action() == CheckAction::Next)
            m_parts.checkAction.setAction(CheckAction::Check);
        // While the empty message shows, focus goes to the vocabulary list so another vocabulary
        // can be chosen.
        if (!m_parts.words->emptyMessage()->isHidden())
            m_parts.toolbars->vocabularyList()->setFocus();
    }
}

void DictionaryController::showVocabulary()
{
    const bool empty = m_parts.state.recordCount() == 0;
    // vocabularyShown is emitted even when empty; the word tools and Check are enabled only when
    // there are words.
    Q_EMIT vocabularyShown(empty);
    if (empty)
        return;
    m_parts.words->showWordTools();
    Q_EMIT sidesRequested(true, true);
    m_parts.buttons->check()->setEnabled(true);
    // Check becomes the button Enter presses.
    m_parts.window.setDefaultButton(m_parts.buttons->check());
}

void DictionaryController::openCurrentVocabulary()
{
    m_parts.data.setRecordSource(m_parts.vocabulary.current());
    {
        // The refresh is silent; prepareVocabulary then updates the views.
        const QSignalBlocker quiet(&m_parts.data);
        skipOnError([this] { m_parts.data.refresh(); });
    }
    prepareVocabulary();
}

void DictionaryController::reopenPrevious(const QString& database, const QString& source,
                                          const QString& target, const QString& name)
{
    DataControl& data = m_parts.data;
    m_parts.state.setDatabaseName(name);
    data.setDatabaseName(database);
    setCurrentVocabulary(source);
    skipOnError([&data] { data.refresh(); });
    m_parts.vocabulary.setTarget(target);
    if (fillVocabularyLists()) {
        prepareVocabulary();
        m_parts.buttons->editWords()->setEnabled(true);
    } else {
        m_parts.window.setLoadFailed();
        m_parts.state.requestExit();
        data.setDatabaseName(QString());
    }
}

bool DictionaryController::openFile(const QString& key, const QString& path)
{
    DataControl& data = m_parts.data;
    MessageBoxes& messages = m_parts.services.messages;
    // The look of the dictionary being left stays with it.
    Q_EMIT dictionaryClosing();
    // The old dictionary is closed before the new one is created or opened.
    data.close();
    std::optional<EngineError> failure;
    if (key == QLatin1String("New")) {
        failure = VocabularyRules::createDictionary(data, path);
    } else {
        // An empty record source lets refresh open the file without opening any table.
        data.setRecordSource(QString());
        data.setDatabaseName(path);
        try {
            data.refresh();
        } catch (const EngineError& e) {
            // A new name typed in Open makes a new dictionary.
            if (e.number() == EngineError::FileNotFound)
                failure = VocabularyRules::createDictionary(data, path);
        }
    }
    if (failure) {
        messages.show(failure->text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                      QStringLiteral("CreateDictionary"));
        // After a failed creation, data is refreshed with whatever it now names; errors there are
        // skipped.
        skipOnError([&data] { data.refresh(); });
        return false;
    }
    return true;
}

void DictionaryController::newOrOpen(const QString& key, const QString& given)
{
    DataControl& data = m_parts.data;
    Q_EMIT openingStarted();
    // These are kept so that reopenPrevious can return to them after an unusable choice.
    const QString oldDatabase = data.databaseName();
    const QString oldSource = data.recordSource();
    const QString oldTarget = m_parts.vocabulary.target();
    const QString oldName = m_parts.state.databaseName();
    bool retry = false;
    // Window updates stay frozen for the whole loop, dialogs included.
    UpdatesGuard frozen(&m_parts.window);
    // A given path serves only the first pass; later passes ask through the dialog.
    QString next = given;
    for (;;) {
        QString path = next.isEmpty() ? askForFile(key, oldDatabase) : next;
        next.clear();
        // The dialog shows a name that is not valid UTF-8 as another one:
        // the file it stands for is found and reached through its stand-in.
        if (key != QLatin1String("New")) {
            const ByteNames::Chosen chosen = ByteNames::chosen(path);
            if (chosen.ambiguous) {
                m_parts.services.messages.show(
                    m_parts.text(TextId::NamesLookAlike).arg(QDir::toNativeSeparators(path)),
                    MessageBoxes::Icon::Warning, MessageBoxes::Buttons::Ok);
                // On ambiguous names the user is warned and asked again, since next is now empty.
                continue;
            }
            path = chosen.path;
        }
        // A word list chosen in Open is imported into a new dictionary,
        // which then opens on the imported words; declined or failed, it is
        // as if cancelled.
        QString firstVocabulary;
        // Only in Open, and only for existing files recognised as word lists.
        if (key != QLatin1String("New") && WordLists::isWordList(path) &&
            QFileInfo(path).isFile()) {
            const ImportController::Imported imported = m_import->importIntoNewDictionary(path);
            path = imported.path;
            firstVocabulary = imported.vocabulary;
        }
        // An empty path means the dialog was cancelled, there are no file dialogs, or an import
        // was declined or failed. After an unusable choice the previous dictionary is reopened; if
        // nothing was ever listed, loading fails; otherwise the open dictionary stays.
        if (path.isEmpty()) {
            if (retry) {
                reopenPrevious(oldDatabase, oldSource, oldTarget, oldName);
            } else if (m_parts.toolbars->vocabularyList()->count() == 0) {
                m_parts.window.setLoadFailed();
                m_parts.state.requestExit();
                data.setDatabaseName(QString());
            }
            return;
        }
        // Opened and Failed end the loop. Unusable marks a retry and asks again. NotConfirmed asks
        // again without marking a retry.
        switch (openChosen(key, path, firstVocabulary)) {
        case Opening::Opened:
        case Opening::Failed:
            return;
        case Opening::Unusable:
            retry = true;
            break;
        case Opening::NotConfirmed:
            break;
        }
    }
}

QString DictionaryController::askForFile(const QString& key, const QString& current)
{
    FileDialogs* files = m_parts.services.files;
    // No FileDialogs yields an empty path, which newOrOpen treats as a cancel.
    if (!files)
        return QString();
    return key == QLatin1String("New")
               ? files->getSaveFileName(&m_parts.window, current)
               : files->getOpenFileName(&m_parts.window, current,
                                        m_parts.text(TextId::WordListFilter));
}

DictionaryController::Opening
DictionaryController::openChosen(const QString& key, const QString& path, const QString& vocabulary)
{
    DataControl& data = m_parts.data;
    // Qt's Open dialog has no create prompt: ask before a typed new name
    // becomes a dictionary; No shows the dialog again.
    if (key != QLatin1String("New") && !QFileInfo::exists(path) &&
        m_parts.services.messages.show(path + QStringLiteral("\r\n") +
                                           m_parts.text(TextId::CreateDictionaryQuestion),
                                       MessageBoxes::Icon::Question,
                                       MessageBoxes::Buttons::YesNo) != MessageBoxes::Answer::Yes)
        return Opening::NotConfirmed;
    if (!openFile(key, path))
        return Opening::Failed;
    // A newly opened dictionary starts with Learned as its target. Add and Delete stay off until a
    // name is typed.
    m_parts.vocabulary.setTarget(VocabularyRules::Learned);
    m_parts.panel->addVocabulary()->setEnabled(false);
    m_parts.panel->deleteVocabulary()->setEnabled(false);
    bool opened = false;
    // The tables are tried in order: the imported vocabulary first, then General, then Learned. An
    // import named General or Learned is not added twice.
    QStringList tables{VocabularyRules::General, VocabularyRules::Learned};
    if (!vocabulary.isEmpty() && !tables.contains(vocabulary))
        tables.prepend(vocabulary);
    for (const QString& table : std::as_const(tables)) {
        setCurrentVocabulary(table);
        try {
            VocabularyRules::openVocabulary(data, table);
            opened = true;
            break;
        } catch (const EngineError& e) {
            // Only a missing table moves on to the next name. Any other error counts as opened and
            // is only logged.
            if (e.number() != EngineError::TableNotFound) {
                qCInfo(lcWindow) << "opening skipped:" << e.text();
                opened = true;
                break;
            }
        }
    }
    // No table found, or no vocabulary listed, makes the choice Unusable, so newOrOpen asks again
    // and may fall back to the previous dictionary.
    if (!opened)
        return Opening::Unusable;
    // The database name is stored only after a vocabulary has opened.
    m_parts.state.setDatabaseName(path);
    if (!fillVocabularyLists())
        return Opening::Unusable;
    Q_EMIT dictionaryListed();
    prepareVocabulary();
    m_parts.buttons->editWords()->setEnabled(true);
    Q_EMIT dictionaryOpened();
    return Opening::Opened;
}
