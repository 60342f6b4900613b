// The nineteen trophies of a profile: their classes, parameters and points,
// adding the missing ones, and rebuilding the unfinished ones at the end of
// the game.
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "profile/CatalogueTrophies.h"
#include "profile/PlayerProfile.h"
#include "profile/TrophyCatalogue.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>

using namespace Tesmi;

namespace {

// Runs a test in an empty game folder, so that "properties\..." is read from it.
class TrophyCatalogue : public ::testing::Test {
protected:
    // Makes the temporary folder the working folder and the profile the current one. Both are
    // process-wide, so TearDown has to undo them for the tests that follow.
    void SetUp() override {
        std::filesystem::current_path(mDir.Path());
        GamesBase::SetCurrentProfile(profile);
    }
    void TearDown() override {
        GamesBase::SetCurrentProfile(nullptr);
        // Leaves the temporary folder before mDir is destroyed, which happens after TearDown;
        // Windows will not remove a folder that is still some process's working folder.
        std::filesystem::current_path(mSaved);
    }
    // The variables are raw var elements, put into the smallest scene around them. A file has to
    // be written before the call that reads it, CreateTrophies or LoadPropertiesScene.
    void WriteProperties(const std::string& name, const std::string& variables) {
        std::filesystem::create_directories(mDir.File("properties"));
        TestSupport::WriteFile(mDir.File("properties/" + name + ".xml"),
                               "<scene><root/><variables>" + variables + "</variables></scene>");
    }
    // The index is a position in the list, not a trophy id. The two agree only after
    // CreateTrophies has filled an empty profile. A trophy of another class gives null, and an
    // index past the end throws.
    template <class T>
    std::shared_ptr<T> At(int index) const {
        return std::dynamic_pointer_cast<T>(profile->mTrophies.at(index));
    }
    // Every id is followed by a space, so an expected string ends with one too.
    std::string Ids() const {
        std::string ids;
        for (const auto& t : profile->mTrophies) ids += std::to_string(t->GetId()) + " ";
        return ids;
    }
    // Feeds events through the profile's collector for a screen of that class.
    std::shared_ptr<GameStatsCollector> Play(const char* className) {
        auto stats = profile->GetStatsCollector();
        // Ends the screen of the previous call, whose id mGameId still holds; on the first call
        // that is 0, before any level has begun. The increment below then gives each screen an id
        // of its own.
        stats->EndLevel(nullptr, mGameId);
        stats->BeginLevel(nullptr, className, ++mGameId);
        return stats;
    }

    std::shared_ptr<PlayerProfile> profile = std::make_shared<PlayerProfile>();
    TestSupport::TempDir mDir;
    // Initialised while the fixture is constructed, so it holds the folder from before SetUp
    // changes it.
    std::filesystem::path mSaved = std::filesystem::current_path();
    int mGameId = 0;
};

TEST_F(TrophyCatalogue, DefaultsWithoutParametersFileInIdOrder) {
    CreateTrophies(profile);
    ASSERT_EQ(profile->mTrophies.size(), 19u);
    // One expected trophy; the position in the table is its id. The type is held by reference
    // because std::type_info cannot be copied.
    struct Row {
        const std::type_info& type;
        const char* name;
        const char* desc;
        const char* icon;
        int required;
        float limit;  // 0 for counting trophies
    };
    // The default limit of trophy 6 is the largest float, so in practice no time is too slow for
    // it.
    const float huge = std::numeric_limits<float>::max();
    const Row rows[] = {
        {typeid(ArchTrophy), "TROPHIES_ARCH1", "TROPHIES_ARCH1_INFO", "IMAGE_TROP_ARCH1", 7, 0},
        {typeid(ArchTrophy), "TROPHIES_ARCH2", "TROPHIES_ARCH2_INFO", "IMAGE_TROP_ARCH2", 14, 0},
        {typeid(ArchTrophy), "TROPHIES_ARCH3", "TROPHIES_ARCH3_INFO", "IMAGE_TROP_ARCH3", 30, 0},
        {typeid(AAFATrophy), "TROPHIES_TRAP", "TROPHIES_TRAP_INFO", "IMAGE_TROP_TRAP", 2, 0},
        {typeid(SlidersTrophy), "TROPHIES_SLIDERS", "TROPHIES_SLIDERS_INFO", "IMAGE_TROP_SLIDERS", 3, 0},
        {typeid(EMUTTrophy), "TROPHIES_LABIRYNTH", "TROPHIES_LAB_INFO", "IMAGE_TROP_LABIRYNTH", 2, 120},
        {typeid(EMUTTrophy), "TROPHIES_TUBE", "TROPHIES_TUBE_INFO", "IMAGE_TROP_TUBE", 1, huge},
        {typeid(ELUTTrophy), "TROPHIES_RIDDLE", "TROPHIES_RIDDLE_INFO", "IMAGE_TROP_RIDDLE", 12, 80},
        {typeid(NoMistakeTrophy), "TROPHIES_SOUNDS", "TROPHIES_SOUNDS_INFO", "IMAGE_TROP_SOUNDS", 11, 0},
        {typeid(NoMistakeTrophy), "TROPHIES_CRYS", "TROPHIES_CRYS_INFO", "IMAGE_TROP_CRYST", 3, 0},
        {typeid(FishTrophy), "TROPHIES_FISH", "TROPHIES_FISH_INFO", "IMAGE_TROP_FISH", 8, 0},
        {typeid(AMUTTrophy), "TROPHIES_WHEEL", "TROPHIES_WHEEL_INFO", "IMAGE_TROP_WHEEL", 1, 300},
        {typeid(HoUnderTimeTrophy), "TROPHIES_HUNTER1", "TROPHIES_HUNTER1_INFO", "IMAGE_TROP_HUNTER1", 1, 60},
        {typeid(AllHoUnderTimeTrophy), "TROPHIES_HUNTER2", "TROPHIES_HUNTER2_INFO", "IMAGE_TROP_HUNTER2", 3, 300},
        {typeid(MayaTrophy), "TROPHIES_MAYA1", "TROPHIES_MAYA1_INFO", "IMAGE_TROP_MAYA1", 10, 0},
        {typeid(MayaTrophy), "TROPHIES_MAYA2", "TROPHIES_MAYA2_INFO", "IMAGE_TROP_MAYA2", 40, 0},
        {typeid(TracesTrophy), "TROPHIES_EAGLE", "TROPHIES_EAGLE_INFO", "IMAGE_TROP_EAGLE", 4, 0},
        {typeid(SpeedTrophy), "TROPHIES_RUNNER", "TROPHIES_RUNNER_INFO", "IMAGE_TROP_RUNNER", 2, 120},
        {typeid(SpeedTrophy), "TROPHIES_SPRINTER", "TROPHIES_SPRINTER_INFO", "IMAGE_TROP_SPRINTER", 5, 300},
    };
    for (int id = 0; id < 19; ++id) {
        const Row& row = rows[id];
        const auto trophy = At<TrophyBase>(id);
        ASSERT_TRUE(trophy) << id;
        // For a polymorphic object typeid gives the class it was created as, so a class derived
        // from the expected one would not pass, as it would with a cast.
        EXPECT_EQ(typeid(*trophy), row.type) << id;
        EXPECT_EQ(trophy->GetId(), id);
        EXPECT_EQ(trophy->GetNameKey(), row.name) << id;
        EXPECT_EQ(trophy->GetDescriptionKey(), row.desc) << id;
        EXPECT_EQ(trophy->GetIconName(), row.icon) << id;
        EXPECT_EQ(trophy->GetIconImage(), row.icon) << id;
        EXPECT_EQ(trophy->GetPoints(), 1) << "no properties scene";
        EXPECT_TRUE(trophy->IsOpen());
        // A trophy that matches none of the three casts keeps -1, which no row expects, so it
        // fails the check below. A counting trophy leaves the limit at 0, as its row says.
        int required = -1;
        float limit = 0;
        if (auto p = std::dynamic_pointer_cast<ProgressTrophy>(trophy)) required = p->GetRequired();
        if (auto s = std::dynamic_pointer_cast<TimeSumTrophy>(trophy)) required = s->GetRequired(), limit = s->GetTimeLimit();
        if (auto e = std::dynamic_pointer_cast<TimeEachTrophy>(trophy)) required = e->GetRequired(), limit = e->GetTimeLimit();
        EXPECT_EQ(required, row.required) << id;
        EXPECT_EQ(limit, row.limit) << id;
    }
    // The occurrence counts exist only in some classes and have no column in the table, so they
    // are checked one by one.
    EXPECT_EQ(At<EMUTTrophy>(5)->GetOccurs(), 2);
    EXPECT_EQ(At<EMUTTrophy>(6)->GetOccurs(), 3);
    EXPECT_EQ(At<ELUTTrophy>(7)->GetOccurs(), 12);
    EXPECT_EQ(At<FishTrophy>(10)->GetOccurs(), 16);
}

TEST_F(TrophyCatalogue, ParametersAndPointsComeFromTheirFiles) {
    // The key decides what a value sets: TROPHIES_ARCH1 is a required count, while
    // TROPHIES_HUNTER1 is a time limit. Keys left out, such as the one for trophy 1, keep their
    // defaults.
    WriteProperties("Trophies", "<var name=\"TROPHIES_ARCH1\" value=\"3\"/>"
                                "<var name=\"TROPHIES_LABIRYNTH_TIME\" value=\"90.5\"/>"
                                "<var name=\"TROPHIES_LABIRYNTH_OCCURS\" value=\"5\"/>"
                                "<var name=\"TROPHIES_FISH_OCCURS\" value=\"20\"/>"
                                "<var name=\"TROPHIES_HUNTER1\" value=\"45.25\"/>"
                                "<var name=\"TROPHIES_SLIDERS\" value=\"many\"/>");
    WriteProperties("PointsMap", "<var name=\"JUNIOR_ARCH_TROPHY\" value=\"25\"/>"
                                 "<var name=\"SPRINTER_TROPHY\" value=\"-4\"/>");
    TesmiAppBase app;
    // The points scene has to be loaded before CreateTrophies, since the points are set while the
    // trophies are made. The Trophies file needs no such call here.
    app.LoadPropertiesScene("PointsMap");
    CreateTrophies(profile);
    ASSERT_EQ(profile->mTrophies.size(), 19u);
    EXPECT_EQ(At<ArchTrophy>(0)->GetRequired(), 3);
    EXPECT_EQ(At<ArchTrophy>(1)->GetRequired(), 14) << "missing: the default";
    EXPECT_EQ(At<SlidersTrophy>(4)->GetRequired(), 0) << "text that is no number";
    EXPECT_EQ(At<EMUTTrophy>(5)->GetTimeLimit(), 90.5f);
    EXPECT_EQ(At<EMUTTrophy>(5)->GetOccurs(), 5);
    EXPECT_EQ(At<FishTrophy>(10)->GetOccurs(), 20);
    EXPECT_EQ(At<HoUnderTimeTrophy>(12)->GetTimeLimit(), 45.25f);
    EXPECT_EQ(At<TrophyBase>(0)->GetPoints(), 25);
    // A negative value is taken over as it stands and not raised to 0.
    EXPECT_EQ(At<TrophyBase>(18)->GetPoints(), -4);
    // With the scene loaded, a key it lacks gives -66, unlike the 1 point a trophy gets when there
    // is no scene at all.
    EXPECT_EQ(At<TrophyBase>(7)->GetPoints(), -66) << "a points key the scene lacks";
}

// Counts from a parameters file at the ends of the int range count and
// compare without wrapping.
TEST_F(TrophyCatalogue, ExtremeCountsFromTheFileDoNotOverflow) {
    WriteProperties("Trophies", "<var name=\"TROPHIES_FISH\" value=\"2147483647\"/>"
                                "<var name=\"TROPHIES_FISH_OCCURS\" value=\"-2147483648\"/>"
                                "<var name=\"TROPHIES_RIDDLE_COUNT\" value=\"-2147483648\"/>"
                                "<var name=\"TROPHIES_RIDDLE_OCCURS\" value=\"-2147483648\"/>");
    CreateTrophies(profile);
    auto stats = Play("TRiddleGame");
    // One stage won and one lost, heard by both trophies. Taking 1 from an occurrence count of
    // -2147483648 would overflow, which is undefined for a signed int.
    stats->ReportStageEnd(true);
    stats->ReportStageEnd(false);
    const auto fish = At<FishTrophy>(10);
    const auto riddle = At<ELUTTrophy>(7);
    // The fish trophy needs 2147483647 successes and can no longer reach them, so it has to fail
    // instead of wrapping round to a count that seems reachable.
    EXPECT_TRUE(fish->IsFailed());
    EXPECT_EQ(fish->GetOccurs(), std::numeric_limits<int>::min());
    EXPECT_TRUE(riddle->IsFinished()) << "one stage meets a negative count";
    EXPECT_EQ(riddle->GetOccurs(), std::numeric_limits<int>::min());
}

TEST_F(TrophyCatalogue, AddsOnlyTheMissingIds) {
    CreateTrophies(profile);
    const auto first = profile->mTrophies;
    CreateTrophies(profile);
    // Comparing the lists compares the shared pointers, so this proves the same objects in the
    // same order, not just equal ids.
    EXPECT_EQ(profile->mTrophies, first) << "all 19 held: nothing changes";

    auto partial = std::make_shared<PlayerProfile>();
    // The new profile shares 18 trophy objects with the first one and lacks only id 7.
    for (const auto& t : first)
        if (t->GetId() != 7) partial->AddTrophy(t);
    CreateTrophies(partial);
    ASSERT_EQ(partial->mTrophies.size(), 19u);
    // A missing trophy is appended, not put at the place of its id: 7 now lies at index 18, so
    // position and id no longer agree.
    EXPECT_TRUE(std::dynamic_pointer_cast<ELUTTrophy>(partial->mTrophies.back()));
    EXPECT_EQ(partial->mTrophies.back()->GetId(), 7);
}

TEST_F(TrophyCatalogue, ResetKeepsFinishedFirstAndRecreatesTheRestInIdOrder) {
    CreateTrophies(profile);
    // Trophy 16 finishes by 4 traces; 14 (10 correct uses) is half done;
    // 3 fails by a restart of the trap game.
    auto stats = Play("TestRoom");
    for (int i = 0; i < 4; ++i) stats->ReportTrace();
    // Five correct uses count for both Maya trophies: 14 stands at 5 of 10 and 15 at 5 of 40, so
    // both stay open.
    for (int i = 0; i < 5; ++i) stats->ReportItemAction(true);
    Play("TrapMiniGame")->ReportRestart();
    // A stored trophy with an id outside the catalogue, finished.
    auto foreign = std::make_shared<MayaTrophy>(9, "X", 1);
    // The catalogue uses the ids 0 to 18, so 42 can clash with none of them.
    foreign->SetId(42);
    profile->AddTrophy(foreign);
    // The required count is 1, so this single step finishes the trophy. It happens after
    // AddTrophy, while the trophy already belongs to the profile.
    foreign->Increment();
    // Move the finished trophy 16 to the front, as an earlier reset would.
    std::rotate(profile->mTrophies.begin(), profile->mTrophies.begin() + 16, profile->mTrophies.begin() + 17);
    // After the rotation 16 is at index 0 and the ids 0 to 15 have moved up by one, so 14 is at 15
    // and 3 at 4. These pointers also keep the objects alive after the reset drops them, so they
    // can still be examined.
    const auto eagle = At<TracesTrophy>(0);
    const auto maya = At<MayaTrophy>(15);
    const auto trap = At<AAFATrophy>(4);
    ASSERT_TRUE(eagle && eagle->IsFinished() && maya->GetTotal() == 5 && trap->IsFailed());
    // Taken after trophies 16 and 42 were awarded, so any later difference would come from the
    // reset or from the events after it.
    const int points = profile->miPoints;

    ResetUnfinishedTrophies(profile);
    // The finished trophies keep their order among themselves, 16 before 42, and the foreign one
    // is kept too. The other 18 ids follow in rising order.
    EXPECT_EQ(Ids(), "16 42 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 17 18 ");
    EXPECT_EQ(At<TracesTrophy>(0), eagle);
    EXPECT_EQ(eagle->GetTotal(), 4);
    // Two finished trophies now lead the list, so the ids 0 to 15 lie at id + 2: 3 at index 5 and
    // 14 at 16. The failed trap trophy is open again.
    EXPECT_TRUE(At<AAFATrophy>(5)->IsOpen());
    EXPECT_EQ(At<MayaTrophy>(16)->GetTotal(), 0);

    // The dropped trophies hear nothing more, even before the next save.
    stats = Play("TestRoom");
    // Five more uses would bring the dropped trophy from 5 to its required 10 and award it. If it
    // still listened, its total, its state and the profile's points would all show it.
    for (int i = 0; i < 5; ++i) stats->ReportItemAction(true);
    EXPECT_EQ(maya->GetTotal(), 5);
    EXPECT_TRUE(maya->IsOpen());
    EXPECT_EQ(profile->miPoints, points);
    EXPECT_EQ(At<MayaTrophy>(16)->GetTotal(), 5) << "the new one counts";
}

}  // namespace
