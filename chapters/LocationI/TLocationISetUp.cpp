// The chapter's set-up: texts, the three scenes with the HUD, bar and
// objects put into each, the objects, pointers and items of each sub-scene
// with their handlers, the two searches, the hints, the critical-moment
// scene, the music, the totals and the request to read the saved game.
#include "chapters/LocationI/TLocationI.h"

#include <boost/make_shared.hpp>

#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/HotSpotIndicator.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemsUseAnimations.h"
#include "game/MenuView.h"
#include "game/MinigamePointer.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "resources/MusicInterface.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

// Builds the whole chapter in one pass and then asks for the saved game to be laid over it.
// SetUpScenes loads the three scenes, then makes each sub-scene current before its own set-up
// runs, because objects, pointers and items are created in the current one. Tables of rows name
// the objects with their handlers, and MakeObjects turns them into an array whose positions match
// the rows. The set-up functions keep chosen entries in members, which the puzzle handlers and the
// save code use later.
const sItemDef TLocationI::kBoards[4] = {
    {"Board", "Board", "Board1Def"}, {"Board", "Board", "Board2Def"}, {"Board", "Board", "Board3Def"}, {}};
const sItemDef TLocationI::kMachete{"Machete", "Machete", "MacheteDef"};
const sItemDef TLocationI::kStalsAll{"StalsAll", "StalsAll", "StalsAllDef"};
const sItemDef TLocationI::kThinRoots{"ThinRoots", "Roots", "ThinRootsDef"};
const sItemDef TLocationI::kLongPlank{"LongPlank", "Plank", "LongPlankDef"};
const sItemDef TLocationI::kThickRoot{"ThickRoot", "ThickRoot", "ThickRootDef"};
// The empty record ends the list: SetUpI3 stops at the first empty name, so one stone is made. A
// further stone goes before it, with the array size raised.
const sItemDef TLocationI::kStones[2] = {{"Stone", "Stone", "StoneDef"}, {}};

namespace {

using ClickMember = void (TLocationI::*)(ActiveObject&);
using UseMember = eUseResult (TLocationI::*)(ActiveObject&, boost::shared_ptr<Item>&);
using Field = boost::shared_ptr<ActiveObject> TLocationI::*;

// An object of a sub-scene's table, made under "_root".
struct ObjectRow {
    const char* name;
    const char* definition;
    // Null in either handler column leaves that handler of the object unset.
    ClickMember onClick;
    UseMember onUse;
};

// The rows made in the current sub-scene, in order; answers them (empty
// where the scene lacks one).
template <std::size_t N>
std::array<boost::shared_ptr<ActiveObject>, N> MakeObjects(TLocationI& location, const ObjectRow (&rows)[N]) {
    std::array<boost::shared_ptr<ActiveObject>, N> made;
    for (std::size_t i = 0; i < N; ++i) {
        const ObjectRow& row = rows[i];
        made[i] = location.CreateActiveObjectFromScene("_root", row.name, row.definition);
        // A missing object leaves its slot empty instead of closing the gap, so an index still
        // means the same row. In I3, made[7] stays "I3Gate" even when "Cliff" is not found.
        if (!made[i]) continue;
        // The handler holds the plain address of the location, so the location must outlive the
        // objects it is bound to.
        if (row.onClick) made[i]->mClickHandler = nsFunctionInfo::Bind(row.onClick, &location, nsFunctionInfo::_1);
        if (row.onUse)
            made[i]->mUseHandler =
                nsFunctionInfo::Bind(row.onUse, &location, nsFunctionInfo::_1, nsFunctionInfo::_2);
    }
    return made;
}

void SetActive(const boost::shared_ptr<ActiveObject>& object, bool active) {
    if (object) object->mSetActive(active);
}

}  // namespace

void TLocationI::SetUpScenes() {
    mReset();
    if (mApp)
        for (const char* table :
             {"properties\\localized\\I1.xml", "properties\\localized\\I2.xml", "properties\\localized\\I3.xml"})
            mApp->LoadTextTable(table, false);
    // The order must match kScenes, since both are read with the same index.
    sSubGame* const subs[3] = {&mSubGameI1, &mSubGameI2, &mSubGameI3};
    for (std::size_t n = 0; n < 3; ++n) {
        subs[n]->mScene->SetOwner(this);
        subs[n]->mScene->Load(kScenes[n]);
    }
    for (sSubGame* sub : subs) {
        Scene& scene = *sub->mScene;
        // Each scene gets a MenuView of its own over the one HUD, while the next line puts the
        // same inventory into all three. The item container below belongs to the single sub-scene.
        if (mHud) scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(mHud), "Menu", false);
        scene.ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
        scene.ReplaceClipWithContent("_root.Items", sub->mContainer, "Items", false);
    }

    // The flags take their starting values before the objects are made, so the set-up functions
    // may rely on them.
    ResetFlags();
    EnterSubGame(&mSubGameI1);
    SetUpI1();
    EnterSubGame(&mSubGameI2);
    SetUpI2();
    EnterSubGame(&mSubGameI3);
    SetUpI3();

    // Each search is set up with its own sub-scene current, just as the three locations are.
    EnterSubGame(&mStalsHO.GetSubGame());
    mStalsHO.Setup(kStalsScene, SharedLocation(this));
    mStalsHO.SetOnComplete(nsFunctionInfo::Bind(&TLocationI::mStalsWin, this));
    EnterSubGame(&mIslandsHO.GetSubGame());
    mIslandsHO.Setup(kIslandsScene, SharedLocation(this));
    // Completing this search calls mI3WinHO, which returns to I3 and exchanges the first island
    // object for "Island2".
    mIslandsHO.SetOnComplete(nsFunctionInfo::Bind(&TLocationI::mI3WinHO, this));

    EnterSubGame(&mSubGameI1);
    CompleteSetUp(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    // I1 is current again here, so the effects, hints and sounds below start in the scene where
    // the chapter opens.
    EnterSubGame(&mSubGameI1);

    for (void (TLocationI::*chain)() : {&TLocationI::mI1ParticleEff1, &TLocationI::mI1ParticleEff2,
                                        &TLocationI::mI1ParticleEff3, &TLocationI::mI1ParticleEff4,
                                        &TLocationI::mI1ParticleEff5, &TLocationI::mI1ParticleEff6,
                                        &TLocationI::mI1ParticleEff7})
        (this->*chain)();
    MakeHints();

    // Loaded ahead of use: mIslands2Test hands it to ShowMajorHintScreen when the raft has both
    // its roots and its plank, whichever comes last.
    mCriticalMomentScene = CreateScene();
    mCriticalMomentScene->SetOwner(this);
    mCriticalMomentScene->Load(kCriticalMomentScene);
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("I1");
    mMakeAnimalSound();
    mMakeTreesSound();
    mFishAnim(5.0f);
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    if (GameStatsCollector* stats = CurrentStats()) {
        // The one observation is the relief of I3, revealed by mI3ReliefClick. These totals have
        // to follow when an observation or a trace is added.
        stats->SetObservationsTotal(1);
        stats->SetTracesTotal(1);
    }
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetCurrentLocation(GetClassName());
    mSetUp = true;
    // Comes after all objects and pointers exist and the flags are at their defaults, so that
    // saved values replace the fresh ones and are not reset by the set-up.
    RequestLoadState();
    RequestSaveState();
}

void TLocationI::SetUpI1() {
    const ObjectRow rows[] = {
        {"I2Door", "I2DoorDef", &TLocationI::mGate1Click, nullptr},
        {"I3Door", "I3DoorDef", &TLocationI::mGate2Click, nullptr},
        {"BrokenStals", "BrokenStalsDef", &TLocationI::mStalsClick, nullptr},
        {"Barrel", "BarrelDef", nullptr, &TLocationI::mBarrelTest},
        {"I1Trace", "I1TraceDefDef", &TLocationI::mI1Trace, nullptr},
        {"BigRockTrigg", "BigRockTriggDef", nullptr, nullptr},
        {"Statute1", "Statute1Def", nullptr, &TLocationI::mTestStatute},
        {"Statute2", "Statute2Def", nullptr, &TLocationI::mTestStatute},
        {"Statute3", "Statute3Def", nullptr, &TLocationI::mTestStatute},
    };
    const auto made = MakeObjects(*this, rows);
    // Runs parallel to the rows: entry i receives made[i], and null marks an object that needs no
    // member, here the "Barrel" at index 3. The loop is bounded by the rows, so a new row without
    // an entry here would read past the end of this array.
    const Field keptIn[] = {&TLocationI::mI2Door,        &TLocationI::mI3Door,      &TLocationI::mBrokenStals,
                            nullptr,                     &TLocationI::mI1TraceObject, &TLocationI::mBigRockTrigg,
                            &TLocationI::mStatute1,      &TLocationI::mStatute2,    &TLocationI::mStatute3};
    for (std::size_t i = 0; i < made.size(); ++i)
        if (keptIn[i]) this->*keptIn[i] = made[i];

    mTrapPointer = CreateMinigamePointerEx("M1", nsFunctionInfo::Bind(&TLocationI::mStartTrap, this, nsFunctionInfo::_1),
                                           true);
    // Both gate pointers and both arrows hang on the door objects, so the doors must already be
    // stored in their members.
    mGate1Pointer = CreateMinigamePointer("M2", mI2Door, false);
    mGate2Pointer = CreateMinigamePointer("M3", mI3Door, false);
    mToI2Ptr = CreateChangeLocationPtr("ArrowI2", "Arrow", "SND_COMMON_LOCATION_PTR", mI2Door, false);
    mToI3Ptr = CreateChangeLocationPtr("ArrowI3", "Arrow", "SND_COMMON_LOCATION_PTR", mI3Door, false);

    boost::shared_ptr<Item> machete;
    // The animation is attached only when the call both succeeds and hands back the item.
    if (GiveItemByNameOut(kMachete, machete) && machete)
        machete->SetUseAnimation(
            nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));
    SetActive(mBigRockTrigg, false);
}

void TLocationI::SetUpI2() {
    const ObjectRow rows[] = {
        {"Cliff", "CliffDef", nullptr, nullptr},
        {"Shelf", "ShelfDef", &TLocationI::mShelfClick, nullptr},
        {"Roots", "RootsDef", nullptr, &TLocationI::mRootsTest},
        {"Island", "IslandDef", nullptr, nullptr},
        {"Bridge", "BridgeDef", nullptr, &TLocationI::mBridgeTest},
        {"Stairs", "StairsDef", nullptr, nullptr},
        {"Gate", "GateDef", nullptr, nullptr},
        {"Relief", "ReliefDef", nullptr, nullptr},
    };
    const auto made = MakeObjects(*this, rows);
    // Index 1 is the "Shelf" row, so a row put in front of it would move the arrow to another
    // object.
    mI2ToI1Ptr = CreateChangeLocationPtr("ArrowI1", "Arrow", "", made[1], true);
    // The long plank lies behind the broken bridge: neither drawn nor taken
    // until the bridge is mended.
    if (const boost::shared_ptr<Item> plank = CreateItemByName(kLongPlank)) {
        // The plank joins the container even while inactive, because ShowLongPlank looks for it
        // there by name when the third board is placed.
        AddObjectToSubGameAt(plank, 0, 0, true);
        plank->mSetActive(false);
    }
    // Switched off by mBridgeTest together with the plank's appearance.
    mPlankTrigg = CreateActiveObjectFromScene("_root", "PlankTrigg", "PlankTriggDef");
}

void TLocationI::SetUpI3() {
    const ObjectRow rows[] = {
        {"I1Trigg", "I1TriggDef", &TLocationI::mGotoI1Click, nullptr},
        {"Cliff", "CliffDef", nullptr, nullptr},
        {"I3Island", "I3IslandDef", &TLocationI::mIslands1Click, &TLocationI::mIslands1Test},
        {"Island2", "Island2Def", &TLocationI::mIslands2Click, &TLocationI::mIslands2Test},
        {"BigIsland", "BigIslandDef", nullptr, &TLocationI::mI3BigIslandTest},
        {"MovedRaft", "MovedRaftDef", nullptr, nullptr},
        {"Bridge", "BridgeDef", nullptr, &TLocationI::mI3BridgeTest},
        {"I3Gate", "I3GateDef", &TLocationI::mI3GateClick, nullptr},
        {"Stairs", "StairsDef", nullptr, nullptr},
        {"RootTrigg", "RootTriggDef", nullptr, &TLocationI::mI3RootTest},
        {"Relief", "ReliefDef", &TLocationI::mI3ReliefClick, &TLocationI::mI3ReliefTest},
    };
    const auto made = MakeObjects(*this, rows);
    // The numbers are row positions: 0 is "I1Trigg", 2 "I3Island", 3 "Island2" and so on to 10,
    // "Relief". Inserting or moving a row means renumbering these lines. "RootTrigg" at 9 is not
    // kept, since its use handler receives the object as an argument.
    mI1Trigg = made[0];
    mI3Island = made[2];
    mIsland2 = made[3];
    mMovedRaft = made[5];
    mI3Gate = made[7];
    mStairs = made[8];
    mRelief = made[10];
    // Stays usable until the raft crosses, when mIslands2Click disables it.
    mI3ToI1Ptr = CreateChangeLocationPtr("ArrowI1", "Arrow", "", mI1Trigg, true);
    // Created with false and enabled by mI3OnGateMinigameFinished, so the way to J shows only
    // after the gate's game.
    mToJPtr = CreateChangeLocationPtr("ArrowJ", "ArrowL", "SND_COMMON_MACRO_PTR", mI3Gate, false);
    // Both wait for their step of the puzzle: "Island2" for the win of the cenote search, the
    // moved raft for the crossing.
    SetActive(mIsland2, false);
    SetActive(mMovedRaft, false);
    for (const sItemDef* record = kStones; !record->name.empty(); ++record)
        if (const boost::shared_ptr<Item> stone = CreateItemByName(*record)) AddObjectToSubGameAt(stone, 0, 0, true);
}

}  // namespace Tesmi
