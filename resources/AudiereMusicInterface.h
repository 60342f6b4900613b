#pragma once
// Music streamed through the audio library: each loaded track is an open
// file and an output stream, never decoded in full.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/MersenneTwister.h"
#include "platform/audio/Audiere.h"
#include "resources/MusicInterface.h"

namespace Tesmi {

// The program's one audio device, opened on first use; empty when no
// device opens (the next call tries again).
audiere::Ref<audiere::AudioDevice> GetAudiereDevice();
// Drops the global reference: the device closes once its last user lets it
// go, and the next GetAudiereDevice opens it afresh.
void ReleaseAudiereDevice();

class AudiereMusicInterface : public MusicInterface {
public:
    AudiereMusicInterface();
    ~AudiereMusicInterface() override;
    AudiereMusicInterface(const AudiereMusicInterface&) = delete;
    AudiereMusicInterface& operator=(const AudiereMusicInterface&) = delete;

    bool LoadMusic(int id, const std::string& fileName) override;
    bool LoadMusicById(int id, const std::string& musicResourceId) override;
    void PlayMusic(int id, int startPosition, bool noLoop) override;
    void StopMusic(int id) override;
    void PauseMusic(int id) override;
    void ResumeMusic(int id) override;
    void StopAllMusic() override;
    float GetMusicLength(int id) override;
    void UnloadMusic(int id) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void ResumeAllMusicAfter(float seconds) override;
    void FadeInMusic(int id, int startPosition, double fadeTime, bool noLoop) override;
    void FadeOutMusic(int id, bool stopWhenSilent, double fadeTime) override;
    void FadeOutAllMusic(bool stopWhenSilent, double fadeTime) override;
    void SetMusicVolumeOf(int id, float volume) override;
    void FadeMusicTo(int id, float target, float fadeTime) override;
    void FadeAllMusicTo(float target, float fadeTime) override;
    bool IsPlaying(int id) override;
    void SetVolume(float volume) override;
    void Update(float seconds) override;
    int LoadSetTrack(const std::string& musicResourceId) override;
    void AddSetTrack(int id) override;
    void StartSet(int id, int unused) override;
    void StopSet(bool fade) override;
    void SelectSet(const std::string& name) override;
    void LoadSetList(const std::string& file) override;
    // A speed that is not above 0 keeps the current one.
    void SetFadeSpeed(float speed) override;
    double GetSetFadeTime() const { return mSetFadeTime; }
    void SetVolumeScale(float scale) override;

protected:
    struct Track {
        audiere::Ref<audiere::OutputStream> stream;
        float volume = 0.0f;
        float fadeTime = 0.0f;  // 0 none, > 0 rising, < 0 falling
        float maxVolume = 1.0f;
        float targetVolume = 1.0f;
        bool fadingToTarget = false;
        bool stopWhenSilent = false;
        int sampleRate = 0;
        bool paused = false;
    };

    struct SetEntry {
        int trackId;
        int minRepeats;
        int maxRepeats;
    };

    struct MusicSet {
        std::vector<SetEntry> entries;
        bool randomOrder = true;
        bool fade = true;
        std::string name = "DEFAULT";
    };

    // One child clip of a set in the set list: a flag or a track.
    struct SetListItem {
        std::string name;
        float x = 0.0f;  // minimum repetitions of a track
        float y = 0.0f;  // maximum
    };

    Track* FindTrack(int id);
    const MusicSet& CurrentSet() const { return *mCurrentSet; }
    int CurrentSetTrack() const { return mCurrentSetTrack; }
    // Builds the named set from the child clips of its set-list clip.
    void DefineSet(const std::string& name, const std::vector<SetListItem>& items);

private:
    void ApplyVolume(Track& track);
    // Sets the track's fade; a track that fades is kept among the fading ones.
    void SetFadeTime(int id, Track& track, float fadeTime);
    void UpdateFade(int id, Track& track, float seconds);
    void UpdateSetTiming(float seconds);
    void PlaySetTrackAt(size_t index);
    void PlayNextSetTrack();
    void FadeOutCurrentSetTrack();
    // A track id not yet in use, for tracks loaded by sets.
    int FreshTrackId();

    audiere::Ref<audiere::AudioDevice> mDevice;
    std::map<int, Track> mTracks;
    // The ids of tracks that may be fading (each one whose fade time is not
    // 0, and some whose fade ended since the last update).
    std::set<int> mFading;
    float mUserVolume = 1.0f;
    float mVolumeScale = 1.0f;
    float mResumeDelay = 0.0f;
    double mSetFadeTime = 2.0;  // seconds of a set track's fade
    MusicSet mOwnSet;
    bool mSetActive = false;
    int mCurrentSetTrack = -1;
    float mTimeLeft = 0.0f;
    std::map<std::string, MusicSet> mNamedSets;
    MusicSet* mCurrentSet = &mOwnSet;
    // The sets' own random choices (track ids, repetitions, order), apart from
    // the program's generator: how many tracks the set list names and when
    // they end must not change the game's seeded random numbers.
    MersenneTwister mRandom;
};

}  // namespace Tesmi
