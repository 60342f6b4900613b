#pragma once
// Chapter A, the excavation camp: the first location of a new game. One camp
// scene with tents, a dig and a row of chests, an embedded hidden-object
// scene behind "Excavations", the opening cutscene on a profile's first
// entry, a tutorial on the first play, a rotation minigame on the casket and
// the hand-over to chapter B along the cut path.
//
// The class is defined over several files by concern: TLocationA.cpp
// (construction, attaching, cutscene, set-up, reset, frame, drawing,
// leaving), TLocationAHandlers.cpp (the camp's puzzles and ambient effects),
// TLocationATutorial.cpp (tutorial and idle help text),
// TLocationAHiddenObjects.cpp (the hidden-object scene and the hand-over)
// and TLocationASave.cpp (the chapter's part of the saved game).
#include <array>
#include <memory>
#include <string>

#include <boost/function.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "game/HOSubgame.h"
#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ChangeLocationPtr;
class Clip;
class Cutscene;
class Item;
class MinigamePointer;
class Scene;
class TCommand;
class TRotateGame;

class TLocationA : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TLocationA";
    static constexpr const char* kCampScene = "properties\\SceneA.xml";
    static constexpr const char* kHoScene = "properties\\SceneA_HO.xml";
    static constexpr const char* kRotateScene = "properties/SceneA_Rotate.xml";
    static constexpr const char* kCriticalMomentsScene = "properties/CryticMoments/A.xml";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene1.xml";
    static constexpr const char* kCutsceneScene = "properties\\SceneCutscene.xml";
    static constexpr const char* kTextTable = "properties\\localized\\A.xml";
    static constexpr const char* kTutorialTable = "properties\\localized\\Tutorial.xml";
    static constexpr const char* kCutsceneDone = "CutsceneA_completed";
    static constexpr const char* kHelpShown = "bHelpHintShowed";
    // The profile's mark of the tutorial's chest clicked: a close after it
    // takes the tutorial on at "Excavations".
    static constexpr const char* kTutorialChestClicked = "bTutorialChestClicked";
    static constexpr const char* kObservationTutorial = "ObservationTutorial";
    static constexpr const char* kNotebookCode = "A";
    static constexpr const char* kNextLocation = "TLocationB";
    // Delays of the tutorial: after the first closed message, before the
    // pointer moves on to "Excavations", and after a saved game was read.
    static constexpr float kTutorialStartDelay = 0.5f;
    static constexpr float kTutorialStepDelay = 2.0f;
    // Hint ids; two hints share 30 and its done flag.
    static constexpr int kExcavationsHintId = 10;
    static constexpr int kChestHintId = 20;
    static constexpr int kCasketHintId = 30;
    static constexpr int kShedHintId = 40;
    static constexpr int kPathHintId = 50;

    explicit TLocationA(TesmiAppBase* app);
    // The object the saved game's reader makes through the export key.
    TLocationA();
    ~TLocationA() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // The class of the location the hand-over goes to (chapter B's unless set).
    void SetNextLocation(const std::string& className) { mNextLocation = className; }

    // --- Lifecycle (TLocationA.cpp) ---
    void OnAttached(WidgetManager* manager) override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    void SaveProgress() override;
    // Run as a command after the opening transition.
    void SetUpScenes();
    void mShowCutscene();

    // --- Camp puzzles and ambient effects (TLocationAHandlers.cpp) ---
    eUseResult mBottleTestFunc(ActiveObject& target, boost::shared_ptr<Item>& item);
    eUseResult mTableTestFunc(ActiveObject& target, boost::shared_ptr<Item>& item);
    eUseResult mClothsTestFunc(ActiveObject& target, boost::shared_ptr<Item>& item);
    eUseResult mTentsTestFunc(ActiveObject& target, boost::shared_ptr<Item>& item);
    eUseResult mRelicsTestFunc(ActiveObject& target, boost::shared_ptr<Item>& item);
    eUseResult mLargeChestTst(ActiveObject& target, boost::shared_ptr<Item>& item);
    eUseResult mCasketTestFunc(ActiveObject& target, boost::shared_ptr<Item>& item);
    eUseResult mChestTst(ActiveObject& target, boost::shared_ptr<Item>& item);
    eUseResult mShedTestFunc(ActiveObject& target, boost::shared_ptr<Item>& item);
    eUseResult mPathTestFunc(ActiveObject& target, boost::shared_ptr<Item>& item);
    void mCasketTrigger(ActiveObject& casket);
    void mChestClick(ActiveObject& chest);
    void mClothsTriggerFunc(ActiveObject& cloths);
    void mTracesTriggerFunc(ActiveObject& traces);
    void mObservation1(ActiveObject& object);
    void mObservation2(ActiveObject& object);
    void mObservation3(ActiveObject& object);
    void mObservationHint();
    void mOpenCasket();
    void mEnableTorch();
    void mSpawnKey();
    void mMakeBirds();
    void mMakeTreesSound();
    void mMakeAnimalSound();
    void mMoveSky();
    void OnRotateStageSolved(ActiveObject& casket, int solved, bool allSolved);
    void OnRotateGameExit();
    void NoteSecondTrace();
    // The process-wide first-call flags of the two sound loops, raised again
    // (tests start each run as a fresh program would).
    static void ResetAmbientSounds();

    // --- Tutorial and idle help text (TLocationATutorial.cpp) ---
    void OnMessageClosed() override;
    void OnStateLoaded() override;
    // The tutorial's first step still to come: the chest's, or "Excavations"'
    // once the chest was clicked.
    Callback FirstTutorialStep();
    void TutorialStart();
    void TutorialChestClicked();
    void TutorialPointAtExcavations();
    void TutorialFinish();

    // --- Hidden-object scene and hand-over (TLocationAHiddenObjects.cpp) ---
    void mExcavationsClick(ActiveObject& object);
    void EnterHiddenObjectScene();
    void mOnHoCompleted();
    void CheckHeldItemOnHOLists() override;
    void mPathTriggerFunc(ActiveObject& path);
    void GoToNextLevelLater(float delay);
    void mGoToNextLevelNow();

    // --- Saved state (TLocationASave.cpp) ---
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;

    // --- Observing ---
    sSubGame& GetCamp() { return mCampGame; }
    HOSubgame& GetHoSubgame() { return mHoSubgame; }
    const boost::shared_ptr<MinigamePointer>& GetCasketPointer() const { return mCasketPointer; }
    const boost::shared_ptr<ChangeLocationPtr>& GetExitPointer() const { return mExitPointer; }
    const std::shared_ptr<TRotateGame>& GetRotateGame() const { return mRotateGame; }
    const boost::function<void()>& GetTutorialStep() const { return mTutorialStep; }
    bool IsShedOpened() const { return mbShedOpened; }
    bool IsChestOpened() const { return mbChestOpened; }
    bool IsCasketOpened() const { return mbCasketOpened; }
    bool IsCasketGameAvailable() const { return mbCasketGameAvailable; }
    bool IsTorchLit() const { return mbTorchLit; }
    bool AreTracesNoted() const { return mbTracesNoted; }
    bool AreClothsNoted() const { return mbClothsNoted; }
    bool IsPathCleared() const { return mbPathCleared; }
    bool IsTutorialDone() const { return mbTutorialDone; }
    bool IsHelpHintShown() const { return mbHelpHintShown; }
    bool IsTutorialStarted() const { return mbTutorialStarted; }
    bool IsHoCompleted() const { return mbHoCompleted; }
    float GetIdleTimer() const { return mIdleTimer; }
    // The saved members without an observer of their own, for reading the
    // saved block field by field.
    const HintPtr& GetCasketHint() const { return mCasketHint; }
    const HintPtr& GetExcavationsHint() const { return mExcavationsHint; }
    const boost::shared_ptr<ActiveObject>& GetWallRuins() const { return mWallRuins; }
    const boost::shared_ptr<ActiveObject>& GetPath() const { return mPath; }
    const boost::shared_ptr<ActiveObject>& GetTents() const { return mTents; }
    const boost::shared_ptr<ActiveObject>& GetSpade() const { return mSpade; }
    const boost::shared_ptr<ActiveObject>& GetChest() const { return mChest; }
    const boost::shared_ptr<ActiveObject>& GetCloths() const { return mCloths; }
    const boost::shared_ptr<ActiveObject>& GetCasket() const { return mCasket; }
    const boost::shared_ptr<ActiveObject>& GetDigObject(int n) const { return mDigObjects.at(std::size_t(n)); }
    const boost::shared_ptr<ActiveObject>& GetTraces() const { return mTraces; }
    const boost::shared_ptr<ActiveObject>& GetExcavations() const { return mExcavations; }
    const boost::shared_ptr<Item>& GetChestKey() const { return mChestKey; }
    const boost::shared_ptr<Item>& GetShedKey() const { return mShedKey; }
    const boost::shared_ptr<Item>& GetMachete() const { return mMachete; }
    // The birds on the left, on the right and up ('L', 'R', 'U').
    const boost::shared_ptr<Clip>& GetBirds(char side) const
    {
        return side == 'L' ? mBirdsL : side == 'R' ? mBirdsR : mBirdsU;
    }

private:
    // Both constructors' common work.
    void Construct();
    // The camp's objects from the scene, with their handlers (set-up step 8).
    void MakeCampObjects();
    void MakeHints();
    // The HUD's hint, trophy and question buttons take clicks while hidden or not.
    void SetHudButtonsHitWhenHidden(bool hit);
    // The scene text of the key, from the current scene.
    std::string SceneText(const char* key) const;
    void ShowSceneText(const char* key);
    void RevealObservation(ActiveObject& object, const char* variable, const char* name, const char* note);
    void PushRotateGame();
    // The idle help text's countdown (the base's idle timer).
    void UpdateIdleHelp(float seconds);
    // The next tutorial step after a delay.
    void ScheduleTutorialStep(float delay);

    sSubGame mCampGame;
    HOSubgame mHoSubgame;
    ResourceGroupHandle mResCampGame;
    ResourceGroupHandle mResRotateGame;
    ResourceGroupHandle mResCutscene1;
    boost::shared_ptr<Scene> mCriticalMoments;
    HintPtr mCasketHint;
    HintPtr mExcavationsHint;
    bool mbShedOpened = false;
    bool mbChestOpened = false;
    bool mbCasketOpened = false;
    bool mbCasketGameAvailable = true;
    bool mbTorchLit = false;
    bool mbTracesNoted = false;
    bool mbClothsNoted = false;
    bool mbPathCleared = false;
    bool mbTutorialDone = false;
    bool mbHelpHintShown = false;
    bool mbTutorialStarted = false;
    boost::function<void()> mTutorialStep;
    boost::shared_ptr<ActiveObject> mWallRuins, mPath, mTents, mSpade, mChest, mCloths, mCasket;
    std::array<boost::shared_ptr<ActiveObject>, 3> mDigObjects;
    boost::shared_ptr<ActiveObject> mTraces, mExcavations;
    boost::shared_ptr<Item> mChestKey, mShedKey, mMachete;
    boost::shared_ptr<TCommand> mCommand;
    std::shared_ptr<TRotateGame> mRotateGame;
    boost::shared_ptr<Clip> mBirdsL, mBirdsR, mBirdsU;
    boost::shared_ptr<MinigamePointer> mCasketPointer;
    boost::shared_ptr<ChangeLocationPtr> mExitPointer;
    std::shared_ptr<Cutscene> mCutscene;
    bool mbHoCompleted = false;

    // Not saved: a push of the rotation game is on its way, and the hand-over
    // has begun (one of each per screen).
    bool mRotatePushPending = false;
    bool mSettingUp = false;
    bool mHandOverStarted = false;
    bool mHandOverRunning = false;
    // The location the hand-over makes.
    std::string mNextLocation = kNextLocation;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TLocationA, "TLocationA")
