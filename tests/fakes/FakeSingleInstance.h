#pragma once

#include "platform/SingleInstance.h"

// Answers as if another copy did or did not hold the instance lock.
class FakeSingleInstance : public SingleInstance
{
public:
    bool tryAcquire() override
    {
        acquired = acquired || !otherCopyRunning;
        return acquired;
    }

    bool otherCopyRunning = false;
    bool acquired = false;
};
