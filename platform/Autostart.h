#pragma once

#include <QString>

// The log-on start entry (an XDG autostart .desktop file on Linux).
class Autostart
{
public:
    virtual ~Autostart() = default;
    // The folder whose entries the desktop starts at log-on, ending in "/".
    virtual QString folder() const = 0;
    // Full path of this program's entry in that folder.
    virtual QString entryPath() const = 0;
    virtual bool exists() const = 0;
    // Writes the entry for the given executable; false on failure.
    virtual bool create(const QString& executable) = 0;
    virtual bool remove() = 0;
};
