#pragma once
// Chapter G, after the arrow labyrinth: the dungeon (G1) with its riddle
// doors, the crank and the turning wheel that open three figure slots, the
// paintings and the lianas; and the cenote (G2) with its hidden-object list.
// Doors and arrows join the two. Bats fly in the dungeon, fish jump.
//
// The class is defined over several files by concern: TLocationG.cpp
// (construction, attaching, set-up, switching, hints, drawing and leaving),
// TLocationGDungeon.cpp (the dungeon's puzzles), TLocationGCenote.cpp (the
// cenote's puzzles), TLocationGHandOver.cpp (the tunnel, cutscene 5 and the
// hand-over to chapter H), TLocationGAmbient.cpp (bats and fish),
// TLocationGSave.cpp (the chapter's part of the saved game) and
// TLocationGRegistry.cpp (the registered callback names).
#include <array>
#include <cstdint>
#include <memory>

#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ChangeLocationPtr;
class Clip;
class Cutscene;
class HiddenObjectsList;
class Item;
class ItemSlot;
class MinigamePointer;
class Scene;
class TImageExRenderable;
class TRiddleGame;

class TLocationG : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TLocationG";
    static constexpr const char* kSceneG1 = "properties\\SceneG1.xml";
    static constexpr const char* kSceneG2 = "properties\\SceneG2.xml";
    static constexpr const char* kCriticalMomentsScene = "properties/CryticMoments/G.xml";
    static constexpr const char* kListName = "GHO";
    static constexpr const char* kRiddleName = "G";
    static constexpr const char* kRiddleTable = "Riddle_G";
    static constexpr const char* kFireSound = "SOUND_G_FIRE";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene5.xml";
    static constexpr const char* kCutsceneScene = "properties\\SceneCutscene.xml";
    // The crank comes this long after the riddle's win.
    static constexpr float kCrankDelay = 0.1f;
    // The wheel turns, the closers and the teeth move this long.
    static constexpr float kTurnTime = 4.0f;
    static constexpr float kTurnSpeed = 90.0f;
    static constexpr float kCloserSpeed = 12.0f;
    static constexpr float kTeethSpeed = 5.0f;
    // The first fish jump comes this long after the set-up; a scene whose
    // next jump would come at once waits this long too.
    static constexpr float kFishDelay = 5.0f;
    // The click hint of the riddle doors, spent once the riddle is won.
    static constexpr int kRiddleHintId = 20;
    static constexpr int kFirstListHintId = 1000;
    static constexpr int kListRows = 10;

    // The item records of the chapter: name, type, definition variable.
    static const sItemDef kMachete, kLever, kFigureBird, kFigureSpider, kFigureTurtle, kRope, kCrank;
    // The hidden-object list's rows, in their order.
    static const std::array<sItemDef, kListRows> kListItems;

    explicit TLocationG(TesmiAppBase* app);
    // The object the saved game's reader makes through the export key.
    TLocationG();
    ~TLocationG() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- Lifecycle, set-up, switching and leaving (TLocationG.cpp) ---
    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    // Saves the chapter, but not while its closing cutscene covers it.
    void SaveProgress() override;
    // Saves as every screen does, then notes whether the new top is the closing cutscene.
    void ScreenCovered(Widget* newTop) override;
    void OnMessageClosed() override;
    void CheckHeldItemOnHOLists() override;
    // Run by the command that StartScreen queues.
    void SetUpScenes();
    void SwitchSubLocation(sSubGame* target);
    void mSwitchToDungeon(ActiveObject& object);
    void mSwitchToCenote(ActiveObject& object);

    // --- The dungeon (TLocationGDungeon.cpp) ---
    void mRiddle(ActiveObject& object);
    void LaunchRiddle();
    void mRiddleResult(bool solved);
    void mSpawnWheel();
    eUseResult mCrankTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mWhellPressed(ActiveObject& object);
    eUseResult mLockedSlotTest(ActiveObject& object, const boost::shared_ptr<Item>& item);
    eUseResult mOpenedSlotTest(ActiveObject& object, const boost::shared_ptr<Item>& item);
    void mFigureOk(ItemSlot& slot, boost::shared_ptr<Item>& item, bool correct);
    void mFigureAlign(ItemSlot& slot, boost::shared_ptr<Item>& item, bool placed);
    eUseResult mLianasTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mObservation1(ActiveObject& object);

    // --- The cenote (TLocationGCenote.cpp) ---
    void mObservation2(ActiveObject& object);
    void mMoveStone(ActiveObject& object);
    void mUseRaft(ActiveObject& object);
    void mUseWaterRaft(ActiveObject& object);
    void mTraceClick(ActiveObject& object);
    eUseResult mPlanksTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mColumnTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mStatuteTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mRockTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mTunnelDef(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mHOCompleted();
    void mSpawnFoundItems();
    void RevealChildrenTrace(bool noPoints);

    // --- The way out (TLocationGHandOver.cpp) ---
    void mTunnelClick(ActiveObject& object);
    void BeginFinalTransition();
    void mShowCutsceneOnEnd();
    void GoNextScene();

    // --- Bats and fish (TLocationGAmbient.cpp) ---
    virtual void mMakeAnimBat();
    void mFishAnim(float delay);

    // --- Saved state (TLocationGSave.cpp) ---
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;
    void OnStateLoaded() override;

    // --- Observing ---
    sSubGame& GetG1() { return mSubGameG1; }
    sSubGame& GetG2() { return mSubGameG2; }
    const boost::shared_ptr<ItemSlot>& GetBirdSlot() const { return mBirdSlot; }
    const boost::shared_ptr<ItemSlot>& GetSpiderSlot() const { return mSpiderSlot; }
    const boost::shared_ptr<ItemSlot>& GetTurtleSlot() const { return mTurtleSlot; }
    const boost::shared_ptr<ActiveObject>& GetRiddleDoor() const { return mRiddleDoor; }
    const boost::shared_ptr<ActiveObject>& GetWheelButton() const { return mWheelButton; }
    const boost::shared_ptr<MinigamePointer>& GetRiddlePointer() const { return mRiddlePointer; }
    const boost::shared_ptr<ChangeLocationPtr>& GetArrowToCenote() const { return mArrowToCenote; }
    const boost::shared_ptr<ChangeLocationPtr>& GetArrowToDungeon() const { return mArrowToDungeon; }
    const boost::shared_ptr<ChangeLocationPtr>& GetArrowToH() const { return mArrowToH; }
    const boost::shared_ptr<Clip>& GetFaceTeeth() const { return mFaceTeeth; }
    const boost::shared_ptr<Clip>& GetWheel() const { return mWheel; }
    const boost::shared_ptr<TImageExRenderable>& GetWheelOkImage() const { return mWheelOkImage; }
    const boost::shared_ptr<TImageExRenderable>& GetRiddleImage() const { return mRiddleImage; }
    const HintPtr& GetRiddleHint() const { return mRiddleHint; }
    const std::shared_ptr<HiddenObjectsList>& GetList() const { return mHoList; }
    const boost::shared_ptr<Item>& GetLever() const { return mLever; }
    const std::shared_ptr<TRiddleGame>& GetRiddleGame() const { return mRiddleGame; }
    const boost::shared_ptr<Scene>& GetCriticalScene() const { return mCryticScene; }
    int GetFiguresPlaced() const { return mFiguresPlaced; }
    bool IsObservation1Done() const { return mObservation1Done; }
    bool IsG1DiscoveryPending() const { return mG1DiscoveryPending; }
    bool IsG2DiscoveryPending() const { return mG2DiscoveryPending; }
    bool IsHoCompleted() const { return mHoCompleted; }
    bool IsStoneMoved() const { return mStoneMoved; }
    bool IsRaftOnWater() const { return mRaftOnWater; }
    bool IsTraceRevealed() const { return mTraceRevealed; }
    bool IsRiddlePointerEnabled() const { return mRiddlePointerEnabled; }
    bool IsHandOverStarted() const { return mHandOverStarted; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    const boost::shared_ptr<ActiveObject>& GetPlanksTrigger() const { return mPlanksTrigger; }
    const boost::shared_ptr<ActiveObject>& GetChildrenTrace() const { return mChildrenTrace; }
    const boost::shared_ptr<ActiveObject>& GetRaftBorder() const { return mRaftBorder; }
    const boost::shared_ptr<ActiveObject>& GetLeverOk() const { return mLeverOk; }
    const boost::shared_ptr<ActiveObject>& GetRaftWaterButton() const { return mRaftWaterButton; }
    const boost::shared_ptr<ActiveObject>& GetStatue() const { return mStatue; }
    const boost::shared_ptr<ActiveObject>& GetWater() const { return mWater; }
    const boost::shared_ptr<ActiveObject>& GetTunnel() const { return mTunnel; }
    bool IsSetUp() const { return mSetUp; }

private:
    // Both constructors' common work.
    void Construct();
    // The objects of each sub-location's table (set-up steps 9 and 10), the
    // riddle pointer, the lever and the hidden objects (steps 11 to 14).
    void SetUpDungeonObjects();
    void SetUpCenoteObjects();
    void SetUpListItems();
    void MakeHints();
    // The list runs in G2 with the HUD in its list mode: the held item back
    // to the bar, the bar hidden, the HUD changing to the list, which shows
    // when the change is done.
    void ShowListInHud();
    bool ListWaiting() const;
    // Whether a figure is anywhere: held, in the bar, in a slot or lying in a sub-location.
    bool FiguresGiven() const;
    // The raft as the raft's delayed steps leave it on the water: its water
    // fader running, its waver bobbing it, the statue's hint empty.
    void SettleRaftOnWater();
    // Shows the current scene's text of the key (a bubble, fading in 0.2 s).
    void ShowSceneText(const char* key);
    // Shows the key's text and answers 2 when the item is named `name` (its
    // type when byType), else answers 0.
    eUseResult Refuse(const boost::shared_ptr<Item>& item, const char* name, const char* key, bool byType);
    Scene* CurrentScene() const;
    // Empties every handle from the arrows to the lever (mReset, and the
    // destructor before the scenes are cleared).
    void ReleaseSceneObjects();
    // The saved fields in their order, written or read (TLocationGSave.cpp).
    template <class Archive>
    void StateFields(Archive& ar);

    sSubGame mSubGameG1, mSubGameG2;
    std::array<ResourceGroupHandle, 4> mGroups;
    boost::shared_ptr<Scene> mCryticScene;
    boost::shared_ptr<ChangeLocationPtr> mArrowToCenote, mArrowToDungeon, mArrowToH;
    boost::shared_ptr<ActiveObject> mPlanksTrigger, mChildrenTrace;
    boost::shared_ptr<ItemSlot> mBirdSlot, mSpiderSlot, mTurtleSlot;
    boost::shared_ptr<ActiveObject> mRaftBorder, mRiddleDoor, mLeverOk, mRaftWaterButton, mStatue, mWater, mTunnel;
    boost::shared_ptr<MinigamePointer> mRiddlePointer;
    boost::shared_ptr<ActiveObject> mWheelButton;
    boost::shared_ptr<TImageExRenderable> mWheelOkImage, mRiddleImage;
    boost::shared_ptr<Clip> mFaceTeeth, mWheel;
    HintPtr mRiddleHint;
    std::shared_ptr<HiddenObjectsList> mHoList;
    boost::shared_ptr<Item> mLever;
    std::int32_t mFiguresPlaced = 0;
    bool mStoneMoved = false;
    bool mRaftOnWater = false;
    bool mTraceRevealed = false;
    bool mObservation1Done = false;
    bool mHoCompleted = false;
    bool mG1DiscoveryPending = false;
    bool mG2DiscoveryPending = false;
    bool mRiddlePointerEnabled = false;
    std::shared_ptr<TRiddleGame> mRiddleGame;
    std::shared_ptr<Cutscene> mCutscene;

    // Not saved: the set-up has run (nothing is drawn before), and a push of
    // the riddle is on its way (one per transition however often the doors
    // are clicked).
    bool mSetUp = false;
    bool mRiddlePushPending = false;
    // Not saved: the tunnel has started the hand-over (one per screen; a
    // restored transition still leads on to the cutscene).
    bool mHandOverStarted = false;
    // Not saved: the closing cutscene lies over the chapter. The saved game
    // then keeps the chapter as the cutscene came, so a Continue leads to
    // the cutscene again.
    bool mCutsceneCovers = false;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TLocationG, "TLocationG")
