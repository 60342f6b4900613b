#pragma once
// One player's persistent record, also used as the store of the global
// settings: fixed fields plus an ordered map of named values kept as wide text.
// It owns the statistics collector of the games played with it and is that
// collector's main listener.
#include "profile/GameStatsCollector.h"
#include "profile/StatsListener.h"
#include "profile/StreamedVector.h"
#include "profile/Trophy.h"

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tesmi {

class PlayerProfile : public StatsListener {
public:
    PlayerProfile();
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    // Named values. Setters replace any earlier value of the key; getters
    // never add a key and answer the default when the key is absent or its
    // text does not convert.
    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& def) const;
    void SetWString(const std::string& key, const std::wstring& value);
    std::wstring GetWString(const std::string& key, const std::wstring& def) const;
    void SetInt(const std::string& key, int value);
    int GetInt(const std::string& key, int def) const;
    void SetBool(const std::string& key, bool value);
    bool GetBool(const std::string& key, bool def) const;

    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    std::string GetFileName() const { return msFileName; }
    void SetFileName(const std::string& stem) { msFileName = stem; }

    float GetSoundVolume() const { return mfSoundVolume; }
    void SetSoundVolume(float volume) { mfSoundVolume = volume; }
    float GetMusicVolume() const { return mfMusicVolume; }
    void SetMusicVolume(float volume) { mfMusicVolume = volume; }
    bool HasCustomCursor() const { return m_customCursor; }
    void SetCustomCursor(bool on) { m_customCursor = on; }

    void AddActiveTime(float seconds) { mfActiveTime += seconds; }
    std::shared_ptr<GameStatsCollector> GetStatsCollector() const { return mStatsCollector; }

    // The location class names that may become the location to continue in,
    // ending with a null entry; set once at start. Without a list no name counts.
    static void SetLocationNames(const char* const* names);
    // A listed location becomes the one to continue in, and the current
    // profile is then saved; other names change nothing.
    void SetCurrentLocation(const char* className);
    void OnLevelBegin(sLevelInfo* info) override;

    // Index of the last trophy with that id; -1 when none.
    int FindTrophy(int id) const;
    // Appends the trophy and registers it with the collector at once.
    void AddTrophy(const std::shared_ptr<Trophy>& trophy);
    void AddTrophyIfMissing(const std::shared_ptr<Trophy>& trophy);
    // Drops the trophies the test picks; they stop hearing events at once.
    void RemoveTrophiesIf(const std::function<bool(const Trophy&)>& test);

    // The end-of-game reset of the current profile: the named values, the
    // location to continue in and the saved game go; points, name, trophies,
    // shown tutorials and sound settings stay. The profile file is rewritten
    // in place before the saved game is removed, so a failed write loses
    // neither; no other profile's files are touched.
    void ResetProgress();

    bool HasCompletedGame(const std::string& name) const;
    void AppendCompletedGame(const std::string& name) { m_completedGames.push_back(name); }

    template <class Archive>
    void save(Archive& ar, unsigned int /*version*/) const {
        SerializeFields(ar, *this, mTrophies, m_completedGames);
        RegisterListeners();
    }

    template <class Archive>
    void load(Archive& ar, unsigned int /*version*/) {
        StreamedVector<std::shared_ptr<Trophy>> trophies(mTrophies);
        StreamedVector<std::string> completedGames(m_completedGames);
        SerializeFields(ar, *this, trophies, completedGames);
        DropEmptyTrophies();
        KeepVolumesInRange();
        RegisterListeners();
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    float mfActiveTime = 0.0f;
    int miPoints = 0;
    std::string msCurLocation = "None";
    std::string msFileName;
    std::wstring m_Name = L"Player";
    bool mbFullscreen = true;
    bool m_customCursor = true;
    float mfSoundVolume = 1.0f;
    float mfMusicVolume = 1.0f;
    int miLastTrophyId = -1;
    std::shared_ptr<GameStatsCollector> mStatsCollector;
    std::vector<std::shared_ptr<Trophy>> mTrophies;
    std::vector<std::string> m_completedGames;
    std::map<std::string, std::wstring> m_Vars;

private:
    // Makes the collector report to this profile and to exactly its trophies,
    // in list order.
    void RegisterListeners() const;
    // A file may hold an empty trophy pointer; the list keeps only trophies.
    void DropEmptyTrophies();
    // A volume that is not a number from 0 to 1 is damage: the default takes its place.
    void KeepVolumesInRange();

    // The stored items in file order; the two vectors are passed in so that
    // loading can read them through StreamedVector.
    template <class Archive, class Profile, class Trophies, class Names>
    static void SerializeFields(Archive& ar, Profile& p, Trophies& trophies, Names& completedGames) {
        using boost::serialization::make_nvp;
        ar& make_nvp("mfActiveTime", p.mfActiveTime);
        ar& make_nvp("miPoints", p.miPoints);
        ar& make_nvp("msCurLocation", p.msCurLocation);
        ar& make_nvp("m_Name", p.m_Name);
        ar& make_nvp("mbFullscreen", p.mbFullscreen);
        ar& make_nvp("mfSoundVolume", p.mfSoundVolume);
        ar& make_nvp("mfMusicVolume", p.mfMusicVolume);
        ar& make_nvp("m_customCursor", p.m_customCursor);
        ar& make_nvp("mTrophies", trophies);
        ar& make_nvp("m_completedGames", completedGames);
        ar& make_nvp("m_Vars", p.m_Vars);
    }
};

}  // namespace Tesmi

BOOST_CLASS_TRACKING(Tesmi::PlayerProfile, boost::serialization::track_never)
