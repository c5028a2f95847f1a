#pragma once

#include "platform/SingleInstance.h"

#include <QLockFile>
#include <QString>

#include <memory>

class HandOverServer;

// The instance lock is a QLockFile in the per-user runtime folder. The kernel
// drops the holder's file lock when it dies, and QLockFile removes a lock whose
// process is gone, so a crashed copy does not block the next start. Files are
// handed over through a local socket with an abstract name made of the uid
// and the lock's path; both ends make sure the other runs as the same user.
// The socket is a plain one watched by a QSocketNotifier: Qt Network would
// bring its libraries (Kerberos, proxies) into every start for it.
class LockFileSingleInstance : public SingleInstance
{
public:
    // The lock file defaults to defaultLockPath().
    explicit LockFileSingleInstance(const QString& lockPath = defaultLockPath());
    ~LockFileSingleInstance() override;

    bool tryAcquire() override;
    bool handOver(const QString& path) override;
    void acceptHandOvers(std::function<void(const QString&)> open) override;
    QString lockPath() const { return m_lockPath; }

    // $XDG_RUNTIME_DIR/verbarium.lock; without that folder a per-user name in
    // the temporary folder.
    static QString defaultLockPath();
    // "verbarium-<uid>-<hash of the lock's path>": copies that share a lock
    // share the socket.
    static QString socketNameFor(const QString& lockPath);

private:
    QString m_lockPath;
    QString m_socketName;
    QLockFile m_lock;
    std::unique_ptr<HandOverServer> m_server;
};
