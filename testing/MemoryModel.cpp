#include "testing/MemoryModel.h"

#include <algorithm>
#include <cmath>

namespace {

double clampDifficulty(double d)
{
    return std::clamp(d, 1.0, 10.0);
}

int g(MemoryModel::Grade grade)
{
    return int(grade);
}

} // namespace

// With the decay -0.5 the powers are square roots and squares, which the
// statistics of a million answers compute much faster than pow().
static_assert(MemoryModel::Decay == -0.5);

double MemoryModel::retrievability(double elapsedDays, double stability)
{
    return 1.0 / std::sqrt(1.0 + Factor * std::max(0.0, elapsedDays) / stability);
}

double MemoryModel::interval(double retention, double stability)
{
    return stability / Factor * (1.0 / (retention * retention) - 1.0);
}

double MemoryModel::retrievabilityAt(const WordMemory& memory, qint64 now)
{
    return retrievability(double(now - memory.lastAt) / DayMs,
                          std::max(memory.stability, MinStability));
}

qint64 MemoryModel::dueAt(const WordMemory& memory, double retention)
{
    return memory.lastAt +
           qint64(
               std::llround(interval(retention, std::max(memory.stability, MinStability)) * DayMs));
}

MemoryModel::MemoryModel(const std::array<double, 19>& weights)
    : m_w(weights), m_recallFactor(std::exp(weights[8])),
      m_easyDifficulty(weights[4] - std::exp(weights[5] * 3) + 1.0),
      m_sameDayAgain(std::exp(weights[17] * (1 - 3 + weights[18]))),
      m_sameDayGood(std::exp(weights[17] * (3 - 3 + weights[18])))
{
}

double MemoryModel::initialStability(Grade grade) const
{
    return m_w[g(grade) - 1];
}

double MemoryModel::initialDifficulty(Grade grade) const
{
    return m_w[4] - std::exp(m_w[5] * (g(grade) - 1)) + 1.0;
}

double MemoryModel::nextDifficulty(double difficulty, Grade grade) const
{
    const double delta = -m_w[6] * (g(grade) - 3);
    const double damped = difficulty + delta * (10.0 - difficulty) / 9.0;
    return clampDifficulty(m_w[7] * m_easyDifficulty + (1.0 - m_w[7]) * damped);
}

double MemoryModel::recallStability(double difficulty, double stability, double recall,
                                    Grade grade) const
{
    const double hard = grade == Grade::Hard ? m_w[15] : 1.0;
    const double easy = grade == Grade::Easy ? m_w[16] : 1.0;
    return stability * (m_recallFactor * (11.0 - difficulty) * std::pow(stability, -m_w[9]) *
                            (std::exp(m_w[10] * (1.0 - recall)) - 1.0) * hard * easy +
                        1.0);
}

double MemoryModel::forgetStability(double difficulty, double stability, double recall) const
{
    const double s = m_w[11] * std::pow(difficulty, -m_w[12]) *
                     (std::pow(stability + 1.0, m_w[13]) - 1.0) *
                     std::exp(m_w[14] * (1.0 - recall));
    return std::min(s, stability);
}

double MemoryModel::sameDayStability(double stability, Grade grade) const
{
    if (grade == Grade::Again)
        return stability * m_sameDayAgain;
    if (grade == Grade::Good)
        return stability * m_sameDayGood;
    return stability * std::exp(m_w[17] * (g(grade) - 3 + m_w[18]));
}

WordMemory MemoryModel::next(const std::optional<WordMemory>& before, AnswerResult result,
                             qint64 answeredAt) const
{
    const Grade grade = gradeOf(result);
    WordMemory after;
    if (!before || before->answers <= 0) {
        after.stability = initialStability(grade);
        after.difficulty = clampDifficulty(initialDifficulty(grade));
    } else {
        const double stability = std::max(before->stability, MinStability);
        const double difficulty = clampDifficulty(before->difficulty);
        // An answer before the last one (a clock set back) counts as the same day.
        const double days = std::max(0.0, double(answeredAt - before->lastAt) / DayMs);
        if (days < 1.0) {
            after.stability = sameDayStability(stability, grade);
        } else {
            const double recall = retrievability(days, stability);
            after.stability = grade == Grade::Again
                                  ? forgetStability(difficulty, stability, recall)
                                  : recallStability(difficulty, stability, recall, grade);
        }
        after.difficulty = nextDifficulty(difficulty, grade);
        after.answers = before->answers;
        after.lapses = before->lapses;
        after.streak = before->streak;
    }
    after.stability = std::max(after.stability, MinStability);
    after.lastAt = answeredAt;
    after.dueAt = dueAt(after, 0.9);
    after.answers += 1;
    if (grade == Grade::Again) {
        after.lapses += 1;
        after.streak = 0;
    } else {
        after.streak += 1;
    }
    return after;
}
