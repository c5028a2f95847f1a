#include "resources/Resources.h"

namespace Resources {

QIcon applicationIcon()
{
    return QIcon(QStringLiteral(":/icons/verbarium.png"));
}

QIcon trayBlinkIcon()
{
    return QIcon(QStringLiteral(":/icons/tray101.png"));
}

QIcon trayDisabledIcon()
{
    return QIcon(QStringLiteral(":/icons/tray102.png"));
}

} // namespace Resources
