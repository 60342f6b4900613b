/*
 * Shows one of two page scenes with a scale animation laid over the base class's fade. Setup makes
 * the buttons through the manager's owner, so the manager must be set first; pages may be given
 * before or after it. Show and Hide only choose a direction, and Update then moves alpha, display
 * timer and scale. Draw places the current page by that scale.
 */
#include "shell/cQuestionScreen.h"

#include <algorithm>

#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/cScreensManager.h"

using namespace Tesmi;

namespace {

constexpr float kCentreX = 512.0f, kCentreY = 384.0f;
// The next-page button's place and size as shares of the window.
constexpr float kNextX = 448.0f / 1024.0f, kNextY = 640.0f / 768.0f;
constexpr float kNextWidth = 140.0f / 1024.0f, kNextHeight = 40.0f / 768.0f;

}  // namespace

cQuestionScreen::cQuestionScreen()
{
    // At 2 per second alpha crosses 0 to 1 in half a second, while the scale needs (1 - 0.01) / 2
    // = 0.495 s, so growing and fading finish almost together.
    SetFadeSpeed(2.0f);
}

cQuestionScreen::~cQuestionScreen() = default;

void cQuestionScreen::Setup()
{
    DropWidgets();
    mCatcher.reset();
    mNextPage.reset();
    GamesBase* owner = GetManager() ? GetManager()->GetOwner() : nullptr;
    if (owner) {
        TesmiAppBase* app = owner->GetApp();
        const int width = app ? app->GetWidth() : owner->GetGameWidth();
        const int height = app ? app->GetHeight() : owner->GetGameHeight();
        mCatcher = AddImageButton(nullptr, nullptr, nullptr);
        mCatcher->ResizeWithHitRect(0, 0, width, height);
        // The catcher is made without images and stays invisible, so it is hit by its rectangle
        // and must accept hits while hidden.
        mCatcher->SetUseHitMap(false);
        mCatcher->SetVisible(false);
        mCatcher->SetHitWhenHidden(true);
        mCatcher->SetGuiLayer(true);
        mCatcher->mMouseAllowed = true;
        mCatcher->SetMouseDownCallback([this] { Hide(); });

        mNextPage = AddImageButton(nullptr, nullptr, nullptr);
        // The shares scale with the window: at a width of 1280 the left edge is 0.4375 * 1280 =
        // 560 and the button is 175 wide.
        mNextPage->ResizeWithHitRect(static_cast<int>(kNextX * static_cast<float>(width)),
                                     static_cast<int>(kNextY * static_cast<float>(height)),
                                     static_cast<int>(kNextWidth * static_cast<float>(width)),
                                     static_cast<int>(kNextHeight * static_cast<float>(height)));
        mNextPage->SetUseHitMap(false);
        mNextPage->SetVisible(false);
        mNextPage->SetHitWhenHidden(static_cast<bool>(mPages[1]));
        mNextPage->SetGuiLayer(true);
        mNextPage->mMouseAllowed = true;
        mNextPage->SetClickCallback([this] { OnNextPage(); });
        // On a repeated set-up the screen may already be hidden, and SetVisible(false) below then
        // returns early, so the new widgets take their state here.
        for (const auto& widget : mWidgets)
            widget->SetDisabled(!IsVisible());
    }
    SetVisible(false);
    SetAlpha(0.0f);
}

void cQuestionScreen::SetPageScene(int page, const boost::shared_ptr<Scene>& scene)
{
    page = std::clamp(page, 0, kPages - 1);
    mPages[page] = scene;
    // A scene used for both pages, or set again, must not be shifted twice. Weak pointers remember
    // it without keeping it alive, and an expired entry can't match a live scene.
    const bool centred = std::any_of(mCentred.begin(), mCentred.end(),
                                     [&](const boost::weak_ptr<Scene>& seen) { return seen.lock() == scene; });
    if (scene && !centred) {
        mCentred.erase(std::remove_if(mCentred.begin(), mCentred.end(),
                                      [](const boost::weak_ptr<Scene>& seen) { return seen.expired(); }),
                       mCentred.end());
        mCentred.push_back(scene);
        if (const boost::shared_ptr<Clip> root = scene->GetRoot()) {
            for (int i = 0; i < root->GetChildCount(); ++i) {
                if (const boost::shared_ptr<ClipBase> child = root->GetChild(i)) {
                    const TesmiVector2 at = child->GetTranslation();
                    // A child at (512, 384) lands on (0, 0), so scaling the root grows the page
                    // about its centre.
                    child->SetTranslation(at.x - kCentreX, at.y - kCentreY);
                }
            }
        }
    }
    if (mNextPage)
        mNextPage->SetHitWhenHidden(static_cast<bool>(mPages[1]));
}

void cQuestionScreen::OnNextPage()
{
    mCurrentPage = (mCurrentPage + 1) % kPages;
}

void cQuestionScreen::Show()
{
    // Tested before FadeIn, which makes the screen visible at once; a page already open keeps its
    // scale.
    if (!IsVisible()) {
        mScale = kStartScale;
        mScaleSpeed = kGrowSpeed;
    }
    mDisplayTimer = mDisplayDuration;
    FadeIn();
}

void cQuestionScreen::Hide()
{
    if (IsVisible()) {
        mScale = 1.0f;
        mScaleSpeed = -kGrowSpeed;
    }
    FadeOut();
}

void cQuestionScreen::Update(float seconds)
{
    cFadingScreen::Update(seconds);
    // A negative timer is idle: it starts at -1, and Show loads the duration.
    if (mDisplayTimer >= 0) {
        mDisplayTimer -= seconds;
        if (mDisplayTimer <= 0)
            Hide();
    }
    if (mScaleSpeed != 0) {
        // A growing step of 0.1 s adds 0.2, from 0.01 to 0.21. The clamp lands exactly on either
        // end, where the speed is cleared.
        mScale = std::clamp(mScale + mScaleSpeed * seconds, kStartScale, 1.0f);
        if ((mScaleSpeed > 0 && mScale >= 1.0f) || (mScaleSpeed < 0 && mScale <= kStartScale))
            mScaleSpeed = 0;
    }
    // Alpha goes in the top byte over white: 0.5 gives 127, so the colour is 0x7FFFFFFF.
    const auto alphaByte = static_cast<unsigned int>(GetAlpha() * 255.0f);
    mPageColor = (alphaByte << 24) | 0x00FFFFFFu;
    if (const boost::shared_ptr<Scene>& page = mPages[mCurrentPage]) {
        if (page->GetRoot())
            page->GetRoot()->SetClipColorARGB(mPageColor);
    }
}

void cQuestionScreen::Draw(Graphics* g)
{
    const boost::shared_ptr<Scene>& page = mPages[mCurrentPage];
    if (!IsVisible() || !page || g == nullptr)
        return;
    const boost::shared_ptr<Clip> root = page->GetRoot();
    if (!root)
        return;
    const TesmiVector2 scale = root->GetScale();
    if (scale.x != mScale || scale.y != mScale)
        root->SetScale(mScale, mScale);
    // At scale 1 the centre is (512, 384); at 0.01 it is (163.52, 726.54), near the lower left
    // corner.
    root->DrawAt(g, kDrawX + kDrawDx * mScale, kDrawY - kDrawDy * mScale);
}
