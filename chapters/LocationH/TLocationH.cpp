/*
 * Runs a chapter of three linked sub-scenes, from loading its resources to saving its state.
 * Attaching the screen queues the resource groups; once the transition and the loader are done,
 * SetUpScenes loads the scenes and makes each one's objects while that scene is current. Tables of
 * rows tie the objects to their use and click handlers. In play GoToSubScene moves between the
 * scenes and also handles first visits and the HUD's change for the gem search. Drawing waits for
 * mSetUp, which is raised when the set-up is complete.
 */
#include "chapters/LocationH/TLocationH.h"

#include <boost/make_shared.hpp>

#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemsUseAnimations.h"
#include "game/MenuView.h"
#include "game/MinigamePointer.h"
#include "game/ObservationRecount.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "resources/MusicInterface.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/Cutscene.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

// Registers the class with Boost.Serialization, so that an object saved through a base pointer can
// be made again as a TLocationH.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TLocationH)

namespace Tesmi {

const sItemDef TLocationH::kKey{"Key", "Key", "KeyDef"};
const sItemDef TLocationH::kMachete{"Machete", "Machete", "MacheteDef"};
const sItemDef TLocationH::kStatute{"Statute", "Statute", "StatuteDef"};
const sItemDef TLocationH::kSmallKey{"SmallKey", "SmallKey", "SmallKeyDef"};
const sItemDef TLocationH::kGemPouch{"Gems", "Gems", "AllGemsDef"};
const std::array<sItemDef, 2> TLocationH::kH1Stones{{{"Stone1", "Stone", "Stone1Def"}, {"Stone2", "Stone", "Stone2Def"}}};
const std::array<sItemDef, 2> TLocationH::kH2Stones{{{"Stone3", "Stone", "Stone3Def"}, {"Stone4", "Stone", "Stone4Def"}}};
// Sixteen rows, four for each kind. The second string is the one SetUpScenes passes to the gem
// list with a count of 4, so a change of kind or number has to be made in both places.
const std::array<sItemDef, TLocationH::kGemCount> TLocationH::kGemItems{{
    {"Ametyst1", "Ametyst", "Ametyst1Def"}, {"Ametyst2", "Ametyst", "Ametyst2Def"},
    {"Ametyst3", "Ametyst", "Ametyst3Def"}, {"Ametyst4", "Ametyst", "Ametyst4Def"},
    {"Emerald1", "Emerald", "Emerald1Def"}, {"Emerald2", "Emerald", "Emerald2Def"},
    {"Emerald3", "Emerald", "Emerald3Def"}, {"Emerald4", "Emerald", "Emerald4Def"},
    {"Opal1", "Opal", "Opal1Def"},          {"Opal2", "Opal", "Opal2Def"},
    {"Opal3", "Opal", "Opal3Def"},          {"Opal4", "Opal", "Opal4Def"},
    {"Rubin1", "Rubin", "Rubin1Def"},       {"Rubin2", "Rubin", "Rubin2Def"},
    {"Rubin3", "Rubin", "Rubin3Def"},       {"Rubin4", "Rubin", "Rubin4Def"},
}};
// The first two emeralds share one id, as the hint table has always had them.
const std::array<int, TLocationH::kGemCount> TLocationH::kGemHintIds{
    {220, 230, 240, 250, 260, 260, 270, 280, 290, 300, 310, 320, 330, 340, 350, 360}};

namespace {

using UseMember = eUseResult (TLocationH::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickMember = void (TLocationH::*)(ActiveObject&);

// A row of a sub-location's object table.
struct ObjectRow {
    // The object's name under "_root" in the scene; the definition beside it goes to the same
    // creation call.
    const char* name;
    const char* definition;
    // Either handler may be null: the set-up loops then leave that handler of the object unset.
    UseMember onUse;
    ClickMember onClick;
};

}  // namespace

TLocationH::TLocationH(TesmiAppBase* app) : TakeUseGamesBase(app) { Construct(); }

// Makes the screen without an application, so Construct and the code it shares with the other
// constructor must cope with a null mApp.
TLocationH::TLocationH() : TakeUseGamesBase(nullptr) { Construct(); }

// Shared by both constructors. It makes the three sub-scenes but loads nothing into them; that is
// left to SetUpScenes.
void TLocationH::Construct() {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    RegisterSubGames(&mH1, &mH2, &mH3);
    if (mApp && mApp->GetResourceManager()) SetButtonFont(mApp->GetResourceManager()->FindFont("FONT_DEFAULT"));
    MakeSubScenes({&mH1, &mH2, &mH3});
    // Nothing is current until the set-up: the scenes are empty.
    SetCurrentSubGame(nullptr);
}

// Takes things down from the outside in: the held item and the inventory, then the kept objects,
// and the scenes last.
TLocationH::~TLocationH() {
    mHeldItem.reset();
    mInventory.reset();
    // Cleared before the scenes are released, so nothing reached from here on finds a current
    // sub-scene that is going away.
    mCurrentSubGame = nullptr;
    // The objects leave their clips while the scenes still hold them.
    ReleaseKept();
    ReleaseSubScenes({&mH3, &mH2, &mH1});
}

// Starts the screen and hands its resources to the loader. StartScreen comes first but only
// schedules the set-up, which waits for the loader before it touches a picture.
void TLocationH::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    RaiseFader();
    StartScreen();
    ResourceGroupHandle* groups[] = {&mGroupRotateGame,   &mGroupTrapMiniGame, &mGroupSlidersGame,
                                     &mGroupHiddenMatching, &mGroupMacroH1,    &mGroupMacroH2,
                                     &mGroupMacroH3,      &mGroupMacroHOrder,  &mGroupCutscene6};
    // Names and handles are paired by position: groups[3], mGroupHiddenMatching, takes
    // "HiddenMatchingElements". A new group needs an entry at the same place in both arrays and a
    // higher loop bound.
    const char* const names[] = {"RotateGame", "TrapMiniGame", "SlidersGame", "HiddenMatchingElements", "MacroH1",
                                 "MacroH2",    "MacroH3",      "MacroHOrder", "Cutscene6"};
    for (std::size_t i = 0; i < 9; ++i) {
        // Dropping the old group first means a second attachment starts from fresh handles, and
        // without an application the handles stay released.
        groups[i]->Release();
        if (mApp) groups[i]->Assign(mApp->GetResourceGroup(names[i]));
    }
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr) {
        for (const char* atlases :
             {"properties/atlases/Location_H1_atlas.xml", "properties/atlases/Location_H2_atlas.xml",
              "properties/atlases/Location_H3_atlas.xml", "properties/atlases/Minigame_trap_hiddenMatching.xml",
              "properties/atlases/Minigame_Rotate_atlas.xml", "properties/atlases/Minigame_Sliders_atlas.xml"})
            resources->LoadAtlasSet(atlases);
    }
    bool queued = false;
    // Queue() stands on the left of || so that it runs for every group. The other way round, the
    // first group that returned true would keep the rest from being queued.
    for (ResourceGroupHandle* group : groups) queued = group->Queue() || queued;
    if (queued) StartResourceLoader();
}

void TLocationH::StartScreen() {
    // The set-up takes pictures: it waits for the loader, which may still be
    // placing pictures in the same atlases.
    RunLaterUnsaved([this] { RunWhenResourcesLoaded([this] { SetUpScenes(); }); }, BeginTransition());
}

// Builds the chapter in a fixed order: reset, texts, gem list, scenes, shared widgets, then the
// objects of H1, H2 and H3, and at last the requests for the saved state.
void TLocationH::SetUpScenes() {
    // The reset must come first, because it creates the gem list that is filled below.
    mReset();
    if (mApp) {
        mApp->LoadTextTable("properties\\localized\\H1.xml", true);
        mApp->LoadTextTable("properties\\localized\\H2.xml", true);
        mApp->LoadTextTable("properties\\localized\\H3.xml", true);
    }
    if (mGemList) {
        // Four entries of four gems match the sixteen rows of kGemItems.
        mGemList->AddEntry("H3_GEM_AMETYSTS", "Ametyst", 4);
        mGemList->AddEntry("H3_GEM_EMERALDS", "Emerald", 4);
        mGemList->AddEntry("H3_GEM_OPALS", "Opal", 4);
        mGemList->AddEntry("H3_GEM_RUBINS", "Rubin", 4);
        mGemList->SetShowBackground(false);
        // With one row to a column, the four entries stand side by side.
        mGemList->SetRowsPerColumn(1);
        mGemList->mDoneMark = true;
        HiddenObjectsList::SetDoneMarkImage("IMAGE_GUI_CRUSH_LINE");
        mGemList->mTextColor = Color(255, 255, 255, 255);
        mGemList->Layout();
    }
    for (sSubGame* sub : {&mH1, &mH2, &mH3}) sub->mScene->SetOwner(this);
    mH1.mScene->Load(kSceneH1);
    mH2.mScene->Load(kSceneH2);
    mH3.mScene->Load(kSceneH3);
    // Every hall shows H1's container, the current one's: a lying item of H2
    // or H3 stands on its own clip and is drawn by it.
    SetCurrentSubGame(&mH1);
    // Each scene gets a menu view of its own over the one HUD, while the inventory and H1's
    // container are the same objects in all three. The gem list is shown in H3 alone.
    for (sSubGame* sub : {&mH1, &mH2, &mH3}) {
        Scene& scene = *sub->mScene;
        if (mHud) scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(mHud), "Menu", false);
        scene.ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
        scene.ReplaceClipWithContent("_root.Items", mH1.mContainer, "Items", false);
        if (sub == &mH3 && mGemList)
            scene.ReplaceClipWithContent("_root.List", boost::make_shared<HiddenObjectsListView>(mGemList), "List",
                                         true);
    }
    ResetChapterFields();
    if (mGemList) mGemList->SetOnComplete(nsFunctionInfo::Bind(&TLocationH::mOnHiddenCompleted, this));
    // The set-up functions create objects in the current sub-scene, so each scene is made current
    // before its own function runs.
    SetCurrentSubGame(&mH1);
    SetUpH1();
    GoToSubScene(&mH2);
    SetUpH2();
    mMakeEyes();
    GoToSubScene(&mH3);
    SetUpH3();

    // Set only after the walk through H2 and H3. Any earlier, that walk would count as first
    // visits, mark the places in the notebook and enable the chest pointers. The return to H1
    // below uses up the first flag, which leaves {false, true, true}.
    mDiscoverPending = {true, true, true};
    CompleteSetUp(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    GoToSubScene(&mH1);
    MakeHints();
    mCriticalScene = CreateScene();
    mCriticalScene->SetOwner(this);
    mCriticalScene->Load(kCriticalMomentsScene);
    mMakeBat(5.0f);
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    if (GameStatsCollector* stats = CurrentStats()) {
        // Two observations and one trace match the handlers bound in the tables; both paintings in
        // H3 share mH3Observation2 and so count as one.
        stats->SetObservationsTotal(2);
        stats->SetTracesTotal(1);
    }
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetCurrentLocation(GetClassName());
    // From here on Draw paints the scenes.
    mSetUp = true;
    // The load is requested ahead of the save; the other way round, the fresh set-up could be
    // written over a stored game.
    RequestLoadState();
    RequestSaveState();
}

// Creates the item and adds it to the current sub-scene. The result is null when the item could
// not be made, so callers test it before use.
boost::shared_ptr<Item> TLocationH::PlaceItem(const sItemDef& def) {
    const boost::shared_ptr<Item> item = CreateItemByName(def);
    if (item) AddObjectToSubGameAt(item, 0, 0, true);
    return item;
}

// Makes the objects of H1 from the table, then the pointers and items that depend on them. The
// members below pick objects by row number, so a row inserted in the middle shifts them.
void TLocationH::SetUpH1() {
    const ObjectRow rows[] = {
        {"ThinStal", "ThinStalDef", &TLocationH::mStalactitesTest, &TLocationH::mStalactitesClick},
        {"ThickStal", "ThickStalDef", &TLocationH::mThickStalactitesTest, &TLocationH::mGoToH2},
        {"Chest", "ChestDef", &TLocationH::mChestH1Test, &TLocationH::mH1ChestClick},
        {"Relief", "ReliefDef", &TLocationH::mRelicsTestFunc, &TLocationH::mH1Observation1},
        {"Corridor", "CorridorDef", nullptr, &TLocationH::mCheesTrigger},
        {"Pedestal1", "PedestalDef1", &TLocationH::mPedestalTst1, nullptr},
        {"Pedestal2", "PedestalDef2", &TLocationH::mPedestalTst2, nullptr},
        {"Pedestal3", "PedestalDef3", nullptr, nullptr},
        {"Pedestal4", "PedestalDef4", &TLocationH::mPedestalTst4, nullptr},
    };
    boost::shared_ptr<ActiveObject> made[9];
    for (std::size_t i = 0; i < 9; ++i) {
        made[i] = CreateActiveObjectFromScene("_root", rows[i].name, rows[i].definition);
        // An object that could not be created stays null in its place, so the row numbers used
        // below still hold.
        if (!made[i]) continue;
        if (rows[i].onUse) made[i]->mUseHandler = nsFunctionInfo::Bind(rows[i].onUse, this, nsFunctionInfo::_1, nsFunctionInfo::_2);
        if (rows[i].onClick) made[i]->mClickHandler = nsFunctionInfo::Bind(rows[i].onClick, this, nsFunctionInfo::_1);
    }
    mThinStal = made[0];
    mThickStal = made[1];
    // Row 4 is "Corridor"; the rows between are reached through their handlers and need no member.
    mCorridor = made[4];
    mCorridorPointer = CreateMinigamePointer("M1", mCorridor, false);
    // The arrow is tied to the thick stalactites, whose click handler mGoToH2 lets nobody through
    // until mStalactitesLeft is 0.
    mArrowH2 = CreateChangeLocationPtr("ArrowH2", "Arrow", "SND_COMMON_LOCATION_PTR", mThickStal, false);

    // The third pedestal starts out filled: its picture is shown, its row has no handlers, and
    // mFiguresPlaced starts at 1 to count it.
    if (const auto image = FindSceneObject<TImageExRenderable>(mH1.mScene, "_root.Pedestal3Img"))
        image->mSetVisible(true);
    boost::shared_ptr<Item> machete;
    // The animation is bound without this screen, so it takes nothing but the two arguments of the
    // call.
    if (GiveItemByNameOut(kMachete, machete) && machete)
        machete->SetUseAnimation(
            nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));
    if (const boost::shared_ptr<Item> key = PlaceItem(kKey)) key->SetGlimmering(false);
    for (const sItemDef& stone : kH1Stones) PlaceItem(stone);
}

void TLocationH::SetUpH2() {
    const ObjectRow rows[] = {
        {"Chest1", "ChestDef1", &TLocationH::mH2ChestsTest1, &TLocationH::mChest1Minigame},
        {"Chest2", "ChestDef2", &TLocationH::mH2ChestsTest2, &TLocationH::mChest2Minigame},
        {"Chest3", "ChestDef3", &TLocationH::mH2ChestsTest3, &TLocationH::mChest3Minigame},
        {"Stairs", "StairsDef", &TLocationH::mStairsTest, nullptr},
        {"Entrance", "EntranceDef", nullptr, &TLocationH::mGoToH1},
    };
    boost::shared_ptr<ActiveObject> made[5];
    for (std::size_t i = 0; i < 5; ++i) {
        made[i] = CreateActiveObjectFromScene("_root", rows[i].name, rows[i].definition);
        if (!made[i]) continue;
        if (rows[i].onUse) made[i]->mUseHandler = nsFunctionInfo::Bind(rows[i].onUse, this, nsFunctionInfo::_1, nsFunctionInfo::_2);
        if (rows[i].onClick) made[i]->mClickHandler = nsFunctionInfo::Bind(rows[i].onClick, this, nsFunctionInfo::_1);
    }
    // The three chests must stay the first rows: chest, pointer and the handlers with the same
    // number belong together, as Chest1, "M1" and mChest1Minigame do.
    for (std::size_t i = 0; i < 3; ++i) mChests[i] = made[i];
    CreateChangeLocationPtr("ArrowH1", "Arrow", "", made[4], true);
    const char* const pointers[] = {"M1", "M2", "M3"};
    // The pointers are made switched off. The first visit to H2 enables the first two in
    // GoToSubScene, and the third is left off there.
    for (std::size_t i = 0; i < 3; ++i) mChestPointers[i] = CreateMinigamePointer(pointers[i], mChests[i], false);
    if (const boost::shared_ptr<Item> key = PlaceItem(kKey)) key->SetGlimmering(false);
    for (const sItemDef& stone : kH2Stones) PlaceItem(stone);
}

void TLocationH::SetUpH3() {
    const ObjectRow rows[] = {
        {"GateAct", "GateDef", &TLocationH::mGateTest, &TLocationH::mGateClick},
        {"GateKeyAct1", "GateKeyDef", &TLocationH::mGateKeyTest1, &TLocationH::mGateClick},
        {"GateKeyAct2", "GateKeyDef", &TLocationH::mGateKeyTest2, &TLocationH::mGateClick},
        {"GateKeyAct3", "GateKeyDef", &TLocationH::mGateKeyTest3, &TLocationH::mGateClick},
        {"Entrance", "EntranceDef", nullptr, &TLocationH::mGoToH1},
        {"Painting1", "Painting1Def", nullptr, &TLocationH::mH3Observation2},
        {"Painting2", "Painting2Def", nullptr, &TLocationH::mH3Observation2},
        {"H3Trace", "H3TraceDef", nullptr, &TLocationH::mH3Trace},
    };
    boost::shared_ptr<ActiveObject> made[8];
    for (std::size_t i = 0; i < 8; ++i) {
        made[i] = CreateActiveObjectFromScene("_root", rows[i].name, rows[i].definition);
        if (!made[i]) continue;
        if (rows[i].onUse) made[i]->mUseHandler = nsFunctionInfo::Bind(rows[i].onUse, this, nsFunctionInfo::_1, nsFunctionInfo::_2);
        if (rows[i].onClick) made[i]->mClickHandler = nsFunctionInfo::Bind(rows[i].onClick, this, nsFunctionInfo::_1);
    }
    mGate = made[0];
    // Row 0 is the gate itself, hence the shift by one: mGateKeyHoles[0] is made[1],
    // "GateKeyAct1".
    for (std::size_t i = 0; i < 3; ++i) mGateKeyHoles[i] = made[i + 1];
    mTraceObject = made[7];
    CreateChangeLocationPtr("ArrowH1", "Arrow", "", made[4], true);
    mArrowI = CreateChangeLocationPtr("ArrowI", "ArrowL", "SND_COMMON_MACRO_PTR", mGate, false);

    if (mGate && mGate->GetButton()) mGate->GetButton()->SetHoverCursor(13);
    // The key holes start inactive, so at first only the gate object takes clicks and items.
    for (const auto& hole : mGateKeyHoles)
        if (hole) hole->mSetActive(false);
    // The gems lie in H3 from the start but cannot be picked up, and an alpha of 128 out of 255
    // draws them about half transparent. mGems keeps the order of kGemItems, with null for a gem
    // that could not be made.
    for (std::size_t i = 0; i < kGemItems.size(); ++i) {
        mGems[i] = CreateItemByName(kGemItems[i]);
        if (!mGems[i]) continue;
        mGems[i]->mPickable = false;
        mGems[i]->SetHint("H3_GEM_HINT");
        mGems[i]->mColor = Color(255, 255, 255, 128);
        AddObjectToSubGameAt(mGems[i], 0, 0, true);
    }
    mSmallKey = PlaceItem(kSmallKey);
}

// Puts the plain counters and flags at their starting values; the shared pointers are left to
// ReleaseKept. A new progress field belongs here, or it would carry over into the next set-up.
void TLocationH::ResetChapterFields() {
    mTrapWon = mStalactitesCleared = mH1ChestOpened = mGemSearchStarted = mGemSearchDone = false;
    mObservation2Found = mTraceFound = mCorridorOpen = false;
    // H2 opens when this count has come down from 4 to 0.
    mStalactitesLeft = 4;
    mFiguresPlaced = 1;
    mKeysLeft = 3;
    mChestGameProgress = {};
    mH2ChestOpened = {};
    mDiscoverPending = {};
    mKeySlotFilled = {};
    mGatePhase = 0;
    mStairsBuilt = 0;
    mSpareValues = {};
}

// Returns the screen to its state before the set-up. The sub-scenes and the base are reset before
// the kept pointers go, and H1 is made current at the end.
void TLocationH::mReset() {
    for (sSubGame* sub : {&mH1, &mH2, &mH3}) sub->Reset();
    TakeUseGamesBase::mReset();
    ResetChapterFields();
    ReleaseKept();
    mOrderPushPending = mTrapPushPending = mChestPushPending = mHandOverStarted = false;
    // ReleaseKept has just dropped the old list, so a new one is made here; SetUpScenes fills it
    // and binds its completion.
    mGemList = HiddenObjectsList::Create(SharedLocation(this), kListName);
    SetCurrentSubGame(&mH1);
}

// Lets go of the chapter's own references to objects, hints, pointers and minigames. Both the
// reset and the destructor rely on it, so a new shared pointer member should be added here.
void TLocationH::ReleaseKept() {
    mGemList.reset();
    for (auto& gem : mGems) gem.reset();
    mThinStalHint.reset();
    for (auto& hint : mChestHints) hint.reset();
    mSmallKey.reset();
    // The loop goes over addresses so that the members themselves are emptied; a list of the
    // pointers by value would reset copies only.
    for (auto* arrow : {&mArrowH2, &mArrowH3, &mSpareLocationPtr1, &mSpareLocationPtr2, &mArrowI}) arrow->reset();
    for (auto& pointer : mChestPointers) pointer.reset();
    mCorridorPointer.reset();
    mTrapGame.reset();
    mOrderGame.reset();
    for (auto* object : {&mGate, &mThickStal, &mCorridor, &mTraceObject, &mThinStal}) object->reset();
    for (auto& hole : mGateKeyHoles) hole.reset();
    for (auto& chest : mChests) chest.reset();
    for (auto& game : mChestGames) game.reset();
}

// Moves to another sub-scene; a null target or the current one is ignored. What leaving needs is
// done before EnterSubGame, what arriving needs after it.
void TLocationH::GoToSubScene(sSubGame* target) {
    if (!target || target == mCurrentSubGame) return;
    // Leaving H3 in the middle of the gem search takes the HUD back to mode 0. The inventory is
    // inactive during the change and is switched on by its callback.
    if (mCurrentSubGame == &mH3 && GemSearchRunning()) {
        if (mInventory) mInventory->mSetActive(false);
        if (mHud) {
            mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
        }
    }
    EnterSubGame(target);
    // Gives 0 for H1, 1 for H2 and 2 for H3, the order of mDiscoverPending.
    const std::size_t index = target == &mH1 ? 0 : target == &mH2 ? 1 : 2;
    if (mDiscoverPending[index]) {
        if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr)
            notebook->DiscoverLocation(index == 0 ? "H1" : index == 1 ? "H2" : "H3");
        // Cleared even when there is no notebook, so the steps of a first visit run once.
        mDiscoverPending[index] = false;
        if (index == 1)
            for (std::size_t i = 0; i < 2; ++i)
                if (mChestPointers[i]) mChestPointers[i]->mMinigamePointerEnable(true);
    }
    // Entering H3 during the search is the reverse: the held item goes back while the inventory is
    // still active, then the HUD changes to mode 1.
    if (target == &mH3 && GemSearchRunning()) {
        ReturnHeldItemForced();
        if (mInventory) mInventory->mSetActive(false);
        if (mGemList) mGemList->mSetActive(false);
        if (mHud) {
            // The list takes clicks again once the change is done; a saved game keeps that step.
            GamesBase::Callback listShown;
            // Without a list the callback stays empty, and the HUD changes mode all the same.
            if (mGemList) listShown = nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mGemList.get(), true);
            mHud->ChangeMode(1, listShown);
        }
    }
}

void TLocationH::mGoToH1(ActiveObject&) { GoToSubScene(&mH1); }

void TLocationH::mGoToH2(ActiveObject&) {
    // The click does nothing while any of the four stalactites is left.
    if (mStalactitesLeft == 0) GoToSubScene(&mH2);
}

void TLocationH::mGoToH3(ActiveObject&) {}

void TLocationH::Update() {
    GamesBase::Update();
    // Asks for a redraw on every update, whether or not anything changed.
    SetNeedsRedraw();
}

void TLocationH::UpdateElapsed(float seconds) { TakeUseGamesBase::UpdateElapsed(seconds); }

void TLocationH::Draw(Graphics& g) {
    // Before the set-up has loaded the scenes there is nothing to draw.
    if (!mSetUp || !mCurrentSubGame) return;
    // The scene and the held item are drawn first, so what the base draws comes on top of them.
    if (mScene && mScene->IsLoaded()) DrawSceneWithHeldItem(g);
    TGameBaseWidget::Draw(g);
}

void TLocationH::Leave() { LeaveAfterTransition(); }

void TLocationH::SaveProgress() {
    TakeUseGamesBase::SaveProgress();
    // The base's progress is saved every time; the chapter's own state is held back while the
    // cutscene covers the screen.
    if (!mCutsceneCovers) SaveLocationState();
}

void TLocationH::OnStateLoaded() {
    // The statistics' record of observations found is not saved: the notebook holds them.
    RecountObservationsFound(*this, {"H1", "H3"});
}

void TLocationH::ScreenCovered(Widget* newTop) {
    // The save as cutscene 6 comes is taken while the transition's command is
    // still listed; later saves under the cutscene (a close) would drop it.
    TakeUseGamesBase::ScreenCovered(newTop);
    // Set after the base call, because the save taken there must still see the old value and go
    // through. Without a cutscene it is false, and any other screen on top clears it.
    mCutsceneCovers = mCutscene && newTop == mCutscene.get();
}

// Shows a text from the scene's variables by its key. A null scene or an unknown key gives an
// empty string, which is still passed on.
void TLocationH::Say(const Scene* scene, const char* key) {
    ShowDescriptionText(scene ? scene->GetVarString(key, "") : std::string(), 0.2f);
}

}  // namespace Tesmi
