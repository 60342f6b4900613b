#pragma once
// The options dialog: a full-window widget laid out by the scene
// "properties\SceneOptions.xml" with a music-volume and a sound-volume slider,
// a check box for the game's own cursor pictures, one for full-screen mode and
// an exit button. Every change goes to the application at once; the dialog
// keeps no copy of the settings. While shown, a click catcher under its
// controls takes every click meant for the screen below. The main menu and
// the in-game HUD each own one and show it with SetVisible.
#include <functional>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "graphics/widgets/ButtonListener.h"
#include "graphics/widgets/Checkbox.h"
#include "graphics/widgets/Slider.h"
#include "graphics/widgets/Widget.h"

namespace Tesmi {

class ButtonEx;
class Scene;

class SettingsDialog : public Widget, public SliderListener, public CheckboxListener, public ButtonListener {
public:
    static constexpr const char* kSceneFile = "properties\\SceneOptions.xml";
    static constexpr int kMasterVolumeId = 5500;
    static constexpr int kMusicVolumeId = 5501;
    static constexpr int kSoundVolumeId = 5502;
    static constexpr int kCustomCursorId = 5505;
    static constexpr int kFullscreenId = 5506;
    static constexpr int kExitId = 121212;
    static constexpr const char* kMusicSliderClip = "_root.musicVolumeSlider";
    static constexpr const char* kSoundSliderClip = "_root.soundVolumeSlider";
    static constexpr const char* kCursorCheckboxClip = "_root.cursorCheckbox";
    static constexpr const char* kFullscreenCheckboxClip = "_root.fullscreenCheckbox";
    static constexpr const char* kExitClip = "_root.exit";
    static constexpr const char* kWarningClip = "_root.FullscreenWarning";
    static constexpr const char* kDisableClip = "_root.FullscreenDisable";
    static constexpr float kThumbScale = 0.75f;

    SettingsDialog();
    ~SettingsDialog() override;

    // Run when the exit button has hidden the dialog.
    void SetCloseAction(std::function<void()> action) { mCloseAction = std::move(action); }
    // Builds the dialog from its scene and the application's current values.
    void Setup();
    void ShowFullscreenWarning(bool show);
    // A button reporting to the dialog with its three pictures (a missing id
    // gives no picture), sized to the normal one, owned by the dialog in the
    // widget manager.
    std::shared_ptr<ButtonEx> CreateImageButton(const char* normal, const char* over, const char* down, int id);

    void OnAttached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    // The buttons act through their callbacks.
    void ButtonClicked(int, int) override {}
    // Shows or hides the controls with it; showing reads the current values again.
    void SetVisible(bool visible) override;
    void MouseDown(int, int, int, int) override {}
    void MouseUpAt(int, int) override {}
    // Builds the dialog anew.
    void ResetAndSetup();

    void SliderValueChanged(int id, double position, double value) override;
    void SliderReleased(int id) override;
    void CheckboxChanged(int id, bool checked) override;
    void OnExitClicked();

    bool IsShown() const { return mShown; }
    const std::shared_ptr<Slider>& GetMusicSlider() const { return mMusicSlider; }
    const std::shared_ptr<Slider>& GetSoundSlider() const { return mSoundSlider; }
    const std::shared_ptr<Checkbox>& GetCursorCheckbox() const { return mCursorCheckbox; }
    const std::shared_ptr<Checkbox>& GetFullscreenCheckbox() const { return mFullscreenCheckbox; }
    const std::shared_ptr<ButtonEx>& GetExitButton() const { return mExitButton; }
    const std::shared_ptr<ButtonEx>& GetCatcher() const { return mCatcher; }
    const boost::shared_ptr<Scene>& GetScene() const { return mScene; }

private:
    std::shared_ptr<Slider> MakeSlider(int id, const char* clipPath, float volume);
    std::shared_ptr<Checkbox> MakeCheckbox(int id, const char* clipPath, bool checked);
    void PlaySound(const char* id) const;
    // The values of the application and the main loop, shown without notifying.
    void ReadValues();

    std::shared_ptr<Slider> mSoundSlider;
    std::shared_ptr<Slider> mMusicSlider;
    std::shared_ptr<Checkbox> mCursorCheckbox;
    std::shared_ptr<Checkbox> mFullscreenCheckbox;
    std::shared_ptr<ButtonEx> mExitButton;
    std::shared_ptr<ButtonEx> mCatcher;
    boost::shared_ptr<Scene> mScene;
    std::function<void()> mCloseAction;
    bool mShown = false;
};

}  // namespace Tesmi
