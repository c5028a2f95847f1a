#include "testing/TestSet.h"

#include "testing/TestingLog.h"

#include "core/RandomSource.h"
#include "store/Connection.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/Statements.h"

#include <QLoggingCategory>
#include <QSignalBlocker>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

namespace {

// A draw from an unbuilt RestWords tries this many random ids before the
// list is read: ids left by deletions or taken by marks are passed over.
constexpr int MaxProbes = 256;
// An unbuilt RestWords over this few ids is read at once: cheap, and its
// count then tells the shortfall.
constexpr qint64 SmallRest = 4096;

const QString TestWords = QStringLiteral("TestWords");
const QString RestWords = QStringLiteral("RestWords");
const QString Words = QStringLiteral("Words");
const QString Id = QStringLiteral("id");

// Runs one step; an engine failure skips it and the caller goes on.
// A step that may fail on one table: the set goes on without it, and the
// failure is logged with the place of the call.
template <typename Step>
void skipOnFailure(Step&& step, const std::source_location where = std::source_location::current())
{
    try {
        step();
    } catch (const EngineError& e) {
        logSkippedStep(e.text(), where);
    }
}

Database& required(Database* database)
{
    if (!database)
        throw EngineError(EngineError::ObjectClosed,
                          QStringLiteral("Object invalid or no longer set."));
    return *database;
}

int countOf(const Recordset* recordset)
{
    try {
        return recordset ? recordset->recordCount() : 0;
    } catch (const EngineError& e) {
        logSkippedStep(e.text());
        return 0;
    }
}

} // namespace

TestSet::Counting TestSet::Counting::of(const SettingsRecord& settings)
{
    return {settings.WhichWords, settings.WordsCount};
}

void TestSet::Counting::applyTo(SettingsRecord& settings) const
{
    settings.WhichWords = whichWords;
    settings.WordsCount = wordsCount;
}

TestSet::TestSet(RandomSource& random) : m_random(random) {}

TestSet::~TestSet()
{
    close();
}

void TestSet::close()
{
    finishClearing();
    m_words.reset();
    m_testWords.reset();
    m_store.reset();
    m_hasRest = false;
    m_restBuilt = false;
    m_rest.clear();
    m_restSource.clear();
    m_restVocabulary.clear();
    m_restTaken.clear();
    m_restAdded.clear();
}

int TestSet::draw(int count)
{
    return std::clamp(int(m_random.next() * count), 0, count - 1);
}

Recordset* TestSet::table(const QString& name) const
{
    if (name == TestWords)
        return m_testWords.get();
    if (name == Words)
        return m_words.get();
    return nullptr;
}

void TestSet::openTable(std::unique_ptr<Recordset>& recordset, const QString& name)
{
    recordset = required(m_store.get()).openRecordset(name);
    if (recordset->recordCount() > 0)
        recordset->moveLast();
}

void TestSet::append(Recordset& recordset, qint32 wordId)
{
    recordset.addNew();
    recordset.setValue(Id, wordId);
    recordset.update();
    recordset.moveLast();
}

bool TestSet::removeId(Recordset* recordset, qint32 wordId)
{
    if (!recordset || recordset->recordCount() == 0)
        return false;
    recordset->findId(wordId);
    if (recordset->noMatch())
        return false;
    recordset->deleteRecord();
    return true;
}

TestSet::Rebuilt TestSet::rebuild(DataControl& data, const SettingsRecord& settings,
                                  qint32 recordCount)
{
    Counting c = Counting::of(settings);
    close();
    skipOnFailure([&] { m_store = Database::createTemporary(); });
    const QString voc = data.recordSource();
    const auto selectInto = [&](Statements::IdFilter filter, const QString& newTable) {
        skipOnFailure([&] {
            Statements::selectIdsInto(required(data.database()), voc, filter,
                                      required(m_store.get()), newTable);
        });
    };

    if (c.whichWords == 1 || c.whichWords == 2) {
        if (c.whichWords != 2 || !drawFromMarked(data, c.wordsCount))
            selectInto(Statements::IdFilter::Marked, TestWords);
        startRest(data);
        skipOnFailure([&] { openTable(m_testWords, TestWords); });
        const qint32 n = countOf(m_testWords.get());
        if (c.whichWords == 2 && n < c.wordsCount) {
            qint32 needed = c.wordsCount < recordCount ? c.wordsCount - n : recordCount - n;
            const qint32 shortfall = moveWords(data, true, needed);
            c.wordsCount = qint16(std::max(0, c.wordsCount - shortfall));
        }
        if (c.whichWords == 2 && n > c.wordsCount) {
            qint32 surplus = n - c.wordsCount;
            if (surplus <= SmallRest || !keepOnlyDrawn(data, c.wordsCount))
                moveWords(data, false, surplus);
        }
    } else if (c.whichWords == 0) {
        selectInto(Statements::IdFilter::All, TestWords);
        skipOnFailure([&] { openTable(m_testWords, TestWords); });
    }

    skipOnFailure([&] {
        Database& store = required(m_store.get());
        Statements::selectIdsInto(store, TestWords, Statements::IdFilter::All, store, Words);
        openTable(m_words, Words);
    });
    return {hasNoTestWords(), c};
}

bool TestSet::keepOnlyDrawn(DataControl& data, qint32 keep)
{
    // A large surplus (a vocabulary whose words were all marked) is not
    // taken out word by word: the words to keep are drawn as uniformly as
    // the removals would leave them, every other mark goes in one statement,
    // and the test set is read again. The words unmarked join the unbuilt
    // RestWords through their marks in the file.
    Recordset* testWords = m_testWords.get();
    Database* dictionary = data.database();
    if (!testWords || !dictionary || !m_store || (m_hasRest && m_restBuilt))
        return false;
    const int count = countOf(testWords);
    std::vector<int> places(size_t(std::max(count, 0)));
    std::iota(places.begin(), places.end(), 0);
    std::vector<qint64> kept;
    try {
        for (int i = 0; i < keep && i < count; ++i) {
            std::swap(places[size_t(i)], places[size_t(i + draw(count - i))]);
            testWords->setAbsolutePosition(places[size_t(i)]);
            kept.push_back(testWords->value(Id).toLongLong());
        }
    } catch (const EngineError& e) {
        qCWarning(lcTesting) << "test set read word by word:" << e.number() << e.description();
        return false;
    }
    Recordset* vocabulary = data.recordset();
    std::optional<Recordset::Bookmark> current;
    skipOnFailure([&] {
        if (vocabulary && vocabulary->absolutePosition() >= 0)
            current = vocabulary->bookmark();
    });
    try {
        Statements::unmarkAllBut(*dictionary, data.recordSource(), kept);
    } catch (const EngineError& e) {
        qCWarning(lcTesting) << "marks cleared word by word:" << e.number() << e.description();
        return false;
    }
    m_testWords.reset();
    skipOnFailure([&] {
        m_store->deleteTableDef(TestWords);
        Statements::selectIdsInto(*dictionary, data.recordSource(), Statements::IdFilter::Marked,
                                  *m_store, TestWords);
        openTable(m_testWords, TestWords);
    });
    // Back to the shown record, which also shows its rewritten tick.
    if (current)
        skipOnFailure([&] { vocabulary->setBookmark(*current); });
    return true;
}

namespace {

// The ids one step of the clearing covers: a few milliseconds of work.
constexpr qint64 ClearingStep = 20000;

// Whether the clearing still has its dictionary and vocabulary open.
template <typename Clearing> bool reachable(const Clearing& clearing)
{
    return clearing.data && clearing.data->database() == clearing.dictionary &&
           clearing.data->recordSource() == clearing.vocabulary;
}

} // namespace

bool TestSet::drawFromMarked(DataControl& data, qint32 keep)
{
    Database* dictionary = data.database();
    if (!dictionary || !m_store || keep <= 0)
        return false;
    const QString vocabulary = data.recordSource();
    std::vector<qint64> marked;
    std::optional<std::pair<qint64, qint64>> range;
    try {
        marked = Statements::markedIds(*dictionary, vocabulary);
        if (qint64(marked.size()) - keep <= SmallRest)
            return false;
        range = Statements::idRange(*dictionary, vocabulary);
    } catch (const EngineError& e) {
        qCWarning(lcTesting) << "marked words read in the set:" << e.number() << e.description();
        return false;
    }
    if (!range)
        return false;
    // Uniform: each word kept is drawn from the marked ones not yet drawn.
    const int count = int(marked.size());
    std::vector<qint64> kept;
    for (int i = 0; i < keep && i < count; ++i) {
        std::swap(marked[size_t(i)], marked[size_t(i + draw(count - i))]);
        kept.push_back(marked[size_t(i)]);
    }
    try {
        Statements::selectListedIdsInto(*dictionary, vocabulary, kept, *m_store, TestWords);
    } catch (const EngineError& e) {
        qCWarning(lcTesting) << "marked words read in the set:" << e.number() << e.description();
        return false;
    }
    m_clearing = std::make_shared<Clearing>(
        Clearing{&data, dictionary, vocabulary, std::move(kept), range->first, range->second});
    const std::weak_ptr<Clearing> weak = m_clearing;
    dictionary->connection().setBeforeWrite([this, weak] {
        if (!weak.expired())
            finishClearing();
    });
    return true;
}

bool TestSet::clearSomeMarks()
{
    const std::shared_ptr<Clearing> clearing = m_clearing;
    if (!clearing)
        return false;
    if (!reachable(*clearing)) {
        qCWarning(lcTesting) << "marks left for the next rebuild: the vocabulary"
                             << clearing->vocabulary << "is no longer open";
        m_clearing.reset();
        return false;
    }
    Connection& connection = clearing->dictionary->connection();
    // The step's own write must not run the whole rest.
    connection.setBeforeWrite({});
    const qint64 last = std::min(clearing->lastId, clearing->nextId + ClearingStep - 1);
    try {
        Statements::unmarkAllBut(*clearing->dictionary, clearing->vocabulary, clearing->kept,
                                 clearing->nextId, last);
    } catch (const EngineError& e) {
        qCWarning(lcTesting) << "marks left for the next rebuild:" << e.number() << e.description();
        m_clearing.reset();
        return false;
    }
    clearing->nextId = last + 1;
    if (clearing->nextId <= clearing->lastId) {
        const std::weak_ptr<Clearing> weak = clearing;
        connection.setBeforeWrite([this, weak] {
            if (!weak.expired())
                finishClearing();
        });
        return true;
    }
    m_clearing.reset();
    return false;
}

void TestSet::finishClearing() const
{
    const std::shared_ptr<Clearing> clearing = std::exchange(m_clearing, nullptr);
    if (!clearing)
        return;
    if (!reachable(*clearing)) {
        qCWarning(lcTesting) << "marks left for the next rebuild: the vocabulary"
                             << clearing->vocabulary << "is no longer open";
        return;
    }
    clearing->dictionary->connection().setBeforeWrite({});
    try {
        Statements::unmarkAllBut(*clearing->dictionary, clearing->vocabulary, clearing->kept,
                                 clearing->nextId, clearing->lastId);
    } catch (const EngineError& e) {
        qCWarning(lcTesting) << "marks left for the next rebuild:" << e.number() << e.description();
    }
}

void TestSet::startRest(DataControl& data)
{
    m_hasRest = true;
    m_restSource = &data;
    m_restVocabulary = data.recordSource();
    try {
        const auto range = Statements::idRange(required(data.database()), m_restVocabulary);
        m_restBuilt = !range;
        if (range) {
            m_restFirstId = range->first;
            m_restLastId = range->second;
        }
    } catch (const EngineError& e) {
        qCWarning(lcTesting) << "RestWords left empty:" << e.number() << e.description();
        m_restBuilt = true;
    }
}

void TestSet::buildRest() const
{
    if (!m_hasRest || m_restBuilt)
        return;
    finishClearing();
    m_restBuilt = true;
    m_rest.clear();
    Database* dictionary = m_restSource ? m_restSource->database() : nullptr;
    if (dictionary && m_restSource->recordSource() == m_restVocabulary) {
        try {
            for (const qint64 id :
                 Statements::unmarkedIds(*dictionary, m_restVocabulary, m_restLastId)) {
                const qint32 wordId = qint32(id);
                if (!m_restTaken.count(wordId) &&
                    std::find(m_restAdded.begin(), m_restAdded.end(), wordId) == m_restAdded.end())
                    m_rest.push_back(wordId);
            }
        } catch (const EngineError& e) {
            qCWarning(lcTesting) << "RestWords holds only the words added since the rebuild:"
                                 << e.number() << e.description();
        }
    } else {
        qCWarning(lcTesting) << "RestWords holds only the words added since the rebuild: the "
                                "vocabulary"
                             << m_restVocabulary << "is no longer open";
    }
    m_rest.insert(m_rest.end(), m_restAdded.begin(), m_restAdded.end());
    m_restTaken.clear();
    m_restAdded.clear();
}

std::optional<qint32> TestSet::drawUnbuiltRest(Database& dictionary)
{
    // Uniform over the unbuilt list: a random place among the ids of the
    // range followed by the added ones; a place that holds no rest word is
    // drawn again.
    const qint64 span = m_restLastId - m_restFirstId + 1;
    const qint64 places = span + qint64(m_restAdded.size());
    for (int probe = 0; probe < MaxProbes && places > 0; ++probe) {
        const qint64 place =
            std::clamp(qint64(m_random.next() * double(places)), qint64(0), places - 1);
        if (place >= span) {
            const auto added = m_restAdded.begin() + (place - span);
            const qint32 wordId = *added;
            m_restAdded.erase(added);
            return wordId;
        }
        const qint32 wordId = qint32(m_restFirstId + place);
        if (m_restTaken.count(wordId) ||
            std::find(m_restAdded.begin(), m_restAdded.end(), wordId) != m_restAdded.end())
            continue;
        const std::optional<bool> marked = Statements::markOf(dictionary, m_restVocabulary, wordId);
        if (!marked || *marked)
            continue;
        m_restTaken.insert(wordId);
        return wordId;
    }
    return std::nullopt;
}

std::optional<qint32> TestSet::takeFromRest(DataControl& data)
{
    if (!m_hasRest)
        return std::nullopt;
    // The rest is told by the marks in the file.
    finishClearing();
    if (!m_restBuilt) {
        Database* dictionary = data.database();
        if (dictionary && data.recordSource() == m_restVocabulary) {
            if (const std::optional<qint32> wordId = drawUnbuiltRest(*dictionary))
                return wordId;
        }
        buildRest();
    }
    if (m_rest.empty())
        return std::nullopt;
    const auto at = m_rest.begin() + draw(int(m_rest.size()));
    const qint32 wordId = *at;
    m_rest.erase(at);
    return wordId;
}

std::optional<qint32> TestSet::takeFromTest()
{
    const int count = countOf(m_testWords.get());
    if (count == 0)
        return std::nullopt;
    m_testWords->setAbsolutePosition(draw(count));
    const qint32 wordId = m_testWords->value(Id).toInt();
    m_testWords->deleteRecord();
    return wordId;
}

qint32 TestSet::moveWords(DataControl& data, bool toTest, qint32& amount)
{
    if (toTest && !m_restBuilt &&
        m_restLastId - m_restFirstId + 1 + qint64(m_restAdded.size()) <= SmallRest)
        buildRest();
    // An unbuilt RestWords is counted only when a draw finds it empty.
    qint32 available = amount;
    if (!toTest)
        available = countOf(m_testWords.get());
    else if (!m_hasRest)
        available = 0;
    else if (m_restBuilt)
        available = qint32(m_rest.size());
    qint32 shortfall = 0;
    if (available < amount) {
        shortfall = amount - available;
        amount = available;
    }
    if (!m_testWords || !m_hasRest || amount <= 0)
        return shortfall;

    Recordset* vocabulary = data.recordset();
    std::optional<Recordset::Bookmark> current;
    skipOnFailure([&] {
        if (vocabulary && vocabulary->absolutePosition() >= 0)
            current = vocabulary->bookmark();
    });
    // One transaction for all the ticks: one write to the disk instead of
    // one per word, and a crash leaves all or none rewritten.
    Database* dictionary = data.database();
    bool inTransaction = false;
    skipOnFailure([&] {
        if (dictionary) {
            dictionary->beginTrans();
            inTransaction = true;
        }
    });
    {
        // The window must not follow these writes, and none of its edits is
        // written into a record passed over.
        const QSignalBlocker quiet(vocabulary);
        for (qint32 i = 0; i < amount; ++i) {
            const bool restWasBuilt = m_restBuilt;
            std::optional<qint32> wordId;
            skipOnFailure([&] { wordId = toTest ? takeFromRest(data) : takeFromTest(); });
            if (toTest && !restWasBuilt && m_restBuilt) {
                // The list was read: now its count tells what is missing.
                const qint32 left = amount - i - (wordId ? 1 : 0);
                const qint32 rest = qint32(m_rest.size());
                if (rest < left) {
                    shortfall += left - rest;
                    amount -= left - rest;
                }
            }
            if (!wordId)
                continue;
            if (toTest)
                skipOnFailure([&] { append(*m_testWords, *wordId); });
            else
                joinRest(*wordId);
            if (vocabulary)
                skipOnFailure([&] { vocabulary->writeMark(*wordId, toTest); });
        }
    }
    if (inTransaction) {
        try {
            dictionary->commitTrans();
        } catch (const EngineError& e) {
            logSkippedStep(e.text());
            skipOnFailure([&] { dictionary->rollback(); });
        }
    }
    // Back to the shown record, which also shows its rewritten tick.
    if (current)
        skipOnFailure([&] { vocabulary->setBookmark(*current); });
    return shortfall;
}

void TestSet::addNewWord(qint32 wordId)
{
    skipOnFailure([&] {
        if (m_words)
            append(*m_words, wordId);
    });
    skipOnFailure([&] {
        if (m_testWords)
            append(*m_testWords, wordId);
    });
}

bool TestSet::hasNoTestWords() const
{
    return countOf(m_testWords.get()) == 0;
}

void TestSet::leaveRest(qint32 wordId)
{
    // A ticked word left in RestWords could be drawn into the set a second
    // time by a top-up, and would then stay tested after its untick.
    if (!m_hasRest)
        return;
    if (m_restBuilt) {
        const auto it = std::find(m_rest.begin(), m_rest.end(), wordId);
        if (it != m_rest.end())
            m_rest.erase(it);
        return;
    }
    m_restTaken.insert(wordId);
    m_restAdded.erase(std::remove(m_restAdded.begin(), m_restAdded.end(), wordId),
                      m_restAdded.end());
}

void TestSet::joinRest(qint32 wordId)
{
    if (!m_hasRest)
        return;
    if (m_restBuilt) {
        m_rest.push_back(wordId);
        return;
    }
    m_restTaken.erase(wordId);
    if (std::find(m_restAdded.begin(), m_restAdded.end(), wordId) == m_restAdded.end())
        m_restAdded.push_back(wordId);
}

TestSet::Marking TestSet::markWord(qint32 wordId, bool ticked, quint8 valueBefore,
                                   const SettingsRecord& settings,
                                   const std::function<bool()>& askOnlyChosen)
{
    Counting c = Counting::of(settings);
    if (ticked == (valueBefore != 0))
        return {Mark::Unchanged, c};
    if (ticked) {
        if (c.wordsCount >= MaxWordsCount) {
            if (c.whichWords != 1) {
                if (!askOnlyChosen())
                    return {Mark::Refused, c};
                c.whichWords = 1;
            }
            addNewWord(wordId);
            leaveRest(wordId);
            return {Mark::Marked, c};
        }
        const bool wasEmpty = hasNoTestWords();
        addNewWord(wordId);
        leaveRest(wordId);
        if (c.whichWords == 2)
            ++c.wordsCount;
        return {wasEmpty ? Mark::TestingBack : Mark::Marked, c};
    }
    skipOnFailure([&] { removeId(m_testWords.get(), wordId); });
    skipOnFailure([&] { removeId(m_words.get(), wordId); });
    // Back among the rest, so that a later top-up may choose it again.
    joinRest(wordId);
    if (c.whichWords == 2 && c.wordsCount > 0)
        --c.wordsCount;
    return {hasNoTestWords() ? Mark::TestingOff : Mark::Unmarked, c};
}

TestSet::Counting TestSet::wordSaved(qint32 wordId, bool ticked, bool testField,
                                     const SettingsRecord& settings)
{
    Counting c = Counting::of(settings);
    if (c.whichWords == 0) {
        addNewWord(wordId);
        return c;
    }
    if (!ticked)
        return c;
    const auto toRest = [&] { joinRest(wordId); };
    if (!testField) {
        toRest();
    } else if (c.whichWords == 1 || countOf(m_testWords.get()) < c.wordsCount) {
        addNewWord(wordId);
    } else if (c.wordsCount == MaxWordsCount) {
        toRest();
    } else {
        ++c.wordsCount;
        addNewWord(wordId);
    }
    return c;
}

bool TestSet::wordDeleted(DataControl& data, qint32 wordId, const SettingsRecord& settings)
{
    bool wasTested = false;
    skipOnFailure([&] { wasTested = removeId(m_testWords.get(), wordId); });
    skipOnFailure([&] { removeId(m_words.get(), wordId); });
    if (settings.WhichWords == 2) {
        if (wasTested) {
            qint32 one = 1;
            moveWords(data, true, one);
        } else {
            // Never drawn into the set later.
            leaveRest(wordId);
        }
    }
    return hasNoTestWords();
}

int TestSet::poolCount() const
{
    return countOf(m_words.get());
}

Recordset& TestSet::pool()
{
    if (!m_words)
        throw EngineError(EngineError::TableNotFound, QStringLiteral("No pool of words."));
    return *m_words;
}

qint32 TestSet::poolIdAt(int index)
{
    pool().setAbsolutePosition(index);
    return pool().value(Id).toInt();
}

void TestSet::removeFromPool(int index)
{
    pool().setAbsolutePosition(index);
    pool().deleteRecord();
}

void TestSet::refillPool()
{
    Database& store = required(m_store.get());
    m_words.reset();
    skipOnFailure([&] { store.deleteTableDef(Words); });
    Statements::selectIdsInto(store, TestWords, Statements::IdFilter::All, store, Words);
    openTable(m_words, Words);
}

QList<qint32> TestSet::ids(const QString& name) const
{
    QList<qint32> result;
    if (name == RestWords) {
        buildRest();
        return QList<qint32>(m_rest.begin(), m_rest.end());
    }
    Recordset* recordset = table(name);
    for (int i = 0; i < countOf(recordset); ++i) {
        recordset->setAbsolutePosition(i);
        result.append(recordset->value(Id).toInt());
    }
    return result;
}
