/*
 * Runs a screen's commands on clips named by string paths and checks both the answer and the
 * effect on the image, fader or particle system inside. The fixture gives the screen one empty
 * scene; tests hang clips under its root, reach them as "_root." plus the name, and keep their own
 * pointers to the contents to inspect them afterwards. Where a command comes in two forms, the A
 * form works on the screen's current scene and the B form on a scene passed in. A second fixture
 * adds a particle resource, so that the screen can create systems itself, at once or after a
 * delay.
 */
#include <functional>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "animation/ParticleTestSupport.h"
#include "animation/TFaderInf.h"
#include "animation/TFlarnParticleSystemInfo.h"
#include "animation/flarnParticleSystem.h"
#include "game/GameScreenFixture.h"
#include "scene/Scene.h"
#include "scenegraph/Binder.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/TFrameRenderable.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TParticleControler.h"
#include "scenegraph/TRectRenderable.h"
#include "support/SceneSupport.h"
#include "support/TestSupport.h"

namespace {

using Tesmi::Clip;
using Tesmi::Scene;
using Tesmi::TFaderInf;
using Tesmi::TParticleControler;
using SystemPtr = TParticleControler::SystemPtr;

// A screen whose current scene holds a clip "_root.thing" with the content
// a test puts there.
class SceneCommands : public GameTest::GameScreenTest {
protected:
    // The name becomes the last part of the path, so a test that adds several clips must give them
    // different names. Content may be null, which makes an empty clip. The check inside is an
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    boost::shared_ptr<Clip> Put(const boost::shared_ptr<Tesmi::TClipContent>& content, const std::string& name = "thing")
    {
        const boost::shared_ptr<Clip> clip = scene->GetRoot()->AddNewChild(content, name);
        EXPECT_TRUE(clip);
        return clip;
    }
    // The fader's saved fields, to see whether a command changed any of them.
    static std::string State(const TFaderInf& fader)
    {
        return SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << fader; }, true);
    }

    // Must stay declared before the screen: members are initialised in declaration order and the
    // screen's initialiser reads this pointer. Destruction runs the other way round, so the screen
    // goes while this pointer still holds the scene.
    boost::shared_ptr<Scene> scene = TestSupport::MakeEmptyScene();
    std::unique_ptr<GameTest::LogScreen> screen = [this] {
        auto made = MakeScreen();
        made->SetScene(scene.get());
        return made;
    }();
};

TEST_F(SceneCommands, EnableActsOnWhatTheClipHolds)
{
    // One kind of content: how to build it, and how to tell that the clip together with its
    // content is switched on.
    struct Case {
        const char* label;
        std::function<boost::shared_ptr<Tesmi::TClipContent>()> make;
        std::function<bool(Clip&)> shown;
    };
    const auto content = [](Clip& clip) { return clip.GetContent(); };
    // What counts as on depends on the content: an image or frame is visible, a fader runs, a
    // particle system is not paused. The last two cases and the controller without a system have
    // nothing more to ask, so the clip's own visibility decides.
    const Case cases[] = {
        {"image", [] { return boost::make_shared<Tesmi::TImageExRenderable>(); },
         [&](Clip& c) { return c.IsVisible() && boost::dynamic_pointer_cast<Tesmi::TImageExRenderable>(content(c))->IsVisible(); }},
        {"fader", [] { return boost::make_shared<TFaderInf>(); },
         [&](Clip& c) { return c.IsVisible() && boost::dynamic_pointer_cast<TFaderInf>(content(c))->IsRunning(); }},
        {"particle controller", [] { return boost::make_shared<TParticleControler>(boost::make_shared<FLARN::flarnParticleSystem>(), false); },
         [&](Clip& c) { return c.IsVisible() && !boost::dynamic_pointer_cast<TParticleControler>(content(c))->GetSystem()->IsPaused(); }},
        {"particle controller without a system", [] { return boost::make_shared<TParticleControler>(SystemPtr(), false); },
         [](Clip& c) { return c.IsVisible(); }},
        {"frame", [] { return boost::make_shared<Tesmi::TFrameRenderable>(); },
         [&](Clip& c) { return c.IsVisible() && boost::dynamic_pointer_cast<Tesmi::TFrameRenderable>(content(c))->IsVisible(); }},
        {"other content", [] { return boost::make_shared<Tesmi::TRectRenderable>(10.0f, 10.0f); },
         [](Clip& c) { return c.IsVisible(); }},
        {"no content", [] { return boost::shared_ptr<Tesmi::TClipContent>(); }, [](Clip& c) { return c.IsVisible(); }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clips of earlier cases stay in the scene, so a running number keeps the paths apart,
        // from "thing0" to "thing6".
        const std::string name = "thing" + std::to_string(index++);
        const boost::shared_ptr<Clip> clip = Put(c.make(), name);
        // Switching off comes first so that the later switching on has something to undo. Both
        // calls must answer true even for a clip without content: finding the clip is enough.
        EXPECT_TRUE(screen->mEnableImageA("_root." + name, false));
        EXPECT_FALSE(c.shown(*clip));
        EXPECT_TRUE(screen->mEnableImageB("_root." + name, scene, true));
        EXPECT_TRUE(c.shown(*clip));
    }
}

TEST_F(SceneCommands, NothingHappensWithoutALiveSceneANameOrAClip)
{
    const auto system = boost::make_shared<FLARN::flarnParticleSystem>();
    const boost::shared_ptr<Clip> clip = Put(boost::make_shared<TParticleControler>(system, false));
    const auto fader = boost::make_shared<TFaderInf>();
    Put(fader, "fader");
    // Taken once before the loop, so a change made by one case would also show in the cases after
    // it.
    const std::string faderBefore = State(*fader);

    boost::shared_ptr<Scene> gone = TestSupport::MakeEmptyScene();
    const boost::weak_ptr<Scene> expired = gone;
    // Drops the owner while the weak pointer stays, which gives the B commands a scene that has
    // existed but is gone.
    gone.reset();
    // The current scene serves the A commands and the other one the B commands. In the first two
    // cases the path is good but there is no scene; in the last two the scene is alive but the
    // path leads nowhere.
    struct Case {
        const char* label;
        Scene* current;
        boost::weak_ptr<Scene> other;
        std::string path;
    } cases[] = {
        {"no scene", nullptr, {}, "_root.thing"},
        {"expired scene", nullptr, expired, "_root.thing"},
        {"empty name", scene.get(), scene, ""},
        {"missing path", scene.get(), scene, "_root.nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        screen->SetScene(c.current);
        // The fader sits in its own clip, so "_root.thing" becomes "_root.fader", while "" and
        // "_root.nothing" stay as they are. With the particle clip's path, a false answer could
        // simply mean that the clip holds no fader.
        const std::string faderPath = c.path.empty() || c.path == "_root.nothing" ? c.path : "_root.fader";
        EXPECT_FALSE(screen->mEnableImageA(c.path, false));
        EXPECT_FALSE(screen->mEnableImageB(c.path, c.other, false));
        EXPECT_FALSE(screen->mPauseParticleA(c.path, true));
        EXPECT_FALSE(screen->mPauseParticleB(c.path, c.other, true));
        EXPECT_FALSE(screen->mFireParticle(c.path));
        EXPECT_FALSE(screen->mStartFaderA(faderPath, 1.0f, true));
        EXPECT_FALSE(screen->mStartFaderB(faderPath, c.other, 1.0f, true));
        // No answer is checked for this command, so the comparison of the fader's saved state
        // below is what shows that it did nothing.
        screen->mFinishFader(faderPath, false, true);
        // The calls above asked to hide the clip and pause the system, so one that got through
        // would leave a mark here.
        EXPECT_TRUE(clip->IsVisible());
        EXPECT_FALSE(system->IsPaused());
        EXPECT_EQ(State(*fader), faderBefore);
    }
}

TEST_F(SceneCommands, ClearedSceneAnswersFalse)
{
    const boost::shared_ptr<Clip> clip = Put(boost::make_shared<Tesmi::TRectRenderable>(1.0f, 1.0f));
    // Starting the screen leaves it without a current scene. The fixture still owns the scene and
    // its clip, so the clip can be checked after the command has failed.
    screen->StartScreen();
    EXPECT_EQ(screen->GetScene(), nullptr);
    EXPECT_FALSE(screen->mEnableImageA("_root.thing", false));
    EXPECT_TRUE(clip->IsVisible());
}

TEST_F(SceneCommands, ParticleCommandsPauseAndFireTheSystem)
{
    const auto system = boost::make_shared<FLARN::flarnParticleSystem>();
    Put(boost::make_shared<TParticleControler>(system, false));
    // Two clips that exist but offer no system to act on. Unlike the enable commands, which answer
    // true for a controller without a system, the particle commands must answer false for both.
    Put(boost::make_shared<TParticleControler>(SystemPtr(), false), "empty");
    Put(boost::make_shared<Tesmi::TImageExRenderable>(), "image");
    EXPECT_TRUE(screen->mPauseParticleA("_root.thing", true));
    EXPECT_TRUE(system->IsPaused());
    // Firing also resumes: the system was paused just before, so finding it unpaused afterwards is
    // the work of this call.
    EXPECT_TRUE(screen->mFireParticle("_root.thing"));
    EXPECT_FALSE(system->IsPaused());
    EXPECT_TRUE(screen->mPauseParticleB("_root.thing", scene, true));
    EXPECT_TRUE(system->IsPaused());
    for (const char* path : {"_root.empty", "_root.image"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(screen->mPauseParticleA(path, true));
        EXPECT_FALSE(screen->mFireParticle(path));
    }
}

TEST_F(SceneCommands, StartFaderJumpsToTheTimeAndOnlyALoopChangesDirectionAndLooping)
{
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        const auto fader = boost::make_shared<TFaderInf>();
        // Direction and looping start opposite to what a looped start sets, so a change can be
        // seen.
        fader->SetFadeInFirst(false);
        fader->SetLooping(false);
        Put(fader, loop ? "looped" : "plain");
        const std::string path = loop ? "_root.looped" : "_root.plain";
        EXPECT_EQ(screen->mStartFaderA(path, 0.25f, loop), fader);
        // A plain start leaves the direction at false and a looped one turns it to true, so the
        // expected value equals the loop flag.
        EXPECT_EQ(fader->IsFadingIn(), loop);
        EXPECT_EQ(fader->GetTime(), 0.25f);
    }
    // This test adds no clip called "thing", so the path finds nothing and the returned pointer is
    // null.
    EXPECT_FALSE(screen->mStartFaderA("_root.thing", 0.25f, false)) << "no fader there";
}

TEST_F(SceneCommands, FinishFaderTurnsNowRunsOutLaterAndLeavesAPausedFaderAlone)
{
    const auto running = boost::make_shared<TFaderInf>();
    Put(running, "fader");
    ASSERT_TRUE(running->IsFadingIn());
    std::string before = State(*running);
    // With the last argument false the fader keeps its direction and just its saved state changes;
    // with true, as in the next call, the direction has turned by the time the call returns.
    screen->mFinishFader("_root.fader", true, false);
    EXPECT_NE(State(*running), before) << "looping ends";
    EXPECT_TRUE(running->IsFadingIn());
    screen->mFinishFader("_root.fader", false, true);
    EXPECT_FALSE(running->IsFadingIn()) << "turned at once";

    running->SetPaused(true);
    // Taken again after pausing, so that the pause itself does not count as a change made by the
    // commands.
    before = State(*running);
    screen->mFinishFader("_root.fader", true, false);
    screen->mFinishFader("_root.fader", true, true);
    EXPECT_EQ(State(*running), before);
}

// A particle resource "SPARK" the screens find.
class ClipParticles : public SceneCommands {
protected:
    // The order matters: the manifest names the description file, so that file is written before
    // the manifest is loaded. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        FLARN::TFlarnParticleSystemInfo info;
        info.nEmission = 30;
        info.fLifetime = 5;
        info.fParticleLifeMin = info.fParticleLifeMax = 5;
        ASSERT_TRUE(FLARN::WriteDescription(info, dir.File("spark.ps"), false));
        TestSupport::WriteFile(dir.File("list.xml"), "<ResourceManifest><Resources id=\"Room\">"
                                                     "<Particle id=\"SPARK\" path=\"" + dir.File("spark.ps") +
                                                         "\"/></Resources></ResourceManifest>");
        ASSERT_TRUE(services.Resources().LoadResourceManifest(dir.File("list.xml")));
        place = Put(boost::make_shared<Tesmi::TRectRenderable>(1.0f, 1.0f), "place");
        // A position away from (0, 0) lets the tests tell a system placed at this clip from one
        // left at the origin.
        place->GetTransform()->SetTranslation(40, 30);
    }
    static std::pair<float, float> Where(const SystemPtr& system)
    {
        std::pair<float, float> at;
        system->GetPosition(at.first, at.second);
        return at;
    }

    ParticleTest::ServicesScope services;
    TestSupport::TempDir dir;
    boost::shared_ptr<Clip> place;
};

TEST_F(ClipParticles, SpawnAtAClipOrAtTheOriginWithoutOne)
{
    const SystemPtr atClip = screen->SpawnParticleAtClip("SPARK", "_root.place", true);
    // A missing clip is no failure for this call: the system is still created, at (0, 0), and
    // handed to the screen's manager. Attaching to a missing clip gives null instead.
    const SystemPtr atOrigin = screen->SpawnParticleAtClip("SPARK", "_root.missing", false);
    ASSERT_TRUE(atClip && atOrigin);
    EXPECT_EQ(Where(atClip), std::make_pair(40.0f, 30.0f));
    EXPECT_EQ(Where(atOrigin), std::make_pair(0.0f, 0.0f));
    EXPECT_TRUE(screen->GetParticleManager()->Contains(atOrigin.get()));
}

TEST_F(ClipParticles, AttachedSystemIsKeptByTheScreenInAChildClip)
{
    // The returned clip is a new child, not "place" itself. Its controller and the screen's
    // manager refer to the same system.
    const boost::shared_ptr<Clip> child = screen->AttachParticleToClip("SPARK", "_root.place");
    ASSERT_TRUE(child);
    const auto controller = boost::dynamic_pointer_cast<TParticleControler>(child->GetContent());
    ASSERT_TRUE(controller && controller->GetSystem());
    EXPECT_TRUE(screen->GetParticleManager()->Contains(controller->GetSystem().get()));
    EXPECT_EQ(Where(controller->GetSystem()), std::make_pair(40.0f, 30.0f));
    EXPECT_FALSE(screen->AttachParticleToClip("SPARK", "_root.missing"));
}

TEST_F(ClipParticles, ControllerInAClipIsUpdatedOnlyByItsClip)
{
    // Here the controller replaces the rectangle that "place" held, and the clip returned is
    // "place" itself.
    const boost::shared_ptr<Clip> clip = screen->AddParticleControllerToClip("SPARK", "_root.place", nullptr);
    ASSERT_EQ(clip, place);
    const auto controller = boost::dynamic_pointer_cast<TParticleControler>(place->GetContent());
    ASSERT_TRUE(controller && controller->GetSystem());
    const SystemPtr system = controller->GetSystem();
    EXPECT_FALSE(screen->GetParticleManager()->Contains(system.get()));
    EXPECT_EQ(Where(system), std::make_pair(40.0f, 30.0f));
    // The system is not in the screen's manager, so half a second of screen time leaves its age at
    // 0; the scene's update then moves it on. Held in both places, it would age twice per frame.
    screen->TGameBaseWidget::UpdateElapsed(0.5f);
    EXPECT_EQ(system->GetAge(), 0.0f);
    scene->Update(0.5f);
    EXPECT_GT(system->GetAge(), 0.0f);

    const boost::shared_ptr<Scene> other = TestSupport::MakeEmptyScene();
    other->GetRoot()->AddNewChild(nullptr, "spot");
    EXPECT_TRUE(screen->AddParticleControllerToClip("SPARK", "_root.spot", other.get()));
    // A null scene means the current one, which has no "spot", so the path that worked with the
    // other scene fails here. Clearing the current scene comes last because it takes that fallback
    // away.
    EXPECT_FALSE(screen->AddParticleControllerToClip("SPARK", "_root.spot", nullptr));
    screen->SetScene(nullptr);
    EXPECT_FALSE(screen->AddParticleControllerToClip("SPARK", "_root.place", nullptr));
}

TEST_F(ClipParticles, DelayedControllerGoesIntoItsSceneOnlyWhileThatLives)
{
    const boost::shared_ptr<Scene> other = TestSupport::MakeEmptyScene();
    const boost::shared_ptr<Clip> spot = other->GetRoot()->AddNewChild(nullptr, "spot");
    boost::shared_ptr<Scene> gone = TestSupport::MakeEmptyScene();
    gone->GetRoot()->AddNewChild(nullptr, "spot");
    screen->AddParticleControllerLater(0.5f, "SPARK", "_root.spot", other.get());
    screen->AddParticleControllerLater(0.5f, "SPARK", "_root.place", nullptr);
    screen->AddParticleControllerLater(0.5f, "SPARK", "_root.spot", gone.get());
    // The scene dies between the request and its due time. The command was given a raw pointer, so
    // the screen has to notice the loss and must not follow it.
    gone.reset();
    // The step equals the delay exactly, so a command is due as soon as the elapsed time reaches
    // 0.5.
    screen->UpdateElapsed(0.5f);
    EXPECT_TRUE(boost::dynamic_pointer_cast<TParticleControler>(spot->GetContent()));
    EXPECT_TRUE(boost::dynamic_pointer_cast<TParticleControler>(place->GetContent()));
    // The command for the dead scene must leave the queue too, although it had nowhere to put its
    // controller.
    EXPECT_TRUE(screen->GetTimedCommands().empty());
}

}  // namespace
