#include "core/QtTickSource.h"

QtTickSource::QtTickSource(QObject* parent) : TickSource(parent)
{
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
