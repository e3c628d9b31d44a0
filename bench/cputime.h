#pragma once

#include <ctime>

// Processor time of this thread: the machine is shared, and the ratios must not depend on
// what else runs beside us. Painting offscreen happens in this thread too.
inline double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A stopwatch of this thread's processor time.
struct CpuTimer
{
    void start() { begun = cpuMs(); }
    double elapsedMs() const { return cpuMs() - begun; }
    double begun = 0;
};
