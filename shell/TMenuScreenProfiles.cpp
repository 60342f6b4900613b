// The main menu's two profile frames: the player-name frame, which shows whose
// profile is current and opens the chooser, and the creation frame, which asks
// for a new player's name.
#include "shell/TMenuScreen.h"

#include <boost/make_shared.hpp>

#include <cstdlib>

#include "animation/TWaver.h"
#include "core/IZoomManager.h"
#include "core/InputManager.h"
#include "core/FileUtils.h"
#include "core/System.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "profile/TrophyCatalogue.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TRenderableString.h"
#include "shell/ChooseProfileWidget.h"
#include "shell/GameApp.h"

namespace Tesmi {

namespace {

// Where the name is typed, in game points.
constexpr float kTextAreaLeft = 340, kTextAreaTop = 330, kTextAreaRight = 685, kTextAreaBottom = 380;
// The OK and cancel buttons' rectangle before their clips place them.
constexpr int kFrameButtonX = 700, kFrameButtonY = 390, kFrameButtonSize = 80;
// The name frame's bounce when it lands.
constexpr float kBounceAmplitude = 50, kBounceSpeed = 10, kBounceDamping = 0.025f;

// Gives null when there is no configuration or it is of another type, so the methods below test
// the result before using it. The pointer keeps nothing alive; it is fetched anew in each method
// and not stored.
ProfileManager* Profiles() { return dynamic_cast<ProfileManager*>(System::GetConfiguration().get()); }

}  // namespace

// Builds the field and both buttons hidden; ShowCreateProfileFrame alone decides later which of
// them appear. The menu scene has to be loaded before this call, since mMenuScene is used here
// without a test, and mNameFont has to be set by then for the field to get it.
void TMenuScreen::MakeCreateFrame() {
    mNameField = std::make_shared<EditWidget>(kNameFieldId, this);
    Font* font = mNameFont;
    if (!font && gResourceManager) font = gResourceManager->FindFont("FONT_DEFAULT");
    mNameField->SetFont(font);
    TesmiVector2 at(0, 0);
    // The field takes its place from the clip once, here. In a scene without that clip it lies at
    // 0, 0.
    if (const boost::shared_ptr<Clip> clip = mMenuScene->FindClip(kEditClip)) at = clip->GetTranslationAbsolute();
    mNameField->ResizeAndScroll(static_cast<int>(at.x), static_cast<int>(at.y), kNameFieldWidth, kNameFieldHeight);
    mNameField->mDrawBackground = false;
    mNameField->mDrawOutline = false;
    mNameField->SetVisible(false);
    mNameField->SetMaxChars(kNameMaxChars);

    struct FrameButton {
        std::shared_ptr<ButtonEx>* button;
        const char* clip;
        const char* image;
        const char* overImage;
        void (TMenuScreen::*onClick)();
    };
    // OK and cancel differ only in their clip, pictures and handler. Both carry the id
    // kOkButtonId, so the id does not tell them apart; the click callback does.
    const FrameButton buttons[] = {
        {&mOkButton, kOkClip, "IMAGE_OK_SIGN", "IMAGE_OK_SIGN_H", &TMenuScreen::CreateTypedProfile},
        {&mCancelButton, kCancelClip, "IMAGE_FAIL_SIGN", "IMAGE_FAIL_SIGN_H", &TMenuScreen::SelectFirstProfile},
    };
    for (const FrameButton& row : buttons) {
        const auto button = std::make_shared<ButtonEx>(kOkButtonId, this);
        button->ResizeWithHitRect(kFrameButtonX, kFrameButtonY, kFrameButtonSize, kFrameButtonSize);
        // The clip places it; the widget tree draws it while it is visible.
        AnchorToClip(button, row.clip, false);
        button->SetFont(GetButtonFont());
        button->SetVisible(false);
        Image* image = gResourceManager ? gResourceManager->GetImage(row.image) : nullptr;
        button->mUpImage = image;
        button->mDownImage = image;
        button->mOverImage = gResourceManager ? gResourceManager->GetImage(row.overImage) : nullptr;
        // The handler is copied out of the row because the table is a local of this method and is
        // gone when a click comes.
        const auto onClick = row.onClick;
        button->SetClickCallback([this, onClick] { (this->*onClick)(); });
        button->SetMouseEnterCallback([this] { PlayOver(); });
        button->BuildHitMap(nullptr);
        *row.button = button;
    }
    AddOwnedWidget(mNameField.get(), mManager);
    AddOwnedWidget(mOkButton.get(), mManager);
    AddOwnedWidget(mCancelButton.get(), mManager);
}

// Showing and hiding share the first half, which sets the widgets, the blocker and the frame's
// clip. Hiding then hands the focus back and returns; showing goes on to order the widgets, empty
// the field and announce the text area. The OK button starts hidden both ways, as the field starts
// empty.
void TMenuScreen::ShowCreateProfileFrame(bool show) {
    if (mNameField) mNameField->SetVisible(show);
    if (mOkButton) mOkButton->SetVisible(false);
    const ProfileManager* profiles = Profiles();
    // Cancel needs a profile to fall back on (SelectFirstProfile). With a count of 0 it stays
    // hidden and disabled, so the first player has to type a name; with no profile manager it is
    // offered.
    const bool offerCancel = show && (!profiles || profiles->GetProfileCount() > 0);
    if (mCancelButton) {
        mCancelButton->SetVisible(offerCancel);
        mCancelButton->SetDisabled(!offerCancel);
    }
    // While the frame is up, the invisible blocker takes the clicks meant for the menu behind it.
    // The two buttons are therefore brought to the front below, or the blocker could lie over
    // them.
    if (mInputBlocker) mInputBlocker->SetHitWhenHidden(show);
    mCreateFrame = show;
    mEnableImageA(kCreateFrameClip, show);
    if (!show) {
        TakeFocus();
        return;
    }
    if (mManager) {
        if (mOkButton) mManager->BringToFront(mOkButton.get());
        if (mCancelButton) mManager->BringToFront(mCancelButton.get());
        if (mNameField) mManager->SetFocus(mNameField.get());
    }
    if (mNameField) mNameField->SetText(L"", true);
    // The count starts again with the emptied field, so that letters offered in an earlier showing
    // cannot make the next text look cut off.
    mNameCharsOffered = 0;
    mEnableImageA(kNameFullClip, false);
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    if (zoom && input) {
        // Both corners are converted before the size is taken, so the width and height are in
        // window units too. In game points the area is 345 by 50.
        float left = kTextAreaLeft, top = kTextAreaTop, right = kTextAreaRight, bottom = kTextAreaBottom;
        zoom->GameToWindow(left, top);
        zoom->GameToWindow(right, bottom);
        input->SetTextInputArea(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                                static_cast<int>(bottom - top), true);
    }
}

bool TMenuScreen::AcceptKey(int /*id*/, int key) {
    // Escape in the name field closes the frame as the cancel button does.
    if (key == kEscapeKey) {
        OnEscapeKey();
        return false;
    }
    if (key != kEnterKey) return true;
    // Enter may arrive before the next regular update. Running the name check now makes the OK
    // button's visibility, tested on the next line, belong to the text as it stands.
    Update();
    if (mOkButton && mOkButton->mVisible) CreateTypedProfile();
    return false;
}

bool TMenuScreen::AcceptChar(int /*id*/, wchar_t /*c*/) {
    // Only the first character of a key or paste records the starting length; the following ones
    // just raise the count until AcceptText resets it.
    if (mNameCharsOffered++ == 0 && mNameField) {
        const EditWidget& field = *mNameField;
        // An anchor below 0 means no selection. Selected letters are going to be replaced, so they
        // do not count: 8 letters with 3 of them selected record a length of 5.
        const int selected = field.mSelectionAnchor < 0 ? 0 : std::abs(field.mCursorPos - field.mSelectionAnchor);
        mNameLengthBefore = static_cast<int>(field.mText.size()) - selected;
    }
    return true;
}

bool TMenuScreen::AcceptText(int /*id*/, const std::wstring& text) {
    // Letters dropped at the length limit show the sign; a change that keeps
    // every letter, or a shorter name, takes it away.
    const bool cut = mNameCharsOffered > 0 && mNameLengthBefore + mNameCharsOffered > static_cast<int>(text.size());
    // A change without offered characters that still leaves ten letters keeps the sign as it was.
    if (cut || static_cast<int>(text.size()) < kNameMaxChars || mNameCharsOffered > 0)
        mEnableImageA(kNameFullClip, cut);
    mNameCharsOffered = 0;
    return true;
}

bool TMenuScreen::IsNameFullShown() const {
    const boost::shared_ptr<Clip> clip = mMenuScene ? mMenuScene->FindClip(kNameFullClip) : nullptr;
    return clip && clip->IsVisible();
}

// Ends in one of three ways: a profile is already current and only the name frame is brought up to
// date; the last player's profile loads and Play is enabled; or Play stops taking clicks and the
// creation frame opens.
void TMenuScreen::RestoreLastProfile() {
    if (GetCurrentProfile()) {
        UpdatePlayerNameFrame();
        return;
    }
    std::wstring lastName;
    const ProfileManager* profiles = Profiles();
    if (profiles && profiles->ReadLastProfileName(&lastName) && LoadAndSelectProfile(lastName)) {
        EnablePlayButton();
        UpdatePlayerNameFrame();
        return;
    }
    if (mPlayButton) mPlayButton->SetHitWhenHidden(false);
    ShowCreateProfileFrame(true);
}

// There is no flag of its own for the name frame: the change button's taking clicks is the state.
// The two methods below have to keep it in step with the clip.
bool TMenuScreen::IsNameFrameShown() const { return mChangeProfileButton && mChangeProfileButton->GetHitWhenHidden(); }

// The frame falls in from 200 pixels above the screen and lands with a bounce.
void TMenuScreen::UpdatePlayerNameFrame() {
    // The badge is renewed even when the frame is already down. The rest, the name included, is
    // skipped then, so another player's name is written only after HidePlayerNameFrame.
    if (GetCurrentProfile()) ShowNewGameBadge();
    if (IsNameFrameShown() || !mMenuScene) return;
    const boost::shared_ptr<Clip> clip = mMenuScene->FindClip(kNameFrameClip);
    if (!clip) return;
    // With the clip at y 60 the rise is 260: the frame is lifted to -200, then moves down at 520
    // pixels a second for 0.5 s, which brings it back to 60.
    const float rise = clip->GetTranslationAbsolute().y + kNameFrameRise;
    clip->TranslateV(TesmiVector2(0, -rise));
    clip->SetVisible(true);
    const auto waver = boost::make_shared<TWaver>();
    waver->mAmplitudeY = kBounceAmplitude;
    waver->mSpeedY = kBounceSpeed;
    waver->SetYDamping(kBounceDamping);
    if (const boost::shared_ptr<TCommand> move = MoveTransform(clip, 0, 2 * rise, kNameFrameFall, 0, false)) {
        // The move may finish after the scene has gone; the weak handle lets the callback notice
        // that and do nothing.
        const boost::weak_ptr<Clip> weakClip = clip;
        move->AddFinishCallback([weakClip, waver] {
            const boost::shared_ptr<Clip> frame = weakClip.lock();
            if (!frame) return;
            waver->Reset();
            frame->SetTransModifier(waver);
        });
    }
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    const std::wstring name = profile ? profile->GetName() : std::wstring();
    for (const char* path : {kNameClip, kNameShadowClip})
        if (const auto text = FindSceneObject<TRenderableString>(mMenuScene, path)) text->SetText(name);
    if (mChangeProfileButton) mChangeProfileButton->SetHitWhenHidden(true);
}

void TMenuScreen::HidePlayerNameFrame() {
    if (!IsNameFrameShown()) return;
    // Cleared before the movement, so a second call during the rise returns at once instead of
    // starting another one.
    mChangeProfileButton->SetHitWhenHidden(false);
    const boost::shared_ptr<Clip> clip = mMenuScene ? mMenuScene->FindClip(kNameFrameClip) : nullptr;
    if (!clip) return;
    const float rise = clip->GetTranslationAbsolute().y + kNameFrameRise;
    if (const boost::shared_ptr<TCommand> move = MoveTransform(clip, 0, -2 * rise, kNameFrameFall, 0, false)) {
        const boost::weak_ptr<Clip> weakClip = clip;
        // Once out of sight the clip is hidden and put back down by the same rise. The next
        // UpdatePlayerNameFrame measures from the clip's place, so without this step it would
        // start from the wrong height.
        move->AddFinishCallback([weakClip, rise] {
            const boost::shared_ptr<Clip> frame = weakClip.lock();
            if (!frame) return;
            frame->SetVisible(false);
            frame->TranslateV(TesmiVector2(0, rise));
        });
    }
}

void TMenuScreen::OnChangeProfileClicked() {
    PlayClick();
    HidePlayerNameFrame();
    if (mChooser) mChooser->SetShown(true, false);
}

// The checks run from cheap to final: an empty name does nothing, a known name chooses that
// player, a full list is told, and only then is the profile created. The frame closes only on
// success, so after a refusal the player can correct the name.
void TMenuScreen::CreateTypedProfile() {
    PlayClick();
    TakeFocus();
    if (!mNameField || mNameField->GetText().empty()) return;
    const std::wstring name = mNameField->GetText();
    ProfileManager* profiles = Profiles();
    if (profiles && profiles->HasProfileNamed(name)) {
        ChooseTypedPlayer(name);
        return;
    }
    int slot = 0;
    // The slot number found is not used further; the call only answers whether there is room.
    if (profiles && !profiles->FindFreeSlot(&slot)) {
        TellAboutName(kNoRoomForPlayerText, name);
        return;
    }
    // The trophies go into the new profile's one write.
    if (!CreateAndSelectProfile(name, [](const std::shared_ptr<PlayerProfile>& profile) { CreateTrophies(profile); })) {
        TellAboutName(kPlayerNotSavedText, name);
        return;
    }
    // Play and the name frame follow the new current profile, so they come after it has been
    // selected.
    ShowCreateProfileFrame(false);
    ClearTrophyQueue();
    SaveCurrentProfile();
    EnablePlayButton();
    UpdatePlayerNameFrame();
}

void TMenuScreen::ChooseTypedPlayer(const std::wstring& name) {
    // As the player list chooses: the current player's file is brought up to date first.
    SaveCurrentProfile();
    if (!LoadAndSelectProfile(name)) {
        // A damaged profile was kept aside, which the next update tells.
        if (!HasKeptAsideFiles()) TellAboutName(kPlayerNotReadText, name);
        return;
    }
    ShowCreateProfileFrame(false);
    EnablePlayButton();
    UpdatePlayerNameFrame();
}

void TMenuScreen::TellAboutName(const char* textId, const std::wstring& name) {
    struct DefaultText {
        const char* id;
        const wchar_t* text;
    };
    static const DefaultText kDefaults[] = {
        {kPlayerNotReadText, L"The profile of %s could not be read, so that player cannot be chosen."},
        {kNoRoomForPlayerText,
         L"There is room for ten players only. Delete a player from the list of players to make room for %s."},
        {kPlayerNotSavedText, L"The new player %s could not be saved. Check that the disk has free space."},
    };
    std::wstring text;
    // Without the application, or without an entry for the id, the built-in English text with the
    // same id is used.
    if (!gApp || !gApp->LookupText(textId, text))
        for (const DefaultText& entry : kDefaults)
            if (std::string(textId) == entry.id) text = entry.text;
    // Only the first "%s" is replaced, and by plain insertion, so a percent sign in the player's
    // name is shown as typed.
    const std::size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, name);
    TellInMessageBox(kNameMessageText, text);
}

// The cancel button's handler. With a current profile it just closes the frame. Without one it
// loads the first listed profile, and if that cannot be read the frame stays open, as the menu
// would otherwise have no player.
void TMenuScreen::SelectFirstProfile() {
    PlayClick();
    TakeFocus();
    if (GetCurrentProfile()) {
        ShowCreateProfileFrame(false);
        UpdatePlayerNameFrame();
        return;
    }
    std::wstring first;
    const ProfileManager* profiles = Profiles();
    if (!profiles || !profiles->GetProfileName(0, &first) || !LoadAndSelectProfile(first)) return;
    ShowCreateProfileFrame(false);
    EnablePlayButton();
    UpdatePlayerNameFrame();
}

}  // namespace Tesmi
