/*
 * Keeps a list of commands and drives them: an update calls the active ones in insertion order,
 * drops the finished ones, then applies the queued removals. Callbacks may add or remove commands
 * while the list is being walked, so additions go to the end and wait for the next pass, while
 * removals are only queued. The in-update flag makes clearing follow the same rule.
 */
#include "scenegraph/TCommandManager.h"

#include <algorithm>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

namespace Tesmi {

namespace {

// Clears the in-update flag however the pass ends.
class UpdatePass {
public:
    explicit UpdatePass(bool& flag) : mFlag(flag) { mFlag = true; }
    ~UpdatePass() { mFlag = false; }
    // A copy would clear the flag when it ends, while the pass is still going on.
    UpdatePass(const UpdatePass&) = delete;
    UpdatePass& operator=(const UpdatePass&) = delete;

private:
    bool& mFlag;
};

}  // namespace

TCommandManager::~TCommandManager()
{
    Clear();
}

void TCommandManager::Update(float dt)
{
    // Removals are applied after the pass, so an active command queued between two updates is
    // still updated once more.
    UpdateCommands(dt);
    CommandList removals;
    // The queue is emptied before anything is erased, so a removal queued meanwhile waits for the
    // next update. The local list also keeps the commands alive, so the addresses compared below
    // stay unique.
    removals.swap(mToRemove);
    for (auto it = removals.rbegin(); it != removals.rend(); ++it) {
        const auto found = FindCommand(it->get());
        if (found != mCommands.end())
            mCommands.erase(found);
    }
}

void TCommandManager::UpdateCommands(float dt)
{
    UpdatePass pass(mInUpdate);
    // Commands added by callbacks during the walk wait for the next pass.
    const std::size_t count = mCommands.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copy keeps the command alive and reachable when a callback adds commands and the
        // vector moves its storage.
        const boost::shared_ptr<TCommand> command = mCommands[i];
        if (command->IsActive())
            command->Update(dt);
    }
    // Walks backwards so that erasing an entry does not shift those still to be checked. The pass
    // object still exists here, so a Clear made while a command is destroyed only queues.
    for (std::size_t i = count; i-- > 0;) {
        if (i < mCommands.size() && mCommands[i]->IsFinished())
            mCommands.erase(mCommands.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

boost::shared_ptr<TCommand> TCommandManager::AddCommandPtr(const boost::shared_ptr<TCommand>& command)
{
    // The command must not be empty, since the update pass calls through each entry. One added
    // twice is updated twice per pass.
    mCommands.push_back(command);
    return command;
}

boost::shared_ptr<TCommand> TCommandManager::AddCommand(const TCommand::Callback& cb, float duration, float delay)
{
    return AddCommandPtr(boost::make_shared<TCommand>(cb, duration, delay, true));
}

boost::shared_ptr<TCommand> TCommandManager::AddNamedCommand(const TCommand::Callback& cb, const std::string& name,
                                                             float duration, float delay)
{
    const boost::shared_ptr<TCommand> command = AddCommand(cb, duration, delay);
    command->SetName(name);
    return command;
}

boost::shared_ptr<TCommand> TCommandManager::AddStepCommand(const TCommand::StepCallback& cb, float duration,
                                                            float delay)
{
    return AddCommandPtr(boost::make_shared<TCommand>(cb, duration, delay, true));
}

boost::shared_ptr<TCommandWithStops> TCommandManager::AddCommandWithStops(const TCommand::StepCallback& cb,
                                                                          float runPeriod, float pausePeriod,
                                                                          float duration, float delay)
{
    // The constructor takes duration and delay before the two periods, the reverse of this
    // method's order; all four are floats, so a mix-up would still compile.
    const auto command = boost::make_shared<TCommandWithStops>(cb, duration, delay, runPeriod, pausePeriod, true);
    AddCommandPtr(command);
    return command;
}

boost::shared_ptr<TCommandUpdateCounter> TCommandManager::AddUpdateCounterCommand(const TCommand::Callback& cb,
                                                                                 std::int32_t updates, float delay)
{
    const auto command = boost::make_shared<TCommandUpdateCounter>(cb, updates, delay, true);
    AddCommandPtr(command);
    return command;
}

void TCommandManager::RemoveCommand(const boost::shared_ptr<TCommand>& command)
{
    mToRemove.push_back(command);
}

void TCommandManager::RemoveCommandsByName(const std::string& name)
{
    for (const auto& command : mCommands)
        if (command->GetName() == name)
            RemoveCommand(command);
}

void TCommandManager::RemoveAll()
{
    for (const auto& command : mCommands)
        RemoveCommand(command);
}

void TCommandManager::Clear()
{
    if (mInUpdate)
        RemoveAll();
    else
        mCommands.clear();
}

TCommandManager::CommandList::iterator TCommandManager::FindCommand(const TCommand* command)
{
    for (auto it = mCommands.begin(); it != mCommands.end(); ++it)
        if (it->get() == command)
            return it;
    return mCommands.end();
}

void TCommandManager::save(SaveOArchive& ar, unsigned int) const
{
    // Queued removals are matched by address, so after loading both lists must refer to the same
    // command objects.
    ar << mCommands << mToRemove;
}

void TCommandManager::load(SaveIArchive& ar, unsigned int)
{
    // Reset first, because Clear would otherwise queue the old commands instead of dropping them.
    mInUpdate = false;
    Clear();
    mToRemove.clear();
    ar >> mCommands >> mToRemove;
    // A damaged file may hold empty entries; updating would call through them.
    mCommands.erase(std::remove(mCommands.begin(), mCommands.end(), nullptr), mCommands.end());
    mToRemove.erase(std::remove(mToRemove.begin(), mToRemove.end(), nullptr), mToRemove.end());
}

}  // namespace Tesmi
