/*
 * Shows the engine demo's first screen and connects its controls to the application. The
 * constructor fetches the pictures, fonts, sound and texts, then makes two buttons, an edit box
 * and a slider, each given this screen as its listener. Their events come back through
 * ButtonClicked and SliderValueChanged, which tell the controls apart by id. Draw paints only the
 * background, panel and texts, and asks the application for the room error each time, so a room
 * that failed to open shows its reason here.
 */
#include "shell/EngineDemoScreen.h"

#include "shell/GameApp.h"
#include "graphics/Graphics.h"
#include "graphics/widgets/ButtonWidget.h"
#include "resources/ResourceManager.h"

namespace Tesmi {

namespace {

const Color kOpaqueWhite(255, 255, 255);
const Color kTextColour = kOpaqueWhite;
const Color kLabelHighlight(255, 240, 160);
const Color kEditBackground(16, 32, 48);
const Color kEditOutline(176, 200, 224);
// With the left value x is where the text starts; with the centre value it is the middle of the
// text.
const int kJustifyLeft = -1;
const int kJustifyCentre = 0;

// Positions are passed as floats while sizes stay ints, matching the Resize that both the edit box
// and the slider offer.
template <class W>
void Place(W& widget, const TRect<int>& r) {
    widget.Resize(float(r.mX), float(r.mY), r.mWidth, r.mHeight);
}

}  // namespace

EngineDemoScreen::EngineDemoScreen(GameApp& app) : mApp(app) {
    ResourceManager& resources = *app.GetResourceManager();
    mBackground = resources.RequireImage("IMAGE_DEMO_BACKGROUND");
    mPanel = resources.RequireImage("IMAGE_DEMO_PANEL");
    mTitleFont = resources.RequireFont("FONT_DEMO_TITLE");
    // Needed before MakeButton and MakeNameEdit run below, as both hand mFont to their widgets.
    mFont = resources.RequireFont("FONT_DEMO");
    mChime = resources.RequireSoundId("SND_DEMO_CHIME");
    mTitle = app.GetText("DEMO_TITLE");
    mEditLabel = app.GetText("DEMO_EDIT_LABEL");
    mSliderLabel = app.GetText("DEMO_SLIDER_LABEL");
    mCloseHint = app.GetText("DEMO_CLOSE_HINT");
    Resize(0, 0, app.GetWidth(), app.GetHeight());
    mButton = MakeButton(kButtonId, "DEMO_BUTTON", kButtonRect);
    mRoomButton = MakeButton(kRoomButtonId, "DEMO_ROOM_BUTTON", kRoomButtonRect);
    MakeNameEdit();
    MakeVolumeSlider();
}

EngineDemoScreen::~EngineDemoScreen() {
    // The children belong to the unique_ptr members and the widget tree holds only raw pointers.
    // They are detached here without being deleted, and the members free them afterwards;
    // otherwise the tree would still point at destroyed widgets.
    RemoveAllWidgets(false, false);
}

// The caller must keep the returned pointer as long as the button is in the tree. Moving the
// unique_ptr into a member does not move the button, so the raw pointer given to AddWidget stays
// valid.
std::unique_ptr<ButtonWidget> EngineDemoScreen::MakeButton(int id, const std::string& labelId,
                                                           const TRect<int>& place) {
    ResourceManager& resources = *mApp.GetResourceManager();
    auto button = std::make_unique<ButtonWidget>(id, this);
    button->mUpImage = resources.RequireImage("IMAGE_DEMO_BUTTON");
    button->mOverImage = resources.RequireImage("IMAGE_DEMO_BUTTON_OVER");
    button->mDownImage = resources.RequireImage("IMAGE_DEMO_BUTTON_DOWN");
    button->SetFont(mFont);
    button->SetColor(ButtonWidget::COLOR_LABEL, kTextColour);
    button->SetColor(ButtonWidget::COLOR_LABEL_HILITE, kLabelHighlight);
    button->mLabel = mApp.GetText(labelId);
    button->ResizeWithHitRect(place.mX, place.mY, place.mWidth, place.mHeight);
    AddWidget(button.get());
    return button;
}

void EngineDemoScreen::MakeNameEdit() {
    mNameEdit = std::make_unique<EditWidget>(kNameEditId, this);
    mNameEdit->SetFont(mFont);
    mNameEdit->SetMaxChars(kMaxNameLength);
    mNameEdit->SetColor(EditWidget::kColorBackground, kEditBackground);
    mNameEdit->SetColor(EditWidget::kColorOutline, kEditOutline);
    mNameEdit->SetColor(EditWidget::kColorText, kTextColour);
    Place(*mNameEdit, kEditRect);
    AddWidget(mNameEdit.get());
}

void EngineDemoScreen::MakeVolumeSlider() {
    ResourceManager& resources = *mApp.GetResourceManager();
    mVolumeSlider = std::make_unique<Slider>(resources.RequireImage("IMAGE_DEMO_SLIDER_TRACK"),
                                             resources.RequireImage("IMAGE_DEMO_SLIDER_THUMB"),
                                             kVolumeSliderId, this);
    // Starts the thumb at the current volume. Slider and application use the same scale, so
    // SliderValueChanged passes the value back unconverted.
    mVolumeSlider->SetValue(mApp.GetSfxVolume());
    Place(*mVolumeSlider, kSliderRect);
    AddWidget(mVolumeSlider.get());
}

void EngineDemoScreen::Draw(Graphics& g) {
    // Pictures are drawn with the context's colour: opaque white shows them as they are.
    g.SetColor(kOpaqueWhite);
    // The order matters: the panel covers part of the background, and the texts go over both.
    g.DrawImage(mBackground, 0, 0);
    g.DrawImage(mPanel, kPanelX, kPanelY);
    DrawText(g, mTitleFont, mTitle, kCentreX, kTitleBaseline, kJustifyCentre);
    DrawText(g, mFont, mEditLabel, kLabelX, kEditLabelBaseline, kJustifyLeft);
    DrawText(g, mFont, mSliderLabel, kLabelX, kSliderLabelBaseline, kJustifyLeft);
    const std::string& roomError = mApp.GetRoomError();
    if (roomError.empty())
        DrawText(g, mFont, mCloseHint, kCentreX, kHintBaseline, kJustifyCentre);
    else
        DrawText(g, mFont, std::wstring(roomError.begin(), roomError.end()), kCentreX, kHintBaseline, kJustifyCentre);
}

void EngineDemoScreen::DrawText(Graphics& g, Font* font, const std::wstring& text, float x, float y,
                                int justify) {
    // The font and colour stay set in the context afterwards, so each call sets both again.
    g.SetFont(font);
    g.SetColor(kTextColour);
    g.DrawString(text, x, y, justify, nullptr);
}

void EngineDemoScreen::ButtonClicked(int id, int /*button*/) {
    if (id == kButtonId) mApp.PlaySound(mChime, false);
    // The result is not needed here: on failure the reason is kept by the application, and the
    // next Draw shows it in place of the closing hint.
    if (id == kRoomButtonId) mApp.OpenDemoRoom();
}

void EngineDemoScreen::SliderValueChanged(int id, double /*position*/, double value) {
    if (id == kVolumeSliderId) mApp.SetSfxVolume(float(value));
}

}  // namespace Tesmi
