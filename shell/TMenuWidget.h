#pragma once
// The in-game HUD of a game screen. Set-up reads the HUD's scene
// ("properties\Menu.xml") and makes twelve invisible buttons, each the
// content of a clip of that scene (the clip draws and places it), three
// full-screen click catchers and the hover bubble. The HUD holds the hint
// compass with its recharge shared by every HUD, the bottom panel with its
// modes, the minigame countdown bar and the minigame end and exit buttons.
// Its scene commands (mEnableImageA and the others) act on its own scene
// once it is set up; its delayed steps are timed commands of its screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "game/SceneControlHelper.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuSpawner.h"

class cQuestionScreen;

namespace Tesmi {

class ButtonEx;
class Clip;
class Hint;
class Image;
class TCommand;
class Widget;

class TMenuWidget : public TMenuIntereface, public SceneControlHelper {
public:
    static constexpr float kHintRecharge = 60.0f;
    static constexpr float kCountdownTime = 60.0f;
    static constexpr float kModeChangeTime = 2.0f;
    static constexpr float kHoverTextTime = 20.0f;
    static const char* const kHintSound;
    static const char* const kClickSound;
    static const char* const kOverSound;
    static const char* const kHighlightSound;
    static const char* const kTimeEndSound;
    static const char* const kTimeEndParticle;
    static constexpr const char* kSceneFile = "properties\\Menu.xml";

    // The buttons in the order set-up makes them.
    enum ButtonId {
        kNotebookButton,
        kTrophyButton,
        kHintButton,
        kQuestionButton,
        kMinigameExitButton,
        kMinigameEndButton,
        kMenuButton,
        kContinueButton,
        kExitButton,
        kYesButton,
        kNoButton,
        kSettingsButton,
        kButtonCount
    };
    // The clip of the HUD scene each button follows, by ButtonId.
    static const char* const kButtonClips[kButtonCount];

    // The stored copy the archive makes has no owner.
    TMenuWidget() : TMenuWidget(nullptr) {}
    explicit TMenuWidget(GamesBase* owner);
    ~TMenuWidget() override;

    TClipContent* Clone() const override { return nullptr; }
    // The HUD scene and the hover bubble, in the GUI layer.
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;

    // --- Buttons ---

    // Empty before set-up and for a button whose clip the scene lacks.
    const std::shared_ptr<ButtonEx>& GetButton(ButtonId id) const { return mButtons[id]; }
    // The button following the clip of that path; empty when none does.
    std::shared_ptr<ButtonEx> FindButton(const std::string& clipPath) const;
    // Whether the pointer is over one of the HUD's buttons.
    bool IsPointerOverButton() const;
    const std::shared_ptr<ButtonEx>& GetHintButton() const { return mButtons[kHintButton]; }
    const std::shared_ptr<ButtonEx>& GetQuestionButton() const { return mButtons[kQuestionButton]; }
    const std::shared_ptr<ButtonEx>& GetTrophyButton() const { return mButtons[kTrophyButton]; }
    const std::shared_ptr<ButtonEx>& GetMenuCatcher() const { return mMenuCatcher; }
    const std::shared_ptr<ButtonEx>& GetTrophyCatcher() const { return mTrophyCatcher; }
    const std::shared_ptr<ButtonEx>& GetTimeoutCatcher() const { return mTimeoutCatcher; }
    const std::shared_ptr<Hint>& GetHoverBubble() const { return mHoverBubble; }

    // Click of the hint button: asks the screen for a hint while the compass
    // is ready and recharges only after one was shown; false otherwise.
    bool OnHintButton();
    void OnQuestionButton();
    // Locks the HUD, returns the held item, and pushes the trophy room over
    // the screen after its transition; the room unlocks the HUD as it goes.
    // A trophy pop-up closes first; refused while the HUD stays locked.
    bool OnTrophyButton();
    // Skips the minigame and slides the end button away.
    void OnMinigameEndButton();
    // Finishes the minigame; ignored while the panel changes.
    void OnMinigameExitButton();
    // --- In-game menu, settings and yes/no question (TMenuWidgetInGameMenu.cpp) ---

    // The button id the exit's yes sends to the screen: save and leave to the main menu.
    static constexpr int kLeaveButtonId = 10002;
    static constexpr int kEscapeKey = 27;
    // Opens the menu (locked, the screen paused, gear set 3 spinning) or
    // closes it; opening is refused during the input block.
    void ShowInGameMenu(bool open);
    // The items stop taking clicks and hide; the menu stays open and modal.
    void HideInGameMenuItems();
    // Shows or hides "_root.YESNO"; the yes button runs onYes.
    void ShowYesNo(bool show, Callback onYes);
    void OnMenuButton();
    void OnContinueButton();
    void OnExitButton();
    void OnSettingsButton();
    void OnYesButton();
    void OnNoButton();
    // Escape hides the settings and the question and toggles the menu.
    void OnKeyDown(int key) override;
    // Opens the menu with its items hidden and asks; a HUD that cannot show
    // the question confirms at once, as a screen without a HUD does.
    void AskLeave(Callback onYes) override;
    bool IsYesNoVisible() const;
    // The HUD's settings dialog, made by set-up; empty before.
    const std::shared_ptr<Widget>& GetSettingsDialog() const { return mSettingsDialog; }

    // --- Question-hint pages (TMenuWidgetQuestion.cpp) ---

    // Hands the page to the question screen (when there is one) and keeps
    // the scene as the HUD's question-hint scene.
    void LoadQuestionHints(int page, boost::shared_ptr<Scene> scene);
    // Reads the file into a new page unless the HUD already has a
    // question-hint scene and force is false; true when a page was loaded.
    bool TryLoadQuestionHints(const std::string& file, bool force, int page);
    bool IsQuestionScreenVisible() override;
    const std::shared_ptr<cQuestionScreen>& GetQuestionScreen() const { return mQuestionScreen; }
    const boost::shared_ptr<Scene>& GetQuestionHintScene() const { return mQuestionHintScene; }

    // --- Hint compass ---

    // The hint recharge time left, shared by every HUD; 0 when ready.
    static float GetHintRecharge() { return sHintRecharge; }
    static void SetHintRecharge(float seconds) { sHintRecharge = seconds; }
    bool IsHintReady() const { return mHintReady; }
    void PlayHintEffect() override;
    // Recharge time 0 and the ready state shown.
    void ResetHintState();
    void ShowHoleParticles(float x, float y, bool on) override;

    // --- Panel, countdown and minigame buttons ---

    void SetSkipModeAllowed(bool allowed) override { mSkipModeAllowed = allowed; }
    bool IsSkipModeAllowed() const { return mSkipModeAllowed; }
    void SetMode(int mode) override;
    void ChangeMode(int mode, Callback onDone) override;
    int GetMode() override { return mMode; }
    bool IsModeChanging() const { return mChangeRunning; }
    void StartCountdown(float seconds, Callback onTimeEnd) override;
    bool RefillCountdown() override;
    void SetProgress(float progress) override;
    float GetProgress() const { return mLevel; }
    bool IsCountdownRunning() const { return mRunning; }
    bool IsCountdownRefilling() const { return mRefilling; }
    float GetRemainingTime() override;
    void SetEndButtonOnZeroProgress(bool on) override { mEndButtonOnZero = on; }
    void ShowSkipText(bool skip) override;
    void ShowMinigameExitButton(bool show);
    void ShowMinigameEndButton();
    void HideMinigameEndButton();
    // Shows the end button at its place, taking no press, for a tip that
    // points at it before it comes up; false puts it back below unless it
    // has come up since.
    void PreviewMinigameEndButton(bool show);
    // Where the end button's middle is drawn now, in window pixels; false without it.
    bool GetEndButtonCentre(TesmiVector2& centre) const;
    // Where a button's clip places its middle, in window pixels; false without it.
    bool GetButtonCentre(ButtonId id, TesmiVector2& centre) const;
    void RefreshMinigameEndButton();
    bool IsEndButtonShown() const { return mEndButtonShown; }
    // Puts the end-button-shown flag back after a hide that must not forget it.
    void SetEndButtonShown(bool shown) { mEndButtonShown = shown; }
    bool IsEndButtonUsed() const { return mEndButtonUsed; }
    // Puts the used flag back after HideMinigameEndButton cleared it.
    void SetEndButtonUsed(bool used) { mEndButtonUsed = used; }
    // The delayed steps the HUD has scheduled and not yet cancelled.
    const std::vector<boost::shared_ptr<TCommand>>& GetHudCommands() const { return mCommands; }

    void Lock() override { ++mLockCount; }
    int Unlock() override;
    bool IsLocked() override { return mLockCount > 0; }

    // --- Set-up, buttons, input block, drawing and update ---

    void BringButtonsToFront() override;
    void AttachButtons() { BringButtonsToFront(); }
    int AddShownPoints(int points) override { return mShownPoints += points; }
    void SetShownPoints(int points) override { mShownPoints = points; }
    int GetShownPoints() const { return mShownPoints; }
    void OnNotebookUpdated() override;
    void ShowObservationEffect(float x, float y) override;
    void ShowTrophyPopup(const std::wstring& name) override;
    boost::shared_ptr<Scene> GetScene() override { return mHudScene; }
    bool IsMenuOpen() override { return mMenuOpen; }
    bool IsTrophyPopupShown() override { return mTrophyPopupShown; }
    // Every click lands on the timeout catcher for that long; a time that is
    // not above 0 (or not a number) ends the block at once.
    void StartTimeout(float seconds) override;
    bool IsInputBlocked() const { return mBlockActive; }
    // The notebook, hint, trophy, question and menu buttons stop or resume
    // taking clicks; nothing before set-up.
    void SetButtonsHidden(bool hidden) override;
    // The notebook, hint, trophy and question buttons only.
    void ForceButtonsHidden(bool hidden);
    bool AreButtonsHidden() override;
    void SetYesNoShown(bool shown) { mYesNoShown = shown; }
    bool IsYesNoShown() const { return mYesNoShown; }
    // Reads the scene on the first call and (re)builds the buttons, the
    // catchers and the compass sway; the buttons of an earlier call leave the
    // widget tree.
    void Setup() override;
    // With the yes/no question shown only its clip; otherwise the scene again
    // while the menu or the trophy pop-up is up, and the hover bubble.
    void DrawTop(Graphics* g) override;
    void Update(float seconds) override;
    void DrawYesNo(Graphics* g) override;
    // Mode, whether a panel change runs, the shared hint recharge, and the
    // change's completion by its registered name while one runs
    // (TMenuWidgetSave.cpp). Loading trusts no value: a mode outside 0..2
    // reads as 0, a recharge outside 0..60 is clamped into it.
    void Save(SaveOArchive& ar) override;
    void Load(SaveIArchive& ar) override;

    void SetHintTextShown(bool shown) { mHintTextShown = shown; }
    bool IsHintTextShown() const { return mHintTextShown; }

    // --- Trophy pop-up (TMenuWidgetTrophy.cpp) ---

    static constexpr float kTrophyCloseDelay = 1.0f;
    static constexpr const char* kNewTrophySound = "SND_COMMON_NEW_TROPHY";
    // The completed-games entry that records the trophy tutorial as seen.
    static constexpr const char* kTrophyTutorialEntry = "Trophy";
    // Shows or hides the pop-up; showing locks the HUD, hiding unlocks it
    // and lets the screen drop the shown trophy. The same state again does nothing.
    void SetTrophyPopupShown(bool on);
    // A click anywhere while the pop-up shows closes it after its first second.
    void OnTrophyCatcherDown();
    void OnTrophyTutorialDone();
    bool IsTrophyTutorialPending() const { return mTrophyTutorialPending; }
    float GetTrophyCloseDelay() const { return mTrophyCloseDelay; }

    // --- Notebook icon and observation trails (TMenuWidgetNotebookIcon.cpp) ---

    static constexpr float kNoteOpenTime = 1.2f;
    static constexpr float kNoteCloseTime = 0.7f;
    static constexpr float kNoteClickBlock = 2.0f;
    static constexpr const char* kNotebookOpenSound = "SND_COMMON_NOTEBOOK_OPEN";
    void OnNotebookIconEnter();
    void OnNotebookIconLeave();
    // Locks the HUD and pushes the notebook after the screen's transition;
    // the notebook unlocks the HUD as it goes. Refused while the HUD is
    // locked or its notebook button is off.
    bool OnNotebookIconClick();
    void OpenNotebookIcon();
    void CloseNotebookIcon();
    void BlockNotebookIcon(float seconds);
    bool IsNotebookIconOpen() const { return mNoteOpen; }
    bool IsNotebookIconAnimating() const { return mNoteAnimating; }
    bool IsNotebookIconBlocked() const { return mNoteBlocked; }
    bool HasNotebookNewEntry() const { return mNoteNewEntry; }
    // The HUD of the notebook itself: its notebook button is off and it
    // offers no in-game menu.
    void SetNotebookButtonDisabled(bool disabled) { mNotebookButtonDisabled = disabled; }
    bool IsNotebookButtonDisabled() const { return mNotebookButtonDisabled; }
    void SetMenuAllowed(bool allowed) { mMenuAllowed = allowed; }
    bool IsMenuAllowed() const { return mMenuAllowed; }

    // Its archive record holds only its base parts.
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TMenuIntereface>(*this);
    }

    // Kept across HUDs: the countdown length last started.
    static float sCountdownLength;

private:
    struct ButtonSpec;
    std::shared_ptr<ButtonEx> MakeButton(const ButtonSpec& spec);
    std::shared_ptr<ButtonEx> MakeCatcher();
    // Takes a widget made by an earlier set-up out of the tree and the screen's list.
    void DropWidget(const std::shared_ptr<ButtonEx>& widget);
    void DropWidgets();
    void OnButtonEnter(const std::string& textId);
    void OnButtonLeave();
    void DrawBubble(Graphics& gui);
    // The trophy catcher's and the notebook button's handlers, at set-up.
    void SetUpTrophyAndNotebook();
    void PlayOwnerSound(const char* id);
    // Setup's settings dialog and question screen.
    void SetupSettingsDialog();
    // Tells the search lists the colour of the bar they are written on (the scene's "ListBarColor").
    void ReadListBarColor();
    void SetupQuestionScreen();

    // Compass.
    void HintRechargeStep(float seconds);
    void ShowRechargeState();
    void ShowReadyState();
    void SpinGears(int set, float speed);
    int CountLights() const;
    boost::shared_ptr<TFaderInf> Light(int k) const;

    // Panel.
    boost::shared_ptr<TCommand> Later(float delay, std::function<void()> step);
    void CancelHudCommands();
    void HideAllPanels();
    void ResetRcRow();
    void PlayRow(char row);
    void ShowPanel(char letter, bool shown);
    void SetFrameShown(const std::string& path, bool shown);
    void CountdownStep(float seconds);
    void TimeEnd();
    static char ModeLetter(int mode);

    boost::shared_ptr<Scene> mHudScene;
    std::shared_ptr<ButtonEx> mButtons[kButtonCount];
    std::shared_ptr<ButtonEx> mMenuCatcher;
    std::shared_ptr<ButtonEx> mTrophyCatcher;
    std::shared_ptr<ButtonEx> mTimeoutCatcher;
    std::shared_ptr<Hint> mHoverBubble;
    // The settings dialog (a SettingsDialog owned by the screen's widget manager).
    std::shared_ptr<Widget> mSettingsDialog;
    std::shared_ptr<cQuestionScreen> mQuestionScreen;
    boost::shared_ptr<Scene> mQuestionHintScene;
    // What the yes button runs.
    Callback mYesAction;
    boost::shared_ptr<Clip> mFinishText;
    boost::shared_ptr<Clip> mSkipText;
    std::vector<boost::shared_ptr<TCommand>> mCommands;
    // The delayed steps hold this weakly: a HUD that is gone runs none.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);

    Callback mPendingDone;
    Callback mTimeEndAction;
    Callback mOneShot;
    float mLevel = 0;
    float mDuration = 0;
    float mRefillTarget = 0;
    float mUnlockedElapsed = 0;
    float mBlockLeft = 0;
    float mTrophyCloseDelay = 0;
    int mShownPoints = 0;
    int mLockCount = 0;
    int mMode = 0;
    // Counts the animated changes started, so that a change's clean-up
    // leaves the steps of a later one alone.
    int mChangeCount = 0;
    bool mRefilling = false;
    bool mRunning = false;
    bool mBlockActive = false;
    bool mChangeRunning = false;
    bool mNoteOver = false;
    bool mNoteOpen = false;
    bool mNoteAnimating = false;
    bool mNoteBlocked = false;
    bool mHintReady = false;
    bool mMenuOpen = false;
    bool mNoteNewEntry = false;
    bool mTrophyPopupShown = false;
    bool mTrophyTutorialPending = true;
    bool mEndButtonOnZero = true;
    bool mEndButtonShown = false;
    bool mEndButtonUsed = false;
    bool mSkipModeAllowed = true;
    bool mYesNoShown = false;
    bool mHintTextShown = false;
    bool mNotebookButtonDisabled = false;
    bool mMenuAllowed = true;

    static float sHintRecharge;
    // Updates left before the shown points take the next step toward the
    // profile's points; shared by every HUD.
    static int sPointsCountdown;
};

// Gives every game screen a TMenuWidget.
class TMenuWidgetSpawner : public TMenuSpawner {
public:
    boost::shared_ptr<TMenuIntereface> Spawn(GamesBase* owner) override;
};

// Ambient animations the locations schedule again and again
// (TMenuWidgetAmbient.cpp).
//
// A bat (an animated picture, drawn twice its size, child "BatTree" of
// `parent`, replacing an earlier one) flies one of two routes at 1000 px per
// second, chosen with RandInt and RandFloat: straight across, or up and out
// through the top. Plays `sound` at 0.7. False, and nothing done, without a
// parent or an image; flightTime receives the flight's seconds.
bool AnimateBats(GamesBase* screen, const std::string& sound, boost::shared_ptr<Clip> parent, Image* image,
                 float* flightTime);
// A fish jumps at one of the scene's "FishJumpCount" places (picked with
// rand) along an arc at 150 px per second, with splashes, water rings, sounds,
// and hides again. Returns the delay before the next jump: 10 without jump
// places (or without the "_root.Fish" clips), else "FishJumpNextTime" +- 3 s.
float AnimateFishJumps(GamesBase* screen);

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TMenuWidget, "TMenuWidget")
