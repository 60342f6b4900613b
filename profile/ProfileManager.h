#pragma once
// The list of player profiles in the per-user data folder and the store of the
// global settings ("globalcfg.xml"), handed out by the registry as the
// program's configuration.
#include "profile/IConfiguration.h"
#include "profile/PlayerProfile.h"

#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tesmi {

// Base name of the global settings file.
extern const std::string gGlobalConfigName;
// The settings key of the current profile's file stem.
constexpr const char* kCurrentProfileKey = "CurrentProfilePath";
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
    // a failed write leaves the old file in place. A file that still holds
    // what this manager last wrote there (the same file, untouched since) is
    // not written again when the bytes are the same, nor, while a
    // `ActiveTimeMayLag` is alive, when only the active time differs and by
    // less than its slack.
    bool SaveProfile(const std::shared_ptr<PlayerProfile>& profile, const std::string& stem) const;
    bool StoreProfile(const std::shared_ptr<PlayerProfile>& profile) const;

    // While alive, a store that would change only the profile's active time,
    // by less than `seconds`, leaves the file as it is: the time goes with
    // the next store that writes. The location's saves use it, so that a save
    // that changed nothing else writes the saved game alone.
    class ActiveTimeMayLag {
    public:
        ActiveTimeMayLag(const ProfileManager* manager, float seconds);
        ~ActiveTimeMayLag();
        ActiveTimeMayLag(const ActiveTimeMayLag&) = delete;
        ActiveTimeMayLag& operator=(const ActiveTimeMayLag&) = delete;

    private:
        const ProfileManager* mManager;
        float mBefore = 0.0f;
    };
    // A listed profile whose file cannot be read is kept aside (see
    // LoadProfile) and leaves the list.
    bool LoadProfileByName(std::shared_ptr<PlayerProfile>* out, const std::wstring& name);
    // Writes a new profile of that name into the first free slot and lists
    // it; false for an empty or listed name, without a free slot, or when the
    // file cannot be written. `prepare`, when given, fills the new profile
    // before its one write.
    bool CreateProfile(const std::wstring& name,
                       const std::function<void(const std::shared_ptr<PlayerProfile>&)>& prepare = nullptr);
    // Removes the listed profile's file and its file with the extension (a
    // missing one is no error); false when the name is not listed.
    bool DeleteProfile(const std::wstring& name, const std::string& extension);

    // Removes one file of the data folder; false when it was not there.
    bool DeleteProfileFile(const std::string& fileName) const;
    // Remembers the current profile's file stem as "CurrentProfilePath" for
    // the next start and, when that changed, writes the settings at once, so
    // that a game that ends without a clean close still knows its player.
    // False when the settings could not be written.
    bool StoreCurrentProfilePath();

    std::shared_ptr<PlayerProfile> GetGlobalConfig() const { return mGlobalConfig; }

private:
    // What this manager last wrote to a file and the file it made.
    struct WrittenFile {
        std::string bytes;
        // The profile in binary form as it was written, for a check that
        // needs no text.
        std::string image;
        float activeTime = 0.0f;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec changed{};
    };
    // Whether `path` still holds what was written there last and `bytes`
    // differ from it in nothing that must be written now.
    bool HoldsAlready(const std::string& path, const std::string& bytes, float activeTime) const;
    // The same, told by the profile's binary image: true only when its text
    // would be the same as the one written, but for an active time within
    // the slack.
    bool HoldsImageAlready(const std::string& path, PlayerProfile& profile) const;
    void NoteWritten(const std::string& path, std::string bytes, std::string image, float activeTime,
                     const struct stat& info) const;

    std::vector<sProfileEntry> mProfiles;
    std::shared_ptr<PlayerProfile> mGlobalConfig;
    mutable std::mutex mWrittenMutex;
    mutable std::unordered_map<std::string, WrittenFile> mWritten;
    mutable float mActiveTimeSlack = 0.0f;
};

// "Profile_%02d" with the slot plus one.
std::string FormatProfileStem(int slot);

}  // namespace Tesmi
