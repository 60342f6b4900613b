// The lava chamber K2/K3: the essences burnt on the K2 altar, the wheels of
// the K3 altar turning the heads, the hitting shot, the explosion's timeline
// and the hand-over to chapter L, the observations and the machete's warnings.
#include "KFixture.h"

#include "minigames/Wheels/TMinigameWheels2D.h"
#include "animation/CirclePath.h"
#include "animation/TFaderInf.h"
#include "animation/cBezierPath.h"
#include "animation/flarnParticleSystem.h"
#include "profile/GameStatsCollector.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TParticleControler.h"
#include "shell/Cutscene.h"

#include <cmath>

#include <algorithm>
#include <functional>

using namespace LocationKTest;

namespace {

using Tesmi::eUseDone;
using Tesmi::eUseNone;
using Tesmi::eUseRefused;

// Into K2 (or K3) with the cutscene waited out and the bubbles closed.
void Enter(GameHarness& g, TLocationK& c, bool k3) {
    if (k3)
        c.mGoToK3();
    else
        c.mGoToK2();
    g.Frames(2);
    WaitOutCutscene(g);
    CloseBubbles(g, c);
}

// Whether the clip is drawn: an image clip stays visible and shows or hides
// its picture, a fader clip runs its fade or not.
bool Shown(Sub& sub, const std::string& path) {
    const auto clip = sub.mScene ? sub.mScene->FindClip(path) : nullptr;
    EXPECT_TRUE(clip) << path;
    if (!clip || !clip->IsVisible()) return false;
    if (const auto image = boost::dynamic_pointer_cast<Tesmi::TImageExRenderable>(clip->GetContent()))
        return image->IsVisible();
    if (const auto fader = boost::dynamic_pointer_cast<Tesmi::TFaderInf>(clip->GetContent()))
        return fader->IsRunning();
    return true;
}

void ExpectAt(const Tesmi::TesmiVector2& at, const Tesmi::TesmiVector2& expected, const char* what) {
    EXPECT_NEAR(at.x, expected.x, 0.5f) << what;
    EXPECT_NEAR(at.y, expected.y, 0.5f) << what;
}

long Count(const std::vector<std::string>& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

// The chapter's own text of the K2 scene.
std::string K2Text(TLocationK& c, const char* key) { return c.GetK2().mScene->GetVarString(key, ""); }

// The wheels won as their win callback does, from K3 with the minigame left.
void WinWheels(GameHarness& g, TLocationK& c) {
    Enter(g, c, true);
    Click(*c.GetK3Altar());
    g.Seconds(3);
    ASSERT_EQ(OnStack<Tesmi::TMinigameWheels2D>(g), 1);
    LeaveMinigame(g);
    c.mK3WheelsGameWon();
    g.Frames(2);
}

}  // namespace

// Before the heads turn: no item answers 2 and changes nothing; the machete
// is warned off and stays; the fire essence is used up, shows balloon 1 for
// 4 s and its text after 3 s, misses (the lava sound 1 s later) and leaves
// the way back and the fire hint as they were; the essence's glow stops 2 s
// after the burn. The missed shot follows "_root.Bezier1" in 1 s, or without
// it the arc (450, -110, 50, -500). Water, earth and air play the sound named
// for water, air and earth, start their "Up" effect (1, 2, 3) before the
// heads turn and the plain one after, each stopped 3 s later, re-arm the fire
// hint and say that nothing happened.
TEST(TLocationK, TheAltarBurnsEssencesAndTheFireMissesBeforeTheHeadsTurn) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        EndLightning(g, *c);
        Click(*c->GetEssence(0));
        g.Seconds(1);
        ASSERT_TRUE(c->IsEssenceCarried());
        Enter(g, *c, false);
        Tesmi::ActiveObject& altar = *c->GetK2Altar();

        boost::shared_ptr<Tesmi::Item> none;
        EXPECT_EQ(c->mK2Altar(none), eUseRefused);
        EXPECT_TRUE(c->IsEssenceCarried()) << "nothing changes";
        boost::shared_ptr<Tesmi::Item> machete = MakeItem(*c, TLocationK::kMachete);
        EXPECT_EQ(c->mK2AltarUse(altar, machete), eUseRefused);
        EXPECT_TRUE(machete) << "the machete stays in the hand";
        EXPECT_EQ(Described(*c), K2Text(*c, "MacheteAltarWarning"));
        CloseBubbles(g, *c);

        const bool fireHintDone = c->GetEssenceHint()->mDone;
        const auto shot = c->GetK2().mScene->FindClip("_root.Projectile1");
        ASSERT_TRUE(shot);
        const auto bezier = Tesmi::FindSceneObject<Tesmi::cBezierPath>(c->GetK2().mScene, "_root.Bezier1");
        ASSERT_TRUE(bezier);
        // Where the scene's curve ends, drawn in the scene's own place.
        Tesmi::cBezierPath curve(*bezier);
        curve.mOffset = Tesmi::TesmiVector2(0, 0);
        curve.mDuration = 1.0f;
        const Tesmi::TesmiVector2 curveEnd = curve.GetOffset(1.0f);
        const long blows = g.SoundCount("SND_MK_FIRE_BLOW");
        boost::shared_ptr<Tesmi::Item> fire = MakeItem(*c, TLocationK::kEssences[0]);
        EXPECT_EQ(c->mK2AltarUse(altar, fire), eUseRefused);
        EXPECT_FALSE(fire) << "used up";
        EXPECT_EQ(g.SoundCount("SND_MK_FIRE_BLOW"), blows + 1);
        EXPECT_TRUE(Shown(c->GetK2(), "_root.Baloon1"));
        EXPECT_TRUE(Running(c->GetK2(), "_root.FireParticle"));
        const Tesmi::TesmiVector2 start = shot->GetTranslation();
        EXPECT_EQ(start.x, c->GetProjectileStart(0).x);
        g.Seconds(0.5f);
        EXPECT_NE(shot->GetTranslation().x, start.x) << "the shot flies";
        g.Seconds(0.6f);
        EXPECT_EQ(g.SoundCount("SND_MK_FIRE_TO_LAVA"), 1) << "1 s after the burn";
        ExpectAt(shot->GetTranslation(), curveEnd, "along the curve in 1 s");
        EXPECT_TRUE(c->IsEssenceCarried()) << "before 2 s";
        g.Seconds(1.0f);
        EXPECT_FALSE(c->IsEssenceCarried()) << "2 s after the burn";
        EXPECT_FALSE(Running(c->GetK2(), "_root.FireParticle"));
        EXPECT_NE(Described(*c), "K2_FIRE_ON_ALTAR") << "before 3 s";
        g.Seconds(1.0f);
        EXPECT_EQ(Described(*c), "K2_FIRE_ON_ALTAR");
        EXPECT_EQ(c->GetEssenceHint()->mDone, fireHintDone);
        EXPECT_TRUE(c->GetK2GotoK1()->mActive) << "the way back stays";
        EXPECT_TRUE(c->GetTarget(0)->mActive);
        CloseBubbles(g, *c);
        g.Seconds(1.5f);
        EXPECT_FALSE(Shown(c->GetK2(), "_root.Baloon1")) << "4 s";

        // Without the curve the missed shot takes the arc.
        ASSERT_TRUE(c->GetK2().mScene->RemoveClip("_root.Bezier1"));
        const Tesmi::CirclePath arc = Tesmi::CirclePath::CirclePathFromAngles(450, -110, 50, -500);
        fire = MakeItem(*c, TLocationK::kEssences[0]);
        EXPECT_EQ(c->mK2AltarUse(altar, fire), eUseRefused);
        g.Seconds(arc.GetDuration() + 0.2f);
        ExpectAt(shot->GetTranslation(), c->GetProjectileStart(0) + arc.GetOffset(arc.GetDuration()), "along the arc");
        g.Wait(3);
        CloseBubbles(g, *c);
        g.Wait(2);

        struct Row {
            int essence;
            const char* sound;
            int effect;
        };
        const Row rows[] = {{1, "SND_MK_WATER_BLOW", 1}, {3, "SND_MK_AIR_BLOW", 2}, {2, "SND_MK_EARTH_BLOW", 3}};
        const auto burn = [&](const Row& row, bool headsTurned) {
            SCOPED_TRACE(std::string(row.sound) + (headsTurned ? " after the heads" : " before the heads"));
            c->GetEssenceHint()->SetCount(0);
            const long before = g.SoundCount(row.sound);
            boost::shared_ptr<Tesmi::Item> essence = MakeItem(*c, TLocationK::kEssences[row.essence]);
            EXPECT_EQ(c->mK2AltarUse(altar, essence), eUseRefused);
            EXPECT_FALSE(essence);
            EXPECT_EQ(g.SoundCount(row.sound), before + 1);
            EXPECT_FALSE(c->GetEssenceHint()->mDone) << "the fire hint comes back";
            EXPECT_EQ(c->GetEssenceHint()->mCount, 1);
            EXPECT_TRUE(Shown(c->GetK2(), "_root.Baloon1"));
            const std::string n = std::to_string(row.effect);
            const std::string effect = (headsTurned ? "_root.Effect" : "_root.EffectUp") + n;
            const std::string other = (headsTurned ? "_root.EffectUp" : "_root.Effect") + n;
            EXPECT_TRUE(Running(c->GetK2(), effect));
            EXPECT_FALSE(Running(c->GetK2(), other));
            g.Seconds(2.8f);
            EXPECT_TRUE(Running(c->GetK2(), effect)) << "before 3 s";
            g.Seconds(0.4f);
            EXPECT_FALSE(Running(c->GetK2(), effect)) << "stopped 3 s later";
            EXPECT_EQ(Described(*c), K2Text(*c, "NothingHappened"));
            CloseBubbles(g, *c);
            g.Wait(2);
        };
        for (const Row& row : rows) burn(row, false);
        c->mK3WheelsGameWon();
        g.Wait(4.5f);
        ASSERT_TRUE(c->IsHeadsRotated());
        for (const Row& row : rows) burn(row, true);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The wheels minigame is made once and pushed once for two quick clicks,
// and again as the same instance after a loss; the win turns the heads, shows
// the K3 balloon for 4 s, disables "M1" and ends hint 200, and the altar then
// opens nothing. The cat eyes follow the solved count at an exit.
TEST(TLocationK, TheWheelsTurnTheHeadsOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        Enter(g, *c, true);
        g.Seconds(1);
        // Both within the transition: the push runs at the next update, and
        // from then on the minigame on top takes the clicks.
        Click(*c->GetK3Altar());
        Click(*c->GetK3Altar());
        EXPECT_TRUE(c->IsPushPending());
        g.Seconds(3);
        EXPECT_EQ(OnStack<Tesmi::TMinigameWheels2D>(g), 1);
        const auto wheels = c->GetWheelsGame();
        ASSERT_TRUE(wheels);
        LeaveMinigame(g);
        EXPECT_EQ(OnStack<Tesmi::TMinigameWheels2D>(g), 0);
        c->mK3WheelsGameExit(0);
        for (int n = 2; n <= 4; ++n) EXPECT_FALSE(Shown(c->GetK3(), "_root.CatEyes" + std::to_string(n)));
        c->mK3WheelsGameExit(3);
        g.Frames(2);
        for (int n = 2; n <= 4; ++n) EXPECT_TRUE(Shown(c->GetK3(), "_root.CatEyes" + std::to_string(n)));
        Click(*c->GetK3Altar());
        g.Seconds(3);
        EXPECT_EQ(OnStack<Tesmi::TMinigameWheels2D>(g), 1);
        EXPECT_EQ(c->GetWheelsGame(), wheels) << "made once";
        LeaveMinigame(g);
        EXPECT_EQ(OnStack<Tesmi::TMinigameWheels2D>(g), 0) << "the second visit is left too";

        const long statues = g.SoundCount("SND_MK_STATUTE_MOVE");
        c->mK3WheelsGameWon();
        g.Frames(2);
        EXPECT_TRUE(c->IsHeadsRotated());
        EXPECT_TRUE(c->IsWheelsWon());
        EXPECT_EQ(g.SoundCount("SND_MK_STATUTE_MOVE"), statues + 1);
        EXPECT_TRUE(Shown(c->GetK3(), "_root.Baloon"));
        EXPECT_FALSE(c->GetK3MinigamePointer()->IsActive());
        EXPECT_TRUE(HintById(*c, 200)->mDone);
        g.Seconds(4.2f);
        EXPECT_FALSE(Shown(c->GetK3(), "_root.Baloon"));
        Click(*c->GetK3Altar());
        g.Seconds(3);
        EXPECT_FALSE(c->IsPushPending());
        EXPECT_EQ(OnStack<Tesmi::TMinigameWheels2D>(g), 0) << "nothing once the heads have turned";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// After the heads: the fire essence answers 1, closes the way back, takes
// the targets down and its shot ends in the explosion. From the end of that
// shot each step comes at its time, and not before it: 0.0 s the explosion,
// the target's animation and the falling snake fire; 0.1 s the bridge's
// sound; 0.8 s the bridge fades and the snake fire stops; 1.0 s the target
// down and the splash; 1.5 s balloon 2 for 4 s; 2.0 s the capture's sound;
// 6.0 s the hand-over, which pushes chapter L, removes K and reports K
// finished.
TEST(TLocationK, TheFireShotAfterTheHeadsBringsTheBridgeDownAndHandsOver) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        WinWheels(g, *c);
        Enter(g, *c, false);
        const int id = c->GetInstanceId();
        const auto stats = Tesmi::GamesBase::GetStatsCollector();
        ASSERT_TRUE(stats && stats->FindLevelInfo(id));
        const int attempts = stats->FindLevelInfo(id)->mAttempts;
        boost::shared_ptr<Tesmi::Item> fire = MakeItem(*c, TLocationK::kEssences[0]);
        EXPECT_EQ(c->mK2AltarUse(*c->GetK2Altar(), fire), eUseDone);
        EXPECT_FALSE(fire);
        EXPECT_FALSE(c->GetK2GotoK1()->mActive) << "the way back closes";
        ASSERT_TRUE(c->GetK2LocationPointer() && c->GetK2LocationPointer()->mObject);
        EXPECT_TRUE(c->GetK2LocationPointer()->mObject->mEnterHandler.empty()) << "its arrow goes";
        EXPECT_FALSE(c->GetTarget(0)->mActive);
        EXPECT_FALSE(c->GetTarget(1)->mActive);
        EXPECT_TRUE(c->IsShotHit());
        EXPECT_TRUE(c->IsCapturePending());
        EXPECT_TRUE(Shown(c->GetK2(), "_root.Target"));
        for (int i = 0; i < 200 && Shown(c->GetK2(), "_root.Target"); ++i) g.Frames(1);
        ASSERT_FALSE(Shown(c->GetK2(), "_root.Target")) << "the shot hits";

        Sub& k2 = c->GetK2();
        Sub& k3 = c->GetK3();
        const auto log = [&g](const std::string& entry) { return Count(g.ScreenLog(), entry); };
        struct Step {
            float at;
            const char* what;
            std::function<bool()> done;
        };
        const Step steps[] = {
            {0.0f, "explosion, target animation, snake fire",
             [&] {
                 return Running(k2, "_root.Explosion") && !Shown(k2, "_root.Target") && !Shown(k3, "_root.Target") &&
                        Shown(k2, "_root.TargetAnim") && Shown(k3, "_root.TargetAnim") && Running(k2, "_root.SnakeFire");
             }},
            {0.1f, "bridge sound", [&] { return g.SoundCount("SND_MK_BRIDGE_CRUSH") == 1; }},
            {0.8f, "bridge fades, snake fire stops",
             [&] { return Shown(k2, "_root.Bridge") && Shown(k3, "_root.Bridge") && !Running(k2, "_root.SnakeFire"); }},
            {1.0f, "target down, splash",
             [&] {
                 return !Shown(k2, "_root.TargetAnim") && !Shown(k3, "_root.TargetAnim") && Shown(k2, "_root.TargetDown") &&
                        Shown(k3, "_root.TargetDown") && Running(k2, "_root.Splash") && Running(k3, "_root.Splash");
             }},
            {1.5f, "balloon 2", [&] { return Shown(k2, "_root.Baloon2"); }},
            {2.0f, "capture sound", [&] { return g.SoundCount("SND_MK_CAPTURED") == 1; }},
            {5.5f, "balloon 2 gone", [&] { return !Shown(k2, "_root.Baloon2"); }},
            // The chapter is gone from here on: only the log is read.
            {6.0f, "hand-over", [&] { return log("push TLocationL") == 1 && log("remove TLocationK") == 1; }},
        };
        // Frames counted from the explosion's, so the times do not drift.
        int frames = 0;
        const auto to = [&](float seconds) {
            const int target = static_cast<int>(std::ceil(seconds * 1000.0f / GameHarness::kFrameMs));
            if (target > frames) g.Frames(target - frames);
            frames = std::max(frames, target);
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.at > 0) {
                to(step.at - 0.05f);
                EXPECT_FALSE(step.done()) << "before " << step.at << " s";
            }
            to(step.at + 0.05f);
            EXPECT_TRUE(step.done()) << "at " << step.at << " s";
        }
        g.Seconds(1);
        EXPECT_EQ(log("push TLocationL"), 1) << "one hand-over";
        EXPECT_EQ(log("remove TLocationK"), 1);
        const auto& screens = g.ScreenLog();
        const auto pushed = std::find(screens.begin(), screens.end(), "push TLocationL");
        EXPECT_LT(pushed - screens.begin(),
                  std::find(screens.begin(), screens.end(), "remove TLocationK") - screens.begin());
        EXPECT_EQ(Chapter(g), nullptr);
        const auto record = stats->FindLevelInfo(id);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->mAttempts, attempts + 1) << "finished once";
        EXPECT_FALSE(record->mFailed);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Without "_root.Projectile2" nothing flies and no shot is heard: a miss
// leaves the other shot where it stands, and a hit goes on to the explosion
// at once, so the chapter still hands over to chapter L; asked for twice,
// the hand-over runs once.
TEST(TLocationK, WithoutAShotClipAMissStopsAndAHitExplodesAtOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        Enter(g, *c, false);
        ASSERT_TRUE(c->GetK2().mScene->RemoveClip("_root.Projectile2"));
        const auto shot = c->GetK2().mScene->FindClip("_root.Projectile1");
        ASSERT_TRUE(shot);
        const Tesmi::TesmiVector2 at = shot->GetTranslation();
        boost::shared_ptr<Tesmi::Item> fire = MakeItem(*c, TLocationK::kEssences[0]);
        EXPECT_EQ(c->mK2AltarUse(*c->GetK2Altar(), fire), eUseRefused);
        g.Wait(1.5f);
        EXPECT_EQ(g.SoundCount("SND_MK_FIRE_BLOW"), 0);
        EXPECT_EQ(g.SoundCount("SND_MK_FIRE_TO_LAVA"), 0);
        ExpectAt(shot->GetTranslation(), at, "the miss moves nothing");
        EXPECT_TRUE(c->GetTarget(0)->mActive);
        g.Wait(3);
        CloseBubbles(g, *c);

        c->mK3WheelsGameWon();
        fire = MakeItem(*c, TLocationK::kEssences[0]);
        EXPECT_EQ(c->mK2AltarUse(*c->GetK2Altar(), fire), eUseDone);
        EXPECT_FALSE(Shown(c->GetK2(), "_root.Target")) << "the explosion at once";
        EXPECT_TRUE(Shown(c->GetK2(), "_root.TargetAnim"));
        EXPECT_TRUE(c->IsCapturePending());
        EXPECT_EQ(g.SoundCount("SND_MK_FIRE_BLOW"), 0);
        // Asked for before its time, and again: one hand-over, the timed one
        // going with the chapter.
        c->mK2FinishScene();
        EXPECT_TRUE(c->IsHandOverStarted());
        c->mK2FinishScene();
        for (int i = 0; i < 150 && Count(g.ScreenLog(), "push TLocationL") == 0; ++i) g.LongFrame();
        g.Wait(1);
        EXPECT_EQ(Count(g.ScreenLog(), "push TLocationL"), 1);
        EXPECT_EQ(Chapter(g), nullptr);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The target and the heads share one observation and one note, the gate has
// its own; later clicks only describe (the gate says nothing more).
TEST(TLocationK, TheChambersObservationsRevealOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        Enter(g, *c, false);
        const auto notes = [&] { return g.App().GetNotebookInfo()->GetNotes().size(); };
        const std::size_t before = notes();
        Click(*Object(c->GetK2(), "K2Target"));
        EXPECT_TRUE(c->IsK2ObservationSeen());
        EXPECT_EQ(notes(), before + 1);
        CloseBubbles(g, *c);
        Click(*Object(c->GetK2(), "K2BigHead"));
        g.Frames(2);
        EXPECT_EQ(Described(*c), K2Text(*c, "Observation1"));
        EXPECT_EQ(notes(), before + 1) << "the heads share the target's note";
        CloseBubbles(g, *c);
        Click(*Object(c->GetK2(), "K2Gate"));
        EXPECT_TRUE(c->IsK2GateObserved());
        EXPECT_EQ(notes(), before + 2);
        CloseBubbles(g, *c);
        Click(*Object(c->GetK2(), "K2Gate"));
        g.Frames(2);
        EXPECT_EQ(notes(), before + 2);
        EXPECT_EQ(Described(*c), "");
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The handlers of K2 and K3 that only refuse the machete: 2 with their text,
// 0 for any other item.
TEST(TLocationK, TheChambersRefuseTheMachete) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        Enter(g, *c, true);
        using Use = Tesmi::eUseResult (TLocationK::*)(Tesmi::ActiveObject&, boost::shared_ptr<Tesmi::Item>&);
        struct Row {
            const char* object;
            Use handler;
            const char* key;
        };
        const Row rows[] = {
            {"K3Altar", &TLocationK::mK3AltarUse, "MacheteAltarWarning"},
            {"K3Target", &TLocationK::mK23TargetUse, "MacheteTargetWarning"},
            {"K3BigHead2", &TLocationK::mK23BigHeadUse, "MacheteBigheadWarning"},
            {"K3HeadB", &TLocationK::mK23HeadDecoUse, "MacheteHeadsWarning"},
        };
        boost::shared_ptr<Tesmi::Item> machete = MakeItem(*c, TLocationK::kMachete);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.object);
            const auto object = Object(c->GetK3(), row.object);
            ASSERT_TRUE(object);
            EXPECT_EQ(((*c).*row.handler)(*object, machete), eUseRefused);
            EXPECT_EQ(Described(*c), c->GetK3().mScene->GetVarString(row.key, ""));
            EXPECT_NE(Described(*c), "");
            CloseBubbles(g, *c);
            boost::shared_ptr<Tesmi::Item> essence = MakeItem(*c, TLocationK::kEssences[1]);
            EXPECT_EQ(((*c).*row.handler)(*object, essence), eUseNone);
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
