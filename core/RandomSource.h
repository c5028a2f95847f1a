#pragma once

// Uniform draws in [0, 1): the word choice and the test-set top-up scale
// them to an index.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};
