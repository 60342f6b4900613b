#pragma once
// Chapter I, the caves after the melody hall: three walkable sub-scenes and
// two hidden-object scenes in one screen. I1 is the hall with the trap, the
// two gates (a sliding-block game and a rotation game), the statues, the
// barrel and the broken stalactites; I2 lies behind gate 1 with the bridge,
// the roots and the shelf; I3 behind gate 2 with the islands, the raft, the
// relief and the way out. The stalactites hide a search entered from I1, the
// cenote one entered from I3.
//
// The class is defined over several files by concern: TLocationI.cpp
// (construction, attaching, reset, frame, drawing, leaving, the held item),
// TLocationISetUp.cpp (scenes, objects, pointers, items and the two
// searches), TLocationIHints.cpp (the hints), TLocationIHall.cpp (the
// puzzles of I1), TLocationIPuzzles.cpp (the puzzles of I2 and I3 and the
// way out to chapter J), TLocationIAmbient.cpp (the particle chains, the
// tree and animal sounds and the fish), TLocationISave.cpp (the chapter's
// part of the saved game) and TLocationIRegistry.cpp (the registered names).
#include <array>
#include <cstdint>
#include <memory>

#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "game/HOSubgame.h"
#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ChangeLocationPtr;
class Cutscene;
class HiddenMatchingElements;
class Item;
class MinigamePointer;
class Scene;
class TrapMiniGame;
class Widget;

class TLocationI : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TLocationI";
    static constexpr const char* kScenes[3] = {"properties\\SceneI1.xml", "properties\\SceneI2.xml",
                                               "properties\\SceneI3.xml"};
    static constexpr const char* kStalsScene = "properties\\SceneI3_HO2.xml";
    static constexpr const char* kIslandsScene = "properties\\SceneI3_HO.xml";
    static constexpr const char* kCriticalMomentScene = "properties/CryticMoments/I.xml";
    static constexpr const char* kTrapLevel = "I";
    static constexpr const char* kSlidersSet = "Third";
    static constexpr const char* kRotateScene = "properties/SceneI_Rotate.xml";
    static constexpr const char* kBarrelSound = "SND_MI_BARREL_CRUSH";
    static constexpr const char* kNextLocation = "TLocationJ";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene7.xml";
    static constexpr const char* kCutsceneScene = "properties\\SceneCutscene.xml";
    // The particle chains' periods, chain 1 to 7.
    static constexpr float kChainPeriods[7] = {5.0f, 8.0f, 25.0f, 29.0f, 17.0f, 18.0f, 19.0f};
    // The fish's wait outside I2 and I3, and before its first jump.
    static constexpr float kFishWait = 5.0f;
    // The stalactites fly into the bar this long after their search is won.
    static constexpr float kSpawnStalsDelay = 2.0f;
    // The click hints that only their puzzles end.
    static constexpr int kEndlessHint = 99999;
    static constexpr int kNameCount = 9;

    // The item records: name, type, definition element.
    static const sItemDef kBoards[4];  // three boards, ended by an empty record
    static const sItemDef kMachete, kStalsAll, kThinRoots, kLongPlank, kThickRoot;
    static const sItemDef kStones[2];  // the stone, ended by an empty record

    explicit TLocationI(TesmiAppBase* app);
    // The object the saved game's reader makes through the export key.
    TLocationI();
    ~TLocationI() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- Life cycle (TLocationI.cpp) ---
    void OnAttached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    void SaveProgress() override;
    void OnStateLoaded() override;
    void CheckHeldItemOnHOLists() override;
    void ResetFlags();

    // --- Set-up (TLocationISetUp.cpp, TLocationIHints.cpp) ---
    // Run by the command that StartScreen queues.
    void SetUpScenes();

    // --- The hall I1 (TLocationIHall.cpp) ---
    void mStartTrap(ActiveObject& object);
    void mWinTrap();
    void mOnMinigameExit();
    void mGate1Click(ActiveObject& object);
    void mGate2Click(ActiveObject& object);
    void LaunchGateMinigame(int gate);
    void mWinSliders(int gate);
    void GotoI2();
    void GotoI3();
    void mShelfClick(ActiveObject& object);
    void mGotoI1Click(ActiveObject& object);
    void mI1Trace(ActiveObject& object);
    void RevealI1Trace(ActiveObject& object, bool noPoints);
    void mI1AllowI3();
    // The long plank behind the bridge comes into reach once the bridge is mended.
    void ShowLongPlank();
    eUseResult mBarrelTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mStalsClick(ActiveObject& object);
    void mStalsWin();
    void mSpawnAllStals();
    eUseResult mTestStatute(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mStalsTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mI3ReliefTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mI3BigIslandTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mI3BridgeTest(ActiveObject& object, boost::shared_ptr<Item>& item);

    // --- I2, I3 and the way out (TLocationIPuzzles.cpp) ---
    void mIslands1Click(ActiveObject& object);
    void mIslands2Click(ActiveObject& object);
    void mI3GateClick(ActiveObject& object);
    void mI3GateClickNextLocation(ActiveObject& object);
    void mI3ReliefClick(ActiveObject& object);
    eUseResult mIslands1Test(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mIslands2Test(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mRootsTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mI3RootTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mBridgeTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mI3StartHO();
    void mI3WinHO();
    void mI3OnGateMinigameFinished();
    void mShowCutsceneOnEnd();
    void LeaveToNextChapter();
    void GoNextScene();

    // --- The ambience (TLocationIAmbient.cpp) ---
    void mMakeAnimalSound();
    void mMakeTreesSound();
    void mFishAnim(float delay);
    void mI1ParticleEff1();
    void mI1ParticleEff2();
    void mI1ParticleEff3();
    void mI1ParticleEff4();
    void mI1ParticleEff5();
    void mI1ParticleEff6();
    void mI1ParticleEff7();
    // The first-run flags of the two sound chains back to their program-start state.
    static void ResetAmbientFirstRuns();

    // --- Saved state (TLocationISave.cpp) ---
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;

    // --- Observing ---
    sSubGame& GetI1() { return mSubGameI1; }
    sSubGame& GetI2() { return mSubGameI2; }
    sSubGame& GetI3() { return mSubGameI3; }
    HOSubgame& GetStalsHO() { return mStalsHO; }
    HOSubgame& GetIslandsHO() { return mIslandsHO; }
    const boost::shared_ptr<MinigamePointer>& GetTrapPointer() const { return mTrapPointer; }
    const boost::shared_ptr<MinigamePointer>& GetGate1Pointer() const { return mGate1Pointer; }
    const boost::shared_ptr<MinigamePointer>& GetGate2Pointer() const { return mGate2Pointer; }
    const boost::shared_ptr<ChangeLocationPtr>& GetToI2() const { return mToI2Ptr; }
    const boost::shared_ptr<ChangeLocationPtr>& GetToI3() const { return mToI3Ptr; }
    const boost::shared_ptr<ActiveObject>& GetI2Door() const { return mI2Door; }
    const boost::shared_ptr<ActiveObject>& GetI3Door() const { return mI3Door; }
    const boost::shared_ptr<ActiveObject>& GetBrokenStals() const { return mBrokenStals; }
    const boost::shared_ptr<ActiveObject>& GetBigRockTrigg() const { return mBigRockTrigg; }
    const boost::shared_ptr<ActiveObject>& GetIsland2() const { return mIsland2; }
    const boost::shared_ptr<ActiveObject>& GetMovedRaft() const { return mMovedRaft; }
    const boost::shared_ptr<ActiveObject>& GetTraceObject() const { return mI1TraceObject; }
    const boost::shared_ptr<ActiveObject>& GetStatute(int n) const {
        return n == 1 ? mStatute1 : n == 2 ? mStatute2 : mStatute3;
    }
    const HintPtr& GetTrapHint() const { return mTrapHint; }
    const HintPtr& GetStalsHint() const { return mStalsHint; }
    const HintPtr& GetGate1Hint() const { return mGate1Hint; }
    const HintPtr& GetGate2Hint() const { return mGate2Hint; }
    const std::shared_ptr<TrapMiniGame>& GetTrapGame() const { return mTrapGame; }
    const std::shared_ptr<TakeUseGamesBase>& GetGateGame(int gate) const {
        return mGateGames.at(static_cast<std::size_t>(gate));
    }
    const boost::shared_ptr<Scene>& GetCriticalMomentScene() const { return mCriticalMomentScene; }
    bool IsStalsHOWon() const { return mStalsHOWon; }
    bool IsGateOpen(int gate) const { return gate == 0 ? mGate1Open : mGate2Open; }
    bool IsTrapWon() const { return mTrapWon; }
    bool IsTrapStarted() const { return mTrapStarted; }
    bool IsTraceRevealed() const { return mTraceRevealed; }
    bool IsI3Allowed() const { return mI3Allowed; }
    bool IsBarrelBroken() const { return mBarrelBroken; }
    bool IsPushPending() const { return mPushPending; }
    bool IsHandOverStarted() const { return mHandOverStarted; }
    bool IsIslandsHOWon() const { return mIslandsHOWon; }
    int GetBoardsPlaced() const { return mBoardsPlaced; }
    int GetRaftState() const { return mRaftState; }
    bool IsPlankPlaced() const { return mPlankPlaced; }
    bool IsReliefActive() const { return mReliefActive; }
    const boost::shared_ptr<ActiveObject>& GetPlankTrigg() const { return mPlankTrigg; }
    const boost::shared_ptr<ActiveObject>& GetI3Island() const { return mI3Island; }
    const boost::shared_ptr<ActiveObject>& GetI3Gate() const { return mI3Gate; }
    const boost::shared_ptr<ActiveObject>& GetRelief() const { return mRelief; }
    const boost::shared_ptr<ActiveObject>& GetStairs() const { return mStairs; }
    const boost::shared_ptr<ActiveObject>& GetI1Trigg() const { return mI1Trigg; }
    const boost::shared_ptr<ChangeLocationPtr>& GetI2ToI1() const { return mI2ToI1Ptr; }
    const boost::shared_ptr<ChangeLocationPtr>& GetI3ToI1() const { return mI3ToI1Ptr; }
    const boost::shared_ptr<ChangeLocationPtr>& GetToJ() const { return mToJPtr; }
    const boost::shared_ptr<MinigamePointer>& GetGateMinigamePointer() const { return mGateMinigamePointer; }
    const std::shared_ptr<HiddenMatchingElements>& GetMatchingGame() const { return mMatchingGame; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    bool IsSetUp() const { return mSetUp; }

private:
    // Both constructors' common work.
    void Construct();
    // The objects, pointers and items of each sub-scene (set-up steps 6 to 9).
    void SetUpI1();
    void SetUpI2();
    void SetUpI3();
    // Set-up step 14: the hints and the location hints.
    void MakeHints();
    // Empties every object, pointer, hint and minigame field (mReset, and
    // the destructor before the scenes are cleared).
    void ReleaseSceneObjects();
    // The saved block in its order, written or read (TLocationISave.cpp).
    template <class Archive, class HoExchange>
    void ExchangeState(Archive& ar, HoExchange ho);
    // A minigame screen pushed after the transition; one push on its way at
    // a time, however often its hot spot is clicked.
    void PushAfterTransition(const std::shared_ptr<Widget>& screen);
    // The current sub-scene's text of the key, shown as a bubble.
    void ShowSceneText(const char* key);
    std::string SceneText(const char* key) const;
    // Shows the key's text and answers 2 when the held item is named `name`, else 0.
    eUseResult Refuse(const boost::shared_ptr<Item>& item, const char* name, const char* key);
    // Hides the bar, then brings it back once the HUD has changed to its plain mode.
    void HudBackToBar(int fromMode);
    // Spawns the record's item at the object, into the bar, and gives the
    // held item back to the hand (the Machete that cut it stays there).
    void SpawnKeepingHeld(const sItemDef& def, ActiveObject& at, boost::shared_ptr<Item>& held);
    // One particle chain: itself again after its period, and its effects when I1 is shown.
    void RunParticleChain(int chain);
    // One sound chain: a sound of the list in I2 or I3 (none on the first run
    // after program start), then itself again 3 to 12 s later.
    void RunSoundChain(void (TLocationI::*self)(), const char* const* sounds, int count, bool& firstRun);
    bool InI2OrI3() const;

    static bool sTreesFirstRun;
    static bool sAnimalFirstRun;

    sSubGame mSubGameI1, mSubGameI2, mSubGameI3;
    std::array<ResourceGroupHandle, 9> mResourceGroups;
    boost::shared_ptr<Scene> mCriticalMomentScene;
    HOSubgame mStalsHO;
    HOSubgame mIslandsHO;
    boost::shared_ptr<MinigamePointer> mTrapPointer, mGate1Pointer, mGate2Pointer;
    boost::shared_ptr<ChangeLocationPtr> mToI2Ptr, mToI3Ptr, mI2ToI1Ptr, mI3ToI1Ptr, mToJPtr;
    boost::shared_ptr<ActiveObject> mI1Trigg;
    std::shared_ptr<TrapMiniGame> mTrapGame;
    bool mStalsHOWon = false;
    bool mGate1Open = false;
    bool mGate2Open = false;
    bool mTrapWon = false;
    // Saved as the files hold it; nothing reads it any more (the unsaved
    // mPushPending keeps a gate game to one push).
    bool mGateGameBusy = false;
    bool mTrapStarted = false;
    bool mTraceRevealed = false;
    bool mI3Allowed = false;
    std::int32_t mBoardsPlaced = 0;
    bool mSpareFlag = false;
    boost::shared_ptr<ActiveObject> mI2Door, mI3Door, mPlankTrigg, mBigRockTrigg, mBrokenStals, mI3Island, mIsland2,
        mMovedRaft, mStairs, mStatute1, mStatute2, mStatute3, mI3Gate, mRelief, mI1TraceObject;
    bool mIslandsHOWon = false;
    std::int32_t mRaftState = 0;
    bool mPlankPlaced = false;
    bool mReliefActive = false;
    HintPtr mTrapHint, mStalsHint, mGate1Hint, mGate2Hint;
    std::array<std::shared_ptr<TakeUseGamesBase>, 2> mGateGames;
    std::shared_ptr<HiddenMatchingElements> mMatchingGame;
    boost::shared_ptr<MinigamePointer> mGateMinigamePointer;
    bool mBarrelBroken = false;
    std::shared_ptr<Cutscene> mCutscene;

    // Not saved: a minigame push is on its way (one per opening); the set-up
    // has run (nothing is drawn before); the hand-over to chapter J or the
    // leave to the menu has begun (one of them, once per screen).
    bool mPushPending = false;
    bool mSetUp = false;
    bool mHandOverStarted = false;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TLocationI, "TLocationI")
