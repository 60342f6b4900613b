/*
 * Runs the common life of a screen: attaching builds a covering fader, each update advances
 * commands and then particles, and button ids lead to restart, exit or Escape. The fade-in is
 * itself a command in the screen's own list, so pausing the screen also halts it. The fader lives
 * in the widget manager rather than among the screen's children, which is why it is raised and
 * removed there. Saving writes the flags and the commands, not the fader or the particles.
 */
#include "game/TGameBaseWidget.h"

#include <boost/make_shared.hpp>

#include "core/TesmiAppBase.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/WidgetManager.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

namespace {

// Fade change per second. Over kFadeInTime it adds up to -2.5 * 0.4 = -1, which takes a full cover
// to nothing; change the two together.
constexpr float kFadeInRate = -2.5f;
constexpr int kDefaultGameWidth = 1024;
constexpr int kDefaultGameHeight = 768;

}  // namespace

TGameBaseWidget::TGameBaseWidget(TesmiAppBase* app)
    : mApp(app), mParticleManager(boost::make_shared<FLARN::flarnParticleManager>())
{
}

TGameBaseWidget::~TGameBaseWidget() = default;

void TGameBaseWidget::OnAttached(WidgetManager* manager)
{
    // The base runs first because CreateScreenFader passes mManager on as the place for the fader.
    WidgetContainer::OnAttached(manager);
    CreateScreenFader();
}

void TGameBaseWidget::OnDetached(WidgetManager* manager)
{
    WidgetContainer::OnDetached(manager);
}

void TGameBaseWidget::UpdateElapsed(float seconds)
{
    // A command may drop the last holder of the screen; it stays alive until
    // the update is over.
    const std::shared_ptr<TGameBaseWidget> keepAlive = weak_from_this().lock();
    Widget::UpdateElapsed(seconds);
    if (!mPaused) {
        // Commands run before particles, so a system spawned by a command is already in the
        // manager when it updates in the same frame.
        mCommandManager.Update(seconds);
        mParticleManager->Update(seconds);
    }
    SetNeedsRedraw();
}

void TGameBaseWidget::KeyDown(int key)
{
    // Escape takes the same route as a button press, so a screen that overrides ButtonClicked sees
    // both.
    if (key == kEscapeKey)
        ButtonClicked(kEscapeId, 0);
}

void TGameBaseWidget::mReset()
{
    mParticleManager->KillAll();
}

void TGameBaseWidget::DrawParticles(Graphics* g)
{
    mParticleManager->Render(g);
}

void TGameBaseWidget::Leave() {}

void TGameBaseWidget::ExitToMenu()
{
    // The flag is up just while Leave runs; the fader's click callback reads it and ignores
    // presses meanwhile.
    mInLeave = true;
    Leave();
    mInLeave = false;
}

void TGameBaseWidget::RestartFromButton()
{
    mInRestart = true;
    StartScreen();
    mInRestart = false;
}

void TGameBaseWidget::ButtonClicked(int id, int /*button*/)
{
    switch (id) {
    case kRestartId:
        RestartFromButton();
        break;
    case kExitToMenuId:
        ExitToMenu();
        break;
    case kEscapeId:
        OnEscape();
        break;
    default:
        break;
    }
}

std::shared_ptr<ButtonWidget> TGameBaseWidget::CreateButton(WidgetContainer* target, const std::wstring& label,
                                                            Image* image, int id)
{
    if (!target)
        target = mManager;
    const auto button = std::make_shared<ButtonWidget>(id, this);
    button->SetFont(mButtonFont);
    button->mLabel = label;
    button->mUpImage = image;
    button->SetHandCursorOnHover(true);
    // Without an image the button keeps its own size, and the caller has to give it one.
    if (image)
        button->ResizeWithHitRect(0, 0, image->GetWidth(), image->GetHeight());
    AddOwnedWidget(button.get(), target);
    return button;
}

int TGameBaseWidget::GetGameWidth() const
{
    return mApp ? mApp->GetWidth() : kDefaultGameWidth;
}

int TGameBaseWidget::GetGameHeight() const
{
    return mApp ? mApp->GetHeight() : kDefaultGameHeight;
}

void TGameBaseWidget::CreateScreenFader()
{
    if (!mFadeImage)
        return;
    // The fader of an earlier attach goes, and with it its place among the
    // widgets this screen added.
    if (mScreenFader) {
        Widget* old = mScreenFader.get();
        // The raw pointer is used for both removals, so the reset that may destroy the widget
        // comes last.
        ForgetOwnedWidget(old);
        if (WidgetContainer* parent = old->GetParent())
            parent->RemoveWidget(old);
        mScreenFader.reset();
    }
    mScreenFader = boost::make_shared<TWidgetFader>(mFadeImage);
    mScreenFader->SetFade(1.0f);
    // A disabled fader covers the picture but lets the mouse through; FadeIn enables it for the
    // time of the fade.
    mScreenFader->SetDisabled(true);
    mScreenFader->SetSize(GetGameWidth(), GetGameHeight());
    AddOwnedWidget(mScreenFader.get(), mManager);
}

float TGameBaseWidget::FadeIn()
{
    // The usual length is answered even without a fader, so callers that time their next step by
    // it need no special case.
    if (!mScreenFader)
        return kFadeInTime;
    // Read here and written back at the end, so that setting up the command leaves the cover as it
    // was. From 1.0 the command brings it to 0 in 0.4 s.
    const float startFade = mScreenFader->GetFade();
    const boost::shared_ptr<TCommand> command =
        StartFaderControler(mScreenFader, kFadeInRate, kFadeInTime, 0, false);
    // The finish callbacks are bound to this widget, not to the member, so a re-attach that
    // replaces mScreenFader does not make an old fade disable or hide the new fader.
    const boost::shared_ptr<Widget> widget = mScreenFader;
    command->AddFinishCallback(nsFunctionInfo::Bind(&Widget::SetDisabled, widget, true));
    command->AddFinishCallback(nsFunctionInfo::Bind(&Widget::SetVisible, widget, false));
    widget->SetVisible(true);
    widget->SetDisabled(false);
    // The fader holds the clicks while the screen fades in, but for a press
    // over an enabled button: what shows through can be clicked. The fader
    // then takes no more clicks and the press goes on to the button.
    mScreenFader->mClickCallback = [this](Widget* fader) {
        WidgetManager* manager = mManager;
        // Null for screens of other kinds, for which the ready and load checks are skipped.
        const auto* game = dynamic_cast<const TakeUseGamesBase*>(this);
        if (!manager || mInLeave || (game && (!game->IsReady() || game->IsLoadPending())))
            return;
        const int x = manager->mLastMouseX;
        const int y = manager->mLastMouseY;
        // The fader lies on top, so it must be disabled before the search or it would be found
        // itself. It is enabled again when no button lies below; over a button it stays disabled
        // and the fade runs on.
        fader->SetDisabled(true);
        const Widget* under = manager->EnabledWidgetAtPoint(x, y, nullptr, nullptr);
        if (under == this || !dynamic_cast<const ButtonWidget*>(under)) {
            fader->SetDisabled(false);
            return;
        }
        manager->MouseDown(x, y, 1);
    };
    RaiseFader();
    mScreenFader->SetFade(startFade);
    return kFadeInTime;
}

void TGameBaseWidget::HideFader()
{
    if (!mScreenFader)
        return;
    mScreenFader->SetDisabled(true);
    mScreenFader->SetVisible(false);
    mScreenFader->SetFade(0.0f);
}

void TGameBaseWidget::RaiseFader()
{
    if (mScreenFader && mManager)
        mManager->BringToFront(mScreenFader.get());
}

// The command manager's two lists are written in place, without a record of
// their own around them.
void TGameBaseWidget::SaveFields(SaveOArchive& ar) const
{
    ar << mPaused << mInRestart << mInLeave;
    mCommandManager.save(ar, 0);
}

void TGameBaseWidget::LoadFields(SaveIArchive& ar)
{
    // Commands waiting from before the load are dropped first. The reads must keep the order of
    // SaveFields: three flags, then the command manager.
    mCommandManager.Clear();
    ar >> mPaused >> mInRestart >> mInLeave;
    mCommandManager.load(ar, 0);
}

}  // namespace Tesmi
