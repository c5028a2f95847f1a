#pragma once

#include "platform/Autostart.h"

#include <QStringList>

// An in-memory autostart entry. Every create and remove is logged in calls
// ("create <executable>", "remove"); failCreate and failRemove make them fail.
class FakeAutostart : public Autostart
{
public:
    QString folder() const override { return folderPath; }
    QString entryPath() const override { return folderPath + QLatin1String("Verbarium.desktop"); }
    bool exists() const override { return present; }
    bool create(const QString& executable) override;
    bool remove() override;

    QString folderPath = QStringLiteral("/fake/config/autostart/");
    bool present = false;
    QString executable; // of the entry last written
    bool failCreate = false;
    bool failRemove = false;
    QStringList calls;
};
