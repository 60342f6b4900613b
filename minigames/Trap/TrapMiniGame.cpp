/*
 * Runs the trap minigame's screen: it loads a stage, turns keys and arrow buttons into board
 * moves, and carries the player through the stages to the win or a skip. StartScreen and mReset
 * both clear the old stage and schedule SetUpScene, which waits for the pictures, rebuilds the
 * scene and calls LoadStage. A won stage is stored by KeepStageWon, and AdvanceStage then either
 * starts the next one or reports the win and leaves. mStagesLeft, read from each stage file,
 * decides between the two and counts the current stage. Delayed calls may arrive late, so mEnded
 * is tested before they touch the stage.
 */
#include "minigames/Trap/TrapMiniGame.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/TesmiAppBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/Trap/TrapLevelFile.h"
#include "platform/WinKeys.h"
#include "profile/PlayerProfile.h"
#include "resources/PakFileApi.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"
#include "scenegraph/TTransformTree.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

constexpr float kCountdownSeconds = 6.0f;
constexpr float kStageCompleteSeconds = 5.5f;
// While the group's pictures are still loading the set-up waits this long.
constexpr float kGroupWaitSeconds = 0.05f;

}  // namespace

TrapMiniGame::TrapMiniGame(TesmiAppBase* app, const std::string& level)
    : GamesBase(app), mLevel(level), mScreenScene(CreateScene()) {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    if (mApp) {
        mGroup.Assign(mApp->GetResourceGroup(kClassName));
        mApp->LoadTextTable(kTextTable, false);
    }
    mScreenScene->SetOwner(this);
    mBoard.SetView(this);
    // The stage is kept under the level name followed by the class name, so each level has its own
    // entry; a profile without one starts at stage 1.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        mStage = profile->GetInt(mLevel + kClassName, 1);
    // A stored stage below 1 counts as 1.
    if (mStage < 1) mStage = 1;
    mReachedStage = mStage;
}

TrapMiniGame::~TrapMiniGame() {
    // The board loses its view first, so that it cannot call back into a screen being taken apart.
    mBoard.SetView(nullptr);
    DropArrowButtons();
    DropOwnedWidget(mLever.get());
    if (mScreenScene) mScreenScene->Clear();
}

std::string TrapMiniGame::StageFileName() const {
    return "properties\\MinigameInstances\\Trap\\TrapMinigameLevel_" + mLevel + "_Stage_" + std::to_string(mStage) +
           ".xml";
}

bool TrapMiniGame::StageFileExists() const {
    // Opening the file is the test itself; the handle is closed at once and nothing is read.
    PFILE* file = p_fopen(StageFileName().c_str(), "rb");
    if (!file) return false;
    p_fclose(file);
    return true;
}

bool TrapMiniGame::ReadLevelFile(const std::string& fileName) { return ReadTrapLevelFile(fileName, mBoard, mStagesLeft); }

void TrapMiniGame::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    // Makes the next SetUpScene bring in the HUD with a mode change. Resets within the same visit
    // find the flag cleared and set the mode directly.
    mFirstStart = true;
    StartScreen();
    if (mGroup.Queue()) StartResourceLoader();
}

void TrapMiniGame::OnDetached(WidgetManager* manager) {
    // A level already won is stored as 1, so it starts over next time. Otherwise the larger number
    // counts: leaving after stage 2 is won but before the next one loads has mStage 2 and
    // mReachedStage 3, and stores 3.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        profile->SetInt(mLevel + kClassName, mWinKept ? 1 : std::max(mStage, mReachedStage));
    GamesBase::OnDetached(manager);
}

void TrapMiniGame::Update() {
    GamesBase::Update();
    // Runs after the base update, so a move that ended during it lets the waiting step start in
    // the same frame.
    TakePendingStep();
    RefreshFireLines();
    SetNeedsRedraw();
}

void TrapMiniGame::PressStep(int direction) {
    // A step pressed while the last one still runs waits for it: the latest
    // such press is taken as soon as the board is still.
    if (mBoard.busy || mBoard.trembling) {
        mPendingStep = direction;
        return;
    }
    // -1 means that no press waits. A step taken directly also drops an older waiting one, which
    // would otherwise be played after it.
    mPendingStep = -1;
    mBoard.Move(direction);
}

void TrapMiniGame::TakePendingStep() {
    if (mPendingStep < 0 || mBoard.busy || mBoard.trembling) return;
    const int direction = mPendingStep;
    // Cleared before the test below, so a press that can no longer be used, because the game
    // ended, the stage is won or the arrows are gone, is dropped and not tried again each frame.
    mPendingStep = -1;
    if (!mEnded && !mBoard.won && !mArrowButtons.empty()) mBoard.Move(direction);
}

void TrapMiniGame::UpdateElapsed(float seconds) { GamesBase::UpdateElapsed(seconds); }

void TrapMiniGame::Draw(Graphics& g) {
    if (!mScreenScene) return;
    // The scene goes first and the particles and overlays over it; what the base class draws comes
    // on top.
    mScreenScene->Draw(&g);
    DrawParticles(&g);
    DrawOverlays(&g);
    GamesBase::Draw(g);
}

void TrapMiniGame::StartScreen() {
    mPendingStep = -1;
    // ReadHint appends to the solution, so a stage loaded again without this would hold its moves
    // twice.
    mBoard.Solution().clear();
    mBoard.Emitters().clear();
    mHeroineTree.reset();
    DropArrowButtons();
    mFireParticles.clear();
    GamesBase::mReset();
    mBobStarted = false;
    // The set-up runs after the delay BeginTransition returns. Until then there are no arrow
    // buttons, and KeyDown ignores keys.
    CallLater([this] { SetUpScene(); }, BeginTransition());
}

void TrapMiniGame::SetUpScene() {
    // This is a delayed call, so the player may have left or skipped since it was scheduled.
    if (mEnded) return;
    // The board's pictures come with the group: the set-up waits for it.
    if (mGroup.Get() && !mGroup.Get()->IsLoaded()) {
        // The method schedules itself again until the group reports that it is loaded, and touches
        // nothing of the scene before that.
        CallLater([this] { SetUpScene(); }, kGroupWaitSeconds);
        return;
    }
    if (mScreenScene) {
        mScreenScene->Clear();
        mScreenScene->Load(kSceneFile);
        mScene = mScreenScene.get();
        // Loading brings back the scene's own menu clip, so the HUD has to be put in its place
        // after each load.
        if (mHud) mScreenScene->ReplaceClipWithContent("_root.Menu.Menu", mHud, "Menu", true);
    }
    LoadStage();
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    if (mHud) {
        if (mFirstStart) {
            mHud->SetMode(0);
            mHud->ChangeMode(2, [this] { OnHudModeReady(); });
            mFirstStart = false;
        } else {
            mHud->SetMode(2);
            if (hud) hud->RefreshMinigameEndButton();
        }
    }
    CompleteSetUp(false);
    FadeIn();
    if (hud) {
        hud->ShowMinigameExitButton(true);
        // The second question page is tried only if the first one could be loaded.
        if (hud->TryLoadQuestionHints(kQuestionPage1, false, 0)) hud->TryLoadQuestionHints(kQuestionPage2, true, 1);
    }
    TutorialStep(0);
}

void TrapMiniGame::OnHudModeReady() {
    if (!IsTutorialRun() && mHud) mHud->StartCountdown(kCountdownSeconds, {});
}

void TrapMiniGame::LoadStage() {
    if (!mScreenScene || !mScreenScene->IsLoaded()) return;
    mScreenScene->ReplaceClipWithContent("_root.tremble.Character", mHeroineTree, "Character", true);
    mHeroineTree = boost::make_shared<TTransformTree>();
    // With size 0 first, a stage file refused before its size is accepted leaves an empty board,
    // not the previous stage's.
    mBoard.SetBoardSize(0);
    // A stored stage whose file is not there (the level has fewer stages now)
    // starts the level again.
    if (mStage > 1 && !StageFileExists()) {
        WriteLogLine(kLogWarning, ("TrapMiniGame: no file " + StageFileName() + ", the level starts again").c_str());
        mStage = 1;
        // Reset along with mStage, as OnDetached stores the larger of the two: with a missing
        // stage 4 it would otherwise save 4 again.
        mReachedStage = 1;
    }
    ReadLevelFile(StageFileName());
    StatsLevelStart();
    SetUpStageLightnings();
    SetUpLever();
    BuildBoard();
    mBoard.InitFireLines();
    // An earlier stage may have been dropped in mid-move. Were busy left set, PressStep would hold
    // back each press instead of moving.
    mBoard.busy = false;
    mBoard.trembling = false;
    mBoard.solvable = true;
    PlaySound(mStage == 1 ? "SND_COMMON_MG_START" : "SOUND_MINIGAME_TRAP_NEW_STAGE", 0);
}

void TrapMiniGame::DropOwnedWidget(Widget* widget) {
    if (!widget) return;
    // Callers pass a raw pointer but still hold their shared pointer, so the widget lives through
    // both calls and is released by the reset or clear that follows.
    ForgetOwnedWidget(widget);
    widget->RemoveFromParent();
}

void TrapMiniGame::DropArrowButtons() {
    for (const std::shared_ptr<ButtonWidget>& button : mArrowButtons) DropOwnedWidget(button.get());
    mArrowButtons.clear();
}

void TrapMiniGame::SetUpLever() {
    DropOwnedWidget(mLever.get());
    mLever.reset();
    sSceneButtonDesc defaults;
    // A scene without a lever clip is allowed: mLever stays null, and the stage then has no lever
    // button.
    if (!mScreenScene->FindClip("_root.tremble.Lever")) return;
    sSceneButtonDesc desc;
    mScreenScene->GetButtonDesc("LeverBtnDef", desc, defaults);
    desc.ID = kLeverId;
    mLever = CreateSceneButton("tremble.Lever", desc);
    if (!mLever) return;
    mLever->SetVisible(false);
    // The button stays invisible over the lever clip, so it has to accept clicks while hidden.
    mLever->SetHitWhenHidden(true);
    mLever->SetUseHitMap(false);
}

void TrapMiniGame::KeyDown(int key) {
    // Without arrow buttons there is no stage to play, as during a transition, so the key is
    // dropped before the base class sees it.
    if (mArrowButtons.empty()) return;
    GamesBase::KeyDown(key);
    if (IsTutorialRun()) return;
    switch (key) {
        case VK_LEFT: PressStep(kTrapLeft); break;
        case VK_UP: PressStep(kTrapUp); break;
        case VK_RIGHT: PressStep(kTrapRight); break;
        case VK_DOWN: PressStep(kTrapDown); break;
        default: break;
    }
}

void TrapMiniGame::OnButtonDownId(int id) {
    if (id >= kFirstArrowId && id < kFirstArrowId + 4) {
        static const int kDirections[] = {kTrapUp, kTrapDown, kTrapLeft, kTrapRight};
        // The table follows the order of the button ids: kFirstArrowId + 2 is the third entry,
        // kTrapLeft.
        PressStep(kDirections[id - kFirstArrowId]);
        return;
    }
    // Unlike an arrow, a lever press during a move is ignored and does not wait.
    if (mBoard.busy || mBoard.trembling) return;
    if (id == kLeverId) {
        // mStage is unchanged, so this loads the same stage afresh. The reset costs the stage its
        // mark in mStagePlayedCleanly but leaves mPlayedWithoutSkip alone.
        StartScreen();
        PlaySound("SOUND_MINIGAME_TRAP_RESET", 0);
        mStagePlayedCleanly = false;
    }
}

void TrapMiniGame::AdvanceStage(bool playedFully) {
    // A game that has ended takes no further stage steps.
    if (mEnded) return;
    mStagePlayedCleanly = mStagePlayedCleanly && playedFully;
    mPlayedWithoutSkip = mPlayedWithoutSkip && playedFully;
    // The count includes the stage just played: with 3 left two more follow, with 1 left this was
    // the last.
    if (mStagesLeft > 1) {
        StatsLevelEnd(mStagePlayedCleanly);
        ++mStage;
        mReset();
        // The flag belongs to one stage, so it is set again once StatsLevelEnd has had the old
        // value. mPlayedWithoutSkip covers the whole game and is not restored.
        mStagePlayedCleanly = true;
        return;
    }
    mStage = 1;
    mEnded = true;
    // Makes OnDetached store stage 1 and not the highest stage reached.
    mWinKept = true;
    ReportWin();
    PlaySound("SND_COMMON_MG_FINISH", 0);
    Leave();
}

void TrapMiniGame::KeepStageWon() {
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    if (mStagesLeft > 1) {
        // Winning stage 2 with more to come stores 3 at once, so the progress is kept even if the
        // player leaves before AdvanceStage runs.
        mReachedStage = std::max(mReachedStage, mStage + 1);
        if (profile) profile->SetInt(mLevel + kClassName, mReachedStage);
        return;
    }
    mWinKept = true;
    if (profile) profile->SetInt(mLevel + kClassName, 1);
    // The win is set aside and not reported here; a win already waiting is left as it is.
    if (!mPendingWin.IsWaiting()) mPendingWin.Set([this] { ReportWin(); });
}

void TrapMiniGame::ReportWin() {
    // AdvanceStage and the win set by KeepStageWon both lead here, so the callback goes through
    // MakeOnce.
    mPendingWin.MakeOnce([this] {
        if (mOnWin) mOnWin();
    });
}

void TrapMiniGame::mReset() {
    mPendingStep = -1;
    mBoard.Solution().clear();
    mHeroineTree.reset();
    DropArrowButtons();
    if (mScreenScene && mScreenScene->IsLoaded()) {
        // Puts an effect on each cell of the old board that holds a piece other than the
        // character. This relies on the board still having its size, which LoadStage later sets to
        // 0.
        for (int x = 0; x < mBoard.Size(); ++x)
            for (int y = 0; y < mBoard.Size(); ++y) {
                const int kind = mBoard.Cell(x, y).kind;
                if (kind == kTrapEmpty || kind == kTrapCharacter) continue;
                if (const SystemPtr system = MakeParticleSystem("PARTICLE_TRAP_NEW_LEVEL", 0, 0)) {
                    const boost::shared_ptr<Clip> clip = MakeClip("", mScreenScene);
                    clip->SetContent(boost::make_shared<TParticleControler>(system, false));
                    const TesmiVector2 at = CellToPosition(x, y);
                    clip->SetTranslation(at.x, at.y);
                    mScreenScene->AddChildClip("_root.tremble.BoardEffects", clip);
                }
            }
        ShakeClip("_root.tremble", 20, 160, 0);
    }
    PlaySound("SOUND_MINIGAME_TRAP_BRIDGE_CRUSH", 0);
    SpawnParticleLater("PARTICLE_TRAP_NEW_BOARD", GetGameWidth() / 2.0f, GetGameHeight() / 2.0f, 1.0f, true);
    mBoard.Emitters().clear();
    mFireParticles.clear();
    // The delay leaves time for the shaking and the effects, because SetUpScene clears the scene
    // that holds them.
    CallLater([this] { SetUpScene(); }, 1.5f);
    mFacing = 0;
}

void TrapMiniGame::Skip() {
    OnTutorialOk();
    OnPointedWidgetClicked(nullptr);
    if (mHud) mHud->Lock();
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) {
        // Hiding the end button may change its shown state, so the state is read before and
        // written back after.
        const bool shown = hud->IsEndButtonShown();
        hud->HideMinigameEndButton();
        hud->SetEndButtonShown(shown);
    }
    // With 0 stages left AdvanceStage takes its final branch from whatever stage is on, so a skip
    // ends the whole level and not just one stage.
    mStagesLeft = 0;
    AdvanceStage(false);
}

void TrapMiniGame::Leave() {
    mEnded = true;
    GamesBase::Leave();
    // The three values are copied now, since the command runs after the transition and should
    // report the state at the moment of leaving.
    const bool last = mStagesLeft <= 1;
    const bool clean = mStagePlayedCleanly;
    const bool withoutSkip = mPlayedWithoutSkip;
    const boost::shared_ptr<TCommand> leave = CallLater(
        [this, last, clean, withoutSkip] {
            CloseAfterLeave();
            if (last) {
                StatsLevelEnd(clean);
                StatsCompletion(withoutSkip);
            } else {
                StatsLevelEnd(false);
            }
        },
        BeginTransition());
    // Called at once, without waiting for the transition or the closing above.
    if (mOnExit) mOnExit();
}

void TrapMiniGame::PlaySound(const char* id, float delay) {
    if (delay > 0)
        PlaySoundByNameLater(delay, id, 0, 1.0, false, -1, false);
    else
        PlaySoundByName(id, 0, 1.0, false, -1, false);
}

std::string TrapMiniGame::SceneText(const char* variable) const {
    // Gives an empty text while the scene is missing or not loaded, so callers need no check of
    // their own.
    return mScreenScene && mScreenScene->IsLoaded() ? mScreenScene->GetVarString(variable, "") : std::string();
}

}  // namespace Tesmi
