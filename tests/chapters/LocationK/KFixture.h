#pragma once
// Helpers of chapter K's tests: the chapter continued from a profile seeded
// there, its objects, items and bar by name, the figures put on the
// pedestals, the screens on the stack, the sounds playing, the shown
// bubble's text and the hints by id.
#include "chapters/LocationK/TLocationK.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/TParticleControler.h"
#include "shell/Cutscene.h"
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

namespace LocationKTest {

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
using Tesmi::TLocationK;
using Sub = Tesmi::TakeUseGamesBase::sSubGame;
using Hint = Tesmi::TakeUseGamesBase::cHintBase;

inline TLocationK* Chapter(const GameHarness& g) { return TestSupport::FindChapter<TLocationK>(g); }
inline TLocationK* WaitForChapter(GameHarness& g) { return TestSupport::WaitForChapter<TLocationK>(g); }
inline TLocationK* ContinueChapter(GameHarness& g) { return TestSupport::ContinueChapter<TLocationK>(g); }
inline TLocationK* OpenChapter(GameHarness& g) { return TestSupport::OpenChapter<TLocationK>(g); }

// The items of that name lying in the sub-scene's own container.
inline std::vector<boost::shared_ptr<Tesmi::Item>> Lying(Sub& sub, const std::string& name) {
    return TestSupport::LyingItems(sub, name);
}

// An item made from its definition in K1, as the player brings it from there.
inline boost::shared_ptr<Tesmi::Item> MakeItem(TLocationK& c, const Tesmi::sItemDef& def) {
    Sub* const shown = c.GetCurrentSubGame();
    c.SetCurrentSubGame(&c.GetK1());
    boost::shared_ptr<Tesmi::Item> item = c.CreateItemByName(def);
    c.SetCurrentSubGame(shown);
    EXPECT_TRUE(item) << def.name;
    return item;
}

inline const Tesmi::sItemDef& Figure(const std::string& name) {
    for (const Tesmi::sItemDef& def : TLocationK::kFigures)
        if (def.name == name) return def;
    return TLocationK::kFigures[4];
}

// The figure dropped on pedestal n (1 to 4) as a drop does: the result, and
// the item handed back (a swapped figure, or the refused one).
inline std::pair<Tesmi::eUseResult, boost::shared_ptr<Tesmi::Item>> Put(TLocationK& c, const std::string& figure,
                                                                         int n) {
    boost::shared_ptr<Tesmi::Item> held = MakeItem(c, Figure(figure));
    const auto& pedestal = c.GetPedestal(n - 1);
    if (!held || !pedestal) return {Tesmi::eUseNone, held};
    const Tesmi::eUseResult result = pedestal->OnUseItem(held);
    return {result, held};
}

// Each figure on its own pedestal.
inline void PlaceAllFigures(TLocationK& c) {
    for (int n = 1; n <= 4; ++n) Put(c, TLocationK::kPedestalFigures[n - 1], n);
}

// Whether the chapter keeps the sound of that id playing.
inline bool Playing(GameHarness& g, TLocationK& c, const std::string& id) {
    const int sound = g.App().GetResourceManager()->FindSoundId(id);
    for (const auto& playing : c.GetPlayingSounds())
        if (playing.mSoundId == sound) return true;
    return false;
}

inline void LeaveMinigame(GameHarness& g) {
    g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
    g.Seconds(1);
    g.Wait(4);
}

// The four figures placed, the lightning ended and its major-hint screen gone.
inline void EndLightning(GameHarness& g, TLocationK& c) {
    PlaceAllFigures(c);
    // The major-hint screen shows for its three seconds and fades.
    g.Seconds(6);
    CloseBubbles(g, c);
}

// Whether the notebook holds the note of that name.
inline bool HasNote(GameHarness& g, const std::string& name) {
    const Tesmi::NotebookInfo* notebook = g.App().GetNotebookInfo();
    if (!notebook) return false;
    for (const auto& note : notebook->GetNotes())
        if (note.mName == name) return true;
    return false;
}

// Whether the particle at the path runs (is not paused) in the sub-scene.
inline bool Running(Sub& sub, const std::string& path) {
    const auto controller = Tesmi::FindSceneObject<Tesmi::TParticleControler>(sub.mScene, path);
    EXPECT_TRUE(controller && controller->GetSystem()) << path;
    return controller && controller->GetSystem() && !controller->GetSystem()->IsPaused();
}

// The cutscene pushed by the first entry into the lava chamber, waited out.
inline void WaitOutCutscene(GameHarness& g) {
    for (int i = 0; i < 40 && OnStack<Tesmi::Cutscene>(g) > 0; ++i) g.Seconds(1);
    EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0) << "the cutscene has ended";
}

}  // namespace LocationKTest
