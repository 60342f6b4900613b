// The cenote (G2): the handlers its objects and its list are bound to. The
// stone, planks, raft, columns, statue, tunnel and trace puzzles, the end of
// the list and the way out come with the chapter's end; until then these
// handlers take nothing and change nothing.
#include "chapters/LocationG/TLocationG.h"

namespace Tesmi {

void TLocationG::mObservation2(ActiveObject&) {}
void TLocationG::mMoveStone(ActiveObject&) {}
void TLocationG::mUseRaft(ActiveObject&) {}
void TLocationG::mUseWaterRaft(ActiveObject&) {}
void TLocationG::mTunnelClick(ActiveObject&) {}
void TLocationG::mTraceClick(ActiveObject&) {}
eUseResult TLocationG::mPlanksTest(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationG::mColumnTest(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationG::mStatuteTest(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationG::mRockTest(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationG::mTunnelDef(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationG::mHOCompleted() { mHoCompleted = true; }
void TLocationG::mSpawnFoundItems() {}
void TLocationG::mShowCutsceneOnEnd() {}

}  // namespace Tesmi
