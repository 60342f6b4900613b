#pragma once
// Helpers of chapter I's tests: the chapter continued from a profile seeded
// there, its objects, items and bar by name, the minigame screens on the
// stack, the shown bubble's text and the hints by id.
#include "chapters/LocationI/TLocationI.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "support/chapters/ChapterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace LocationITest {

using TestSupport::GameHarness;
using TestSupport::Bar;
using TestSupport::Carries;
using TestSupport::Click;
using TestSupport::CloseBubbles;
using TestSupport::Described;
using TestSupport::Discovered;
using TestSupport::HintById;
using TestSupport::Object;
using TestSupport::OnStack;
using Tesmi::TLocationI;
using Sub = Tesmi::TakeUseGamesBase::sSubGame;
using Hint = Tesmi::TakeUseGamesBase::cHintBase;

inline TLocationI* Chapter(const GameHarness& g) { return TestSupport::FindChapter<TLocationI>(g); }
inline TLocationI* WaitForChapter(GameHarness& g) { return TestSupport::WaitForChapter<TLocationI>(g); }
inline TLocationI* ContinueChapter(GameHarness& g) { return TestSupport::ContinueChapter<TLocationI>(g); }
inline TLocationI* OpenChapter(GameHarness& g) { return TestSupport::OpenChapter<TLocationI>(g); }

// The minigame on top left unwon by the HUD's exit button.
inline void LeaveMinigame(GameHarness& g) {
    g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
    g.Seconds(1);
    g.Wait(4);
}

// The items of that name lying in the sub-scene's own container.
inline int Lying(Sub& sub, const std::string& name) { return int(TestSupport::LyingItems(sub, name).size()); }

// An item made from its definition in the scene that holds it (the Machete,
// the boards and the stalactites in I1, the plank and the thin roots in I2,
// the stone and the thick root in I3), as the player brings it from there.
inline boost::shared_ptr<Tesmi::Item> MakeItem(TLocationI& c, const Tesmi::sItemDef& def) {
    Sub* const shown = c.GetCurrentSubGame();
    Sub& from = def.name == TLocationI::kLongPlank.name || def.name == TLocationI::kThinRoots.name ? c.GetI2()
                : def.name == TLocationI::kStones[0].name || def.name == TLocationI::kThickRoot.name
                    ? c.GetI3()
                    : c.GetI1();
    c.SetCurrentSubGame(&from);
    boost::shared_ptr<Tesmi::Item> item = c.CreateItemByName(def);
    c.SetCurrentSubGame(shown);
    EXPECT_TRUE(item) << def.name;
    return item;
}

// Whether the arrow leads somewhere: its object has an enter handler.
inline bool ArrowOn(const boost::shared_ptr<Tesmi::ChangeLocationPtr>& arrow) {
    return arrow && arrow->mObject && !arrow->mObject->mEnterHandler.empty();
}

// The item of that record offered to the use handler as a drop does; answers
// the result and whether the held reference is still there.
inline std::pair<Tesmi::eUseResult, bool> Offer(TLocationI& c, Tesmi::ActiveObject& object,
                                                const Tesmi::sItemDef& def) {
    boost::shared_ptr<Tesmi::Item> held = MakeItem(c, def);
    const Tesmi::eUseResult result = held ? object.OnUseItem(held) : Tesmi::eUseNone;
    return {result, bool(held)};
}

// How often the line is in the screen log.
inline long Logged(GameHarness& g, const std::string& line) {
    const auto& log = g.ScreenLog();
    return std::count(log.begin(), log.end(), line);
}

}  // namespace LocationITest
