#pragma once
// A minigame's win counts from its winning move on, while its end still
// plays: the report its end makes (its win callback) waits here, and a leave
// before that end (the window's close, the exit to the menu) makes it at
// once, before the screens below save what it changed. Each report runs
// once; a report still waiting goes with its holder.
#include <functional>

namespace Tesmi {

class PendingWin {
public:
    PendingWin() = default;
    ~PendingWin();
    PendingWin(const PendingWin&) = delete;
    PendingWin& operator=(const PendingWin&) = delete;

    // The report waits, in place of one that waited.
    void Set(std::function<void()> report);
    // Makes the waiting report now, once; nothing when none waits.
    void Report();
    // Forgets the waiting report unmade.
    void Clear();
    bool IsWaiting() const { return static_cast<bool>(mReport); }
    // The win's own report, made at most once in the holder's life, from
    // whichever comes first: the end that plays out or a leave before it.
    // A report still waiting is dropped.
    void MakeOnce(const std::function<void()>& report);

    // Makes every waiting report, in the order they were set.
    static void ReportAll();

private:
    std::function<void()> mReport;
    bool mMade = false;
};

}  // namespace Tesmi
