/*
 * Supplies one shared, read-only table that pairs a callback's text name with a number for its
 * function shape. The table is built inside an accessor function on the first call, and later
 * calls hand out the same list by reference. Nothing here ties a string or a number to the class
 * member it describes, so a misspelt name or a wrong number still compiles. The order of entries
 * carries meaning too: a chapter's rows must stay in the order in which that chapter registers
 * them.
 */
#pragma once
// The callback names chapters A, B and D register, each chapter's in its
// registration order, with the shape of the member each names.
#include <string>
#include <vector>

namespace TestSupport {

// One row of the table. It is a plain aggregate filled by position, name first. A row written
// without its number would compile and get signature 0, which is outside the 1 to 9 in use.
struct ChapterCallbackName {
    // Points at a string literal, which lives as long as the program, so copied rows stay valid.
    // Compare it as text, for instance through std::string, because == on two such pointers
    // compares addresses.
    const char* name;
    // Selects a shape from the list below. For example, "TLocationB::showtrace" has 5, a handler
    // taking an ActiveObject& and a bool, while "TLocationD::mD2ReturnRuby" has 8, one taking two
    // ints. A new shape needs a new number and a new line in that list.
    int signature;  // 1 to 9, see below
};

// 1 void(), 2 eUseResult(ActiveObject&, shared_ptr<Item>&), 3 void(ActiveObject&),
// 4 void(ItemSlot&, shared_ptr<Item>&, bool), 5 void(ActiveObject&, bool),
// 6 void(int), 7 void(bool), 8 void(int, int),
// 9 void(weak_ptr<ActiveObject>, shared_ptr<TImageExRenderable>, shared_ptr<TImageExRenderable>).
inline const std::vector<ChapterCallbackName>& ChapterCallbackNames()
{
    // Being a static of an inline function, this is one object for the whole program, however many
    // sources include the header, and its initialisation on first use is thread-safe. The class
    // prefix is part of the name and keeps entries apart: mOnHoCompleted occurs under both
    // TLocationA and TLocationB. Spelling and letter case differ between chapters, so copy a name
    // exactly as it is registered.
    static const std::vector<ChapterCallbackName> names{
        // Chapter A.
        {"TLocationA::mMakeBirds", 1},
        {"TLocationA::mMoveSky", 1},
        {"TLocationA::mEnableTorch", 1},
        {"TLocationA::mShowCutscene", 1},
        {"TLocationA::mOnHoCompleted", 1},
        {"TLocationA::mRelicsTestFunc", 2},
        {"TLocationA::mShedTestFunc", 2},
        {"TLocationA::mTentsTestFunc", 2},
        {"TLocationA::mClothsTestFunc", 2},
        {"TLocationA::mTableTestFunc", 2},
        {"TLocationA::mBottleTestFunc", 2},
        {"TLocationA::mCasketTestFunc", 2},
        {"TLocationA::mPathTestFunc", 2},
        {"TLocationA::mLargeChestTst", 2},
        {"TLocationA::mChestTst", 2},
        {"TLocationA::mChestClick", 3},
        {"TLocationA::mTracesTriggerFunc", 3},
        {"TLocationA::mPathTriggerFunc", 3},
        {"TLocationA::mClothsTriggerFunc", 3},
        {"TLocationA::mCasketTrigger", 3},
        {"TLocationA::mObservation1", 3},
        {"TLocationA::mObservation2", 3},
        {"TLocationA::mObservation3", 3},
        {"TLocationA::mExcavationsClick", 3},
        {"TLocationA::mObservationHint", 1},
        {"TLocationA::mOpenCasket", 1},
        {"TLocationA::mGoToNextLevelNow", 1},
        {"TLocationA::mMakeAnimalSound", 1},
        {"TLocationA::mMakeTreesSound", 1},
        {"TLocationA::mSpawnKey", 1},
        // Chapter B.
        {"TLocationB::trunkuse", 3},
        {"TLocationB::statuteuse", 3},
        {"TLocationB::leftsnakeclick", 3},
        {"TLocationB::rightsnakeclick", 3},
        {"TLocationB::gateclick", 3},
        {"TLocationB::childrentrace", 3},
        {"TLocationB::blueeye", 4},
        {"TLocationB::orangeEye", 4},
        {"TLocationB::greenEye", 4},
        {"TLocationB::whiteEye", 4},
        {"TLocationB::eyeInOut", 4},
        {"TLocationB::leftsnakeint", 2},
        {"TLocationB::rightsnakeinit", 2},
        {"TLocationB::wallholeuse", 2},
        {"TLocationB::showtrace", 5},
        {"TLocationB::makeanimalsound", 1},
        {"TLocationB::makeanimbat", 1},
        {"TLocationB::mOnHoCompleted", 1},
        {"TLocationB::mActivateSlidersGate", 1},
        // Chapter D.
        {"TLocationD::mShowObservableTutorial", 6},
        {"TLocationD::mReset", 1},
        {"TLocationD::mMakeBat", 1},
        {"TLocationD::mMakeGlowWorm", 1},
        {"TLocationD::mMakeMovingShadow", 1},
        {"TLocationD::mMakeEyes", 1},
        {"TLocationD::mGotoD1", 3},
        {"TLocationD::mGotoD2", 3},
        {"TLocationD::mGotoD3", 3},
        {"TLocationD::mD1AxisClick", 3},
        {"TLocationD::mD1LaunchWheelsClick", 3},
        {"TLocationD::mD1TableClick", 3},
        {"TLocationD::mD1ExitClick", 3},
        {"TLocationD::mD1CentralCircleClick", 3},
        {"TLocationD::mD1FireUse", 2},
        {"TLocationD::mD1CentralCircleUse", 2},
        {"TLocationD::mD1ScratchUse", 2},
        {"TLocationD::mD1AxisUse", 2},
        {"TLocationD::mD1CircleUse", 2},
        {"TLocationD::mD1ScratchClick", 3},
        {"TLocationD::mD1BlackRubyFromFire", 9},
        {"TLocationD::mD1ChangeFireHint", 6},
        {"TLocationD::mD1WheelsGameExit", 6},
        {"TLocationD::mD1WheelsGameWon", 1},
        {"TLocationD::mD1CheckExitTrace", 1},
        {"TLocationD::mD2PlaySpider", 1},
        {"TLocationD::mD2CheckRubys", 1},
        {"TLocationD::mD2OpenDoors", 1},
        {"TLocationD::mD2EnableCubbys", 1},
        {"TLocationD::mD2Face2Click", 3},
        {"TLocationD::mD2Face1Click", 3},
        {"TLocationD::mD2Cubby1Click", 3},
        {"TLocationD::mD2Cubby2Click", 3},
        {"TLocationD::mD2SkeletonClick", 3},
        {"TLocationD::mD2ReliefsClick", 3},
        {"TLocationD::mD2Face2Use", 2},
        {"TLocationD::mD1Face2Use", 2},
        {"TLocationD::mD2CubbyUse", 2},
        {"TLocationD::mD2StonyPlateUse", 2},
        {"TLocationD::mD2SkeletonUse", 2},
        {"TLocationD::mD2ReliefsUse", 2},
        {"TLocationD::mD2ReturnRuby", 8},
        {"TLocationD::mD2Game1Win", 7},
        {"TLocationD::mD2Game2Win", 7},
        {"TLocationD::mD2CubbyOpen", 6},
        {"TLocationD::mD3CubbyClick", 3},
        {"TLocationD::mD3ButtonClick", 3},
        {"TLocationD::mD3PaintingsUse", 2},
        {"TLocationD::mD3CubbyUse", 2},
        {"TLocationD::mShowCutsceneOnEnd", 1},
        {"TLocationD::mGoNextScene", 1},
    };
    // The reference stays good after the call because the list is static; callers should bind it
    // by reference to avoid copying the whole table.
    return names;
}

}  // namespace TestSupport
