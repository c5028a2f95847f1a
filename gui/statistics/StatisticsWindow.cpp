#include "gui/statistics/StatisticsWindow.h"

#include "core/Texts.h"
#include "gui/statistics/StatisticsCharts.h"
#include "testing/VocabularyStatistics.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcStatistics, "verbarium.statistics")

namespace {

// Loads the module once per process; null (and why) when it cannot be.
StatisticsChartsFactory chartsFactory(QString* problem)
{
    static StatisticsChartsFactory factory = nullptr;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        QLibrary module(StatisticsWindow::modulePath());
        // Never unloaded: its widgets live as long as the window.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (!module.load()) {
            failure = module.errorString();
        } else {
            factory = reinterpret_cast<StatisticsChartsFactory>(
                module.resolve(VERBARIUM_STATISTICS_FACTORY));
            if (!factory)
                failure = StatisticsWindow::modulePath() +
                          QStringLiteral(" has no " VERBARIUM_STATISTICS_FACTORY);
        }
        if (!factory)
            qCWarning(lcStatistics) << "no charts:" << failure;
    }
    if (problem)
        *problem = failure;
    return factory;
}

} // namespace

QString StatisticsWindow::modulePath()
{
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/" VERBARIUM_STATISTICS_MODULE_DIR "/libverbarium-statistics.so");
}

StatisticsWindow::StatisticsWindow(const Texts& texts, QWidget* parent)
    : QWidget(parent, Qt::Window), m_texts(texts)
{
    setObjectName(QStringLiteral("frmStatistics"));
    auto* layout = new QVBoxLayout(this);
    QString problem;
    if (StatisticsChartsFactory create = chartsFactory(&problem)) {
        m_charts.reset(create(this));
        layout->addWidget(m_charts->widget(), 1);
        m_charts->setWordOpener([this](qint64 id) { emit wordOpened(id); });
    } else {
        m_problem = new QLabel(this);
        m_problem->setWordWrap(true);
        m_problem->setProperty("failure", problem);
        layout->addWidget(m_problem, 1);
    }
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    layout->addWidget(m_buttons);
    resize(900, 640);
    retranslate();
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::showStatistics(const QString& vocabulary,
                                      const VocabularyStatistics& statistics)
{
    m_vocabulary = vocabulary;
    m_statistics = std::make_unique<VocabularyStatistics>(statistics);
    retranslate();
}

void StatisticsWindow::retranslate()
{
    const auto t = [this](TextId id) { return m_texts.text(id); };
    setWindowTitle(m_vocabulary.isEmpty() ? t(TextId::Statistics)
                                          : t(TextId::StatisticsOf).arg(m_vocabulary));
    QPushButton* close = m_buttons->button(QDialogButtonBox::Close);
    close->setText(t(TextId::Close));
    close->setAccessibleName(t(TextId::Close));
    if (m_problem) {
        m_problem->setText(
            t(TextId::StatisticsFailed).arg(m_problem->property("failure").toString()));
        m_problem->setAccessibleName(m_problem->text());
    }
    showCharts();
}

void StatisticsWindow::showCharts()
{
    if (!m_charts || !m_statistics)
        return;
    const auto t = [this](TextId id) { return m_texts.text(id); };
    StatisticsCaptions c;
    c.words = t(TextId::WordsCount);
    c.answeredToday = t(TextId::AnsweredToday);
    c.answeredWeek = t(TextId::AnsweredThisWeek);
    c.rightRate = t(TextId::RightAnswersRate);
    c.dueToday = t(TextId::DueToday);
    c.perDay = t(TextId::AnswersPerDay);
    c.right = t(TextId::Right);
    c.wrong = t(TextId::Wrong);
    c.learned = t(TextId::WordsLearned);
    c.due = t(TextId::DueSoon);
    c.hardest = t(TextId::HardestWords);
    c.hardestColumns = {t(TextId::Word), t(TextId::Lapses), t(TextId::Answers)};
    c.chartsName = t(TextId::Statistics);
    m_charts->show(*m_statistics, c);
}

void StatisticsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
