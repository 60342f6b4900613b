// Chapter A's delayed steps, each caught pending by a close: after Continue
// the chapter still plays to the hand-over, and a step bound to a registered
// member runs after the load.
#include "CampFixture.h"

#include "support/ChapterDriver.h"
#include "game/MinigamePointer.h"
#include "support/chapters/WalkChapterA.h"

#include "core/FileUtils.h"

#include <fstream>
#include <functional>
#include <sstream>

using namespace CampTest;
using TestSupport::ChapterDriver;
using TestSupport::WalkStage;

namespace {

// The walkthrough's stages by name.
std::size_t StageIndex(const std::vector<WalkStage>& stages, const std::string& name) {
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].name == name) return i;
    ADD_FAILURE() << "no stage " << name;
    return stages.size();
}

// The machete back in the bar and the cut path clicked; then `seconds` pass.
// (The hand-over's own transition takes no time: once its step has run,
// chapter B is pushed on the next frame, so only the step is caught pending.)
void ClickCutPath(ChapterDriver& driver, GameHarness& g, float seconds) {
    ASSERT_TRUE(driver.Walkthrough({TestSupport::Drop("Machete", "path", 2)}));
    float x = 0, y = 0;
    ASSERT_TRUE(g.ObjectCentre("path", x, y));
    g.RightClickAt(x, y);
    g.Seconds(1);
    g.ClickAt(x, y);
    g.Seconds(seconds);
}

struct PendingRow {
    const char* step;
    // Stages played before the step is brought about.
    const char* before;
    // Brings the step about; it is pending when this returns.
    std::function<void(ChapterDriver&, GameHarness&, Tesmi::TLocationA&)> pend;
    // After Continue: the step's effect, and the stage the walkthrough goes on with.
    std::function<void(ChapterDriver&, GameHarness&)> afterLoad;
    const char* resume;
    // The walkthrough the resumed game goes on with.
    TestSupport::ChapterAWalkOptions resumeWalk;
};

}  // namespace

TEST(TLocationA, AGameSavedWithAStepPendingStillPlaysToTheHandOver) {
    const std::vector<WalkStage> stages = TestSupport::ChapterAWalk();
    const PendingRow rows[] = {
        // The tutorial's next pointer is not saved, but the chest's click is
        // (in the profile): after a read the tutorial points at "Excavations".
        {"tutorial pointer on the excavations", "tutorial",
         [](ChapterDriver& driver, GameHarness&, Tesmi::TLocationA& camp) {
             ASSERT_TRUE(driver.Walkthrough({TestSupport::Wait(2.5f), TestSupport::Click("Chest", 0.5f)}));
             EXPECT_TRUE(camp.GetTutorialStep());
             EXPECT_FALSE(camp.IsTutorialDone());
         },
         [](ChapterDriver&, GameHarness& g) {
             Tesmi::TLocationA* camp = WaitForCamp(g);
             ASSERT_NE(camp, nullptr);
             g.Seconds(2.5f);
             EXPECT_FALSE(camp->IsTutorialDone());
             EXPECT_EQ(Message(*camp), "A_TUTORIAL_HINT_2") << "the tutorial did not go on at the excavations";
         },
         "tutorial", {/*checkHints=*/false, /*chestClicked=*/true}},
        // A registered member in a tracked timed command: it runs after the read.
        {"hand-over after the path click", "path",
         [](ChapterDriver& driver, GameHarness& g, Tesmi::TLocationA&) { ClickCutPath(driver, g, 0.2f); },
         [](ChapterDriver& driver, GameHarness&) { EXPECT_TRUE(driver.WaitForTopScreen("TLocationB")); }, nullptr, {}},
    };
    for (const PendingRow& row : rows) {
        SCOPED_TRACE(row.step);
        GameHarness game;
        ChapterDriver driver(game);
        driver.Run([&](GameHarness& g) {
            ASSERT_TRUE(driver.NewGame(""));
            ASSERT_TRUE(driver.PlayStages(stages, 0, StageIndex(stages, row.before)));
            Tesmi::TLocationA* camp = Camp(g);
            ASSERT_NE(camp, nullptr);
            row.pend(driver, g, *camp);
            driver.Close();
        });
        if (HasFailure()) return;
        driver.Run([&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(""));
            row.afterLoad(driver, g);
            if (row.resume) {
                const std::vector<WalkStage> resumed = TestSupport::ChapterAWalk(row.resumeWalk);
                ASSERT_TRUE(driver.PlayStages(resumed, StageIndex(resumed, row.resume), resumed.size()));
                // The birds' timed command, saved with the camp, flew again.
                EXPECT_GT(g.SoundCount("SND_COMMON_NETOPEREK"), 0);
            }
            EXPECT_EQ(g.TopScreen() ? g.TopScreen()->GetClassName() : std::string(), "TLocationB");
            driver.Close();
        });
        if (HasFailure()) return;
    }
}

// The casket's hot spot is enabled 2 s after the search ends by a one-shot
// call bound to the hot spot's registered member: closed before it comes,
// the read camp enables it, and the chapter plays on from the casket.
TEST(TLocationA, TheCasketHotSpotPendingAfterTheSearchIsEnabledAfterARead) {
    const std::vector<WalkStage> stages = TestSupport::ChapterAWalk();
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        Tesmi::TLocationA* camp = OpenDoneCamp(g);
        ASSERT_NE(camp, nullptr);
        // The hot spot as a camp before its search has it: off.
        ASSERT_TRUE(camp->GetCasketPointer());
        camp->GetCasketPointer()->mMinigamePointerEnable(false);
        g.Frames(2);
        camp->mOnHoCompleted();
        g.Frames(2);
        ASSERT_TRUE(camp->GetCasketPointer());
        EXPECT_FALSE(camp->GetCasketPointer()->IsActive());
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        Tesmi::TLocationA* camp = Play(g);
        ASSERT_NE(camp, nullptr);
        g.Seconds(2.5f);
        ASSERT_TRUE(camp->GetCasketPointer());
        EXPECT_TRUE(camp->GetCasketPointer()->IsActive());
        ASSERT_TRUE(driver.PlayStages(stages, StageIndex(stages, "casket"), stages.size()));
        driver.Close();
    });
}

// With no location to hand over to, the cut path leads nowhere: the camp
// stays on top, no hand-over sound, and the log names the missing location;
// once it can be made, the same path leads on.
TEST(TLocationA, HandOverWithNoNextLocationKeepsTheCampAndLogsIt) {
    const std::vector<WalkStage> stages = TestSupport::ChapterAWalk();
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.NewGame(""));
        ASSERT_TRUE(driver.PlayStages(stages, 0, StageIndex(stages, "path")));
        Tesmi::TLocationA* camp = Camp(g);
        ASSERT_NE(camp, nullptr);
        camp->SetNextLocation("TLocationMissing");
        const long sounds = g.SoundCount("SND_COMMON_NEXT_LOCATION");
        ClickCutPath(driver, g, 5);
        EXPECT_EQ(g.TopScreen(), camp);
        EXPECT_EQ(g.SoundCount("SND_COMMON_NEXT_LOCATION"), sounds);
        std::ifstream file(Tesmi::GetDataFolder() + "log.txt");
        std::stringstream log;
        log << file.rdbuf();
        EXPECT_NE(log.str().find("the hand-over from TLocationA stays: no location TLocationMissing can be made"),
                  std::string::npos)
            << log.str();
        camp->SetNextLocation(Tesmi::TLocationA::kNextLocation);
        float x = 0, y = 0;
        ASSERT_TRUE(g.ObjectCentre("path", x, y));
        g.ClickAt(x, y);
        EXPECT_TRUE(driver.WaitForTopScreen("TLocationB"));
        driver.Close();
    });
}
