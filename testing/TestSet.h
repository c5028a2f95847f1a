#pragma once

#include "core/AppSettings.h"
#include "store/DataControl.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class Database;
class RandomSource;
class Recordset;

// The test set of the current vocabulary: TestWords (the ids tested now)
// and Words (the ids not yet drawn in this random pass), kept in a temporary
// store that lives while the program runs, and RestWords (the vocabulary's
// other ids; only when WhichWords is 1 or 2). Every rebuild replaces them.
// RestWords is read from the vocabulary only when it is listed or a random
// draw cannot do without the list; until then a draw picks a random id and
// asks the vocabulary, so a rebuild touches only the words it marks. The
// rules read the caller's settings and return WhichWords and WordsCount as
// they leave them (Counting): a lowered WordsCount is what the options
// dialog then shows and what is written at exit.
class TestSet
{
public:
    static constexpr qint16 MaxWordsCount = 95;

    // What a change of chkTest did, for the window to follow.
    enum class Mark
    {
        Unchanged,   // the value did not change
        Refused,     // more than 95 words and the user kept count mode: untick the box
        Marked,      // the word joined the set
        TestingBack, // it joined an empty set: ChangeStatus(1), "Disable" and cmdCheck enabled
        Unmarked,    // the word left the set
        TestingOff,  // it left and the set is empty: switch testing off
    };

    // WhichWords and WordsCount as a rule of the set leaves them.
    struct Counting
    {
        qint16 whichWords = 2;
        qint16 wordsCount = 10;

        static Counting of(const SettingsRecord& settings);
        void applyTo(SettingsRecord& settings) const;
        bool operator==(const Counting&) const = default;
    };
    struct Rebuilt
    {
        bool noTestWords = false; // testing must be switched off
        Counting counting;
    };
    struct Marking
    {
        Mark mark = Mark::Unchanged;
        Counting counting;
    };

    explicit TestSet(RandomSource& random);
    ~TestSet();
    TestSet(const TestSet&) = delete;
    TestSet& operator=(const TestSet&) = delete;

    // rebuild: rebuilds the store from the data control's vocabulary
    // by WhichWords and WordsCount; in count mode tops up or trims the set
    // at random, rewriting the `test` fields, and may lower WordsCount to
    // what the vocabulary holds. Failing steps are skipped. Returns
    // hasNoTestWords() and the counting it leaves.
    Rebuilt rebuild(DataControl& data, const SettingsRecord& settings, qint32 recordCount);

    // Moves `amount` random ids from RestWords to TestWords (toTest) or back,
    // setting each word's `test` field to match; `amount` is lowered to the
    // number moved and the shortfall returned. The data control's current
    // record stays where it was.
    qint32 moveWords(DataControl& data, bool toTest, qint32& amount);
    // Appends the id to Words and TestWords (no check for an existing id).
    void addNewWord(qint32 wordId);
    // True when TestWords is empty (or missing): testing must be switched off.
    bool hasNoTestWords() const;

    // markWord: the box now reads `ticked`, valueBefore is the value
    // before the change. `askOnlyChosen` asks text 277 and returns Yes.
    // Answering Yes makes WhichWords 1; marking in count mode counts.
    Marking markWord(qint32 wordId, bool ticked, quint8 valueBefore, const SettingsRecord& settings,
                     const std::function<bool()>& askOnlyChosen);
    // A new record was saved: into the set or the rest by WhichWords and
    // WordsCount. `ticked` is chkTest, `testField` the saved `test` value.
    // A ticked word saved into a full count grows the count.
    Counting wordSaved(qint32 wordId, bool ticked, bool testField, const SettingsRecord& settings);
    // A record was deleted: its id leaves TestWords and Words; in count mode
    // one rest word takes its place. True when testing must be switched off.
    bool wordDeleted(DataControl& data, qint32 wordId, const SettingsRecord& settings);

    // The pool Words, for the random word choice.
    int poolCount() const;
    // The id at 0-based `index`; removing it ends its turn in this pass.
    qint32 poolIdAt(int index);
    void removeFromPool(int index);
    // A new pass: Words becomes a copy of TestWords.
    void refillPool();

    // The ids of a table in its order ("TestWords", "RestWords", "Words");
    // empty when the table does not exist. RestWords read from the vocabulary
    // comes in id order.
    QList<qint32> ids(const QString& table) const;
    // The store (null before the first rebuild).
    Database* store() const { return m_store.get(); }
    // At exit: the store is gone.
    void close();

    // In count mode a large surplus of marks (a vocabulary whose words were
    // all marked) is not cleared during the rebuild: the set holds the
    // words drawn at once, and the other marks are cleared afterwards in
    // steps, so that the program answers meanwhile. The program's next
    // write to the dictionary, a reading of the rest and close() first
    // clear what is left; a process killed in between leaves marks that
    // the next rebuild trims the same way.
    bool clearingMarks() const { return m_clearing != nullptr; }
    // Clears the marks of the next step of ids; false once none are left.
    // The shown record keeps the tick it was read with.
    bool clearSomeMarks();

private:
    Recordset* table(const QString& name) const;
    Recordset& pool();
    void openTable(std::unique_ptr<Recordset>& recordset, const QString& name);
    static void append(Recordset& recordset, qint32 wordId);
    static bool removeId(Recordset* recordset, qint32 wordId);
    void leaveRest(qint32 wordId);
    void joinRest(qint32 wordId);
    // Draws the `keep` words the test set keeps and clears every other
    // mark at once; false (nothing changed) when that cannot be done.
    bool keepOnlyDrawn(DataControl& data, qint32 keep);
    // Draws the `keep` words of a large surplus straight from the marked
    // ids into TestWords and leaves the other marks to clearSomeMarks();
    // false (nothing changed) when the surplus is small or that fails.
    bool drawFromMarked(DataControl& data, qint32 keep);
    // Clears the rest of the marks at once; the program's writes may follow.
    void finishClearing() const;
    void startRest(DataControl& data);
    void buildRest() const;
    std::optional<qint32> drawUnbuiltRest(Database& dictionary);
    std::optional<qint32> takeFromRest(DataControl& data);
    std::optional<qint32> takeFromTest();
    int draw(int count);

    RandomSource& m_random;
    std::unique_ptr<Database> m_store;
    std::unique_ptr<Recordset> m_testWords;
    std::unique_ptr<Recordset> m_words;

    // RestWords. Until built, it is the vocabulary's unmarked ids from
    // m_restFirstId to m_restLastId (the ids when the set was rebuilt) less
    // m_restTaken, plus m_restAdded.
    bool m_hasRest = false;
    mutable bool m_restBuilt = false;
    mutable std::vector<qint32> m_rest;
    QPointer<DataControl> m_restSource;
    QString m_restVocabulary;
    qint64 m_restFirstId = 1;
    qint64 m_restLastId = 0;
    mutable std::unordered_set<qint32> m_restTaken;
    mutable std::vector<qint32> m_restAdded;

    struct Clearing
    {
        QPointer<DataControl> data;
        Database* dictionary = nullptr;
        QString vocabulary;
        std::vector<qint64> kept;
        qint64 nextId = 0;
        qint64 lastId = 0;
    };
    // The marks still to clear; shared with the dictionary's before-write
    // work, which does nothing once this set has let it go.
    mutable std::shared_ptr<Clearing> m_clearing;
};
