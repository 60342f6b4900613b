#pragma once
// The framework's own smallest application: the application base with the
// game's names and size, drawing nothing and quitting when the window is
// closed. The program runs it until the game's application takes its place.
#include "core/TesmiAppBase.h"

namespace Tesmi {

class FrameworkApp : public TesmiAppBase {
public:
    FrameworkApp();
    // Without a renderer nothing paces the frames; a short pause keeps the
    // loop from spinning a processor core.
    void Draw() override;
    void HandleCloseRequest() override { Quit(); }
};

}  // namespace Tesmi
