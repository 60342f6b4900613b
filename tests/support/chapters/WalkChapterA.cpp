#include "support/chapters/WalkChapterA.h"

#include "chapters/LocationA/TLocationA.h"
#include "minigames/Rotate/TRotateGame.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/chapters/MinigameMoves.h"
#include "support/chapters/TrophyPopups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace TestSupport {

namespace {

// How far a hint effect may stand from the object's position.
constexpr float kHintReach = 40;

Tesmi::TLocationA* Camp(GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* camp = dynamic_cast<Tesmi::TLocationA*>(screen.get())) return camp;
    return nullptr;
}

// Where the hint effects (unnamed clips of "_root" holding a particle) of
// the camp's scene are.
std::vector<Tesmi::TesmiVector2> HintEffects(Tesmi::TLocationA& camp) {
    std::vector<Tesmi::TesmiVector2> effects;
    Tesmi::Scene* scene = camp.GetCamp().mScene.get();
    const auto root = scene ? scene->FindClip("_root") : nullptr;
    for (int i = 0; root && i < root->GetChildCount(); ++i) {
        const auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(root->GetChild(i));
        if (clip && clip->GetName().empty() &&
            boost::dynamic_pointer_cast<Tesmi::TParticleControler>(clip->GetContent()))
            effects.push_back(clip->GetTranslationAbsolute());
    }
    return effects;
}

// The first trophy's pop-up, which comes with its tutorial in a new game.
bool VisitTrophyRoom(ChapterDriver&, GameHarness& g) {
    if (!g.Hud()) return false;
    for (int i = 0; i < 100 && !g.Hud()->IsTrophyPopupShown(); ++i) g.Wait(0.1f);
    EXPECT_TRUE(g.Hud()->IsTrophyPopupShown()) << "no trophy pop-up after the search";
    if (!g.Hud()->IsTrophyPopupShown()) return false;
    return CloseTrophyPopup(g, 0);
}

// A trophy the won minigame earned: its pop-up takes the next click, so it is closed.
bool CloseWonTrophies(ChapterDriver&, GameHarness& g) {
    if (g.Hud() && g.Hud()->IsTrophyPopupShown() && !CloseTrophyPopup(g, 0)) return false;
    return CloseQueuedTrophyPopups(g, 5);
}

// The casket's rotation game won by turning the pipes of the oracle's way.
ChapterStep RotateGame() { return FinishMinigame(Tesmi::TRotateGame::kClassName, WinRotateByMoves, 2); }

WalkStage Stage(const std::string& name, std::vector<ChapterStep> steps, const char* hintAt = nullptr,
                bool (*after)(ChapterDriver&, GameHarness&) = nullptr) {
    return {name, [steps = std::move(steps), hintAt, after](ChapterDriver& driver, GameHarness& g) {
                // A text left open (by the stage before, or the hint's) takes
                // the next click: closed first, as a player does.
                const auto closeText = [&g] {
                    if (Tesmi::TLocationA* camp = Camp(g); camp && (camp->IsDescriptionShown() || camp->IsMessageShown())) {
                        g.ClickAt(512, 384);
                        g.Seconds(1);
                    }
                };
                closeText();
                if (hintAt) {
                    ExpectChapterAHintAt(g, hintAt);
                    if (::testing::Test::HasFailure()) return false;
                    closeText();
                }
                return driver.Walkthrough(steps) && (!after || after(driver, g));
            }};
}

// The machete, still held after the cut, goes back to the bar (a right
// click); the cut path clicked hands over to chapter B.
bool CutPathAndLeave(ChapterDriver& driver, GameHarness& g) {
    float x = 0, y = 0;
    if (!g.ObjectCentre("path", x, y)) return false;
    g.RightClickAt(x, y);
    g.Seconds(1);
    g.ClickObject("path");
    return driver.WaitForTopScreen("TLocationB");
}

}  // namespace

std::string ChapterASavedFields(Tesmi::GamesBase& screen) {
    auto* camp = dynamic_cast<Tesmi::TLocationA*>(&screen);
    if (!camp) return {};
    std::ostringstream out;
    out << "shed=" << camp->IsShedOpened() << " chest=" << camp->IsChestOpened()
        << " casket=" << camp->IsCasketOpened() << " casketGame=" << camp->IsCasketGameAvailable()
        << " torch=" << camp->IsTorchLit() << " traces=" << camp->AreTracesNoted()
        << " cloths=" << camp->AreClothsNoted() << " path=" << camp->IsPathCleared()
        << " tutorial=" << camp->IsTutorialDone() << " ho=" << camp->IsHoCompleted();
    return out.str();
}

void ExpectChapterAHintAt(GameHarness& g, const std::string& object) {
    SCOPED_TRACE("hint at " + object);
    Tesmi::TLocationA* camp = Camp(g);
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(g.Hud());
    for (int i = 0; i < 700 && !g.Hud()->IsHintReady(); ++i) g.Wait(0.1f);
    ASSERT_TRUE(g.Hud()->IsHintReady());
    boost::shared_ptr<Tesmi::ActiveObject> target;
    for (const auto& candidate : camp->GetCamp().mObjects)
        if (candidate && candidate->GetName() == object) target = candidate;
    ASSERT_TRUE(target) << "no camp object " << object;
    const Tesmi::TesmiVector2 at = target->GetTranslationAbsolute();
    // A text still open (the idle help text comes after 30 s without a
    // scoring action) is closed first, as a player would: it takes the click.
    if (camp->IsDescriptionShown() || camp->IsMessageShown()) {
        g.ClickAt(512, 384);
        g.Seconds(1);
    }
    g.ClickHudButton("_root.Hint");
    const std::vector<Tesmi::TesmiVector2> effects = HintEffects(*camp);
    std::ostringstream seen;
    for (const Tesmi::TesmiVector2& e : effects) seen << " (" << e.x << ", " << e.y << ")";
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(),
                            [&](const Tesmi::TesmiVector2& e) { return std::hypot(e.x - at.x, e.y - at.y) < kHintReach; }))
        << "the object at (" << at.x << ", " << at.y << "); effects at" << seen.str();
    g.Wait(4);
}

std::vector<WalkStage> ChapterAWalk(const ChapterAWalkOptions& options) {
    const bool hints = options.checkHints;
    // The tutorial's pointer comes 0.5 s after the start hint closes, or
    // 2 s after a saved game was read.
    std::vector<ChapterStep> tutorial = {Wait(2.5f)};
    if (!options.chestClicked) tutorial.push_back(Click("Chest", 2.5f));
    tutorial.insert(tutorial.end(), {Click("Excavations", 3),
                                     // The search's own tutorial: the launch box, the list, the first find.
                                     Dismiss(), Dismiss(), Pick("Element1", 0.5f), Dismiss(2), Pick("Element2"),
                                     Pick("Element3"), Pick("Element4"), Pick("Element5", 4)});
    return {
        Stage("opening", {WaitOutCutscene(), WaitForScreen("TLocationA"), Dismiss(1)}),
        Stage("tutorial", std::move(tutorial), nullptr, VisitTrophyRoom),
        Stage("casket", {Drop("ChestKey", "Chest", 3), Click("casket", 1), RotateGame()}, hints ? "Chest" : nullptr,
              CloseWonTrophies),
        Stage("shed", {Drop("ShedKey", "shed", 1), Wait(6)}, hints ? "shed" : nullptr),
        Stage("path", {Drop("Machete", "path", 2)}, hints ? "path" : nullptr, CutPathAndLeave),
    };
}

}  // namespace TestSupport
