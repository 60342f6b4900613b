// The chapter's part of the saved game, after the adventure base's: the gate
// and the trace, the gate's pointer and hint, the piece counters, the pairs'
// observations, the flags, the piece count and the search's own part. The
// order is binding.
#include "chapters/LocationJ/TLocationJ.h"

#include <boost/serialization/shared_ptr.hpp>

#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"

namespace Tesmi {

template <class Archive, class HoExchange>
void TLocationJ::ExchangeState(Archive& ar, HoExchange ho) {
    ar & mJ1Gate & mJ1Trace;
    ar & mJ1GatePointer;
    ar & mJ1GateHint;
    for (std::int32_t& left : mStatuePiecesLeft) ar & left;
    for (bool& seen : mStatueObservationSeen) ar & seen;
    ar & mHOWon & mTraceRevealed & mReliefsSeen;
    ar & mPiecesPlaced;
    ho(ar, mHOSubgame);
}

void TLocationJ::SaveStateFields(SaveOArchive& ar) {
    ExchangeState(ar, [](SaveOArchive& out, HOSubgame& search) { search.Save(out); });
}

void TLocationJ::LoadStateFields(SaveIArchive& ar) {
    ExchangeState(ar, [](SaveIArchive& in, HOSubgame& search) { search.Load(in); });
    // A way into the search that was under way went with the screen's commands.
    mHOEntering = false;
}

void TLocationJ::SaveState(SaveOArchive& ar) { SaveStateFields(ar); }

void TLocationJ::LoadState(SaveIArchive& ar) { LoadStateFields(ar); }

}  // namespace Tesmi
