/*
 * Checks ProfileManager as a whole: the settings file, the list of profiles, their slots, and what
 * becomes of damaged files. A manager reads the settings and scans the folder when it is
 * constructed, so tests prepare the files first and then build a new manager to see what the next
 * start would find. Slots count from 0 while file names count from 1. The data folder, the
 * simulated write failure and the list of files kept aside are shared by the whole program, so
 * tests that change them set them back or empty them.
 */
#include "profile/ProfileManager.h"
#include "profile/AtomicFileWriter.h"

#include "core/FileUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

using namespace Tesmi;

namespace {

class ProfileManagerTest : public ::testing::Test {
protected:
    // The tests look for files directly inside the temporary folder, so the path is passed with
    // its closing slash.
    void SetUp() override { SetDataFolder(mDir.Path() + "/"); }
    // Runs before mDir is destroyed, so the program is not left pointing at a folder that is gone.
    void TearDown() override { SetDataFolder(""); }

    // A missing file reads as empty text, which the first test uses to show that nothing was
    // written.
    std::string Settings() const { return TestSupport::ReadFile(mDir.File("globalcfg.xml")); }

    TestSupport::TempDir mDir;
};

// A profile file with the given "name" item, written the way the game writes one.
void WriteProfile(ProfileManager& manager, int slot, const std::wstring& name) {
    // Slot 0 gives Profile_01. It saves directly and does not go through CreateProfile, so a test
    // can write two files with the same name in them. A failed assertion here ends only this
    // helper, not the test that called it.
    auto profile = std::make_shared<PlayerProfile>();
    profile->SetName(name);
    ASSERT_TRUE(manager.SaveProfile(profile, FormatProfileStem(slot)));
}

}  // namespace

TEST_F(ProfileManagerTest, WithoutFilesSettingsStartEmptyAndReadDefaults) {
    ProfileManager manager;
    int out = 0;
    EXPECT_EQ(100, manager.GetInt("MasterVolume", &out, 100));
    EXPECT_EQ(100, out);
    // The out values are optional.
    EXPECT_EQ(7, manager.GetInt("Missing", nullptr, 7));
    EXPECT_EQ("x", manager.GetString("Missing", nullptr, "x"));
    EXPECT_TRUE(manager.GetBool("Missing", nullptr, true));
    EXPECT_EQ(0, manager.GetProfileCount());
    EXPECT_EQ(L"Global Configuration Profile", manager.GetGlobalConfig()->GetName());
    EXPECT_TRUE(Settings().empty()) << "nothing is written before Save";
}

TEST_F(ProfileManagerTest, SavedSettingsAreReadBackByTheNextStart) {
    {
        ProfileManager manager;
        manager.SetInt("ScreenMode", 0);
        manager.SetInt("PreferredX", -12);
        manager.SetBool("Muted", true);
        // A lone 0xE9 is not valid UTF-8. It survives because the value is held as the character
        // U+00E9, which the file encodes and the next start narrows to one byte again.
        manager.SetString("CurrentProfilePath", "Profile_02\xE9");
        ASSERT_TRUE(manager.Save());
    }
    for (const auto& entry : std::filesystem::directory_iterator(mDir.Path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left";
    ProfileManager manager;
    int x = 0;
    bool muted = false;
    std::string path;
    // Each default below differs from what was stored, so a value that got lost cannot pass
    // unnoticed.
    EXPECT_EQ(0, manager.GetInt("ScreenMode", &x, 1));
    EXPECT_EQ(-12, manager.GetInt("PreferredX", &x, -1));
    EXPECT_TRUE(manager.GetBool("Muted", &muted, false));
    EXPECT_EQ("Profile_02\xE9", manager.GetString("CurrentProfilePath", &path, ""));
}

TEST_F(ProfileManagerTest, SettingsFileUsesTheArchiveLayoutWithKeysInByteOrder) {
    ProfileManager manager;
    // Set in the opposite order to the one expected in the file. Capital A is 65 and small b is
    // 98, so byte order puts A first.
    manager.SetInt("b", 1);
    manager.SetInt("A", 2);
    ASSERT_TRUE(manager.Save());
    const std::string xml = Settings();
    EXPECT_NE(std::string::npos, xml.find("<!DOCTYPE boost_serialization>"));
    EXPECT_NE(std::string::npos, xml.find("signature=\"serialization::archive\""));
    EXPECT_NE(std::string::npos, xml.find("<name>Global Configuration Profile</name>"));
    EXPECT_NE(std::string::npos, xml.find("<mTrophies class_id="));
    EXPECT_NE(std::string::npos, xml.find("<count>0</count>"));
    const size_t a = xml.find("<first>A</first>");
    const size_t b = xml.find("<first>b</first>");
    ASSERT_NE(std::string::npos, a);
    ASSERT_NE(std::string::npos, b);
    EXPECT_LT(a, b);
}

TEST_F(ProfileManagerTest, DamagedSettingsFileGivesDefaults) {
    std::string good;
    {
        ProfileManager manager;
        manager.SetInt("ScreenMode", 0);
        manager.Save();
        good = Settings();
    }
    const std::string countTag = "<count>0</count>";
    std::string hugeCount = good;
    // The first count in the file is that of the trophies. It now promises four billion entries
    // that do not follow, and the reader has to give up without making room for them.
    hugeCount.replace(hugeCount.find(countTag), countTag.size(), "<count>4000000000</count>");
    std::string foreign = good;
    // The replacement has the same 22 characters as the text it covers, so only the signature is
    // wrong and the rest of the file stays in place.
    foreign.replace(foreign.find("serialization::archive"), 22, "something::else::here!");
    const std::string cases[] = {"", "not xml at all", good.substr(0, good.size() / 2), hugeCount, foreign};
    for (const std::string& bytes : cases) {
        TestSupport::WriteFile(mDir.File("globalcfg.xml"), bytes);
        ProfileManager manager;
        int mode = -5;
        // The good file stores 0. Getting the default 1 shows that not even the half of the file
        // that could be read was used.
        EXPECT_EQ(1, manager.GetInt("ScreenMode", &mode, 1)) << bytes.size();
    }
}

TEST_F(ProfileManagerTest, StoredTextThatDoesNotConvertGivesTheDefault) {
    ProfileManager manager;
    // This is the manager's own settings profile, not a copy, so values set through it are seen at
    // once by the manager's getters.
    auto settings = manager.GetGlobalConfig();
    const std::pair<std::wstring, int> cases[] = {{L"12", 12}, {L" 12", 7}, {L"12 ", 7}, {L"", 7}, {L"1x", 7}};
    for (const auto& [text, expected] : cases) {
        settings->SetWString("Key", text);
        int out = 0;
        EXPECT_EQ(expected, manager.GetInt("Key", &out, 7));
    }
    settings->SetInt("Two", 2);
    bool flag = true;
    // An int 2 is stored as the text "2", and a bool takes only 0 or 1. The other way round works,
    // since true is stored as "1".
    EXPECT_FALSE(manager.GetBool("Two", &flag, false)) << "2 is not a bool";
    settings->SetBool("Flag", true);
    int value = 0;
    EXPECT_EQ(1, manager.GetInt("Flag", &value, 0));
}

TEST_F(ProfileManagerTest, FailedSaveKeepsTheOldFileAndReportsFailure) {
    ProfileManager manager;
    manager.SetInt("ScreenMode", 0);
    ASSERT_TRUE(manager.Save());
    const std::string before = Settings();
    SetAtomicWriteFailure(0);  // the temporary file cannot be made
    // Changes the value in memory only. The file still says 0 after the failed save, which the
    // comparison of its whole text confirms.
    manager.SetInt("ScreenMode", 1);
    EXPECT_FALSE(manager.Save());
    // Switches the simulated failure off again; left on, it would make later saves fail.
    SetAtomicWriteFailure(-1);
    EXPECT_EQ(before, Settings());
}

TEST_F(ProfileManagerTest, ScanListsEachNameOnceAndNeverHandsOutASlotHoldingAFile) {
    ProfileManager writer;
    // Slots 0, 1 and 3 now hold readable files, and the garbage below takes slot 4. The writer
    // scanned the folder while it was empty, so a second manager is needed to list them.
    WriteProfile(writer, 0, L"Ann");
    WriteProfile(writer, 1, L"Ann");
    WriteProfile(writer, 3, L"Bob");
    TestSupport::WriteFile(mDir.File("Profile_05.xml"), "garbage");
    TestSupport::WriteFile(mDir.File("Profile_05.xml.bad"), "older garbage");

    ProfileManager manager;
    // Three readable files give two entries, because the second Ann is not listed. Bob is
    // therefore at index 1 although his slot is 3.
    ASSERT_EQ(2, manager.GetProfileCount());
    std::wstring name = L"unchanged";
    EXPECT_TRUE(manager.GetProfileName(1, &name));
    EXPECT_EQ(L"Bob", name);
    name = L"unchanged";
    EXPECT_FALSE(manager.GetProfileName(-1, &name));
    EXPECT_FALSE(manager.GetProfileName(2, &name));
    EXPECT_EQ(L"unchanged", name);

    // The unreadable file is kept aside, next to an earlier one, and frees its slot.
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_05.xml")));
    EXPECT_EQ("garbage", TestSupport::ReadFile(mDir.File("Profile_05.xml.bad2")));
    EXPECT_EQ("older garbage", TestSupport::ReadFile(mDir.File("Profile_05.xml.bad")));

    // The file with the repeated name keeps its slot.
    int slot = -1;
    // A slot is free when no file occupies it, not when no listed profile does. Slot 1 holds the
    // unlisted Ann, so the first free one is 2.
    EXPECT_TRUE(manager.FindFreeSlot(&slot));
    EXPECT_EQ(2, slot);
    EXPECT_EQ("Profile_03.xml", ProfileManager::GetProfileFileName(slot));
    ASSERT_TRUE(manager.CreateProfile(L"Cy"));
    // Cy took slot 2 and Bob holds slot 3, so this one goes to slot 4, which the garbage file had
    // left.
    ASSERT_TRUE(manager.CreateProfile(L"Di"));
    EXPECT_TRUE(std::filesystem::exists(mDir.File("Profile_03.xml")));
    EXPECT_TRUE(std::filesystem::exists(mDir.File("Profile_05.xml")));
    std::wstring repeated;
    ASSERT_TRUE(manager.ReadProfileName("Profile_02.xml", &repeated));
    EXPECT_EQ(L"Ann", repeated) << "never overwritten";
}

// A listed profile whose file breaks off after its name: each damaged file
// is kept aside without overwriting the one kept before, the reason goes to
// the log, and the profile leaves the list, freeing its slot.
TEST_F(ProfileManagerTest, DamagedProfileIsKeptAsideLoggedAndUnlisted) {
    std::string file;
    {
        ProfileManager writer;
        WriteProfile(writer, 0, L"Ann");
        file = TestSupport::ReadFile(mDir.File("Profile_01.xml"));
    }
    // The name item stands before the trophies, so the scan can still read it and list the
    // profile. Only the full load meets the damage.
    const std::string damaged = file.substr(0, file.find("<mTrophies")) + "<broken";
    // The second round finds the first kept file in place and has to choose the next free suffix,
    // bad2.
    for (const char* kept : {"Profile_01.xml.bad", "Profile_01.xml.bad2"}) {
        SCOPED_TRACE(kept);
        TestSupport::WriteFile(mDir.File("Profile_01.xml"), damaged);
        ProfileManager manager;
        ASSERT_TRUE(manager.HasProfileNamed(L"Ann")) << "the name still reads";
        std::shared_ptr<PlayerProfile> profile;
        EXPECT_FALSE(manager.LoadProfileByName(&profile, L"Ann"));
        EXPECT_FALSE(profile);
        EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_01.xml")));
        EXPECT_EQ(damaged, TestSupport::ReadFile(mDir.File(kept)));
        EXPECT_FALSE(manager.HasProfileNamed(L"Ann"));
        int slot = -1;
        // Moving the file away is what frees the slot: both the file and the list entry are gone,
        // so slot 0 is offered again.
        EXPECT_TRUE(manager.FindFreeSlot(&slot));
        EXPECT_EQ(0, slot);
        const std::string log = TestSupport::ReadFile(mDir.File("log.txt"));
        EXPECT_NE(std::string::npos, log.find("The profile file Profile_01.xml could not be read (")) << log;
        EXPECT_NE(std::string::npos, log.find(std::string("); it is kept as ") + mDir.File(kept))) << log;
    }
    EXPECT_TRUE(std::filesystem::exists(mDir.File("Profile_01.xml.bad")));

    // A missing file is no damaged one: nothing is kept or logged.
    std::filesystem::remove(mDir.File("log.txt"));
    // Both damaged files have been moved away by now, so this start finds nothing to complain of,
    // and any log would come from the load below.
    ProfileManager manager;
    std::shared_ptr<PlayerProfile> profile;
    EXPECT_FALSE(manager.LoadProfile(&profile, "Profile_02"));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("log.txt")));
}

// A settings or profile file cut short is kept aside for the player to be
// told of, and the log gives what is wrong with the text, not the text of
// whatever errno an unrelated call left.
TEST_F(ProfileManagerTest, CutFilesAreNotedForThePlayerAndLoggedWithTheirOwnReason) {
    // Empties the list first, since earlier tests in the same process may have left entries in it.
    TakeKeptAsideFiles();
    std::string settings, profileFile;
    {
        ProfileManager writer;
        writer.SetInt("ScreenMode", 0);
        writer.Save();
        WriteProfile(writer, 0, L"Ann");
        settings = Settings();
        profileFile = TestSupport::ReadFile(mDir.File("Profile_01.xml"));
    }
    TestSupport::WriteFile(mDir.File("globalcfg.xml"), settings.substr(0, settings.size() / 2));
    // Losing 40 bytes breaks only the closing part. The name still reads, so Ann is listed and the
    // damage is met when she is loaded.
    TestSupport::WriteFile(mDir.File("Profile_01.xml"), profileFile.substr(0, profileFile.size() - 40));
    // The constructor reads the settings file and the later call loads the profile. Each gets its
    // own stale errno beforehand, so a log line built from errno would show one of these two
    // texts.
    errno = EAGAIN;
    ProfileManager manager;
    std::shared_ptr<PlayerProfile> profile;
    errno = ENOENT;
    EXPECT_FALSE(manager.LoadProfileByName(&profile, L"Ann"));

    const std::string log = TestSupport::ReadFile(mDir.File("log.txt"));
    for (const char* file : {"globalcfg.xml", "Profile_01.xml"}) {
        SCOPED_TRACE(file);
        EXPECT_NE(std::string::npos,
                  log.find(std::string("The profile file ") + file +
                           " could not be read (its text breaks off or an element is not where the archive expects it)"))
            << log;
    }
    for (const int stale : {EAGAIN, ENOENT})
        EXPECT_EQ(std::string::npos, log.find(std::strerror(stale))) << log;

    const std::vector<KeptAsideFile> kept = TakeKeptAsideFiles();
    ASSERT_EQ(kept.size(), 2u);
    // The settings file comes first because the constructor reads it, before the profile is asked
    // for.
    EXPECT_EQ(kept[0].textId, kDamagedSettingsText);
    EXPECT_EQ(kept[0].keptPath, mDir.File("globalcfg.xml.bad"));
    EXPECT_EQ(kept[1].textId, kDamagedProfileText);
    EXPECT_EQ(kept[1].keptPath, mDir.File("Profile_01.xml.bad"));
    EXPECT_TRUE(TakeKeptAsideFiles().empty()) << "each is told once";
}

TEST_F(ProfileManagerTest, FailedNewProfileSaveIsLogged) {
    ProfileManager manager;
    SetAtomicWriteFailure(0);
    EXPECT_FALSE(manager.CreateProfile(L"Ann"));
    // Reset before the checks, so that a failing one cannot leave the failure switched on.
    SetAtomicWriteFailure(-1);
    // The name is listed only once its file has been written, so a failed save leaves no entry
    // without a file.
    EXPECT_EQ(0, manager.GetProfileCount());
    EXPECT_NE(std::string::npos,
              TestSupport::ReadFile(mDir.File("log.txt")).find("Saving new profile failed. Filename: Profile_01\n"));
}

TEST_F(ProfileManagerTest, LoadedProfileKeepsItsFieldsAndStem) {
    ProfileManager manager;
    auto profile = std::make_shared<PlayerProfile>();
    profile->SetName(L"Zo\u00EB");
    profile->miPoints = 1234;
    profile->mfMusicVolume = 0.25f;
    profile->AppendCompletedGame("HOTutorial");
    profile->AppendCompletedGame("HOTutorial");
    profile->SetInt("MEMO_SAVED", -3);
    // Characters of one to four bytes in UTF-8, the file many times the
    // encoder's block, so that characters straddle the blocks' ends.
    std::wstring longText;
    // One round takes 1 + 2 + 3 + 4 = 10 bytes in UTF-8, so 1500 rounds make 15000 bytes.
    for (int i = 0; i < 1500; ++i) longText += L"a\u00E9\u4E2D\U0001F600";
    profile->m_Vars["LONG"] = longText;
    ASSERT_TRUE(manager.SaveProfile(profile, "Profile_01"));

    std::shared_ptr<PlayerProfile> loaded;
    ASSERT_TRUE(manager.LoadProfile(&loaded, "Profile_01"));
    EXPECT_EQ(L"Zo\u00EB", loaded->GetName());
    EXPECT_EQ(1234, loaded->miPoints);
    EXPECT_EQ(0.25f, loaded->GetMusicVolume());
    EXPECT_EQ(2u, loaded->m_completedGames.size());
    EXPECT_EQ(-3, loaded->GetInt("MEMO_SAVED", 0));
    // Compared as a plain bool, so that a failure does not print thousands of characters.
    EXPECT_TRUE(loaded->m_Vars["LONG"] == longText);
    EXPECT_EQ("Profile_01", loaded->GetFileName());
    EXPECT_FALSE(manager.LoadProfile(&loaded, "Profile_09"));
    EXPECT_EQ("Profile_01", loaded->GetFileName()) << "a failed load leaves the output alone";
}

TEST_F(ProfileManagerTest, CreateRefusesEmptyAndListedNamesAndAnEleventhProfile) {
    ProfileManager manager;
    EXPECT_FALSE(manager.CreateProfile(L""));
    // P0 to P9 fill slots 0 to 9, that is Profile_01 to Profile_10, and leave no slot for another.
    for (int i = 0; i < ProfileManager::kMaxProfiles; ++i)
        ASSERT_TRUE(manager.CreateProfile(L"P" + std::to_wstring(i))) << i;
    EXPECT_EQ(10, manager.GetProfileCount());
    EXPECT_FALSE(manager.CreateProfile(L"Eleventh"));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_11.xml")));

    // P4 sits in slot 4, so its file is Profile_05. The name refused next is a duplicate while a
    // slot is free, which shows that the refusal is not for lack of room. The new profile then
    // takes over Profile_05 and starts with default values.
    ASSERT_TRUE(manager.DeleteProfile(L"P4", ".locsave"));
    EXPECT_FALSE(manager.CreateProfile(L"P7")) << "a listed name";
    ASSERT_TRUE(manager.CreateProfile(L"New"));
    std::shared_ptr<PlayerProfile> loaded;
    ASSERT_TRUE(manager.LoadProfileByName(&loaded, L"New"));
    EXPECT_EQ("Profile_05", loaded->GetFileName());
    EXPECT_EQ(L"New", loaded->GetName());
    EXPECT_EQ("None", loaded->msCurLocation);
    EXPECT_FALSE(manager.LoadProfileByName(&loaded, L"P4"));
}

TEST_F(ProfileManagerTest, DeleteRemovesTheProfileAndItsSavedGameOnly) {
    ProfileManager manager;
    ASSERT_TRUE(manager.CreateProfile(L"Ann"));
    ASSERT_TRUE(manager.CreateProfile(L"Bob"));
    TestSupport::WriteFile(mDir.File("Profile_01.locsave"), "saved");
    TestSupport::WriteFile(mDir.File("Profile_02.locsave"), "saved");

    // An unknown name reports failure and leaves the list and the files as they were.
    EXPECT_FALSE(manager.DeleteProfile(L"Cy", ".locsave"));
    EXPECT_EQ(2, manager.GetProfileCount());

    // The saved game is found by putting the given extension behind the profile's own stem, so
    // Profile_01.locsave goes and Profile_02.locsave stays.
    ASSERT_TRUE(manager.DeleteProfile(L"Ann", ".locsave"));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_01.xml")));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_01.locsave")));
    EXPECT_TRUE(std::filesystem::exists(mDir.File("Profile_02.locsave")));
    EXPECT_FALSE(manager.HasProfileNamed(L"Ann"));

    std::filesystem::remove(mDir.File("Profile_02.locsave"));
    EXPECT_TRUE(manager.DeleteProfile(L"Bob", ".locsave")) << "a missing saved game is no error";
    EXPECT_EQ(0, manager.GetProfileCount());
}

TEST_F(ProfileManagerTest, LastProfileNameIsReadOnlyFromAListedProfileStem) {
    // The data folder is a folder inside the temporary one, so that a
    // readable profile can lie just outside it and still be cleaned up.
    std::filesystem::create_directory(mDir.File("data"));
    SetDataFolder(mDir.File("data/"));
    ProfileManager manager;
    ASSERT_TRUE(manager.CreateProfile(L"Ann"));
    // This file and the two below exist and can be read as profiles. A refusal therefore has to
    // come from checking the stem, not from a missing or damaged file.
    TestSupport::WriteFile(mDir.File("outside.xml"), TestSupport::ReadFile(mDir.File("data/Profile_01.xml")));
    TestSupport::WriteFile(mDir.File("data/Profile_1.xml"), TestSupport::ReadFile(mDir.File("outside.xml")));
    ASSERT_TRUE(manager.SaveProfile(std::make_shared<PlayerProfile>(), "globalcfg"));
    // Accepted is only the two-digit form of a slot that has a listed profile. Profile_02 has the
    // right form but no profile, and Profile_11 lies beyond the ten slots.
    const std::pair<const char*, bool> cases[] = {
        {"Profile_01", true}, {"", false}, {"Profile_02", false}, {"globalcfg", false},
        {"../outside", false}, {"/tmp/Profile_01", false}, {"Profile_1", false}, {"Profile_11", false},
    };
    for (const auto& [path, found] : cases) {
        SCOPED_TRACE(path);
        manager.SetString("CurrentProfilePath", path);
        // Starts with a known text, because a refused path must leave the caller's string
        // untouched.
        std::wstring name = L"unchanged";
        EXPECT_EQ(found, manager.ReadLastProfileName(&name));
        EXPECT_EQ(found ? L"Ann" : L"unchanged", name);
    }
    // The setting still names the deleted profile afterwards, so the answer has to depend on the
    // list and not on the stored text alone.
    manager.SetString("CurrentProfilePath", "Profile_01");
    ASSERT_TRUE(manager.DeleteProfile(L"Ann", ".locsave"));
    std::wstring name;
    EXPECT_FALSE(manager.ReadLastProfileName(&name)) << "a deleted profile";
}
