#pragma once
// The screen-stack operations an application offers its screens. The base
// does nothing (a screen handed in is simply released); the game's
// application keeps the stack. An application also listens to buttons.
#include <memory>

#include "graphics/widgets/ButtonListener.h"

namespace Tesmi {

class Widget;

class ScreenManager : public ButtonListener {
public:
    virtual ~ScreenManager() = default;

    virtual void FocusTopScreen() {}
    // detachPrevious takes the covered screen out of the widget tree instead of hiding it.
    virtual void PushScreen(std::shared_ptr<Widget> /*screen*/, bool /*detachPrevious*/) {}
    virtual void RemoveScreen(std::shared_ptr<Widget> /*screen*/) {}
    virtual void PopScreen() {}
    virtual void RemoveScreenLater(std::shared_ptr<Widget> /*screen*/) {}
    virtual void PopScreenLater() {}
    virtual void PopToFirstScreenLater() {}
};

}  // namespace Tesmi
