// The chapter's hints in the order they are matched, their conditions over
// earlier hints giving the puzzle order, then the ways between the sub-scenes.
#include "chapters/LocationE/TLocationE.h"

#include "game/HintConditions.h"

namespace Tesmi {

namespace {

using Condition = TakeUseGamesBase::HintConditionPtr;

Condition Done(int id) { return MakeRequiredHint(id); }
// Used for pairs of hints where doing one rules out the other, such as 5 and 6.
Condition NotDone(int id) { return MakeHintNeg(MakeRequiredHint(id)); }

}  // namespace

// Ids are given by hand and the conditions refer to them, so renumbering a hint means changing
// each Done and NotDone that names it.
void TLocationE::MakeHints() {
    sSubGame* e1 = &mE1Game;
    sSubGame* e2 = &mE2Game;
    sSubGame* e3 = &mE3Game;
    sSubGame* e4 = &mE4Game;
    sSubGame* e5 = &mE5Game;
    // The machete may be used on the table or on the button. Whichever is done first turns the
    // other hint off, and hint 70 accepts either.
    AddUseHint(5, e1, kMachete.name, "E1Table", 1, NotDone(6));
    AddUseHint(6, e1, kMachete.name, "E1Button", 1, NotDone(5));
    AddPickHint(10, e1, kStatute.name, 1, nullptr);
    AddPickHint(20, e1, kScale.name, 1, nullptr);
    AddClickHint(30, e1, "E1Stones", 1, nullptr);
    AddPickHint(35, e1, kRock.name, 99999, nullptr);
    AddPickHint(31, e2, kHammer.name, 1, nullptr);
    AddUseHint(40, e2, kScale.name, "E2Balance", 1, Done(20));
    AddUseHint(50, e2, kRock.name, "E2Balance", 1, MakeHintAndRequired(Done(40), 30));
    // Five uses, matching the 5 that set-up puts in mHammerHitsLeft. It needs the rock placed (50)
    // and the hammer picked up (31).
    AddUseHint(60, e2, kHammer.name, "E2Balance", 5, MakeHintAndRequired(Done(50), 31));
    AddPickHint(65, e2, kBetterRock.name, 1, nullptr);
    AddUseHint(70, e1, kBetterRock.name, "E1Button", 1, MakeHintAnd(MakeHintOrRequired(Done(5), 6), Done(65)));
    AddUseHint(80, e2, kMachete.name, "E2Root", 1, nullptr);
    AddUseHint(90, e1, kRootStick.name, "E1Branch", 1, Done(80));
    // The two loops give ids 91 to 98 and 101 to 108, leaving 100 for the lianas between them.
    int id = 91;
    for (const char* name : {"G1", "G2", "G3", "G4", "Y1", "Y2", "Y3", "Y4"}) AddPickHint(id++, e5, name, 1, nullptr);
    AddClickHint(100, e1, "E1Lianas", 1, Done(90));
    id = 101;
    for (const char* name : {"R1", "R2", "R3", "R4", "RR1", "RR2", "RR3", "RR4"})
        AddPickHint(id++, e5, name, 1, nullptr);
    AddPickHint(110, e2, kHat.name, 1, nullptr);
    AddClickHint(120, e1, "E1Gate1", 1, Done(70));
    AddPickHint(130, e3, kBowl.name, 1, nullptr);
    AddUseHint(140, e3, kStatute.name, "E3Statute1", 1, nullptr);
    AddUseHint(150, e3, kHat.name, "E3Statute2", 1, nullptr);
    AddUseHint(160, e3, kFruits.name, "E3Statute2", 1, nullptr);
    AddUseHint(170, e2, kBowl.name, "E2Stream", 1, Done(130));
    AddUseHint(180, e3, kBowlWater.name, "E3Statute1", 1, nullptr);
    // The nesting only joins four conditions: all the gifts, 140, 150, 160 and 180, must be given
    // before the figure is hinted.
    AddPickHint(190, e3, kFigure.name, 1,
                MakeHintAndRequired(MakeHintAndRequired(MakeHintAndRequired(Done(140), 150), 160), 180));
    AddClickHint(200, e1, "E1Gate3", 1, Done(190));
    // The figure fits either shelf, so 205 and 210 exclude each other as 5 and 6 do.
    AddUseHint(205, e4, kFigure.name, "E4StoneShelf1", 1, MakeHintAnd(NotDone(210), Done(190)));
    AddUseHint(210, e4, kFigure.name, "E4StoneShelf2", 1, MakeHintAnd(NotDone(205), Done(190)));
    // A lambda, so each animal hint gets a condition object of its own.
    const auto shelfDone = [] { return MakeHintOrRequired(Done(210), 205); };
    const std::vector<sItemDef>& animals = E4Animals();
    // Bats, birds and spiders (211 to 219), the axe (220), then the snakes (221 to 223).
    for (std::size_t n = 0; n < 9; ++n) AddPickHint(211 + static_cast<int>(n), e4, animals[n].name, 1, shelfDone());
    AddPickHint(220, e4, kAxe.name, 1, nullptr);
    // The offset is 212 here because the axe took 220: n = 9 gives 221 and n = 11 gives 223.
    for (std::size_t n = 9; n < animals.size(); ++n)
        AddPickHint(212 + static_cast<int>(n), e4, animals[n].name, 1, shelfDone());
    // Three uses, the same number of blows that mE1RootUse counts.
    AddUseHint(230, e1, kAxe.name, "E1Root", 3, Done(220));
    AddClickHint(240, e1, "E1Gate2", 99, Done(230));

    AddLocationHint(e1, "E1GotoE2", e2, nullptr);
    AddLocationHint(e1, "E1Gate1", e3, nullptr);
    AddLocationHint(e1, "E1Gate3", e4, nullptr);
    AddLocationHint(e1, "E1Lianas", e5, nullptr);
    // The ways back to E1 are given without a target sub-scene.
    AddLocationHint(e2, "E2GotoE1", nullptr, nullptr);
    AddLocationHint(e3, "E3GotoE1", nullptr, nullptr);
    AddLocationHint(e4, "E4GotoE1", nullptr, nullptr);
    AddLocationHint(e5, "E5GotoE1", nullptr, nullptr);
}

}  // namespace Tesmi
