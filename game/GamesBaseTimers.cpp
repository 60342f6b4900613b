// Tracked timed commands and named stopwatches of a game screen.
#include <algorithm>

#include "game/GamesBase.h"
#include "resources/ResourceGroup.h"
#include "scenegraph/Binder.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

namespace {

// Keeps track of a screen's timed commands and of its named stopwatches. A command goes to the
// command manager and into mTimedCommands, and leaves that list through its finish callback or a
// cancel, whichever comes first. Stopwatches are found by a linear search on their name, which
// stays unique because starting an existing one only resets it.
template <class Timers>
auto FindTimer(Timers& timers, const std::string& name)
{
    return std::find_if(timers.begin(), timers.end(),
                        [&](const GamesBase::sSimpleTimer& timer) { return timer.mName == name; });
}

// Keeps the command in the screen's list until its finish callbacks run.
boost::shared_ptr<TCommand> Track(GamesBase* screen, std::vector<boost::shared_ptr<TCommand>>& tracked,
                                  const boost::shared_ptr<TCommand>& command)
{
    tracked.push_back(command);
    // Held weakly, so that the command does not keep itself alive; a saved
    // game keeps it with the command.
    command->AddFinishCallback(
        nsFunctionInfo::Bind(&GamesBase::RemoveTimedCommand, screen, boost::weak_ptr<TCommand>(command)));
    return command;
}

}  // namespace

// There is room for one waiting step: a second call while loading replaces the first. With the
// loader idle the step runs before this returns.
void GamesBase::RunWhenResourcesLoaded(std::function<void()> step)
{
    if (IsResourceLoaderBusy())
        mWhenLoaded = std::move(step);
    else
        step();
}

boost::shared_ptr<TCommand> GamesBase::AddTimedCommand(const TCommand::Callback& callback, float duration,
                                                       float delay)
{
    return Track(this, mTimedCommands, mCommandManager.AddCommand(callback, duration, delay));
}

boost::shared_ptr<TCommand> GamesBase::AddTimedStepCommand(const TCommand::StepCallback& callback, float duration,
                                                           float delay)
{
    return Track(this, mTimedCommands, mCommandManager.AddStepCommand(callback, duration, delay));
}

// Ends the tracking only; the command itself goes on. An expired or untracked command gives false.
bool GamesBase::RemoveTimedCommand(boost::weak_ptr<TCommand> command)
{
    const boost::shared_ptr<TCommand> held = command.lock();
    if (!held)
        return false;
    const auto found = std::find(mTimedCommands.begin(), mTimedCommands.end(), held);
    if (found == mTimedCommands.end())
        return false;
    mTimedCommands.erase(found);
    return true;
}

// The list decides: a command that has finished or was cancelled before is not found, so the
// manager is not asked to remove it again.
bool GamesBase::CancelTimedCommand(const boost::shared_ptr<TCommand>& command)
{
    if (!RemoveTimedCommand(command))
        return false;
    mCommandManager.RemoveCommand(command);
    return true;
}

void GamesBase::StartTimer(const std::string& name)
{
    const auto found = FindTimer(mTimers, name);
    if (found != mTimers.end())
        found->mElapsed = 0;
    else
        mTimers.push_back({0.0f, name});
}

// An unknown name gives 0, the same as a stopwatch just started.
float GamesBase::GetTimer(const std::string& name) const
{
    const auto found = FindTimer(mTimers, name);
    return found != mTimers.end() ? found->mElapsed : 0.0f;
}

// Does not create a stopwatch: an unknown name is ignored.
void GamesBase::SetTimer(const std::string& name, float seconds)
{
    const auto found = FindTimer(mTimers, name);
    if (found != mTimers.end())
        found->mElapsed = seconds;
}

float GamesBase::StopTimer(const std::string& name)
{
    const auto found = FindTimer(mTimers, name);
    if (found == mTimers.end())
        return 0.0f;
    // Read before the erase, which makes the iterator invalid.
    const float elapsed = found->mElapsed;
    mTimers.erase(found);
    return elapsed;
}

// Gives the finish callback bound in Track a registered name, so that it can be kept with a saved
// command.
TESMI_REGISTER_CALLBACK(GamesBase, RemoveTimedCommand);

}  // namespace Tesmi
