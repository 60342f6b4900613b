#pragma once
// The running commands of a game screen or of the application, updated once
// per frame in insertion order. Removals are queued and take effect at the
// end of the next update.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>

#include "scenegraph/SaveArchive.h"
#include "scenegraph/TCommand.h"

namespace Tesmi {

class TCommandManager {
public:
    using CommandList = std::vector<boost::shared_ptr<TCommand>>;

    TCommandManager() = default;
    ~TCommandManager();
    TCommandManager(const TCommandManager&) = delete;
    TCommandManager& operator=(const TCommandManager&) = delete;

    // The per-frame entry: the update pass, then the queued removals.
    void Update(float dt);
    void UpdateCommands(float dt);

    boost::shared_ptr<TCommand> AddCommandPtr(const boost::shared_ptr<TCommand>& command);
    boost::shared_ptr<TCommand> AddCommand(const TCommand::Callback& cb, float duration, float delay);
    boost::shared_ptr<TCommand> AddNamedCommand(const TCommand::Callback& cb, const std::string& name,
                                                float duration, float delay);
    boost::shared_ptr<TCommand> AddStepCommand(const TCommand::StepCallback& cb, float duration, float delay);
    boost::shared_ptr<TCommandWithStops> AddCommandWithStops(const TCommand::StepCallback& cb, float runPeriod,
                                                             float pausePeriod, float duration, float delay);
    boost::shared_ptr<TCommandUpdateCounter> AddUpdateCounterCommand(const TCommand::Callback& cb,
                                                                     std::int32_t updates, float delay = 0);

    // Queues the command for removal at the end of the next Update.
    void RemoveCommand(const boost::shared_ptr<TCommand>& command);
    void RemoveCommandsByName(const std::string& name);
    void RemoveAll();
    // Inside the update pass queues every command; otherwise empties the list
    // at once and leaves the queued removals.
    void Clear();

    CommandList::iterator FindCommand(const TCommand* command);

    const CommandList& GetCommands() const { return mCommands; }
    const CommandList& GetQueuedRemovals() const { return mToRemove; }
    bool IsInUpdate() const { return mInUpdate; }

    // The command list, then the removal list. Loading replaces both.
    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    CommandList mCommands;
    CommandList mToRemove;
    bool mInUpdate = false;
};

}  // namespace Tesmi
