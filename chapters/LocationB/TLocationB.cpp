/*
 * Builds and runs the entrance scene of chapter B: its objects, items, hints, ambient sounds and
 * the hidden-object scene tied to it. Attaching the location queues its resources and schedules
 * the set-up, which waits for the transition and the loader, then rebuilds everything from a reset
 * state and asks for the saved game unless this is a restart. Clicks and item uses reach member
 * functions bound by tables and by name, and the registrations at the end give those members the
 * names they are known by. The set-up order matters, since the pointers need the gate button and
 * the hints come after the items they speak of.
 */
#include "chapters/LocationB/TLocationB.h"

#include <cstdlib>
#include <tuple>

#include "core/Random.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/HintConditions.h"
#include "game/HotSpotIndicator.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemConditions.h"
#include "game/ItemSlot.h"
#include "game/ItemsUseAnimations.h"
#include "game/MenuView.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "profile/PlayerProfile.h"
#include "resources/MusicInterface.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TCommand.h"
#include "shell/Cutscene.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuWidget.h"

// Lets Boost.Serialization save and restore a location held through a base pointer. The macro has
// to stand at global scope with the qualified class name.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TLocationB)

namespace Tesmi {

namespace {

// The first four items of the entrance, laid out at set-up; the list ends
// at its entry without a name.
const sItemDef kEntranceItems[] = {{"BlCrys", "Crystal", "BlCrysDef"},
                                   {"StoneL", "Game", "StoneLDef"},
                                   {"Rock", "Game", "RockDef"},
                                   {"Stick", "Game", "StickDef"},
                                   {"", "", ""}};
// Unlike the items above, this one is not laid in the scene: SetUpScenes gives it out directly and
// adds its use animation.
const sItemDef kMacheteDef{"Machete", "Machete", "MacheteDef"};

using ClickMember = void (TLocationB::*)(ActiveObject&);
using UseMember = eUseResult (TLocationB::*)(ActiveObject&, boost::shared_ptr<Item>&);

// A null handler means that the object does not react in that way, and MakeEntranceObjects then
// leaves its handler unset.
struct EntranceObjectRow {
    const char* name;
    const char* definition;
    ClickMember onClick;
    UseMember onUse;
};

// MakeEntranceObjects compares four of these names, GateButt, Snake_1, Snake_2 and ChildrenTrace,
// to fill members. A rename here has to be repeated there, or the member stays null and, for
// GateButt, both pointers are created without their object.
const EntranceObjectRow kEntranceObjects[] = {
    {"GateButt", "GateButtDef", &TLocationB::gateclick, nullptr},
    {"Snake_1", "Snake1Def", &TLocationB::leftsnakeclick, nullptr},
    {"Snake_2", "Snake2Def", &TLocationB::rightsnakeclick, nullptr},
    {"Tooth_Place", "ToothPlaceDef", nullptr, &TLocationB::leftsnakeint},
    {"Scale", "ScaleDef", nullptr, &TLocationB::rightsnakeinit},
    {"StoneLocker", "StoneLockerDef", nullptr, &TLocationB::wallholeuse},
    {"ChildrenTrace", "ChildrenTraceDef", &TLocationB::childrentrace, nullptr},
};

}  // namespace

TLocationB::TLocationB(TesmiAppBase* app) : TakeUseGamesBase(app) {
    Construct();
    mEntranceGame.mScene = CreateScene();
    SetCurrentSubGame(&mEntranceGame);
    // Held true until SetUpScenes reads the real value from the profile, so UpdateElapsed cannot
    // count down to the help text before the scene is there.
    mHelpHintShown = true;
    mHoDone = false;
    mSlidersSolved = false;
}

// Leaves the app null and creates no scene, which is why the destructor tests mScene before
// clearing it.
TLocationB::TLocationB() : TakeUseGamesBase(nullptr) { Construct(); }

void TLocationB::Construct() {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    RegisterSubGames(&mEntranceGame, &mHoSubgame.GetSubGame());
    mEntranceGame.mContainer = boost::make_shared<ObjectsContainer>();
}

// Objects, slots, the item container and the held item are let go before the scene is cleared.
TLocationB::~TLocationB() {
    mEntranceGame.mObjects.clear();
    mEntranceGame.mItemSlots.clear();
    mEntranceGame.mContainer.reset();
    mInventory.reset();
    mHeldItem.reset();
    if (mEntranceGame.mScene) mEntranceGame.mScene->Clear();
}

void TLocationB::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    mCommandManager.AddCommand(nsFunctionInfo::Bind(&TLocationB::makeanimbat, this), 0, 5.0f + RandFloat(10));
    // This can come before the loading below because it only schedules the set-up, which later
    // waits for the loader.
    StartScreen();
    const std::pair<ResourceGroupHandle*, const char*> groups[] = {
        {&mEntranceGroup, "EntranceGame"}, {&mCutsceneGroup, "Cutscene2"}, {&mSlidersGroup, "SlidersGame"}};
    // Each handle is released first, so attaching again does not pile up on an earlier group, and
    // without an app the handles simply stay released.
    for (const auto& [handle, name] : groups) {
        handle->Release();
        if (mApp) handle->Assign(mApp->GetResourceGroup(name));
    }
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr) {
        for (const char* atlas : {"properties/atlases/Location_B_atlas.xml",
                                  "properties/atlases/Minigame_Sliders_atlas.xml",
                                  "properties/atlases/Cutscene2_atlas.xml"})
            resources->LoadAtlasSet(atlas);
    }
    bool queued = false;
    // Queue() stands left of the || so that it runs for each handle. With the operands swapped,
    // the first true result would short-circuit the rest: if the sliders group were queued, the
    // cutscene and entrance groups would not be. One true result is enough to start the loader.
    for (ResourceGroupHandle* handle : {&mSlidersGroup, &mCutsceneGroup, &mEntranceGroup})
        queued = handle->Queue() || queued;
    if (queued) StartResourceLoader();
}

void TLocationB::StartScreen() {
    // A restart rebuilds the chapter from its reset state: it reads no saved game.
    mRestarting = IsInRestart();
    // The set-up takes pictures: it waits for the loader, which may still be
    // placing pictures in the same atlases.
    RunLaterUnsaved([this] { RunWhenResourcesLoaded([this] { SetUpScenes(); }); }, BeginTransition());
}

// Gives an empty string while there is no current scene, so callers need no test of their own.
std::string TLocationB::SceneText(const char* key) const {
    return mScene ? mScene->GetVarString(key, std::string()) : std::string();
}

// Serves both the first entry and a restart, so it starts from mReset and replaces whatever an
// earlier run built. The saved game is requested only near the end, when the scene, objects, items
// and hints it applies to exist.
void TLocationB::SetUpScenes() {
    mReset();
    SetCurrentSubGame(&mEntranceGame);
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    // The delay is a whole number from 1 to 10: a Rand() of 27 gives 27 % 10 + 1 = 8. From then on
    // makeanimalsound schedules itself.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationB::makeanimalsound, this), 0, static_cast<float>(Rand() % 10 + 1));
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    // Without a profile this is false, so the help text can still appear, but nothing remembers
    // that it did.
    mHelpHintShown = profile && profile->GetBool(kHelpShown, false);

    mMacroPointer.reset();
    // A fresh container drops the items of an earlier set-up. It has to exist before it is put
    // into the scene in place of the EnteranceGameItems clip below.
    mEntranceGame.mContainer = boost::make_shared<ObjectsContainer>();
    mEntranceGame.mObjects.clear();
    mEntranceGame.mScene->Clear();
    if (mApp) {
        mApp->LoadTextTable(kTextTable, false);
        mApp->LoadTextTable(kTutorialTable, false);
    }
    Scene& scene = *mEntranceGame.mScene;
    scene.SetOwner(this);
    scene.Load(kEntranceScene);
    if (mHud) scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(mHud), "Menu", false);
    // The bar goes into a new clip "Inventory" where "_root.EnteranceGameInventory"
    // stands, at its place: the clip replaced is the one of that name.
    if (const boost::shared_ptr<Clip> bar =
            scene.ReplaceClipWithContent("_root.EnteranceGameInventory", mInventory, "EnteranceGameInventory", true))
        bar->SetName("Inventory");
    scene.ReplaceClipWithContent("_root.EnteranceGameItems", mEntranceGame.mContainer, "EnteranceGameItems", false);
    SetCurrentSubGame(&mEntranceGame);
    // Read from the newly loaded scene, before ShowGateStages runs, so these are the places the
    // scene itself gives. A clip that is not found leaves its member unchanged.
    for (const auto& [path, home] : {std::make_pair("_root.Gate", &mGateHome), std::make_pair("_root.sliders", &mSlidersHome)})
        if (const boost::shared_ptr<Clip> clip = scene.FindClip(path)) *home = clip->GetTranslation();

    // Has to run before the two pointers are created, since both take mGateButton, which is filled
    // here.
    MakeEntranceObjects();
    boost::shared_ptr<Item> machete;
    GiveItemByNameOut(kMacheteDef, machete);
    if (machete)
        machete->SetUseAnimation(
            nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));
    mMacroPointer = CreateChangeLocationPtr("MacroC", "ArrowL", "SND_COMMON_MACRO_PTR", mGateButton, false);
    mGatePointer = CreateMinigamePointer("GateMinigamepointer", mGateButton, false);

    // Stops at the entry with the empty name; without that entry the loop would run past the end
    // of the array.
    for (const sItemDef* def = kEntranceItems; !def->name.empty(); ++def) LayItem(def->name.c_str(), 0, 0);

    // The green eye starts out filled, with its slot locked, which is why mReset sets its
    // first-time flag to false while the other three start true.
    const boost::shared_ptr<ItemSlot> green = MakeEyeSlot(kGreenEye);
    if (green) {
        boost::shared_ptr<Item> crystal = CreateItemByName({"GreenCrys", "Crystal", "GreenCrysDef"});
        if (crystal) green->PutItem(crystal);
        green->mSwap = true;
        green->mLocked = true;
    }
    // The braces form a list only because both tuples have the same type, so a handler added here
    // needs the same signature as trunkuse and statuteuse.
    for (const auto& [name, definition, onClick] :
         {std::make_tuple("UseTrunk_ShowOrCrystal", "TrunkDef", &TLocationB::trunkuse),
          std::make_tuple("UseStatue_ShowTooth", "SmallStatDef", &TLocationB::statuteuse)})
        if (const boost::shared_ptr<ActiveObject> object = CreateActiveObjectFromScene("_root", name, definition))
            object->mClickHandler = nsFunctionInfo::Bind(onClick, this, nsFunctionInfo::_1);

    mHoSubgame.Setup(kHoScene, SharedLocation(this));
    mHoSubgame.SetOnComplete(nsFunctionInfo::Bind(&TLocationB::mOnHoCompleted, this));
    // Makes the entrance current again, whatever the hidden-object set-up left current, before the
    // set-up is completed.
    SetCurrentSubGame(&mEntranceGame);

    CompleteSetUp(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    mIdleTimer = kIdleTime;
    EnterSubGame(&mEntranceGame);
    MakeHints();
    // Progress that a restart keeps: the rebuilt gate shows it.
    ShowGateStages();

    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation(kNotebookCode);
    if (profile) profile->SetCurrentLocation(GetClassName());
    // A restart skips the load, as the saved game would bring back the progress it is meant to
    // drop. The flag is cleared afterwards so that the next set-up loads normally.
    if (!mRestarting) RequestLoadState();
    mRestarting = false;
    RequestSaveState();
}

void TLocationB::MakeEntranceObjects() {
    for (const EntranceObjectRow& row : kEntranceObjects) {
        boost::shared_ptr<ActiveObject> object = CreateActiveObjectFromScene("_root", row.name, row.definition);
        if (object && row.onClick) object->mClickHandler = nsFunctionInfo::Bind(row.onClick, this, nsFunctionInfo::_1);
        if (object && row.onUse)
            object->mUseHandler = nsFunctionInfo::Bind(row.onUse, this, nsFunctionInfo::_1, nsFunctionInfo::_2);
        // The std::string makes the comparisons below compare text; on the bare const char* they
        // would compare addresses.
        const std::string name = row.name;
        if (name == "GateButt") mGateButton = object;
        else if (name == "Snake_1") mLeftSnake = object;
        else if (name == "Snake_2") mRightSnake = object;
        else if (name == "ChildrenTrace") mChildrenTrace = object;
    }
}

// Finds the definition by name among seven items, three more than the set-up lays out: WhCrys,
// OrCrys and StoneK. Returns null for an unknown name or when the item could not be created, so
// callers have to test the result.
boost::shared_ptr<Item> TLocationB::LayItem(const char* name, float x, float y) {
    for (const sItemDef& def : {sItemDef{"BlCrys", "Crystal", "BlCrysDef"}, sItemDef{"StoneL", "Game", "StoneLDef"},
                                sItemDef{"Rock", "Game", "RockDef"}, sItemDef{"Stick", "Game", "StickDef"},
                                sItemDef{"WhCrys", "Crystal", "WhCrysDef"}, sItemDef{"OrCrys", "Crystal", "OrCrysDef"},
                                sItemDef{"StoneK", "Game", "StoneKDef"}}) {
        if (def.name != name) continue;
        boost::shared_ptr<Item> item = CreateItemByNameWithData(def, "_root");
        if (item) AddObjectToSubGameAt(item, x, y, true);
        return item;
    }
    return nullptr;
}

// The first argument is the number by which MakeRequiredHint refers to a hint, so renumbering one
// means changing those that require it. The longest chain leads to the gate: Rock is picked (30),
// used on StoneLocker (130), then Stick is used there (140), WhCrys is picked (150) and put in
// Eye_White (160), and only then comes the click on GateButt (170).
void TLocationB::MakeHints() {
    sSubGame* entrance = &mEntranceGame;
    mBlueCrystalHint = AddPickHint(2, entrance, "BlCrys", 1, nullptr);
    mOrangeCrystalHint = AddPickHint(3, entrance, "OrCrys", 1, nullptr);
    mWhiteCrystalHint = AddPickHint(4, entrance, "WhCrys", 1, nullptr);
    // These three start with a count of 0, while hints 10, 110 and 150 cover picking the same
    // crystals with a count of 1. They are kept in members so that GetCrystalHint can find them by
    // eye.
    for (const HintPtr& hint : {mBlueCrystalHint, mOrangeCrystalHint, mWhiteCrystalHint})
        if (hint) hint->SetCount(0);
    AddPickHint(10, entrance, "BlCrys", 1, nullptr);
    AddPickHint(20, entrance, "StoneL", 1, nullptr);
    AddPickHint(30, entrance, "Rock", 1, nullptr);
    AddPickHint(40, entrance, "Stick", 1, nullptr);
    AddClickHint(50, entrance, "UseStatue_ShowTooth", 1, nullptr);
    AddPickHint(60, entrance, "StoneK", 1, MakeRequiredHint(50));
    AddUseHint(70, entrance, "StoneK", "Tooth_Place", 1, MakeRequiredHint(60));
    AddUseHint(80, entrance, "BlCrys", "Eye_Blue", 1, MakeRequiredHint(70));
    AddUseHint(90, entrance, "StoneL", "Scale", 1, MakeRequiredHint(20));
    AddClickHint(100, entrance, "UseTrunk_ShowOrCrystal", 1, nullptr);
    AddPickHint(110, entrance, "OrCrys", 1, nullptr);
    AddUseHint(120, entrance, "OrCrys", "Eye_Orange", 1, MakeRequiredHint(110));
    AddUseHint(130, entrance, "Rock", "StoneLocker", 1, MakeRequiredHint(30));
    AddUseHint(140, entrance, "Stick", "StoneLocker", 1, MakeRequiredHint(130));
    AddPickHint(150, entrance, "WhCrys", 1, MakeRequiredHint(140));
    AddUseHint(160, entrance, "WhCrys", "Eye_White", 1, MakeRequiredHint(150));
    AddClickHint(170, entrance, "GateButt", 999, MakeRequiredHint(160));
}

const TakeUseGamesBase::HintPtr& TLocationB::GetCrystalHint(int eye) const {
    // The function returns a reference, so the empty hint has to outlive the call; a plain local
    // would leave it dangling. The green eye, which has no crystal hint, ends up here, and callers
    // have to expect null.
    static const HintPtr kNone;
    switch (eye) {
    case kBlueEye: return mBlueCrystalHint;
    case kOrangeEye: return mOrangeCrystalHint;
    case kWhiteEye: return mWhiteCrystalHint;
    default: return kNone;
    }
}

// Drops this chapter's own handles first, then resets the base, the hidden-object scene and the
// entrance, and last puts the progress values back to their start. The critical-moments scene is
// the one thing rebuilt here; the entrance scene is loaded by SetUpScenes.
void TLocationB::mReset() {
    mMacroPointer.reset();
    mCryticMomentsScene.reset();
    mLeftSnake.reset();
    mRightSnake.reset();
    mGateButton.reset();
    mChildrenTrace.reset();
    for (auto& slot : mEyeSlots) slot.reset();
    mBlueCrystalHint.reset();
    mOrangeCrystalHint.reset();
    mWhiteCrystalHint.reset();
    mAfterTraceCallback.clear();
    TakeUseGamesBase::mReset();
    mHoSubgame.Reset();
    mEntranceGame.Reset();
    mBlueEyeFirstTime = true;
    mGreenEyeFirstTime = false;
    mOrangeEyeFirstTime = true;
    mWhiteEyeFirstTime = true;
    mTraceRevealed = false;
    mGatePointer.reset();
    mHeldItem.reset();
    mCrystalsLocked = 0;
    mCrystalsInEyes = 0;
    mWallBroken = false;
    // Each command is taken out of the manager before its pointer is dropped, because afterwards
    // there would be no handle left to remove it by, and it could still run against the reset
    // state.
    for (boost::shared_ptr<TCommand>* command : {&mReservedCommandA, &mReservedCommandB})
        if (*command) {
            mCommandManager.RemoveCommand(*command);
            command->reset();
        }
    mSlidersPushPending = false;
    mGateOpeningPending = false;
    mGateOpeningWaited = 0;
    mCryticMomentsScene = CreateScene();
    mCryticMomentsScene->SetOwner(this);
    mCryticMomentsScene->Load(kCriticalMomentsScene);
}

// The idle countdown runs only with a HUD and only until the text has been shown; the gate check
// and the hidden-object cursor are served on each call regardless.
void TLocationB::UpdateElapsed(float seconds) {
    TakeUseGamesBase::UpdateElapsed(seconds);
    OpenGateWhenFree(seconds);
    SetNeedsRedraw();
    if (!mHelpHintShown && mHud) {
        // Only a player who does nothing at all for the whole countdown sees the text.
        if (CountDownIdleTimer(seconds)) ShowHelpHint();
    }
    mHoSubgame.UpdateCursor();
}

void TLocationB::ShowHelpHint() {
    if (mHelpHintShown) return;
    // Set before anything else, so the countdown stops even without a profile. The profile's copy
    // is what SetUpScenes reads on a later visit.
    mHelpHintShown = true;
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetBool(kHelpShown, true);
    ReturnHeldItemForced();
    // The press that closes it acts too.
    // At the hint button it speaks of; (50, 50) where a HUD has none.
    const TesmiVector2 at = HintButtonPoint(TesmiVector2(50, 50));
    ShowPassingTutorialTextAt(kHelpHintText, at.x, at.y);
}

void TLocationB::Draw(Graphics& g) {
    // Before the set-up has loaded the scene it is not drawn.
    if (mCurrentSubGame && mScene && mScene->IsLoaded()) DrawSceneWithHeldItem(g);
    // Runs even while the scene is not loaded, and after it otherwise, so what the base draws lies
    // on top.
    TGameBaseWidget::Draw(g);
}

void TLocationB::SaveProgress() {
    TakeUseGamesBase::SaveProgress();
    SaveLocationState();
}

void TLocationB::CheckHeldItemOnHOLists() {
    mHoSubgame.CheckHeldItem();
    TakeUseGamesBase::CheckHeldItemOnHOLists();
}

void TLocationB::Leave() {
    LeaveAfterTransition();
}

void TLocationB::makeanimalsound() {
    static const char* const kSounds[] = {"SOUND_BIRD_1", "SOUND_BIRD_2", "SOUND_BIRD_3", "SOUND_ANIMAL_1"};
    // The 4 has to match the number of entries in kSounds; a larger one would read past the array.
    const char* sound = kSounds[Rand() % 4];
    const int c = std::rand();
    // The third argument comes out as 0.4, 0.5 or 0.6: c = 5 gives (5 % 3 + 4) / 10.0 = 0.6.
    // Dividing by 10.0 matters, as integer division would make it 0 each time.
    PlaySoundByName(sound, 0, (c % 3 + 4) / 10.0, false, 0, false);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationB::makeanimalsound, this), 0, static_cast<float>(Rand() % 10 + 1));
}

void TLocationB::makeanimbat() {
    // The first call is scheduled in OnAttached, before the set-up has run, so there may be no
    // scene yet. The next flight is scheduled outside this test, so a skipped one does not end the
    // series.
    if (mCurrentSubGame && mScene) {
        const boost::shared_ptr<Clip> parent = mScene->FindClip("_root.FlyingBat");
        float flight = 0;
        AnimateBats(this, "SND_COMMON_NETOPEREK", parent, FindResourceImage("IMAGE_NETOPEREK"), &flight);
    }
    mCommandManager.AddCommand(nsFunctionInfo::Bind(&TLocationB::makeanimbat, this), 0, 3.0f + RandFloat(10));
}

// Registered in this order; each name is "TLocationB::" and the member.
TESMI_REGISTER_CALLBACK(TLocationB, trunkuse);
// The registered name follows the member, so renaming a member also changes the name it is looked
// up by.
TESMI_REGISTER_CALLBACK(TLocationB, statuteuse);
TESMI_REGISTER_CALLBACK(TLocationB, leftsnakeclick);
TESMI_REGISTER_CALLBACK(TLocationB, rightsnakeclick);
TESMI_REGISTER_CALLBACK(TLocationB, gateclick);
TESMI_REGISTER_CALLBACK(TLocationB, childrentrace);
TESMI_REGISTER_CALLBACK(TLocationB, blueeye);
TESMI_REGISTER_CALLBACK(TLocationB, orangeEye);
TESMI_REGISTER_CALLBACK(TLocationB, greenEye);
TESMI_REGISTER_CALLBACK(TLocationB, whiteEye);
TESMI_REGISTER_CALLBACK(TLocationB, eyeInOut);
TESMI_REGISTER_CALLBACK(TLocationB, leftsnakeint);
TESMI_REGISTER_CALLBACK(TLocationB, rightsnakeinit);
TESMI_REGISTER_CALLBACK(TLocationB, wallholeuse);
TESMI_REGISTER_CALLBACK(TLocationB, showtrace);
TESMI_REGISTER_CALLBACK(TLocationB, makeanimalsound);
// A pointer to the virtual member: the call goes to the override.
TESMI_REGISTER_CALLBACK(TLocationB, makeanimbat);
// Not tied to an object of the scene: SetUpScenes hands it to the hidden-object scene as its
// completion callback.
TESMI_REGISTER_CALLBACK(TLocationB, mOnHoCompleted);
TESMI_REGISTER_CALLBACK(TLocationB, mActivateSlidersGate);
// The trace tutorial's continuation, which a game saved during the tutorial keeps.
TESMI_REGISTER_CALLBACK(TLocationB, GoNextLocation);

}  // namespace Tesmi
