// Music tracks, fades and sets over the streaming stand-in. The audio output
// is held, so streams stay where the test puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>

#include "core/Random.h"
#include "platform/audio/AudioOutput.h"
#include "resources/AudiereMusicInterface.h"
#include "resources/ResourceManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TestSupport.h"
#include "resources/sound/SoundFileBuilders.h"

namespace {

using SoundFiles::TestData;

// Music resource ids name files in a folder; tracks are 0.25 s long.
class FolderMusic : public Tesmi::AudiereMusicInterface {
public:
    explicit FolderMusic(std::string folder) : mFolder(std::move(folder)) {}
    // Sets load their entries through this override, so a set entry "a" means the file a.ogg in
    // the folder; LoadMusic adds the extension.
    bool LoadMusicById(int id, const std::string& resourceId) override { return LoadMusic(id, mFolder + "/" + resourceId); }

    using AudiereMusicInterface::CurrentSet;
    using AudiereMusicInterface::CurrentSetTrack;
    using AudiereMusicInterface::DefineSet;
    using AudiereMusicInterface::SetListItem;
    // The result of FindTrack is used unchecked, here and in Stream, so ask only for ids that are
    // loaded.
    float Volume(int id) { return FindTrack(id)->volume; }
    audiere::OutputStream* Stream(int id) { return FindTrack(id)->stream.Get(); }
    // The resource id a set track was loaded from is not kept; tracks are told apart by length order.
    int SetEntryId(size_t index) { return CurrentSet().entries.at(index).trackId; }

private:
    std::string mFolder;
};

// Gives each test a folder of its own with four playable tracks and one damaged file. Members go
// in reverse order of declaration, so mMusic closes its streams before the output handle and the
// folder disappear.
class MusicTest : public ::testing::Test {
protected:
    // The program's device goes with the last track, so that a later test of
    // this process opens the audio output afresh.
    ~MusicTest() override { Tesmi::ReleaseAudiereDevice(); }
    void SetUp() override {
        std::string tone = TestSupport::ReadFile(TestData("tone-mono-44100.ogg"));
        ASSERT_FALSE(tone.empty());
        // The same Ogg data goes under all four names. For theme.mp3 this means that only the
        // lookup by extension is tested, not the decoding of MP3 data.
        for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "theme.mp3"}) TestSupport::WriteFile(mDir.File(name), tone);
        // This name can be found, so a failure to load it comes from opening the stream and not
        // from the search.
        TestSupport::WriteFile(mDir.File("broken.ogg"), "this is no music");
        mOutput = Platform::AudioOutput::Acquire();
        ASSERT_TRUE(mOutput);
        mOutput->Hold(true);
        // A fixed seed makes the drawn repetitions and the random order the same in every run; the
        // set tests below count on seeing certain draws.
        Tesmi::SRand(1234);
    }

    // Rounds up to whole steps: Run(1.9f) makes 16 updates, 2.0 s in all, and Run(0.2f) makes two,
    // 0.25 s. The small slack keeps a rounding error in `seconds` from adding one more step.
    void Run(float seconds, float step = 0.125f) {  // steps exact in binary
        for (float t = 0; t < seconds - 1e-4f; t += step) mMusic.Update(step);
    }

    TestSupport::TempDir mDir;
    std::shared_ptr<Platform::AudioOutput> mOutput;
    FolderMusic mMusic{mDir.Path()};
};

TEST_F(MusicTest, FindsFilesByNameOrWithOggOrMp3Appended) {
    struct Case {
        const char* name;
        bool loads;
    } cases[] = {{"a", true}, {"b.ogg", true}, {"theme", true}, {"missing", false}, {"broken", false}};
    int id = 1;
    // "missing" has no file at all, while "broken" finds broken.ogg and fails on its content. Both
    // leave the id without a track, which shows as a length of 0.
    for (const Case& c : cases) {
        EXPECT_EQ(c.loads, mMusic.LoadMusic(id, mDir.File(c.name))) << c.name;
        EXPECT_FLOAT_EQ(c.loads ? 0.25f : 0.0f, mMusic.GetMusicLength(id)) << c.name;
        ++id;
    }
    // A loaded id keeps its track.
    EXPECT_TRUE(mMusic.LoadMusic(1, mDir.File("c")));
    // Id 99 has no track. Queries about it answer false or 0, and commands have to pass without
    // effect.
    EXPECT_FALSE(mMusic.IsPlaying(99));
    EXPECT_EQ(0.0f, mMusic.GetMusicLength(99));
    mMusic.PlayMusic(99, 0, false);
    mMusic.FadeMusicTo(99, 0.5f, 1.0f);
    mMusic.UnloadMusic(99);
}

TEST_F(MusicTest, PlayPauseResumeAndStreamVolume) {
    ASSERT_TRUE(mMusic.LoadMusic(1, mDir.File("a")));
    mMusic.PlayMusic(1, 100, false);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    // With the last argument of PlayMusic false the stream repeats, so a track of 0.25 s does not
    // end by itself.
    EXPECT_TRUE(mMusic.Stream(1)->GetRepeat());
    EXPECT_EQ(100, mMusic.Stream(1)->GetPosition());
    mMusic.SetVolume(0.5f);
    mMusic.SetVolumeScale(0.5f);
    // The stream gets the product of the track's volume and both global factors: 1.0 * 0.5 * 0.5 =
    // 0.25. The setters reach a playing stream directly, as no Update comes between.
    EXPECT_FLOAT_EQ(0.25f, mMusic.Stream(1)->GetVolume());
    mMusic.PauseAllMusic();
    EXPECT_FALSE(mMusic.IsPlaying(1));
    // Only starts a delay, which Update then counts down: 0.25 s remain after the first update,
    // and the second one resumes the track.
    mMusic.ResumeAllMusicAfter(0.5f);
    mMusic.Update(0.25f);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    mMusic.Update(0.25f);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    EXPECT_EQ(100, mMusic.Stream(1)->GetPosition());  // resumed where it paused
    mMusic.StopAllMusic();
    EXPECT_FALSE(mMusic.IsPlaying(1));
    // Stopping rewinds, unlike the pause above, which kept position 100.
    EXPECT_EQ(0, mMusic.Stream(1)->GetPosition());
}

TEST_F(MusicTest, FadesReachTheirTargetsInTime) {
    ASSERT_TRUE(mMusic.LoadMusic(1, mDir.File("a")));
    mMusic.PlayMusic(1, -1, false);
    // The last argument is the time for the full range from 0 to 1, not for this fade. 2.0 means
    // 0.5 per second, so the way from 1.0 to 0.5 takes 1 s and has reached 0.75 after half of it.
    mMusic.FadeMusicTo(1, 0.5f, 2.0f);
    Run(0.5f);
    EXPECT_NEAR(0.75f, mMusic.Volume(1), 1e-4);
    Run(0.5f);
    EXPECT_FLOAT_EQ(0.5f, mMusic.Volume(1));
    Run(1.0f);
    EXPECT_FLOAT_EQ(0.5f, mMusic.Volume(1));  // stops at the target
    EXPECT_FLOAT_EQ(0.5f, mMusic.Stream(1)->GetVolume());

    // Rising from the current volume to the maximum, and no higher.
    mMusic.FadeInMusic(1, -1, 2.0, false);
    // The fade-in starts at the current 0.5, not at silence. At 0.5 per second it gives 0.75 now
    // and 1.0 after another 0.5 s; the rest of the next run must add nothing.
    Run(0.5f);
    EXPECT_NEAR(0.75f, mMusic.Volume(1), 1e-4);
    Run(1.0f);
    EXPECT_FLOAT_EQ(1.0f, mMusic.Volume(1));
    mMusic.FadeInMusic(1, -1, 2.0, false);
    Run(0.5f);
    EXPECT_FLOAT_EQ(1.0f, mMusic.Volume(1));
}

// Fades of tracks at the ends of the id range, cut short by playing, by
// unloading and by ending, each go on or stop on their own.
TEST_F(MusicTest, EachTrackFadesOnItsOwnWhateverItsId) {
    // The value -1 stands for "no track" in CurrentSetTrack, but for LoadMusic it is an id like
    // any other. The two limits would upset code that adds to or subtracts from an id.
    const int low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    for (int id : {low, -1, 7, high}) ASSERT_TRUE(mMusic.LoadMusic(id, mDir.File("a")));
    // Silenced first, so that each fade has a way to rise.
    for (int id : {low, -1, 7, high}) mMusic.SetMusicVolumeOf(id, 0.0f);
    mMusic.FadeMusicTo(high, 1.0f, 1.0f);
    mMusic.FadeMusicTo(low, 1.0f, 2.0f);
    mMusic.FadeMusicTo(-1, 1.0f, 2.0f);
    mMusic.FadeMusicTo(7, 0.25f, 0.25f);
    // After these 0.5 s track `high` is at 0.5, and `low` and -1 are at 0.25. Track 7 rises by 4
    // per second, so its first update would carry it to 0.5 and has to be cut at the target of
    // 0.25.
    Run(0.5f);
    mMusic.PlayMusic(-1, -1, false);  // full volume, no fade
    // Unloading in the middle of a fade must drop the fade too. If it stayed behind under the id,
    // the new track would stand at 0.25 after the next 0.5 s instead of 0.
    mMusic.UnloadMusic(low);
    ASSERT_TRUE(mMusic.LoadMusic(low, mDir.File("b")));
    mMusic.SetMusicVolumeOf(low, 0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(0.0f, mMusic.Volume(low)) << "a track loaded afresh does not fade";
    EXPECT_FLOAT_EQ(1.0f, mMusic.Volume(-1));
    EXPECT_FLOAT_EQ(0.25f, mMusic.Volume(7));
    EXPECT_FLOAT_EQ(1.0f, mMusic.Volume(high));
    // An ended fade may start again.
    mMusic.FadeMusicTo(7, 0.0f, 1.0f);
    // One step at 1.0 per second takes 0.125 off the 0.25 where the first fade ended.
    Run(0.125f);
    EXPECT_FLOAT_EQ(0.125f, mMusic.Volume(7));
}

TEST_F(MusicTest, FadeOutStopsAndRewindsOnlyWhenAsked) {
    ASSERT_TRUE(mMusic.LoadMusic(1, mDir.File("a")));
    ASSERT_TRUE(mMusic.LoadMusic(2, mDir.File("b")));
    // Starting at 500 makes a rewind visible, as the held output does not move the position.
    mMusic.PlayMusic(1, 500, false);
    mMusic.PlayMusic(2, 500, false);
    // The second argument decides what happens at silence: true stops and rewinds the track, false
    // lets it play on at volume 0.
    mMusic.FadeOutMusic(1, true, 2.0);
    mMusic.FadeOutMusic(2, false, 2.0);
    // Sixteen updates bring the volume from 1.0 down to 0, yet the track must still be playing.
    // The stop is expected within the two updates of the next run.
    Run(1.9f);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    Run(0.2f);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    EXPECT_EQ(0, mMusic.Stream(1)->GetPosition());
    EXPECT_TRUE(mMusic.IsPlaying(2));
    EXPECT_EQ(0.0f, mMusic.Volume(2));
    EXPECT_EQ(0.0f, mMusic.Stream(2)->GetVolume());
    // A fresh track fades in from silence.
    ASSERT_TRUE(mMusic.LoadMusic(3, mDir.File("c")));
    mMusic.FadeInMusic(3, 0, 2.0, false);
    Run(1.0f);
    EXPECT_NEAR(0.5f, mMusic.Volume(3), 1e-4);
}

TEST_F(MusicTest, SetInOrderPlaysEachTrackItsDrawnRepetitionsAndWraps) {
    // "InOrder" and "nofade" are flags for the whole set, wherever they stand in the list, and
    // their case does not matter. The other entries are tracks with a lower and an upper bound for
    // their repetitions.
    mMusic.DefineSet("Calm", {{"a", 1, 1}, {"InOrder"}, {"b", 2, 4}, {"nofade"}, {"missing", 3, 3}});
    mMusic.SelectSet("Calm");
    // SetEntryId reads the current set, so the set has to be selected first.
    const int a = mMusic.SetEntryId(0), b = mMusic.SetEntryId(1);
    EXPECT_THROW(mMusic.SetEntryId(2), std::out_of_range);  // the track that did not load is left out
    ASSERT_EQ(a, mMusic.CurrentSetTrack());
    EXPECT_FLOAT_EQ(1.0f, mMusic.Volume(a));  // no fade: played at full volume
    std::set<int> bRepeats;
    int current = a, steps = 0;
    // A round takes one update for a and two or three for b, so 400 updates hold at least 100
    // draws for b, plenty to see both results.
    for (int i = 0; i < 400; ++i) {
        mMusic.Update(0.25f);  // one track length per update
        // As an update lasts one track length, `steps` counts the repetitions of the current
        // track.
        ++steps;
        if (mMusic.CurrentSetTrack() == current) continue;
        if (current == a) {
            EXPECT_EQ(1, steps);
        }
        if (current == b) bRepeats.insert(steps);
        EXPECT_FALSE(mMusic.IsPlaying(current));
        EXPECT_NE(current, mMusic.CurrentSetTrack());  // a, b, a, b, ...
        current = mMusic.CurrentSetTrack();
        EXPECT_TRUE(mMusic.IsPlaying(current));
        steps = 0;
    }
    // The upper bound is left out of the draw: bounds 2 and 4 give 2 or 3. Equal bounds, as for a,
    // give just that number.
    EXPECT_EQ((std::set<int>{2, 3}), bRepeats);
}

TEST_F(MusicTest, RandomSetNeverRepeatsATrackUnlessItHasOnlyOne) {
    // Without "InOrder" the next track is drawn at random, and an entry without bounds plays once,
    // so each update below has to change the track.
    mMusic.DefineSet("Wild", {{"a"}, {"b"}, {"c"}, {"nofade"}});
    mMusic.DefineSet("Solo", {{"a"}, {"nofade"}});
    mMusic.SelectSet("Wild");
    std::set<int> seen;
    int previous = mMusic.CurrentSetTrack();
    for (int i = 0; i < 30; ++i) {
        mMusic.Update(0.25f);
        EXPECT_NE(previous, mMusic.CurrentSetTrack());
        previous = mMusic.CurrentSetTrack();
        seen.insert(previous);
    }
    EXPECT_EQ(3u, seen.size());

    // False stops the track at once; true, as in SetTracksLoadedOneByOne, lets it fade out.
    mMusic.StopSet(false);
    EXPECT_EQ(-1, mMusic.CurrentSetTrack());
    EXPECT_FALSE(mMusic.IsPlaying(previous));
    mMusic.SelectSet("Solo");
    int solo = mMusic.CurrentSetTrack();
    // With one track there is no other to draw, so the same one has to start again instead of
    // leaving the set silent.
    for (int i = 0; i < 3; ++i) {
        mMusic.Update(0.25f);
        EXPECT_EQ(solo, mMusic.CurrentSetTrack());
        EXPECT_TRUE(mMusic.IsPlaying(solo));
    }
}

TEST_F(MusicTest, SelectingAnotherSetFadesOutThenSwitches) {
    mMusic.DefineSet("Day", {{"a", 8, 8}, {"InOrder"}});
    mMusic.DefineSet("Night", {{"b"}, {"c"}, {"InOrder"}});
    mMusic.SelectSet("Day");
    const int day = mMusic.CurrentSetTrack();
    Run(2.0f);  // faded in by now
    EXPECT_FLOAT_EQ(1.0f, mMusic.Volume(day));

    mMusic.SelectSet("Day");  // already playing: nothing changes
    EXPECT_EQ(day, mMusic.CurrentSetTrack());
    EXPECT_FLOAT_EQ(1.0f, mMusic.Volume(day));
    // An unknown name leaves the running set alone.
    mMusic.SelectSet("Nowhere");
    EXPECT_EQ(day, mMusic.CurrentSetTrack());

    mMusic.SelectSet("Night");
    // The old track stays the current one while it fades. At 0.5 per second it is at 0.5 after
    // this run.
    Run(1.0f);
    EXPECT_EQ(day, mMusic.CurrentSetTrack());
    EXPECT_NEAR(0.5f, mMusic.Volume(day), 1e-4);
    // Makes nine updates, one more than the rest of the fade needs, so that the switch can take
    // place. One update at this rate adds 0.0625, which is why the new track's volume is checked
    // against 0.1.
    Run(1.1f);
    EXPECT_FALSE(mMusic.IsPlaying(day));
    const int night = mMusic.SetEntryId(0);
    EXPECT_EQ(night, mMusic.CurrentSetTrack());
    EXPECT_TRUE(mMusic.IsPlaying(night));
    EXPECT_LT(mMusic.Volume(night), 0.1f);  // fading in

    // With the fade flag the track fades out at its end and the next one follows at silence.
    Run(0.25f);
    EXPECT_EQ(night, mMusic.CurrentSetTrack());
    // The track played once and rose only a little, so fading back to silence takes less than this
    // run.
    Run(0.5f);
    EXPECT_EQ(mMusic.SetEntryId(1), mMusic.CurrentSetTrack());
}

TEST_F(MusicTest, SetTracksLoadedOneByOne) {
    int first = mMusic.LoadSetTrack("a");
    // Set tracks get ids from 100000 up, apart from the small ids that callers choose themselves.
    EXPECT_GE(first, 100000);
    EXPECT_EQ(-1, mMusic.LoadSetTrack("missing"));
    ASSERT_TRUE(mMusic.LoadMusic(7, mDir.File("b")));
    mMusic.AddSetTrack(7);
    mMusic.AddSetTrack(8);  // not loaded: not added
    mMusic.StartSet(7, 0);
    EXPECT_EQ(7, mMusic.CurrentSetTrack());
    mMusic.StartSet(first, 0);  // a set track is active already
    EXPECT_EQ(7, mMusic.CurrentSetTrack());
    // The set has no current track from here on, while track 7 still fades out on its own. The 17
    // updates below last 2.125 s, a little longer than the fade.
    mMusic.StopSet(true);
    EXPECT_EQ(-1, mMusic.CurrentSetTrack());
    Run(2.1f);
    EXPECT_FALSE(mMusic.IsPlaying(7));
    EXPECT_FALSE(mMusic.IsPlaying(first));  // no next track after a stopped set
}

TEST_F(MusicTest, SetListFileDefinesTheSets) {
    // An outer clip is a set, an inner one a track or a flag. transx is the lower bound of the
    // repetitions and transy the upper one.
    TestSupport::WriteFile(mDir.File("SetList.xml"),
                           "<scene><root><clip name=\"Calm\"><clip name=\"a\" transx=\"2\" transy=\"4\"/>"
                           "<clip name=\"Inorder\"/><clip name=\"missing\"/><clip name=\"b\" transx=\"-1\"/>"
                           "</clip><clip name=\"Wild\"><clip name=\"c\" transy=\"3\"/><clip name=\"NoFade\"/>"
                           "</clip></root></scene>");
    mMusic.LoadSetList(mDir.File("SetList.xml"));
    mMusic.SelectSet("Calm");
    const auto& calm = mMusic.CurrentSet();
    EXPECT_EQ("Calm", calm.name);
    EXPECT_FALSE(calm.randomOrder);
    EXPECT_TRUE(calm.fade);
    ASSERT_EQ(2u, calm.entries.size());  // the track that did not load is left out
    EXPECT_EQ(2, calm.entries[0].minRepeats);
    EXPECT_EQ(4, calm.entries[0].maxRepeats);
    // Track b has a transx of -1 and no transy; both bounds come out as 1.
    EXPECT_EQ(1, calm.entries[1].minRepeats);
    EXPECT_EQ(1, calm.entries[1].maxRepeats);
    // Calm fades, so without this stop it would remain the current set for the length of its
    // fade-out, and the checks on Wild would read Calm.
    mMusic.StopSet(false);
    mMusic.SelectSet("Wild");
    const auto& wild = mMusic.CurrentSet();
    EXPECT_TRUE(wild.randomOrder);
    EXPECT_FALSE(wild.fade);
    ASSERT_EQ(1u, wild.entries.size());
    EXPECT_EQ(3, wild.entries[0].maxRepeats);

    // A missing file defines nothing.
    FolderMusic other(mDir.Path());
    other.LoadSetList(mDir.File("NoSuchList.xml"));
    other.SelectSet("Calm");
    // A new interface starts with a set of this name, and selecting an unknown one keeps it.
    EXPECT_EQ("DEFAULT", other.CurrentSet().name);
}

TEST_F(MusicTest, LoadsByMusicResourceId) {
    // The plain class, not FolderMusic, because the lookup through the resource manager is what is
    // tested here.
    Tesmi::AudiereMusicInterface music;
    EXPECT_FALSE(music.LoadMusicById(1, "TUNE"));  // no resource manager
    TestSupport::WriteFile(mDir.File("list.xml"), "<ResourceManifest><Resources id=\"Music\">"
                                                  "<SetDefaults path=\"" + mDir.Path() + "\"/>"
                                                  "<Music id=\"TUNE\" path=\"a\"/>"
                                                  "<Music id=\"BAD\" path=\"broken\"/>"
                                                  "</Resources></ResourceManifest>");
    Tesmi::ResourceManager resources;
    ASSERT_TRUE(resources.LoadResourceManifest(mDir.File("list.xml")));
    // Declared after `resources`, so it goes first and the global pointer does not outlive the
    // manager.
    const TestSupport::ResourceManagerScope global(&resources);
    EXPECT_TRUE(music.LoadMusicById(1, "TUNE"));
    EXPECT_FLOAT_EQ(0.25f, music.GetMusicLength(1));
    // BAD is a known id with an unreadable file, NOPE an id the manifest does not have; both fail
    // alike.
    EXPECT_FALSE(music.LoadMusicById(2, "BAD"));
    EXPECT_FALSE(music.LoadMusicById(3, "NOPE"));
}

TEST(MusicWithoutDevice, LoadsNothingAndIgnoresUpdates) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The driver name matters only when the device is opened. A device still open from before
    // would be handed out again, and the test would prove nothing.
    if (Tesmi::GetAudiereDevice()) {
        ADD_FAILURE() << "an earlier test of this process left the device open";
    } else {
        TestSupport::TempDir dir;
        TestSupport::WriteFile(dir.File("a.ogg"), TestSupport::ReadFile(TestData("tone-mono-44100.ogg")));
        Tesmi::AudiereMusicInterface music;
        // The file is a good one, so the refusal comes from the missing device alone. The calls
        // after it must do nothing and not crash.
        EXPECT_FALSE(music.LoadMusic(1, dir.File("a")));
        music.PlayMusic(1, 0, false);
        music.Update(0.1f);
        music.LoadSetList("properties/SetList.xml");
        EXPECT_FALSE(music.IsPlaying(1));
    }
    // A variable that was not set is removed again, which differs from setting it to an empty
    // string.
    if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
