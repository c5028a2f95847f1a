#include "core/Startup.h"

#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
void copyStarterDictionary(const QString& databaseName)
{
    if (databaseName != Paths::defaultDatabaseName() || QFileInfo::exists(databaseName))
        return;
    const QString starter = Paths::starterDictionary();
    if (!QFileInfo::exists(starter))
        return;
    QDir().mkpath(QFileInfo(databaseName).absolutePath());
    if (QFile::copy(starter, databaseName))
        QFile::setPermissions(databaseName, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther);
}
} // namespace

SettingsStore::StartupValues startUp(const SettingsStore& store)
{
    const bool firstStart = !store.contains(QStringLiteral("DatabaseName"));
    SettingsStore::StartupValues values = store.readAtStartup(Paths::defaultDatabaseName());
    if (firstStart)
        copyStarterDictionary(values.databaseName);
    return values;
}
