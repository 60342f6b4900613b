// The description bubble and the message panel of a game screen: showing,
// timing, replacing and hiding them, and the callbacks run when they close.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/FileUtils.h"
#include "core/IZoomManager.h"
#include "core/System.h"
#include "animation/TWidgetFader.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "profile/ProfileManager.h"
#include "shell/TMenuIntereface.h"
#include "scenegraph/Binder.h"

namespace Tesmi {

// Shows two kinds of text, a bubble and a panel, each with its own hint widget, timer, click
// catcher and close callback. A show call first closes what is up and runs its callback, then sets
// the text, adds an unsaved timer bound to the matching hide method, and stores the new callback.
// The hide methods take that callback out of its member before running it, so it may open the next
// text itself. The bubble's anchor is static and so shared by all screens; an anchor override has
// to be set before the description it is meant for.
float GamesBase::sBubbleAnchorZ = 0;
float GamesBase::sBubbleAnchorOverrideX = 0;
float GamesBase::sBubbleAnchorOverrideY = 0;
bool GamesBase::sBubbleAnchorOverridePending = false;
float GamesBase::sBubbleAnchorSavedX = 0;
float GamesBase::sBubbleAnchorSavedY = 0;
bool GamesBase::sBubbleAnchorOverridden = false;
float GamesBase::sDescriptionWrapWidth = 0;
bool GamesBase::sInMessageClosed = false;

namespace {

constexpr int kMessageBoxSeconds = 3600;
constexpr int kMessageBubbleExtra = 15;
constexpr float kMessageWrapWidth = 400;
constexpr float kMessageBoxFade = 0.2f;
constexpr float kZoomOutTime = 0.5f;
constexpr float kPendingHighlightSeconds = 2.0f;
constexpr int kPendingHighlightAlpha = 170;
constexpr int kPendingHighlightRadius = 250;
constexpr float kPendingHighlightFade = 0.2f;
// How often a replaced description or panel is closed again when its
// callbacks keep starting new ones.
constexpr int kMaxReplacedHides = 8;

// Seconds per character, held in single precision as the display times expect.
constexpr float kSecondsPerCharacter = 0.12f;

// Display seconds for the text of the id: its length times 0.12, truncated
// and kept within [low, high].
int SecondsForText(const TesmiAppBase* app, const std::string& textId, int low, int high)
{
    // Without an app the id itself stands in for the text, and its own length is counted.
    const std::wstring text = app ? app->GetText(textId) : std::wstring(textId.begin(), textId.end());
    // The single-precision 0.12 lies slightly below 0.12, so whole results can drop by one: 50
    // characters give 5.9999999, which is cut to 5, not 6.
    const double seconds = static_cast<double>(text.size()) * static_cast<double>(kSecondsPerCharacter);
    return std::clamp(static_cast<int>(seconds), low, high);
}

void SetHudButtonsHidden(TMenuIntereface* hud, bool hidden)
{
    if (hud)
        hud->SetButtonsHidden(hidden);
}

}  // namespace

// Takes the owner's own pointer by reference, so that it is null afterwards and a second call does
// nothing. A command that is no longer tracked is just made inactive, since CancelTimedCommand
// removes only what it still finds in mTimedCommands.
void GamesBase::DropTimer(boost::shared_ptr<TCommand>& timer)
{
    if (!timer)
        return;
    // A queued removal still takes part in the next update: a timer that is
    // due then would close what replaced the text it belonged to.
    timer->SetActive(false);
    CancelTimedCommand(timer);
    timer.reset();
}

// --- Description bubble ---

float GamesBase::ShowDescription(sDescriptionRequest request)
{
    // Asking again for the text that is already up closes it: the call goes round once more with
    // an empty id, which cannot match here a second time. The new request's callback is not stored
    // on that path.
    if (mDescriptionHint->IsShowing() && !request.mTextId.empty() && request.mTextId == mDescriptionHint->GetText())
        return ShowDescriptionEx(std::string(), request.mSeconds, request.mFadeTime);

    // An override lasts for one description, then the saved anchor returns. With saved Y 100 and
    // an override of 400, the first description moves to 400 and the next plain one goes back to
    // 100. When an override is already in force and another is pending, neither branch runs: the
    // anchor stays at 400 and 100 stays saved, so offsets added to the current anchor do not pile
    // up.
    if (sBubbleAnchorOverridden && !sBubbleAnchorOverridePending) {
        sBubbleAnchorX = sBubbleAnchorSavedX;
        sBubbleAnchorY = sBubbleAnchorSavedY;
        sBubbleAnchorOverridden = false;
    } else if (!sBubbleAnchorOverridden && sBubbleAnchorOverridePending) {
        sBubbleAnchorSavedX = sBubbleAnchorX;
        sBubbleAnchorSavedY = sBubbleAnchorY;
        sBubbleAnchorX = sBubbleAnchorOverrideX;
        sBubbleAnchorY = sBubbleAnchorOverrideY;
        sBubbleAnchorOverridden = true;
    }
    // Used up by this call whether or not it was applied.
    sBubbleAnchorOverridePending = false;

    // Zero seconds means a time worked out from the text, between 3 and 600; -1 means a whole day;
    // other values are taken as given.
    int seconds = request.mSeconds == 0 ? SecondsForText(mApp, request.mTextId, 3, 600) : request.mSeconds;
    if (seconds == -1)
        seconds = kOneDay;

    // The hidden description's callback may start another one; that one is
    // replaced too, so that its callback runs and its timer goes with it.
    HideDescription();
    for (int pass = 0; pass < kMaxReplacedHides && (mDescriptionTimer || mOnDescriptionHidden); ++pass)
        HideDescription();

    // An empty id is a request to close only: no timer is set, the request's callback is not
    // stored and the time returned is 0.
    if (request.mTextId.empty()) {
        mDescriptionHint->Hide();
        return 0;
    }
    // While a trophy pop-up is up the text is not drawn, but a one second timer still runs, so the
    // request's callback is reached and whatever waits for it goes on.
    const bool suppressed = mHud && mHud->IsTrophyPopupShown();
    if (suppressed) {
        seconds = 1;
    } else {
        // The default for each new description. The tutorial methods set it to false after this
        // call, since doing so before would be overwritten here.
        mDescriptionClickClose = true;
        mDescriptionHint->SetIcon(request.mIconId);
        mDescriptionHint->SetWrapWidth(sDescriptionWrapWidth);
        mDescriptionHint->SetText(request.mTextId);
        mDescriptionHint->Show(static_cast<float>(seconds));
        mDescriptionHint->SetFadeTime(request.mFadeTime);
    }
    mDescriptionTimer = AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::HideDescription, this), 0, static_cast<float>(seconds));
    // A Continue shows no description: the timer is not saved.
    mDescriptionTimer->SetSaveable(false);
    LayoutDescription();
    // For a suppressed text the catcher stays as HideDescription left it, switched off, so that
    // clicks are not taken for a text nobody sees.
    if (!suppressed && mDescriptionCatcher) {
        mDescriptionCatcher->ResizeWithHitRect(
            static_cast<int>(mDescriptionRect.x), static_cast<int>(mDescriptionRect.y),
            static_cast<int>(mDescriptionRect.width), static_cast<int>(mDescriptionRect.height));
        mDescriptionCatcher->SetHitWhenHidden(true);
        mDescriptionCatcher->SetClickCallback([this] { HideDescription(); });
    }
    CreateClickCatchers(false);
    // Stored only now: the HideDescription calls above would have run and cleared it.
    mOnDescriptionHidden = std::move(request.mOnHidden);
    return static_cast<float>(seconds);
}

// Passes 0 seconds, which leaves the time to the length of the text.
float GamesBase::ShowDescriptionText(const std::string& textId, float fadeTime)
{
    return ShowDescriptionTimedWithCallback(textId, 0, fadeTime, Callback());
}

float GamesBase::ShowDescriptionEx(const std::string& textId, int seconds, float fadeTime)
{
    return ShowDescriptionTimedWithCallback(textId, seconds, fadeTime, Callback());
}

float GamesBase::ShowDescriptionWithCallback(const std::string& textId, float fadeTime, const Callback& onHidden)
{
    return ShowDescriptionTimedWithCallback(textId, 0, fadeTime, onHidden);
}

// The shorter forms above all end here. The icon of the request is not set and keeps its default.
float GamesBase::ShowDescriptionTimedWithCallback(const std::string& textId, int seconds, float fadeTime,
                                                  const Callback& onHidden)
{
    sDescriptionRequest request;
    request.mTextId = textId;
    request.mSeconds = seconds;
    request.mFadeTime = fadeTime;
    request.mOnHidden = onHidden;
    return ShowDescription(std::move(request));
}

// Serves as timer callback, click handler and first step of a replacement alike, so it has to cope
// with nothing being shown: the catchers may be missing, the timer null and the callback empty.
// Only mDescriptionHint must exist.
void GamesBase::HideDescription()
{
    if (mDescriptionScreenCatcher)
        mDescriptionScreenCatcher->SetHitWhenHidden(false);
    if (mTutorialCatcher) {
        mTutorialCatcher->SetHitWhenHidden(false);
        mTutorialCatcher->SetClickCallback(nullptr);
    }
    if (mDescriptionHint->IsShowing())
        mDescriptionHint->FinishShow(true);
    if (mDescriptionCatcher) {
        mDescriptionCatcher->SetHitWhenHidden(false);
        mDescriptionCatcher->SetClickCallback(nullptr);
    }
    DropTimer(mDescriptionTimer);
    // Moved out before it runs, because it may show another description whose callback then lives
    // in the member. The clear() makes the member empty whatever the move left in it.
    const Callback onHidden = std::move(mOnDescriptionHidden);
    mOnDescriptionHidden.clear();
    if (onHidden)
        onHidden();
    EndHint();
}

bool GamesBase::IsDescriptionShown() const
{
    return mDescriptionHint && mDescriptionHint->IsShowing();
}

// The right and bottom edges are outside: x 10 with width 20 takes 10 up to but not including 30.
// Rectangles that touch never both claim a point, and one without width or height takes none.
bool GamesBase::IsInDescriptionRect(const DescriptionRect& rect, float x, float y)
{
    return rect.x <= x && x < rect.x + rect.width && rect.y <= y && y < rect.y + rect.height;
}

// Works at once, but leaves a saved anchor alone: if an override is in force, the next description
// without one puts the saved X and Y back over these.
void GamesBase::SetHintBubbleAnchor(float x, float y, float z)
{
    sBubbleAnchorX = x;
    sBubbleAnchorY = y;
    sBubbleAnchorZ = z;
}

// Only notes the values. The next ShowDescription saves the current anchor and applies them, so
// this call has to come first.
void GamesBase::SetHintBubbleAnchorOverride(float x, float y)
{
    sBubbleAnchorOverrideX = x;
    sBubbleAnchorOverrideY = y;
    sBubbleAnchorOverridePending = true;
}

// Moves the anchor at once, for a bubble that is already up. ShowDescription puts the saved one
// back for the next description that has no override.
void GamesBase::SaveAndSetHintBubbleAnchor(float x, float y)
{
    // Only the first move saves the anchor. A second one would otherwise save the moved position,
    // and the real one would be lost.
    if (!sBubbleAnchorOverridden) {
        sBubbleAnchorSavedX = sBubbleAnchorX;
        sBubbleAnchorSavedY = sBubbleAnchorY;
        sBubbleAnchorOverridden = true;
        sBubbleAnchorOverridePending = false;
    }
    sBubbleAnchorX = x;
    sBubbleAnchorY = y;
}

// --- Message panel ---

float GamesBase::ShowMessagePanel(const std::string& textId, int seconds, float fadeTime, const Callback& onClosed)
{
    mMessagePortrait = true;
    // Placed at its first drawing, once the screen's objects stand.
    mMessagePortraitX = -1;
    mMessageDim = true;
    mMessageX = mMessageDefaultX;
    mMessageY = mMessageDefaultY;
    if (textId.empty()) {
        // Not saved: its member has no registered name, and a Continue sets
        // the screen's panels up again.
        mCommandManager.AddCommand(nsFunctionInfo::Bind(&GamesBase::ShowMessageDelayed, this, false, 0), 0, 0)
            ->SetSaveable(false);
        return 0;
    }
    // A panel that is replaced has closed: its timer must not close the new
    // one, and its callback runs once, before the new one is set up.
    for (int pass = 0; pass < kMaxReplacedHides && (mMessageTimer || mOnMessageClosed); ++pass) {
        // Done by hand instead of through HideMessage, so OnMessageClosed does not run for a panel
        // replaced in this loop.
        DropTimer(mMessageTimer);
        const Callback previous = std::move(mOnMessageClosed);
        mOnMessageClosed.clear();
        if (previous)
            previous();
    }
    if (mMessageCatcher) {
        mMessageCatcher->SetHitWhenHidden(true);
        mMessageCatcher->SetClickCallback([this] { HideMessage(); });
    }
    mMessageHint->SetWrapWidth(kMessageWrapWidth);
    mMessageHint->SetText(textId);
    if (!mPaused) {
        ShowMessageDelayed(true, seconds);
    } else {
        // The screen's commands stand still while it is paused, so the panel
        // and its timer start when it runs again (not saved, as above).
        mCommandManager.AddCommand(nsFunctionInfo::Bind(&GamesBase::ShowMessageDelayed, this, true, seconds), 0, 0)
            ->SetSaveable(false);
    }
    mMessageHint->SetFadeTime(fadeTime);
    // Stored after the loop above, which would have taken it for the old panel's callback and run
    // it. The highlight flag is cleared for the same reason: it belonged to the panel that was
    // replaced.
    mOnMessageClosed = onClosed;
    mPendingHighlight = false;
    CreateClickCatchers(false);
    SetHudButtonsHidden(mHud.get(), true);
    return static_cast<float>(seconds);
}

void GamesBase::ShowMessageDelayed(bool show, int seconds)
{
    if (!show) {
        mMessageHint->Hide();
        return;
    }
    // The hint gets 15 seconds more than the timer, so that HideMessage ends the panel and not the
    // hint's own time. A 5 second message is shown for 20 and hidden by the timer at 5.
    mMessageHint->Show(static_cast<float>(seconds + kMessageBubbleExtra));
    // Several panels asked for during a pause queue several of these commands; the later one must
    // not leave the earlier one's timer running.
    DropTimer(mMessageTimer);
    mMessageTimer = AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::HideMessage, this), 0, static_cast<float>(seconds));
    // A Continue ends with the message hidden: the timer is not saved.
    mMessageTimer->SetSaveable(false);
}

// The time follows the text's length, from 1 second up to a day: 50 characters stay for 5 seconds.
float GamesBase::ShowMessage(const std::string& textId, float fadeTime)
{
    return ShowMessagePanel(textId, SecondsForText(mApp, textId, 1, kOneDay), fadeTime, Callback());
}

// Takes game coordinates and only notes them; HideMessage shows the highlight there once the
// message closes. They are set after ShowMessage because that clears the flag.
float GamesBase::ShowMessageAt(float x, float y, const std::string& textId, float fadeTime)
{
    const float seconds = ShowMessage(textId, fadeTime);
    mPendingHighlight = true;
    mPendingHighlightX = x;
    mPendingHighlightY = y;
    return seconds;
}

float GamesBase::ShowMessageWithCallback(const std::string& textId, const Callback& onClosed, float fadeTime)
{
    const float seconds = ShowMessage(textId, fadeTime);
    // Safe to overwrite: ShowMessage has run the previous panel's callback and stored an empty
    // one.
    mOnMessageClosed = onClosed;
    return seconds;
}

void GamesBase::ShowMessageBox(const std::string& textId, const Callback& onClosed, bool hidesOnClick,
                               bool takesClicks)
{
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoom(0, kZoomOutTime);
    // Closes the current panel the full way, OnMessageClosed included, before ShowMessagePanel
    // sets up the new one.
    HideMessage();
    ShowMessagePanel(textId, kMessageBoxSeconds, kMessageBoxFade, onClosed);
    SetHudButtonsHidden(mHud.get(), true);
    mMessagePortrait = false;
    mMessageDim = false;
    // Three cases. With takesClicks and hidesOnClick a click closes the box. With takesClicks
    // alone the box is modal, and its text stays until CloseMessage. Without takesClicks the
    // catcher is switched off, so clicks do not reach the box.
    mMessageModal = false;
    if (takesClicks)
        mMessageModal = !hidesOnClick;
    else if (mMessageCatcher)
        mMessageCatcher->SetHitWhenHidden(false);
}

// Builds one message from a sentence per file, parted by spaces. A file whose id neither the app
// nor the table below knows adds nothing, not even a space.
std::wstring GamesBase::DescribeKeptAsideFiles(const std::vector<KeptAsideFile>& files)
{
    struct DefaultText {
        const char* id;
        const wchar_t* text;
    };
    static const DefaultText kDefaults[] = {
        {kDamagedSavedGameText,
         L"Your saved game was damaged and could not be read, so this place starts afresh. The damaged file is "
         L"kept aside as %s."},
        {kDamagedProfileText,
         L"A player profile was damaged and could not be read. The damaged file is kept aside as %s."},
        {kDamagedSettingsText,
         L"The settings file was damaged and could not be read, so the settings are back at their defaults. The "
         L"damaged file is kept aside as %s."},
    };
    std::wstring message;
    for (const KeptAsideFile& file : files) {
        std::wstring text;
        if (!gApp || !gApp->LookupText(file.textId, text)) {
            for (const DefaultText& entry : kDefaults)
                if (file.textId == entry.id)
                    text = entry.text;
        }
        // Only the file name is told, with either kind of slash as separator: "saves/slot1.bad"
        // becomes "slot1.bad".
        const std::size_t slash = file.keptPath.find_last_of("/\\");
        const std::string name = slash == std::string::npos ? file.keptPath : file.keptPath.substr(slash + 1);
        // The first %s is replaced as plain text and not through a format call, so other percent
        // signs in a translated text do no harm.
        const std::size_t at = text.find(L"%s");
        if (at != std::wstring::npos)
            text.replace(at, 2, std::wstring(name.begin(), name.end()));
        if (!message.empty() && !text.empty())
            message += L' ';
        message += text;
    }
    return message;
}

// Returns false while another message or the screen fader is in the way. The list is taken only
// when it can be shown, so a later call can still tell of it.
bool GamesBase::TellOfKeptAsideFiles()
{
    if (IsMessageShown() || (mScreenFader && mScreenFader->mVisible) || !HasKeptAsideFiles())
        return false;
    TellInMessageBox(kKeptAsideMessageText, DescribeKeptAsideFiles(TakeKeptAsideFiles()));
    return true;
}

void GamesBase::TellInMessageBox(const std::string& textId, const std::wstring& text)
{
    // The panel works with text ids, so the finished text is stored under one before the box asks
    // for it.
    if (gApp)
        gApp->SetText(textId, text);
    // A screen with no catchers yet (the main menu) gets the one a click
    // closes the message with.
    if (!mMessageCatcher)
        CreateClickCatchers(false);
    // ShowMessagePanel hooks up the catcher before its own CreateClickCatchers call, which is why
    // it has to exist by now.
    ShowMessageBox(textId, Callback(), true, true);
}

void GamesBase::HideMessage()
{
    // The timer and the callback are taken first: OnMessageClosed may close
    // the panel again or open the next one, which brings its own.
    boost::shared_ptr<TCommand> timer = std::move(mMessageTimer);
    mMessageTimer.reset();
    const Callback onClosed = std::move(mOnMessageClosed);
    mOnMessageClosed.clear();

    if (mMessageCatcher)
        mMessageCatcher->SetHitWhenHidden(false);
    // A modal panel stays drawn and skips OnMessageClosed, yet its timer, callback and catcher are
    // let go all the same. CloseMessage clears the flag first to take it down.
    if (mMessageHint->IsShowing() && !mMessageModal) {
        mMessageHint->FinishShow(true);
        // OnMessageClosed may come back into HideMessage while the hint still counts as showing.
        // The flag stops it from being called again from within itself.
        if (!sInMessageClosed) {
            sInMessageClosed = true;
            OnMessageClosed();
            sInMessageClosed = false;
        }
    }
    DropTimer(timer);
    SetHudButtonsHidden(mHud.get(), false);
    if (onClosed)
        onClosed();
    // Looked at after the callback: if that opened a new panel, ShowMessagePanel has cleared the
    // flag and no highlight covers the new text.
    if (mPendingHighlight) {
        mPendingHighlight = false;
        // The highlight takes game coordinates, the HUD's particles window ones. Without a zoom
        // manager the two are treated as equal.
        TesmiVector2 window(mPendingHighlightX, mPendingHighlightY);
        if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
            window = zoom->GameToWindow(window);
        ShowHighlightAt(mPendingHighlightX, mPendingHighlightY, kPendingHighlightSeconds, kPendingHighlightAlpha,
                        kPendingHighlightRadius, kPendingHighlightFade);
        SetHintCatcherActive(true);
        if (mHud)
            mHud->ShowHoleParticles(window.x, window.y, true);
    }
}

// Closes modal panels too. The buttons are shown once more at the end because a highlight or panel
// started within HideMessage can have hidden them.
void GamesBase::CloseMessage()
{
    mMessageModal = false;
    HideMessage();
    SetHudButtonsHidden(mHud.get(), false);
}

bool GamesBase::IsMessageShown() const
{
    return mMessageHint && mMessageHint->IsShowing();
}

// mMessageX is the centre of the text: with X 512 and a text 400 wide the left edge is 312. The
// hint must exist; the callers here check it.
GamesBase::DescriptionRect GamesBase::MessagePanelBox() const
{
    // Where DrawOverlays draws it.
    const Hint::Box drawn = mMessageHint->BoxAt(static_cast<float>(mMessageX) - mMessageHint->mTextWidth * 0.5f,
                                                static_cast<float>(mMessageY));
    return {drawn.x, drawn.y, drawn.width, drawn.height};
}

// The X anchor is an offset from the middle of the screen, while the sign of the Y anchor is
// ignored. With game width 1024, text width 300 and anchor (0, -100) the text starts at 512 - 150
// = 362; a text height of 60 and line height of 20 put Y at 100 + 40 = 140.
GamesBase::DescriptionRect GamesBase::DescriptionBox() const
{
    const int boxHeight = static_cast<int>(mDescriptionHint->mTextHeight + mDescriptionHint->mLineHeight);
    const Hint::Box drawn = mDescriptionHint->BoxAt(
        static_cast<float>(GetGameWidth() / 2) - mDescriptionHint->mTextWidth * 0.5f + sBubbleAnchorX,
        std::fabs(sBubbleAnchorY) + static_cast<float>(boxHeight / 2));
    return {drawn.x, drawn.y, drawn.width, drawn.height};
}

// The panel wins when both texts are up. The box is left untouched when the result is false.
bool GamesBase::ShownTextBox(DescriptionRect& box) const
{
    // A text fading out has closed.
    if (mMessageHint && mMessageHint->IsUp())
        box = MessagePanelBox();
    else if (mDescriptionHint && mDescriptionHint->IsUp())
        box = DescriptionBox();
    else
        return false;
    return true;
}

// Unlike ShownTextBox this tests both texts, so a point on the bubble counts even while the panel
// is up.
bool GamesBase::OnShownTextBox(float x, float y) const
{
    if (mMessageHint && mMessageHint->IsUp() && IsInDescriptionRect(MessagePanelBox(), x, y))
        return true;
    // The bubble as drawn, and the band its own catcher takes clicks in.
    return mDescriptionHint && mDescriptionHint->IsUp() &&
           (IsInDescriptionRect(DescriptionBox(), x, y) || IsInDescriptionRect(mDescriptionRect, x, y));
}

}  // namespace Tesmi
