#include "core/QtTickSource.h"

QtTickSource::QtTickSource(QObject* parent) : TickSource(parent)
{
    // Counters add up the intervals as time passed; a coarse timer may fire
    // up to 5 % early, which long sleeps would add up to seconds.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TickSource::tick);
}

void QtTickSource::setInterval(int msec)
{
    m_timer.setInterval(msec);
}

int QtTickSource::interval() const
{
    return m_timer.interval();
}

void QtTickSource::start()
{
    m_timer.start();
}

void QtTickSource::stop()
{
    m_timer.stop();
}

bool QtTickSource::isActive() const
{
    return m_timer.isActive();
}

int QtTickSource::remainingTime() const
{
    return m_timer.remainingTime();
}
