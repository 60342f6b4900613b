// Feeds damaged saved games to the saved-game readers of game screens, past
// the file's checksum, so that the archive's own checks meet them. The first
// byte picks the form:
//   0 (mod 4): the rest is the archive of a plain room as it is;
//   1: the rest is a list of changes (two bytes of offset, one byte to flip)
//      made to a real saved game of a plain room with a scene, commands, a
//      close callback, timers and trophies;
//   2: the rest is the archive of a take-and-use location as it is, read into
//      the location freshly set up as the game does;
//   3: changes as in 1, made to a real saved game of that location in play:
//      two sub-locations, a slot with its conditions holding an item, items
//      in the scene, in the bar, flying into it, on the cursor and flying into
//      a hidden-object list, hints of every kind with nested conditions and
//      counts, combo values, flags and the HUD with a panel change under way.
// The location forms go through the profile's saved-game file with its
// checksum made right, so that a failed read is recovered from as the game
// does (the file kept aside, the location set up again); a location read
// whole is updated for a frame and written again, as a location that starts
// writes its saved game at once. Run with -close_fd_mask=1: each failed read
// is reported on standard output.
//
// Seeds: tests/fuzz/seeds/LocationSave, the real saves of both screens in
// the raw forms, written by the target itself:
//   TESMI_WRITE_SEEDS=tests/fuzz/seeds/LocationSave build/fuzz/tests/fuzz/fuzz_LocationSave -runs=0
// (the same build writes the same bytes; the archive holds no time or
// address). A run, from data/:
//   mkdir -p /tmp/ls-corpus && cp ../tests/fuzz/seeds/LocationSave/* /tmp/ls-corpus
//   ASAN_OPTIONS=detect_leaks=0 ../build/fuzz/tests/fuzz/fuzz_LocationSave /tmp/ls-corpus -max_total_time=240
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>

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
#include "tests/support/ArchivedRoomScreen.h"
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

Tesmi::TesmiAppBase& App()
{
    static FuzzApp* app = [] {
        // The profile whose saved game the location forms read, in a folder
        // of the process's own.
        static char folder[] = "/tmp/fuzz_location_save_XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        std::atexit([] { rmdir(folder); });
        Tesmi::SetDataFolder(std::string(folder) + "/");
        auto profile = std::make_shared<Tesmi::PlayerProfile>();
        profile->SetFileName("Profile_01");
        Tesmi::GamesBase::SetCurrentProfile(profile);
        Tesmi::GamesBase::SetMenuSpawner(std::make_shared<TestSupport::WidgetHudSpawner>());
        TestSupport::SaveRoom::sSetUp = [](TestSupport::SaveRoom& r) {
            TestSupport::SetUpSaveRoom(r, SceneFromText(TestSupport::kSaveRoomHall, "hall"),
                                       SceneFromText(TestSupport::kSaveRoomStudy, "study"), nullptr, nullptr,
                                       nullptr);
        };
        return new FuzzApp;  // lives as long as the process
    }();
    return *app;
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

void WriteSeed(const std::string& folder, const char* name, char form, const std::string& bytes)
{
    std::ofstream(folder + "/" + name, std::ios::binary) << form << bytes;
}

}  // namespace

BOOST_CLASS_EXPORT_GUID(FuzzRoom, "FuzzRoom")
BOOST_CLASS_EXPORT(TestSupport::SaveRoom)

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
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
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const std::string plain = PlainSave();
    static const std::string takeUse = TakeUseSave(true);
    const int form = data[0] % 4;
    const bool location = form >= 2;
    std::string bytes;
    if (form % 2 == 0) {
        bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        bytes = location ? takeUse : plain;
        for (size_t i = 1; i + 3 <= size; i += 3) {
            const size_t at = (static_cast<size_t>(data[i]) << 8 | data[i + 1]) % bytes.size();
            bytes[at] = static_cast<char>(bytes[at] ^ data[i + 2]);
        }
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
