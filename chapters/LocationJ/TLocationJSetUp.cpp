// The chapter's set-up: the text table, J1's scene with the HUD, bar and
// objects put into it, the Machete, the reliefs, gate, trace and twelve
// statues with their handlers, the ten pieces at their places, the search
// behind the gate, the hints, the critical-moment scene, the piece counters,
// the notebook, the music, the totals and the request to read the saved game.
#include "chapters/LocationJ/TLocationJ.h"

#include <boost/make_shared.hpp>

#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/HintConditions.h"
#include "game/HotSpotIndicator.h"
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

const sItemDef TLocationJ::kMachete{"Machete", "Machete", "MacheteDef"};
const sItemDef TLocationJ::kPieceDefs[kPieces + 1] = {
    {"Piece1", "Piece", "Piece1Def"}, {"Piece2", "Piece", "Piece2Def"},   {"Piece3", "Piece", "Piece3Def"},
    {"Piece4", "Piece", "Piece4Def"}, {"Piece5", "Piece", "Piece5Def"},   {"Piece6", "Piece", "Piece6Def"},
    {"Piece7", "Piece", "Piece7Def"}, {"Piece8", "Piece", "Piece8Def"},   {"Piece9", "Piece", "Piece9Def"},
    {"Piece10", "Piece", "Piece10Def"}, {}};

namespace {

using ClickMember = void (TLocationJ::*)(ActiveObject&);
using UseMember = eUseResult (TLocationJ::*)(ActiveObject&, boost::shared_ptr<Item>&);

// An object under "_root" of J1 with its handlers; the use handler is
// attached first when `useFirst` (the gate), else the click first.
boost::shared_ptr<ActiveObject> MakeObject(TLocationJ& location, const std::string& name, ClickMember onClick,
                                           UseMember onUse, bool useFirst) {
    boost::shared_ptr<ActiveObject> object =
        location.CreateActiveObjectFromScene("_root", name.c_str(), (name + "Def").c_str());
    if (!object) return object;
    const auto attachUse = [&] {
        if (onUse) object->mUseHandler = nsFunctionInfo::Bind(onUse, &location, nsFunctionInfo::_1, nsFunctionInfo::_2);
    };
    if (useFirst) attachUse();
    if (onClick) object->mClickHandler = nsFunctionInfo::Bind(onClick, &location, nsFunctionInfo::_1);
    if (!useFirst) attachUse();
    return object;
}

}  // namespace

void TLocationJ::SetUpScenes() {
    mReset();
    if (mApp) mApp->LoadTextTable(kTextTable, false);
    Scene& scene = *mJ1Game.mScene;
    scene.SetOwner(this);
    scene.Load(kSceneFile);
    if (mHud) scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(mHud), "Menu", false);
    scene.ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
    scene.ReplaceClipWithContent("_root.Items", mJ1Game.mContainer, "Items", false);

    ResetFlags();
    EnterSubGame(&mJ1Game);

    boost::shared_ptr<Item> machete;
    if (GiveItemByNameOut(kMachete, machete) && machete)
        machete->SetUseAnimation(
            nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));

    for (const char* relief : {"J1Relief1", "J1Relief2", "J1Relief3"})
        MakeObject(*this, relief, &TLocationJ::mJ1ReliefClick, nullptr, false);
    mJ1Gate = MakeObject(*this, "J1Gate", &TLocationJ::mJ1GateClick, &TLocationJ::mJ1GateUse, true);
    mJ1Trace = MakeObject(*this, "J1Trace", &TLocationJ::mJ1TraceClick, nullptr, false);
    for (int n = 1; n <= kStatues; ++n)
        MakeObject(*this, "J1Statute" + std::to_string(n), &TLocationJ::mJ1Observation, &TLocationJ::mJ1StatUse,
                   false);

    for (const sItemDef* record = kPieceDefs; !record->name.empty(); ++record)
        if (const boost::shared_ptr<Item> piece = CreateItemByName(*record)) AddObjectToSubGameAt(piece, 0, 0, true);

    mHOSubgame.Setup(kHOScene, SharedLocation(this));
    mHOSubgame.SetOnComplete(nsFunctionInfo::Bind(&TLocationJ::mJ1OnHoCompletedDel, this));

    CompleteSetUp(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    EnterSubGame(&mJ1Game);

    MakeHints();

    mCryticMoments = CreateScene();
    mCryticMoments->SetOwner(this);
    mCryticMoments->Load(kCriticalMomentScene);
    for (int statue = 0; statue < 3; ++statue) mStatuePiecesLeft[static_cast<std::size_t>(statue)] = 2;
    for (int statue = 3; statue < 7; ++statue) mStatuePiecesLeft[static_cast<std::size_t>(statue)] = 1;
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("J");
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    if (GameStatsCollector* stats = CurrentStats()) {
        stats->SetObservationsTotal(7);
        stats->SetTracesTotal(1);
    }
    // The profile continues here from now on.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetCurrentLocation(GetClassName());
    mSetUp = true;
    RequestLoadState();
    RequestSaveState();
}

void TLocationJ::MakeHints() {
    sSubGame* j1 = &mJ1Game;
    // Pick and use hints of the pieces in the order the player is led: each
    // piece to its statue.
    const int statueOf[kPieces] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};
    for (int k = 1; k <= kPieces; ++k) {
        const std::string& piece = kPieceDefs[k - 1].name;
        AddPickHint(20 * k - 10, j1, piece, 1, nullptr);
        AddUseHint(20 * k, j1, piece, "J1Statute" + std::to_string(statueOf[k - 1]), 1, nullptr);
    }
    // The gate's hint once every piece is set; it ends when the search is won.
    HintConditionPtr allSet = MakeRequiredHint(20);
    for (int id = 40; id <= 200; id += 20) allSet = MakeHintAndRequired(allSet, id);
    mJ1GateHint = AddClickHint(300, j1, "J1Gate", kGateHintCount, allSet);
    AddClickHint(310, j1, "J1Gate", 1, MakeRequiredHint(300));
}

}  // namespace Tesmi
