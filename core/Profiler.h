#pragma once
// A development profiler: named sections timed with the time-stamp counter
// and summed into a text report. Sections are opened and closed by name;
// names that differ only in letter case share a section. Main thread only.
#include <cstdint>
#include <string>

namespace Tesmi {

// Discards all earlier data and starts measuring.
void ProfilerStart();
// Stops measuring and turns the counts into milliseconds; the data stays
// readable until the next start.
void ProfilerStop();
bool ProfilerIsRunning();
// Open and close a section; nothing happens while the profiler is stopped.
// The name is kept by pointer until the outermost open section closes, so it
// must outlive that (string literals do).
void ProfilerBeginSection(const char* name);
void ProfilerEndSection(const char* name);
// "Total Time: ..." followed by one line per section in name order.
std::string ProfilerBuildReport();

// Ticks per second of the time-stamp counter, measured once over 10 ms of the
// performance counter; 1 when it cannot be measured.
std::int64_t GetCpuFrequency();
// GetCpuFrequency in MHz.
std::int64_t GetCpuFrequencyMHz();

}  // namespace Tesmi
