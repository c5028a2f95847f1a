#pragma once

#include "store/AnswerHistory.h"

#include <array>
#include <optional>

// The memory of a word and side as FSRS-5 models it (open-spaced-repetition's
// published formulas and default parameters): a power-law forgetting curve
// R(t, S) = (1 + F·t/S)^C with C = -0.5 and F = 19/81, so that R(S, S) = 0.9;
// stability and difficulty after the first answer by grade; after a recall
// the stability grows by the recall formula, after a lapse it falls to the
// forgetting formula (never above the stability before); answers less than
// a day apart use the same-day formula; difficulty moves by linear damping
// and reverts towards D0(Easy).
// A wrong or empty answer is a lapse (Again), a right one a recall (Good).
// A quick answer is not taken for Easy: how fast a word is typed depends on
// its length and the keyboard more than on memory.
class MemoryModel
{
public:
    enum class Grade
    {
        Again = 1,
        Hard = 2,
        Good = 3,
        Easy = 4
    };

    static constexpr double Decay = -0.5;
    static constexpr double Factor = 19.0 / 81.0;
    static constexpr double DayMs = 86400000.0;
    static constexpr std::array<double, 19> DefaultWeights = {
        0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046,  1.54575, 0.1192,
        1.01925, 1.9395,  0.11,  0.29605,  2.2698, 0.2315, 2.9898, 0.51655, 0.6621};
    static constexpr double MinStability = 0.01;

    explicit MemoryModel(const std::array<double, 19>& weights = DefaultWeights);

    static Grade gradeOf(AnswerResult result)
    {
        return result == AnswerResult::Right ? Grade::Good : Grade::Again;
    }

    // Predicted recall after `elapsedDays` at stability `stability` (days).
    static double retrievability(double elapsedDays, double stability);
    // Days after the last answer until recall falls to `retention`.
    static double interval(double retention, double stability);
    // Recall of a remembered word at `now` (ms UTC).
    static double retrievabilityAt(const WordMemory& memory, qint64 now);
    // The time (ms UTC) recall falls to `retention`.
    static qint64 dueAt(const WordMemory& memory, double retention);

    double initialStability(Grade grade) const;
    double initialDifficulty(Grade grade) const;
    double nextDifficulty(double difficulty, Grade grade) const;
    double recallStability(double difficulty, double stability, double recall, Grade grade) const;
    double forgetStability(double difficulty, double stability, double recall) const;
    double sameDayStability(double stability, Grade grade) const;

    // The memory after an answer at `answeredAt`, from the memory before it
    // (none for the first answer of the word and side).
    WordMemory next(const std::optional<WordMemory>& before, AnswerResult result,
                    qint64 answeredAt) const;

private:
    std::array<double, 19> m_w;
    // Terms that depend on the weights alone, worked out once.
    double m_recallFactor;   // e^w8
    double m_easyDifficulty; // D0(Easy), the target of mean reversion
    double m_sameDayAgain;   // e^(w17 (1 - 3 + w18))
    double m_sameDayGood;    // e^(w17 (3 - 3 + w18))
};
