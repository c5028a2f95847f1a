#pragma once

// Uniform draws in [0, 1), the way Rnd is used throughout the program.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};
