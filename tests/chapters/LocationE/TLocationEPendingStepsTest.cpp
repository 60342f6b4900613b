// Chapter E's delayed steps across a close and a Continue: a timed step
// bound to a registered member runs after the load with its fixed value, and
// the animal heads, whose chain a save does not keep, move again after it.
#include "ChapterEFixture.h"

#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "resources/ResourceManager.h"

#include <cmath>

using namespace LocationETest;

namespace {

// Whether a head of E1 slides out within `seconds`.
bool AHeadMoves(GameHarness& g, TLocationE& e, float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) {
        for (int n = 1; n <= 3; ++n) {
            const auto clip = e.GetSub(1).mScene->FindClip("_root.AnimalHead" + std::to_string(n));
            if (clip && clip->GetTranslation().y < 139.5f) return true;
        }
        g.Seconds(0.1f);
    }
    return false;
}

}  // namespace

TEST(TLocationEPendingSteps, ARegisteredStepRunsAfterTheLoadAndTheHeadsMoveAgain) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        EXPECT_TRUE(AHeadMoves(g, *e, 15));
        e->AddTimedCommand(nsFunctionInfo::Bind(&TLocationE::mSetButtonPressed, e, true), 0, 5);
        g.Seconds(1);
        EXPECT_FALSE(e->IsButtonPressed());
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationE* e = ContinueChapter(g);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->IsButtonPressed());
        g.Seconds(5);
        EXPECT_TRUE(e->IsButtonPressed()) << "the step kept its value";
        EXPECT_TRUE(AHeadMoves(g, *e, 15)) << "the heads' chain started again";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

namespace {

const char* const kTreeIds[] = {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02", "SND_COMMON_TREES_03"};
const char* const kAnimalIds[] = {"SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02", "SND_COMMON_ANIMAL_03",
                                  "SND_COMMON_BIRD_01",   "SND_COMMON_BIRD_02",   "SND_COMMON_BIRD_03"};

template <std::size_t N>
bool OneOf(const std::string& id, const char* const (&ids)[N]) {
    for (const char* candidate : ids)
        if (id == candidate) return true;
    return false;
}

// The ambient sounds heard over `seconds`, in steps of a quarter second:
// the times of each loop's sounds; every volume is 0.4, 0.5 or 0.6.
struct Heard {
    std::vector<float> trees, animals;
};

Heard Listen(GameHarness& g, float seconds) {
    Heard heard;
    std::size_t seen = g.Sounds().size();
    for (float t = 0; t < seconds; t += 0.25f) {
        g.Seconds(0.25f);
        for (; seen < g.Sounds().size(); ++seen) {
            const auto& sound = g.Sounds()[seen];
            const bool tree = OneOf(sound.id, kTreeIds);
            if (!tree && !OneOf(sound.id, kAnimalIds)) continue;
            const float tenths = sound.volume * 10;
            EXPECT_TRUE(std::abs(tenths - 4) < 0.01f || std::abs(tenths - 5) < 0.01f || std::abs(tenths - 6) < 0.01f)
                << sound.id << " at " << sound.volume;
            (tree ? heard.trees : heard.animals).push_back(t);
        }
    }
    return heard;
}

// Each run of a loop comes 3 to 12 s after the one before (a quarter second either way).
void ExpectLoopTiming(const std::vector<float>& times, const char* loop) {
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 2.7f) << loop << " run " << i;
        EXPECT_LE(times[i] - times[i - 1], 12.3f) << loop << " run " << i;
    }
}

// The ambient sounds belong to chapter A's group, which chapter E does not
// load: the test loads it so that the runs are heard.
void LoadAmbientSounds(GameHarness& g) {
    if (auto* resources = g.App().GetResourceManager()) EXPECT_TRUE(resources->LoadGroup("CampGame"));
}

}  // namespace

TEST(TLocationEPendingSteps, AmbientLoopsPlayInE1AndRunOnceEachAfterALoad) {
    GameHarness game;
    TLocationE::ResetAmbientSkipFlags();
    game.Run([](GameHarness& g) {
        LoadAmbientSounds(g);
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        const Heard first = Listen(g, 40);
        ASSERT_FALSE(first.trees.empty());
        ASSERT_FALSE(first.animals.empty());
        EXPECT_GE(first.trees.front(), 2.5f) << "the set-up's run is silent";
        EXPECT_GE(first.animals.front(), 2.5f) << "the set-up's run is silent";
        ExpectLoopTiming(first.trees, "trees");
        ExpectLoopTiming(first.animals, "animals");
        // E3 is silent, but the loops keep going and are heard again in E1.
        Goto(g, *e, 3);
        const Heard e3 = Listen(g, 25);
        EXPECT_TRUE(e3.trees.empty() && e3.animals.empty());
        Goto(g, *e, 1);
        const Heard back = Listen(g, 13);
        EXPECT_FALSE(back.trees.empty());
        EXPECT_FALSE(back.animals.empty());
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        LoadAmbientSounds(g);
        TLocationE* e = ContinueChapter(g);
        ASSERT_NE(e, nullptr);
        const Heard after = Listen(g, 60);
        EXPECT_FALSE(after.trees.empty()) << "the loop starts again after the load";
        EXPECT_FALSE(after.animals.empty());
        ExpectLoopTiming(after.trees, "trees after the load");
        ExpectLoopTiming(after.animals, "animals after the load");
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationEPendingSteps, ASaveJustAfterTheFifthBlowStillLaysTheBetterRock) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        Goto(g, *e, 2);
        Sub& e2 = e->GetSub(2);
        const auto balance = Object(e2, "E2Balance");
        ASSERT_TRUE(balance);
        const auto make = [&](const Tesmi::sItemDef& def) {
            e->GotoSubScene(&e->GetSub(def.name == "Hammer" || def.name == "Rock" ? 2 : 1));
            boost::shared_ptr<Tesmi::Item> item = e->CreateItemByName(def);
            e->GotoSubScene(&e2);
            return item;
        };
        boost::shared_ptr<Tesmi::Item> scale = make(TLocationE::kScale), rock = make(TLocationE::kRock),
                                        hammer = make(TLocationE::kHammer);
        ASSERT_TRUE(scale && rock && hammer);
        EXPECT_EQ(e->mE2Balance1Use(*balance, scale), Tesmi::eUseDone);
        EXPECT_EQ(e->mE2Balance1Use(*balance, rock), Tesmi::eUseDone);
        for (int blow = 1; blow <= 5; ++blow) {
            boost::shared_ptr<Tesmi::Item> held = hammer;
            EXPECT_EQ(e->mE2Balance1Use(*balance, held), Tesmi::eUseDone);
            g.Seconds(blow < 5 ? 0.6f : 0.1f);
        }
        EXPECT_FALSE(LyingItem(e2, "BetterRock"));
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationE* e = ContinueChapter(g);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->CurrentSubNumber(), 2);
        g.Seconds(1.5f);
        EXPECT_TRUE(LyingItem(e->GetSub(2), "BetterRock")) << "the saved step laid the stone";
        EXPECT_TRUE(e->IsItemUseEnabled());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
