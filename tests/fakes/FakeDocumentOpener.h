#pragma once

#include "platform/DocumentOpener.h"

#include <QStringList>

// Records every target asked to be opened, in order.
class FakeDocumentOpener : public DocumentOpener
{
public:
    void open(const QString& target) override { opened.append(target); }

    QStringList opened;
};
