// The chapter's set-up: texts, the three scenes with the HUD, bar and
// objects put into each, the objects, pedestals, pointers and items of each
// sub-scene with their handlers, the crystals' hum, the hints, the
// critical-moment scene and the request to read the saved game.
#include "chapters/LocationK/TLocationK.h"

#include <boost/make_shared.hpp>

#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/HintConditions.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemConditions.h"
#include "game/ItemSlot.h"
#include "game/ItemsUseAnimations.h"
#include "game/MenuView.h"
#include "game/MinigamePointer.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

// Builds the chapter in a fixed sequence. SetUpScenes loads the three scenes and puts the shared
// bar and each room's container into them, then enters each sub-scene in turn and fills it,
// because the creating calls work on the current one. Rows pairing a name with its click and use
// members go through MakeObject, and the objects needed later are kept in members. The hints
// follow, tied together by their ids, then the scenery timers start. Reading the saved game is
// requested near the end, so that it finds the objects and starting flags in place.
const sItemDef TLocationK::kFigures[5] = {{"HO_Human", "Figure", "HO_HumanDef"},
                                          {"HO_Fish", "Figure", "HO_FishDef"},
                                          {"HO_Fire", "Figure", "HO_FireDef"},
                                          {"HO_Bird", "Figure", "HO_BirdDef"},
                                          {}};
const sItemDef TLocationK::kMachete{"Machete", "Machete", "MacheteDef"};
// mK2AltarUse checks the second field, the type, and mK2Altar compares the first, which has to
// stay the element's name followed by "Essence".
const sItemDef TLocationK::kEssences[4] = {{"FireEssence", "Essence", "FireEssenceDef"},
                                           {"WaterEssence", "Essence", "WaterEssenceDef"},
                                           {"AirEssence", "Essence", "AirEssenceDef"},
                                           {"EarthEssence", "Essence", "EarthEssenceDef"}};
// mK2ClearEssence takes an index into this order. The shots' index runs water, earth, air instead,
// so earth is 3 here but 1 there.
const char* const TLocationK::kElements[4] = {"Fire", "Water", "Air", "Earth"};
// Entry i is the right figure for pedestal i + 1, an order different from that of kFigures.
// MakeHints repeats it in a table of its own, and the two have to agree.
const char* const TLocationK::kPedestalFigures[4] = {"HO_Fire", "HO_Fish", "HO_Bird", "HO_Human"};

namespace {

using ClickMember = void (TLocationK::*)(ActiveObject&);
using UseMember = eUseResult (TLocationK::*)(ActiveObject&, boost::shared_ptr<Item>&);

// An object of a sub-scene's table, made under "_root" from the name's "Def".
struct ObjectRow {
    // Held as a string and not a pointer because some names are put together with a number, such
    // as "K1Painting3".
    std::string name;
    ClickMember onClick;
    UseMember onUse;
};

// A null member in the row leaves that handler unset. The bound handlers keep a pointer to the
// location, so it has to outlive the object's use of them.
boost::shared_ptr<ActiveObject> MakeObject(TLocationK& location, const ObjectRow& row) {
    const std::string definition = row.name + "Def";
    boost::shared_ptr<ActiveObject> made =
        location.CreateActiveObjectFromScene("_root", row.name.c_str(), definition.c_str());
    // A failed creation is passed on as null, so those who keep the result have to allow for it.
    if (!made) return made;
    if (row.onClick) made->mClickHandler = nsFunctionInfo::Bind(row.onClick, &location, nsFunctionInfo::_1);
    if (row.onUse)
        made->mUseHandler = nsFunctionInfo::Bind(row.onUse, &location, nsFunctionInfo::_1, nsFunctionInfo::_2);
    return made;
}

// N comes from the length of the row table, so result i always belongs to row i, even when an
// object could not be made.
template <std::size_t N>
std::array<boost::shared_ptr<ActiveObject>, N> MakeObjects(TLocationK& location, const ObjectRow (&rows)[N]) {
    std::array<boost::shared_ptr<ActiveObject>, N> made;
    for (std::size_t i = 0; i < N; ++i) made[i] = MakeObject(location, rows[i]);
    return made;
}

void SetActive(const boost::shared_ptr<ActiveObject>& object, bool active) {
    if (object) object->mSetActive(active);
}

}  // namespace

void TLocationK::SetUpScenes() {
    mReset();
    SelectMusic();
    if (GameStatsCollector* stats = CurrentStats()) {
        stats->SetObservationsTotal(7);
        stats->SetTracesTotal(1);
    }
    sSubGame* const subs[3] = {&mSubGameK1, &mSubGameK2, &mSubGameK3};
    for (sSubGame* sub : subs) sub->mScene->SetOwner(this);
    if (mApp)
        for (const char* table : kTextTables) mApp->LoadTextTable(table, false);
    // Each sub-scene is made current before its scene loads, so whatever refers to the current one
    // during loading finds the right one.
    for (std::size_t n = 0; n < 3; ++n) {
        SetCurrentSubGame(subs[n]);
        subs[n]->mScene->Load(kScenes[n]);
    }
    SetCurrentSubGame(&mSubGameK1);
    for (sSubGame* sub : subs) {
        Scene& scene = *sub->mScene;
        // Each takes the place of its clip where the clip stood.
        if (mHud) scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(mHud), "Menu", true);
        // The one inventory goes into all three scenes, while the Items clip is replaced by each
        // sub-scene's own container.
        scene.ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
        scene.ReplaceClipWithContent("_root.Items", sub->mContainer, "Items", true);
    }
    ClearState();

    // The creating calls in SetUpK1 to SetUpK3 name only "_root" and no scene, so the matching
    // sub-scene has to be entered before each.
    EnterSubScene(&mSubGameK1);
    SetUpK1();
    EnterSubScene(&mSubGameK2);
    SetUpK2();
    EnterSubScene(&mSubGameK3);
    SetUpK3();

    CompleteSetUp(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    EnterSubScene(&mSubGameK1);

    // Recorded before a shot has moved the clips; mK2LaunchParticles puts them back here before
    // each flight. A missing clip leaves its entry as it was.
    for (int n = 0; n < 2; ++n) {
        const std::string path = "_root.Projectile" + std::to_string(n + 1);
        if (const boost::shared_ptr<Clip> clip = mSubGameK2.mScene ? mSubGameK2.mScene->FindClip(path) : nullptr)
            mProjectileStart[static_cast<std::size_t>(n)] = clip->GetTranslation();
    }
    PlaySoundByName(kCrystalsSound, 0, 1.0, true, kHumTime, false);
    MakeHints();

    mCryticMoments = CreateScene();
    mCryticMoments->SetOwner(this);
    mCryticMoments->Load(kCriticalMomentScene);
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("K1");
    // Set before the saved game is asked for, so this is the state of a new game and a load can
    // replace it.
    mCutscenePending = true;
    // K1 is the sub-scene entered last, so these 5 seconds do not count down here: both timers
    // only check the room until the player is in K2 or K3.
    mShowLavaBlow(5.0f);
    mMoveKidnapperHand(5.0f);
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetCurrentLocation(GetClassName());
    mSetUp = true;
    // Comes after the objects, hints and flags have been made, since the saved state is exchanged
    // with those members.
    RequestLoadState();
    RequestSaveState();
}

void TLocationK::SetUpK1() {
    boost::shared_ptr<Item> machete;
    // The animation is set only if the item was both given and returned.
    if (GiveItemByNameOut(kMachete, machete) && machete)
        machete->SetUseAnimation(
            nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));

    // The type condition lets a pedestal take any figure, while the name condition knows the right
    // one, so wrong placements are possible. For i = 0 this is K1Postument1 with HO_Fire.
    for (std::size_t i = 0; i < mK1Postuments.size(); ++i) {
        const std::string name = "K1Postument" + std::to_string(i + 1);
        const std::string definition = name + "Def";
        mK1Postuments[i] = CreateItemSlotFromScene(
            "_root", name.c_str(), definition.c_str(), boost::make_shared<ItemTypeCondition>("Figure"),
            boost::make_shared<ItemNameCondition>(kPedestalFigures[i]),
            nsFunctionInfo::Bind(&TLocationK::mK1OnFigureOK, this, nsFunctionInfo::_1, nsFunctionInfo::_2,
                                 nsFunctionInfo::_3));
    }
    for (const boost::shared_ptr<ItemSlot>& slot : mK1Postuments) {
        if (!slot) continue;
        slot->SetChangedCallback(nsFunctionInfo::Bind(&TLocationK::mK1OnAnyFigure, this, nsFunctionInfo::_1,
                                                      nsFunctionInfo::_2, nsFunctionInfo::_3));
        slot->mUseHandler =
            nsFunctionInfo::Bind(&TLocationK::mK1PedestalUse, this, nsFunctionInfo::_1, nsFunctionInfo::_2);
        // Lets a figure be put on an occupied pedestal in exchange for the one standing there.
        slot->mSwap = true;
    }

    mK1Pylons[0] = MakeObject(*this, {"K1Pylon1", nullptr, &TLocationK::mK1Pylon1Use});
    mK1Pylons[1] = MakeObject(*this, {"K1Pylon2", nullptr, &TLocationK::mK1Pylon2Use});
    mK1Gate = MakeObject(*this, {"K1Gate", &TLocationK::mK1GateClick, &TLocationK::mK1GateUse});
    // The paintings are not kept in members; their shared handlers receive the clicked object as
    // an argument.
    for (int n = 1; n <= 4; ++n)
        MakeObject(*this, {"K1Painting" + std::to_string(n), &TLocationK::mK1PaintingClick, &TLocationK::mK1PaintingsUse});
    mK1SecretDoors[0] = MakeObject(*this, {"K1SecretDoor1", &TLocationK::mK1DoorClick, nullptr});
    mK1SecretDoors[1] = MakeObject(*this, {"K1SecretDoor2", &TLocationK::mK1DoorClick, nullptr});
    MakeObject(*this, {"K1Ornaments", nullptr, &TLocationK::mK1OrnamentsUse});
    // The doors start inactive, matching the hints, which offer them only after the gate.
    for (const auto& door : mK1SecretDoors) SetActive(door, false);

    // The gate and both doors get a minigame pointer. The doors also get an arrow below, door 1 to
    // K2 and door 2 to K3, and all five start disabled.
    mK1MinigamePointers[0] = CreateMinigamePointer("M1", mK1Gate, false);
    mK1MinigamePointers[1] = CreateMinigamePointer("M2", mK1SecretDoors[0], false);
    mK1MinigamePointers[2] = CreateMinigamePointer("M3", mK1SecretDoors[1], false);
    mK1LocationPointers[0] =
        CreateChangeLocationPtr("ArrowK2", "Arrow", "SND_COMMON_LOCATION_PTR", mK1SecretDoors[0], false);
    mK1LocationPointers[1] =
        CreateChangeLocationPtr("ArrowK3", "Arrow", "SND_COMMON_LOCATION_PTR", mK1SecretDoors[1], false);

    for (int i = 0; i <= 14; ++i) MakeObject(*this, {"HumanDeco" + std::to_string(i), nullptr, &TLocationK::mK1DecoUse});
    for (int i = 1; i <= 7; ++i) MakeObject(*this, {"Deco" + std::to_string(i), nullptr, &TLocationK::mK1DecoUse});

    // The walk stops at the record with an empty name, so a figure has to be added before that
    // last entry of kFigures.
    for (const sItemDef* record = kFigures; !record->name.empty(); ++record)
        if (const boost::shared_ptr<Item> figure = CreateItemByName(*record)) {
            figure->SetGlimmering(false);
            AddObjectToSubGameAt(figure, 0, 0, true);
        }

    for (std::size_t i = 0; i < mK1Essences.size(); ++i)
        mK1Essences[i] =
            MakeObject(*this, {"K1EssenceB" + std::to_string(i + 1), &TLocationK::mK1PostumentClick, nullptr});
    // The essences start inactive, so they cannot be clicked at first.
    for (const auto& essence : mK1Essences) SetActive(essence, false);
}

void TLocationK::SetUpK2() {
    const ObjectRow rows[] = {
        {"K2Altar", &TLocationK::mmK2AltarClick, &TLocationK::mK2AltarUse},
        {"K2Bridge", nullptr, nullptr},
        {"K2Stairs", nullptr, nullptr},
        {"K2BigHead", &TLocationK::mK23HeadDecoClick, &TLocationK::mK23BigHeadUse},
        {"K2BigHead2", &TLocationK::mK23HeadDecoClick, &TLocationK::mK23BigHeadUse},
        {"K2Gate", &TLocationK::mK23GateClick, nullptr},
        {"K2Target", &TLocationK::mK23TargetClick, &TLocationK::mK23TargetUse},
        {"K2SecretDoor", nullptr, nullptr},
        {"K2HeadB", &TLocationK::mK23HeadDecoClick, nullptr},
        {"Kidnappers", nullptr, nullptr},
        {"K2GotoK1", &TLocationK::mGotoK1, nullptr},
    };
    // The results are picked by row number: 0 is the altar, 6 the target and 10 the way back.
    // Inserting or moving a row means changing these indices.
    const auto made = MakeObjects(*this, rows);
    mK2AltarObject = made[0];
    mTargets[0] = made[6];
    mK2GotoK1 = made[10];
    // Kept because mK2Altar disables the arrow together with mK2GotoK1 when fire hits.
    mK2LocationPointer = CreateChangeLocationPtr("ArrowK1", "Arrow", "", mK2GotoK1, true);
}

void TLocationK::SetUpK3() {
    const ObjectRow rows[] = {
        {"K3Altar", &TLocationK::mK3AltarClick, &TLocationK::mK3AltarUse},
        {"K3Bridge", nullptr, nullptr},
        {"K3Stairs", nullptr, nullptr},
        {"K3BigHead", &TLocationK::mK23HeadDecoClick, &TLocationK::mK23BigHeadUse},
        {"K3BigHead2", &TLocationK::mK23HeadDecoClick, &TLocationK::mK23BigHeadUse},
        {"K3Gate", &TLocationK::mK23GateClick, nullptr},
        {"K3Target", &TLocationK::mK23TargetClick, &TLocationK::mK23TargetUse},
        {"K3SecretDoor", nullptr, nullptr},
        {"K3HeadB", &TLocationK::mK23HeadDecoClick, nullptr},
        {"Kidnappers", nullptr, nullptr},
        {"K3GotoK1", &TLocationK::mGotoK1, nullptr},
    };
    // The rows stand in the same order as in SetUpK2, so the same indices apply. The target kept
    // here goes off together with K2's on a hit.
    const auto made = MakeObjects(*this, rows);
    mK3AltarObject = made[0];
    mTargets[1] = made[6];
    // Not kept: once enabled nothing disables it.
    CreateChangeLocationPtr("ArrowK1", "Arrow", "", made[10], true);
    mK3MinigamePointer = CreateMinigamePointer("M1", mK3AltarObject, false);
}

// The hints in the order they are matched; their conditions over earlier
// hints give the puzzle order. A figure's use hints name its own pedestal
// first; its pick hint comes back while it stands on a wrong one.
void TLocationK::MakeHints() {
    sSubGame* k1 = &mSubGameK1;
    sSubGame* k2 = &mSubGameK2;
    sSubGame* k3 = &mSubGameK3;
    const auto done = [](int id) { return MakeRequiredHint(id); };
    // Figures in hint order: fire, fish, bird, human; their own pedestals 1 to 4.
    const char* const figures[4] = {"HO_Fire", "HO_Fish", "HO_Bird", "HO_Human"};
    // Gives the ids 10, 20, 30 and 40, with no condition, so the figures can be picked up in any
    // order.
    for (int f = 0; f < 4; ++f) AddPickHint(10 * (f + 1), k1, figures[f], 1, nullptr);
    for (int f = 0; f < 4; ++f) {
        // Each figure has a block of ids. For the fish, f = 1, the pick is 20 and the base 60: 60
        // is pedestal 2, 61, 62 and 63 are pedestals 1, 3 and 4, and 65 is the repeated pick.
        const int base = 50 + 10 * f;
        const int pick = 10 * (f + 1);
        // Its own pedestal first, then the others in order.
        int id = base;
        AddUseHint(id++, k1, figures[f], "K1Postument" + std::to_string(f + 1), 1, done(pick));
        for (int p = 1; p <= 4; ++p)
            if (p != f + 1) AddUseHint(id++, k1, figures[f], "K1Postument" + std::to_string(p), 1, done(pick));
        // Holds while the own pedestal's hint is not done and at least one of the three wrong ones
        // is. For the fish that is not 60, and 61, 62 or 63.
        AddPickHint(base + 5, k1, figures[f], 999,
                    MakeHintAnd(MakeHintNeg(done(base)),
                                MakeHintOrRequired(MakeHintOrRequired(done(base + 1), base + 2), base + 3)));
    }
    // Needs 50, 60, 70 and 80, the own-pedestal hint of each figure; use of a wrong pedestal does
    // not count.
    mK1GateHint = AddClickHint(90, k1, "K1Gate", 1,
                               MakeHintAndRequired(MakeHintAndRequired(MakeHintAndRequired(done(50), 60), 70), 80));
    mSecretDoorHints[0] = AddClickHint(100, k1, "K1SecretDoor1", 9999, done(90));
    mSecretDoorHints[1] = AddClickHint(110, k1, "K1SecretDoor2", 9999, done(90));
    mK3AltarHint = AddClickHint(200, k3, "K3Altar", 9999, done(110));
    // These stand before 210 although their ids are higher, so they are matched before the hint to
    // fetch an essence.
    for (const auto& [id, essence] : {std::pair<int, const char*>{215, "WaterEssence"}, {216, "EarthEssence"},
                                      {217, "AirEssence"}})
        AddUseHint(id, k2, essence, "K2Altar", 9999, MakeHintAndRequired(done(100), 200));
    // Made with one use. mK2Altar restores that use after burning water, earth or air, and winning
    // the wheels sets it to 0 if an essence is already carried.
    mEssenceHint = AddClickHint(210, k1, "K1EssenceB1", 1, done(200));
    // Fire comes last: it needs the fetched essence, 210, as well as door 1, 100, and the K3
    // altar, 200, whose count the win brings to zero.
    AddUseHint(220, k2, "FireEssence", "K2Altar", 1, MakeHintAndRequired(MakeHintAndRequired(done(210), 100), 200));

    // The doors lead crosswise to the numbering, door 2 to K3 and door 1 to K2. The ways back are
    // given without a target sub-scene.
    AddLocationHint(k1, "K1SecretDoor2", k3, nullptr);
    AddLocationHint(k1, "K1SecretDoor1", k2, nullptr);
    AddLocationHint(k2, "K2GotoK1", nullptr, nullptr);
    AddLocationHint(k3, "K3GotoK1", nullptr, nullptr);
}

}  // namespace Tesmi
