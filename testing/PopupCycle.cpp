#include "testing/PopupCycle.h"

#include <algorithm>

using TrayPicture = PopupTray::TrayPicture;

PopupCycle::PopupCycle(TickSource& timer, PopupView& view, PopupTray& tray, qint32 secTimes,
                       QObject* parent)
    : QObject(parent), m_timer(timer), m_view(view), m_tray(tray), m_secTimes(secTimes)
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &TickSource::tick, this, &PopupCycle::tick);
}

void PopupCycle::setSecTimes(qint32 secTimes)
{
    const bool counting = m_timer.isActive();
    if (counting)
        stopCounting();
    m_secTimes = secTimes;
    if (counting)
        startCounting();
}

void PopupCycle::tick()
{
    advance(m_step);
}

void PopupCycle::advance(qint32 ticks)
{
    const qint32 n = interval();
    m_ticks += ticks;
    if (m_ticks < n - BlinkTicks) {
        schedule();
        return;
    }
    if (!m_view.isWindowVisible()) {
        if (m_blinks < BlinkTicks) {
            ++m_blinks;
            // Back to N - 8 on the next tick, so every blink takes one tick.
            m_ticks = n - BlinkTicks - 1;
            m_tray.modifyTrayIcon(m_blinks % 2 == 1 ? TrayPicture::Blink : TrayPicture::Own);
            schedule();
            return;
        }
        m_timer.stop();
    }
    popUp();
}

void PopupCycle::schedule()
{
    m_step = std::max(interval() - BlinkTicks - m_ticks, 1);
    // Setting the interval restarts a running timer, so only a change does.
    if (m_timer.interval() != m_step * TickMs)
        m_timer.setInterval(m_step * TickMs);
}

void PopupCycle::startCounting()
{
    schedule();
    m_timer.start();
}

void PopupCycle::stopCounting()
{
    if (m_timer.isActive()) {
        const int waited = m_timer.interval() - m_timer.remainingTime();
        m_ticks += std::clamp(waited / TickMs, 0, m_step - 1);
    }
    m_timer.stop();
}

void PopupCycle::popUp()
{
    m_ticks = 0;
    m_blinks = 0;
    if (!m_view.showTestWord(m_newWordOnPopup)) {
        setEnabled(false);
        setDisableCommandEnabled(false);
    }
    if (!m_view.isWindowVisible()) {
        // The animation starts at the tray icon, so it runs before the icon goes.
        m_tray.animateFromTray();
        m_tray.deleteTrayIcon();
        m_tray.showWindow();
    }
    if (m_popupSound)
        m_view.playPopupSound();
    m_popupSound = true;
    m_view.focusAnswer();
}

void PopupCycle::popUpNow()
{
    m_ticks = interval();
    m_blinks = BlinkTicks;
    m_popupSound = false;
    advance(1);
}

void PopupCycle::toggleEnabled()
{
    const bool enable = !m_enabled;
    setEnabled(enable);
    m_tray.modifyTrayIcon(statusPicture());
    if (enable)
        startCounting();
    else
        stopCounting();
}

void PopupCycle::hideToTray()
{
    m_tray.addTrayIcon(statusPicture());
    m_tray.hideWindow();
    if (m_enabled)
        startCounting();
}

void PopupCycle::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_tray.showTestingEnabled(enabled);
}

void PopupCycle::setDisableCommandEnabled(bool enabled)
{
    m_disableCommandEnabled = enabled;
    m_tray.setDisableCommandEnabled(enabled);
}

void PopupCycle::showStatusIcon()
{
    m_tray.modifyTrayIcon(statusPicture());
}

void PopupCycle::suspend()
{
    stopCounting();
}

void PopupCycle::resume()
{
    if (!m_view.isWindowVisible() && m_enabled)
        startCounting();
}

void PopupCycle::switchOff()
{
    setEnabled(false);
    setDisableCommandEnabled(false);
    if (!m_view.isWindowVisible()) {
        m_tray.modifyTrayIcon(TrayPicture::Disabled);
        stopCounting();
    }
}

void PopupCycle::switchOn()
{
    setEnabled(true);
    setDisableCommandEnabled(true);
    if (!m_view.isWindowVisible()) {
        m_tray.modifyTrayIcon(TrayPicture::Own);
        startCounting();
    }
}

TrayPicture PopupCycle::statusPicture() const
{
    return m_enabled ? TrayPicture::Own : TrayPicture::Disabled;
}
