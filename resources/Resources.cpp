#include "resources/Resources.h"

#include <QSize>
#include <QString>

namespace Resources {

QIcon applicationIcon()
{
    // The bolder small drawing serves the tray and title bars, the detailed
    // one everything from 48 pixels up.
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/verbarium-small.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/verbarium.png"), QSize(256, 256));
    return icon;
}

QIcon trayBlinkIcon()
{
    return QIcon(QStringLiteral(":/icons/tray101.png"));
}

QIcon trayDisabledIcon()
{
    return QIcon(QStringLiteral(":/icons/tray102.png"));
}

QPixmap toolbarStrip()
{
    return QPixmap(QStringLiteral(":/icons/toolbar.png"));
}

QPixmap toolbarImage(int index)
{
    if (index < 0 || index >= ToolbarImageCount)
        return {};
    return toolbarStrip().copy(index * ToolbarImageSize, 0, ToolbarImageSize, ToolbarImageSize);
}

QIcon toolbarIcon(int index)
{
    const QPixmap image = toolbarImage(index);
    return image.isNull() ? QIcon() : QIcon(image);
}

QPixmap findPicture(int number)
{
    switch (number) {
    case FindPictureSearch:
        return QPixmap(QStringLiteral(":/icons/find101.png"));
    case FindPictureList:
        return QPixmap(QStringLiteral(":/icons/find102.png"));
    default:
        return {};
    }
}

QPixmap keyboardLayoutPicture(bool pressed)
{
    return QPixmap(pressed ? QStringLiteral(":/icons/kblayout-pressed.png")
                           : QStringLiteral(":/icons/kblayout.png"));
}

QPixmap textDirectionPicture(bool rightToLeft)
{
    return QPixmap(rightToLeft ? QStringLiteral(":/icons/textdir-rtl.png")
                               : QStringLiteral(":/icons/textdir-ltr.png"));
}

QPixmap codingPicture()
{
    return QPixmap(QStringLiteral(":/icons/coding.png"));
}

} // namespace Resources
