// The current player profile of all game screens.
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "profile/IConfiguration.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "shell/NotebookInfo.h"

namespace Tesmi {

// Selects, stores, creates and deletes the profile held in sCurrentProfile. Creating goes through
// loading, and loading through this method, so a profile chosen by name gets the same set-up: an
// emptied trophy queue, reloaded notebook information, and its volumes and cursor applied to the
// application. Saving runs the other way and copies those settings from the application back into
// the profile before storing it.
void GamesBase::SetCurrentProfile(std::shared_ptr<PlayerProfile> profile)
{
    sCurrentProfile = std::move(profile);
    ClearTrophyQueue();
    if (gApp && gApp->GetNotebookInfo())
        gApp->GetNotebookInfo()->LoadFromProfile();
    // With a null profile the application keeps the volumes and cursor it has.
    if (sCurrentProfile && gApp) {
        gApp->SetMusicVolume(sCurrentProfile->GetMusicVolume());
        gApp->SetSfxVolume(sCurrentProfile->GetSoundVolume());
        gApp->SetCustomCursors(sCurrentProfile->HasCustomCursor());
    }
}

bool GamesBase::SaveCurrentProfile()
{
    const std::shared_ptr<IConfiguration> settings = System::GetConfiguration();
    if (settings)
        settings->Save();
    // The settings were saved above even without a profile, so false does not mean that nothing
    // was written.
    if (!sCurrentProfile)
        return false;
    // The application holds the live values, so they must be copied before StoreProfile or the old
    // ones would be stored.
    if (gApp) {
        sCurrentProfile->SetMusicVolume(gApp->GetMusicVolume());
        sCurrentProfile->SetSoundVolume(gApp->GetSfxVolume());
        sCurrentProfile->SetCustomCursor(gApp->GetCustomCursors());
    }
    const auto* profiles = dynamic_cast<const ProfileManager*>(settings.get());
    if (!profiles || !profiles->StoreProfile(sCurrentProfile))
        return false;
    if (gApp && gApp->GetNotebookInfo())
        gApp->GetNotebookInfo()->LoadFromProfile();
    return true;
}

namespace {

// Null when there is no configuration or it is not a ProfileManager, so callers test it first. The
// pointer does not own the configuration.
ProfileManager* Profiles()
{
    return dynamic_cast<ProfileManager*>(System::GetConfiguration().get());
}

}  // namespace

bool GamesBase::LoadAndSelectProfile(const std::wstring& name)
{
    ProfileManager* profiles = Profiles();
    std::shared_ptr<PlayerProfile> profile;
    // A failed load returns before SetCurrentProfile, so the previous player stays selected.
    if (!profiles || !profiles->LoadProfileByName(&profile, name))
        return false;
    SetCurrentProfile(profile);
    // Written now, not at a clean close: a game killed later still starts
    // with this player.
    profiles->StoreCurrentProfilePath();
    return true;
}

bool GamesBase::CreateAndSelectProfile(const std::wstring& name,
                                       const std::function<void(const std::shared_ptr<PlayerProfile>&)>& prepare)
{
    ProfileManager* profiles = Profiles();
    if (!profiles || !profiles->CreateProfile(name, prepare))
        return false;
    // The new profile is loaded by name instead of using the created object. False can therefore
    // also mean that it was created but could not be loaded.
    return LoadAndSelectProfile(name);
}

bool GamesBase::DeleteProfile(const std::wstring& name)
{
    ProfileManager* profiles = Profiles();
    const bool deleted = profiles && profiles->DeleteProfile(name, kSaveExtension);
    if (sCurrentProfile && sCurrentProfile->GetName() == name)
        sCurrentProfile.reset();
    return deleted;
}

}  // namespace Tesmi
