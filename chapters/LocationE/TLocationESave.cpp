// The chapter's part of the saved game, after the adventure base's: the axe
// hint flag, the objects, slot, hot spots and exits (the spare one empty),
// the two lists, the animals, the shelves, the fourteen flags, the gates'
// and the sub-scenes' flags and the three counters, in this fixed order.
#include "chapters/LocationE/TLocationE.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "scene/ActiveObject.h"

namespace Tesmi {

// The same order for writing and reading; `lists` writes or reads a list.
template <class Archive, class Lists>
void TLocationE::ExchangeState(Archive& ar, Lists lists) {
    TLocationE& e = *this;
    ar & e.mAxeHintShown;
    ar & e.mFigure;
    ar & e.mE1ButtonSlot;
    ar & e.mE1Table & e.mE1Footprints & e.mE1Gate1 & e.mE1Gate2 & e.mE1Gate3;
    ar & e.mGatePointer1 & e.mGatePointer2 & e.mGatePointer3;
    ar & e.mArrowE2 & e.mArrowE5 & e.mArrowG1 & e.mArrowG2 & e.mArrowG3;
    ar & e.mE2ArrowE1 & e.mE3ArrowE1 & e.mE4ArrowE1 & e.mE5ArrowE1 & e.mArrowSpare;
    ar & e.mE3Pedestal & e.mE1Lianas;
    lists(ar, e.mE5List);
    lists(ar, e.mE4List);
    ar & e.mE4Items;
    ar & e.mE4Shelf1 & e.mE4Shelf2;
    ar & e.mE1TableLianas & e.mButtonPressed & e.mTableSignsShown & e.mE2ScalePlaced & e.mE2RockPlaced &
        e.mE2RootCut & e.mS1HandPlaced & e.mS2HatPlaced & e.mS2FruitsPlaced & e.mS1BowlPlaced & e.mE5Finished &
        e.mE4ListActive & e.mFootprintsSeen & e.mGateGameOpened;
    for (bool& solved : e.mGateSolved) ar & solved;
    for (bool& notVisited : e.mNotVisited) ar & notVisited;
    ar & e.mStatuesDone & e.mHammerHitsLeft & e.mRootCuts;
}

void TLocationE::SaveState(SaveOArchive& ar) {
    ExchangeState(ar, [](SaveOArchive& out, const std::shared_ptr<HiddenObjectsList>& list) {
        HiddenObjectsList::SaveShared(out, list);
    });
}

void TLocationE::LoadState(SaveIArchive& ar) {
    ExchangeState(ar, [](SaveIArchive& in, std::shared_ptr<HiddenObjectsList>& list) {
        HiddenObjectsList::LoadShared(in, list);
    });
    // Never assigned, whatever the file held.
    mArrowSpare.reset();
    // The list's completion callback is saved by name with the list.
}

}  // namespace Tesmi
