// Feeds damaged saved games to the saved-game reader of a game screen, past
// the file's checksum, so that the archive's own checks meet them. The first
// byte picks the form: even, the rest is the archive as it is; odd, the rest
// is a list of changes (two bytes of offset, one byte to flip) made to a real
// saved game of a screen with a scene, commands, a close callback, timers and
// trophies.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>

#include "game/GamesBase.h"
#include "game/sNewTrophyInfo.h"
#include "scene/Scene.h"
#include "tests/support/ArchivedRoomScreen.h"
#include "scene/TClipVar.h"
#include "scenegraph/Binder.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/TRectRenderable.h"

namespace {

class FuzzRoom : public TestSupport::ArchivedRoomScreen {
public:
    const char* GetClassName() const override { return "FuzzRoom"; }
    void StartScreen() override
    {
        mReset();
        mRoomScene = Tesmi::CreateScene();
        const std::string path = "/tmp/fuzz_location_save_" + std::to_string(getpid()) + ".xml";
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fputs("<scene><root/><variables><struct name='s' a='1'/></variables></scene>", file);
            std::fclose(file);
        }
        mRoomScene->Load(path);
        std::remove(path.c_str());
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

std::string RealSave()
{
    FuzzRoom room;
    room.StartScreen();
    Tesmi::GamesBase::AddNewTrophyInfo(L"First", 1);
    Tesmi::GamesBase::AddNewTrophyInfo(L"Second", 2);
    std::ostringstream out(std::ios::binary);
    {
        Tesmi::SaveOArchive ar(out);
        room.SaveToArchive(ar);
    }
    return out.str();
}

}  // namespace

BOOST_CLASS_EXPORT_GUID(FuzzRoom, "FuzzRoom")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const std::string real = RealSave();
    std::string bytes;
    if (data[0] % 2 == 0) {
        bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        bytes = real;
        for (size_t i = 1; i + 3 <= size; i += 3) {
            const size_t at = (static_cast<size_t>(data[i]) << 8 | data[i + 1]) % bytes.size();
            bytes[at] = static_cast<char>(bytes[at] ^ data[i + 2]);
        }
    }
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
