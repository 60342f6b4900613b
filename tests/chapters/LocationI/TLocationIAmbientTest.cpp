// Chapter I's ambient life: the particle chains play on their periods in I1
// only and keep rescheduling elsewhere; the tree and animal sounds play only
// in I2 and I3, at 0.4 to 0.6, silent on their first run after program
// start; a close and Continue keeps one chain of each kind.
#include "IFixture.h"

#include "scenegraph/Clip.h"
#include "support/TestSupport.h"

#include <cctype>
#include <map>

#include <set>

using namespace LocationITest;

namespace {

const char* const kTreeSounds[] = {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02", "SND_COMMON_TREES_03"};
const char* const kAnimalSounds[] = {"SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02", "SND_COMMON_ANIMAL_03",
                                     "SND_COMMON_BIRD_01",   "SND_COMMON_BIRD_02",   "SND_COMMON_BIRD_03"};

// The ambient sounds started so far, with their volumes.
std::vector<float> AmbientVolumes(const GameHarness& g) {
    std::set<std::string> ids(std::begin(kTreeSounds), std::end(kTreeSounds));
    ids.insert(std::begin(kAnimalSounds), std::end(kAnimalSounds));
    std::vector<float> volumes;
    for (const auto& sound : g.Sounds())
        if (ids.count(sound.id)) volumes.push_back(sound.volume);
    return volumes;
}

long TreeSounds(const GameHarness& g) {
    long n = 0;
    for (const char* id : kTreeSounds) n += g.SoundCount(id);
    return n;
}

// What the chain's clip in I1 shows: a new effect replaces it.
const void* Effect(TLocationI& c, const char* clip) {
    const auto found = c.GetI1().mScene->FindClip(clip);
    return found ? found->GetContent().get() : nullptr;
}

// How often the saved game names the member: each pending run once.
long SavedRuns(const GameHarness& g, const std::string& member) {
    long n = 0;
    for (const std::string& file : g.UserFiles()) {
        if (file.size() < 8 || file.compare(file.size() - 8, 8, ".locsave") != 0) continue;
        const std::string bytes = TestSupport::ReadFile(g.UserFolder() + file);
        const std::string name = "TLocationI::" + member;
        for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1))
            if (at + name.size() >= bytes.size() || !std::isalnum(static_cast<unsigned char>(bytes[at + name.size()])))
                ++n;
    }
    return n;
}

const char* const kChains[] = {"mI1ParticleEff1", "mI1ParticleEff2", "mI1ParticleEff3", "mI1ParticleEff4",
                               "mI1ParticleEff5", "mI1ParticleEff6", "mI1ParticleEff7", "mMakeAnimalSound",
                               "mMakeTreesSound", "mFishAnim"};

}  // namespace

// In I1 the eyes' chain (25 s) and the smoke's (17 s) renew their effects
// and no tree or animal sound plays; in I2 no effect of the hall starts,
// and the sounds play at 0.4, 0.5 or 0.6.
TEST(TLocationI, TheHallsEffectsPlayOnlyInTheHallAndTheSoundsOnlyInTheCaves) {
    TLocationI::ResetAmbientFirstRuns();
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        const void* eyes = Effect(*c, "_root.Particle8");
        const void* smoke = Effect(*c, "_root.Particle10");
        g.Seconds(18);
        EXPECT_NE(Effect(*c, "_root.Particle10"), smoke) << "the smoke after 17 s";
        EXPECT_EQ(Effect(*c, "_root.Particle8"), eyes) << "the eyes not before 25 s";
        g.Seconds(8);
        EXPECT_NE(Effect(*c, "_root.Particle8"), eyes) << "the eyes after 25 s";
        EXPECT_TRUE(AmbientVolumes(g).empty()) << "no sound in the hall";

        c->EnterSubGame(&c->GetI2());
        CloseBubbles(g, *c);
        const void* const shown[2] = {Effect(*c, "_root.Particle8"), Effect(*c, "_root.Particle1")};
        g.Seconds(40);
        EXPECT_EQ(Effect(*c, "_root.Particle8"), shown[0]) << "the hall's chains skip their effects";
        EXPECT_EQ(Effect(*c, "_root.Particle1"), shown[1]);
        const std::vector<float> volumes = AmbientVolumes(g);
        EXPECT_GE(volumes.size(), 4u) << "both chains every 3 to 12 s";
        for (float volume : volumes) EXPECT_TRUE(volume > 0.39f && volume < 0.61f) << volume;

        c->EnterSubGame(&c->GetI1());
        CloseBubbles(g, *c);
        g.Seconds(10);
        EXPECT_NE(Effect(*c, "_root.Particle1"), shown[1]) << "the chains went on meanwhile";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The first run of a sound chain after program start that finds I2 or I3
// shown is silent, runs in the hall leave that first run to come; a chapter
// entered again in the same run sounds from its first run on.
TEST(TLocationI, TheFirstSoundRunInTheCavesAfterProgramStartIsSilent) {
    TLocationI::ResetAmbientFirstRuns();
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        c->mMakeTreesSound();
        EXPECT_EQ(TreeSounds(g), 0);
        c->EnterSubGame(&c->GetI3());
        c->mMakeTreesSound();
        EXPECT_EQ(TreeSounds(g), 0) << "the first run in the caves";
        c->mMakeTreesSound();
        EXPECT_EQ(TreeSounds(g), 1);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationI* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        c->EnterSubGame(&c->GetI2());
        c->mMakeTreesSound();
        EXPECT_EQ(TreeSounds(g), 1) << "the flag is the program's, not the screen's";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Every chain is pending once in the saved game, and once again after a
// Continue (the set-up's chains give way to the saved ones).
TEST(TLocationI, AContinuedChapterKeepsOneChainOfEachKind) {
    GameHarness game;
    std::map<std::string, long> first;
    game.Run([&](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(3);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    for (const char* chain : kChains) {
        first[chain] = SavedRuns(game, chain);
        EXPECT_EQ(first[chain], 1) << chain;
    }
    game.Run([&](GameHarness& g) {
        TLocationI* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(30);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    for (const char* chain : kChains) EXPECT_EQ(SavedRuns(game, chain), 1) << chain;
}
