#include "animation/cFaderControler2.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommandManager.h"

namespace Tesmi {

TESMI_REGISTER_CALLBACK(cFaderControler2, mUpdate);

cFaderControler2::~cFaderControler2() = default;

void cFaderControler2::mUpdate(float step)
{
    if (const boost::shared_ptr<TFader> fader = mFader.lock())
        fader->AddFade(mRate * step);
}

template <class Archive>
void cFaderControler2::serialize(Archive& ar, unsigned int)
{
    ar& boost::serialization::make_nvp("mRate", mRate);
    ar& boost::serialization::make_nvp("mFader", mFader);
}

template void cFaderControler2::serialize(SaveOArchive&, unsigned int);
template void cFaderControler2::serialize(SaveIArchive&, unsigned int);

namespace {

enum class eFadeEnd { kTarget, kDelta };

// A fade command to an end given as a target or as a difference from the
// current fade. A duration of 0 or less (or not a number) reaches the end at
// once, and a fader that is already gone gets a command that changes nothing,
// so no rate is divided by zero or read from a missing fader.
boost::shared_ptr<TCommand> StartFade(const boost::weak_ptr<TFader>& fader, TCommandManager& manager, float end,
                                      eFadeEnd kind, float duration, float delay)
{
    const auto controller = boost::make_shared<cFaderControler2>();
    controller->mFader = fader;
    if (const boost::shared_ptr<TFader> live = fader.lock()) {
        const float change = kind == eFadeEnd::kTarget ? end - live->GetFade() : end;
        if (duration > 0)
            controller->mRate = change / duration;
        else if (kind == eFadeEnd::kTarget)
            live->SetFade(end);
        else
            live->AddFade(end);
    }
    return manager.AddStepCommand(nsFunctionInfo::Bind(&cFaderControler2::mUpdate, controller, nsFunctionInfo::_1),
                                  duration, delay);
}

}  // namespace

boost::shared_ptr<TCommand> FadeFaderInOut(const boost::weak_ptr<TFader>& fader, TCommandManager& manager,
                                           bool fadeIn, float duration, float delay)
{
    return StartFade(fader, manager, fadeIn ? 1.0f : 0.0f, eFadeEnd::kTarget, duration, delay);
}

boost::shared_ptr<TCommand> FadeFaderTo(const boost::weak_ptr<TFader>& fader, TCommandManager& manager,
                                        float target, float duration, float delay)
{
    return StartFade(fader, manager, target, eFadeEnd::kTarget, duration, delay);
}

boost::shared_ptr<TCommand> FadeFaderBy(const boost::weak_ptr<TFader>& fader, TCommandManager& manager,
                                        float delta, float duration, float delay)
{
    return StartFade(fader, manager, delta, eFadeEnd::kDelta, duration, delay);
}

}  // namespace Tesmi
