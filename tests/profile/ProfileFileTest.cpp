/*
 * Checks what profile files hold and how they behave when damaged or when a save is cut off. Most
 * tests save a profile through ProfileManager, read the XML text, sometimes change it, and load it
 * again. Fingerprint turns a profile into one text, so that a whole profile can be compared at
 * once. The last tests run a save in a child process, where it can be killed or denied disk space
 * without ending the test program. They rely on a hook in the atomic file writer that reports each
 * step of a write.
 */
#include "core/StringUtils.h"
#include "profile/AtomicFileWriter.h"
#include "profile/ProfileManager.h"

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>

#include "ProfileTestSupport.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <regex>
#include <filesystem>

// Registers the class with the archives whose headers are included above, so those includes have
// to come before this line. Without it a trophy held by a pointer to its base class could be
// neither written nor rebuilt from its class name.
BOOST_CLASS_EXPORT_IMPLEMENT(ProfileTest::CountingTrophy)

using namespace Tesmi;
using ProfileTest::CountingTrophy;

namespace {

class ProfileFileTest : public ProfileTest::DataFolderTest {};

// A profile with every archived member away from its default and each
// collection holding several entries.
std::shared_ptr<PlayerProfile> FullProfile(const std::wstring& name, int values) {
    auto profile = std::make_shared<PlayerProfile>();
    profile->SetName(name);
    profile->mfActiveTime = 321.5f;
    profile->miPoints = -17;
    profile->msCurLocation = "TLocationD";
    profile->mbFullscreen = false;
    profile->SetCustomCursor(false);
    profile->SetSoundVolume(0.25f);
    profile->SetMusicVolume(0.75f);
    profile->AddTrophy(std::make_shared<CountingTrophy>(3));
    profile->AddTrophy(std::make_shared<CountingTrophy>(8));
    profile->AppendCompletedGame("HOTutorial");
    profile->AppendCompletedGame("HOTutorial");
    profile->AppendCompletedGame("Trophy");
    // The count sets how large the file gets: 3 values store 0, 7 and 14, while the tests that
    // interrupt a write ask for hundreds.
    for (int i = 0; i < values; ++i) profile->SetInt("NOTEBOOK_NOTE_" + std::to_string(i), i * 7);
    // Holds characters that XML has to escape, one from Latin-1 and one beyond it, so escaping and
    // encoding are both exercised.
    profile->SetWString("Text", L"<&\"> \u00E9\u4E2D");
    return profile;
}

// Everything a profile file holds, for comparing two profiles.
std::wstring Fingerprint(const PlayerProfile& p) {
    // The profile's file name is left out because the file does not store it; the loader sets it
    // from the stem.
    std::wstring out = p.m_Name + L"|" + std::to_wstring(p.mfActiveTime) + L"|" + std::to_wstring(p.miPoints) +
                       L"|" + StringToWString(p.msCurLocation) + L"|" + std::to_wstring(p.mbFullscreen) +
                       std::to_wstring(p.m_customCursor) + L"|" + std::to_wstring(p.mfSoundVolume) + L"|" +
                       std::to_wstring(p.mfMusicVolume) + L"|";
    for (const auto& trophy : p.mTrophies) {
        // A null trophy or one of another class shows as -99 and so cannot pass for a real one.
        // The begun count is included because it is archived with the trophy.
        auto counting = std::dynamic_pointer_cast<CountingTrophy>(trophy);
        out += L"T" + std::to_wstring(counting ? counting->mId : -99) + L"," +
               std::to_wstring(counting ? counting->mBegun : -99);
    }
    for (const std::string& game : p.m_completedGames) out += L"G" + StringToWString(game);
    for (const auto& [key, value] : p.m_Vars) out += L"V" + StringToWString(key) + L"=" + value;
    return out;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(ProfileFileTest, FullAndEmptyProfilesRoundTripInTheArchiveLayout) {
    ProfileManager manager;
    // Both profiles go to the same file, the full one first, so that anything left of it would
    // show in the empty one.
    for (const auto& original : {FullProfile(L"Zo\u00EB", 3), std::make_shared<PlayerProfile>()}) {
        ASSERT_TRUE(manager.SaveProfile(original, "Profile_04"));
        std::shared_ptr<PlayerProfile> loaded;
        ASSERT_TRUE(manager.LoadProfile(&loaded, "Profile_04"));
        EXPECT_EQ(Fingerprint(*original), Fingerprint(*loaded));
        EXPECT_EQ("Profile_04", loaded->GetFileName());
    }

    ASSERT_TRUE(manager.SaveProfile(FullProfile(L"Zo\u00EB", 3), "Profile_04"));
    const std::string xml = Read("Profile_04.xml");
    const char* const inOrder[] = {"<name>Zo\xC3\xAB</name>", "<profile ", "<mfActiveTime>", "<miPoints>-17<",
                                   "<msCurLocation>TLocationD<", "<m_Name>", "<mbFullscreen>0<",
                                   "<mfSoundVolume>", "<mfMusicVolume>", "<m_customCursor>0<", "<mTrophies ",
                                   "<m_completedGames ", "<m_Vars "};
    std::size_t at = 0;
    for (const char* item : inOrder) {
        // Each search starts at the previous hit, so an item that exists but stands earlier in the
        // file is not found, and the order is checked too.
        const std::size_t next = xml.find(item, at);
        ASSERT_NE(std::string::npos, next) << item;
        at = next;
    }
    EXPECT_EQ(1u, Count(xml, "class_name=\"CountingTrophy\"")) << "the class is named once";
    // Both trophies have their own pointer element, but only the first carries the class name. The
    // second refers back to the class by number.
    EXPECT_EQ(2u, Count(xml, "<px "));
    EXPECT_NE(std::string::npos, xml.find("&lt;&amp;&quot;&gt; \xC3\xA9\xE4\xB8\xAD"));
    EXPECT_EQ(std::string::npos, xml.find("msFileName"));
    EXPECT_LT(xml.find("<first>NOTEBOOK_NOTE_0"), xml.find("<first>Text<"));

    ASSERT_TRUE(manager.SaveProfile(std::make_shared<PlayerProfile>(), "Profile_04"));
    const std::string empty = Read("Profile_04.xml");
    // The three empty collections are the trophies, the completed games and the named values. Each
    // still writes its count and item version.
    EXPECT_EQ(3u, Count(empty, "<count>0</count>"));
    EXPECT_EQ(3u, Count(empty, "<item_version>"));
}

TEST_F(ProfileFileTest, FileOfArchiveVersionThreeWithoutItemVersionsReads) {
    ProfileManager manager;
    auto original = FullProfile(L"Old", 2);
    ASSERT_TRUE(manager.SaveProfile(original, "Profile_01"));
    std::string xml = Read("Profile_01.xml");
    const std::string signature = "signature=\"serialization::archive\" version=\"";
    // Points just behind the opening quote of the version number, so that only the digits up to
    // the next quote are replaced.
    const std::size_t version = xml.find(signature) + signature.size();
    ASSERT_LT(version, xml.find('"', version));
    xml.replace(version, xml.find('"', version) - version, "3");
    // Version 3 and the absence of these elements belong together: the reader decides from the
    // version whether to expect them. The 15 is the length of the closing tag, so each pass
    // removes one element from its opening to the end of its closing tag.
    for (std::size_t at; (at = xml.find("<item_version>")) != std::string::npos;)
        xml.erase(at, xml.find("</item_version>", at) + 15 - at);
    ASSERT_EQ(std::string::npos, xml.find("item_version"));
    Write("Profile_01.xml", xml);

    std::shared_ptr<PlayerProfile> loaded;
    ASSERT_TRUE(manager.LoadProfile(&loaded, "Profile_01"));
    EXPECT_EQ(Fingerprint(*original), Fingerprint(*loaded));
}

TEST_F(ProfileFileTest, LoadAndSaveMakeTheCollectorReportToTheProfileAndExactlyItsTrophies) {
    ProfileManager manager;
    auto profile = std::make_shared<PlayerProfile>();
    auto trophy = std::make_shared<CountingTrophy>(1);
    profile->AddTrophy(trophy);
    // AddTrophy has already registered it, so one begun level counts twice, and the counter stands
    // at 2.
    profile->GetStatsCollector()->AddListener(trophy);  // a second registration
    profile->GetStatsCollector()->BeginLevel(nullptr, "TMenuScreen", 1);
    profile->GetStatsCollector()->EndLevel(nullptr, 1);
    EXPECT_EQ(2, trophy->mBegun);

    ASSERT_TRUE(manager.SaveProfile(profile, "Profile_01"));
    profile->GetStatsCollector()->BeginLevel(nullptr, "TMenuScreen", 2);
    EXPECT_EQ(3, trophy->mBegun) << "saving leaves each trophy registered once";

    std::shared_ptr<PlayerProfile> loaded;
    ASSERT_TRUE(manager.LoadProfile(&loaded, "Profile_01"));
    auto loadedTrophy = std::dynamic_pointer_cast<CountingTrophy>(loaded->mTrophies.at(0));
    ASSERT_NE(nullptr, loadedTrophy);
    loaded->GetStatsCollector()->BeginLevel(nullptr, "TMenuScreen", 1);
    // The save came before the third level, so the file holds a count of 2. One event after
    // loading makes it 3, which shows that the loaded trophy is registered exactly once.
    EXPECT_EQ(3, loadedTrophy->mBegun);
}

TEST_F(ProfileFileTest, EmptyTrophyPointerInAFileIsDropped) {
    ProfileManager manager;
    auto profile = std::make_shared<PlayerProfile>();
    // Assigned directly to the list, so that a null pointer really gets into the file.
    profile->mTrophies = {nullptr, std::make_shared<CountingTrophy>(6)};
    ASSERT_TRUE(manager.SaveProfile(profile, "Profile_01"));
    // Saving registers the trophies anew, and the list still contains the null entry. This event
    // would crash if the null had been registered as a listener.
    profile->GetStatsCollector()->BeginLevel(nullptr, "TLocationA", 1);

    std::shared_ptr<PlayerProfile> loaded;
    ASSERT_TRUE(manager.LoadProfile(&loaded, "Profile_01"));
    ASSERT_EQ(1u, loaded->mTrophies.size());
    // The null entry came first in the file, so trophy 6 moves from index 1 to index 0.
    EXPECT_EQ(0, loaded->FindTrophy(6));
    loaded->GetStatsCollector()->BeginLevel(nullptr, "TLocationA", 1);
    EXPECT_EQ(1, std::static_pointer_cast<CountingTrophy>(loaded->mTrophies[0])->mBegun);
}

// A volume that is not a number from 0 to 1 takes its default (or the file
// is refused as damaged); the rest of the profile reads as it was.
TEST_F(ProfileFileTest, DamagedVolumesTakeTheirDefault) {
    ProfileManager manager;
    auto profile = std::make_shared<PlayerProfile>();
    profile->mfSoundVolume = 0.25f;
    profile->mfMusicVolume = 0.75f;
    profile->miPoints = 42;
    ASSERT_TRUE(manager.SaveProfile(profile, "Profile_01"));
    const std::string xml = Read("Profile_01.xml");
    const struct {
        const char* sound;
        const char* music;
        float soundAfter, musicAfter;
    } cases[] = {{"nan", "inf", 1.0f, 1.0f}, {"-0.5", "1", 1.0f, 1.0f}, {"0", "3.4e38", 0.0f, 1.0f}};
    int read = 0;
    // Each case starts from the undamaged text. The patterns stop at the next "<", so only the
    // number changes and the closing tags stay whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        std::string text = std::regex_replace(xml, std::regex("<mfSoundVolume>[^<]*<"),
                                              std::string("<mfSoundVolume>") + c.sound + "<");
        text = std::regex_replace(text, std::regex("<mfMusicVolume>[^<]*<"),
                                  std::string("<mfMusicVolume>") + c.music + "<");
        ASSERT_NE(text, xml);
        Write("Profile_01.xml", text);
        std::shared_ptr<PlayerProfile> loaded;
        // Whether "nan" and "inf" are accepted as numbers is left to the stream that reads them,
        // so that case may be refused. The other two are plain numbers and have to load, which is
        // where the minimum of 2 comes from. In the last one 0 is in range and stays, while 3.4e38
        // becomes 1.
        if (!manager.LoadProfile(&loaded, "Profile_01")) continue;  // refused as damaged
        ++read;
        EXPECT_EQ(loaded->mfSoundVolume, c.soundAfter);
        EXPECT_EQ(loaded->mfMusicVolume, c.musicAfter);
        EXPECT_EQ(loaded->miPoints, 42);
    }
    EXPECT_GE(read, 2) << "numbers out of range are read, and set right";
}

TEST_F(ProfileFileTest, FileWhoseTrophyRecordBreaksOffLoadsNothingAndLeavesNoTrophyBehind) {
    ProfileManager manager;
    ASSERT_TRUE(manager.SaveProfile(FullProfile(L"Ann", 1), "Profile_01"));
    const std::string xml = Read("Profile_01.xml");
    // Cut inside the first and inside the second trophy's record.
    for (const std::size_t cut : {xml.find("<iID>"), xml.rfind("<iTotal>")}) {
        SCOPED_TRACE(cut);
        Write("Profile_01.xml", xml.substr(0, cut) + "<broken");
        // The trophies of the saved profile were temporaries, so this is the level to return to.
        // At the second cut one trophy has been read whole and another is half read, and both have
        // to be destroyed when the load gives up.
        const int before = CountingTrophy::sAlive;
        std::shared_ptr<PlayerProfile> loaded;
        EXPECT_FALSE(manager.LoadProfile(&loaded, "Profile_01"));
        EXPECT_EQ(before, CountingTrophy::sAlive);
    }
}

TEST_F(ProfileFileTest, FileWithClassOrObjectNumbersOutOfOrderIsRefused) {
    ProfileManager manager;
    ASSERT_TRUE(manager.SaveProfile(FullProfile(L"Ann", 1), "Profile_01"));
    const std::string xml = Read("Profile_01.xml");
    // The trophy class is the fourth class; the second trophy refers to it
    // and is the second tracked object.
    const std::pair<std::string, std::string> cases[] = {
        {"class_id=\"3\"", "class_id=\"6\""},
        {"class_id=\"3\"", "class_id=\"-5\""},
        {"class_id=\"3\"", "class_id = \"+40000\""},
        {"class_id_reference=\"3\"", "class_id_reference=\"5\""},
        {"object_id=\"_1\"", "object_id=\"_9\""},
        {"object_id=\"_1\"", "object_id_reference=\"_1\""},
        {"class_id=\"3\"", "class_id=\"3x\""},
    };
    // Only the first match is replaced, and always in a fresh copy, so each file has one fault.
    // The numbers are too high, negative, beyond 16 signed bits, not wholly numeric, or point at
    // an object that has not been read yet.
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(to);
        std::string damaged = xml;
        const std::size_t at = damaged.find(from);
        ASSERT_NE(std::string::npos, at);
        damaged.replace(at, from.size(), to);
        Write("Profile_01.xml", damaged);
        std::shared_ptr<PlayerProfile> loaded;
        EXPECT_FALSE(manager.LoadProfile(&loaded, "Profile_01"));
        std::wstring name;
        // After the refused load the name cannot be read under this file name either. The next
        // case writes the file again before it loads.
        EXPECT_FALSE(manager.ReadProfileName("Profile_01.xml", &name));
    }
}

// A stored trophy whose class name is another class of the program that the
// archive knows (a path, a clip, a screen, the HUD): the file is refused like
// any damaged one, as a profile and as the settings file read at start-up.
TEST_F(ProfileFileTest, TrophyRecordNamingAnotherClassOfTheProgramIsRefused) {
    ProfileManager manager;
    ASSERT_TRUE(manager.SaveProfile(FullProfile(L"Ann", 1), "Profile_01"));
    const std::string xml = Read("Profile_01.xml");
    const std::string trophyClass = "class_name=\"CountingTrophy\"";
    ASSERT_NE(std::string::npos, xml.find(trophyClass));
    for (const char* other : {"PathWalker", "cBezierPath", "Clip", "Scene", "Item", "DemoRoomScreen", "TMenuWidget",
                              "Tesmi::TTransform", "sNewTrophyInfo"}) {
        SCOPED_TRACE(other);
        std::string damaged = xml;
        // The blanks around the equals sign are legal XML, so the refusal has to come from the
        // class named and not from the spelling of the attribute.
        damaged.replace(damaged.find(trophyClass), trophyClass.size(), std::string("class_name = \"") + other + "\"");
        Write("Profile_01.xml", damaged);
        std::shared_ptr<PlayerProfile> loaded;
        EXPECT_FALSE(manager.LoadProfile(&loaded, "Profile_01"));
        EXPECT_FALSE(loaded);

        // The same text now serves as the settings file, which the constructor reads. Its name
        // item says "Ann", so finding the standard name below proves that nothing of the damaged
        // file was kept.
        Write("globalcfg.xml", damaged);
        ProfileManager atStart;
        EXPECT_EQ(L"Global Configuration Profile", atStart.GetGlobalConfig()->GetName());
        EXPECT_TRUE(atStart.GetGlobalConfig()->mTrophies.empty());
    }
}

TEST_F(ProfileFileTest, DamagedSettingsFileIsKeptAsideBeforeTheNextSave) {
    Write("globalcfg.xml", "<?xml damaged");
    ProfileManager manager;
    manager.SetInt("ScreenMode", 0);
    ASSERT_TRUE(manager.Save());
    EXPECT_EQ("<?xml damaged", Read("globalcfg.xml.bad"));
    ProfileManager next;
    int mode = 1;
    // The stored 0 differs from the default 1, so the answer shows that the new file was written
    // and read.
    EXPECT_EQ(0, next.GetInt("ScreenMode", &mode, 1));
}

namespace {

// No step has the number -1, so nothing is killed until a child sets this. The child changes its
// own copy of the memory, and the parent keeps -1.
int sKillAtStep = -1;
// One more than the last step reported. Steps are numbered from 0, so after a complete write this
// is their count.
int sStepsSeen = 0;

void KillAtChosenStep(int step) {
    // SIGKILL cannot be caught, so no destructor, handler or buffer flush runs, just as when a
    // process is ended from outside.
    if (step == sKillAtStep) std::raise(SIGKILL);
}

void CountSteps(int step) {
    sStepsSeen = step + 1;
}

// Runs `work` in a child process and answers how the child ended.
template <class Work>
int InChild(Work work) {
    // Output still buffered here would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    // _exit skips static destructors and exit handlers, so the child does not run the parent's
    // clean-up. Success becomes exit code 0 and failure 1.
    if (pid == 0) _exit(work() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    // This is the raw wait status; callers take it apart with the WIF macros to tell a signal from
    // an exit code.
    return status;
}

}  // namespace

TEST_F(ProfileFileTest, ProcessKilledDuringASaveLeavesTheWholeOldOrTheWholeNewProfile) {
    ProfileManager manager;
    const auto older = FullProfile(L"Ann", 5);
    auto newer = FullProfile(L"Ann", 120);
    newer->miPoints = 99;
    // A first complete save only counts the steps. It has to write the same profile as the killed
    // saves below, or the step numbers would not match.
    SetAtomicWriteHook(&CountSteps);
    ASSERT_TRUE(manager.SaveProfile(newer, "Profile_01"));
    SetAtomicWriteHook(nullptr);
    ASSERT_GT(sStepsSeen, 10) << "the write is cut into many steps";

    bool sawOld = false;
    bool sawNew = false;
    for (int step = 0; step < sStepsSeen; ++step) {
        SCOPED_TRACE(step);
        // Puts the old profile back, so that each round starts from the same file whatever the
        // previous kill left.
        ASSERT_TRUE(manager.SaveProfile(older, "Profile_01"));
        const int status = InChild([&] {
            sKillAtStep = step;
            // The hook is set in the child alone, so the parent's own saves in this loop run to
            // their end.
            SetAtomicWriteHook(&KillAtChosenStep);
            return manager.SaveProfile(newer, "Profile_01");
        });
        // Each step counted before has to be reached and be fatal. A child that ended normally
        // would mean the kill never happened.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        std::shared_ptr<PlayerProfile> loaded;
        ASSERT_TRUE(manager.LoadProfile(&loaded, "Profile_01"));
        const bool isNew = Fingerprint(*loaded) == Fingerprint(*newer);
        EXPECT_TRUE(isNew || Fingerprint(*loaded) == Fingerprint(*older));
        // Kills come later and later in the write. Once one of them leaves the new profile, the
        // replacement had already taken place, so a later kill cannot bring the old one back.
        EXPECT_FALSE(sawNew && !isNew) << "once the new file was in place it stays";
        sawOld = sawOld || !isNew;
        sawNew = sawNew || isNew;

        ProfileManager rescanned;
        EXPECT_EQ(1, rescanned.GetProfileCount()) << "a leftover temporary file is not listed";
        ASSERT_TRUE(manager.SaveProfile(older, "Profile_01")) << "nor in the way of the next save";
    }
    // Both outcomes have to occur, or the steps would not cover both sides of the moment when the
    // file is replaced.
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

TEST_F(ProfileFileTest, SaveThatCannotBeWrittenReportsFailureAndKeepsTheOldFile) {
    ProfileManager manager;
    const auto older = FullProfile(L"Ann", 1);
    ASSERT_TRUE(manager.SaveProfile(older, "Profile_01"));
    const std::string before = Read("Profile_01.xml");

    // The file-size limit refuses the write part way, whoever runs the test.
    const int status = InChild([&] {
        // By default this signal would kill the child. Ignored, it turns the overrun into a failed
        // write that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 500 named values need far more than 1000 bytes, so the write fails after it has begun.
        // The hard limit is lowered too, which an ordinary process cannot undo; this is one reason
        // to do it in the child.
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        return manager.SaveProfile(FullProfile(L"Ann", 500), "Profile_01");
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status)) << "the save reports failure";
    EXPECT_EQ(before, Read("Profile_01.xml"));
    EXPECT_FALSE(TemporaryLeft());

    // A folder that does not exist refuses the temporary file.
    EXPECT_FALSE(manager.SaveProfile(older, "missing/Profile_01"));
}
