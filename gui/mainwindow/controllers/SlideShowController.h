#pragma once

#include "testing/SlideShow.h"
#include "testing/SlideShowView.h"

#include <QObject>

class TickSource;
struct WindowParts;

// The slide-show mode of the test view: the toolbar's Test/SlideShow pair,
// "Start" and "Stop" on `cmdCheck` between the rewind and forward buttons
// `picRewFwd_0`/`picRewFwd_1`, the pin forced on, and the window's side of
// the slide show (`tmrSlideShow`).
class SlideShowController : public QObject, public SlideShowView
{
    Q_OBJECT
public:
    explicit SlideShowController(WindowParts& parts);

    // "SlideShow": Check becomes "Start" between rewind and forward, the
    // window stays on top and Pin is disabled; the history holds the shown
    // word. Nothing in the editing view or when the mode is set up already.
    void chooseSlideShowMode();
    // The test view again: the slide-show mode chosen before (or in) the
    // editing view is set up again.
    void restoreMode();
    // "Test": Pin enabled, a running show stopped, Check spans the column
    // again as "Check", or "Next" while the answer is shown. Nothing in the
    // editing view.
    void chooseTestMode();
    // The window goes to the tray: a chosen slide-show mode gives way to
    // the test mode.
    void leaveForTray();
    bool isRunning() const { return m_show.isRunning(); }
    // Stops a running show ("Stop"): switching vocabularies, New and Open,
    // the editing view, minimizing, the options dialog. The history stays.
    void stop();
    // A dialog is open over the window: the pending step waits for it.
    void pause();
    void resume();
    // Start or Stop on `cmdCheck`.
    void startOrStop();
    // Rewind (0) and forward (1), by the left mouse button or by Page Up and
    // Page Down: drawn pressed, then the step on release. Only while the
    // show runs; rewind not at the oldest kept word.
    void pressRewindForward(int index);
    void releaseRewindForward(int index);

    // SlideShowView
    bool isAnswerShown() const override;
    QString questionText() const override;
    QString answerText() const override;
    void revealAnswer() override;
    qint32 showNextWord() override;
    qint32 showWordAgain(qint32 id) override;
    bool isSpeaking() const override { return m_speaking; }
    // A word the show had said is being said, or it ended (the held step
    // goes on).
    void setSpeaking(bool speaking);

Q_SIGNALS:
    // A word was shown with `questionField` (0 original, 1 translation):
    // at the start of a show, or by a step.
    void questionShown(int questionField);
    // The answer of the word asked with `questionField` was shown.
    void answerRevealed(int questionField);
    // A running show stopped.
    void stopped();
    // `cmdCheck` moved between rewind and forward, or spans the column again.
    void checkButtonPlaced();
    // The fields to show (both: the answer).
    void sidesRequested(bool original, bool translation);
    // The next word as the test chooses it, with its side.
    void wordWanted();
    // The side asked of the word shown.
    void sideWanted();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    qint32 shownWordId() const;
    // The side shown with the question: 1 when the original is hidden.
    int questionField() const;
    void drawRaised(int index, bool raised);

    WindowParts& m_parts;
    TickSource* m_timer;
    SlideShow m_show;
    bool m_speaking = false;
};
