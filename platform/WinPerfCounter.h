#pragma once
// High-resolution counters in the shape of the Windows performance counter
// calls and the processor's time-stamp counter. Both read a replaceable
// source so that tests can drive them.
#include "platform/WinTypes.h"

#include <cstdint>

struct LARGE_INTEGER {
    std::int64_t QuadPart;
};

// Counter value in ticks of QueryPerformanceFrequency; FALSE for a null argument.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// Ticks per second of QueryPerformanceCounter; FALSE for a null argument.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// The time-stamp counter: a steadily rising tick count of unstated rate.
std::uint64_t ReadTimeStampCounter();

namespace Platform {

// Where the counters above take their values from.
class CounterSource {
public:
    virtual ~CounterSource() = default;
    virtual std::int64_t PerformanceCounter() = 0;
    virtual std::int64_t PerformanceFrequency() = 0;
    virtual std::uint64_t TimeStampCounter() = 0;
};

// Installs a counter source for the whole process; nullptr restores the real
// counters. Returns the source that was installed before (nullptr for the real one).
CounterSource* SetCounterSource(CounterSource* source);

}  // namespace Platform
