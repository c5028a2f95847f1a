#include "testing/SlideShow.h"

#include <utility>

SlideShow::SlideShow(TickSource& tmrSlideShow, SlideShowView& view, const SettingsRecord& settings,
                     QObject* parent)
    : QObject(parent), m_timer(tmrSlideShow), m_view(view), m_settings(settings)
{
    connect(&m_timer, &TickSource::tick, this, &SlideShow::onTick);
}

qint32 SlideShow::lengthDelay(qsizetype length, qint32 msec)
{
    // Texts hold at most 255 characters and waits at most 9900 ms.
    return static_cast<qint32>(qint64(length) * msec / 50);
}

qint32 SlideShow::delayFor(const QString& text, qint32 msec) const
{
    return m_settings.ConsiderWordLength != 0 ? lengthDelay(text.size(), msec) : 0;
}

void SlideShow::resetHistory(qint32 shownId)
{
    m_history.fill(0);
    m_history[0] = shownId;
    m_position = 0;
    m_rewind = false;
}

void SlideShow::start()
{
    m_running = true;
    m_rewind = false;
    m_lengthDelay = delayFor(m_view.questionText(), m_settings.MSecBeforeAnswer);
    m_answerShown = m_view.isAnswerShown();
    restartTimer((m_answerShown ? m_settings.MSecBeforeNext : m_settings.MSecBeforeAnswer) +
                 m_lengthDelay);
}

void SlideShow::stop()
{
    m_running = false;
    m_rewind = false;
    m_heldForSpeech = false;
    m_timer.stop();
}

void SlideShow::pause()
{
    m_heldForSpeech = false;
    m_timer.stop();
}

void SlideShow::resume()
{
    if (m_running)
        m_timer.start();
}

void SlideShow::onTick()
{
    if (m_running && m_view.isSpeaking()) {
        m_heldForSpeech = true;
        m_timer.stop();
        return;
    }
    step();
}

void SlideShow::speechEnded()
{
    if (!std::exchange(m_heldForSpeech, false))
        return;
    step();
}

void SlideShow::restartTimer(qint32 msec)
{
    m_timer.stop();
    m_timer.setInterval(msec);
    m_timer.start();
}

void SlideShow::step()
{
    m_heldForSpeech = false;
    if (!m_running)
        return;
    if (!m_answerShown) {
        m_answerShown = true;
        m_view.revealAnswer();
        restartTimer(m_settings.MSecBeforeNext + m_lengthDelay);
        return;
    }
    m_answerShown = false;
    if (m_rewind) {
        m_rewind = false;
        --m_position;
        m_history[m_position] = m_view.showWordAgain(m_history[m_position]);
    } else if (m_position == HistorySize - 1) {
        std::move(m_history.begin() + 1, m_history.end(), m_history.begin());
        m_history[m_position] = m_view.showNextWord();
    } else {
        ++m_position;
        const qint32 kept = m_history[m_position];
        m_history[m_position] = kept != 0 ? m_view.showWordAgain(kept) : m_view.showNextWord();
    }
    waitForAnswer();
}

void SlideShow::waitForAnswer()
{
    restartTimer(m_settings.MSecBeforeAnswer +
                 delayFor(m_view.questionText(), m_settings.MSecBeforeAnswer));
    m_lengthDelay = delayFor(m_view.answerText(), m_settings.MSecBeforeNext);
}

void SlideShow::rewind()
{
    if (!canRewind())
        return;
    m_rewind = true;
    m_answerShown = true;
    step();
}

void SlideShow::forward()
{
    if (canForward())
        step();
}
