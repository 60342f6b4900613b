#pragma once
// The music service: streamed tracks addressed by caller-chosen ids, with
// fades, and music sets that play tracks one after another. This base does
// nothing; AudiereMusicInterface is the working implementation.
#include <string>

namespace Tesmi {

class MusicInterface {
public:
    virtual ~MusicInterface() = default;
    virtual bool LoadMusic(int /*id*/, const std::string& /*fileName*/) { return false; }
    virtual bool LoadMusicById(int /*id*/, const std::string& /*musicResourceId*/) { return false; }
    // Start position in sample frames, -1 to keep the current one.
    virtual void PlayMusic(int /*id*/, int /*startPosition*/, bool /*noLoop*/) {}
    virtual void StopMusic(int /*id*/) {}
    virtual void PauseMusic(int /*id*/) {}
    virtual void ResumeMusic(int /*id*/) {}
    virtual void StopAllMusic() {}
    // Seconds.
    virtual float GetMusicLength(int /*id*/) { return 0.0f; }
    virtual void UnloadMusic(int /*id*/) {}
    virtual void UnloadAllMusic() {}
    virtual void PauseAllMusic() {}
    virtual void ResumeAllMusic() {}
    virtual void ResumeAllMusicAfter(float /*seconds*/) {}
    // Fade times are seconds for the whole range 0..1.
    virtual void FadeInMusic(int /*id*/, int /*startPosition*/, double /*fadeTime*/, bool /*noLoop*/) {}
    virtual void FadeOutMusic(int /*id*/, bool /*stopWhenSilent*/, double /*fadeTime*/) {}
    virtual void FadeOutAllMusic(bool /*stopWhenSilent*/, double /*fadeTime*/) {}
    virtual void SetMusicVolumeOf(int /*id*/, float /*volume*/) {}
    virtual void FadeMusicTo(int /*id*/, float /*target*/, float /*fadeTime*/) {}
    virtual void FadeAllMusicTo(float /*target*/, float /*fadeTime*/) {}
    virtual bool IsPlaying(int /*id*/) { return false; }
    // The player's music volume.
    virtual void SetVolume(float /*volume*/) {}
    virtual void Update(float /*seconds*/) {}
    // Loads a music resource as a new track of the current set; its id, or -1.
    virtual int LoadSetTrack(const std::string& /*musicResourceId*/) { return -1; }
    virtual void AddSetTrack(int /*id*/) {}
    virtual void StartSet(int /*id*/, int /*unused*/) {}
    virtual void StopSet(bool /*fade*/) {}
    virtual void SelectSet(const std::string& /*name*/) {}
    virtual void LoadSetList(const std::string& /*file*/) {}
    // How fast set tracks fade in and out: the share of full volume per second.
    virtual void SetFadeSpeed(float /*speed*/) {}
    // The master volume (0 while muted).
    virtual void SetVolumeScale(float /*scale*/) {}
};

}  // namespace Tesmi
