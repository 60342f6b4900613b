// Chapter L's delayed steps and what a close and Continue does to them: a
// game closed while each step waits continues without cutscene 9 and still
// reaches the end of the game (cutscene 10, the credits, the menu; rows of
// the later chapters' table of delayed steps). A game closed once the end
// has begun starts anew at chapter A.
#include "LFixture.h"

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "scenegraph/Clip.h"
#include "support/chapters/DelayedSteps.h"
#include "shell/TMenuWidget.h"

using namespace LocationLTest;
using TestSupport::ChapterDelayedStep;

namespace {

using Tesmi::eUseDone;

int Logged(const GameHarness& g, const std::string& entry, std::size_t from = 0) {
    const auto& log = g.ScreenLog();
    return static_cast<int>(std::count(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())),
                                       log.end(), entry));
}

boost::shared_ptr<Tesmi::Clip> Rat(TLocationL& c) {
    return c.GetL1().mScene ? c.GetL1().mScene->FindClip("_root.rat") : nullptr;
}

void UseOn(TLocationL& c, Tesmi::ActiveObject& object, const Tesmi::sItemDef& def) {
    boost::shared_ptr<Tesmi::Item> item = MakeItem(c, def);
    EXPECT_EQ(Use(object, item), eUseDone) << def.name << " on " << object.GetName();
}

// What is left of the courtyard played by its handlers, from wherever the
// continued game stands; then the end waited out, clicking as a player
// does: cutscene 10 and the credits each once, the chapter gone and the
// menu on top, the profile's progress reset.
void PlayToTheEnd(GameHarness& g, TLocationL& c) {
    if (!Object(c, "L1Toolbox")->mClickHandler.empty()) Click(*Object(c, "L1Toolbox"));
    if (Object(c, "L1Doormat")->mActive) Click(*Object(c, "L1Doormat"));
    g.Seconds(1);
    if (Object(c, "L1Doors")->mActive) UseOn(c, *Object(c, "L1Doors"), TLocationL::kKey);
    if (c.GetObject(TLocationL::kFence)->mActive) UseOn(c, *c.GetObject(TLocationL::kFence), TLocationL::kPincers);
    if (!c.GetPuzzleFlag(2)) c.mL1ChestGameWin(*c.GetObject(TLocationL::kChest), 3, true);
    if (!c.GetPuzzleFlag(4)) c.mL1TrapGameWin();
    if (c.GetObject(TLocationL::kDoors2)->mActive) {
        for (int i = 0; i < 30 && !Carries(c, "DoorHandle"); ++i) g.Seconds(0.5f);
        EXPECT_TRUE(Carries(c, "DoorHandle")) << "the chest gave the handle";
        UseOn(c, *c.GetObject(TLocationL::kDoors2), TLocationL::kDoorHandle);
    }
    for (int i = 0; i < 40 && !c.IsHandOverStarted(); ++i) g.Seconds(0.5f);
    ASSERT_TRUE(c.IsHandOverStarted()) << "the end has begun";
    const std::size_t from = g.ScreenLog().size();
    for (int i = 0; i < 120 && Chapter(g); ++i) {
        g.Seconds(1);
        g.ClickAt(512, 700);
    }
    EXPECT_EQ(Chapter(g), nullptr) << "the chapter removed itself";
    std::string log;
    for (std::size_t i = from; i < g.ScreenLog().size(); ++i) log += g.ScreenLog()[i] + "; ";
    // Cutscene 10 is pushed; the credits come under their group's loading screen.
    EXPECT_EQ(Logged(g, "push Cutscene", from) + Logged(g, "push LoadingScreen", from), 2) << log;
    EXPECT_EQ(Logged(g, "remove Cutscene", from), 2) << "cutscene 10 and the credits, once each: " << log;
    EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0);
    EXPECT_NE(g.Menu(), nullptr);
    EXPECT_TRUE(g.Profile()->msCurLocation.empty());
    EXPECT_FALSE(g.Profile()->GetBool(TLocationL::kCutsceneSeenKey, false));
}

// The toolbox, doormat, key and fence by their handlers.
void OpenTheCourtyardByHandlers(GameHarness& g, TLocationL& c) {
    Click(*Object(c, "L1Toolbox"));
    Click(*Object(c, "L1Doormat"));
    g.Seconds(2);
    UseOn(c, *Object(c, "L1Doors"), TLocationL::kKey);
    UseOn(c, *c.GetObject(TLocationL::kFence), TLocationL::kPincers);
}

struct Case {
    const char* step;
    // Closed while cutscene 9 plays, before the set-up under it may have run.
    bool underCutscene;
    // Played after the set-up, up to the moment of the close.
    std::function<void(GameHarness&, TLocationL&)> before;
    // Checked on the continued chapter before it is played to the end.
    std::function<void(GameHarness&, TLocationL&)> after;
};

const auto nothing = [](GameHarness&, TLocationL&) {};

const Case kCases[] = {
    {"cutscene 9 plays", true, nothing, nothing},
    {"the pincers fly to the bar", false, [](GameHarness& g, TLocationL& c) {
         WaitOutCutscenes(g);
         Click(*Object(c, "L1Toolbox"));
         g.Frames(2);
     },
     [](GameHarness& g, TLocationL& c) {
         for (int i = 0; i < 30 && !Carries(c, "Pincers"); ++i) g.Seconds(0.1f);
         EXPECT_TRUE(Carries(c, "Pincers"));
     }},
    {"the doors open 1 s after the key", false, [](GameHarness& g, TLocationL& c) {
         WaitOutCutscenes(g);
         Click(*Object(c, "L1Doormat"));
         g.Seconds(1);
         UseOn(c, *Object(c, "L1Doors"), TLocationL::kKey);
         g.Seconds(0.3f);
     },
     [](GameHarness&, TLocationL& c) { EXPECT_TRUE(c.GetObject(TLocationL::kFence)->mActive); }},
    {"the chest's game is pushed after the transition", false, [](GameHarness& g, TLocationL& c) {
         WaitOutCutscenes(g);
         OpenTheCourtyardByHandlers(g, c);
         Click(*c.GetObject(TLocationL::kChest));
         EXPECT_TRUE(c.IsPushPending());
     },
     [](GameHarness& g, TLocationL& c) {
         // The push went with the close; the chest's click pushes the game again, once.
         EXPECT_FALSE(c.IsPushPending());
         Click(*c.GetObject(TLocationL::kChest));
         Click(*c.GetObject(TLocationL::kChest));
         g.Seconds(2);
         EXPECT_EQ(OnStack<Tesmi::TRotateGame>(g), 1);
         g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
         for (int i = 0; i < 20 && OnStack<Tesmi::TRotateGame>(g) > 0; ++i) g.Seconds(0.5f);
         EXPECT_EQ(OnStack<Tesmi::TRotateGame>(g), 0) << "left by the HUD's exit";
         g.Seconds(2);
     }},
    {"the bar comes back after the trap is left", false, [](GameHarness& g, TLocationL& c) {
         WaitOutCutscenes(g);
         OpenTheCourtyardByHandlers(g, c);
         Click(*c.GetObject(TLocationL::kDoors2));
         g.Seconds(3);
         EXPECT_EQ(OnStack<Tesmi::TrapMiniGame>(g), 1);
         g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
         for (int i = 0; i < 40 && OnStack<Tesmi::TrapMiniGame>(g) > 0; ++i) g.Frames(1);
         EXPECT_EQ(OnStack<Tesmi::TrapMiniGame>(g), 0);
     },
     [](GameHarness& g, TLocationL& c) {
         g.Seconds(2);
         ASSERT_TRUE(c.GetInventory());
         EXPECT_TRUE(c.GetInventory()->mActive) << "the bar takes items again";
     }},
    {"the handle comes 2.2 s after the chest", false, [](GameHarness& g, TLocationL& c) {
         WaitOutCutscenes(g);
         OpenTheCourtyardByHandlers(g, c);
         c.mL1ChestGameWin(*c.GetObject(TLocationL::kChest), 3, true);
         g.Seconds(1);
     },
     nothing},
    {"the inner doors open 1 s after the handle", false, [](GameHarness& g, TLocationL& c) {
         WaitOutCutscenes(g);
         OpenTheCourtyardByHandlers(g, c);
         c.mL1TrapGameWin();
         UseOn(c, *c.GetObject(TLocationL::kDoors2), TLocationL::kDoorHandle);
         g.Seconds(0.3f);
     },
     nothing},
    {"the end waits 3 s after \"LevelWin\"", false, [](GameHarness& g, TLocationL& c) {
         WaitOutCutscenes(g);
         OpenTheCourtyardByHandlers(g, c);
         c.mL1TrapGameWin();
         UseOn(c, *c.GetObject(TLocationL::kDoors2), TLocationL::kDoorHandle);
         g.Seconds(2.5f);
         EXPECT_FALSE(c.IsHandOverStarted());
     },
     nothing},
    {"the rat walks", false, [](GameHarness& g, TLocationL& c) {
         WaitOutCutscenes(g);
         const boost::shared_ptr<Tesmi::Clip> rat = Rat(c);
         ASSERT_TRUE(rat);
         // Within a walk, some way along it.
         for (int i = 0; i < 50 && rat->GetTranslation().x > c.GetRatHome().x - 20; ++i) g.Seconds(1);
         EXPECT_LT(rat->GetTranslation().x, c.GetRatHome().x - 20);
     },
     [](GameHarness& g, TLocationL& c) {
         // Back at its place at once; the next walks start there and go
         // no further than one walk's way.
         const boost::shared_ptr<Tesmi::Clip> rat = Rat(c);
         ASSERT_TRUE(rat);
         const Tesmi::TesmiVector2 home = c.GetRatHome();
         EXPECT_EQ(rat->GetTranslation().x, home.x);
         EXPECT_EQ(rat->GetTranslation().y, home.y);
         float least = home.x;
         for (int i = 0; i < 2 * static_cast<int>(TLocationL::kRatPeriod); ++i) {
             g.Seconds(1);
             least = std::min(least, rat->GetTranslation().x);
         }
         EXPECT_LT(least, home.x - 40) << "it walks";
         EXPECT_GE(least, home.x + TLocationL::kRatDx - 1) << "from its place";
     }},
};

// The table's rows of chapter L: a game closed while each step waits
// continues without cutscene 9, with the rat's place kept, and still reaches
// the end of the game.
std::vector<TestSupport::DelayedStepRow> Rows() {
    std::vector<TestSupport::DelayedStepRow> rows;
    for (const Case& test : kCases) {
        const auto ratHome = std::make_shared<Tesmi::TesmiVector2>();
        rows.push_back({test.step,
                        [&test, ratHome](GameHarness& g) {
                            if (test.underCutscene) {
                                g.Profile()->msCurLocation = TLocationL::kClassName;
                                g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
                                for (int i = 0; i < 300 && OnStack<Tesmi::Cutscene>(g) == 0; ++i) g.Frames(1);
                                ASSERT_EQ(OnStack<Tesmi::Cutscene>(g), 1);
                                g.Frames(3);
                                ASSERT_NE(Chapter(g), nullptr);
                                g.CloseWindow();
                                return;
                            }
                            TLocationL* c = OpenChapter(g);
                            ASSERT_NE(c, nullptr);
                            *ratHome = c->GetRatHome();
                            test.before(g, *c);
                            g.CloseWindow();
                        },
                        [&test, ratHome](GameHarness& g) {
                            TLocationL* c = ContinueChapter(g);
                            ASSERT_NE(c, nullptr);
                            EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0) << "no cutscene 9 again";
                            if (!test.underCutscene) {
                                EXPECT_EQ(c->GetRatHome().x, ratHome->x);
                                EXPECT_EQ(c->GetRatHome().y, ratHome->y);
                            }
                            test.after(g, *c);
                            PlayToTheEnd(g, *c);
                            g.QuitFromMenu();
                        }});
    }
    return rows;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(ChapterL, ChapterDelayedStep, ::testing::ValuesIn(Rows()));

// Closed once the end has begun (cutscene 10 on top, or the credits): the
// finish has been counted and the progress reset, so the menu's Play starts
// a new game at chapter A and nothing of chapter L comes back.
TEST(TLocationLPendingSteps, AGameClosedDuringTheEndStartsANewGame) {
    for (const bool credits : {false, true}) {
        SCOPED_TRACE(credits ? "the credits" : "cutscene 10");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationL* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            WaitOutCutscenes(g);
            OpenTheCourtyardByHandlers(g, *c);
            c->mL1TrapGameWin();
            c->mL1ChestGameWin(*c->GetObject(TLocationL::kChest), 3, true);
            UseOn(*c, *c->GetObject(TLocationL::kDoors2), TLocationL::kDoorHandle);
            for (int i = 0; i < 40 && !c->IsHandOverStarted(); ++i) g.Seconds(0.5f);
            ASSERT_TRUE(c->IsHandOverStarted());
            const std::size_t from = g.ScreenLog().size();
            const int removed = credits ? 1 : 0;
            for (int i = 0; i < 100 && !(OnStack<Tesmi::Cutscene>(g) == 1 && Logged(g, "remove Cutscene", from) == removed);
                 ++i)
                g.Seconds(0.1f);
            ASSERT_EQ(OnStack<Tesmi::Cutscene>(g), 1);
            ASSERT_EQ(Logged(g, "remove Cutscene", from), removed);
            g.Frames(2);
            g.CloseWindow();
        });
        ASSERT_FALSE(game.HitFrameLimit());
        game.Run([&](GameHarness& g) {
            EXPECT_TRUE(g.Profile()->msCurLocation.empty());
            EXPECT_FALSE(g.Profile()->GetBool(TLocationL::kCutsceneSeenKey, false));
            g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
            for (int i = 0; i < 100 && Logged(g, "push TLocationA") == 0; ++i) g.Seconds(0.2f);
            EXPECT_EQ(Logged(g, "push TLocationA"), 1) << "a new game";
            EXPECT_EQ(Logged(g, "push TLocationL"), 0);
            g.Seconds(1);
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}
