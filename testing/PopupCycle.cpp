#include "testing/PopupCycle.h"

using TrayPicture = PopupView::TrayPicture;

PopupCycle::PopupCycle(TickSource& tmrTimer, PopupView& view, qint32 secTimes, QObject* parent)
    : QObject(parent), m_timer(tmrTimer), m_view(view), m_secTimes(secTimes)
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &TickSource::tick, this, &PopupCycle::tmrTimer_Timer);
}

void PopupCycle::tmrTimer_Timer()
{
    const qint32 n = interval();
    ++m_mlTicks;
    if (m_mlTicks < n - BlinkTicks)
        return;
    if (!m_view.isWindowVisible()) {
        if (m_miBlinks < BlinkTicks) {
            ++m_miBlinks;
            // Back to N - 8 on the next tick, so every blink takes one tick.
            m_mlTicks = n - BlinkTicks - 1;
            m_view.modifyTrayIcon(m_miBlinks % 2 == 1 ? TrayPicture::Blink : TrayPicture::Own);
            return;
        }
        m_timer.stop();
    }
    popUp();
}

void PopupCycle::popUp()
{
    m_mlTicks = 0;
    m_miBlinks = 0;
    if (!m_view.showTestWord(m_mfNewWordOnPopup)) {
        m_view.ChangeStatus(0);
        m_view.setDisableCommandEnabled(false);
    }
    if (!m_view.isWindowVisible()) {
        // The animation starts at the tray icon, so it runs before the icon goes.
        m_view.animateFromTray();
        m_view.deleteTrayIcon();
        m_view.showWindow();
    }
    if (m_mfPopupSound)
        m_view.playPopupSound();
    m_mfPopupSound = true;
    m_view.focusAnswer();
}

void PopupCycle::mnuPopupShow_Click()
{
    m_mlTicks = interval();
    m_miBlinks = BlinkTicks;
    m_mfPopupSound = false;
    tmrTimer_Timer();
}

void PopupCycle::mnuPopupDisable_Click()
{
    const bool enable = m_view.testStatus() == 0;
    m_view.ChangeStatus(enable ? 1 : 0);
    m_view.modifyTrayIcon(statusPicture());
    if (enable)
        m_timer.start();
    else
        m_timer.stop();
}

void PopupCycle::HideToTray()
{
    m_view.addTrayIcon(statusPicture());
    m_view.hideWindow();
    if (m_view.testStatus() == 1)
        m_timer.start();
}

void PopupCycle::suspend()
{
    m_timer.stop();
}

void PopupCycle::resume()
{
    if (!m_view.isWindowVisible() && m_view.testStatus() == 1)
        m_timer.start();
}

void PopupCycle::switchOff()
{
    m_view.ChangeStatus(0);
    m_view.setDisableCommandEnabled(false);
    if (!m_view.isWindowVisible()) {
        m_view.modifyTrayIcon(TrayPicture::Disabled);
        m_timer.stop();
    }
}

void PopupCycle::switchOn()
{
    m_view.ChangeStatus(1);
    m_view.setDisableCommandEnabled(true);
    if (!m_view.isWindowVisible()) {
        m_view.modifyTrayIcon(TrayPicture::Own);
        m_timer.start();
    }
}

TrayPicture PopupCycle::statusPicture() const
{
    return m_view.testStatus() == 1 ? TrayPicture::Own : TrayPicture::Disabled;
}
