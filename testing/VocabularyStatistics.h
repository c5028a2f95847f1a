#pragma once

#include "store/AnswerHistory.h"
#include "testing/MemoryModel.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// The learning statistics of one vocabulary: the answers counted from the
// summaries kept beside its history, or from the history itself where they
// cannot say (rows other tools wrote wrongly skipped either way, with the
// same figures); when words fall due from the memory kept beside it. Days
// are the learner's local days, by the offset from UTC given.
class VocabularyStatistics
{
public:
    static constexpr int HistoryDays = 30;
    static constexpr int ForecastDays = 14;
    static constexpr int HardestCount = 10;
    // Right answers in a row (on either side) that make a word learned when
    // no other number is given.
    static constexpr int DefaultLearnedStreak = 3;

    struct Day
    {
        QDate day;
        int right = 0;
        int wrong = 0;   // wrong and empty answers
        int learned = 0; // words learned up to the end of the day
    };
    struct HardWord
    {
        qint64 wordId = 0;
        QString original;
        int lapses = 0;
        int answers = 0;
    };

    // `now` in ms UTC; `utcOffsetSeconds` the local offset used for days.
    static VocabularyStatistics compute(Database& db, const QString& vocabulary, qint64 now,
                                        int utcOffsetSeconds, double retention,
                                        int learnedStreak = DefaultLearnedStreak);

    // The figures as they are added up.
    struct Data
    {
        qint64 words = 0;
        qint64 answeredWords = 0;
        qint64 answeredToday = 0;
        qint64 answeredThisWeek = 0;
        qint64 answers = 0;
        qint64 right = 0;
        qint64 learned = 0;
        QList<Day> days;
        QList<qint64> dueByDay;
        QList<HardWord> hardest;
        SkippedAnswers skipped;
    };

    qint64 words() const { return m_data.words; }
    qint64 answeredWords() const { return m_data.answeredWords; }
    qint64 answeredToday() const { return m_data.answeredToday; }
    qint64 answeredThisWeek() const { return m_data.answeredThisWeek; }
    qint64 answers() const { return m_data.answers; }
    qint64 rightAnswers() const { return m_data.right; }
    // Right answers per answer, 0 to 1; 0 without answers.
    double rightRate() const
    {
        return m_data.answers ? double(m_data.right) / double(m_data.answers) : 0.0;
    }
    // Answered words whose recall falls below the retention by the end of today.
    qint64 dueToday() const { return m_data.dueByDay.isEmpty() ? 0 : m_data.dueByDay.first(); }
    qint64 learnedWords() const { return m_data.learned; }
    // The last HistoryDays days, oldest first, today last.
    const QList<Day>& days() const { return m_data.days; }
    // Words falling due on each of the next ForecastDays days, today first
    // (words overdue count for today).
    const QList<qint64>& dueByDay() const { return m_data.dueByDay; }
    // The words with most lapses, most first.
    const QList<HardWord>& hardest() const { return m_data.hardest; }
    const SkippedAnswers& skipped() const { return m_data.skipped; }

private:
    Data m_data;
};
