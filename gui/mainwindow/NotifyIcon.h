#pragma once

#include <QIcon>
#include <QString>

class TrayIcon;

enum class NotifyMessage
{
    Add,
    Modify,
    Delete
};

// Adds, changes or removes the tray icon. The tip keeps at most 63
// characters, as the notification area has always shown.
void NotifyIcon(TrayIcon& tray, NotifyMessage message, const QIcon& icon, const QString& tip);
