#pragma once

#include "platform/DocumentOpener.h"

#include <QUrl>

// Opens targets with the desktop's handler (QDesktopServices::openUrl).
class DesktopDocumentOpener : public DocumentOpener
{
public:
    void open(const QString& target) override;

    // http, https, mailto and file targets are URLs; anything else is a local
    // path, made absolute.
    static QUrl toUrl(const QString& target);
};
