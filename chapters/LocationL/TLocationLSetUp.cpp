// The chapter's set-up: the text table, L1's scene with the HUD, bar and
// objects put into it, the Machete, the eight objects with their handlers,
// the hints, the notebook, the rat, the music, the totals and the request to
// read the saved game.
#include "chapters/LocationL/TLocationL.h"

#include <boost/make_shared.hpp>

#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/HintConditions.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemsUseAnimations.h"
#include "game/MenuView.h"
#include "game/TakeUseGamesBaseHints.h"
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

// The `name` field is what MakeHints hands to the pick and use hints, so a change of an item's
// name changes what those hints look for as well.
const sItemDef TLocationL::kKey{"Key", "Key", "KeyDef"};
const sItemDef TLocationL::kMachete{"Machete", "Machete", "MacheteDef"};
const sItemDef TLocationL::kPincers{"Pincers", "Pincers", "PincersDef"};
const sItemDef TLocationL::kDoorHandle{"DoorHandle", "DoorHandle", "DoorHandleDef"};

namespace {

using ClickMember = void (TLocationL::*)(ActiveObject&);
using UseMember = eUseResult (TLocationL::*)(ActiveObject&, boost::shared_ptr<Item>&);

// An object under "_root" of L1 from the definition "<name>Def", with its handlers.
boost::shared_ptr<ActiveObject> MakeObject(TLocationL& location, const std::string& name, ClickMember onClick,
                                           UseMember onUse) {
    boost::shared_ptr<ActiveObject> object =
        location.CreateActiveObjectFromScene("_root", name.c_str(), (name + "Def").c_str());
    if (!object) return object;
    // A null member means the object gets no handler of that kind: L1Doormat2, L1Figures and
    // L1Fence pass nullptr for the click. Binding null regardless would give a handler that looks
    // set but has nothing valid to call. The bound handlers hold the bare address of the location,
    // so they must not be called once it is gone.
    if (onClick) object->mClickHandler = nsFunctionInfo::Bind(onClick, &location, nsFunctionInfo::_1);
    if (onUse) object->mUseHandler = nsFunctionInfo::Bind(onUse, &location, nsFunctionInfo::_1, nsFunctionInfo::_2);
    return object;
}

}  // namespace

void TLocationL::SetUpScenes() {
    mReset();
    // The rat's place is read afresh from the scene file; a saved game read
    // later keeps it.
    mRatHomeKnown = false;
    // The scene object must already exist here, because it is dereferenced without a test.
    Scene& scene = *mL1Game.mScene;
    scene.SetOwner(this);
    if (mApp) mApp->LoadTextTable(kTextTable, false);
    scene.Load(kSceneFile);
    // Without a HUD the "Menu" clip keeps whatever the scene file gave it. The inventory and the
    // item container are put in unconditionally. All three replacements address clips by path, so
    // they have to follow Load.
    if (mHud) scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(mHud), "Menu", false);
    scene.ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
    scene.ReplaceClipWithContent("_root.Items", mL1Game.mContainer, "Items", false);

    // The flags are cleared before the saved game is requested at the end; cleared later, they
    // could wipe out what the save had brought back.
    ResetFlags();
    SetCurrentSubGame(&mL1Game);
    boost::shared_ptr<Item> machete;
    // The item comes back through the second argument. Both the result and the pointer are tested,
    // so a failed gift merely leaves out the animation.
    if (GiveItemByNameOut(kMachete, machete) && machete)
        machete->SetUseAnimation(
            nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));
    EnterSubGame(&mL1Game);

    // Toolbox, Doormat and Doors are not stored in mObjects, so the loop below leaves their active
    // state alone.
    MakeObject(*this, "L1Toolbox", &TLocationL::mL1ToolboxClick, &TLocationL::mL1ToolboxUse);
    MakeObject(*this, "L1Doormat", &TLocationL::mL1DoormatClick, &TLocationL::mL1DoormatUse);
    // Shares its use handler with L1Doormat; the handler is passed the object it was used on as
    // its first argument.
    mObjects[kDoormat2] = MakeObject(*this, "L1Doormat2", nullptr, &TLocationL::mL1DoormatUse);
    mObjects[kChest] = MakeObject(*this, "L1Chest", &TLocationL::mL1ChestClick, &TLocationL::mL1ChestUse);
    mObjects[kFigures] = MakeObject(*this, "L1Figures", nullptr, &TLocationL::mL1FiguresUse);
    mObjects[kDoors2] = MakeObject(*this, "L1Doors2", &TLocationL::mL1Doors2Click, &TLocationL::mL1Doors2Use);
    mObjects[kFence] = MakeObject(*this, "L1Fence", nullptr, &TLocationL::mL1FenceUse);
    MakeObject(*this, "L1Doors", &TLocationL::mL1DoorsClick, &TLocationL::mL1DoorsUse);
    // The five stored objects start switched off. An object the scene could not supply is null in
    // its slot and is skipped.
    for (int index : {kChest, kFence, kDoormat2, kFigures, kDoors2})
        if (const boost::shared_ptr<ActiveObject>& object = mObjects[static_cast<std::size_t>(index)])
            object->mSetActive(false);

    CompleteSetUp(true);
    // The cast yields null for a missing HUD and for one of another type, and the reset is then
    // skipped.
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    EnterSubGame(&mL1Game);
    MakeHints();

    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("L");
    mL1RatAnim();
    // The class name picks the music set here and is stored as the profile's current location
    // below, so renaming the class affects both.
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    if (GameStatsCollector* stats = CurrentStats()) {
        stats->SetObservationsTotal(0);
        stats->SetTracesTotal(0);
    }
    // The profile continues here from now on.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetCurrentLocation(GetClassName());
    mSetUp = true;
    // The load is requested ahead of the save, so that the stored game is asked for before the
    // fresh state can take its place.
    RequestLoadState();
    RequestSaveState();
}

// The first number of each hint is what MakeRequiredHint refers to. Using the pincers on the fence
// (50) requires the key on the doors (40), and the chest and second doors (60 and 70) both require
// 50.
void TLocationL::MakeHints() {
    sSubGame* l1 = &mL1Game;
    AddClickHint(10, l1, "L1Toolbox", 1, nullptr);
    AddClickHint(20, l1, "L1Doormat", 1, nullptr);
    AddPickHint(30, l1, kKey.name, 1, nullptr);
    AddUseHint(40, l1, kKey.name, "L1Doors", 1, nullptr);
    AddUseHint(50, l1, kPincers.name, "L1Fence", 1, MakeRequiredHint(40));
    // These two hints are kept in mHints, so other methods can reach them after the set-up.
    mHints[0] = AddClickHint(60, l1, "L1Chest", 9999, MakeRequiredHint(50));
    mHints[1] = AddClickHint(70, l1, "L1Doors2", 9999, MakeRequiredHint(50));
    AddUseHint(80, l1, kDoorHandle.name, "L1Doors2", 9999, nullptr);
}

}  // namespace Tesmi
