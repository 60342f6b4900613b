// The rotation game's life: construction, attach and detach, the frame,
// leaving and skipping.
#include "minigames/Rotate/TRotateGame.h"

#include "core/TesmiAppBase.h"
#include "graphics/Graphics.h"
#include "graphics/widgets/ButtonWidget.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"

// Registers the class with Boost serialization under the key given in the header, so that archives
// can handle it through a base pointer. It belongs in a single source file.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TRotateGame)

namespace Tesmi {

// The default constructor comes through here with a null application and an empty path, so the
// steps that need either one are guarded; the scene object is created in both cases.
TRotateGame::TRotateGame(TesmiAppBase* app, const std::string& scenePath) : TakeUseGamesBase(app), mScenePath(scenePath)
{
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    mSubGame.mScene = CreateScene();
    if (app)
        mResourceGroup.Assign(app->GetResourceGroup(kResourceGroup));
    SetCurrentSubGame(&mSubGame);
    if (app && !mScenePath.empty())
        app->LoadTextTable(kTextTable, true);
    mSubGame.mScene->SetOwner(this);
    if (!mScenePath.empty())
        mSubGame.mScene->Load(mScenePath);
    mSingleStage = false;
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        mLevelIndex = profile->GetInt(mScenePath + kClassName, 0);
}

TRotateGame::~TRotateGame()
{
    DropPipeButtons();
    // The scene holds the HUD, which reaches back into this screen: a scene
    // someone else still holds must let it go now.
    if (mSubGame.mScene)
        mSubGame.mScene->Clear();
}

void TRotateGame::OnAttached(WidgetManager* manager)
{
    GamesBase::OnAttached(manager);
    // Both flags last for one attachment: without this, a screen attached again could neither
    // leave nor report its end.
    mLeaving = false;
    mEndReported = false;
    RaiseFader();
    mFirstSetUp = true;
    ResetPuzzle(true);
    if (mResourceGroup.Queue())
        StartResourceLoader();
    PlaySoundByName("SND_COMMON_MG_START", 0, 1.0, false, -1, false);
}

void TRotateGame::OnDetached(WidgetManager* manager)
{
    StopSoundByName("SND_ROT_OIL", false);
    // Written under the same key the constructor reads, so the next game of this scene starts from
    // this level.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        profile->SetInt(mScenePath + kClassName, mLevelIndex);
    DropPipeButtons();
    TakeUseGamesBase::OnDetached(manager);
}

void TRotateGame::Update()
{
    GamesBase::Update();
    SetNeedsRedraw();
}

void TRotateGame::UpdateElapsed(float seconds) { TakeUseGamesBase::UpdateElapsed(seconds); }

void TRotateGame::Draw(Graphics& g)
{
    if (mScene)
        mScene->Draw(&g);
    DrawParticles(&g);
    DrawOverlays(&g);
}

void TRotateGame::StartScreen() { ResetPuzzle(false); }

// Only the first call acts. The end's report and the close wait for the transition, while the exit
// callback runs at once.
void TRotateGame::Leave()
{
    if (mLeaving)
        return;
    mLeaving = true;
    TGameBaseWidget::Leave();
    const float transition = BeginTransition();
    // The command has no action of its own; it is a timer that carries the finish callbacks below.
    const boost::shared_ptr<TCommand> wait = CallLater({}, transition);
    if (wait) {
        if (!IsFinished()) {
            // Taken now, so a change of mAllSolved during the transition does not alter what is
            // reported.
            const bool solved = mAllSolved;
            wait->AddFinishCallback([this, solved] { ReportEnd(solved); });
        }
        wait->AddFinishCallback([this] { CloseAfterLeave(); });
    }
    if (mOnExit)
        mOnExit();
}

// Both OnCloseRequest and the end of a leave may come here; the first one counts and the other
// does nothing.
void TRotateGame::ReportEnd(bool solved)
{
    if (mEndReported)
        return;
    mEndReported = true;
    StatsLevelEnd(solved);
    StatsCompletion(solved);
}

void TRotateGame::OnCloseRequest()
{
    if (mAllSolved && !IsFinished())
        ReportEnd(true);
}

// A leave already under way stops this before ReportWin as well.
void TRotateGame::LeaveAndWin()
{
    if (mLeaving)
        return;
    Leave();
    ReportWin();
}

void TRotateGame::ReportWin()
{
    mPendingWin.MakeOnce([this] {
        if (mOnWin)
            mOnWin();
    });
}

void TRotateGame::Skip()
{
    // Read before OnLevelSolved is called. A level already solved is not solved a second time; the
    // skip then only moves the index to the end.
    const bool solvedBefore = mSolvedHere;
    mLevelIndex = mLevelCount;
    // Off only while the skip solves the level, and on again below.
    mOilAnimation = false;
    if (!solvedBefore) {
        // The solve adds one: the stage-solved callback hears the count + 1.
        OnLevelSolved(false);
    }
    mOilAnimation = true;
    // A skipped game does not count as solved: a leave begun after this reports false, and
    // OnCloseRequest reports nothing.
    mAllSolved = false;
}

TESMI_REGISTER_CALLBACK(TRotateGame, SetUpScene);
TESMI_REGISTER_CALLBACK(TRotateGame, UnlockReset);
TESMI_REGISTER_CALLBACK(TRotateGame, LeaveAndWin);
TESMI_REGISTER_CALLBACK(TRotateGame, ShowTutorialIntro);
TESMI_REGISTER_CALLBACK(TRotateGame, ShowResetTutorial);
TESMI_REGISTER_CALLBACK(TRotateGame, ShowHingeTutorial);
TESMI_REGISTER_CALLBACK(TRotateGame, SetHingeOiled);
TESMI_REGISTER_CALLBACK(TRotateGame, PlayOutOil);

}  // namespace Tesmi
