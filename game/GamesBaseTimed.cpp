// Timed commands that a game screen keeps track of until they finish or are
// cancelled.
#include <algorithm>

#include "game/GamesBase.h"

namespace Tesmi {

namespace {

// A finish callback that stops tracking the command without keeping it alive.
void TrackUntilFinished(GamesBase* game, std::vector<boost::shared_ptr<TCommand>>& tracked,
                        const boost::shared_ptr<TCommand>& command)
{
    tracked.push_back(command);
    const boost::weak_ptr<TCommand> weak = command;
    command->AddFinishCallback([game, weak] { game->RemoveTimedCommand(weak); });
}

}  // namespace

boost::shared_ptr<TCommand> GamesBase::AddTimedCommand(const Callback& callback, float duration, float delay)
{
    const boost::shared_ptr<TCommand> command = mCommandManager.AddCommand(callback, duration, delay);
    TrackUntilFinished(this, mTimedCommands, command);
    return command;
}

boost::shared_ptr<TCommand> GamesBase::AddTimedStepCommand(const TCommand::StepCallback& step, float duration,
                                                           float delay)
{
    const boost::shared_ptr<TCommand> command = mCommandManager.AddStepCommand(step, duration, delay);
    TrackUntilFinished(this, mTimedCommands, command);
    return command;
}

bool GamesBase::RemoveTimedCommand(const boost::weak_ptr<TCommand>& command)
{
    const boost::shared_ptr<TCommand> held = command.lock();
    if (!held)
        return false;
    const auto it = std::find(mTimedCommands.begin(), mTimedCommands.end(), held);
    if (it == mTimedCommands.end())
        return false;
    mTimedCommands.erase(it);
    return true;
}

bool GamesBase::CancelTimedCommand(const boost::shared_ptr<TCommand>& command)
{
    if (!RemoveTimedCommand(command))
        return false;
    mCommandManager.RemoveCommand(command);
    return true;
}

void GamesBase::DropTimer(boost::shared_ptr<TCommand>& timer)
{
    if (!timer)
        return;
    // A queued removal still takes part in the next update: a timer that is
    // due then would close what replaced the text it belonged to.
    timer->SetActive(false);
    CancelTimedCommand(timer);
    timer.reset();
}

}  // namespace Tesmi
