#pragma once

// Answers whether this process is the only running copy of the program.
class SingleInstance
{
public:
    virtual ~SingleInstance() = default;
    // True when no other copy holds the instance lock; the lock is then held
    // until this object is destroyed or the process dies.
    virtual bool tryAcquire() = 0;
};
