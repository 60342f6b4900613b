#pragma once
// Chapter D, the temple's inner halls: three sub-locations joined by arrows.
// D1 holds the fire with eight slots, the wheels table and the gate to
// chapter E; D2 the masks, doors and two cubbies with their minigames; D3
// the paintings and the cubby whose opening starts a search for ten hidden
// buttons. Bats, eyes, a glow-worm, a shadow and a spider move on their own.
//
// The class is defined over several files by concern: TLocationD.cpp
// (construction, attaching, set-up, switching, hints, drawing, leaving and
// the hand-over), TLocationD1.cpp (fire, wheels, gate and exit),
// TLocationD2.cpp (masks, doors, cubbies and observations), TLocationD3.cpp
// (the button search), TLocationDAmbient.cpp (the ambient life),
// TLocationDSave.cpp (the chapter's part of the saved game) and
// TLocationDRegistry.cpp (the registered callback names).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "core/TesmiVector2.h"
#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ChangeLocationPtr;
class Cutscene;
class HiddenObjectsList;
class Item;
class MinigamePointer;
class Scene;
class TCommand;
class TImageExRenderable;
class TMinigameWheels2D;
class TRiddleGame;
class TwoMatchingMinigame;

class TLocationD : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TLocationD";
    static constexpr const char* kSceneD1 = "properties\\SceneD1.xml";
    static constexpr const char* kSceneD2 = "properties\\SceneD2.xml";
    static constexpr const char* kSceneD3 = "properties\\SceneD3.xml";
    static constexpr const char* kCriticalMomentsScene = "properties/CryticMoments/D.xml";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene3.xml";
    static constexpr const char* kCutsceneScene = "properties\\SceneCutscene.xml";
    static constexpr const char* kButtonListName = "D3_HO";
    static constexpr const char* kNextLocation = "TLocationE";
    static constexpr const char* kFireSound = "SOUND_D_FIRE";
    static constexpr const char* kGateSound = "SOUND_GATE_MOVE";
    // The gate rises this far over this time once the wheels game is won.
    static constexpr float kGateRise = 155.0f;
    static constexpr float kGateTime = 3.0f;
    // The machete takes a black ruby out this long after the cut.
    static constexpr float kBlackRubyDelay = 0.8f;
    // A black ruby can be taken once its fade-in reaches this.
    static constexpr float kBlackRubyReady = 0.95f;

    // The item records of the chapter: name, type, definition variable.
    static const sItemDef kRuby, kRuby2, kRuby3, kWheel, kMachete, kBlackRuby;

    explicit TLocationD(TesmiAppBase* app);
    // The object the saved game's reader makes through the export key.
    TLocationD();
    ~TLocationD() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- Lifecycle, switching, hints and hand-over (TLocationD.cpp) ---
    void OnAttached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    void ExitToMenu() override;
    const char* GetClassName() const override { return kClassName; }
    void EndHint() override;
    void SaveProgress() override;
    void OnStateLoaded() override;
    void CheckHeldItemOnHOLists() override;
    // Every click on an object passes here: a fire slot answers it too, as
    // its own handler would (it has no registered one to save).
    bool NotifyHintsClick(ActiveObject& object) override;
    // Run by the command that StartScreen queues.
    void SetUpScenes();
    void SwitchSubLocation(sSubGame* target);
    // Leaves for chapter E through the transition and the closing cutscene;
    // when the next location cannot be made the chapter stays.
    void LeaveChapter();
    // The class of the location the hand-over goes to (chapter E's unless set).
    void SetNextLocation(const std::string& className) { mNextLocation = className; }
    void mGotoD1(ActiveObject& object);
    void mGotoD2(ActiveObject& object);
    void mGotoD3(ActiveObject& object);
    void mShowCutsceneOnEnd();
    void mGoNextScene();

    // --- D1: fire, wheels, gate and exit (TLocationD1.cpp) ---
    void mD1AxisClick(ActiveObject& axis);
    eUseResult mD1AxisUse(ActiveObject& axis, boost::shared_ptr<Item>& item);
    void mD1TableClick(ActiveObject& object);
    void mD1CentralCircleClick(ActiveObject& object);
    eUseResult mD1CentralCircleUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD1CircleUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mD1ScratchClick(ActiveObject& object);
    eUseResult mD1ScratchUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD1FireUse(ActiveObject& slot, boost::shared_ptr<Item>& item);
    void mD1ChangeFireHint(int kind);
    void mD1BlackRubyFromFire(boost::weak_ptr<ActiveObject> slot, boost::shared_ptr<TImageExRenderable> red,
                              boost::shared_ptr<TImageExRenderable> black);
    void mD1LaunchWheelsClick(ActiveObject& object);
    void mD1WheelsGameWon();
    void mD1WheelsGameExit(int count);
    void mD1CheckExitTrace();
    void mD1ExitClick(ActiveObject& object);
    void FireSlotClick(ActiveObject& slot);
    void RevealScratchTrace(ActiveObject& object, bool withoutPoints);
    void UpdateWheels();
    void OpenGate();

    // --- D2: masks, doors, cubbies and observations (TLocationD2.cpp) ---
    eUseResult mD1Face2Use(ActiveObject& face, boost::shared_ptr<Item>& item);
    void mD2Face1Click(ActiveObject& face);
    void mD2Face2Click(ActiveObject& face);
    eUseResult mD2Face2Use(ActiveObject& face, boost::shared_ptr<Item>& item);
    eUseResult mD2CubbyUse(ActiveObject& cubby, boost::shared_ptr<Item>& item);
    eUseResult mD2StonyPlateUse(ActiveObject& plate, boost::shared_ptr<Item>& item);
    void mD2SkeletonClick(ActiveObject& skeleton);
    eUseResult mD2SkeletonUse(ActiveObject& skeleton, boost::shared_ptr<Item>& item);
    void mD2ReliefsClick(ActiveObject& reliefs);
    eUseResult mD2ReliefsUse(ActiveObject& reliefs, boost::shared_ptr<Item>& item);
    void mD2CheckRubys();
    void mD2OpenDoors();
    void mD2EnableCubbys();
    void mD2Cubby1Click(ActiveObject& cubby);
    void mD2Cubby2Click(ActiveObject& cubby);
    void mD2Game1Win(bool won);
    void mD2Game2Win(bool won);
    void mD2CubbyOpen(int n);
    void mD2ReturnRuby(int x, int y);
    void mShowObservableTutorial(int stage);
    // The D2 objects after "D2GotoD1" (set-up step 12) and the D2 hints.
    void SetUpD2Objects();
    void MakeD2Hints();

    // --- D3: paintings, cubby and button search (TLocationD3.cpp) ---
    eUseResult mD3PaintingsUse(ActiveObject& painting, boost::shared_ptr<Item>& item);
    eUseResult mD3CubbyUse(ActiveObject& cubby, boost::shared_ptr<Item>& item);
    void mD3CubbyClick(ActiveObject& cubby);
    void mD3ButtonClick(ActiveObject& button);
    void StartButtonSearch();
    void EndButtonSearch();
    void OpenD3Cubby();
    // The D3 objects after "D3GotoD1" (set-up step 13) and the D3 hints.
    void SetUpD3Objects();
    void MakeD3Hints();

    // --- Ambient life (TLocationDAmbient.cpp) ---
    void mMakeBat();
    void mMakeEyes();
    void mMakeGlowWorm();
    void mMakeMovingShadow();
    void mD2PlaySpider();
    // The 20 way points of the glow-worm's flight (set-up step 14).
    void FillGlowWormPath();

    // --- Saved state (TLocationDSave.cpp) ---
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;

    // --- Observing ---
    sSubGame& GetD1() { return mSubD1; }
    sSubGame& GetD2() { return mSubD2; }
    sSubGame& GetD3() { return mSubD3; }
    bool IsWheelsGameReady() const { return mWheelsGameReady; }
    bool IsScratchTraceFound() const { return mScratchTraceFound; }
    bool IsGateOpen() const { return mGateOpen; }
    bool IsLeaving() const { return mLeaving; }
    bool IsUnvisited(int sub) const { return sub == 1 ? mD1Unvisited : sub == 2 ? mD2Unvisited : mD3Unvisited; }
    bool IsWheelOnAxis(int axis) const { return mWheelOnAxis.at(axis); }
    int GetBlackRubiesTaken() const { return mBlackRubiesTaken; }
    int GetWheelsOnAxes() const { return mWheelsOnAxes; }
    int GetButtonsPressed() const { return mButtonsPressed; }
    int GetWheelPickups() const { return mWheelPickups; }
    const boost::shared_ptr<ActiveObject>& GetExit() const { return mExit; }
    const boost::shared_ptr<ActiveObject>& GetTable() const { return mTable; }
    const std::vector<boost::shared_ptr<ActiveObject>>& GetFireSlots() const { return mFireSlots; }
    const std::vector<boost::shared_ptr<ActiveObject>>& GetCircles() const { return mCircles; }
    const boost::shared_ptr<ActiveObject>& GetCentralCircle() const { return mCentralCircle; }
    const boost::shared_ptr<MinigamePointer>& GetWheelsPointer() const { return mWheelsPointer; }
    const boost::shared_ptr<TCommand>& GetShadowCommand() const { return mShadowCommand; }
    const std::shared_ptr<TMinigameWheels2D>& GetWheelsGame() const { return mWheelsGame; }
    const std::shared_ptr<HiddenObjectsList>& GetButtonList() const { return mButtonList; }
    const std::vector<TesmiVector2>& GetGlowWormPath() const { return mGlowWormPath; }
    const boost::shared_ptr<ChangeLocationPtr>& GetExitPointer() const { return mExitPointer; }
    const HintPtr& GetWheelsHint() const { return mWheelsHint; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    const boost::shared_ptr<Scene>& GetCriticalScene() const { return mCriticalScene; }
    bool IsSwitchDone() const { return mSwitchDone; }
    bool IsTutorialOffered() const { return mTutorialOffered; }

private:
    // Both constructors' common work.
    void Construct();
    // The D1 objects after the exit and the arrows, the wheels pointer and
    // the rubies (set-up step 11).
    void SetUpD1Objects();
    // The D1 hints, in the set-up's order around those of D2 and D3: the
    // fire (10 to 38), the wheels (90 to 110), the game and the exit (240 to 270).
    void MakeD1FireHints();
    void MakeD1WheelHints();
    void MakeD1GateHints();
    // The scene text of the key from the current scene, empty when missing.
    std::string SceneText(const char* key) const;
    // Shows the scene text of the key and answers 2 when the item is named
    // `name`, else answers 0.
    eUseResult WarnItem(const boost::shared_ptr<Item>& item, const char* name, const char* key);
    // Starts the fader at the path of the D1 scene (time 0, not reversed).
    void StartD1Fader(const std::string& path);
    // The sub-location's own scene.
    Scene* SceneOf(sSubGame& sub) const;

    // The sub-locations D1, D2, D3, registered in this order.
    sSubGame mSubD1, mSubD2, mSubD3;
    ResourceGroupHandle mGroupD1, mGroupD2, mGroupD3, mGroupRiddle, mGroupCutscene, mGroupWheels, mGroupTwoMatching;
    boost::shared_ptr<Scene> mCriticalScene;
    bool mWheelsGameReady = false;
    bool mScratchTraceFound = false;
    bool mSkeletonObserved = false;
    bool mReliefsObserved = false;
    bool mGateOpen = false;
    bool mLeaving = false;
    bool mD1Unvisited = false;
    bool mD2Unvisited = false;
    bool mD3Unvisited = false;
    // Index 1..4; index 0 is unused.
    std::array<bool, 5> mWheelOnAxis{};
    std::int32_t mBlackRubiesTaken = 0;
    std::int32_t mWheelsOnAxes = 0;
    std::int32_t mButtonsPressed = 0;
    std::int32_t mWheelPickups = 0;
    boost::shared_ptr<ActiveObject> mExit;
    boost::shared_ptr<ActiveObject> mTable;
    std::vector<boost::shared_ptr<ActiveObject>> mFireSlots;
    std::vector<boost::shared_ptr<ActiveObject>> mCircles;
    boost::shared_ptr<ActiveObject> mCentralCircle;
    boost::shared_ptr<MinigamePointer> mWheelsPointer;
    boost::shared_ptr<TCommand> mShadowCommand;
    std::shared_ptr<TMinigameWheels2D> mWheelsGame;
    boost::shared_ptr<ActiveObject> mD2Exit;
    boost::shared_ptr<ActiveObject> mStonyPlate1, mStonyPlate2;
    boost::shared_ptr<MinigamePointer> mCubbyPointer1, mCubbyPointer2;
    boost::shared_ptr<ActiveObject> mCuby1, mCuby2;
    boost::shared_ptr<ActiveObject> mSkeleton;
    std::vector<boost::shared_ptr<ActiveObject>> mPaintings;
    std::shared_ptr<HiddenObjectsList> mButtonList;
    boost::shared_ptr<ActiveObject> mButton;
    std::vector<TesmiVector2> mGlowWormPath;
    boost::shared_ptr<ChangeLocationPtr> mArrowD2, mArrowD3;
    boost::shared_ptr<ChangeLocationPtr> mArrowD2ToD1, mArrowD3ToD1;
    boost::shared_ptr<ChangeLocationPtr> mExitPointer;
    HintPtr mCuby1Hint, mCuby2Hint, mWheelsHint;
    std::shared_ptr<TRiddleGame> mRiddleGame;
    std::shared_ptr<TwoMatchingMinigame> mTwoMatchingGame;
    bool mSwitchDone = false;
    bool mTutorialOffered = false;
    std::shared_ptr<Cutscene> mCutscene;

    // Not saved: a push of the wheels game is on its way, and the hand-over
    // has begun (one of each per screen; a continued game can still leave).
    bool mWheelsPushPending = false;
    bool mHandOverStarted = false;
    // The location the hand-over makes.
    std::string mNextLocation = kNextLocation;

    // --- D2, D3 and the saved state: helpers and observers (TLocationD2.cpp,
    // TLocationD3.cpp, TLocationDSave.cpp) ---
public:
    const std::shared_ptr<TRiddleGame>& GetRiddleGame() const { return mRiddleGame; }
    const std::shared_ptr<TwoMatchingMinigame>& GetTwoMatchingGame() const { return mTwoMatchingGame; }
    const boost::shared_ptr<MinigamePointer>& GetCubbyPointer(int n) const { return n == 1 ? mCubbyPointer1 : mCubbyPointer2; }
    const HintPtr& GetCubbyHint(int n) const { return n == 1 ? mCuby1Hint : mCuby2Hint; }
    const std::vector<boost::shared_ptr<ActiveObject>>& GetPaintings() const { return mPaintings; }
    // The saved members without an observer of their own, for reading the
    // saved block field by field.
    bool IsSkeletonObserved() const { return mSkeletonObserved; }
    bool AreReliefsObserved() const { return mReliefsObserved; }
    const boost::shared_ptr<ActiveObject>& GetD2Exit() const { return mD2Exit; }
    const boost::shared_ptr<ActiveObject>& GetStonyPlate(int n) const { return n == 1 ? mStonyPlate1 : mStonyPlate2; }
    const boost::shared_ptr<ActiveObject>& GetCubby(int n) const { return n == 1 ? mCuby1 : mCuby2; }
    const boost::shared_ptr<ActiveObject>& GetSkeleton() const { return mSkeleton; }
    const boost::shared_ptr<ActiveObject>& GetButton() const { return mButton; }
    // The arrows to D2 and D3 (1, 2) and back to D1 from them (3, 4).
    const boost::shared_ptr<ChangeLocationPtr>& GetArrow(int n) const
    {
        return n == 1 ? mArrowD2 : n == 2 ? mArrowD3 : n == 3 ? mArrowD2ToD1 : mArrowD3ToD1;
    }
    // The location's save with the fire slots written without their click
    // handler, which has no registered name; a read attaches it again.
    void SaveToArchive(SaveOArchive& ar) override;

private:
    // The red rubies in the mask's sockets are refused: the red glow, the
    // text after 2 s, and after 3 s the rubies back, the sockets empty and
    // the mask active again; the exit is inactive until a ruby is back.
    void RefuseRedRubies(ActiveObject& mask, const char* glow, const std::vector<const char*>& sockets);
    // The cubby's minigame pushed after the transition, once however often it is clicked.
    void PushCubbyGame(const std::shared_ptr<Widget>& game);
    // After a read: the fire slots' click handler and the open cubby's
    // wheel being pickable, which a save cannot keep.
    void RestoreUnsavedSteps();
    // Not saved: a cubby's minigame is on its way.
    bool mCubbyPushPending = false;
    // Empties every object, pointer, list and minigame member from mExit on
    // (mReset, and the destructor before the scenes are cleared).
    void ReleaseSceneObjects();
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TLocationD, "TLocationD")
