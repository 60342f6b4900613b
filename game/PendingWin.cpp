#include "game/PendingWin.h"

#include <algorithm>
#include <vector>

namespace Tesmi {

namespace {

// The holders whose report waits; the game thread's alone.
std::vector<PendingWin*>& Waiting()
{
    static std::vector<PendingWin*> waiting;
    return waiting;
}

void Forget(PendingWin* holder)
{
    std::vector<PendingWin*>& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), holder), waiting.end());
}

}  // namespace

PendingWin::~PendingWin() { Forget(this); }

void PendingWin::Set(std::function<void()> report)
{
    Forget(this);
    mReport = std::move(report);
    if (mReport)
        Waiting().push_back(this);
}

void PendingWin::Report()
{
    // Emptied first: the report may set another or end its holder's screen.
    const std::function<void()> report = std::move(mReport);
    mReport = nullptr;
    Forget(this);
    if (report)
        report();
}

void PendingWin::Clear()
{
    mReport = nullptr;
    Forget(this);
}

void PendingWin::MakeOnce(const std::function<void()>& report)
{
    Clear();
    if (mMade)
        return;
    mMade = true;
    if (report)
        report();
}

void PendingWin::ReportAll()
{
    // A report may end another holder: each is taken from the list afresh.
    while (!Waiting().empty())
        Waiting().front()->Report();
}

}  // namespace Tesmi
