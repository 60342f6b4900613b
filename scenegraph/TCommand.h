#pragma once
// Timed commands: an action that waits for a start delay, runs for a duration
// calling its per-update or step callback, then calls its finish callbacks.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>

#include "scenegraph/SaveArchive.h"

namespace Tesmi {

class TCommand {
public:
    using Callback = boost::function<void()>;
    using StepCallback = boost::function<void(float)>;

    TCommand() = default;
    TCommand(const Callback& onUpdate, float duration, float delay, bool saveable);
    TCommand(const StepCallback& onStep, float duration, float delay, bool saveable);
    virtual ~TCommand();

    virtual void Update(float dt);
    virtual bool IsFinished() const;

    // Ends the run: the finish callbacks run on the next update once the delay
    // has passed, or in this update when called from the command's callbacks.
    void Finish();
    // Appends a finish callback; an empty one is ignored.
    void AddFinishCallback(const Callback& cb);
    // Drops the entries that a saved game gave back empty.
    void RemoveEmptyFinishCallbacks();
    // Calls the finish callbacks in order, including ones added meanwhile,
    // then empties the list.
    void RunFinishCallbacks();
    // Makes the step callback receive each step multiplied by `factor`;
    // nothing happens without a step callback.
    void SetStepScale(float factor);
    void CallScaledStep(float step, float factor, const StepCallback& inner);

    std::string GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    float GetDuration() const { return mDuration; }
    float GetDelay() const { return mDelay; }
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }
    bool IsSaveable() const { return mSaveable; }
    void SetSaveable(bool saveable) { mSaveable = saveable; }

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

protected:
    Callback mOnUpdate;
    StepCallback mOnStep;
    float mDuration = 0;
    std::vector<Callback> mOnFinish;
    std::string mName;
    float mDelay = 0;
    bool mActive = true;
    bool mSaveable = true;
};

// Alternates run and pause periods once its start delay has passed; the
// duration runs down only while running.
class TCommandWithStops : public TCommand {
public:
    TCommandWithStops() = default;
    TCommandWithStops(const StepCallback& onStep, float duration, float delay, float runPeriod,
                      float pausePeriod, bool saveable);

    void Update(float dt) override;

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    float mRunPeriod = 0;
    float mRunLeft = 0;
    float mPausePeriod = 0;
    float mPauseLeft = 0;
};

// Lets a number of updates pass, then runs once.
class TCommandUpdateCounter : public TCommand {
public:
    TCommandUpdateCounter() = default;
    TCommandUpdateCounter(const Callback& onUpdate, std::int32_t updates, float delay, bool saveable);
    ~TCommandUpdateCounter() override;

    void Update(float dt) override;
    bool IsFinished() const override;

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::int32_t mUpdatesLeft = 0;  // -1 once the command has run
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TCommand, "TCommand")
BOOST_CLASS_EXPORT_KEY2(Tesmi::TCommandWithStops, "TCommandWithStops")
BOOST_CLASS_EXPORT_KEY2(Tesmi::TCommandUpdateCounter, "TCommandUpdateCounter")
