// The current player profile of all game screens.
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "profile/IConfiguration.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"

namespace Tesmi {

void GamesBase::SetCurrentProfile(std::shared_ptr<PlayerProfile> profile)
{
    sCurrentProfile = std::move(profile);
    ClearTrophyQueue();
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
    if (!sCurrentProfile)
        return false;
    if (gApp) {
        sCurrentProfile->SetMusicVolume(gApp->GetMusicVolume());
        sCurrentProfile->SetSoundVolume(gApp->GetSfxVolume());
        sCurrentProfile->SetCustomCursor(gApp->GetCustomCursors());
    }
    const auto* profiles = dynamic_cast<const ProfileManager*>(settings.get());
    return profiles && profiles->StoreProfile(sCurrentProfile);
}

}  // namespace Tesmi
