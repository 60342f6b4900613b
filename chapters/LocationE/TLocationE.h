#pragma once
// Chapter E, the jungle before the temple: five sub-scenes in one screen. E1
// holds the trees, the table, the stone button and three gates; E2 the
// balance, the stream and the root; E3 two statues, the cabinet and the
// pedestal; E4 two stone shelves and a list of animals to find; E5 a
// hidden-object scene with a list of coloured things. The middle gate leads
// out through cutscene 4 to chapter F.
//
// The class is defined over several files by concern: TLocationE.cpp
// (construction, attaching, reset, frame, drawing, leaving, messages, the
// held item), TLocationESubScenes.cpp (moving between the sub-scenes, the
// animal heads and the hand-over), TLocationESetUp.cpp (the scenes, objects,
// items and exits), TLocationEHints.cpp (the hints), TLocationEPuzzles.cpp
// (the handlers the set-up attaches), TLocationESave.cpp (the chapter's part
// of the saved game) and TLocationERegistry.cpp (the registered names).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <initializer_list>

#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ChangeLocationPtr;
class Cutscene;
class HiddenObjectsList;
class Item;
class ItemSlot;
class MinigamePointer;
class Scene;
class TCommand;
class Widget;

class TLocationE : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TLocationE";
    static constexpr const char* kNextLocation = "TLocationF";
    static constexpr const char* kScenes[5] = {"properties\\SceneE1.xml", "properties\\SceneE2.xml",
                                               "properties\\SceneE3.xml", "properties\\SceneE4.xml",
                                               "properties\\SceneE5.xml"};
    static constexpr const char* kCriticalMoments[2] = {"properties/CryticMoments/E1.xml",
                                                        "properties/CryticMoments/E2.xml"};
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene4.xml";
    static constexpr const char* kCutsceneScene = "properties\\SceneCutscene.xml";
    static constexpr const char* kE5ListName = "E5HO";
    static constexpr const char* kE4ListName = "E4HO";
    static constexpr const char* kWaterSound = "SND_E2_WATER";
    // The heads' first move after the set-up, and the wait outside E1 and E2.
    static constexpr float kHeadsFirstDelay = 4.0f;
    static constexpr float kHeadsElsewhereDelay = 5.0f;

    // The item records of the chapter: name, type, definition element.
    static const sItemDef kMachete, kStatute, kScale, kHammer, kHat, kBowl, kFigure;
    static const sItemDef kRock, kBetterRock, kBowlWater, kRootStick, kAxe, kFruits;
    // The twelve animals of E4 and the sixteen things of E5, in laying-out order.
    static const std::vector<sItemDef>& E4Animals();
    static const std::vector<sItemDef>& E5Things();

    explicit TLocationE(TesmiAppBase* app);
    // The object the saved game's reader makes through the export key.
    TLocationE();
    ~TLocationE() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- Life cycle (TLocationE.cpp) ---
    void OnAttached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    void ExitToMenu() override;
    const char* GetClassName() const override { return kClassName; }
    void SaveProgress() override;
    void OnMessageClosed() override;
    void OnStateLoaded() override;
    void CheckHeldItemOnHOLists() override;

    // --- Sub-scenes, heads and hand-over (TLocationESubScenes.cpp) ---
    void GotoSubScene(sSubGame* target);
    void mGotoE1(ActiveObject& object);
    void mGotoE2(ActiveObject& object);
    void mGotoE3(ActiveObject& object);
    void mGotoE4(ActiveObject& object);
    void mGotoE5(ActiveObject& object);
    void AnimateAnimalHeads(float delay);
    void ShowCutsceneOnEnd();
    void GoNextScene();

    // --- Set-up (TLocationESetUp.cpp, TLocationEHints.cpp) ---
    // Run by the command that StartScreen queues, and by a restart.
    void SetUpScenes();
    void ResetPuzzleState();
    // The entries of a list from the scene's variables (a missing one gives
    // an empty text), each of `count` things, and the lists' look.
    void FillList(HiddenObjectsList& list, const Scene& scene,
                  const std::vector<std::pair<const char*, const char*>>& entries, int count);
    // Each record made in the current sub-scene and laid at its own clip;
    // a record the scene cannot make is skipped. Answers the items made.
    std::vector<boost::shared_ptr<Item>> LayOut(const std::vector<sItemDef>& records);

    // --- The handlers the set-up attaches (TLocationEPuzzles.cpp) ---
    void mE1StonesClick(ActiveObject& object);
    void mE1ButtonClick(ActiveObject& object);
    void mE1EndGateClick(ActiveObject& object);
    void mE1FootprintsClick(ActiveObject& object);
    void mE1ClickGate1(ActiveObject& object);
    void mE1ClickGate3(ActiveObject& object);
    void mE1WinSliders(int gate);
    eUseResult mE1TableUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1ButtonUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1StonesUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1TreeUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1LianasUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1GatesTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1BranchUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1RootUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mE1ButSlotFun(ItemSlot& slot, boost::shared_ptr<Item>& item, bool put);
    void mE1DepressButton(float seconds);
    void mE1FadeTableSigns(bool show);
    void mSetButtonPressed(bool pressed);
    void mE1FadeWallSigns();
    void mE1AxeFinal();
    void mE2RockHit(int blowsLeft);
    void mE2RockHitLast();
    void mE2RimClick(ActiveObject& object);
    void mE3CabinetClick(ActiveObject& object);
    eUseResult mE2RootUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE2StreamUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE2Balance1Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE2TreeUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE3CabinetUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE3Statute1Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE3Statute2Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE3PedestalUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    // A pair of gifts is complete: the table opens and the statues sink; after
    // the second the centre rises with the figure.
    void OnStatuePairDone();
    void mE3EnableFigure();
    eUseResult mE4Shelf1Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE4Shelf2Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    // The figure lies on a shelf: the postument stirs and the animal list starts.
    void OnFigurePlaced();
    void mE4OpenPostument();
    void mE5Win();
    void mE4SpawnAxe();

    // A gift on a statue: the held item consumed, its sound, particle and
    // fader, and its flag set.
    void GiveStatueGift(boost::shared_ptr<Item>& item, const char* sound, const char* particleValue,
                        const char* fader, bool& placed);
    // After a load: a hammer with no blows left or an axe past its third blow
    // leaves play, as the unsaved step after the last blow would have done.
    void RemoveSpentTools();

    // --- Common steps and ambience (TLocationEAmbient.cpp) ---
    // The current scene's text shown after `delay` s; nothing for an empty
    // text or a negative delay.
    void ShowTextLater(const std::string& text, float delay);
    // Takes the item out of play (bound with the held-item reference).
    void ReleaseItem(boost::shared_ptr<Item>* item);
    // The two ambient loops: a sound in E1, E2 or E5, then the next run 3 to 12 s on.
    void PlayTreeSounds();
    void PlayAnimalSounds();
    // Arms each loop that has no run pending (set-up and after a load).
    void StartAmbience();
    // The process-wide skip flags back to set: the next run of each is silent.
    static void ResetAmbientSkipFlags();
    // The refusal run of a handler: the first row naming the held item shows
    // its text and answers 2; none answers 0.
    struct Refusal {
        const char* item;
        const char* text;
    };
    eUseResult Refuse(const boost::shared_ptr<Item>& item, std::initializer_list<Refusal> rows);
    // Pushes the gate minigame after the transition, once however often asked.
    void OpenGateMinigame(const std::shared_ptr<Widget>& game);
    // The HUD back from a gate minigame: the bar hidden until the switch ends.
    void ReturnFromMinigameHud();

    // --- E1 table, button and signs (TLocationEE1.cpp) ---
    void PressE1Button(float seconds, bool depressAfter, bool unlockAfter, bool fadeSignsBack);

    // --- E1 gates, root, branch and the way out (TLocationEGates.cpp) ---
    void ActivateGates();
    float RevealFootprints(ActiveObject& footprints, bool awardPoints);
    void EndChapter();

    // --- Saved state (TLocationESave.cpp) ---
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;

    // --- Observing ---
    sSubGame& GetSub(int n) { return *kSubs(*this)[static_cast<std::size_t>(n - 1)]; }
    // 1..5 for the current sub-scene, 0 for none.
    int CurrentSubNumber() const;
    bool IsNotVisited(int n) const { return mNotVisited.at(static_cast<std::size_t>(n - 1)); }
    bool IsE5Finished() const { return mE5Finished; }
    bool IsE4ListActive() const { return mE4ListActive; }
    bool IsAxeHintShown() const { return mAxeHintShown; }
    bool IsButtonPressed() const { return mButtonPressed; }
    bool AreTableSignsShown() const { return mTableSignsShown; }
    bool IsGateSolved(int gate) const { return mGateSolved.at(static_cast<std::size_t>(gate)); }
    const std::shared_ptr<Widget>& GetGateMinigame(int gate) const { return mGateMinigames.at(static_cast<std::size_t>(gate)); }
    bool IsFootprintsSeen() const { return mFootprintsSeen; }
    bool IsHandOverStarted() const { return mHandOverStarted; }
    int GetRootCuts() const { return mRootCuts; }
    bool IsE2RootCut() const { return mE2RootCut; }
    bool IsScalePlaced() const { return mE2ScalePlaced; }
    bool IsRockPlaced() const { return mE2RockPlaced; }
    bool IsItemUseEnabled() const { return mItemUseEnabled; }
    int GetStatuesDone() const { return mStatuesDone; }
    // The gifts: the hand and the bowl on statue 1, the hat and the fruits on statue 2.
    bool IsHandPlaced() const { return mS1HandPlaced; }
    bool IsBowlPlaced() const { return mS1BowlPlaced; }
    bool IsHatPlaced() const { return mS2HatPlaced; }
    bool AreFruitsPlaced() const { return mS2FruitsPlaced; }
    const boost::shared_ptr<ActiveObject>& GetPedestal() const { return mE3Pedestal; }
    const boost::shared_ptr<ActiveObject>& GetShelf(int n) const { return n == 1 ? mE4Shelf1 : mE4Shelf2; }
    const boost::shared_ptr<ActiveObject>& GetLianas() const { return mE1Lianas; }
    const boost::shared_ptr<ActiveObject>& GetGate(int gate) const {
        return gate == 0 ? mE1Gate1 : gate == 1 ? mE1Gate2 : mE1Gate3;
    }
    bool HasLianasOnTable() const { return mE1TableLianas; }
    int GetHammerHitsLeft() const { return mHammerHitsLeft; }
    const std::shared_ptr<HiddenObjectsList>& GetE5List() const { return mE5List; }
    const std::shared_ptr<HiddenObjectsList>& GetE4List() const { return mE4List; }
    const boost::shared_ptr<Item>& GetFigure() const { return mFigure; }
    const std::vector<boost::shared_ptr<Item>>& GetE4Items() const { return mE4Items; }
    const boost::shared_ptr<ItemSlot>& GetButtonSlot() const { return mE1ButtonSlot; }
    // The exits "ArrowE2", "ArrowE5", "ArrowG1", "ArrowG2", "ArrowG3", the
    // four "ArrowE1" of E2 to E5 and the spare, in the saved order.
    std::vector<boost::shared_ptr<ChangeLocationPtr>> GetExits() const;
    std::vector<boost::shared_ptr<MinigamePointer>> GetGatePointers() const;
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    const boost::shared_ptr<Scene>& GetCriticalMoment(int n) const { return mCryticMoments.at(static_cast<std::size_t>(n)); }

private:
    static std::array<sSubGame*, 5> kSubs(TLocationE& e) {
        return {&e.mE1Game, &e.mE2Game, &e.mE3Game, &e.mE4Game, &e.mE5Game};
    }
    // Both constructors' common work.
    void Construct();
    // The objects, exits and items of each sub-scene (set-up steps 12 to 16).
    void SetUpE1();
    void SetUpE2();
    void SetUpE3();
    void SetUpE4();
    void SetUpE5();
    // Set-up step 20: the hints and the location hints.
    void MakeHints();
    // The HUD to list mode with the list shown once the switch is done, or
    // back to the inventory.
    void EnterListMode(const std::shared_ptr<HiddenObjectsList>& list);
    void LeaveListMode();
    // Empties every object, pointer and list member (mReset, and the
    // destructor before the scenes are cleared).
    void ReleaseSceneObjects();
    // The saved block in its order, written or read (TLocationESave.cpp).
    template <class Archive, class Lists>
    void ExchangeState(Archive& ar, Lists lists);
    // E5 current, its list idle and unfinished and no message up: the list starts.
    void StartE5ListIfIdle();

    sSubGame mE1Game, mE2Game, mE3Game, mE4Game, mE5Game;
    ResourceGroupHandle mGroupE1, mGroupE2, mGroupE3, mGroupE4, mGroupE5HO, mGroupSliders, mGroupCutscene4,
        mGroupTwoMatching, mGroupHiddenMatching;
    std::array<boost::shared_ptr<Scene>, 2> mCryticMoments;
    bool mE1TableLianas = false;
    bool mButtonPressed = false;
    bool mTableSignsShown = false;
    bool mE2ScalePlaced = false;
    bool mE2RockPlaced = false;
    bool mE2RootCut = false;
    bool mS1HandPlaced = false;
    bool mS2HatPlaced = false;
    bool mS2FruitsPlaced = false;
    bool mS1BowlPlaced = false;
    bool mE5Finished = false;
    bool mE4ListActive = false;
    bool mFootprintsSeen = false;
    bool mGateGameOpened = false;
    std::array<bool, 3> mGateSolved{};
    std::array<bool, 5> mNotVisited{};
    std::int32_t mStatuesDone = 0;
    std::int32_t mHammerHitsLeft = 0;
    std::int32_t mRootCuts = 0;
    bool mAxeHintShown = false;
    boost::shared_ptr<Item> mFigure;
    boost::shared_ptr<ItemSlot> mE1ButtonSlot;
    boost::shared_ptr<ActiveObject> mE1Table, mE1Footprints, mE1Gate1, mE1Gate2, mE1Gate3;
    boost::shared_ptr<MinigamePointer> mGatePointer1, mGatePointer2, mGatePointer3;
    boost::shared_ptr<ChangeLocationPtr> mArrowE2, mArrowE5, mArrowG1, mArrowG2, mArrowG3;
    boost::shared_ptr<ChangeLocationPtr> mE2ArrowE1, mE3ArrowE1, mE4ArrowE1, mE5ArrowE1;
    // Never assigned: the saved game holds it empty.
    boost::shared_ptr<ChangeLocationPtr> mArrowSpare;
    boost::shared_ptr<ActiveObject> mE3Pedestal, mE1Lianas;
    std::shared_ptr<HiddenObjectsList> mE5List, mE4List;
    std::vector<boost::shared_ptr<Item>> mE4Items;
    boost::shared_ptr<ActiveObject> mE4Shelf1, mE4Shelf2;
    std::shared_ptr<Cutscene> mCutscene;
    std::array<std::shared_ptr<Widget>, 3> mGateMinigames;

    // Not saved: the hand-over has begun (one per screen); chapter F has been
    // made (one per cutscene end); a gate minigame's push waits for the
    // transition; the set-up comes from a restart.
    bool mHandOverStarted = false;
    bool mNextChapterMade = false;
    bool mGatePushPending = false;
    bool mRestarting = false;
    // The pending run of each ambient loop; expired when none is pending.
    boost::weak_ptr<TCommand> mTreeSoundRun, mAnimalSoundRun;
    static bool sSkipTreeSound, sSkipAnimalSound;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TLocationE, "TLocationE")
