#pragma once

#include "core/TickSource.h"
#include "testing/PopupView.h"

#include <QObject>

// The popup cycle counted in 500 ms ticks while the window is hidden:
// Counting, Blinking in the last 8 ticks of N = SecTimes x 20, the popup at
// tick N (Shown), and Off while testing is disabled. The tick source is
// `timer`: the cycle starts and stops it; the window and the tray only
// react to the PopupView and PopupTray calls. While only counting, one timer
// event stands for every tick before blinking starts, so a program hidden
// all day wakes once an interval instead of twice a second.
class PopupCycle : public QObject
{
    Q_OBJECT
public:
    static constexpr int BlinkTicks = 8;
    static constexpr int TickMs = 500;

    PopupCycle(TickSource& timer, PopupView& view, PopupTray& tray, qint32 secTimes,
               QObject* parent = nullptr);

    // SecTimes in units of 10 seconds (never 0). A running count goes on
    // towards the new end.
    void setSecTimes(qint32 secTimes);
    // N, the ticks of one interval.
    qint32 interval() const { return m_secTimes * 20; }

    // One timer event: the ticks it stands for.
    void tick();
    // Starts or stops the timer; stopping keeps the whole ticks already
    // waited, so counting resumes where it stopped.
    void startCounting();
    void stopCounting();
    // "Show" in the tray menu, a click on the icon, "Next": the popup at
    // once, without blinking and without the popup sound.
    void popUpNow();
    // "Disable"/"Enable": toggles testing; the tick count is kept.
    void toggleEnabled();
    // After the window left the editing view and the slide show: the tray
    // icon for the testing status, the window hidden, the timer started
    // when testing is on. The tick count is not reset.
    void hideToTray();

    // A dialog opened from the tray: no tick while it is open.
    void suspend();
    // It closed: ticking again when the window is hidden and testing is on.
    void resume();
    // The test set or the vocabulary is empty: testing off, "Disable"
    // greyed, and, while hidden, the disabled icon and no more ticks.
    void switchOff();
    // A vocabulary with words was opened or testing became possible again:
    // testing on, "Disable" enabled, and, while hidden, ticking again.
    void switchOn();

    // Testing on: the cycle pops the window up; off: it only keeps the tray
    // icon. Changing it tells the view, nothing more.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // "Disable"/"Enable" in the tray menu enabled or greyed; the cycle is
    // the one that sets it, so it knows.
    bool isDisableCommandEnabled() const { return m_disableCommandEnabled; }
    void setDisableCommandEnabled(bool enabled);
    // The tray icon for the testing status: its own or the disabled one.
    void showStatusIcon();

    qint32 ticks() const { return m_ticks; }
    qint16 blinks() const { return m_blinks; }
    bool popupSound() const { return m_popupSound; }
    bool newWordOnPopup() const { return m_newWordOnPopup; }
    void setNewWordOnPopup(bool newWord) { m_newWordOnPopup = newWord; }

private:
    void advance(qint32 ticks);
    // The timer's next event: one tick while blinking or about to pop up,
    // else as many ticks as remain before blinking.
    void schedule();
    void popUp();
    PopupTray::TrayPicture statusPicture() const;

    TickSource& m_timer;
    PopupView& m_view;
    PopupTray& m_tray;
    qint32 m_secTimes;
    bool m_enabled = true;
    bool m_disableCommandEnabled = true;
    qint32 m_ticks = 0;
    qint16 m_blinks = 0;
    qint32 m_step = 1; // ticks the timer's next event stands for
    bool m_popupSound = true;
    bool m_newWordOnPopup = true;
};
