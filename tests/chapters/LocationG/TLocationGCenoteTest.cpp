// Chapter G's cenote and its end: the list's end with the HUD's change and
// the figures, the items on the rock, planks and columns, the lever, stone,
// rope and raft, the statue, trace and tunnel before and after the raft, the
// raft's time and a cenote without its raft clip, and the hand-over through
// cutscene 5 to chapter H.
#include "GFixture.h"

#include "CenoteSteps.h"
#include "minigames/LetterRiddle/RiddleHarness.h"
#include "support/TestSupport.h"
#include "support/chapters/ChapterDSteps.h"
#include "support/chapters/ListContrast.h"

#include "animation/TFaderInf.h"
#include "animation/TWaver.h"
#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/Cutscene.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"

#include <algorithm>
#include <fstream>
#include <tuple>

using namespace LocationGTest;

namespace {

using Tesmi::eUseDone;
using Tesmi::eUseNone;
using Tesmi::eUseRefused;
using TestSupport::ChapterD::SoundCount;

std::string G2Text(TLocationG& chapter, const char* key) { return chapter.GetG2().mScene->GetVarString(key, ""); }

// Matches whole log lines, so "push TLocationH" counts a push of that one screen and not its
// removal.
long Count(const std::vector<std::string>& log, const std::string& entry) {
    return long(std::count(log.begin(), log.end(), entry));
}

// Compares the note's name alone, whatever location it is filed under. The count, rather than a
// yes or no, lets a test show that an action repeated by the player added one note and not two.
long NotesNamed(GameHarness& g, const std::string& name) {
    const auto& notes = g.App().GetNotebookInfo()->GetNotes();
    return long(std::count_if(notes.begin(), notes.end(),
                              [&](const Tesmi::sNotebookNote& note) { return note.mName == name; }));
}

}  // namespace

TEST(TLocationG, TheListsEndChangesTheHudThenGivesTheFiguresAndTheLever) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        // The test keeps its own pointer because the chapter lets go of the lever when the list
        // completes: GetLever() is empty by then, and the pickable and glimmering flags can be
        // read through this copy alone.
        const boost::shared_ptr<Tesmi::Item> lever = c->GetLever();
        ASSERT_TRUE(lever);
        ASSERT_TRUE(EnterCenote(g, *c));
        FindAllButOne(g, *c);
        EXPECT_FALSE(c->IsHoCompleted());
        g.ClickObject(TLocationG::kListItems.back().name);
        // The last find flies into the list; the list completes as it lands.
        for (int i = 0; i < 600 && !c->IsHoCompleted(); ++i) g.Frames(1);
        // The wait ends on the first frame that reports completion, or after 600 frames without
        // it, and this assert tells the two apart. Stopping on that very frame matters: the checks
        // up to the figures describe the moment before the HUD has changed.
        ASSERT_TRUE(c->IsHoCompleted());
        EXPECT_FALSE(c->GetLever()) << "the cenote keeps the lever";
        EXPECT_TRUE(lever->mPickable);
        EXPECT_TRUE(lever->mGlimmering);
        EXPECT_FALSE(CarriesFigure(*c, TLocationG::kFigureBird)) << "the figures wait for the HUD's change";
        // Time for the HUD's change to run through. The figures are looked for in the hand, in the
        // bar's stacks and among the items still flying to it, so the check does not depend on
        // their having landed.
        g.Seconds(3);
        EXPECT_EQ(c->GetHud()->GetMode(), 0);
        EXPECT_TRUE(c->GetInventory()->mActive);
        for (const Tesmi::sItemDef* figure :
             {&TLocationG::kFigureBird, &TLocationG::kFigureSpider, &TLocationG::kFigureTurtle})
            EXPECT_TRUE(CarriesFigure(*c, *figure)) << figure->name;
        g.CloseWindow();
    });
}

// Every item on the rock, the planks and a column before and after the
// stone has moved: taken, refused with its warning, or not taken.
TEST(TLocationG, TheRockPlanksAndColumnsTakeOnlyTheirItemsInTheirTurn) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        // Goes straight into the cenote without its doors and without playing the list. The items
        // used below are made from their definitions, so nothing here depends on what the player
        // has found.
        c->SwitchSubLocation(&c->GetG2());
        CloseMessage(g);
        Tesmi::ActiveObject& rock = *Object(c->GetG2(), "StoneTrigg");
        Tesmi::ActiveObject& planks = *c->GetPlanksTrigger();
        Tesmi::ActiveObject& column = *Object(c->GetG2(), "Column2");
        // One use of an item on an object: the answer expected from the object, and the scene
        // variable holding the text the bubble must show. A null warning means that the bubble
        // must stay empty.
        struct Case {
            Tesmi::ActiveObject* object;
            const Tesmi::sItemDef* item;
            Tesmi::eUseResult result;
            const char* warning;
        };
        const Case refusals[] = {
            {&rock, &TLocationG::kMachete, eUseRefused, "MacheteRockWarning"},
            {&rock, &TLocationG::kRope, eUseRefused, "RopeRockWarning"},
            {&rock, &TLocationG::kFigureSpider, eUseRefused, "FigureRockWarning"},
            {&rock, &TLocationG::kCrank, eUseRefused, "CrankRockWarning"},
            {&column, &TLocationG::kMachete, eUseRefused, "ColumnHitWarning"},
            {&column, &TLocationG::kLever, eUseNone, nullptr},
        };
        for (const Case& k : refusals) {
            SCOPED_TRACE(k.item->name + " on " + k.object->GetName());
            // Empties the bubble first, so that text left by the case before cannot pass for this
            // one's. The lever on the column expects no text, for example, and comes right after
            // the machete's warning on that same column.
            c->ShowDescriptionText("", 0);
            g.Seconds(0.5f);
            EXPECT_EQ(UseOnG2(*c, *k.object, *k.item), k.result);
            EXPECT_EQ(Description(*c), k.warning ? G2Text(*c, k.warning) : std::string());
        }
        // The planks take nothing before the stone has moved, not even the rope.
        EXPECT_FALSE(planks.mActive);
        // The rope stays in a named pointer and goes to the planks' handler directly, since the
        // planks are still inactive. The pointer can then show whether the handler took the rope:
        // it must still be set afterwards. The same item gives eUseDone further down, once the
        // stone has moved.
        boost::shared_ptr<Tesmi::Item> rope = c->CreateItem(Info(*c, TLocationG::kRope), nullptr);
        ASSERT_TRUE(rope);
        EXPECT_EQ(c->mPlanksTest(planks, rope), eUseNone);
        EXPECT_TRUE(rope) << "the rope is not taken";
        EXPECT_FALSE(c->GetRaftBorder()->mActive);

        // The lever on the rock, the lever turned, the stone moved; then the rope builds the raft.
        const long leverSounds = SoundCount(g, "SND_MG_LEVER_MAKING");
        EXPECT_EQ(UseOnG2(*c, rock, TLocationG::kLever), eUseDone);
        EXPECT_FALSE(rock.mActive);
        EXPECT_TRUE(c->GetLeverOk()->mActive);
        EXPECT_EQ(Description(*c), G2Text(*c, "RockMovedHint"));
        const auto leverImage =
            Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(c->GetG2().mScene, "_root.LeverImg.Img");
        ASSERT_TRUE(leverImage);
        EXPECT_TRUE(leverImage->IsVisible());
        // Taken before the lever is turned, because "StoneTrans" is an offset from where the stone
        // starts and not a place on the screen.
        const Tesmi::TesmiVector2 stone = c->GetG2().mScene->FindClip("_root.Stone")->GetTranslationAbsolute();
        g.ClickObject("LeverOk");
        // The states are read straight after the click, before the time given to the slide: the
        // stone counts as moved, and the planks open, without waiting for the clip to arrive.
        EXPECT_TRUE(c->IsStoneMoved());
        EXPECT_FALSE(c->GetLeverOk()->mActive);
        EXPECT_TRUE(planks.mActive);
        EXPECT_EQ(planks.GetHint(), G2Text(*c, "PlanksHint2"));
        g.Seconds(1.5f);
        // Counted against the value from before the lever was placed, so exactly one more is due
        // to that use.
        EXPECT_EQ(SoundCount(g, "SND_MG_LEVER_MAKING"), leverSounds + 1);
        EXPECT_EQ(SoundCount(g, "SND_MG_LEVER_USE"), 1);
        Tesmi::TesmiVector2 move;
        c->GetG2().mScene->GetVarPoint("StoneTrans", move, {});
        const Tesmi::TesmiVector2 moved = c->GetG2().mScene->FindClip("_root.Stone")->GetTranslationAbsolute();
        // With a start at x 300 and an offset of 40, the stone passes anywhere from 339 to 341.
        EXPECT_NEAR(moved.x - stone.x, move.x, 1.0f);
        EXPECT_NEAR(moved.y - stone.y, move.y, 1.0f);

        // The cast on the null warning gives both tuples the same type. A bare nullptr would make
        // the second one a tuple of nullptr_t, and the braced list could not be deduced.
        for (const auto& [item, result, warning] :
             {std::tuple{&TLocationG::kMachete, eUseRefused, "MachetePlanksWarning"},
              std::tuple{&TLocationG::kCrank, eUseNone, static_cast<const char*>(nullptr)}}) {
            SCOPED_TRACE(item->name + " on the planks");
            c->ShowDescriptionText("", 0);
            g.Seconds(0.5f);
            EXPECT_EQ(UseOnG2(*c, planks, *item), result);
            EXPECT_EQ(Description(*c), warning ? G2Text(*c, warning) : std::string());
        }
        EXPECT_EQ(UseOnG2(*c, planks, TLocationG::kRope), eUseDone);
        EXPECT_FALSE(planks.mActive);
        EXPECT_TRUE(c->GetRaftBorder()->mActive);
        EXPECT_EQ(c->GetWater()->GetHint(), G2Text(*c, "WaterHint2"));
        g.Seconds(0.5f);
        EXPECT_EQ(SoundCount(g, "SND_MG_RAFT_BUILD"), 1);
        g.CloseWindow();
    });
}

// The statue, the tunnel and its arrow do nothing before the raft; the raft
// reveals the trace without points; after it the statue observes once and
// the tunnel hands over once, however often it and its arrow are clicked.
TEST(TLocationG, TheRaftOpensTheStatueTraceAndTunnelAndTheTunnelHandsOverOnce) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        c->SwitchSubLocation(&c->GetG2());
        CloseMessage(g);
        const auto statue = c->GetStatue();
        ASSERT_TRUE(statue && c->GetTunnel() && c->GetArrowToH());
        const std::string statueHint = statue->GetHint();
        EXPECT_FALSE(statueHint.empty());
        // A baseline, since the checks below are about what the clicks add: nothing before the
        // raft, one note after it.
        const long observations = NotesNamed(g, "G2_Observation1");
        g.ClickObject("Statute");
        g.ClickObject("Tunnel");
        // Three seconds pass before the checks, so a delayed reaction to either click would be
        // seen as well.
        g.Seconds(3);
        EXPECT_EQ(NotesNamed(g, "G2_Observation1"), observations);
        EXPECT_FALSE(c->IsHandOverStarted());
        EXPECT_EQ(SoundCount(g, "SND_COMMON_NEXT_LOCATION"), 0);

        BuildRaft(g, *c);
        // Read once the raft is built, so points from the building steps do not count. The same
        // figure serves for the push onto the water and for the later click on the trace.
        const int points = g.Profile()->miPoints;
        g.ClickObject("RaftBorder");
        // One frame separates what the push sets at once (the trace, the tunnel's hint, the button
        // on the raft) from what comes with the raft's arrival, which is checked after four more
        // seconds.
        g.Frames(1);
        EXPECT_TRUE(c->IsRaftOnWater());
        EXPECT_TRUE(c->IsTraceRevealed());
        EXPECT_FALSE(c->GetChildrenTrace()->mClickHandler);
        EXPECT_EQ(NotesNamed(g, "G2_ChildrenTrace"), 1);
        EXPECT_EQ(c->GetTunnel()->GetHint(), "");
        EXPECT_TRUE(c->GetRaftWaterButton()->mActive);
        EXPECT_FALSE(c->GetRaftBorder()->mActive);
        EXPECT_EQ(statue->GetHint(), statueHint) << "the statue's hint goes once the raft is across";
        g.Seconds(4);
        EXPECT_EQ(g.Profile()->miPoints, points) << "the trace the raft shows gives no points";
        EXPECT_EQ(statue->GetHint(), "");
        Tesmi::TesmiVector2 water;
        // "RaftWater" is the place where the raft must end, compared with its absolute position as
        // it stands, unlike the stone's variable, which is added to a start.
        c->GetG2().mScene->GetVarPoint("RaftWater", water, {});
        const Tesmi::TesmiVector2 raft = c->GetG2().mScene->FindClip("_root.Raft")->GetTranslationAbsolute();
        EXPECT_NEAR(raft.x, water.x, 1.0f);
        EXPECT_NEAR(raft.y, water.y, 1.0f);
        ExpectRaftSettled(*c);
        EXPECT_EQ(SoundCount(g, "SND_MG_RAFT_ON_WATER"), 1);

        // A trace click now does nothing (the raft's reveal let go of its
        // click); the statue gives its observation once.
        g.ClickObject("G2Trace");
        g.Seconds(1);
        EXPECT_EQ(NotesNamed(g, "G2_ChildrenTrace"), 1);
        EXPECT_EQ(g.Profile()->miPoints, points) << "no points for a trace found before";
        g.ClickObject("Statute");
        g.Seconds(3);
        g.ClickObject("Statute");
        g.Seconds(3);
        EXPECT_EQ(NotesNamed(g, "G2_Observation1"), observations + 1);
        g.ClickObject("RaftWaterButton");
        g.Frames(1);
        EXPECT_EQ(Description(*c), G2Text(*c, "RaftOnWaterUseHint"));

        // The tunnel, and again and again during the transition and the cutscene's push.
        EXPECT_TRUE(FireListed(g, *c));
        // The first click goes through the window. The repeats call the handler itself, so they
        // reach it whatever the transition or the cutscene does with mouse input.
        g.ClickObject("Tunnel");
        g.Frames(1);
        EXPECT_TRUE(c->IsHandOverStarted());
        c->mTunnelClick(*c->GetTunnel());
        g.Seconds(0.5f);
        c->mTunnelClick(*c->GetTunnel());
        ASSERT_TRUE(driver.WaitForCutscene());
        c->mTunnelClick(*c->GetTunnel());
        // FireListed also answers false when the sound resource is not found. The true result
        // before the tunnel's click rules that out, so this is a real change.
        EXPECT_FALSE(FireListed(g, *c)) << "the fire loop stops";
        EXPECT_TRUE(c->GetCutscene());
        // Counted before chapter H, whose first walk into its hall plays the same sound.
        EXPECT_EQ(SoundCount(g, "SND_COMMON_NEXT_LOCATION"), 1);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::WaitOutCutscene(), TestSupport::WaitForScreen("TLocationH")}));
        g.Seconds(1);
        // One click and three direct calls must still give a single push of the cutscene and a
        // single push of chapter H.
        EXPECT_EQ(Count(g.ScreenLog(), "push Cutscene"), 1);
        EXPECT_EQ(Count(g.ScreenLog(), "push TLocationH"), 1);
        EXPECT_EQ(Count(g.ScreenLog(), "remove TLocationG"), 1);
        EXPECT_EQ(g.Profile()->msCurLocation, "TLocationH");
        // The helper drops the last character to get the note's name, here "CUTSCENE5_TEXT", then
        // looks for it under G1 with the first text in its content.
        EXPECT_TRUE(NotebookHolds(g, "G1", "CUTSCENE5_TEXT1"));
        // Chapter G has been removed by now, so it is looked up afresh and not reached through c.
        EXPECT_EQ(Chapter(g), nullptr);
        g.CloseWindow();
    });
}

// A cenote whose "RaftMoveTime" is 0 moves the raft in 0.01 s; one without
// its raft clip moves nothing and still opens the tunnel.
TEST(TLocationG, TheRaftsTimeIsNeverZeroAndAMissingRaftStillOpensTheTunnel) {
    for (const bool withoutRaft : {false, true}) {
        SCOPED_TRACE(withoutRaft ? "no raft clip" : "RaftMoveTime 0");
        // The scene is edited as text, line by line, so the edit relies on the clip tags standing
        // on separate lines.
        std::ifstream in(TestSupport::DemoDataFolder() + "/properties/SceneG2.xml");
        std::string scene, line;
        // The number of clip elements open inside the raft's, itself included; at 0, lines are
        // copied.
        int depth = 0;
        while (std::getline(in, line)) {
            // The closing quote in the search keeps out names that merely begin with "Raft". The
            // raft's opening line sets the depth to 1, a nested clip makes it 2 and its end tag 1
            // again; a self-closing clip changes nothing. The raft's own end tag brings it to 0
            // and is skipped by the continue, as the depth test below would let it through.
            if (withoutRaft && line.find("<clip name=\"Raft\"") != std::string::npos) depth = 1;
            else if (depth > 0 && line.find("<clip") != std::string::npos && line.find("/>") == std::string::npos)
                ++depth;
            else if (depth > 0 && line.find("</clip>") != std::string::npos && --depth == 0)
                continue;
            if (depth > 0) continue;
            if (!withoutRaft && line.find("name=\"RaftMoveTime\"") != std::string::npos)
                line = "    <var name=\"RaftMoveTime\" value=\"0\"/>";
            scene += line + "\n";
        }
        if (withoutRaft) {
            // Without this check, an edit that matched nothing would leave the raft in the scene,
            // and the case would no longer be about a missing clip.
            ASSERT_EQ(scene.find("name=\"Raft\""), std::string::npos);
        }
        if (!withoutRaft) {
            ASSERT_NE(scene.find("value=\"0\"/>"), std::string::npos);
        }
        // Declared before the harness and so destroyed after it: the folder outlives the game that
        // reads from it.
        TestSupport::TempDir content;
        RiddleTest::WriteContentWith(content.Path(), {{"properties/SceneG2.xml", scene}});
        GameHarness game;
        game.Run(
            [&](GameHarness& g) {
                // The profile must name chapter G before Play is clicked, since that click
                // continues at the location stored there.
                Tesmi::GamesBase::AddCompletedGame("AncientChest");
                g.Profile()->msCurLocation = TLocationG::kClassName;
                g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
                TLocationG* c = WaitForChapter(g);
                ASSERT_NE(c, nullptr);
                CloseMessage(g);
                c->SwitchSubLocation(&c->GetG2());
                CloseMessage(g);
                BuildRaft(g, *c);
                c->mUseRaft(*c->GetRaftBorder());
                EXPECT_TRUE(c->IsRaftOnWater());
                // Two frames have to be enough for a move of 0.01 s; the raft with its ordinary
                // time is given four seconds in the test before this one.
                g.Frames(2);
                if (!withoutRaft) {
                    Tesmi::TesmiVector2 water;
                    c->GetG2().mScene->GetVarPoint("RaftWater", water, {});
                    const auto raft = c->GetG2().mScene->FindClip("_root.Raft")->GetTranslationAbsolute();
                    EXPECT_NEAR(raft.x, water.x, 1.0f);
                    EXPECT_NEAR(raft.y, water.y, 1.0f);
                    EXPECT_EQ(c->GetStatue()->GetHint(), "");
                } else {
                    EXPECT_FALSE(c->GetG2().mScene->FindClip("_root.Raft"));
                }
                // The raft counts as on the water in both cases, clip or no clip, and the tunnel
                // must hand over on that state alone.
                c->mTunnelClick(*c->GetTunnel());
                EXPECT_TRUE(c->IsHandOverStarted());
                g.CloseWindow();
            },
            content.Path());
    }
}

// The cenote's list reads on the HUD's bar: its lines' ink reaches a
// contrast of 4.5 to 1 on the bar under them.
TEST(TLocationG, TheCenotesListReadsOnTheBar) {
    GameHarness game;
    ChapterDriver driver(game);
    // Set before the run starts, as the reading below works on drawn pixels.
    game.SetDrawingOnRead();
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        ASSERT_TRUE(EnterCenote(g, *c));
        const TestSupport::ListReading reading = TestSupport::ReadListLines(g, *c->GetList());
        EXPECT_GE(reading.contrast, 4.5) << reading.where;
        // A floor on the ink found, so that a good contrast cannot come from a handful of stray
        // pixels or from a list with hardly any text on it.
        EXPECT_GT(reading.inkPixels, 100) << reading.where;
        g.CloseWindow();
    });
}
