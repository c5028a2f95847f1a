#include "platform/linux/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// Escapes of the desktop entry "string" type.
QString escapeString(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar ch : value) {
        switch (ch.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += ch;
        }
    }
    if (escaped.startsWith(QLatin1Char(' ')))
        escaped.replace(0, 1, QLatin1String("\\s"));
    return escaped;
}

} // namespace

QString XdgAutostart::folder() const
{
    // The base directory specification ignores a relative XDG_CONFIG_HOME.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QLatin1String("/.config");
    return QDir::cleanPath(config) + QLatin1String("/autostart/");
}

QString XdgAutostart::entryPath() const
{
    return folder() + QLatin1String("Verbarium.desktop");
}

bool XdgAutostart::exists() const
{
    return QFileInfo::exists(entryPath());
}

bool XdgAutostart::create(const QString& executable)
{
    if (executable.isEmpty() || !QDir().mkpath(folder()))
        return false;
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entryText(QFileInfo(executable).absoluteFilePath()).toUtf8());
    return file.commit();
}

bool XdgAutostart::remove()
{
    const QString path = entryPath();
    return QFile::remove(path) || !QFileInfo::exists(path);
}

QString XdgAutostart::entryText(const QString& executable)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Verbarium\n");
    text += QLatin1String("Exec=") % escapeString(execArgument(executable)) % QLatin1Char('\n');
    text += QLatin1String("Path=") % escapeString(QFileInfo(executable).absolutePath()) %
            QLatin1Char('\n');
    // At log-on the tray host may start after us; the delay lets the icon find it.
    text += QLatin1String("X-GNOME-Autostart-Delay=3\n");
    return text;
}

QString XdgAutostart::execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg = argument;
    // A lone "%" would start a field code.
    arg.replace(QLatin1Char('%'), QLatin1String("%%"));
    const bool needsQuotes =
        std::any_of(arg.cbegin(), arg.cend(), [](QChar ch) { return reserved.contains(ch); });
    if (!needsQuotes)
        return arg;
    QString quoted = QStringLiteral("\"");
    for (const QChar ch : std::as_const(arg)) {
        if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$') ||
            ch == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += ch;
    }
    quoted += QLatin1Char('"');
    return quoted;
}
