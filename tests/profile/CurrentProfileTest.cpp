/*
 * Checks when a player profile is written to its XML file and what a reset of its progress keeps.
 * The tests create profiles through the manager, load them by file stem and make one current
 * through GamesBase; calls on that profile then reach the disk through the manager, which is
 * registered as the settings store. Results are read by loading the stem again into a new object
 * or by comparing the raw file text, so a change in memory is told apart from one on disk.
 */
#include "game/GamesBase.h"
#include "profile/AtomicFileWriter.h"
#include "profile/ProfileManager.h"
#include "support/SystemScope.h"

#include "ProfileTestSupport.h"

#include <filesystem>

using namespace Tesmi;
using ProfileTest::CountingTrophy;

namespace {

// A registry whose only service is the settings store.
class SettingsRegistry : public System {
public:
    explicit SettingsRegistry(std::shared_ptr<IConfiguration> settings) { mConfiguration = std::move(settings); }
    void CreatePlatformObjects() override {}
};

// No length is passed along, so the null marks the end. TRotateGame is not listed, which the first
// test needs.
const char* const kLocations[] = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD",
                                  "TLocationE", "TLocationF", "TLocationG", "TLocationH",
                                  "TLocationI", "TLocationJ", "TLocationK", "TLocationL", nullptr};

// The profile manager as the program's settings store, the location list set,
// and no current profile before and after each test.
class CurrentProfileTest : public ProfileTest::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        mManager = std::make_shared<ProfileManager>();
        mScope = std::make_unique<TestSupport::SystemScope>(std::make_shared<SettingsRegistry>(mManager));
        PlayerProfile::SetLocationNames(kLocations);
    }
    // Undoes SetUp in reverse: the current profile goes first, while the settings store is still
    // registered, and the base's part last.
    void TearDown() override {
        GamesBase::SetCurrentProfile(nullptr);
        PlayerProfile::SetLocationNames(nullptr);
        mScope.reset();
        DataFolderTest::TearDown();
    }

    // A failed load is recorded but does not stop the test, so the result can be null.
    std::shared_ptr<PlayerProfile> Load(const std::string& stem) {
        std::shared_ptr<PlayerProfile> profile;
        EXPECT_TRUE(mManager->LoadProfile(&profile, stem)) << stem;
        return profile;
    }

    std::shared_ptr<ProfileManager> mManager;
    std::unique_ptr<TestSupport::SystemScope> mScope;
};

}  // namespace

TEST_F(CurrentProfileTest, ListedLocationIsSavedOnlyForTheCurrentProfile) {
    ASSERT_TRUE(mManager->CreateProfile(L"Ann"));
    ASSERT_TRUE(mManager->CreateProfile(L"Bob"));
    auto ann = Load("Profile_01");
    auto bob = Load("Profile_02");
    GamesBase::SetCurrentProfile(ann);

    // The object changes in any case; loading the file again shows whether the change was written.
    bob->SetCurrentLocation("TLocationB");
    EXPECT_EQ("TLocationB", bob->msCurLocation);
    EXPECT_EQ("None", Load("Profile_02")->msCurLocation) << "not the current profile: nothing written";

    // Ann is current, but this class is not in the location list, so the file keeps the None of a
    // new profile.
    ann->SetCurrentLocation("TRotateGame");
    EXPECT_EQ("None", Load("Profile_01")->msCurLocation);
    ann->GetStatsCollector()->BeginLevel(nullptr, "TLocationE", 1);
    EXPECT_EQ("TLocationE", Load("Profile_01")->msCurLocation) << "a begun location saves the profile";
}

TEST_F(CurrentProfileTest, ResetProgressRewritesOnlyThisProfileAndRemovesOnlyItsSavedGame) {
    ASSERT_TRUE(mManager->CreateProfile(L"Ann"));
    // A second file of the same name: not listed, but a player's profile all the same.
    auto twin = std::make_shared<PlayerProfile>();
    // With the same name in both files, a reset that looked for its file by name could hit
    // Profile_01; the stem has to decide.
    twin->SetName(L"Ann");
    ASSERT_TRUE(mManager->SaveProfile(twin, "Profile_02"));
    Write("Profile_01.locsave", "first");
    Write("Profile_02.locsave", "second");
    const std::string firstFile = Read("Profile_01.xml");

    auto profile = Load("Profile_02");
    profile->SetInt("NOTEBOOK_NOTE_1", 1);
    profile->msCurLocation = "TLocationK";
    profile->miPoints = 900;
    profile->mfActiveTime = 12.0f;
    profile->AddTrophy(std::make_shared<CountingTrophy>(2));
    profile->AppendCompletedGame("HOTutorial");
    profile->SetMusicVolume(0.5f);
    GamesBase::SetCurrentProfile(profile);
    profile->ResetProgress();

    EXPECT_EQ(profile, GamesBase::GetCurrentProfile());
    EXPECT_TRUE(profile->m_Vars.empty());
    EXPECT_EQ("", profile->msCurLocation);
    auto stored = Load("Profile_02");
    // 7 is the fallback, returned because the key is gone. Variables, the location and trophies
    // are reset, while points, active time, name, completed games and the music volume stay.
    EXPECT_EQ(7, stored->GetInt("NOTEBOOK_NOTE_1", 7));
    EXPECT_EQ("", stored->msCurLocation);
    EXPECT_EQ(900, stored->miPoints);
    EXPECT_EQ(12.0f, stored->mfActiveTime);
    EXPECT_EQ(L"Ann", stored->GetName());
    EXPECT_EQ(0, stored->FindTrophy(2));
    EXPECT_TRUE(stored->HasCompletedGame("HOTutorial"));
    EXPECT_EQ(0.5f, stored->GetMusicVolume());
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_02.locsave")));

    EXPECT_EQ(firstFile, Read("Profile_01.xml")) << "the other profile of that name is untouched";
    EXPECT_EQ("first", Read("Profile_01.locsave"));
}

TEST_F(CurrentProfileTest, ResetProgressWhoseWriteFailsKeepsTheFileAndTheSavedGame) {
    ASSERT_TRUE(mManager->CreateProfile(L"Ann"));
    auto profile = Load("Profile_01");
    profile->SetInt("MEMO_SAVED", 1);
    // Puts the variable on disk first, so the file differs from what a reset would write.
    ASSERT_TRUE(mManager->StoreProfile(profile));
    Write("Profile_01.locsave", "saved");
    const std::string before = Read("Profile_01.xml");
    GamesBase::SetCurrentProfile(profile);
    SetAtomicWriteFailure(0);  // refuses the write

    profile->ResetProgress();
    SetAtomicWriteFailure(-1);
    EXPECT_EQ(before, Read("Profile_01.xml"));
    // The saved game stays when the profile's write fails, so the two still belong together.
    EXPECT_EQ("saved", Read("Profile_01.locsave"));
    EXPECT_EQ(1, mManager->GetProfileCount());
}

TEST_F(CurrentProfileTest, CurrentProfilePathFollowsTheCurrentProfile) {
    ASSERT_TRUE(mManager->CreateProfile(L"Ann"));
    // No profile here has this stem, so a rewrite of the key would show.
    mManager->SetString("CurrentProfilePath", "Profile_07");
    mManager->StoreCurrentProfilePath();
    std::string path;
    EXPECT_EQ("Profile_07", mManager->GetString("CurrentProfilePath", &path, ""))
        << "without a current profile the key stays";
    GamesBase::SetCurrentProfile(Load("Profile_01"));
    mManager->StoreCurrentProfilePath();
    EXPECT_EQ("Profile_01", mManager->GetString("CurrentProfilePath", &path, ""));
    std::wstring name;
    EXPECT_TRUE(mManager->ReadLastProfileName(&name));
    EXPECT_EQ(L"Ann", name);
}
