// The sliding-block minigame's screen: construction, set-up, the stages of a
// set, reset, the end of the set and the stage kept in the profile.
#include "minigames/Sliders/SlidersMinigame.h"

#include <algorithm>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include "core/DebugLog.h"
#include "core/LookupLog.h"
#include "core/TesmiAppBase.h"
#include "game/Inventory.h"
#include "graphics/Graphics.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "graphics/widgets/WidgetManager.h"
#include "scenegraph/TImageExRenderable.h"
#include "platform/CRuntime.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

// Runs a set of sliding-block stages, from the one kept in the profile to the win. SetUpScene
// loads the scene, takes the board's sizes from it and calls LoadStage, which reads the level for
// mStage and hooks OnStageSolved to its board. A solved stage is handled in two steps:
// KeepStageSolved records it when the key block starts to leave, and OnStageSolved moves on once
// the slide is over. EndGame reports the win, and Leave closes the screen after a transition. The
// board calls back into this object and its scene, so it has to be dropped before them.
float SlidersMinigame::sBoardCellSize = 64;
// Seven cells of 64, so a board of 7 is drawn at scale 1. These defaults hold until
// ReadSceneValues replaces them for all boards.
float SlidersMinigame::sBoardSize = 448;
// In cells per second, not pixels.
float SlidersMinigame::sSlidingSpeed = 8;
int SlidersMinigame::sTileKinds = 1;

namespace {

const char* const kRoot2 = "_root.root2";
const char* const kBoardPath = "_root.root2.Board";
const char* const kBoardTempPath = "_root.root2.BoardTemp";
const char* const kBackgroundPath = "_root.root2.BoardBackground";
const char* const kBackgroundTempPath = "_root.root2.BoardBackgroundTemp";
const char* const kCounterPath = "_root.root2.StageCounter";
const char* const kBoardClipName = "SlidersBoardTransform";

// The scene value converted as a whole; a missing or malformed one raises.
template <class T>
T SceneValue(const Scene& scene, const char* name)
{
    std::string text;
    if (!scene.GetVariable(name, text, ""))
        throw boost::bad_lexical_cast();
    return boost::lexical_cast<T>(text);
}

// Moves every child of one clip under another.
void MoveChildren(Scene& scene, const char* from, const char* to)
{
    const boost::shared_ptr<Clip> source = scene.FindClip(from);
    const boost::shared_ptr<Clip> target = scene.FindClip(to);
    if (!source || !target)
        return;
    // The loop ends only because each round takes the first child out of the source. A child the
    // target refuses is therefore removed, or the loop would never finish.
    while (source->GetChildCount() > 0)
        if (!target->AdoptChildAnyName(source->GetChild(0)))
            source->RemoveChild(source->GetChild(0));
    source->Clear();
}

}  // namespace

float SlidersMinigame::BoardScale(int dimension)
{
    // Stretches the cells so that any dimension fills the same square: 448 / 5 / 64 = 1.4 for 5
    // cells, 1 for 7. A size of 0 or less gives 1 instead of a division by zero.
    return dimension > 0 && sBoardCellSize > 0 ? sBoardSize / static_cast<float>(dimension) / sBoardCellSize : 1.0f;
}

SlidersMinigame::SlidersMinigame(TesmiAppBase* app, const std::string& setName)
    : TakeUseGamesBase(app), mSetName(setName)
{
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    SetCurrentSubGame(&mSubGame);
    if (gResourceManager != nullptr)
        SetButtonFont(gResourceManager->FindFont("FONT_DEFAULT"));
    mSubGame.mScene->SetOwner(this);
    mStage = 1;
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) {
        mStage = profile->GetInt(GetStageKey(), 1);
        // A damaged profile cannot send the set past its stages.
        if (mStage < 1 || mStage > kStageCount)
            mStage = 1;
    }
    // Runs ahead of mStage while a solved stage is still playing its end; at the start both are
    // equal.
    mReachedStage = mStage;
    mNoTutorial = mSetName == kNoTutorialSet;
}

// The board goes first, while the scene and the widget list its destructor asks for still exist.
SlidersMinigame::~SlidersMinigame()
{
    mBoard.reset();
}

// The set's name is part of the key, so each set keeps its own stage.
std::string SlidersMinigame::GetStageKey() const
{
    return std::string(GetClassName()) + mSetName + "_LAST_STAGE";
}

Scene* SlidersMinigame::GetScene() const
{
    return mSubGame.mScene.get();
}

void SlidersMinigame::OnAttached(WidgetManager* manager)
{
    GamesBase::OnAttached(manager);
    StartScreen();
    if (mApp)
        mGroup.Assign(mApp->GetResourceGroup(kResourceGroup));
    if (mGroup.Queue())
        StartResourceLoader();
}

void SlidersMinigame::OnDetached(WidgetManager* manager)
{
    TakeUseGamesBase::OnDetached(manager);
    // The larger of the two is saved, as mStage still names the solved stage if the screen goes
    // while the key block slides out.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        profile->SetInt(GetStageKey(), std::max(mStage, mReachedStage));
}

void SlidersMinigame::StartScreen()
{
    // Lets Leave work again; it ignores calls while this is set. The scene is set up only after
    // the transition's time has passed.
    mLeaving = false;
    CallLater([this] { SetUpScene(); }, BeginTransition());
}

// The board must go before the subgame is reset, because its destructor hides the hint's arrows in
// that scene and takes its buttons out of their container.
void SlidersMinigame::mReset()
{
    SetCurrentSubGame(&mSubGame);
    mSubGame.mObjects.clear();
    mResetButton.reset();
    mBoard.reset();
    TakeUseGamesBase::mReset();
    mSubGame.Reset();
}

// Only starts the leaving, so a caller has to return right after it.
void SlidersMinigame::AbandonSetUp(const std::string& reason)
{
    WriteLogLine(kLogError, ("SlidersMinigame: " + reason).c_str());
    Leave();
}

void SlidersMinigame::ReadSceneValues()
{
    const Scene& scene = *mSubGame.mScene;
    // Everything is read into locals and stored after the check, so a value that raises leaves the
    // old ones whole. The tests are written as !(x > 0) because that also rejects a NaN.
    const float cellSize = SceneValue<float>(scene, "BoardCellSize");
    const float boardSize = SceneValue<float>(scene, "BoardSize");
    const float speed = SceneValue<float>(scene, "SlidingSpeed");
    const float fadingTime = SceneValue<float>(scene, "StageCountersFadingTime");
    const int tiles = SceneValue<int>(scene, "NoOfDifferentTiles");
    // Sizes, the speed and the tile count divide: none may be 0 or less.
    if (!(cellSize > 0) || !(boardSize > 0) || !(speed > 0) || tiles < 1)
        throw boost::bad_lexical_cast();
    sBoardCellSize = cellSize;
    sBoardSize = boardSize;
    sSlidingSpeed = speed;
    mCounterFadingTime = fadingTime;
    sTileKinds = tiles;
}

// The order matters: the scene has to be loaded before its clips are replaced and its values read,
// and the values before LoadStage, which sizes the board by them. A failure on the way leaves the
// screen through AbandonSetUp.
void SlidersMinigame::SetUpScene()
{
    mReset();
    mSuccess = false;
    if (mApp && !mApp->LoadTextTable(kTextTable, true)) {
        AbandonSetUp(std::string("cannot read ") + kTextTable);
        return;
    }
    mSubGame.mScene->SetOwner(this);
    if (!mSubGame.mScene->Load(kSceneFile)) {
        AbandonSetUp(std::string("cannot read ") + kSceneFile + ": " + mSubGame.mScene->GetLastError());
        return;
    }
    SetCurrentSubGame(&mSubGame);
    Scene& scene = *mSubGame.mScene;
    if (mHud)
        scene.ReplaceClipWithContent("_root.Menu", mHud, "Menu", true);
    scene.ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
    scene.ReplaceClipWithContent("_root.Items", mSubGame.mContainer, "Items", true);
    try {
        ReadSceneValues();
    } catch (const std::exception& e) {
        AbandonSetUp(std::string("a board value of ") + kSceneFile + " is missing or wrong: " + e.what());
        return;
    }
    mResetButton = CreateActiveObjectFromScene(kRoot2, "ResetButton", "ResetDef");
    if (mResetButton) {
        mResetButton->mClickHandler = [this](ActiveObject& button) { mOnResetClick(button); };
        // Stays off until RaiseBoardAndEnableReset, so the stage cannot be reset before it is in
        // place.
        mResetButton->mSetActive(false);
    }
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    if (hud) {
        hud->SetSkipModeAllowed(true);
        hud->ShowMinigameExitButton(true);
        hud->TryLoadQuestionHints(kQuestionHints, false, 0);
    }
    LoadStage(0);
    ShowSolvedStageCounters();
    if (mHud) {
        mHud->SetMode(0);
        mHud->ChangeMode(2, [this] { ArmSkipOffer(); });
        // The end button shows its finish text.
        mHud->ShowSkipText(false);
    }
    CompleteSetUp(false);
    if (!mNoTutorial)
        TutorialStep(0);
    PlaySoundByName("SND_COMMON_MG_START", 0, 1.0, false, -1, false);
    FadeIn();
}

// Loads the stage in mStage, for the first start, after a reset or for the next stage. The old
// pieces are parked in the Temp clips and cleared after the delay; the new ones go to the back
// meanwhile and are raised at the same time.
void SlidersMinigame::LoadStage(float delay)
{
    MoveBoardToTemp();
    CallLater([this] { ClearTempBoard(); }, delay);
    mLevelPath = std::string(kLevelPrefix) + mSetName + "_" + std::to_string(mStage) + ".xml";
    if (!ReadLevelFile(mLevelPath, *this)) {
        WriteLogLine(kLogError, ("SlidersMinigame: the level " + mLevelPath + " cannot be played").c_str());
        return;
    }
    // mBoard is used without a test, so a level that was read successfully must have created it
    // through CreateBoard.
    mBoard->SetSolvedCallback([this] { OnStageSolved(); });
    mBoard->ShowMovableArrows();
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->AttachButtons();
    SpawnParticle("PARTICLE_SLIDERS_CREATE_BOARD", 512, 334, true);
    SendBoardToBack();
    CallLater([this] { RaiseBoardAndEnableReset(); }, delay);
    StatsLevelStart();
}

void SlidersMinigame::MoveBoardToTemp()
{
    Scene& scene = *mSubGame.mScene;
    // Before the first stage there is no board to move.
    const bool hasBoard = [&] {
        const LookupLog::Optional optional;
        return scene.FindClip(std::string(kBoardPath) + "." + kBoardClipName) != nullptr;
    }();
    // Depends on the name CreateBoard gives the board's clip; under another name the old board
    // would stay where it is.
    if (hasBoard)
        MoveChildren(scene, kBoardPath, kBoardTempPath);
    MoveChildren(scene, kBackgroundPath, kBackgroundTempPath);
}

void SlidersMinigame::ClearTempBoard()
{
    for (const char* path : {kBoardTempPath, kBackgroundTempPath})
        if (const boost::shared_ptr<Clip> clip = mSubGame.mScene->FindClip(path))
            clip->Clear();
}

void SlidersMinigame::SendBoardToBack()
{
    const boost::shared_ptr<Clip> parent = mSubGame.mScene->FindClip(kRoot2);
    if (!parent)
        return;
    // Each clip goes to the very back, so the one sent last ends lowest. The board has to come
    // first to lie over its background.
    for (const char* path : {kBoardPath, kBackgroundPath})
        if (const boost::shared_ptr<Clip> clip = mSubGame.mScene->FindClip(path))
            parent->SendChildToBack(clip);
}

// Undoes SendBoardToBack by placing the new board and background just above their parked
// counterparts.
void SlidersMinigame::RaiseBoardAndEnableReset()
{
    Scene& scene = *mSubGame.mScene;
    if (const boost::shared_ptr<Clip> parent = scene.FindClip(kRoot2)) {
        const std::pair<const char*, const char*> pairs[] = {{kBoardPath, kBoardTempPath},
                                                             {kBackgroundPath, kBackgroundTempPath}};
        for (const auto& [clipPath, referencePath] : pairs) {
            const boost::shared_ptr<Clip> clip = scene.FindClip(clipPath);
            const boost::shared_ptr<Clip> reference = scene.FindClip(referencePath);
            if (clip && reference)
                parent->PlaceChildAbove(clip, reference);
        }
    }
    SetResetActive(true);
}

void SlidersMinigame::SetResetActive(bool active)
{
    if (mResetButton)
        mResetButton->mSetActive(active);
}

void SlidersMinigame::BuildBoardBackground(int dimension, int exitColumn)
{
    Scene& scene = *mSubGame.mScene;
    mBackgroundClip = scene.FindClip(kBackgroundPath);
    if (!mBackgroundClip || dimension < 1)
        return;
    mBackgroundClip->Clear();
    const boost::weak_ptr<Scene> owner = scene.GetSharedPtr();
    const boost::shared_ptr<Clip> holder = mBackgroundClip->AddChild(MakeClip("", owner));
    const float half = sBoardSize / (2.0f * static_cast<float>(dimension));
    holder->Translate(-half, -half);
    const float scale = BoardScale(dimension);
    const float step = scale * sBoardCellSize;
    for (int column = 1; column <= dimension; ++column) {
        for (int row = 1; row <= dimension; ++row) {
            // Gives 1 up to the number of tile kinds; with one kind it is always 1. The lower
            // bound of 1 prevents a remainder by zero.
            const int tile = Platform::CrtRand() % std::max(sTileKinds, 1) + 1;
            const boost::shared_ptr<Clip> clip = holder->AddChild(MakeClip("", owner));
            clip->SetContent(boost::make_shared<TImageExRenderable>("IMAGE_MINIGAME_SLIDERS_TILE_" + std::to_string(tile)));
            clip->SetScaleUniform(scale);
            clip->SetTranslation(step * static_cast<float>(column), step * static_cast<float>(row));
        }
    }
    // The cubby under the exit column, right below the board.
    const bool ownPicture = dimension >= 5 && dimension <= 7;
    // Boards of 5 to 7 have a lock picture of their own, drawn at its own size. Other dimensions
    // borrow the one for 5 and scale it like the tiles.
    const auto lock = boost::make_shared<TImageExRenderable>("IMAGE_MINIGAME_SLIDERS_KEY_LOCK_" +
                                                             std::to_string(ownPicture ? dimension : 5));
    const boost::shared_ptr<Clip> lockClip = holder->AddChild(MakeClip("", owner));
    lockClip->SetContent(lock);
    mCubbyClip = lockClip;
    const float lockScale = ownPicture ? 1.0f : scale;
    lockClip->SetScaleUniform(lockScale);
    const float height = lock->GetImage() != nullptr ? static_cast<float>(lock->GetCellHeight()) * lockScale : 0.0f;
    // The step's half cancels the holder's shift, so the picture's top edge touches the board's
    // lower edge. On a board of 7 with a picture 64 high, its middle lies at 448 + 32 = 480.
    lockClip->SetTranslation(step * static_cast<float>(exitColumn), sBoardSize + step / 2.0f + height / 2.0f);
}

void SlidersMinigame::CreateBoard(int dimension, int exitColumn)
{
    // Dropped before the new board is built: otherwise both would exist at once, with arrow
    // buttons of the same ids. The new one is made by make_shared because MoveBlock needs
    // weak_from_this.
    mBoard.reset();
    mBoard = std::make_shared<SlidersGame>(*this, mManager, dimension);
    if (const boost::shared_ptr<Clip> parent = mSubGame.mScene->FindClip(kBoardPath)) {
        const boost::shared_ptr<Clip> clip = parent->AddChild(mBoard->GetBoardClip());
        clip->SetName(kBoardClipName);
        clip->ScaleByUniform(BoardScale(dimension));
        // The board continues with the clip that AddChild returned, so blocks added later land in
        // the scene.
        mBoard->SetBoardClip(clip);
    }
    // The exit lies one row below the last: row 8 on a board of 7.
    mBoard->SetExit(dimension + 1, exitColumn);
}

// Runs when the key block's slide is over; the stage was already recorded at its start. The
// counter's path is built before mStage changes, so key and glow go to the counter of the stage
// just solved.
void SlidersMinigame::OnStageSolved()
{
    const float fading = mCounterFadingTime;
    const std::string counter = std::string(kCounterPath) + std::to_string(mStage);
    // Lights the counter one second before the fading ends, or at once if the fading is shorter
    // than that.
    EnableImageALater(counter + ".im", std::max(fading - 1.0f, 0.0f), true);
    TesmiVector2 at(0, 0);
    if (const boost::shared_ptr<Clip> clip = mSubGame.mScene->FindClip(counter))
        at = clip->GetTranslationAbsolute();
    SpawnParticleLater("PARTICLE_SLIDERS_KEY_GLOW_1", at.x, at.y, fading - 1.0f, true);
    if (mBoard)
        mBoard->FlyKeyTo(at.x, at.y);
    if (mStage >= kStageCount) {
        mCompleted = true;
        mPendingWin.Set([this] { ReportWin(); });
        CallLater([this] { EndGame(true); }, fading);
    } else {
        // Catches up with mReachedStage, which KeepStageSolved has already raised.
        ++mStage;
        CallLater([this] { LoadNextStage(); }, fading);
        PlaySoundByNameLater(fading, "SOUND_SLIDERS_RESET", 0, 1.0, false, -1, false);
        StatsLevelEnd(true);
    }
    SetResetActive(false);
}

// Called when the key block starts to leave, so closing the screen during the slide loses nothing.
// Solving stage 2 stores 3 while mStage is still 2. The last stage has no successor to store; its
// win is made pending instead.
void SlidersMinigame::KeepStageSolved()
{
    if (mStage >= kStageCount) {
        if (!mPendingWin.IsWaiting())
            mPendingWin.Set([this] { ReportWin(); });
        return;
    }
    mReachedStage = std::max(mReachedStage, mStage + 1);
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        profile->SetInt(GetStageKey(), mReachedStage);
}

void SlidersMinigame::ShowSolvedStageCounters()
{
    // Stages below the current one count as solved: at stage 3, counters 1 and 2 are lit.
    for (int n = 1; n < mStage; ++n)
        mEnableImageA(std::string(kCounterPath) + std::to_string(n) + ".im", true);
}

// Reached from the pending win and from EndGame, so the call goes through MakeOnce to keep mOnWin
// from being called for both.
void SlidersMinigame::ReportWin()
{
    mPendingWin.MakeOnce([this] {
        if (mOnWin)
            mOnWin();
    });
}

// Serves the win and the skip alike, and mOnWin is called for both; they differ in the success
// flag. The flag must be set before Leave, whose callback passes it to the statistics.
void SlidersMinigame::EndGame(bool success)
{
    ReportWin();
    mSuccess = success;
    PlaySoundByName("SND_COMMON_MG_FINISH", 0, 1.0, false, -1, false);
    Leave();
}

void SlidersMinigame::Skip()
{
    EndGame(false);
    // Takes effect although Leave was already called, because mCompleted is read in its delayed
    // callback.
    mCompleted = false;
}

void SlidersMinigame::Leave()
{
    // A second call during the transition is ignored, so the statistics are sent and the screen is
    // closed once.
    if (mLeaving)
        return;
    mLeaving = true;
    const float seconds = BeginTransition();
    CallLater(
        [this] {
            StatsLevelEnd(mSuccess);
            StatsCompletion(mCompleted);
            CloseAfterLeave();
        },
        seconds);
}

void SlidersMinigame::mOnResetClick(ActiveObject&)
{
    // Ignored during a slide, which would otherwise go on while its board is replaced.
    if (!mBoard || mBoard->IsBusy())
        return;
    AttachParticleToClip("PARTICLE_SLIDERS_KNOCKER", "_root.root2.ResetButton");
    StatsLevelEnd(false);
    PlaySoundByName("SOUND_SLIDERS_RESET", 0, 1.0, false, -1, false);
    // mStage is unchanged, so the same level file is read again and the blocks return to their
    // starting cells.
    LoadStage(kStageLoadDelay);
}

bool SlidersMinigame::ShowHint()
{
    return mBoard ? mBoard->ShowHint() : false;
}

bool SlidersMinigame::UseHint()
{
    return ShowHint();
}

// The board gets the id of any button and ignores those outside its arrow ranges.
void SlidersMinigame::ButtonDownClicks(int id, int clicks)
{
    TakeUseGamesBase::ButtonDownClicks(id, clicks);
    if (mBoard)
        mBoard->OnArrowButton(id);
}

void SlidersMinigame::UpdateElapsed(float seconds)
{
    TakeUseGamesBase::UpdateElapsed(seconds);
    // Marks the screen for redrawing on each update, since clips and particles move without a
    // click.
    mDirty = true;
}

void SlidersMinigame::Draw(Graphics& g)
{
    if (mCurrentSubGame == nullptr)
        return;
    // Drawn from back to front: particles cover the scene, overlays cover both.
    mSubGame.mScene->Draw(&g);
    DrawParticles(&g);
    DrawOverlays(&g);
}

}  // namespace Tesmi
