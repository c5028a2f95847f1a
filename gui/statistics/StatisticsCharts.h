#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class VocabularyStatistics;

// The captions the charts show, in the interface language.
struct StatisticsCaptions
{
    QString words;              // "Words: %1"
    QString answeredToday;      // "Answered today: %1"
    QString answeredWeek;       // "Answered this week: %1"
    QString rightRate;          // "Right answers: %1 %"
    QString dueToday;           // "Due today: %1"
    QString perDay;             // chart: answers per day
    QString right;              // series
    QString wrong;              // series
    QString learned;            // chart: words learned
    QString due;                // chart: due words over the next days
    QString hardest;            // table caption
    QStringList hardestColumns; // word, lapses, answers
    QString chartsName;         // accessible name of the charts
};

// The statistics charts, built with Qt Charts in a module of their own that
// the program loads when the statistics window is first opened, so that a
// program resting in the tray never loads Qt Charts.
class StatisticsCharts
{
public:
    virtual ~StatisticsCharts() = default;
    // The widget to place in the window; owned by its parent.
    virtual QWidget* widget() = 0;
    virtual void show(const VocabularyStatistics& statistics,
                      const StatisticsCaptions& captions) = 0;
    // Called with a word's id when the learner opens it from the hardest words.
    virtual void setWordOpener(std::function<void(qint64)> open) = 0;
};

using StatisticsChartsFactory = StatisticsCharts* (*)(QWidget* parent);
#define VERBARIUM_STATISTICS_FACTORY "verbarium_create_statistics_charts"
