// The sounds a game screen tracks.
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "resources/SoundInstance.h"

namespace Tesmi {

void GamesBase::StopAllSounds()
{
    const std::vector<sPlayingSound> sounds = std::move(mPlayingSounds);
    mPlayingSounds.clear();
    for (const sPlayingSound& sound : sounds) {
        if (mApp)
            mApp->DeleteObject(sound.mInstance.get());
        else if (sound.mInstance)
            sound.mInstance->Release();
    }
}

void GamesBase::FadeOutAllSounds(bool /*fade*/)
{
    StopAllSounds();
}

}  // namespace Tesmi
