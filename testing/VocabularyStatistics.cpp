#include "testing/VocabularyStatistics.h"

#include "store/AnswerSummary.h"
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

// The statistics of one vocabulary being added up, a word at a time.
class Tally
{
public:
    Tally(VocabularyStatistics::Data& stats, const QList<AnswerHistory::Entry>& memories,
          qint64 today, qint64 weekStart, qint64 firstDay, int offsetSeconds, double retention)
        : m_stats(stats), m_memories(memories), m_today(today), m_weekStart(weekStart),
          m_firstDay(firstDay), m_offset(offsetSeconds), m_retention(retention),
          m_learnedPerDay(VocabularyStatistics::HistoryDays, 0)
    {
    }

    qint64 day(qint64 ms) const { return dayNumber(ms, m_offset); }

    // Answers of one word (both sides) in word id order.
    WordTally& word(qint64 wordId)
    {
        if (wordId != m_word.wordId) {
            closeWord();
            m_word.wordId = wordId;
        }
        return m_word;
    }

    // One answer's place in the bars (`count` -1 takes a counted row back).
    void countDay(qint64 day, bool right, int count = 1)
    {
        if (day >= m_firstDay && day <= m_today) {
            VocabularyStatistics::Day& d = m_stats.days[size_t(day - m_firstDay)];
            (right ? d.right : d.wrong) += count;
        }
    }

    void closeWord()
    {
        WordTally& word = m_word;
        if (word.wordId < 0)
            return;
        while (m_nextMemory < m_memories.size() && m_memories[m_nextMemory].wordId < word.wordId)
            ++m_nextMemory;
        for (; m_nextMemory < m_memories.size() && m_memories[m_nextMemory].wordId == word.wordId;
             ++m_nextMemory)
            word.dueAt = std::min(word.dueAt,
                                  MemoryModel::dueAt(m_memories[m_nextMemory].memory, m_retention));
        ++m_stats.answeredWords;
        if (word.lastDay == m_today)
            ++m_stats.answeredToday;
        if (word.lastDay >= m_weekStart && word.lastDay <= m_today)
            ++m_stats.answeredThisWeek;
        if (word.learnedDay != NoDay) {
            ++m_stats.learned;
            if (word.learnedDay < m_firstDay)
                ++m_learnedBefore;
            else if (word.learnedDay <= m_today)
                ++m_learnedPerDay[size_t(word.learnedDay - m_firstDay)];
        }
        if (word.dueAt != std::numeric_limits<qint64>::max()) {
            const qint64 due = std::max<qint64>(0, day(word.dueAt) - m_today);
            if (due < VocabularyStatistics::ForecastDays)
                ++m_stats.dueByDay[due];
        }
        if (word.lapses > 0)
            m_hard.push_back({word.wordId, word.original, word.lapses, word.answers});
        word = WordTally();
    }

    // The learned line and the hardest words, once every word is closed.
    void finish()
    {
        closeWord();
        qint64 learned = m_learnedBefore;
        for (int i = 0; i < VocabularyStatistics::HistoryDays; ++i) {
            learned += m_learnedPerDay[size_t(i)];
            m_stats.days[i].learned = int(learned);
        }
        const auto harder = [](const VocabularyStatistics::HardWord& a,
                               const VocabularyStatistics::HardWord& b) {
            if (a.lapses != b.lapses)
                return a.lapses > b.lapses;
            if (a.answers != b.answers)
                return a.answers < b.answers;
            return a.wordId < b.wordId;
        };
        const size_t shown = std::min<size_t>(VocabularyStatistics::HardestCount, m_hard.size());
        std::partial_sort(m_hard.begin(), m_hard.begin() + qsizetype(shown), m_hard.end(), harder);
        m_stats.hardest = QList<VocabularyStatistics::HardWord>(m_hard.begin(),
                                                                m_hard.begin() + qsizetype(shown));
    }

private:
    VocabularyStatistics::Data& m_stats;
    const QList<AnswerHistory::Entry>& m_memories;
    qsizetype m_nextMemory = 0;
    const qint64 m_today;
    const qint64 m_weekStart;
    const qint64 m_firstDay;
    const int m_offset;
    const double m_retention;
    std::vector<qint64> m_learnedPerDay;
    qint64 m_learnedBefore = 0;
    std::vector<VocabularyStatistics::HardWord> m_hard;
    WordTally m_word;
};

// Every answer of the history, read one by one.
void walk(Database& db, const QString& table, qint64 now, int learnedStreak,
          VocabularyStatistics::Data& stats, Tally& tally)
{
    AnswerSide side = AnswerSide::Original;
    int streak = 0;
    qint64 wordId = -1;
    stats.skipped =
        AnswerHistory(db).readAnswers(table, now, false, [&](const Answer& answer, const QString&) {
            WordTally& word = tally.word(answer.wordId);
            if (answer.wordId != wordId || answer.side != side)
                streak = 0;
            wordId = answer.wordId;
            side = answer.side;
            const qint64 day = tally.day(answer.answeredAt);
            const bool right = answer.result == AnswerResult::Right;
            ++stats.answers;
            ++word.answers;
            if (right) {
                ++stats.right;
                ++streak;
            } else {
                ++word.lapses;
                streak = 0;
            }
            word.lastDay = word.lastDay == NoDay ? day : std::max(word.lastDay, day);
            if (streak >= learnedStreak)
                word.learnedDay = std::min(word.learnedDay, day);
            tally.countDay(day, right);
        });
}

// The same from the summaries kept beside the history: a row per word and
// side and a row per quarter hour. False, nothing counted, when they cannot
// give the same figures (none kept, rows in the future, an offset that is no
// whole number of quarter hours, a streak they do not keep).
bool fromSummaries(Connection& c, const QString& table, qint64 now, int offsetSeconds,
                   int learnedStreak, VocabularyStatistics::Data& stats, Tally& tally,
                   qint64 firstDay, qint64 today)
{
    if (offsetSeconds % (AnswerSummary::QuarterMs / 1000) != 0 || learnedStreak < 1 ||
        learnedStreak > AnswerSummary::MaxStreak ||
        AnswerSummary::state(c) != AnswerSummary::State::Current)
        return false;
    const AnswerSummary::VocabularyCounts counts = AnswerSummary::vocabularyCounts(c, table);
    if (counts.allMarked || counts.latestAt > now + AnswerHistory::ClockSlackMs)
        return false;
    stats.skipped.garbage = counts.garbage;
    // The quarter counts hold every row that looks like an answer: the rows
    // the statistics skip are taken back.
    const auto takeBack = [&](qint64 at, bool right) { tally.countDay(tally.day(at), right, -1); };
    AnswerSummary::readEntries(c, table, learnedStreak, [&](const AnswerSummary::Entry& e) {
        if (!e.wordExists) {
            stats.skipped.missingWord += e.rows;
            AnswerSummary::summarize(c, table, e.wordId,
                                     [&](qint64 at, bool right, bool) { takeBack(at, right); });
            return;
        }
        if (e.rows > e.answers) {
            stats.skipped.duplicate += e.rows - e.answers;
            AnswerSummary::summarize(c, table, e.wordId, [&](qint64 at, bool right, bool counted) {
                if (!counted)
                    takeBack(at, right);
            });
        }
        WordTally& word = tally.word(e.wordId);
        stats.answers += e.answers;
        stats.right += e.answers - e.lapses;
        word.answers += int(e.answers);
        word.lapses += int(e.lapses);
        const qint64 last = tally.day(e.lastAt);
        word.lastDay = word.lastDay == NoDay ? last : std::max(word.lastDay, last);
        if (e.learnedAt)
            word.learnedDay = std::min(word.learnedDay, tally.day(*e.learnedAt));
    });
    const qint64 offsetMs = qint64(offsetSeconds) * 1000;
    const qint64 from =
        (firstDay * qint64(MemoryModel::DayMs) - offsetMs) / AnswerSummary::QuarterMs;
    const qint64 to =
        ((today + 1) * qint64(MemoryModel::DayMs) - offsetMs) / AnswerSummary::QuarterMs;
    for (const AnswerSummary::Quarter& q : AnswerSummary::quarters(c, table, from - 1, to + 1)) {
        const qint64 day = tally.day(q.quarter * AnswerSummary::QuarterMs);
        tally.countDay(day, true, int(q.right));
        tally.countDay(day, false, int(q.wrong));
    }
    AnswerHistory::logSkipped(stats.skipped);
    return true;
}

} // namespace

VocabularyStatistics VocabularyStatistics::compute(Database& db, const QString& vocabulary,
                                                   qint64 now, int utcOffsetSeconds,
                                                   double retention, int learnedStreak)
{
    VocabularyStatistics result;
    Data& stats = result.m_data;
    Connection& c = db.connection();
    // One snapshot: the tables read agree even while another tool writes.
    const Transaction snapshot(c);
    const QString table = Schema::requireTable(c, vocabulary);
    {
        SqlStatement count =
            c.prepare(QStringLiteral("SELECT count(*) FROM ") + Connection::quote(table));
        count.step();
        stats.words = count.int64(0);
    }
    const qint64 today = dayNumber(now, utcOffsetSeconds);
    const QDate epoch(1970, 1, 1);
    const QDate todayDate = epoch.addDays(today);
    const qint64 weekStart = today - (todayDate.dayOfWeek() - 1);
    const qint64 firstDay = today - (HistoryDays - 1);
    stats.days.resize(HistoryDays);
    for (int i = 0; i < HistoryDays; ++i)
        stats.days[i].day = epoch.addDays(firstDay + i);
    stats.dueByDay = QList<qint64>(ForecastDays, 0);

    // The memory kept beside the history says when each word falls due;
    // the answers themselves are only counted.
    const QList<AnswerHistory::Entry> memories = AnswerHistory(db).dueMemories(table);
    {
        Tally tally(stats, memories, today, weekStart, firstDay, utcOffsetSeconds, retention);
        if (!fromSummaries(c, table, now, utcOffsetSeconds, learnedStreak, stats, tally, firstDay,
                           today))
            walk(db, table, now, learnedStreak, stats, tally);
        tally.finish();
    }
    // Only the words shown need their text.
    const QString textOf = QStringLiteral("SELECT \"original\" FROM ") + Connection::quote(table) +
                           QStringLiteral(" WHERE rowid = ?1");
    for (HardWord& w : stats.hardest) {
        SqlStatement text = c.prepare(textOf);
        text.bindInt64(1, w.wordId);
        if (text.step())
            w.original = text.text(0);
    }
    return result;
}
