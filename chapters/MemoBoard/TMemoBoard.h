#pragma once
// Chapter C: a wall with a stone board of 17 holes. The player takes a
// crystal from a chink, sets it into the board's accept button and enters
// the memory game: three stages of 2, 3 and 4 jewels, each shown in its
// hole, shaken out onto the floor by the board's own physics and dragged
// home again. After the last stage the board rises like a gate and the exit
// leads on to chapter D. Progress is kept in values of the player profile,
// never in the location save.
//
// The class is split by concern: TMemoBoard.cpp (model, attach and set-up),
// TMemoBoardPlay.cpp (location puzzle, dragging, verifying, stages, hint,
// skip), TMemoBoardEffects.cpp (shake, landing, crystals, glows, sparkles,
// bat and spider), TMemoBoardProfile.cpp (profile values, tutorial,
// leaving and the hand-over).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "chapters/MemoBoard/MemoBoardRules.h"
#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"
#include "scene/TSimplePhysic.h"

namespace Tesmi {

class ActiveObject;
class ChangeLocationPtr;
class Clip;
class GameApp;
class MinigamePointer;
class PathWalker;
class Scene;
class TCommand;
class TTransformTree;

class TMemoBoard : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TMemoBoard";
    static constexpr const char* kSceneFile = "properties\\SceneMemo.xml";
    static constexpr const char* kTextTable = "properties\\localized\\C.xml";
    static constexpr const char* kAtlasSet = "properties/atlases/Location_C_atlas.xml";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Memo.xml";
    static constexpr const char* kGroup = "MemoGame";
    static constexpr const char* kCompletedGame = "MemoGame";
    static constexpr const char* kNextLocation = "TLocationD";

    // Profile keys.
    static constexpr const char* kSavedKey = "MEMO_SAVED";
    static constexpr const char* kInMinigameKey = "MEMO_IN_MINIGAME";
    static constexpr const char* kItemsCountKey = "MEMO_ITEMS_COUNT";
    static constexpr const char* kEndedKey = "MEMO_MINIGAME_ENDED";
    static constexpr const char* kCrystalFoundKey = "MEMO_HIDDEN_CRYSTAL_FOUND";
    static constexpr const char* kVerifyShownKey = "MEMO_TUTORIAL_VERIF_DISP";
    static constexpr const char* kPickupShownKey = "MEMO_TUTORIAL_PICKUP_DISP";
    // What the player did that the values above do not hold, kept only while
    // it matters: the crystal out of the chink and set into its slot before
    // the memory game is entered; the stage being played (the jewels' kinds,
    // the holes dealt, and, once shaken out, where the board and each jewel
    // lie). None of them stays once the board has ended.
    static constexpr const char* kCrystalTakenKey = "MEMO_CRYSTAL_TAKEN";
    static constexpr const char* kCrystalSetKey = "MEMO_CRYSTAL_SET";
    static constexpr const char* kJewelKindsKey = "MEMO_JEWEL_KINDS";
    static constexpr const char* kHolesKey = "MEMO_HOLES";
    static constexpr const char* kJewelPlacesKey = "MEMO_JEWEL_PLACES";

    // Button ids: jewel i sends kJewelId + i.
    static constexpr int kJewelId = 9850;
    static constexpr int kResetId = 9857;
    static constexpr int kAcceptId = 10004;

    static constexpr int kMaxJewels = MemoRules::kMaxJewels;
    static constexpr int kKinds = 7;
    static constexpr int kObjectCount = 1 + MemoRules::kHoleCount;

    // The shared physics values while the board is on screen.
    static constexpr float kFloorY = 565.0f;
    static constexpr float kLeftWall = 357.0f;
    static constexpr float kRightWall = 667.0f;
    static constexpr float kLiftSpeed = -6.0f;
    static constexpr float kSlowGravity = 8.0f;
    static constexpr float kDropGravity = 9.8f * 10;
    static constexpr float kLandedGravity = 9.8f;
    static constexpr float kAwayPosition = -100000.0f;
    // The top of a tutorial text kept clear of the landed board and its jewels.
    static constexpr float kTextBelowFloorY = kFloorY + 10.0f;
    // The longest the ended board's exit waits for the trophy pop-ups its end
    // earned before it opens anyway.
    static constexpr float kExitWaitLimit = 20.0f;
    // How far above the crystal the tutorial's pointer starts: above the top holes.
    static constexpr float kPointerRise = 130.0f;
    // How far the pointer moves, in pixels, before a press on a jewel counts as a drag.
    static constexpr float kDragSlop = 4.0f;

    explicit TMemoBoard(GameApp* app);
    ~TMemoBoard() override;

    const char* GetClassName() const override { return kClassName; }
    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void MouseUpAt(int x, int y) override;
    void StartScreen() override;
    void Leave() override;
    void Skip() override;
    void OnCloseRequest() override;
    bool UseHint() override;
    void ButtonDown(int id, int button, int clicks) override;
    void ButtonClicked(int id, int button) override;

    // --- Model and set-up (TMemoBoard.cpp) ---
    void SetUpScene();
    void SetUpBoard();
    void CreateBoardAndJewels(int count);
    // The board, once made, can stand with its centre there: landed on the floor.
    bool BoardCanStandAt(float x, float y) const;
    void AddJewel();
    void SetUpAcceptButton();
    // The crystal, the board's own area and its holes go where the board is drawn.
    void MovePressAreasWithBoard();
    void EnableAcceptButtonImage();
    void SetHoleCount();
    void CopyHoleTable();

    // --- Play (TMemoBoardPlay.cpp) ---
    void OnChinkClicked(ActiveObject& chink);
    eUseResult OnCrystalUsed(ActiveObject& slot, boost::shared_ptr<Item>& held);
    void SetUpMinigameEntrance();
    void EnterMinigame(ActiveObject& clicked);
    void StartSkipCountdownIfKnown();
    void PickJewel(int id);
    void DropJewel();
    // The release of the press that took a jewel up: a drag puts the jewel
    // down where it was let go; a release where the press was keeps it on the
    // pointer until the next click.
    void ReleasePressedJewel();
    bool IsJewelInItsHole(int i) const;
    bool IsHoleFree(const TesmiVector2& point) const;
    bool FindFreeHoleUnder(TesmiVector2& out, const TRect<int>& bounds) const;
    bool CheckAllJewels(bool show);
    void Verify();
    void CompleteStage();
    void ScheduleNextStage();
    float MoveJewelsHome();
    void FinishBoard();
    void EndMinigame();
    // Opens the ended board's exit and its pointer once no trophy pop-up,
    // shown or still to come, would take its first click, or once it has
    // waited kExitWaitLimit.
    void OpenExitWhenFree(float seconds);

    // --- Effects (TMemoBoardEffects.cpp) ---
    void ShakeBoard();
    void LiftBoard(float speed);
    void SlowBoardRise();
    void DropBoard();
    void StopBoardMotion();
    void OnBoardCollision(TSimplePhysic* body, TCollisionType kind);
    void OnBoardAtRest();
    void OnJewelCollision(TSimplePhysic* body, TCollisionType kind);
    void OnJewelFirstImpact(TSimplePhysic* body, TCollisionType kind);
    void BoardBang();
    static void AddShakePath(PathWalker& walker);
    void ResetShakeLayers();
    void ShowCrystals(const std::string& particleId);
    void SpawnParticleOnJewels(const std::string& particleId, int count);
    void ShowJewelImages();
    void HideJewelImages();
    void MoveJewelsAway();
    void ShowGlows();
    void HideGlows();
    void PlaceGlowOnJewel(int i);
    void SparkleRandomJewel();
    void FlyBat();
    void SetUpSpider();
    void WalkSpider(boost::shared_ptr<Clip> clip);

    // --- Profile, tutorial and leaving (TMemoBoardProfile.cpp) ---
    void LoadStateFromProfile();
    void SaveStateToProfile();
    // The stage kept from the profile, once its set-up has dealt the kept holes.
    void RestoreKeptStage();
    void PointAtAcceptButton();
    // The tutorial's pointer at the crystal comes from straight above it, out
    // of the holes' way: it covers no jewel the player must remember.
    void PointAtCrystal(const Callback& onPressed);
    void OnVerifyTutorialClicked();
    void OnResetTutorialClosed();
    // The call that shows the pick-up text, for a timed command.
    std::function<void()> MakePickupTutorialCall();
    void ShowPickupTutorialOnce();
    void OnExitClicked(ActiveObject& exit);
    void GoNextScene();

    // --- Observation ---
    int GetJewelCount() const { return mJewelCount; }
    const std::array<int, kKinds>& GetJewelKinds() const { return mJewelKinds; }
    const std::vector<MemoRules::HoleOffset>& GetHoleOffsets() const { return mHoleOffsets; }
    const boost::shared_ptr<TSimplePhysic>& GetBoardBody() const { return mBoardBody; }
    boost::shared_ptr<TSimplePhysic> GetJewelBody(int i) const;
    boost::shared_ptr<TTransformTree> GetJewelTree(int i) const;
    const boost::shared_ptr<TTransformTree>& GetJewelsTree() const { return mJewelsTree; }
    const boost::shared_ptr<TSimplePhysic>& GetDragged() const { return mDragged; }
    bool IsJewelPressed() const { return mJewelPressed; }
    // Jewel i's invisible button, which follows the jewel; null when none.
    std::shared_ptr<Widget> GetJewelButton(int i) const
    {
        return i >= 0 && i < mJewelCount ? mJewelButtons[static_cast<std::size_t>(i)] : std::shared_ptr<Widget>();
    }
    const boost::shared_ptr<Scene>& GetBoardScene() const { return mScene; }
    const boost::shared_ptr<ActiveObject>& GetAcceptButton() const { return mAcceptButton; }
    const boost::shared_ptr<ActiveObject>& GetResetButton() const { return mResetButton; }
    const boost::shared_ptr<ActiveObject>& GetExit() const { return mExit; }
    const boost::shared_ptr<ActiveObject>& GetEntrance() const { return mEntrance; }
    const boost::shared_ptr<ChangeLocationPtr>& GetExitPointer() const { return mExitPointer; }
    boost::shared_ptr<ActiveObject> GetHole(int j) const;
    // The point of jewel i's own hole on the board as it stands.
    TesmiVector2 OwnHolePoint(int i) const;
    bool IsBoardActive() const { return mBoardActive; }
    // A stage has been set up since the last attach.
    bool IsBoardSetUp() const { return mBoardSetUp; }
    bool IsInMinigame() const { return mInMinigame; }
    bool IsMinigameEnded() const { return mMinigameEnded; }
    bool IsHiddenCrystalFound() const { return mHiddenCrystalFound; }
    bool IsCrystalTaken() const { return mCrystalTaken; }
    bool IsCrystalSet() const { return mCrystalSet; }
    bool IsVerifyTutorialShown() const { return mVerifyTutorialShown; }
    bool IsPickupTutorialShown() const { return mPickupTutorialShown; }
    bool IsVerifyTutorialActive() const { return mVerifyTutorialActive; }
    bool IsStageWon() const { return mStageWon; }
    int GetFreeMisses() const { return mFreeMisses; }
    bool IsHandedOver() const { return mHandedOver; }
    const boost::shared_ptr<Clip>& GetSpider() const { return mSpiders[0]; }
    float GetLastBatFlight() const { return mLastBatFlight; }

private:
    // The jewels' boxes other than `except`'s, for the free-hole test.
    std::vector<MemoRules::Box> OtherJewelBoxes(const TSimplePhysic* except) const;
    // Every jewel was put into a hole and lies there: a jewel still falling
    // or bouncing may pass over a hole, and one on the floor may cover a
    // hole of the landed board, but neither is put down.
    bool EveryJewelPutDown() const;
    // The jewels take clicks while a tip lets only the crystal take them.
    void LetJewelsTakeClicks(bool allowed);
    static MemoRules::Box ToBox(const TRect<int>& r) { return MemoRules::Box{r.mX, r.mY, r.mWidth, r.mHeight}; }
    MemoRules::Point BoardPoint() const;
    // The hole object whose table entry is the offset; empty when none.
    boost::shared_ptr<ActiveObject> HoleOf(const MemoRules::HoleOffset& offset) const;
    int JewelIndexOf(const TSimplePhysic* body) const;
    void SetObjectsActive(bool active);
    void SetActiveIf(const boost::shared_ptr<ActiveObject>& object, bool active);
    // The object with its click handler set; empty stays empty.
    static boost::shared_ptr<ActiveObject> WithClick(const boost::shared_ptr<ActiveObject>& object,
                                                     const ActiveObject::ClickHandler& onClick);
    // Queues a step on the screen's command manager once after the delay; the
    // board keeps its progress in the profile, so its steps are never saved.
    void Later(std::function<void()> step, float delay);
    void StopLocationSounds();
    // The shared physics values the board found on attach, given back on detach.
    struct SharedPhysics {
        float floor = 0, gravity = 0, left = 0, right = 0;
    };

    GameApp* mGameApp = nullptr;
    ResourceGroupHandle mResourceGroup;
    int mJewelCount = kMaxJewels;
    std::array<int, kKinds> mJewelKinds{};
    boost::shared_ptr<TTransformTree> mBoardTree;
    boost::shared_ptr<TSimplePhysic> mBoardBody;
    std::array<boost::shared_ptr<TTransformTree>, kMaxJewels> mJewelTrees;
    boost::shared_ptr<TTransformTree> mJewelsTree;
    std::array<boost::shared_ptr<TSimplePhysic>, kMaxJewels> mJewelBodies;
    boost::shared_ptr<TSimplePhysic> mDragged;
    // The dragged jewel was taken up by a press whose release is still to come.
    bool mJewelPressed = false;
    TesmiVector2 mPressPoint;
    std::array<boost::shared_ptr<Clip>, 2> mSpiders;
    sSubGame mSubGame;
    boost::shared_ptr<Scene> mScene;
    boost::shared_ptr<Clip> mBoardBangClip;
    std::vector<MemoRules::HoleOffset> mHoleOffsets;
    bool mHiddenCrystalFound = false;
    bool mCrystalTaken = false;
    bool mCrystalSet = false;
    // The holes of the stage's jewels are dealt (from its set-up to its win).
    bool mStageDealt = false;
    // Read from the profile for the next set-up: the holes as dealt, and the
    // board's and jewels' places (board x, y, then x, y of each jewel).
    bool mKeepHoles = false;
    std::vector<float> mKeptPlaces;
    bool mShuffleHoles = true;
    bool mStageWon = false;
    bool mBoardActive = false;
    boost::shared_ptr<ActiveObject> mHiddenCrystalSlot;
    boost::shared_ptr<MinigamePointer> mMinigamePointer;
    boost::shared_ptr<ActiveObject> mEntrance;
    std::array<boost::shared_ptr<ActiveObject>, kObjectCount> mObjects;
    boost::shared_ptr<TTransformTree> mBangTree;
    boost::shared_ptr<ActiveObject> mAcceptButton;
    boost::shared_ptr<ActiveObject> mResetButton;
    std::string mSavedGlimmerParticle;
    bool mVerifyTutorialShown = false;
    bool mPickupTutorialShown = false;
    bool mInMinigame = false;
    bool mHintsAdded = false;
    boost::shared_ptr<ActiveObject> mExit;
    boost::shared_ptr<ChangeLocationPtr> mExitPointer;
    int mFreeMisses = 1;
    bool mVerifyTutorialActive = false;
    boost::shared_ptr<TCommand> mRestartCommand;
    bool mMinigameEnded = false;
    // One hand-over per board: the exit and its pointer act once.
    bool mHandedOver = false;
    // The board has ended and its exit waits until no trophy pop-up holds
    // the clicks it would take; the time it has waited.
    bool mExitWaiting = false;
    float mExitWaited = 0;
    bool mAttached = false;
    bool mBoardSetUp = false;
    SharedPhysics mSavedPhysics;
    float mLastBatFlight = 0;
    // Jewel buttons, owned by the screen's widget manager.
    std::array<std::shared_ptr<Widget>, kMaxJewels> mJewelButtons;
    // Jewel i was put into a hole by the player and lies there still: a
    // jewel on the floor never counts, even where its box covers a hole of
    // the landed board.
    std::array<bool, kMaxJewels> mJewelPutDown{};
};

}  // namespace Tesmi
