// Chapter A played through the real program from New game: the cutscene,
// the tutorial, the hidden-object scene, the first trophy, the chest, the
// casket's rotation game and the shed; closed there and continued.
#include "CampFixture.h"

#include "game/Inventory.h"
#include "minigames/Rotate/TRotateGame.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"
#include "shell/TMenuWidget.h"
#include "support/ChapterDriver.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace CampTest;
using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;
using TestSupport::ChapterStep;

namespace {

constexpr int kEscape = 27;

// The camp's saved fields for the digest.
std::string SavedFields(Tesmi::GamesBase& screen) {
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

// The HUD's hint button, once it is ready, points at the object.
void ExpectHintAt(GameHarness& g, const std::string& object) {
    SCOPED_TRACE("hint at " + object);
    Tesmi::TLocationA* camp = Camp(g);
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(g.Hud());
    for (int i = 0; i < 700 && !g.Hud()->IsHintReady(); ++i) g.Wait(0.1f);
    ASSERT_TRUE(g.Hud()->IsHintReady());
    const Tesmi::TesmiVector2 at = Object(*camp, object)->GetTranslationAbsolute();
    g.ClickHudButton("_root.Hint");
    const std::vector<Tesmi::TesmiVector2> effects = HintEffects(*camp);
    std::ostringstream seen;
    for (const Tesmi::TesmiVector2& e : effects) seen << " (" << e.x << ", " << e.y << ")";
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(),
                            [&](const Tesmi::TesmiVector2& e) { return std::hypot(e.x - at.x, e.y - at.y) < 40; }))
        << "the object at (" << at.x << ", " << at.y << "); effects at" << seen.str();
    g.Wait(4);
}

// The first trophy's pop-up with its tutorial text: the text closed, the
// trophy button it points at opens the trophy room, which Escape closes.
void VisitTrophyRoom(GameHarness& g) {
    ASSERT_TRUE(g.Hud());
    for (int i = 0; i < 100 && !g.Hud()->IsTrophyPopupShown(); ++i) g.Wait(0.1f);
    ASSERT_TRUE(g.Hud()->IsTrophyPopupShown());
    g.Seconds(0.5f);
    g.ClickAt(512, 300);
    g.Seconds(1);
    g.ClickHudButton("_root.Reset");
    for (int i = 0; i < 200 && !(g.App().GetTopGameScreen() &&
                                 g.App().GetTopGameScreen()->GetClassName() == std::string("TTrophyRoom"));
         ++i)
        g.Frames(1);
    g.Seconds(1);
    g.PressKey(kEscape);
    g.Seconds(3);
}

// The rotation game skipped as its end button does: the casket opens as when it is won.
ChapterStep RotateGame() {
    return TestSupport::FinishMinigame(
        Tesmi::TRotateGame::kClassName,
        [](GameHarness& g) {
            auto* rotate = dynamic_cast<Tesmi::TRotateGame*>(g.TopScreen());
            ASSERT_NE(rotate, nullptr);
            rotate->Skip();
            g.Seconds(6);
            if (g.TopScreen() == rotate) rotate->LeaveAndWin();
        },
        2);
}

// From the first view of the camp to the end of the hidden-object scene.
const std::vector<ChapterStep> kTutorialAndSearch = {
    TestSupport::Click("Chest", 2.5f),          TestSupport::Click("Excavations", 3),
    // The search's own tutorial: the launch box, the list, the first find.
    TestSupport::Dismiss(),                     TestSupport::Dismiss(),
    TestSupport::Pick("Element1", 0.5f),        TestSupport::Dismiss(2),
    TestSupport::Pick("Element2"),
    TestSupport::Pick("Element3"),              TestSupport::Pick("Element4"),
    TestSupport::Pick("Element5", 4),
};

const std::vector<ChapterStep> kChestAndCasket = {
    TestSupport::Drop("ChestKey", "Chest", 3),
    TestSupport::Click("casket", 1),
    RotateGame(),
};

const std::vector<ChapterStep> kShed = {TestSupport::Drop("ShedKey", "shed", 1)};

}  // namespace

// New game through the tutorial, the search, the first trophy, the chest,
// the casket and the shed; closed there and continued, the camp is as it was.
TEST(TLocationA, NewGamePlaysToTheOpenShedAndAContinuedGameKeepsIt) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(SavedFields);
    ChapterDigest closed;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.NewGame(""));
        ASSERT_TRUE(driver.Walkthrough({TestSupport::WaitOutCutscene(), TestSupport::WaitForScreen("TLocationA"),
                                        TestSupport::Dismiss(1)}));
        ASSERT_TRUE(driver.Walkthrough(kTutorialAndSearch));
        VisitTrophyRoom(g);
        ExpectHintAt(g, "Chest");
        ASSERT_TRUE(driver.Walkthrough(kChestAndCasket));
        ASSERT_TRUE(driver.Walkthrough(kShed));
        g.Wait(6);
        Tesmi::TLocationA* camp = Camp(g);
        ASSERT_NE(camp, nullptr);
        EXPECT_TRUE(camp->IsHoCompleted());
        EXPECT_TRUE(camp->IsChestOpened());
        EXPECT_TRUE(camp->IsCasketOpened());
        EXPECT_TRUE(camp->IsShedOpened());
        EXPECT_TRUE(camp->IsTorchLit());
        closed = driver.Digest();
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TLocationA"));
        g.Seconds(1);
        const ChapterDigest continued = driver.Digest();
        EXPECT_EQ(continued.saved, closed.saved);
        EXPECT_EQ(continued.inventory, closed.inventory);
        EXPECT_EQ(continued.notes, closed.notes);
        driver.Close();
    });
}
