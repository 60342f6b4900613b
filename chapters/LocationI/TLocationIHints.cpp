// The chapter's hints in the order they are matched, their conditions over
// earlier hints giving the puzzle order, then the ways between the
// sub-scenes. The four click hints of I1 never run out by counting: the
// puzzles behind them end them.
#include "chapters/LocationI/TLocationI.h"

#include "game/HintConditions.h"

namespace Tesmi {

void TLocationI::MakeHints() {
    sSubGame* i1 = &mSubGameI1;
    sSubGame* i2 = &mSubGameI2;
    sSubGame* i3 = &mSubGameI3;
    const auto req = [](int id) { return MakeRequiredHint(id); };
    const std::string board = kBoards[0].name;
    const std::string stone = kStones[0].name;
    mTrapHint = AddClickHint(10, i1, "M1", kEndlessHint, nullptr);
    mStalsHint = AddClickHint(20, i1, "BrokenStals", kEndlessHint, nullptr);
    mGate1Hint = AddClickHint(30, i1, "I2Door", kEndlessHint, nullptr);
    mGate2Hint = AddClickHint(40, i1, "I3Door", kEndlessHint, nullptr);
    AddPickHint(50, i3, stone, 1, nullptr);
    AddUseHint(60, i1, stone, "Barrel", 1, req(50));
    AddPickHint(70, i1, board, 3, req(60));
    AddUseHint(80, i2, board, "Bridge", 3, req(70));
    AddPickHint(90, i2, kLongPlank.name, 1, req(80));
    AddUseHint(100, i2, kMachete.name, "Roots", 1, nullptr);
    AddUseHint(110, i3, kMachete.name, "RootTrigg", 1, nullptr);
    AddUseHint(120, i3, kThickRoot.name, "I3Island", 1, nullptr);
    AddUseHint(130, i3, kStalsAll.name, "Island2", 1, req(120));
    AddUseHint(140, i3, kLongPlank.name, "Island2", 1, req(120));
    AddUseHint(150, i3, kThinRoots.name, "Island2", 1, req(120));
    AddClickHint(160, i3, "Island2", 1, MakeHintAnd(MakeHintAnd(req(130), req(140)), req(150)));
    AddClickHint(170, i3, "I3Gate", 1, req(160));

    AddLocationHint(i1, "I2Door", i2, nullptr);
    AddLocationHint(i1, "I3Door", i3, nullptr);
    AddLocationHint(i2, "Shelf", nullptr, nullptr);
    AddLocationHint(i3, "I1Trigg", nullptr, nullptr);
}

}  // namespace Tesmi
