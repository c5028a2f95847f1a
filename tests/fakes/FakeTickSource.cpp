#include "tests/fakes/FakeTickSource.h"

void FakeTickSource::fire(int times)
{
    for (int i = 0; i < times && m_active; ++i)
        emit tick();
}
