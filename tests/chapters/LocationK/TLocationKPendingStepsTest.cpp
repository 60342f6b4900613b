// Chapter K's delayed steps and what a close and Continue does to them: each
// delayed step saved while it waits comes after the Continue and the chapter
// still ends in chapter L (rows of the later chapters' table of delayed
// steps), the scenery's chains stay one each, two clicks on a secret door
// within the transition push its minigame once, a game closed while
// cutscene 8 plays shows it again on Continue, the loops follow the restored
// state, and a game closed during the capture still hands over.
#include "KFixture.h"

#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "shell/Cutscene.h"
#include "support/TestSupport.h"
#include "support/chapters/DelayedSteps.h"

#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TCommandManager.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TParticleControler.h"
#include "animation/flarnParticleSystem.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace LocationKTest;
using TestSupport::ChapterDelayedStep;

namespace {

void WaitOutCutsceneInLongFrames(GameHarness& g) {
    for (int i = 0; i < 40 && OnStack<Tesmi::Cutscene>(g) > 0; ++i) g.Wait(1);
    EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0) << "the cutscene has ended";
}

// How many records of the member the saved game holds.
int SavedRecords(const GameHarness& g, const std::string& name) {
    std::string bytes;
    for (const std::string& file : g.UserFiles())
        if (file.size() > 8 && file.compare(file.size() - 8, 8, ".locsave") == 0)
            bytes = TestSupport::ReadFile(g.UserFolder() + file);
    int count = 0;
    for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) ++count;
    return count;
}

long HandedOver(const GameHarness& g) {
    return std::count(g.ScreenLog().begin(), g.ScreenLog().end(), "push TLocationL");
}

// The rest of the chapter from wherever it stands: the heads turned as the
// wheels' win turns them, the fire essence burnt in K2; chapter L is pushed
// once and K goes.
void EndsInChapterL(GameHarness& g, TLocationK& c) {
    CloseBubbles(g, c);
    if (!c.IsHeadsRotated()) c.mK3WheelsGameWon();
    c.mGoToK2();
    g.Frames(2);
    WaitOutCutsceneInLongFrames(g);
    CloseBubbles(g, c);
    boost::shared_ptr<Tesmi::Item> fire = MakeItem(c, TLocationK::kEssences[0]);
    EXPECT_EQ(c.mK2AltarUse(*c.GetK2Altar(), fire), Tesmi::eUseDone);
    for (int i = 0; i < 150 && HandedOver(g) == 0; ++i) g.LongFrame();
    g.Wait(1);
    EXPECT_EQ(HandedOver(g), 1) << "the chapter ends in chapter L";
    EXPECT_EQ(Chapter(g), nullptr);
}

bool Pictured(Sub& sub, const std::string& path) {
    const auto image = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(sub.mScene, path);
    EXPECT_TRUE(image) << path;
    return image && image->IsVisible();
}

// Into the lava chamber with cutscene 8 waited out.
void EnterWaitingInLongFrames(GameHarness& g, TLocationK& c, bool k3) {
    if (k3)
        c.mGoToK3();
    else
        c.mGoToK2();
    g.Frames(2);
    WaitOutCutsceneInLongFrames(g);
    CloseBubbles(g, c);
}

// The table's rows of chapter K: a close while each delayed step of the
// chapter waits, then Continue: the step comes at its remaining time and the
// chapter still ends in chapter L. The door slide, the burnt essence's
// clear, its effect's stop and balloon 1, balloon K3 after the heads, K3's
// pointer and the lightning's end 0.6 s after the fourth figure; every save
// also holds the scenery's two chains.
std::vector<TestSupport::DelayedStepRow> Rows() {
    struct Case {
        const char* what;
        // Played up to the step; the close comes `closeAfter` s later.
        std::function<void(GameHarness&, TLocationK&)> play;
        float closeAfter;
        // After the Continue, once the step's time is over.
        std::function<void(GameHarness&, TLocationK&)> check;
    };
    const auto doorStart = std::make_shared<Tesmi::TesmiVector2>();
    const Case cases[] = {
        {"door slide",
         [doorStart](GameHarness& g, TLocationK& c) {
             EndLightning(g, c);
             Click(*c.GetGate());
             CloseBubbles(g, c);
             *doorStart = c.GetK1().mScene->FindClip("_root.Door1")->GetTranslation();
             c.mK1DoorMinigameWin(0);
         },
         1.0f,
         [doorStart](GameHarness& g, TLocationK& c) {
             g.Seconds(2.5f);
             const Tesmi::TesmiVector2 at = c.GetK1().mScene->FindClip("_root.Door1")->GetTranslation();
             const float time = TLocationK::kDoorSlideTime;
             EXPECT_NEAR(at.x, doorStart->x - 0.85f * 16.0f * time, 1.0f) << "the door slid the whole way";
             EXPECT_NEAR(at.y, doorStart->y + time, 1.0f);
             EXPECT_TRUE(c.IsDoorSolved(0));
         }},
        {"essence clear, effect stop, balloon 1",
         [](GameHarness& g, TLocationK& c) {
             EndLightning(g, c);
             Click(*c.GetEssence(1));
             g.Seconds(1);
             ASSERT_TRUE(c.IsEssenceCarried());
             EnterWaitingInLongFrames(g, c, false);
             boost::shared_ptr<Tesmi::Item> water = MakeItem(c, TLocationK::kEssences[1]);
             c.mK2AltarUse(*c.GetK2Altar(), water);
             ASSERT_TRUE(Running(c.GetK2(), "_root.EffectUp1"));
         },
         1.0f,
         [](GameHarness& g, TLocationK& c) {
             g.Seconds(3.2f);
             EXPECT_FALSE(c.IsEssenceCarried());
             EXPECT_FALSE(Running(c.GetK2(), "_root.WaterParticle"));
             EXPECT_FALSE(Running(c.GetK2(), "_root.EffectUp1"));
             EXPECT_FALSE(Pictured(c.GetK2(), "_root.Baloon1"));
         }},
        {"balloon K3",
         [](GameHarness& g, TLocationK& c) {
             EnterWaitingInLongFrames(g, c, true);
             c.mK3WheelsGameWon();
             ASSERT_TRUE(Pictured(c.GetK3(), "_root.Baloon"));
         },
         1.0f,
         [](GameHarness& g, TLocationK& c) {
             g.Seconds(3.2f);
             EXPECT_TRUE(c.IsHeadsRotated());
             EXPECT_FALSE(Pictured(c.GetK3(), "_root.Baloon"));
         }},
        {"K3 pointer",
         [](GameHarness& g, TLocationK& c) {
             EnterWaitingInLongFrames(g, c, false);
             c.mGoToK1();
             g.Seconds(1);
             c.mGoToK3();
             g.Frames(2);
             ASSERT_FALSE(c.GetK3MinigamePointer()->IsActive());
         },
         0.2f,
         [](GameHarness& g, TLocationK& c) {
             g.Seconds(0.5f);
             EXPECT_TRUE(c.GetK3MinigamePointer()->IsActive());
         }},
        {"the lightning's end 0.6 s after the fourth figure",
         [](GameHarness& g, TLocationK& c) {
             PlaceAllFigures(c);
             g.Seconds(0.2f);
             EXPECT_FALSE(c.GetK1MinigamePointer(0)->IsActive());
         },
         0.0f,
         [](GameHarness& g, TLocationK& c) {
             EXPECT_TRUE(c.IsFiguresDone());
             g.Seconds(1);
             EXPECT_TRUE(c.GetK1MinigamePointer(0)->IsActive());
             EXPECT_FALSE(Playing(g, c, TLocationK::kCrystalsSound));
         }},
    };
    std::vector<TestSupport::DelayedStepRow> rows;
    for (const Case& test : cases)
        rows.push_back({test.what,
                        [test](GameHarness& g) {
                            TLocationK* c = OpenChapter(g);
                            ASSERT_NE(c, nullptr);
                            CloseBubbles(g, *c);
                            test.play(g, *c);
                            g.Seconds(test.closeAfter);
                            g.CloseWindow();
                        },
                        [test](GameHarness& g) {
                            TLocationK* c = ContinueChapter(g);
                            ASSERT_NE(c, nullptr);
                            test.check(g, *c);
                            EndsInChapterL(g, *c);
                            g.CloseWindow();
                        }});
    return rows;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(ChapterK, ChapterDelayedStep, ::testing::ValuesIn(Rows()));

namespace {

// The callback a pending command will run.
struct CommandPeek : Tesmi::TCommand {
    static constexpr Callback Tesmi::TCommand::*kOnUpdate = &CommandPeek::mOnUpdate;
};

// The chapter's pending calls of a scenery chain's member.
std::vector<boost::shared_ptr<Tesmi::TCommand>> Pending(TLocationK& c, void (TLocationK::*member)(float)) {
    using Binder = nsFunctionInfo::TBinder<void (TLocationK::*)(float), TLocationK*, float>;
    std::vector<boost::shared_ptr<Tesmi::TCommand>> found;
    for (const auto& command : c.GetCommandManager().GetCommands()) {
        if (!command || command->IsFinished()) continue;
        const auto* binder = ((*command).*CommandPeek::kOnUpdate).target<Binder>();
        if (binder && binder->mFunction == member && binder->mOwner == &c) found.push_back(command);
    }
    return found;
}

// Each scenery chain followed frame by frame: one pending call at any time,
// and each new call's wait within [low, high].
struct Chain {
    const char* name;
    void (TLocationK::*member)(float);
    boost::shared_ptr<Tesmi::TCommand> current;
    int calls = 0;

    void Follow(TLocationK& c, float low, float high) {
        const auto pending = Pending(c, member);
        ASSERT_EQ(pending.size(), 1u) << name << ": one pending call";
        if (pending[0] == current) return;
        current = pending[0];
        ++calls;
        EXPECT_GE(current->GetDelay(), low - 0.02f) << name;
        EXPECT_LE(current->GetDelay(), high) << name;
    }
};

}  // namespace

// The lava blows and the hand wait in 5-s steps while K1 shows and go on in
// K2 every 3 to 10 s and 4 to 8 s, one pending call each at any time. A
// close in K2 keeps one chain of each, and the Continue goes on with each
// saved call at the wait it had left (the set-up's new chains give way).
TEST(TLocationKPendingSteps, TheLavaBlowsAndTheHandKeepOneChainEachAcrossAContinue) {
    float lavaLeft = 0, handLeft = 0;
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        Chain lava{"lava", &TLocationK::mShowLavaBlow, nullptr};
        Chain hand{"hand", &TLocationK::mMoveKidnapperHand, nullptr};
        for (int i = 0; i < 1000 && !testing::Test::HasFatalFailure(); ++i) {
            lava.Follow(*c, TLocationK::kSceneryWait, TLocationK::kSceneryWait);
            hand.Follow(*c, TLocationK::kSceneryWait, TLocationK::kSceneryWait);
            g.Frames(1);
        }
        EXPECT_GE(lava.calls, 3) << "5-s steps in K1";
        EXPECT_GE(hand.calls, 3);
        c->mGoToK2();
        g.Frames(2);
        WaitOutCutsceneInLongFrames(g);
        // The step armed in K1 runs out first, then the chamber's waits.
        lava.current = Pending(*c, lava.member).at(0);
        hand.current = Pending(*c, hand.member).at(0);
        lava.calls = hand.calls = 0;
        for (int i = 0; i < 2000 && !testing::Test::HasFatalFailure(); ++i) {
            lava.Follow(*c, 3.0f, 10.0f);
            hand.Follow(*c, 4.0f, 8.0f);
            g.Frames(1);
        }
        EXPECT_GE(lava.calls, 2) << "the blows go on in K2";
        EXPECT_GE(hand.calls, 2);
        // Closed while both have a while to wait.
        for (int i = 0; i < 600 && (lava.current->GetDelay() < 1.0f || hand.current->GetDelay() < 1.0f); ++i) {
            g.Frames(1);
            lava.Follow(*c, 3.0f, 10.0f);
            hand.Follow(*c, 4.0f, 8.0f);
        }
        lavaLeft = lava.current->GetDelay();
        handLeft = hand.current->GetDelay();
        ASSERT_GE(lavaLeft, 1.0f);
        ASSERT_GE(handLeft, 1.0f);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    EXPECT_EQ(SavedRecords(game, "TLocationK::mShowLavaBlow"), 1);
    EXPECT_EQ(SavedRecords(game, "TLocationK::mMoveKidnapperHand"), 1);
    game.Run([&](GameHarness& g) {
        TLocationK* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK2());
        const auto lava = Pending(*c, &TLocationK::mShowLavaBlow);
        const auto hand = Pending(*c, &TLocationK::mMoveKidnapperHand);
        ASSERT_EQ(lava.size(), 1u) << "one chain after the Continue";
        ASSERT_EQ(hand.size(), 1u);
        // The frames since the saved game was read have taken a little of it.
        EXPECT_LE(lava[0]->GetDelay(), lavaLeft + 0.001f);
        EXPECT_GE(lava[0]->GetDelay(), lavaLeft - 0.5f) << "the wait it had left";
        EXPECT_LE(hand[0]->GetDelay(), handLeft + 0.001f);
        EXPECT_GE(hand[0]->GetDelay(), handLeft - 0.5f);
        g.Seconds(6);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    EXPECT_EQ(SavedRecords(game, "TLocationK::mShowLavaBlow"), 1) << "one chain after the Continue";
    EXPECT_EQ(SavedRecords(game, "TLocationK::mMoveKidnapperHand"), 1);
}

TEST(TLocationKPendingSteps, TwoClicksOnASecretDoorWithinTheTransitionPushItsMinigameOnce) {
    for (int door = 0; door < 2; ++door) {
        SCOPED_TRACE(door);
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationK* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            CloseBubbles(g, *c);
            EndLightning(g, *c);
            Click(*c->GetGate());
            CloseBubbles(g, *c);
            // The second click comes before the first's push has run.
            Click(*c->GetSecretDoor(door));
            Click(*c->GetSecretDoor(door));
            EXPECT_TRUE(c->IsPushPending());
            g.Seconds(3);
            const int pushed =
                door == 0 ? OnStack<Tesmi::TwoMatchingMinigame>(g) : OnStack<Tesmi::SlidersMinigame>(g);
            EXPECT_EQ(pushed, 1);
            EXPECT_TRUE(c->GetDoorMinigame(door));
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// Saved while the cutscene plays (no longer pending, not yet seen): the game
// continues in K2 and the cutscene plays at once, its end writing the note
// and selecting the second music set. Saved in K1 the same way, it plays at
// the next entry into K3.
TEST(TLocationKPendingSteps, AGameClosedWhileTheCutscenePlaysShowsItAgain) {
    for (const bool backInK1 : {false, true}) {
        SCOPED_TRACE(backInK1 ? "continued in K1" : "continued in K2");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationK* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            c->mGoToK2();
            g.Seconds(1);
            ASSERT_EQ(OnStack<Tesmi::Cutscene>(g), 1);
            if (backInK1) {
                // The cutscene's screen goes without its end (as a close would leave it).
                c->mGotoK1(*c->GetK2GotoK1());
                c->SaveProgress();
            }
            g.CloseWindow();
        });
        ASSERT_FALSE(game.HitFrameLimit());
        game.Run([&](GameHarness& g) {
            TLocationK* c = ContinueChapter(g);
            ASSERT_NE(c, nullptr);
            EXPECT_FALSE(c->IsCutsceneSeen());
            if (backInK1) {
                EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK1());
                EXPECT_TRUE(c->IsCutscenePending());
                EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0);
                c->mGoToK3();
                g.Frames(2);
            } else {
                EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK2());
            }
            EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 1) << "the cutscene plays";
            WaitOutCutsceneInLongFrames(g);
            EXPECT_TRUE(c->IsCutsceneSeen());
            EXPECT_TRUE(HasNote(g, "K2_NOTE_TRACE"));
            EXPECT_EQ(c->GetMusicSetName(), "TLocationK_2");
            EXPECT_TRUE(Playing(g, *c, TLocationK::kLavaSound));
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// Continued in K2 after the cutscene: the lava plays again, the hum stays
// off while the lightning runs on (it has not ended).
TEST(TLocationKPendingSteps, TheLoopsFollowTheRestoredState) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        c->mGoToK2();
        g.Frames(2);
        WaitOutCutsceneInLongFrames(g);
        g.Seconds(1);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationK* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK2());
        EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0);
        EXPECT_TRUE(Playing(g, *c, TLocationK::kLavaSound));
        EXPECT_TRUE(Playing(g, *c, TLocationK::kCrystalsSound)) << "the lightning has not ended";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The fire shot hits after the wheels; a close at each of these times after
// the burn (the shot in flight, the explosion's steps, the 6-s wait, the
// hand-over's own transition, which keeps nothing of it) and a Continue: the
// chapter still hands over to chapter L, once. Continued after the capture's
// steps, the chapter hands over as soon as its saved game is read.
TEST(TLocationKPendingSteps, AGameClosedDuringTheCaptureStillHandsOver) {
    // -1: as soon as the hand-over's transition has begun.
    for (const float closeAt : {0.3f, 1.5f, 3.0f, 6.6f, -1.0f}) {
        SCOPED_TRACE(closeAt);
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationK* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            CloseBubbles(g, *c);
            c->mGoToK3();
            g.Frames(2);
            WaitOutCutsceneInLongFrames(g);
            CloseBubbles(g, *c);
            c->mK3WheelsGameWon();
            c->mGoToK2();
            g.Seconds(1);
            boost::shared_ptr<Tesmi::Item> fire = MakeItem(*c, TLocationK::kEssences[0]);
            ASSERT_EQ(c->mK2AltarUse(*c->GetK2Altar(), fire), Tesmi::eUseDone);
            if (closeAt > 0)
                g.Seconds(closeAt);
            for (int i = 0; closeAt < 0 && i < 900 && !c->IsHandOverStarted(); ++i) g.Frames(1);
            EXPECT_EQ(std::count(g.ScreenLog().begin(), g.ScreenLog().end(), "push TLocationL"), 0);
            g.CloseWindow();
        });
        ASSERT_FALSE(game.HitFrameLimit());
        game.Run([](GameHarness& g) {
            const auto handedOver = [&g] {
                return std::count(g.ScreenLog().begin(), g.ScreenLog().end(), "push TLocationL");
            };
            g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
            for (int i = 0; i < 900 && handedOver() == 0; ++i) {
                if (TLocationK* c = Chapter(g); c && c->IsSetUp() && c->IsReady() && !c->IsLoadPending()) {
                    EXPECT_TRUE(c->IsShotHit());
                }
                g.Frames(1);
            }
            g.Seconds(2);
            EXPECT_EQ(handedOver(), 1);
            EXPECT_EQ(Chapter(g), nullptr);
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}
