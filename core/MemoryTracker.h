#pragma once
// A development record of live memory blocks by address with the source file
// and line that allocated them. It writes a summary by allocation site on
// request and, at exit, a leak report of the blocks still recorded. The
// recording calls are hooks for allocation functions; all access holds the
// tracker's lock, so they may be called from any thread.
#include "core/CritSect.h"

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

namespace Tesmi {

class MemoryTracker {
public:
    // Leak reports go to "mem_leaks.txt" in reportFolder, or in the
    // program's folder when it is empty.
    explicit MemoryTracker(std::string reportFolder = std::string());
    // Writes the leak report when anything was ever recorded, then disables
    // the tracker.
    ~MemoryTracker();
    MemoryTracker(const MemoryTracker&) = delete;
    MemoryTracker& operator=(const MemoryTracker&) = delete;

    // Records the block, replacing an earlier record of the same address.
    // The file name is kept by pointer and must outlive the tracker.
    void AddAllocation(const void* address, std::size_t size, const char* file, int line);
    // False when the address is not recorded or the tracker is disabled.
    bool RemoveAllocation(const void* address);
    // "Dump Memory Info:", the total and one line per allocation site,
    // largest first. Writes nothing once disabled.
    void DumpMemoryInfo(FILE* stream);
    // Lists every recorded block into "mem_leaks.txt" and the debugger
    // output. A file that cannot be opened is skipped silently.
    void WriteLeakReport();

private:
    struct Block {
        std::size_t size;
        const char* file;
        int line;
    };

    std::string LeakReportPath() const;

    bool mEnabled = true;
    bool mRecorded = false;
    std::map<const void*, Block> mBlocks;  // ascending address order
    std::string mReportFolder;
    CritSect mLock;
};

// The program's tracker, made on first use and destroyed at exit.
MemoryTracker& GetMemoryTracker();
// The program tracker's summary into an open stream.
void DumpMemoryInfo(FILE* stream);

}  // namespace Tesmi
