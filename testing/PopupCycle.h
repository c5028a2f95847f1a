#pragma once

#include "core/TickSource.h"
#include "testing/PopupView.h"

#include <QObject>

// The popup cycle run by the 500 ms tick while the window is hidden:
// Counting, Blinking in the last 8 ticks of N = SecTimes x 20, the popup at
// tick N (Shown), and Off while testing is disabled. The tick source is
// tmrTimer: the cycle starts and stops it; the window only reacts to the
// PopupView calls.
class PopupCycle : public QObject
{
    Q_OBJECT
public:
    static constexpr int BlinkTicks = 8;

    PopupCycle(TickSource& tmrTimer, PopupView& view, qint32 secTimes, QObject* parent = nullptr);

    // SecTimes in units of 10 seconds (never 0).
    void setSecTimes(qint32 secTimes) { m_secTimes = secTimes; }
    // N, the ticks of one interval.
    qint32 interval() const { return m_secTimes * 20; }

    // One tick.
    void tmrTimer_Timer();
    // "Show" in the tray menu, a click on the icon, "Next": the popup at
    // once, without blinking and without the popup sound.
    void mnuPopupShow_Click();
    // "Disable"/"Enable": toggles testing; the tick count is kept.
    void mnuPopupDisable_Click();
    // After the window left the editing view and the slide show: the tray
    // icon for the testing status, the window hidden, the timer started
    // when testing is on. The tick count is not reset.
    void HideToTray();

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

    qint32 mlTicks() const { return m_mlTicks; }
    qint16 miBlinks() const { return m_miBlinks; }
    bool mfPopupSound() const { return m_mfPopupSound; }
    bool mfNewWordOnPopup() const { return m_mfNewWordOnPopup; }
    void setNewWordOnPopup(bool newWord) { m_mfNewWordOnPopup = newWord; }

private:
    static constexpr int TickMs = 500;

    void popUp();
    PopupView::TrayPicture statusPicture() const;

    TickSource& m_timer;
    PopupView& m_view;
    qint32 m_secTimes;
    qint32 m_mlTicks = 0;
    qint16 m_miBlinks = 0;
    bool m_mfPopupSound = true;
    bool m_mfNewWordOnPopup = true;
};
