// Chapter D's ambient life: the shadow's chain that waits before its first
// pass and ends with the gate, its footsteps every half second, the eyes
// only in D2 and D3 and retried all the same, the spider cleared after its
// animation, and the glow-worm's flight from off the right edge to off the left.
#include "D23Fixture.h"

#include "animation/TFaderInf.h"
#include "core/Random.h"
#include "resources/ResourceManager.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TTransform.h"
#include "support/chapters/ChapterDSteps.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace LocationD23Test;
namespace D = TestSupport::ChapterD;

namespace {

constexpr const char* kFootstep = "SOUND_D_FOOTSTEP";

TLocationD* OpenInD1(GameHarness& g) {
    TLocationD* d = OpenChapter(g);
    if (d && !D::CloseMessage(g)) return nullptr;
    // The set-up's first shadow has passed.
    g.Seconds(3.5f);
    return d;
}

// The shadow's way for the program's generator reseeded with `seed`: its
// direction and its time.
struct ShadowDraw {
    float direction;
    float seconds;
};
ShadowDraw DrawShadow(std::uint32_t seed) {
    Tesmi::SRand(seed);
    const float direction = Tesmi::RandInt(2) == 0 ? -1.0f : 1.0f;
    return {direction, Tesmi::RandFloat(2) + 1};
}

// A seed whose shadow moves for a time within (low, high).
std::uint32_t SeedForShadowTime(float low, float high) {
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
        const float t = DrawShadow(seed).seconds;
        if (t > low && t < high) return seed;
    }
    ADD_FAILURE() << "no seed gives a shadow time in (" << low << ", " << high << ")";
    return 1;
}

// The two draws of the C runtime's generator after srand(seed).
std::pair<int, int> DrawEyes(unsigned seed) {
    std::srand(seed);
    const int first = std::rand();
    return {first, std::rand()};
}

bool HasEyes(TLocationD&, Tesmi::TakeUseGamesBase::sSubGame& sub, int n) {
    const auto clip = sub.mScene->FindClip("_root.Eyes" + std::to_string(n));
    return clip && clip->FindChildIndex("Img") >= 0 && clip->FindChildIndex("Fader") >= 0;
}

}  // namespace

// Back in D1 the chain only schedules: nothing passes for 7 s, the shadow
// passes by 17 s; once the gate is open no shadow passes again, also after
// leaving D1 and coming back.
TEST(TLocationD, ShadowWaitsBeforeItsFirstPassAndStopsForGoodWithTheGate) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenInD1(g);
        ASSERT_NE(d, nullptr);
        d->SwitchSubLocation(&d->GetD2());
        g.Frames(1);
        EXPECT_FALSE(d->GetShadowCommand()) << "leaving D1 ends the chain";
        d->SwitchSubLocation(&d->GetD1());
        const auto pending = d->GetShadowCommand();
        ASSERT_TRUE(pending);
        EXPECT_GE(pending->GetDelay(), 7.0f);
        EXPECT_LE(pending->GetDelay(), 17.0f);
        const long steps = D::SoundCount(g, kFootstep);
        const Tesmi::TesmiVector2 at = ClipAt(d->GetD1(), "_root.Shadow");
        g.Seconds(pending->GetDelay() - 0.2f);
        EXPECT_EQ(D::SoundCount(g, kFootstep), steps) << "nothing passes before";
        EXPECT_EQ(ClipAt(d->GetD1(), "_root.Shadow").x, at.x);
        g.Seconds(0.4f);
        EXPECT_GT(D::SoundCount(g, kFootstep), steps) << "the shadow passes";
        EXPECT_NE(d->GetShadowCommand(), pending) << "the next is scheduled";

        d->mD1WheelsGameWon();
        EXPECT_FALSE(d->GetShadowCommand());
        g.Seconds(3.5f);
        d->SwitchSubLocation(&d->GetD2());
        g.Seconds(0.5f);
        d->SwitchSubLocation(&d->GetD1());
        EXPECT_FALSE(d->GetShadowCommand());
        const long after = D::SoundCount(g, kFootstep);
        g.Wait(20);
        EXPECT_EQ(D::SoundCount(g, kFootstep), after);
    });
}

// A shadow moving for t seconds steps at 0, 0.5, 1.0 ... while below t,
// swinging 240 px and 100 degrees from one start point to the other.
TEST(TLocationD, ShadowStepsEveryHalfSecondOfItsSwing) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenInD1(g);
        ASSERT_NE(d, nullptr);
        struct Row {
            float low, high;
            int steps;
        };
        for (const Row& row : {Row{1.05f, 1.45f, 3}, Row{1.55f, 1.95f, 4}, Row{2.55f, 2.95f, 6}}) {
            SCOPED_TRACE("t in (" + std::to_string(row.low) + ", " + std::to_string(row.high) + ")");
            ASSERT_TRUE(d->GetShadowCommand()) << "a shadow is pending";
            const std::uint32_t seed = SeedForShadowTime(row.low, row.high);
            const ShadowDraw draw = DrawShadow(seed);
            const long before = D::SoundCount(g, kFootstep);
            Tesmi::SRand(seed);
            d->mMakeMovingShadow();
            const auto shadow = d->GetD1().mScene->FindClip("_root.Shadow");
            ASSERT_TRUE(shadow);
            EXPECT_FLOAT_EQ(shadow->GetTranslation().x, draw.direction < 0 ? 620.0f : 380.0f);
            // Each half second one more step, the last before t.
            for (int step = 1; step <= row.steps; ++step) {
                g.Seconds(step == 1 ? 0.1f : 0.5f);
                EXPECT_EQ(D::SoundCount(g, kFootstep), before + step) << "step " << step;
            }
            g.Seconds(draw.seconds - 0.5f * static_cast<float>(row.steps - 1) + 0.2f);
            EXPECT_EQ(D::SoundCount(g, kFootstep), before + row.steps) << "no step at or after t";
            EXPECT_NEAR(shadow->GetTranslation().x, draw.direction < 0 ? 380.0f : 620.0f, 1.0f);
            // Degrees are kept within one turn.
            const float turned = shadow->GetTransform()->GetRotationDegrees() - (draw.direction < 0 ? -50.0f : 50.0f);
            EXPECT_NEAR(std::remainder(turned, 360.0f), 0.0f, 1.0f);
        }
    });
}

// The eyes show in one of D2's or D3's three places, the one drawn by the C
// runtime's generator; in D1, or where the place is missing, nothing shows,
// and the next try follows 3 to 7 s later all the same.
TEST(TLocationD, EyesShowOnlyInD2AndD3AndAreRetriedWhereverTheyCannot) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenInD1(g);
        ASSERT_NE(d, nullptr);
        const auto clearEyes = [&] {
            for (auto* sub : {&d->GetD2(), &d->GetD3()})
                for (int n = 1; n <= 3; ++n)
                    if (const auto clip = sub->mScene->FindClip("_root.Eyes" + std::to_string(n))) clip->Clear();
        };
        const auto tryEyes = [&](unsigned seed) {
            clearEyes();
            std::srand(seed);
            d->mMakeEyes();
            const auto& tracked = d->GetTimedCommands();
            EXPECT_FALSE(tracked.empty());
            if (!tracked.empty()) {
                EXPECT_EQ(tracked.back()->GetDelay(), static_cast<float>(DrawEyes(seed).second % 5 + 3))
                    << "the next try";
            }
        };
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("D1, seed " + std::to_string(seed));
            tryEyes(seed);
            for (auto* sub : {&d->GetD2(), &d->GetD3()})
                for (int n = 1; n <= 3; ++n) EXPECT_FALSE(HasEyes(*d, *sub, n));
            EXPECT_TRUE(Tesmi::FindSceneObject<Tesmi::TFaderInf>(d->GetD1().mScene, "_root.Eyes1"))
                << "D1's own eyes stay";
        }

        for (auto* sub : {&d->GetD2(), &d->GetD3()}) {
            d->SwitchSubLocation(sub);
            g.Seconds(0.5f);
            for (unsigned seed : {1u, 2u, 3u, 4u}) {
                SCOPED_TRACE("seed " + std::to_string(seed));
                tryEyes(seed);
                const int drawn = DrawEyes(seed).first % 3 + 1;
                for (int n = 1; n <= 3; ++n) EXPECT_EQ(HasEyes(*d, *sub, n), n == drawn) << n;
            }
        }

        // D3's drawn place is gone: nothing shows, the next try is scheduled.
        const unsigned seed = 5;
        const std::string drawn = "_root.Eyes" + std::to_string(DrawEyes(seed).first % 3 + 1);
        const auto clip = d->GetD3().mScene->FindClip(drawn);
        ASSERT_TRUE(clip);
        const auto parent = boost::dynamic_pointer_cast<Tesmi::Clip>(clip->GetParent());
        ASSERT_TRUE(parent && parent->RemoveChild(clip));
        ASSERT_FALSE(d->GetD3().mScene->FindClip(drawn));
        tryEyes(seed);
        for (int n = 1; n <= 3; ++n) EXPECT_FALSE(HasEyes(*d, d->GetD3(), n));
        g.Wait(8);
        EXPECT_EQ(g.TopScreen(), d);
    });
}

// The spider's picture goes when its animation ends; a picture without an
// animation goes at the next run of the commands.
TEST(TLocationD, SpiderIsClearedWhenItsAnimationEnds) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        const auto spider = d->GetD2().mScene->FindClip("_root.Spider");
        ASSERT_TRUE(spider);
        auto* resources = g.App().GetResourceManager();
        using ImageRes = Tesmi::ResourceManager::ImageRes;
        auto* record = const_cast<ImageRes*>(
            static_cast<const ImageRes*>(resources->GetRes(Tesmi::ResourceManager::kImage, "IMAGE_SPIDER")));
        ASSERT_TRUE(record);
        const float length = 0.01f * static_cast<float>(record->mAnim.mTotalDuration);
        ASSERT_GT(length, 0.2f);
        // The set-up's own spider goes first: its clearing would end this one.
        for (int i = 0; i < 300 && spider->GetContent(); ++i) g.Frames(1);
        ASSERT_FALSE(spider->GetContent()) << "the set-up's spider is cleared";
        d->mD2PlaySpider();
        EXPECT_TRUE(spider->GetContent());
        g.Seconds(length - 0.1f);
        EXPECT_TRUE(spider->GetContent());
        g.Seconds(0.2f);
        EXPECT_FALSE(spider->GetContent());

        // The same picture without its animation.
        const Tesmi::AnimDesc kept = record->mAnim;
        record->mAnim.mTotalDuration = 0;
        d->mD2PlaySpider();
        EXPECT_TRUE(spider->GetContent());
        g.Frames(1);
        EXPECT_FALSE(spider->GetContent());
        record->mAnim = kept;
    });
}

// From each call the glow-worm waits 3 s off the right edge, flies its way
// and stays off the left edge, until the next call 5 to 15 s after the
// flight's time from the call. The set-up's call is made before the chapter
// has faded in: the wait is timed from the next call.
TEST(TLocationD, GlowWormFliesFromOffTheRightEdgeToOffTheLeftAndComesAgain) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        auto& d1 = d->GetD1();
        const auto at = [&] { return ClipAt(d1, "_root.GlowWorm"); };
        const auto near = [](const Tesmi::TesmiVector2& a, float x, float y) {
            return std::hypot(a.x - x, a.y - y) < 1.0f;
        };
        ASSERT_EQ(d->GetGlowWormPath().size(), 20u);
        // The set-up's call has been made: it waits off the right edge.
        EXPECT_TRUE(near(at(), 1030, 440));
        float seconds = 0;
        while (seconds < 3.5f && near(at(), 1030, 440)) {
            g.Frames(1);
            seconds += GameHarness::kFrameMs / 1000.0f;
        }
        ASSERT_FALSE(near(at(), 1030, 440)) << "flies within 3 s of the call";
        while (seconds < 400 && !near(at(), -10, 457)) {
            g.Wait(0.1f);
            seconds += 0.1f;
        }
        ASSERT_TRUE(near(at(), -10, 457)) << "ends off the left edge";
        const float arrival = seconds;
        while (seconds < arrival + 20 && near(at(), -10, 457)) {
            g.Wait(0.1f);
            seconds += 0.1f;
        }
        // Called again T + 5..15 s after the call, T = arrival - 3.
        ASSERT_TRUE(near(at(), 1030, 440)) << "called again";
        EXPECT_GE(seconds - arrival, 2.0f - 0.3f);
        EXPECT_LE(seconds - arrival, 12.0f + 0.3f);
        // From this call: 3 s off the right edge, then the flight.
        g.Seconds(2.7f);
        EXPECT_TRUE(near(at(), 1030, 440)) << "waits 3 s";
        g.Seconds(0.6f);
        EXPECT_FALSE(near(at(), 1030, 440)) << "flies";
    });
}
