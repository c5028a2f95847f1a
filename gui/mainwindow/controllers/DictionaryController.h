#pragma once

#include <QObject>

#include <memory>
#include <vector>

class BoundField;
class ImportController;
struct WindowParts;

// Opening dictionaries and vocabularies: at start-up (with its recovery
// from a missing file or vocabulary), through New and Open with their retry
// loop, listing the vocabularies, and preparing an opened vocabulary. Binds
// the word fields and `chkTest` to the current record.
class DictionaryController : public QObject
{
    Q_OBJECT
public:
    explicit DictionaryController(WindowParts& parts);
    ~DictionaryController() override;

    // False when start-up is to be left.
    bool openAtStartup();
    // Fills both vocabulary lists from the open dictionary; false when it
    // has no vocabulary.
    bool fillVocabularyLists();
    // Counts the words of the vocabulary just opened, rebuilds the test set
    // and sets the tools.
    void prepareVocabulary();
    // Opens TableName as the record source and prepares it.
    void openCurrentVocabulary();
    void setCurrentVocabulary(const QString& table);
    // The toolbar's New and Open: asks for a file until one opens or the
    // user gives up, then restores what was open.
    void newOrOpen(const QString& key);

private:
    // The word count and the test set of the vocabulary just opened; true
    // when the test set is empty.
    bool countWords();
    // Editing, moving and marking tools for the count, and testing back on
    // when there are words to ask.
    void enableWordTools(bool testSetEmpty);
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
    void upgradeOlderTable();
    void showVocabulary();
    void reopenPrevious(const QString& database, const QString& source, const QString& target,
                        const QString& name);
    bool openFile(const QString& key, const QString& path);
    QString askForFile(const QString& key, const QString& current);
    Opening openChosen(const QString& key, const QString& path);

    WindowParts& m_parts;
    std::vector<std::unique_ptr<BoundField>> m_bound;
    std::unique_ptr<ImportController> m_import;
};
