// The harness's hands on the main menu: typing, clicking widgets and the
// profile chooser's rows.
#include "core/IZoomManager.h"
#include "core/System.h"
#include "core/WinMainLoop.h"
#include "graphics/widgets/ButtonEx.h"
#include "platform/WinWindow.h"
#include "shell/ChooseProfileWidget.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace TestSupport {

namespace {

// One character of the basic plane as UTF-8, as a text-input event carries it.
std::string Utf8(wchar_t c) {
    const auto u = static_cast<unsigned>(c);
    if (u < 0x80) return std::string(1, static_cast<char>(u));
    if (u < 0x800) return {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F))};
    return {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
            static_cast<char>(0x80 | (u & 0x3F))};
}

}  // namespace

void GameHarness::TypeText(const std::wstring& text) {
    const Uint32 window = SDL_GetWindowID(Platform::GetSdlWindow(Tesmi::gWinMainLoop->GetWindow()));
    for (wchar_t c : text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window;
        const std::string utf8 = Utf8(c);
        std::strncpy(event.text.text, utf8.c_str(), sizeof(event.text.text) - 1);
        SDL_PushEvent(&event);
    }
    Frames(1);
}

void GameHarness::ClickWidget(const Tesmi::Widget* widget) {
    if (!widget) {
        ADD_FAILURE() << "clicking a widget that is not there";
        return;
    }
    const Tesmi::TesmiVector2 centre =
        WidgetPointToGame(*widget, static_cast<float>(widget->mWidth) / 2, static_cast<float>(widget->mHeight) / 2);
    ClickAt(centre.x, centre.y);
}

Tesmi::TesmiVector2 GameHarness::WidgetPointToGame(const Tesmi::Widget& widget, float x, float y) const {
    const Tesmi::TPoint<int> at = widget.GetAbsolutePosition();
    Tesmi::TesmiVector2 point(static_cast<float>(at.mX) + x, static_cast<float>(at.mY) + y);
    // A widget of the interface layer lies in the unzoomed view.
    if (const auto zoom = Tesmi::System::GetZoomManager(); zoom && widget.mGuiLayer)
        point = zoom->WindowPixelsToGame(zoom->ViewToWindowPixels(point));
    return point;
}

// A row button that does not lie over its name fails the test: a player clicks the name.
void GameHarness::ClickChooserRow(int index) {
    Tesmi::TMenuScreen* menu = Menu();
    Tesmi::ChooseProfileWidget* chooser = menu ? menu->GetChooser().get() : nullptr;
    if (!chooser || index < 0 || index >= Tesmi::ChooseProfileWidget::kRowCount) {
        ADD_FAILURE() << "the main menu has no chooser row " << index;
        return;
    }
    // Where a player clicks: the row's name, which the chooser draws at a fixed place.
    const float x = static_cast<float>(chooser->mWidth / 2);
    const float y = static_cast<float>(Tesmi::ChooseProfileWidget::kFirstRowY + Tesmi::ChooseProfileWidget::kRowPitch * index);
    const Tesmi::Widget& row = *chooser->GetRowButton(index);
    const Tesmi::TesmiVector2 topLeft = WidgetPointToGame(row, 0, 0);
    const Tesmi::TesmiVector2 bottomRight =
        WidgetPointToGame(row, static_cast<float>(row.mWidth), static_cast<float>(row.mHeight));
    if (x < topLeft.x || x >= bottomRight.x || y < topLeft.y || y >= bottomRight.y)
        ADD_FAILURE() << "chooser row " << index << "'s button (" << topLeft.x << ", " << topLeft.y << ") to ("
                      << bottomRight.x << ", " << bottomRight.y << ") does not lie over its name at (" << x << ", "
                      << y << ")";
    ClickAt(x, y);
}

void GameHarness::QuitFromMenu() {
    constexpr int kMaxFrames = 200;
    // Back on the menu, it builds its buttons anew after the transition.
    const auto ready = [this] {
        Tesmi::TMenuScreen* menu = Menu();
        return menu && menu->GetYesButton() && menu->GetYesButton()->GetManager();
    };
    for (int i = 0; i < kMaxFrames && !ready(); ++i) Frames(1);
    if (!ready()) {
        ADD_FAILURE() << "quitting from the main menu: the menu is not on top";
        return;
    }
    CloseWindow();
    ClickWidget(Menu()->GetYesButton().get());
}

Tesmi::TMenuScreen* GameHarness::Menu() const {
    return mApp ? dynamic_cast<Tesmi::TMenuScreen*>(mApp->GetTopScreen()) : nullptr;
}

}  // namespace TestSupport
