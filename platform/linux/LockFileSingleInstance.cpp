#include "platform/linux/LockFileSingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

LockFileSingleInstance::LockFileSingleInstance(const QString& lockPath)
    : m_lockPath(lockPath), m_lock(lockPath)
{
    // Never judge the lock by its age: a copy may run for weeks. Only a lock
    // whose process is gone counts as stale.
    m_lock.setStaleLockTime(0);
}

bool LockFileSingleInstance::tryAcquire()
{
    if (m_lock.isLocked())
        return true;
    return m_lock.tryLock(0);
}

QString LockFileSingleInstance::defaultLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("verbarium.lock"));
    // The temporary folder is shared by all users: the name carries the uid.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
        .filePath(QStringLiteral("verbarium-%1.lock").arg(::getuid()));
}
