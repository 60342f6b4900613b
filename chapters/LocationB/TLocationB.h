#pragma once
// Chapter B, the temple entrance: a stone face with four crystal eyes and two
// stone snakes, a hidden-object scene behind the gate, the gate's sliding-
// block lock, the children's trace and the hand-over to the memory board
// through cutscene 2.
//
// The class is defined over several files by concern: TLocationB.cpp
// (construction, attaching, set-up, reset, frame, drawing, leaving, help
// hint, ambient sounds and bats, registered names), TLocationBPuzzle.cpp (the
// statue, trunk, wall, snakes and eyes), TLocationBGate.cpp (the gate, the
// hidden-object scene, the sliding-block lock, the trace and the hand-over)
// and TLocationBSave.cpp (the chapter's part of the saved game).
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
class Cutscene;
class Item;
class ItemSlot;
class MinigamePointer;
class Scene;
class SlidersMinigame;
class TCommand;

class TLocationB : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TLocationB";
    static constexpr const char* kEntranceScene = "properties\\SceneB.xml";
    static constexpr const char* kHoScene = "properties\\SceneB_HO.xml";
    static constexpr const char* kCriticalMomentsScene = "properties/CryticMoments/B.xml";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene2.xml";
    static constexpr const char* kCutsceneScene = "properties\\SceneCutscene.xml";
    static constexpr const char* kTextTable = "properties\\localized\\B.xml";
    static constexpr const char* kTutorialTable = "properties\\localized\\Tutorial.xml";
    static constexpr const char* kHelpShown = "bHelpHintShowed";
    static constexpr const char* kHelpHintText = "A_TUTORIAL_HINT_10";
    static constexpr const char* kSlidersSet = "Zero";
    static constexpr const char* kNotebookCode = "B";
    static constexpr const char* kNextLocation = "TMemoBoard";
    // Seconds: the gate rising after the hidden-object scene, the wait after
    // the sliding-block win, the trace tutorial's pause after the notebook click.
    static constexpr float kGateRiseSeconds = 4.0f;
    static constexpr float kSlidersGateDelay = 4.1f;
    static constexpr float kOpenGateDelay = 1.0f;
    static constexpr float kTutorialEndDelay = 2.5f;
    static constexpr int kLockedForGate = 4;
    // The longest the four eyes' hint and the gate's glow wait for the trophy
    // pop-ups announced before them.
    static constexpr float kGateOpeningWaitLimit = 20.0f;

    // Eye slots in `mEyeSlots` order.
    enum Eye { kGreenEye, kBlueEye, kOrangeEye, kWhiteEye, kEyeCount };

    explicit TLocationB(TesmiAppBase* app);
    // The object the saved game's reader makes through the export key.
    TLocationB();
    ~TLocationB() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- Lifecycle (TLocationB.cpp) ---
    void OnAttached(WidgetManager* manager) override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    void SaveProgress() override;
    void CheckHeldItemOnHOLists() override;
    void SetUpScenes();
    void ShowHelpHint();
    void makeanimalsound();
    virtual void makeanimbat();

    // --- Entrance puzzle (TLocationBPuzzle.cpp) ---
    void statuteuse(ActiveObject& statue);
    void trunkuse(ActiveObject& trunk);
    eUseResult wallholeuse(ActiveObject& wall, boost::shared_ptr<Item>& item);
    void leftsnakeclick(ActiveObject& snake);
    void rightsnakeclick(ActiveObject& snake);
    eUseResult leftsnakeint(ActiveObject& place, boost::shared_ptr<Item>& item);
    eUseResult rightsnakeinit(ActiveObject& place, boost::shared_ptr<Item>& item);
    void blueeye(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    void greenEye(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    void orangeEye(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    void whiteEye(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    void eyeInOut(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    void CountLockedCrystal(bool inserted);
    // Shows the four eyes' hint and starts the gate's glow once no trophy
    // pop-up, shown or still to come, would take the first click on the
    // gate, or once a queued one has not come for kGateOpeningWaitLimit.
    void OpenGateWhenFree(float seconds);
    void StartGateGlow();
    void BlinkSnakeEyes(bool left);

    // --- Gate, hidden-object scene, trace and hand-over (TLocationBGate.cpp) ---
    void gateclick(ActiveObject& gate);
    void childrentrace(ActiveObject& trace);
    void showtrace(ActiveObject& trace, bool fromGate);
    void EnterHoScene();
    void mOnHoCompleted();
    void mActivateSlidersGate();
    void LaunchSliders();
    void OnSlidersWon();
    void OpenSlidersGate();
    void ShowNotebookTutorial();
    void OnNotebookPointed();
    void FinishTraceTutorial();
    void GoNextLocationLater(float delay);
    void GoNextLocation();
    void ShowCutsceneOnEnd();
    void GoNextScene();

    // --- Saved state (TLocationBSave.cpp) ---
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;
    void OnStateLoaded() override;

    // --- Observing ---
    sSubGame& GetEntrance() { return mEntranceGame; }
    HOSubgame& GetHoSubgame() { return mHoSubgame; }
    int GetCrystalsLocked() const { return mCrystalsLocked; }
    int GetCrystalsInEyes() const { return mCrystalsInEyes; }
    std::array<bool, 4> GetEyeFirstTimeFlags() const
    {
        return {mBlueEyeFirstTime, mGreenEyeFirstTime, mOrangeEyeFirstTime, mWhiteEyeFirstTime};
    }
    bool IsTraceRevealed() const { return mTraceRevealed; }
    bool IsHelpHintShown() const { return mHelpHintShown; }
    bool IsWallBroken() const { return mWallBroken; }
    bool IsHoDone() const { return mHoDone; }
    bool AreSlidersSolved() const { return mSlidersSolved; }
    bool IsHandOverStarted() const { return mHandOverStarted; }
    bool IsGateOpeningPending() const { return mGateOpeningPending; }
    const boost::shared_ptr<ItemSlot>& GetEyeSlot(int eye) const { return mEyeSlots[static_cast<std::size_t>(eye)]; }
    const boost::shared_ptr<ActiveObject>& GetGateButton() const { return mGateButton; }
    const boost::shared_ptr<ActiveObject>& GetLeftSnake() const { return mLeftSnake; }
    const boost::shared_ptr<ActiveObject>& GetRightSnake() const { return mRightSnake; }
    const boost::shared_ptr<ActiveObject>& GetChildrenTrace() const { return mChildrenTrace; }
    const boost::shared_ptr<ChangeLocationPtr>& GetMacroPointer() const { return mMacroPointer; }
    const boost::shared_ptr<MinigamePointer>& GetGatePointer() const { return mGatePointer; }
    const HintPtr& GetCrystalHint(int eye) const;
    const std::shared_ptr<SlidersMinigame>& GetSliders() const { return mSliders; }
    const boost::function<void()>& GetAfterTraceCallback() const { return mAfterTraceCallback; }
    float GetCorrectActionCountdown() const { return mIdleTimer; }

private:
    void Construct();
    void MakeEntranceObjects();
    void MakeHints();
    // The eye slot of that colour with its handlers, stored in `mEyeSlots`.
    boost::shared_ptr<ItemSlot> MakeEyeSlot(Eye eye);
    // The notify step shared by the four eyes.
    void EyeFilled(ItemSlot& slot, bool& firstTime, const char* glowClip);
    void SnakeClick(const boost::shared_ptr<ActiveObject>& snake, const char* glowClip);
    eUseResult CompleteSnake(bool left, ActiveObject& place, boost::shared_ptr<Item>& item);
    // An item made by name and laid into the current sub-location at (x, y),
    // or on its own clip.
    boost::shared_ptr<Item> LayItem(const char* name, float x, float y);
    // The rebuilt entrance shows the gate stages its flags record.
    void ShowGateStages();
    void SetHudTraceButtons(bool enabled);
    std::string SceneText(const char* key) const;

    sSubGame mEntranceGame;
    HOSubgame mHoSubgame;
    ResourceGroupHandle mEntranceGroup;
    ResourceGroupHandle mSlidersGroup;
    ResourceGroupHandle mCutsceneGroup;
    boost::shared_ptr<Scene> mCryticMomentsScene;
    std::int32_t mCrystalsLocked = 0;
    std::int32_t mCrystalsInEyes = 0;
    bool mBlueEyeFirstTime = true;
    bool mGreenEyeFirstTime = false;
    bool mOrangeEyeFirstTime = true;
    bool mWhiteEyeFirstTime = true;
    bool mTraceRevealed = false;
    bool mHelpHintShown = false;
    boost::shared_ptr<ChangeLocationPtr> mMacroPointer;
    boost::shared_ptr<ActiveObject> mLeftSnake, mRightSnake, mGateButton, mChildrenTrace;
    HintPtr mBlueCrystalHint, mOrangeCrystalHint, mWhiteCrystalHint;
    boost::shared_ptr<TCommand> mReservedCommandA, mReservedCommandB;
    boost::function<void()> mAfterTraceCallback;
    std::array<boost::shared_ptr<ItemSlot>, kEyeCount> mEyeSlots;
    bool mWallBroken = false;
    bool mHoDone = false;
    bool mSlidersSolved = false;
    boost::shared_ptr<MinigamePointer> mGatePointer;
    std::shared_ptr<SlidersMinigame> mSliders;
    std::shared_ptr<Cutscene> mCutscene;

    // Not saved: a push of the sliding-block game is on its way, and the
    // hand-over has begun (one of each per screen).
    bool mSlidersPushPending = false;
    bool mHandOverStarted = false;
    bool mRestarting = false;
    // The four eyes are locked and the gate's hint and glow wait until no
    // trophy pop-up holds the clicks; the time they have waited.
    bool mGateOpeningPending = false;
    float mGateOpeningWaited = 0;
    // Where the loaded scene puts the gate and the sliding-block lock, so
    // that a rebuilt entrance raises them once however often it is shown.
    TesmiVector2 mGateHome, mSlidersHome;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TLocationB, "TLocationB")
