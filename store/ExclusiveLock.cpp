#include "store/ExclusiveLock.h"

#include "store/EngineError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace {

QHash<QString, std::weak_ptr<ExclusiveLock>>& heldLocks()
{
    static QHash<QString, std::weak_ptr<ExclusiveLock>> locks;
    return locks;
}

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return folder;
}

} // namespace

ExclusiveLock::ExclusiveLock(QString key, std::unique_ptr<QLockFile> file)
    : m_key(std::move(key)), m_file(std::move(file))
{
}

ExclusiveLock::~ExclusiveLock()
{
    heldLocks().remove(m_key);
    m_file->unlock();
}

QString ExclusiveLock::lockFileName() const
{
    return m_file->fileName();
}

QString ExclusiveLock::fallbackLockFileName(const QString& canonicalPath)
{
    const QByteArray hash =
        QCryptographicHash::hash(canonicalPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return runtimeFolder() + QStringLiteral("/verbarium-") + QString::fromLatin1(hash) +
           QStringLiteral(".lock");
}

std::shared_ptr<ExclusiveLock> ExclusiveLock::acquire(const QString& canonicalPath,
                                                      bool folderWritable)
{
    if (auto held = heldLocks().value(canonicalPath).lock())
        return held;

    auto tryFile = [](const QString& name) {
        auto file = std::make_unique<QLockFile>(name);
        // Only a dead holder makes a lock stale, never its age: a dictionary
        // stays open for days.
        file->setStaleLockTime(0);
        file->tryLock(0);
        return file;
    };

    std::unique_ptr<QLockFile> file;
    if (folderWritable)
        file = tryFile(canonicalPath + QStringLiteral(".lock"));
    if (!file || (!file->isLocked() && file->error() != QLockFile::LockFailedError)) {
        QDir().mkpath(runtimeFolder());
        file = tryFile(fallbackLockFileName(canonicalPath));
    }
    if (!file->isLocked()) {
        if (file->error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host;
            QString application;
            file->getLockInfo(&pid, &host, &application);
            throw EngineError(
                EngineError::FileInUse,
                QStringLiteral("Could not use '%1'; file already in use (by %2, process %3).")
                    .arg(canonicalPath,
                         application.isEmpty() ? QStringLiteral("another program") : application)
                    .arg(pid));
        }
        throw EngineError(
            EngineError::NoPermission,
            QStringLiteral("Could not lock '%1' for exclusive use.").arg(canonicalPath));
    }
    std::shared_ptr<ExclusiveLock> lock(new ExclusiveLock(canonicalPath, std::move(file)));
    heldLocks().insert(canonicalPath, lock);
    return lock;
}
