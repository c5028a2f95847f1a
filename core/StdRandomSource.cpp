#include "core/StdRandomSource.h"

StdRandomSource::StdRandomSource()
    : m_engine((std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}())
{
}

StdRandomSource::StdRandomSource(std::uint64_t seed) : m_engine(seed) {}

double StdRandomSource::next()
{
    // The top 53 bits scaled by 2^-53: exactly representable, never 1.0
    // (std::uniform_real_distribution may round up to 1.0).
    return double(m_engine() >> 11) * 0x1.0p-53;
}
