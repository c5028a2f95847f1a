/*
 * Moves the vocabulary's record set to the next test word and decides which side is asked.
 * chooseWord either draws from the test set's pool (RandomOrder set) or steps through the records
 * in order; chooseByMemory leaves the choice to the memory order. m_lastWordId is written both by
 * random draws and by memory choices, so a random draw that follows a memory choice still avoids
 * that word. Engine errors in any step are logged and skipped, which leaves the record where it
 * was.
 */
#include "testing/WordChoice.h"

#include "core/RandomSource.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "testing/TestSet.h"
#include "testing/TestingLog.h"

#include <algorithm>

WordChoice::WordChoice(RandomSource& random) : m_random(random) {}

int WordChoice::draw(int count)
{
    // Scales next() by count and clamps, so a product that reaches count still gives the last
    // index: with count 3, 0.999 gives 2, and 1.0 (3) is clamped to 2.
    return std::clamp(int(m_random.next() * count), 0, count - 1);
}

void WordChoice::chooseWord(Recordset& vocabulary, TestSet& testSet, const SettingsRecord& settings,
                            qint32 recordCount)
{
    if (settings.RandomOrder != 0)
        chooseAtRandom(vocabulary, testSet, recordCount);
    else
        choseInOrder(vocabulary, settings.WhichWords);
}

void WordChoice::chooseAtRandom(Recordset& vocabulary, TestSet& testSet, qint32 recordCount)
{
    const int k = testSet.poolCount();
    if (k > 0) {
        try {
            int index = draw(k);
            qint32 wordId = testSet.poolIdAt(index);
            // Runs only while the pool has two or more ids. After MaxRedraws draws the index steps
            // forward instead, e.g. with k = 3 a stuck index 1 moves to 2.
            for (int redraw = 0; k > 1 && wordId == m_lastWordId; ++redraw) {
                index = redraw < MaxRedraws ? draw(k) : (index + 1) % k;
                wordId = testSet.poolIdAt(index);
            }
            m_lastWordId = wordId;
            // The word leaves the pool and m_lastWordId is set before findId, so a failing findId
            // still counts as a draw.
            testSet.removeFromPool(index);
            vocabulary.findId(m_lastWordId);
        } catch (const EngineError& e) {
            logSkippedStep(e.text());
        }
    }
    // k is the pool size before the draw: 1 means the draw just emptied it, 0 means it was empty
    // already. A zero recordCount keeps an empty vocabulary from being refilled.
    if (k < 2 && recordCount > 0) {
        try {
            testSet.refillPool();
        } catch (const EngineError& e) {
            logSkippedStep(e.text());
        }
    }
}

void WordChoice::choseInOrder(Recordset& vocabulary, qint16 whichWords)
{
    try {
        // Scans for a marked record after the current one and wraps to the first when none
        // follows. A WhichWords other than 0, 1 or 2 leaves the record where it is.
        if (whichWords == 1 || whichWords == 2) {
            vocabulary.findMarked(Recordset::Scan::Next);
            if (vocabulary.noMatch())
                vocabulary.findMarked(Recordset::Scan::First);
        } else if (whichWords == 0) {
            const int count = vocabulary.recordCount();
            if (count == 0)
                return;
            const int position = vocabulary.absolutePosition();
            // From the last record (position count - 1) this wraps to position 0.
            vocabulary.setAbsolutePosition(position + 1 >= count ? 0 : position + 1);
        }
    } catch (const EngineError& e) {
        logSkippedStep(e.text());
    }
}

std::optional<qint64> WordChoice::chooseByMemory(Database& dictionary, Recordset& vocabulary,
                                                 const TestSet& testSet,
                                                 const SettingsRecord& settings, qint64 now)
{
    try {
        std::optional<QList<qint64>> candidates;
        // With WhichWords 0 candidates stays empty, which lets pick choose among all words.
        // Otherwise the qint32 ids are widened to the qint64 ids pick takes.
        if (settings.WhichWords != 0) {
            const QList<qint32> set = testSet.ids(QStringLiteral("TestWords"));
            candidates = QList<qint64>(set.cbegin(), set.cend());
        }
        // DesiredRetention is kept in percent: 90 becomes 0.9.
        m_memory.setDesiredRetention(settings.DesiredRetention / 100.0);
        if (const std::optional<qint64> id =
                m_memory.pick(dictionary, vocabulary.name(), candidates, now)) {
            // Narrowed to qint32 and stored so that a later random draw avoids this word too.
            m_lastWordId = qint32(*id);
            vocabulary.findId(*id);
            return id;
        }
    } catch (const EngineError& e) {
        logSkippedStep(e.text());
    }
    return std::nullopt;
}

std::optional<bool> WordChoice::chooseSide(qint32 testWords, qint32 recordCount)
{
    if (recordCount == 0)
        return std::nullopt;
    // Bits 1 and 2 both set (e.g. 3) flip a coin; bit 2 alone gives true; bit 1 alone or neither
    // gives false.
    if ((testWords & 3) == 3)
        return draw(2) != 0;
    return (testWords & 2) != 0;
}
