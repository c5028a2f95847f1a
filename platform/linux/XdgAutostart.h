#pragma once

#include "platform/Autostart.h"

// The log-on start entry as an XDG autostart file,
// $XDG_CONFIG_HOME/autostart/Verbarium.desktop (default ~/.config/autostart/).
// The folder is read from the environment on every call.
class XdgAutostart : public Autostart
{
public:
    QString folder() const override;
    QString entryPath() const override;
    bool exists() const override;
    // Writes the entry atomically; the executable is made absolute and need
    // not exist.
    bool create(const QString& executable) override;
    // True when no entry is left afterwards (a missing entry included).
    bool remove() override;

    // The entry's text for the executable (an absolute path).
    static QString entryText(const QString& executable);
    // One argument of an Exec line, quoted and escaped as desktop entries
    // require.
    static QString execArgument(const QString& argument);
};
