// Feeds damaged saved games to the saved-game readers of game screens, past
// the file's checksum, so that the archive's own checks meet them. The first
// byte picks the form:
//   0 (mod 16): the rest is the archive of a plain room as it is;
//   1: the rest is a list of changes (three bytes of offset, one byte to flip)
//      made to a real saved game of a plain room with a scene, commands, a
//      close callback, timers and trophies;
//   2: the rest is the archive of a take-and-use location as it is, read into
//      the location freshly set up as the game does;
//   3: changes as in 1, made to a real saved game of that location in play:
//      two sub-locations, a slot with its conditions holding an item, items
//      in the scene, in the bar, flying into it, on the cursor and flying into
//      a hidden-object list, hints of every kind with nested conditions and
//      counts, combo values, flags and the HUD with a panel change under way;
//   4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15: the rest is the archive of chapter
//      A's, B's, D's, E's, F's, G's, I's, J's, K's, H's or L's location as it
//      is, read as Continue reads it;
//   7: the second byte picks one of those chapters (mod 11), the rest are
//      changes as in 1 (anywhere in the save), made to that
//      chapter's real saved game.
// The location forms go through the profile's saved-game file with its
// checksum made right, so that a failed read is recovered from as the game
// does (the file kept aside, the location set up again). The take-and-use
// location read whole is updated for a frame and written again, as a
// location that starts writes its saved game at once. The chapters are the
// game's own: the program runs under the game harness on a thread of its
// own, on the content of the working folder, launched on the first chapter
// input; each chapter input is written as the profile's saved game and read
// into that chapter, set up when an input for it first comes and kept in
// play for the inputs that follow until one for another chapter comes (a
// chapter read whole is written again). A set-up costs far more than a read,
// so a long run names one chapter: with TESMI_FUZZ_CHAPTER=<letter> the
// process sets up only that chapter, once, reads every input of its raw form
// and every form-7 input (whatever its second byte) into it, and skips all
// other inputs; it runs without libFuzzer's per-input leak check (which
// would run nearly every input twice and scan the game's whole heap), unless
// the command line names -detect_leaks. With TESMI_FUZZ_CHECK_RESET set,
// each input is followed by the chapter's own saved game, which must then be
// written again as it was right after the set-up: a read sets back all that
// it reads, whatever the input before left. Run with -close_fd_mask=1: each failed read is reported
// on standard output.
//
// Seeds: tests/fuzz/seeds/LocationSave, the real saves of the two rooms and
// of the eleven chapters right after their set-up (chapter A's camp with its
// cutscene, tutorial and help seen) in the raw forms, written by the target
// itself; the chapters need the display, the dummy audio driver and data/:
//   cd data && export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
//   TESMI_WRITE_SEEDS=../tests/fuzz/seeds/LocationSave xvfb-run -a ../build/fuzz/tests/fuzz/fuzz_LocationSave -runs=0
// (the same build writes the same bytes; the archive holds no time or
// address). A run for chapter J, from data/ with that environment (the
// suppressions by their full path: the game changes the working folder;
// entropic scheduling spends most of the time on a target this large):
//   mkdir -p /tmp/ls-corpus && cp ../tests/fuzz/seeds/LocationSave/* /tmp/ls-corpus
//   export LSAN_OPTIONS=suppressions=$PWD/../tests/lsan.supp TESMI_FUZZ_CHAPTER=J
//   xvfb-run -a ../build/fuzz/tests/fuzz/fuzz_LocationSave /tmp/ls-corpus -close_fd_mask=1 -entropic=0 -max_total_time=240
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>

#include "chapters/LocationD/TLocationD.h"
#include "core/Crc32.h"
#include "core/FileUtils.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "game/sNewTrophyInfo.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scene/TClipVar.h"
#include "scenegraph/Binder.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/TRectRenderable.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "tests/fuzz/support/FuzzStart.h"
#include "tests/support/ArchivedRoomScreen.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TakeUseSaveRoom.h"

namespace {

// A scene made from its text through a file of the process's own.
boost::shared_ptr<Tesmi::Scene> SceneFromText(const char* text, const char* name)
{
    const auto scene = Tesmi::CreateScene();
    const std::string path = "/tmp/fuzz_location_save_" + std::to_string(getpid()) + "_" + name + ".xml";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fputs(text, file);
        std::fclose(file);
    }
    scene->Load(path);
    std::remove(path.c_str());
    return scene;
}

class FuzzRoom : public TestSupport::ArchivedRoomScreen {
public:
    const char* GetClassName() const override { return "FuzzRoom"; }
    void StartScreen() override
    {
        mReset();
        mRoomScene = SceneFromText("<scene><root/><variables><struct name='s' a='1'/></variables></scene>", "plain");
        const auto root = mRoomScene->GetRoot();
        root->AddNewChild(boost::make_shared<Tesmi::TRectRenderable>(1.0f, 1.0f), "door");
        root->AddNewChild(boost::make_shared<Tesmi::TClipVar>(2.5f), "weight");
        mScene = mRoomScene.get();
        StartTimer("clock");
        StartFaderALater("door", 3.0f, 0.5f, true);
        SetOnClose(nsFunctionInfo::Bind(&GamesBase::mStartFaderNRA, this, "door", 1.5f, true));
        mReady = true;
    }
    void Leave() override {}

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<GamesBase>(*this);
    }
};

std::string Write(Tesmi::GamesBase& screen)
{
    std::ostringstream out(std::ios::binary);
    {
        Tesmi::SaveOArchive ar(out);
        screen.SaveToArchive(ar);
    }
    return out.str();
}

std::string PlainSave()
{
    FuzzRoom room;
    room.StartScreen();
    Tesmi::GamesBase::AddNewTrophyInfo(L"First", 1);
    Tesmi::GamesBase::AddNewTrophyInfo(L"Second", 2);
    const std::string bytes = Write(room);
    Tesmi::GamesBase::ClearTrophyQueue();
    return bytes;
}

// The application whose widget manager holds the location and the buttons
// of its objects; nothing is drawn.
class FuzzApp : public Tesmi::TesmiAppBase {
};

// The program-wide state the take-and-use location forms run with: the game
// of the chapter forms keeps its own (ChapterGame::Enter puts that back).
struct FuzzAppState {
    FuzzApp* app = nullptr;
    std::string folder;
    std::shared_ptr<Tesmi::PlayerProfile> profile;
    std::shared_ptr<Tesmi::TMenuSpawner> spawner;
};

const FuzzAppState& AppState()
{
    static const FuzzAppState state = [] {
        FuzzAppState made;
        // The profile whose saved game the location forms read, in a folder
        // of the process's own.
        static char folder[] = "/tmp/fuzz_location_save_XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        std::atexit([] { rmdir(folder); });
        made.folder = std::string(folder) + "/";
        made.profile = std::make_shared<Tesmi::PlayerProfile>();
        made.profile->SetFileName("Profile_01");
        made.spawner = std::make_shared<TestSupport::WidgetHudSpawner>();
        TestSupport::SaveRoom::sSetUp = [](TestSupport::SaveRoom& r) {
            TestSupport::SetUpSaveRoom(r, SceneFromText(TestSupport::kSaveRoomHall, "hall"),
                                       SceneFromText(TestSupport::kSaveRoomStudy, "study"), nullptr, nullptr,
                                       nullptr);
        };
        made.app = new FuzzApp;  // lives as long as the process
        return made;
    }();
    return state;
}

Tesmi::TesmiAppBase& App()
{
    const FuzzAppState& state = AppState();
    Tesmi::gApp = state.app;
    Tesmi::SetDataFolder(state.folder);
    Tesmi::GamesBase::SetCurrentProfile(state.profile);
    Tesmi::GamesBase::SetMenuSpawner(state.spawner);
    return *state.app;
}

// The location as the game starts it: made, in the widget tree, current and set up.
std::shared_ptr<TestSupport::SaveRoom> MakeLocation()
{
    auto room = std::make_shared<TestSupport::SaveRoom>(&App());
    room->Resize(0, 0, 1024, 768);
    App().GetWidgetManager()->AddWidget(room.get());
    Tesmi::GamesBase::SetCurrentGame(room.get());
    room->StartScreen();
    return room;
}

// The location goes as a screen goes when the player leaves it.
void DropLocation(std::shared_ptr<TestSupport::SaveRoom>& room)
{
    if (room->GetManager())
        App().GetWidgetManager()->RemoveWidget(room.get());
    room->mReset();
    room->hall.Reset();
    room->study.Reset();
    Tesmi::GamesBase::SetCurrentGame(nullptr);
    room.reset();
}

// The location in play; with `listFlight` a cup found on the cursor is also
// on its way into the hidden-object list.
std::string TakeUseSave(bool listFlight)
{
    auto room = MakeLocation();
    std::shared_ptr<Tesmi::HiddenObjectsList> list;
    const std::string failed = TestSupport::PlaySaveRoom(*room, list);
    if (!failed.empty()) {
        std::fprintf(stderr, "the location could not be put in play: %s\n", failed.c_str());
        std::abort();
    }
    if (listFlight) {
        // The gem back to the bar, a cup picked with the bar shut, which the
        // list takes at once, then the gem on the cursor again.
        const bool itemUse = room->ItemUse();
        room->SetFlags(true, room->Glimmer(), room->HasHOList(), room->ListName());
        room->ReturnHeldItemToInventory();
        auto cup = Tesmi::Item::Create("cup", "_root", nullptr, nullptr, nullptr, nullptr, "SND_PICK", "SND_DROP");
        cup->SetType("cup");
        cup->mGame = room.get();
        cup->CreateButton(false);
        room->AddObjectToSubGameAt(cup, 60, 70, false);
        room->GetInventory()->mSetActive(false);
        room->PickItem(cup.get());
        room->GetInventory()->mSetActive(true);
        for (const auto& group : room->GetInventory()->mGroups)
            for (const auto& item : group.mItems)
                if (item->GetName() == "gem")
                    cup = item;
        room->PickItem(cup.get());
        room->SetFlags(itemUse, room->Glimmer(), room->HasHOList(), room->ListName());
    }
    const std::string bytes = Write(*room);
    list.reset();
    DropLocation(room);
    return bytes;
}

// Reads the archive into a freshly set-up location through the profile's
// file; true when it was read whole.
bool ReadLocation(const std::string& bytes)
{
    auto room = MakeLocation();
    const std::string path = room->GetLocationSavePath();
    const std::uint32_t crc = Tesmi::UpdateCrc32(bytes.size(), 0, bytes.data());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << bytes << std::string(reinterpret_cast<const char*>(&crc), sizeof crc);
    const bool read = room->LoadLocationState();
    if (read) {
        room->UpdateElapsed(1.0f / 60);
        Write(*room);
    }
    std::remove(path.c_str());
    std::remove((path + ".bad").c_str());
    DropLocation(room);
    Tesmi::ClearStoredPointers();
    Tesmi::GamesBase::ClearTrophyQueue();
    return read;
}

// The chapters whose saved games the chapter forms read.
const char* const kChapters[] = {"TLocationA", "TLocationB", "TLocationD", "TLocationE",
                                 "TLocationF", "TLocationG", "TLocationI", "TLocationJ",
                                 "TLocationK", "TLocationH", "TLocationL"};
constexpr int kChapterCount = 11;
// The first byte of each chapter's raw form; the forms in all.
const char kChapterForms[kChapterCount] = {4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr int kFormCount = 16;

// The game's program, run by the game harness on a thread of its own; the
// fuzzer's thread hands it one job at a time and waits for its end, so the
// two never run at once. The game is launched once; a chapter is made as
// Continue makes it and pushed over the main menu when an input for it comes
// and another one is in play, and stays in play for the inputs that follow:
// each is read into it by the chapter's own saved-game reader, as Continue
// reads it, with no frame run.
class ChapterGame {
public:
    static ChapterGame& Get()
    {
        static ChapterGame* game = [] {
            // The take-and-use forms' application first, so that the game's,
            // made after it, holds the program-wide hooks.
            AppState();
            return new ChapterGame;  // lives as long as the process
        }();
        return *game;
    }

    // Reads `bytes` as the chapter's saved game through the profile's file,
    // with its checksum made right; true when it was read whole (nothing was
    // set aside). A failed read sets the chapter up again, as the game does;
    // one read whole is written again, as the location writes its saved game
    // right after Continue.
    bool Read(int chapter, const std::string& bytes)
    {
        bool read = false;
        Do([&](TestSupport::GameHarness& g) {
            Tesmi::TakeUseGamesBase& location = Live(g, chapter);
            read = ReadSaveFile(location, bytes);
            if (read)
                Write(location);
            Tesmi::ClearStoredPointers();
            Tesmi::GamesBase::ClearTrophyQueue();
            if (sCheckReset && Reread(location, mSaves[chapter]) != mRewritten[chapter]) {
                std::fprintf(stderr, "%s's own save reads otherwise after this input than right after its set-up\n",
                             kChapters[chapter]);
                std::abort();
            }
        });
        return read;
    }

    // The saved game the chapter writes right after its set-up; the chapter
    // is set up for it if it has not been.
    const std::string& Save(int chapter)
    {
        if (mSaves[chapter].empty())
            Do([&](TestSupport::GameHarness& g) { Live(g, chapter); });
        return mSaves[chapter];
    }

    // With TESMI_FUZZ_CHECK_RESET set, each input is followed by the
    // chapter's own saved game, which must then be written as right after
    // the set-up.
    static inline const bool sCheckReset = std::getenv("TESMI_FUZZ_CHECK_RESET") != nullptr;

private:
    ChapterGame()
    {
        mThread = std::thread([this] {
            TestSupport::GameHarness game;
            game.SetDrawing(false);
            game.Run([this](TestSupport::GameHarness& g) { Serve(g); }, ".");
        });
        // The game launched; it stops at the exit before the objects made so far go.
        Do([](TestSupport::GameHarness&) {});
        StopAtExit();
    }

    // The game stops at the exit before anything made until now is
    // destroyed: the handlers registered last run first, before the objects
    // made before them go. Called again once a chapter has made its own.
    static void StopAtExit()
    {
        std::atexit([] { Get().Stop(); });
    }

    // Reads the save at the profile's path into the location as Continue
    // reads it; the damaged copy a failed read keeps aside goes, and so does
    // the note the player would be shown about it (it would pile up).
    static bool ReadSaveFile(Tesmi::TakeUseGamesBase& location, const std::string& bytes)
    {
        Tesmi::GamesBase::SetCurrentGame(&location);
        const std::string path = Tesmi::GamesBase::GetLocationSavePath();
        const std::uint32_t crc = Tesmi::UpdateCrc32(bytes.size(), 0, bytes.data());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << bytes << std::string(reinterpret_cast<const char*>(&crc), sizeof crc);
        const bool read = location.LoadLocationState();
        std::remove(path.c_str());
        std::remove((path + ".bad").c_str());
        Tesmi::TakeKeptAsideFiles();
        return read;
    }

    // The chapter's own saved game read into it and written again.
    static std::string Reread(Tesmi::TakeUseGamesBase& location, const std::string& bytes)
    {
        const bool read = ReadSaveFile(location, bytes);
        const std::string written = read ? Write(location) : std::string();
        Tesmi::ClearStoredPointers();
        Tesmi::GamesBase::ClearTrophyQueue();
        return written;
    }

    // The chapter in play, set up; another one in play before it goes first
    // (only one chapter's objects live at a time, as in the game, for the
    // saved objects take back their own places in the object table).
    Tesmi::TakeUseGamesBase& Live(TestSupport::GameHarness& g, int chapter)
    {
        if (mLiveChapter != chapter) {
            Drop(g);
            mLocation = Open(g, chapter);
            mLiveChapter = chapter;
            if (mSaves[chapter].empty()) {
                // The chapter's saved game right after its first set-up.
                const std::string path = Tesmi::GamesBase::GetLocationSavePath();
                std::remove(path.c_str());
                mLocation->RequestSaveState();
                g.Frames(2);
                std::ifstream in(path, std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                mSaves[chapter] = bytes.str();
                if (mSaves[chapter].size() <= sizeof(std::uint32_t)) {
                    std::fprintf(stderr, "%s wrote no saved game\n", kChapters[chapter]);
                    std::abort();
                }
                mSaves[chapter].resize(mSaves[chapter].size() - sizeof(std::uint32_t));
                std::remove(path.c_str());
                StopAtExit();
            }
            // What the chapter writes with its own saved game read into it
            // as set up: the same must come of that saved game read after
            // any other input, for a read sets back all that it reads.
            mRewritten[chapter] = Reread(*mLocation, mSaves[chapter]);
            if (mRewritten[chapter].empty()) {
                std::fprintf(stderr, "%s's own save does not read\n", kChapters[chapter]);
                std::abort();
            }
        }
        return *mLocation;
    }

    // The chapter in play goes, as on leaving it, with anything it pushed.
    void Drop(TestSupport::GameHarness& g)
    {
        if (!mLocation)
            return;
        g.App().RemoveScreen(mLocation);
        mLocation.reset();
        mLiveChapter = -1;
        if (!g.Menu())
            g.App().PopToFirstScreenLater();
        BackAtMenu(g);
    }

    // The game's thread: jobs until told to stop, then the chapters go and
    // the player quits.
    void Serve(TestSupport::GameHarness& g)
    {
        mFolder = Tesmi::GetDataFolder();
        mProfile = Tesmi::GamesBase::GetCurrentProfile();
        mGameApp = Tesmi::gApp;
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            mChanged.wait(lock, [this] { return mJob || mStopping; });
            if (!mJob)
                break;
            Enter();
            mJob(g);
            mJob = nullptr;
            mChanged.notify_all();
        }
        Enter();
        Drop(g);
        g.Wait(2);
        g.QuitFromMenu();
    }

    void Do(std::function<void(TestSupport::GameHarness&)> job)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mJob = std::move(job);
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return !mJob; });
    }

    void Stop()
    {
        if (!mThread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStopping = true;
            mChanged.notify_all();
        }
        mThread.join();
    }

    // The program-wide state of the game, which the take-and-use forms change.
    void Enter() const
    {
        Tesmi::gApp = mGameApp;
        Tesmi::SetDataFolder(mFolder);
        Tesmi::GamesBase::SetCurrentProfile(mProfile);
        Tesmi::GamesBase::SetMenuSpawner(std::make_shared<Tesmi::TMenuWidgetSpawner>());
    }

    // The profile seeded at the chapter with the camp's cutscene, tutorial
    // and help texts and the observation tutorial seen; the chapter is made
    // as Continue makes it and pushed over the top screen, which stays in the
    // widget tree, then frames run until it is set up; a message on show is
    // closed, as the player would.
    static std::shared_ptr<Tesmi::TakeUseGamesBase> Open(TestSupport::GameHarness& g, int chapter)
    {
        const std::shared_ptr<Tesmi::PlayerProfile> profile = Tesmi::GamesBase::GetCurrentProfile();
        profile->msCurLocation = kChapters[chapter];
        profile->SetBool("CutsceneA_completed", true);
        profile->SetBool("bHelpHintShowed", true);
        Tesmi::GamesBase::AddCompletedGame("TLocationA");
        Tesmi::GamesBase::AddCompletedGame("ObservationTutorial");
        // Chapter G's riddle tutorial seen.
        Tesmi::GamesBase::AddCompletedGame("AncientChest");
        const auto location = std::dynamic_pointer_cast<Tesmi::TakeUseGamesBase>(
            Tesmi::MakeLocationByName(g.App(), kChapters[chapter]));
        if (!location) {
            std::fprintf(stderr, "%s cannot be made\n", kChapters[chapter]);
            std::abort();
        }
        g.PushScreen(location);
        for (int i = 0; i < 900; ++i) {
            const auto* chapterD = dynamic_cast<Tesmi::TLocationD*>(location.get());
            if (location->IsReady() && !location->IsLoadPending() && (!chapterD || chapterD->IsSwitchDone())) {
                if (location->IsMessageShown())
                    location->CloseMessage();
                // Its fade-in over.
                g.Wait(1);
                return location;
            }
            g.Frames(1);
        }
        std::fprintf(stderr, "%s was not set up\n", kChapters[chapter]);
        std::abort();
    }

    // Frames until the main menu is back with its panels in (only then do
    // its buttons take clicks).
    static void BackAtMenu(TestSupport::GameHarness& g)
    {
        for (int i = 0; i < 100 && !g.Menu(); ++i)
            g.Frames(1);
        if (!g.Menu()) {
            const Tesmi::GamesBase* top = g.TopScreen();
            std::fprintf(stderr, "the game did not come back to the main menu from %s\n",
                         top ? top->GetClassName() : "no game screen");
            std::abort();
        }
    }

    std::thread mThread;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::function<void(TestSupport::GameHarness&)> mJob;
    bool mStopping = false;
    std::string mSaves[kChapterCount];
    std::string mRewritten[kChapterCount];
    std::shared_ptr<Tesmi::TakeUseGamesBase> mLocation;
    int mLiveChapter = -1;
    std::string mFolder;
    std::shared_ptr<Tesmi::PlayerProfile> mProfile;
    Tesmi::TesmiAppBase* mGameApp = nullptr;
};

// `bytes` with the changes applied: three bytes of offset (a chapter's save
// runs past 64 KiB), one byte to flip.
std::string Changed(std::string bytes, const std::uint8_t* changes, size_t size)
{
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const size_t at =
            (static_cast<size_t>(changes[i]) << 16 | static_cast<size_t>(changes[i + 1]) << 8 | changes[i + 2]) %
            bytes.size();
        bytes[at] = static_cast<char>(bytes[at] ^ changes[i + 3]);
    }
    return bytes;
}

// The chapter named by TESMI_FUZZ_CHAPTER (its letter), or -1 for none.
int PinnedChapter()
{
    const char* letter = std::getenv("TESMI_FUZZ_CHAPTER");
    if (!letter || !*letter)
        return -1;
    const std::string name = std::string("TLocation") + letter;
    for (int chapter = 0; chapter < kChapterCount; ++chapter)
        if (name == kChapters[chapter])
            return chapter;
    std::fprintf(stderr, "TESMI_FUZZ_CHAPTER=%s names none of the chapters A, B, D to L\n", letter);
    std::exit(1);
}

void WriteSeed(const std::string& folder, const char* name, char form, const std::string& bytes)
{
    std::ofstream(folder + "/" + name, std::ios::binary) << form << bytes;
}

}  // namespace

BOOST_CLASS_EXPORT_GUID(FuzzRoom, "FuzzRoom")
BOOST_CLASS_EXPORT(TestSupport::SaveRoom)

namespace {

// A chapter kept in play holds what each read made until the next read, so
// an input nearly always ends with more allocations than frees: libFuzzer
// then runs it a second time and scans the whole heap of the game for leaks
// (stopping its every thread), which cost far more than the read itself and
// find nothing the chapter does not still hold. A process for one chapter
// runs without that per-input check unless the command line names
// -detect_leaks itself; the check at the exit stays.
void NoPerInputLeakCheck(int* argc, char*** argv)
{
    FuzzStart::AddFlagUnlessGiven(argc, argv, "-detect_leaks=0");
}

}  // namespace

extern "C" int TesmiFuzzInitialize(int* argc, char*** argv)
{
    if (PinnedChapter() >= 0)
        NoPerInputLeakCheck(argc, argv);
    if (const char* folder = std::getenv("TESMI_WRITE_SEEDS")) {
        WriteSeed(folder, "plain-room", 0, PlainSave());
        for (const bool listFlight : {false, true}) {
            const std::string bytes = TakeUseSave(listFlight);
            // A seed that does not read would only fuzz the reader's refusals.
            if (!ReadLocation(bytes)) {
                std::fprintf(stderr, "the location's own save does not read\n");
                std::exit(1);
            }
            WriteSeed(folder, listFlight ? "take-use-list-flight" : "take-use-in-play", 2, bytes);
        }
        const char* const names[] = {"chapter-a-set-up", "chapter-b-set-up", "chapter-d-set-up", "chapter-e-set-up",
                                     "chapter-f-set-up", "chapter-g-set-up", "chapter-i-set-up",
                                     "chapter-j-set-up", "chapter-k-set-up", "chapter-h-set-up",
                                     "chapter-l-set-up"};
        for (int chapter = 0; chapter < kChapterCount; ++chapter) {
            const std::string& bytes = ChapterGame::Get().Save(chapter);
            if (!ChapterGame::Get().Read(chapter, bytes)) {
                std::fprintf(stderr, "%s's own save does not read\n", kChapters[chapter]);
                std::exit(1);
            }
            WriteSeed(folder, names[chapter], kChapterForms[chapter], bytes);
        }
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int form = data[0] % kFormCount;
    static const int pinned = PinnedChapter();
    if (form >= 4) {
        if (form != 7) {
            const int chapter = static_cast<int>(std::find(kChapterForms, kChapterForms + kChapterCount, form) -
                                                 kChapterForms);
            if (pinned < 0 || chapter == pinned)
                ChapterGame::Get().Read(chapter, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        } else if (size >= 2) {
            const int chapter = pinned >= 0 ? pinned : data[1] % kChapterCount;
            ChapterGame& game = ChapterGame::Get();
            game.Read(chapter, Changed(game.Save(chapter), data + 2, size - 2));
        }
        return 0;
    }
    // A process for one chapter reads nothing else.
    if (pinned >= 0)
        return 0;
    static const std::string plain = PlainSave();
    static const std::string takeUse = TakeUseSave(true);
    const bool location = form >= 2;
    std::string bytes;
    if (form % 2 == 0) {
        bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        bytes = Changed(location ? takeUse : plain, data + 1, size - 1);
    }
    if (!location) {
        FuzzRoom room;
        try {
            std::istringstream in(bytes, std::ios::binary);
            Tesmi::SaveIArchive ar(in);
            room.LoadFromArchive(ar);
        } catch (...) {
        }
        Tesmi::ClearStoredPointers();
        Tesmi::GamesBase::ClearTrophyQueue();
        return 0;
    }

    ReadLocation(bytes);
    return 0;
}
