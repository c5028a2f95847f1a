#pragma once

#include "platform/SingleInstance.h"

#include <QLockFile>
#include <QString>

// The instance lock is a QLockFile in the per-user runtime folder. The kernel
// drops the holder's file lock when it dies, and QLockFile removes a lock whose
// process is gone, so a crashed copy does not block the next start.
class LockFileSingleInstance : public SingleInstance
{
public:
    // The lock file defaults to defaultLockPath().
    explicit LockFileSingleInstance(const QString& lockPath = defaultLockPath());

    bool tryAcquire() override;
    QString lockPath() const { return m_lockPath; }

    // $XDG_RUNTIME_DIR/verbarium.lock; without that folder a per-user name in
    // the temporary folder.
    static QString defaultLockPath();

private:
    QString m_lockPath;
    QLockFile m_lock;
};
