// The chapter's fifty hints in the order that decides which of several
// matching ones counts down first; four are kept for their counts to be set
// to 0 when their step is done.
#include "chapters/LocationH/TLocationH.h"

#include "game/HintConditions.h"
#include "game/TakeUseGamesBaseHints.h"

namespace Tesmi {

void TLocationH::MakeHints() {
    sSubGame* h1 = &mH1;
    sSubGame* h2 = &mH2;
    sSubGame* h3 = &mH3;
    const auto required = [](int id) { return MakeRequiredHint(id); };
    const auto notAfter = [](int id) { return MakeHintNeg(MakeRequiredHint(id)); };
    const auto all = [](std::initializer_list<int> ids) {
        HintConditionPtr condition;
        for (int id : ids) condition = condition ? MakeHintAndRequired(condition, id) : MakeRequiredHint(id);
        return condition;
    };

    AddPickHint(10, h1, kH1Stones[0].name, 1, nullptr);
    AddPickHint(15, h1, kH1Stones[1].name, 1, nullptr);
    AddPickHint(20, h1, kKey.name, 1, nullptr);
    AddUseHint(30, h1, kMachete.name, "ThinStal", 1, nullptr);
    mThinStalHint = AddClickHint(40, h1, "ThinStal", 99999, required(30));
    AddPickHint(50, h2, kH2Stones[0].name, 1, nullptr);
    AddPickHint(60, h2, kH2Stones[1].name, 1, nullptr);
    // A held stone is named "Stone": each of the four matches any stone.
    for (int id : {70, 80, 90, 100}) AddUseHint(id, h2, "Stone", "Stairs", 1, nullptr);
    AddPickHint(110, h2, kKey.name, 1, nullptr);
    mChestHints[0] = AddClickHint(120, h2, "Chest1", 99999, nullptr);
    mChestHints[1] = AddClickHint(130, h2, "Chest2", 99999, nullptr);
    mChestHints[2] = AddClickHint(140, h2, "Chest3", 99999, all({70, 80, 90, 100}));
    AddUseHint(150, h1, kStatute.name, "Pedestal1", 1, nullptr);
    AddUseHint(160, h1, kStatute.name, "Pedestal2", 1, nullptr);
    AddUseHint(170, h1, kStatute.name, "Pedestal4", 1, nullptr);
    AddClickHint(180, h1, "Corridor", 1, all({150, 160, 170}));
    AddClickHint(210, h3, "GateAct", 1, nullptr);
    for (std::size_t i = 0; i < kGemItems.size(); ++i) AddPickHint(kGemHintIds[i], h3, kGemItems[i].name, 1, required(210));
    AddPickHint(190, h3, kSmallKey.name, 1, nullptr);
    AddUseHint(200, h1, kSmallKey.name, "Chest", 1, nullptr);
    AddUseHint(370, h3, kGemPouch.name, "GateAct", 1, nullptr);
    // The key holes come in pairs with the gate: one member done, the other is not offered.
    AddUseHint(410, h3, kKey.name, "GateKeyAct1", 1, notAfter(380));
    AddUseHint(420, h3, kKey.name, "GateKeyAct2", 1, notAfter(390));
    AddUseHint(430, h3, kKey.name, "GateKeyAct3", 1, notAfter(400));
    AddUseHint(380, h3, kKey.name, "GateAct", 1, notAfter(410));
    AddUseHint(390, h3, kKey.name, "GateAct", 1, notAfter(420));
    AddUseHint(400, h3, kKey.name, "GateAct", 1, notAfter(430));
    HintConditionPtr gateOpen = required(370);
    gateOpen = MakeHintAnd(gateOpen, MakeHintOrRequired(required(380), 410));
    gateOpen = MakeHintAnd(gateOpen, MakeHintOrRequired(required(390), 420));
    gateOpen = MakeHintAnd(gateOpen, MakeHintOrRequired(required(400), 430));
    AddClickHint(440, h3, "GateAct", 99, gateOpen);
    AddLocationHint(h1, "ThickStal", h2, nullptr);
    AddLocationHint(h1, "Corridor", h3, nullptr);
    AddLocationHint(h2, "Entrance", nullptr, nullptr);
    AddLocationHint(h3, "Entrance", nullptr, nullptr);
}

}  // namespace Tesmi
