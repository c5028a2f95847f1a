#pragma once

#include <QString>

#include <atomic>
#include <memory>

class QLockFile;

// Keeps a dictionary to this process: a QLockFile "<file>.lock" beside it, or,
// when its folder is read-only, one in the runtime folder named after the
// canonical path. A second process is refused at once (3045). A lock no live
// process holds is taken over, whatever was left: a killed holder's file, an
// empty or garbled one, an unreadable one, an empty folder (a folder with
// content sends the lock to the runtime folder). Opening the same dictionary
// again inside this process shares the lock.
class ExclusiveLock
{
public:
    // Throws EngineError 3045 when another process holds the dictionary, 3051
    // with the reason when no lock can be taken for another one.
    static std::shared_ptr<ExclusiveLock> acquire(const QString& canonicalPath,
                                                  bool folderWritable);
    ~ExclusiveLock();

    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    QString lockFileName() const;
    // A write-ahead log that a closing connection of this process could not
    // turn back into the rollback journal (another one was open): the next
    // one to close tries again.
    void setLogLeft(bool left) { m_logLeft = left; }
    bool logLeft() const { return m_logLeft; }
    // The lock file used for a dictionary in a read-only folder.
    static QString fallbackLockFileName(const QString& canonicalPath);

private:
    ExclusiveLock(QString key, std::unique_ptr<QLockFile> file);

    QString m_key;
    std::unique_ptr<QLockFile> m_file;
    std::atomic<bool> m_logLeft = false;
};
