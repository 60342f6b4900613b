// The ambient bat and fish of the locations: the bat's two routes and its
// replacement, the fish's jump with its splashes, rings, sounds and delays.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/TFlarnParticleSystemInfo.h"
#include "animation/flarnParticleSystem.h"
#include "core/Random.h"
#include "game/GameScreenFixture.h"
#include "graphics/widgets/WidgetManager.h"
#include "platform/CRuntime.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/RenderableTestSupport.h"
#include "scenegraph/TParticleControler.h"
#include "shell/TMenuWidget.h"
#include "support/ResourceManagerScope.h"
#include "support/TestGameScreen.h"
#include "support/TestSupport.h"

namespace {

using Log = std::vector<std::string>;
using Tesmi::AnimateBats;
using Tesmi::AnimateFishJumps;

// Catches the sounds played through the application, which is where the bat's sound arrives; the
// fish's sounds go to the screen's log instead.
class SoundApp : public Tesmi::TesmiAppBase {
public:
    void PlaySoundByNameEx(const std::string& id, int, float volume, bool) override
    {
        // to_string gives six decimals, so a volume of 0.7 becomes "0.700000" and is cut to "0.7".
        log.push_back(id + " " + std::to_string(volume).substr(0, 3));
    }
    Log log;
};

// A screen over a scene of the test's own that records the sounds it plays.
class PondScreen : public TestSupport::TestGameScreen {
public:
    using TestGameScreen::TestGameScreen;
    // mScene gets the bare pointer, so held has to own the scene for as long as the screen works
    // on it.
    void Show(const boost::shared_ptr<Tesmi::Scene>& scene)
    {
        held = scene;
        mScene = scene.get();
    }
    // Times are logged in tenths of a second, rounded: a sound at 1.25 s or just above reads "at
    // 13".
    bool PlaySoundByName(const char* name, int, double, bool, float, bool) override
    {
        log.push_back(std::string(name) + " at " + std::to_string(std::lround(elapsed * 10)));
        return true;
    }
    // A delayed sound is logged at the moment of the call but with the time it is due, so the
    // log's order is that of the calls and not of the times.
    void PlaySoundByNameLater(float delay, const char* name, int, double, bool, float, bool) override
    {
        log.push_back(std::string(name) + " at " + std::to_string(std::lround((elapsed + delay) * 10)));
    }
    // Plays time in steps of 0.05 s, rounded to a whole number of steps: 3 s makes 60. The clock
    // moves before the update, so a sound played during a step bears the time of that step's end.
    void Run(float seconds)
    {
        for (int i = 0; i < std::lround(seconds / 0.05f); ++i) {
            elapsed += 0.05f;
            UpdateElapsed(0.05f);
        }
    }
    boost::shared_ptr<Tesmi::Scene> held;
    float elapsed = 0;
    Log log;
};

// A mark holds one splash and three rings, all paused at first, so a system found running was
// started by the code under test.
std::string Marks(const char* name)
{
    std::string marks = std::string("<clip name='") + name + "'><particle name='parSplash' Path='FX' Paused='1'/>";
    for (int k = 1; k <= 3; ++k)
        marks += "<particle name='parRounds" + std::to_string(k) + "' Path='FX' Paused='1'/>";
    return marks + "</clip>";
}

// Gives the tests a screen with one particle effect, FX, loaded from files in a temporary folder.
// A test builds its pond, calls the animation and lets time run on the screen.
class Ambient : public GameTest::GameScreenTest {
protected:
    Ambient()
    {
        FLARN::TFlarnParticleSystemInfo info;
        info.nEmission = 30;
        info.fLifetime = info.fParticleLifeMin = info.fParticleLifeMax = 5;
        EXPECT_TRUE(FLARN::WriteDescription(info, folder.File("fx.ps"), false));
        TestSupport::WriteFile(folder.File("list.xml"),
                               "<ResourceManifest><Resources id=\"Pond\"><Particle id=\"FX\" path=\"" +
                                   folder.File("fx.ps") + "\"/></Resources></ResourceManifest>");
        EXPECT_TRUE(resources.Resources().LoadResourceManifest(folder.File("list.xml")));
        app.GetWidgetManager()->AddWidget(&screen);
    }
    // The manager was given the address of a member, so the screen has to leave it before the
    // members are destroyed.
    ~Ambient() override { app.GetWidgetManager()->RemoveWidget(&screen); }

    // A pond: two jump places, the fish with its marks, rings as asked.
    void MakePond(const std::string& variables, bool withFish = true)
    {
        // The fish starts at (-100, -100), outside the picture, with its image hidden. Without it
        // the root is empty, which serves the bat and the case of a pond lacking its fish.
        const std::string fish = withFish ? "<clip name='Fish' transx='-100' transy='-100'>" + Marks("jumpOut") +
                                                Marks("jumpIn") +
                                                "<clip name='imClip'><clip name='im' visible='0'/></clip></clip>"
                                          : "";
        TestSupport::WriteFile(folder.File("pond.xml"),
                               "<scene><root>" + fish + "</root><variables>" + variables + "</variables></scene>");
        const boost::shared_ptr<Tesmi::Scene> scene = Tesmi::CreateScene();
        scene->SetOwner(&screen);
        ASSERT_TRUE(scene->Load(folder.File("pond.xml"))) << scene->GetLastError();
        screen.Show(scene);
    }
    // A system counts as fired once it is no longer paused. A path that finds no controller, or
    // one without a system, gives false.
    bool Fired(const std::string& path)
    {
        const auto controller = Tesmi::FindSceneObject<Tesmi::TParticleControler>(screen.held, path);
        return controller && controller->GetSystem() && !controller->GetSystem()->IsPaused();
    }
    // Counts over both marks, so the result runs from 0 to 6.
    int RingsFired()
    {
        int fired = 0;
        for (const char* mark : {"jumpOut", "jumpIn"})
            for (int k = 1; k <= 3; ++k)
                fired += Fired(std::string("_root.Fish.") + mark + ".parRounds" + std::to_string(k));
        return fired;
    }

    // The order of the members matters: global takes the address of what resources holds and
    // screen that of app, so those two must be built first and are destroyed later.
    RenderTest::ResourceScope resources;
    TestSupport::ResourceManagerScope global{&resources.Resources()};
    TestSupport::TempDir folder;
    SoundApp app;
    PondScreen screen{&app};
};

TEST_F(Ambient, ABatNeedsAParentAndAPictureAndASecondOneReplacesTheFirst)
{
    RenderTest::SizedImage bat(64, 32);
    MakePond("", false);
    const boost::shared_ptr<Tesmi::Clip> root = screen.held->GetRoot();
    // The value -1 shows that a refused call leaves the flight time untouched.
    float flight = -1;
    EXPECT_FALSE(AnimateBats(&screen, "BAT", nullptr, &bat, &flight));
    EXPECT_FALSE(AnimateBats(&screen, "BAT", root, nullptr, &flight));
    EXPECT_EQ(flight, -1.0f);
    EXPECT_TRUE(app.log.empty());

    // Both routes under a seeded generator: across to the right edge, or
    // out through the top; d / 1000 seconds either way.
    std::vector<int> routes;
    // The route is drawn at random, so seeds are tried until six flights are done; the counts
    // after the loop ask for at least one flight of each kind.
    for (int seed = 1; routes.size() < 6 && seed < 40; ++seed) {
        Tesmi::SRand(static_cast<std::uint32_t>(seed));
        ASSERT_TRUE(AnimateBats(&screen, "BAT", root, &bat, &flight));
        ASSERT_EQ(root->FindChildIndex("BatTree"), 0);
        // This pointer keeps the clip alive after the root drops it, so its last position can
        // still be read.
        const auto flying = root->GetChild(0);
        EXPECT_EQ(root->GetChildCount(), 1) << "the first bat went";
        EXPECT_EQ(flying->GetScale(), Tesmi::TesmiVector2(2, 2));
        const Tesmi::TesmiVector2 start = flying->GetTranslation();
        // The bat starts one picture width, 64, to the left of the screen's edge.
        EXPECT_EQ(start.x, -64.0f);
        EXPECT_TRUE(start.y >= 0 && start.y <= 512) << start.y;
        // The extra 0.1 s is two steps, enough to pass the end of the flight in spite of the
        // rounding in Run.
        screen.Run(flight + 0.1f);
        EXPECT_EQ(root->FindChildIndex("BatTree"), -1) << "gone when the flight ends";
        // Where it went: the clip kept its last place.
        const Tesmi::TesmiVector2 end = flying->GetTranslation();
        // At 1000 px a second, a level flight from -64 to 1088 covers 1152 px and takes 1.152 s.
        // The tolerance of 0.002 s equals 2 px.
        EXPECT_NEAR(std::hypot(end.x - start.x, end.y - start.y) / 1000.0f, flight, 0.002f);
        const bool across = std::fabs(end.x - (1024 + 64)) < 1.0f;
        // This route ends one picture height, 32, above the top edge, with x between 1024 - 683 =
        // 341 and 1024.
        const bool up = std::fabs(end.y + 32) < 1.0f && end.x >= 1024 - 683 && end.x <= 1024;
        // The inequality of the two flags demands exactly one route: neither and both fail alike.
        EXPECT_TRUE(across != up) << end.x << "," << end.y;
        routes.push_back(across ? 0 : 1);
    }
    EXPECT_NE(std::count(routes.begin(), routes.end(), 0), 0);
    EXPECT_NE(std::count(routes.begin(), routes.end(), 1), 0);
    EXPECT_EQ(app.log.front(), "BAT 0.7");
}

TEST_F(Ambient, AFishJumpsWithSplashesRingsAndSoundsAndHidesAgain)
{
    // One jump place at (300, 500). FishJumpLeft_1 is 0, so the landing mark goes 150 px to the
    // right of the start.
    MakePond("<var name='FishJumpCount' value='1'/><var name='FishJumpLeft_1' value='0'/>"
             "<var name='FishJumpDist_1' value='150'/><var name='FishJumpNextTime' value='6'/>"
             "<struct name='FishJumpPos_1' x='300' y='500'/>");
    Platform::CrtSrand(7);
    const float delay = AnimateFishJumps(&screen);
    // FishJumpNextTime is the mean, and the result lies within 3 s of it: 6 - 3 = 3 to 6 + 3 = 9.
    EXPECT_TRUE(delay >= 3 && delay <= 9) << delay;
    const auto fish = screen.held->FindClip("_root.Fish");
    EXPECT_EQ(fish->GetTranslationAbsolute(), Tesmi::TesmiVector2(300, 500));
    EXPECT_EQ(screen.held->FindClip("_root.Fish.jumpIn")->GetTranslation(), Tesmi::TesmiVector2(150, 0));
    EXPECT_TRUE(screen.held->FindClip("_root.Fish.imClip.im")->IsVisible());
    EXPECT_TRUE(Fired("_root.Fish.jumpOut.parSplash"));
    EXPECT_FALSE(Fired("_root.Fish.jumpIn.parSplash"));
    // One of the six rings starts with the jump; the other five follow later.
    EXPECT_EQ(RingsFired(), 1);
    ASSERT_EQ(screen.log, (Log{"SND_COMMON_FISH_JUMP at 0"}));

    // T, the arc's length at 150 px a second (longer than the straight 150
    // px): the splash-down sound and splash come together then.
    screen.Run(0.5f);
    // y grows downwards, so a negative value lies above the water line.
    EXPECT_LT(screen.held->FindClip("_root.Fish.imClip")->GetTranslation().y, 0)
        << "the fish is above the water in flight";
    // The splash is checked before each single step, so it cannot come earlier than the step that
    // logs the sound. The limit of 5 s ends the loop if that sound stays out.
    while (screen.log.size() < 2 && screen.elapsed < 5) {
        EXPECT_FALSE(Fired("_root.Fish.jumpIn.parSplash"));
        screen.Run(0.05f);
    }
    ASSERT_EQ(screen.log.size(), 2u);
    EXPECT_EQ(screen.log[1].substr(0, screen.log[1].find(' ')), "SND_COMMON_FISH_JUMP_BACK");
    const float t = screen.elapsed;
    // The straight 150 px alone would take 150 / 150 = 1 s, and the arc is longer.
    EXPECT_GT(t, 1.0f);
    EXPECT_TRUE(Fired("_root.Fish.jumpIn.parSplash"));
    EXPECT_FALSE(screen.held->FindClip("_root.Fish.imClip.im")->IsVisible());
    // These 33 steps let the remaining rings start and the fish return to its waiting place.
    screen.Run(1.65f);
    EXPECT_EQ(RingsFired(), 6);
    EXPECT_EQ(fish->GetTranslationAbsolute(), Tesmi::TesmiVector2(-100, -100)) << "out of sight";
}

TEST_F(Ambient, FishDelaysFollowTheirVariablesAndWithoutThemOrTheFishTenSeconds)
{
    MakePond("");
    EXPECT_EQ(AnimateFishJumps(&screen), 10.0f) << "no fish variables";
    EXPECT_TRUE(screen.log.empty());
    MakePond("<var name='FishJumpCount' value='-2'/>");
    EXPECT_EQ(AnimateFishJumps(&screen), 10.0f) << "a negative count";

    // Jump places but no fish clips: nothing moves, the next delay comes back.
    MakePond("<var name='FishJumpCount' value='3'/><var name='FishJumpNextTime' value='20'/>", false);
    // The mean of 20 gives 17 to 23, so the delay is worked out even when there is no fish to
    // move.
    const float lone = AnimateFishJumps(&screen);
    EXPECT_TRUE(lone >= 17 && lone <= 23) << lone;
    EXPECT_TRUE(screen.log.empty());

    // Rings off: splashes and sounds only; delays within 3 s of the mean.
    MakePond("<var name='FishJumpCount' value='2'/><var name='FishShowRounds' value='0'/>"
             "<var name='FishJumpDist_1' value='80'/><var name='FishJumpLeft_2' value='1'/>"
             "<var name='FishJumpDist_2' value='60'/>");
    // Both start outside the possible range, so the first delay replaces them. This pond sets no
    // FishJumpNextTime, and the limits of 3 and 9 checked below show that the mean is then 6.
    float lowest = 100, highest = 0;
    for (int i = 0; i < 40; ++i) {
        const float delay = AnimateFishJumps(&screen);
        lowest = std::fmin(lowest, delay);
        highest = std::fmax(highest, delay);
        // Time for the jump to end before the next: even the longer distance, 80 px, takes little
        // more than half a second at 150 px a second.
        screen.Run(3);
        EXPECT_EQ(RingsFired(), 0);
    }
    EXPECT_GE(lowest, 3.0f);
    EXPECT_LE(highest, 9.0f);
    EXPECT_LT(lowest, 4.0f) << "the delays spread over the range";
    EXPECT_GT(highest, 8.0f);
    EXPECT_TRUE(Fired("_root.Fish.jumpOut.parSplash"));
    // The clock moves on 3 s after each jump, so the second is logged at 30, the third at 60, and
    // the first alone at 0.
    EXPECT_EQ(std::count(screen.log.begin(), screen.log.end(), "SND_COMMON_FISH_JUMP at 0"), 1);
}

}  // namespace
