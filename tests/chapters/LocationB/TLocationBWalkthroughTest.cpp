// Chapter B played through the real program from a profile seeded at it:
// the items, the snakes, the eyes, the search behind the gate, the
// sliding-block lock and the passage to the memory board; again with a
// close and Continue once both snakes are whole, to the same end; the
// hint button pointing at the next step; and the play command's seed.
#include "EntranceFixture.h"

#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"
#include "support/chapters/WalkChapterB.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace EntranceTest;
using TestSupport::ChapterDigest;
using TestSupport::WalkStage;

namespace {

// The hint button, once ready, puts its effect (an unnamed clip of "_root"
// holding a particle) on the object.
void ExpectHintAt(GameHarness& g, const std::string& object) {
    SCOPED_TRACE("hint at " + object);
    TLocationB* entrance = Entrance(g);
    ASSERT_NE(entrance, nullptr);
    ASSERT_TRUE(g.Hud());
    // The start hint's message is closed first, beside every object.
    for (int i = 0; i < 3 && entrance->IsMessageShown(); ++i) {
        g.ClickAt(900, 150);
        g.Seconds(1);
    }
    for (int i = 0; i < 700 && !g.Hud()->IsHintReady(); ++i) g.Wait(0.1f);
    ASSERT_TRUE(g.Hud()->IsHintReady());
    Tesmi::BaseObject* target = Tesmi::FindBaseObject(object.c_str()).Get();
    ASSERT_NE(target, nullptr);
    const Tesmi::TesmiVector2 at = target->GetTranslationAbsolute();
    g.ClickHudButton("_root.Hint");
    std::vector<Tesmi::TesmiVector2> effects;
    const auto root = entrance->GetEntrance().mScene->FindClip("_root");
    for (int i = 0; root && i < root->GetChildCount(); ++i) {
        const auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(root->GetChild(i));
        if (clip && clip->GetName().empty() &&
            boost::dynamic_pointer_cast<Tesmi::TParticleControler>(clip->GetContent()))
            effects.push_back(clip->GetTranslationAbsolute());
    }
    std::ostringstream seen;
    for (const Tesmi::TesmiVector2& e : effects) seen << " (" << e.x << ", " << e.y << ")";
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(),
                            [&](const Tesmi::TesmiVector2& e) { return std::hypot(e.x - at.x, e.y - at.y) < 40; }))
        << "the object at (" << at.x << ", " << at.y << "); effects at" << seen.str();
    g.Wait(4);
}

// Where the stages stop for a close and Continue: both snakes whole.
constexpr std::size_t kAfterSnakes = 2;
// The passage and the hand-over's cutscene, the last stages.
constexpr std::size_t kPassageStages = 2;

}  // namespace

TEST(TLocationB, WalkthroughReachesTheMemoryBoardAndAContinuedOneEndsTheSame) {
    const std::vector<WalkStage> stages = TestSupport::ChapterBWalk();
    ChapterDigest straight;
    {
        GameHarness game;
        ChapterDriver driver(game);
        driver.SetSavedFieldsReader(TestSupport::ChapterBSavedFields);
        driver.Run([&](GameHarness& g) {
            ASSERT_TRUE(driver.ContinueAt("TLocationB"));
            ExpectHintAt(g, "BlCrys");
            ASSERT_TRUE(driver.PlayStages(stages, 0, kAfterSnakes));
            ExpectHintAt(g, "UseTrunk_ShowOrCrystal");
            ASSERT_TRUE(driver.PlayStages(stages, kAfterSnakes, 3));
            ExpectHintAt(g, "GateButt");
            ASSERT_TRUE(driver.PlayStages(stages, 3, stages.size() - kPassageStages));
            TestSupport::ExpectNoMissedLookups(driver);
            ASSERT_TRUE(driver.PlayStages(stages, stages.size() - kPassageStages, stages.size()));
            straight = driver.Digest();
            driver.Close();
        });
        ASSERT_FALSE(HasFailure()) << straight.Text();
        const std::vector<std::string>& screens = straight.screens;
        const auto push = std::find(screens.begin(), screens.end(), "push TMemoBoard");
        const auto remove = std::find(screens.begin(), screens.end(), "remove TLocationB");
        ASSERT_NE(push, screens.end());
        ASSERT_NE(remove, screens.end());
        EXPECT_LT(push - screens.begin(), remove - screens.begin()) << "the board comes before the entrance goes";
        EXPECT_EQ(std::count(screens.begin(), screens.end(), "push SlidersMinigame"), 1);
        EXPECT_EQ(straight.top, "TMemoBoard");
        EXPECT_EQ(straight.location, "TMemoBoard");
        EXPECT_EQ(straight.notes, std::vector<std::string>{"B_ChildrenTrace"});
    }

    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterBSavedFields);
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.ContinueAt("TLocationB"));
        ASSERT_TRUE(driver.PlayStages(stages, 0, kAfterSnakes));
        driver.Close();
    });
    ASSERT_FALSE(HasFailure());
    ChapterDigest continued;
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.Continue("TLocationB"));
        ASSERT_TRUE(driver.PlayStages(stages, kAfterSnakes, stages.size()));
        continued = driver.Digest();
        driver.Close();
    });
    EXPECT_TRUE(continued.SameEndState(straight)) << "straight:\n" << straight.Text() << "continued:\n" << continued.Text();
}

// The play command's seed: the first Play continues a fresh entrance that
// takes the first stage's picks.
TEST(TLocationB, PlayCommandSeedContinuesToAPlayableEntrance) {
    GameHarness game;
    ChapterDriver driver(game);
    const std::vector<WalkStage> stages = TestSupport::ChapterBWalk();
    driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue("TLocationB"));
            TLocationB* entrance = WaitForEntrance(g);
            ASSERT_NE(entrance, nullptr);
            ASSERT_TRUE(driver.PlayStages(stages, 0, 1));
            for (const char* item : {"BlCrys", "StoneL", "Rock", "Stick", "StoneK"})
                EXPECT_TRUE(InInventory(*entrance, item)) << item;
            driver.Close();
        },
        "-at=TLocationB");
}
