// The HUD's notebook icon: it opens while the pointer is over it and closes
// after, each animation played to its end; it shows an indicator once the
// notebook has a new entry; observations send two particle trails into it;
// its click opens the notebook over the screen.
#include "shell/TMenuWidget.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "animation/PathWalker.h"
#include "animation/cBezierPath.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "graphics/widgets/Hint.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/NotebookScreen.h"

namespace Tesmi {

namespace {

constexpr float kTrailTargetX = 110, kTrailTargetY = 730;
// The trails' flight: the distance, bounded, over this many pixels a second.
constexpr float kTrailMinDistance = 0.5f, kTrailMaxDistance = 1200.0f, kTrailSpeed = 512.0f;
// How far each trail bows off the straight line, as a share of its length.
constexpr float kTrailBow = 0.35f;

const char* const kTrailClips[] = {"_root.ObsParticleA", "_root.ObsParticleB"};

// A timed step of the HUD's screen that a HUD gone by then skips; no part of a saved game.
void HudLater(GamesBase* owner, const std::weak_ptr<int>& alive, float delay, std::function<void()> step)
{
    if (owner == nullptr)
        return;
    const boost::shared_ptr<TCommand> command = owner->CallLater(
        [alive, step] {
            if (alive.lock())
                step();
        },
        delay);
    if (command)
        command->SetSaveable(false);
}

}  // namespace

void TMenuWidget::OnNotebookIconEnter()
{
    OnButtonEnter("COMMON_NOTE");
    mNoteOver = true;
    OpenNotebookIcon();
}

void TMenuWidget::OnNotebookIconLeave()
{
    mHoverBubble->FinishShow(false);
    mNoteOver = false;
    CloseNotebookIcon();
}

void TMenuWidget::OpenNotebookIcon()
{
    if (mNoteAnimating || mNoteOpen || mNoteBlocked)
        return;
    mNoteOpen = true;
    mNoteAnimating = true;
    if (mOwner != nullptr)
        mOwner->PlaySoundByName(kNotebookOpenSound, 0, 1.0, false, -1.0f, false);
    for (const char* clip : {"_root.Note", "_root.NoteFader", "_root.NoteClosed"})
        mEnableImageA(clip, false);
    mEnableImageA("_root.NoteOpen", true);
    if (const auto open = FindSceneObject<TImageExRenderable>(mHudScene, "_root.NoteOpen"))
        open->PlayFromStart();
    HudLater(mOwner, mAlive, kNoteOpenTime, [this] {
        mNoteOpen = true;
        mNoteAnimating = false;
        if (!mNoteOver)
            CloseNotebookIcon();
    });
}

void TMenuWidget::CloseNotebookIcon()
{
    if (mNoteAnimating || !mNoteOpen || mNoteBlocked)
        return;
    mNoteOpen = false;
    mNoteAnimating = true;
    if (mOwner != nullptr)
        mOwner->PlaySoundByName(kNotebookOpenSound, 0, 1.0, false, -1.0f, false);
    mEnableImageA("_root.NoteOpen", false);
    mEnableImageA("_root.NoteClosed", true);
    if (const auto closed = FindSceneObject<TImageExRenderable>(mHudScene, "_root.NoteClosed"))
        closed->PlayFromStart();
    HudLater(mOwner, mAlive, kNoteCloseTime, [this] {
        mNoteOpen = false;
        mNoteAnimating = false;
        mEnableImageA("_root.Note", true);
        mEnableImageA("_root.NoteOpen", !mNoteNewEntry);
        mEnableImageA("_root.NoteFader", mNoteNewEntry);
        if (const auto open = FindSceneObject<TImageExRenderable>(mHudScene, "_root.NoteOpen")) {
            open->Rewind();
            open->Pause();
        }
        if (mNoteOver)
            OpenNotebookIcon();
    });
}

void TMenuWidget::BlockNotebookIcon(float seconds)
{
    mNoteBlocked = true;
    HudLater(mOwner, mAlive, seconds, [this] {
        mNoteBlocked = false;
        OnNotebookIconLeave();
    });
}

void TMenuWidget::OnNotebookUpdated()
{
    mNoteNewEntry = true;
    mEnableImageA("_root.NoteFader", true);
    mEnableImageA("_root.NoteOpen", false);
}

bool TMenuWidget::OnNotebookIconClick()
{
    if (mOwner == nullptr || mOwner->GetApp() == nullptr || mNotebookButtonDisabled || IsLocked())
        return false;
    TesmiAppBase* app = mOwner->GetApp();
    BlockNotebookIcon(kNoteClickBlock);
    mOwner->PlaySoundByName(kClickSound, 0, 1.0, false, -1.0f, false);
    Lock();
    mOwner->DropHeldItem();
    mNoteNewEntry = false;
    const std::shared_ptr<NotebookScreen> notebook = std::make_shared<NotebookScreen>();
    // The HUD belongs to the screen below the notebook, which may go first.
    const boost::weak_ptr<TMenuIntereface> hud = mOwner->GetHud();
    notebook->SetOnClose([hud] {
        if (const boost::shared_ptr<TMenuIntereface> live = hud.lock())
            live->Unlock();
    });
    const boost::shared_ptr<TCommand> push =
        mOwner->CallLater([app, notebook] { app->PushScreen(notebook, false); }, mOwner->BeginTransition());
    if (push)
        push->SetSaveable(false);
    mOwner->FadeOutAllSounds(true);
    return true;
}

void TMenuWidget::ShowObservationEffect(float x, float y)
{
    if (!mHudScene || mOwner == nullptr)
        return;
    TesmiVector2 target(kTrailTargetX, kTrailTargetY);
    if (const boost::shared_ptr<Clip> note = mHudScene->FindClip("_root.Note"))
        target = note->GetTranslationAbsolute();
    const TesmiVector2 start(x, y);
    const TesmiVector2 way = target - start;
    const float distance = std::sqrt(way.x * way.x + way.y * way.y);
    const float flight = std::clamp(distance, kTrailMinDistance, kTrailMaxDistance) / kTrailSpeed;
    // The normal of the straight line, the two trails bowing to either side.
    const TesmiVector2 normal = distance > 0 ? TesmiVector2(-way.y / distance, way.x / distance) : TesmiVector2(0, 0);

    int side = 1;
    for (const char* name : kTrailClips) {
        const boost::shared_ptr<Clip> clip = mHudScene->FindClip(name);
        mPauseParticleA(name, false);
        if (!clip) {
            side = -side;
            continue;
        }
        clip->SetTranslationAbsolute(x, y);
        const float bow = kTrailBow * distance * static_cast<float>(side);
        auto along = [&](float share, float bowShare) {
            return TesmiVector2(way.x * share + normal.x * bow * bowShare, way.y * share + normal.y * bow * bowShare);
        };
        // Two segments meeting halfway, furthest from the line there.
        const auto curve = boost::make_shared<cBezierPath>();
        for (const TesmiVector2& point : {along(0, 0), along(0.1f, 0.6f), along(0.3f, 1.0f), along(0.5f, 1.0f),
                                          along(0.7f, 1.0f), along(0.9f, 0.6f), along(1, 0)})
            curve->AddPoint(point);
        curve->mDuration = flight;
        const auto walker = boost::make_shared<PathWalker>(clip);
        walker->AddPath(curve);
        if (const boost::shared_ptr<TCommand> walk = StartPathWalker(walker, &mOwner->GetCommandManager(), 0))
            walk->SetSaveable(false);
        side = -side;
    }
    // Both trails arrive together; their sparkle stops and the icon opens.
    const boost::weak_ptr<Scene> scene = mHudScene;
    HudLater(mOwner, mAlive, flight, [this, scene] {
        for (const char* name : kTrailClips)
            mOwner->mPauseParticleB(name, scene, true);
        OpenNotebookIcon();
    });
}

}  // namespace Tesmi
