// The memory board's model, attach, scene set-up, stage set-up and frame loop.
#include "chapters/MemoBoard/TMemoBoard.h"

#include <cmath>

#include <algorithm>

#include <boost/make_shared.hpp>

#include "core/Random.h"

#include "core/StringUtils.h"
#include "core/System.h"
#include "game/ChangeLocationPtr.h"
#include "game/HintConditions.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemsUseAnimations.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/WidgetManager.h"
#include "minigames/MinigameShuffle.h"
#include "profile/PlayerProfile.h"
#include "resources/MusicInterface.h"
#include "resources/ResourceManager.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TImageRenderable.h"
#include "scenegraph/TTransformTree.h"
#include "scenegraph/TWidgetUpdatable.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

// A jewel's invisible button. Its release reaches the board wherever the
// pointer is: a carried jewel, and with it its button, catches up with the
// pointer only at the next frame, so a drag may end just outside the button.
class JewelButton : public ButtonWidget {
public:
    // The board serves both as the button's listener and as the target of a release outside it. It
    // is held as a bare pointer and must outlive the button.
    JewelButton(int id, TMemoBoard* board) : ButtonWidget(id, board), mBoard(board) {}

    void MouseUp(int x, int y, int button, int clicks) override
    {
        // Over the button, the base class handles the release in its usual way and the board is
        // not told a second time. Outside it, only a release of button 0 while the application has
        // focus is passed on.
        if (mIsOver) {
            ButtonWidget::MouseUp(x, y, button, clicks);
            return;
        }
        if (button == 0 && mManager && mManager->mAppHasFocus) mBoard->ReleasePressedJewel();
    }

private:
    TMemoBoard* mBoard;
};

}  // namespace

TMemoBoard::TMemoBoard(GameApp* app) : TakeUseGamesBase(app), mGameApp(app)
{
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    // The size comes first: CopyHoleTable writes through begin() and would run past the end of an
    // empty vector.
    SetHoleCount();
    CopyHoleTable();
    // The kinds 1 to kKinds are shuffled once per board object, and AddJewel takes them from the
    // front. If the order becomes 3, 1, and so on, a game with two jewels shows IMAGE_ITEM3 and
    // IMAGE_ITEM1.
    for (int i = 0; i < kKinds; ++i) mJewelKinds[static_cast<std::size_t>(i)] = i + 1;
    RandomShuffle(mJewelKinds.begin(), mJewelKinds.end());
    mJewelsTree = boost::make_shared<TTransformTree>();
    mScene = CreateScene();
    // A player who has completed the game before counts as having seen both tutorials.
    mVerifyTutorialShown = mPickupTutorialShown = IsGameCompleted(kCompletedGame);
    RegisterSubGames(&mSubGame);
}

TMemoBoard::~TMemoBoard() = default;

void TMemoBoard::SetHoleCount() { mHoleOffsets.resize(MemoRules::kHoleCount); }

void TMemoBoard::CopyHoleTable() { std::copy(MemoRules::kHoleTable.begin(), MemoRules::kHoleTable.end(), mHoleOffsets.begin()); }

// The steps passed in capture a bare `this`, so they must not run after the board is destroyed.
void TMemoBoard::Later(std::function<void()> step, float delay)
{
    RunLaterUnsaved(TCommand::Callback(std::move(step)), delay);
}

void TMemoBoard::OnAttached(WidgetManager* manager)
{
    GamesBase::OnAttached(manager);
    mAttached = true;
    mBoardSetUp = false;
    // Floor, gravity and walls are static values shared by all bodies. They are noted here because
    // StartScreen overwrites the floor and both walls with the board's own.
    mSavedPhysics = {TSimplePhysic::GetFloorY(), TSimplePhysic::GetGravity(), TSimplePhysic::GetLeftWallX(),
                     TSimplePhysic::GetRightWallX()};
    mResourceGroup.Release();
    if (mGameApp) mResourceGroup.Assign(mGameApp->GetResourceGroup(kGroup));
    RaiseFader();
    const float transition = BeginTransition();
    // The set-up takes pictures: it waits for the loader as well.
    Later([this] { RunWhenResourcesLoaded([this] { SetUpScene(); }); }, transition);
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr) resources->LoadAtlasSet(kAtlasSet);
    if (mResourceGroup.Queue()) StartResourceLoader();
    mSavedGlimmerParticle = SetGlimmerParticle("PARTICLE_HOLE_HINT");
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("C");
    // Called while SetUpScene is still only scheduled, so the saved state is in place before the
    // set-up branches on flags such as mCrystalTaken and mHiddenCrystalFound.
    LoadStateFromProfile();
}

void TMemoBoard::SetUpScene()
{
    mReset();
    // Queued rather than called: StartScreen leads to SetUpBoard, which works on the bodies, the
    // scene and the accept button that the rest of this method has yet to create.
    Later([this] { StartScreen(); }, 0);
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    // A value outside 2 to 4 would index past the four jewel places.
    mJewelCount = MemoRules::ClampJewelCount(profile ? profile->GetInt(kItemsCountKey, 2) : 2);
    CreateBoardAndJewels(mJewelCount);
    mBoardBody->ClearCollisionCallbacks();
    mBoardBody->SetPosition(MemoRules::kRestX, MemoRules::kRestY);
    mBoardBody->Stop();
    if (mApp) mApp->LoadTextTable(kTextTable, true);
    mScene = CreateScene();
    mScene->SetOwner(this);
    mScene->Load(kSceneFile);
    // The sub-game holds its own pointer to the scene and must be given the new one, or it would
    // go on using the scene from the constructor or an earlier set-up.
    mSubGame.mScene = mScene;
    SetCurrentSubGame(&mSubGame);
    if (mInMinigame || mMinigameEnded) mSubGame.mbMajorHintAutoShow = false;
    if (mHud) mScene->ReplaceClipWithContent("_root.Menu", mHud, "Menu", false);
    mScene->ReplaceClipWithContent("_root.MemoBoard", mBoardTree, "MemoBoard", false);
    // Emptied before the machete and a crystal still in hand are given below, so that repeating
    // the set-up does not pile up items.
    if (mInventory) mInventory->Clear();
    mScene->ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
    mScene->ReplaceClipWithContent("_root.Items", mSubGame.mContainer, "Items", false);
    CreateActiveObjectFromScene("_root", "Column1", "Column1");
    CreateActiveObjectFromScene("_root", "Column2", "Column2");
    // The chink can be clicked only while its crystal is still there. Once it is taken, neither
    // the object nor the crystal's picture is set up, and the water runs instead.
    if (!mHiddenCrystalFound && !mCrystalTaken) {
        WithClick(CreateActiveObjectFromScene("_root", "Chink", "Chink"),
                            [this](ActiveObject& chink) { OnChinkClicked(chink); });
        mEnableImageA("_root.Chink.hiddenCrystal", true);
    }
    // The slots may still hold objects from an earlier set-up. Their buttons are destroyed before
    // the pointers are overwritten, since afterwards nothing here could reach them.
    for (const boost::shared_ptr<ActiveObject>& object : mObjects) {
        if (!object) continue;
        object->DestroyButton();
        object->mGlimmering = false;
    }
    // Slot 0 is the gate and hole j sits in slot 1 + j, so Hole0 is in slot 1 and Hole16 in slot
    // 17. GetHole and MovePressAreasWithBoard rely on this shift.
    mObjects[0] = CreateActiveObjectFromScene("_root", "Gate", "Gate");
    for (int j = 0; j < MemoRules::kHoleCount; ++j)
        mObjects[static_cast<std::size_t>(1 + j)] =
            CreateActiveObjectFromScene("_root", ("Hole" + std::to_string(j)).c_str(), "Hole");
    SetUpAcceptButton();
    SetActiveIf(mAcceptButton, false);
    mEnableImageA("_root.AcceptButton.buttonImage", false);
    SetUpSpider();
    if (mHiddenCrystalFound || mCrystalTaken) mFireParticle("_root.WaterParticle");
    Later([this] { FlyBat(); }, RandFloat(10) + 5);
    Later([this] { SparkleRandomJewel(); }, RandFloat(3.0f) + 1);
    mExit = WithClick(CreateActiveObjectFromScene("_root", "Exit", "ExitDef"),
                                [this](ActiveObject& exit) { OnExitClicked(exit); });
    SetActiveIf(mExit, false);
    mExitPointer = CreateChangeLocationPtr("MacroD", "ArrowL", "SND_COMMON_MACRO_PTR", mExit, false);
    if (mHud) {
        mHud->SetMode(0);
        mHud->SetEndButtonOnZeroProgress(false);
    }
    CompleteSetUp(false);
    boost::shared_ptr<Item> machete;
    if (GiveItemByNameOut(sItemDef{"Machete", "Machete", "MacheteDef"}, machete) && machete)
        machete->SetUseAnimation(&ItemsUseAnimations::mMacheteAnim);
    // The crystal taken from the chink and not yet set waits in the bar.
    boost::shared_ptr<Item> crystal;
    if (!mHiddenCrystalFound && mCrystalTaken && !mCrystalSet)
        GiveItemByNameOut(sItemDef{"HiddenCrystal", "HiddenCrystal", "HiddenCrystalDef"}, crystal);
    PlaySoundByName("SOUND_MEMO_FIRE", 0, 1.0, true, -1, false);
    // This condition and the next block exclude each other on mInMinigame and mMinigameEnded, so
    // the water sound is started once at most.
    if (!mHiddenCrystalFound && mCrystalTaken && !mInMinigame && !mMinigameEnded)
        PlaySoundByName("SOUND_MEMO_WATER", 0, 0.1, true, -1, false);
    if (mInMinigame || mMinigameEnded) {
        if (mHud) mHud->SetMode(2);
        if (mInventory) mInventory->mSetActive(false);
        EnableAcceptButtonImage();
        if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->TryLoadQuestionHints(kQuestionHints, false, 0);
        PlaySoundByName("SOUND_MEMO_WATER", 0, 0.1, true, -1, false);
    }
    // Only a running minigame gets a countdown; a finished one shares the HUD mode set above but
    // needs no clock.
    if (mInMinigame && mHud) mHud->StartCountdown(TMenuWidget::kCountdownTime, {});
    if (const std::shared_ptr<PlayerProfile>& current = GetCurrentProfile()) current->SetCurrentLocation(kClassName);
    FadeIn();
}

void TMemoBoard::StartScreen()
{
    // Stop callbacks left on the body are dropped before the stage is built, so that none from
    // earlier fires into it.
    if (mBoardBody) mBoardBody->ClearStopCallbacks();
    TSimplePhysic::SetFloorY(kFloorY);
    TSimplePhysic::SetLeftWallX(kLeftWall);
    TSimplePhysic::SetRightWallX(kRightWall);
    SetUpBoard();
}

// Builds one stage: puts the board at rest, settles which holes are used, places the jewels,
// renews the reset button and adds the hints once. A finished game goes through the same steps and
// is then cleared away near the end. The order matters, because kept places are applied last, over
// the default placing.
void TMemoBoard::SetUpBoard()
{
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    if (!mHiddenCrystalFound) {
        mBoardActive = false;
        SetActiveIf(mAcceptButton, false);
        mEnableImageA("_root.AcceptButton.buttonImage", false);
    } else {
        // The button starts inactive and is switched on by the timed command: after 5 seconds with
        // three or four jewels, after 1 second with two.
        SetActiveIf(mAcceptButton, false);
        // Only for the stage it was set for: a stage won before then (one
        // continued where it lay) leaves the crystal to the next stage's set-up.
        AddTimedCommand(
            [this] {
                if (mStageDealt) SetActiveIf(mAcceptButton, true);
            },
            0, mJewelCount > 2 ? 5.0f : 1.0f);
    }
    mBoardBangClip = mScene ? mScene->FindClip("_root.BoardBangParticle") : boost::shared_ptr<Clip>();
    if (mBoardBody) {
        mBoardBody->ClearCollisionCallbacks();
        mBoardBody->SetPosition(MemoRules::kRestX, MemoRules::kRestY);
        mBoardBody->Stop();
    }
    // A stage kept from the profile keeps the holes it was dealt, and the
    // jewels shaken out of it lie where they lay.
    // A kept place where the board can never stand (it stands only landed
    // on the floor once shaken) is no stage that was played: it is dealt anew.
    if (mKeepHoles && !mKeptPlaces.empty() && !BoardCanStandAt(mKeptPlaces[0], mKeptPlaces[1])) {
        // Both are dropped together. With mKeepHoles false the holes can be shuffled again below,
        // and with no places left RestoreKeptStage is not called.
        mKeepHoles = false;
        mKeptPlaces.clear();
    }
    // Taken into locals because the member is cleared at once: a kept deal is good for a single
    // set-up, and the next stage is dealt afresh.
    const bool keptHoles = mKeepHoles;
    const bool keptPlaces = keptHoles && !mKeptPlaces.empty();
    mKeepHoles = false;
    // With mShuffleHoles false the holes stay in their present order. It is set to true further
    // down, so later calls shuffle unless a kept deal forbids it.
    if (mShuffleHoles && !keptHoles) RandomShuffle(mHoleOffsets.begin(), mHoleOffsets.end());
    // Reads mShuffleHoles before it is set below. Three jewels freshly dealt are hidden and appear
    // with the particle effect; two jewels with mShuffleHoles already true, a finished game and a
    // stage with kept places skip that.
    if (!((mJewelCount == 2 && mShuffleHoles) || mMinigameEnded || keptPlaces)) {
        Later([this] { ShowCrystals("PARTICLE_CRYSTALS_APPEAR"); }, 0.01f);
        HideJewelImages();
    }
    mShuffleHoles = true;
    // Shown in their holes, the jewels are still to be shaken out and put down.
    mJewelPutDown = {};
    for (int i = 0; i < mJewelCount; ++i) {
        // Jewel i takes entry i of the hole list, so the first mJewelCount entries are the jewels'
        // own holes. An offset of {-77, -104} puts the jewel at 509 - 77 = 432 and 285 - 104 =
        // 181.
        const boost::shared_ptr<TSimplePhysic>& body = mJewelBodies[static_cast<std::size_t>(i)];
        const MemoRules::HoleOffset& hole = mHoleOffsets[static_cast<std::size_t>(i)];
        body->SetPosition(MemoRules::kRestX + static_cast<float>(hole.x), MemoRules::kRestY + static_cast<float>(hole.y));
        body->ClearCollisionCallbacks();
        body->Stop();
    }
    mSubGame.mScene = mScene;
    SetCurrentSubGame(&mSubGame);
    if (mHiddenCrystalFound && mObjects[0]) mObjects[0]->SetHint("");
    WidgetManager* manager = ClickManager();
    // A jewel lies over a hole, so its button has to be in front of the hole's to receive the
    // press. The last slot of mObjects, which is the last hole, serves as the reference.
    const boost::shared_ptr<ActiveObject>& lastHole = mObjects[kObjectCount - 1];
    if (manager && lastHole && lastHole->GetButton())
        for (int i = 0; i < mJewelCount; ++i)
            if (const std::shared_ptr<Widget>& button = mJewelButtons[static_cast<std::size_t>(i)])
                manager->MoveInFrontOf(button.get(), lastHole->GetButton().get());
    // The slot accepts the crystal only until it has been set; after that the entrance below takes
    // over.
    if (!mHiddenCrystalFound && !mCrystalSet)
        mHiddenCrystalSlot =
            AttachUseCallback(CreateActiveObjectFromScene("_root", "HiddenCrystalSlot", "HiddenCrystalSlot"),
                              [this](ActiveObject& slot, boost::shared_ptr<Item>& held) {
                                  return OnCrystalUsed(slot, held);
                              });
    // The crystal set before a close: the board waits at its entrance.
    if (!mHiddenCrystalFound && mCrystalSet && !mEntrance) {
        EnableAcceptButtonImage();
        if (mObjects[0]) mObjects[0]->SetHint("");
        SetUpMinigameEntrance();
    }
    // This method runs again for later stages, so the previous button is destroyed before a new
    // object replaces it.
    if (mResetButton) mResetButton->DestroyButton();
    mResetButton = CreateActiveObjectFromScene("_root", "ResetButton", "ResetButtonDef");
    if (mResetButton) {
        mResetButton->DestroyButton();
        mResetButton->SetHitImageByName("IMAGE_RESET_GLOW", false);
        mResetButton->mGlimmering = false;
        // Clicks on this object go through ButtonClicked under an id, as those of the accept
        // button do, so one method decides what either does.
        mResetButton->mClickHandler = [this](ActiveObject&) { ButtonClicked(kResetId, 0); };
        mResetButton->mEnterHandler = [this] { mEnableImageA("_root.ResetButton.ResetButtonGlowImage", true); };
        mResetButton->mLeaveHandler = [this] { mEnableImageA("_root.ResetButton.ResetButtonGlowImage", false); };
        mResetButton->mSetActive(false);
    }
    static const char* const kStageImages[3][2] = {{"_root.shake3.stage1a", "_root.shake3.stage1b"},
                                                   {"_root.shake3.stage2a", "_root.shake3.stage2b"},
                                                   {"_root.shake3.stage3a", "_root.shake3.stage3b"}};
    for (int stage = 0; stage < 3; ++stage) {
        // The first pair of pictures shows from three jewels on and the second from four, so three
        // jewels light only the first. The third pair waits for the finished game, which shows all
        // of them.
        const bool shown = mMinigameEnded || (stage < 2 && mJewelCount >= stage + 3);
        if (!shown) continue;
        for (const char* image : kStageImages[stage]) mEnableImageA(image, true);
    }
    CreateClickCatchers(true);
    EnterSubGame(&mSubGame);
    // The flag keeps the hints from being added again when a later stage calls this method.
    if (!mHintsAdded) {
        if (!mInMinigame && !mMinigameEnded) {
            const HintPtr chink = AddClickHint(10, &mSubGame, "Chink", 1, nullptr);
            const HintPtr slot = AddUseHint(20, &mSubGame, "HiddenCrystal", "HiddenCrystalSlot", 1, MakeRequiredHint(10));
            AddClickHint(30, &mSubGame, "M2", 1, MakeRequiredHint(20));
            // Steps taken before a close are done.
            if (chink && mCrystalTaken) chink->SetDone(true);
            if (slot && mCrystalSet) slot->SetDone(true);
        }
        AddClickHint(40, &mSubGame, "Exit", 99, nullptr);
        mHintsAdded = true;
    }
    // The finished game is handled only now, since the jewels and the reset button placed above
    // are what gets hidden or moved away here.
    if (mMinigameEnded) {
        mBoardActive = false;
        mInMinigame = false;
        HideJewelImages();
        mEnableImageA("_root.ResetButton.ResetButtonGlowImage", false);
        MoveJewelsAway();
        HideGlows();
        FinishBoard();
    }
    // The timed command above checks this flag before it switches the accept button on, so a
    // finished game does not get it back.
    mStageDealt = !mMinigameEnded;
    // Comes after the jewels were placed in their holes, which would otherwise overwrite the
    // restored places. The list is cleared only afterwards, so it is still filled when the restore
    // runs.
    if (keptPlaces) RestoreKeptStage();
    mKeptPlaces.clear();
    mBoardSetUp = true;
}

// The shake moves the board straight down, so x must stay within 1 of 509 and y within 1 of the
// landed centre. If the floor were at 560 and half the height 150, that centre would be 410:
// (509.4, 410.5) passes and (511, 410) does not. Without a body there is no height to test by, and
// the answer is false.
bool TMemoBoard::BoardCanStandAt(float x, float y) const
{
    if (!mBoardBody) return false;
    // Where the shake lands it: below where it stands at rest, on the floor.
    const float landedY = kFloorY - mBoardBody->GetHalfHeight();
    return std::fabs(x - MemoRules::kRestX) < 1.0f && std::fabs(y - landedY) < 1.0f;
}

void TMemoBoard::CreateBoardAndJewels(int count)
{
    mBoardTree = boost::make_shared<TTransformTree>(boost::make_shared<TImageExRenderable>("IMAGE_BOARD_ITEM"));
    Image* board = FindResourceImage("IMAGE_BOARD_ITEM");
    mBoardBody = boost::make_shared<TSimplePhysic>(GetImageWidth(board), GetImageHeight(board), mBoardTree);
    mBoardBody->SetWallsEnabled(false);
    // The old buttons are taken out of their parent before their pointers are cleared; otherwise
    // they could stay there and still catch presses.
    for (const std::shared_ptr<Widget>& button : mJewelButtons)
        if (button) button->RemoveFromParent();
    mJewelButtons = {};
    // AddJewel uses this member as the next free index and raises it by one, so it has to start at
    // zero. The wanted number survives because `count` is a copy of it.
    mJewelCount = 0;
    for (int i = 0; i < count; ++i) AddJewel();
    mJewelsTree->ResetLocalMatrix();
    // The tree is made once in the constructor and reused, so the nodes of an earlier set-up have
    // to go before the new ones are added.
    mJewelsTree->ClearChildren();
    for (int i = 0; i < mJewelCount; ++i) mJewelsTree->AddChild(mJewelTrees[static_cast<std::size_t>(i)]);
}

void TMemoBoard::AddJewel()
{
    // A call beyond the last place does nothing, which keeps the index below within the arrays.
    if (mJewelCount >= kMaxJewels) return;
    const std::size_t i = static_cast<std::size_t>(mJewelCount);
    Image* image = FindResourceImage("IMAGE_ITEM" + std::to_string(mJewelKinds[i]));
    const auto node = boost::make_shared<TTransformTree>(boost::make_shared<TImageRenderable>(image, false));
    const auto button = std::make_shared<JewelButton>(kJewelId + mJewelCount, this);
    button->SetFont(GetButtonFont());
    button->SetHandCursorOnHover(true);
    button->mUpImage = image;
    button->ResizeWithHitRect(0, 0, static_cast<int>(GetImageWidth(image)), static_cast<int>(GetImageHeight(image)));
    AddOwnedWidget(button.get(), mManager);
    // The button is hidden because the node draws the jewel's picture, yet it still takes hits
    // while hidden.
    button->SetVisible(false);
    button->SetHitWhenHidden(true);
    // Bridges the two kinds of shared pointer: the deleter frees nothing itself, but its captured
    // copy keeps the widget alive as long as the node uses it.
    const boost::shared_ptr<Widget> handle(button.get(), [button](Widget*) {});
    node->SetUpdatable(boost::make_shared<TWidgetUpdatable>(handle));
    mJewelButtons[i] = button;
    mJewelTrees[i] = node;
    // The body is built on the same node that carries the button's updatable, so moving the body
    // moves the picture and lets the button follow.
    mJewelBodies[i] = boost::make_shared<TSimplePhysic>(GetImageWidth(image), GetImageHeight(image), node);
    mJewelBodies[i]->Stop();
    ++mJewelCount;
}

void TMemoBoard::SetUpAcceptButton()
{
    mAcceptButton = CreateActiveObjectFromScene("_root", "AcceptButton", "AcceptButtonDef");
    if (mAcceptButton) {
        mAcceptButton->mClickHandler = [this](ActiveObject&) { ButtonClicked(kAcceptId, 0); };
        mAcceptButton->mEnterHandler = [this] { mEnableImageA("_root.AcceptButton.glow", true); };
        mAcceptButton->mLeaveHandler = [this] { mEnableImageA("_root.AcceptButton.glow", false); };
        mAcceptButton->mSetActive(false);
    }
    mEnableImageA("_root.AcceptButton.buttonImage", false);
}

void TMemoBoard::EnableAcceptButtonImage() { mEnableImageA("_root.AcceptButton.buttonImage", true); }

void TMemoBoard::MovePressAreasWithBoard()
{
    if (!mBoardBody || !mCurrentSubGame || !mCurrentSubGame->mScene) return;
    const TesmiVector2 at = mBoardBody->GetPosition();
    // The crystal sits at a fixed offset from the board's centre: with the board at rest at (509,
    // 285) it is at (506, 238).
    if (const boost::shared_ptr<Clip> clip = mCurrentSubGame->mScene->FindClip("_root.AcceptButton"))
        clip->GetTransform()->mTTransformSetTranslationAbsolute(at.x - 3, at.y - 47);
    // The crystal's press area, and a tip that points at it, go where the
    // crystal is drawn: on the landed board too.
    if (mAcceptButton) {
        const TesmiVector2 now = mAcceptButton->GetTranslationAbsolute();
        // The position is set only when it differs, since this method runs on each update, even
        // with the board at rest.
        if (now.x != at.x - 3 || now.y != at.y - 47) mAcceptButton->SetPosition(at.x - 3, at.y - 47);
    }
    // The board's hover text and its holes' read over the board as it
    // stands, landed too, not over the wall where it stood.
    for (int j = 0; j < kObjectCount; ++j) {
        const boost::shared_ptr<ActiveObject>& object = mObjects[static_cast<std::size_t>(j)];
        if (!object) continue;
        float x = at.x, y = at.y;
        if (j > 0) {
            // Uses the fixed table and not mHoleOffsets: the hole objects keep the table's order,
            // while mHoleOffsets is shuffled to deal the jewels.
            const MemoRules::HoleOffset& hole = MemoRules::kHoleTable[static_cast<std::size_t>(j - 1)];
            x += static_cast<float>(hole.x);
            y += static_cast<float>(hole.y);
        }
        const TesmiVector2 now = object->GetTranslationAbsolute();
        if (now.x != x || now.y != y) object->SetPosition(x, y);
    }
}

void TMemoBoard::Update()
{
    GamesBase::Update();
    // The held jewel takes the cursor's position on each update and is stopped, so that its own
    // physics does not carry it off while it is in the hand.
    if (mBoardActive && mDragged) {
        TesmiVector2 p;
        GetCursorPosition(p);
        MemoRules::Point clamped;
        if (MemoRules::ClampDragCursor(MemoRules::Point{p.x, p.y}, clamped)) MoveMouseTo(clamped.x, clamped.y, false);
        mDragged->SetPositionVector(p);
        mDragged->Stop();
    }
    MovePressAreasWithBoard();
    SetNeedsRedraw();
}

void TMemoBoard::UpdateElapsed(float seconds)
{
    TakeUseGamesBase::UpdateElapsed(seconds);
    OpenExitWhenFree(seconds);
    // The board moves first and its press areas follow at once, so they match the place it has
    // just reached rather than the one before.
    if (mBoardBody) mBoardBody->Update(seconds);
    MovePressAreasWithBoard();
    for (const boost::shared_ptr<TSimplePhysic>& body : mJewelBodies)
        if (body) body->Update(seconds);
}

void TMemoBoard::Draw(Graphics& g)
{
    if (!mCurrentSubGame || !mScene) return;
    // With nothing dragged the index is -1, and the dragging clip is given empty content, which
    // removes the jewel shown there before.
    const int dragged = JewelIndexOf(mDragged.get());
    mScene->SetClipContent("_root.DraggingItem", dragged >= 0 ? mJewelTrees[static_cast<std::size_t>(dragged)]
                                                              : boost::shared_ptr<TTransformTree>());
    mScene->SetClipContent("_root.MemoItems", mJewelsTree);
    mScene->SetClipContent("_root.Spider1", mSpiders[0]);
    mScene->SetClipContent("_root.Spider2", mSpiders[1]);
    const boost::shared_ptr<Scene>& current = mCurrentSubGame->mScene;
    if (current) current->SetClipContent("_root.Picked", mHeldItem);
    mScene->Draw(&g);
    DrawParticles(&g);
    DrawOverlays(&g);
    // The held item is lent to the scene for this one drawing and taken out again afterwards.
    if (current) current->SetClipContent("_root.Picked", boost::shared_ptr<TClipContent>());
}

boost::shared_ptr<TSimplePhysic> TMemoBoard::GetJewelBody(int i) const
{
    // Bounded by mJewelCount and not by the array's size: places past the count may still hold
    // bodies from a set-up with more jewels.
    return i >= 0 && i < mJewelCount ? mJewelBodies[static_cast<std::size_t>(i)] : boost::shared_ptr<TSimplePhysic>();
}

boost::shared_ptr<TTransformTree> TMemoBoard::GetJewelTree(int i) const
{
    return i >= 0 && i < mJewelCount ? mJewelTrees[static_cast<std::size_t>(i)] : boost::shared_ptr<TTransformTree>();
}

boost::shared_ptr<ActiveObject> TMemoBoard::GetHole(int j) const
{
    return j >= 0 && j < MemoRules::kHoleCount ? mObjects[static_cast<std::size_t>(1 + j)]
                                               : boost::shared_ptr<ActiveObject>();
}

MemoRules::Point TMemoBoard::BoardPoint() const
{
    // Before the board has been created its resting place stands in, so hole points can still be
    // worked out.
    if (!mBoardBody) return MemoRules::Point{MemoRules::kRestX, MemoRules::kRestY};
    const TesmiVector2 at = mBoardBody->GetPosition();
    return MemoRules::Point{at.x, at.y};
}

TesmiVector2 TMemoBoard::OwnHolePoint(int i) const
{
    // Unlike the getters above, this does not check `i`; the caller must pass a valid index into
    // mHoleOffsets.
    const MemoRules::Point p = MemoRules::HolePoint(BoardPoint(), mHoleOffsets[static_cast<std::size_t>(i)]);
    return TesmiVector2(p.x, p.y);
}

boost::shared_ptr<ActiveObject> TMemoBoard::HoleOf(const MemoRules::HoleOffset& offset) const
{
    // An offset outside the table gives -1, which GetHole turns into an empty pointer.
    return GetHole(MemoRules::HoleIndexOf(offset));
}

int TMemoBoard::JewelIndexOf(const TSimplePhysic* body) const
{
    for (int i = 0; i < mJewelCount; ++i)
        if (mJewelBodies[static_cast<std::size_t>(i)].get() == body) return i;
    return -1;
}

void TMemoBoard::SetActiveIf(const boost::shared_ptr<ActiveObject>& object, bool active)
{
    if (object) object->mSetActive(active);
}

boost::shared_ptr<ActiveObject> TMemoBoard::WithClick(const boost::shared_ptr<ActiveObject>& object,
                                                      const ActiveObject::ClickHandler& onClick)
{
    // A missing object is passed through as null, so the call can wrap a creation directly and the
    // caller tests the result only where it needs to.
    if (object) object->mClickHandler = onClick;
    return object;
}

void TMemoBoard::SetObjectsActive(bool active)
{
    for (const boost::shared_ptr<ActiveObject>& object : mObjects) SetActiveIf(object, active);
}

}  // namespace Tesmi
