/*
 * Runs the section profiler and PerfTimer on a scripted clock, so that each reported time and
 * percentage can be compared as exact text. The fixture holds the clock as a member, which
 * installs it before the test body and removes it afterwards. The profiler's data is global and
 * outlives a test, so each test that builds a report calls ProfilerStart first to drop what is
 * left over.
 */
#include "core/PerfTimer.h"
#include "core/Profiler.h"
#include "platform/WinPerfCounter.h"

#include <gtest/gtest.h>

namespace {

// Counters on a scripted time line: the time-stamp counter ticks once per
// microsecond; the performance counter ticks once per millisecond and moves
// time on by a millisecond at every read, so the 10 ms frequency measurement
// ends by itself and finds exactly 1,000,000 ticks per second.
class ScriptedCounters : public Platform::CounterSource {
public:
    // The source is process-wide. The one replaced here is put back by the destructor, so no
    // pointer to a destroyed object stays installed.
    ScriptedCounters() { mPrevious = Platform::SetCounterSource(this); }
    ~ScriptedCounters() override { Platform::SetCounterSource(mPrevious); }

    void AdvanceUs(std::int64_t us) { mNowUs += us; }
    std::int64_t PerformanceCounter() override {
        // Time moves before the value is returned, so the first read from 5000000 us gives 5001,
        // not 5000.
        mNowUs += 1000;
        return mNowUs / 1000;
    }
    std::int64_t PerformanceFrequency() override { return 1000; }
    std::uint64_t TimeStampCounter() override { return static_cast<std::uint64_t>(mNowUs); }

private:
    std::int64_t mNowUs = 5000000;
    Platform::CounterSource* mPrevious;
};

class ProfilerTest : public ::testing::Test {
protected:
    // Expected times rely on one tick being one microsecond. A failed ASSERT in SetUp makes the
    // test framework skip the test body.
    void SetUp() override { ASSERT_EQ(Tesmi::GetCpuFrequency(), 1000000); }
    // Opens and closes one section around `us` microseconds.
    void Span(const char* name, std::int64_t us) {
        Tesmi::ProfilerBeginSection(name);
        counters.AdvanceUs(us);
        Tesmi::ProfilerEndSection(name);
    }
    ScriptedCounters counters;
};

TEST_F(ProfilerTest, StopAtOnceGivesTheTotalLineOnly) {
    Tesmi::ProfilerStart();
    EXPECT_TRUE(Tesmi::ProfilerIsRunning());
    counters.AdvanceUs(1234);
    Tesmi::ProfilerStop();
    EXPECT_FALSE(Tesmi::ProfilerIsRunning());
    // 1234 us is 1.234 ms, printed with two decimals.
    EXPECT_EQ(Tesmi::ProfilerBuildReport(), "Total Time: 1.23\n");
}

TEST_F(ProfilerTest, ReportLinesCarryCallsShareAverageAndLongest) {
    Tesmi::ProfilerStart();
    Span("Draw", 1000);
    counters.AdvanceUs(500);
    Span("Draw", 3000);
    Span("Update", 2000);
    counters.AdvanceUs(33500);
    Tesmi::ProfilerStop();
    // Time outside sections counts in the total only: 1000 + 500 + 3000 + 2000 + 33500 us = 40 ms.
    // Draw has 1 + 3 = 4 ms, which is 10 per cent of 40, 2 on average and 3 at the longest.
    EXPECT_EQ(Tesmi::ProfilerBuildReport(),
              "Total Time: 40.00\n"
              "Draw (2 calls, %10.00 time): 4.00 (2.00 avg, 3.00 longest)\n"
              "Update (1 calls, %5.00 time): 2.00 (2.00 avg, 2.00 longest)\n");
}

TEST_F(ProfilerTest, NamesDifferingInCaseShareOneSectionTimedByTheOuterSpan) {
    Tesmi::ProfilerStart();
    Tesmi::ProfilerBeginSection("Run");
    counters.AdvanceUs(1000);
    Tesmi::ProfilerBeginSection("run");
    counters.AdvanceUs(2000);
    Tesmi::ProfilerEndSection("run");
    counters.AdvanceUs(1000);
    Tesmi::ProfilerEndSection("Run");
    Tesmi::ProfilerStop();
    std::string report = Tesmi::ProfilerBuildReport();
    // The section keeps the spelling seen first. The inner span adds a call but no time: the outer
    // one lasts 1 + 2 + 1 = 4 ms, and 4 / 2 calls gives the average of 2.00. Counting the inner 2
    // ms again would give 6.00.
    EXPECT_NE(report.find("Run (2 calls, %100.00 time): 4.00 (2.00 avg, 4.00 longest)\n"),
              std::string::npos)
        << report;
}

TEST_F(ProfilerTest, UnmatchedEndsAndCallsWhileStoppedLeaveNoTrace) {
    Tesmi::ProfilerBeginSection("Early");
    Tesmi::ProfilerEndSection("Early");
    Tesmi::ProfilerStart();
    Tesmi::ProfilerEndSection("Never");
    Span("Real", 1000);  // still flushed after the stray end
    counters.AdvanceUs(1000);
    Tesmi::ProfilerStop();
    Span("Late", 1000);
    EXPECT_EQ(Tesmi::ProfilerBuildReport(),
              "Total Time: 2.00\n"
              "Real (1 calls, %50.00 time): 1.00 (1.00 avg, 1.00 longest)\n");
}

TEST_F(ProfilerTest, StartDiscardsEarlierData) {
    Tesmi::ProfilerStart();
    Span("Old", 1000);
    Tesmi::ProfilerStop();
    Tesmi::ProfilerStart();
    Tesmi::ProfilerStop();
    EXPECT_EQ(Tesmi::ProfilerBuildReport(), "Total Time: 0.00\n");
}

TEST_F(ProfilerTest, PerfTimerMeasuresStartToStop) {
    Tesmi::PerfTimer timer;
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    timer.Start();              // counter reads 5001
    EXPECT_EQ(timer.GetElapsed(), 1.0);  // each read moves on 1 ms
    // Stopping reads the counter as well: 5003 - 5001 = 2 ms.
    timer.Stop();
    EXPECT_EQ(timer.GetElapsed(), 2.0);
    EXPECT_EQ(timer.GetElapsed(), 2.0);  // stays put once stopped
}

}  // namespace
