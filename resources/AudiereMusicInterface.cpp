/*
 * Plays streamed music tracks by number, fades their volumes and runs sets of tracks that follow
 * one another. Loading puts a stream into mTracks; play, fade and volume calls change that track's
 * state, and Update moves it on as time passes. Fades are listed in mFading so that Update visits
 * just those tracks and the current set track. The end of a fade or of a track's time makes the
 * set choose its next track. Update must therefore be called regularly with the elapsed seconds,
 * or fades and sets stand still.
 */
#include "resources/AudiereMusicInterface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "resources/ResourceManager.h"
#include "resources/TAudiereFile.h"
#include "scene/Scene.h"

namespace Tesmi {

namespace {

// The reference lets the open and release functions change the same static handle, which is
// created on first use.
audiere::Ref<audiere::AudioDevice>& GlobalDevice() {
    static audiere::Ref<audiere::AudioDevice> device;
    return device;
}

}  // namespace

audiere::Ref<audiere::AudioDevice> GetAudiereDevice() {
    audiere::Ref<audiere::AudioDevice>& device = GlobalDevice();
    // A failed open leaves the handle null, so the next call tries again.
    if (!device) device = AdrOpenDevice(nullptr, nullptr);
    return device;
}

// Only the shared handle is dropped. The references are counted, so an interface that still holds
// the device keeps it alive.
void ReleaseAudiereDevice() { GlobalDevice() = nullptr; }

AudiereMusicInterface::AudiereMusicInterface() : mDevice(GetAudiereDevice()) {}

AudiereMusicInterface::~AudiereMusicInterface() { UnloadAllMusic(); }

// The pointer leads into mTracks and is valid only until that entry is erased.
AudiereMusicInterface::Track* AudiereMusicInterface::FindTrack(int id) {
    auto it = mTracks.find(id);
    return it == mTracks.end() ? nullptr : &it->second;
}

void AudiereMusicInterface::ApplyVolume(Track& track) {
    // The heard volume is the product of three factors: 0.5, 0.8 and 0.5 give 0.2. A change to one
    // of them has no effect on the stream until this runs.
    track.stream->SetVolume(mVolumeScale * mUserVolume * track.volume);
}

bool AudiereMusicInterface::LoadMusic(int id, const std::string& fileName) {
    if (!mDevice) return false;
    // The counted reference owns the file from the start, so the early returns below release it.
    audiere::Ref<TAudiereFile> file(new TAudiereFile(fileName));
    if (!file->IsOpen()) return false;
    audiere::Ref<audiere::SampleSource> source(AdrOpenSampleSourceFromFile(file.Get(), audiere::FF_AUTODETECT));
    if (!source) return false;
    int channels = 0, rate = 0;
    audiere::SampleFormat format;
    source->GetFormat(channels, rate, format);
    // The last argument asks for streaming instead of holding the whole sound in memory.
    audiere::Ref<audiere::OutputStream> stream(AdrOpenSound(mDevice.Get(), source.Get(), true));
    if (!stream) return false;
    // Tested after the new file has opened, so a taken id still gives false when the file cannot
    // be opened. Otherwise the new stream is released on return.
    if (mTracks.count(id)) return true;  // the id keeps its old track
    Track track;
    track.stream = stream;
    // Kept for GetMusicLength, since the stream reports its length in sample frames.
    track.sampleRate = rate;
    mTracks.emplace(id, std::move(track));
    return true;
}

bool AudiereMusicInterface::LoadMusicById(int id, const std::string& musicResourceId) {
    if (!gResourceManager || !mDevice) return false;
    std::string path;
    try {
        path = gResourceManager->GetMusicPath(musicResourceId);
    } catch (const ResourceManagerException&) {
        return false;  // not in the resource lists
    }
    return LoadMusic(id, path);
}

void AudiereMusicInterface::PlayMusic(int id, int startPosition, bool noLoop) {
    Track* track = FindTrack(id);
    if (!track) return;
    track->volume = track->maxVolume;
    // This ends a running fade; the id may remain in mFading until the next Update removes it.
    track->fadeTime = 0.0f;
    ApplyVolume(*track);
    track->stream->SetRepeat(!noLoop);
    // A start position of -1 means to continue from where the stream stands.
    if (startPosition != -1) track->stream->SetPosition(startPosition);
    track->stream->Play();
}

void AudiereMusicInterface::StopMusic(int id) {
    if (Track* track = FindTrack(id)) {
        track->stream->Stop();
        // Stop alone keeps the position, which is what pausing relies on; Reset rewinds to the
        // beginning.
        track->stream->Reset();
    }
}

void AudiereMusicInterface::PauseMusic(int id) {
    Track* track = FindTrack(id);
    // Only a track that is playing gets the paused mark, so ResumeAllMusic does not start one that
    // was silent before the pause.
    if (!track || !track->stream->IsPlaying()) return;
    track->stream->Stop();
    track->paused = true;
}

void AudiereMusicInterface::ResumeMusic(int id) {
    if (Track* track = FindTrack(id)) {
        track->stream->Play();
        track->paused = false;
    }
}

void AudiereMusicInterface::StopAllMusic() {
    for (auto& [id, track] : mTracks) {
        // With the volume at zero, a later FadeInMusic rises from silence, while PlayMusic goes
        // back to maxVolume.
        track.volume = 0.0f;
        track.fadingToTarget = false;
        track.stream->Stop();
        track.stream->Reset();
    }
}

float AudiereMusicInterface::GetMusicLength(int id) {
    Track* track = FindTrack(id);
    if (!track || track->sampleRate <= 0) return 0.0f;
    // For example, 441000 frames at a rate of 44100 are 10 seconds.
    return static_cast<float>(track->stream->GetLength()) / static_cast<float>(track->sampleRate);
}

void AudiereMusicInterface::UnloadMusic(int id) {
    if (Track* track = FindTrack(id)) {
        track->stream->Stop();
        mTracks.erase(id);
        // Both containers have to agree: an id in mFading without a track could make Update end
        // its pass before the later ids.
        mFading.erase(id);
    }
}

void AudiereMusicInterface::UnloadAllMusic() {
    for (auto& [id, track] : mTracks) track.stream->Stop();
    mTracks.clear();
    mFading.clear();
}

void AudiereMusicInterface::PauseAllMusic() {
    for (auto& [id, track] : mTracks) {
        if (!track.stream->IsPlaying()) continue;
        track.stream->Stop();
        track.paused = true;
    }
}

void AudiereMusicInterface::ResumeAllMusic() {
    for (auto& [id, track] : mTracks) {
        if (!track.paused) continue;
        track.stream->Play();
        track.paused = false;
    }
}

// Update does the counting down. A new call replaces the delay, and zero or less cancels a pending
// resume.
void AudiereMusicInterface::ResumeAllMusicAfter(float seconds) { mResumeDelay = seconds; }

void AudiereMusicInterface::FadeInMusic(int id, int startPosition, double fadeTime, bool noLoop) {
    Track* track = FindTrack(id);
    if (!track) return;
    // The volume stays where it is and rises from there.
    SetFadeTime(id, *track, static_cast<float>(fadeTime));
    // Without a target the fade runs on to maxVolume.
    track->fadingToTarget = false;
    ApplyVolume(*track);
    track->stream->SetRepeat(!noLoop);
    if (startPosition != -1) track->stream->SetPosition(startPosition);
    track->stream->Play();
}

void AudiereMusicInterface::FadeOutMusic(int id, bool stopWhenSilent, double fadeTime) {
    Track* track = FindTrack(id);
    if (!track) return;
    // The sign of the stored fade time gives the direction, and negative means falling.
    SetFadeTime(id, *track, -static_cast<float>(fadeTime));
    track->fadingToTarget = false;
    track->stopWhenSilent = stopWhenSilent;
}

void AudiereMusicInterface::FadeOutAllMusic(bool stopWhenSilent, double fadeTime) {
    for (auto& [id, track] : mTracks) FadeOutMusic(id, stopWhenSilent, fadeTime);
}

void AudiereMusicInterface::SetMusicVolumeOf(int id, float volume) {
    Track* track = FindTrack(id);
    if (!track) return;
    track->volume = volume;
    ApplyVolume(*track);
    track->fadingToTarget = false;
}

void AudiereMusicInterface::FadeMusicTo(int id, float target, float fadeTime) {
    Track* track = FindTrack(id);
    if (!track) return;
    // The fade time is the time for a whole unit of volume, not for this change: going from 0.8 to
    // 0.3 with a fade time of 2 takes 1 second.
    SetFadeTime(id, *track, target < track->volume ? -fadeTime : fadeTime);
    track->targetVolume = target;
    track->fadingToTarget = true;
    track->stopWhenSilent = false;
}

void AudiereMusicInterface::FadeAllMusicTo(float target, float fadeTime) {
    for (auto& [id, track] : mTracks) FadeMusicTo(id, target, fadeTime);
}

bool AudiereMusicInterface::IsPlaying(int id) {
    Track* track = FindTrack(id);
    return track && track->stream->IsPlaying();
}

void AudiereMusicInterface::SetVolume(float volume) {
    mUserVolume = volume;
    for (auto& [id, track] : mTracks) {
        ApplyVolume(track);
        track.fadingToTarget = false;
    }
}

void AudiereMusicInterface::SetVolumeScale(float scale) {
    mVolumeScale = scale;
    // Fades go on undisturbed, as the scale is no part of a track's own volume.
    for (auto& [id, track] : mTracks) ApplyVolume(track);
}

void AudiereMusicInterface::Update(float seconds) {
    if (!mDevice) return;
    // The fading tracks and the set's current one, in the order of their ids
    // as in the whole list: a fade's end may start the set's next track, met
    // in this same pass when its id comes later.
    for (int from = std::numeric_limits<int>::min();;) {
        // Looked up afresh each round, because UpdateFade may insert a newly started track into
        // mFading and the erase below takes ids out.
        const auto fading = mFading.lower_bound(from);
        Track* track = nullptr;
        int id = 0;
        if (fading != mFading.end()) {
            id = *fading;
            track = FindTrack(id);
        }
        // Merges the current set track into the ascending ids. With 3 and 9 fading and 5 current,
        // the order is 3, 5, 9; a current track that is also fading is met once.
        if (mCurrentSetTrack >= from && (!track || mCurrentSetTrack < id)) {
            if (Track* current = FindTrack(mCurrentSetTrack)) {
                id = mCurrentSetTrack;
                track = current;
            }
        }
        if (!track) break;
        UpdateFade(id, *track, seconds);
        // Read after UpdateFade, because a set with a single track may have just started the same
        // track again with a new fade.
        if (track->fadeTime == 0.0f) mFading.erase(id);
        // A paused track does not use up its time in the set.
        if (id == mCurrentSetTrack && !track->paused) mTimeLeft -= seconds;
        // Adding 1 to the largest int would overflow.
        if (id == std::numeric_limits<int>::max()) break;
        from = id + 1;
    }
    UpdateSetTiming(seconds);
    if (mResumeDelay > 0.0f) {
        mResumeDelay -= seconds;
        if (mResumeDelay <= 0.0f) {
            ResumeAllMusic();
            mResumeDelay = 0.0f;
        }
    }
    mDevice->Update();
}

void AudiereMusicInterface::SetFadeTime(int id, Track& track, float fadeTime) {
    track.fadeTime = fadeTime;
    // Ids are only added here. When the time is 0, an id already listed is removed by Update.
    if (fadeTime != 0.0f) mFading.insert(id);
}

void AudiereMusicInterface::UpdateFade(int id, Track& track, float seconds) {
    if (track.fadeTime == 0.0f) return;
    // Half a second at a fade time of -2 changes the volume by -0.25.
    track.volume += seconds / track.fadeTime;
    bool rising = track.fadeTime > 0.0f;
    if (track.fadingToTarget) {
        if ((rising && track.volume >= track.targetVolume) || (!rising && track.volume <= track.targetVolume)) {
            // A step can overshoot, so the volume is set to the exact target before the fade ends.
            track.volume = track.targetVolume;
            track.fadeTime = 0.0f;
            track.fadingToTarget = false;
        }
    } else if (track.volume > track.maxVolume) {
        track.volume = track.maxVolume;
        track.fadeTime = 0.0f;
    } else if (track.volume < 0.0f) {
        track.volume = 0.0f;
        track.fadeTime = 0.0f;
        if (track.stopWhenSilent && track.stream->IsPlaying()) {
            track.stream->Stop();
            track.stream->Reset();
            // The set moves on only when its own current track has faded out, not when some other
            // track falls silent.
            if (id == mCurrentSetTrack) PlayNextSetTrack();
        }
    }
    ApplyVolume(track);
}

void AudiereMusicInterface::UpdateSetTiming(float seconds) {
    if (!mSetActive) return;
    // A fading set does not start the next track here: UpdateFade does so once the old one is
    // silent. Without fading, the change is immediate.
    if (mCurrentSet->fade) {
        if (mTimeLeft <= seconds / 2.0f && mTimeLeft >= 0.0f) FadeOutCurrentSetTrack();
    } else if (mTimeLeft <= 0.0f) {
        StopMusic(mCurrentSetTrack);
        PlayNextSetTrack();
    }
}

void AudiereMusicInterface::FadeOutCurrentSetTrack() {
    // Keeps UpdateSetTiming from acting on this track again during its fade; PlaySetTrackAt makes
    // the set active once more.
    mSetActive = false;
    FadeOutMusic(mCurrentSetTrack, true, mSetFadeTime);
    // A negative value tells PlaySetTrackAt that no playing time is left over.
    mTimeLeft = -1.0f;
}

void AudiereMusicInterface::PlaySetTrackAt(size_t index) {
    // The index must be within the entries; both callers return early on an empty set.
    const SetEntry& entry = mCurrentSet->entries[index];
    mSetActive = true;
    mCurrentSetTrack = entry.trackId;
    if (mCurrentSet->fade || mTimeLeft > 0.0f)
        FadeInMusic(entry.trackId, 0, mSetFadeTime, false);
    else
        PlayMusic(entry.trackId, 0, false);
    // The stream loops meanwhile: minimum to maximum - 1 repetitions.
    const int spread = entry.maxRepeats - entry.minRepeats;
    // With a minimum of 2 and a maximum of 5 the spread is 3, giving 2, 3 or 4 plays. Equal bounds
    // give exactly the minimum.
    int repeats = entry.minRepeats + (spread > 0 ? mRandom.NextMod(static_cast<std::uint32_t>(spread)) : 0);
    // Three plays of a 30-second track make 90 seconds.
    mTimeLeft = GetMusicLength(entry.trackId) * static_cast<float>(repeats);
}

void AudiereMusicInterface::PlayNextSetTrack() {
    mSetActive = false;
    const std::vector<SetEntry>& entries = mCurrentSet->entries;
    if (entries.empty()) return;
    size_t next = 0;
    if (mCurrentSet->randomOrder) {
        // Drawn again while it hits the track just played. The size test lets a set with one track
        // repeat it instead of looping forever.
        next = static_cast<size_t>(mRandom.NextMod(static_cast<std::uint32_t>(entries.size())));
        while (entries.size() > 1 && entries[next].trackId == mCurrentSetTrack)
            next = static_cast<size_t>(mRandom.NextMod(static_cast<std::uint32_t>(entries.size())));
    } else {
        auto current = std::find_if(entries.begin(), entries.end(),
                                    [this](const SetEntry& e) { return e.trackId == mCurrentSetTrack; });
        // After the last entry, or when the current track is not in this set, the index stays 0
        // and the set starts from the beginning.
        if (current != entries.end() && current + 1 != entries.end())
            next = static_cast<size_t>(current - entries.begin()) + 1;
    }
    PlaySetTrackAt(next);
}

int AudiereMusicInterface::FreshTrackId() {
    int id;
    do {
        // Starting at 100000 leaves the lower numbers to callers that choose their own ids. The
        // modulus keeps the sum within int, at most 100000 + 2147383646 = 2147483646.
        id = 100000 + mRandom.NextMod(2147383647u);
    } while (mTracks.count(id));
    return id;
}

int AudiereMusicInterface::LoadSetTrack(const std::string& musicResourceId) {
    int id = FreshTrackId();
    // On failure the set is unchanged and -1 tells the caller so.
    if (!LoadMusicById(id, musicResourceId)) return -1;
    mCurrentSet->entries.push_back({id, 1, 1});
    return id;
}

void AudiereMusicInterface::AddSetTrack(int id) {
    // Unknown ids are ignored, so an entry refers to a loaded track when it is added.
    if (FindTrack(id)) mCurrentSet->entries.push_back({id, 1, 1});
}

void AudiereMusicInterface::StartSet(int id, int /*unused*/) {
    const std::vector<SetEntry>& entries = mCurrentSet->entries;
    // A set that is already running is not started again.
    if (mSetActive || entries.empty()) return;
    auto entry = std::find_if(entries.begin(), entries.end(), [id](const SetEntry& e) { return e.trackId == id; });
    // An id outside the set means a random first track, even for a set played in order.
    size_t index = entry != entries.end() ? static_cast<size_t>(entry - entries.begin())
                                          : static_cast<size_t>(mRandom.NextMod(static_cast<std::uint32_t>(entries.size())));
    PlaySetTrackAt(index);
}

void AudiereMusicInterface::StopSet(bool fade) {
    if (fade)
        FadeOutCurrentSetTrack();
    else
        StopMusic(mCurrentSetTrack);
    mSetActive = false;
    // Clearing the current track keeps a fade started above from calling PlayNextSetTrack at its
    // end, so the set really stops.
    mCurrentSetTrack = -1;
}

void AudiereMusicInterface::SelectSet(const std::string& name) {
    auto named = mNamedSets.find(name);
    if (named == mNamedSets.end()) return;
    // Selecting the set that is already playing must not interrupt it.
    if (mCurrentSetTrack != -1 && mCurrentSet->name == name) return;
    *mCurrentSet = named->second;
    // A playing set track fades out first; the new set starts when it is silent.
    if (mCurrentSetTrack != -1)
        FadeOutCurrentSetTrack();
    else
        PlayNextSetTrack();
}

void AudiereMusicInterface::SetFadeSpeed(float speed) {
    // Speed is volume per second, so 0.25 gives a fade time of 4 seconds. Zero, negative and
    // non-finite speeds leave the old time in place.
    if (speed > 0 && std::isfinite(speed)) mSetFadeTime = 1.0 / speed;
}

namespace {

constexpr float kMaxRepeats = 10000.0f;

}  // namespace

void AudiereMusicInterface::LoadSetList(const std::string& file) {
    if (!mDevice) return;
    // A scene file: each child of "_root" is a set, each of its children a
    // flag or a track whose translation gives the repetitions. A missing or
    // malformed file leaves an empty root and defines nothing.
    const boost::shared_ptr<Scene> scene = CreateScene();
    scene->Load(file);
    const boost::shared_ptr<Clip> root = scene->FindClip("_root");
    if (!root) return;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        // Children that are not clips give null and are skipped.
        const boost::shared_ptr<Clip> set = boost::dynamic_pointer_cast<Clip>(root->GetChild(i));
        if (!set) continue;
        std::vector<SetListItem> items;
        for (int j = 0; j < set->GetChildCount(); ++j) {
            const boost::shared_ptr<Clip> item = boost::dynamic_pointer_cast<Clip>(set->GetChild(j));
            if (!item) continue;
            const TesmiVector2 repeats = item->GetTranslation();
            items.push_back({item->GetName(), repeats.x, repeats.y});
        }
        DefineSet(set->GetName(), items);
    }
}

void AudiereMusicInterface::DefineSet(const std::string& name, const std::vector<SetListItem>& items) {
    MusicSet set;
    set.name = name;
    for (const SetListItem& item : items) {
        // Only these exact spellings are flags; every other name is taken as a music resource id.
        if (item.name == "InOrder" || item.name == "inorder" || item.name == "Inorder") {
            set.randomOrder = false;
        } else if (item.name == "nofade" || item.name == "NoFade" || item.name == "Nofade") {
            set.fade = false;
        } else {
            // Each entry gets its own track, so the same music in two sets is loaded twice and
            // their states do not mix.
            int id = FreshTrackId();
            if (!LoadMusicById(id, item.name)) continue;  // a track that does not load is left out
            SetEntry entry{id, 1, 1};
            // Repetitions beyond any play's length are cut, so that a damaged
            // list's huge numbers still convert.
            if (item.x > 0.0f) entry.minRepeats = static_cast<int>(std::min(item.x, kMaxRepeats));
            if (item.y > 0.0f) entry.maxRepeats = static_cast<int>(std::min(item.y, kMaxRepeats));
            // A fraction such as 0.5 converts to 0, which would give the track no playing time.
            if (entry.minRepeats <= 0) entry.minRepeats = 1;
            // With x = 5 and y = 0 the maximum is raised from 1 to 5, so the track plays five
            // times.
            if (entry.maxRepeats < entry.minRepeats) entry.maxRepeats = entry.minRepeats;
            set.entries.push_back(entry);
        }
    }
    // A later set with the same name replaces the earlier definition.
    mNamedSets[name] = set;
}

}  // namespace Tesmi
