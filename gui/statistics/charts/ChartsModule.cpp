// The statistics charts module: Qt Charts, loaded on the first opening of
// the statistics window.
#include "gui/statistics/StatisticsCharts.h"
#include "testing/VocabularyStatistics.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// A chart without a legend unless it has two series, small margins, and
// the learner's locale for its numbers.
QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->setVisible(false);
    chart->setLocalizeNumbers(true);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

QValueAxis* countAxis(double maximum)
{
    auto* axis = new QValueAxis;
    const double top = std::max(1.0, std::ceil(maximum));
    axis->setRange(0, top);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    // Counts are whole: a small range gets one tick per unit, since nice
    // numbers would put fractional ticks there, shown rounded ("0 0 1 1").
    if (top <= 5)
        axis->setTickCount(int(top) + 1);
    else
        axis->applyNiceNumbers();
    return axis;
}

class Charts : public StatisticsCharts
{
public:
    explicit Charts(QWidget* parent) : m_widget(new QWidget(parent))
    {
        auto* layout = new QGridLayout(m_widget);
        m_summary = new QLabel(m_widget);
        m_summary->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                           Qt::TextSelectableByMouse);
        m_summary->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(m_summary, 0, 0, 1, 2);
        for (QChartView*& view : m_views) {
            view = new QChartView(m_widget);
            view->setRenderHint(QPainter::Antialiasing);
            view->setMinimumSize(320, 200);
        }
        layout->addWidget(m_views[0], 1, 0);
        layout->addWidget(m_views[1], 1, 1);
        layout->addWidget(m_views[2], 2, 0);
        auto* hardest = new QWidget(m_widget);
        auto* hardestLayout = new QVBoxLayout(hardest);
        hardestLayout->setContentsMargins(0, 0, 0, 0);
        m_hardestCaption = new QLabel(hardest);
        m_table = new QTableWidget(hardest);
        m_table->setColumnCount(3);
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_table->setSelectionMode(QAbstractItemView::SingleSelection);
        m_table->verticalHeader()->hide();
        m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_hardestCaption->setBuddy(m_table);
        hardestLayout->addWidget(m_hardestCaption);
        hardestLayout->addWidget(m_table);
        layout->addWidget(hardest, 2, 1);
        // Double-click or Enter opens the word.
        QObject::connect(m_table, &QTableWidget::itemActivated, m_widget,
                         [this](QTableWidgetItem* item) {
                             const QVariant id = m_table->item(item->row(), 0)->data(Qt::UserRole);
                             if (m_open && id.isValid())
                                 m_open(id.toLongLong());
                         });
    }

    QWidget* widget() override { return m_widget; }

    void setWordOpener(std::function<void(qint64)> open) override { m_open = std::move(open); }

    void show(const VocabularyStatistics& s, const StatisticsCaptions& c) override
    {
        const QLocale locale;
        m_summary->setText(QStringList{c.words.arg(locale.toString(s.words())),
                                       c.answeredToday.arg(locale.toString(s.answeredToday())),
                                       c.answeredWeek.arg(locale.toString(s.answeredThisWeek())),
                                       c.rightRate.arg(qRound(s.rightRate() * 100.0)),
                                       c.dueToday.arg(locale.toString(s.dueToday()))}
                               .join(QStringLiteral("    ")));
        m_summary->setAccessibleName(m_summary->text());

        QStringList days;
        auto* right = new QBarSet(c.right);
        auto* wrong = new QBarSet(c.wrong);
        right->setColor(QColor(0x3c, 0x9a, 0x4a));
        wrong->setColor(QColor(0xc8, 0x3c, 0x3c));
        auto* learned = new QLineSeries;
        learned->setName(c.learned);
        double mostAnswers = 0;
        double mostLearned = 0;
        for (int i = 0; i < s.days().size(); ++i) {
            const VocabularyStatistics::Day& d = s.days()[i];
            days.append(locale.toString(d.day, QStringLiteral("d.M")));
            *right << d.right;
            *wrong << d.wrong;
            learned->append(i, d.learned);
            mostAnswers = std::max(mostAnswers, double(d.right + d.wrong));
            mostLearned = std::max(mostLearned, double(d.learned));
        }
        auto* perDay = new QStackedBarSeries;
        perDay->append(right);
        perDay->append(wrong);
        QChart* answers = newChart(c.perDay);
        answers->addSeries(perDay);
        answers->legend()->setVisible(true);
        answers->legend()->setAlignment(Qt::AlignBottom);
        attachAxes(answers, perDay, days, countAxis(mostAnswers), false);
        setChart(0, answers);

        QChart* learnedChart = newChart(c.learned);
        learnedChart->addSeries(learned);
        auto* x = new QValueAxis;
        x->setRange(0, std::max<qsizetype>(1, s.days().size() - 1));
        x->setLabelsVisible(false);
        x->setGridLineVisible(false);
        learnedChart->addAxis(x, Qt::AlignBottom);
        learned->attachAxis(x);
        QValueAxis* y = countAxis(mostLearned);
        learnedChart->addAxis(y, Qt::AlignLeft);
        learned->attachAxis(y);
        setChart(1, learnedChart);

        QStringList next;
        auto* dueSet = new QBarSet(c.due);
        dueSet->setColor(QColor(0x3c, 0x6e, 0xb4));
        double mostDue = 0;
        const QDate today = s.days().isEmpty() ? QDate::currentDate() : s.days().last().day;
        for (int i = 0; i < s.dueByDay().size(); ++i) {
            next.append(locale.toString(today.addDays(i), QStringLiteral("d.M")));
            *dueSet << double(s.dueByDay()[i]);
            mostDue = std::max(mostDue, double(s.dueByDay()[i]));
        }
        auto* dueSeries = new QBarSeries;
        dueSeries->append(dueSet);
        QChart* dueChart = newChart(c.due);
        dueChart->addSeries(dueSeries);
        attachAxes(dueChart, dueSeries, next, countAxis(mostDue));
        setChart(2, dueChart);

        m_views[0]->setAccessibleName(c.perDay);
        m_views[1]->setAccessibleName(c.learned);
        m_views[2]->setAccessibleName(c.due);
        m_hardestCaption->setText(c.hardest);
        m_table->setAccessibleName(c.hardest);
        m_table->setHorizontalHeaderLabels(c.hardestColumns);
        m_table->setRowCount(int(s.hardest().size()));
        for (int row = 0; row < s.hardest().size(); ++row) {
            const VocabularyStatistics::HardWord& w = s.hardest()[row];
            auto* word = new QTableWidgetItem(w.original);
            word->setData(Qt::UserRole, w.wordId);
            m_table->setItem(row, 0, word);
            m_table->setItem(row, 1, new QTableWidgetItem(locale.toString(w.lapses)));
            m_table->setItem(row, 2, new QTableWidgetItem(locale.toString(w.answers)));
        }
        m_table->resizeColumnsToContents();
        m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    }

private:
    static void attachAxes(QChart* chart, QAbstractBarSeries* series, const QStringList& categories,
                           QValueAxis* values, bool labels = true)
    {
        auto* axis = new QBarCategoryAxis;
        axis->append(categories);
        axis->setLabelsAngle(-90);
        // Thirty dates do not fit under the bars: the title says what they are.
        axis->setLabelsVisible(labels);
        chart->addAxis(axis, Qt::AlignBottom);
        series->attachAxis(axis);
        chart->addAxis(values, Qt::AlignLeft);
        series->attachAxis(values);
    }

    void setChart(int index, QChart* chart)
    {
        QChart* old = m_views[index]->chart();
        m_views[index]->setChart(chart);
        delete old;
    }

    QWidget* m_widget;
    QLabel* m_summary = nullptr;
    QChartView* m_views[3] = {};
    QLabel* m_hardestCaption = nullptr;
    QTableWidget* m_table = nullptr;
    std::function<void(qint64)> m_open;
};

} // namespace

extern "C" Q_DECL_EXPORT StatisticsCharts* verbarium_create_statistics_charts(QWidget* parent)
{
    return new Charts(parent);
}
