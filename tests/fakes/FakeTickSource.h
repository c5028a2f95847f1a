#pragma once

#include "core/TickSource.h"

// A tick source driven by hand: fire() ticks only while started, and stops
// firing as soon as a tick handler stops the source. advance() lets time
// pass instead: a tick whenever the interval has elapsed since the last
// tick, start or interval change, as a repeating timer does.
class FakeTickSource : public TickSource
{
    Q_OBJECT
public:
    using TickSource::TickSource;

    void setInterval(int msec) override
    {
        m_interval = msec;
        m_waited = 0;
    }
    int interval() const override { return m_interval; }
    void start() override
    {
        m_active = true;
        m_waited = 0;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int remainingTime() const override { return m_active ? m_interval - m_waited : -1; }

    void fire(int times = 1);
    void advance(int msec);

private:
    int m_interval = 0;
    bool m_active = false;
    int m_waited = 0; // since the last tick, start or interval change
};
