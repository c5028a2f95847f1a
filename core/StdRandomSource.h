#pragma once

#include "core/RandomSource.h"

#include <cstdint>
#include <random>

// Draws from a 64-bit Mersenne Twister, seeded from std::random_device or,
// for reproducible runs, from a given seed.
class StdRandomSource : public RandomSource
{
public:
    StdRandomSource();
    explicit StdRandomSource(std::uint64_t seed);

    double next() override;

private:
    std::mt19937_64 m_engine;
};
