/*
 * Keeps a player's named values, trophies and place in the game, and ties them to the statistics
 * collector. Values of all types share one map of wide text and are converted when read. Changes
 * to the trophy list are passed on to the collector, by appending one listener or by rebuilding
 * its whole list. When a level begins, the collector calls the profile before the trophies, and a
 * listed location is then remembered and, for the current profile, saved.
 */
#include "profile/PlayerProfile.h"

#include "core/StringUtils.h"
#include "core/System.h"
#include "game/GamesBase.h"
#include "profile/ProfileManager.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Tesmi {

namespace {

// The whole text must convert: "12" gives 12, while "12a" gives the default. The local value is
// read only after success, as it starts uninitialised.
template <class T>
T Convert(const std::wstring& text, T def) {
    T value;
    return boost::conversion::try_lexical_convert(text, value) ? value : def;
}

// Stored by the loading thread before the first game screen starts.
std::atomic<const char* const*> sLocationNames{nullptr};

}  // namespace

PlayerProfile::PlayerProfile() : mStatsCollector(std::make_shared<GameStatsCollector>()) {}

// Clearing first prevents double registration when saving or loading runs this again. The
// constructor does not set the main listener, so a new profile hears no events until this has run.
void PlayerProfile::RegisterListeners() const {
    mStatsCollector->ClearListeners();
    for (const std::shared_ptr<Trophy>& trophy : mTrophies)
        if (trophy) mStatsCollector->AddListener(trophy);
    // Loading and saving change no profile field; the collector only keeps
    // the address to report to.
    mStatsCollector->SetMainListener(const_cast<PlayerProfile*>(this));
}

void PlayerProfile::DropEmptyTrophies() {
    mTrophies.erase(std::remove(mTrophies.begin(), mTrophies.end(), nullptr), mTrophies.end());
}

void PlayerProfile::KeepVolumesInRange() {
    // The negated test also catches NaN, which fails both comparisons. Values outside the range
    // are not clamped to the nearer end: -0.2 becomes 1, not 0.
    for (float* volume : {&mfSoundVolume, &mfMusicVolume})
        if (!(*volume >= 0.0f && *volume <= 1.0f)) *volume = 1.0f;
}

void PlayerProfile::SetWString(const std::string& key, const std::wstring& value) {
    m_Vars[key] = value;
}

std::wstring PlayerProfile::GetWString(const std::string& key, const std::wstring& def) const {
    auto it = m_Vars.find(key);
    return it == m_Vars.end() ? def : it->second;
}

void PlayerProfile::SetString(const std::string& key, const std::string& value) {
    SetWString(key, StringToWString(value));
}

std::string PlayerProfile::GetString(const std::string& key, const std::string& def) const {
    auto it = m_Vars.find(key);
    return it == m_Vars.end() ? def : WStringToString(it->second);
}

void PlayerProfile::SetInt(const std::string& key, int value) {
    SetWString(key, std::to_wstring(value));
}

int PlayerProfile::GetInt(const std::string& key, int def) const {
    auto it = m_Vars.find(key);
    return it == m_Vars.end() ? def : Convert(it->second, def);
}

// Lexical conversion to bool accepts "1" and "0" but not "true", so words must not be stored here.
void PlayerProfile::SetBool(const std::string& key, bool value) {
    SetWString(key, value ? L"1" : L"0");
}

bool PlayerProfile::GetBool(const std::string& key, bool def) const {
    auto it = m_Vars.find(key);
    return it == m_Vars.end() ? def : Convert(it->second, def);
}

// Only the pointer is kept, so the array and its texts must stay valid for as long as profiles are
// in use.
void PlayerProfile::SetLocationNames(const char* const* names) {
    sLocationNames = names;
}

void PlayerProfile::SetCurrentLocation(const char* className) {
    // Read once into a local, so the whole walk uses the same list even if another thread stores a
    // new one.
    const char* const* names = sLocationNames;
    if (!names || !className) return;
    for (; *names; ++names) {
        if (std::strcmp(*names, className) == 0) {
            msCurLocation = className;
            if (GamesBase::GetCurrentProfile().get() == this) GamesBase::SaveCurrentProfile();
            return;
        }
    }
}

void PlayerProfile::OnLevelBegin(sLevelInfo* info) {
    SetCurrentLocation(info->mClassName);
}

// On a profile that is not the current one this clears the fields in memory and then stops,
// without writing or deleting a file.
void PlayerProfile::ResetProgress() {
    m_Vars.clear();
    msCurLocation.clear();
    // This copy also keeps the object alive while the profile is being selected again below.
    const std::shared_ptr<PlayerProfile> self = GamesBase::GetCurrentProfile();
    if (self.get() != this) return;
    // Selecting the profile again applies its settings and drops the queued
    // trophy announcements, as selecting it from the menu does.
    GamesBase::SetCurrentProfile(self);
    auto manager = std::dynamic_pointer_cast<ProfileManager>(System::GetConfiguration());
    // The write comes before the deletion: if it fails, or the configuration is not a
    // ProfileManager, the saved game stays on disk.
    if (!GamesBase::SaveCurrentProfile() || !manager) return;
    manager->DeleteProfileFile(msFileName + ".locsave");
    manager->ScanProfiles();
}

// Searches from the end, so the latest of several equal ids wins: for ids 3, 7, 3 a search for 3
// gives index 2.
int PlayerProfile::FindTrophy(int id) const {
    for (int i = static_cast<int>(mTrophies.size()) - 1; i >= 0; --i)
        if (mTrophies[i] && mTrophies[i]->GetId() == id) return i;
    return -1;
}

void PlayerProfile::AddTrophy(const std::shared_ptr<Trophy>& trophy) {
    if (!trophy) return;
    mTrophies.push_back(trophy);
    mStatsCollector->AddListener(trophy);
}

void PlayerProfile::AddTrophyIfMissing(const std::shared_ptr<Trophy>& trophy) {
    if (trophy && FindTrophy(trophy->GetId()) < 0) AddTrophy(trophy);
}

void PlayerProfile::RemoveTrophiesIf(const std::function<bool(const Trophy&)>& test) {
    const auto end = std::remove_if(mTrophies.begin(), mTrophies.end(),
                                    [&](const std::shared_ptr<Trophy>& trophy) { return !trophy || test(*trophy); });
    // Nothing was picked, so the listener list still matches and need not be rebuilt.
    if (end == mTrophies.end()) return;
    mTrophies.erase(end, mTrophies.end());
    // The collector shares ownership of its listeners, so without this rebuild the dropped
    // trophies would live on and keep receiving events.
    RegisterListeners();
}

bool PlayerProfile::HasCompletedGame(const std::string& name) const {
    return std::find(m_completedGames.begin(), m_completedGames.end(), name) !=
           m_completedGames.end();
}

}  // namespace Tesmi
