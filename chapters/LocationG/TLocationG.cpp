/*
 * Runs a chapter with two sub-locations, the dungeon G1 and the cenote G2, from loading to
 * teardown. Attaching schedules SetUpScenes, which waits for the resource loader, resets the
 * state, loads both scenes, makes their objects, items and hints, and asks for the saved state
 * near its end. Creation calls act on the current sub-location, so the set-up makes the right one
 * current before each batch. In play, SwitchSubLocation moves between the two and swaps the HUD
 * between the inventory and the item list, which belongs to the cenote until it is completed.
 */
#include "chapters/LocationG/TLocationG.h"

#include <cfloat>

#include <boost/make_shared.hpp>

#include "core/Random.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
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
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "resources/MusicInterface.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/Cutscene.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

// Lets Boost.Serialization save and restore this class through a pointer to its base. It belongs
// in one source file, with the matching key declaration in the header.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TLocationG)

namespace Tesmi {

const sItemDef TLocationG::kMachete{"Machete", "Machete", "MacheteDef"};
const sItemDef TLocationG::kLever{"Lever", "Lever", "LeverDef"};
// The three figures share the type Figure but differ in name. The slots rely on this: they accept
// by type and judge the right figure by name.
const sItemDef TLocationG::kFigureBird{"FigureBird", "Figure", "FigureBirdDef"};
const sItemDef TLocationG::kFigureSpider{"FigureSpider", "Figure", "FigureSpiderDef"};
const sItemDef TLocationG::kFigureTurtle{"FigureTurtle", "Figure", "FigureTurtleDef"};
const sItemDef TLocationG::kRope{"Rope", "Rope", "RopeDef"};
const sItemDef TLocationG::kCrank{"Crank", "Crank", "CrankDef"};
// The order counts: SetUpListItems derives each hint's id from the row's position, so Elem7 gets
// the first id plus 5 and Elem6, in the last row, plus 9. Moving a row changes the ids.
const std::array<sItemDef, TLocationG::kListRows> TLocationG::kListItems{{
    {"Elem1", "Elem1", "Elem1Def"},
    {"Elem2", "Elem2", "Elem2Def"},
    {"Elem3", "Elem3", "Elem3Def"},
    {"Elem4", "Elem4", "Elem4Def"},
    {"Elem5", "Elem5", "Elem5Def"},
    {"Elem7", "Elem7", "Elem7Def"},
    {"Elem8", "Elem8", "Elem8Def"},
    {"Elem9", "Elem9", "Elem9Def"},
    {"Elem10", "Elem10", "Elem10Def"},
    {"Elem6", "Elem6", "Elem6Def"},
}};

namespace {

// The groups of the chapter, in the order of mGroups; they are queued in the reverse order.
const char* const kGroupNames[4] = {"MacroG1", "MacroG2", "Cutscene5", "RiddleMinigame"};

using UseMember = eUseResult (TLocationG::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickMember = void (TLocationG::*)(ActiveObject&);

// A row of a sub-location's object table.
struct ObjectRow {
    // Parent and name together lead to the clip in the scene, such as Slot under _root.Wheel.
    const char* parent;
    const char* name;
    const char* definition;
    // A null onClick or onUse leaves that handler of the object unset.
    ClickMember onClick;
    UseMember onUse;
    // Names the member of the location that keeps the object, or is null when no member needs it
    // after the set-up.
    boost::shared_ptr<ActiveObject> TLocationG::*keptIn;
    bool inactive;
};

// Accepts a null object, so the set-up can switch objects without checking whether each was made.
void SetActive(const boost::shared_ptr<ActiveObject>& object, bool active) {
    if (object) object->mSetActive(active);
}

// The table's objects made in the current sub-location, in table order, with
// their handlers bound to the location; answers them in the rows' order.
template <std::size_t N>
std::array<boost::shared_ptr<ActiveObject>, N> MakeObjects(TLocationG& location, const ObjectRow (&rows)[N]) {
    std::array<boost::shared_ptr<ActiveObject>, N> made;
    for (std::size_t i = 0; i < N; ++i) {
        const ObjectRow& row = rows[i];
        const boost::shared_ptr<ActiveObject> object =
            location.CreateActiveObjectFromScene(row.parent, row.name, row.definition);
        if (object && row.onClick)
            object->mClickHandler = nsFunctionInfo::Bind(row.onClick, &location, nsFunctionInfo::_1);
        if (object && row.onUse)
            object->mUseHandler = nsFunctionInfo::Bind(row.onUse, &location, nsFunctionInfo::_1, nsFunctionInfo::_2);
        // Assigned even when the object could not be made, so the member then holds null and its
        // users must allow for that.
        if (row.keptIn) location.*row.keptIn = object;
        if (row.inactive) SetActive(object, false);
        made[i] = object;
    }
    return made;
}

}  // namespace

TLocationG::TLocationG(TesmiAppBase* app) : TakeUseGamesBase(app) { Construct(); }

// Boost needs a default constructor to make the object when loading through a pointer. There is no
// app at this point, so code that uses one checks for it first.
TLocationG::TLocationG() : TakeUseGamesBase(nullptr) { Construct(); }

// No sub-location is current after construction, so CurrentScene answers null and Draw returns
// early until the set-up has run.
void TLocationG::Construct() {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    RegisterSubGames(&mSubGameG1, &mSubGameG2);
    MakeSubScenes({&mSubGameG1, &mSubGameG2});
    SetCurrentSubGame(nullptr);
}

TLocationG::~TLocationG() {
    mHeldItem.reset();
    mInventory.reset();
    // The pointer refers to one of the two sub-games whose scenes are released below; once it is
    // null, CurrentScene cannot hand out a scene that is going away.
    mCurrentSubGame = nullptr;
    // The objects leave their clips while the scenes still hold them.
    ReleaseSceneObjects();
    ReleaseSubScenes({&mSubGameG1, &mSubGameG2});
}

Scene* TLocationG::CurrentScene() const { return mCurrentSubGame ? mCurrentSubGame->mScene.get() : nullptr; }

void TLocationG::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    // This only schedules the set-up. The groups are queued below in the meantime, and the set-up
    // then waits for their loading to end.
    StartScreen();
    for (std::size_t i = 0; i < mGroups.size(); ++i) {
        // Attaching can happen more than once, so groups held from an earlier time are let go
        // before they are assigned again.
        mGroups[i].Release();
        if (mApp) mGroups[i].Assign(mApp->GetResourceGroup(kGroupNames[i]));
    }
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr) {
        resources->LoadAtlasSet("properties/atlases/Location_G_atlas.xml");
        resources->LoadAtlasSet("properties/atlases/Minigame_Riddle_atlas.xml");
    }
    bool queued = false;
    // Queue stands to the left of the || so that it runs for every group. With the operands
    // swapped, the first group to answer true would keep the rest from being queued. The reverse
    // order starts with RiddleMinigame and ends with MacroG1.
    for (auto group = mGroups.rbegin(); group != mGroups.rend(); ++group) queued = group->Queue() || queued;
    if (queued) StartResourceLoader();
}

void TLocationG::StartScreen() {
    // The set-up takes pictures: it waits for the loader, which may still be
    // placing pictures in the same atlases.
    RunLaterUnsaved([this] { RunWhenResourcesLoaded([this] { SetUpScenes(); }); }, BeginTransition());
}

void TLocationG::SetUpScenes() {
    if (mApp) {
        mApp->LoadTextTable("properties\\localized\\G1.xml", true);
        mApp->LoadTextTable("properties\\localized\\G2.xml", true);
    }
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    if (GameStatsCollector* stats = CurrentStats()) {
        stats->SetObservationsTotal(2);
        stats->SetTracesTotal(1);
    }
    // Must come before the scenes load and the list is filled: it drops the objects of an earlier
    // set-up and creates the mHoList used below.
    mReset();
    // The first bat flies after the reset, which empties the command list.
    mCommandManager.AddCommand(nsFunctionInfo::Bind(&TLocationG::mMakeAnimBat, this), 0, RandFloat(10) + 5);
    for (sSubGame* sub : {&mSubGameG1, &mSubGameG2}) sub->mScene->SetOwner(this);
    mSubGameG1.mScene->Load(kSceneG1);
    mSubGameG2.mScene->Load(kSceneG2);

    if (mHoList) {
        // The row's text is a variable of the G2 scene named after the item, so that scene must be
        // loaded by now. The row itself is tied to the item's type.
        for (const sItemDef& row : kListItems)
            mHoList->AddItem(mSubGameG2.mScene->GetVarString(row.name.c_str(), ""), row.type);
        mHoList->SetShowBackground(false);
        mHoList->SetRowsPerColumn(2);
        mHoList->mDoneMark = true;
        mHoList->mTextColor = Color(255, 255, 255, 255);
        HiddenObjectsList::SetDoneMarkImage("IMAGE_GUI_CRUSH_LINE");
        mHoList->SetOnComplete(nsFunctionInfo::Bind(&TLocationG::mHOCompleted, this));
        mHoList->Layout();
    }
    // Both scenes show the same HUD and the same inventory, but each gets its own item container.
    // Only the cenote has a place for the list.
    for (sSubGame* sub : {&mSubGameG1, &mSubGameG2}) {
        Scene& scene = *sub->mScene;
        if (mHud) scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(mHud), "Menu", false);
        scene.ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
        scene.ReplaceClipWithContent("_root.Items", sub->mContainer, "Items", false);
        if (sub == &mSubGameG2 && mHoList)
            scene.ReplaceClipWithContent("_root.List", boost::make_shared<HiddenObjectsListView>(mHoList), "List",
                                         true);
    }
    mRiddleImage = FindSceneObject<TImageExRenderable>(mSubGameG1.mScene, "_root.Riddle");
    mWheelOkImage = FindSceneObject<TImageExRenderable>(mSubGameG1.mScene, "_root.Wheel.Ok");
    mWheel = mSubGameG1.mScene->FindClip("_root.Wheel");
    mFaceTeeth = mSubGameG1.mScene->FindClip("_root.Face.Teeth");

    SetCurrentSubGame(&mSubGameG1);
    boost::shared_ptr<Item> machete;
    if (GiveItemByNameOut(kMachete, machete) && machete)
        machete->SetUseAnimation(
            nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));
    SetCurrentSubGame(&mSubGameG1);
    SetUpDungeonObjects();
    SetCurrentSubGame(&mSubGameG2);
    SetUpCenoteObjects();

    // The riddle's hot spot stands in the dungeon, over its doors: it is made
    // there, whichever sub-location the set-up is in.
    SetCurrentSubGame(&mSubGameG1);
    mRiddlePointer = CreateMinigamePointer("M1", mRiddleDoor, false);
    SetCurrentSubGame(&mSubGameG2);
    if (!mRiddlePointerEnabled) {
        if (mRiddlePointer)
            CallLater(nsFunctionInfo::Bind(&MinigamePointer::mMinigamePointerEnable, mRiddlePointer, true), 0.001f);
        mRiddlePointerEnabled = true;
    }
    // These three wait for earlier steps, as the hint chain in MakeHints shows: LeverOk follows
    // the use of the lever on StoneTrigg, and RaftBorder the use of the rope on PlanksTrigg.
    SetActive(mRaftWaterButton, false);
    SetActive(mLeverOk, false);
    SetActive(mRaftBorder, false);
    mLever = CreateItemByName(kLever);
    if (mLever) {
        // The lever goes into the cenote, the sub-location made current above, but cannot be
        // picked up at first.
        mLever->mPickable = false;
        mLever->mGlimmering = false;
        AddObjectToSubGame(mLever, true);
    }
    SetUpListItems();
    AttachParticleToClip("RIDDLE_PARTICLE_FIRE_LAMP", "_root.Particles.Dust");

    CompleteSetUp(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    // G2 is current here, so this is a real switch and not an early return. It also runs the HUD
    // change that ends with the inventory shown.
    SwitchSubLocation(&mSubGameG1);
    MakeHints();

    mCryticScene = CreateScene();
    mCryticScene->SetOwner(this);
    mCryticScene->Load(kCriticalMomentsScene);
    PlaySoundByName(kFireSound, 0, 1.0, true, FLT_MAX, false);
    // Set only after the switch above, so that the set-up's own move to G1 is not taken for a
    // discovery.
    mG1DiscoveryPending = mG2DiscoveryPending = true;
    mFishAnim(kFishDelay);
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetCurrentLocation(GetClassName());
    // From here on Draw paints the scenes; before this they may be unloaded or half filled.
    mSetUp = true;
    // The saved state is asked for only when all objects and hints exist, and the new save only
    // after it. In the other order the fresh state could replace the saved one.
    RequestLoadState();
    RequestSaveState();
}

void TLocationG::SetUpDungeonObjects() {
    // A slot accepts any item of type Figure, so a wrong figure can be laid in it, and only the
    // named one counts as right. BirdSlot uses the definition BirdSlotDef and is right with
    // FigureBird.
    const std::pair<const char*, const sItemDef*> slots[] = {
        {"BirdSlot", &kFigureBird}, {"SpiderSlot", &kFigureSpider}, {"TurtleSlot", &kFigureTurtle}};
    // Runs parallel to the slots above: the same position must mean the same slot in both arrays.
    boost::shared_ptr<ItemSlot>* keptIn[] = {&mBirdSlot, &mSpiderSlot, &mTurtleSlot};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string definition = std::string(slots[i].first) + "Def";
        *keptIn[i] = CreateItemSlotFromScene(
            "_root.Slots", slots[i].first, definition.c_str(), boost::make_shared<ItemTypeCondition>("Figure"),
            boost::make_shared<ItemNameCondition>(slots[i].second->name),
            nsFunctionInfo::Bind(&TLocationG::mFigureOk, this, nsFunctionInfo::_1, nsFunctionInfo::_2,
                                 nsFunctionInfo::_3));
        if (const boost::shared_ptr<ItemSlot>& slot = *keptIn[i]) {
            slot->SetChangedCallback(nsFunctionInfo::Bind(&TLocationG::mFigureAlign, this, nsFunctionInfo::_1,
                                                          nsFunctionInfo::_2, nsFunctionInfo::_3));
            slot->mUseHandler = nsFunctionInfo::Bind(&TLocationG::mLockedSlotTest, this, nsFunctionInfo::_1,
                                                     nsFunctionInfo::_2);
        }
    }
    // Row 2, the doors to the cenote, is picked by its index below, so a row added before it would
    // put the arrow on another object. Both paintings share one handler.
    const ObjectRow rows[] = {
        {"_root.Wheel", "Slot", "WheelSlotDef", nullptr, &TLocationG::mCrankTest, nullptr, false},
        {"_root.Wheel", "Button", "WheelButtonDef", &TLocationG::mWhellPressed, nullptr, &TLocationG::mWheelButton,
         true},
        {"_root.Doors", "Cenote", "DoorsCenoteDef", &TLocationG::mSwitchToCenote, nullptr, nullptr, false},
        {"_root.Doors", "Riddle", "DoorsRiddleDef", &TLocationG::mRiddle, nullptr, &TLocationG::mRiddleDoor, false},
        {"_root.Paintings", "01", "PaintingDef1", &TLocationG::mObservation1, nullptr, nullptr, false},
        {"_root.Paintings", "02", "PaintingDef2", &TLocationG::mObservation1, nullptr, nullptr, false},
        {"_root.Lianas", "01", "LianaDef1", nullptr, &TLocationG::mLianasTest, nullptr, false},
        {"_root.Lianas", "02", "LianaDef2", nullptr, &TLocationG::mLianasTest, nullptr, false},
        {"_root.Lianas", "03", "LianaDef3", nullptr, &TLocationG::mLianasTest, nullptr, false},
        {"_root.Lianas", "04", "LianaDef4", nullptr, &TLocationG::mLianasTest, nullptr, false},
    };
    // The doors to the cenote stand under their arrow.
    const boost::shared_ptr<ActiveObject> cenote = MakeObjects(*this, rows)[2];
    mArrowToCenote = CreateChangeLocationPtr("ArrowG2", "Arrow", nullptr, cenote, true);
}

void TLocationG::SetUpCenoteObjects() {
    // Row 10, the door to the dungeon, is picked by its index below; adding or removing a row
    // above it means changing that index. The two columns share one use handler.
    const ObjectRow rows[] = {
        {"_root", "StoneTrigg", "StoneTrigDef", nullptr, &TLocationG::mRockTest, nullptr, false},
        {"_root", "PlanksTrigg", "planks", nullptr, &TLocationG::mPlanksTest, &TLocationG::mPlanksTrigger, true},
        {"_root", "LeverOk", "LeverOkDef", &TLocationG::mMoveStone, nullptr, &TLocationG::mLeverOk, false},
        {"_root", "Water", "WaterDef", nullptr, nullptr, &TLocationG::mWater, false},
        {"_root", "RaftBorder", "RaftBorderDef", &TLocationG::mUseRaft, nullptr, &TLocationG::mRaftBorder, false},
        {"_root", "RaftWaterButton", "RaftWaterDef", &TLocationG::mUseWaterRaft, nullptr,
         &TLocationG::mRaftWaterButton, false},
        {"_root", "Column1", "ColumnDef1", nullptr, &TLocationG::mColumnTest, nullptr, false},
        {"_root", "Column2", "ColumnDef2", nullptr, &TLocationG::mColumnTest, nullptr, false},
        {"_root", "Tunnel", "TunnelDef", &TLocationG::mTunnelClick, &TLocationG::mTunnelDef, &TLocationG::mTunnel,
         false},
        {"_root", "Statute", "StatuteDef", &TLocationG::mObservation2, &TLocationG::mStatuteTest,
         &TLocationG::mStatue, false},
        {"_root", "DungeonDoor", "DungeonDoorDef", &TLocationG::mSwitchToDungeon, nullptr, nullptr, false},
        {"_root", "G2Trace", "G2TraceDef", &TLocationG::mTraceClick, nullptr, &TLocationG::mChildrenTrace, false},
    };
    // The door to the dungeon stands under its arrow.
    const boost::shared_ptr<ActiveObject> dungeon = MakeObjects(*this, rows)[10];
    mArrowToDungeon = CreateChangeLocationPtr("ArrowG1", "Arrow", nullptr, dungeon, true);
    // Needs mTunnel, which MakeObjects has filled by now through the keptIn column.
    mArrowToH = CreateChangeLocationPtr("ArrowH1", "ArrowL", "SND_COMMON_MACRO_PTR", mTunnel, false);
}

// Works on the current sub-location, so G2 must be current when it is called, to match the
// sub-game given to the hints.
void TLocationG::SetUpListItems() {
    for (std::size_t i = 0; i < kListItems.size(); ++i) {
        const boost::shared_ptr<Item> item = CreateItemByName(kListItems[i]);
        // An item that cannot be made leaves a gap in the hint ids; the others keep theirs, since
        // the id comes from the row and not from a running count.
        if (!item) continue;
        item->mGlimmering = false;
        AddObjectToSubGameAt(item, 0, 0, true);
        AddPickHint(kFirstListHintId + int(i), &mSubGameG2, kListItems[i].name, 1, nullptr);
    }
}

// The ids tie the steps together: a hint with a required id waits until that hint is done. In the
// dungeon the crank is picked (30), used on the wheel (40) and the button pressed (50). The cenote
// runs in one line from the lever (120) to the tunnel (170).
void TLocationG::MakeHints() {
    sSubGame* g1 = &mSubGameG1;
    sSubGame* g2 = &mSubGameG2;
    // Holds only while the hint with this id is not yet done, the reverse of a plain requirement.
    const auto notAfter = [](int id) { return MakeHintNeg(MakeRequiredHint(id)); };
    mRiddleHint = AddClickHint(kRiddleHintId, g1, "Riddle", 99999, nullptr);
    AddPickHint(30, g1, kCrank.name, 1, nullptr);
    AddUseHint(40, g1, kCrank.name, "Slot", 1, MakeRequiredHint(30));
    AddClickHint(50, g1, "Button", 1, MakeRequiredHint(40));
    // The three figure hints each wait for the wheel button alone and not for one another, so the
    // figures can be placed in any order.
    AddUseHint(60, g1, kFigureTurtle.name, "TurtleSlot", 1, MakeRequiredHint(50));
    AddUseHint(90, g1, kFigureBird.name, "BirdSlot", 1, MakeRequiredHint(50));
    AddUseHint(100, g1, kFigureSpider.name, "SpiderSlot", 1, MakeRequiredHint(50));
    // A figure may be picked up many times before it rests in its slot, hence the high count. The
    // hint stops being offered once its placing hint is done: 60 ends 101, 90 ends 102 and 100
    // ends 103.
    AddPickHint(101, g1, kFigureTurtle.name, 999, notAfter(60));
    AddPickHint(102, g1, kFigureBird.name, 999, notAfter(90));
    AddPickHint(103, g1, kFigureSpider.name, 999, notAfter(100));
    AddPickHint(110, g1, kRope.name, 1, nullptr);
    AddPickHint(120, g2, kLever.name, 1, nullptr);
    AddUseHint(130, g2, kLever.name, "StoneTrigg", 1, MakeRequiredHint(120));
    AddClickHint(140, g2, "LeverOk", 1, MakeRequiredHint(130));
    AddUseHint(150, g2, kRope.name, "PlanksTrigg", 1, MakeRequiredHint(140));
    AddClickHint(160, g2, "RaftBorder", 1, MakeRequiredHint(150));
    AddClickHint(170, g2, "Tunnel", 1, MakeRequiredHint(160));
    AddLocationHint(g1, "Cenote", g2, nullptr);
    AddLocationHint(g2, "DungeonDoor", g1, nullptr);
}

// True only between the list's creation and its start. Callers test it before Activate, so a
// running or finished list is not started again.
bool TLocationG::ListWaiting() const {
    return !mHoCompleted && mHoList && !mHoList->IsFinished() && !mHoList->IsRunning();
}

void TLocationG::ShowListInHud() {
    // The held item goes back before the inventory is switched off, so it is not left in hand
    // while the list has the bar.
    ReturnHeldItemToInventory();
    if (mInventory) mInventory->mSetActive(false);
    if (mHoList) mHoList->mSetActive(false);
    if (!mHud) return;
    // Mode 0 goes with the inventory and mode 1 with the list. Setting 0 first makes the change
    // start from the inventory, whatever the HUD showed before.
    mHud->SetMode(0);
    // The list takes clicks again once the change is done; a saved game keeps that step.
    GamesBase::Callback listShown;
    if (mHoList) listShown = nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mHoList.get(), true);
    mHud->ChangeMode(1, listShown);
}

// The first visit to the cenote differs from later ones. At first the list waits for the entry
// message to close, or starts at the end of this method if none is shown. On later visits, while
// it is not completed, the list is put in the HUD before the entry and activated after it if it is
// still waiting.
void TLocationG::SwitchSubLocation(sSubGame* target) {
    if (target == mCurrentSubGame) return;
    // Leaving the cenote with the list unfinished gives the bar back to the inventory, which is
    // switched on only when the HUD's change ends.
    if (mCurrentSubGame == &mSubGameG2 && !mHoCompleted) {
        if (mInventory) mInventory->mSetActive(false);
        if (mHud) {
            mHud->SetMode(1);
            mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
        }
    }
    // Must be read before the entry: the pending flag is cleared further down, and the last check
    // of this method still needs its old value.
    const bool firstCenoteVisit = target == &mSubGameG2 && mG2DiscoveryPending;
    if (target == &mSubGameG2 && !mHoCompleted && !mG2DiscoveryPending) ShowListInHud();
    EnterSubGame(target);
    if (target == &mSubGameG2 && !mG2DiscoveryPending && ListWaiting()) mHoList->Activate();
    NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr;
    // Taken from the sub-location actually entered, so each name is reported to the notebook once,
    // on the first entry after its flag was set.
    bool* pending = mCurrentSubGame == &mSubGameG1 ? &mG1DiscoveryPending
                    : mCurrentSubGame == &mSubGameG2 ? &mG2DiscoveryPending
                                                     : nullptr;
    if (pending && *pending) {
        if (notebook) notebook->DiscoverLocation(mCurrentSubGame == &mSubGameG1 ? "G1" : "G2");
        *pending = false;
    }
    // A first visit whose entry shows no message starts the list at once, as
    // the message's close would.
    if (firstCenoteVisit && !IsMessageShown()) OnMessageClosed();
}

// The close of a message starts the list only in the cenote and only while it is waiting, so
// messages closed in the dungeon or during the search change nothing.
void TLocationG::OnMessageClosed() {
    if (mCurrentSubGame != &mSubGameG2 || !ListWaiting()) return;
    ShowListInHud();
    mHoList->Activate();
}

void TLocationG::mSwitchToDungeon(ActiveObject&) { SwitchSubLocation(&mSubGameG1); }

void TLocationG::mSwitchToCenote(ActiveObject&) { SwitchSubLocation(&mSubGameG2); }

void TLocationG::CheckHeldItemOnHOLists() {
    if (!mHeldItem) return;
    // The rope's particle lives on the face in G1: only there is it paused.
    if (mHeldItem->GetName() == kRope.name && mCurrentSubGame == &mSubGameG1)
        mPauseParticleA("_root.Face.RopePar", true);
    if (mCurrentSubGame == &mSubGameG2 && mHoList) OfferHeldItemTo(*mHoList);
}

void TLocationG::Draw(Graphics& g) {
    // Before the set-up has loaded the scenes there is nothing to draw.
    if (!mSetUp || !mCurrentSubGame) return;
    if (mScene && mScene->IsLoaded()) DrawSceneWithHeldItem(g);
    TGameBaseWidget::Draw(g);
}

void TLocationG::Update() {
    GamesBase::Update();
    SetNeedsRedraw();
}

void TLocationG::UpdateElapsed(float seconds) { TakeUseGamesBase::UpdateElapsed(seconds); }

// The base's save runs in any case; only the location's own state is held back while the cutscene
// is on top.
void TLocationG::SaveProgress() {
    TakeUseGamesBase::SaveProgress();
    if (!mCutsceneCovers) SaveLocationState();
}

void TLocationG::ScreenCovered(Widget* newTop) {
    // The save as the cutscene comes is taken while the transition's command
    // is still listed; later saves under the cutscene would drop it.
    TakeUseGamesBase::ScreenCovered(newTop);
    // Set after the base call, so a save made within that call still sees the old value. Any other
    // screen on top sets it back to false.
    mCutsceneCovers = mCutscene && newTop == mCutscene.get();
}

void TLocationG::Leave() { LeaveAfterTransition(); }

void TLocationG::OnDetached(WidgetManager* manager) {
    // The set-up starts this sound with FLT_MAX as its length, so it would not end by itself when
    // the location goes.
    StopSoundByName(kFireSound, true);
    TakeUseGamesBase::OnDetached(manager);
}

// Clearing mRiddlePointerEnabled makes the next set-up enable the riddle's hot spot again. A new
// progress flag must be cleared here too, or it would carry over into a restarted chapter.
void TLocationG::mReset() {
    for (sSubGame* sub : {&mSubGameG1, &mSubGameG2}) sub->Reset();
    TakeUseGamesBase::mReset();
    ReleaseSceneObjects();
    mFiguresPlaced = 0;
    mStoneMoved = mRaftOnWater = mTraceRevealed = mObservation1Done = false;
    mHoCompleted = mG1DiscoveryPending = mG2DiscoveryPending = mRiddlePointerEnabled = false;
    mRiddlePushPending = false;
    // Has to follow ReleaseSceneObjects, which drops mHoList. The list has no rows yet;
    // SetUpScenes adds them once the G2 scene is loaded.
    mHoList = HiddenObjectsList::Create(SharedLocation(this), kListName);
}

// Shared by the reset and the destructor, where it must run before the sub-scenes are released. A
// new member that keeps a scene object belongs here as well, or it would outlive its scene.
void TLocationG::ReleaseSceneObjects() {
    mArrowToCenote.reset();
    mArrowToDungeon.reset();
    mArrowToH.reset();
    mPlanksTrigger.reset();
    mChildrenTrace.reset();
    mBirdSlot.reset();
    mSpiderSlot.reset();
    mTurtleSlot.reset();
    for (auto* object : {&mRaftBorder, &mRiddleDoor, &mLeverOk, &mRaftWaterButton, &mStatue, &mWater, &mTunnel,
                         &mWheelButton})
        object->reset();
    mRiddlePointer.reset();
    mWheelOkImage.reset();
    mRiddleImage.reset();
    mFaceTeeth.reset();
    mWheel.reset();
    mRiddleHint.reset();
    mHoList.reset();
    mLever.reset();
    mRiddleGame.reset();
}

// The key is looked up in the current sub-location's scene, so the same key can give different
// texts in G1 and G2. With no current scene the text is empty.
void TLocationG::ShowSceneText(const char* key) {
    const Scene* scene = CurrentScene();
    ShowDescriptionText(scene ? scene->GetVarString(key, "") : std::string(), 0.2f);
}

// The answer eUseNone means the item did not match, so a caller can try one refusal after another
// and stop at the first eUseRefused.
eUseResult TLocationG::Refuse(const boost::shared_ptr<Item>& item, const char* name, const char* key, bool byType) {
    return WarnIfItem(item, name, key, byType) ? eUseRefused : eUseNone;
}

}  // namespace Tesmi
