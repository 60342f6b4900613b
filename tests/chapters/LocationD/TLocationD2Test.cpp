// D2: the masks' answers to red and black rubies, the doors and cubbies,
// the cubbies' minigames pushed once and again, and the observations with
// their tutorial.
#include "D23Fixture.h"

#include "game/MinigamePointer.h"
#include "graphics/widgets/ButtonEx.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "animation/TFaderInf.h"
#include "shell/TMenuScreen.h"
#include "support/HudClearance.h"

#include <algorithm>

using namespace LocationD23Test;

namespace {

TLocationD* OpenInD2(GameHarness& g, bool observationTutorialDone = true) {
    TLocationD* d = OpenChapter(g, observationTutorialDone);
    if (d) {
        d->SwitchSubLocation(&d->GetD2());
        g.Seconds(0.5f);
    }
    return d;
}

// Frames until the chapter is on top again after a minigame left.
bool BackOnTop(GameHarness& g, TLocationD* d) {
    for (int i = 0; i < 600 && g.TopScreen() != d; ++i) g.Frames(1);
    return g.TopScreen() == d;
}

Tesmi::eUseResult Use(TLocationD& d, const char* face, boost::shared_ptr<Tesmi::Item>& item) {
    const boost::shared_ptr<Tesmi::ActiveObject> object = Object(d.GetD2(), face);
    EXPECT_TRUE(object && object->mUseHandler) << face;
    return object && object->mUseHandler ? object->mUseHandler(*object, item) : Tesmi::eUseNone;
}

}  // namespace

// Red rubies: "Face2" keeps one in silence and refuses a second, "Face4"
// refuses one at once; both come back after 3 s with the mask and the exit
// inactive meanwhile. Black rubies stay; the third black socket opens the doors.
TEST(TLocationD, MasksKeepBlackRubiesAndGiveRedOnesBackAfterThreeSeconds) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenInD2(g);
        ASSERT_NE(d, nullptr);
        auto& d2 = d->GetD2();
        const int rubiesBefore = Carried(*d, "Ruby");

        // A red ruby into the empty "Face2": socket 1 only, nothing else.
        d->HideDescription();
        auto ruby = MakeItem(*d, TLocationD::kRuby);
        EXPECT_EQ(Use(*d, "Face2", ruby), Tesmi::eUseRefused);
        EXPECT_FALSE(ruby) << "the ruby sits in the socket";
        EXPECT_TRUE(Shows(d2, "_root.Face2.red1"));
        EXPECT_FALSE(Shows(d2, "_root.Face2.red2"));
        g.Seconds(3.5f);
        EXPECT_EQ(Description(*d), "");
        EXPECT_TRUE(Shows(d2, "_root.Face2.red1")) << "no return";
        EXPECT_EQ(Carried(*d, "Ruby"), rubiesBefore);

        // A red ruby into "Face4": refused, the mask and the exit inactive until it is back.
        ruby = MakeItem(*d, TLocationD::kRuby);
        const auto face4 = Object(d2, "Face4");
        EXPECT_EQ(Use(*d, "Face4", ruby), Tesmi::eUseRefused);
        EXPECT_TRUE(Shows(d2, "_root.Face4.red1"));
        EXPECT_FALSE(face4->mActive);
        ASSERT_TRUE(Object(d2, "D2GotoD1"));
        EXPECT_FALSE(Object(d2, "D2GotoD1")->mActive);
        g.Seconds(2.2f);
        EXPECT_EQ(Description(*d), "D2_BAD_RUBY");
        EXPECT_FALSE(face4->mActive);
        g.Seconds(1.0f);
        EXPECT_TRUE(face4->mActive);
        EXPECT_TRUE(Object(d2, "D2GotoD1")->mActive);
        EXPECT_FALSE(Shows(d2, "_root.Face4.red1"));
        EXPECT_EQ(Carried(*d, "Ruby"), rubiesBefore + 1) << "the ruby came back";
        EXPECT_EQ(face4->GetHint(), "D2_FACE1_HINT2");

        // A black ruby into "Face2" over the red one: the red comes back at once.
        d->ReturnHeldItemToInventory();
        auto black = MakeItem(*d, TLocationD::kBlackRuby);
        EXPECT_EQ(Use(*d, "Face2", black), Tesmi::eUseDone);
        EXPECT_FALSE(black);
        EXPECT_TRUE(Shows(d2, "_root.Face2.black1"));
        EXPECT_FALSE(Shows(d2, "_root.Face2.red1"));
        EXPECT_EQ(Carried(*d, "Ruby"), rubiesBefore + 2);
        EXPECT_EQ(Description(*d), "D2_GOOD_RUBY");
        black = MakeItem(*d, TLocationD::kBlackRuby);
        EXPECT_EQ(Use(*d, "Face2", black), Tesmi::eUseDone);
        EXPECT_TRUE(Shows(d2, "_root.Face2.black2"));
        // A third black ruby and a red one on the full mask.
        black = MakeItem(*d, TLocationD::kBlackRuby);
        EXPECT_EQ(Use(*d, "Face2", black), Tesmi::eUseNone);
        EXPECT_TRUE(black) << "kept";
        d->HideDescription();
        g.Seconds(0.3f);
        ruby = MakeItem(*d, TLocationD::kRuby);
        EXPECT_EQ(Use(*d, "Face2", ruby), Tesmi::eUseRefused);
        EXPECT_TRUE(ruby) << "kept";
        EXPECT_EQ(Description(*d), "D2_FACE2_HINT2");
        EXPECT_FALSE(d->GetCubbyPointer(1)->IsActive());

        // The last black socket: doors open, cubbies usable from 4.5 s.
        const Tesmi::TesmiVector2 doors = ClipAt(d2, "_root.Doors");
        black = MakeItem(*d, TLocationD::kBlackRuby);
        EXPECT_EQ(Use(*d, "Face4", black), Tesmi::eUseDone);
        EXPECT_EQ(Object(d2, "Face4")->GetHint(), "D2_FACE_WORK");
        EXPECT_FALSE(Object(d2, "StonyPlate1")->mActive);
        EXPECT_FALSE(Object(d2, "StonyPlate2")->mActive);
        g.Seconds(4.3f);
        EXPECT_FALSE(Object(d2, "Cuby1")->mActive);
        g.Seconds(0.4f);
        EXPECT_TRUE(Object(d2, "Cuby1")->mActive);
        EXPECT_TRUE(Object(d2, "Cuby2")->mActive);
        EXPECT_TRUE(d->GetCubbyPointer(1)->IsActive());
        EXPECT_TRUE(d->GetCubbyPointer(2)->IsActive());
        EXPECT_NEAR(ClipAt(d2, "_root.Doors").y - doors.y, 330.0f, 2.0f);
        EXPECT_TRUE(g.SoundStarted("SOUND_D_RUBY_INTO_MASK"));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// What a player sees of a black ruby: it shows in its mask (the mask's own
// picture lay over its sockets, so a mask looked the same before and after
// "The black stone settles into the eye."). When the last one sits, the
// faces' small glows go out once and the big ones come on, and they stay so,
// also through a close and a Continue (the small glows came back for a few
// seconds after a Continue).
TEST(TLocationD, BlackRubiesShowInTheirMasksAndTheSmallGlowsStayOutAfterAContinue) {
    GameHarness game;
    game.SetDrawingOnRead();
    const auto maskBox = [](TLocationD& d, const char* face) {
        const auto button = Object(d.GetD2(), face)->GetButton();
        const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
        return TestSupport::ScreenBox{face, float(at.mX), float(at.mY), float(at.mX + button->mWidth),
                                      float(at.mY + button->mHeight)};
    };
    const auto glow = [](TLocationD& d, const std::string& name) {
        return Tesmi::FindSceneObject<Tesmi::TFaderInf>(d.GetD2().mScene, "_root." + name);
    };
    game.Run([&](GameHarness& g) {
        TLocationD* d = OpenInD2(g);
        ASSERT_NE(d, nullptr);
        d->HideDescription();
        g.Seconds(1);
        for (const char* face : {"Face4", "Face2", "Face2"}) {
            const TestSupport::ScreenBox box = maskBox(*d, face);
            const auto before = TestSupport::RegionPixels(g, box);
            auto black = MakeItem(*d, TLocationD::kBlackRuby);
            ASSERT_EQ(Use(*d, face, black), Tesmi::eUseDone) << face;
            d->HideDescription();
            g.Seconds(1);
            EXPECT_GT(TestSupport::ChangedShare(before, TestSupport::RegionPixels(g, box)), 0.02)
                << face << " looks as before its black ruby";
        }
        g.Seconds(3);
        for (int n = 1; n <= 5; ++n) {
            const auto small = glow(*d, "GlowEyes" + std::to_string(n));
            const auto big = glow(*d, "GlowEyesBig" + std::to_string(n));
            ASSERT_TRUE(small && big);
            EXPECT_FALSE(small->IsDrawn() && small->GetFade() > 0.01f) << "small glow " << n << " still shows";
            EXPECT_TRUE(big->IsDrawn() && big->GetFade() > 0.99f) << "big glow " << n;
        }
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        TLocationD* d = WaitForChapter(g);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->GetCurrentSubGame(), &d->GetD2());
        // Read each half second over the first 4 s.
        for (int i = 0; i < 8; ++i) {
            for (int n = 1; n <= 5; ++n) {
                const auto small = glow(*d, "GlowEyes" + std::to_string(n));
                const auto big = glow(*d, "GlowEyesBig" + std::to_string(n));
                ASSERT_TRUE(small && big);
                EXPECT_FALSE(small->IsDrawn() && small->GetFade() > 0.01f)
                    << "small glow " << n << " shows again " << 0.5f * float(i) << " s after the Continue";
                EXPECT_TRUE(big->IsDrawn() && big->GetFade() > 0.99f) << "big glow " << n << " after the Continue";
            }
            g.Seconds(0.5f);
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Two quick clicks push a cubby's minigame once; after leaving it, the next
// click pushes the same screen again; a lost game changes nothing, a won one
// closes the cubby and gives its wheel.
TEST(TLocationD, CubbiesPushTheirMinigameOnceAndTheSameAgainAndAWinGivesAWheel) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenInD2(g);
        ASSERT_NE(d, nullptr);
        auto& d2 = d->GetD2();
        d->mD2EnableCubbys();
        const auto cuby1 = Object(d2, "Cuby1");
        const auto cuby2 = Object(d2, "Cuby2");

        struct Cubby {
            const char* screen;
            boost::shared_ptr<Tesmi::ActiveObject> object;
            std::function<std::shared_ptr<Tesmi::Widget>()> game;
            std::function<void(bool)> win;
            int n;
        };
        const Cubby cubbies[] = {
            {"TRiddleGame", cuby1, [d] { return std::shared_ptr<Tesmi::Widget>(d->GetRiddleGame()); },
             [d](bool won) { d->mD2Game1Win(won); }, 1},
            {"TwoMatchingMinigame", cuby2, [d] { return std::shared_ptr<Tesmi::Widget>(d->GetTwoMatchingGame()); },
             [d](bool won) { d->mD2Game2Win(won); }, 2}};
        for (const Cubby& c : cubbies) {
            SCOPED_TRACE(c.screen);
            ASSERT_TRUE(c.object && c.object->mClickHandler);
            c.object->mClickHandler(*c.object);
            c.object->mClickHandler(*c.object);
            g.Seconds(2);
            const std::shared_ptr<Tesmi::Widget> first = c.game();
            ASSERT_TRUE(first);
            EXPECT_EQ(g.TopScreen(), first.get());
            g.TopScreen()->Leave();
            ASSERT_TRUE(BackOnTop(g, d)) << (g.TopScreen() ? g.TopScreen()->GetClassName() : "nothing");
            c.object->mClickHandler(*c.object);
            g.Seconds(2);
            EXPECT_EQ(c.game(), first) << "the same screen again";
            EXPECT_EQ(g.TopScreen(), first.get());
            g.TopScreen()->Leave();
            ASSERT_TRUE(BackOnTop(g, d)) << (g.TopScreen() ? g.TopScreen()->GetClassName() : "nothing");

            c.win(false);
            g.Seconds(0.5f);
            EXPECT_TRUE(c.object->mActive) << "a lost game changes nothing";
            EXPECT_TRUE(d->GetCubbyPointer(c.n)->IsActive());
            const int wheels = Carried(*d, "Wheel");
            c.win(true);
            EXPECT_FALSE(c.object->mActive);
            EXPECT_FALSE(d->GetCubbyPointer(c.n)->IsActive());
            g.Seconds(0.5f);
            EXPECT_EQ(Carried(*d, "Wheel"), wheels + 1);
            ASSERT_TRUE(d->GetCubbyHint(c.n));
            EXPECT_EQ(d->GetCubbyHint(c.n)->mCount, 0);
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const auto& log = game.ScreenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "push TRiddleGame"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "push TwoMatchingMinigame"), 2);
}

// Each observation once, also through the stony plates; the tutorial once per profile.
TEST(TLocationD, ObservationsComeOnceEachAndTheTutorialOncePerProfile) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenInD2(g, false);
        ASSERT_NE(d, nullptr);
        auto& d2 = d->GetD2();
        EXPECT_FALSE(d->IsTutorialOffered()) << "entering D2 offers nothing yet";
        d->EndHint();
        EXPECT_TRUE(d->IsTutorialOffered());
        EXPECT_EQ(Message(*d), "A_TUTORIAL_HINT_8");
        d->mShowObservableTutorial(1);
        g.Seconds(1);
        EXPECT_FALSE(d->IsMessageShown());
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted("ObservationTutorial"));
        d->mShowObservableTutorial(0);
        EXPECT_FALSE(d->IsMessageShown()) << "not again once recorded";

        struct Click {
            const char* object;
            const char* text;  // the bubble; empty: no observation
        };
        const Click clicks[] = {{"Skeleton", "D2_SKELETON_HINT"},
                                {"Skeleton", ""},
                                {"StonyPlate2", "D2_RELIEFS_HINT"},
                                {"Reliefs", ""},
                                {"StonyPlate1", ""}};
        for (const Click& c : clicks) {
            SCOPED_TRACE(c.object);
            d->HideDescription();
            g.Seconds(0.5f);
            const auto object = Object(d2, c.object);
            ASSERT_TRUE(object && object->mClickHandler);
            object->mClickHandler(*object);
            EXPECT_EQ(Description(*d), c.text);
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The observation tutorial's box lies over the framed skeleton: the player's
// one click on the skeleton closes the box, ends the tutorial and observes it.
TEST(TLocationD, OneClickOnTheFramedSkeletonClosesTheTutorialAndObservesIt) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenInD2(g, false);
        ASSERT_NE(d, nullptr);
        d->EndHint();
        ASSERT_EQ(Message(*d), "A_TUTORIAL_HINT_8");
        g.Seconds(0.5f);
        const auto skeleton = Object(d->GetD2(), "Skeleton");
        ASSERT_TRUE(skeleton && skeleton->GetButton());
        const auto button = skeleton->GetButton();
        const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
        g.ClickAt(float(at.mX) + float(button->mWidth) / 2, float(at.mY) + float(button->mHeight) / 2);
        g.Seconds(0.5f);
        EXPECT_FALSE(d->IsMessageShown());
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted("ObservationTutorial"));
        const std::string described = Description(*d);
        EXPECT_TRUE(described == "A_TUTORIAL_HINT_9" || described == "D2_SKELETON_HINT")
            << "the skeleton is observed at the same click; the bubble shows \"" << described << "\"";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
