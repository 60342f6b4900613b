#pragma once
// Chapter L, the last courtyard: one sub-scene L1 with the toolbox, the
// doormat hiding the key, the outer doors with their two locks, the fence
// cut with the pincers, the chest opened through the rotation game (it gives
// the door handle), the figures, the inner doors shut by the trap game and
// opened with the handle, and a rat that walks now and then. A profile sees
// cutscene 9 once when it first comes here. The opened inner doors end the
// game: cutscene 10, the credits, the unfinished trophies made anew, the
// profile's progress reset and the main menu.
//
// The class is defined over several files by concern: TLocationL.cpp
// (construction, attaching, reset, frame, drawing, leaving, the end of the
// game), TLocationLSetUp.cpp (the scene, objects, items and hints),
// TLocationLPuzzles.cpp (the puzzles of L1 and the rat), TLocationLSave.cpp
// (the chapter's part of the saved game) and TLocationLRegistry.cpp (the
// registered names).
#include <array>
#include <cstdint>
#include <memory>

#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "core/TesmiVector2.h"
#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class Cutscene;
class Item;
class MinigamePointer;
class TRotateGame;
class TrapMiniGame;

class TLocationL : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TLocationL";
    static constexpr const char* kSceneFile = "properties\\SceneL1.xml";
    static constexpr const char* kTextTable = "properties\\localized\\L1.xml";
    static constexpr const char* kCutsceneScene = "properties\\SceneCutscene.xml";
    static constexpr const char* kOpeningCutscene = "properties\\Cutscenes\\Cutscene9.xml";
    static constexpr const char* kClosingCutscene = "properties\\Cutscenes\\Cutscene10.xml";
    static constexpr const char* kCreditsFile = "properties\\Cutscenes\\Credits.xml";
    static constexpr const char* kCutsceneSeenKey = "CutsceneL_completed";
    static constexpr const char* kRotateScene = "properties/SceneL_Rotate.xml";
    static constexpr const char* kTrapLevel = "L";
    // The door handle comes this long after the chest opens.
    static constexpr float kHandleDelay = 2.2f;
    // The end follows "LevelWin" this long after its text.
    static constexpr float kFinalDelay = 3.0f;
    // The rat walks this far over this time, and starts again this often.
    static constexpr float kRatDx = -80.0f;
    static constexpr float kRatDy = 5.0f;
    static constexpr float kRatWalk = 16.0f;
    static constexpr float kRatPeriod = 40.0f;

    static const sItemDef kKey;
    static const sItemDef kMachete;
    static const sItemDef kPincers;
    static const sItemDef kDoorHandle;

    // The objects kept, by index of GetObject.
    enum { kChest = 0, kFence = 1, kDoormat2 = 2, kDoors2 = 3, kFigures = 4 };

    explicit TLocationL(TesmiAppBase* app);
    // The object the saved game's reader makes through the export key.
    TLocationL();
    ~TLocationL() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- Life cycle and the end of the game (TLocationL.cpp) ---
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
    // The five flags false and the stage count 0.
    void ResetFlags();
    void mShowCutscene();
    void mFinalAction();
    void mShowCutsceneOnEnd();
    void mShowCredits();
    void mGoNextScene();

    // --- Set-up (TLocationLSetUp.cpp) ---
    void SetUpScenes();

    // --- Puzzles (TLocationLPuzzles.cpp) ---
    void mL1ToolboxClick(ActiveObject& object);
    void mL1DoormatClick(ActiveObject& object);
    void mL1ChestClick(ActiveObject& object);
    void mL1ChestGameWin(ActiveObject& object, int solved, bool allSolved);
    void mL1SpawnDoorhandle(int x, int y);
    void mL1LaunchMinigame1(ActiveObject& object);
    void mL1LaunchMinigame2(ActiveObject& object);
    void mL1Doors2Click(ActiveObject& object);
    void mL1DoorsClick(ActiveObject& object);
    void mOnMinigameExit();
    void mL1TrapGameWin();
    void mL1RatAnim();
    eUseResult mL1DoorsUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mL1Doors2Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mL1FenceUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mL1DoormatUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mL1FiguresUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mL1ChestUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mL1ToolboxUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mDoors2Open();

    // --- Saved state (TLocationLSave.cpp) ---
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;

    // --- Observing ---
    sSubGame& GetL1() { return mL1Game; }
    const boost::shared_ptr<ActiveObject>& GetObject(int n) const { return mObjects.at(static_cast<std::size_t>(n)); }
    const boost::shared_ptr<MinigamePointer>& GetMinigamePointer(int n) const {
        return mMinigamePointers.at(static_cast<std::size_t>(n));
    }
    const HintPtr& GetHint(int n) const { return mHints.at(static_cast<std::size_t>(n)); }
    bool GetPuzzleFlag(int n) const { return mPuzzleFlags.at(static_cast<std::size_t>(n)); }
    int GetChestStagesSolved() const { return mChestStagesSolved; }
    const std::shared_ptr<TRotateGame>& GetRotateGame() const { return mRotateGame; }
    const std::shared_ptr<TrapMiniGame>& GetTrapGame() const { return mTrapGame; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    bool IsPushPending() const { return mPushPending; }
    bool IsHandOverStarted() const { return mHandOverStarted; }
    bool IsSetUp() const { return mSetUp; }
    // Where each walk of the rat starts (the scene's place for it).
    TesmiVector2 GetRatHome() const { return mRatHome; }

private:
    void Construct();
    void MakeHints();
    // Empties the objects, hints, pointers and minigames (mReset and the destructor).
    void ReleaseSceneObjects();
    template <class Archive>
    void ExchangeState(Archive& ar);
    // The current scene's text of the key ("" when it has none).
    std::string SceneText(const char* key) const;
    void ShowSceneText(const char* key);
    void Fade(const char* path);
    void Play(const char* sound);
    // A minigame screen pushed after the transition; one push on its way at a time.
    void PushAfterTransition(const std::shared_ptr<Widget>& screen);

    sSubGame mL1Game;
    ResourceGroupHandle mGroupL;
    ResourceGroupHandle mGroupCutscene910;
    ResourceGroupHandle mGroupRotate;
    ResourceGroupHandle mGroupTrap;
    std::array<HintPtr, 2> mHints;
    std::array<boost::shared_ptr<ActiveObject>, 5> mObjects;
    std::array<boost::shared_ptr<MinigamePointer>, 2> mMinigamePointers;
    std::array<bool, 5> mPuzzleFlags{};
    std::int32_t mChestStagesSolved = 0;
    std::shared_ptr<TrapMiniGame> mTrapGame;
    std::shared_ptr<TRotateGame> mRotateGame;
    std::shared_ptr<Cutscene> mCutscene;

    // Not saved: a minigame push on its way, the end of the game begun (one
    // leaving per screen), the set-up has run (nothing is drawn before).
    bool mPushPending = false;
    bool mHandOverStarted = false;
    bool mSetUp = false;
    // Where the scene puts the rat; each walk starts there.
    TesmiVector2 mRatHome;
    bool mRatHomeKnown = false;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TLocationL, "TLocationL")
