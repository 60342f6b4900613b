#pragma once
// A stopwatch over the performance counter, in milliseconds. A plain value,
// used by the thread that owns it.
#include <cstdint>

namespace Tesmi {

class PerfTimer {
public:
    void Start();
    void Stop();
    // Milliseconds from Start to Stop, or to now while running.
    double GetElapsed();

private:
    void Update();

    std::int64_t mStart = 0;
    double mElapsed = 0.0;
    bool mRunning = false;
};

}  // namespace Tesmi
