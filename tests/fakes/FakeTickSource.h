#pragma once

#include "core/TickSource.h"

// A tick source driven by hand: fire() ticks only while started, and stops
// firing as soon as a tick handler stops the source.
class FakeTickSource : public TickSource
{
    Q_OBJECT
public:
    using TickSource::TickSource;

    void setInterval(int msec) override { m_interval = msec; }
    int interval() const override { return m_interval; }
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    void fire(int times = 1);

private:
    int m_interval = 0;
    bool m_active = false;
};
