/*
 * Runs the HUD of one game screen: it loads the HUD's scene, hangs buttons on its clips and drives
 * the hint compass, the panel changes, the countdown bar and the minigame buttons. Setup builds
 * everything; afterwards Update advances the scene, the input block, the recharge and the
 * countdown, while Draw and DrawTop paint. Panel changes are chains of timed commands that the
 * owner runs and Later records, so that they can be cancelled together. A lock count stops the
 * countdown during such a change or under the trophy room. The hint recharge is static and so
 * carries over from one screen's HUD to the next.
 */
#include "scenegraph/SaveArchive.h"
#include "shell/TMenuWidget.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <boost/make_shared.hpp>

#include "animation/LinePath.h"
#include "animation/PathWalker.h"
#include "animation/TFaderInf.h"
#include "animation/TRotator.h"
#include "animation/TWaver.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TParticleControler.h"
#include "scenegraph/TWidgetUpdatable.h"
#include "shell/TTrophyRoom.h"

// Registers the class with Boost.Serialization, so that it can be saved and loaded through a base
// pointer. The macro has to stand outside the namespace with the full name, and after the archive
// headers it is to work with.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TMenuWidget)

namespace Tesmi {

namespace {

constexpr int kPanelClips = 13;
constexpr int kTransitionFrames = 12;
// Transition frame i starts at 0.4 + (i - 1) x 0.08 s, so the twelfth starts at 1.28 s, before the
// new panel replaces them at 1.5 s. Changing one of these times means checking the others.
constexpr float kChangeFrameStart = 0.4f;
constexpr float kChangeFrameStep = 0.08f;
constexpr float kChangeNewPanel = 1.5f;
constexpr float kChangeRowsHidden = 1.99f;
constexpr float kChangeCleanUp = 0.05f;
constexpr float kGearSpeed = 200.0f;
constexpr float kGearDamping = 0.25f;
constexpr float kSwayAmplitude = 20.0f;
constexpr float kSwayFrequency = 0.5f;
constexpr float kHintTextGrowTime = 0.2f;
constexpr float kHintTextStartScale = 0.1f;
constexpr float kHintTextGrowRate = 5.0f;
constexpr float kHoleSoundDelay = 0.1f;
// The bar's source width: kBarBase + level x (cell width - kBarMargin).
constexpr float kBarBase = 190.0f;
constexpr float kBarMargin = 300.0f;
// The time-end sparkle: its start beside the bar and its four strokes.
constexpr float kTimeEndOffsetX = 47.0f;
constexpr float kTimeEndOffsetY = -16.0f;
constexpr float kTimeEndStroke = 60.0f;
constexpr float kTimeEndStrokeTime = 0.8f;
// The end button comes 360 px up in 0.15 s and bounces; it leaves 108 px
// down in 0.5 s.
constexpr float kEndButtonRise = 360.0f;
constexpr float kEndButtonRiseTime = 0.15f;
constexpr float kEndButtonDrop = 108.0f;
constexpr float kEndButtonDropTime = 0.5f;
constexpr float kBounceAmplitude = -30.0f;
constexpr float kBounceFrequency = 10.0f;
constexpr float kBounceDamping = 0.025f;
constexpr float kBubbleOffsetX = 10.0f;
constexpr float kBubbleOffsetY = -10.0f;
constexpr int kPointsSteps = 10;

const char* const kEndButtonClip = "_root.MinigameEndButt.ButtonClip";

// Light k of the hint's row of lights is the row's child named k, which is
// most often its k-th. Looked for in the row alone, as the recharge looks at
// every light each frame: its place in the row, -1 when there is none.
int LightIndex(const Clip& row, int k)
{
    // A 32-bit number takes at most 11 characters with its sign, so it fits; one place is kept
    // back for the closing zero.
    char name[16];
    *std::to_chars(name, name + sizeof name - 1, k).ptr = '\0';
    // Lights are named from 1, children are counted from 0. When the child at that place has
    // another name, the row is searched by name.
    const int index = k - 1;
    if (index >= 0 && index < row.GetChildCount() && row.ChildAt(index).GetName() == name)
        return index;
    return row.FindChildIndex(name);
}

// Light k's clip in the row, taking no count: the row holds it. Null when
// there is none.
const Clip* LightClipIn(const Clip& row, int k)
{
    // Null also for a child of that name that is not a clip.
    const int index = LightIndex(row, k);
    return index < 0 ? nullptr : dynamic_cast<const Clip*>(&row.ChildAt(index));
}

// Light k's fader, taking no count: its clip holds it.
TFaderInf* LightPtrIn(const Clip& row, int k)
{
    // The plain pointer is good only while the row keeps this clip and its content, so callers use
    // it at once and do not store it.
    const Clip* clip = LightClipIn(row, k);
    return clip ? dynamic_cast<TFaderInf*>(clip->GetContent().get()) : nullptr;
}

// The same light with a handle that shares ownership, for callers that keep hold of it while they
// change it.
boost::shared_ptr<TFaderInf> LightIn(const Clip& row, int k)
{
    const Clip* clip = LightClipIn(row, k);
    return clip ? boost::dynamic_pointer_cast<TFaderInf>(clip->GetContent()) : nullptr;
}

const char* const kLightRow = "_root.CompassIm.Load";

// The row of lights, found each frame by its parts without making a path
// string; a miss is looked up by path, which notes it as every miss is.
boost::shared_ptr<Clip> FindLightRow(const Scene& hud)
{
    static const char* parts[] = {"_root", "CompassIm", "Load"};
    if (boost::shared_ptr<Clip> row = hud.FindByParts(parts, 3))
        return row;
    return hud.FindClip(kLightRow);
}

std::string PanelFrame(char row, int index)
{
    // Row 'C' with index 3 gives "_root.C_3"; any other letter means the second row, so 'R' with 3
    // gives "_root.RC_3".
    char path[32];
    std::snprintf(path, sizeof path, "_root.%s_%d", row == 'C' ? "C" : "RC", index);
    return path;
}

std::string TransitionFrame(char from, char to, int index)
{
    // From 'E' to 'S' with index 4 gives "_root.ES_4".
    char path[32];
    std::snprintf(path, sizeof path, "_root.%c%c_%d", from, to, index);
    return path;
}

void PlaySound(GamesBase* owner, const char* id)
{
    if (owner != nullptr)
        owner->PlaySoundByName(id, 0, 1.0, false, -1.0f, false);
}

}  // namespace

const char* const TMenuWidget::kHintSound = "SND_COMMON_HINT";
const char* const TMenuWidget::kClickSound = "SND_COMMON_MENUCLICK";
const char* const TMenuWidget::kOverSound = "SND_COMMON_GUI_OVER";
const char* const TMenuWidget::kHighlightSound = "SND_COMMON_HIGHLIGHT";
const char* const TMenuWidget::kTimeEndSound = "SND_COMMON_ON_TIME_END";
const char* const TMenuWidget::kTimeEndParticle = "PARTICLE_COMMON_ON_TIME_END";
// Indexed by ButtonId, so the order here has to follow that enumeration; a path in the wrong place
// would hang a button on another one's clip.
const char* const TMenuWidget::kButtonClips[kButtonCount] = {
    "_root.Note",     "_root.Reset",    "_root.Hint",
    "_root.Question", "_root.ExMin.Button", "_root.MinigameEndButt.ButtonClip.Button",
    "_root.Menu",     "_root.continue", "_root.exit",
    "_root.YESNO.YES_CLIP.YesBtn", "_root.YESNO.NO_CLIP.NoBtn", "_root.settings",
};
// These three are shared by all HUDs. A recharge begun on one screen therefore goes on in the next
// screen's HUD, which picks it up in HintRechargeStep.
float TMenuWidget::sCountdownLength = 0;
float TMenuWidget::sHintRecharge = 0;
int TMenuWidget::sPointsCountdown = kPointsSteps;

// One row of the button table. A null onClick leaves the button without a handler: the hint and
// trophy buttons get theirs after the table is built, because their methods return a bool and do
// not fit this pointer type.
struct TMenuWidget::ButtonSpec {
    ButtonId id;
    const char* normal;
    const char* over;
    const char* down;
    bool clickable;
    const char* hoverText;
    void (TMenuWidget::*onClick)();
};

namespace {

// Click handlers without a result, for the button table.
struct Clicks {
    static void Hint(TMenuWidget& hud) { hud.OnHintButton(); }
    static void Trophy(TMenuWidget& hud) { hud.OnTrophyButton(); }
};

}  // namespace

namespace {

// The button font and the fade picture every screen with a HUD gets.
const char* const kHudButtonFont = "FONT_DEFAULT";
const char* const kHudFadeImage = "IMAGE_BLACK_PIXEL";

// Used while the base class is being constructed, so it works from the owner alone. A missing
// owner or application gives null, and with it no font or picture.
ResourceManager* OwnerResources(GamesBase* owner)
{
    TesmiAppBase* app = owner ? owner->GetApp() : nullptr;
    return app ? app->GetResourceManager() : nullptr;
}

Font* HudButtonFont(GamesBase* owner)
{
    ResourceManager* resources = OwnerResources(owner);
    return resources ? resources->FindFont(kHudButtonFont) : nullptr;
}

Image* HudFadeImage(GamesBase* owner)
{
    ResourceManager* resources = OwnerResources(owner);
    return resources ? resources->GetImage(kHudFadeImage) : nullptr;
}

}  // namespace

TMenuWidget::TMenuWidget(GamesBase* owner)
    : TMenuIntereface(owner, HudButtonFont(owner), HudFadeImage(owner)), mHoverBubble(std::make_shared<Hint>())
{
}

TMenuWidget::~TMenuWidget()
{
    // The buttons leave the tree and the screen's list with the HUD; the
    // screen's other parts are still there while its members go.
    DropWidgets();
}

// --- Set-up and buttons ---

void TMenuWidget::ReadListBarColor()
{
    // "RRGGBB": the colour of the bar the screens' search lists are written on.
    const std::string text = mHudScene ? mHudScene->GetVarString("ListBarColor", "") : std::string();
    unsigned value = 0;
    // The parse stops at the first character that is no hex digit, without an error, so the end is
    // compared too: "FF8000" passes, "12345G" stops at the G and is refused. The length test
    // refuses short texts such as "FF", which would parse.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() == 6 && error == std::errc() && end == text.data() + text.size())
        HiddenObjectsList::SetBarColor(Color::FromRGBAlpha(value, 255));
    else
        HiddenObjectsList::ClearBarColor();
}

void TMenuWidget::Setup()
{
    if (mOwner == nullptr)
        return;
    // The scene is loaded once and kept when Setup runs again; only the widgets are rebuilt. If
    // loading fails mHudScene stays null, MakeButton then makes nothing, and the other methods
    // test for the missing scene or button.
    if (!mHudScene) {
        const boost::shared_ptr<Scene> scene = CreateScene();
        scene->SetOwner(mOwner);
        if (scene->Load(kSceneFile))
            mHudScene = scene;
    }
    // A bare pointer to what mHudScene owns, so it has to be set anew whenever mHudScene may have
    // changed.
    mScene = mHudScene.get();
    ReadListBarColor();
    mNoteOpen = mNoteAnimating = mNoteOver = false;
    mHintReady = true;

    // Buttons of an earlier Setup have to leave the owner's list and the widget tree before their
    // handles are overwritten below.
    DropWidgets();
    // The notebook's click comes with the notebook.
    static const ButtonSpec kSpecs[kButtonCount] = {
        {kNotebookButton, "IMAGE_GUI_NOTE", "IMAGE_GUI_NOTE_H", "IMAGE_GUI_NOTE_H", true, "COMMON_NOTE", nullptr},
        {kTrophyButton, "IMAGE_GUI_HAT", "IMAGE_GUI_HAT_H", "IMAGE_GUI_HAT_H", true, "COMMON_TROPHIES", nullptr},
        {kHintButton, "IMAGE_GUI_COMPASS", "IMAGE_GUI_COMPASS", "IMAGE_GUI_COMPASS", true, "", nullptr},
        {kQuestionButton, "IMAGE_GUI_QUESTION", "IMAGE_GUI_QUESTION_H", "IMAGE_GUI_QUESTION", true, "COMMON_QUESTION",
         &TMenuWidget::OnQuestionButton},
        {kMinigameExitButton, "IMAGE_GUI_MINIGAME_END_B", "IMAGE_GUI_MINIGAME_END_BO", "IMAGE_GUI_MINIGAME_END_BP",
         false, "", &TMenuWidget::OnMinigameExitButton},
        {kMinigameEndButton, "IMAGE_GUI_MINIGAME_END_B", "IMAGE_GUI_MINIGAME_END_BO", "IMAGE_GUI_MINIGAME_END_BP",
         false, "", &TMenuWidget::OnMinigameEndButton},
        {kMenuButton, "IMAGE_GUI_MENU_B_ON", "IMAGE_GUI_MENU_B_PRESS", "IMAGE_GUI_MENU_B", true, "COMMON_MENU",
         &TMenuWidget::OnMenuButton},
        {kContinueButton, "IMAGE_GUI_IGM_CONTINUE", "IMAGE_GUI_IGM_CONTINUE_O", "IMAGE_GUI_IGM_CONTINUE_P", false, "",
         &TMenuWidget::OnContinueButton},
        {kExitButton, "IMAGE_GUI_IGM_EXIT", "IMAGE_GUI_IGM_EXIT_O", "IMAGE_GUI_IGM_EXIT_P", false, "",
         &TMenuWidget::OnExitButton},
        {kYesButton, "IMAGE_MM_OK_SIGN", "IMAGE_MM_OK_SIGN_H", "IMAGE_MM_OK_SIGN_O", false, "",
         &TMenuWidget::OnYesButton},
        {kNoButton, "IMAGE_MM_FAIL_SIGN", "IMAGE_MM_FAIL_SIGN_H", "IMAGE_MM_FAIL_SIGN_O", false, "",
         &TMenuWidget::OnNoButton},
        {kSettingsButton, "IMAGE_GUI_IGM_SETTINGS", "IMAGE_GUI_IGM_SETTINGS_O", "IMAGE_GUI_IGM_SETTINGS_P", false, "",
         &TMenuWidget::OnSettingsButton},
    };
    for (const ButtonSpec& spec : kSpecs)
        mButtons[spec.id] = MakeButton(spec);
    if (mButtons[kHintButton])
        mButtons[kHintButton]->SetClickCallback([this] { Clicks::Hint(*this); });
    if (mButtons[kTrophyButton])
        mButtons[kTrophyButton]->SetClickCallback([this] { Clicks::Trophy(*this); });
    // These two take hits by a map built from their normal picture, which has to exist for it.
    for (ButtonId id : {kYesButton, kNoButton}) {
        if (mButtons[id] && mButtons[id]->mUpImage) {
            mButtons[id]->BuildHitMap(mButtons[id]->mUpImage);
            mButtons[id]->SetUseHitMap(true);
        }
    }
    mFinishText = mHudScene ? mHudScene->FindClip(std::string(kEndButtonClip) + ".FinishText") : nullptr;
    mSkipText = mHudScene ? mHudScene->FindClip(std::string(kEndButtonClip) + ".SkipText") : nullptr;

    SetupSettingsDialog();

    // All three start without taking clicks. What they cover once switched on depends on their
    // place in BringButtonsToFront, not on the order in which they are made.
    mMenuCatcher = MakeCatcher();
    mTrophyCatcher = MakeCatcher();
    mTimeoutCatcher = MakeCatcher();
    SetUpTrophyAndNotebook();
    SetupQuestionScreen();

    // What comes before this copes with a missing scene; the rest needs its clips.
    if (!mHudScene)
        return;
    if (const boost::shared_ptr<Clip> compass = mHudScene->FindClip("_root.Compass")) {
        const auto sway = boost::make_shared<TWaver>();
        sway->mRotAmplitude = kSwayAmplitude;
        sway->mRotSpeed = kSwayFrequency;
        compass->SetTransModifier(sway);
    }
    const boost::shared_ptr<Clip> trophy = mHudScene->FindClip("_root.Trophy");
    const boost::shared_ptr<TFader> fader = FindSceneObject<TFader>(mHudScene, "_root.ControlFader");
    if (trophy && fader)
        trophy->SetFader(fader);
}

std::shared_ptr<ButtonEx> TMenuWidget::MakeButton(const ButtonSpec& spec)
{
    // A button without its clip would take clicks nowhere anybody sees.
    const boost::shared_ptr<Clip> clip = mHudScene ? mHudScene->FindClip(kButtonClips[spec.id]) : nullptr;
    if (!clip)
        return nullptr;
    const std::shared_ptr<ButtonEx> button = mOwner->CreateImageButton(spec.normal, spec.over, spec.down, 0);
    if (spec.onClick != nullptr) {
        const auto onClick = spec.onClick;
        button->SetClickCallback([this, onClick] { (this->*onClick)(); });
    }
    button->SetGuiLayer(true);
    button->mMouseAllowed = true;
    const std::string text = spec.hoverText;
    button->SetMouseEnterCallback([this, text] { OnButtonEnter(text); });
    button->SetMouseLeaveCallback([this] { OnButtonLeave(); });
    // The clip draws the button, so the widget itself stays invisible and is not drawn a second
    // time. Whether it can be clicked is told by its hit-when-hidden flag alone, and that flag is
    // what this file switches to enable or disable a button.
    button->SetVisible(false);
    button->SetHitWhenHidden(spec.clickable);
    // The clip's node keeps the button alive through a handle that holds the
    // HUD's own pointer to it; the clip places and draws it.
    const boost::shared_ptr<Widget> widget(button.get(), [button](Widget*) {});
    clip->SetContent(boost::make_shared<TWidgetControler>(widget));
    return button;
}

std::shared_ptr<ButtonEx> TMenuWidget::MakeCatcher()
{
    const std::shared_ptr<ButtonEx> catcher = mOwner->CreateImageButton(nullptr, nullptr, nullptr, 0);
    // Covers the whole application area when there is one, so that clicks beside the game area are
    // caught too; otherwise the game area.
    TesmiAppBase* app = mOwner->GetApp();
    const int width = app != nullptr ? app->GetWidth() : mOwner->GetGameWidth();
    const int height = app != nullptr ? app->GetHeight() : mOwner->GetGameHeight();
    catcher->ResizeWithHitRect(0, 0, width, height);
    catcher->SetUseHitMap(false);
    catcher->SetVisible(false);
    catcher->SetHitWhenHidden(false);
    catcher->SetGuiLayer(true);
    catcher->mMouseAllowed = true;
    return catcher;
}

void TMenuWidget::DropWidget(const std::shared_ptr<ButtonEx>& widget)
{
    if (!widget)
        return;
    // The owner lists its widgets by plain pointer, so it has to forget this one before the last
    // handle to it can go.
    if (mOwner != nullptr)
        mOwner->ForgetOwnedWidget(widget.get());
    widget->RemoveFromParent();
}

void TMenuWidget::DropWidgets()
{
    // The clip's node keeps its own handle to the button until MakeButton gives the clip new
    // content. The button may therefore live on after the reset, but outside the tree and the
    // owner's list.
    for (std::shared_ptr<ButtonEx>& button : mButtons) {
        DropWidget(button);
        button.reset();
    }
    for (std::shared_ptr<ButtonEx>* catcher : {&mMenuCatcher, &mTrophyCatcher, &mTimeoutCatcher}) {
        DropWidget(*catcher);
        catcher->reset();
    }
    if (mSettingsDialog) {
        if (mOwner != nullptr)
            mOwner->ForgetOwnedWidget(mSettingsDialog.get());
        mSettingsDialog->RemoveFromParent();
        mSettingsDialog.reset();
    }
}

// Null for an unknown path as well as for a button whose clip the scene lacks.
std::shared_ptr<ButtonEx> TMenuWidget::FindButton(const std::string& clipPath) const
{
    for (int id = 0; id < kButtonCount; ++id) {
        if (clipPath == kButtonClips[id])
            return mButtons[id];
    }
    return nullptr;
}

bool TMenuWidget::IsPointerOverButton() const
{
    // The buttons are drawn by the HUD's scene and take the pointer while hidden.
    for (const std::shared_ptr<ButtonEx>& button : mButtons)
        if (button && button->mIsOver)
            return true;
    return false;
}

void TMenuWidget::OnButtonEnter(const std::string& textId)
{
    // Buttons with an empty text id, such as the hint button, play the sound but show no bubble.
    if (!textId.empty()) {
        mHoverBubble->SetText(textId);
        mHoverBubble->Show(kHoverTextTime);
    }
    if (TesmiAppBase* app = mOwner != nullptr ? mOwner->GetApp() : nullptr)
        app->PlaySoundByName(kOverSound);
}

void TMenuWidget::OnButtonLeave()
{
    mHoverBubble->FinishShow(false);
}

void TMenuWidget::BringButtonsToFront()
{
    if (mOwner == nullptr)
        return;
    WidgetManager* manager = mOwner->GetManager();
    // From bottom to top: each widget is brought to the front in turn, so the last one ends above
    // the rest. The menu and trophy catchers lie over the panel's buttons but under Continue,
    // Exit, Settings, Yes, No and the dialog; the time-out catcher covers them all.
    const std::shared_ptr<Widget> order[] = {
        mButtons[kNotebookButton], mButtons[kMenuButton],     mButtons[kHintButton],
        mButtons[kQuestionButton], mButtons[kMinigameExitButton], mButtons[kTrophyButton],
        mButtons[kMinigameEndButton], mMenuCatcher,           mTrophyCatcher,
        mButtons[kContinueButton], mButtons[kExitButton],     mButtons[kSettingsButton],
        mButtons[kYesButton],      mButtons[kNoButton],       mSettingsDialog,
        mTimeoutCatcher,
    };
    for (const std::shared_ptr<Widget>& widget : order) {
        if (!widget)
            continue;
        // Made before the screen was in the widget tree, or taken out with it.
        if (widget->GetParent() == nullptr && manager != nullptr) {
            // The owner's list gets the widget only if it is not there yet; a second entry would
            // survive one removal.
            auto& owned = mOwner->mAddedWidgets;
            if (std::find(owned.begin(), owned.end(), widget.get()) == owned.end())
                owned.push_back(widget.get());
            manager->AddWidget(widget.get());
            // The dialog builds its controls shown as it joins the tree.
            if (widget == mSettingsDialog)
                widget->SetVisible(false);
        }
        // Tested again, as the widget may have gained its parent just above, or still have none
        // because there is no manager.
        if (widget->GetParent() != nullptr)
            widget->GetParent()->BringToFront(widget.get());
    }
}

void TMenuWidget::SetButtonsHidden(bool hidden)
{
    // Without the notebook button nothing is switched at all, the other four included.
    // ForceButtonsHidden has no such condition and leaves the menu button as it is.
    if (!mButtons[kNotebookButton])
        return;
    for (ButtonId id : {kNotebookButton, kHintButton, kTrophyButton, kQuestionButton, kMenuButton}) {
        if (mButtons[id])
            mButtons[id]->SetHitWhenHidden(!hidden);
    }
}

void TMenuWidget::ForceButtonsHidden(bool hidden)
{
    for (ButtonId id : {kNotebookButton, kHintButton, kTrophyButton, kQuestionButton}) {
        if (mButtons[id])
            mButtons[id]->SetHitWhenHidden(!hidden);
    }
}

bool TMenuWidget::AreButtonsHidden()
{
    // The trophy button stands for the whole group; if it was not built, the group counts as
    // hidden.
    return !mButtons[kTrophyButton] || !mButtons[kTrophyButton]->GetHitWhenHidden();
}

void TMenuWidget::StartTimeout(float seconds)
{
    // Not above 0, or not a number: no block at all.
    const bool active = seconds > 0;
    mBlockActive = active;
    mBlockLeft = active ? seconds : 0;
    if (mTimeoutCatcher)
        mTimeoutCatcher->SetHitWhenHidden(active);
}

// --- Drawing and update ---

void TMenuWidget::Draw(Graphics* g, const TesmiTransform2D*)
{
    if (g == nullptr || mOwner == nullptr)
        return;
    Graphics& gui = *GetGuiGraphics(g);
    if (mHudScene)
        mHudScene->Draw(&gui);
    // The owner's item bar lies on the panel: its items come after it.
    if (auto* location = dynamic_cast<TakeUseGamesBase*>(mOwner))
        if (const boost::shared_ptr<Inventory>& bar = location->GetInventory())
            bar->DrawAbovePanel(gui);
    DrawBubble(gui);
}

void TMenuWidget::DrawTop(Graphics* g)
{
    if (g == nullptr || mOwner == nullptr)
        return;
    // While the question is up it is the only thing drawn here, without the rest of the HUD and
    // without the bubble.
    if (mYesNoShown) {
        DrawYesNo(g);
        return;
    }
    Graphics& gui = *GetGuiGraphics(g);
    // Draws the whole HUD scene on top when the menu is open. For the trophy pop-up it does so
    // only when no trophy tutorial is pending.
    if (mHudScene && (mMenuOpen || (mTrophyPopupShown && !mTrophyTutorialPending)))
        mHudScene->Draw(&gui);
    DrawBubble(gui);
}

void TMenuWidget::DrawBubble(Graphics& gui)
{
    TesmiVector2 cursor;
    GamesBase::GetCursorPosition(cursor);
    // The bubble is placed 10 pixels right of the cursor and 10 above it.
    mHoverBubble->Draw(gui, cursor.x + kBubbleOffsetX, cursor.y + kBubbleOffsetY);
}

void TMenuWidget::DrawYesNo(Graphics* g)
{
    if (g == nullptr || !mHudScene)
        return;
    if (const boost::shared_ptr<Clip> question = mHudScene->FindClip("_root.YESNO")) {
        // The clip is drawn by itself with an identity matrix, so the other parts of the scene
        // stay out of the picture.
        const TesmiTransform2D identity = TesmiTransform2D::Identity();
        question->DrawWithMatrix(GetGuiGraphics(g), &identity);
    }
}

void TMenuWidget::Update(float seconds)
{
    if (mHudScene)
        mHudScene->Update(seconds);
    if (mOneShot) {
        // Copied and cleared before the call: the callback may set a new one-shot, which then runs
        // on the next update. Clearing afterwards would erase it.
        const Callback once = mOneShot;
        mOneShot.clear();
        once();
    }
    if (mBlockActive) {
        mBlockLeft -= seconds;
        if (mBlockLeft <= 0) {
            mBlockActive = false;
            mBlockLeft = 0;
            if (mTimeoutCatcher)
                mTimeoutCatcher->SetHitWhenHidden(false);
        }
    }
    HintRechargeStep(seconds);
    // Counts only time without a lock, so GetRemainingTime stands still while the HUD is locked,
    // as the bar does.
    if (!IsLocked())
        mUnlockedElapsed += seconds;
    CountdownStep(seconds);
    if (const std::shared_ptr<PlayerProfile>& profile = GamesBase::GetCurrentProfile()) {
        // The shown points follow the profile with a delay. From a counter of 10, ten updates
        // count down to 0 and the eleventh copies the value. That update also sets the counter
        // back to 10 and takes 1 off, so the next wait starts from 9.
        if (profile->miPoints != mShownPoints) {
            if (sPointsCountdown == 0) {
                mShownPoints = profile->miPoints;
                sPointsCountdown = kPointsSteps;
            }
            --sPointsCountdown;
        }
    }
    if (mTrophyCloseDelay > 0)
        mTrophyCloseDelay = std::max(0.0f, mTrophyCloseDelay - seconds);
    mHoverBubble->Update(seconds);
}

int TMenuWidget::Unlock()
{
    // Locks are counted, so each Lock needs its own Unlock before IsLocked can turn false. A
    // surplus call stays at 0 and does not eat into a later lock.
    if (mLockCount > 0)
        --mLockCount;
    return mLockCount;
}

// --- Buttons' clicks ---

bool TMenuWidget::OnHintButton()
{
    if (!mHintReady || mOwner == nullptr)
        return false;
    // When the owner has no hint to show, nothing is spent: the recharge starts only after a hint
    // was given.
    if (!mOwner->ShowHint())
        return false;
    PlaySound(mOwner, kHintSound);
    // Set before ShowRechargeState, which takes the gears' speed and the number of lights from it.
    sHintRecharge = kHintRecharge;
    ShowRechargeState();
    return true;
}

bool TMenuWidget::OnTrophyButton()
{
    if (mOwner == nullptr || mOwner->GetApp() == nullptr)
        return false;
    // The trophy tutorial asks for this very click: followed, it is done,
    // its text closed, and it does not come back with the next trophy.
    if (mTrophyPopupShown && mTrophyTutorialPending)
        OnTrophyTutorialDone();
    // The pop-up's own lock goes with it.
    mTrophyCloseDelay = 0;
    SetTrophyPopupShown(false);
    if (IsLocked())
        return false;
    TesmiAppBase* app = mOwner->GetApp();
    // Held for as long as the trophy room is open; the room's close callback below releases it. It
    // also makes a second click before the push return at the check above.
    Lock();
    mOwner->DropHeldItem();
    PlaySound(mOwner, kClickSound);
    const std::shared_ptr<TTrophyRoom> room = std::make_shared<TTrophyRoom>(app);
    // The HUD belongs to the screen below the room, which may go first.
    const boost::weak_ptr<TMenuIntereface> hud = mOwner->GetHud();
    room->SetOnClose([hud] {
        if (const boost::shared_ptr<TMenuIntereface> live = hud.lock())
            live->Unlock();
    });
    // Pushing the room is no part of a saved game.
    const boost::shared_ptr<TCommand> push =
        mOwner->CallLater([app, room] { app->PushScreen(room, false); }, mOwner->BeginTransition());
    if (push)
        push->SetSaveable(false);
    mOwner->FadeOutAllSounds(true);
    return true;
}

void TMenuWidget::OnMinigameEndButton()
{
    if (mOwner == nullptr)
        return;
    PlaySound(mOwner, kClickSound);
    mOwner->Skip();
    if (mButtons[kMinigameEndButton])
        mButtons[kMinigameEndButton]->SetHitWhenHidden(false);
    // Hiding clears both flags, so it has to come before they are set again. StartCountdown then
    // finds a button shown and used, hides it and goes on; with the flags left false it would not
    // know of the press.
    HideMinigameEndButton();
    // The next countdown start sees a used button and starts over.
    mEndButtonShown = true;
    mEndButtonUsed = true;
}

void TMenuWidget::OnMinigameExitButton()
{
    // While the panel is changing the exit button does nothing, so the minigame is not finished in
    // the middle of the animation.
    if (mOwner == nullptr || mChangeRunning)
        return;
    PlaySound(mOwner, kClickSound);
    mOwner->Finish();
}

// --- Hint compass ---

void TMenuWidget::PlayHintEffect()
{
    if (mOwner == nullptr)
        return;
    PlaySound(mOwner, kHintSound);
    // Sound and gears only: the recharge and the ready state are left as they were, unlike after a
    // click on the hint button.
    SpinGears(1, 1.0f);
}

void TMenuWidget::ResetHintState()
{
    sHintRecharge = 0;
    ShowReadyState();
}

void TMenuWidget::HintRechargeStep(float seconds)
{
    if (!mHudScene)
        return;
    // Entered with nothing left to recharge too, if this HUD is not ready yet. That happens when
    // the shared recharge ran out or was reset elsewhere, and this HUD has still to show its ready
    // state.
    if (sHintRecharge > 0 || !mHintReady) {
        sHintRecharge -= seconds;
        if (sHintRecharge <= 0) {
            sHintRecharge = 0;
            ShowReadyState();
            return;
        }
    }
    // A recharge started elsewhere (another screen, a loaded game).
    if (mHintReady && sHintRecharge > 0)
        ShowRechargeState();
    // Light 1 goes out first, the last one when less than 60 / N s are left.
    const boost::shared_ptr<Clip> row = FindLightRow(*mHudScene);
    const int lights = row ? row->GetChildCount() : 0;
    const float r = sHintRecharge / kHintRecharge;
    // The row holds its lights while they are set: the fader's calls here
    // run no callbacks.
    for (int k = 1; k <= lights; ++k) {
        TFaderInf* const light = LightPtrIn(*row, k);
        if (!light)
            continue;
        // Of 12 lights, light 1 has the share 12/12 and goes out as soon as r falls below 1; light
        // 7 has 6/12 and goes out below one half. The test for a full fade starts each fader once,
        // as the fade leaves 1 when it begins to go out.
        if (static_cast<float>(lights - k + 1) / static_cast<float>(lights) > r && light->GetFade() == 1.0f) {
            light->SetFadeInFirst(false);
            light->Start();
        } else if (auto* clip = dynamic_cast<Clip*>(&row->ChildAt(k - 1))) {
            clip->SetVisible(true);
        }
    }
}

void TMenuWidget::ShowRechargeState()
{
    // The gears turn in proportion to what is left: a recharge picked up halfway spins them at
    // half speed.
    SpinGears(1, sHintRecharge == 0 ? 1.0f : sHintRecharge / kHintRecharge);
    if (const auto glow = FindSceneObject<TFaderInf>(mHudScene, "_root.Compass.Glow"))
        glow->Finish(false);
    const auto textFader = FindSceneObject<TFaderInf>(mHudScene, "_root.HintRefFader");
    if (textFader && mHudScene->FindClip("_root.HintText")) {
        textFader->SetFadeInFirst(false);
        textFader->Start();
    }
    mFireParticle("_root.HintParticleB");
    mPauseParticleA("_root.HintParticleB", false);
    const int lights = CountLights();
    const float r = sHintRecharge / kHintRecharge;
    for (int k = 1; k <= lights; ++k) {
        const boost::shared_ptr<TFaderInf> light = Light(k);
        // The counterpart of the test in HintRechargeStep: only lights whose share is still
        // covered come on. A full recharge lights all of them; at r = 0.5 with 12 lights, 7 to 12
        // come on and 1 to 6 stay out.
        if (light && static_cast<float>(lights - k + 1) / static_cast<float>(lights) <= r) {
            light->SetFadeInFirst(true);
            light->Start();
        }
    }
    // From here on the step counts down without calling this method again; were the flag still
    // set, it would restart the effects every frame.
    mHintReady = false;
}

void TMenuWidget::ShowReadyState()
{
    // Set before the scene is tested, so that hints can be used even in a HUD without a scene.
    mHintReady = true;
    if (!mHudScene)
        return;
    mEnableImageA("_root.HintText", true);
    if (const auto glow = FindSceneObject<TFaderInf>(mHudScene, "_root.Compass.Glow")) {
        glow->SetLooping(true);
        glow->SetFadeInFirst(true);
        glow->Start();
    }
    if (const boost::shared_ptr<Clip> compass = mHudScene->FindClip("_root.Compass")) {
        const auto sway = boost::make_shared<TWaver>();
        sway->mRotAmplitude = kSwayAmplitude;
        sway->mRotSpeed = kSwayFrequency;
        compass->SetTransModifier(sway);
    }
    const auto textFader = FindSceneObject<TFaderInf>(mHudScene, "_root.HintRefFader");
    const boost::shared_ptr<Clip> text = mHudScene->FindClip("_root.HintText");
    if (textFader && text) {
        textFader->SetFadeInFirst(true);
        textFader->Start();
        text->SetFader(textFader);
        // The text starts at a tenth of its size while its fader brings it in, and the owner's
        // scaling then makes it grow.
        text->SetScale(kHintTextStartScale, kHintTextStartScale);
        if (mOwner != nullptr)
            mOwner->ScaleTransformXY(text, kHintTextGrowRate, kHintTextGrowRate, kHintTextGrowTime, 0, false);
    }
    mFireParticle("_root.HintParticleA");
    mPauseParticleA("_root.HintParticleA", false);
    const int lights = CountLights();
    for (int k = 1; k <= lights; ++k) {
        // Puts the lights out at once, without their fade. This also keeps HintRechargeStep from
        // starting the faders, as it looks for a fade of 1.
        if (const boost::shared_ptr<TFaderInf> light = Light(k))
            light->SetFade(0);
    }
}

void TMenuWidget::SpinGears(int set, float speed)
{
    if (!mHudScene)
        return;
    // The two gears of a set turn against each other: at speed 0.5 the first gets 100 and the
    // second -100.
    for (int gear = 1; gear <= 2; ++gear) {
        char path[32];
        std::snprintf(path, sizeof path, "_root.Wheel%d_%d", set, gear);
        const boost::shared_ptr<Clip> clip = mHudScene->FindClip(path);
        // Only a clip that already has a rotator as its modifier turns; none is made here.
        const auto rotator = clip ? boost::dynamic_pointer_cast<TRotator>(clip->GetTransModifier()) : nullptr;
        if (!rotator)
            continue;
        rotator->mSpeed = (gear == 1 ? kGearSpeed : -kGearSpeed) * speed;
        rotator->SetDamping(kGearDamping);
        rotator->Reset();
    }
}

int TMenuWidget::CountLights() const
{
    const boost::shared_ptr<Clip> lights = mHudScene ? FindLightRow(*mHudScene) : nullptr;
    return lights ? lights->GetChildCount() : 0;
}

boost::shared_ptr<TFaderInf> TMenuWidget::Light(int k) const
{
    const boost::shared_ptr<Clip> row = mHudScene ? FindLightRow(*mHudScene) : nullptr;
    // The row is looked up anew on each call, so nothing goes stale when the scene changes.
    return row ? LightIn(*row, k) : nullptr;
}

void TMenuWidget::ShowHoleParticles(float x, float y, bool on)
{
    // Switching off only pauses the two particle effects; they are fired again from the start the
    // next time.
    if (!on) {
        mPauseParticleA("_root.HoleParticles.1", true);
        mPauseParticleA("_root.HoleParticles.2", true);
        return;
    }
    if (mOwner != nullptr) {
        // The delayed call takes the owner and not this HUD, so it needs nothing of the HUD when
        // it runs.
        GamesBase* owner = mOwner;
        const boost::shared_ptr<TCommand> sound =
            mOwner->CallLater([owner] { PlaySound(owner, kHighlightSound); }, kHoleSoundDelay);
        if (sound)
            sound->SetSaveable(false);
    }
    if (const boost::shared_ptr<Clip> holes = mHudScene ? mHudScene->FindClip("_root.HoleParticles") : nullptr)
        holes->SetTranslation(x, y);
    mFireParticle("_root.HoleParticles.1");
    mFireParticle("_root.HoleParticles.2");
}

// --- Panel modes ---

char TMenuWidget::ModeLetter(int mode)
{
    switch (mode) {
    case 0:
        return 'I';
    case 1:
        return 'E';
    case 2:
        return 'S';
    default:
        return ' ';
    }
}

boost::shared_ptr<TCommand> TMenuWidget::Later(float delay, std::function<void()> step)
{
    if (mOwner == nullptr)
        return nullptr;
    // The owner runs the command and may outlast the HUD. The weak handle expires with mAlive, and
    // the step, which often uses the HUD, is then skipped.
    const std::weak_ptr<int> alive = mAlive;
    const boost::shared_ptr<TCommand> command = mOwner->AddTimedCommand(
        [alive, step] {
            if (alive.lock())
                step();
        },
        0, delay);
    if (!command)
        return nullptr;
    // The HUD's steps are rebuilt by the screen, never read back.
    command->SetSaveable(false);
    // Finished commands are dropped on each call, so the list does not grow with every panel
    // change.
    mCommands.erase(std::remove_if(mCommands.begin(), mCommands.end(),
                                   [](const boost::shared_ptr<TCommand>& c) { return !c || c->IsFinished(); }),
                    mCommands.end());
    mCommands.push_back(command);
    return command;
}

void TMenuWidget::CancelHudCommands()
{
    while (!mCommands.empty()) {
        const boost::shared_ptr<TCommand> command = mCommands.back();
        // Taken off the list before it is cancelled, so anything the cancelling sets off finds the
        // list without it. A cancelled step never runs, and so its completion and unlock do not
        // come either.
        mCommands.pop_back();
        if (mOwner != nullptr && command)
            mOwner->CancelTimedCommand(command);
    }
}

void TMenuWidget::SetFrameShown(const std::string& path, bool shown)
{
    mEnableImageA(path, shown);
}

void TMenuWidget::HideAllPanels()
{
    if (!mHudScene)
        return;
    for (const char* panel : {"_root.Progress", "_root.E", "_root.S"})
        mEnableImageA(panel, false);
    // Every clip a change may have left visible is switched off: 13 cells in each of the two rows
    // and 12 frames for each of the three transitions. Callers show what they need afterwards,
    // never before.
    for (int i = 1; i <= kPanelClips; ++i) {
        mEnableImageA(PanelFrame('C', i), false);
        mEnableImageA(PanelFrame('R', i), false);
    }
    for (const char* pair : {"EE", "ES", "SE"}) {
        for (int i = 1; i <= kTransitionFrames; ++i)
            mEnableImageA(TransitionFrame(pair[0], pair[1], i), false);
    }
}

void TMenuWidget::ResetRcRow()
{
    for (int i = 1; i <= kPanelClips; ++i) {
        // Each cell is shown but held on its first frame; PlayRow does the same and lets it run.
        if (const auto frame = FindSceneObject<TImageExRenderable>(mHudScene, PanelFrame('R', i))) {
            frame->SetVisible(true);
            frame->Rewind();
            frame->Pause();
        }
    }
}

void TMenuWidget::PlayRow(char row)
{
    for (int i = 1; i <= kPanelClips; ++i) {
        if (const auto frame = FindSceneObject<TImageExRenderable>(mHudScene, PanelFrame(row, i))) {
            frame->SetVisible(true);
            frame->Rewind();
            frame->PlayFromStart();
        }
    }
}

void TMenuWidget::ShowPanel(char letter, bool shown)
{
    // Mode 0 has no panel clip of its own: it is the 'E' panel with the second row lying still on
    // it. Hiding it hides only the panel, and the row has to be hidden separately.
    if (letter == 'I') {
        letter = 'E';
        if (shown)
            ResetRcRow();
    }
    const char path[] = {'_', 'r', 'o', 'o', 't', '.', letter, 0};
    mEnableImageA(path, shown);
}

void TMenuWidget::SetMode(int mode)
{
    // Mode 2 is refused unless it is allowed, and the current mode and any running change stay
    // untouched.
    if (mode == 2 && !mSkipModeAllowed)
        return;
    // The running change's completion step will not come to unlock.
    if (mChangeRunning)
        Unlock();
    mChangeRunning = false;
    mMode = mode;
    // The callback of an interrupted change is dropped without being called.
    mPendingDone.clear();
    HideAllPanels();
    ShowPanel(ModeLetter(mode), true);
    CancelHudCommands();
}

void TMenuWidget::ChangeMode(int mode, Callback onDone)
{
    // Nothing to animate, so the callback runs at once. Callers may therefore be called back
    // before this method returns. When mode 2 is not allowed, this branch first puts the panel
    // into mode 0.
    if (mode == mMode || (mode == 2 && !mSkipModeAllowed)) {
        if (!mSkipModeAllowed)
            SetMode(0);
        if (onDone)
            onDone();
        return;
    }
    // A request during a change is not queued: its own callback runs, then SetMode jumps to the
    // new panel and throws away the rest of the running change with that change's callback.
    if (mChangeRunning) {
        if (onDone)
            onDone();
        SetMode(mode);
        return;
    }
    mPendingDone = onDone;
    mChangeRunning = true;
    const char oldLetter = ModeLetter(mMode);
    const char newLetter = ModeLetter(mode);
    char from = oldLetter == 'I' ? 'E' : oldLetter;
    const char to = newLetter == 'I' ? 'E' : newLetter;
    if (from == 'S' && to == 'S')
        from = 'E';

    HideAllPanels();
    ShowPanel(oldLetter, true);
    // Leaving mode 0 plays no row here, as its second row is part of the panel and is already
    // showing.
    if (mMode != 0)
        PlayRow('C');
    // The delays of the inner steps count from this step's own start and not from the call of
    // ChangeMode.
    Later(kChangeFrameStart, [this, oldLetter, from, to] {
        HideAllPanels();
        ResetRcRow();
        ShowPanel(oldLetter, false);
        for (int i = 1; i <= kTransitionFrames; ++i) {
            const std::string path = TransitionFrame(from, to, i);
            const auto frame = FindSceneObject<TImageExRenderable>(mHudScene, path);
            if (!frame)
                continue;
            frame->SetVisible(true);
            frame->Rewind();
            frame->Pause();
            const boost::weak_ptr<TImageExRenderable> weak = frame;
            Later(static_cast<float>(i - 1) * kChangeFrameStep, [weak] {
                if (const boost::shared_ptr<TImageExRenderable> live = weak.lock())
                    live->PlayFromStart();
            });
        }
    });
    Later(kChangeNewPanel, [this, newLetter] {
        HideAllPanels();
        ShowPanel(newLetter, true);
    });
    // For modes 1 and 2 the second row plays over the new panel from 1.5 s and both rows are gone
    // at 1.99 s. Mode 0 keeps the row, which ShowPanel has laid out at rest.
    if (mode != 0) {
        // Has the same delay as the step above and has to run after it, because that one hides
        // both rows.
        Later(kChangeNewPanel, [this] { PlayRow('R'); });
        Later(kChangeRowsHidden, [this] {
            for (int i = 1; i <= kPanelClips; ++i) {
                mEnableImageA(PanelFrame('R', i), false);
                mEnableImageA(PanelFrame('C', i), false);
            }
        });
    }
    // Held until the completion step, so the countdown stands still during the animation. SetMode
    // gives it back if the change is broken off.
    Lock();
    const int change = ++mChangeCount;
    Later(kModeChangeTime, [this, change] {
        // The flag is cleared and the callback moved out before it runs. The callback may call
        // ChangeMode itself, which then starts a proper change with its own callback instead of
        // taking the branch for a running one.
        mChangeRunning = false;
        const Callback done = mPendingDone;
        mPendingDone.clear();
        if (done)
            done();
        // After the callback, so a change started there already holds its own lock and the count
        // does not touch 0 in between.
        Unlock();
        // A change the completion started keeps its steps (and so its unlock).
        Later(kChangeCleanUp, [this, change] {
            if (change == mChangeCount && !mChangeRunning)
                CancelHudCommands();
        });
    });
    // The new mode counts from the start of the animation, not from its end. StartCountdown called
    // meanwhile therefore sees mode 2 already.
    mMode = mode;
    // The countdown belongs to mode 2 and stops when that is left, but its level is kept for a
    // later start.
    if (mode != 2)
        mRunning = false;
}

// --- Countdown ---

void TMenuWidget::StartCountdown(float, Callback onTimeEnd)
{
    // A refill already under way goes on undisturbed, and the new action is not taken over.
    if (mRefilling)
        return;
    // The panel has to be in mode 2 first. The method then calls itself from the change's
    // completion, when this condition no longer holds.
    if (mSkipModeAllowed && mMode != 2) {
        ChangeMode(2, [this, onTimeEnd] { StartCountdown(kCountdownTime, onTimeEnd); });
        return;
    }
    // An end button that is up and not yet pressed stays on offer and is raised again, and no
    // countdown starts. A pressed one is hidden and the countdown begins.
    if (mEndButtonShown) {
        if (!mEndButtonUsed) {
            ShowMinigameEndButton();
            return;
        }
        HideMinigameEndButton();
    }
    if (mSkipModeAllowed)
        mEnableImageA("_root.Progress", true);
    mTimeEndAction = onTimeEnd;
    // Already full and of this length: only the action is replaced and the bar does not refill.
    if (mDuration == kCountdownTime && mLevel == 1.0f)
        return;
    mRefilling = true;
    mRunning = false;
    // An interrupted countdown goes on where it stood: a level of 0.4 drops to 0 and climbs back
    // to 0.4 in 0.4 s before it runs. An empty one fills to 1.
    mRefillTarget = mLevel > 0 ? mLevel : 1.0f;
    mLevel = 0;
    // The length is kCountdownTime whatever the caller passes.
    mDuration = kCountdownTime;
    sCountdownLength = kCountdownTime;
}

bool TMenuWidget::RefillCountdown()
{
    if (mRefilling || mMode != 2)
        return false;
    if (mEndButtonShown)
        HideMinigameEndButton();
    if (mSkipModeAllowed)
        mEnableImageA("_root.Progress", true);
    mRefilling = true;
    // Fills from the present level and not from 0: at 0.25 it takes 0.75 s to reach 1. The action
    // set by StartCountdown stays.
    mRefillTarget = 1.0f;
    mRunning = false;
    return true;
}

float TMenuWidget::GetRemainingTime()
{
    return std::max(0.0f, mDuration - mUnlockedElapsed);
}

void TMenuWidget::CountdownStep(float seconds)
{
    // While it refills the level gains 1 a second, locked or not; the run down below waits for the
    // locks.
    if (mRefilling) {
        mLevel += seconds;
        // Held at 0 until the refill is over, so GetRemainingTime starts from the whole duration.
        mUnlockedElapsed = 0;
        if (mLevel >= mRefillTarget) {
            mRefilling = false;
            mLevel = mRefillTarget;
            mRunning = true;
        }
        SetProgress(mLevel);
    } else if (mRunning && !IsLocked()) {
        // The level is a share of the duration: if that were 60 s, 15 s would take off 0.25.
        mLevel -= seconds / mDuration;
        if (mLevel < 0) {
            // Settled before TimeEnd, because the action called there may start a new countdown
            // that sets these fields itself.
            mLevel = 0;
            mRunning = false;
            TimeEnd();
        }
        SetProgress(mLevel);
    }
}

void TMenuWidget::TimeEnd()
{
    if (mTimeEndAction) {
        // A copy: the action may start a new countdown with another action.
        const Callback action = mTimeEndAction;
        action();
    }
    if (mOwner == nullptr)
        return;
    mOwner->StatsTimeUp();
    const boost::shared_ptr<Clip> bar = mHudScene ? mHudScene->FindClip("_root.Progress") : nullptr;
    const boost::shared_ptr<Clip> root = mHudScene ? mHudScene->FindClip("_root") : nullptr;
    const TesmiVector2 at = bar ? bar->GetTranslationAbsolute() : TesmiVector2(0, 0);
    const float x = at.x + kTimeEndOffsetX;
    const float y = at.y + kTimeEndOffsetY;
    const GamesBase::SystemPtr system = GamesBase::MakeParticleSystem(kTimeEndParticle, x, y);
    PlaySound(mOwner, kTimeEndSound);
    if (system && root) {
        const boost::shared_ptr<Clip> clip =
            root->AddNewChildFrom(boost::make_shared<TParticleControler>(system, false), "");
        if (clip) {
            clip->SetTranslationAbsolute(x, y);
            const auto walker = boost::make_shared<PathWalker>(clip);
            // The strokes go 60 pixels down, up, down and up again, so the sparkle ends where it
            // began. At 0.8 s each they last 3.2 s, after which the clip is removed.
            for (int stroke = 0; stroke < 4; ++stroke) {
                const float dy = stroke % 2 == 0 ? kTimeEndStroke : -kTimeEndStroke;
                walker->AddLinePath(LinePath(kTimeEndStrokeTime, TesmiVector2(0, dy)));
            }
            if (const boost::shared_ptr<TCommand> walk = StartPathWalker(walker, &mOwner->GetCommandManager(), 0))
                walk->SetSaveable(false);
            // Weak handles, as the HUD's scene may be gone before the removal is due.
            const boost::weak_ptr<Clip> parent = root;
            const boost::weak_ptr<Clip> child = clip;
            const boost::shared_ptr<TCommand> removal = mOwner->CallLater(
                [parent, child] {
                    const boost::shared_ptr<Clip> from = parent.lock();
                    const boost::shared_ptr<Clip> shown = child.lock();
                    if (from && shown)
                        from->RemoveChild(shown);
                },
                walker->GetTotalTime());
            if (removal)
                removal->SetSaveable(false);
        }
    }
    if (mEndButtonOnZero)
        ShowMinigameEndButton();
    mEnableImageA("_root.Progress", false);
}

void TMenuWidget::SetProgress(float progress)
{
    // Clamping would let a value that is not a number through, so that case is turned into an
    // empty bar first.
    const float level = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    const auto bar = FindSceneObject<TImageExRenderable>(mHudScene, "_root.Progress");
    if (!bar)
        return;
    const float cellWidth = static_cast<float>(bar->GetCellWidth());
    // With a cell 800 wide, level 0 shows 190, level 0.5 shows 440 and level 1 shows 690. The
    // outer clamp matters for narrow cells: at 100 wide, level 0 would ask for 190 and gets 100.
    const float width = std::clamp(kBarBase + level * (cellWidth - kBarMargin), 0.0f, std::max(0.0f, cellWidth));
    bar->SetSourceRect(0, 0, width, static_cast<float>(bar->GetCellHeight()));
    // Setting the progress also makes the bar visible, whatever it was before.
    mEnableImageA("_root.Progress", true);
}

// --- Minigame end and exit buttons ---

void TMenuWidget::ShowSkipText(bool skip)
{
    if (mSkipText)
        mSkipText->SetShown(skip);
    if (mFinishText)
        mFinishText->SetShown(!skip);
}

void TMenuWidget::ShowMinigameExitButton(bool show)
{
    if (!mHudScene || !mButtons[kMinigameExitButton])
        return;
    mEnableImageA("_root.ExMin", show);
    // The clip and the button's clicks are switched together; otherwise an unseen button would
    // still take them.
    mButtons[kMinigameExitButton]->SetHitWhenHidden(show);
}

void TMenuWidget::ShowMinigameEndButton()
{
    if (mButtons[kMinigameEndButton])
        mButtons[kMinigameEndButton]->SetHitWhenHidden(true);
    const boost::shared_ptr<Clip> clip = mHudScene ? mHudScene->FindClip(kEndButtonClip) : nullptr;
    if (clip && mOwner != nullptr) {
        // Starts from the lowest place on every call, so repeated calls do not push the button
        // higher. It then rises at 2400 pixels a second for 0.15 s, which is 360 pixels.
        clip->SetTranslation(0, 0);
        const boost::shared_ptr<TCommand> rise = mOwner->MoveTransform(
            clip, 0, -kEndButtonRise / kEndButtonRiseTime, kEndButtonRiseTime, 0, false);
        if (rise) {
            const boost::weak_ptr<Clip> weak = clip;
            // The bounce is put on only once the rise is over, and only if the clip still exists
            // by then.
            rise->AddFinishCallback([weak] {
                const boost::shared_ptr<Clip> live = weak.lock();
                if (!live)
                    return;
                const auto bounce = boost::make_shared<TWaver>();
                bounce->mAmplitudeY = kBounceAmplitude;
                bounce->mSpeedY = kBounceFrequency;
                bounce->SetYDamping(kBounceDamping);
                bounce->Reset();
                live->SetTransModifier(bounce);
            });
        }
    }
    mEndButtonShown = true;
}

void TMenuWidget::PreviewMinigameEndButton(bool show)
{
    const boost::shared_ptr<Clip> clip = mHudScene ? mHudScene->FindClip(kEndButtonClip) : nullptr;
    // The preview moves the clip alone, without animation and without making the button take
    // clicks. A button really shown is left in its place.
    if (!clip || mEndButtonShown)
        return;
    clip->SetTranslation(0, show ? -kEndButtonRise : 0);
}

bool TMenuWidget::GetButtonCentre(ButtonId id, TesmiVector2& centre) const
{
    const boost::shared_ptr<Clip> clip =
        mHudScene && id >= 0 && id < kButtonCount ? mHudScene->FindClip(kButtonClips[id]) : nullptr;
    if (!clip)
        return false;
    centre = clip->GetTranslationAbsolute();
    return true;
}

bool TMenuWidget::GetEndButtonCentre(TesmiVector2& centre) const
{
    const boost::shared_ptr<Clip> clip = mHudScene ? mHudScene->FindClip(kEndButtonClip) : nullptr;
    if (!clip)
        return false;
    centre = clip->GetTranslationAbsolute();
    return true;
}

void TMenuWidget::HideMinigameEndButton()
{
    if (mButtons[kMinigameEndButton])
        mButtons[kMinigameEndButton]->SetHitWhenHidden(false);
    // Both flags end up false, so a caller that needs them set, as OnMinigameEndButton does, sets
    // them after this call.
    mEndButtonUsed = false;
    const boost::shared_ptr<Clip> clip = mHudScene ? mHudScene->FindClip(kEndButtonClip) : nullptr;
    // Moves the clip 108 pixels down from where it is, at 216 pixels a second. It does not return
    // to its starting place here; the next showing resets it.
    if (clip && mOwner != nullptr)
        mOwner->MoveTransform(clip, 0, kEndButtonDrop / kEndButtonDropTime, kEndButtonDropTime, 0, false);
    mEndButtonShown = false;
}

void TMenuWidget::RefreshMinigameEndButton()
{
    // Brings the bar and the end button back in line with the stored level and flags, for instance
    // after the widgets were rebuilt. CountdownStep stores a plain 0 when the level runs out, so
    // the comparison with 0 is exact.
    SetProgress(mLevel);
    if (mEndButtonShown || (mLevel == 0 && mEndButtonOnZero))
        ShowMinigameEndButton();
}

boost::shared_ptr<TMenuIntereface> TMenuWidgetSpawner::Spawn(GamesBase* owner)
{
    // The new HUD has no scene and no buttons until its Setup is called.
    return boost::make_shared<TMenuWidget>(owner);
}

}  // namespace Tesmi
