#include "core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString stem(const QString& databaseName)
{
    return databaseName.left(qMax(0, databaseName.size() - 3));
}
} // namespace

namespace Paths {

QString dataFolder()
{
    static const QString folder = [] {
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/../share/verbarium"));
        if (QDir(installed).exists())
            return installed;
        return QStringLiteral(VERBARIUM_STAGED_DATA);
    }();
    return folder;
}

QString defaultDatabaseName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Verbarium/Dict.vdb");
}

QString checkedKeysCache()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Verbarium/checked-keys");
}

QString starterDictionary()
{
    return dataFolder() + QStringLiteral("/Dict.vdb");
}

QString effectSound(const QString& fileName)
{
    return dataFolder() + QLatin1Char('/') + fileName;
}

QString helpPage(qint32 languageBase, int page)
{
    return dataFolder() + QStringLiteral("/Help/") +
           (languageBase == 0 ? QStringLiteral("r") : QString()) + QStringLiteral("verbarium") +
           QString::number(page) + QStringLiteral(".htm");
}

QString appearanceFile(const QString& databaseName)
{
    return stem(databaseName) + QStringLiteral("ini");
}

QString soundFolder(const QString& databaseName)
{
    return stem(databaseName) + QStringLiteral("snd/");
}

QString wordSound(const QString& databaseName, const QString& original)
{
    return soundFolder(databaseName) + cleanFileName(original.trimmed()) + QStringLiteral(".wav");
}

QString fileStem(const QString& databaseName)
{
    return databaseName.mid(databaseName.lastIndexOf(QLatin1Char('/')) + 1);
}

QString cleanFileName(QString text)
{
    if (text.isEmpty())
        return text;
    for (QChar cut : {QLatin1Char('\r'), QLatin1Char('\n')}) {
        const qsizetype at = text.indexOf(cut);
        if (at >= 0)
            text.truncate(at);
    }
    static const QString forbidden = QStringLiteral("\r\n\\/:*?\"><|.");
    for (QChar c : forbidden)
        text.remove(c);
    return text;
}

} // namespace Paths
