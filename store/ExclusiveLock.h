#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Keeps a dictionary to this process: a QLockFile "<file>.lock" beside it, or,
// when its folder is read-only, one in the runtime folder named after the
// canonical path. A second process is refused at once (3045); a lock left by
// a killed process is stale (its pid is gone) and taken over. Opening the
// same dictionary again inside this process shares the lock.
class ExclusiveLock
{
public:
    // Throws EngineError 3045 when another process holds the dictionary.
    static std::shared_ptr<ExclusiveLock> acquire(const QString& canonicalPath,
                                                  bool folderWritable);
    ~ExclusiveLock();

    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    QString lockFileName() const;
    // The lock file used for a dictionary in a read-only folder.
    static QString fallbackLockFileName(const QString& canonicalPath);

private:
    ExclusiveLock(QString key, std::unique_ptr<QLockFile> file);

    QString m_key;
    std::unique_ptr<QLockFile> m_file;
};
