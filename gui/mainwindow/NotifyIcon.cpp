/*
 * Forwards one add, modify or remove request to the tray icon, cutting the tip to its first 63
 * characters. Removal uses neither the icon nor the tip.
 */
#include "gui/mainwindow/NotifyIcon.h"

#include "platform/TrayIcon.h"

void NotifyIcon(TrayIcon& tray, NotifyMessage message, const QIcon& icon, const QString& tip)
{
    const QString shortTip = tip.left(63);
    switch (message) {
    case NotifyMessage::Add:
        tray.add(icon, shortTip);
        break;
    case NotifyMessage::Modify:
        tray.modify(icon, shortTip);
        break;
    case NotifyMessage::Delete:
        tray.remove();
        break;
    }
}
