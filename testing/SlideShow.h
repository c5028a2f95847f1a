#pragma once

#include "core/AppSettings.h"
#include "core/TickSource.h"
#include "testing/SlideShowView.h"

#include <QObject>

#include <array>

// The slide show: a word with one side hidden for MSecBeforeAnswer, then
// both sides for MSecBeforeNext, then the next word; each wait grows by
// length / 50 of itself when ConsiderWordLength is on, and lasts at least
// as long as the word the view is saying. The last five words
// are kept, so the user can step back through them and forward again. The
// tick source is tmrSlideShow: one tick per phase, its interval set anew at
// every step.
class SlideShow : public QObject
{
    Q_OBJECT
public:
    static constexpr int HistorySize = 5;
    using History = std::array<qint32, HistorySize>;

    SlideShow(TickSource& tmrSlideShow, SlideShowView& view, const SettingsRecord& settings,
              QObject* parent = nullptr);

    // The extra wait for a text of `length` characters shown for `msec`.
    static qint32 lengthDelay(qsizetype length, qint32 msec);

    // The slide-show mode is chosen: the history holds only the shown word.
    void resetHistory(qint32 shownId);
    // "Start": the first wait is for the side now shown.
    void start();
    // "Stop": the history stays, so a new start goes on from the shown word.
    void stop();
    bool isRunning() const { return m_running; }
    // A dialog is open: no step until it closes.
    void pause();
    void resume();

    // One step (a tick of tmrSlideShow): the answer is shown, or the next
    // word, one word back after a rewind.
    void step();
    // Rewind and forward act only while running; rewind not at the oldest
    // kept word.
    bool canRewind() const { return m_running && m_position > 0; }
    bool canForward() const { return m_running; }
    // The step now, the next wait starting anew: one word back; forward
    // shows the answer or the next word.
    void rewind();
    void forward();
    // The view finished saying a word: a step held back for it runs now.
    void speechEnded();

    const History& history() const { return m_history; }
    int position() const { return m_position; }
    bool answerShown() const { return m_answerShown; }

private:
    // A tick of tmrSlideShow: the step, unless the view is still speaking.
    void onTick();
    // The wait for the question of the word now shown.
    void waitForAnswer();
    void restartTimer(qint32 msec);
    qint32 delayFor(const QString& text, qint32 msec) const;

    TickSource& m_timer;
    SlideShowView& m_view;
    const SettingsRecord& m_settings;
    History m_history{};
    int m_position = 0;
    bool m_running = false;
    bool m_answerShown = false;
    bool m_rewind = false;
    bool m_heldForSpeech = false;
    // Kept from one phase for the next: the answer's extra wait.
    qint32 m_lengthDelay = 0;
};
