#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class BoundField;
class ImportController;
struct WindowParts;

// Opening dictionaries and vocabularies: at start-up (with its recovery
// from a missing file or vocabulary), through New and Open with their retry
// loop, listing the vocabularies, and preparing an opened vocabulary. Binds
// the word fields and `chkTest` to the current record.
//
// The start opens the dictionary before the window has views: the words are
// counted and the test set built for the popup cycle, and what the views show
// of it comes when they are built (presentAtStartup).
class DictionaryController : public QObject
{
    Q_OBJECT
public:
    explicit DictionaryController(WindowParts& parts);
    ~DictionaryController() override;

    // Binds the word fields and `chkTest` of the views just built.
    void attachViews();
    // Opens the dictionary and the vocabulary of the settings, counts the
    // words and builds the test set; needs no views. False when start-up is
    // to be left.
    bool openAtStartup();
    // The vocabulary opened at start-up shown in the views just built: the
    // lists, the dictionary's look, the tools.
    void presentAtStartup();
    // Fills both vocabulary lists from the open dictionary; false when it
    // has no vocabulary.
    bool fillVocabularyLists();
    // Counts the words of the vocabulary just opened, rebuilds the test set
    // and sets the tools.
    void prepareVocabulary();
    // Opens the current vocabulary as the record source and prepares it.
    void openCurrentVocabulary();
    void setCurrentVocabulary(const QString& table);
    // The toolbar's New and Open: asks for a file until one opens or the
    // user gives up, then restores what was open. A `given` file is tried
    // first, as if chosen.
    void newOrOpen(const QString& key, const QString& given = QString());

Q_SIGNALS:
    // Both vocabulary lists hold the open dictionary's vocabularies.
    void listsFilled();
    // The dictionary opened (at start-up or by New and Open) has its lists
    // filled: its look is to be shown.
    void dictionaryListed();
    // New or Open opened a dictionary and prepared its vocabulary.
    void dictionaryOpened();
    // New or Open begins (a running slide show ends).
    void openingStarted();
    // The open dictionary is about to close: its look is to be kept.
    void dictionaryClosing();
    // A vocabulary was counted and its tools set.
    void vocabularyPrepared();
    // The vocabulary is shown in the test view, `empty` or with words.
    void vocabularyShown(bool empty);
    // The fields to show: both sides.
    void sidesRequested(bool original, bool translation);
    // The current record may be another one.
    void currentRecordChanged();
    // The vocabulary's words allow moving them, or not (none left).
    void movingAllowed(bool allowed);
    // Moving is allowed where possible.
    void movingReconsidered();
    // Another vocabulary opened while a word was edited or added: the edit
    // ends unsaved.
    void editInterrupted();

private:
    // The word count and the test set of the vocabulary just opened; true
    // when the test set is empty.
    bool countWords();
    // Testing back on when there are words to ask.
    void enableTesting(bool testSetEmpty);
    // Testing off for a vocabulary without words.
    void disableTestingWhenEmpty();
    // The record counter, the tools, the fields and the focus for the
    // vocabulary just counted.
    void presentVocabulary(bool wasEditing);
    // Editing, moving and marking tools for the count.
    void enableWordTools();
    // The focus after a vocabulary opened; an edit or a new word in the
    // editing view is cancelled.
    void settleFocus(bool wasEditing);
    enum class Step
    {
        Again,
        Next,
        Leave
    };
    // What became of a file chosen in New or Open.
    enum class Opening
    {
        Opened,
        Failed,
        Unusable,
        NotConfirmed
    };
    Step recover(int number, const QString& description, int& missingTableTries);
    // The open dictionary's vocabularies; none when it cannot tell (logged).
    QStringList vocabularyNames() const;
    void upgradeOlderTable();
    void showVocabulary();
    void reopenPrevious(const QString& database, const QString& source, const QString& target,
                        const QString& name);
    bool openFile(const QString& key, const QString& path);
    QString askForFile(const QString& key, const QString& current);
    // Opens on `vocabulary` when given and there, else on General.
    Opening openChosen(const QString& key, const QString& path,
                       const QString& vocabulary = QString());

    WindowParts& m_parts;
    std::vector<std::unique_ptr<BoundField>> m_bound;
    std::unique_ptr<ImportController> m_import;
    bool m_openedAtStartup = false;
};
