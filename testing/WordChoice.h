#pragma once

#include "core/AppSettings.h"
#include "testing/LearningMemory.h"

#include <optional>

class Database;
class RandomSource;
class Recordset;
class TestSet;

// The choice of the next test word and of the side asked.
class WordChoice
{
public:
    explicit WordChoice(RandomSource& random);

    // chooseWord without chooseSide: moves the vocabulary's record set (the
    // data control's, so the window follows) to the next word. At random
    // (RandomOrder non-zero): drawn from the pool of `testSet`, never the
    // word drawn last while the pool holds two or more; the pool is refilled
    // after the draw that empties it. In order: the next ticked word
    // (WhichWords 1, 2) or the next word (WhichWords 0), wrapping around.
    // Failing steps are skipped.
    void chooseWord(Recordset& vocabulary, TestSet& testSet, const SettingsRecord& settings,
                    qint32 recordCount);

    // By memory (MemoryOrder set): moves the vocabulary's record set to the
    // word MemoryOrder::pick chooses among the test set's words (among all
    // words when WhichWords is 0) at `now`, by DesiredRetention. A failing
    // step is skipped and the record stays. Returns the word chosen.
    std::optional<qint64> chooseByMemory(Database& dictionary, Recordset& vocabulary,
                                         const TestSet& testSet, const SettingsRecord& settings,
                                         qint64 now);
    // The memory order's state: the words answered wrong waiting to come back.
    MemoryOrder& memoryOrder() { return m_memory; }

    // chooseSide: fOriginal, whether `original` is shown (the
    // translation typed), by the TestWords bits; even odds when both are
    // set. Nothing when the vocabulary is empty.
    std::optional<bool> chooseSide(qint32 testWords, qint32 recordCount);

    // The id drawn last; -1 before the first draw. Kept across vocabularies.
    qint32 lastWordId() const { return m_lastWordId; }

private:
    // A draw equal to the last word is repeated; after this many the next
    // index is taken, so that a stuck generator cannot hang the window.
    static constexpr int MaxRedraws = 64;

    void chooseAtRandom(Recordset& vocabulary, TestSet& testSet, qint32 recordCount);
    static void choseInOrder(Recordset& vocabulary, qint16 whichWords);
    int draw(int count);

    RandomSource& m_random;
    qint32 m_lastWordId = -1;
    MemoryOrder m_memory;
};
