#pragma once
// The list of player profiles in the per-user data folder and the store of the
// global settings ("globalcfg.xml"), handed out by the registry as the
// program's configuration.
#include "profile/IConfiguration.h"
#include "profile/PlayerProfile.h"

#include <memory>
#include <string>
#include <vector>

namespace Tesmi {

// Base name of the global settings file.
extern const std::string gGlobalConfigName;
// The texts that tell the player a damaged settings or profile file was kept
// aside; "%s" stands for the name it is kept under.
constexpr const char* kDamagedSettingsText = "DAMAGED_SETTINGS";
constexpr const char* kDamagedProfileText = "DAMAGED_PROFILE";

struct sProfileEntry {
    std::wstring mProfileName;
    int miSlot = 0;
};

class ProfileManager final : public IConfiguration {
public:
    static constexpr int kMaxProfiles = 10;

    // Lists the profiles and loads the global settings from the data folder,
    // which must be set already; without a readable settings file the
    // settings start empty.
    ProfileManager();

    bool Save() override;
    std::string GetString(const char* key, std::string* out, const std::string& def) override;
    int GetInt(const char* key, int* out, int def) override;
    bool GetBool(const char* key, bool* out, bool def) override;
    void SetString(const char* key, const std::string& value) override;
    void SetInt(const char* key, int value) override;
    void SetBool(const char* key, bool value) override;

    int GetProfileCount() const { return static_cast<int>(mProfiles.size()); }
    bool GetProfileName(int index, std::wstring* out) const;
    bool HasProfileNamed(const std::wstring& name) const;
    bool FindProfile(const std::wstring& name, sProfileEntry* out) const;
    // The first slot that is neither listed nor holds a file.
    bool FindFreeSlot(int* out) const;
    static std::string GetProfileFileName(int slot);

    // Lists the name of each readable profile file once, in slot order. A
    // file whose name cannot be read is kept aside as LoadProfile keeps it.
    void ScanProfiles();
    // The name in the file of the last current profile ("CurrentProfilePath").
    bool ReadLastProfileName(std::wstring* out) const;
    // Reads only the "name" item of a profile file.
    bool ReadProfileName(const std::string& fileName, std::wstring* out) const;
    // Reads stem + ".xml". A file that is there but cannot be read is kept
    // aside as "<file>.bad" (numbered when that is taken) and the reason is
    // written to the log.
    bool LoadProfile(std::shared_ptr<PlayerProfile>* out, const std::string& stem) const;
    // Writes stem + ".xml" through a temporary file renamed over the old one;
    // a failed write leaves the old file in place.
    bool SaveProfile(const std::shared_ptr<PlayerProfile>& profile, const std::string& stem) const;
    bool StoreProfile(const std::shared_ptr<PlayerProfile>& profile) const;
    // A listed profile whose file cannot be read is kept aside (see
    // LoadProfile) and leaves the list.
    bool LoadProfileByName(std::shared_ptr<PlayerProfile>* out, const std::wstring& name);
    // Writes a new profile of that name into the first free slot and lists
    // it; false for an empty or listed name, without a free slot, or when the
    // file cannot be written.
    bool CreateProfile(const std::wstring& name);
    // Removes the listed profile's file and its file with the extension (a
    // missing one is no error); false when the name is not listed.
    bool DeleteProfile(const std::wstring& name, const std::string& extension);

    // Removes one file of the data folder; false when it was not there.
    bool DeleteProfileFile(const std::string& fileName) const;
    // Remembers the current profile's file stem as "CurrentProfilePath" for
    // the next start; nothing is written to disk here.
    void StoreCurrentProfilePath();

    std::shared_ptr<PlayerProfile> GetGlobalConfig() const { return mGlobalConfig; }

private:
    std::vector<sProfileEntry> mProfiles;
    std::shared_ptr<PlayerProfile> mGlobalConfig;
};

// "Profile_%02d" with the slot plus one.
std::string FormatProfileStem(int slot);

}  // namespace Tesmi
