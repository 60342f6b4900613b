#pragma once
// The in-game HUD of a game screen, in its least form: the hint button with
// its recharge, the question button, the trophy button, the hint effect, the
// layout modes with their timed change, the lock count and the flags the
// screen sets.
//
// Set-up reads the HUD's scene ("properties\Menu.xml"): its pictures, and one
// clip and one button description per button, named as kHintButton and the
// others. The buttons are widgets of the screen's widget manager that take
// clicks while invisible; the HUD draws them with its scene over the screen.
// Its scene commands (mEnableImageA and the others) act on its own scene once
// it is set up.
#include <cstdint>
#include <memory>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>

#include "game/SceneControlHelper.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuSpawner.h"

namespace Tesmi {

class ButtonEx;

class TMenuWidget : public TMenuIntereface, public SceneControlHelper {
public:
    static constexpr float kHintRecharge = 60.0f;
    static constexpr float kModeChangeTime = 2.0f;
    static const char* const kHintSound;
    static const char* const kClickSound;
    static constexpr const char* kSceneFile = "properties\\Menu.xml";
    static constexpr const char* kHintButton = "HintButton";
    static constexpr const char* kQuestionButton = "QuestionButton";
    static constexpr const char* kTrophyButton = "TrophyButton";
    // The minigame panel's exit and end buttons, on these clips (TMenuWidgetMinigame.cpp).
    static constexpr const char* kMinigameExitButton = "_root.ExMin.Button";
    static constexpr const char* kMinigameEndButton = "_root.MinigameEndButt.ButtonClip.Button";

    // The stored copy the archive makes has no owner.
    TMenuWidget() : TMenuWidget(nullptr) {}
    explicit TMenuWidget(GamesBase* owner);
    ~TMenuWidget() override;

    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;

    // Buttons. The hint button asks the screen for a hint while charged and
    // recharges only after one was shown; false when refused or none showed.
    bool OnHintButton();
    void OnQuestionButton();
    // Locks the HUD, returns the held item, and pushes the trophy room over
    // the screen after its transition; the room unlocks the HUD as it goes.
    // Refused while the HUD is locked.
    bool OnTrophyButton();
    const std::shared_ptr<ButtonEx>& GetHintButton() const { return mHintButton; }
    const std::shared_ptr<ButtonEx>& GetQuestionButton() const { return mQuestionButton; }
    const std::shared_ptr<ButtonEx>& GetTrophyButton() const { return mTrophyButton; }
    const std::shared_ptr<ButtonEx>& GetMinigameExitButton() const { return mMinigameExitButton; }
    const std::shared_ptr<ButtonEx>& GetMinigameEndButton() const { return mMinigameEndButton; }
    // The exit button takes clicks while shown: the screen's Finish; the end
    // button, shown when the countdown runs out in the minigame panel: the
    // screen's Skip.
    void ShowMinigameExitButton(bool show);
    void ShowMinigameEndButton();
    void HideMinigameEndButton();
    bool IsMinigameExitButtonShown() const { return mMinigameExitShown; }
    bool IsMinigameEndButtonShown() const { return mMinigameEndShown; }
    float GetHintRecharge() const { return mHintRecharge; }
    bool IsHintReady() const { return mHintRecharge <= 0; }

    void PlayHintEffect() override;

    void SetSkipModeAllowed(bool allowed) override { mSkipModeAllowed = allowed; }
    // At once; a pending change's callback is dropped.
    void SetMode(int mode) override;
    // The callback runs at once when already in the mode, else after 2 s of updates.
    void ChangeMode(int mode, Callback onDone) override;
    int GetMode() override { return mMode; }
    void StartCountdown(float seconds, Callback onTimeEnd) override;
    bool RefillCountdown() override { return false; }
    void Lock() override { ++mLockCount; }
    int Unlock() override;
    bool IsLocked() override { return mLockCount > 0; }
    void SetProgress(float progress) override { mProgress = progress; }
    void BringButtonsToFront() override;
    void AttachButtons() { BringButtonsToFront(); }
    int AddShownPoints(int points) override { return mShownPoints += points; }
    void SetShownPoints(int points) override { mShownPoints = points; }
    void ShowHoleParticles(float, float, bool) override {}
    void OnNotebookUpdated() override {}
    void ShowObservationEffect(float, float) override {}
    void ShowTrophyPopup(const std::wstring&) override {}
    boost::shared_ptr<Scene> GetScene() override { return mHudScene; }
    float GetRemainingTime() override { return mCountdown; }
    bool IsMenuOpen() override { return false; }
    bool IsTrophyPopupShown() override { return false; }
    void StartTimeout(float) override {}
    // Hidden buttons are not drawn and take no clicks.
    void SetButtonsHidden(bool hidden) override;
    bool AreButtonsHidden() override { return mButtonsHidden; }
    void SetYesNoShown(bool shown) { mYesNoShown = shown; }
    bool IsYesNoShown() const { return mYesNoShown; }
    // Reads the scene and makes the buttons on the first call; later calls
    // (every reset of the screen) keep them. Without the scene file the HUD
    // has no buttons and draws nothing.
    void Setup() override;
    // The scene and the buttons over the screen, in the GUI layer; with the
    // yes/no question shown only its clip.
    void DrawTop(Graphics* g) override;
    // Advances the recharge, the mode change and the countdown.
    void Update(float seconds) override;
    // No yes/no question yet: leaving is confirmed at once.
    void AskLeave(Callback onYes) override
    {
        if (onYes)
            onYes();
    }
    void SetEndButtonOnZeroProgress(bool) override {}
    void ShowSkipText(bool) override {}
    void DrawYesNo(Graphics*) override {}
    // Mode, countdown flag, the class-wide float, and the countdown's callback
    // when the flag is set.
    void Save(SaveOArchive& ar) override;
    void Load(SaveIArchive& ar) override;

    void SetHintTextShown(bool shown) { mHintTextShown = shown; }
    bool IsHintTextShown() const { return mHintTextShown; }

    // Its archive record holds only its base parts.
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TMenuIntereface>(*this);
    }

    // Kept across HUDs: the countdown length last started.
    static float sCountdownLength;

private:
    std::shared_ptr<ButtonEx> MakeButton(const char* name, void (TMenuWidget::*onClick)());
    void DrawButton(Graphics& g, const ButtonEx& button, bool dimmed) const;
    void PressHintButton() { OnHintButton(); }
    void PressTrophyButton() { OnTrophyButton(); }
    // The minigame panel's buttons, built by Setup.
    void MakeMinigameButtons();
    void PressMinigameExitButton();
    void PressMinigameEndButton();

    boost::shared_ptr<Scene> mHudScene;
    std::shared_ptr<ButtonEx> mHintButton;
    std::shared_ptr<ButtonEx> mQuestionButton;
    std::shared_ptr<ButtonEx> mTrophyButton;
    std::shared_ptr<ButtonEx> mMinigameExitButton;
    std::shared_ptr<ButtonEx> mMinigameEndButton;
    bool mMinigameExitShown = false;
    bool mMinigameEndShown = false;
    bool mMinigameEndUsed = false;
    Callback mModeCallback;
    Callback mCountdownCallback;
    float mHintRecharge = 0;
    float mModeTimer = 0;
    float mCountdown = 0;
    float mProgress = 0;
    int mMode = 0;
    int mPendingMode = -1;
    int mLockCount = 0;
    int mShownPoints = 0;
    bool mCountdownRunning = false;
    bool mSkipModeAllowed = false;
    bool mButtonsHidden = false;
    bool mYesNoShown = false;
    bool mHintTextShown = false;
};

// Gives every game screen a TMenuWidget.
class TMenuWidgetSpawner : public TMenuSpawner {
public:
    boost::shared_ptr<TMenuIntereface> Spawn(GamesBase* owner) override;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TMenuWidget, "TMenuWidget")
