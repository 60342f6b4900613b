/*
 * Runs a minigame in which melodies are repeated by striking stalactites, one melody after another
 * until none is left. Attaching leads through StartScreen to SetUpScene, which waits for the
 * resources, loads the scene and then starts either the tutorial or the first playback. The number
 * of melodies left is read from the profile on construction and written back on detaching, and it
 * selects which pieces have already dropped. mClosing and mMelodyPlaying are raised together
 * whenever the screen is going away. Skip and normal leaving both pass through Leave, which acts
 * once and closes the screen after the transition.
 */
#include "minigames/Melody/TH1OrderGame.h"

#include <cstdio>

#include "core/TesmiAppBase.h"
#include "graphics/Graphics.h"
#include "profile/PlayerProfile.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

TH1OrderGame::TH1OrderGame(TesmiAppBase* app) : TakeUseGamesBase(app)
{
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    if (mApp)
        mGroup.Assign(mApp->GetResourceGroup(kResourceGroup));
    mSubGame.mScene->SetOwner(this);
    SetCurrentSubGame(&mSubGame);
    // A profile without the key starts with all melodies to play.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        mMelodiesLeft = ClampMelodiesLeft(profile->GetInt(kProgressKey, kMelodyCount));
}

TH1OrderGame::~TH1OrderGame()
{
    if (mApp)
        mApp->SetCursorImage(kCursorType, nullptr);
}

void TH1OrderGame::OnAttached(WidgetManager* manager)
{
    TakeUseGamesBase::OnAttached(manager);
    RaiseFader();
    StartScreen();
    if (mGroup.Queue())
        StartResourceLoader();
}

void TH1OrderGame::OnDetached(WidgetManager* manager)
{
    TakeUseGamesBase::OnDetached(manager);
    if (mApp)
        mApp->SetCursorType(CURSOR_POINTER);
    // Saved however the screen is left, so an unfinished game resumes at the same melody.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        profile->SetInt(kProgressKey, mMelodiesLeft);
}

void TH1OrderGame::StartScreen()
{
    // The loader thread may still be placing the group's pictures: the set-up
    // waits for it.
    mCommandManager.AddCommand([this] { RunWhenResourcesLoaded([this] { SetUpScene(); }); }, 0, BeginTransition());
}

float TH1OrderGame::SceneFloat(const char* name, float defaultValue) const
{
    // Preset, so the default also comes back when there is no scene.
    float value = defaultValue;
    if (mScene)
        mScene->GetVarFloat(name, value, defaultValue);
    return value;
}

void TH1OrderGame::SetUpScene()
{
    // Clears mScene, so the sub-game has to be made current again before the scene is used.
    mReset();
    mSubGame.Reset();
    mSubGame.mScene->SetOwner(this);
    SetCurrentSubGame(&mSubGame);
    mMelodyPlaying = false;
    mMelodyStarted = false;
    mClosing = false;
    mLeaving = false;
    mMelodyFinished.clear();
    mPlaybackCommand.reset();

    mSubGame.mScene->Clear();
    if (mApp)
        mApp->LoadTextTable(kTextTable, false);
    if (!mSubGame.mScene->Load(kSceneFile)) {
        std::fprintf(stderr, "%s cannot read %s: %s\n", kClassName, kSceneFile,
                     mSubGame.mScene->GetLastError().c_str());
        // The same flags as in Leave, but the screen closes directly: the level statistics start
        // further down, so there is no level to end.
        mClosing = true;
        mMelodyPlaying = true;
        HideFader();
        CloseAfterLeave();
        return;
    }
    SetCurrentSubGame(&mSubGame);

    // The pieces the melodies already completed have dropped.
    char path[64];
    // Pieces go from the highest number down: with one melody completed, just the piece numbered
    // kMelodyCount is hidden.
    for (int piece = kMelodyCount; piece > mMelodiesLeft; --piece) {
        std::snprintf(path, sizeof path, "_root.Stal%dBkg", piece);
        mEnableImageA(path, false);
    }

    for (int k = 0; k < kMelodyCount; ++k) {
        const std::string name = "Sequence" + std::to_string(k + 1);
        // The scene numbers its sequences from 1, the array from 0. A scene without the variable
        // gets the default melody.
        ParseSequence(mScene->GetVarString(name.c_str(), kDefaultMelodySequence), mSequences[static_cast<std::size_t>(k)]);
    }
    // Needs the sequences parsed above. The melody to match and the queue to play start out equal.
    mMelody = mPlaybackQueue = CurrentSequence();
    mInput.clear();

    mOscillationDamping = SceneFloat("OscilationDamping", 0.05f);
    mOscillationScale = SceneFloat("OscilationScale", 5.0f);
    mOscillationSpeed = SceneFloat("OscilationSpeed", 100.0f);

    mScene->ReplaceClipWithContent("_root.Items", mSubGame.mContainer, "Items", false);
    if (mHud)
        mScene->ReplaceClipWithContent("_root.Menu", mHud, "Menu", false);

    for (int k = 1; k <= kStalactiteCount; ++k) {
        const std::string name = "Stal" + std::to_string(k);
        const boost::shared_ptr<ActiveObject> object =
            CreateActiveObjectFromScene("_root", name.c_str(), (name + "Def").c_str());
        // The handler gets the index from 0, so Stal1 reports 0. An object the scene lacks leaves
        // an empty entry.
        if (object)
            object->mClickHandler = nsFunctionInfo::Bind(&TH1OrderGame::OnStalactiteClick, this, nsFunctionInfo::_1, k - 1);
        mStalactites[static_cast<std::size_t>(k - 1)] = object;
    }

    mMacheteCursor = FindResourceImage(kCursorImage);
    if (mApp)
        mApp->SetCursorImage(kCursorType, mMacheteCursor);


    StatsLevelStart();
    CompleteSetUp(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) {
        hud->SetSkipModeAllowed(true);
        hud->ShowMinigameExitButton(true);
        hud->TryLoadQuestionHints(kQuestionHintsFile, false, 0);
    }
    FadeIn();

    // The lookup can only lower the flag, so a later set-up does not bring a finished tutorial
    // back.
    if (mTutorialPending)
        mTutorialPending = !IsGameCompleted(kClassName);
    PlaySoundByName(kStartSound, 0, 1.0, false, -1, false);
    if (mTutorialPending) {
        if (mHud)
            mHud->ChangeMode(2, {});
        AddTimedCommand(nsFunctionInfo::Bind(&TH1OrderGame::TutorialHint1, this), 0, 0.1f);
    } else {
        // The skip countdown is handed to the HUD as a callback of the mode change; the tutorial
        // branch passes none.
        if (mHud)
            mHud->ChangeMode(2, nsFunctionInfo::Bind(&TH1OrderGame::ResetSkipTimer, this));
        StartMelody(false);
        mMelodyStarted = true;
    }
}

void TH1OrderGame::ResetSkipTimer()
{
    if (mHud)
        mHud->StartCountdown(kSkipTime, {});
}

void TH1OrderGame::mReset()
{
    TakeUseGamesBase::mReset();
    mScene = nullptr;
}

void TH1OrderGame::Update()
{
    TakeUseGamesBase::Update();
    SetNeedsRedraw();
    if (!mMacheteCursor || !mApp)
        return;
    // Another instance's destructor clears this cursor image, so it is put back whenever it is
    // found missing.
    if (!mApp->GetCursorImage(kCursorType))
        mApp->SetCursorImage(kCursorType, mMacheteCursor);
    // The HUD keeps no notebook notice up yet, so only its menu and trophy
    // pop-up cover the machete.
    const bool covered = mHud && (mHud->IsMenuOpen() || mHud->IsTrophyPopupShown());
    mApp->SetCursorType(!covered && mApp->GetCustomCursors() ? static_cast<CursorType>(kCursorType) : CURSOR_POINTER);
}

void TH1OrderGame::UpdateElapsed(float seconds)
{
    TakeUseGamesBase::UpdateElapsed(seconds);
}

void TH1OrderGame::Draw(Graphics& g)
{
    if (mScene)
        mScene->Draw(&g);
    DrawProgress(g);
    DrawParticles(&g);
    DrawOverlays(&g);
}

void TH1OrderGame::DrawProgress(Graphics& g) const
{
    // One square per note of the melody once it has been heard, lit for the
    // notes struck right so far.
    if (!mMelodyStarted || mMelody.empty() || mClosing)
        return;
    const Color saved = g.GetColor();
    const float count = static_cast<float>(mMelody.size());
    // Centres the row on kProgressX without the gap after the last square. With a step of 30 and a
    // size of 20, four notes are 4 * 30 - 10 = 110 wide and start 55 to the left.
    const float left = kProgressX - (count * kProgressStep - (kProgressStep - kProgressSize)) / 2.0f;
    for (std::size_t k = 0; k < mMelody.size(); ++k) {
        const float x = left + static_cast<float>(k) * kProgressStep;
        // The dark square reaches 2 units beyond the lit one on each side and forms its border.
        g.SetColor(Color(32, 40, 56, 255));
        g.FillRect(x - 2, kProgressY - 2, kProgressSize + 4, kProgressSize + 4);
        g.SetColor(k < mInput.size() ? Color(255, 224, 96, 255) : Color(96, 112, 136, 255));
        g.FillRect(x, kProgressY, kProgressSize, kProgressSize);
    }
    // Restored so that the particles and overlays drawn next are not tinted.
    g.SetColor(saved);
}

void TH1OrderGame::ButtonClicked(int id, int button)
{
    // The scene objects' clicks reach them through their own buttons.
    if (id >= 1000 && id <= 1009)
        return;
    TakeUseGamesBase::ButtonClicked(id, button);
}

// Reports each remaining count down to 0, so with two left the callback gets 2, 1 and 0.
// mMelodiesLeft itself is not changed here, so Leave still counts a skip with melodies left as
// unsolved.
void TH1OrderGame::Skip()
{
    if (mProgressCallback)
        for (int left = mMelodiesLeft; left >= 0; --left)
            mProgressCallback(left);
    mMelodyPlaying = true;
    mClosing = true;
    DropPlayback();
    Leave();
}

void TH1OrderGame::Leave()
{
    // Skip and other callers may both arrive here; a second call must not end the statistics or
    // close the screen again.
    if (mLeaving)
        return;
    mLeaving = true;
    // Nothing plays back or completes while the screen goes.
    mClosing = true;
    mMelodyPlaying = true;
    DropPlayback();
    // Taken now and bound into the delayed call, so the result is the one at the moment of
    // leaving, not after the transition.
    const bool solved = mMelodiesLeft <= 0;
    TakeUseGamesBase::Leave();
    CallLater(nsFunctionInfo::Bind(&TH1OrderGame::FinishLeave, this, solved), BeginTransition());
}

void TH1OrderGame::FinishLeave(bool solved)
{
    StatsLevelEnd(solved);
    StatsCompletion(solved);
    CloseAfterLeave();
}

}  // namespace Tesmi
