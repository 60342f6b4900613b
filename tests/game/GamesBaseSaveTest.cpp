// The game screen's record in a saved game, the saved-game file of the
// current profile (when it is written, safe writes, damaged files) and the
// profile helpers of game screens.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <gtest/gtest.h>

#include "core/Crc32.h"
#include "core/FileUtils.h"
#include "core/System.h"
#include "game/GameScreenFixture.h"
#include "profile/AtomicFileWriter.h"
#include "profile/ProfileManager.h"
#include "profile/CatalogueTrophies.h"
#include "scenegraph/Binder.h"
#include "scenegraph/SaveTestSupport.h"
#include "scene/Scene.h"
#include "scene/TClipVar.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/TRectRenderable.h"
#include "support/ArchivedRoomScreen.h"
#include "support/SceneSupport.h"
#include "support/SystemScope.h"
#include "support/TestSupport.h"
#include "game/SavedBytes.h"

namespace SaveFileTest {

using Tesmi::GamesBase;

// A location-like screen: its saved game is its class name, its identity as
// a raw and a shared pointer, and its record. Its set-up starts the timer
// "fresh" and counts the set-ups.
class RoomScreen : public TestSupport::ArchivedRoomScreen {
public:
    // Boost.Serialization needs a default constructor to create an object that it reads through a
    // pointer.
    RoomScreen() = default;
    explicit RoomScreen(std::string className) : mClassName(std::move(className)) {}

    // Loading compares this name with the one in the saved game, so two rooms with different names
    // stand for two screen classes.
    const char* GetClassName() const override { return mClassName.c_str(); }
    void StartScreen() override
    {
        // Counted before the reset, so that a test can tell a room set up once from one that a
        // failed load set up again.
        ++setUps;
        // Clears what an earlier set-up or a partly read save left; without it a second set-up
        // would add another "fresh" timer.
        mReset();
        StartTimer("fresh");
        mRoomScene = TestSupport::MakeEmptyScene();
        mRoomScene->GetRoot()->AddNewChild(boost::make_shared<Tesmi::TRectRenderable>(1.0f, 1.0f), "door");
        mRoomScene->GetRoot()->AddNewChild(boost::make_shared<Tesmi::TClipVar>(2.5f), "weight");
        // mScene only borrows the scene, so mRoomScene has to keep it alive for as long as the
        // screen uses it.
        mScene = mRoomScene.get();
        mReady = true;
    }
    void Leave() override {}
    void SaveProgress() override { SaveLocationState(); }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        // Only the base part is written. The class name and the two counters stay those of the
        // object that loads, so a continued room still has its own counts. Going through
        // base_object also registers the relation between the two classes, which Boost needs for
        // pointers to the base.
        ar& boost::serialization::base_object<GamesBase>(*this);
    }

    bool LeavingToMenu() const { return mLeaveToMenu; }
    void SetReady(bool ready) { mReady = ready; }
    void SetPoints(int observable, int trace) { mObservablePoints = observable, mChildTracePoints = trace; }
    int ObservablePoints() const { return mObservablePoints; }
    int TracePoints() const { return mChildTracePoints; }
    std::vector<sSimpleTimer>& Timers() { return mTimers; }

    std::string mClassName = "Room";
    int setUps = 0;
    // Goes up when a record was really read into this room; it stays 0 when a save of another
    // class is ignored.
    int reads = 0;

private:
    void OnRead() override { ++reads; }
};

}  // namespace SaveFileTest

// The text given here becomes the class's name in the archive, which is how a pointer to the base
// finds its way back to this class. The macro has to stand at global scope, which is why the class
// lives in a named namespace and not in the unnamed one below.
BOOST_CLASS_EXPORT(SaveFileTest::RoomScreen)

namespace {

using GameTest::GameScreenTest;
using SaveFileTest::RoomScreen;
using Tesmi::GamesBase;
using Tesmi::PlayerProfile;
using Tesmi::ProfileManager;

using SavedBytes::Int32;
using SavedBytes::Text;

std::string Float(float value)
{
    // The four bytes as they lie in memory; 1.0f is 00 00 80 3F on a little-endian machine.
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// The file form: the archive and the CRC-32 of its bytes.
std::string WithChecksum(const std::string& archive)
{
    // The checksum adds four bytes at the end, so the tests get the archive back by cutting the
    // last four bytes off a file. The cast changes the type but not the bits.
    return archive + Int32(static_cast<std::int32_t>(Tesmi::UpdateCrc32(archive.size(), 0, archive.data())));
}

// A system whose configuration is the object handed in. It creates no platform objects, so a test
// can replace the settings store without bringing up anything else.
class SettingsRegistry : public Tesmi::System {
public:
    explicit SettingsRegistry(std::shared_ptr<Tesmi::IConfiguration> settings)
    {
        mConfiguration = std::move(settings);
    }
    void CreatePlatformObjects() override {}
};

// A fresh per-user folder with the profile manager as the settings store.
class SaveFileTest : public GameScreenTest {
protected:
    void SetUp() override
    {
        // The folder is set before the manager is made, so that profiles, settings and saved games
        // land in this test's own directory.
        Tesmi::SetDataFolder(mDir.Path() + "/");
        mManager = std::make_shared<ProfileManager>();
        mScope = std::make_unique<TestSupport::SystemScope>(std::make_shared<SettingsRegistry>(mManager));
    }
    // Puts back the state that outlives a test: the failure switch, the current profile and game,
    // the stored pointers, the system and the data folder. GoogleTest runs this also after a
    // failed ASSERT, so a test that stops halfway does not disturb the next one.
    void TearDown() override
    {
        Tesmi::SetAtomicWriteFailure(-1);
        GamesBase::SetCurrentProfile(nullptr);
        GamesBase::SetCurrentGame(nullptr);
        Tesmi::ClearStoredPointers();
        mScope.reset();
        Tesmi::SetDataFolder("");
    }

    // The default stem is that of slot 0, which the first profile created in an empty folder gets.
    std::string SavePath(const std::string& stem = "Profile_01") const { return mDir.File(stem + ".locsave"); }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
    // Whether a write left a temporary file in the folder.
    bool TemporaryLeft() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(mDir.Path()))
            if (entry.path().extension() == ".tmp")
                return true;
        return false;
    }
    std::string Read(const std::string& path) const { return TestSupport::ReadFile(path); }
    std::unique_ptr<RoomScreen> MakeRoom(const std::string& className = "Room")
    {
        // The room comes back after one set-up, with the single timer "fresh" and setUps at 1; the
        // caller owns it.
        auto room = std::make_unique<RoomScreen>(className);
        room->StartScreen();
        return room;
    }
    // A saved room with a timer, points, a pending faded scene command and two
    // queued trophies, the front one showing its pop-up.
    void SaveChangedRoom()
    {
        // The room dies at the end of this helper, so a test that continues it has only the file
        // to go by. The trophy queue is static and survives, which is why tests clear or refill it
        // before loading.
        const auto room = MakeRoom();
        room->SetPoints(7, 9);
        room->Timers().push_back({2.5f, "clock"});
        // Due after 3, so the command is still pending when the room is saved and has to be
        // tracked again after loading.
        room->StartFaderALater("door", 3.0f, 0.5f, true);
        // The callback holds the room as a bare pointer; the save has to store it in a form that
        // can be tied to the room that loads it.
        room->SetOnClose(nsFunctionInfo::Bind(&GamesBase::mStartFaderNRA, room.get(), "clip", 1.5f, true));
        GamesBase::AddNewTrophyInfo(L"First", 1);
        GamesBase::AddNewTrophyInfo(L"Second", 2);
        GamesBase::GetTrophyQueue().front()->mDelay = 0;  // its pop-up is up
        // A failed ASSERT leaves only this helper, which must return void for it; the calling test
        // goes on.
        ASSERT_TRUE(room->SaveLocationState());
    }

    TestSupport::TempDir mDir;
    // Serves both as the store of the profiles and, through the registry, as the settings.
    std::shared_ptr<ProfileManager> mManager;
    std::unique_ptr<TestSupport::SystemScope> mScope;
};

TEST_F(SaveFileTest, RecordWritesAnEmptyCloseCallbackAsOneByteAndTrophiesDelayFirst)
{
    RoomScreen room;
    // Writes the fields alone, without what SaveToArchive adds around them, so that single bytes
    // can be compared.
    const auto record = [&] { return SaveTest::Save([&](Tesmi::SaveOArchive& ar) { room.SaveFields(ar); }, true); };
    const std::string empty = record();
    // The queue's count and item version end the record.
    ASSERT_GE(empty.size(), 8u);
    // Four bytes for a count of 0 and four for the item version 1, with no trophy after them.
    EXPECT_EQ(empty.substr(empty.size() - 8), Int32(0) + Int32(1));

    room.SetOnClose(nsFunctionInfo::Bind(&GamesBase::mStartFaderNRA, &room, "clip", 1.5f, true));
    const std::string bound = record();
    std::size_t at = 0;
    // Both records are the same up to the callback, so the first differing byte is where the
    // callback begins. That saves the test from counting the fields before it.
    while (at < empty.size() && empty[at] == bound[at])
        ++at;
    ASSERT_LT(at, empty.size());
    EXPECT_EQ(empty[at], 1) << "an empty callback is the byte 1";
    // The 30 bytes are one zero byte for a callback that is set and 29 for its name, which has 25
    // characters and four bytes besides.
    EXPECT_EQ(bound.substr(at, 30), std::string(1, '\0') + Text("GamesBase::mStartFaderNRA"));
    // The empty callback took one byte, so what follows it in the short record must be the end of
    // the long one. This shows that the callback changes nothing after itself.
    EXPECT_EQ(empty.substr(at + 1), bound.substr(bound.size() - (empty.size() - at - 1)));

    // Emptied again, so that the trophy is the only difference from the first record.
    room.SetOnClose({});
    GamesBase::AddNewTrophyInfo(L"abc", 3);
    const std::string trophy = record();
    // 14 bytes: four for the delay, four for the 3 and six for three characters of two bytes. The
    // length 6 has to be given, as the string would otherwise end at its first zero byte.
    const std::string tail = Float(1.0f) + Int32(3) + std::string("a\0b\0c\0", 6);
    EXPECT_EQ(trophy.substr(trophy.size() - tail.size()), tail);
}

TEST_F(SaveFileTest, SlotsNameTheFileAndNoProfileWritesNothing)
{
    const auto room = MakeRoom();
    EXPECT_FALSE(room->SaveLocationState());
    EXPECT_TRUE(std::filesystem::is_empty(mDir.Path())) << "no profile, no file";

    // Slots count from 0 and file names from 1, with two digits: slot 0 gives 01 and slot 9 gives
    // 10, where the leading zero goes away.
    for (const auto& [slot, stem] : {std::pair<int, const char*>{0, "Profile_01"}, {9, "Profile_10"}}) {
        auto profile = std::make_shared<PlayerProfile>();
        profile->SetFileName(Tesmi::FormatProfileStem(slot));
        // The same room now saves under the new profile: the target is looked up at each save and
        // not kept in the screen.
        GamesBase::SetCurrentProfile(profile);
        EXPECT_TRUE(room->SaveLocationState());
        EXPECT_TRUE(Exists(SavePath(stem))) << stem;
        EXPECT_FALSE(TemporaryLeft());
    }
}

TEST_F(SaveFileTest, ContinuedRoomGetsItsStateTrackedCommandsAndAShownTrophyAgain)
{
    ASSERT_TRUE(GamesBase::CreateAndSelectProfile(L"Ann"));
    SaveChangedRoom();
    // The queue belongs to the program and not to the room. The stale entry would show up as a
    // third trophy if loading added to the queue instead of replacing it.
    GamesBase::ClearTrophyQueue();
    GamesBase::AddNewTrophyInfo(L"Stale", 5);

    const auto room = MakeRoom();
    ASSERT_TRUE(room->LoadLocationState());
    EXPECT_EQ(room->reads, 1);
    // The test never made this room current; loading did.
    EXPECT_EQ(GamesBase::GetCurrentGame(), room.get());
    EXPECT_EQ(room->ObservablePoints(), 7);
    EXPECT_EQ(room->TracePoints(), 9);
    EXPECT_FALSE(room->LeavingToMenu());
    // "fresh" and "clock", both from the save. The new room's own "fresh" is replaced, otherwise
    // there would be three.
    ASSERT_EQ(room->GetTimers().size(), 2u);
    EXPECT_EQ(room->GetTimers()[1].mName, "clock");
    EXPECT_EQ(room->GetTimers()[1].mElapsed, 2.5f);
    ASSERT_EQ(GamesBase::GetTrophyQueue().size(), 2u) << "the saved queue replaces the program's";
    EXPECT_EQ(GamesBase::GetTrophyQueue()[0]->mName, L"First");
    // Saved with a delay of 0 and read back as 1, so the pop-up that the player may have missed
    // comes up once more.
    EXPECT_EQ(GamesBase::GetTrophyQueue()[0]->mDelay, 1.0f) << "a pop-up that was up is shown again";
    // Each pointer read has been tied to its object; an entry left here would point into a load
    // that is over.
    EXPECT_TRUE(Tesmi::StoredPointerFixups().empty());

    // The delayed fader command is tracked again and stops being tracked
    // when it has run.
    ASSERT_EQ(room->GetTimedCommands().size(), 1u);
    // The steps add up to 3.5 and pass the command's delay of 3 in the last one.
    room->UpdateElapsed(1.0f);
    room->UpdateElapsed(1.0f);
    room->UpdateElapsed(1.5f);
    EXPECT_TRUE(room->GetTimedCommands().empty());
}

TEST_F(SaveFileTest, ManySaveAndContinueCyclesKeepTheFileSize)
{
    ASSERT_TRUE(GamesBase::CreateAndSelectProfile(L"Ann"));
    auto room = MakeRoom();
    // Due after 100, while the ten cycles take only 10 * 0.5 = 5, so the same command is still
    // pending in each save.
    room->StartFaderALater("door", 100.0f, 0.5f, true);
    ASSERT_TRUE(room->SaveLocationState());
    const auto size = std::filesystem::file_size(SavePath());
    for (int cycle = 0; cycle < 10; ++cycle) {
        // The new room is built before the assignment destroys the old one, so both exist for a
        // moment.
        room = MakeRoom();
        ASSERT_TRUE(room->LoadLocationState());
        room->UpdateElapsed(0.5f);
        ASSERT_TRUE(room->SaveLocationState());
        // A timer, command or pointer entry added by a load would be written by the next save, and
        // the file would grow from cycle to cycle.
        EXPECT_EQ(std::filesystem::file_size(SavePath()), size) << cycle;
    }
    EXPECT_EQ(room->GetTimedCommands().size(), 1u);
}

TEST_F(SaveFileTest, TheFileIsTheArchiveAndItsChecksumAlsoAfterALargerSave)
{
    ASSERT_TRUE(GamesBase::CreateAndSelectProfile(L"Ann"));
    const auto large = MakeRoom();
    // Makes the first save much longer than the second, so that bytes left over from it would
    // show.
    for (int i = 0; i < 200; ++i)
        large->Timers().push_back({1.0f, "timer " + std::to_string(i)});
    ASSERT_TRUE(large->SaveLocationState());
    const auto largeSize = std::filesystem::file_size(SavePath());

    // The save's buffer outlives each save: the smaller one keeps nothing of it.
    const auto room = MakeRoom();
    ASSERT_TRUE(room->SaveLocationState());
    const std::string file = Read(SavePath());
    EXPECT_LT(file.size(), largeSize);
    // The expected file is built apart from the save itself, from a new archive of the same room,
    // so the comparison covers the content and the checksum.
    EXPECT_EQ(file, WithChecksum(SaveTest::Save([&](Tesmi::SaveOArchive& ar) { room->SaveToArchive(ar); })));
    // The text put in beforehand must be gone afterwards: the function replaces what the string
    // holds and does not append.
    std::string built = "left from before";
    ASSERT_TRUE(room->BuildSavedGame(&built));
    EXPECT_EQ(built, file);
    const auto continued = MakeRoom();
    EXPECT_TRUE(continued->LoadLocationState());
    EXPECT_EQ(continued->reads, 1);
}

TEST_F(SaveFileTest, WrittenWhenCoveredReadyAndBeforeLeavingForTheMenu)
{
    ASSERT_TRUE(GamesBase::CreateAndSelectProfile(L"Ann"));
    const auto room = MakeRoom();
    // A room that is still being set up has incomplete state; saving it would overwrite a good
    // file with half a room.
    room->SetReady(false);
    room->ScreenCovered(nullptr);
    EXPECT_FALSE(Exists(SavePath())) << "a screen in its set-up writes nothing";
    room->SetReady(true);
    room->ScreenCovered(nullptr);
    EXPECT_TRUE(Exists(SavePath()));

    // The save has to come before the leave flag is set. A file with the flag in it would give a
    // continued room that is already on its way to the menu.
    room->ExitToMenu();
    EXPECT_TRUE(room->LeavingToMenu());
    const auto continued = MakeRoom();
    ASSERT_TRUE(continued->LoadLocationState());
    EXPECT_FALSE(continued->LeavingToMenu()) << "the flag as it was before the exit";
}

TEST_F(SaveFileTest, AnotherClassesSaveIsIgnoredAndThenOverwritten)
{
    ASSERT_TRUE(GamesBase::CreateAndSelectProfile(L"Ann"));
    SaveChangedRoom();
    const auto other = MakeRoom("Cellar");
    // True although nothing was read: a save of another class is no damage, so it is not moved
    // aside and the room is not set up a second time.
    EXPECT_TRUE(other->LoadLocationState());
    EXPECT_EQ(other->reads, 0);
    ASSERT_EQ(other->GetTimers().size(), 1u) << "the set-up state stays";
    EXPECT_EQ(other->GetTimers()[0].mName, "fresh");
    EXPECT_TRUE(Exists(SavePath()));

    // From here on the file belongs to "Cellar", and the first room's state in it is gone.
    ASSERT_TRUE(other->SaveLocationState());
    const auto again = MakeRoom("Cellar");
    ASSERT_TRUE(again->LoadLocationState());
    EXPECT_EQ(again->reads, 1);
}

TEST_F(SaveFileTest, DamagedFilesAreKeptAsideAndTheRoomIsSetUpAfresh)
{
    ASSERT_TRUE(GamesBase::CreateAndSelectProfile(L"Ann"));
    SaveChangedRoom();
    const std::string good = Read(SavePath());
    // The part without the checksum, from which the cases below build files whose damage the
    // checksum does not reveal.
    const std::string archive = good.substr(0, good.size() - 4);

    struct Case {
        std::string what;
        std::string file;
    };
    std::vector<Case> cases;
    // Every shorter length, from the empty file to one byte missing. Below four bytes there is not
    // even room for a checksum.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        cases.push_back({"file cut at " + std::to_string(cut), good.substr(0, cut)});
    // These get a matching checksum, so the file test passes and the archive itself has to notice
    // that it ends too early.
    for (std::size_t cut = 0; cut < archive.size(); ++cut)
        cases.push_back({"archive cut at " + std::to_string(cut), WithChecksum(archive.substr(0, cut))});
    std::string foreign = archive;
    // 22 characters are replaced by as many, so that everything behind the header keeps its place.
    // If the text were not found, replace would throw and the case could not pass unnoticed.
    foreign.replace(foreign.find("serialization::archive"), 22, "serialization::ARCHIVE");
    cases.push_back({"foreign header", WithChecksum(foreign)});
    std::string unknown = archive;
    // Again the same length of 25. The record stays well formed and fails only because no function
    // is known by that name.
    unknown.replace(unknown.find("GamesBase::mStartFaderNRA"), 25, "GamesBase::mStartFaderXYZ");
    cases.push_back({"unknown callback name", WithChecksum(unknown)});
    std::string flipped = good;
    // One changed bit in the middle, with the old checksum left in place.
    flipped[flipped.size() / 2] ^= 0x40;
    cases.push_back({"changed byte", flipped});
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(good.size(), '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    cases.push_back({"random bytes", noise});

    // Each refused file is reported on the output; capturing it keeps hundreds of messages out of
    // the test's log.
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::WriteFile(SavePath(), c.file);
        // Without this the next file would be kept under another name, as the first copy is not
        // overwritten.
        std::filesystem::remove(SavePath() + ".bad");
        GamesBase::ClearTrophyQueue();
        // Stands for what the program had queued before the load; a refused save must leave it
        // alone, even if it broke off after the trophies.
        GamesBase::AddNewTrophyInfo(L"Kept", 1);

        const auto room = MakeRoom();
        EXPECT_FALSE(room->LoadLocationState());
        // Once in MakeRoom and once more by the failed load, which has to throw away whatever it
        // had already read.
        EXPECT_EQ(room->setUps, 2) << "set up again";
        EXPECT_FALSE(Exists(SavePath()));
        // Moved aside byte for byte, so the damaged save is not lost.
        EXPECT_EQ(Read(SavePath() + ".bad"), c.file);
        ASSERT_EQ(room->GetTimers().size(), 1u);
        EXPECT_EQ(room->GetTimers()[0].mName, "fresh");
        EXPECT_TRUE(room->GetTimedCommands().empty());
        EXPECT_TRUE(Tesmi::StoredPointerFixups().empty());
        ASSERT_EQ(GamesBase::GetTrophyQueue().size(), 1u);
        EXPECT_EQ(GamesBase::GetTrophyQueue()[0]->mName, L"Kept");
        // One damaged form is enough to look into. Breaking out of the loop, and not returning,
        // still reaches the call that ends the capture.
        if (HasFailure())
            break;
    }
    testing::internal::GetCapturedStdout();

    // A second damaged save is kept beside the first, which stays as it was.
    TestSupport::WriteFile(SavePath(), "second damaged");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(MakeRoom()->LoadLocationState());
    const std::string reported = testing::internal::GetCapturedStdout();
    // Still the file of the last case, as nothing removed it after the loop.
    EXPECT_EQ(Read(SavePath() + ".bad"), cases.back().file);
    EXPECT_EQ(Read(SavePath() + ".bad2"), "second damaged");
    EXPECT_NE(reported.find("could not be read (the file is damaged: its checksum does not match its bytes); it is "
                            "kept as " + SavePath() + ".bad2"),
              std::string::npos)
        << reported;

    // The next save is good.
    const auto room = MakeRoom();
    ASSERT_TRUE(room->SaveLocationState());
    const auto continued = MakeRoom();
    EXPECT_TRUE(continued->LoadLocationState());
    EXPECT_EQ(continued->reads, 1);
}

// A damaged saved game: the log gives why it could not be read, whatever
// errno an unrelated call left, and once the screen is set up and current
// the player is told in a message box, which names the copy kept aside.
TEST_F(SaveFileTest, ADamagedSaveIsLoggedWithItsReasonAndToldToThePlayer)
{
    ASSERT_TRUE(GamesBase::CreateAndSelectProfile(L"Ann"));
    SaveChangedRoom();
    const std::string good = Read(SavePath());
    const std::string archive = good.substr(0, good.size() - 4);
    struct Case {
        std::string file;
        std::string reason;
        std::string kept;
    };
    // The first loses a byte, so its last four bytes no longer are the checksum of the rest. The
    // second has two bytes where a checksum needs four. The third carries a matching checksum and
    // fails only when the archive is read. The kept names count up because this test removes none
    // of them.
    const Case cases[] = {
        {good.substr(0, good.size() - 1), "the file is damaged: its checksum does not match its bytes", ".bad"},
        {"ab", "the file is damaged: it is shorter than its checksum", ".bad2"},
        {WithChecksum(archive.substr(0, archive.size() / 2)), "a record breaks off or fails its check", ".bad3"},
    };
    // Taking the list empties it, so that files kept aside by earlier tests cause no message here.
    Tesmi::TakeKeptAsideFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        TestSupport::WriteFile(SavePath(), c.file);
        auto room = MakeRoom();
        // The message is held for the current game, so the room has to be current before its
        // updates are run.
        GamesBase::SetCurrentGame(room.get());
        testing::internal::CaptureStdout();
        // A stale error code on purpose: its text must not turn up in the log as the reason for
        // the failure.
        errno = ENOENT;
        EXPECT_FALSE(room->LoadLocationState());
        testing::internal::GetCapturedStdout();
        const std::string log = Read(mDir.File("log.txt"));
        EXPECT_NE(log.find("The saved game " + SavePath() + " could not be read (" + c.reason + "); it is kept as " +
                           SavePath() + c.kept),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find(std::strerror(ENOENT)), std::string::npos) << log;

        EXPECT_FALSE(room->IsMessageShown()) << "told once the screen runs";
        // The load only notes what happened, and the first update shows it, when the room is set
        // up and can draw a message box.
        room->UpdateElapsed(0.1f);
        ASSERT_TRUE(room->IsMessageShown());
        room->HideMessage();
        // Another update after the message is closed must not bring it back: the note is used up
        // when it is shown.
        room->UpdateElapsed(1.0f);
        EXPECT_FALSE(room->IsMessageShown()) << "told once";
        // The current game is a bare pointer and the room dies at the end of this round, so it is
        // taken back first.
        GamesBase::SetCurrentGame(nullptr);
    }

    // The message names the kept copy without its folder, so that no word is
    // wider than the panel wraps; each file kept is told.
    const std::wstring told = GamesBase::DescribeKeptAsideFiles(
        {{GamesBase::kDamagedSavedGameText, SavePath() + ".bad"}, {"DAMAGED_SETTINGS", "/x/globalcfg.xml.bad"}});
    EXPECT_NE(told.find(L"kept aside as Profile_01.locsave.bad."), std::wstring::npos);
    EXPECT_NE(told.find(L"settings"), std::wstring::npos);
    // The folder is cut off: /x/globalcfg.xml.bad is told as globalcfg.xml.bad.
    EXPECT_NE(told.find(L"kept aside as globalcfg.xml.bad."), std::wstring::npos);
    EXPECT_EQ(told.find(L"/"), std::wstring::npos);
}

// Every byte of a real save changed in turn, read without the file's
// checksum: the archive refuses what it cannot read and never crashes.
TEST_F(SaveFileTest, ArchiveRefusesChangedBytesWithoutCrashing)
{
    ASSERT_TRUE(GamesBase::CreateAndSelectProfile(L"Ann"));
    SaveChangedRoom();
    const std::string good = Read(SavePath());
    const std::string archive = good.substr(0, good.size() - 4);
    testing::internal::CaptureStdout();
    int refused = 0;
    for (std::size_t at = 0; at < archive.size(); ++at) {
        // Each byte is tried with its lowest bit, its highest bit and all its bits turned over,
        // which gives small changes, sign changes and large lengths.
        for (unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string changed = archive;
            changed[at] = static_cast<char>(changed[at] ^ mask);
            // A new room for each attempt, so that a half-read one does not influence the next.
            RoomScreen room;
            try {
                std::istringstream in(changed, std::ios::binary);
                // Inside the try block because the archive already reads its header when it is
                // constructed, and may refuse it there.
                Tesmi::SaveIArchive ar(in);
                room.LoadFromArchive(ar);
            } catch (...) {
                ++refused;
            }
            // A read that broke off may leave pointers waiting to be tied; they must go before the
            // room they refer to does.
            Tesmi::ClearStoredPointers();
        }
    }
    testing::internal::GetCapturedStdout();
    // Not every change can be refused: one in a timer's value still reads as a valid number. So
    // the test asks for some refusals and otherwise for no crash.
    EXPECT_GT(refused, 0);
}

TEST_F(SaveFileTest, FailedWritesKeepTheOldFileAndReportFailure)
{
    ASSERT_TRUE(GamesBase::CreateAndSelectProfile(L"Ann"));
    SaveChangedRoom();
    const std::string old = Read(SavePath());
    const auto room = MakeRoom();
    // Each step of the atomic write is made to fail once. The old file may be replaced only at the
    // very end, so it has to survive all three.
    for (int step : {0, 1, 2}) {
        Tesmi::SetAtomicWriteFailure(step);
        EXPECT_FALSE(room->SaveLocationState()) << step;
        EXPECT_EQ(Read(SavePath()), old) << step;
        EXPECT_FALSE(TemporaryLeft()) << step;
    }
    Tesmi::SetAtomicWriteFailure(-1);


    // Root may write to a folder whatever its mode says, so this part would prove nothing there.
    // For others, mode 0500 forbids new files, so the temporary file cannot be made; the mode is
    // set back before anything is read, and so that the folder can be removed.
    if (::geteuid() != 0) {
        ::chmod(mDir.Path().c_str(), 0500);
        EXPECT_FALSE(room->SaveLocationState());
        ::chmod(mDir.Path().c_str(), 0700);
        EXPECT_EQ(Read(SavePath()), old);
    }
}

// The files a write made: step 0 of each atomic write.
std::vector<std::string>* sWrittenFiles = nullptr;

// Which files a location save writes: the saved game always, the settings and
// the profile only when something in them changed since they were written
// (the active time alone waits for the next write, up to five minutes of
// play), and any of them again when someone else removed or replaced it.
TEST_F(SaveFileTest, ALocationSaveWritesTheSettingsAndProfileOnlyWhenTheyChanged)
{
    ASSERT_TRUE(GamesBase::CreateAndSelectProfile(L"Ann"));
    const std::shared_ptr<PlayerProfile> profile = GamesBase::GetCurrentProfile();
    const auto room = MakeRoom();
    // Brings all three files up to date first, so that the saves below start with nothing pending.
    ASSERT_TRUE(room->SaveLocationState());
    std::vector<std::string> writes;
    // The hook has no captures and reaches the list through this pointer, so it must be set before
    // the first write and the hook removed before the list goes away.
    sWrittenFiles = &writes;
    Tesmi::SetAtomicWriteHook([](int step) {
        if (step == 0)
            sWrittenFiles->push_back("write");
    });
    // The names of the files written by one save after `change`.
    const auto save = [&](const std::function<void()>& change) {
        // A replaced file has another inode or time of change, even if its bytes are the same. A
        // missing file gives zeros, as the structure is cleared and the failed call leaves it so.
        const auto stamp = [&](const std::string& file) {
            struct stat info {};
            ::stat(mDir.File(file).c_str(), &info);
            return std::to_string(info.st_ino) + "." + std::to_string(info.st_mtim.tv_nsec);
        };
        const char* const files[] = {"globalcfg.xml", "Profile_01.xml", "Profile_01.locsave"};
        std::vector<std::string> before;
        for (const char* file : files)
            before.push_back(stamp(file));
        // The stamps are taken before the change, so a file that the change itself removes or
        // replaces also counts as different afterwards.
        writes.clear();
        change();
        EXPECT_TRUE(room->SaveLocationState());
        std::vector<std::string> written;
        for (std::size_t i = 0; i < std::size(files); ++i)
            if (stamp(files[i]) != before[i])
                written.push_back(files[i]);
        // The hook counts the writes and the stamps tell which files changed; a file written twice
        // in one save would make the two numbers differ.
        EXPECT_EQ(writes.size(), written.size()) << "files written and files changed differ";
        return written;
    };
    using Files = std::vector<std::string>;
    const Files savedGame{"Profile_01.locsave"};
    EXPECT_EQ(save([] {}), savedGame);
    // 299 stays just under the 300 of five minutes, so the active time alone does not cause a
    // write of the profile.
    EXPECT_EQ(save([&] {
                  room->SetPoints(3, 4);
                  profile->AddActiveTime(299.0f);
              }),
              savedGame)
        << "the location and the active time changed";
    // 299 + 2 = 301 passes the limit. The time adds up over the saves since the profile was last
    // written.
    EXPECT_EQ(save([&] { profile->AddActiveTime(2.0f); }), (Files{"Profile_01.xml", "Profile_01.locsave"}))
        << "five minutes of play since the profile's write";
    EXPECT_EQ(save([&] { profile->SetInt("NOTE", 1); }), (Files{"Profile_01.xml", "Profile_01.locsave"}));
    const auto trophy = std::make_shared<Tesmi::ArchTrophy>(100, "TROPHIES_ARCH1", 7);
    EXPECT_EQ(save([&] { profile->mTrophies.push_back(trophy); }), (Files{"Profile_01.xml", "Profile_01.locsave"}));
    // The profile's list holds the same trophy object, so nothing in the list itself changes; the
    // comparison has to look into the trophies.
    EXPECT_EQ(save([&] { trophy->SetDescription("TROPHIES_ARCH1_INFO"); }),
              (Files{"Profile_01.xml", "Profile_01.locsave"}))
        << "a field of a trophy changed";
    EXPECT_EQ(save([&] { Tesmi::System::GetConfiguration()->SetInt("ScreenMode", 1); }),
              (Files{"globalcfg.xml", "Profile_01.locsave"}));
    // The profile has not changed, but its file is gone, so a check of the contents in memory
    // alone would miss it.
    EXPECT_EQ(save([&] { std::filesystem::remove(mDir.File("Profile_01.xml")); }),
              (Files{"Profile_01.xml", "Profile_01.locsave"}));
    EXPECT_EQ(save([&] { TestSupport::WriteFile(mDir.File("globalcfg.xml"), "<x/>"); }),
              (Files{"globalcfg.xml", "Profile_01.locsave"}))
        << "a file changed by someone else";
    Tesmi::SetAtomicWriteHook(nullptr);
    sWrittenFiles = nullptr;

    // A profile write that failed is tried again at the next save; what the
    // files hold is what the profile holds.
    profile->SetInt("NOTE", 2);
    // The first write of this save fails. The change must still count as unwritten, or the next
    // save would skip the profile and the value 2 would be lost.
    Tesmi::SetAtomicWriteFailure(0);
    EXPECT_FALSE(room->SaveLocationState());
    Tesmi::SetAtomicWriteFailure(-1);
    ASSERT_TRUE(room->SaveLocationState());
    profile->AddActiveTime(1.0f);
    // Only 1 has passed, far below five minutes, which would not make a location save write the
    // profile.
    ASSERT_TRUE(GamesBase::SaveCurrentProfile()) << "a save of the profile alone writes the active time";
    std::shared_ptr<PlayerProfile> stored;
    // Read into a new object, so the values below come from the disk and not from the profile in
    // memory.
    ASSERT_TRUE(mManager->LoadProfile(&stored, "Profile_01"));
    EXPECT_EQ(stored->GetInt("NOTE", 0), 2);
    EXPECT_EQ(stored->mfActiveTime, profile->mfActiveTime);
    std::shared_ptr<PlayerProfile> settings;
    ASSERT_TRUE(mManager->LoadProfile(&settings, "globalcfg"));
    EXPECT_EQ(settings->GetInt("ScreenMode", 0), 1);
}

TEST_F(SaveFileTest, ProfilesAreCreatedSelectedAndDeletedByName)
{
    // Selecting a profile passes its volumes and cursor setting to the running app, which is why
    // this test needs one.
    GameTest::RecordingApp app;
    auto stored = std::make_shared<PlayerProfile>();
    stored->SetName(L"Ann");
    stored->SetFileName("Profile_01");
    // 0.25 and 0.5 are exact in binary, so they can be compared for equality after the way through
    // the file.
    stored->SetMusicVolume(0.25f);
    stored->SetSoundVolume(0.5f);
    stored->SetCustomCursor(false);
    ASSERT_TRUE(mManager->StoreProfile(stored));
    // The profile was stored directly; the scan makes the manager list its name, by which it is
    // then selected.
    mManager->ScanProfiles();

    // Belongs to whoever played before; selecting a profile has to clear it, or it would pop up
    // for the wrong player.
    GamesBase::AddNewTrophyInfo(L"Old", 1);
    ASSERT_TRUE(GamesBase::LoadAndSelectProfile(L"Ann"));
    EXPECT_TRUE(GamesBase::GetTrophyQueue().empty());
    EXPECT_EQ(app.GetMusicVolume(), 0.25f);
    EXPECT_EQ(app.GetSfxVolume(), 0.5f);
    EXPECT_FALSE(app.GetCustomCursors());

    EXPECT_FALSE(GamesBase::LoadAndSelectProfile(L"Nobody"));
    // A failed selection leaves the current profile as it was.
    EXPECT_EQ(GamesBase::GetCurrentProfile()->GetName(), L"Ann");
    EXPECT_FALSE(GamesBase::CreateAndSelectProfile(L"Ann")) << "a listed name";
    EXPECT_FALSE(GamesBase::CreateAndSelectProfile(L""));
    ASSERT_TRUE(GamesBase::CreateAndSelectProfile(L"Bob"));
    // Slot 0 is taken by the stored profile, so the new one gets the next file name.
    EXPECT_EQ(GamesBase::GetCurrentProfile()->GetFileName(), "Profile_02");

    const auto room = MakeRoom();
    // Gives the profile a saved game, so that its removal together with the profile can be seen.
    ASSERT_TRUE(room->SaveLocationState());
    EXPECT_TRUE(GamesBase::DeleteProfile(L"Bob"));
    EXPECT_FALSE(GamesBase::GetCurrentProfile()) << "the deleted profile was the current one";
    EXPECT_FALSE(Exists(SavePath("Profile_02")));
    // The room still exists, but no profile is current, so its save is refused and cannot bring
    // the deleted file back.
    EXPECT_FALSE(room->SaveLocationState());
    EXPECT_FALSE(Exists(SavePath("Profile_02")));
    // Deleting by name leaves the other profile's file in place.
    EXPECT_TRUE(Exists(mDir.File("Profile_01.xml")));
}

}  // namespace
