// Chapter F's hall in the real program, continued from a profile seeded
// there: the set-up, the masks' pattern moving the stairs, the lockers and
// their minigames, and the pattern hints.
#include "HallFixture.h"
#include "animation/TFaderInf.h"

#include "chapters/LocationF/LocationFRules.h"
#include "chapters/LocationF/PatternHint.h"
#include "game/Inventory.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "platform/WinKeys.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TParticleControler.h"
#include "shell/TMenuWidget.h"

#include <cmath>
#include <cwctype>
#include <set>

using namespace HallTest;
namespace Rules = Tesmi::LocationFRules;

namespace {

// The hint effects (unnamed clips of "_root" holding a particle) of the hall's scene.
std::set<const Tesmi::Clip*> HintEffects(TLocationF& f) {
    std::set<const Tesmi::Clip*> effects;
    const auto root = f.GetF1().mScene ? f.GetF1().mScene->FindClip("_root") : nullptr;
    for (int i = 0; root && i < root->GetChildCount(); ++i) {
        const auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(root->GetChild(i));
        if (clip && clip->GetName().empty() &&
            boost::dynamic_pointer_cast<Tesmi::TParticleControler>(clip->GetContent()))
            effects.insert(clip.get());
    }
    return effects;
}

// Whether `show` puts a new hint effect within 40 px of the point.
bool ShowsEffectNear(TLocationF& f, const Tesmi::TesmiVector2& at, const std::function<void()>& show) {
    const std::set<const Tesmi::Clip*> before = HintEffects(f);
    show();
    for (const Tesmi::Clip* effect : HintEffects(f)) {
        if (before.count(effect)) continue;
        const Tesmi::TesmiVector2 e = effect->GetTranslationAbsolute();
        if (std::hypot(e.x - at.x, e.y - at.y) < 40) return true;
    }
    return false;
}

bool AnyFlashPlaying(TLocationF& f) {
    for (int n = 1; n <= 3; ++n) {
        const auto flash =
            Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(f.GetF1().mScene, "_root.MaskFlash" + std::to_string(n));
        if (flash && flash->IsPlaying()) return true;
    }
    return false;
}

// Whether a flash plays within the time, sampled frame by frame.
bool FlashWithin(GameHarness& g, TLocationF& f, float seconds) {
    for (float t = 0; t < seconds; t += GameHarness::kFrameMs / 1000.0f) {
        if (AnyFlashPlaying(f)) return true;
        g.Frames(1);
    }
    return false;
}

// The minigame on top left by the HUD's exit button, as a player gives up;
// false (and a failed test) when the hall does not come back on top.
bool LeaveMinigame(GameHarness& g, TLocationF& f) {
    // The exit button takes clicks once the minigame has set up.
    g.Seconds(2);
    g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
    for (int i = 0; i < 600 && g.TopScreen() != &f; ++i) g.Frames(1);
    EXPECT_EQ(g.TopScreen(), &f) << "the hall is not back on top";
    return g.TopScreen() == &f;
}

// Waits until the screen is on top.
bool WaitForTop(GameHarness& g, const Tesmi::GamesBase* screen) {
    for (int i = 0; i < 600 && g.TopScreen() != screen; ++i) g.Frames(1);
    EXPECT_EQ(g.TopScreen(), screen);
    return g.TopScreen() == screen;
}

void OilTheRustyMask(TLocationF& f) { ASSERT_EQ(Use(f, "F1MaskHook3", TLocationF::kOil), Tesmi::eUseDone); }

}  // namespace

TEST(TLocationF, SetUpLeavesTheHallAtRestAndItsDestructionClearsTheBowlCursor) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        for (bool flag : f->GetFlags()) EXPECT_FALSE(flag);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(f->GetMaskState(k), 0);
            ASSERT_TRUE(f->GetStairsB(k));
            EXPECT_FALSE(f->GetStairsB(k)->mActive);
            EXPECT_EQ(f->GetHookPos(k).x, ClipAt(*f, "_root.F1MaskHook" + std::to_string(k + 1)).x);
        }
        EXPECT_EQ(f->GetPattern(), 0);
        ASSERT_TRUE(f->GetChest());
        EXPECT_FALSE(f->GetChest()->mActive);
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(f->GetGold(i)) << i;
            EXPECT_EQ(f->GetGold(i)->mColor.mAlpha, 96);
            EXPECT_FALSE(f->GetGold(i)->mPickable);
            EXPECT_FALSE(f->GetGold(i)->mGlimmering);
        }
        // The hints in the order the hint button serves them.
        const int ids[] = {1, 5, 10, 30, 50, 60, 70, 80, 90, 95, 100, 110, 120, 130, 140, 150, 155, 156, 157, 158,
                           160, 170};
        ASSERT_EQ(f->GetHintCount(), TLocationF::kHintCount);
        for (int i = 0; i < TLocationF::kHintCount; ++i) EXPECT_EQ(f->GetHint(i)->mId, ids[i]) << i;
        ASSERT_TRUE(g.Hud());
        g.Seconds(1);
        const auto web = Object(*f, "F1Web");
        ASSERT_TRUE(web);
        EXPECT_TRUE(ShowsEffectNear(*f, web->GetTranslationAbsolute(), [&] { EXPECT_TRUE(f->ShowHint()); }))
            << "the first hint is the machete on the web";

        // The bowl cursor during the search, the arrow while the HUD's menu is open.
        ASSERT_NE(f->GetBowlCursor(), nullptr);
        EXPECT_EQ(g.App().GetCursorImage(TLocationF::kBowlCursor), f->GetBowlCursor());
        f->SetGoldSearch(true);
        g.Frames(2);
        EXPECT_EQ(g.App().GetCursorType(), TLocationF::kBowlCursor);
        g.Hud()->ShowInGameMenu(true);
        g.Frames(2);
        EXPECT_EQ(g.App().GetCursorType(), Tesmi::CURSOR_POINTER);
        g.Hud()->ShowInGameMenu(false);
        g.Frames(2);
        EXPECT_EQ(g.App().GetCursorType(), TLocationF::kBowlCursor);
        // The arrow over a HUD button, the bowl again off it.
        const std::shared_ptr<Tesmi::ButtonEx> hint = g.Hud()->GetHintButton();
        ASSERT_TRUE(hint);
        g.MoveMouse(hint->mX + hint->mWidth / 2.0f, hint->mY + hint->mHeight / 2.0f);
        g.Frames(2);
        EXPECT_TRUE(g.Hud()->IsPointerOverButton());
        EXPECT_EQ(g.App().GetCursorType(), Tesmi::CURSOR_POINTER);
        g.MoveMouse(hint->mX + hint->mWidth / 2.0f, hint->mY - 200.0f);
        g.Frames(2);
        EXPECT_EQ(g.App().GetCursorType(), TLocationF::kBowlCursor);
        f->SetGoldSearch(false);

        // Flashes come while the hall is current, wait while it is not, and come again after a retry.
        EXPECT_TRUE(FlashWithin(g, *f, 6)) << "a flash within 1 to 5 s";
        f->SetCurrentSubGame(nullptr);
        g.Seconds(6);
        f->SetCurrentSubGame(&f->GetF1());
        EXPECT_TRUE(FlashWithin(g, *f, 5.5f)) << "the 5 s retry flashes again";

        g.ExitToMainMenu();
        for (int i = 0; i < 600 && TestSupport::ChapterF(g); ++i) g.Frames(1);
        EXPECT_EQ(TestSupport::ChapterF(g), nullptr);
        EXPECT_EQ(g.App().GetCursorImage(TLocationF::kBowlCursor), nullptr);
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Each of the eight patterns reached by one click from a neighbour: the
// stairs that move, by how far, with their sounds; the chest once; mask 3
// rusty before the oil; a click during a turn ignored; the locker hot spots
// following stairs 1 and 3; the silver key pickable only with stairs 1 out.
// The chest half hidden under the stairs is a thing in the hall, not a
// glow: it stands at full strength and still until the masks reveal it,
// then slides and fades once to leave its place to the chest proper.
TEST(TLocationF, TheHiddenChestStandsStillUntilItIsRevealed) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        const auto chest = Tesmi::FindSceneObject<Tesmi::TFaderInf>(f->GetF1().mScene, "_root.Chest1");
        ASSERT_TRUE(chest);
        const float at = chest->GetTime();
        g.Seconds(3);
        EXPECT_TRUE(chest->IsDrawn());
        EXPECT_FALSE(chest->IsRunning()) << "it pulses";
        EXPECT_EQ(chest->GetTime(), at);
    });
}

// The chest proper and the open chest are things in the hall, not glows:
// the reveal brings the chest in once and it holds at full strength; the
// silver key lets the open chest in over it once, and it holds.
TEST(TLocationF, TheRevealedAndTheOpenChestStandStill) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        const auto shut = Tesmi::FindSceneObject<Tesmi::TFaderInf>(f->GetF1().mScene, "_root.Chest2");
        const auto open = Tesmi::FindSceneObject<Tesmi::TFaderInf>(f->GetF1().mScene, "_root.Chest3");
        ASSERT_TRUE(shut && open);
        // Drawn and still, read at three times a second apart.
        const auto holds = [&](const Tesmi::TFaderInf& fader, float fade, const char* what) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(fader.IsDrawn()) << what;
                EXPECT_FALSE(fader.IsRunning()) << what << " pulses";
                EXPECT_NEAR(fader.GetFade(), fade, 0.01f) << what;
                g.Seconds(1);
            }
        };
        EXPECT_FALSE(shut->IsDrawn() || open->IsDrawn()) << "hidden under the stairs";
        f->RevealChest();
        g.Seconds(4);
        holds(*shut, 1, "the revealed chest");
        EXPECT_FALSE(open->IsDrawn());
        EXPECT_EQ(Use(*f, "F1Chest", TLocationF::kSilverKey), Tesmi::eUseDone);
        g.Seconds(3);
        holds(*open, 1, "the open chest");
    });
}

// The chest's words name the key it gives as the bar names it (they spoke
// of "A golden key" that the bar calls "Small key"), with the bowl taken
// before or not; the big key's refusal names the big key.
TEST(TLocationF, TheChestsWordsNameItsKeyAsTheBarDoes) {
    for (const bool bowlFirst : {true, false}) {
        SCOPED_TRACE(bowlFirst ? "the bowl taken first" : "the bowl left");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationF* f = OpenHall(g);
            ASSERT_NE(f, nullptr);
            if (bowlFirst) {
                PickBowl(g);
                PutBack(g);
            }
            f->RevealChest();
            g.Seconds(4);
            ASSERT_EQ(Use(*f, "F1Chest", TLocationF::kSilverKey), Tesmi::eUseDone);
            ASSERT_TRUE(f->GetGoldKeyA());
            std::wstring bar = g.App().GetText(f->GetGoldKeyA()->mContext);
            ASSERT_FALSE(bar.empty());
            for (wchar_t& c : bar) c = static_cast<wchar_t>(std::towlower(c));
            const std::wstring said = g.App().GetText(Description(*f));
            EXPECT_NE(said.find(bar), std::wstring::npos) << "the chest's words do not name the \"" << std::string(bar.begin(), bar.end()) << "\"";
            EXPECT_EQ(said.find(L"golden key"), std::wstring::npos);
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

TEST(TLocationF, MasksSetThePatternThatMovesTheStairs) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        ClickOn(*f, "F1MaskHook3");
        EXPECT_EQ(Sounds(g, "SND_MF_RUSTY_MASK"), 1);
        EXPECT_EQ(Sounds(g, "SND_MF_MASK_ROTATE"), 0);
        EXPECT_EQ(f->GetMaskState(2), 0) << "mask 3 is rusty";
        OilTheRustyMask(*f);

        struct Step {
            int mask;     // 1 to 3
            int pattern;  // after the click
        };
        // Every pattern, each from a neighbour one mask away: 0 4 6 7 3 2 0 1 5.
        const Step steps[] = {{1, 4}, {2, 6}, {3, 7}, {1, 3}, {3, 2}, {2, 0}, {3, 1}, {1, 5}};
        int previous = 0;
        bool sevenSeen = false;
        for (const Step& step : steps) {
            SCOPED_TRACE("pattern " + std::to_string(step.pattern));
            Tesmi::TesmiVector2 before[3];
            for (int k = 0; k < 3; ++k) before[k] = ClipAt(*f, "_root.Stairs" + std::to_string(k + 1));
            const long moves = Sounds(g, "SND_MF_STAIRS_MOVE");
            ClickOn(*f, "F1MaskHook" + std::to_string(step.mask));
            EXPECT_TRUE(f->IsMaskRotating(step.mask - 1));
            // A second click during the turn changes nothing.
            ClickOn(*f, "F1MaskHook" + std::to_string(step.mask));
            EXPECT_EQ(f->GetPattern(), step.pattern);
            g.Seconds(2.2f);
            EXPECT_FALSE(f->IsMaskRotating(step.mask - 1));
            int moved = 0;
            for (int k = 0; k < 3; ++k) {
                const bool was = Rules::kStairsOut[previous][k], now = Rules::kStairsOut[step.pattern][k];
                EXPECT_EQ(f->IsStairsOut(k), now) << "stairs " << k + 1;
                EXPECT_EQ(f->GetStairsB(k)->mActive, now) << "stairs " << k + 1;
                const float dx = ClipAt(*f, "_root.Stairs" + std::to_string(k + 1)).x - before[k].x;
                const float expected = was == now ? 0 : (now ? 2 : -2) * Rules::kStairsSpeed[k];
                EXPECT_NEAR(dx, expected, 1.5f) << "stairs " << k + 1;
                moved += was != now;
            }
            EXPECT_EQ(Sounds(g, "SND_MF_STAIRS_MOVE") - moves, moved);
            EXPECT_EQ(f->GetLockerPointer(0)->IsActive(), f->IsStairsOut(0));
            EXPECT_EQ(f->GetLockerPointer(1)->IsActive(), f->IsStairsOut(2));
            sevenSeen = sevenSeen || step.pattern == 7;
            EXPECT_EQ(f->IsChestRevealed(), sevenSeen);
            previous = step.pattern;
        }
        EXPECT_EQ(Sounds(g, "SND_MF_CHEST_SLIDE"), 1) << "patterns 7 and 2 slide the chest once";
        EXPECT_TRUE(f->GetChest()->mActive);

        // Locker 1 won while stairs 1 is back (pattern 5): the key waits for the stairs.
        f->mF1MatchingWin(0);
        g.Seconds(0.3f);
        ASSERT_TRUE(f->GetSilverKey());
        EXPECT_FALSE(f->GetSilverKey()->mPickable);
        EXPECT_FALSE(f->GetLockerPointer(0)->IsActive());
        ClickOn(*f, "F1MaskHook1");  // pattern 1: stairs 1 out
        g.Seconds(2.2f);
        EXPECT_TRUE(f->GetSilverKey()->mPickable);
        EXPECT_FALSE(f->GetLockerPointer(0)->IsActive()) << "a won locker's hot spot stays off";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The lockers: out of reach, their minigame made once and pushed once per
// click, again after a loss; a win's prize, hint count and HUD; the oil
// refused on the free masks; one water loop when the minigame closes.
TEST(TLocationF, LockersOpenTheirMinigamesOnceAndGiveTheirPrizes) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        ClickOn(*f, "F1Locker2");
        EXPECT_EQ(Description(*f), SceneText(*f, "TooHighHint"));
        EXPECT_FALSE(f->GetLockerGame(1));
        EXPECT_EQ(Use(*f, "F1MaskHook1", TLocationF::kOil), Tesmi::eUseRefused);
        EXPECT_EQ(Description(*f), SceneText(*f, "OilMaskWarning"));
        EXPECT_EQ(Use(*f, "F1MaskHook2", TLocationF::kOil), Tesmi::eUseRefused);
        EXPECT_EQ(Use(*f, "F1MaskHook1", TLocationF::kMachete), Tesmi::eUseRefused);

        ClickOn(*f, "F1MaskHook1");  // pattern 4: stairs 3 out
        g.Seconds(2.2f);
        // Two clicks within the transition: one push.
        ClickOn(*f, "F1Locker2");
        ClickOn(*f, "F1Locker2");
        const std::shared_ptr<Tesmi::GamesBase> riddle = f->GetLockerGame(1);
        ASSERT_TRUE(std::dynamic_pointer_cast<Tesmi::TRiddleGame>(riddle));
        ASSERT_TRUE(WaitForTop(g, riddle.get()));
        long pushes = 0;
        for (const std::string& line : g.ScreenLog()) pushes += line == "push TRiddleGame";
        EXPECT_EQ(pushes, 1);
        EXPECT_EQ(WaterLoops(g, *f), 0) << "the water stops while the minigame is on top";

        // Left unsolved: back in the hall, the bar hidden while the HUD changes to mode 0, one water loop.
        ASSERT_TRUE(LeaveMinigame(g, *f));
        EXPECT_FALSE(f->GetInventory()->mActive);
        g.Seconds(3);
        EXPECT_EQ(g.Hud()->GetMode(), 0);
        EXPECT_TRUE(f->GetInventory()->mActive);
        EXPECT_EQ(WaterLoops(g, *f), 1);
        ClickOn(*f, "F1Locker2");
        EXPECT_EQ(f->GetLockerGame(1), riddle) << "made once";
        ASSERT_TRUE(WaitForTop(g, riddle.get())) << "pushed again";
        ASSERT_TRUE(LeaveMinigame(g, *f));

        // A win: the door opens and the oil comes 2 s later into the bar.
        f->mF1MatchingWin(1);
        f->mF1MatchingWin(1);
        EXPECT_TRUE(f->IsLockerWon(1));
        EXPECT_FALSE(f->GetLocker(1)->mActive);
        g.Seconds(1.9f);
        EXPECT_EQ(f->GetLockerHint(1)->mCount, 99999);
        g.Seconds(0.3f);
        EXPECT_EQ(f->GetLockerHint(1)->mCount, 0);
        int oil = 0;
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : f->GetInventory()->GetGroup(stack).mItems) oil += item && item->GetName() == "Oil";
        for (const auto& flying : f->GetInventory()->GetFloating()) oil += flying.mItem && flying.mItem->GetName() == "Oil";
        EXPECT_EQ(oil, 1) << "a second win changes nothing";
        EXPECT_FALSE(f->GetLockerPointer(1)->IsActive());

        // Locker 1: the pairs board, its key 0.1 s after the win.
        OilTheRustyMask(*f);
        for (int mask : {1, 3}) {
            g.Seconds(0.1f);
            ClickOn(*f, "F1MaskHook" + std::to_string(mask));  // 4 -> 0 -> 1
            g.Seconds(2.2f);
        }
        ClickOn(*f, "F1Locker1");
        ASSERT_TRUE(std::dynamic_pointer_cast<Tesmi::TwoMatchingMinigame>(f->GetLockerGame(0)));
        ASSERT_TRUE(WaitForTop(g, f->GetLockerGame(0).get()));
        ASSERT_TRUE(LeaveMinigame(g, *f));
        f->mF1MatchingWin(0);
        g.Frames(3);
        EXPECT_FALSE(f->GetSilverKey());
        g.Seconds(0.2f);
        ASSERT_TRUE(f->GetSilverKey());
        EXPECT_TRUE(f->GetSilverKey()->mPickable);
        EXPECT_EQ(f->GetLockerHint(0)->mCount, 0);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationF, PatternHintsFollowTheMasksAndSurviveASave) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        const auto& hint5 = f->GetPatternHint(0);  // target 4, while hint 1 is done and 30 is not
        ASSERT_TRUE(hint5);
        EXPECT_EQ(hint5->mKind, 4);
        ClickOn(*f, "F1MaskHook1");
        g.Seconds(2.2f);
        EXPECT_FALSE(hint5->mDone) << "the condition is unmet before the web is cut";
        EXPECT_EQ(hint5->mCount, 1);
        ASSERT_EQ(Use(*f, "F1Web", TLocationF::kMachete), Tesmi::eUseDone);
        f->NotifyHintsUse("Machete", *Object(*f, "F1Web"));
        ClickOn(*f, "F1MaskHook1");  // pattern 0
        g.Seconds(2.2f);
        EXPECT_FALSE(hint5->mDone);
        ClickOn(*f, "F1MaskHook2");  // pattern 2
        g.Seconds(2.2f);
        // Target 4 from pattern 2: the hook of mask 1, the highest differing one.
        EXPECT_TRUE(ShowsEffectNear(*f, f->GetHookPos(0), [&] { EXPECT_TRUE(hint5->Show()); }));
        ClickOn(*f, "F1MaskHook2");  // pattern 0
        g.Seconds(2.2f);
        ClickOn(*f, "F1MaskHook1");  // pattern 4: done
        g.Seconds(2.2f);
        EXPECT_TRUE(hint5->mDone);
        EXPECT_EQ(hint5->mCount, 0);
        EXPECT_FALSE(hint5->Show());
        // No pick, click or use counts a pattern hint.
        f->NotifyHintsClick(*Object(*f, "F1MaskHook1"));
        f->NotifyHintsUse("Oil", *Object(*f, "F1MaskHook3"));
        EXPECT_EQ(hint5->mCount, 0);
        ClickOn(*f, "F1MaskHook1");  // pattern 0: undone again
        g.Seconds(2.2f);
        EXPECT_FALSE(hint5->mDone);
        EXPECT_EQ(hint5->mCount, 1);

        // With the golds found, the closing hints: pattern 3 makes 157 done,
        // pattern 5 undoes all four and the next one served is 155 at hook 3.
        OilTheRustyMask(*f);
        for (int i = 0; i < f->GetHintCount(); ++i)
            if (f->GetHint(i)->mId >= 100 && f->GetHint(i)->mId <= 150) f->GetHint(i)->SetDone(true);
        for (int mask : {2, 3}) {  // pattern 2, then 3
            ClickOn(*f, "F1MaskHook" + std::to_string(mask));
            g.Seconds(2.2f);
        }
        ASSERT_EQ(f->GetPattern(), 3);
        for (int i = 3; i < 7; ++i) EXPECT_EQ(f->GetPatternHint(i)->mDone, i == 5) << f->GetPatternHint(i)->mId;
        for (int mask : {2, 1}) {  // pattern 1, then 5
            ClickOn(*f, "F1MaskHook" + std::to_string(mask));
            g.Seconds(2.2f);
        }
        ASSERT_EQ(f->GetPattern(), 5);
        for (int i = 3; i < 7; ++i) EXPECT_FALSE(f->GetPatternHint(i)->mDone) << f->GetPatternHint(i)->mId;
        EXPECT_TRUE(ShowsEffectNear(*f, f->GetHookPos(2), [&] { EXPECT_TRUE(f->GetPatternHint(3)->Show()); }));
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    // Read back, the hint list and the hall hold one object per pattern hint.
    game.Run([&](GameHarness& g) {
        TLocationF* f = ContinueHall(g);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetPattern(), 5);
        for (int n = 0; n < 7; ++n) {
            const auto& hint = f->GetPatternHint(n);
            ASSERT_TRUE(hint) << n;
            bool listed = false;
            for (int i = 0; i < f->GetHintCount(); ++i) listed = listed || f->GetHint(i).get() == hint.get();
            EXPECT_TRUE(listed) << hint->mId;
            EXPECT_EQ(hint->GetOwner().get(), f);
        }
        EXPECT_EQ(f->GetPatternHint(0)->mTargetPattern, 4);
        EXPECT_EQ(f->GetPatternHint(6)->mTargetPattern, 1);
        EXPECT_EQ(WaterLoops(g, *f), 1) << "the read does not start a second loop";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
