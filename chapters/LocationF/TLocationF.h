#pragma once
// Chapter F, the flooded hall "F1": three masks on hooks whose states form a
// pattern that pushes three stairs out of the wall or pulls them back; two
// lockers high on the wall, each opening a minigame once its stairs reaches
// it; a spider web, a figure with the chapter's observation, a chest that two
// patterns slide out, six golds for the bowl's search and the gate onward.
//
// The class is defined over several files by concern: TLocationF.cpp
// (construction, attaching, set-up, the frame, drawing and leaving),
// TLocationFMasks.cpp (masks, stairs, the chest's slide, the web, the figure
// and the refusals), TLocationFLockers.cpp (the lockers and their
// minigames), TLocationFAmbient.cpp (mask flashes, fish and the water loop),
// TLocationFChest.cpp (the chest, the bowl and the gold search),
// TLocationFGate.cpp (the golden key in the gate and the hand-over through
// the labyrinth), TLocationFSave.cpp (the chapter's part of the saved game)
// and TLocationFRegistry.cpp (the registered callback names). The pattern
// hint kind is PatternHint.h.
#include <array>
#include <cstdint>
#include <memory>

#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "core/TesmiVector2.h"
#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class GamesBase;
class HiddenObjectsList;
class Image;
class Item;
class MinigamePointer;
class PatternHint;
class Scene;

class TLocationF : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TLocationF";
    static constexpr const char* kScene = "properties\\SceneF1.xml";
    static constexpr const char* kTextTable = "properties\\localized\\F1.xml";
    static constexpr const char* kCriticalMomentsScene = "properties/CryticMoments/F.xml";
    static constexpr const char* kGoldListName = "FHO";
    static constexpr const char* kBowlCursorImage = "IMAGE_MF_BOWL_CURSOR";
    static constexpr const char* kWaterSound = "SND_MF_WATER";
    static constexpr const char* kObservationNote = "F_Observation1";
    static constexpr int kBowlCursor = 15;
    static constexpr int kHintCount = 22;
    // Seconds between retries of the ambient animations away from F1.
    static constexpr float kAmbientRetry = 5.0f;

    // The item records of the chapter: name, type, definition variable.
    static const sItemDef kMachete, kOil, kSilverKey, kGoldKeyA, kGoldKeyB;
    // The bowl and the six golds, each table ending with an empty row.
    static const sItemDef kBowlTable[2];
    static const sItemDef kGoldTable[7];

    explicit TLocationF(TesmiAppBase* app);
    // The object the saved game's reader makes through the export key.
    TLocationF();
    ~TLocationF() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- Lifecycle, set-up, frame and drawing (TLocationF.cpp) ---
    void OnAttached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void ScreenActivated() override;
    void KeyDown(int key) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    void SaveProgress() override;
    void OnStateLoaded() override;
    // Run by the command that StartScreen queues.
    void SetUpScenes();
    // The pattern hint with this location as owner, added to the hint list.
    boost::shared_ptr<PatternHint> AddPatternHint(int id, sSubGame* subGame, int targetPattern,
                                                  const HintConditionPtr& condition);

    // --- Masks, stairs, chest, web and figure (TLocationFMasks.cpp) ---
    void mF1MaskClick1(ActiveObject& object);
    void mF1MaskClick2(ActiveObject& object);
    void mF1MaskClick3(ActiveObject& object);
    void ClickMask(int mask);
    void mF1SetMaskRotating(bool value, int mask);
    void UpdateMaskPattern();
    void SetStairs(bool stairs1, bool stairs2, bool stairs3);
    void FadeStairsShadow(bool fadeInFirst);
    void RevealChest();
    void mF1SetProperChest();
    eUseResult mF1MaskUse1(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mF1MaskUse2(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mF1MaskUse3(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult UseOnMask(ActiveObject& object, boost::shared_ptr<Item>& item, int mask);
    eUseResult mF1StairsUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mF1StatueUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mF1WebUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void FigureClick(ActiveObject& object);

    // --- Lockers and their minigames (TLocationFLockers.cpp) ---
    void mF1Locker1Click(ActiveObject& object);
    void mF1Locker2Click(ActiveObject& object);
    void mF1LaunchMatching(int locker);
    void mF1MatchingWin(int locker);
    void mF1MatchingWinFin(int locker);
    void mF1MinigameExit();

    // --- Chest, bowl and gold search (TLocationFChest.cpp) ---
    void mF1ChestClick(ActiveObject& object);
    eUseResult mF1ChestUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void CheckHeldItemOnHOLists() override;
    void TryStartGoldSearch();
    void mF1StartHo();
    void mF1HOWin();
    // Takes the item out of the container holding it and clears the member.
    void TakeItemBack(boost::shared_ptr<Item>& item);

    // --- Gate and hand-over (TLocationFGate.cpp) ---
    eUseResult mF1GateUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mF1GateClick(ActiveObject& object);
    void mF1OpenGate();
    // Saves, then leaves through the labyrinth, which leads to chapter G when won.
    void LaunchLabyrinth();

    // --- Ambient life and the water (TLocationFAmbient.cpp) ---
    void mF1FlashAnim(float delay);
    void mF1FishAnim(float delay);
    // Stops the water loop and starts it again: one loop plays whoever asks.
    void RestartWater();

    // --- Saved state (TLocationFSave.cpp) ---
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;
    // The location's save with the figure written without its click handler,
    // which has no registered name; a read attaches it again.
    void SaveToArchive(SaveOArchive& ar) override;

    // --- Observing ---
    sSubGame& GetF1() { return mF1; }
    int GetMaskState(int mask) const { return mMaskState.at(mask); }
    int GetPattern() const { return mPattern; }
    bool IsStairsOut(int stairs) const { return mStairsOut.at(stairs); }
    bool IsMaskRotating(int mask) const { return mMaskRotating.at(mask); }
    bool IsLockerWon(int locker) const { return mLockerWon.at(locker); }
    bool IsChestRevealed() const { return mChestRevealed; }
    bool IsMaskOiled() const { return mMaskOiled; }
    bool IsGoldSearch() const { return mGoldSearch; }
    bool IsBowlTaken() const { return mBowlTaken; }
    bool IsChestOpened() const { return mChestOpened; }
    bool IsKeyInGate() const { return mKeyInGate; }
    bool IsKeyTurned() const { return mKeyTurned; }
    bool IsHandOverStarted() const { return mHandOverStarted; }
    // The fifteen progress flags in the order of the saved state.
    std::array<bool, 15> GetFlags() const;
    const TesmiVector2& GetHookPos(int mask) const { return mHookPos.at(mask); }
    const boost::shared_ptr<ActiveObject>& GetStairsB(int stairs) const { return mStairsB.at(stairs); }
    const boost::shared_ptr<ActiveObject>& GetLocker(int locker) const { return mLocker.at(locker); }
    const boost::shared_ptr<ActiveObject>& GetChest() const { return mChest; }
    const boost::shared_ptr<ActiveObject>& GetGate() const { return mGate; }
    const boost::shared_ptr<MinigamePointer>& GetGatePointer() const { return mGatePointer; }
    const boost::shared_ptr<Item>& GetGoldKeyA() const { return mGoldKeyA; }
    const boost::shared_ptr<Item>& GetBowl() const { return mBowl; }
    const boost::shared_ptr<MinigamePointer>& GetLockerPointer(int locker) const { return mLockerPointer.at(locker); }
    const boost::shared_ptr<Item>& GetGold(int n) const { return mGold.at(n); }
    const boost::shared_ptr<Item>& GetSilverKey() const { return mSilverKey; }
    const std::shared_ptr<GamesBase>& GetLockerGame(int locker) const { return mLockerGames.at(locker); }
    const std::shared_ptr<HiddenObjectsList>& GetGoldList() const { return mGoldList; }
    const HintPtr& GetLockerHint(int locker) const { return locker == 0 ? mLocker1Hint : mLocker2Hint; }
    const boost::shared_ptr<PatternHint>& GetPatternHint(int n) const { return mPatternHints.at(n); }
    const boost::shared_ptr<Scene>& GetCriticalScene() const { return mCriticalScene; }
    Image* GetBowlCursor() const { return mBowlCursor; }
    void SetGoldSearch(bool on) { mGoldSearch = on; }

private:
    // Both constructors' common work.
    void Construct();
    // Releases every object, pointer, item, list and hint member (mReset, the destructor).
    void ReleaseMembers();
    // The objects of set-up step 9 with their handlers.
    void MakeObjects();
    // The bowl and the six golds (set-up step 11).
    void MakeItems();
    // The 22 hints in the order the hint button serves them (set-up step 13).
    void MakeHints();
    // The scene text of the key from the current scene, empty when missing.
    std::string SceneText(const char* key) const;
    // Shows the current scene's text of the key.
    void Tell(const char* key);
    // Refuses the item when it bears the name: its text and 2; else 0.
    eUseResult Refuse(const boost::shared_ptr<Item>& item, const char* name, const char* key);
    // Plays a sound once at full volume.
    void PlayOnce(const char* sound);
    // Moves the clip of the current scene by the speed for the time (saved
    // with the commands); false without the clip.
    bool MoveClip(const std::string& path, float dx, float dy, float seconds);
    // The click hint of the locker and its push: one push per pending transition.
    void PushLockerGame(int locker);
    // The figure's click handler, attached unless its note is in the notebook.
    void AttachFigureClick();
    bool IsObservationNoted() const;

    sSubGame mF1;
    ResourceGroupHandle mGroupMacroF, mGroupLabirynth, mGroupTwoMatching, mGroupRiddle;
    boost::shared_ptr<Scene> mCriticalScene;
    std::array<TesmiVector2, 3> mHookPos{};
    Image* mBowlCursor = nullptr;
    std::array<std::shared_ptr<GamesBase>, 2> mLockerGames;
    std::array<boost::shared_ptr<ActiveObject>, 3> mStairsB;
    std::array<boost::shared_ptr<ActiveObject>, 2> mLocker;
    boost::shared_ptr<ActiveObject> mChest;
    boost::shared_ptr<ActiveObject> mGate;
    boost::shared_ptr<MinigamePointer> mGatePointer;
    std::array<boost::shared_ptr<MinigamePointer>, 2> mLockerPointer;
    std::array<boost::shared_ptr<Item>, 6> mGold;
    boost::shared_ptr<Item> mGoldKeyA, mBowl, mSilverKey;
    std::shared_ptr<HiddenObjectsList> mGoldList;
    HintPtr mLocker1Hint, mLocker2Hint;
    std::array<boost::shared_ptr<PatternHint>, 7> mPatternHints;
    std::array<std::int32_t, 3> mMaskState{};
    std::int32_t mPattern = 0;
    std::array<bool, 3> mStairsOut{};
    std::array<bool, 3> mMaskRotating{};
    std::array<bool, 2> mLockerWon{};
    bool mChestRevealed = false;
    bool mBowlTaken = false;
    bool mChestOpened = false;
    bool mMaskOiled = false;
    bool mKeyInGate = false;
    bool mKeyTurned = false;
    bool mGoldSearch = false;

    // Not saved: the figure, kept for its handler, a locker's push on its
    // way, and the hand-over once begun (one per screen; a game continued
    // after it began can leave again).
    boost::shared_ptr<ActiveObject> mFigure;
    bool mLockerPushPending = false;
    bool mHandOverStarted = false;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TLocationF, "TLocationF")
