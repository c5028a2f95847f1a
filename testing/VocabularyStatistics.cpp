#include "testing/VocabularyStatistics.h"

#include "store/Connection.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr qint64 NoDay = std::numeric_limits<qint64>::max();

qint64 dayNumber(qint64 ms, int offsetSeconds)
{
    const qint64 local = ms + qint64(offsetSeconds) * 1000;
    return qint64(std::floor(double(local) / MemoryModel::DayMs));
}

// What one word's answers (both sides) add up to.
struct WordTally
{
    qint64 wordId = -1;
    QString original;
    int answers = 0;
    int lapses = 0;
    qint64 lastDay = NoDay;
    qint64 learnedDay = NoDay;
    qint64 dueAt = std::numeric_limits<qint64>::max();
};

} // namespace

VocabularyStatistics VocabularyStatistics::compute(Database& db, const QString& vocabulary,
                                                   qint64 now, int utcOffsetSeconds,
                                                   double retention, int learnedStreak)
{
    VocabularyStatistics stats;
    Connection& c = db.connection();
    const QString table = Schema::requireTable(c, vocabulary);
    {
        SqlStatement count =
            c.prepare(QStringLiteral("SELECT count(*) FROM ") + Connection::quote(table));
        count.step();
        stats.m_words = count.int64(0);
    }
    const qint64 today = dayNumber(now, utcOffsetSeconds);
    const QDate epoch(1970, 1, 1);
    const QDate todayDate = epoch.addDays(today);
    const qint64 weekStart = today - (todayDate.dayOfWeek() - 1);
    const qint64 firstDay = today - (HistoryDays - 1);
    stats.m_days.resize(HistoryDays);
    for (int i = 0; i < HistoryDays; ++i)
        stats.m_days[i].day = epoch.addDays(firstDay + i);
    stats.m_dueByDay = QList<qint64>(ForecastDays, 0);
    std::vector<qint64> learnedPerDay(HistoryDays, 0);
    qint64 learnedBefore = 0;
    std::vector<HardWord> hard;

    // The memory kept beside the history says when each word falls due;
    // the answers themselves are only counted.
    const QList<AnswerHistory::Entry> memories = AnswerHistory(db).memories(table);
    qsizetype nextMemory = 0;
    WordTally word;
    AnswerSide side = AnswerSide::Original;
    int streak = 0;

    const auto closeWord = [&] {
        if (word.wordId < 0)
            return;
        while (nextMemory < memories.size() && memories[nextMemory].wordId < word.wordId)
            ++nextMemory;
        for (; nextMemory < memories.size() && memories[nextMemory].wordId == word.wordId;
             ++nextMemory)
            word.dueAt =
                std::min(word.dueAt, MemoryModel::dueAt(memories[nextMemory].memory, retention));
        ++stats.m_answeredWords;
        if (word.lastDay == today)
            ++stats.m_answeredToday;
        if (word.lastDay >= weekStart && word.lastDay <= today)
            ++stats.m_answeredThisWeek;
        if (word.learnedDay != NoDay) {
            ++stats.m_learned;
            if (word.learnedDay < firstDay)
                ++learnedBefore;
            else if (word.learnedDay <= today)
                ++learnedPerDay[size_t(word.learnedDay - firstDay)];
        }
        if (word.dueAt != std::numeric_limits<qint64>::max()) {
            const qint64 due = std::max<qint64>(0, dayNumber(word.dueAt, utcOffsetSeconds) - today);
            if (due < ForecastDays)
                ++stats.m_dueByDay[due];
        }
        if (word.lapses > 0)
            hard.push_back({word.wordId, word.original, word.lapses, word.answers});
        word = WordTally();
    };

    stats.m_skipped =
        AnswerHistory(db).readAnswers(table, now, false, [&](const Answer& answer, const QString&) {
            if (answer.wordId != word.wordId) {
                closeWord();
                word.wordId = answer.wordId;
                streak = 0;
            } else if (answer.side != side) {
                streak = 0;
            }
            side = answer.side;
            const qint64 day = dayNumber(answer.answeredAt, utcOffsetSeconds);
            const bool right = answer.result == AnswerResult::Right;
            ++stats.m_answers;
            ++word.answers;
            if (right) {
                ++stats.m_right;
                ++streak;
            } else {
                ++word.lapses;
                streak = 0;
            }
            word.lastDay = word.lastDay == NoDay ? day : std::max(word.lastDay, day);
            if (streak >= learnedStreak)
                word.learnedDay = std::min(word.learnedDay, day);
            if (day >= firstDay && day <= today) {
                Day& d = stats.m_days[day - firstDay];
                if (right)
                    ++d.right;
                else
                    ++d.wrong;
            }
        });
    closeWord();

    qint64 learned = learnedBefore;
    for (int i = 0; i < HistoryDays; ++i) {
        learned += learnedPerDay[size_t(i)];
        stats.m_days[i].learned = int(learned);
    }
    const auto harder = [](const HardWord& a, const HardWord& b) {
        if (a.lapses != b.lapses)
            return a.lapses > b.lapses;
        if (a.answers != b.answers)
            return a.answers < b.answers;
        return a.wordId < b.wordId;
    };
    const size_t shown = std::min<size_t>(HardestCount, hard.size());
    std::partial_sort(hard.begin(), hard.begin() + qsizetype(shown), hard.end(), harder);
    stats.m_hardest = QList<HardWord>(hard.begin(), hard.begin() + qsizetype(shown));
    // Only the words shown need their text.
    const QString textOf = QStringLiteral("SELECT \"original\" FROM ") + Connection::quote(table) +
                           QStringLiteral(" WHERE rowid = ?1");
    for (HardWord& w : stats.m_hardest) {
        SqlStatement text = c.prepare(textOf);
        text.bindInt64(1, w.wordId);
        if (text.step())
            w.original = text.text(0);
    }
    return stats;
}
