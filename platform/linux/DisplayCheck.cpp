#include "platform/linux/DisplayCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>

#include <xcb/xcb.h>

namespace {

bool xServerReachable()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // A bare connection is all the question needs: Xlib's setup costs the
    // start several milliseconds more.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

bool waylandReachable()
{
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    if (!QDir::isAbsolutePath(name))
        name = qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name;
    return QFileInfo::exists(name);
}

bool pluginInstalled(const QString& platform)
{
    const QString plugins =
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH")
            ? QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")
            : qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    return QFileInfo::exists(plugins + QStringLiteral("/libq") + platform + QStringLiteral(".so"));
}

} // namespace

namespace DisplayCheck {

bool available()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM")
                                 .section(QLatin1Char(';'), 0, 0)
                                 .section(QLatin1Char(':'), 0, 0)
                                 .trimmed();
    if (platform.isEmpty())
        return xServerReachable() || waylandReachable();
    if (platform == QLatin1String("xcb"))
        return xServerReachable();
    if (platform.startsWith(QLatin1String("wayland")))
        return waylandReachable();
    return pluginInstalled(platform);
}

} // namespace DisplayCheck
