#pragma once

#include "platform/TrayIcon.h"

class QSystemTrayIcon;

// The tray icon through QSystemTrayIcon. Works without a notification area:
// the calls then do nothing visible, and the icon docks if a tray appears later.
class LinuxTrayIcon : public TrayIcon
{
    Q_OBJECT
public:
    explicit LinuxTrayIcon(QObject* parent = nullptr);
    ~LinuxTrayIcon() override;

    bool isAvailable() const override;
    void add(const QIcon& icon, const QString& tip) override;
    void modify(const QIcon& icon, const QString& tip) override;
    void remove() override;
    bool isShown() const override;
    void setContextMenu(QMenu* menu) override;
    QRect geometry() const override;

private:
    QSystemTrayIcon* m_icon;
};
