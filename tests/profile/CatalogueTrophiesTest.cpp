// How the catalogue's trophy classes react to the statistics events, and
// their records in the profile file and the saved-game archive.
#include "game/GamesBase.h"
#include "profile/CatalogueTrophies.h"
#include "profile/PlayerProfile.h"
#include "scenegraph/SaveArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace Tesmi;

namespace {

// One record serves all the events of a test, so a field set for one call still holds for the
// later ones until it is changed.
class TrophyReactions : public ::testing::Test {
protected:
    void SetUp() override { GamesBase::SetCurrentProfile(profile); }
    // The current profile is shared by the whole program, so it is cleared for the tests that run
    // after this one.
    void TearDown() override { GamesBase::SetCurrentProfile(nullptr); }

    // Stores the pointer, not a copy, so className has to outlive its use; the callers pass
    // literals. A later &info keeps the last name given here.
    sLevelInfo* In(const char* className) {
        info.mClassName = className;
        return &info;
    }

    std::shared_ptr<PlayerProfile> profile = std::make_shared<PlayerProfile>();
    sLevelInfo info;
};

TEST_F(TrophyReactions, FishCountsCleanPairStagesAndRunsOutOfStages) {
    // The arguments are the points, the stages needed and the stages that can still occur.
    FishTrophy fish(5, 2, 16);
    fish.OnStageStarted(In("TwoMatchingMinigame"));
    fish.OnStageCompleted(&info);
    fish.OnStageCompleted(&info);
    EXPECT_TRUE(fish.IsFinished());
    fish.OnIncorrectMove(In("TLocationA"));
    EXPECT_EQ(fish.GetTotal(), 0) << "zeroed even when finished";
    EXPECT_TRUE(fish.IsFinished());

    FishTrophy other(5, 8, 16);
    // Riddle stages use up occurrences without adding to the total, or eight of them would finish
    // the trophy. 16 - 8 leaves 8, just enough; the ninth leaves 7, and the goal is out of reach.
    for (int i = 0; i < 8; ++i) other.OnStageCompleted(In("TRiddleGame"));
    EXPECT_TRUE(other.IsOpen()) << "8 left for 8";
    other.OnStageCompleted(&info);
    EXPECT_TRUE(other.IsFailed()) << "7 left for 8";

    FishTrophy restarted(5, 1, 16);
    // A stage completed after a restart does not count.
    info.mAttempts = 1;
    restarted.OnStageCompleted(In("TwoMatchingMinigame"));
    EXPECT_EQ(restarted.GetTotal(), 0);
    info.mAttempts = 0;
    // The trophy remembers the mistake, so the completion after it is not counted; OnStageStarted
    // clears the mark and the next one is.
    restarted.OnIncorrectMove(&info);
    restarted.OnStageCompleted(&info);
    EXPECT_EQ(restarted.GetTotal(), 0) << "a mistake in the stage";
    restarted.OnStageStarted(&info);
    restarted.OnStageCompleted(&info);
    EXPECT_TRUE(restarted.IsFinished());
}

TEST_F(TrophyReactions, TimedGames) {
    EMUTTrophy labyrinth(5, "TLabirynth", "TROPHIES_LABIRYNTH", 120.0f, 2, 2);
    labyrinth.OnGameFailed(In("TRotateGame"));
    EXPECT_EQ(labyrinth.GetOccurs(), 2) << "another game";
    labyrinth.OnGameFailed(In("TLabirynth"));
    EXPECT_TRUE(labyrinth.IsFailed()) << "1 game left for 2 completions";

    ELUTTrophy riddle(5, 80.0f, 12, 12);
    // The stage's time is read at index mStage. The limit is exclusive: 79.9 counts and 80.0 does
    // not, and with 12 needed of 12 one slow stage is enough to fail.
    info.mStage = 1;
    info.mStageTimes[1] = 79.9f;
    riddle.OnStageCompleted(In("TRiddleGame"));
    EXPECT_EQ(riddle.GetTotal(), 1);
    info.mStageTimes[1] = 80.0f;
    riddle.OnStageCompleted(&info);
    EXPECT_TRUE(riddle.IsFailed());

    HoUnderTimeTrophy hunter(5, 60.0f);
    // A slow scene costs nothing here, as a later quick one still wins.
    info.mHoSceneTime = 65.0f;
    hunter.OnHoSceneCompleted(&info);
    EXPECT_TRUE(hunter.IsOpen());
    EXPECT_EQ(hunter.GetTotal(), 0);
    info.mHoSceneTime = 59.0f;
    hunter.OnHoSceneCompleted(&info);
    EXPECT_TRUE(hunter.IsFinished());

    AllHoUnderTimeTrophy all(5, 300.0f, 3);
    all.OnHoSceneFailed(&info);
    EXPECT_TRUE(all.IsFailed());
}

TEST_F(TrophyReactions, SpeedAndArchIgnoreMinigamesAndFailedLevels) {
    SpeedTrophy speed(5, "TROPHIES_RUNNER", 120.0f, 2);
    // 30 stays under the limit of 120 throughout, so the class name and mFailed alone decide which
    // levels count.
    info.mLevelTime = 30.0f;
    speed.OnLevelFinished(In("TRiddleGame"));
    info.mFailed = true;
    speed.OnLevelFinished(In("TLocationB"));
    EXPECT_EQ(speed.GetTotal(), 0);
    info.mFailed = false;
    speed.OnLevelFinished(In("TMemoBoard"));
    speed.OnLevelFinished(In("TLocationL"));
    EXPECT_TRUE(speed.IsFinished());

    ArchTrophy arch(5, "TROPHIES_ARCH1", 7);
    arch.OnObservation(In("TLocationA"));
    arch.OnLevelFinished(In("TRiddleGame"));
    EXPECT_EQ(arch.GetTotal(), 1) << "no observations to miss";
    // One observation missed at a level's end takes the total back to 0.
    info.mObservationsTotal = 3;
    info.mObservationsFound = 2;
    arch.OnLevelFinished(&info);
    EXPECT_EQ(arch.GetTotal(), 0);
}

// Each minigame trophy listens to its own game only.
TEST_F(TrophyReactions, ClassNameFilters) {
    SlidersTrophy sliders(5, 1);
    AAFATrophy trap(5, 1);
    NoMistakeTrophy sounds(5, "TH1OrderGame", "TROPHIES_SOUNDS", 1);
    AMUTTrophy wheels(5, 300.0f, 1);
    // The lower-case name differs from SlidersMinigame in case alone, so the comparison has to be
    // exact.
    for (const char* other : {"TLocationA", "slidersminigame", ""}) {
        sliders.OnRestart(In(other));
        trap.OnGameFailed(&info);
        sounds.OnIncorrectMove(&info);
        wheels.OnGameFailed(&info);
    }
    EXPECT_TRUE(sliders.IsOpen() && trap.IsOpen() && sounds.IsOpen() && wheels.IsOpen());
    sliders.OnGameCompleted(In("SlidersMinigame"));
    trap.OnGameCompleted(In("TrapMiniGame"));
    sounds.OnCorrectMove(In("TH1OrderGame"));
    info.mLevelTime = 100.0f;
    wheels.OnGameCompleted(In("TMinigameWheels2D"));
    EXPECT_TRUE(sliders.IsFinished() && trap.IsFinished() && sounds.IsFinished() && wheels.IsFinished());
}

// The trophy travels as a pointer to its base, so the callers' casts also show that the concrete
// class was restored.
template <class Out, class In, class Stream>
std::shared_ptr<Trophy> RoundTrip(const std::shared_ptr<Trophy>& trophy) {
    Stream stream;
    {
        // The block closes the archive before the stream is read: Boost's XML archive writes its
        // closing tags in its destructor.
        Out out(stream);
        out << boost::serialization::make_nvp("t", trophy);
    }
    std::shared_ptr<Trophy> back;
    In in(stream);
    in >> boost::serialization::make_nvp("t", back);
    return back;
}

TEST_F(TrophyReactions, RecordsRoundTripInBothArchives) {
    auto fish = std::make_shared<FishTrophy>(12, 2, 16);
    fish->SetId(10);
    fish->SetDescription("TROPHIES_FISH_INFO");
    fish->SetIconName("IMAGE_TROP_FISH");
    // Leaves a state whose parts don't follow from each other: finished, yet with total 0, 14 of
    // 16 occurrences left and the stage marked as failed. The total alone could not bring the
    // finished state back.
    fish->OnStageCompleted(In("TwoMatchingMinigame"));
    fish->OnStageCompleted(&info);
    fish->OnIncorrectMove(&info);
    ASSERT_TRUE(fish->IsFinished());

    using XmlTrip = std::shared_ptr<Trophy> (*)(const std::shared_ptr<Trophy>&);
    const XmlTrip trips[] = {
        &RoundTrip<boost::archive::xml_woarchive, boost::archive::xml_wiarchive, std::wstringstream>,
        &RoundTrip<SaveOArchive, SaveIArchive, std::stringstream>};
    for (XmlTrip trip : trips) {
        auto back = std::dynamic_pointer_cast<FishTrophy>(trip(fish));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetId(), 10);
        EXPECT_EQ(back->GetTotal(), 0);
        EXPECT_EQ(back->GetRequired(), 2);
        EXPECT_EQ(back->GetOccurs(), 14);
        EXPECT_TRUE(back->IsStageFailed());
        EXPECT_TRUE(back->IsFinished());
        EXPECT_EQ(back->GetPoints(), 12);
        EXPECT_EQ(back->GetNameKey(), "TROPHIES_FISH");
        EXPECT_EQ(back->GetDescriptionKey(), "TROPHIES_FISH_INFO");
        EXPECT_EQ(back->GetIconImage(), "IMAGE_TROP_FISH");
    }

    auto sum = std::make_shared<AMUTTrophy>(3, 300.5f, 2);
    // 300.5 and 120 are exact in a float, so the checks after the trip through XML can ask for
    // equality.
    info.mLevelTime = 120.0f;
    sum->OnGameCompleted(In("TMinigameWheels2D"));
    auto back = std::dynamic_pointer_cast<AMUTTrophy>(trips[0](sum));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetTimeLimit(), 300.5f);
    EXPECT_EQ(back->GetTimeTotal(), 120.0f);
    EXPECT_EQ(back->GetTotal(), 1);
}

}  // namespace
