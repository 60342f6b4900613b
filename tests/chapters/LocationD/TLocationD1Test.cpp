// D1: the fire turning rubies black and the machete taking them out only
// when ready, the wheels on their axes, the wheels game pushed once and its
// exit's eyes, the gate and the exit that hands over once.
#include "D23Fixture.h"

#include "animation/TFaderInf.h"
#include "game/ChangeLocationPtr.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "minigames/rules/WheelsRules.h"
#include "scenegraph/Clip.h"
#include "shell/TMenuWidget.h"
#include "support/ChapterDriver.h"
#include "support/chapters/ChapterDSteps.h"

#include "core/FileUtils.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

using namespace LocationD23Test;

namespace {

Tesmi::eUseResult UseInD1(TLocationD& d, const std::string& name, boost::shared_ptr<Tesmi::Item>& item) {
    const boost::shared_ptr<Tesmi::ActiveObject> object = Object(d.GetD1(), name);
    EXPECT_TRUE(object && object->mUseHandler) << name;
    return object && object->mUseHandler ? object->mUseHandler(*object, item) : Tesmi::eUseNone;
}

float BlackFade(TLocationD& d, const std::string& slot) {
    const auto black = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(d.GetD1().mScene, "_root." + slot + ".black");
    return black && black->GetFader() ? black->GetFader()->GetFade() : -1.0f;
}

long Count(const std::vector<std::string>& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

}  // namespace

// A ruby turns black over 3 s; a second ruby, the machete before the black
// one is ready and a click meanwhile are refused in silence; the machete on
// an empty slot tells so; the hint text changes 2 s after the first ruby and
// is gone with the third black ruby.
TEST(TLocationD, FireRefusesWhatComesTooSoonAndGivesBlackRubiesWhenReady) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(TestSupport::ChapterD::CloseMessage(g));
        auto& d1 = d->GetD1();
        const auto fire1 = Object(d1, "Fire1");
        ASSERT_TRUE(fire1);
        const std::string firstHint = fire1->GetHint();
        const int blackBefore = Carried(*d, "BlackRuby");
        auto machete = MakeItem(*d, TLocationD::kMachete);

        // The machete on an empty slot.
        EXPECT_EQ(UseInD1(*d, "Fire2", machete), Tesmi::eUseRefused);
        EXPECT_EQ(Description(*d), "D1_USE_MACHETE_FIRE");
        d->HideDescription();

        auto ruby = MakeItem(*d, TLocationD::kRuby);
        EXPECT_EQ(UseInD1(*d, "Fire1", ruby), Tesmi::eUseDone);
        EXPECT_FALSE(ruby) << "consumed";
        EXPECT_TRUE(Shows(d1, "_root.Fire1.red"));
        EXPECT_TRUE(Shows(d1, "_root.Fire1.black"));
        g.Frames(1);
        EXPECT_EQ(TestSupport::ChapterD::SoundCount(g, "SOUND_D_RUBY_INTO_FIRE"), 1);

        // A second ruby on the slot, the machete and a click while it fades in.
        g.Seconds(1);
        ruby = MakeItem(*d, TLocationD::kRuby);
        EXPECT_EQ(UseInD1(*d, "Fire1", ruby), Tesmi::eUseRefused);
        EXPECT_TRUE(ruby) << "kept";
        EXPECT_LT(BlackFade(*d, "Fire1"), TLocationD::kBlackRubyReady);
        EXPECT_EQ(UseInD1(*d, "Fire1", machete), Tesmi::eUseRefused);
        d->FireSlotClick(*fire1);
        EXPECT_EQ(Description(*d), "");
        EXPECT_EQ(fire1->GetHint(), firstHint);

        // 2 s after the ruby: its text and the slots' new hint.
        g.Seconds(1.1f);
        EXPECT_EQ(Description(*d), "D1_RUBY_CHANGE_COLOR");
        for (const auto& slot : d->GetFireSlots()) EXPECT_EQ(slot->GetHint(), "D1_FIRE_HINT2");

        // Black: a click tells it is too hot; the machete takes it out 0.8 s later.
        g.Seconds(1.2f);
        EXPECT_GE(BlackFade(*d, "Fire1"), TLocationD::kBlackRubyReady);
        d->FireSlotClick(*fire1);
        EXPECT_EQ(Description(*d), "D1_FIRE_CANT_GET_RUBY");
        EXPECT_EQ(UseInD1(*d, "Fire1", machete), Tesmi::eUseDone);
        EXPECT_TRUE(machete) << "the machete stays";
        EXPECT_FALSE(fire1->mActive);
        g.Seconds(0.7f);
        EXPECT_EQ(d->GetBlackRubiesTaken(), 0);
        g.Seconds(0.2f);
        EXPECT_EQ(d->GetBlackRubiesTaken(), 1);
        EXPECT_TRUE(fire1->mActive);
        EXPECT_FALSE(Shows(d1, "_root.Fire1.red"));
        EXPECT_FALSE(Shows(d1, "_root.Fire1.black"));
        EXPECT_EQ(Carried(*d, "BlackRuby"), blackBefore + 1);
        g.Frames(1);
        EXPECT_EQ(TestSupport::ChapterD::SoundCount(g, "SOUND_D_RUBY_FROM_FIRE"), 1);

        // The second and third: the hint stays until the third is out.
        for (const char* slot : {"Fire5", "Fire8"}) {
            ruby = MakeItem(*d, TLocationD::kRuby);
            ASSERT_EQ(UseInD1(*d, slot, ruby), Tesmi::eUseDone);
            g.Seconds(3.1f);
            EXPECT_EQ(fire1->GetHint(), "D1_FIRE_HINT2");
            ASSERT_EQ(UseInD1(*d, slot, machete), Tesmi::eUseDone);
            g.Seconds(1);
        }
        EXPECT_EQ(d->GetBlackRubiesTaken(), 3);
        EXPECT_EQ(Carried(*d, "BlackRuby"), blackBefore + 3);
        for (const auto& slot : d->GetFireSlots()) {
            EXPECT_EQ(slot->GetHint(), "");
            EXPECT_FALSE(slot->mGlimmering);
        }
    });
}

// A wheel goes on axes 2 to 4 once each, never on "Axis1"; other items are
// warned off; the third wheel makes the game ready.
TEST(TLocationD, AxesTakeOneWheelEachAndTheThirdMakesTheGameReady) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        d->HideDescription();
        struct Refusal {
            const char* axis;
            const Tesmi::sItemDef* item;
            const char* text;
        };
        const auto refuse = [&](const Refusal& row) {
            SCOPED_TRACE(std::string(row.axis) + " " + row.item->def);
            auto item = MakeItem(*d, *row.item);
            EXPECT_EQ(UseInD1(*d, row.axis, item), Tesmi::eUseRefused);
            EXPECT_TRUE(item) << "kept";
            EXPECT_EQ(Description(*d), row.text);
            d->HideDescription();
            g.Seconds(0.3f);
        };
        refuse({"Axis1", &TLocationD::kWheel, "D1_WHEEL_ALREADY_INSERTED"});
        for (const Refusal& row : {Refusal{"Axis2", &TLocationD::kMachete, "D1_USE_MACHETE_AXIS"},
                                   Refusal{"Axis3", &TLocationD::kRuby, "D1_USE_RUBY_AXIS"},
                                   Refusal{"Axis4", &TLocationD::kBlackRuby, "D1_USE_RUBY_AXIS"}})
            refuse(row);

        auto wheel = MakeItem(*d, TLocationD::kWheel);
        EXPECT_EQ(UseInD1(*d, "Axis2", wheel), Tesmi::eUseDone);
        EXPECT_FALSE(wheel) << "consumed";
        EXPECT_TRUE(d->IsWheelOnAxis(2));
        EXPECT_TRUE(d->GetCircles()[0]->mActive);
        EXPECT_FALSE(d->GetCircles()[1]->mActive);
        g.Frames(1);
        EXPECT_EQ(TestSupport::ChapterD::SoundCount(g, "SOUND_D_WHEEL_INTO_AXIS"), 1);
        refuse({"Axis2", &TLocationD::kWheel, "D1_WHEEL_ALREADY_INSERTED"});
        EXPECT_EQ(d->GetWheelsOnAxes(), 1);
        EXPECT_FALSE(d->IsWheelsGameReady());
        // Not ready: the table opens nothing.
        d->mD1TableClick(*d->GetTable());
        g.Seconds(1.5f);
        EXPECT_EQ(Count(g.ScreenLog(), "push TMinigameWheels2D"), 0);

        for (const char* axis : {"Axis4", "Axis3"}) {
            wheel = MakeItem(*d, TLocationD::kWheel);
            EXPECT_EQ(UseInD1(*d, axis, wheel), Tesmi::eUseDone);
        }
        EXPECT_EQ(d->GetWheelsOnAxes(), 3);
        EXPECT_TRUE(d->IsWheelsGameReady());
        EXPECT_EQ(Description(*d), "D1_TABLE_HINT2");
        EXPECT_EQ(d->GetTable()->GetHint(), "");
        EXPECT_TRUE(d->GetWheelsPointer()->IsActive());
        for (const auto& circle : d->GetCircles()) EXPECT_TRUE(circle->mActive);
    });
}

// Two clicks within the transition push the wheels game once; left without
// winning, its count lights that many eyes (none for 0 or more than 4), and
// the next click pushes the same game again.
TEST(TLocationD, WheelsGameIsPushedOnceAndItsExitLightsTheEyesOfItsCount) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        for (const char* axis : {"Axis2", "Axis3", "Axis4"}) {
            auto wheel = MakeItem(*d, TLocationD::kWheel);
            ASSERT_EQ(UseInD1(*d, axis, wheel), Tesmi::eUseDone);
        }
        ASSERT_TRUE(d->IsWheelsGameReady());
        d->mD1TableClick(*d->GetTable());
        d->mD1CentralCircleClick(*d->GetCentralCircle());
        d->mD1TableClick(*d->GetTable());
        for (int i = 0; i < 300 && !dynamic_cast<Tesmi::TMinigameWheels2D*>(g.TopScreen()); ++i) g.Frames(1);
        g.Seconds(2);
        EXPECT_EQ(Count(g.ScreenLog(), "push TMinigameWheels2D"), 1);
        const auto wheels = d->GetWheelsGame();
        ASSERT_TRUE(wheels);
        wheels->Leave();
        for (int i = 0; i < 300 && g.TopScreen() != d; ++i) g.Frames(1);
        ASSERT_EQ(g.TopScreen(), d);
        EXPECT_FALSE(d->IsGateOpen());
        d->mD1TableClick(*d->GetTable());
        for (int i = 0; i < 300 && g.TopScreen() == d; ++i) g.Frames(1);
        EXPECT_EQ(Count(g.ScreenLog(), "push TMinigameWheels2D"), 2);
        EXPECT_EQ(d->GetWheelsGame(), wheels) << "made once";
        wheels->Leave();
        for (int i = 0; i < 300 && g.TopScreen() != d; ++i) g.Frames(1);

        // The exit's count: eyes from the count's down to the first.
        const auto eyes = [&](int n) {
            return Tesmi::FindSceneObject<Tesmi::TFaderInf>(d->GetD1().mScene, "_root.Eyes" + std::to_string(n));
        };
        for (const auto& [count, lit] : std::vector<std::pair<int, std::vector<bool>>>{
                 {0, {false, false, false, false}},
                 {2, {true, true, false, false}},
                 {4, {true, true, true, true}},
                 {5, {false, false, false, false}}}) {
            SCOPED_TRACE("count " + std::to_string(count));
            for (int n = 1; n <= 4; ++n) {
                ASSERT_TRUE(eyes(n));
                eyes(n)->SetRunning(false);
            }
            d->mD1WheelsGameExit(count);
            for (int n = 1; n <= 4; ++n) EXPECT_EQ(eyes(n)->IsRunning(), lit[static_cast<std::size_t>(n - 1)]) << n;
        }
    });
}

// Before the gate is open the exit only shows its description; the won
// game raises the gate 155 px in 3 s; the exit's first click reveals the
// scratch trace, and a click during the wait for its bubble starts the one
// hand-over that the wait then leaves alone.
TEST(TLocationD, ExitLeadsOutOnlyThroughTheOpenGateAndHandsOverOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(TestSupport::ChapterD::CloseMessage(g));
        ASSERT_TRUE(d->GetExit());
        EXPECT_FALSE(d->GetExit()->mClickHandler) << "no handler before the gate";
        g.ClickObject("Exit");
        g.Seconds(3);
        EXPECT_FALSE(d->IsLeaving());
        EXPECT_FALSE(d->IsScratchTraceFound());
        EXPECT_EQ(TestSupport::ChapterD::SoundCount(g, "SND_COMMON_NEXT_LOCATION"), 0);
        EXPECT_EQ(g.TopScreen(), d);

        const Tesmi::TesmiVector2 gate = ClipAt(d->GetD1(), "_root.Gate");
        d->mD1WheelsGameWon();
        EXPECT_TRUE(d->IsGateOpen());
        EXPECT_FALSE(d->IsWheelsGameReady());
        g.Frames(1);
        EXPECT_EQ(TestSupport::ChapterD::SoundCount(g, "SOUND_GATE_MOVE"), 1);
        g.Seconds(1.5f);
        EXPECT_NEAR(ClipAt(d->GetD1(), "_root.Gate").y - gate.y, -77.5f, 3.0f);
        g.Seconds(1.7f);
        EXPECT_NEAR(ClipAt(d->GetD1(), "_root.Gate").y - gate.y, -155.0f, 1.0f);
        ASSERT_TRUE(d->GetWheelsHint());
        EXPECT_EQ(d->GetWheelsHint()->mCount, 0);

        d->HideMessage();
        g.ClickObject("Exit");
        g.Frames(2);
        EXPECT_TRUE(d->IsScratchTraceFound());
        EXPECT_EQ(Description(*d), "D1_SCRATCH_HINT");
        EXPECT_FALSE(d->IsLeaving()) << "not while the bubble shows";
        g.ClickObject("Exit");
        for (int i = 0; i < 300 && !d->IsLeaving(); ++i) g.Wait(0.1f);
        EXPECT_TRUE(d->IsLeaving());
        for (int i = 0; i < 600 && g.TopScreen() && g.TopScreen()->GetClassName() != std::string("TLocationE"); ++i)
            g.Wait(0.5f);
        g.Wait(2);
        EXPECT_EQ(TestSupport::ChapterD::SoundCount(g, "SND_COMMON_NEXT_LOCATION"), 1);
        EXPECT_EQ(Count(g.ScreenLog(), "push Cutscene"), 1);
        EXPECT_EQ(Count(g.ScreenLog(), "push TLocationE"), 1);
        EXPECT_EQ(Count(g.ScreenLog(), "remove TLocationD"), 1);
    });
}

// The hand-over's latch is not saved: a game closed once the leave had begun
// and continued leaves by the exit all the same.
TEST(TLocationD, GameContinuedAfterTheLeaveBeganCanStillLeave) {
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        Tesmi::GamesBase::AddCompletedGame("ObservationTutorial");
        ASSERT_TRUE(driver.ContinueAt(TLocationD::kClassName));
        TLocationD* d = TestSupport::ChapterD::Chapter(g);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(TestSupport::ChapterD::CloseMessage(g));
        d->mD1WheelsGameWon();
        g.Seconds(3.5f);
        g.ClickObject("Exit");
        for (int i = 0; i < 300 && !d->IsLeaving(); ++i) g.Frames(1);
        ASSERT_TRUE(d->IsLeaving());
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationD::kClassName));
        TLocationD* d = TestSupport::ChapterD::Chapter(g);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->IsLeaving());
        EXPECT_TRUE(d->IsGateOpen());
        EXPECT_TRUE(d->IsScratchTraceFound());
        ASSERT_TRUE(TestSupport::ChapterD::CloseMessage(g));
        g.ClickObject("Exit");
        ASSERT_TRUE(driver.Walkthrough({TestSupport::WaitOutCutscene(), TestSupport::WaitForScreen("TLocationE")}));
        EXPECT_EQ(Count(g.ScreenLog(), "push TLocationE"), 1);
        driver.Close();
    });
}

// With no location to hand over to, the exit leaves nothing: no sound, no
// cutscene, the chapter stays on top and playable, and the log names the
// missing location.
TEST(TLocationD, HandOverWithNoNextLocationKeepsTheChapterAndLogsIt) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(TestSupport::ChapterD::CloseMessage(g));
        d->mD1WheelsGameWon();
        g.Seconds(3.5f);
        d->SetNextLocation("TLocationMissing");
        d->HideMessage();
        g.ClickObject("Exit");
        g.Frames(2);
        ASSERT_TRUE(d->IsScratchTraceFound());
        d->HideMessage();
        g.ClickObject("Exit");
        g.Wait(10);
        EXPECT_EQ(g.TopScreen(), d);
        EXPECT_EQ(Count(g.ScreenLog(), "push Cutscene"), 0);
        EXPECT_EQ(Count(g.ScreenLog(), "remove TLocationD"), 0);
        EXPECT_EQ(TestSupport::ChapterD::SoundCount(g, "SND_COMMON_NEXT_LOCATION"), 0);
        std::ifstream file(Tesmi::GetDataFolder() + "log.txt");
        std::stringstream log;
        log << file.rdbuf();
        EXPECT_NE(log.str().find("the hand-over from TLocationD stays: no location TLocationMissing can be made"),
                  std::string::npos)
            << log.str();
        // Once the location can be made, the same exit leads on.
        d->SetNextLocation(TLocationD::kNextLocation);
        g.ClickObject("Exit");
        for (int i = 0; i < 600 && g.TopScreen() && g.TopScreen()->GetClassName() != std::string("TLocationE"); ++i)
            g.Wait(0.5f);
        EXPECT_EQ(Count(g.ScreenLog(), "push TLocationE"), 1);
    });
}

// A close confirmed while the wheels game is on top right after its win:
// every location on the stack saves, so the chapter continues with the gate open.
TEST(TLocationD, CloseRightAfterTheWheelsWinContinuesWithTheGateOpen) {
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        for (const char* axis : {"Axis2", "Axis3", "Axis4"}) {
            auto wheel = MakeItem(*d, TLocationD::kWheel);
            ASSERT_EQ(UseInD1(*d, axis, wheel), Tesmi::eUseDone);
        }
        ASSERT_TRUE(d->IsWheelsGameReady());
        d->mD1TableClick(*d->GetTable());
        for (int i = 0; i < 300 && !dynamic_cast<Tesmi::TMinigameWheels2D*>(g.TopScreen()); ++i) g.Frames(1);
        auto* wheels = dynamic_cast<Tesmi::TMinigameWheels2D*>(g.TopScreen());
        ASSERT_NE(wheels, nullptr);
        g.Seconds(2);
        wheels->Skip();
        // The win reaches the chapter as the game begins to leave.
        for (int i = 0; i < 300 && !d->IsGateOpen(); ++i) g.Frames(1);
        ASSERT_TRUE(d->IsGateOpen());
        ASSERT_EQ(g.TopScreen(), wheels) << "the game has not left yet";
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationD::kClassName));
        TLocationD* d = TestSupport::ChapterD::Chapter(g);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->IsGateOpen());
        EXPECT_FALSE(d->IsWheelsGameReady());
        driver.Close();
    });
}

// The wheels game pushed by the table once the three wheels are on their
// axes; every stage of the wheels game won by clicking, at their clips, the
// wheels of the oracle's fewest clicks. The game leaves by itself after its
// finish and the chapter's win callback opens the gate.
TEST(TLocationD, TheWheelsGameWonByClicksOpensTheGate) {
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        for (const char* axis : {"Axis2", "Axis3", "Axis4"}) {
            auto wheel = MakeItem(*d, TLocationD::kWheel);
            ASSERT_EQ(UseInD1(*d, axis, wheel), Tesmi::eUseDone);
        }
        ASSERT_TRUE(d->IsWheelsGameReady());
        Tesmi::GamesBase::AddCompletedGame(Tesmi::TMinigameWheels2D::kClassName);
        g.Seconds(1);
        d->mD1TableClick(*d->GetTable());
        Tesmi::TMinigameWheels2D* wheels = nullptr;
        for (int i = 0; i < 300 && !(wheels && wheels->IsSetUp()); ++i) {
            g.Frames(1);
            wheels = dynamic_cast<Tesmi::TMinigameWheels2D*>(g.TopScreen());
        }
        ASSERT_TRUE(wheels && wheels->IsSetUp());
        g.Seconds(1);
        int stages = 0;
        while (g.TopScreen() == wheels && !wheels->IsGameFinished() && stages < 10) {
            SCOPED_TRACE(stages);
            std::vector<int> clicks;
            ASSERT_TRUE(Tesmi::Wheels::OracleClicks(wheels->GetPositions(), wheels->GetLinks(),
                                                    wheels->GetTargetIndex(), clicks));
            ASSERT_FALSE(clicks.empty());
            EXPECT_FALSE(d->IsGateOpen());
            const int count = wheels->GetWheelCount();
            for (std::size_t k = 0; k < clicks.size(); ++k) {
                const int wheel = clicks[k];
                const auto clip =
                    wheels->GetScene()->FindClip("_root.Table.Arm" + std::to_string(wheel + 1) + ".Wheel");
                ASSERT_TRUE(clip) << wheel;
                const Tesmi::TesmiVector2 at = clip->GetTranslationAbsolute();
                g.ClickAt(at.x, at.y);
                if (k + 1 < clicks.size()) g.Seconds(0.6f);
            }
            EXPECT_TRUE(wheels->IsSolved()) << "the oracle's clicks solve the stage";
            ++stages;
            // The stage's effects, then the next stage's wheels or the finish.
            for (int i = 0; i < 200 && !wheels->IsGameFinished() && wheels->GetWheelCount() == count; ++i)
                g.Seconds(0.1f);
            g.Seconds(2);
        }
        EXPECT_EQ(stages, 4);
        for (int i = 0; i < 100 && g.TopScreen() == wheels; ++i) g.Seconds(0.1f);
        ASSERT_EQ(g.TopScreen(), d) << "the won game leaves";
        EXPECT_TRUE(d->IsGateOpen());
        EXPECT_FALSE(d->IsWheelsGameReady());
        EXPECT_EQ(Count(g.ScreenLog(), "push TMinigameWheels2D"), 1);
        driver.Close();
    });
}

// The scratches' trace is shown where the scratches are: its trail to the
// notebook starts on them (and the spotlight lies there with it), whether
// the scratches or the gate reveal it.
TEST(TLocationD, TheScratchesTraceStartsOnTheScratches) {
    for (const char* clicked : {"Scratch", "Exit"}) {
        SCOPED_TRACE(clicked);
        GameHarness game;
        game.Run([clicked](GameHarness& g) {
            TLocationD* d = OpenChapter(g);
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(TestSupport::ChapterD::CloseMessage(g));
            if (std::string(clicked) == "Exit") {
                d->mD1WheelsGameWon();
                g.Seconds(3.5f);
                d->HideMessage();
            }
            float x = 0, y = 0;
            ASSERT_TRUE(g.ObjectCentre("Scratch", x, y));
            g.ClickObject(clicked);
            g.Frames(1);
            ASSERT_TRUE(d->IsScratchTraceFound());
            const auto trail = g.Hud()->GetScene()->FindClip("_root.ObsParticleA");
            ASSERT_TRUE(trail);
            const Tesmi::TesmiVector2 at = trail->GetTranslationAbsolute();
            EXPECT_NEAR(at.x, x, 50) << "the trail starts at " << at.x << "," << at.y;
            EXPECT_NEAR(at.y, y, 50) << "the trail starts at " << at.x << "," << at.y;
            g.CloseWindow();
        });
    }
}
