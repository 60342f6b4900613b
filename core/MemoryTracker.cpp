/*
 * Keeps a map from block address to size and allocation site, and turns it into two texts: a
 * summary grouped by site and a list of single blocks. Allocation hooks fill and empty the map;
 * the destructor writes the list if anything was recorded, then switches the tracker off. The
 * public operations take the lock themselves and check the enabled flag under it, so later calls
 * do nothing.
 */
#include "core/MemoryTracker.h"

#include "core/FileUtils.h"
#include "core/StringUtils.h"
#include "platform/WinDebugOutput.h"

#include <algorithm>
#include <ctime>
#include <unordered_map>
#include <vector>

namespace Tesmi {
namespace {

// Holds the lock for a scope, so the early returns below release it too.
class LockGuard {
public:
    explicit LockGuard(CritSect& lock) : mLock(lock) { mLock.Enter(); }
    ~LockGuard() { mLock.Leave(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    CritSect& mLock;
};

struct Site {
    std::size_t total;
    const char* file;
    int line;
};

struct SiteKey {
    const char* file;
    int line;
    // File names are compared by pointer, not by text, so equal names stored at two addresses
    // count as two sites.
    bool operator==(const SiteKey& other) const { return file == other.file && line == other.line; }
};

struct SiteKeyHash {
    std::size_t operator()(const SiteKey& key) const {
        return std::hash<const void*>()(key.file) ^ (std::hash<int>()(key.line) << 1);
    }
};

// Writes the text to the report file and the debugger output.
void Report(FILE* file, const std::string& text) {
    OutputDebugStringA(text.c_str());
    std::fputs(text.c_str(), file);
}

std::string LocalTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char buffer[64] = "";
    if (localtime_r(&now, &local)) asctime_r(&local, buffer);  // ends in its own newline
    return buffer;
}

}  // namespace

MemoryTracker::MemoryTracker(std::string reportFolder) : mReportFolder(std::move(reportFolder)) {
    mLock.Construct();
}

MemoryTracker::~MemoryTracker() {
    // Runs before the guard below, as the report takes the lock itself, and before disabling,
    // which would suppress it.
    if (mRecorded) WriteLeakReport();
    LockGuard guard(mLock);
    mEnabled = false;
    mBlocks.clear();
}

void MemoryTracker::AddAllocation(const void* address, std::size_t size, const char* file,
                                  int line) {
    LockGuard guard(mLock);
    if (!mEnabled) return;
    // Stays set after blocks are removed, so a run that freed everything still gets a report, with
    // a total of 0 bytes.
    mRecorded = true;
    mBlocks[address] = Block{size, file, line};
}

bool MemoryTracker::RemoveAllocation(const void* address) {
    LockGuard guard(mLock);
    return mEnabled && mBlocks.erase(address) > 0;
}

void MemoryTracker::DumpMemoryInfo(FILE* stream) {
    LockGuard guard(mLock);
    if (!mEnabled || !stream) return;
    std::fputs("Dump Memory Info:\n", stream);

    // Sites in the order their first block appears, then largest first.
    std::vector<Site> sites;
    std::unordered_map<SiteKey, std::size_t, SiteKeyHash> siteIndex;
    std::size_t total = 0;
    for (const auto& entry : mBlocks) {
        const Block& block = entry.second;
        // The value offered is the index a new site would get; for a known site emplace leaves the
        // stored index alone. Blocks of 100 bytes from a:10, 300 from b:5 and 50 from a:10 give
        // a:10 index 0 with 150 and b:5 index 1 with 300, and the sort then puts b:5 first.
        auto found = siteIndex.emplace(SiteKey{block.file, block.line}, sites.size());
        if (found.second)
            sites.push_back(Site{block.size, block.file, block.line});
        else
            sites[found.first->second].total += block.size;
        total += block.size;
    }
    // Sorting invalidates the indices in siteIndex, so it must follow the grouping loop. Being
    // stable, it leaves sites with equal totals in order of first appearance.
    std::stable_sort(sites.begin(), sites.end(),
                     [](const Site& a, const Site& b) { return a.total > b.total; });

    // Kilobytes are rounded down: 1500 bytes print as 1kb, 450 as 0kb.
    std::fprintf(stream, "Total Program Memory usage: %zukb\n\n", total / 1024);
    for (const Site& site : sites)
        std::fprintf(stream, "%s : %d = %zub = %zukb\n", site.file, site.line, site.total,
                     site.total / 1024);
}

void MemoryTracker::WriteLeakReport() {
    LockGuard guard(mLock);
    if (!mEnabled) return;
    FILE* file = OpenCFile(LeakReportPath(), "w");
    // Leaving here also skips the debugger output, so without a file nothing is reported.
    if (!file) return;

    // The time text brings its own newline, so the heading is followed by a blank line.
    std::string heading = FormatString("Memory Leak Report for %s\n", LocalTimeText().c_str());
    std::fputs(heading.c_str(), file);
    OutputDebugStringA("\n");
    OutputDebugStringA(heading.c_str());

    std::size_t total = 0;
    for (const auto& entry : mBlocks) {
        const Block& block = entry.second;
        Report(file, FormatString("%s(%d) : Leak %zu byte%s\n", block.file, block.line, block.size,
                                  block.size > 1 ? "s" : ""));
        total += block.size;
    }
    Report(file, "-----------------------------------------------------------\n");
    Report(file, FormatString("Total Unfreed: %zu bytes (%zuKB)\n\n", total, total / 1024));
    std::fclose(file);
}

std::string MemoryTracker::LeakReportPath() const {
    std::string folder = mReportFolder.empty() ? GetProgramFolder() : mReportFolder;
    return folder + "/mem_leaks.txt";
}

MemoryTracker& GetMemoryTracker() {
    // Built on the first call, so code running during static initialisation can already use it;
    // its destruction at exit triggers the leak report.
    static MemoryTracker tracker;
    return tracker;
}

void DumpMemoryInfo(FILE* stream) { GetMemoryTracker().DumpMemoryInfo(stream); }

}  // namespace Tesmi
