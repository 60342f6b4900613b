#pragma once
// A total of the CPU time threads spent in marked stretches of work (the
// start-up's content loading, which the benchmarks set against reading its
// files). Each stretch counts the CPU time of the thread that runs it.
#include <atomic>
#include <cstdint>
#include <ctime>

namespace Tesmi {

class CpuTally {
public:
    // Adds the calling thread's CPU time from its making until it goes.
    class Scope {
    public:
        explicit Scope(CpuTally& tally) : mTally(tally), mStart(ThreadNanoseconds()) {}
        ~Scope() { mTally.mNanoseconds += ThreadNanoseconds() - mStart; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CpuTally& mTally;
        std::int64_t mStart;
    };

    double Seconds() const { return double(mNanoseconds.load()) / 1e9; }

private:
    static std::int64_t ThreadNanoseconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    std::atomic<std::int64_t> mNanoseconds{0};
};

}  // namespace Tesmi
