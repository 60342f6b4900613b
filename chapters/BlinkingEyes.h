#pragma once
// Eyes in the dark of a cave: laid in a clip, they open, glow once and close
// within two seconds.
#include <functional>

#include <boost/function.hpp>

namespace Tesmi {

class Clip;
class Image;

// The clip's pictures replaced by the eyes and their glow; the blink's steps
// go to runLater, which keeps them out of a saved game (a saved game does
// not keep a blink).
void LayBlinkingEyes(Clip& clip, Image* eyes, Image* glow,
                     const std::function<void(const boost::function<void()>&, float)>& runLater);

}  // namespace Tesmi
