// The harness's ways into minigames: the top game screen whatever it is,
// buttons by id, and the demo room's minigame hall.
#include "support/GameHarness.h"

#include "core/IZoomManager.h"
#include "core/System.h"
#include "game/GamesBase.h"
#include "graphics/widgets/ButtonWidget.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "support/ClickAim.h"

#include <gtest/gtest.h>

namespace TestSupport {

namespace {

// A button of that id in the widget's subtree.
Tesmi::ButtonWidget* FindButton(Tesmi::Widget& widget, int id) {
    // The widget itself is tested before its children, depth first, so the first match in tree
    // order wins when ids repeat.
    if (auto* button = dynamic_cast<Tesmi::ButtonWidget*>(&widget); button && button->mId == id) return button;
    for (Tesmi::Widget* child : widget.GetChildren())
        if (Tesmi::ButtonWidget* found = child ? FindButton(*child, id) : nullptr) return found;
    return nullptr;
}

}  // namespace

Tesmi::GamesBase* GameHarness::TopScreen() const { return mApp ? mApp->GetTopGameScreen() : nullptr; }

void GameHarness::ClickWidget(const Tesmi::Widget& widget) {
    const Tesmi::TPoint<int> at = widget.GetAbsolutePosition();
    Tesmi::TesmiVector2 centre(static_cast<float>(at.mX) + static_cast<float>(widget.mWidth) / 2,
                               static_cast<float>(at.mY) + static_cast<float>(widget.mHeight) / 2);
    // ClickOn is given game points, so a GUI-layer centre goes from the unzoomed view to window
    // pixels and back through the zoom; without this the click would miss while the view is
    // zoomed.
    if (widget.mGuiLayer)
        if (auto zoom = Tesmi::System::GetZoomManager())
            centre = zoom->WindowPixelsToGame(zoom->ViewToWindowPixels(centre));
    ClickOn(*this, widget, centre.x, centre.y, "a widget");
}

void GameHarness::ClickButton(int id) {
    Tesmi::GamesBase* screen = TopScreen();
    Tesmi::ButtonWidget* button = screen ? FindButton(*screen, id) : nullptr;
    // Widgets the screen added are searched only when its own subtree has no match. With no screen
    // the iterator is value-initialised, and testing screen first keeps it from being compared.
    for (auto it = screen ? screen->mAddedWidgets.begin() : decltype(screen->mAddedWidgets.begin())();
         screen && !button && it != screen->mAddedWidgets.end(); ++it)
        if (*it) button = FindButton(**it, id);
    if (!button) {
        ADD_FAILURE() << "the top screen has no button of id " << id;
        return;
    }
    ClickWidget(*button);
}

bool GameHarness::OpenMinigame(const std::string& spot) {
    constexpr int kMaxFrames = 60;
    Tesmi::DemoRoomScreen* room = Room();
    if (!room) {
        ADD_FAILURE() << "opening the minigame " << spot << ": the room is not the top screen";
        return false;
    }
    // Clicking "Hall" is only for getting there, so a room already showing the hall skips it.
    if (room->GetCurrentSubGame() != &room->GetHall()) {
        ClickObject("Hall");
        Seconds(0.5f);
    }
    ClickObject(spot);
    // Room() turns null once another screen is on top, which ends the wait early; 60 frames of 16
    // ms allow 960 ms.
    for (int i = 0; i < kMaxFrames && Room(); ++i) Frames(1);
    // Room() is also null when no game screen is on top, hence the second test.
    if (Room() || !TopScreen()) {
        ADD_FAILURE() << "the spot " << spot << " opened no minigame";
        return false;
    }
    // The new screen gets one more frame before the script acts on it.
    Frames(1);
    return true;
}

}  // namespace TestSupport
