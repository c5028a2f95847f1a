#pragma once

#include <QString>

// Opens a file, URL or mailto: target with the desktop's handler.
class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;
    virtual void open(const QString& target) = 0;
};
