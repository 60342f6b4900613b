/*
 * Lets the player set the music and sound volume, custom cursors and full screen, with live
 * widgets laid over the clips of a scene file. Attaching the dialog loads the scene and builds the
 * controls; showing it later only reads the current values back into them. A change goes from the
 * control's callback straight to the application, so there is nothing to confirm or cancel on
 * exit. The mShown flag, off during set-up and while the dialog is hidden, keeps checkbox changes
 * silent then.
 */
#include "shell/SettingsDialog.h"

#include <cmath>

#include <boost/make_shared.hpp>

#include "core/IMainLoop.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TWidgetUpdatable.h"

namespace Tesmi {

namespace {

const char* const kTrackImage = "IMAGE_MM_SLIDERS_BCKG";
const char* const kThumbImage = "IMAGE_MM_SLIDER_THUMB";
const char* const kUncheckedImage = "IMAGE_MM_CHECKBOX_OFF";
const char* const kCheckedImage = "IMAGE_MM_CHECKBOX_ON";
const char* const kValueFont = "FONT_TROPHY_FONT";
const char* const kClickSound = "SND_COMMON_MENUCLICK";
const char* const kOverSound = "SND_COMMON_GUI_OVER";
// The sliders run from 0 to 100, while the application keeps volumes as fractions from 0 to 1.
constexpr double kSliderMax = 100.0;

// A null or empty id gives no image, which is how the click catcher is made without one.
Image* ImageOrNull(const char* id) { return gResourceManager && id && *id ? gResourceManager->GetImage(id) : nullptr; }

int GameWidth() { return gApp ? gApp->GetWidth() : 1024; }
int GameHeight() { return gApp ? gApp->GetHeight() : 768; }

// Without a main loop the game counts as windowed.
bool IsFullscreenNow() {
    const std::shared_ptr<IMainLoop> loop = System::GetMainLoop();
    return loop && loop->IsFullscreen();
}

}  // namespace

// The empty scene lets Draw and ShowFullscreenWarning, which use mScene unchecked, run before
// Setup has loaded the real one.
SettingsDialog::SettingsDialog() : mScene(CreateScene()) {}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::OnAttached(WidgetManager* manager) {
    // The base class goes first, because Setup passes mManager on with every control it adds.
    WidgetContainer::OnAttached(manager);
    ResetAndSetup();
}

void SettingsDialog::ResetAndSetup() {
    mShown = false;
    Setup();
}

// Makes a button at (0, 0) as large as its normal image. Without that image it gets no size here,
// and the caller has to set one.
std::shared_ptr<ButtonEx> SettingsDialog::CreateImageButton(const char* normal, const char* over, const char* down,
                                                            int id) {
    const auto button = std::make_shared<ButtonEx>(id, this);
    button->mUpImage = ImageOrNull(normal);
    button->mOverImage = ImageOrNull(over);
    button->mDownImage = ImageOrNull(down);
    button->SetUseHitMap(true);
    if (button->mUpImage)
        button->ResizeWithHitRect(0, 0, static_cast<int>(button->mUpImage->GetWidth()),
                                  static_cast<int>(button->mUpImage->GetHeight()));
    // Registered by raw pointer: the shared pointer returned is what keeps the button alive, so
    // the caller must store it.
    AddOwnedWidget(button.get(), mManager);
    return button;
}

// A missing clip leaves the slider unplaced (at size zero it takes no
// clicks); a missing font leaves it without its value text.
std::shared_ptr<Slider> SettingsDialog::MakeSlider(int id, const char* clipPath, float volume) {
    Image* track = ImageOrNull(kTrackImage);
    const auto slider = std::make_shared<Slider>(track, ImageOrNull(kThumbImage), id, this);
    slider->SetRange(0, kSliderMax);
    slider->SetThumbScale(kThumbScale);
    if (const boost::shared_ptr<Clip> clip = mScene->FindClip(clipPath)) {
        const TesmiVector2 at = clip->GetTranslation();
        const int width = track ? static_cast<int>(track->GetWidth()) : 0;
        const int height = track ? static_cast<int>(track->GetHeight()) : 0;
        // The clip marks the middle of the track's top edge: at x 500 a track 201 wide starts at
        // 400, since 201 / 2 is 100 in whole numbers.
        slider->Resize(at.x - static_cast<float>(width / 2), at.y, width, height);
    }
    slider->mHorizontal = true;
    slider->mValueFont = gResourceManager ? gResourceManager->FindFont(kValueFont) : nullptr;
    slider->mShowValue = slider->mValueFont != nullptr;
    // Takes the fraction from 0 to 1, not the number shown: 0.35 stands for 35.
    slider->SetPosition(volume);
    slider->mMouseAllowed = true;
    slider->SetGuiLayer(true);
    AddOwnedWidget(slider.get(), mManager);
    return slider;
}

// Unlike a slider, the box has its top left corner at the clip. Its size comes from the checked
// image alone.
std::shared_ptr<Checkbox> SettingsDialog::MakeCheckbox(int id, const char* clipPath, bool checked) {
    Image* checkedImage = ImageOrNull(kCheckedImage);
    const auto box = std::make_shared<Checkbox>(ImageOrNull(kUncheckedImage), checkedImage, id, this);
    if (const boost::shared_ptr<Clip> clip = mScene->FindClip(clipPath)) {
        const TesmiVector2 at = clip->GetTranslation();
        const int width = checkedImage ? static_cast<int>(checkedImage->GetWidth()) : 0;
        const int height = checkedImage ? static_cast<int>(checkedImage->GetHeight()) : 0;
        box->Resize(at.x, at.y, width, height);
    }
    box->SetChecked(checked, false);
    box->mMouseAllowed = true;
    box->SetGuiLayer(true);
    AddOwnedWidget(box.get(), mManager);
    return box;
}

// Covers the game area, loads the scene and builds the controls from it. The scene has to be
// loaded first, because the controls take their places from its clips.
void SettingsDialog::Setup() {
    const int width = GameWidth(), height = GameHeight();
    Resize(0, 0, width, height);
    SetGuiLayer(true);
    mScene = CreateScene();
    mScene->Load(kSceneFile);

    // An invisible button over the whole area: a click that reaches it puts the full screen
    // warning away.
    mCatcher = CreateImageButton(nullptr, nullptr, nullptr, 0);
    mCatcher->ResizeWithHitRect(0, 0, width, height);
    mCatcher->SetVisible(false);
    // The catcher is never made visible, so this switch alone decides whether it takes clicks;
    // SetVisible turns it on with the dialog.
    mCatcher->SetHitWhenHidden(false);
    mCatcher->SetClickCallback([this] { ShowFullscreenWarning(false); });
    mCatcher->mMouseAllowed = true;

    // Without the application both sliders start at full volume.
    mMusicSlider = MakeSlider(kMusicVolumeId, kMusicSliderClip, gApp ? gApp->GetMusicVolume() : 1.0f);
    mSoundSlider = MakeSlider(kSoundVolumeId, kSoundSliderClip, gApp ? gApp->GetSfxVolume() : 1.0f);
    mCursorCheckbox = MakeCheckbox(kCustomCursorId, kCursorCheckboxClip, gApp && gApp->GetCustomCursors());
    mFullscreenCheckbox = MakeCheckbox(kFullscreenId, kFullscreenCheckboxClip, IsFullscreenNow());
    if (gApp && !gApp->IsWindowedAllowed())
        if (const boost::shared_ptr<Clip> clip = mScene->FindClip(kDisableClip)) clip->SetShown(true);

    mExitButton = CreateImageButton("IMAGE_GUI_IGM_EXIT", "IMAGE_GUI_IGM_EXIT_O", "IMAGE_GUI_IGM_EXIT_P", kExitId);
    mExitButton->SetClickCallback([this] { OnExitClicked(); });
    // Hidden as a widget and placed in the scene through its clip below, so its clicks too depend
    // on SetHitWhenHidden.
    mExitButton->SetVisible(false);
    mExitButton->SetHitWhenHidden(false);
    mExitButton->SetMouseEnterCallback([this] { PlaySound(kOverSound); });
    mExitButton->mMouseAllowed = true;
    mExitButton->SetGuiLayer(true);
    if (const boost::shared_ptr<Clip> clip = mScene->FindClip(kExitClip)) {
        // The clip's node keeps the button alive through a handle that holds the dialog's own pointer to it.
        const std::shared_ptr<ButtonEx> button = mExitButton;
        // The deleter frees nothing itself; it only carries the std pointer, which is let go when
        // the boost pointer's control block is destroyed.
        const boost::shared_ptr<Widget> widget(button.get(), [button](Widget*) {});
        clip->SetContent(boost::make_shared<TWidgetControler>(widget));
        clip->SetVisible(true);
    }
    mShown = true;
}

void SettingsDialog::ShowFullscreenWarning(bool show) {
    if (const boost::shared_ptr<Clip> clip = mScene->FindClip(kWarningClip)) clip->SetShown(show);
}

void SettingsDialog::Update() {
    Widget::Update();
    SetNeedsRedraw();
}

void SettingsDialog::UpdateElapsed(float seconds) { Widget::UpdateElapsed(seconds); }

// Drawn with the interface, as its controls are: after every screen's
// texts, pointers and HUD, which are drawn so too, and unzoomed.
void SettingsDialog::Draw(Graphics& g) { mScene->Draw(&DrawTarget(g)); }

// Brings the controls in line with the application. Full screen is read from the main loop, so the
// box shows the real state and not the one last asked for.
void SettingsDialog::ReadValues() {
    if (mCursorCheckbox && gApp) mCursorCheckbox->SetChecked(gApp->GetCustomCursors(), false);
    if (mFullscreenCheckbox) mFullscreenCheckbox->SetChecked(IsFullscreenNow(), false);
    if (mMusicSlider && gApp) mMusicSlider->SetPosition(gApp->GetMusicVolume());
    if (mSoundSlider && gApp) mSoundSlider->SetPosition(gApp->GetSfxVolume());
}

void SettingsDialog::SetVisible(bool visible) {
    Widget::SetVisible(visible);
    // Setup creates all the controls together, so the catcher stands for the whole set; before
    // Setup there is nothing to switch.
    if (mCatcher) {
        // These two stay hidden as widgets, so they are switched by whether they take clicks; the
        // other four are shown and hidden normally.
        mCatcher->SetHitWhenHidden(visible);
        mExitButton->SetHitWhenHidden(visible);
        for (Widget* control : std::initializer_list<Widget*>{mMusicSlider.get(), mSoundSlider.get(),
                                                              mCursorCheckbox.get(), mFullscreenCheckbox.get()})
            control->SetVisible(visible);
    }
    if (visible) {
        // Values may have changed while the dialog was closed, so they are read at each opening.
        ReadValues();
        // The catcher is raised first so that the controls end up above it; raised last, it would
        // cover them and take their clicks.
        if (mManager && mCatcher)
            for (Widget* w : std::initializer_list<Widget*>{mCatcher.get(), mExitButton.get(), mMusicSlider.get(),
                                                            mSoundSlider.get(), mCursorCheckbox.get(),
                                                            mFullscreenCheckbox.get()})
                mManager->BringToFront(w);
        ShowFullscreenWarning(false);
    }
    // Set last, so that when a hidden dialog opens, filling in the values makes no click sound.
    mShown = visible;
}

// The volume is the whole number the slider shows, so that the stored
// fraction reads back as the same number.
void SettingsDialog::SliderValueChanged(int id, double /*position*/, double value) {
    if (!gApp) return;
    // A slider at 36.6 is rounded to 37 and stored as 0.37.
    const float volume = static_cast<float>(std::round(value) / kSliderMax);
    if (id == kMasterVolumeId) gApp->SetMasterVolume(volume);
    if (id == kMusicVolumeId) gApp->SetMusicVolume(volume);
    if (id == kSoundVolumeId) gApp->SetSfxVolume(volume);
}

// The player hears the new sound volume.
void SettingsDialog::SliderReleased(int id) {
    if (id == kSoundVolumeId) PlaySound(kClickSound);
}

void SettingsDialog::CheckboxChanged(int id, bool checked) {
    if (mShown) PlaySound(kClickSound);
    // Compared with the real state, so a box that only catches up with it asks for no change of
    // mode.
    if (id == kFullscreenId && checked != IsFullscreenNow()) {
        // Where windowed play is not allowed, unticking is refused: the box is ticked again
        // without notice and the warning appears, until a click on the catcher or the next opening
        // hides it.
        if (mFullscreenCheckbox && !checked && gApp && !gApp->IsWindowedAllowed()) {
            mFullscreenCheckbox->SetChecked(true, false);
            ShowFullscreenWarning(true);
        } else if (gApp) {
            gApp->SetFullscreenWanted(checked);
        }
    }
    if (id == kCustomCursorId && gApp) gApp->SetCustomCursors(checked);
}

// The close action is optional and runs last, when the dialog is already hidden.
void SettingsDialog::OnExitClicked() {
    PlaySound(kClickSound);
    SetVisible(false);
    if (mCloseAction) mCloseAction();
}

void SettingsDialog::PlaySound(const char* id) const {
    if (gApp) gApp->PlaySoundByNameEx(id, 0, 1.0f, false);
}

}  // namespace Tesmi
