#include "platform/linux/LinuxTrayIcon.h"

#include <QSystemTrayIcon>

LinuxTrayIcon::LinuxTrayIcon(QObject* parent) : TrayIcon(parent), m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                case QSystemTrayIcon::Trigger:
                    emit activated(Activation::Trigger);
                    break;
                case QSystemTrayIcon::DoubleClick:
                    emit activated(Activation::DoubleClick);
                    break;
                case QSystemTrayIcon::Context:
                    emit activated(Activation::Context);
                    break;
                case QSystemTrayIcon::MiddleClick:
                case QSystemTrayIcon::Unknown:
                    break;
                }
            });
}

LinuxTrayIcon::~LinuxTrayIcon() = default;

bool LinuxTrayIcon::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void LinuxTrayIcon::add(const QIcon& icon, const QString& tip)
{
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
    // Shown even without a tray: Qt docks the icon once a tray host starts.
    m_icon->show();
}

void LinuxTrayIcon::modify(const QIcon& icon, const QString& tip)
{
    // Like a modify of an icon that was never added, this does not show it.
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
}

void LinuxTrayIcon::remove()
{
    m_icon->hide();
}

bool LinuxTrayIcon::isShown() const
{
    return m_icon->isVisible();
}

void LinuxTrayIcon::setContextMenu(QMenu* menu)
{
    m_icon->setContextMenu(menu);
}

QRect LinuxTrayIcon::geometry() const
{
    if (!m_icon->isVisible() || !isAvailable())
        return {};
    return m_icon->geometry();
}
