#pragma once

#include "platform/TrayIcon.h"

#include <QList>

// Records every add, modify and remove with the icon and tip it was given;
// click() plays a tray activation.
class FakeTrayIcon : public TrayIcon
{
    Q_OBJECT
public:
    enum class Call
    {
        Add,
        Modify,
        Remove
    };

    struct Record
    {
        Call call;
        qint64 iconKey;   // QIcon::cacheKey(): copies of one icon share it
        QString iconName; // QIcon::name() of theme icons
        QString tip;
    };

    using TrayIcon::TrayIcon;

    bool isAvailable() const override { return available; }
    void add(const QIcon& icon, const QString& tip) override;
    void modify(const QIcon& icon, const QString& tip) override;
    void remove() override;
    bool isShown() const override { return m_shown; }
    void setContextMenu(QMenu* menu) override { contextMenu = menu; }
    QRect geometry() const override { return m_shown ? iconGeometry : QRect(); }

    void click(Activation reason) { emit activated(reason); }
    // The icon and tip last set, shown or not.
    QIcon icon() const { return m_icon; }
    QString tip() const { return m_tip; }

    bool available = true;
    QRect iconGeometry; // reported while shown
    QMenu* contextMenu = nullptr;
    QList<Record> records;

private:
    bool m_shown = false;
    QIcon m_icon;
    QString m_tip;
};
