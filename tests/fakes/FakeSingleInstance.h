#pragma once

#include "platform/SingleInstance.h"

#include <QStringList>

// Answers as if another copy did or did not hold the instance lock; files
// handed over are only noted.
class FakeSingleInstance : public SingleInstance
{
public:
    bool tryAcquire() override
    {
        acquired = acquired || !otherCopyRunning;
        return acquired;
    }
    bool handOver(const QString& path) override
    {
        handedOver.append(path);
        return otherCopyRunning;
    }
    void acceptHandOvers(std::function<void(const QString&)> open) override
    {
        opener = std::move(open);
    }

    bool otherCopyRunning = false;
    bool acquired = false;
    QStringList handedOver;
    std::function<void(const QString&)> opener;
};
