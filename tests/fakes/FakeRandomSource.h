#pragma once

#include "core/RandomSource.h"

#include <QQueue>

// Hands out scripted draws in order, then `fallback` once they are used up.
class FakeRandomSource : public RandomSource
{
public:
    FakeRandomSource() = default;
    FakeRandomSource(std::initializer_list<double> draws)
    {
        for (double draw : draws)
            values.enqueue(draw);
    }

    double next() override { return values.isEmpty() ? fallback : values.dequeue(); }

    QQueue<double> values;
    double fallback = 0.0;
};
