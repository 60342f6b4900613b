/*
 * Lays a one-shot blink as two children of a clip, an eye animation and a single glow, and hands
 * its timed steps to the caller's scheduler.
 */
#include "chapters/BlinkingEyes.h"

#include <utility>

#include <boost/make_shared.hpp>

#include "animation/TFaderInf.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

void LayBlinkingEyes(Clip& clip, Image* eyes, Image* glow,
                     const std::function<void(const boost::function<void()>&, float)>& runLater) {
    clip.Clear();
    const auto open = boost::make_shared<TImageExRenderable>(eyes);
    open->PlayFromStart();
    open->Rewind();
    const auto shine = boost::make_shared<TFaderInf>(glow);
    shine->SetFadeInTime(0.25f);
    shine->SetFadeOutTime(0.25f);
    shine->SetCycles(1);
    shine->SetFadeInFirst(true);
    shine->SetLooping(false);
    // The fader waits for its delayed Start: with 0.25 in and 0.25 out, a start at 0.5 ends the
    // glow at 1.0, when the eyes turn back.
    shine->SetRunning(false);
    // The eyes open during the first second and close during the next.
    runLater([shine] { shine->Start(); }, 0.5f);
    runLater([open] { open->SetReversed(true); }, 1.0f);
    runLater([open] { open->Rewind(); }, 1.0f);
    clip.AddNewChild(open, "Img");
    clip.AddNewChild(shine, "Fader");
}

}  // namespace Tesmi
