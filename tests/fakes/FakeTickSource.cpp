#include "tests/fakes/FakeTickSource.h"

void FakeTickSource::fire(int times)
{
    for (int i = 0; i < times && m_active; ++i) {
        m_waited = 0;
        emit tick();
    }
}

void FakeTickSource::advance(int msec)
{
    Q_ASSERT(m_interval > 0);
    while (m_active && msec >= m_interval - m_waited) {
        msec -= m_interval - m_waited;
        m_waited = 0;
        emit tick();
    }
    if (m_active)
        m_waited += msec;
}
