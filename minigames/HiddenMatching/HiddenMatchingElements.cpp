// The hidden-matching screen's construction, set-up, leaving and frame work.
#include "minigames/HiddenMatching/HiddenMatchingElements.h"

#include <algorithm>

#include <boost/lexical_cast.hpp>

#include "core/TesmiAppBase.h"
#include "graphics/Graphics.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/LevelReadError.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

// Takes the starting stage from the current profile. The progress key is fixed here, from the
// location at construction; without a profile it stays empty, and OnDetached then saves nothing.
HiddenMatchingElements::HiddenMatchingElements(TesmiAppBase* app, const std::shared_ptr<GamesBase>& screen)
    : TakeUseGamesBase(app), mScreenArgument(screen)
{
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    if (mApp)
        mGroup.Assign(mApp->GetResourceGroup(kResourceGroup));
    mSubGame.mScene->SetOwner(this);
    SetCurrentSubGame(&mSubGame);
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) {
        mProgressKey = profile->msCurLocation + kClassName;
        // A damaged profile's stage below 0 counts as the first.
        mStage = std::max(0, profile->GetInt(mProgressKey, 0));
    }
    mReachedStage = mStage;
}

HiddenMatchingElements::~HiddenMatchingElements()
{
    if (mSubGame.mScene)
        mSubGame.mScene->Clear();
    for (const ElementPtr& element : mElements)
        DropButton(*element);
}

void HiddenMatchingElements::OnAttached(WidgetManager* manager)
{
    GamesBase::OnAttached(manager);
    StartScreen();
    if (mGroup.Queue())
        StartResourceLoader();
}

void HiddenMatchingElements::OnDetached(WidgetManager* manager)
{
    // Saved before the base class detaches. The larger value counts because a finished stage
    // raises mReachedStage ahead of mStage: with stage 0 done and stage 1 not yet started, 1 is
    // stored.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        if (!mProgressKey.empty())
            profile->SetInt(mProgressKey, std::max(mStage, mReachedStage));
    TakeUseGamesBase::OnDetached(manager);
}

void HiddenMatchingElements::Update()
{
    GamesBase::Update();
    // The manager draws only top-level widgets marked dirty and clears the mark afterwards, so the
    // screen asks again on each update to keep its animation moving.
    SetNeedsRedraw();
}

void HiddenMatchingElements::Draw(Graphics& g)
{
    if (mSubGame.mScene) {
        // Drawn from back to front: scene, particles, overlays, then whatever the base class
        // draws.
        mSubGame.mScene->Draw(&g);
        DrawParticles(&g);
        DrawOverlays(&g);
    }
    TakeUseGamesBase::Draw(g);
}

void HiddenMatchingElements::StartScreen()
{
    // The loader thread may still be placing the group's pictures: the set-up
    // waits for it.
    const boost::shared_ptr<TCommand> start = CallLater({}, BeginTransition());
    start->AddFinishCallback([this] { RunWhenResourcesLoaded([this] { SetUpScene(); }); });
}

void HiddenMatchingElements::ReadBoardSize()
{
    const std::string text = mScene ? mScene->GetVarString("BoardSize", "") : std::string();
    try {
        // An empty or missing value makes the cast throw too, so it ends in the log and mBoardSize
        // keeps its previous value.
        mBoardSize = boost::lexical_cast<float>(text);
    } catch (const boost::bad_lexical_cast&) {
        // The value is never used: a bad one costs nothing but this note.
        LogLevelError(("the hidden-matching scene's BoardSize '" + text + "' is no number").c_str());
    }
}

void HiddenMatchingElements::LoadQuestionHints()
{
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    if (hud)
        hud->TryLoadQuestionHints(kQuestionHintsFile, false, 0);
}

// Builds the playable screen once the transition has finished and the resources are loaded. The
// order matters: the scene is cleared and loaded before the HUD replaces its menu clip, mScene is
// set before ReadBoardSize reads from it, and the levels are read before StartStage needs their
// sizes.
void HiddenMatchingElements::SetUpScene()
{
    mReset();
    mSubGame.mScene->SetOwner(this);
    mWon = false;
    mEnding = false;
    mTutorialHook.clear();
    mSubGame.mScene->Clear();
    // A failed load is logged and the set-up carries on, so later steps cannot count on the
    // scene's clips being there.
    if (!mSubGame.mScene->Load(kSceneFile))
        LogLevelError((std::string("the hidden-matching screen cannot read ") + kSceneFile + ": " +
                       mSubGame.mScene->GetLastError())
                          .c_str());
    if (mHud)
        mSubGame.mScene->ReplaceClipWithContent("_root.Menu", mHud, "Menu", false);
    mScene = mSubGame.mScene.get();
    ReadBoardSize();
    ReadLevels();
    if (mApp)
        mApp->LoadTextTable(kTextTable, true);
    SetCurrentSubGame(&mSubGame);
    StartStage();
    // The first tutorial step is queued rather than run here, so the rest of the set-up is done
    // before it.
    AddTimedCommand([this] { TutorialStep(1, false); }, 0, 2.0f);
    CompleteSetUp(true);
    FadeIn();
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->SetSkipModeAllowed(true);
    if (mHud)
        mHud->ChangeMode(2, [this] { ResetSkipTimer(); });
    LoadQuestionHints();
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ShowMinigameExitButton(true);
    UpdateStageCounter();
}

boost::shared_ptr<Clip> HiddenMatchingElements::SceneClip(const std::string& path) const
{
    return mSubGame.mScene ? mSubGame.mScene->FindClip(path) : nullptr;
}

void HiddenMatchingElements::Leave()
{
    TGameBaseWidget::Leave();
    const boost::shared_ptr<TCommand> leave = CallLater({}, BeginTransition());
    // Closing waits for the transition to finish.
    leave->AddFinishCallback([this] { CloseAfterLeave(); });
    // Gives up the share in the screen passed to the constructor, which this object has kept alive
    // until now.
    mScreenArgument.reset();
}

}  // namespace Tesmi
