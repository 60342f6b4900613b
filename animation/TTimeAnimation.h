#pragma once
// Keyed timeline animation of a clip: each timeline moves, turns, scales,
// fades and shows one part of the clip through the part's pivot clip
// "PIVOT_<id>" and the target clip "<id>" inside it, one frame per update
// while playing. Named frames jump within the timelines with play, stop and
// go-to commands.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "core/TesmiVector2.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Clip;

struct sTimelineKey {
    std::int32_t Time = 0;  // frame of the key
    bool Show = true;
    std::optional<TesmiVector2> Scale;
    std::optional<TesmiVector2> Position;
    std::optional<TesmiVector2> Pivot;
    std::optional<float> Rotation;  // radians
    std::optional<float> Opacity;   // 0 transparent to 1 opaque
};

struct sTimeline {
    std::string Id;
    std::vector<sTimelineKey> Keys;  // expected in ascending time, not sorted
};

enum eFrameCommand : std::int32_t {
    kFramePlay = 0,
    kFrameStop = 1,
    kFrameGoto = 2,
    kFrameGotoAndPlay = 3,
    kFrameGotoAndStop = 4,
};

struct sNamedFrame {
    std::string Name;
    std::int32_t Time = 0;
    eFrameCommand Command = kFramePlay;
    std::string CommandParams;  // the frame a go-to goes to
};

class TTimeAnimation : public TUpdatable {
public:
    using Callback = boost::function<void()>;

    TTimeAnimation() = default;
    TTimeAnimation(const TTimeAnimation&) = default;
    ~TTimeAnimation() override;

    // A copy animating the same clip.
    TClipContent* Clone() const override;
    // One frame while playing; the time is not used.
    void Update(float dt) override;

    // Held weakly: the clip holds the animation as its content.
    void SetClip(const boost::shared_ptr<Clip>& clip) { mClip = clip; }
    void AddTimeline(const sTimeline& timeline) { mTimelines.push_back(timeline); }
    // Replaces a frame of the same name.
    void AddNamedFrame(const sNamedFrame& frame) { mNamedFrames[frame.Name] = frame; }
    // Stored only for an existing named frame.
    void SetFrameCallback(const std::string& name, const Callback& cb);

    // Plays from the current frame, and the animations nested in pivot clips.
    void Play();
    // Plays from frame 0; nested animations keep their frames.
    void Restart();
    void RunNamedFrame(const std::string& name);

    bool IsPlaying() const { return mPlaying; }
    std::int32_t GetFrame() const { return mFrame; }
    const std::vector<sTimeline>& GetTimelines() const { return mTimelines; }
    const std::map<std::string, sNamedFrame>& GetNamedFrames() const { return mNamedFrames; }

private:
    // The go-to chain being run, so that a cycle of go-tos stops.
    using Chain = std::vector<const std::string*>;

    void PlayNested();
    void ApplyPair(const Clip& clip, const std::string& id, const sTimelineKey& a, const sTimelineKey& b) const;
    void RunNamedFrameInChain(const std::string& name, Chain& chain);

    boost::weak_ptr<Clip> mClip;
    std::map<std::string, sNamedFrame> mNamedFrames;
    std::map<std::string, Callback> mFrameCallbacks;
    std::vector<sTimeline> mTimelines;
    bool mPlaying = false;
    std::int32_t mFrame = 0;
};

}  // namespace Tesmi
