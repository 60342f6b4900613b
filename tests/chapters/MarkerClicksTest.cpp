// Every "Go" marker takes a click where it is drawn. In each chapter and the
// demo room, opened from the main menu:
// - in every sub-scene, the object a press at the centre of each shown
//   marker, and at its upper, lower, left and right parts, reaches is an
//   exit whose marker is on (its hover switches the marker), with words to
//   hover;
// - in the sub-scene the chapter opens on and every one its markers lead to,
//   the pointer is moved to each shown marker's centre, where the hover text
//   must be the exit's, and pressed there, which must take the player on.
#include "chapters/LocationA/TLocationA.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/ClickAim.h"
#include "support/GameHarness.h"
#include "support/HudClearance.h"
#include "support/chapters/ChapterRows.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace {

using TestSupport::GameHarness;
using TestSupport::ScreenBox;
using SubScene = Tesmi::TakeUseGamesBase::sSubGame;

// Starts the location from the main menu and returns it once it is set up.
Tesmi::TakeUseGamesBase* MarkerChapterOpened(GameHarness& g, const std::string& location) {
    g.Profile()->msCurLocation = location;
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    for (int i = 0; i < 900; ++i) {
        for (const auto& screen : g.App().GetScreenStack())
            if (auto* c = dynamic_cast<Tesmi::TakeUseGamesBase*>(screen.get());
                c && c->GetClassName() == location && c->IsReady() && !c->IsLoadPending())
                return c;
        g.Frames(1);
    }
    return nullptr;
}

// The object of the sub-scene that a press at the point reaches: the last
// made of those that hold it (as an item's drop asks them), or null. The
// objects of a sub-scene not shown are switched off, not inactive.
const Tesmi::ActiveObject* MarkerPressTarget(const SubScene& sub, float x, float y) {
    for (auto it = sub.mObjects.rbegin(); it != sub.mObjects.rend(); ++it)
        if (*it && (*it)->mVisible && (*it)->ContainsPoint(x, y)) return it->get();
    return nullptr;
}

float MarkerCentreX(const ScreenBox& box) { return (box.left + box.right) / 2; }
float MarkerCentreY(const ScreenBox& box) { return (box.top + box.bottom) / 2; }

// The hover bubble's text once the pointer has come to the point from afar.
std::string HoverAtMarker(GameHarness& g, Tesmi::TakeUseGamesBase& chapter, float x, float y) {
    g.MoveMouse(4, 200);
    g.Seconds(0.3f);
    g.MoveMouse(x, y);
    g.Seconds(0.5f);
    const auto bubble = chapter.GetHoverHint();
    return bubble && bubble->IsShowing() ? bubble->GetText() : std::string();
}

std::string WithoutLocalPrefix(std::string id) {
    if (id.rfind("L#", 0) == 0) id.erase(0, 2);
    return id;
}

// The sub-scene's texts and the markers' slide and sway are over. The texts
// are closed by code: where a click on a text goes is the texts' own check.
void SettleForMarkers(GameHarness& g) {
    // Each text that shows is closed by a click on its words, as a player does.
    for (int i = 0; i < 3; ++i) {
        g.Seconds(1);
        bool shown = false;
        const std::string fault = TestSupport::CloseTextOnItsWords(g, shown);
        if (!fault.empty()) ADD_FAILURE() << fault;
    }
}

// The tutorials a player has been through by the chapter's start, and the
// observation tutorial, whose pointer at D2's skeleton holds every other
// click: the walk from place to place is what is looked at here.
void MarkerTutorialsSeen(const std::string& location) {
    if (location != "DemoRoomScreen") TestSupport::ChapterRowOf(location).seen();
    TestSupport::MarkSeen({Tesmi::TLocationA::kObservationTutorial});
}

// The chapter open at its start with its tutorials seen and its first texts closed.
Tesmi::TakeUseGamesBase* MarkerChapterReady(GameHarness& g, const std::string& location) {
    MarkerTutorialsSeen(location);
    Tesmi::TakeUseGamesBase* chapter = MarkerChapterOpened(g, location);
    if (chapter) SettleForMarkers(g);
    return chapter;
}

class MarkerClicks : public ::testing::TestWithParam<std::string> {};

TEST_P(MarkerClicks, EveryShownMarkerTakesAPressOnItsExit) {
    const std::string location = GetParam();
    GameHarness game;
    game.Run([&](GameHarness& g) {
        Tesmi::TakeUseGamesBase* chapter = MarkerChapterReady(g, location);
        ASSERT_NE(chapter, nullptr) << location << " was not set up";
        int n = 0;
        for (const SubScene* sub : chapter->GetSubGames()) {
            ++n;
            if (!sub) continue;
            for (const ScreenBox& marker : TestSupport::ShownGoMarkers(*sub)) {
                // Its centre and, a fifth of its size in from each side, its upper,
                // lower, left and right parts.
                const float x = MarkerCentreX(marker), y = MarkerCentreY(marker);
                const float dx = 0.3f * (marker.right - marker.left), dy = 0.3f * (marker.bottom - marker.top);
                const std::pair<float, float> points[] = {{x, y}, {x, y - dy}, {x, y + dy}, {x - dx, y}, {x + dx, y}};
                for (const auto& [px, py] : points) {
                    const Tesmi::ActiveObject* exit = MarkerPressTarget(*sub, px, py);
                    const std::string where = location + ", sub-scene " + std::to_string(n) + ": a press at (" +
                                              std::to_string(int(px)) + ", " + std::to_string(int(py)) + ") on " +
                                              marker.Text();
                    if (!exit)
                        ADD_FAILURE() << where << " reaches nothing";
                    else if (exit->mEnterHandler.empty() || exit->mContext.empty())
                        ADD_FAILURE() << where << " reaches " << exit->GetName() << ", which is no exit with a marker on";
                }
            }
        }
        g.CloseWindow();
    });
}

// Marker by marker, by the pointer: each shown marker of the sub-scenes the
// player reaches by markers is hovered and pressed at its centre; a marker
// already pressed leads on to a sub-scene with markers still to press.
TEST_P(MarkerClicks, EachReachedMarkerHoversAndLeadsOnWherePressed) {
    const std::string location = GetParam();
    GameHarness game;
    game.Run([&](GameHarness& g) {
        Tesmi::TakeUseGamesBase* chapter = MarkerChapterReady(g, location);
        ASSERT_NE(chapter, nullptr) << location << " was not set up";
        std::set<std::pair<const SubScene*, std::string>> pressed;
        std::map<std::pair<const SubScene*, std::string>, const SubScene*> leads;
        const auto untested = [&](const SubScene* sub) {
            for (const ScreenBox& marker : TestSupport::ShownGoMarkers(*sub))
                if (!pressed.count({sub, marker.what})) return true;
            return false;
        };
        for (int step = 0; step < 40; ++step) {
            const SubScene* sub = chapter->GetCurrentSubGame();
            ASSERT_NE(sub, nullptr);
            const std::vector<ScreenBox> markers = TestSupport::ShownGoMarkers(*sub);
            const ScreenBox* next = nullptr;
            for (const ScreenBox& marker : markers)
                if (!next && !pressed.count({sub, marker.what})) next = &marker;
            const bool testing = next != nullptr;
            for (const ScreenBox& marker : markers)
                if (!next && (!leads.count({sub, marker.what}) || untested(leads[{sub, marker.what}]))) next = &marker;
            if (!next) break;
            const float x = MarkerCentreX(*next), y = MarkerCentreY(*next);
            if (testing) {
                const Tesmi::ActiveObject* exit = MarkerPressTarget(*sub, x, y);
                const std::string words = HoverAtMarker(g, *chapter, x, y);
                EXPECT_TRUE(exit && !words.empty() && words == WithoutLocalPrefix(exit->mContext))
                    << location << ": the hover text at the centre of " << next->Text() << " is \"" << words
                    << "\", not the exit's \"" << (exit ? WithoutLocalPrefix(exit->mContext) : std::string()) << "\"";
            }
            const std::string what = next->what;
            pressed.insert({sub, what});
            g.ClickAt(x, y);
            for (int i = 0; i < 60 && g.TopScreen() == chapter && chapter->GetCurrentSubGame() == sub; ++i) g.Frames(1);
            if (g.TopScreen() != chapter) break;  // a marker out of the chapter leads on too
            EXPECT_NE(chapter->GetCurrentSubGame(), sub) << location << ": a press at the centre of " << what
                                                         << " leads nowhere";
            if (chapter->GetCurrentSubGame() == sub) break;
            leads[{sub, what}] = chapter->GetCurrentSubGame();
            SettleForMarkers(g);
        }
        g.CloseWindow();
    });
}

std::vector<std::string> MarkerScreens() {
    std::vector<std::string> screens = TestSupport::ChapterOrder();
    screens.insert(screens.begin(), "DemoRoomScreen");
    return screens;
}

INSTANTIATE_TEST_SUITE_P(Chapters, MarkerClicks, ::testing::ValuesIn(MarkerScreens()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
