/*
 * Serves the counter reads through one process-wide atomic pointer to a source, which starts out
 * at a built-in one based on steady_clock. Every read loads the pointer again, so a newly
 * installed source counts from the next call. The pointer does not own its source: a replacement
 * has to stay alive while it is installed and until reads already under way have returned.
 */
#include "platform/WinPerfCounter.h"

#include <atomic>
#include <chrono>

namespace {

// Both counters run on the monotonic clock in nanoseconds; the time-stamp
// counter then has a fixed rate, unaffected by processor frequency changes.
class MonotonicCounters : public Platform::CounterSource {
public:
    constexpr MonotonicCounters() = default;
    std::int64_t PerformanceCounter() override { return NowNs(); }
    // One tick is one nanosecond, so a difference of 2,500,000 ticks is 2.5 ms.
    std::int64_t PerformanceFrequency() override { return 1000000000; }
    std::uint64_t TimeStampCounter() override { return static_cast<std::uint64_t>(NowNs()); }

private:
    static std::int64_t NowNs() {
        auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    }
};

MonotonicCounters gMonotonicCounters;
std::atomic<Platform::CounterSource*> gCounters{&gMonotonicCounters};

}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = gCounters.load()->PerformanceCounter();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = gCounters.load()->PerformanceFrequency();
    return TRUE;
}

std::uint64_t ReadTimeStampCounter() { return gCounters.load()->TimeStampCounter(); }

namespace Platform {

CounterSource* SetCounterSource(CounterSource* source) {
    CounterSource* previous = gCounters.exchange(source ? source : &gMonotonicCounters);
    // The built-in source is reported as null, which restores it when handed back to this
    // function.
    return previous == &gMonotonicCounters ? nullptr : previous;
}

}  // namespace Platform
