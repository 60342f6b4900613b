// Feeds arbitrary bytes to the profile file reader. The first byte picks what
// reads them: the name item only (the profile list), a whole profile, or the
// settings file at start-up. A trophy kind is registered so that stored
// trophy pointers, their class references and object ids are read too,
// besides the catalogue's own trophy classes. Seeds: tests/fuzz/seeds/ProfileFile
// (a whole profile holding every trophy class); dictionary:
// tests/fuzz/ProfileFile.dict (every export key of the program as a stored
// class name, so that records naming classes that are no trophy are tried).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>

#include "core/FileUtils.h"
#include "profile/ProfileManager.h"

namespace {

class FuzzTrophy : public Tesmi::Trophy {
public:
    int GetId() const override { return mId; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int /*version*/) {
        ar& boost::serialization::make_nvp("Trophy", boost::serialization::base_object<Tesmi::Trophy>(*this));
        ar& boost::serialization::make_nvp("iID", mId);
    }

private:
    int mId = 0;
};

}  // namespace

BOOST_CLASS_EXPORT_GUID(FuzzTrophy, "FuzzTrophy")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string folder = [] {
        std::string path = "/tmp/fuzz_profile_" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(path);
        Tesmi::SetDataFolder(path);
        return path;
    }();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    const int mode = data[0] % 3;
    const std::string file = mode == 2 ? "globalcfg.xml" : "Profile_01.xml";
    std::FILE* out = std::fopen((folder + file).c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data + 1, 1, size - 1, out);
    std::fclose(out);

    if (mode == 2) {
        Tesmi::ProfileManager manager;
        int value = 0;
        manager.GetInt("MasterVolume", &value, 100);
        return 0;
    }
    static Tesmi::ProfileManager* manager = new Tesmi::ProfileManager;
    std::wstring name;
    if (mode == 0) {
        manager->ReadProfileName(file, &name);
    } else {
        std::shared_ptr<Tesmi::PlayerProfile> profile;
        if (manager->LoadProfile(&profile, "Profile_01"))
            for (const auto& trophy : profile->mTrophies) profile->FindTrophy(trophy ? trophy->GetId() : 0);
    }
    return 0;
}
