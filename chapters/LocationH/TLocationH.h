#pragma once
// Chapter H, after the cenote's tunnel: three caves. The stalactite hall (H1)
// with the thin stalactites the machete cuts and the melody game brings
// down, the thick ones leading to H2, the small chest, the relief, four
// pedestals and the corridor with its trap game; the hall of three chests
// and the stairs (H2); the gate hall with the gem search, the key holes and
// the paintings (H3).
//
// The class is defined over several files by concern: TLocationH.cpp
// (construction, attaching, set-up, switching, drawing and leaving),
// TLocationHHints.cpp (the hint table), TLocationHHall.cpp (the stalactite
// hall's handlers), TLocationHLater.cpp (the handlers of H2 and H3 and the
// ambient members, which come later), TLocationHSave.cpp (the chapter's part
// of the saved game) and TLocationHRegistry.cpp (the registered names).
#include <array>
#include <cstdint>
#include <memory>

#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ChangeLocationPtr;
class Cutscene;
class HiddenObjectsList;
class Item;
class MinigamePointer;
class Scene;
class TH1OrderGame;
class TrapMiniGame;
class TWaver;

class TLocationH : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TLocationH";
    static constexpr const char* kSceneH1 = "properties\\SceneH1.xml";
    static constexpr const char* kSceneH2 = "properties\\SceneH2.xml";
    static constexpr const char* kSceneH3 = "properties\\SceneH3.xml";
    static constexpr const char* kCriticalMomentsScene = "properties/CryticMoments/H.xml";
    static constexpr const char* kListName = "HHO";
    static constexpr const char* kTrapLevel = "H";
    // The order game comes this long after the machete's cut.
    static constexpr float kOrderGameDelay = 3.0f;
    // The stalactites sway this long after the cut.
    static constexpr float kWaverTime = 1.0f;
    // The fragments fall this long, at 200 to 230 px/s.
    static constexpr float kFragmentFallTime = 0.6f;
    static constexpr int kGemCount = 16;
    // A won chest's figure comes this long after the win.
    static constexpr float kFigureDelay = 2.2f;
    // An opened chest's hover text.
    static constexpr const char* kOpenChestContext = "H2_OPEN_CHEST";
    // The stairs' hover text once the fourth step is laid.
    static constexpr const char* kBuiltStairsContext = "H2_BUILT_STAIRS";
    // A pedestal's hover text once its figure stands on it.
    static constexpr const char* kFigureOnPedestalContext = "H1_FIGURE_ON_PEDESTAL";
    static constexpr const char* kRotateScene = "properties/SceneH_Rotate1.xml";
    static constexpr const char* kSlidersSet = "Second";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene6.xml";
    static constexpr const char* kCutsceneScene = "properties\\SceneCutscene.xml";
    // The masks fade in this long after the pouch; the gems row rises 35 units/s for 5 s.
    static constexpr float kMasksDelay = 0.5f;
    static constexpr float kGemsRowSpeed = 35.0f;
    static constexpr float kGemsRowTime = 5.0f;

    // The item records of the chapter: name, type, definition variable.
    static const sItemDef kKey, kMachete, kStatute, kSmallKey, kGemPouch;
    static const std::array<sItemDef, 2> kH1Stones, kH2Stones;
    static const std::array<sItemDef, kGemCount> kGemItems;
    // The pick hint ids of the gems, in the gems' order.
    static const std::array<int, kGemCount> kGemHintIds;

    explicit TLocationH(TesmiAppBase* app);
    // The object the saved game's reader makes through the export key.
    TLocationH();
    ~TLocationH() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- Lifecycle, set-up, switching and leaving (TLocationH.cpp) ---
    void OnAttached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void KeyDown(int key) override { TakeUseGamesBase::KeyDown(key); }
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    void SaveProgress() override;
    void OnStateLoaded() override;
    void ScreenCovered(Widget* newTop) override;
    void CheckHeldItemOnHOLists() override;
    // Run by the command that StartScreen queues.
    void SetUpScenes();
    void ResetChapterFields();
    void GoToSubScene(sSubGame* target);
    void mGoToH1(ActiveObject& object);
    void mGoToH2(ActiveObject& object);
    void mGoToH3(ActiveObject& object);

    // --- The stalactite hall (TLocationHHall.cpp) ---
    eUseResult mStalactitesTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mSetStalWaver(boost::shared_ptr<TWaver> waver);
    void mStalactitesClick(ActiveObject& object);
    void mLaunchOrderMinigame();
    void mStalProgressFun(int stage);
    void OnStalactitesCleared();
    eUseResult mThickStalactitesTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mH1ChestClick(ActiveObject& object);
    eUseResult mChestH1Test(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mRelicsTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mReliefTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mH1Observation1(ActiveObject& object);
    eUseResult mPedestalTst1(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mPedestalTst2(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mPedestalTst3(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mPedestalTst4(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult TestPedestalUse(ActiveObject& object, boost::shared_ptr<Item>& item, int pedestal);
    void OpenCorridor();
    void mCheesTrigger(ActiveObject& object);
    void mCheesWin();
    void mHReturnFromMinigame();

    // --- H2, H3 and the ambience, which come later (TLocationHLater.cpp) ---
    void mH3Trace(ActiveObject& object);
    void mH3Observation2(ActiveObject& object);
    void mGateClick(ActiveObject& object);
    void mChest1Minigame(ActiveObject& object);
    void mChest2Minigame(ActiveObject& object);
    void mChest3Minigame(ActiveObject& object);
    eUseResult mGateTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mStairsTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mGateKeyTest1(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mGateKeyTest2(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mGateKeyTest3(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mH2ChestsTest1(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mH2ChestsTest2(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mH2ChestsTest3(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mChestCallback1(bool won);
    void mChestCallback2();
    void mChestCallback3(int stage, bool solved);
    void mH2SpawnFigure(float x, float y);
    void mOnHiddenCompleted();
    void mSpawnItemsAfterHO();
    void mMakeEyes();
    void mMakeBat(float delay);
    void mFinalAction();
    void mShowCutsceneOnEnd();
    void mGoNextScene();
    // Makes chest k's minigame on first use and pushes it after the transition.
    void LaunchChestMinigame(int k);
    // Chest k won: opened once, its figure flies in 2.2 s later.
    void OnChestOpened(int k, const boost::shared_ptr<ActiveObject>& chest);
    eUseResult TestChestUse(int k, boost::shared_ptr<Item>& item);
    // The pouch on the gate: the masks, the particles and the key holes.
    void InsertGems();
    eUseResult PutKeyIntoSlot(boost::shared_ptr<Item>& item, const boost::shared_ptr<ActiveObject>& hole, int k);
    void RevealH3Trace(const boost::shared_ptr<ActiveObject>& trace, bool noPoints);

    // --- Saved state (TLocationHSave.cpp) ---
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;

    // --- Observing ---
    sSubGame& GetH1() { return mH1; }
    sSubGame& GetH2() { return mH2; }
    sSubGame& GetH3() { return mH3; }
    bool IsSetUp() const { return mSetUp; }
    int GetStalactitesLeft() const { return mStalactitesLeft; }
    bool AreStalactitesCleared() const { return mStalactitesCleared; }
    bool IsH1ChestOpened() const { return mH1ChestOpened; }
    bool IsCorridorOpen() const { return mCorridorOpen; }
    bool IsTrapWon() const { return mTrapWon; }
    int GetFiguresPlaced() const { return mFiguresPlaced; }
    bool IsH2ChestOpened(int k) const { return mH2ChestOpened[static_cast<std::size_t>(k)]; }
    bool IsObservation2Found() const { return mObservation2Found; }
    std::int32_t GetSpareValue(int k) const { return mSpareValues[static_cast<std::size_t>(k)]; }
    const boost::shared_ptr<ChangeLocationPtr>& GetSpareLocationPtr(int k) const {
        return k == 0 ? mSpareLocationPtr1 : mSpareLocationPtr2;
    }
    const boost::shared_ptr<ActiveObject>& GetTraceObject() const { return mTraceObject; }
    int GetChestGameProgress(int k) const { return mChestGameProgress[static_cast<std::size_t>(k)]; }
    int GetStairsBuilt() const { return mStairsBuilt; }
    int GetGatePhase() const { return mGatePhase; }
    int GetKeysLeft() const { return mKeysLeft; }
    bool IsKeySlotFilled(int k) const { return mKeySlotFilled[static_cast<std::size_t>(k)]; }
    bool IsTraceFound() const { return mTraceFound; }
    bool IsGemSearchStarted() const { return mGemSearchStarted; }
    bool IsGemSearchDone() const { return mGemSearchDone; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    const std::shared_ptr<GamesBase>& GetChestGame(int k) const { return mChestGames[static_cast<std::size_t>(k)]; }
    bool IsDiscoverPending(int sub) const { return mDiscoverPending[static_cast<std::size_t>(sub)]; }
    const std::shared_ptr<HiddenObjectsList>& GetGemList() const { return mGemList; }
    const boost::shared_ptr<Item>& GetGem(int i) const { return mGems[static_cast<std::size_t>(i)]; }
    const boost::shared_ptr<Item>& GetSmallKey() const { return mSmallKey; }
    const HintPtr& GetThinStalHint() const { return mThinStalHint; }
    const HintPtr& GetChestHint(int i) const { return mChestHints[static_cast<std::size_t>(i)]; }
    const boost::shared_ptr<ChangeLocationPtr>& GetArrowH2() const { return mArrowH2; }
    const boost::shared_ptr<ChangeLocationPtr>& GetArrowH3() const { return mArrowH3; }
    const boost::shared_ptr<ChangeLocationPtr>& GetArrowI() const { return mArrowI; }
    const boost::shared_ptr<MinigamePointer>& GetChestPointer(int i) const
    {
        return mChestPointers[static_cast<std::size_t>(i)];
    }
    const boost::shared_ptr<MinigamePointer>& GetCorridorPointer() const { return mCorridorPointer; }
    const boost::shared_ptr<ActiveObject>& GetThinStal() const { return mThinStal; }
    const boost::shared_ptr<ActiveObject>& GetThickStal() const { return mThickStal; }
    const boost::shared_ptr<ActiveObject>& GetCorridor() const { return mCorridor; }
    const boost::shared_ptr<ActiveObject>& GetGate() const { return mGate; }
    const boost::shared_ptr<ActiveObject>& GetGateKeyHole(int i) const
    {
        return mGateKeyHoles[static_cast<std::size_t>(i)];
    }
    const boost::shared_ptr<ActiveObject>& GetChest(int i) const { return mChests[static_cast<std::size_t>(i)]; }
    const std::shared_ptr<TH1OrderGame>& GetOrderGame() const { return mOrderGame; }
    const std::shared_ptr<TrapMiniGame>& GetTrapGame() const { return mTrapGame; }
    const boost::shared_ptr<Scene>& GetCriticalScene() const { return mCriticalScene; }

private:
    // The tests set the gem search's flags, which the gate hall's handlers set later.
    friend struct TLocationHTestAccess;

    // Both constructors' common work.
    void Construct();
    // The objects, pointers and items of each sub-location (set-up step 7).
    void SetUpH1();
    void SetUpH2();
    void SetUpH3();
    // The hint table (TLocationHHints.cpp).
    void MakeHints();
    // Creates the item and places it on its own clip of the current sub-location.
    boost::shared_ptr<Item> PlaceItem(const sItemDef& def);
    // Shows the text of the string variable `key` of the scene (a bubble, fading in 0.2 s).
    void Say(const Scene* scene, const char* key);
    bool GemSearchRunning() const { return mGemSearchStarted && !mGemSearchDone; }
    // Empties every kept pointer (mReset, and the destructor before the scenes are cleared).
    void ReleaseKept();
    // The saved fields in their order, written or read (TLocationHSave.cpp).
    template <class Archive>
    void StateFields(Archive& ar);

    sSubGame mH1, mH2, mH3;
    ResourceGroupHandle mGroupMacroH1, mGroupMacroH2, mGroupMacroH3, mGroupMacroHOrder, mGroupCutscene6,
        mGroupRotateGame, mGroupTrapMiniGame, mGroupSlidersGame, mGroupHiddenMatching;
    boost::shared_ptr<Scene> mCriticalScene;
    bool mTrapWon = false;
    std::int32_t mStalactitesLeft = 4;
    bool mStalactitesCleared = false;
    bool mH1ChestOpened = false;
    bool mGemSearchStarted = false;
    bool mGemSearchDone = false;
    bool mObservation2Found = false;
    bool mTraceFound = false;
    bool mCorridorOpen = false;
    std::int32_t mFiguresPlaced = 1;
    std::array<std::int32_t, 3> mChestGameProgress{};
    std::array<bool, 3> mH2ChestOpened{};
    std::array<bool, 3> mDiscoverPending{};
    std::int32_t mGatePhase = 0;
    std::int32_t mKeysLeft = 3;
    std::int32_t mStairsBuilt = 0;
    std::shared_ptr<HiddenObjectsList> mGemList;
    std::array<boost::shared_ptr<Item>, kGemCount> mGems;
    std::array<std::int32_t, 4> mSpareValues{};
    HintPtr mThinStalHint;
    std::array<HintPtr, 3> mChestHints;
    boost::shared_ptr<Item> mSmallKey;
    boost::shared_ptr<ChangeLocationPtr> mArrowH2, mArrowH3, mSpareLocationPtr1;
    std::array<boost::shared_ptr<ActiveObject>, 3> mChests;
    boost::shared_ptr<ChangeLocationPtr> mSpareLocationPtr2, mArrowI;
    std::array<boost::shared_ptr<MinigamePointer>, 3> mChestPointers;
    boost::shared_ptr<MinigamePointer> mCorridorPointer;
    std::shared_ptr<TrapMiniGame> mTrapGame;
    std::shared_ptr<TH1OrderGame> mOrderGame;
    boost::shared_ptr<ActiveObject> mGate;
    std::array<boost::shared_ptr<ActiveObject>, 3> mGateKeyHoles;
    boost::shared_ptr<ActiveObject> mThickStal, mCorridor, mTraceObject, mThinStal;
    std::array<bool, 3> mKeySlotFilled{};
    std::array<std::shared_ptr<GamesBase>, 3> mChestGames;
    std::shared_ptr<Cutscene> mCutscene;

    // Not saved: the set-up has run (nothing is drawn before), and a push of
    // the order game, the trap game or a chest's game is on its way (one per transition
    // however often the stalactites or the corridor are clicked).
    bool mSetUp = false;
    bool mOrderPushPending = false;
    bool mTrapPushPending = false;
    bool mChestPushPending = false;
    // Not saved: the chapter's end has begun (one hand-over per screen).
    bool mHandOverStarted = false;
    // Cutscene 6 covers the chapter: the save taken as it came is kept (unsaved).
    bool mCutsceneCovers = false;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TLocationH, "TLocationH")
