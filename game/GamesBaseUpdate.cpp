// The frame update of a game screen and the drawing of what lies above its scene.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/IZoomManager.h"
#include "core/System.h"
#include "game/GamesBase.h"
#include "game/HiddenObjectsList.h"
#include "game/Highlighting.h"
#include "game/PointerHint.h"
#include "game/sNewTrophyInfo.h"
#include "graphics/Font.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "graphics/widgets/Hint.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceGroup.h"
#include "scene/Scene.h"
#include "shell/TMenuIntereface.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

namespace Tesmi {

namespace {

constexpr float kBusyTrophyDelay = 1.0f;
constexpr float kFaderTrophyDelay = 5.0f;
constexpr float kMessageDimShare = 0.65f;
constexpr int kDescriptionWidth = 800;
// The bubble keeps its proportion to the screen: 800 of 1024 units, so a game 1366 wide gets 1366
// * 800 / 1024 = 1067 in whole numbers.
constexpr int kDescriptionReferenceWidth = 1024;
constexpr int kDescriptionPadding = 20;
constexpr float kPortraitX = 100;
constexpr float kPortraitBottomGap = 55;

// The height of a bubble: text and one line.
int BubbleHeight(const Hint& hint)
{
    return static_cast<int>(hint.mTextHeight + hint.mLineHeight);
}

// The pointer in game coordinates, or the origin while there is no zoom manager.
TesmiVector2 MouseInGame()
{
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    return zoom ? zoom->GetGamePosition() : TesmiVector2(0, 0);
}

}  // namespace

// The screen updated last becomes the current one; UpdateElapsed compares against it before it
// tells of kept-aside files.
void GamesBase::Update()
{
    sCurrentGame = this;
}

void GamesBase::UpdateElapsed(float seconds)
{
    // A command, callback or overlay may drop the last holder of the screen;
    // it stays alive until the update is over.
    const std::shared_ptr<TGameBaseWidget> keepAlive = weak_from_this().lock();
    // The exchange empties the member before the callback runs, so it runs once and may itself
    // store a new callback without that being wiped afterwards.
    if (mWhenLoaded && !IsResourceLoaderBusy())
        std::exchange(mWhenLoaded, nullptr)();
    CheckPointedWidget();
    // The braced list copies both handles, so a pointer that is replaced during its own update
    // stays alive until the loop ends.
    for (const auto& pointer : {mPointerHint, mTutorialPointer}) {
        if (pointer)
            pointer->Update(seconds);
    }
    mScreens->Update(seconds);
    if (mReady && sCurrentGame == this)
        TellOfKeptAsideFiles();
    TGameBaseWidget::UpdateElapsed(seconds);
    if (mHighlighting)
        mHighlighting->Update(seconds);
    UpdateTrophyPopup(seconds);
    // Play time and the timers stand still while the HUD's menu is open; a screen without a HUD
    // counts all the time. Without a profile the timers do not run either.
    if (sCurrentProfile && (!mHud || !mHud->IsMenuOpen())) {
        // A handle of its own keeps this profile alive through the block, even if the current
        // profile is switched meanwhile.
        const std::shared_ptr<PlayerProfile> profile = sCurrentProfile;
        profile->AddActiveTime(seconds);
        if (const std::shared_ptr<GameStatsCollector> stats = profile->GetStatsCollector())
            stats->AddTime(seconds);
        for (sSimpleTimer& timer : mTimers)
            timer.mElapsed += seconds;
    }
    // A list that completes here may run callbacks that add or drop lists, which changes the
    // member. The loop therefore walks a copy, and the weak entries of lists gone by then fail to
    // lock and are skipped.
    const std::vector<std::weak_ptr<HiddenObjectsList>> lists = mHiddenObjectLists;
    for (const auto& entry : lists) {
        if (const std::shared_ptr<HiddenObjectsList> list = entry.lock())
            list->Update(seconds);
    }
    if (mScene)
        mScene->Update(seconds);
    if (mHud)
        mHud->Update(seconds);
    for (const auto& hint : {mHoverHint, mDescriptionHint, mMessageHint}) {
        if (hint)
            hint->Update(seconds);
    }
}

void GamesBase::UpdateTrophyPopup(float seconds)
{
    // Only the front entry counts down, and not while the HUD hides its buttons. The test for a
    // HUD must stay ahead of IsBusyForTrophy, which uses it unchecked.
    if (sTrophyQueue.empty() || !mHud || mHud->AreButtonsHidden())
        return;
    const std::shared_ptr<sNewTrophyInfo> front = sTrophyQueue.front();
    // An entry at zero or below is left alone, so a shown trophy is not shown again while it
    // remains at the front.
    if (front->mDelay <= 0)
        return;
    front->mDelay -= seconds;
    if (front->mDelay > 0)
        return;
    if (IsBusyForTrophy()) {
        front->mDelay += kBusyTrophyDelay;
        if (mScreenFader && mScreenFader->mVisible)
            front->mDelay += kFaderTrophyDelay;
        return;
    }
    // Marked as shown before the HUD hears of it, so that a pop-up closing at
    // once finds its entry due.
    front->mDelay = 0;
    // The screen is paused before the pop-up is asked for, so a pop-up that closes at once finds
    // the pause already set and can lift it.
    mPaused = true;
    mHud->ShowTrophyPopup(front->mName);
}

// Needs a HUD; the caller has to test for one. The hints, the major-hint screen and the fader may
// be missing and then do not count as busy.
bool GamesBase::IsBusyForTrophy() const
{
    // A locked HUD is changing its panels (or has a screen of its own open):
    // the pop-up pauses the screen, whose commands would never finish the change.
    return mHud->IsLocked() || mHud->IsMenuOpen() || mHud->IsTrophyPopupShown() || mHud->IsQuestionScreenVisible() ||
           (mDescriptionHint && mDescriptionHint->IsShowing()) || (mMessageHint && mMessageHint->IsShowing()) ||
           mHintActive || (mMajorHintScreen && mMajorHintScreen->IsVisible()) ||
           (mScreenFader && mScreenFader->mVisible);
}

// Works out the description bubble's rectangle afresh for the text shown now. It is centred across
// the screen, and the sign of the vertical anchor is dropped.
void GamesBase::LayoutDescription()
{
    const int width = GetGameWidth();
    // A text wider than the proportional width widens the bubble to the text plus 20 units of
    // padding.
    const int bubbleWidth = std::max(width * kDescriptionWidth / kDescriptionReferenceWidth,
                                     static_cast<int>(mDescriptionHint->mTextWidth) + kDescriptionPadding);
    mDescriptionRect.x = static_cast<float>(width) * 0.5f - static_cast<float>(bubbleWidth / 2);
    mDescriptionRect.y = std::fabs(sBubbleAnchorY);
    mDescriptionRect.width = static_cast<float>(bubbleWidth);
    mDescriptionRect.height = static_cast<float>(BubbleHeight(*mDescriptionHint));
}

// Chooses the side of the message portrait. It moves to the right only when the left place covers
// something clickable and the right one does not; if both are covered it stays left. In a game
// 1024 wide, a portrait 200 wide goes from x = 100 to 1024 - 100 - 200 = 724.
float GamesBase::MessagePortraitX() const
{
    if (!sMessagePortrait)
        return kPortraitX;
    const float width = static_cast<float>(sMessagePortrait->GetWidth());
    const float height = static_cast<float>(sMessagePortrait->GetHeight());
    // Must agree with the height at which DrawOverlays draws the portrait, or the test looks at
    // the wrong area.
    const float top = static_cast<float>(GetGameHeight()) - height - kPortraitBottomGap;
    const float mirrored = static_cast<float>(GetGameWidth()) - kPortraitX - width;
    if (LiesOverClickable(kPortraitX, top, width, height) && !LiesOverClickable(mirrored, top, width, height))
        return mirrored;
    return kPortraitX;
}

// Draws from back to front: hover text, highlighting, description, pointers, message, then the
// sub-screens and the HUD's top layer. Moving a block changes what covers what.
void GamesBase::DrawOverlays(Graphics* g)
{
    GuiGraphics* gui = GetGuiGraphics(g);
    const int width = GetGameWidth();
    const int height = GetGameHeight();
    // The major-hint panel lies over the scene: what the pointer rested on
    // there keeps its hover text back until the panel has gone.
    const bool majorHintShown = mMajorHintScreen && mMajorHintScreen->IsVisible();
    if (mHoverHint && Hint::sFont && !majorHintShown) {
        const TesmiVector2 mouse = MouseInGame();
        // Half a bubble plus one line of the font above the pointer, so the text is not drawn
        // right under the cursor.
        mHoverHint->Draw(*gui, mouse.x,
                         mouse.y - static_cast<float>(BubbleHeight(*mHoverHint) / 2) - Hint::sFont->GetHeight());
    }
    if (mHighlighting) {
        const TesmiTransform2D identity = TesmiTransform2D::Identity();
        mHighlighting->Draw(gui, &identity);
    }
    // The message block changes colour and tinting; both are put back before the sub-screens and
    // the HUD draw with the same graphics object.
    const Color savedColour = gui->GetColor();
    const bool savedTint = gui->GetTintImages();
    if (mDescriptionHint->IsShowing()) {
        LayoutDescription();
        mDescriptionHint->Draw(*gui,
                               static_cast<float>(width / 2) - mDescriptionHint->mTextWidth * 0.5f + sBubbleAnchorX,
                               std::fabs(sBubbleAnchorY) + static_cast<float>(BubbleHeight(*mDescriptionHint) / 2));
    }
    for (const auto& pointer : {mPointerHint, mTutorialPointer}) {
        if (pointer)
            pointer->Draw(gui);
    }
    if (mMessageHint->IsShowing()) {
        const int alpha = mMessageHint->ComputeAlpha();
        gui->SetTintImages(true);
        // The dimming follows the message's fade at 65 percent of its strength: alpha 255 gives a
        // black of alpha 165.
        gui->SetColor(Color(0, 0, 0, static_cast<int>(static_cast<float>(alpha) * kMessageDimShare)));
        if (mMessageDim)
            gui->FillRect(0, 0, static_cast<float>(width), static_cast<float>(height));
        gui->SetColor(Color(255, 255, 255, std::clamp(alpha, 0, 255)));
        // A negative position means the side is not chosen yet. It is chosen once and then kept,
        // so the portrait does not jump when clickable things change under it.
        if (sMessagePortrait && mMessagePortrait && mMessagePortraitX < 0)
            mMessagePortraitX = MessagePortraitX();
        if (sMessagePortrait && mMessagePortrait)
            gui->DrawImage(sMessagePortrait, mMessagePortraitX,
                           static_cast<float>(height - sMessagePortrait->GetHeight()) - kPortraitBottomGap);
        mMessageHint->Draw(*gui, static_cast<float>(mMessageX) - mMessageHint->mTextWidth * 0.5f,
                           static_cast<float>(mMessageY));
    }
    gui->SetColor(savedColour);
    gui->SetTintImages(savedTint);
    mScreens->Draw(g);
    if (mHud)
        mHud->DrawTop(g);
}

}  // namespace Tesmi
