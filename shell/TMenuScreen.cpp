/*
 * Runs the main menu: it loads a scene, pins widget buttons to the scene's clips and turns clicks
 * into new screens. Attaching leads to StartScreen and from there to Setup, at once the first time
 * and behind a transition on later attaches. A new screen goes through PushLocation, which blocks
 * input, waits out the transition and then hands the screen to the application. The current
 * profile steers Play: its msCurLocation is looked up in a table of class names, and a name that
 * yields no screen falls back to TLocationA.
 */
#include "shell/TMenuScreen.h"

#include <boost/make_shared.hpp>

#include <algorithm>

#include "animation/TFaderInf.h"
#include "animation/TWaver.h"
#include "chapters/LocationA/TLocationA.h"
#include "chapters/LocationB/TLocationB.h"
#include "chapters/LocationD/TLocationD.h"
#include "chapters/LocationE/TLocationE.h"
#include "chapters/LocationF/TLocationF.h"
#include "chapters/LocationG/TLocationG.h"
#include "chapters/LocationH/TLocationH.h"
#include "chapters/LocationI/TLocationI.h"
#include "chapters/LocationJ/TLocationJ.h"
#include "chapters/LocationK/TLocationK.h"
#include "chapters/LocationL/TLocationL.h"
#include "chapters/MemoBoard/TMemoBoard.h"
#include "core/System.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "resources/MusicInterface.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "graphics/widgets/Hint.h"
#include "scenegraph/TImageRenderable.h"
#include "scenegraph/TWidgetUpdatable.h"
#include "shell/ChooseProfileWidget.h"
#include "shell/Cutscene.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/SettingsDialog.h"
#include "shell/TTrophyRoom.h"

namespace Tesmi {

namespace {

const char* const kButtonFont = "FONT_DEFAULT";

// The location classes a profile may continue in, in the order they are
// compared. Those not built yet make nothing; the demo room continues under
// its own name.
using LocationMaker = std::shared_ptr<GamesBase> (*)(GameApp&);

// A null result makes CreateLocationByName return false, so Play then starts TLocationA instead of
// continuing in the demo room.
std::shared_ptr<GamesBase> MakeDemoRoom(GameApp& app) {
    if (!app.PrepareDemoRoom()) return nullptr;
    return std::make_shared<DemoRoomScreen>(&app);
}

// A location made with the application constructor.
template <class Location>
std::shared_ptr<GamesBase> MakeLocation(GameApp& app) {
    return std::make_shared<Location>(&app);
}

struct LocationRow {
    const char* className;
    LocationMaker make;
};

// The names are matched against the text kept in a profile's msCurLocation. Renaming an entry
// would make a profile that holds the old name count as a new game.
const LocationRow kLocations[] = {
    {"TLocationA", MakeLocation<TLocationA>}, {"TLocationB", MakeLocation<TLocationB>},
    {"TMemoBoard", MakeLocation<TMemoBoard>}, {"TLocationD", MakeLocation<TLocationD>},
    {"TLocationE", MakeLocation<TLocationE>}, {"TLocationF", MakeLocation<TLocationF>},
    {"TLocationG", MakeLocation<TLocationG>}, {"TLocationH", MakeLocation<TLocationH>},
    {"TLocationI", MakeLocation<TLocationI>}, {"TLocationJ", MakeLocation<TLocationJ>},
    {"TLocationK", MakeLocation<TLocationK>}, {"TLocationL", MakeLocation<TLocationL>},
    {"DemoRoomScreen", MakeDemoRoom},
};

// The panels that slide in at every set-up: offset, velocity back and seconds.
struct SlideRow {
    const char* clip;
    float offsetX, offsetY;
    float velocityX, velocityY;
    float seconds;
};

// In each row the offset and velocity times seconds must cancel out, or the panel would come to
// rest beside its place. For the menu panel, 350 - 700 * 0.5 = 0; for the bar, 900 - 900 * 1 = 0.
const SlideRow kSlides[] = {
    {"_root.Menu", 350, 0, -700, 0, 0.5f},   {"_root.Bar", 900, 0, -900, 0, 1.0f},
    {"_root.Frame2", 0, -30, 0, 30, 1.0f},   {"_root.Frame1", -30, 0, 30, 0, 1.0f},
    {"_root.Frame3", 30, 0, -30, 0, 1.0f},
};

// The menu panel's sway after it slid in.
constexpr float kSwayAmplitude = -30, kSwaySpeed = 10, kSwayDamping = 0.025f;

}  // namespace

// The location the next Play continues at, from the command line.
static std::string& SeededLocation() {
    // A function-local static, returned by reference so that callers can both set and clear it. It
    // belongs to no menu object and can be filled before one exists.
    static std::string location;
    return location;
}

std::shared_ptr<GamesBase> MakeLocationByName(GameApp& app, const std::string& className) {
    for (const LocationRow& row : kLocations)
        if (className == row.className) return row.make ? row.make(app) : nullptr;
    return nullptr;
}

// Consults the table without building anything, so the badge can ask it cheaply.
bool HasLocationMaker(const std::string& className) {
    for (const LocationRow& row : kLocations)
        if (className == row.className) return row.make != nullptr;
    return false;
}

// True means the push has been handed to PushLocation, which waits for the transition, so the new
// screen is not up yet on return. False means nothing was started: the application is not a
// GameApp, the name is not in the table, or its maker gave nothing.
bool CreateLocationByName(TMenuScreen& menu, const std::string& className) {
    auto* app = dynamic_cast<GameApp*>(menu.GetApp());
    const std::shared_ptr<GamesBase> location = app ? MakeLocationByName(*app, className) : nullptr;
    if (!location) return false;
    menu.PushLocation(location);
    return true;
}

TMenuScreen::TMenuScreen(GameApp* app) : GamesBase(app), mGameApp(app) {
    ResourceManager* resources = app ? app->GetResourceManager() : nullptr;
    if (resources) {
        SetButtonFont(resources->FindFont(kButtonFont));
        mNameFont = resources->FindFont(kNameFont);
    }
    // The main menu has no HUD.
    mHud.reset();
}

TMenuScreen::~TMenuScreen() {
    // The cast gives null when there is no configuration or it is of another class; then nothing
    // is stored.
    if (auto* profiles = dynamic_cast<ProfileManager*>(System::GetConfiguration().get()))
        profiles->StoreCurrentProfilePath();
}

void TMenuScreen::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    RaiseFader();
    // Must be read before StartScreen sets mSetUp. On the first attach the menu appears without a
    // fade; on a later one the raised fader stays for the transition.
    if (!mSetUp) HideFader();
    StartScreen();
}

// The old value of mSetUp is taken first because it chooses between immediate and delayed set-up.
// On a later start mSetUp is true while the delayed Setup is still waiting, so it says that the
// menu has been started once, not that its widgets are fresh.
void TMenuScreen::StartScreen() {
    const bool again = mSetUp;
    const float transition = again ? BeginTransition() : 0.0f;
    mReset();
    if (again)
        CallLater(
            [this] {
                Setup();
                FadeIn();
            },
            transition);
    else
        Setup();
    mSetUp = true;
}

void TMenuScreen::Setup() {
    mCreateFrame = false;
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    mMenuScene = CreateScene();
    mMenuScene->SetOwner(this);
    mMenuScene->Load(kSceneFile);
    // Points at the object mMenuScene holds, so the two have to change together.
    mScene = mMenuScene.get();
    // Play's "new" picture waits for the profile: a game in progress, known
    // only once the last profile is read, never shows it for a moment.
    if (GetCurrentProfile())
        ShowNewGameBadge();
    else
        mEnableImageA(kNewGameClip, false);

    mPlayButton = MakeMenuButton(kPlayClip, &TMenuScreen::OnPlayClicked);
    mOptionsButton = MakeMenuButton(kOptionsClip, &TMenuScreen::OnEscape);
    mQuitButton = MakeMenuButton(kQuitClip, &TMenuScreen::OnCloseRequest);
    mTrophiesButton = MakeMenuButton(kTrophiesClip, &TMenuScreen::OpenTrophyRoom);
    mCreditsButton = MakeMenuButton(kCreditsClip, &TMenuScreen::ShowCredits);

    // Made after the buttons, so it lies in front of them when it takes clicks.
    mInputBlocker = MakeBlocker();
    mInputBlocker->SetMouseDownCallback([this] { TakeFocus(); });

    MakeCreateFrame();

    // Created before the Yes and No buttons so that it lies behind them; ShowYesNo raises the
    // three in the same order.
    mQuestionBlocker = MakeBlocker();
    mYesButton = CreateImageButton("IMAGE_MM_OK_SIGN", "IMAGE_MM_OK_SIGN_H", "IMAGE_MM_OK_SIGN_O", 0);
    mYesButton->SetClickCallback([this] { OnYesClicked(); });
    mNoButton = CreateImageButton("IMAGE_MM_FAIL_SIGN", "IMAGE_MM_FAIL_SIGN_H", "IMAGE_MM_FAIL_SIGN_O", 0);
    mNoButton->SetClickCallback([this] { OnNoClicked(); });
    for (const auto& [button, clip] : {std::make_pair(mYesButton, kYesClip), std::make_pair(mNoButton, kNoClip)}) {
        button->SetVisible(false);
        button->SetHitWhenHidden(false);
        AnchorToClip(button, clip, true);
        // The whole rectangle takes clicks.
        button->BuildHitMap(nullptr);
    }

    mChangeProfileButton =
        CreateImageButton("IMAGE_MM_CHANGE_PRF", "IMAGE_MM_CHANGE_PRF_OVER", "IMAGE_MM_CHANGE_PRF_ON", 0);
    mChangeProfileButton->SetClickCallback([this] { OnChangeProfileClicked(); });
    AnchorToClip(mChangeProfileButton, kChangeProfileClip, true);
    mChangeProfileButton->SetVisible(false);
    mChangeProfileButton->SetHitWhenHidden(false);
    mChangeProfileButton->SetMouseEnterCallback([this] { PlayOver(); });

    StartSlideIn();

    mChooser = std::make_shared<ChooseProfileWidget>();
    mChooser->SetOnNew([this] { ShowCreateProfileFrame(true); });
    mChooser->SetOnProfileChosen([this] { UpdatePlayerNameFrame(); });
    mChooser->SetOnClosed([this] { UpdatePlayerNameFrame(); });
    mChooser->SetShown(false, false);
    AddOwnedWidget(mChooser.get(), mManager);

    mOptions = std::make_shared<SettingsDialog>();
    AddOwnedWidget(mOptions.get(), mManager);
    mOptions->SetVisible(false);

    // Until a profile is current, OnPlayClicked and OpenTrophyRoom return without doing anything.
    CallLater([this] { RestoreLastProfile(); }, kRestoreProfileDelay);
}

// Makes the button the content of a scene clip. The scene takes boost pointers while the menu
// holds std ones; the empty deleter captures the std pointer, which joins the two counts without
// deleting the button twice. If the scene has no such clip, the button is left unanchored.
void TMenuScreen::AnchorToClip(const std::shared_ptr<ButtonEx>& button, const char* clipPath, bool draws) {
    const boost::shared_ptr<Clip> clip = mMenuScene->FindClip(clipPath);
    if (!clip) return;
    // The clip's node keeps the button alive through a handle that holds the menu's own pointer to it.
    const boost::shared_ptr<Widget> widget(button.get(), [button](Widget*) {});
    const auto controller = boost::make_shared<TWidgetControler>(widget);
    controller->mDrawsWidget = draws;
    clip->SetContent(controller);
}

std::shared_ptr<ButtonEx> TMenuScreen::MakeMenuButton(const char* clipPath, void (TMenuScreen::*onClick)()) {
    const std::shared_ptr<ButtonEx> button = CreateImageButton(kButtonImage, kButtonOverImage, kButtonDownImage, 0);
    button->SetClickCallback([this, onClick] { (this->*onClick)(); });
    AnchorToClip(button, clipPath, true);
    // Visibility and taking clicks are separate switches. The button is hidden as a widget but
    // stays clickable, unlike Yes and No, which start with both off.
    button->SetVisible(false);
    button->SetHitWhenHidden(true);
    button->SetMouseEnterCallback([this] { PlayOver(); });
    return button;
}

// Makes a button without pictures over the whole game area, inert at first. Switching on its hits
// while hidden makes it swallow clicks without showing anything; its place in the widget order
// decides which controls it covers.
std::shared_ptr<ButtonEx> TMenuScreen::MakeBlocker() {
    const std::shared_ptr<ButtonEx> blocker = CreateImageButton(nullptr, nullptr, nullptr, 0);
    blocker->ResizeWithHitRect(0, 0, GetGameWidth(), GetGameHeight());
    blocker->SetVisible(false);
    blocker->SetHitWhenHidden(false);
    return blocker;
}

// Each panel is moved off by its offset and comes back; the menu panel then
// sways, and the glows start when the sway has died out.
void TMenuScreen::StartSlideIn() {
    for (const SlideRow& row : kSlides) {
        const boost::shared_ptr<Clip> clip = mMenuScene->FindClip(row.clip);
        if (!clip) continue;
        clip->TranslateV(TesmiVector2(row.offsetX, row.offsetY));
        const boost::shared_ptr<TCommand> move =
            MoveTransform(clip, row.velocityX, row.velocityY, row.seconds, 0, false);
        // Going through std::string compares the text rather than the addresses. Only the menu
        // panel gets past this line to receive a sway.
        if (!move || row.clip != std::string(kMenuClip)) continue;
        const auto waver = boost::make_shared<TWaver>();
        waver->mAmplitudeX = kSwayAmplitude;
        waver->mSpeedX = kSwaySpeed;
        waver->SetXDamping(kSwayDamping);
        waver->SetOnStopped([this] { UpdateButtonGlows(0); });
        // Held weakly because the scene may have been rebuilt by the time the slide ends; the
        // callback then finds no clip and does nothing.
        const boost::weak_ptr<Clip> weakClip = clip;
        // The sway is restarted and attached when the slide finishes, so it does not disturb the
        // panel while it is still moving in. The glows in turn hang on the end of the sway.
        move->AddFinishCallback([waver] { waver->Reset(); });
        move->AddFinishCallback([weakClip, waver] {
            if (const boost::shared_ptr<Clip> menu = weakClip.lock()) menu->SetTransModifier(waver);
        });
    }
}

void TMenuScreen::UpdateButtonGlows(int /*ignored*/) {
    if (const boost::shared_ptr<TFaderInf> glow = mStartFaderA(kMenuGlowFader, 0, false)) {
        // The first pulse starts from full transparency.
        const float minimum = glow->GetMinFade();
        glow->SetMinFade(0);
        glow->Start();
        const boost::weak_ptr<TFaderInf> weakGlow = glow;
        // Puts the fader's own minimum back once the first fade-in is over. With a minimum of 0.3,
        // say, the first pulse rises from 0 and later ones work from 0.3 again. The weak handle
        // covers a fader that is gone by then.
        CallLater(
            [weakGlow, minimum] {
                if (const boost::shared_ptr<TFaderInf> fader = weakGlow.lock()) fader->SetMinFade(minimum);
            },
            glow->GetFadeInTime());
    }
    // Clip numbers start at 1, so the first name is "_root.Menu.button1_glow".
    for (int i = 1; i <= kGlowCount; ++i) mStartFaderA("_root.Menu.button" + std::to_string(i) + "_glow", 0, false);
    mFireParticle(kMenuParticle);
}

void TMenuScreen::Update() {
    // A damaged settings or profile file read at start-up or on a change of profile.
    if (mSetUp) TellOfKeptAsideFiles();
    if (!mNameField || !mNameField->mVisible || !mOkButton) return;
    // Text made up of spaces, tabs and line breaks counts as empty: two spaces hide the button,
    // while a space followed by a letter shows it.
    const std::wstring text = mNameField->GetText();
    // A listed name is offered too: it chooses that player.
    mOkButton->SetVisible(text.find_first_not_of(L" \t\n") != std::wstring::npos);
}

void TMenuScreen::Draw(Graphics& g) {
    // Done before any drawing so that the new mMessageY already holds for this frame.
    if (IsMessageShown() && IsCreateFrameShown()) PlaceMessageBelowCreateFrame();
    if (mMenuScene) mMenuScene->Draw(&g);
    DrawParticles(&g);
    DrawOverlays(&g);
}

void TMenuScreen::PlaceMessageBelowCreateFrame() {
    // A message told while the name frame is open (a damaged profile, a name
    // that cannot be saved) would otherwise lie over the frame's prompt.
    const boost::shared_ptr<Clip> panel =
        mMenuScene ? mMenuScene->FindClip(std::string(kCreateFrameClip) + ".Panel") : boost::shared_ptr<Clip>();
    const auto picture =
        panel ? boost::dynamic_pointer_cast<const TImageRenderable>(panel->GetContentConst()) : nullptr;
    // Without a panel picture or a message hint there is nothing to measure, and mMessageY keeps
    // its value.
    if (!picture || !picture->GetImage() || !GetMessageHint()) return;
    // The panel's translation is taken as the centre of its picture, so half the height leads to
    // the lower edge. A centre at 300 and a picture 200 high give 400.
    const float bottom = panel->GetTranslationAbsolute().y + static_cast<float>(picture->GetImage()->GetHeight()) * 0.5f;
    const Hint& hint = *GetMessageHint();
    const float halfHeight = (hint.mTextHeight + hint.mLineHeight) * 0.5f;
    constexpr float kGap = 8;
    // Places the message under the panel but keeps its lower edge on the screen. With bottom 400
    // and halfHeight 30 the centre is 438; if the game were 450 high, the limit of 420 would win.
    const float centre = std::min(bottom + kGap + halfHeight, static_cast<float>(GetGameHeight()) - halfHeight);
    mMessageY = static_cast<int>(centre);
}

void TMenuScreen::PlayClick() { PlaySoundByName(kClickSound, 0, 1.0, false, 0.0f, false); }

void TMenuScreen::PlayOver() { PlaySoundByName(kOverSound, 0, 1.0, false, 0.0f, false); }

void TMenuScreen::TakeFocus() {
    if (mManager) mManager->SetFocus(this);
}

void TMenuScreen::EnablePlayButton() {
    ShowNewGameBadge();
    if (mPlayButton) mPlayButton->SetHitWhenHidden(true);
}

// Play's "new" picture shows only while Play would start a new game, not
// while the player has a game to continue.
void TMenuScreen::ShowNewGameBadge() {
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    mEnableImageA(kNewGameClip, !profile || !HasLocationMaker(profile->msCurLocation));
}

// Bringing it to the front is needed because Setup adds other widgets after it, such as the
// question buttons, the chooser and the options, which would otherwise lie above it.
void TMenuScreen::RaiseInputBlocker() {
    if (!mInputBlocker) return;
    mInputBlocker->SetHitWhenHidden(true);
    if (mManager) mManager->BringToFront(mInputBlocker.get());
}

// Starts the transition and queues an empty command lasting as long as BeginTransition reports;
// the callback hangs on that command's finish. If CallLater returns no command, the callback is
// not run.
void TMenuScreen::AfterTransition(std::function<void()> callback) {
    if (const boost::shared_ptr<TCommand> wait = CallLater(TCommand::Callback(), BeginTransition()))
        wait->AddFinishCallback(std::move(callback));
}

void TMenuScreen::SeedLocation(const std::string& className) { SeededLocation() = className; }

void TMenuScreen::OnPlayClicked() {
    if (!GetCurrentProfile()) return;
    PlayClick();
    // A seeded location is used once: it overwrites the profile's location and is then cleared, so
    // later clicks follow the profile again.
    if (!SeededLocation().empty()) {
        GetCurrentProfile()->msCurLocation = SeededLocation();
        SeededLocation().clear();
    }
    if (!ContinueGame()) CreateLocationByName(*this, "TLocationA");
}

bool TMenuScreen::ContinueGame() {
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    return profile && CreateLocationByName(*this, profile->msCurLocation);
}

// The blocker goes up before the wait, since the menu stays on screen during the transition and
// could take another click. The callback captures the application and the shared location, not the
// menu; that capture keeps the location alive until it is pushed.
void TMenuScreen::PushLocation(const std::shared_ptr<GamesBase>& location) {
    RaiseInputBlocker();
    GameApp* app = mGameApp;
    AfterTransition([app, location] {
        if (app) app->PushScreen(location, true);
    });
}

void TMenuScreen::OpenTrophyRoom() {
    if (!GetCurrentProfile()) return;
    PlayClick();
    PushLocation(std::make_shared<TTrophyRoom>(mGameApp));
}

// The input blocker goes up here too, so a second click before the push
// cannot push a second credits screen.
void TMenuScreen::ShowCredits() {
    PlayClick();
    const auto credits = std::make_shared<Cutscene>(mGameApp, kCreditsCutscene, kCreditsScene);
    credits->SetResourceGroup(kCreditsGroup, kCreditsAtlas);
    credits->SetCloseOnEnd(true);
    PushLocation(credits);
}

// Opens the options. It serves the options button, and OnEscapeKey calls it in one case; the
// Escape key itself is handled in OnEscapeKey.
void TMenuScreen::OnEscape() {
    PlayClick();
    if (mOptions) mOptions->SetVisible(true);
}

// The profile is saved as soon as the question is asked, whatever the answer turns out to be.
void TMenuScreen::OnCloseRequest() {
    PlayClick();
    ShowYesNo(true);
    SaveCurrentProfile();
}

// The Yes button's hit flag doubles as the record of whether the question is open, so it should
// change only together with the question.
bool TMenuScreen::IsQuestionShown() const { return mYesButton && mYesButton->GetHitWhenHidden(); }

// Does nothing while the name field is visible, whether asked to show or to hide. Otherwise it
// closes the name frame, the options and the chooser in both cases, so the question stands alone
// when it opens.
void TMenuScreen::ShowYesNo(bool show) {
    if (mNameField && mNameField->mVisible) return;
    ShowCreateProfileFrame(false);
    if (mOptions) mOptions->SetVisible(false);
    if (mChooser) mChooser->SetShown(false, false);
    mEnableImageA(kQuestionClip, show);
    if (mQuestionBlocker) mQuestionBlocker->SetHitWhenHidden(show);
    for (const auto& button : {mYesButton, mNoButton}) {
        if (!button) continue;
        button->SetVisible(show);
        button->SetHitWhenHidden(show);
    }
    // The last widget raised ends up in front, so the blocker has to come first or it would
    // swallow the clicks meant for Yes and No.
    if (show && mManager)
        for (Widget* w : std::initializer_list<Widget*>{mQuestionBlocker.get(), mYesButton.get(), mNoButton.get()})
            if (w) mManager->BringToFront(w);
}

void TMenuScreen::OnNoClicked() {
    PlayClick();
    ShowYesNo(false);
    UpdatePlayerNameFrame();
}

void TMenuScreen::OnYesClicked() {
    PlayClick();
    Leave();
}

void TMenuScreen::Leave() {
    TGameBaseWidget::Leave();
    // A local copy lets the callbacks work without the menu, which is itself the screen being
    // left.
    GameApp* app = mGameApp;
    if (const boost::shared_ptr<TCommand> wait = CallLater(TCommand::Callback(), BeginTransition())) {
        wait->AddFinishCallback([app] {
            if (app) app->PopScreenLater();
        });
        wait->AddFinishCallback([app] {
            if (app) app->RequestExit();
        });
    }
}

void TMenuScreen::CharInput(wchar_t c) {
    if (mNameField && mNameField->mVisible) mNameField->CharInput(c);
}

void TMenuScreen::KeyDown(int key) {
    // Escape ends here and reaches neither the name field nor GamesBase; other keys go to both
    // while the field is visible.
    if (key == kEscapeKey) {
        OnEscapeKey();
        return;
    }
    if (mNameField && mNameField->mVisible) mNameField->KeyDown(key);
    GamesBase::KeyDown(key);
}

// Closes one layer per key press, and the order of the tests decides which. The options come
// before the name frame because they can be opened over it: a first Escape there opens them, a
// second closes them, and the frame is still open.
void TMenuScreen::OnEscapeKey() {
    if (IsQuestionShown()) {
        OnNoClicked();
        return;
    }
    if (mOptions && mOptions->IsShown()) {
        mOptions->OnExitClicked();
        return;
    }
    if (mChooser && mChooser->mVisible) {
        // Its own question first, then the list itself, as its exit button does.
        mChooser->OnExitClicked();
        return;
    }
    if (mCreateFrame) {
        // A visible, enabled cancel button is the sign that the name frame may be declined.
        if (mCancelButton && mCancelButton->mVisible && !mCancelButton->mDisabled)
            SelectFirstProfile();
        else
            OnEscape();  // a first name cannot be declined: only the options open over it
        return;
    }
    // With nothing left to close, Escape acts like the quit button.
    OnCloseRequest();
}

}  // namespace Tesmi
