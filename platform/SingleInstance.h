#pragma once

#include <QString>

#include <functional>

// Answers whether this process is the only running copy of the program, and
// passes a file named on a later copy's command line to the running one.
class SingleInstance
{
public:
    virtual ~SingleInstance() = default;
    // True when no other copy holds the instance lock; the lock is then held
    // until this object is destroyed or the process dies.
    virtual bool tryAcquire() = 0;
    // In a later copy: gives `path` to the copy holding the lock, which
    // opens it. False when no copy took it.
    virtual bool handOver(const QString& path) = 0;
    // In the copy holding the lock: `open` is called, from the event loop,
    // with each file a later copy hands over.
    virtual void acceptHandOvers(std::function<void(const QString&)> open) = 0;
};
