/*
 * Checks the tracker's two outputs: the summary written on request to a stream, and the leak
 * report found in mem_leaks.txt in the tracker's folder once the tracker is gone. Apart from the
 * last test, which reads the program-wide tracker, the tests build their own trackers on fresh
 * temporary folders, so reports can't mix. Where the report is read, the tracker lives in an inner
 * block, because its destructor must run first. The recorded blocks are made-up addresses, sizes
 * and sites handed straight to AddAllocation.
 */
#include "core/MemoryTracker.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The summary an open stream receives, read back as text.
std::string Summary(Tesmi::MemoryTracker& tracker) {
    FILE* stream = std::tmpfile();
    tracker.DumpMemoryInfo(stream);
    // tmpfile opens a binary stream for update, so the position after the dump is the length of
    // the text in bytes. The rewind is also what allows the switch from writing to reading.
    std::string text(static_cast<std::size_t>(std::ftell(stream)), '\0');
    std::rewind(stream);
    std::size_t read = std::fread(&text[0], 1, text.size(), stream);
    std::fclose(stream);
    text.resize(read);
    return text;
}

// Addresses are only keys; these need not point anywhere.
const void* Address(std::uintptr_t value) { return reinterpret_cast<const void*>(value); }

const char kMain[] = "main.cpp";
const char kLoader[] = "loader.cpp";

TEST(MemoryTrackerTest, EmptySummaryHasHeaderAndZeroTotal) {
    TestSupport::TempDir dir;
    Tesmi::MemoryTracker tracker(dir.Path());
    EXPECT_EQ(Summary(tracker), "Dump Memory Info:\nTotal Program Memory usage: 0kb\n\n");
}

TEST(MemoryTrackerTest, SummaryGroupsBySiteLargestFirst) {
    TestSupport::TempDir dir;
    Tesmi::MemoryTracker tracker(dir.Path());
    tracker.AddAllocation(Address(0x1000), 1000, kMain, 10);
    tracker.AddAllocation(Address(0x2000), 5000, kLoader, 7);
    tracker.AddAllocation(Address(0x3000), 2000, kMain, 10);
    tracker.AddAllocation(Address(0x4000), 64, kMain, 11);  // same file, other line
    EXPECT_EQ(Summary(tracker),
              "Dump Memory Info:\n"
              "Total Program Memory usage: 7kb\n\n"
              "loader.cpp : 7 = 5000b = 4kb\n"
              "main.cpp : 10 = 3000b = 2kb\n"
              "main.cpp : 11 = 64b = 0kb\n");
}

TEST(MemoryTrackerTest, AddressesAboveFourGigabytesStayDistinct) {
    TestSupport::TempDir dir;
    Tesmi::MemoryTracker tracker(dir.Path());
    // With 64-bit pointers the addresses are 0x100000010 and 0x10, which agree in their low 32
    // bits. A key cut to 32 bits would merge them, and the second removal would fail.
    const std::uintptr_t high = sizeof(void*) > 4 ? (std::uintptr_t(1) << 32) : 0;
    tracker.AddAllocation(Address(high + 0x10), 3, kMain, 1);
    tracker.AddAllocation(Address(0x10), 5, kMain, 2);
    EXPECT_TRUE(tracker.RemoveAllocation(Address(high + 0x10)));
    EXPECT_TRUE(tracker.RemoveAllocation(Address(0x10)));
    EXPECT_FALSE(tracker.RemoveAllocation(Address(0x10)));
}

TEST(MemoryTrackerTest, LeakReportListsBlocksAtExitWithPluralAndTotal) {
    TestSupport::TempDir dir;
    {
        Tesmi::MemoryTracker tracker(dir.Path());
        tracker.AddAllocation(Address(0x20), 2, kLoader, 3);
        tracker.AddAllocation(Address(0x10), 1, kMain, 9);
        tracker.AddAllocation(Address(0x30), 7, kMain, 4);
        tracker.AddAllocation(Address(0x30), 2048, kMain, 5);  // same address: second record wins
        tracker.AddAllocation(Address(0x40), 8, kMain, 6);
        // Freed before the end, so its 8 bytes appear neither as a line nor in the total.
        EXPECT_TRUE(tracker.RemoveAllocation(Address(0x40)));
    }
    std::string report = TestSupport::ReadFile(dir.File("mem_leaks.txt"));
    ASSERT_EQ(report.rfind("Memory Leak Report for ", 0), 0u) << report;
    std::size_t body = report.find("\n\n");
    ASSERT_NE(body, std::string::npos);
    // Lines come in address order (0x10, 0x20, 0x30), not in the order of recording. 1 + 2 + 2048
    // = 2051 bytes, cut to 2KB.
    EXPECT_EQ(report.substr(body + 2),
              "main.cpp(9) : Leak 1 byte\n"
              "loader.cpp(3) : Leak 2 bytes\n"
              "main.cpp(5) : Leak 2048 bytes\n"
              "-----------------------------------------------------------\n"
              "Total Unfreed: 2051 bytes (2KB)\n\n");
}

TEST(MemoryTrackerTest, ExitReportFollowsWhetherAnythingWasEverRecorded) {
    TestSupport::TempDir never;
    { Tesmi::MemoryTracker tracker(never.Path()); }
    EXPECT_EQ(TestSupport::ReadFile(never.File("mem_leaks.txt")), "");

    TestSupport::TempDir freed;
    {
        Tesmi::MemoryTracker tracker(freed.Path());
        tracker.AddAllocation(Address(0x10), 16, kMain, 1);
        tracker.RemoveAllocation(Address(0x10));
    }
    std::string report = TestSupport::ReadFile(freed.File("mem_leaks.txt"));
    // One recorded block is enough for a report, even when it was freed: the closing rule then
    // follows the heading with no leak lines between.
    EXPECT_NE(report.find("\n\n-----------------------------------------------------------\n"
                          "Total Unfreed: 0 bytes (0KB)\n\n"),
              std::string::npos)
        << report;
}

TEST(MemoryTrackerTest, ProgramTrackerStaysEmpty) {
    // This tracker is shared by the whole test program, so a test that recorded into it without
    // removing the block would break this one.
    EXPECT_EQ(Summary(Tesmi::GetMemoryTracker()),
              "Dump Memory Info:\nTotal Program Memory usage: 0kb\n\n");
}

}  // namespace
