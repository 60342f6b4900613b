// The puzzles of I2 and I3 and the way out: the bridge and its boards, the
// roots cut with the Machete, the cenote search, the raft in either order of
// roots and plank, the crossing, the relief, the matching game behind the
// gate and the one hand-over to chapter J. Each item but the Machete is used
// up by the use that takes effect.
#include "IFixture.h"

#include "animation/TFaderInf.h"
#include "graphics/widgets/ButtonEx.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/TMenuWidget.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

#include <algorithm>

using namespace LocationITest;

namespace {

using Tesmi::eUseDone;
using Tesmi::eUseNone;
using Tesmi::eUseRefused;

std::string Text(Sub& sub, const char* key) { return sub.mScene->GetVarString(key, ""); }

// A picture shown, or a fading picture standing or running.
bool ImageShown(Sub& sub, const char* path) {
    if (const auto fader = Tesmi::FindSceneObject<Tesmi::TFaderInf>(sub.mScene, path))
        return fader->IsDrawn() && fader->GetFade() > 0.01f;
    const auto image = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(sub.mScene, path);
    return image && image->IsVisible();
}

bool MajorHintShown(TLocationI& c) {
    const auto screen = std::dynamic_pointer_cast<Tesmi::cFadingSceneScreen>(
        c.GetScreens() ? c.GetScreens()->FindScreen("MajorHint") : nullptr);
    return screen && screen->IsVisible() && screen->GetScene() == c.GetCriticalMomentScene();
}

// Pixels of the rectangle of that size round (x, y) that differ between two frames.
int ChangedPixels(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after, int width,
                  int x, int y, int w, int h) {
    int changed = 0;
    for (int row = y - h / 2; row < y + h / 2; ++row)
        for (int column = x - w / 2; column < x + w / 2; ++column) {
            const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(column);
            changed += (before[i] & 0xFFFFFFu) != (after[i] & 0xFFFFFFu);
        }
    return changed;
}

// I3 entered with the cenote search won: "Island2" takes the raft's parts.
Tesmi::ActiveObject& ReadyForTheRaft(GameHarness& g, TLocationI& c) {
    c.EnterSubGame(&c.GetI3());
    CloseBubbles(g, c);
    c.mI3WinHO();
    CloseBubbles(g, c);
    return *c.GetIsland2();
}

}  // namespace

// Three boards repair the bridge, each used up; the third frees the plank
// and ends the bridge's use; the Machete is warned off and anything else is
// not taken. The long plank behind the bridge is neither drawn nor taken
// before the bridge is mended, as the mended bridge's words say; the mended
// bridge hovers as mended.
TEST(TLocationI, ThreeBoardsRepairTheBridgeAndNoneIsLeft) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        c->EnterSubGame(&c->GetI2());
        CloseBubbles(g, *c);
        const auto bridge = Object(c->GetI2(), "Bridge");
        ASSERT_TRUE(bridge && c->GetPlankTrigg());
        boost::shared_ptr<Tesmi::BaseObject> plank;
        for (const auto& object : c->GetI2().mContainer->GetObjects())
            if (object && object->GetName() == TLocationI::kLongPlank.name) plank = object;
        ASSERT_TRUE(plank && plank->GetButton());
        const std::string broken = bridge->mContext;
        const auto machete = Offer(*c, *bridge, TLocationI::kMachete);
        EXPECT_EQ(machete, std::make_pair(eUseRefused, true));
        EXPECT_EQ(Described(*c), Text(c->GetI2(), "MacheteBridgeWarning"));
        CloseBubbles(g, *c);
        EXPECT_EQ(Offer(*c, *bridge, TLocationI::kStones[0]), std::make_pair(eUseNone, true));

        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(c->GetPlankTrigg()->mActive);
            EXPECT_FALSE(plank->mActive) << "the plank lies out of reach behind the broken bridge";
            EXPECT_TRUE(plank->GetButton()->mDisabled);
            EXPECT_EQ(bridge->mContext, broken);
            EXPECT_EQ(Offer(*c, *bridge, TLocationI::kBoards[n - 1]), std::make_pair(eUseDone, false))
                << "the board stays in the bridge";
            EXPECT_EQ(c->GetBoardsPlaced(), n);
            EXPECT_TRUE(ImageShown(c->GetI2(), ("_root.Board" + std::to_string(n)).c_str()));
        }
        EXPECT_FALSE(c->GetPlankTrigg()->mActive) << "the plank can be picked";
        EXPECT_TRUE(plank->mActive);
        EXPECT_FALSE(plank->GetButton()->mDisabled);
        EXPECT_EQ(g.App().GetText(bridge->mContext), L"A mended bridge");
        EXPECT_TRUE(bridge->mUseHandler.empty());
        EXPECT_EQ(Described(*c), Text(c->GetI2(), "AllBoardOK"));
        EXPECT_EQ(g.SoundCount("SND_MI_MBRIDGE_REPAIR"), 3);
        EXPECT_EQ(Offer(*c, *bridge, TLocationI::kBoards[0]), std::make_pair(eUseNone, true)) << "a fourth board";
        EXPECT_EQ(c->GetBoardsPlaced(), 3);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The Machete cuts the thin roots of I2 and the thick root of I3 and stays
// in the hand; each cut root flies into the bar and its place is spent.
TEST(TLocationI, TheMacheteCutsBothRootsAndStaysInTheHand) {
    struct Row {
        int sub;
        const char* object;
        const char* image;
        const char* spawned;
        const char* text;
    };
    const Row rows[] = {{2, "Roots", "_root.RootsImg", "ThinRoots", "RootsPickup"},
                        {3, "RootTrigg", "_root.RootImg", "ThickRoot", "RootPickup"}};
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.object);
            Sub& sub = row.sub == 2 ? c->GetI2() : c->GetI3();
            c->EnterSubGame(&sub);
            CloseBubbles(g, *c);
            const auto object = Object(sub, row.object);
            ASSERT_TRUE(object);
            EXPECT_EQ(Offer(*c, *object, TLocationI::kStones[0]), std::make_pair(eUseNone, true));
            EXPECT_TRUE(ImageShown(sub, row.image));
            boost::shared_ptr<Tesmi::Item> machete = MakeItem(*c, TLocationI::kMachete);
            EXPECT_EQ(object->OnUseItem(machete), eUseDone);
            ASSERT_TRUE(machete);
            EXPECT_EQ(machete->GetName(), "Machete") << "the Machete stays in the hand";
            EXPECT_FALSE(object->mActive);
            EXPECT_FALSE(ImageShown(sub, row.image));
            EXPECT_EQ(Described(*c), Text(sub, row.text));
            g.Seconds(2);
            EXPECT_TRUE(Carries(*c, row.spawned));
            EXPECT_EQ(Lying(sub, row.spawned), 0) << "it flew into the bar";
        }
        EXPECT_EQ(g.SoundCount("SND_COMMON_BUSH_CUT_01"), 2);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// What a player sees go: each root cut leaves its place in the frame, and
// the raft and its pole fade from the flat island as the raft crosses.
TEST(TLocationI, CutRootsAndTheCrossingRaftLeaveTheFrame) {
    struct Place {
        int sub;
        const char* object;
        int x, y, w, h;
    };
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        int width = 0, height = 0;
        for (const Place& root : {Place{2, "Roots", 880, 200, 120, 150}, Place{3, "RootTrigg", 120, 200, 100, 120}}) {
            SCOPED_TRACE(root.object);
            Sub& sub = root.sub == 2 ? c->GetI2() : c->GetI3();
            c->EnterSubGame(&sub);
            CloseBubbles(g, *c);
            const std::vector<std::uint32_t> before = g.ReadFrame(width, height);
            boost::shared_ptr<Tesmi::Item> machete = MakeItem(*c, TLocationI::kMachete);
            ASSERT_EQ(Object(sub, root.object)->OnUseItem(machete), eUseDone);
            // The cut root flies into the bar.
            g.Seconds(2);
            EXPECT_GT(ChangedPixels(before, g.ReadFrame(width, height), width, root.x, root.y, root.w, root.h),
                      root.w * root.h / 2)
                << "the cut root is still drawn";
        }

        Tesmi::ActiveObject& island2 = ReadyForTheRaft(g, *c);
        for (const auto* part : {&TLocationI::kLongPlank, &TLocationI::kStalsAll, &TLocationI::kThinRoots}) {
            ASSERT_EQ(Offer(*c, island2, *part).first, eUseDone) << part->name;
            CloseBubbles(g, *c);
        }
        for (int i = 0; i < 100 && MajorHintShown(*c); ++i) g.Wait(0.1f);
        CloseBubbles(g, *c);
        const std::vector<std::uint32_t> built = g.ReadFrame(width, height);
        Click(island2);
        g.Seconds(3);
        const std::vector<std::uint32_t> crossed = g.ReadFrame(width, height);
        EXPECT_GT(ChangedPixels(built, crossed, width, 520, 460, 140, 60), 140 * 60 / 2) << "the raft stays";
        EXPECT_GT(ChangedPixels(built, crossed, width, 520, 430, 120, 12), 120 * 12 / 2) << "its pole stays";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The thick root opens the cenote search after the transition; its win
// brings I3 back with the flat island to build on, once; the plank and the
// Machete are only warned off the small island.
TEST(TLocationI, TheThickRootOpensTheCenoteSearchWhoseWinFreesTheFlatIsland) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        c->EnterSubGame(&c->GetI3());
        CloseBubbles(g, *c);
        Tesmi::ActiveObject& island = *c->GetI3Island();
        for (const auto* def : {&TLocationI::kLongPlank, &TLocationI::kMachete}) {
            EXPECT_EQ(Offer(*c, island, *def), std::make_pair(eUseRefused, true)) << def->name;
            CloseBubbles(g, *c);
        }
        EXPECT_EQ(Offer(*c, island, TLocationI::kStones[0]), std::make_pair(eUseNone, true));
        EXPECT_EQ(Offer(*c, island, TLocationI::kThickRoot).first, eUseDone);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI3()) << "the transition first";
        g.Seconds(2);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetIslandsHO().GetSubGame());
        EXPECT_TRUE(c->GetIslandsHO().IsInside());

        c->mI3WinHO();
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI3());
        EXPECT_FALSE(c->GetIslandsHO().IsInside());
        EXPECT_TRUE(c->IsIslandsHOWon());
        EXPECT_FALSE(island.mActive);
        EXPECT_TRUE(c->GetIsland2()->mActive);
        EXPECT_FALSE(ImageShown(c->GetI3(), "_root.Islands1"));
        EXPECT_TRUE(ImageShown(c->GetI3(), "_root.Islands2"));
        EXPECT_EQ(Described(*c), Text(c->GetI3(), "HOWin"));
        EXPECT_EQ(g.App().GetCursorType(), static_cast<Tesmi::CursorType>(0));
        g.Seconds(0.5f);
        EXPECT_EQ(g.App().GetCursorType(), static_cast<Tesmi::CursorType>(0));
        island.mSetActive(true);
        c->mI3WinHO();
        EXPECT_TRUE(island.mActive) << "a second win changes nothing";
        island.mSetActive(false);
        EXPECT_EQ(Offer(*c, island, TLocationI::kThickRoot), std::make_pair(eUseNone, true)) << "after the win";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The plank laid first: the thin roots before the stalactites are taken
// without effect and stay; "Island2" does nothing before roots and plank;
// stalactites after the raft progressed are not taken; the roots show
// "RaftFinished", then the critical-moment screen. The crossing leaves no
// way back; the relief and the gate react only after it; two clicks on the
// gate push the matching game once, and left unwon it comes back as the
// same screen.
TEST(TLocationI, PlankFirstThenTheRaftTheCrossingAndTheGatesGameOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        // Seen before: its pointer would hold the leave's click.
        Tesmi::GamesBase::AddCompletedGame(Tesmi::HiddenMatchingElements::kTutorialName);
        Tesmi::ActiveObject& island2 = ReadyForTheRaft(g, *c);
        Sub& i3 = c->GetI3();
        const auto relief = c->GetRelief();
        const auto gate = c->GetI3Gate();
        ASSERT_TRUE(relief && gate);

        EXPECT_EQ(Offer(*c, island2, TLocationI::kThinRoots), std::make_pair(eUseDone, true)) << "the roots stay";
        EXPECT_EQ(Described(*c), Text(i3, "StalsNeeded"));
        EXPECT_EQ(c->GetRaftState(), 0);
        CloseBubbles(g, *c);
        for (const auto* def : {&TLocationI::kMachete, &TLocationI::kBoards[0]}) {
            EXPECT_EQ(Offer(*c, island2, *def), std::make_pair(eUseRefused, true)) << def->name;
            CloseBubbles(g, *c);
        }
        EXPECT_EQ(Offer(*c, island2, TLocationI::kLongPlank), std::make_pair(eUseDone, false));
        EXPECT_TRUE(c->IsPlankPlaced());
        EXPECT_TRUE(ImageShown(i3, "_root.IslandsStick"));
        EXPECT_EQ(Described(*c), Text(i3, "RaftStick"));
        CloseBubbles(g, *c);
        Click(island2);
        EXPECT_FALSE(c->IsReliefActive()) << "no raft yet";
        EXPECT_EQ(Offer(*c, island2, TLocationI::kStalsAll), std::make_pair(eUseDone, false));
        EXPECT_EQ(c->GetRaftState(), 1);
        EXPECT_TRUE(ImageShown(i3, "_root.Islands3"));
        EXPECT_EQ(Offer(*c, island2, TLocationI::kStalsAll), std::make_pair(eUseNone, true)) << "the raft progressed";
        Click(island2);
        EXPECT_FALSE(c->IsReliefActive()) << "the stalactites alone";
        EXPECT_EQ(Offer(*c, island2, TLocationI::kThinRoots), std::make_pair(eUseDone, false));
        EXPECT_EQ(c->GetRaftState(), 2);
        EXPECT_EQ(Described(*c), Text(i3, "RaftFinished"));
        EXPECT_EQ(island2.GetHint(), "");
        g.Frames(2);
        EXPECT_TRUE(MajorHintShown(*c)) << "then the critical moment";
        for (int i = 0; i < 100 && MajorHintShown(*c); ++i) g.Wait(0.1f);
        CloseBubbles(g, *c);

        // Before the crossing the relief and the gate do nothing.
        Click(*relief);
        Click(*gate);
        g.Seconds(2);
        EXPECT_EQ(OnStack<Tesmi::HiddenMatchingElements>(g), 0);
        EXPECT_FALSE(relief->mClickHandler.empty());
        EXPECT_FALSE(c->GetMatchingGame());

        Click(island2);
        EXPECT_TRUE(c->IsReliefActive());
        EXPECT_EQ(g.SoundCount("SND_MI_SWIM"), 1);
        EXPECT_FALSE(island2.mActive);
        EXPECT_TRUE(c->GetMovedRaft()->mActive);
        EXPECT_FALSE(c->GetI1Trigg()->mActive) << "no way back to the hall";
        EXPECT_FALSE(ArrowOn(c->GetI3ToI1()));
        ASSERT_TRUE(c->GetGateMinigamePointer());
        EXPECT_TRUE(c->GetGateMinigamePointer()->IsActive());
        EXPECT_EQ(gate->GetHint(), "");

        Click(*relief);
        EXPECT_TRUE(relief->mClickHandler.empty()) << "the observation once";
        EXPECT_EQ(Described(*c), Text(i3, "Reliefhint2"));
        CloseBubbles(g, *c);

        // Both clicks before the push: the transition takes no time while
        // the HUD has no fader, and once the game covers the chapter no click
        // reaches the gate.
        Click(*gate);
        Click(*gate);
        EXPECT_TRUE(c->IsPushPending());
        g.Seconds(3);
        EXPECT_EQ(OnStack<Tesmi::HiddenMatchingElements>(g), 1);
        EXPECT_EQ(Logged(g, "push HiddenMatchingElements"), 1) << "two clicks, one push";
        const auto matching = c->GetMatchingGame();
        ASSERT_TRUE(matching);

        // Left unwon once its board is set up, the game is pushed again as the same screen.
        for (int i = 0; i < 100 && (!matching->IsReady() || matching->IsBusy()); ++i) g.Seconds(0.1f);
        LeaveMinigame(g);
        ASSERT_EQ(OnStack<Tesmi::HiddenMatchingElements>(g), 0);
        EXPECT_TRUE(c->GetGateMinigamePointer()->IsActive()) << "the gate still leads to its game";
        CloseBubbles(g, *c);
        Click(*gate);
        g.Seconds(3);
        EXPECT_EQ(c->GetMatchingGame(), matching) << "the same screen";
        EXPECT_EQ(g.TopScreen(), matching.get());
        EXPECT_FALSE(c->IsHandOverStarted());
        EXPECT_EQ(Logged(g, "push Cutscene"), 0);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The roots first: "RaftFinished" with the plank asked for on the island;
// the plank then shows the critical-moment screen and "RaftStick".
TEST(TLocationI, RootsFirstThenThePlankShowTheCriticalMomentThenRaftStick) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        Tesmi::ActiveObject& island2 = ReadyForTheRaft(g, *c);
        Sub& i3 = c->GetI3();
        EXPECT_EQ(Offer(*c, island2, TLocationI::kStalsAll).first, eUseDone);
        EXPECT_EQ(Offer(*c, island2, TLocationI::kThinRoots), std::make_pair(eUseDone, false));
        EXPECT_EQ(Described(*c), Text(i3, "RaftFinished"));
        EXPECT_EQ(island2.GetHint(), Text(i3, "RaftStickNeeded"));
        g.Frames(2);
        EXPECT_FALSE(MajorHintShown(*c));
        CloseBubbles(g, *c);
        EXPECT_EQ(Offer(*c, island2, TLocationI::kLongPlank), std::make_pair(eUseDone, false));
        EXPECT_EQ(island2.GetHint(), "");
        EXPECT_EQ(Described(*c), Text(i3, "RaftStick"));
        g.Frames(2);
        EXPECT_TRUE(MajorHintShown(*c));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Across the lake with the matching game won: the gate is the exit, and two
// clicks there hand over once (one cutscene, one chapter J).
TEST(TLocationI, TheWonGateIsTheExitAndTwoClicksHandOverOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        Tesmi::ActiveObject& island2 = ReadyForTheRaft(g, *c);
        for (const auto* part : {&TLocationI::kStalsAll, &TLocationI::kThinRoots, &TLocationI::kLongPlank})
            EXPECT_EQ(Offer(*c, island2, *part).first, eUseDone) << part->name;
        for (int i = 0; i < 100 && MajorHintShown(*c); ++i) g.Wait(0.1f);
        CloseBubbles(g, *c);
        Click(island2);
        ASSERT_TRUE(c->IsReliefActive());
        const auto gate = c->GetI3Gate();
        c->mI3OnGateMinigameFinished();
        EXPECT_FALSE(c->GetGateMinigamePointer()->IsActive());
        EXPECT_TRUE(ArrowOn(c->GetToJ()));
        const long nextSounds = g.SoundCount("SND_COMMON_NEXT_LOCATION");
        Click(*gate);
        g.Frames(2);
        Click(*gate);
        EXPECT_EQ(g.SoundCount("SND_COMMON_NEXT_LOCATION"), nextSounds + 1);
        EXPECT_EQ(OnStack<Tesmi::HiddenMatchingElements>(g), 0) << "the won gate opens no game";
        for (int i = 0; i < 120 && Logged(g, "push TLocationJ") == 0; ++i) g.Seconds(0.5f);
        g.Seconds(1);
        EXPECT_EQ(Logged(g, "push Cutscene"), 1);
        EXPECT_EQ(Logged(g, "push TLocationJ"), 1);
        EXPECT_EQ(Logged(g, "remove TLocationI"), 1);
        EXPECT_EQ(Chapter(g), nullptr);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A leave to the menu and the hand-over exclude each other: whichever comes
// first, the other does nothing.
TEST(TLocationI, ALeaveToTheMenuAndTheHandOverExcludeEachOther) {
    for (const bool leaveFirst : {true, false}) {
        SCOPED_TRACE(leaveFirst ? "leave first" : "hand-over first");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationI* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            CloseBubbles(g, *c);
            const long nextSounds = g.SoundCount("SND_COMMON_NEXT_LOCATION");
            if (leaveFirst) {
                c->Leave();
                c->LeaveToNextChapter();
            } else {
                c->LeaveToNextChapter();
                c->Leave();
            }
            EXPECT_EQ(g.SoundCount("SND_COMMON_NEXT_LOCATION"), nextSounds + (leaveFirst ? 0 : 1));
            g.Seconds(4);
            EXPECT_EQ(Logged(g, "push Cutscene"), leaveFirst ? 0 : 1);
            if (leaveFirst) {
                EXPECT_EQ(Chapter(g), nullptr);
                for (int i = 0; i < 100 && !g.Menu(); ++i) g.Seconds(0.1f);
                EXPECT_NE(g.Menu(), nullptr);
                g.Wait(2);
                g.QuitFromMenu();
                return;
            }
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}
