// Click catchers, the end of a scene set-up and of a hint, the major-hint
// screen and the pointer aimed at a point.
#include "core/IZoomManager.h"
#include "core/InputManager.h"
#include "core/System.h"
#include "game/GamesBase.h"
#include "game/Highlighting.h"
#include "game/PointerHint.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/Scene.h"
#include "shell/TMenuIntereface.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "scenegraph/Binder.h"

namespace Tesmi {

namespace {

constexpr float kMajorHintDefaultTime = 300;
constexpr float kZoomTime = 0.5f;
constexpr float kPointerOffset = 120;
constexpr float kPointerCentreX = 512;
constexpr float kPointerCentreY = 384;

}  // namespace

TesmiVector2 GamesBase::PointerBubbleFor(const TesmiVector2& target)
{
    return TesmiVector2(target.x < kPointerCentreX ? target.x + kPointerOffset : target.x - kPointerOffset,
                        target.y < kPointerCentreY ? target.y + kPointerOffset : target.y - kPointerOffset);
}

void GamesBase::ZoomOntoPoint(float x, float y, float zoom)
{
    const std::shared_ptr<IZoomManager> manager = System::GetZoomManager();
    if (!manager)
        return;
    manager->StartZoomTo(x, y, zoom, kZoomTime);
    manager->SetZoom(zoom);
    manager->SetCenter(x, y);
    manager->Recalculate();
}

void GamesBase::LockZoom(bool lock)
{
    if (const std::shared_ptr<IZoomManager> manager = System::GetZoomManager()) {
        if (lock)
            manager->Lock();
        else
            manager->Unlock();
    }
    mHoldsZoomLock = lock;
}

void GamesBase::CreateClickCatchers(bool recreate)
{
    const int width = GetGameWidth();
    const int height = GetGameHeight();
    for (std::shared_ptr<ButtonEx>* catcher :
         {&mDescriptionScreenCatcher, &mDescriptionCatcher, &mTutorialCatcher, &mHintCatcher, &mMessageCatcher}) {
        if (*catcher && recreate) {
            // The replaced catcher leaves the tree, and the screen no longer
            // counts it among the widgets it removes at detach.
            ForgetOwnedWidget(catcher->get());
            (*catcher)->RemoveFromParent();
            catcher->reset();
        }
        if (!*catcher)
            *catcher = CreateImageButton(nullptr, nullptr, nullptr, 0);
        ButtonEx& button = **catcher;
        if (catcher == &mDescriptionCatcher) {
            button.SetGuiLayer(true);
            button.ResizeWithHitRect(static_cast<int>(mDescriptionRect.x), static_cast<int>(mDescriptionRect.y),
                                     static_cast<int>(mDescriptionRect.width),
                                     static_cast<int>(mDescriptionRect.height));
        } else {
            button.ResizeWithHitRect(0, 0, width, height);
        }
        button.SetVisible(false);
        button.mMouseAllowed = true;
        if (catcher == &mHintCatcher) {
            button.SetClickCallback([this] { EndHint(); });
            button.SetMouseDownCallback([this] { PassPressToButtonUnder(mHintCatcher, [this] { EndHint(); }); });
        } else if (catcher == &mMessageCatcher) {
            // A modal box keeps its press: its click runs the callback and it stays.
            button.SetMouseDownCallback([this] {
                if (!mMessageModal)
                    PassPressToButtonUnder(mMessageCatcher, [this] { HideMessage(); });
            });
        } else if (catcher == &mTutorialCatcher) {
            button.SetMouseDownCallback([this] { OnTutorialCatcherPressed(1); });
            button.SetRightMouseDownCallback([this] { OnTutorialCatcherPressed(-1); });
        }
        if (mManager)
            mManager->BringToFront(&button);
    }
    if (!mMajorHintScreen) {
        mMajorHintScreen = std::dynamic_pointer_cast<cFadingSceneScreen>(
            AddSubScreen("MajorHint", std::make_shared<cFadingSceneScreen>()));
    }
    if (mMajorHintScreen)
        mMajorHintScreen->Setup();
    if (mScreens)
        mScreens->BringAllToFront();
    if (mHud)
        mHud->BringButtonsToFront();
}

Widget* GamesBase::ButtonUnderCatchers(int x, int y)
{
    WidgetManager* manager = ClickManager();
    if (!manager)
        return nullptr;
    // The catchers stand aside for the look-up only.
    std::shared_ptr<ButtonEx>* const catchers[] = {&mDescriptionScreenCatcher, &mDescriptionCatcher, &mTutorialCatcher,
                                                   &mHintCatcher, &mMessageCatcher};
    bool taking[5] = {};
    for (std::size_t i = 0; i < 5; ++i) {
        if (!*catchers[i])
            continue;
        taking[i] = (*catchers[i])->GetHitWhenHidden();
        (*catchers[i])->SetHitWhenHidden(false);
    }
    Widget* under = manager->EnabledWidgetAtPoint(x, y, nullptr, nullptr);
    for (std::size_t i = 0; i < 5; ++i)
        if (*catchers[i])
            (*catchers[i])->SetHitWhenHidden(taking[i]);
    if (under == this || !dynamic_cast<ButtonWidget*>(under))
        return nullptr;
    return under;
}

bool GamesBase::PassPressToButtonUnder(const std::shared_ptr<ButtonEx>& catcher, const Callback& close)
{
    WidgetManager* manager = ClickManager();
    if (!manager || !catcher)
        return false;
    const int x = manager->mLastMouseX;
    const int y = manager->mLastMouseY;
    const Widget* under = ButtonUnderCatchers(x, y);
    // A press on the text's own box only closes it, and one elsewhere goes
    // on only to what the text or highlight shows the player: not to an
    // exit, an item in the bar or another object that happens to lie there.
    if (!under || OnShownTextBox(static_cast<float>(x), static_cast<float>(y)) || !IsAimedAtByText(*under))
        return false;
    // The press is no longer the catcher's: its release (sent when the
    // press moves on, or the player's own) closes nothing, not even a text
    // the close brings up.
    const std::shared_ptr<ButtonEx> pressed = catcher;
    pressed->DropNextClick();
    close();
    // A text the close brought up over the button takes the press as its
    // catcher would have; else the button takes it and the release after.
    // The highlight a message leaves behind (ShowMessageAt) is no text: its
    // catcher hands the press on in turn.
    const Widget* now = manager->EnabledWidgetAtPoint(x, y, nullptr, nullptr);
    if (now == under || (now && now == mHintCatcher.get() && catcher != mHintCatcher))
        manager->MouseDown(x, y, 1);
    return true;
}

namespace {

// Whether the widget's rectangle holds the window point.
bool Covers(const Widget& widget, const TesmiVector2& window)
{
    TesmiVector2 at = window;
    if (!widget.mGuiLayer)
        if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
            at = zoom->WindowToGame(window);
    const TPoint<int> corner = widget.GetAbsolutePosition();
    return static_cast<float>(corner.mX) <= at.x && at.x < static_cast<float>(corner.mX + widget.mWidth) &&
           static_cast<float>(corner.mY) <= at.y && at.y < static_cast<float>(corner.mY + widget.mHeight);
}

TesmiVector2 GameToWindowPoint(const TesmiVector2& game)
{
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    return zoom ? zoom->GameToWindow(game) : game;
}

}  // namespace

bool GamesBase::IsAimedAtByText(const Widget& widget) const
{
    if (mPointing && mPointedWidget.lock().get() == &widget)
        return true;
    for (const auto& pointer : {mPointerHint, mTutorialPointer})
        if (pointer && pointer->IsShowing() && !pointer->IsFadingOut() &&
            Covers(widget, TesmiVector2(pointer->mTargetX, pointer->mTargetY)))
            return true;
    if (mHintActive)
        for (const TesmiVector2& point : mFramedPoints)
            if (Covers(widget, GameToWindowPoint(point)))
                return true;
    return mPendingHighlight &&
           Covers(widget, GameToWindowPoint(TesmiVector2(mPendingHighlightX, mPendingHighlightY)));
}

void GamesBase::CompleteSetUp(bool resetHudMode)
{
    if (mHud && resetHudMode)
        mHud->SetMode(0);
    CreateClickCatchers(true);
    mReady = true;
}

void GamesBase::EndHint()
{
    if (mHud && mHintActive)
        mHud->SetButtonsHidden(false);
    if (mHintTimer)
        mCommandManager.RemoveCommand(mHintTimer);
    mHintTimer.reset();
    if (mHighlighting)
        mHighlighting->Hide();
    mFramedPoints.clear();
    if (mHintCatcher)
        mHintCatcher->SetHitWhenHidden(false);
    if (mHud)
        mHud->ShowHoleParticles(0, 0, false);
    mHintActive = false;
}

bool GamesBase::SetHintCatcherActive(bool active)
{
    if (!mHintCatcher)
        return false;
    mHintCatcher->SetHitWhenHidden(active);
    return active;
}

void GamesBase::SetHighlightPosition(float x, float y, float radius)
{
    if (mHighlighting)
        mHighlighting->AddSpot(static_cast<int>(x), static_cast<int>(y), static_cast<int>(radius));
    mFramedPoints.emplace_back(x, y);
}

void GamesBase::ShowMajorHintScreenNow()
{
    if (mMajorHintScreen)
        mMajorHintScreen->Show();
}

void GamesBase::ShowMajorHintScreen(const boost::shared_ptr<Scene>& scene)
{
    if (!scene || !mMajorHintScreen)
        return;
    mMajorHintScreen->SetAutoHideTime(scene->GetVarFloat("DisplayTime", kMajorHintDefaultTime));
    mMajorHintScreen->SetScene(scene);
    // A Continue ends the hint: the command is not saved.
    mCommandManager.AddCommand(nsFunctionInfo::Bind(&GamesBase::ShowMajorHintScreenNow, this), 0, 0)->SetSaveable(false);
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoom(0, kZoomTime);
}

void GamesBase::ShowPointerAt(const TesmiVector2& point)
{
    ZoomOntoPoint(point.x, point.y, 0);
    TesmiVector2 window = point;
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        window = zoom->GameToWindow(point);
    if (mTutorialPointer) {
        const TesmiVector2 bubble = PointerBubbleFor(window);
        mTutorialPointer->mMouseImage = -1;
        mTutorialPointer->Show(bubble.x, bubble.y, window.x, window.y, kOneDay, true);
    }
    LockZoom(true);
}

void GamesBase::GetCursorPosition(TesmiVector2& out)
{
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    out = input ? input->GetMousePosition() : TesmiVector2(0, 0);
}

}  // namespace Tesmi
