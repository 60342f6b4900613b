// The camp's set-up: New game opens it under cutscene 1 once per profile, a
// profile that has done the tutorial finds everything active, a restart
// resets every flag.
#include "CampFixture.h"

#include "game/MinigamePointer.h"
#include "profile/PlayerProfile.h"
#include "scenegraph/FunctionInfo.h"

#include <boost/serialization/extended_type_info.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace CampTest;

namespace {

// The state shared by a new game and a restart. The casket's game is the one flag that starts out
// true. The tutorial, help text and trace flags are left out because they depend on the profile or
// are already set during set-up.
void ExpectResetFlags(Tesmi::TLocationA& camp) {
    EXPECT_TRUE(camp.IsCasketGameAvailable());
    for (bool flag : {camp.IsShedOpened(), camp.IsChestOpened(), camp.IsCasketOpened(), camp.IsTorchLit(),
                      camp.IsPathCleared(), camp.IsTutorialStarted()})
        EXPECT_FALSE(flag);
}

}  // namespace

// Plays twice in one run, with an exit to the menu between. The counts in the screen log then tell
// the two apart: two pushes of the camp, but one of the cutscene.
TEST(TLocationA, NewGameShowsCutsceneOnceAndBuildsTheCampBeneath) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        Tesmi::TLocationA* camp = Play(g);
        ASSERT_NE(camp, nullptr);
        // Already true before the cutscene has been waited out, so it is set when the cutscene is
        // shown and not when it ends.
        EXPECT_TRUE(g.Profile()->GetBool("CutsceneA_completed", false));
        EXPECT_EQ(g.Profile()->msCurLocation, "TLocationA");
        ExpectResetFlags(*camp);
        // The clicks that the tutorial does not want yet go nowhere.
        EXPECT_FALSE(Object(*camp, "casket")->mActive);
        EXPECT_FALSE(Object(*camp, "Excavations")->mActive);
        EXPECT_TRUE(Object(*camp, "Chest")->mActive);
        EXPECT_FALSE(camp->GetTutorialStep().empty());
        EXPECT_TRUE(camp->AreClothsNoted() && camp->AreTracesNoted()) << "both trace notes at set-up";
        WaitOutCutscene(g);
        camp->ExitToMenu();
        g.Wait(2);
        // The pointer is taken anew, as the camp left through the menu must not be used again.
        camp = Play(g);
        ASSERT_NE(camp, nullptr);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const auto& log = game.ScreenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "push Cutscene"), 1) << "once per profile";
    EXPECT_EQ(std::count(log.begin(), log.end(), "push TLocationA"), 2);
}

// The profile has to be filled before Play(), because the set-up reads it: the first entry keeps
// the cutscene away, the second makes the tutorial count as done.
TEST(TLocationA, ACompletedTutorialLeavesEverythingActiveAndARestartResetsTheFlags) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        g.Profile()->SetBool("CutsceneA_completed", true);
        Tesmi::GamesBase::AddCompletedGame("TLocationA");
        Tesmi::TLocationA* camp = Play(g);
        ASSERT_NE(camp, nullptr);
        EXPECT_TRUE(camp->IsTutorialDone());
        EXPECT_TRUE(camp->IsHelpHintShown()) << "a done tutorial needs no help text";
        for (const char* name : {"wallRuins", "cloths", "path", "traces", "statues2", "statues3", "ceramics",
                                 "Excavations", "casket"})
            EXPECT_TRUE(Object(*camp, name)->mActive) << name;
        ASSERT_TRUE(camp->GetCasketPointer());
        EXPECT_TRUE(camp->GetCasketPointer()->IsActive());
        EXPECT_TRUE(camp->GetTutorialStep().empty());

        // A restart rebuilds the camp and its hints.
        const int hints = camp->GetHintCount();
        camp->StartScreen();
        // The restart may replace the camp, so the old pointer is dropped for the one now in play.
        camp = WaitForCamp(g);
        g.Seconds(2);
        ASSERT_NE(camp, nullptr);
        ExpectResetFlags(*camp);
        // An equal count shows that the rebuilt hints were neither lost nor added on top of the
        // old ones.
        EXPECT_EQ(camp->GetHintCount(), hints);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
