/*
 * Runs the arrow labyrinth's screen around a cLabLevel, which handles the arrows and the walking.
 * OnAttached queues SetUpScene, which loads the scene, puts the level and the HUD into its clips
 * and binds the level's callbacks. The start button then calls StartRun, and the level answers
 * through OnLevelExit, OnDeadEnd and OnWalkBackDone. A win and a skip both go through ReportWin
 * and then Leave, in that order. Three flags steer the exit: mWon and mSkipped decide whether the
 * next screen is pushed, and mLeaving lets the leave run once per set-up.
 */
#include "minigames/Labyrinth/TLabirynth.h"

#include <cstdio>

#include "animation/flarnParticleManager.h"
#include "core/TesmiAppBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "minigames/rules/LabyrinthRules.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "graphics/widgets/WidgetManager.h"
#include "scenegraph/TCommand.h"
#include "shell/GameApp.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

TLabirynth::TLabirynth(TesmiAppBase* app) : TakeUseGamesBase(app)
{
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    if (mApp) {
        mGroup.Assign(mApp->GetResourceGroup(kResourceGroup));
        if (ResourceManager* resources = mApp->GetResourceManager())
            SetButtonFont(resources->RequireFont("FONT_DEFAULT"));
    }
    mSubGame.mScene->SetOwner(this);
    SetCurrentSubGame(&mSubGame);
}

TLabirynth::~TLabirynth() = default;

// mFirstStart is set before StartScreen because the queued SetUpScene reads it to choose the HUD
// mode and the skip countdown, then clears it. A set-up repeated without a new attach therefore
// counts as a restart.
void TLabirynth::OnAttached(WidgetManager* manager)
{
    TakeUseGamesBase::OnAttached(manager);
    RaiseFader();
    mFirstStart = true;
    StartScreen();
    if (mGroup.Queue())
        StartResourceLoader();
}

void TLabirynth::OnDetached(WidgetManager* manager)
{
    StopSoundByName(cLabLevel::kMovingSound, false);
    StopSoundByName(cLabLevel::kResetSound, false);
    TakeUseGamesBase::OnDetached(manager);
}

void TLabirynth::StartScreen()
{
    // The loader thread may still be placing the group's pictures: the set-up
    // waits for it.
    mCommandManager.AddCommand([this] { RunWhenResourcesLoaded([this] { SetUpScene(); }); }, 0, BeginTransition());
}

// Can run more than once on one screen: the level object is kept and configured again, while the
// tutorial point and the start button are made anew. A scene file that cannot be read closes the
// screen.
void TLabirynth::SetUpScene()
{
    mReset();
    StopSoundByName(cLabLevel::kMovingSound, false);
    StopSoundByName(cLabLevel::kResetSound, false);
    PlaySoundByName(kStartSound, 0, 1.0, false, -1, false);
    StatsLevelStart();
    mLeaving = false;
    if (mApp)
        mApp->LoadTextTable(kTextTable, false);
    // The level gets this screen as its ParticlesSpawner, so the effects it asks for come back
    // through SpawnParticles.
    if (!mLevel) {
        mLevel = boost::make_shared<cLabLevel>(static_cast<ParticlesSpawner*>(this));
        mLevel->SetOwner(this);
    }
    mSubGame.Reset();
    SetCurrentSubGame(&mSubGame);
    mSubGame.mScene->SetOwner(this);
    if (!mSubGame.mScene->Load(kSceneFile)) {
        std::fprintf(stderr, "%s cannot read %s: %s\n", kClassName, kSceneFile, mSubGame.mScene->GetLastError().c_str());
        HideFader();
        CloseAfterLeave();
        return;
    }
    SetCurrentSubGame(&mSubGame);
    if (mHud)
        mScene->ReplaceClipWithContent("_root.Menu", mHud, "Menu", false);
    mScene->ReplaceClipWithContent("_root.Lab", mLevel, "Lab", true);
    mScene->ReplaceClipWithContent("_root.Items", mSubGame.mContainer, "Items", false);

    mTutorialPoint = CreateActiveObjectFromScene("_root", "ArrowTutorialPoint", "ArrowTutorialPointDef");
    if (mTutorialPoint) {
        mTutorialPoint->mSetActive(false);
        mTutorialPoint->mClickSound.clear();
    }

    mTileSet = FindResourceImage(kTileSetImage);
    if (!mTileSet)
        return;
    mLevel->SetTileImage(mTileSet);
    mLevel->SetParticleSystem(SpawnParticle(kHintParticle, 0, 0, false));
    // One handler serves both ends of a run at the exit: the bound flag is true with all the keys
    // and false with some missing.
    mLevel->SetWinCallback(nsFunctionInfo::Bind(&TLabirynth::OnLevelExit, this, true));
    mLevel->SetNotEnoughKeysCallback(nsFunctionInfo::Bind(&TLabirynth::OnLevelExit, this, false));
    mLevel->SetWalkBackDoneCallback(nsFunctionInfo::Bind(&TLabirynth::OnWalkBackDone, this));
    mLevel->SetDeadEndCallback(nsFunctionInfo::Bind(&TLabirynth::OnDeadEnd, this));
    mLevel->SetKeyPicture(mScene->FindClip("_root.FancyKey"));
    mLevel->SetArrowPicture(mScene->FindClip("_root.FancyArrow"));
    if (const boost::shared_ptr<Clip> shift = mScene->FindClip("_root.PlayerShift")) {
        const TesmiVector2 translation = shift->GetTranslation();
        mLevel->SetCharacterShift(translation.x, translation.y);
    }
    mLevel->LoadLevelFile(mLevelFile);

    CompleteSetUp(mFirstStart);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) {
        hud->SetSkipModeAllowed(true);
        hud->TryLoadQuestionHints(kQuestionHintsFile, false, 0);
    }
    mSubGame.mbMajorHintAutoShow = false;
    EnterSubGame(&mSubGame);
    if (mHud)
        mHud->SetMode(mFirstStart ? 0 : 2);
    // EndTutorial records kClassName as completed, so until then each set-up plays the tutorial
    // with the HUD's buttons hidden. In that case EndTutorial also starts the skip countdown;
    // otherwise it is tied to the HUD's mode change, on the first set-up alone.
    if (!IsGameCompleted(kClassName)) {
        if (mHud) {
            mHud->ChangeMode(2, {});
            mHud->SetButtonsHidden(true);
        }
        AddTimedCommand(nsFunctionInfo::Bind(&TLabirynth::ShowTutorialHint1, this), 0, 0.1f);
    } else if (mFirstStart && mHud) {
        mHud->ChangeMode(2, nsFunctionInfo::Bind(&TLabirynth::ResetSkipTimer, this));
    }
    mFirstStart = false;
    // A stopped character refuses StartMove and ignores Update, so no run could begin with the
    // flag still set.
    if (cLabCharacter* character = mLevel->GetCharacter())
        character->stopped = false;
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ShowMinigameExitButton(false);

    // A repeated set-up removes the old button first, or two buttons with the same ID would share
    // the screen.
    if (mStartButton) {
        ForgetOwnedWidget(mStartButton.get());
        mStartButton->RemoveFromParent();
    }
    sSceneButtonDesc startDesc;
    if (mScene)
        mScene->GetButtonDesc("StartBtnDef", startDesc, sSceneButtonDesc());
    // Written after GetButtonDesc has filled the description, so that the scene's data cannot
    // replace the ID.
    startDesc.ID = kStartButtonId;
    mStartButton = CreateSceneButton("StartButton", startDesc);
    if (mStartButton) {
        mStartButton->SetClickCallback([this] { StartRun(); });
        mStartButton->SetHitWhenHidden(true);
        if (mManager)
            mManager->BringToFront(mStartButton.get());
    }
    FadeIn();
}

void TLabirynth::ResetSkipTimer()
{
    if (mHud)
        mHud->StartCountdown(kSkipTime, {});
}

// Does nothing while the level takes no input or after a win or skip. The outcome is worked out at
// once by running the rules over the level data and the laid arrows, while the visible walk goes
// on frame by frame in UpdateElapsed.
void TLabirynth::StartRun()
{
    if (!mLevel || !mLevel->IsInputEnabled() || mWon || mSkipped)
        return;
    mLevel->StartRun();
    // The arrows must be read before the walk proceeds, since the character removes each one it
    // takes. A win that is already waiting is not replaced.
    if (RunLabLevel(mLevel->GetData(), mLevel->LaidArrows()).end == LabRunEnd::Won && !mPendingWin.IsWaiting())
        mPendingWin.Set([this] {
            ReportWin();
            // mNextScreen is read when the win is reported, not at the press, so a report has to
            // come before Leave clears it. Only a GamesBase screen has its class name stored as
            // the player's location.
            auto* next = dynamic_cast<GamesBase*>(mNextScreen.get());
            if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
                if (next)
                    profile->SetCurrentLocation(next->GetClassName());
        });
    // OnWalkBackDone turns this on again, so a failed run can be followed by another.
    if (mStartButton)
        mStartButton->SetHitWhenHidden(false);
}

void TLabirynth::OnWalkBackDone()
{
    if (mStartButton)
        mStartButton->SetHitWhenHidden(true);
    if (mLevel)
        mLevel->SetNotEnoughKeysCallback(nsFunctionInfo::Bind(&TLabirynth::OnLevelExit, this, false));
}

void TLabirynth::OnDeadEnd()
{
    ShowDescriptionText(kDeadEndText, 0.2f);
}

void TLabirynth::OnLevelExit(bool allKeys)
{
    // With keys missing the screen stays open: the player gets the text and a sparkle on the key
    // picture, and neither the win nor the leave is touched.
    if (!allKeys) {
        ShowDescriptionText(kNotEnoughKeysText, 0.2f);
        mFireParticle("_root.FancyKey.Sparkle");
        return;
    }
    if (!mWon) {
        ReportWin();
        // Has to be set before Leave, which reads it for the next screen and for the statistics.
        mWon = true;
        Leave();
    }
    PlaySoundByName(kFinishSound, 0, 1.0, false, -1, false);
}

void TLabirynth::Skip()
{
    // A skip after the win leaves no second time.
    if (mLeaving)
        return;
    ReportWin();
    if (mLevel)
        if (cLabCharacter* character = mLevel->GetCharacter()) {
            // With moving cleared the character's Update returns at once, so it cannot walk on to
            // the exit during the transition.
            character->moving = false;
            character->velX = character->velY = 0;
        }
    // A skip still pushes the next screen, through mSkipped, but the statistics sent by Leave get
    // false.
    mWon = false;
    mSkipped = true;
    mInputBlocked = true;
    Leave();
}

// OnLevelExit, Skip and the action stored by StartRun all come here, so the owner's callback goes
// through MakeOnce instead of being called directly.
void TLabirynth::ReportWin()
{
    mPendingWin.MakeOnce([this] {
        if (mWinCallback)
            mWinCallback();
    });
}

// The closing work hangs on an empty command timed by the transition, while mExitCallback is
// called before this method returns. Leaving with neither a win nor a skip closes the screen and
// pushes nothing.
void TLabirynth::Leave()
{
    if (mLeaving)
        return;
    mLeaving = true;
    TGameBaseWidget::Leave();
    const float transition = BeginTransition();
    const boost::shared_ptr<TCommand> command = CallLater({}, transition);
    if (command) {
        if (mNextScreen && (mWon || mSkipped)) {
            const std::shared_ptr<Widget> next = mNextScreen;
            TesmiAppBase* app = mApp;
            // The callback holds its own reference to the next screen and a copy of the app
            // pointer, so it does not need this object and mNextScreen can be cleared below.
            command->AddFinishCallback([app, next] {
                if (auto* game = dynamic_cast<GameApp*>(app))
                    game->PushScreenLater(next);
                else if (app)
                    app->PushScreen(next, false);
            });
            mNextScreen.reset();
        }
        // Copied so that the statistics callbacks do not read a member of a screen that is being
        // closed.
        const bool won = mWon;
        command->AddFinishCallback([this] { CloseAfterLeave(); });
        command->AddFinishCallback([won] { StatsLevelEnd(won); });
        command->AddFinishCallback([won] { StatsCompletion(won); });
    }
    if (mExitCallback)
        mExitCallback();
}

bool TLabirynth::ShowHint()
{
    if (mLevel)
        mLevel->ShowHint(SpawnParticle(kHintParticle, 0, 0, false));
    return true;
}

bool TLabirynth::UseHint()
{
    PlaySoundByName(kHintSound, 0, 1.0, false, -1, false);
    return true;
}

void TLabirynth::SpawnParticles(LabParticle& out, int x, int y, const std::string& id)
{
    out = SpawnParticle(id, float(x), float(y), true);
}

void TLabirynth::UpdateElapsed(float seconds)
{
    TakeUseGamesBase::UpdateElapsed(seconds);
    // A pause halts the level but not the base class. The cursor is passed on first, so the level
    // updates with this frame's position.
    if (mLevel && !IsPaused()) {
        TesmiVector2 cursor;
        GetCursorPosition(cursor);
        mLevel->SetCursor(int(cursor.x), int(cursor.y));
        mLevel->UpdateLevel(seconds);
    }
    SetNeedsRedraw();
}

void TLabirynth::Draw(Graphics& g)
{
    if (mScene)
        mScene->Draw(&g);
    DrawParticles(&g);
    DrawOverlays(&g);
}

// Click takes no position, so the cursor is moved to the release point first. The base class gets
// the release even while input is blocked. ShowTutorialHint4 also calls this, lifting the block
// just for that click.
void TLabirynth::MouseUpAt(int x, int y)
{
    if (!mInputBlocked && mLevel) {
        mLevel->SetCursor(x, y);
        mLevel->Click(0);
    }
    TakeUseGamesBase::MouseUpAt(x, y);
}

}  // namespace Tesmi
