#pragma once
// Changes a fader's fade at a constant rate as the step callback of a timed
// command. It holds the fader weakly and does nothing once the fader is gone.
// The creators compute the rate from the fader's fade at the time of the call
// and an end (a direction, a target or a difference) reached after a duration.
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "animation/TFader.h"
#include "scenegraph/SaveArchive.h"

namespace Tesmi {

class TCommand;
class TCommandManager;

class cFaderControler2 {
public:
    virtual ~cFaderControler2();

    void mUpdate(float step);

    float mRate = 0;
    boost::weak_ptr<TFader> mFader;

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);
};

// Towards 1 when fading in, else towards 0.
boost::shared_ptr<TCommand> FadeFaderInOut(const boost::weak_ptr<TFader>& fader, TCommandManager& manager,
                                           bool fadeIn, float duration, float delay);
boost::shared_ptr<TCommand> FadeFaderTo(const boost::weak_ptr<TFader>& fader, TCommandManager& manager,
                                        float target, float duration, float delay);
boost::shared_ptr<TCommand> FadeFaderBy(const boost::weak_ptr<TFader>& fader, TCommandManager& manager,
                                        float delta, float duration, float delay);

}  // namespace Tesmi
