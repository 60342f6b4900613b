// Chapter D's callbacks as the saved game names them.
#include "chapters/LocationD/TLocationD.h"

#include "scenegraph/FunctionInfo.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// Every name of the chapter is registered, the virtual reset among them.
TEST(TLocationD, RegistersItsCallbacksByName) {
    // The names are bare method names; the loop below puts the class in front, so "mGotoD1" is
    // looked up as "TLocationD::mGotoD1". A renamed or unregistered callback fails here under its
    // own name.
    const char* const names[] = {
        "mReset", "mGotoD1", "mGotoD2", "mGotoD3", "mShowCutsceneOnEnd", "mGoNextScene", "mD1AxisClick",
        "mD1AxisUse", "mD1TableClick", "mD1CentralCircleClick", "mD1CentralCircleUse", "mD1CircleUse",
        "mD1ScratchClick", "mD1ScratchUse", "mD1FireUse", "mD1ChangeFireHint", "mD1BlackRubyFromFire",
        "mD1LaunchWheelsClick", "mD1WheelsGameWon", "mD1WheelsGameExit", "mD1CheckExitTrace", "mD1ExitClick",
        "mD1Face2Use", "mD2Face1Click", "mD2Face2Click", "mD2Face2Use", "mD2CubbyUse", "mD2StonyPlateUse",
        "mD2SkeletonClick", "mD2SkeletonUse", "mD2ReliefsClick", "mD2ReliefsUse", "mD2CheckRubys",
        "mD2OpenDoors", "mD2EnableCubbys", "mD2Cubby1Click", "mD2Cubby2Click", "mD2Game1Win", "mD2Game2Win",
        "mD2CubbyOpen", "mD2ReturnRuby", "mShowObservableTutorial", "mD3PaintingsUse", "mD3CubbyUse",
        "mD3CubbyClick", "mD3ButtonClick", "mMakeBat", "mMakeEyes", "mMakeGlowWorm", "mMakeMovingShadow",
        "mD2PlaySpider"};
    // Pins the length of the list, so a name dropped by accident fails too. A new callback needs
    // both its entry above and a higher count here.
    EXPECT_EQ(std::size(names), 51u);
    // EXPECT keeps the loop going after a miss, so one run reports all the missing names.
    for (const char* name : names)
        EXPECT_TRUE(nsFunctionInfo::FindFunctionInfoByName(std::string("TLocationD::") + name)) << name;
}

}  // namespace
