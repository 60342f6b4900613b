#pragma once
// A press on a HUD button of the top game screen whose own action is
// counted, not run, for tests about whether a press reaches the button (the
// screens the buttons open are not theirs).
#include "graphics/widgets/ButtonEx.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace TestSupport {

// Clicks the button named by its clip, lets a second pass and gives back
// how often its action ran; the action is put back after.
inline int CountedHudPress(GameHarness& g, const char* name) {
    Tesmi::TMenuWidget* hud = g.Hud();
    const std::shared_ptr<Tesmi::ButtonEx> button = hud ? hud->FindButton(name) : nullptr;
    if (!button) {
        ADD_FAILURE() << "no HUD button " << name;
        return 0;
    }
    int clicks = 0;
    const auto own = button->mOnClick;
    button->mOnClick = [&clicks] { ++clicks; };
    g.ClickHudButton(name);
    g.Seconds(1);
    button->mOnClick = own;
    return clicks;
}

}  // namespace TestSupport
