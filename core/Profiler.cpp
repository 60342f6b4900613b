/*
 * Records begin and end events cheaply while sections are open and does the costly work, name
 * lookups and sums, only when the outermost section closes or the profiler stops. AppendEvent
 * stores a name pointer and a tick count, Flush replays the events in order through ProcessEvent,
 * and ProfilerStop converts ticks to milliseconds for the report. All of it shares the one
 * ProfilerState, so a report is meaningful after a start and a stop.
 */
#include "core/Profiler.h"

#include "core/StringUtils.h"
#include "platform/WinHandle.h"
#include "platform/WinPerfCounter.h"
#include "platform/WinThread.h"

#include <cctype>
#include <map>
#include <vector>

namespace Tesmi {
namespace {

struct ProfilerEvent {
    const char* name;
    std::int64_t ticks;
    bool isBegin;
};

struct ProfilerSection {
    int calls = 0;
    // Tick count of the outermost open begin, not of the latest one.
    std::int64_t startTicks = 0;
    std::int64_t totalTicks = 0;
    double totalTime = 0.0;  // milliseconds, after stop
    double longest = 0.0;    // ticks while running, milliseconds after stop
    // Begins of this name still open, so that a section nested in itself is timed once.
    int depth = 0;
};

struct CaseInsensitiveLess {
    // Names equal but for case are less in neither direction, so the map treats them as one key
    // and keeps the spelling that came first. A name that is a prefix of another sorts before it.
    bool operator()(const std::string& a, const std::string& b) const {
        std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            int ca = std::tolower(static_cast<unsigned char>(a[i]));
            int cb = std::tolower(static_cast<unsigned char>(b[i]));
            if (ca != cb) return ca < cb;
        }
        return a.size() < b.size();
    }
};

struct ProfilerState {
    bool running = false;
    std::int64_t startTicks = 0;
    std::int64_t overheadTicks = 0;
    // Open sections of all names together, unlike the depth kept in each section.
    int nestingDepth = 0;
    // Reused from the start after each flush; it only grows.
    std::vector<ProfilerEvent> events;
    std::size_t pendingCount = 0;
    std::map<std::string, ProfilerSection, CaseInsensitiveLess> sections;
    double totalTime = 0.0;
};

ProfilerState& State() {
    static ProfilerState state;
    return state;
}

std::int64_t gCpuFrequency = 0;

std::int64_t Ticks() { return static_cast<std::int64_t>(ReadTimeStampCounter()); }

void AppendEvent(const char* name, bool isBegin) {
    ProfilerState& s = State();
    ProfilerEvent event{name, Ticks(), isBegin};
    if (s.pendingCount < s.events.size())
        s.events[s.pendingCount] = event;
    else
        s.events.push_back(event);
    ++s.pendingCount;
}

void ProcessEvent(const ProfilerEvent& event) {
    auto& sections = State().sections;
    if (event.isBegin) {
        ProfilerSection& section = sections[event.name];
        ++section.calls;
        if (section.depth == 0) section.startTicks = event.ticks;
        ++section.depth;
        return;
    }
    auto found = sections.find(event.name);
    // Only a begin creates an entry, so an end with an unknown name is dropped.
    if (found == sections.end()) return;
    ProfilerSection& section = found->second;
    // Inner ends only lower the depth. Begins at ticks 100 and 120 with ends at 150 and 180 count
    // two calls but add a single span of 80.
    if (--section.depth != 0) return;
    std::int64_t duration = event.ticks - section.startTicks;
    section.totalTicks += duration;
    if (static_cast<double>(duration) > section.longest)
        section.longest = static_cast<double>(duration);
}

// Turns the pending events into statistics, outside every measured span; the
// time it takes is kept apart so that it can be left out of the total.
void Flush() {
    ProfilerState& s = State();
    std::int64_t t0 = Ticks();
    for (std::size_t i = 0; i < s.pendingCount; ++i) ProcessEvent(s.events[i]);
    s.pendingCount = 0;
    s.overheadTicks += Ticks() - t0;
}

std::int64_t MeasureCpuFrequency() {
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency)) return 0;
    HANDLE thread = GetCurrentThread();
    int oldPriority = GetThreadPriority(thread);
    // A higher priority makes it less likely that the thread is interrupted between the paired
    // counter reads, which would distort the ratio.
    SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // The wait lasts a hundredth of a second, hence the factor 100 in the result: 30,000,000 ticks
    // counted here mean 3,000,000,000 per second.
    std::int64_t target = now.QuadPart + frequency.QuadPart / 100;
    std::uint64_t tscStart = ReadTimeStampCounter();
    do {
        QueryPerformanceCounter(&now);
    } while (now.QuadPart < target);
    std::uint64_t tscEnd = ReadTimeStampCounter();
    SetThreadPriority(thread, oldPriority);
    return static_cast<std::int64_t>(tscEnd - tscStart) * 100;
}

double Percent(double part, double whole) { return whole != 0.0 ? part / whole * 100.0 : 0.0; }

}  // namespace

void ProfilerStart() {
    ProfilerState& s = State();
    s.sections.clear();
    // Only the count is reset; the vector keeps its elements for reuse.
    s.pendingCount = 0;
    s.nestingDepth = 0;
    s.overheadTicks = 0;
    s.running = true;
    s.startTicks = Ticks();
}

void ProfilerStop() {
    ProfilerState& s = State();
    // Read before anything else, because the first GetCpuFrequency call spins for about 10 ms and
    // must not count as measured time.
    std::int64_t stopTicks = Ticks();
    Flush();
    s.running = false;
    double frequency = static_cast<double>(GetCpuFrequency());
    s.totalTime = static_cast<double>(stopTicks - s.overheadTicks - s.startTicks) * 1000.0 / frequency;
    for (auto& entry : s.sections) {
        ProfilerSection& section = entry.second;
        section.totalTime = static_cast<double>(section.totalTicks) * 1000.0 / frequency;
        // Rescaled in place from ticks to milliseconds, so the conversion is meant to run once per
        // start.
        section.longest = section.longest * 1000.0 / frequency;
    }
}

bool ProfilerIsRunning() { return State().running; }

void ProfilerBeginSection(const char* name) {
    ProfilerState& s = State();
    if (!s.running) return;
    ++s.nestingDepth;
    AppendEvent(name, true);
}

void ProfilerEndSection(const char* name) {
    ProfilerState& s = State();
    // An end outside every open section can match nothing; recording it would
    // leave the depth below zero and stop all later flushes.
    if (!s.running || s.nestingDepth == 0) return;
    AppendEvent(name, false);
    // The end is appended first, so the flush sees the outermost section complete.
    if (--s.nestingDepth == 0) Flush();
}

std::string ProfilerBuildReport() {
    const ProfilerState& s = State();
    std::string report = FormatString("Total Time: %.2f\n", s.totalTime);
    for (const auto& entry : s.sections) {
        // An entry is created together with its first counted call, so calls is at least 1 and the
        // average below never divides by zero.
        const ProfilerSection& section = entry.second;
        // FormatString rather than a fixed line buffer, so long names are kept whole.
        report += FormatString("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n",
                               entry.first.c_str(), section.calls,
                               Percent(section.totalTime, s.totalTime), section.totalTime,
                               section.totalTime / section.calls, section.longest);
    }
    return report;
}

std::int64_t GetCpuFrequency() {
    if (gCpuFrequency > 0) return gCpuFrequency;
    gCpuFrequency = MeasureCpuFrequency();
    // A positive stand-by value keeps the divisions by the frequency defined and also counts as
    // cached, so a failed measurement is not repeated.
    if (gCpuFrequency <= 0) gCpuFrequency = 1;
    return gCpuFrequency;
}

std::int64_t GetCpuFrequencyMHz() { return GetCpuFrequency() / 1000000; }

}  // namespace Tesmi
