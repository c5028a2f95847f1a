#pragma once

#include <QElapsedTimer>

#include <cstdio>
#include <functional>

// Timing and the `name value unit` output lines the benchmarks share.

inline double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline void print(const char* name, double value, const char* unit)
{
    std::printf("%s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}
