/*
 * Shows the profile's trophies in two views, a cabinet scene with an object for each earned trophy
 * and a scrolling list with a slider. Attaching raises a fader, schedules SetUpScenes after the
 * transition and registers an input listener; the set-up fills both views, opens the list and
 * fades the room in. The slider, the wheel and the listener all end in mListTop, from which Draw
 * places the rows. ChangeView switches the current view and the slider's visibility. Leaving
 * starts a transition, after which the screen is popped and the earlier cursor restored.
 */
#include "shell/TTrophyRoom.h"

#include "scenegraph/Binder.h"

#include "core/IZoomManager.h"
#include "core/InputManager.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "core/Color.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/PlayerProfile.h"
#include "profile/TrophyBase.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TWidgetUpdatable.h"
#include "shell/TMenuWidget.h"

#include <algorithm>
#include <map>
#include <string>

namespace Tesmi {

namespace {

// Ties a trophy id to the base name of its scene objects. The order of the entries has no meaning,
// but the last one must keep its null name, since the loops stop there.
struct TrophyObjectName {
    int id;
    const char* name;
};

const TrophyObjectName kTrophyObjectNames[] = {
    {9, "Crys"},     {16, "Eagle"},   {1, "Arch2"},       {0, "Arch1"},   {2, "Arch3"},
    {10, "Fish"},    {12, "Hunter1"}, {13, "Hunter2"},    {5, "Labirynth"}, {8, "Sounds"},
    {14, "Maya1"},   {15, "Maya2"},   {7, "Riddle"},      {17, "Runner"}, {18, "Sprinter"},
    {4, "Sliders"},  {3, "Trap"},     {6, "Tube"},        {11, "Wheel"},  {-1, nullptr},
};

constexpr double kSliderMax = 100.0;

Image* RoomImage(const char* id) {
    return gResourceManager ? gResourceManager->GetImage(id) : nullptr;
}

// The list's top for a slider position 0..1.
int ListTopAt(double position) {
    // Position 0 gives kListStart and position 1 gives kListStart - kScrollRange: the list moves
    // up as the slider advances. The cast drops fractions of a pixel.
    return TTrophyRoom::kListStart - static_cast<int>(position * TTrophyRoom::kScrollRange);
}

}  // namespace

// Returns null for an id outside the table. That includes -1, because the loop ends at the closing
// entry before comparing its id.
const char* GetTrophyObjectName(int id) {
    for (const TrophyObjectName* entry = kTrophyObjectNames; entry->name; ++entry)
        if (entry->id == id) return entry->name;
    return nullptr;
}

void TrophyRoomInputListener::OnExtraEvent1(float x, float y, float, float, float, float wheel) {
    mRoom->OnListenerEvent(x, y, wheel);
}

TTrophyRoom::TTrophyRoom(TesmiAppBase* app) : TakeUseGamesBase(app) {
    if (gResourceManager) SetButtonFont(gResourceManager->RequireFont("FONT_DEFAULT"));
    TrophyBase::LoadTrophyLargeFont();
    TrophyBase::LoadTrophyListFont();
    SetCurrentSubGame(&mCabinetView);
    // Leaving before the set-up gives back the cursor of the opening screen.
    if (app) mSavedCursor = app->GetCursorType();
}

// The held item and both views are let go before mTrophiesGroup is released, so the resource group
// is still held while the scenes are dropped.
TTrophyRoom::~TTrophyRoom() {
    mHeldItem.reset();
    mCabinetView.Reset();
    mListView.Reset();
    mInputListener.reset();
    mTrophiesGroup.Release();
    mSlider.reset();
    mExitButton.reset();
    mViewButton.reset();
}

// The fader goes up before anything is loaded and stays until FadeIn at the end of SetUpScenes, so
// the half-built room is not seen. The loader is started only when the group reports something to
// queue.
void TTrophyRoom::OnAttached(WidgetManager* manager) {
    TakeUseGamesBase::OnAttached(manager);
    RaiseFader();
    StartScreen();
    if (mApp) mTrophiesGroup.Assign(mApp->GetResourceGroup(kResourceGroup));
    if (gResourceManager) gResourceManager->LoadAtlasSet(kAtlasSet);
    if (mTrophiesGroup.Queue()) StartResourceLoader();
    mInputListener = std::make_shared<TrophyRoomInputListener>(this);
    if (const auto input = System::GetInputManager()) input->AddListener(mInputListener);
}

// The listener refers back to this room, so it is taken off the input manager before the room
// goes. Resetting the pointer makes a second detach skip this step.
void TTrophyRoom::OnDetached(WidgetManager* manager) {
    if (mInputListener) {
        if (const auto input = System::GetInputManager()) input->RemoveListener(mInputListener);
        mInputListener.reset();
    }
    TakeUseGamesBase::OnDetached(manager);
}

void TTrophyRoom::StartScreen() {
    const float delay = BeginTransition();
    if (mHud) mHud->Setup();
    // Bound by the project's binder, so a saved game writes it as absent.
    CallLater(nsFunctionInfo::Bind(&TTrophyRoom::SetUpScenes, this), delay);
}

// Builds both views, the slider and the buttons. Until it has run mSlider is null, which is why
// the wheel and listener methods test for it.
void TTrophyRoom::SetUpScenes() {
    mLineImage = RoomImage("IMAGE_TROP_LIST_LINE");
    mCabinetView.mScene->Load(kCabinetScene);
    mListView.mScene->Load(kListScene);
    // The cabinet is current while its objects are created, as CreateActiveObjectFromScene is
    // given no scene of its own. The list becomes current once the trophies are read.
    SetCurrentSubGame(&mCabinetView);
    Image* thumb = RoomImage("IMAGE_TROP_LIST_SLID");
    // The scene reader shows a plain picture whatever its visible flag: the
    // glow shows only while the pointer is on a trophy.
    if (const boost::shared_ptr<Clip> glow = mCabinetView.mScene->FindClip("_root.glow")) glow->SetVisible(false);

    // The cabinet objects by trophy id, while this set-up runs.
    std::map<int, boost::shared_ptr<ActiveObject>> objects;
    for (const TrophyObjectName* entry = kTrophyObjectNames; entry->name; ++entry) {
        const std::string name = entry->name;
        // Two scene names come from one base name: id 9, "Crys", gives "CrysC" and "CrysD". An
        // entry whose object cannot be made is skipped, and the trophy loop below allows for the
        // gap.
        const boost::shared_ptr<ActiveObject> object =
            CreateActiveObjectFromScene("_root", (name + "C").c_str(), (name + "D").c_str());
        if (!object) continue;
        // Inactive until the profile shows the trophy as finished, so an unearned trophy does not
        // react to the pointer.
        object->mSetActive(false);
        TesmiVector2 at(0, 0);
        if (const boost::shared_ptr<Clip> clip = object->GetClip()) at = clip->GetTranslationAbsolute();
        // The position is captured by value, so the handlers need neither the clip nor the local
        // variable later.
        object->mEnterHandler = [this, at] { ShowGlow(true, at); };
        object->mLeaveHandler = [this, at] { ShowGlow(false, at); };
        objects[entry->id] = object;
    }

    int newRow = -1;
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile()) {
        const auto trophies = profile->mTrophies;
        for (std::size_t i = 0; i < trophies.size(); ++i) {
            const auto trophy = std::dynamic_pointer_cast<TrophyBase>(trophies[i]);
            if (!trophy) continue;
            const int id = trophy->GetId();
            // Ids outside the table have a row but nothing in the cabinet.
            if (const char* name = GetTrophyObjectName(id)) {
                // Called for unfinished trophies too, which switches their pictures off.
                mEnableImageB(std::string("_root.") + name, mCabinetView.mScene, trophy->IsFinished());
                const auto object = objects.find(id);
                if (trophy->IsFinished() && object != objects.end()) object->second->mSetActive(true);
            }
            // The newly earned trophy's row is noted for scrolling and the mark is cleared at
            // once, so the next visit does not scroll to it again. This stands outside the name
            // test, so an id without a cabinet object still counts.
            if (profile->miLastTrophyId == id) {
                newRow = static_cast<int>(i);
                profile->miLastTrophyId = -1;
            }
        }
    }

    EnterSubGame(&mListView);

    mSlider = std::make_shared<Slider>(nullptr, thumb, kSliderId, this);
    mSlider->SetRange(0, kSliderMax);
    mSlider->Resize(897, 190, 24, 425);
    mSlider->mHorizontal = false;
    if (newRow >= 0) {
        // Scrolls to one row before the new one, leaving the new trophy second from the top: row 3
        // scrolls by two pitches. Row 0 would give a negative share and is clamped to 0, and rows
        // near the end stop at 1.
        const double position =
            std::clamp(static_cast<double>(kRowPitch * newRow - kRowPitch) / kScrollRange, 0.0, 1.0);
        // The list top is set beside the slider position; the two must agree, or the rows would
        // jump at the first scroll.
        mListTop = ListTopAt(position);
        mSlider->SetPosition(position);
    }
    AddOwnedWidget(mSlider.get(), mManager);

    mExitButton = MakeButton("_root.ExitButton", &TTrophyRoom::Leave);
    mViewButton = MakeButton("_root.ShowButton", &TTrophyRoom::ToggleView);

    if (mHud) {
        mHud->BringButtonsToFront();
        mHud->SetButtonsHidden(true);
        // SetYesNoShown belongs to TMenuWidget, so another kind of HUD skips this.
        if (auto* menu = dynamic_cast<TMenuWidget*>(mHud.get()))
            menu->SetYesNoShown(true);
    }
    if (mApp) {
        // Replaces the cursor saved at construction with the one in force now; Leave hands this
        // one back.
        mSavedCursor = mApp->GetCursorType();
        mApp->SetCursorType(CURSOR_POINTER);
    }
    // The room is set up: the fader it was attached under fades away.
    FadeIn();
}

std::shared_ptr<ButtonEx> TTrophyRoom::MakeButton(const char* clipName, void (TTrophyRoom::*onClick)()) {
    const std::shared_ptr<ButtonEx> button =
        CreateImageButton("IMAGE_TROP_CVBUTT", "IMAGE_TROP_CVBUTT_H", "IMAGE_TROP_CVBUTT_O", 0);
    // The member pointer is copied into the callback, since the parameter is gone by the time of a
    // click.
    button->SetClickCallback([this, onClick] { (this->*onClick)(); });
    // Both scenes draw the button through its controller; the hidden widget
    // still takes the clicks.
    const boost::shared_ptr<Widget> widget(button.get(), [button](Widget*) {});
    // The wrapper's deleter holds a copy of the std pointer and deletes nothing itself. The clips
    // thus keep the button alive without a second owner destroying it.
    for (Scene* scene : {mCabinetView.mScene.get(), mListView.mScene.get()}) {
        if (const boost::shared_ptr<Clip> clip = scene->FindClip(clipName))
            clip->SetContent(boost::make_shared<TWidgetControler>(widget));
    }
    button->SetVisible(false);
    button->SetHitWhenHidden(true);
    button->SetMouseEnterCallback(MakeHoverSound());
    return button;
}

void TTrophyRoom::ToggleView() {
    ++mViewCount;
    ChangeView(mViewCount);
}

void TTrophyRoom::ChangeView(int n) {
    PlaySoundByName("SND_COMMON_CHANGE_VIEW", 0, 1.0, false, 0.0f, false);
    // Even means the cabinet and odd the list. ToggleView counts up first, so from 1 it passes 2,
    // which wraps to 0 and opens the cabinet.
    mViewCount = n % 2;
    if (mViewCount == 0) {
        if (mSlider) mSlider->SetVisible(false);
        EnterSubGame(&mCabinetView);
    } else {
        if (mSlider) mSlider->SetVisible(true);
        EnterSubGame(&mListView);
    }
    // Repeated after each change of view, so the HUD's buttons stay hidden in both.
    if (mHud) mHud->SetButtonsHidden(true);
}

void TTrophyRoom::Draw(Graphics& g) {
    const Color saved = g.GetColor();
    if (IsListView()) {
        g.SetColor(Color(0, 0, 0, 255));
        // The list font chosen at construction, with its fallback.
        g.SetFont(TrophyBase::GetListFont());
        mListView.mScene->Draw(&g);

        // The clip in force is kept and put back after the rows, so that the objects and overlays
        // drawn later are not cut to the list's window.
        const TRect<float> clip = g.GetClipRect();
        const float width = static_cast<float>(GetGameWidth());
        const float height = static_cast<float>(GetGameHeight());
        // Keeps scrolled rows inside the list's window. At a game height of 768 the last argument
        // is 768 - 336 = 432, and it scales with the height while the 184 is fixed.
        g.SetClipRect(0, 184, width, height - height * 336 / 768);
        if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile()) {
            const auto trophies = profile->mTrophies;
            for (std::size_t i = 0; i < trophies.size(); ++i) {
                const float y = static_cast<float>(static_cast<int>(i) * kRowPitch + mListTop);
                // Skips rows outside the window. The bounds apply to the row's y and the dividing
                // line lies 60 lower, so the lines drawn fall between 50 and 640.
                if (!(y > -10 && y < 580)) continue;
                g.SetColor(Color(255, 255, 255, 255));
                if (mLineImage) g.DrawImage(mLineImage, 120, y + 60);
                if (const auto trophy = std::dynamic_pointer_cast<TrophyBase>(trophies[i]))
                    trophy->DrawRow(static_cast<int>(i), mListTop, &g);
            }
        }
        g.SetClipTRect(clip);
    } else {
        mCabinetView.mScene->Draw(&g);
    }
    // The list view has set its own font, so the button font is chosen again for the objects and
    // overlays.
    g.SetFont(GetButtonFont());
    if (mCurrentSubGame) mCurrentSubGame->mContainer->DrawObjects(&g);
    DrawOverlays(&g);
    g.SetColor(saved);
}

void TTrophyRoom::KeyDown(int key) {
    if (key == kEscapeKey) Leave();
    TakeUseGamesBase::KeyDown(key);
}

// Takes a value on the 0 to 100 scale, not a 0 to 1 position: 75 puts the list at three quarters
// of its range. Callers must make sure that mSlider exists.
void TTrophyRoom::SetSliderValue(double value) {
    value = std::clamp(value, 0.0, kSliderMax);
    mSlider->SetValue(value);
    mListTop = ListTopAt(value / kSliderMax);
}

void TTrophyRoom::MouseWheel(float delta) {
    if (!mSlider) return;
    // A positive delta lowers the value and so moves the list back towards its first row.
    SetSliderValue(mSlider->GetValue() - delta * kWheelStep);
}

// Here the position is already a share from 0 to 1, so it goes to ListTopAt undivided.
void TTrophyRoom::SliderValueChanged(int, double position, double) {
    mListTop = ListTopAt(position);
}

// An event at a new position updates whether the pointer is near the slider; one at the same
// position scrolls. A wheel value that arrives together with a movement is therefore not used.
void TTrophyRoom::OnListenerEvent(float x, float y, float wheel) {
    if (!mSlider) return;
    TesmiVector2 point(x, y);
    // The slider's rectangle is in game coordinates, so the window position is converted before
    // the comparison.
    if (const auto zoom = System::GetZoomManager()) point = zoom->WindowToGame(point);
    if (point.x != mListenerMousePos.x || point.y != mListenerMousePos.y) {
        mListenerMousePos = point;
        const int px = static_cast<int>(point.x), py = static_cast<int>(point.y);
        const TRect<int> r = mSlider->GetRect();
        // The zone reaches 30 pixels past either side. For the slider placed at x 897 with width
        // 24 it runs from 867 up to but not including 951.
        mMouseOverSlider = px >= r.mX - 30 && px < r.mX + r.mWidth + 30 && py >= r.mY && py < r.mY + r.mHeight;
    } else if (mMouseOverSlider) {
        SetSliderValue(mSlider->GetValue() + wheel * 0.5);
    }
}

void TTrophyRoom::ShowGlow(bool visible, TesmiVector2 position) {
    if (const boost::shared_ptr<Clip> glow = mCabinetView.mScene->FindClip("_root.glow")) {
        glow->SetVisible(visible);
        glow->SetTranslation(position.x, position.y);
    }
}

std::function<void()> TTrophyRoom::MakeHoverSound() {
    // The sound is looked up once, when the callback is made. The callback captures the
    // application and not the room, so it does not depend on the room's lifetime.
    const int slot = gResourceManager ? gResourceManager->FindSoundId("SND_COMMON_GUI_OVER") : -1;
    TesmiAppBase* app = mApp;
    return [app, slot] {
        if (app) app->PlaySoundEx(slot, 0, 1.0f, false);
    };
}

void TTrophyRoom::Leave() {
    // Escape and the exit button both come here; the flag keeps a second request during the
    // transition from popping another screen.
    if (mLeaving) return;
    mLeaving = true;
    TakeUseGamesBase::Leave();
    PlaySoundByName("SND_COMMON_MENUCLICK", 0, 1.0, false, 0.0f, false);
    const float delay = BeginTransition();
    // The command does nothing itself and serves as a timer: its finish callbacks run once the
    // transition's delay is over.
    const boost::shared_ptr<TCommand> command = CallLater(TCommand::Callback(), delay);
    // The application and the cursor are copied, so that the callbacks do not reach into the room
    // while it is being removed.
    TesmiAppBase* app = mApp;
    const CursorType cursor = mSavedCursor;
    command->AddFinishCallback([app] {
        if (app) app->PopScreenLater();
    });
    command->AddFinishCallback([app, cursor] {
        if (app) app->SetCursorType(cursor);
    });
}

}  // namespace Tesmi
