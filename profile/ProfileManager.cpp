#include "profile/ProfileManager.h"

#include "core/FileUtils.h"
#include "platform/WinFiles.h"

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>

#include <cstdio>
#include <fstream>

namespace Tesmi {

const std::string gGlobalConfigName = "globalcfg";

namespace {

const char* const kExtension = ".xml";

// Per-user files are addressed by their full path in the data folder rather
// than by making that folder current, so other threads' relative paths stay valid.
std::string DataPath(const std::string& fileName) {
    return Platform::NativePath((GetDataFolder() + fileName).c_str());
}

// Opens the input archive, runs `read` on it and reports whether every read
// succeeded. Any failure of the archive or the stream counts as unreadable.
template <class Read>
bool ReadArchive(const std::string& fileName, Read read) {
    std::wifstream in(DataPath(fileName), std::ios::binary);
    if (!in) return false;
    try {
        boost::archive::xml_wiarchive archive(in);
        read(archive);
        // The archive checks the closing element when it goes away and throws
        // from its destructor on a truncated file; what was needed is read.
        in.setstate(std::ios::failbit);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

std::string FormatProfileStem(int slot) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "Profile_%02d", slot + 1);
    return stem;
}

ProfileManager::ProfileManager() {
    ScanProfiles();
    if (!LoadProfile(&mGlobalConfig, gGlobalConfigName)) {
        mGlobalConfig = std::make_shared<PlayerProfile>();
        mGlobalConfig->SetName(L"Global Configuration Profile");
        mGlobalConfig->SetFileName(gGlobalConfigName);
    }
}

bool ProfileManager::Save() {
    return StoreProfile(mGlobalConfig);
}

std::string ProfileManager::GetString(const char* key, std::string* out, const std::string& def) {
    *out = mGlobalConfig->GetString(key, def);
    return *out;
}

int ProfileManager::GetInt(const char* key, int* out, int def) {
    *out = mGlobalConfig->GetInt(key, def);
    return *out;
}

bool ProfileManager::GetBool(const char* key, bool* out, bool def) {
    *out = mGlobalConfig->GetBool(key, def);
    return *out;
}

void ProfileManager::SetString(const char* key, const std::string& value) {
    mGlobalConfig->SetString(key, value);
}

void ProfileManager::SetInt(const char* key, int value) {
    mGlobalConfig->SetInt(key, value);
}

void ProfileManager::SetBool(const char* key, bool value) {
    mGlobalConfig->SetBool(key, value);
}

bool ProfileManager::GetProfileName(int index, std::wstring* out) const {
    if (index < 0 || index >= GetProfileCount()) return false;
    *out = mProfiles[index].mProfileName;
    return true;
}

bool ProfileManager::HasProfileNamed(const std::wstring& name) const {
    sProfileEntry entry;
    return FindProfile(name, &entry);
}

bool ProfileManager::FindProfile(const std::wstring& name, sProfileEntry* out) const {
    for (const sProfileEntry& entry : mProfiles) {
        if (entry.mProfileName == name) {
            *out = entry;
            return true;
        }
    }
    return false;
}

bool ProfileManager::FindFreeSlot(int* out) const {
    for (int slot = 0; slot < kMaxProfiles; ++slot) {
        bool used = false;
        for (const sProfileEntry& entry : mProfiles) used = used || entry.miSlot == slot;
        if (!used) {
            *out = slot;
            return true;
        }
    }
    return false;
}

std::string ProfileManager::GetProfileFileName(int slot) {
    return FormatProfileStem(slot) + kExtension;
}

void ProfileManager::ScanProfiles() {
    mProfiles.clear();
    for (int slot = 0; slot < kMaxProfiles; ++slot) {
        sProfileEntry entry;
        entry.miSlot = slot;
        if (ReadProfileName(GetProfileFileName(slot), &entry.mProfileName) &&
            !HasProfileNamed(entry.mProfileName)) {
            mProfiles.push_back(entry);
        }
    }
}

bool ProfileManager::ReadProfileName(const std::string& fileName, std::wstring* out) const {
    std::wstring name;
    if (!ReadArchive(fileName, [&](auto& archive) { archive >> boost::serialization::make_nvp("name", name); }))
        return false;
    *out = name;
    return true;
}

bool ProfileManager::LoadProfile(std::shared_ptr<PlayerProfile>* out, const std::string& stem) const {
    auto profile = std::make_shared<PlayerProfile>();
    bool read = ReadArchive(stem + kExtension, [&](auto& archive) {
        std::wstring name;
        archive >> boost::serialization::make_nvp("name", name);
        archive >> boost::serialization::make_nvp("profile", *profile);
    });
    if (!read) return false;
    profile->SetFileName(stem);
    *out = profile;
    return true;
}

bool ProfileManager::SaveProfile(const std::shared_ptr<PlayerProfile>& profile, const std::string& stem) const {
    const std::string path = DataPath(stem + kExtension);
    const std::string temporary = path + ".tmp";
    bool written = false;
    {
        std::wofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        try {
            {
                boost::archive::xml_woarchive archive(file);
                const std::wstring name = profile->GetName();
                archive << boost::serialization::make_nvp("name", name);
                archive << boost::serialization::make_nvp("profile", static_cast<const PlayerProfile&>(*profile));
            }  // the archive writes its closing element here
            file.flush();
            written = static_cast<bool>(file);
        } catch (const std::exception&) {
            written = false;
        }
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

bool ProfileManager::StoreProfile(const std::shared_ptr<PlayerProfile>& profile) const {
    return SaveProfile(profile, profile->GetFileName());
}

}  // namespace Tesmi
