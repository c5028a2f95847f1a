/*
 * Runs the slide-show mode of the test view by joining a SlideShow engine to the window's widgets.
 * The engine is built from a tick source, this controller as its view, and the settings. The
 * controller answers the engine's view calls from the word fields and the recordset, and asks the
 * window for new or repeated words through signals. The SlideShow and Test actions rearrange the
 * Check button and the Pin action, and Check then starts and stops the show. An event filter turns
 * left clicks on the rewind and forward buttons into steps, and stops the show when the window is
 * minimized.
 */
#include "gui/mainwindow/controllers/SlideShowController.h"

#include "core/AppSettings.h"
#include "core/QtTickSource.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/models/CheckAction.h"
#include "gui/widgets/Guards.h"
#include "store/Recordset.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
TickSource* tickSourceOf(const MainWindowServices& services, QObject* owner)
{
    // An injected source is used as given; otherwise a Qt-based one owned by owner is created.
    return services.slideShow ? services.slideShow : new QtTickSource(owner);
}
} // namespace

// m_timer must be declared before m_show, because m_show is built from *m_timer in this
// initializer list.
SlideShowController::SlideShowController(WindowParts& parts)
    : QObject(&parts.window), m_parts(parts), m_timer(tickSourceOf(parts.services, this)),
      m_show(*m_timer, *this, parts.services.settings.values())
{
    m_timer->stop();
    MainToolBars& toolbars = *parts.toolbars;
    connect(toolbars.action(QStringLiteral("SlideShow")), &QAction::triggered, this,
            &SlideShowController::chooseSlideShowMode);
    connect(toolbars.action(QStringLiteral("Test")), &QAction::triggered, this,
            &SlideShowController::chooseTestMode);
    // Mouse events on both the rewind and the forward button go to eventFilter.
    for (int i : {0, 1})
        parts.buttons->rewindForward(i)->installEventFilter(this);
    // Minimizing the window stops the show.
    parts.window.installEventFilter(this);
}

void SlideShowController::chooseSlideShowMode()
{
    if (!m_parts.state.isTestView())
        return;
    // Pressed again while in the mode: the show and its history go on.
    if (m_parts.checkAction.isSlideShow())
        return;
    // The history restarts from the word on screen, or from 0 when no record is current.
    m_show.resetHistory(shownWordId());
    ButtonColumn& buttons = *m_parts.buttons;
    {
        // Painting of the button column is frozen while Check moves; checkButtonPlaced is sent
        // after the guard ends.
        UpdatesGuard frozen(&buttons);
        m_parts.checkAction.setAction(CheckAction::StartShow);
        buttons.placeCheckBetweenRewindForward(twipsPerPixel(&m_parts.window));
        QAction* pin = m_parts.toolbars->action(QStringLiteral("Pin"));
        // Pressed as the user presses it: OnTop is set and stays set.
        if (m_parts.services.settings.values().OnTop == 0)
            pin->trigger();
        pin->setEnabled(false);
        // After the pin, which shows the window anew.
        buttons.check()->setFocus();
    }
    Q_EMIT checkButtonPlaced();
}

void SlideShowController::restoreMode()
{
    if (m_parts.toolbars->action(QStringLiteral("SlideShow"))->isChecked())
        chooseSlideShowMode();
}

void SlideShowController::chooseTestMode()
{
    if (!m_parts.state.isTestView())
        return;
    ButtonColumn& buttons = *m_parts.buttons;
    {
        // The current mode is not checked here, so choosing Test again re-spans Check and resets
        // its action.
        UpdatesGuard frozen(&buttons);
        m_parts.toolbars->action(QStringLiteral("Pin"))->setEnabled(true);
        // stop does nothing when no show is running.
        stop();
        buttons.spanCheckButton(twipsPerPixel(&m_parts.window));
        // With the answer on screen, the next press of Check moves on to the next word.
        m_parts.checkAction.setAction(isAnswerShown() ? CheckAction::Next : CheckAction::Check);
    }
    Q_EMIT checkButtonPlaced();
}

void SlideShowController::leaveForTray()
{
    MainToolBars& toolbars = *m_parts.toolbars;
    if (!toolbars.action(QStringLiteral("SlideShow"))->isChecked())
        return;
    // setChecked does not emit triggered, so chooseTestMode is called directly.
    toolbars.action(QStringLiteral("Test"))->setChecked(true);
    chooseTestMode();
}

void SlideShowController::startOrStop()
{
    if (m_parts.checkAction.action() == CheckAction::StartShow) {
        m_show.start();
        m_parts.checkAction.setAction(CheckAction::StopShow);
        // A show that starts on a question announces it; with the answer already shown, nothing is
        // emitted.
        if (!isAnswerShown())
            Q_EMIT questionShown(questionField());
    } else if (m_parts.checkAction.action() == CheckAction::StopShow) {
        // Any other Check action does not belong to the show and is ignored.
        stop();
    }
}

void SlideShowController::stop()
{
    if (!m_show.isRunning())
        return;
    m_show.stop();
    m_parts.checkAction.setAction(CheckAction::StartShow);
    // Both buttons are drawn raised again, in case one was held down when the show stopped.
    drawRaised(0, true);
    drawRaised(1, true);
    Q_EMIT stopped();
}

void SlideShowController::setSpeaking(bool speaking)
{
    m_speaking = speaking;
    // The end of speech lets the engine continue a step it was holding.
    if (!speaking)
        m_show.speechEnded();
}

int SlideShowController::questionField() const
{
    return m_parts.words->field(0)->isHidden() ? 1 : 0;
}

void SlideShowController::pause()
{
    m_show.pause();
}

void SlideShowController::resume()
{
    m_show.resume();
}

void SlideShowController::pressRewindForward(int index)
{
    // The button is drawn pressed only if the engine can step that way. The release always asks
    // the engine to step and raises the button.
    if (index == 0 ? m_show.canRewind() : m_show.canForward())
        drawRaised(index, false);
}

void SlideShowController::releaseRewindForward(int index)
{
    if (index == 0)
        m_show.rewind();
    else
        m_show.forward();
    drawRaised(index, true);
}

void SlideShowController::drawRaised(int index, bool raised)
{
    m_parts.buttons->rewindForward(index)->setFrameShadow(raised ? QFrame::Raised : QFrame::Sunken);
}

bool SlideShowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_parts.window) {
        // Window events always pass on; minimizing stops a running show.
        if (event->type() == QEvent::WindowStateChange && m_parts.window.isMinimized())
            stop();
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    // Any watched object other than the rewind button is treated as forward.
    const int index = watched == m_parts.buttons->rewindForward(0) ? 0 : 1;
    // A double click counts as a press, so its release steps once more. Handled button events are
    // swallowed.
    if (type == QEvent::MouseButtonRelease)
        releaseRewindForward(index);
    else
        pressRewindForward(index);
    return true;
}

qint32 SlideShowController::shownWordId() const
{
    qint32 id = 0;
    if (Recordset* rs = m_parts.data.recordset())
        skipOnError([&] {
            // The id is 0 when there is no recordset, no current record (BOF or EOF), or a failed
            // read.
            if (!rs->eof() && !rs->bof())
                id = rs->value(QStringLiteral("id")).toInt();
        });
    return id;
}

// --- SlideShowView -------------------------------------------------------------

bool SlideShowController::isAnswerShown() const
{
    const WordArea& words = *m_parts.words;
    return !words.field(0)->isHidden() && !words.field(1)->isHidden();
}

QString SlideShowController::questionText() const
{
    const WordArea& words = *m_parts.words;
    // With both fields visible, the question is the original and the answer the translation, which
    // matches questionField.
    return words.field(words.field(0)->isHidden() ? 1 : 0)->toPlainText();
}

QString SlideShowController::answerText() const
{
    const WordArea& words = *m_parts.words;
    return words.field(words.field(0)->isHidden() ? 0 : 1)->toPlainText();
}

void SlideShowController::revealAnswer()
{
    // The question side is read before sidesRequested makes both fields visible; afterwards
    // questionField would give 0.
    const int question = questionField();
    m_parts.words->answerBox()->clear();
    Q_EMIT sidesRequested(true, true);
    Q_EMIT answerRevealed(question);
}

qint32 SlideShowController::showNextWord()
{
    // The id returned is that of the record current after listeners have handled wordWanted.
    Q_EMIT wordWanted();
    Q_EMIT questionShown(questionField());
    return shownWordId();
}

qint32 SlideShowController::showWordAgain(qint32 id)
{
    Recordset* rs = m_parts.data.recordset();
    bool found = false;
    if (rs)
        skipOnError([&] {
            rs->findId(id);
            // A failed find counts as not found.
            found = !rs->noMatch();
        });
    // A kept word deleted or moved away meanwhile: a new word instead.
    if (!found)
        return showNextWord();
    Q_EMIT sideWanted();
    Q_EMIT questionShown(questionField());
    return shownWordId();
}
