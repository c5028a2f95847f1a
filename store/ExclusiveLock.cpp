#include "store/ExclusiveLock.h"

#include "store/EngineError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cstring>
#include <memory>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcLock, "verbarium.store.lock")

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

[[noreturn]] void cannotLock(const QString& dictionary, const QString& why)
{
    throw EngineError(
        EngineError::NoPermission,
        QStringLiteral("Could not lock '%1' for exclusive use: %2.").arg(dictionary, why));
}

// Whether some process holds a lock on the file with that inode, from the
// kernel's own table: the only way to ask about a file we cannot open.
// Any device counts, so a doubt never lets a live lock go.
std::optional<bool> lockedInKernel(ino_t inode)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QByteArray suffix = ':' + QByteArray::number(quint64(inode));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        for (const QByteArray& field : line.simplified().split(' ')) {
            if (field.count(':') == 2 && field.endsWith(suffix))
                return true;
        }
    }
    return false;
}

enum class Leftover
{
    Removed, // nobody held it; it is gone and the lock may be taken
    Held,    // a live process holds it
    Unknown, // whether one does cannot be told; `why` says why
};

// A lock file QLockFile could not create. Its holder keeps a native lock on
// it (flock) for as long as it lives, whatever the file says, so an empty
// file, garbage or the pid of a dead process all mean nobody holds it. The
// probe keeps its own lock on the old file while removing it, so two
// programs taking over at once cannot remove each other's new lock.
Leftover removeIfNobodyHolds(const QString& name, QString& why)
{
    const QByteArray path = QFile::encodeName(name);
    struct stat byName
    {
    };
    if (::lstat(path.constData(), &byName) != 0)
        return Leftover::Removed; // gone meanwhile
    if (S_ISDIR(byName.st_mode)) {
        if (::rmdir(path.constData()) == 0) {
            qCInfo(lcLock) << "removed an empty folder in place of the lock file" << name;
            return Leftover::Removed;
        }
        why = QStringLiteral("a folder '%1' stands where the lock file belongs").arg(name);
        return Leftover::Unknown;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const std::optional<bool> locked = lockedInKernel(byName.st_ino);
        if (!locked) {
            why = QStringLiteral("the lock file '%1' cannot be read and whether a program holds "
                                 "it cannot be checked; delete it if no Verbarium is running")
                      .arg(name);
            return Leftover::Unknown;
        }
        if (*locked)
            return Leftover::Held;
        if (::unlink(path.constData()) != 0 && errno != ENOENT) {
            why = QStringLiteral("the stale lock file '%1' cannot be removed (%2)")
                      .arg(name, QString::fromLocal8Bit(strerror(errno)));
            return Leftover::Unknown;
        }
        qCInfo(lcLock) << "took over an unreadable lock file nobody holds:" << name;
        return Leftover::Removed;
    }
    Leftover result = Leftover::Held;
    struct stat opened
    {
    };
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0) {
        struct stat again
        {
        };
        if (::lstat(path.constData(), &again) != 0) {
            result = Leftover::Removed;
        } else if (again.st_ino != opened.st_ino || again.st_dev != opened.st_dev) {
            result = Leftover::Held; // replaced by another program's new lock meanwhile
        } else if (::unlink(path.constData()) == 0 || errno == ENOENT) {
            qCInfo(lcLock) << "took over a lock file nobody holds:" << name;
            result = Leftover::Removed;
        } else {
            why = QStringLiteral("the stale lock file '%1' cannot be removed (%2)")
                      .arg(name, QString::fromLocal8Bit(strerror(errno)));
            result = Leftover::Unknown;
        }
    }
    ::close(fd);
    return result;
}

[[noreturn]] void inUse(const QString& dictionary, QLockFile& file)
{
    qint64 pid = 0;
    QString host;
    QString application;
    file.getLockInfo(&pid, &host, &application);
    throw EngineError(EngineError::FileInUse,
                      QStringLiteral("Could not use '%1'; file already in use (by %2, process %3).")
                          .arg(dictionary, application.isEmpty() ? QStringLiteral("another program")
                                                                 : application)
                          .arg(pid));
}

std::unique_ptr<QLockFile> lockFile(const QString& name)
{
    auto file = std::make_unique<QLockFile>(name);
    // Only a dead holder makes a lock stale, never its age: a dictionary
    // stays open for days.
    file->setStaleLockTime(0);
    return file;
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

    // Takes the lock, taking over one nobody holds; a folder that cannot
    // be removed sends the lock to the runtime folder (`fallback` set).
    auto take = [&](const QString& name, bool& fallback) -> std::unique_ptr<QLockFile> {
        for (int attempt = 0; attempt < 3; ++attempt) {
            auto file = lockFile(name);
            if (file->tryLock(0))
                return file;
            if (file->error() != QLockFile::LockFailedError) {
                fallback = true;
                return file;
            }
            QString why;
            switch (removeIfNobodyHolds(name, why)) {
            case Leftover::Removed:
                continue;
            case Leftover::Held:
                inUse(canonicalPath, *file);
            case Leftover::Unknown:
                if (QFileInfo(name).isDir()) {
                    fallback = true;
                    return file;
                }
                cannotLock(canonicalPath, why);
            }
        }
        // Every attempt lost to another program taking it at the same time.
        auto file = lockFile(name);
        inUse(canonicalPath, *file);
    };

    std::unique_ptr<QLockFile> file;
    bool fallback = !folderWritable;
    if (folderWritable)
        file = take(canonicalPath + QStringLiteral(".lock"), fallback);
    if (fallback) {
        const QString name = fallbackLockFileName(canonicalPath);
        QDir().mkpath(runtimeFolder());
        bool failed = false;
        file = take(name, failed);
        if (failed)
            cannotLock(canonicalPath,
                       file->error() == QLockFile::PermissionError
                           ? QStringLiteral("neither the dictionary's folder nor the runtime "
                                            "folder '%1' takes a lock file")
                                 .arg(runtimeFolder())
                           : QStringLiteral("the lock file '%1' cannot be written (is the disk "
                                            "full?)")
                                 .arg(name));
    }
    std::shared_ptr<ExclusiveLock> lock(new ExclusiveLock(canonicalPath, std::move(file)));
    heldLocks().insert(canonicalPath, lock);
    return lock;
}
