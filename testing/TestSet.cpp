#include "testing/TestSet.h"

#include "core/RandomSource.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/Statements.h"

#include <QSignalBlocker>

#include <algorithm>
#include <optional>

namespace {

const QString TestWords = QStringLiteral("TestWords");
const QString RestWords = QStringLiteral("RestWords");
const QString Words = QStringLiteral("Words");
const QString Id = QStringLiteral("id");

// Runs one step; an engine failure skips it and the caller goes on.
template <typename Step> void skipOnFailure(Step&& step)
{
    try {
        step();
    } catch (const EngineError&) {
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
    } catch (const EngineError&) {
        return 0;
    }
}

} // namespace

TestSet::TestSet(RandomSource& random) : m_random(random) {}

TestSet::~TestSet()
{
    close();
}

void TestSet::close()
{
    m_mrsWords.reset();
    m_mrsRestWords.reset();
    m_mrsTestWords.reset();
    m_mdbWords.reset();
}

Recordset* TestSet::table(const QString& name) const
{
    if (name == TestWords)
        return m_mrsTestWords.get();
    if (name == RestWords)
        return m_mrsRestWords.get();
    if (name == Words)
        return m_mrsWords.get();
    return nullptr;
}

void TestSet::openTable(std::unique_ptr<Recordset>& recordset, const QString& name)
{
    recordset = required(m_mdbWords.get()).openRecordset(name);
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

bool TestSet::FillInArrays(DataControl& datDataBase, SettingsRecord& settings, qint32 mlRecNumber)
{
    close();
    skipOnFailure([&] { m_mdbWords = Database::createTemporary(); });
    const QString voc = datDataBase.recordSource();
    const auto selectInto = [&](Statements::IdFilter filter, const QString& newTable) {
        skipOnFailure([&] {
            Statements::selectIdsInto(required(datDataBase.database()), voc, filter,
                                      required(m_mdbWords.get()), newTable);
        });
    };

    if (settings.WhichWords == 1 || settings.WhichWords == 2) {
        selectInto(Statements::IdFilter::Marked, TestWords);
        selectInto(Statements::IdFilter::Unmarked, RestWords);
        skipOnFailure([&] { openTable(m_mrsTestWords, TestWords); });
        skipOnFailure([&] { openTable(m_mrsRestWords, RestWords); });
        const qint32 n = countOf(m_mrsTestWords.get());
        if (settings.WhichWords == 2 && n < settings.WordsCount) {
            qint32 needed =
                settings.WordsCount < mlRecNumber ? settings.WordsCount - n : mlRecNumber - n;
            const qint32 shortfall = MoveWords(datDataBase, true, needed);
            settings.WordsCount = qint16(std::max(0, settings.WordsCount - shortfall));
        }
        if (settings.WhichWords == 2 && n > settings.WordsCount) {
            qint32 surplus = n - settings.WordsCount;
            MoveWords(datDataBase, false, surplus);
        }
    } else if (settings.WhichWords == 0) {
        selectInto(Statements::IdFilter::All, TestWords);
        skipOnFailure([&] { openTable(m_mrsTestWords, TestWords); });
    }

    skipOnFailure([&] {
        Database& store = required(m_mdbWords.get());
        Statements::selectIdsInto(store, TestWords, Statements::IdFilter::All, store, Words);
        openTable(m_mrsWords, Words);
    });
    return DisableIfNoTestWords();
}

qint32 TestSet::MoveWords(DataControl& datDataBase, bool toTest, qint32& amount)
{
    Recordset* source = toTest ? m_mrsRestWords.get() : m_mrsTestWords.get();
    Recordset* target = toTest ? m_mrsTestWords.get() : m_mrsRestWords.get();
    const qint32 available = countOf(source);
    qint32 shortfall = 0;
    if (available < amount) {
        shortfall = amount - available;
        amount = available;
    }
    if (!source || !target || amount <= 0)
        return shortfall;

    Recordset* vocabulary = datDataBase.recordset();
    std::optional<Recordset::Bookmark> current;
    skipOnFailure([&] {
        if (vocabulary && vocabulary->absolutePosition() >= 0)
            current = vocabulary->bookmark();
    });
    // One transaction for all the ticks: one write to the disk instead of
    // one per word, and a crash leaves all or none rewritten.
    Database* dictionary = datDataBase.database();
    bool inTransaction = false;
    skipOnFailure([&] {
        if (dictionary) {
            dictionary->beginTrans();
            inTransaction = true;
        }
    });
    {
        // The window must not follow these moves: unbound from the data
        // control, no field shows a record the loop passes, and none of the
        // window's edits is written into one.
        const QSignalBlocker quiet(vocabulary);
        for (qint32 i = 0; i < amount; ++i)
            skipOnFailure([&] { moveOne(*source, *target, vocabulary, toTest); });
    }
    if (inTransaction) {
        try {
            dictionary->commitTrans();
        } catch (const EngineError&) {
            skipOnFailure([&] { dictionary->rollback(); });
        }
    }
    // Back to the shown record, which also shows its rewritten tick.
    if (current)
        skipOnFailure([&] { vocabulary->setBookmark(*current); });
    return shortfall;
}

void TestSet::moveOne(Recordset& source, Recordset& target, Recordset* vocabulary, bool toTest)
{
    const int count = source.recordCount();
    if (count == 0)
        return;
    source.setAbsolutePosition(std::clamp(int(m_random.next() * count), 0, count - 1));
    const qint32 wordId = source.value(Id).toInt();
    append(target, wordId);
    source.deleteRecord();
    if (!vocabulary)
        return;
    vocabulary->findId(wordId);
    if (vocabulary->noMatch())
        return;
    vocabulary->edit();
    vocabulary->setValue(QStringLiteral("test"), toTest);
    vocabulary->update();
}

void TestSet::AddNewWord(qint32 wordId)
{
    skipOnFailure([&] {
        if (m_mrsWords)
            append(*m_mrsWords, wordId);
    });
    skipOnFailure([&] {
        if (m_mrsTestWords)
            append(*m_mrsTestWords, wordId);
    });
}

bool TestSet::DisableIfNoTestWords() const
{
    return countOf(m_mrsTestWords.get()) == 0;
}

void TestSet::leaveRest(qint32 wordId)
{
    // A ticked word left in RestWords could be drawn into the set a second
    // time by a top-up, and would then stay tested after its untick.
    skipOnFailure([&] { removeId(m_mrsRestWords.get(), wordId); });
}

TestSet::Mark TestSet::chkTest_MouseUp(qint32 wordId, bool ticked, quint8 mbTestValue,
                                       SettingsRecord& settings,
                                       const std::function<bool()>& askOnlyChosen)
{
    if (ticked == (mbTestValue != 0))
        return Mark::Unchanged;
    if (ticked) {
        if (settings.WordsCount >= MaxWordsCount) {
            if (settings.WhichWords != 1) {
                if (!askOnlyChosen())
                    return Mark::Refused;
                settings.WhichWords = 1;
            }
            AddNewWord(wordId);
            leaveRest(wordId);
            return Mark::Marked;
        }
        const bool wasEmpty = DisableIfNoTestWords();
        AddNewWord(wordId);
        leaveRest(wordId);
        if (settings.WhichWords == 2)
            ++settings.WordsCount;
        return wasEmpty ? Mark::TestingBack : Mark::Marked;
    }
    skipOnFailure([&] { removeId(m_mrsTestWords.get(), wordId); });
    skipOnFailure([&] { removeId(m_mrsWords.get(), wordId); });
    // Back among the rest, so that a later top-up may choose it again.
    skipOnFailure([&] {
        if (m_mrsRestWords)
            append(*m_mrsRestWords, wordId);
    });
    if (settings.WhichWords == 2 && settings.WordsCount > 0)
        --settings.WordsCount;
    return DisableIfNoTestWords() ? Mark::TestingOff : Mark::Unmarked;
}

void TestSet::NewRecordSaved(qint32 wordId, bool ticked, bool testField, SettingsRecord& settings)
{
    if (settings.WhichWords == 0) {
        AddNewWord(wordId);
        return;
    }
    if (!ticked)
        return;
    const auto toRest = [&] {
        skipOnFailure([&] {
            if (m_mrsRestWords)
                append(*m_mrsRestWords, wordId);
        });
    };
    if (!testField) {
        toRest();
    } else if (settings.WhichWords == 1 || countOf(m_mrsTestWords.get()) < settings.WordsCount) {
        AddNewWord(wordId);
    } else if (settings.WordsCount == MaxWordsCount) {
        toRest();
    } else {
        ++settings.WordsCount;
        AddNewWord(wordId);
    }
}

bool TestSet::RecordDeleted(DataControl& datDataBase, qint32 wordId, const SettingsRecord& settings)
{
    bool wasTested = false;
    skipOnFailure([&] { wasTested = removeId(m_mrsTestWords.get(), wordId); });
    skipOnFailure([&] { removeId(m_mrsWords.get(), wordId); });
    if (settings.WhichWords == 2) {
        if (wasTested) {
            qint32 one = 1;
            MoveWords(datDataBase, true, one);
        } else {
            // Never drawn into the set later.
            skipOnFailure([&] { removeId(m_mrsRestWords.get(), wordId); });
        }
    }
    return DisableIfNoTestWords();
}

int TestSet::poolCount() const
{
    return countOf(m_mrsWords.get());
}

Recordset& TestSet::pool()
{
    if (!m_mrsWords)
        throw EngineError(EngineError::TableNotFound, QStringLiteral("No pool of words."));
    return *m_mrsWords;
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
    Database& store = required(m_mdbWords.get());
    m_mrsWords.reset();
    skipOnFailure([&] { store.deleteTableDef(Words); });
    Statements::selectIdsInto(store, TestWords, Statements::IdFilter::All, store, Words);
    openTable(m_mrsWords, Words);
}

QList<qint32> TestSet::ids(const QString& name) const
{
    QList<qint32> result;
    Recordset* recordset = table(name);
    for (int i = 0; i < countOf(recordset); ++i) {
        recordset->setAbsolutePosition(i);
        result.append(recordset->value(Id).toInt());
    }
    return result;
}
