/*
 * Opens the statistics window for the current vocabulary and fills it with figures. The window is
 * built on its first opening. It is hidden rather than deleted when closed, and reused after that.
 * showFigures first settles the answer summaries, then computes the figures for the data's current
 * record source. m_vocabulary remembers which vocabulary the shown figures belong to, so a word
 * opened from the window is passed on only while that vocabulary is still current.
 */
#include "gui/mainwindow/controllers/StatisticsController.h"

#include "core/Settings.h"
#include "gui/GuiLog.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/statistics/StatisticsWindow.h"
#include "store/AnswerSummary.h"
#include "store/Connection.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "testing/VocabularyStatistics.h"

#include <QDateTime>

// The controller has no Qt parent, so its destructor deletes the window itself. QPointer turns
// null if the window goes away first.
StatisticsController::StatisticsController(WindowParts& parts) : QObject(nullptr), m_parts(parts) {}

StatisticsController::~StatisticsController()
{
    delete m_window;
}

void StatisticsController::open()
{
    if (!m_window) {
        m_window = new StatisticsWindow(m_parts.services.texts);
        // Closing only hides the window, so m_window stays valid and later openings reuse it.
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(m_window, &StatisticsWindow::wordOpened, this, [this](qint64 id) {
            // The ids are those of the vocabulary shown.
            if (m_vocabulary == m_parts.data.recordSource())
                Q_EMIT wordRequested(id);
        });
    }
    showFigures();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void StatisticsController::refresh()
{
    if (m_window && m_window->isVisible())
        showFigures();
}

void StatisticsController::showFigures()
{
    Database* db = m_parts.data.database();
    const QString vocabulary = m_parts.data.recordSource();
    // Without an open database and a vocabulary nothing is computed, and the window keeps any
    // earlier figures.
    if (!db || !db->isOpen() || vocabulary.isEmpty())
        return;
    const SettingsRecord& settings = m_parts.services.settings.values();
    // A failed settle is only logged, and the figures are then computed from the summaries as they
    // stand.
    try {
        // Words other writers touched get their summaries back; a file
        // without summaries gets them once, from a walk of its history.
        AnswerSummary::settle(db->connection());
    } catch (const EngineError& e) {
        qCWarning(lcWindow) << "answer summaries left as they are -" << e.text();
    }
    const QDateTime now = QDateTime::currentDateTime();
    try {
        // The retention setting is a percentage turned into a fraction; 90 gives 0.9. m_vocabulary
        // changes only after the figures are shown.
        m_window->showStatistics(vocabulary,
                                 VocabularyStatistics::compute(
                                     *db, vocabulary, now.toMSecsSinceEpoch(), now.offsetFromUtc(),
                                     settings.DesiredRetention / 100.0, settings.LearnedAfter));
        m_vocabulary = vocabulary;
    } catch (const EngineError& e) {
        qCWarning(lcWindow) << "no statistics for" << vocabulary << "-" << e.text();
    }
}

void StatisticsController::retranslate()
{
    if (m_window)
        m_window->retranslate();
}
