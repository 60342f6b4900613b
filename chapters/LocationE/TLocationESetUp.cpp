// The chapter's set-up: texts, the five scenes, the two lists, the HUD, bar
// and lists put into every scene, the objects, exits and items of each
// sub-scene with their handlers, the hints, the major-hint scenes and the
// request to read the saved game.
#include "chapters/LocationE/TLocationE.h"

#include <boost/make_shared.hpp>

#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemConditions.h"
#include "game/ItemSlot.h"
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
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

// Builds the whole chapter in its starting state and then, unless it is a restart, asks for the
// saved game to be read over it. Constant tables describe the items, objects, exits and list
// entries, and small helpers turn their rows into objects of the current sub-scene. SetUpScenes
// therefore enters each sub-scene before calling its set-up method. Those methods pick the objects
// they need by row position and keep them in members, which the puzzle handlers later change.
const sItemDef TLocationE::kMachete{"Machete", "Machete", "MacheteDef"};
const sItemDef TLocationE::kStatute{"Statute", "Statute", "StatuteDef"};
const sItemDef TLocationE::kScale{"Scale", "Scale", "ScaleDef"};
const sItemDef TLocationE::kHammer{"Hammer", "Hammer", "HammerDef"};
const sItemDef TLocationE::kHat{"Hat", "Hat", "HatDef"};
const sItemDef TLocationE::kBowl{"Bowl", "Bowl", "BowlDef"};
const sItemDef TLocationE::kFigure{"Figure", "Figure", "FigureDef"};
const sItemDef TLocationE::kRock{"Rock", "Rock", "RockDef"};
// Its type is Rock, so the button slot, which tests the type, accepts it as well as the plain
// rock. Code that must tell the two apart compares names.
const sItemDef TLocationE::kBetterRock{"BetterRock", "Rock", "BetterRockDef"};
const sItemDef TLocationE::kBowlWater{"BowlWater", "BowlWater", "BowlWaterDef"};
const sItemDef TLocationE::kRootStick{"RootStick", "RootStick", "RootStickDef"};
const sItemDef TLocationE::kAxe{"Axe", "Axe", "AxeDef"};
const sItemDef TLocationE::kFruits{"Fruits", "Fruits", "FruitsDef"};

namespace {

// Records "<type><n>" of type `type`, n = 1..count, defined by name + "Def".
void AddNumbered(std::vector<sItemDef>& records, const std::string& type, int count) {
    // For "Bat" and 3 this gives Bat1, Bat2 and Bat3, all of type Bat, with definitions Bat1Def to
    // Bat3Def.
    for (int n = 1; n <= count; ++n) {
        const std::string name = type + std::to_string(n);
        records.push_back({name, type, name + "Def"});
    }
}

using ClickMember = void (TLocationE::*)(ActiveObject&);
using UseMember = eUseResult (TLocationE::*)(ActiveObject&, boost::shared_ptr<Item>&);

// An object of a sub-scene: its name, parent clip, definition (empty: the
// name + "Def") and handlers.
struct ObjectRow {
    const char* name;
    const char* parent;
    const char* definition;
    // A null handler leaves the object without one. Some of these get theirs during play: E1Gate2
    // from mE1AxeFinal, E1Lianas from mE1BranchUse.
    ClickMember onClick;
    UseMember onUse;
};

// Row order matters: SetUpE1 takes the table as row 3 here, and the gates, lianas, exit and
// footprints as rows 0 to 4 and 10 of the next table. Insert a row and those indices must follow.
const ObjectRow kE1Objects[] = {
    {"E1Tree1", "_root", nullptr, nullptr, &TLocationE::mE1TreeUse},
    {"E1Tree2", "_root", nullptr, nullptr, &TLocationE::mE1TreeUse},
    {"E1Tree3", "_root", nullptr, nullptr, &TLocationE::mE1TreeUse},
    {"E1Table", "_root", nullptr, nullptr, &TLocationE::mE1TableUse},
};
// After the slot "E1Button".
const ObjectRow kE1Gates[] = {
    {"E1Gate1", "_root", nullptr, nullptr, &TLocationE::mE1GatesTest},
    {"E1Gate2", "_root", nullptr, nullptr, nullptr},
    {"E1Gate3", "_root", nullptr, nullptr, &TLocationE::mE1GatesTest},
    {"E1Lianas", "_root", nullptr, nullptr, &TLocationE::mE1LianasUse},
    {"E1GotoE2", "_root", nullptr, &TLocationE::mGotoE2, nullptr},
    {"E1Root", "_root", nullptr, nullptr, &TLocationE::mE1RootUse},
    {"E1Stones", "_root", nullptr, &TLocationE::mE1StonesClick, &TLocationE::mE1StonesUse},
    {"E1Fruits", "_root", nullptr, nullptr, nullptr},
    {"E1Rock01", "_root", nullptr, nullptr, nullptr},
    {"E1Rock02", "_root", nullptr, nullptr, nullptr},
    {"E1Footprints", "_root", nullptr, &TLocationE::mE1FootprintsClick, nullptr},
    {"E1Branch", "_root", nullptr, nullptr, &TLocationE::mE1BranchUse},
};
// Row 4, the exit to E1, is picked by position in SetUpE2.
const ObjectRow kE2Objects[] = {
    {"E2Balance", "_root", nullptr, nullptr, &TLocationE::mE2Balance1Use},
    {"E2Root", "_root", nullptr, nullptr, &TLocationE::mE2RootUse},
    {"E2Tree", "_root", nullptr, nullptr, &TLocationE::mE2TreeUse},
    {"E2Stream", "_root", nullptr, nullptr, &TLocationE::mE2StreamUse},
    {"E2GotoE1", "_root", nullptr, &TLocationE::mGotoE1, nullptr},
    {"E2Rim", "_root", nullptr, &TLocationE::mE2RimClick, nullptr},
    // Named as E1's rocks, described by E2's own definitions.
    {"E1Rock01", "_root", "E2Rock01Def", nullptr, nullptr},
    {"E1Rock02", "_root", "E2Rock02Def", nullptr, nullptr},
    {"E1Rock03", "_root", "E2Rock03Def", nullptr, nullptr},
};
// The statues hang on S1 and S2, the clips that OnStatuePairDone moves. SetUpE3 reads rows 0, 1, 3
// and 4.
const ObjectRow kE3Objects[] = {
    {"E3Statute1", "_root.S1", nullptr, nullptr, &TLocationE::mE3Statute1Use},
    {"E3Statute2", "_root.S2", nullptr, nullptr, &TLocationE::mE3Statute2Use},
    {"E3Cabinet", "_root", nullptr, &TLocationE::mE3CabinetClick, &TLocationE::mE3CabinetUse},
    {"E3Pedestal", "_root", nullptr, nullptr, &TLocationE::mE3PedestalUse},
    {"E3GotoE1", "_root", nullptr, &TLocationE::mGotoE1, nullptr},
};
// SetUpE4 reads all three rows by position.
const ObjectRow kE4Objects[] = {
    {"E4StoneShelf1", "_root", nullptr, nullptr, &TLocationE::mE4Shelf1Use},
    {"E4StoneShelf2", "_root", nullptr, nullptr, &TLocationE::mE4Shelf2Use},
    {"E4GotoE1", "_root", nullptr, &TLocationE::mGotoE1, nullptr},
};

// An exit made on an object: hot spot, indicator kind, sound (none: empty name) and whether it starts enabled.
struct ExitRow {
    const char* hotSpot;
    const char* indicator;
    const char* sound;
    bool enabled;
};

// Shared by E2 to E5, each of which makes its own arrow from this one row.
const ExitRow kWayBack{"ArrowE1", "Arrow", "", true};

// The list entries: the scene variable of the shown text and the key.
using ListRows = std::vector<std::pair<const char*, const char*>>;
// The second string of each pair is the item type used in E5Things, and each type has four items,
// the count given to FillList.
const ListRows kE5Entries = {{"HO_R", "R"}, {"HO_RR", "RR"}, {"HO_G", "G"}, {"HO_Y", "Y"}};
// Three of each type here, as E4Animals makes them.
const ListRows kE4Entries = {{"HO_Bat", "Bat"}, {"HO_Bird", "Bird"}, {"HO_Spider", "Spider"}, {"HO_Snake", "Snake"}};

}  // namespace

// Built once, on the first call. The order is fixed: bats 0 to 2, birds 3 to 5, spiders 6 to 8,
// snakes 9 to 11. MakeHints derives its hint ids from these positions.
const std::vector<sItemDef>& TLocationE::E4Animals() {
    static const std::vector<sItemDef> records = [] {
        std::vector<sItemDef> out;
        for (const char* type : {"Bat", "Bird", "Spider", "Snake"}) AddNumbered(out, type, 3);
        return out;
    }();
    return records;
}

// Sixteen records, four of each type. MakeHints writes the same names out by hand, so a new type
// or count must be added there too.
const std::vector<sItemDef>& TLocationE::E5Things() {
    static const std::vector<sItemDef> records = [] {
        std::vector<sItemDef> out;
        for (const char* type : {"R", "RR", "G", "Y"}) AddNumbered(out, type, 4);
        return out;
    }();
    return records;
}

namespace {

// Makes the rows' objects in the current sub-scene with their handlers;
// answers them in row order (empty where the scene lacks one).
std::vector<boost::shared_ptr<ActiveObject>> MakeObjects(TLocationE& e, const ObjectRow* begin, const ObjectRow* end) {
    std::vector<boost::shared_ptr<ActiveObject>> made;
    for (const ObjectRow* row = begin; row != end; ++row) {
        // Without a definition of its own, E1Tree1 is described by E1Tree1Def. E2's rocks name
        // theirs, since they share their names with E1's.
        const std::string definition = row->definition ? row->definition : std::string(row->name) + "Def";
        boost::shared_ptr<ActiveObject> object = e.CreateActiveObjectFromScene(row->parent, row->name, definition.c_str());
        if (object && row->onClick) object->mClickHandler = nsFunctionInfo::Bind(row->onClick, &e, nsFunctionInfo::_1);
        if (object && row->onUse)
            object->mUseHandler = nsFunctionInfo::Bind(row->onUse, &e, nsFunctionInfo::_1, nsFunctionInfo::_2);
        // An object the scene lacks is still pushed, as an empty pointer. Dropping it would shift
        // the later rows and break the callers' fixed indices.
        made.push_back(object);
    }
    return made;
}

// Takes the row count from the array itself, so an added row is made without changing a number.
template <std::size_t N>
std::vector<boost::shared_ptr<ActiveObject>> MakeObjects(TLocationE& e, const ObjectRow (&rows)[N]) {
    return MakeObjects(e, rows, rows + N);
}

void SetFollow(const boost::shared_ptr<ActiveObject>& object) {
    if (object) object->SetFollowClip(true);
}

}  // namespace

// Sets everything to false or zero, not to the starting values: SetUpScenes then sets the lianas,
// the hammer hits and the unvisited marks. The fourteen flags are the ones ExchangeState saves, so
// a new puzzle flag belongs in both.
void TLocationE::ResetPuzzleState() {
    for (bool* flag : {&mE1TableLianas, &mButtonPressed, &mTableSignsShown, &mE2ScalePlaced, &mE2RockPlaced,
                       &mE2RootCut, &mS1HandPlaced, &mS2HatPlaced, &mS2FruitsPlaced, &mS1BowlPlaced, &mE5Finished,
                       &mE4ListActive, &mFootprintsSeen, &mGateGameOpened})
        *flag = false;
    mGateSolved.fill(false);
    mNotVisited.fill(false);
    mStatuesDone = mHammerHitsLeft = mRootCuts = 0;
}

// Adds one entry per row, each wanting `count` items, with its text read from the scene's
// variables. The scene must therefore be loaded first.
void TLocationE::FillList(HiddenObjectsList& list, const Scene& scene, const ListRows& entries, int count) {
    for (const auto& [variable, key] : entries) {
        std::string text;
        scene.GetVariable(variable, text, "");
        list.AddEntry(text, key, count);
    }
    list.SetShowBackground(false);
    list.SetRowsPerColumn(1);
    list.mDoneMark = true;
    list.mFoundColor = Color(255, 255, 255, 255);
    // A static call, so the mark image belongs to the class and not to this one list.
    HiddenObjectsList::SetDoneMarkImage("IMAGE_GUI_CRUSH_LINE");
    // Comes last, after the entries and the rows per column have been set.
    list.Layout();
}

// Items that could not be made are left out, so the result may be shorter than `records`. Unlike
// the answer of MakeObjects it must not be read by position; callers loop over it.
std::vector<boost::shared_ptr<Item>> TLocationE::LayOut(const std::vector<sItemDef>& records) {
    std::vector<boost::shared_ptr<Item>> made;
    for (const sItemDef& record : records) {
        boost::shared_ptr<Item> item = CreateItemByName(record);
        if (!item) continue;
        AddObjectToSubGameAt(item, 0, 0, true);
        made.push_back(item);
    }
    return made;
}

// Runs for a fresh start, a continued game and a restart alike. The order is: scenes, lists and
// shared views, puzzle values, the objects of each sub-scene, hints, and last the request for the
// saved game.
void TLocationE::SetUpScenes() {
    mReset();
    // EndChapter returns at once while this is set, so a chapter played again could not end
    // without the reset.
    mHandOverStarted = false;
    mNextChapterMade = false;
    mGatePushPending = false;
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    if (GameStatsCollector* stats = CurrentStats()) {
        stats->SetObservationsTotal(2);
        // The one trace is E1's footprints.
        stats->SetTracesTotal(1);
    }
    if (mApp)
        for (const char* table : {"properties\\localized\\E1.xml", "properties\\localized\\E2.xml",
                                  "properties\\localized\\E3.xml", "properties\\localized\\E4.xml",
                                  "properties\\localized\\E5.xml"})
            mApp->LoadTextTable(table, false);
    // kSubs and kScenes are walked with one index, so both must list the sub-scenes in the same
    // order.
    const std::array<sSubGame*, 5> subs = kSubs(*this);
    for (std::size_t n = 0; n < subs.size(); ++n) subs[n]->mScene->Load(kScenes[n]);

    // Four and three are the numbers of items per type in E5Things and E4Animals.
    if (mE5List) FillList(*mE5List, *mE5Game.mScene, kE5Entries, 4);
    if (mE4List) FillList(*mE4List, *mE4Game.mScene, kE4Entries, 3);
    for (sSubGame* sub : subs) {
        Scene& scene = *sub->mScene;
        // Only E4 and E5 have a list; for the others the pointer is empty and the list clip is
        // left alone.
        const std::shared_ptr<HiddenObjectsList> list =
            sub == &mE4Game ? mE4List : sub == &mE5Game ? mE5List : nullptr;
        if (list)
            scene.ReplaceClipWithContent("_root.List", boost::make_shared<HiddenObjectsListView>(list), "List", true);
        if (mHud) scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(mHud), "Menu", false);
        scene.ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
        // The objects container of the sub-scene current at this step, E1's.
        scene.ReplaceClipWithContent("_root.Items", mCurrentSubGame->mContainer, "Items", false);
    }
    // E5's list gets its ending now. E4's gets one in OnFigurePlaced, when the figure has been put
    // on a shelf.
    if (mE5List) mE5List->SetOnComplete(nsFunctionInfo::Bind(&TLocationE::mE5Win, this));

    // Must come before the starting values below, which it would otherwise wipe out.
    ResetPuzzleState();
    mE1TableLianas = true;
    // The hammer blows still to come on the balance. RemoveSpentTools takes the hammer away once
    // this is zero or less.
    mHammerHitsLeft = 5;

    SetCurrentSubGame(&mE1Game);
    boost::shared_ptr<Item> machete;
    if (GiveItemByNameOut(kMachete, machete) && machete)
        machete->SetUseAnimation(
            nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));
    // Objects are made in the current sub-scene, so each set-up method needs its own scene entered
    // first.
    GotoSubScene(&mE1Game);
    SetUpE1();
    GotoSubScene(&mE2Game);
    SetUpE2();
    GotoSubScene(&mE3Game);
    SetUpE3();
    GotoSubScene(&mE4Game);
    SetUpE4();
    GotoSubScene(&mE5Game);
    SetUpE5();
    // Set after the walk through all five sub-scenes, so that they all count as unvisited whatever
    // entering them did to the marks.
    mNotVisited.fill(true);

    CompleteSetUp(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    // The walk ended in E5; play begins in E1.
    GotoSubScene(&mE1Game);

    MakeHints();

    // The first of these scenes is the one ActivateGates shows when the gates light up.
    for (std::size_t n = 0; n < mCryticMoments.size(); ++n) {
        mCryticMoments[n] = CreateScene();
        mCryticMoments[n]->SetOwner(this);
        mCryticMoments[n]->Load(kCriticalMoments[n]);
    }
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("E1");
    AnimateAnimalHeads(kHeadsFirstDelay);
    StartAmbience();
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetCurrentLocation(GetClassName());
    // A restart keeps the state just built and skips the saved game. The flag is cleared
    // afterwards, so it holds for one set-up only.
    if (!mRestarting) RequestLoadState();
    mRestarting = false;
    RequestSaveState();
}

// Makes the objects in three steps, with the button slot between the two tables, then the exits
// and pointers that hang on them, and at the end the loose items.
void TLocationE::SetUpE1() {
    const auto first = MakeObjects(*this, kE1Objects);
    mE1Table = first[3];
    // Both conditions test the type Rock, which the plain and the better rock share. Telling them
    // apart is left to the handlers.
    mE1ButtonSlot = CreateItemSlotFromScene(
        "_root", "E1Button", "E1ButtonDef", boost::make_shared<ItemTypeCondition>(kRock.type),
        boost::make_shared<ItemTypeCondition>(kRock.type),
        nsFunctionInfo::Bind(&TLocationE::mE1ButSlotFun, this, nsFunctionInfo::_1, nsFunctionInfo::_2,
                             nsFunctionInfo::_3));
    if (mE1ButtonSlot) mE1ButtonSlot->SetFollowClip(true);
    // The indices below are row numbers of kE1Gates; row 10 is the footprints.
    const auto rest = MakeObjects(*this, kE1Gates);
    mE1Gate1 = rest[0];
    mE1Gate2 = rest[1];
    mE1Gate3 = rest[2];
    mE1Lianas = rest[3];
    const boost::shared_ptr<ActiveObject>& toE2 = rest[4];
    mE1Footprints = rest[10];

    // Only the way to E2 is open at the start. mE1BranchUse enables the arrow to E5, and
    // mE1WinSliders enables the arrow of each gate as it is won.
    mArrowE2 = CreateChangeLocationPtr("ArrowE2", "Arrow", "", toE2, true);
    mArrowE5 = CreateChangeLocationPtr("ArrowE5", "Arrow", "SND_COMMON_LOCATION_PTR", mE1Lianas, false);
    mArrowG1 = CreateChangeLocationPtr("ArrowG1", "Arrow", "SND_COMMON_LOCATION_PTR", mE1Gate1, false);
    mArrowG2 = CreateChangeLocationPtr("ArrowG2", "ArrowL", "SND_COMMON_MACRO_PTR", mE1Gate2, false);
    mArrowG3 = CreateChangeLocationPtr("ArrowG3", "Arrow", "SND_COMMON_LOCATION_PTR", mE1Gate3, false);
    // All three start disabled: ActivateGates turns on 1 and 3, mE1AxeFinal turns on 2.
    mGatePointer1 = CreateMinigamePointer("M1", mE1Gate1, false);
    mGatePointer2 = CreateMinigamePointer("M2", mE1Gate2, false);
    mGatePointer3 = CreateMinigamePointer("M3", mE1Gate3, false);
    if (mE1ButtonSlot) {
        mE1ButtonSlot->mClickHandler = nsFunctionInfo::Bind(&TLocationE::mE1ButtonClick, this, nsFunctionInfo::_1);
        mE1ButtonSlot->mUseHandler =
            nsFunctionInfo::Bind(&TLocationE::mE1ButtonUse, this, nsFunctionInfo::_1, nsFunctionInfo::_2);
        mE1ButtonSlot->mSnapItem = true;
    }
    LayOut({kStatute, kScale});
}

void TLocationE::SetUpE2() {
    const auto made = MakeObjects(*this, kE2Objects);
    mE2ArrowE1 = CreateChangeLocationPtr(kWayBack.hotSpot, kWayBack.indicator, kWayBack.sound, made[4], kWayBack.enabled);
    // The items are told apart by name, not position, as LayOut may leave one out. Only the hammer
    // gets a use animation here.
    for (const boost::shared_ptr<Item>& item : LayOut({kHammer, kHat}))
        if (item->GetName() == kHammer.name)
            item->SetUseAnimation(
                nsFunctionInfo::Bind(&ItemsUseAnimations::mHammerAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));
}

// Prepares the figure hidden on the table's centre, then the statues, the pedestal and the way
// back. OnStatuePairDone shows the figure after the second pair, and mE3EnableFigure lets it be
// picked up.
void TLocationE::SetUpE3() {
    mFigure = CreateItemByNameWithData(kFigure, "_root.TableCenter");
    if (mFigure) {
        // The figure has to rise with the table's centre; mE3EnableFigure turns the following off
        // when the move is over.
        mFigure->SetFollowClip(true);
        mFigure->SetPosition(0, -25);
        // Only a puzzle makes it pickable; neither drawn nor hovered until
        // the table's centre rises with it.
        mFigure->mPickable = false;
        AddObjectToSubGameAt(mFigure, 0, 0, true);
        mFigure->mSetActive(false);
    }
    const auto made = MakeObjects(*this, kE3Objects);
    // Each finished pair lowers S1 and S2 by 4 px a second for 4 s, 16 px. Following the clips
    // keeps the statues' objects in place on them.
    SetFollow(made[0]);
    SetFollow(made[1]);
    mE3Pedestal = made[3];
    mE3ArrowE1 = CreateChangeLocationPtr(kWayBack.hotSpot, kWayBack.indicator, kWayBack.sound, made[4], kWayBack.enabled);
    LayOut({kBowl});
}

void TLocationE::SetUpE4() {
    for (const boost::shared_ptr<Item>& animal : LayOut(E4Animals())) {
        // The animals lie in view but cannot be taken until the figure is on a shelf.
        // OnFigurePlaced then frees those kept in mE4Items and empties the vector.
        animal->mPickable = false;
        animal->SetGlimmering(false);
        mE4Items.push_back(animal);
    }
    const auto made = MakeObjects(*this, kE4Objects);
    mE4Shelf1 = made[0];
    mE4Shelf2 = made[1];
    mE4ArrowE1 = CreateChangeLocationPtr(kWayBack.hotSpot, kWayBack.indicator, kWayBack.sound, made[2], kWayBack.enabled);
}

// Nothing locks these things, unlike E4's animals: no earlier step is needed before the list can
// be played.
void TLocationE::SetUpE5() {
    // A single object, so it is made directly instead of through a table of rows.
    boost::shared_ptr<ActiveObject> back = CreateActiveObjectFromScene("_root", "E5GotoE1", "E5GotoE1Def");
    if (back) back->mClickHandler = nsFunctionInfo::Bind(&TLocationE::mGotoE1, this, nsFunctionInfo::_1);
    mE5ArrowE1 = CreateChangeLocationPtr(kWayBack.hotSpot, kWayBack.indicator, kWayBack.sound, back, kWayBack.enabled);
    for (const boost::shared_ptr<Item>& thing : LayOut(E5Things())) thing->SetGlimmering(false);
}

}  // namespace Tesmi
