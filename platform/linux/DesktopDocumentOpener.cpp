#include "platform/linux/DesktopDocumentOpener.h"

#include <QDesktopServices>
#include <QFileInfo>

void DesktopDocumentOpener::open(const QString& target)
{
    const QUrl url = toUrl(target);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

QUrl DesktopDocumentOpener::toUrl(const QString& target)
{
    if (target.isEmpty())
        return {};
    static const QStringList urlSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                           QStringLiteral("mailto"), QStringLiteral("file")};
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    if (colon > 0 && urlSchemes.contains(target.left(colon), Qt::CaseInsensitive))
        return QUrl(target);
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}
