/*
 * Builds the chooser's buttons when it is attached and turns their clicks into profile changes.
 * The names read by RefreshList are indexed by row, and that index ties together the drawn text,
 * the row buttons, the highlight clips and the selected and hovered rows. Clicks arrive through
 * button callbacks, whose handlers change the selection, raise the delete question or hide the
 * panel and report to the owner. OK and Exit serve both the list and the question, with mQuestion
 * deciding which. Until OnAttached has made the buttons, SetShown changes visibility and nothing
 * else.
 */
#include "shell/ChooseProfileWidget.h"

#include <boost/make_shared.hpp>

#include "core/Color.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TRenderableString.h"
#include "scenegraph/TWidgetUpdatable.h"

namespace Tesmi {

namespace {

const char* const kListImage = "IMAGE_MM_PROFILES_LIST";
const char* const kRowImage = "IMAGE_MM_PROFILES_BUTT";
const char* const kRowOverImage = "IMAGE_MM_PROFILES_BUTT_H";
const char* const kRowDownImage = "IMAGE_MM_PROFILES_BUTT_O";
const char* const kClickSound = "SND_COMMON_MENUCLICK";
const char* const kOverSound = "SND_COMMON_GUI_OVER";

const Color kShadowColor(128, 128, 128, 255);
const Color kSelectedColor(255, 64, 64, 255);
const Color kHoveredColor(192, 192, 255, 255);
const Color kNameColor(255, 255, 255, 255);

// Gives null without a resource manager or for a null or empty id, so callers can pass picture
// names without checking first.
Image* ImageOrNull(const char* id) { return gResourceManager && id && *id ? gResourceManager->GetImage(id) : nullptr; }

}  // namespace

// The cast leaves mProfiles null when the configuration is not a ProfileManager; the list then
// stays empty. The widget takes the window's size only when the list picture was found.
ChooseProfileWidget::ChooseProfileWidget()
    : mProfiles(std::dynamic_pointer_cast<ProfileManager>(System::GetConfiguration())), mScene(CreateScene()) {
    mListImage = ImageOrNull(kListImage);
    mRowImage = ImageOrNull(kRowImage);
    mRowOverImage = ImageOrNull(kRowOverImage);
    mRowDownImage = ImageOrNull(kRowDownImage);
    if (mListImage && gApp) Resize(0, 0, gApp->GetWidth(), gApp->GetHeight());
}

ChooseProfileWidget::~ChooseProfileWidget() = default;

void ChooseProfileWidget::OnAttached(WidgetManager* manager) {
    WidgetContainer::OnAttached(manager);
    mScene->Load(kSceneFile);
    const boost::shared_ptr<Clip> rows = mScene->FindClip(kRowsClip);
    for (int i = 0; i < kRowCount; ++i) {
        const std::string name = "Button_" + std::to_string(i);
        boost::shared_ptr<Clip> clip = MakeClipNoScene(name);
        // The list holds a copy of the clip it is given: the row is that copy,
        // so that showing it shows the highlight drawn in the list.
        if (rows)
            if (const boost::shared_ptr<Clip> placed = rows->AddChild(clip)) clip = placed;
        // SelectRow shows and hides this clip, so it must be the one placed in the list; the loose
        // clip is kept only when there is no list or AddChild gives nothing.
        mRowClips[i] = clip;
        // The row clip is not in the scene's index: the button is anchored to it directly.
        const std::shared_ptr<ButtonEx> button = CreateButton(kRowImage, kRowImage, kRowImage, std::string());
        AnchorToClip(button, clip);
        button->SetClickCallback([this, i] { SelectRow(i); });
        button->SetMouseEnterCallback([this, i] { OnRowHover(i, true); });
        button->SetMouseLeaveCallback([this, i] { OnRowHover(i, false); });
        mRowButtons[i] = button;
        // Rows are stacked by offset: row 0 stays at the list's origin and row 3 sits 3 * 45 = 135
        // pixels lower.
        clip->TranslateV(TesmiVector2(0, static_cast<float>(kRowPitch * i)));
        clip->SetVisible(false);
        // A hidden clip does not place its button: placed here, over its name, it takes the row's clicks.
        const TesmiVector2 at = rows ? rows->GetTranslationAbsolute() : TesmiVector2(0, 0);
        // Centres the button on its row's origin. With the list at y 200 and a button 40 high, row
        // 2 gets 200 + 90 - 20 = 270.
        button->Move(at.x - static_cast<float>(button->mWidth) * 0.5f,
                     at.y + static_cast<float>(kRowPitch * i) - static_cast<float>(button->mHeight) * 0.5f);
    }
    mNewButton = CreateButton("IMAGE_MM_PLAYER_BUTT", "IMAGE_MM_PLAYER_BUTT_H", "IMAGE_MM_PLAYER_BUTT_O", kNewClip);
    mNewButton->SetClickCallback([this] { OnNewClicked(); });
    mDeleteButton =
        CreateButton("IMAGE_MM_PLAYER_BUTT", "IMAGE_MM_PLAYER_BUTT_H", "IMAGE_MM_PLAYER_BUTT_O", kDeleteClip);
    mDeleteButton->SetClickCallback([this] { OnDeleteClicked(); });
    mOkButton = CreateButton("IMAGE_MM_OK_SIGN", "IMAGE_MM_OK_SIGN_H", "IMAGE_MM_OK_SIGN_O", kOkClip);
    mOkButton->SetClickCallback([this] { OnOkClicked(); });
    mExitButton = CreateButton("IMAGE_MM_FAIL_SIGN", "IMAGE_MM_FAIL_SIGN_H", "IMAGE_MM_FAIL_SIGN_O", kExitClip);
    mExitButton->SetClickCallback([this] { OnExitClicked(); });

    // Added after the four buttons, so it lies above them.
    mBlocker = std::make_shared<ButtonEx>(kBlockerId, this);
    // Covers the whole window, or 1024 by 768 without an application, so that no row, New or
    // Delete button is left uncovered during the question.
    mBlocker->ResizeWithHitRect(0, 0, gApp ? gApp->GetWidth() : 1024, gApp ? gApp->GetHeight() : 768);
    mBlocker->SetVisible(false);
    // The blocker stays hidden throughout and takes clicks only while ShowYesNo turns this flag
    // on.
    mBlocker->SetHitWhenHidden(false);
    AddOwnedWidget(mBlocker.get(), mManager);
    RefreshList();
}

// All buttons made here share one id, so they are told apart by their callbacks and not by
// ButtonClicked. An empty clipPath skips anchoring, which the rows use because they anchor to
// their own clips. A missing normal picture leaves the button's size unset.
std::shared_ptr<ButtonEx> ChooseProfileWidget::CreateButton(const char* normal, const char* over, const char* down,
                                                            const std::string& clipPath) {
    Image* up = ImageOrNull(normal);
    const auto button = std::make_shared<ButtonEx>(kButtonId, this);
    if (up) button->ResizeWithHitRect(0, 0, up->GetWidth(), up->GetHeight());
    if (!clipPath.empty()) AnchorToClip(button, mScene->FindClip(clipPath));
    button->mUpImage = up;
    button->mOverImage = ImageOrNull(over);
    button->mDownImage = ImageOrNull(down);
    // Starts hidden and deaf to clicks; SetShown later switches the hit flag on and off with the
    // panel.
    button->SetHitWhenHidden(false);
    button->SetVisible(false);
    button->SetMouseEnterCallback([this] { PlaySound(kOverSound); });
    AddOwnedWidget(button.get(), mManager);
    return button;
}

void ChooseProfileWidget::AnchorToClip(const std::shared_ptr<ButtonEx>& button, const boost::shared_ptr<Clip>& clip) {
    // The deleter frees nothing itself: it captures the std::shared_ptr, whose share is released
    // when the last boost handle goes. This joins the two pointer kinds without two owners
    // deleting one button.
    if (!clip) return;
    // The clip's node keeps the button alive through a handle that holds the chooser's own pointer to it.
    const boost::shared_ptr<Widget> widget(button.get(), [button](Widget*) {});
    clip->SetContent(boost::make_shared<TWidgetControler>(widget));
}

void ChooseProfileWidget::Draw(Graphics& g) {
    mScene->Draw(&g);
    const Color saved = g.GetColor();
    Font* font = gResourceManager ? gResourceManager->FindFont(kNameFont) : nullptr;
    // Leaves before any colour is changed, so there is nothing to restore on this path.
    if (!font) return;
    g.SetFont(font);
    const float descent = font->GetDescent();
    const float x = static_cast<float>(mWidth / 2);
    for (int i = 0; i < static_cast<int>(mNames.size()); ++i) {
        const int y = kFirstRowY + kRowPitch * i;
        // Stops at the panel's lower edge: row 9 is at 165 + 405 = 570 and is drawn, row 10 would
        // be at 615 and is not.
        if (y >= kRowsEndY) break;
        g.SetColor(kShadowColor);
        // The shadow goes first, one pixel up and left, so the name is painted over it.
        g.DrawString(mNames[i], x - 1, static_cast<float>(y - 1) + descent, 0, nullptr);
        // Selection wins over hover when both fall on the same row.
        g.SetColor(i == mSelectedRow ? kSelectedColor : i == mHoveredRow ? kHoveredColor : kNameColor);
        g.DrawString(mNames[i], x, static_cast<float>(y) + descent, 0, nullptr);
    }
    g.SetColor(saved);
}

void ChooseProfileWidget::SetShown(bool show, bool runOnClosed) {
    SetVisible(show);
    // Before OnAttached there are no buttons or loaded scene to update, and the closed callback is
    // not run either.
    if (!IsBuilt()) return;
    // Showing or hiding drops a pending question, so the panel does not reopen with OK still
    // meaning delete.
    ShowYesNo(false);
    if (show)
        RefreshList();
    else if (runOnClosed && mOnClosed)
        mOnClosed();
    // The buttons are themselves hidden widgets, so this flag, not their visibility, decides
    // whether they take clicks.
    for (const std::shared_ptr<ButtonEx>& button : mRowButtons) button->SetHitWhenHidden(show);
    for (const auto& button : {mNewButton, mDeleteButton, mOkButton, mExitButton}) button->SetHitWhenHidden(show);
}

// Row i holds profile i, so a selection made before a deletion may name another profile
// afterwards; DeleteSelected clears it for that reason.
void ChooseProfileWidget::RefreshList() {
    mNames.clear();
    if (!mProfiles) return;
    for (int i = 0; i < mProfiles->GetProfileCount(); ++i) {
        std::wstring name;
        mProfiles->GetProfileName(i, &name);
        mNames.push_back(name);
    }
}

bool ChooseProfileWidget::HasName(const std::wstring& name) const {
    for (const std::wstring& listed : mNames)
        if (listed == name) return true;
    return false;
}

void ChooseProfileWidget::OnRowHover(int row, bool entering) {
    if (!entering) {
        mHoveredRow = -1;
        return;
    }
    mHoveredRow = row;
    // Empty rows still record the hover but stay silent.
    if (RowHoldsName(row)) PlaySound(kOverSound);
}

// A row without a name takes the click too: it clears the highlight.
void ChooseProfileWidget::SelectRow(int row) {
    // A negative row clears the selection from code, without the click sound.
    if (row >= 0) PlaySound(kClickSound);
    mSelectedRow = row;
    // Hides all the highlights, since the previous row's index has just been overwritten.
    for (const boost::shared_ptr<Clip>& clip : mRowClips)
        if (clip) clip->SetVisible(false);
    if (RowHoldsName(row) && mRowClips[row]) mRowClips[row]->SetVisible(true);
}

void ChooseProfileWidget::ShowYesNo(bool show) {
    mQuestion = show;
    // The question names the player it deletes.
    if (const auto name = FindSceneObject<TRenderableString>(mScene, kQuestionNameClip))
        name->SetText(show && RowHoldsName(mSelectedRow) ? mNames[mSelectedRow] : std::wstring());
    if (const boost::shared_ptr<Clip> clip = mScene->FindClip(kQuestionClip)) clip->SetVisible(show);
    if (mBlocker) mBlocker->SetHitWhenHidden(show);
    if (const boost::shared_ptr<Clip> clip = mScene->FindClip(kButtonsClip)) clip->SetVisible(!show);
    // The order matters: the blocker is raised first, then Exit and OK above it, so these two stay
    // clickable while the rest is covered.
    if (show && mManager)
        for (Widget* w : std::initializer_list<Widget*>{mBlocker.get(), mExitButton.get(), mOkButton.get()})
            mManager->BringToFront(w);
}

void ChooseProfileWidget::OnNewClicked() {
    // A full list of ten ignores the click. Otherwise the panel hides without its closed callback,
    // because the owner hears of it through mOnNew instead.
    if (mNames.size() >= kRowCount) return;
    PlaySound(kClickSound);
    SetShown(false, false);
    if (mOnNew) mOnNew();
}

// The last remaining profile cannot be deleted.
void ChooseProfileWidget::OnDeleteClicked() {
    PlaySound(kClickSound);
    if (mNames.size() > 1 && RowHoldsName(mSelectedRow)) ShowYesNo(true);
}

void ChooseProfileWidget::OnOkClicked() {
    PlaySound(kClickSound);
    // While the question is up, OK means yes.
    if (mQuestion) {
        DeleteSelected();
        return;
    }
    const int count = static_cast<int>(mNames.size());
    // Brings the selection onto a listed name: with 3 names, row 5 becomes 2 and -1 becomes 0. An
    // empty list gives -1, then 0, which holds no name, so the panel closes without choosing.
    if (mSelectedRow >= count) mSelectedRow = count - 1;
    if (mSelectedRow < 0) mSelectedRow = 0;
    if (RowHoldsName(mSelectedRow)) {
        // The current profile is saved before another replaces it. If loading fails, the chooser
        // stays open and no callback runs.
        GamesBase::SaveCurrentProfile();
        if (!GamesBase::LoadAndSelectProfile(mNames[mSelectedRow])) return;
        if (mOnProfileChosen) mOnProfileChosen();
    }
    Close();
}

// The name is taken from mNames before RefreshList rebuilds it. If no profile remains, the player
// is sent straight on to making a new one.
void ChooseProfileWidget::DeleteSelected() {
    ShowYesNo(false);
    if (RowHoldsName(mSelectedRow)) GamesBase::DeleteProfile(mNames[mSelectedRow]);
    RefreshList();
    SelectRow(-1);
    if (mNames.empty()) OnNewClicked();
}

void ChooseProfileWidget::OnExitClicked() {
    PlaySound(kClickSound);
    // While the question is up, Exit means no and returns to the list.
    if (mQuestion) {
        ShowYesNo(false);
        return;
    }
    // The panel does not close without a current profile: the first one is loaded, and if that
    // fails the chooser stays open.
    if (!GamesBase::GetCurrentProfile()) {
        std::wstring first;
        if (mProfiles && mProfiles->GetProfileName(0, &first)) GamesBase::LoadAndSelectProfile(first);
        if (!GamesBase::GetCurrentProfile()) return;
    }
    // A current profile that is no longer listed, such as one just deleted, cannot be kept, so
    // Exit acts as OK and picks the selected row or the first.
    if (HasName(GamesBase::GetCurrentProfile()->GetName()))
        Close();
    else
        OnOkClicked();
}

void ChooseProfileWidget::PlaySound(const char* id) const {
    if (gApp) gApp->PlaySoundByNameEx(id, 0, 1.0f, false);
}

}  // namespace Tesmi
