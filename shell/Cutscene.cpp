/*
 * Plays a sequence of frames over a scene, with a skip button and timed stretches that a click can
 * jump over. Attaching starts the resource loading and queues Setup, which waits for the opening
 * transition and the resources, then starts the frames, loads the scene and starts the timer. From
 * then on UpdateElapsed and Draw work on the frame at mCurrentFrame, while the timer is compared
 * with mSkipRanges for the sign and for clicks. Finish ends the run, and mCloseOnEnd selects
 * whether a transition precedes the end callback and the screen's removal.
 */
#include "shell/Cutscene.h"

#include "core/LookupLog.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "core/TesmiTransform2D.h"
#include "resources/MusicInterface.h"
#include "resources/ResourceGroup.h"
#include "resources/ResourceManager.h"
#include "resources/XMLParser.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

Cutscene::FrameText::FrameText() = default;
Cutscene::FrameImage::FrameImage() = default;

Cutscene::Cutscene(TesmiAppBase* app, const std::string& cutsceneFile, const std::string& sceneFile)
    : TakeUseGamesBase(app), mSceneFile(sceneFile), mCutsceneFile(cutsceneFile) {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    mDefaults.time = kDefaultFrameTime;
}

Cutscene::~Cutscene() = default;

// Takes effect only if called before OnAttached, which reads both names. Null counts as empty, and
// an empty group name also leaves the atlas list unread.
void Cutscene::SetResourceGroup(const char* group, const char* atlasList) {
    mResourceGroupName = group ? group : "";
    mAtlasList = atlasList ? atlasList : "";
}

void Cutscene::Start() {
    // Index -1 stands before the first frame; UpdateElapsed and Draw skip the frame while it is
    // out of range.
    mCurrentFrame = -1;
    mRunning = true;
    NextFrame();
}

// With mCloseOnEnd, the end callback and the removal both wait for the transition. Without it, the
// end callback runs at once and the screen is not removed here; only when there is no callback
// does the cutscene remove itself.
void Cutscene::Finish() {
    mRunning = false;
    const std::weak_ptr<TGameBaseWidget> weakSelf = weak_from_this();
    TesmiAppBase* app = mApp;
    // May run after the cutscene is gone, so it uses this only once the weak pointer has locked.
    // The pointer it passes on shares the screen's ownership while pointing to it as a Widget.
    const auto remove = [weakSelf, app, this] {
        if (!app) return;
        if (const std::shared_ptr<TGameBaseWidget> screen = weakSelf.lock())
            app->RemoveScreenLater(std::shared_ptr<Widget>(screen, this));
    };
    if (mCloseOnEnd) {
        const boost::shared_ptr<TCommand> command = CallLater(TCommand::Callback(), BeginTransition());
        if (mOnEnd) {
            command->AddFinishCallback(mOnEnd);
            mOnEnd.clear();
        }
        command->AddFinishCallback(remove);
        return;
    }
    if (mOnEnd) {
        // The local copy keeps the callable alive while it runs, and the member is already empty,
        // so a further Finish cannot call it twice.
        const Callback onEnd = mOnEnd;
        mOnEnd.clear();
        onEnd();
    } else {
        remove();
    }
}

// Pops the screen after a transition without running the end callback. The command holds only the
// application pointer, so it does not depend on this cutscene.
void Cutscene::Leave() {
    TesmiAppBase* app = mApp;
    mCommandManager.AddCommand(
        [app] {
            if (app) app->PopScreenLater();
        },
        0, BeginTransition());
}

void Cutscene::GetZoomView(ZoomView* view) {
    // A zero height means Setup has not yet filled the view, so the base class's view serves until
    // then.
    if (mZoomView.mZoomedIn.mHeight != 0)
        *view = mZoomView;
    else
        Widget::GetZoomView(view);
}

void Cutscene::OnAttached(WidgetManager* manager) {
    TakeUseGamesBase::OnAttached(manager);
    // Setup is delayed by the transition begun here, or by nothing when the fader is simply
    // hidden.
    float transition = 0;
    if (mCloseOnEnd) {
        transition = BeginTransition();
    } else {
        HideFader();
    }
    // The group's loader thread may still be placing pictures, and reading the file takes pictures too.
    mCommandManager.AddCommand([this] { RunWhenResourcesLoaded([this] { Setup(); }); }, 0, transition);
    if (!mResourceGroupName.empty() && mApp) {
        mResourceGroup = mApp->GetResourceGroup(mResourceGroupName);
        mResourceGroup.Queue();
        if (!mAtlasList.empty() && gResourceManager) gResourceManager->LoadAtlasSet(mAtlasList);
        StartResourceLoader();
    }
}

// Takes the file name without its folders and last extension: "scenes/intro.part.xml" gives
// "intro.part". The folders are cut first, so a dot in a folder name does no harm.
std::string Cutscene::MusicSetName(const std::string& cutsceneFile) {
    const std::size_t slash = cutsceneFile.find_last_of("/\\");
    std::string name = slash == std::string::npos ? cutsceneFile : cutsceneFile.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

void Cutscene::Setup() {
    // The frames draw from here on: the fader it was attached under goes.
    HideFader();
    PreLoadMap();
    if (mHud) {
        mHud->Setup();
        mHud->BringButtonsToFront();
        mHud->HideButtons();
        // Of the HUD a cutscene shows only the question a close asks, over everything.
        if (auto* menu = dynamic_cast<TMenuWidget*>(mHud.get())) menu->SetYesNoShown(true);
    }
    Start();
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        music->SelectSet(MusicSetName(mCutsceneFile));
    mSubGame.Reset();
    SetCurrentSubGame(&mSubGame);
    mSubGame.mScene->SetOwner(this);
    mSubGame.mScene->Load(mSceneFile);
    // Comes after the scene is loaded, because the button is made from it; a scene without one
    // simply has no skipping by button.
    if (const boost::shared_ptr<ActiveObject> skip = CreateActiveObjectFromScene("_root", "Skip", "SkipDef")) {
        skip->mClickHandler = [this](ActiveObject& button) { OnSkip(button); };
        skip->SetHoverClip(kSkipPressClip);
    }
    const Scene& scene = *mSubGame.mScene;
    const double width = GetGameWidth(), height = GetGameHeight();
    // The zoom is optional: the whole window without it.
    const RectD view = [&] {
        const LookupLog::Optional optional;
        return RectD(scene.GetVarFloat("ZoomX", 0), scene.GetVarFloat("ZoomY", 0),
                     scene.GetVarFloat("ZoomWidth", static_cast<float>(width)),
                     scene.GetVarFloat("ZoomHeight", static_cast<float>(height)));
    }();
    // Both views are the same, so zooming in or out does not change what is seen.
    mZoomView.mZoomedIn = view;
    mZoomView.mZoomedOut = view;
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
        zoom->SetView(mZoomView);
        zoom->Recalculate();
    }
    // Started last, so the skip ranges are measured from the end of the setup and not from the
    // attachment.
    StartTimer(kTimer);
}

void Cutscene::OnSkip(ActiveObject& button) {
    button.mSetActive(false);
    // A cutscene that ended by itself is not ended again.
    if (mRunning) Finish();
}

void Cutscene::UpdateElapsed(float seconds) {
    const float t = GetTimer(kTimer);
    if (mSubGame.mScene) {
        // The sign is optional: without its clip none shows.
        const boost::shared_ptr<Clip> sign = [&] {
            const LookupLog::Optional optional;
            return mSubGame.mScene->FindClip(kClickToContinue);
        }();
        if (sign) {
            bool inside = false;
            // Both bounds are excluded: for a range from 2 to 5 the sign shows at 3 but not at 2
            // or 5.
            for (const SkipRange& range : mSkipRanges) inside = inside || (range.begTime < t && t < range.endTime);
            sign->SetShown(inside);
        }
    }
    if (mCurrentFrame >= 0 && mCurrentFrame < static_cast<int>(mFrames.size()))
        UpdateFrame(seconds, mFrames[mCurrentFrame]);
    TakeUseGamesBase::UpdateElapsed(seconds);
}

void Cutscene::Draw(Graphics& g) {
    if (mCurrentFrame >= 0 && mCurrentFrame < static_cast<int>(mFrames.size()))
        DrawFrame(g, mFrames[mCurrentFrame], TesmiTransform2D::Identity());
    if (mHud) mHud->DrawYesNo(&g);
    // An intro-driven cutscene was never set up: it has no scene.
    if (mScene) mScene->Draw(&g);
    DrawParticles(&g);
    DrawOverlays(&g);
}

// A click inside a skip range jumps to its end; elsewhere it does nothing. For a range from 2 to 5
// clicked at 3, the timer is set to 5 and the commands advance by the same 2 seconds, which keeps
// the two in step. The first matching range ends the search, so one click makes one jump.
void Cutscene::MouseUpAt(int, int) {
    const float t = GetTimer(kTimer);
    for (const SkipRange& range : mSkipRanges) {
        if (range.begTime < t && t < range.endTime) {
            SetTimer(kTimer, range.endTime);
            mCommandManager.Update(range.endTime - t);
            return;
        }
    }
}

}  // namespace Tesmi
