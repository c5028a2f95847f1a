#pragma once

#include <QString>
#include <QStringList>

// An index definition of a table.
struct Index
{
    QString name;
    QStringList fields;
    bool unique = false;
    bool primary = false;
};
