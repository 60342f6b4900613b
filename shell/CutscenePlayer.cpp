// The frame player of the cutscene screen: frames follow one another by a
// timed command; each item of a frame runs its fades, moves, zooms,
// rotations, animation and sound as commands counted from the frame's start.
#include <algorithm>

#include "animation/TFader.h"
#include "animation/cFaderControler2.h"
#include "graphics/Graphics.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TRenderableString.h"
#include "scenegraph/TTransform.h"
#include "shell/Cutscene.h"

namespace Tesmi {

namespace {

// The shortest fade: an item without a fade time pops in or out at once.
constexpr float kShortestFade = 0.001f;

// Only an exact zero is raised to 0.001 seconds; any other value passes unchanged.
float AtLeastShortest(float seconds) { return seconds == 0 ? kShortestFade : seconds; }

}  // namespace

// The speed is taken after `elapsed` has advanced, so each step uses the speed at its own end.
// From 0 to 100 over 2 seconds, a first step of 0.5 gives k = 0.25, a speed of 25 and a shift of
// 12.5. `duration` must not be zero, which StartFrame ensures by adding a phase only when its time
// is above zero.
void Cutscene::ImageMove::Step(const boost::shared_ptr<TTransform>& transform, TesmiVector2 from, TesmiVector2 to,
                               float duration, float seconds) {
    elapsed += seconds;
    const float k = elapsed / duration;
    const float vx = from.x + (to.x - from.x) * k;
    const float vy = from.y + (to.y - from.y) * k;
    if (transform) transform->Translate(vx * seconds, vy * seconds);
}

// The index starts at -1, so the first call opens frame 0. Dropping the pending timer first keeps
// a direct call from leaving a second one behind.
void Cutscene::NextFrame() {
    if (mNextFrameCommand) mCommandManager.RemoveCommand(mNextFrameCommand);
    ++mCurrentFrame;
    const int count = static_cast<int>(mFrames.size());
    // An index equal to the count is let through, because it means the end was reached.
    if (!mRunning || mCurrentFrame < 0 || mCurrentFrame > count) return;
    if (mCurrentFrame == count) {
        // The last frame stays drawn.
        mCurrentFrame = count - 1;
        Finish();
        return;
    }
    // Fades and moves of the previous frame must go before the new ones are added, or they would
    // run on into this frame. The end branch above returns earlier, so the last frame's commands
    // are left in place.
    for (const boost::shared_ptr<TCommand>& command : mFrameCommands) mCommandManager.RemoveCommand(command);
    mFrameCommands.clear();
    Frame& frame = mFrames[mCurrentFrame];
    mNextFrameCommand = mCommandManager.AddCommand([this] { NextFrame(); }, 0, frame.time);
    StartFrame(frame);
    // The reader puts a text in both lists: StartFrame runs its moves, zooms and rotations from
    // `items`, while its fades are set here from `texts`.
    for (const boost::shared_ptr<FrameText>& text : frame.texts) {
        if (!text->text) continue;
        text->fader = text->text->GetFader();
        // With a fading time of 0.5, a delay of 1 and a time of 3, the text fades in from 1 to 1.5
        // and starts fading out at 4.5. When fading time and time are both zero it stays fully
        // visible, whatever its delay.
        if (text->fadingTime + text->time > 0) {
            const float fade = AtLeastShortest(text->fadingTime);
            mFrameCommands.push_back(FadeFaderInOut(text->fader, mCommandManager, true, fade, text->delay));
            mFrameCommands.push_back(
                FadeFaderBy(text->fader, mCommandManager, -1, fade, fade + text->delay + text->time));
        } else {
            text->fader->SetFade(1);
        }
    }
}

// Every delay counts from this call. The recursion into a clip happens at once, so items inside it
// also count from the frame's start, without the clip's own delay added.
void Cutscene::StartFrame(Frame& frame) {
    for (const boost::shared_ptr<FrameBase>& item : frame.items) {
        FrameImage* const image = dynamic_cast<FrameImage*>(item.get());
        // A focus item shares the image type but is never drawn, so it gets no fader or animation.
        const bool picture = image && !image->focus && image->image;
        if (picture) {
            const boost::shared_ptr<TFader> fader = image->fader = image->image->GetFader();
            if (image->fadeOutTime + image->fadeInTime + image->time > 0) {
                float fadeIn = image->fadeInTime;
                // Without fade-in and delay the picture is simply shown, and `fadeIn` stays 0 in
                // the fade-out start below. With a delay of 2, a time of 3 and no fade-in it
                // becomes 0.001, and the fade-out starts at 5.001.
                if (fadeIn == 0 && image->delay == 0) {
                    fader->SetFade(1);
                } else {
                    fadeIn = AtLeastShortest(fadeIn);
                    // Hidden now, so that nothing shows while the delay runs.
                    fader->SetFade(0);
                    mFrameCommands.push_back(FadeFaderInOut(fader, mCommandManager, true, fadeIn, image->delay));
                }
                mFrameCommands.push_back(FadeFaderBy(fader, mCommandManager, -1, AtLeastShortest(image->fadeOutTime),
                                                     fadeIn + image->delay + image->time));
            } else {
                fader->SetFade(1);
            }
        }

        const boost::shared_ptr<TTransform> transform = item->transform;
        for (std::size_t i = 0; i < item->moves.size(); ++i) {
            const ImageMove& m = item->moves[i];
            const TesmiVector2 rest(0, 0), speed(m.speedX, m.speedY);
            // The phases follow one another: with delay 1, acceleration 0.5, time 2 and slow-down
            // 0.5 they begin at 1, 1.5 and 3.5, and the move ends at 4. The step commands hold the
            // item and an index, which keeps the phase's `elapsed` alive as long as they are.
            if (m.accelTime > 0) {
                const float phase = m.accelTime;
                mFrameCommands.push_back(mCommandManager.AddStepCommand(
                    [item, i, transform, rest, speed, phase](float step) {
                        item->moves[i].Step(transform, rest, speed, phase, step);
                    },
                    m.accelTime, m.delay));
            }
            if (m.time > 0)
                mFrameCommands.push_back(
                    MoveTransform(transform, m.speedX, m.speedY, m.time, m.delay + m.accelTime, true));
            if (m.slowdownTime > 0) {
                const float start = m.delay + m.accelTime + m.time;
                const float phase = m.slowdownTime;
                // Both phases share `elapsed`. Without this reset, a 0.5 second slow-down after a
                // 0.5 second acceleration would start at k = 1, already at rest.
                mFrameCommands.push_back(
                    mCommandManager.AddCommand([item, i] { item->moves[i].Reset(); }, 0, start));
                mFrameCommands.push_back(mCommandManager.AddStepCommand(
                    [item, i, transform, rest, speed, phase](float step) {
                        item->moves[i].Step(transform, speed, rest, phase, step);
                    },
                    m.slowdownTime, start));
            }
        }

        // Zoom targets are absolute but the commands add to the scale, so `scale` carries the
        // previous target forward. From 1, a zoom to 2 over 4 seconds adds 0.25 per second; a
        // following zoom to 1.5 over 1 second adds -0.5. This relies on zooms being listed in time
        // order without overlap.
        TesmiVector2 scale = transform ? transform->GetScale() : TesmiVector2(1, 1);
        for (const ImageZoom& z : item->zooms) {
            const TesmiVector2 change(z.x - scale.x, z.y - scale.y);
            if (z.time > kShortestFade) {
                mFrameCommands.push_back(
                    ScaleTransformXY(transform, change.x / z.time, change.y / z.time, z.time, z.delay, true));
            } else if (transform) {
                // A focus item has no transform: its instant zoom has nothing to act on.
                mFrameCommands.push_back(
                    mCommandManager.AddCommand([transform, change] { transform->AddScale(change); }, 0, z.delay));
            }
            scale = TesmiVector2(z.x, z.y);
        }

        for (const ImageRotate& r : item->rotations) {
            // The angle is a relative turn, so no running total is needed: 90 degrees over 3
            // seconds is 30 per second.
            if (r.time > kShortestFade) {
                mFrameCommands.push_back(RotateTransform(transform, r.angle / r.time, r.time, r.delay, true));
            } else if (transform) {
                const float angle = r.angle;
                mFrameCommands.push_back(
                    mCommandManager.AddCommand([transform, angle] { transform->RotateDegrees(angle); }, 0, r.delay));
            }
        }

        if (picture) {
            const boost::shared_ptr<TImageExRenderable> renderable = image->image;
            // -1 means not set; 0 is a real time, the frame's start.
            if (image->startAnimTime != -1)
                mFrameCommands.push_back(mCommandManager.AddCommand([renderable] { renderable->PlayFromStart(); }, 0,
                                                                    image->startAnimTime));
            if (image->stopAnimTime != -1)
                mFrameCommands.push_back(
                    mCommandManager.AddCommand([renderable] { renderable->Stop(); }, 0, image->stopAnimTime));
        }

        // Sounds are not kept in mFrameCommands, so the clean-up in NextFrame does not cover them.
        if (const FrameSound* sound = dynamic_cast<const FrameSound*>(item.get()))
            PlaySoundByNameLater(sound->delay, sound->id.c_str(), sound->balance, sound->volume, sound->looping,
                                 sound->time, sound->fadeout);

        if (ClipCutscene* clip = dynamic_cast<ClipCutscene*>(item.get())) StartFrame(*clip);
    }
}

void Cutscene::UpdateFrame(float seconds, Frame& frame) {
    for (const boost::shared_ptr<FrameBase>& item : frame.items) {
        const FrameImage* image = dynamic_cast<const FrameImage*>(item.get());
        if (image && !image->focus && image->image) image->image->Update(seconds);
    }
}

void Cutscene::DrawFrame(Graphics& g, Frame& frame, const TesmiTransform2D& parent) {
    const auto placed = [&parent](const FrameBase& item) {
        return item.transform ? item.transform->GetLocalMatrix().Multiply(parent) : parent;
    };
    // List order is drawing order, so later items cover earlier ones. Texts match neither branch
    // and wait for the loop below.
    for (const boost::shared_ptr<FrameBase>& item : frame.items) {
        if (const FrameImage* image = dynamic_cast<const FrameImage*>(item.get())) {
            if (image->focus || !image->image) continue;
            const TesmiTransform2D matrix = placed(*image);
            image->image->Draw(&g, &matrix);
        } else if (ClipCutscene* clip = dynamic_cast<ClipCutscene*>(item.get())) {
            DrawFrame(g, *clip, placed(*clip));
        }
    }

    // Texts lie over the images, each with its layout box centred on its position.
    const Color saved = g.GetColor();
    for (const boost::shared_ptr<FrameText>& text : frame.texts) {
        if (!text->text) continue;
        const float w = text->text->GetWidth();
        const float h = text->text->GetHeight();
        const TesmiTransform2D local = text->transform ? text->transform->GetLocalMatrix() : TesmiTransform2D::Identity();
        // The shift by half the box comes before the local matrix, so the text turns and scales
        // about its middle: a 200 by 40 box shifts by -100 and -20.
        const TesmiTransform2D matrix = parent.Multiply(TesmiTransform2D::MakeTranslation(-w / 2, -h / 2)).Multiply(local);
        if (text->darkBackground) {
            // The box follows the text's fade at half strength: a fade of 0.5 gives 63, a full
            // fade 127. Negative fades count as 0.
            const int alpha =
                text->fader ? std::min(127, static_cast<int>(std::max(0.0f, text->fader->GetFade()) * 255 * 0.5f))
                            : 100;
            g.SetColor(Color::FromRGBAlpha(0, alpha));
            // A filled quad is centred on its matrix's origin: put that on the
            // middle of the text's layout box.
            const TesmiTransform2D box = TesmiTransform2D::MakeTranslation(w / 2, h / 2).Multiply(matrix);
            // The extra 8 leaves a margin of 4 on each side of the text.
            g.FillRectTransformed(box, w + 8, h + 8);
        }
        text->text->Draw(&g, &matrix);
    }
    g.SetColor(saved);
}

}  // namespace Tesmi
