#pragma once

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>

class QMenu;

// The notification-area icon. The Linux implementation wraps QSystemTrayIcon;
// tests use a recording fake.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    enum class Activation
    {
        Trigger,
        DoubleClick,
        Context
    };

    using QObject::QObject;
    ~TrayIcon() override = default;

    // False where the desktop has no notification area (the caller then
    // minimizes instead of hiding).
    virtual bool isAvailable() const = 0;
    virtual void add(const QIcon& icon, const QString& tip) = 0;
    virtual void modify(const QIcon& icon, const QString& tip) = 0;
    virtual void remove() = 0;
    virtual bool isShown() const = 0;
    virtual void setContextMenu(QMenu* menu) = 0;
    // Screen rectangle of the icon; empty where the platform does not tell.
    virtual QRect geometry() const = 0;

Q_SIGNALS:
    void activated(TrayIcon::Activation reason);
};
