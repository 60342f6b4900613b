/*
 * Saves a command manager in the middle of its run, loads it into a second one and drives both
 * with the same frames, so that equal logs prove equal remaining times. The commands cover step,
 * stop-and-go and counter forms, callbacks bound through shared and raw pointers, a queued removal
 * and a command with no saved form. A second test damages the finish count in the bytes of a
 * single command and expects the load to throw.
 */
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <gtest/gtest.h>

#include "scenegraph/CallbackSaving.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/TCommandManager.h"

namespace {

using nsFunctionInfo::Bind;
using nsFunctionInfo::_1;
using Tesmi::TCommand;
using Tesmi::TCommandManager;

struct Recorder {
    std::string log;
    void mTick() { log += "t "; }
    // std::to_string prints six decimals, so a difference in timing that small shows when the logs
    // are compared.
    void mStep(float step) { log += "s" + std::to_string(step) + " "; }
    void mDone(std::string what) { log += what + " "; }
    // Nothing is written, so a loaded recorder starts with an empty log; the function is there
    // because the shared_ptr to it is archived.
    template <class Archive>
    void serialize(Archive&, unsigned)
    {
    }
};

TESMI_REGISTER_CALLBACK(Recorder, mTick);
TESMI_REGISTER_CALLBACK(Recorder, mStep);
TESMI_REGISTER_CALLBACK(Recorder, mDone);

// A screen's saved fields: the object its callbacks are bound to, then its
// commands in the manager's form.
struct SavedScreenFields {
    boost::shared_ptr<Recorder> recorder = boost::make_shared<Recorder>();
    TCommandManager manager;

    template <class Archive>
    void serialize(Archive& ar, unsigned)
    {
        ar& recorder& manager;
    }
};

// Two updates of 0.15 put the step command 0.1 past its 0.2 delay, leaving 0.9 of its duration to
// be saved. The counter of 3 has seen two updates, so its call falls on the second frame after the
// load.
TEST(TCommandSave, ManagerWithRunningAndQueuedCommandsResumesWithTheSameTimings)
{
    SavedScreenFields screen;
    Recorder* rec = screen.recorder.get();
    auto step = screen.manager.AddStepCommand(Bind(&Recorder::mStep, screen.recorder, _1), 1.0f, 0.2f);
    step->AddFinishCallback(Bind(&Recorder::mDone, rec, "step"));
    step->SetName("walk");
    screen.manager.AddCommandWithStops(Bind(&Recorder::mStep, rec, _1), 0.5f, 0.25f, 2.0f, 0.1f)
        ->AddFinishCallback(Bind(&Recorder::mDone, screen.recorder, "stops"));
    screen.manager.AddUpdateCounterCommand(Bind(&Recorder::mTick, rec), 3);
    auto queued = screen.manager.AddCommand(Bind(&Recorder::mTick, screen.recorder), 5, 0);
    std::string unsaved;
    // A lambda has no registered name to save, hence the false for saveable. The command still
    // takes a place in the saved list, which is why five commands are expected after the load.
    screen.manager.AddCommandPtr(
        boost::make_shared<TCommand>(TCommand::Callback([&unsaved] { unsaved += "u"; }), 1.0f, 0.0f, false));

    screen.manager.Update(0.15f);
    screen.manager.Update(0.15f);
    // Queued after the last update, so the removal is still pending when the manager is saved.
    screen.manager.RemoveCommand(queued);
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << screen; });
    // The loaded recorder has no history, so the original's log must be emptied before the two can
    // be compared.
    screen.recorder->log.clear();

    SavedScreenFields loaded;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> loaded; });
    Tesmi::ClearStoredPointers();

    ASSERT_EQ(loaded.manager.GetCommands().size(), 5u);
    ASSERT_EQ(loaded.manager.GetQueuedRemovals().size(), 1u);
    const auto& loadedQueued = loaded.manager.GetQueuedRemovals()[0];
    EXPECT_EQ(loadedQueued, loaded.manager.GetCommands()[3]) << "one object in both lists";
    EXPECT_EQ(loadedQueued.use_count(), 2) << "both lists share one owner count";
    EXPECT_EQ(loaded.manager.GetCommands()[0]->GetName(), "walk");
    EXPECT_FALSE(loaded.manager.GetCommands()[4]->IsSaveable());
    EXPECT_FALSE(loaded.manager.IsInUpdate());

    const float frames[] = {0.1f, 0.3f, 0.25f, 0.5f, 0.4f, 0.6f, 1.0f};
    for (float dt : frames) {
        screen.manager.Update(dt);
        loaded.manager.Update(dt);
        screen.recorder->log += "| ";
        loaded.recorder->log += "| ";
    }
    EXPECT_EQ(loaded.recorder->log, screen.recorder->log);
    EXPECT_NE(loaded.recorder->log.find("step"), std::string::npos);
    EXPECT_NE(loaded.recorder->log.find("stops"), std::string::npos);
    EXPECT_TRUE(loaded.manager.GetCommands().empty());
    // Two updates before the save and four after it bring the running time past 1.0: 0.3, 0.4,
    // 0.7, 0.95, then 1.45. That makes six calls, and a call from the loaded copy would add a
    // seventh.
    EXPECT_EQ(unsaved, "uuuuuu") << "the unsaveable command ran in the original only";
}

TEST(TCommandSave, NegativeOrOversizedFinishCountIsAnArchiveError)
{
    // The bound object can be null because the callback is saved and loaded here but not called.
    const TCommand::Callback tick = Bind(&Recorder::mTick, static_cast<Recorder*>(nullptr));
    TCommand command(tick, 1, 0, true);
    command.AddFinishCallback(tick);
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << command; }, true);
    // The count follows the saveable byte, two records and the duration.
    const std::string tickRecord = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) {
            Tesmi::SaveCallback(ar, tick);
        },
        true);
    // The same callback is also a finish callback, and find returns the earlier record, the one
    // before the count. The 1 is the second record, a single byte here, and the 4 is the duration.
    const std::size_t countAt = bytes.find(tickRecord) + tickRecord.size() + 1 + 4;
    for (std::int32_t count : {-1, 1000}) {
        SCOPED_TRACE(count);
        std::string damaged = bytes;
        damaged.replace(countAt, 4, reinterpret_cast<const char*>(&count), 4);
        TCommand back;
        EXPECT_THROW(SaveTest::Load(damaged, [&](Tesmi::SaveIArchive& ar) { ar >> back; }, true),
                     boost::archive::archive_exception);
        Tesmi::ClearStoredPointers();
    }
}

}  // namespace
