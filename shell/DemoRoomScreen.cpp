/*
 * Runs a playable room made of four linked places, the room itself, an alcove, a close-up and a
 * hall, each a sub-game with its own scene and object container. OnAttached queues the resource
 * group and lets StartScreen run once it is loaded; StartScreen then builds each place in turn and
 * gives up through Abandon at the first scene that fails to load. After that, clicks drive
 * everything: a handler bound to a scene object either acts on the spot or calls Walk, which
 * enters one place and disables the objects of the one left behind. Delayed steps go through
 * CallLater, with BeginTransition supplying the wait. The room's own saved state is the lamp flag,
 * the hot spots and the close-up.
 */
#include "shell/DemoRoomScreen.h"

#include "core/LookupLog.h"
#include "game/ChangeLocationPtr.h"
#include "game/HotSpotIndicator.h"
#include "game/HintConditions.h"
#include "game/MinigamePointer.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemConditions.h"
#include "game/ItemSlot.h"
#include "graphics/Graphics.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include "shell/DemoMinigameScreen.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuWidget.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::DemoRoomScreen)

namespace Tesmi {

namespace {

// Gives an empty string both for a missing hint and for one that is not showing, so text left in a
// hidden hint is not reported.
std::string ShownText(const std::shared_ptr<Hint>& hint) {
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

}  // namespace

std::vector<std::string> DemoRoomScreen::ContentFiles() {
    return {"properties/SceneDemoRoom.xml", "properties/SceneDemoAlcove.xml", GameApp::kRoomTextTable,
            "particles/Sparkle.xml", "properties/SceneDemoCloseUp.xml", "properties/localized/Tutorial.xml",
            "properties/SceneDemoHall.xml"};
}

DemoRoomScreen::DemoRoomScreen(GameApp* app) : TakeUseGamesBase(app), mDemoApp(app) {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    // The sub-games are registered by address, so they have to stay members that live as long as
    // the screen.
    RegisterSubGames(&mRoom, &mAlcove, &mCloseUp.GetSubGame(), &mHall);
}

// The held item is dropped first, so the state is written with nothing in the player's hand.
void DemoRoomScreen::SaveProgress() {
    DropHeldItem();
    SaveLocationState();
}

// Lets go of the hot spots before the base class resets. MakeHall only appends to mHallSpots, so
// without the clear a second StartScreen would list each hall spot twice and FindHallSpot would
// return the old one.
void DemoRoomScreen::mReset() {
    mMinigameSpot.reset();
    mDoorSpot.reset();
    mHallSpots.clear();
    TakeUseGamesBase::mReset();
    mCloseUp.Reset();
}

// LoadState reads these in exactly this order, the close-up between the door spot and the hall
// spots. A field added or moved here must be added or moved there too.
void DemoRoomScreen::SaveState(SaveOArchive& ar) {
    ar << mLampLit << mMinigameSpot << mDoorSpot;
    mCloseUp.Save(ar);
    ar << mHallSpots;
}

void DemoRoomScreen::LoadState(SaveIArchive& ar) {
    ar >> mLampLit >> mMinigameSpot >> mDoorSpot;
    mCloseUp.Load(ar);
    ar >> mHallSpots;
    // A bat or a fish saved in flight would hang still: their flights are
    // no part of the saved game, only the schedule of the next ones.
    if (mRoom.mScene && mRoom.mScene->GetRoot()) {
        // Only the bat's clip is removed; the fish belongs to the scene, so it is moved off the
        // screen and its image switched off, ready for the next jump.
        mRoom.mScene->GetRoot()->RemoveChildByName("BatTree");
        if (const boost::shared_ptr<Clip> fish = mRoom.mScene->FindClip("_root.Fish")) {
            fish->SetTranslationAbsolute(-100, -100);
            mEnableImageB("_root.Fish.imClip.im", mRoom.mScene, false);
        }
    }
}

DemoRoomScreen::~DemoRoomScreen() = default;

void DemoRoomScreen::OnAttached(WidgetManager* manager) {
    TakeUseGamesBase::OnAttached(manager);
    // Its group is queued as a location's is; the loading screen covers the room meanwhile.
    if (mDemoApp) mRoomGroup.Assign(mDemoApp->GetResourceGroup(GameApp::kRoomGroup));
    // The loader starts only if Queue reports something to load; StartScreen is handed over as a
    // callback in either case.
    if (mRoomGroup.Queue()) StartResourceLoader();
    RunWhenResourcesLoaded([this] { StartScreen(); });
}

// Also the way back to a fresh room: everything is reset before it is built. Each failed load
// returns at once after Abandon, so no sound, timer or save request is started for a room that
// cannot be shown.
void DemoRoomScreen::StartScreen() {
    mReset();
    mLampLit = false;
    mRoom.Reset();
    mRoom.mScene->SetOwner(this);
    if (!mRoom.mScene->Load(kSceneFile)) {
        Abandon(std::string("the demo room cannot read ") + kSceneFile + ": " + mRoom.mScene->GetLastError());
        return;
    }
    if (!MakeAlcove()) {
        Abandon(std::string("the demo room cannot read ") + kAlcoveSceneFile + ": " + mAlcove.mScene->GetLastError());
        return;
    }
    if (!MakeCloseUp()) {
        Abandon(std::string("the demo room cannot read ") + kCloseUpSceneFile + ": " +
                mCloseUp.GetSubGame().mScene->GetLastError());
        return;
    }
    if (!MakeHall()) {
        Abandon(std::string("the demo room cannot read ") + kHallSceneFile + ": " + mHall.mScene->GetLastError());
        return;
    }
    // MakeAlcove and MakeHall leave their own place current, and the creation calls in MakeObjects
    // and MakeHotSpots name no place. Without this switch they would look for the room's clips in
    // the hall.
    SetCurrentSubGame(&mRoom);
    Discover(mRoom);
    mRoom.mScene->ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
    MakeObjects();
    MakeHotSpots();
    MakeHints();
    PlaySoundByName(kHum, 0, kHumVolume, true, -1, false);
    mWelcomeSeconds = ShowMessage(kWelcomeText, kMessageFadeTime);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    CompleteSetUp(true);
    // Each of these two calls starts a chain that schedules its own next run, so they must be made
    // once per start; a second call would double the bats or the fish.
    CallLater(nsFunctionInfo::Bind(&DemoRoomScreen::mLaunchBat, this), kFirstBatDelay);
    CallLater(nsFunctionInfo::Bind(&DemoRoomScreen::mJumpFish, this), kFirstFishDelay);
    FadeIn();
    // The profile continues here next time.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetCurrentLocation(GetClassName());
    // A continued game is read, and the room's state written, by the next update.
    RequestLoadState();
    RequestSaveState();
}

void DemoRoomScreen::MakeObjects() {
    // Each name serves both as the clip to look up under the root and as the object's name. A clip
    // that gives no object is skipped, and the rest still get their handlers.
    const std::pair<const char*, ActiveObject::ClickHandler> objects[] = {
        {"Chest", nsFunctionInfo::Bind(&DemoRoomScreen::mOnChestClick, this, nsFunctionInfo::_1)},
        {"Lamp", nsFunctionInfo::Bind(&DemoRoomScreen::mOnLampClick, this, nsFunctionInfo::_1)},
        {"Painting", nsFunctionInfo::Bind(&DemoRoomScreen::mOnPaintingClick, this, nsFunctionInfo::_1)},
        {"Footprint", nsFunctionInfo::Bind(&DemoRoomScreen::mOnFootprintClick, this, nsFunctionInfo::_1)},
    };
    for (const auto& [name, onClick] : objects)
        if (const boost::shared_ptr<ActiveObject> object = CreateActiveObjectFromScene("_root", name, name))
            object->mClickHandler = onClick;

    // The slot's first condition is left null; the second asks for the item named Gem, the same
    // name the pedestal hint uses.
    CreateItemSlotFromScene("_root", "Pedestal", "Pedestal", boost::shared_ptr<ItemCondition>(),
                            boost::make_shared<ItemNameCondition>("Gem"), {});
    // The first string is the item's name, which the pick hints, the use hint and the pedestal's
    // condition repeat; renaming an item means changing them all.
    for (const sItemDef& def : {sItemDef{"Key", "key", "KeyDef"}, sItemDef{"Gem", "gem", "GemDef"}})
        AddObjectToSubGame(CreateItemByNameWithData(def, "_root"), true);
    const boost::shared_ptr<ActiveObject> exit = CreateActiveObjectFromScene("_root", "Alcove", "Alcove");
    if (exit) {
        exit->mClickHandler = nsFunctionInfo::Bind(&DemoRoomScreen::mOnAlcoveClick, this, nsFunctionInfo::_1);
        AttachArrowHover(exit, "_root.Alcove", mRoom.mScene.get());
    }
    if (const boost::shared_ptr<ActiveObject> closeUp = CreateActiveObjectFromScene("_root", "CloseUp", "CloseUp")) {
        closeUp->mClickHandler = nsFunctionInfo::Bind(&DemoRoomScreen::mOnCloseUpClick, this, nsFunctionInfo::_1);
        AttachArrowHover(closeUp, "_root.CloseUp", mRoom.mScene.get());
    }
    if (const boost::shared_ptr<ActiveObject> hall = CreateActiveObjectFromScene("_root", "Hall", "Hall")) {
        hall->mClickHandler = nsFunctionInfo::Bind(&DemoRoomScreen::mOnHallClick, this, nsFunctionInfo::_1);
        AttachArrowHover(hall, "_root.Hall", mRoom.mScene.get());
    }
}

void DemoRoomScreen::MakeHotSpots() {
    mMinigameSpot = CreateMinigamePointerEx(
        kMinigameSpot, nsFunctionInfo::Bind(&DemoRoomScreen::mOnMinigameClick, this, nsFunctionInfo::_1), true);
    // The door object is made before the location pointer because it is passed to it. It may be
    // null here, in which case only the handler is skipped.
    const boost::shared_ptr<ActiveObject> door = CreateActiveObjectFromScene("_root", "Door", "Door");
    if (door) door->mClickHandler = nsFunctionInfo::Bind(&DemoRoomScreen::mOnDoorClick, this, nsFunctionInfo::_1);
    mDoorSpot = CreateChangeLocationPtr(kDoorSpot, kDoorIndicator, "", door, true);
}

void DemoRoomScreen::MakeHints() {
    AddLocationHint(&mAlcove, "Back", &mRoom, nullptr);
    AddPickHint(kKeyHint, &mRoom, "Key", 1, nullptr);
    AddPickHint(kGemHint, &mRoom, "Gem", 1, nullptr);
    // The use hint depends on the gem's pick hint: the player has to have the gem before being
    // told to place it, so kGemHint is added first.
    AddUseHint(kPedestalHint, &mRoom, "Gem", "Pedestal", 1, MakeRequiredHint(kGemHint));
}

// Returns false only when the scene file fails to load, and StartScreen then takes the reason from
// mAlcove.mScene. A missing Back clip is not a failure.
bool DemoRoomScreen::MakeAlcove() {
    mAlcove.Reset();
    mAlcove.mScene->SetOwner(this);
    if (!mAlcove.mScene->Load(kAlcoveSceneFile))
        return false;
    // Made current before the Back object is created, so that the clip is looked up in the
    // alcove's scene.
    SetCurrentSubGame(&mAlcove);
    mAlcove.mScene->ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
    if (const boost::shared_ptr<ActiveObject> back = CreateActiveObjectFromScene("_root", "Back", "Back")) {
        back->mClickHandler = nsFunctionInfo::Bind(&DemoRoomScreen::mOnBackClick, this, nsFunctionInfo::_1);
        AttachArrowHover(back, "_root.Back", mAlcove.mScene.get());
    }
    // The player starts in the room, so the alcove begins as Walk leaves any place behind: with
    // its objects disabled.
    mAlcove.mContainer->SetObjectsDisabled(true);
    return true;
}

// Setup returns nothing here, so IsReady tells whether the scene was read. The completion handler
// and the Leave object are attached only after that check.
bool DemoRoomScreen::MakeCloseUp() {
    mCloseUp.Setup(kCloseUpSceneFile, SharedLocation(this));
    if (!mCloseUp.IsReady()) return false;
    mCloseUp.SetOnComplete(nsFunctionInfo::Bind(&DemoRoomScreen::mOnCloseUpDone, this));
    Scene* scene = mCloseUp.GetSubGame().mScene.get();
    if (const boost::shared_ptr<ActiveObject> leave = CreateActiveObjectFromScene("_root", "Leave", "Leave")) {
        leave->mClickHandler = nsFunctionInfo::Bind(&DemoRoomScreen::mOnLeaveCloseUpClick, this, nsFunctionInfo::_1);
        AttachArrowHover(leave, "_root.Leave", scene);
    }
    mCloseUp.GetSubGame().mContainer->SetObjectsDisabled(true);
    return true;
}

// Places are told apart by address. Only the alcove has a notebook location of its own; the
// close-up and the hall count as the room.
void DemoRoomScreen::Discover(const sSubGame& subGame) {
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr)
        notebook->DiscoverLocation(&subGame == &mAlcove ? kAlcoveLocation : GameApp::kRoomLocation);
}

// The two places must differ, because the objects of the one left are disabled after the other is
// entered. The close-up is told of every walk, including those that do not lead to it, and gets
// the destination each time.
void DemoRoomScreen::Walk(sSubGame& to, sSubGame& from) {
    EnterSubGame(&to);
    Discover(to);
    from.mContainer->SetObjectsDisabled(true);
    mCloseUp.Start(&to);
}

void DemoRoomScreen::mOnAlcoveClick(ActiveObject&) { Walk(mAlcove, mRoom); }

// Unlike the other ways between places, this one waits: BeginTransition gives the delay after
// which mEnterCloseUp does the walk.
void DemoRoomScreen::mOnCloseUpClick(ActiveObject&) {
    CallLater(nsFunctionInfo::Bind(&DemoRoomScreen::mEnterCloseUp, this), BeginTransition());
}

void DemoRoomScreen::mEnterCloseUp() { Walk(mCloseUp.GetSubGame(), mRoom); }

void DemoRoomScreen::mOnLeaveCloseUpClick(ActiveObject&) { Walk(mRoom, mCloseUp.GetSubGame()); }

void DemoRoomScreen::mOnCloseUpDone() {
    // The player may already have left through the Leave object when completion is reported;
    // walking again would then pull them out of wherever they are.
    if (GetCurrentSubGame() == &mCloseUp.GetSubGame()) Walk(mRoom, mCloseUp.GetSubGame());
    // A finished close-up no longer restores the bar itself.
    if (mInventory) mInventory->mSetActive(true);
    ShowMessage(kCloseUpDoneText, kMessageFadeTime);
}

// The close-up gets to check the held item before the base class does.
void DemoRoomScreen::CheckHeldItemOnHOLists() {
    mCloseUp.CheckHeldItem();
    TakeUseGamesBase::CheckHeldItemOnHOLists();
}

void DemoRoomScreen::UpdateElapsed(float seconds) {
    TakeUseGamesBase::UpdateElapsed(seconds);
    mCloseUp.UpdateCursor();
}

void DemoRoomScreen::mOnBackClick(ActiveObject&) { Walk(mRoom, mAlcove); }

// Clearing mScene makes Draw skip the scene that could not be built. The fader is hidden too,
// since FadeIn is not reached on this path.
void DemoRoomScreen::Abandon(const std::string& reason) {
    if (mDemoApp) mDemoApp->ReportRoomError(reason);
    mScene = nullptr;
    HideFader();
    CloseAfterLeave();
}

// The base class leaves at once, but the screen closes only after the delay that BeginTransition
// returns.
void DemoRoomScreen::Leave() {
    TakeUseGamesBase::Leave();
    CallLater(nsFunctionInfo::Bind(&DemoRoomScreen::mCloseRoom, this), BeginTransition());
}

void DemoRoomScreen::mCloseRoom() { CloseAfterLeave(); }

void DemoRoomScreen::mOpenTrophyRoom() {
    if (mDemoApp) mDemoApp->OpenTrophyRoom();
}

// Schedules itself again after the flight time plus kBatPause, so the pause counts from the end of
// a flight. With a flight of 3 seconds, the next launch comes 3 seconds plus the pause from now.
// The flight starts at 0, so if AnimateBats leaves it alone only the pause remains.
void DemoRoomScreen::mLaunchBat() {
    Image* bat = gResourceManager ? gResourceManager->GetImage(kBatImage) : nullptr;
    float flight = 0;
    AnimateBats(this, kBatSound, mRoom.mScene ? mRoom.mScene->GetRoot() : nullptr, bat, &flight);
    CallLater(nsFunctionInfo::Bind(&DemoRoomScreen::mLaunchBat, this), flight + kBatPause);
}

// The argument is worked out first: the jump starts now, and the value it returns is the wait
// before the next one.
void DemoRoomScreen::mJumpFish() {
    CallLater(nsFunctionInfo::Bind(&DemoRoomScreen::mJumpFish, this), AnimateFishJumps(this));
}

// Draws from back to front: scene, HUD, particles, then the overlays on top. The scene may be null
// after Abandon, so it is tested at each use.
void DemoRoomScreen::Draw(Graphics& g) {
    if (mScene) mScene->Draw(&g);
    // A scene with a "Menu" clip draws the HUD itself (the close-up does);
    // the others have none.
    bool sceneDrawsHud = false;
    if (mScene) {
        // Lives only to the end of this block, so it covers just the Menu lookup, where finding no
        // clip is a normal answer.
        const LookupLog::Optional optional;
        sceneDrawsHud = static_cast<bool>(mScene->FindClip("_root.Menu"));
    }
    if (mHud && !sceneDrawsHud) mHud->Draw(&g, nullptr);
    DrawParticles(&g);
    DrawOverlays(&g);
}

std::string DemoRoomScreen::GetHoverText() const { return ShownText(mHoverHint); }
std::string DemoRoomScreen::GetDescriptionText() const { return ShownText(mDescriptionHint); }
std::string DemoRoomScreen::GetMessageText() const { return ShownText(mMessageHint); }

void DemoRoomScreen::mOnLampClick(ActiveObject& /*lamp*/) {
    // The flag is what SaveState writes; the glow image only follows it.
    mLampLit = !mLampLit;
    mEnableImageA(kLampGlow, mLampLit);
}

void DemoRoomScreen::mOnChestClick(ActiveObject& /*chest*/) { mFireParticle(kSparkle); }

// The note is revealed at the painting's own position, so moving the clip in the scene moves the
// effect with it.
void DemoRoomScreen::mOnPaintingClick(ActiveObject& painting) {
    const TesmiVector2 at = painting.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, GameApp::kRoomLocation, "Painting", "DEMO_ROOM_NOTE_PAINTING",
                     "DEMO_ROOM_PAINTING_REVEALED", 0.5f);
}

void DemoRoomScreen::mOnFootprintClick(ActiveObject& footprint) {
    const TesmiVector2 at = footprint.GetTranslationAbsolute();
    RevealChildTrace(at.x, at.y, GameApp::kRoomLocation, "DEMO_TRACE_FOOTPRINT", "DEMO_ROOM_NOTE_FOOTPRINT",
                     "DEMO_ROOM_FOOTPRINT_REVEALED", 0.5f, false);
}

// Passes no win or exit callback, unlike the hall's spots. DemoMinigameScreen tests for an empty
// callback before calling it, so skipping and leaving both simply close the minigame, and the spot
// stays as it was.
void DemoRoomScreen::mOnMinigameClick(ActiveObject& /*spot*/) {
    if (mApp) mApp->PushScreen(std::make_shared<DemoMinigameScreen>(mApp), false);
}

void DemoRoomScreen::mOnDoorClick(ActiveObject& /*door*/) { ExitToMenu(); }

// The base class sees every key first. The trophy room key is ignored until the room is ready and
// while it is paused; otherwise the held item goes back to the inventory before the transition
// begins, and the trophy room opens when its delay is over.
void DemoRoomScreen::KeyDown(int key) {
    TakeUseGamesBase::KeyDown(key);
    if (key != kTrophyRoomKey || !mDemoApp || !mReady || mPaused) return;
    ReturnHeldItemToInventory();
    PlaySoundByName("SND_COMMON_MENUCLICK", 0, 1.0, false, 0.0f, false);
    CallLater(nsFunctionInfo::Bind(&DemoRoomScreen::mOpenTrophyRoom, this), BeginTransition());
}

// Every method this file binds with nsFunctionInfo::Bind is listed here, except mOnHallClick,
// which is registered beside its definition. That is why small delayed steps such as mCloseRoom
// and mEnterCloseUp are named methods; a newly bound one belongs in the list as well.
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnLampClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnChestClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnPaintingClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnFootprintClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnMinigameClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnDoorClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mCloseRoom);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOpenTrophyRoom);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mLaunchBat);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mJumpFish);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnAlcoveClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnBackClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnCloseUpClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnLeaveCloseUpClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mEnterCloseUp);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnCloseUpDone);

}  // namespace Tesmi
