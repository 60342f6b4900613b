/*
 * Plays keyed timelines on clips nested in an animated clip, one frame per Update whatever the
 * elapsed time. An update poses the targets for the current frame, raises the frame counter, then
 * runs a named frame that sits on the new number. Named frames can move the counter, start or stop
 * playing and run callbacks. The clip is held weakly; without it the frames still count and named
 * frames still run.
 */
#include "animation/TTimeAnimation.h"

#include <algorithm>
#include <limits>

#include "core/MathHelpers.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

namespace {

// A timeline with Id arm drives the clip PIVOT_arm.arm below the animated clip: the outer one is
// the pivot, the inner one the target.
const char kPivotPrefix[] = "PIVOT_";

// Frame e of a pair d frames long, in single precision.
float Lerp(float a, float b, std::int64_t e, std::int64_t d)
{
    const float change = (b - a) * static_cast<float>(e);
    return a + change / static_cast<float>(d);
}

TesmiVector2 Lerp(const TesmiVector2& a, const TesmiVector2& b, std::int64_t e, std::int64_t d)
{
    return TesmiVector2(Lerp(a.x, b.x, e, d), Lerp(a.y, b.y, e, d));
}

// The target's translation at pivot (0, 0): an extended image is placed by
// the middle of its cell.
TesmiVector2 PivotOrigin(const Clip& target)
{
    const auto image = boost::dynamic_pointer_cast<TImageExRenderable>(target.GetContent());
    if (!image)
        return TesmiVector2(0, 0);
    return TesmiVector2(static_cast<float>(image->GetCellWidth() / 2), static_cast<float>(image->GetCellHeight() / 2));
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

TTimeAnimation::~TTimeAnimation() = default;

TClipContent* TTimeAnimation::Clone() const
{
    return new TTimeAnimation(*this);
}

void TTimeAnimation::SetFrameCallback(const std::string& name, const Callback& cb)
{
    // A callback for an unknown name is dropped, so the named frames must be in place first.
    if (mNamedFrames.count(name) != 0)
        mFrameCallbacks[name] = cb;
}

void TTimeAnimation::Update(float)
{
    if (!mPlaying)
        return;
    if (const boost::shared_ptr<Clip> clip = mClip.lock()) {
        for (const sTimeline& timeline : mTimelines) {
            for (std::size_t j = 0; j + 1 < timeline.Keys.size(); ++j) {
                const sTimelineKey& a = timeline.Keys[j];
                const sTimelineKey& b = timeline.Keys[j + 1];
                // The end is left out so that two neighbouring pairs do not both apply at their
                // shared key. Past the last key nothing applies and the pose stays.
                if (a.Time <= mFrame && mFrame < b.Time)
                    ApplyPair(*clip, timeline.Id, a, b);
            }
        }
    }
    if (mFrame < std::numeric_limits<std::int32_t>::max())
        ++mFrame;
    for (const auto& entry : mNamedFrames) {
        if (entry.second.Time == mFrame) {
            // Copied, since a callback may change the map. The loop ends after one run because the
            // command may have moved mFrame.
            const std::string name = entry.first;
            RunNamedFrame(name);
            break;
        }
    }
}

// Position and pivot are applied through two clips: the target sits at minus
// the pivot inside the pivot clip, which sits at position plus pivot, so the
// pivot clip turns and scales the target about the pivot point.
void TTimeAnimation::ApplyPair(const Clip& clip, const std::string& id, const sTimelineKey& a,
                               const sTimelineKey& b) const
{
    const boost::shared_ptr<Scene> scene = clip.GetScene();
    if (!scene)
        return;
    const std::string targetPath = clip.GetPath() + "." + kPivotPrefix + id + "." + id;
    const boost::shared_ptr<Clip> target = scene->FindClip(targetPath);
    const boost::shared_ptr<Clip> pivot = scene->FindClip(targetPath.substr(0, targetPath.rfind('.')));
    if (!target || !pivot)
        return;
    // Wide, so that key times from a file far apart cannot overflow.
    const std::int64_t d = std::int64_t{b.Time} - a.Time;
    // The +1 makes the pair end exactly on b: with keys at 10 and 14, frame 10 gives 1/4 and frame
    // 13 gives 4/4. d is at least 1 because Update calls this with a.Time <= mFrame < b.Time.
    const std::int64_t e = std::int64_t{mFrame} - a.Time + 1;

    if (b.Position || b.Pivot) {
        const TesmiVector2 origin = PivotOrigin(*target);
        const TesmiVector2 targetAt = target->GetTranslation();
        // The pivot and position the two translations stand for, as set below.
        const TesmiVector2 currentPivot = origin - targetAt;
        const TesmiVector2 currentPosition = targetAt + pivot->GetTranslation() - origin;
        // A key without a value uses the current one. With origin 50, pivot 10 and position 100
        // the target goes to 40 and the pivot clip to 110; read back, 50 - 40 = 10 and 40 + 110 -
        // 50 = 100.
        const TesmiVector2 p = Lerp(a.Pivot.value_or(currentPivot), b.Pivot.value_or(currentPivot), e, d);
        const TesmiVector2 q = Lerp(a.Position.value_or(currentPosition), b.Position.value_or(currentPosition), e, d);
        target->SetTranslation(origin.x - p.x, origin.y - p.y);
        pivot->SetTranslation(q.x + p.x, q.y + p.y);
    }
    if (a.Scale && b.Scale)
        pivot->SetScaleV(Lerp(*a.Scale, *b.Scale, e, d));
    if (a.Rotation && b.Rotation)
        pivot->SetRotation(Lerp(*a.Rotation, *b.Rotation, e, d));
    if (a.Opacity && b.Opacity) {
        const float opacity = Lerp(*a.Opacity, *b.Opacity, e, d);
        pivot->SetClipColor(Color::FromRGBA(255, 255, 255, TruncateToInt(opacity * 255.0f)));
    }
    // Visibility is not blended: the earlier key decides for the whole pair.
    target->SetShown(a.Show);
}

void TTimeAnimation::RunNamedFrame(const std::string& name)
{
    Chain chain;
    RunNamedFrameInChain(name, chain);
}

// A go-to to a frame already in the chain is not followed, so go-to cycles
// end after each frame of the cycle has run once.
void TTimeAnimation::RunNamedFrameInChain(const std::string& name, Chain& chain)
{
    const auto found = mNamedFrames.find(name);
    if (found == mNamedFrames.end())
        return;
    const bool inChain = std::any_of(chain.begin(), chain.end(), [&](const std::string* n) { return *n == name; });
    if (inChain)
        return;
    // A copy on the stack, because the chain keeps a pointer to its name and callbacks further
    // down may change the map.
    const sNamedFrame frame = found->second;
    chain.push_back(&frame.Name);
    mFrame = frame.Time;
    switch (frame.Command) {
    case kFramePlay:
        mPlaying = true;
        break;
    case kFrameStop:
        mPlaying = false;
        break;
    case kFrameGoto:
    case kFrameGotoAndPlay:
    case kFrameGotoAndStop:
        // The target's command and callback run first, so its frame number replaces the one set
        // above, and the lines below override the playing state it left.
        RunNamedFrameInChain(frame.CommandParams, chain);
        if (frame.Command == kFrameGotoAndPlay)
            mPlaying = true;
        else if (frame.Command == kFrameGotoAndStop)
            mPlaying = false;
        break;
    }
    chain.pop_back();
    const auto callback = mFrameCallbacks.find(frame.Name);
    if (callback != mFrameCallbacks.end() && callback->second) {
        // Copied so that the callback may replace its own entry while it runs.
        const Callback cb = callback->second;
        cb();
    }
}

void TTimeAnimation::Play()
{
    mPlaying = true;
    PlayNested();
}

void TTimeAnimation::Restart()
{
    mPlaying = true;
    mFrame = 0;
    // Nested animations resume where they stand; they are not rewound.
    PlayNested();
}

void TTimeAnimation::PlayNested()
{
    const boost::shared_ptr<Clip> clip = mClip.lock();
    if (!clip)
        return;
    for (int i = 0; i < clip->GetChildCount(); ++i) {
        const auto pivot = boost::dynamic_pointer_cast<Clip>(clip->GetChild(i));
        if (!pivot || !StartsWith(pivot->GetName(), kPivotPrefix))
            continue;
        for (int k = 0; k < pivot->GetChildCount(); ++k) {
            const auto child = boost::dynamic_pointer_cast<Clip>(pivot->GetChild(k));
            const auto nested = child ? boost::dynamic_pointer_cast<TTimeAnimation>(child->GetContent()) : nullptr;
            // Play carries on into the animations nested in that one; the test against this keeps
            // an animation from directly calling itself without end.
            if (nested && nested.get() != this)
                nested->Play();
        }
    }
}

}  // namespace Tesmi
