// The registered callbacks of chapter D; each name is "TLocationD::" and the
// member. mReset is virtual: a rebuilt callback calls the override.
#include "chapters/LocationD/TLocationD.h"

#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

// Each line ties a member function to a text name, by which a callback in a saved game can be
// found again on loading. The members passed to nsFunctionInfo::Bind for handlers and timed
// commands therefore belong here. Because the name contains the member's own spelling, renaming a
// member also changes what older saves would have to look up.
TESMI_REGISTER_CALLBACK(TLocationD, mShowObservableTutorial);
TESMI_REGISTER_CALLBACK(TLocationD, mReset);
// These four schedule their own next call through a bound command, so a pending call refers to
// them by name.
TESMI_REGISTER_CALLBACK(TLocationD, mMakeBat);
TESMI_REGISTER_CALLBACK(TLocationD, mMakeGlowWorm);
TESMI_REGISTER_CALLBACK(TLocationD, mMakeMovingShadow);
TESMI_REGISTER_CALLBACK(TLocationD, mMakeEyes);
TESMI_REGISTER_CALLBACK(TLocationD, mGotoD1);
TESMI_REGISTER_CALLBACK(TLocationD, mGotoD2);
TESMI_REGISTER_CALLBACK(TLocationD, mGotoD3);
TESMI_REGISTER_CALLBACK(TLocationD, mD1AxisClick);
TESMI_REGISTER_CALLBACK(TLocationD, mD1LaunchWheelsClick);
TESMI_REGISTER_CALLBACK(TLocationD, mD1TableClick);
TESMI_REGISTER_CALLBACK(TLocationD, mD1ExitClick);
TESMI_REGISTER_CALLBACK(TLocationD, mD1CentralCircleClick);
TESMI_REGISTER_CALLBACK(TLocationD, mD1FireUse);
TESMI_REGISTER_CALLBACK(TLocationD, mD1CentralCircleUse);
TESMI_REGISTER_CALLBACK(TLocationD, mD1ScratchUse);
TESMI_REGISTER_CALLBACK(TLocationD, mD1AxisUse);
TESMI_REGISTER_CALLBACK(TLocationD, mD1CircleUse);
// FireSlotClick is bound with boost::bind and has no entry here; saving clears that handler from
// the fire slots, and loading sets it again.
TESMI_REGISTER_CALLBACK(TLocationD, mD1ScratchClick);
TESMI_REGISTER_CALLBACK(TLocationD, mD1BlackRubyFromFire);
TESMI_REGISTER_CALLBACK(TLocationD, mD1ChangeFireHint);
TESMI_REGISTER_CALLBACK(TLocationD, mD1WheelsGameExit);
TESMI_REGISTER_CALLBACK(TLocationD, mD1WheelsGameWon);
TESMI_REGISTER_CALLBACK(TLocationD, mD1CheckExitTrace);
TESMI_REGISTER_CALLBACK(TLocationD, mD2PlaySpider);
TESMI_REGISTER_CALLBACK(TLocationD, mD2CheckRubys);
TESMI_REGISTER_CALLBACK(TLocationD, mD2OpenDoors);
TESMI_REGISTER_CALLBACK(TLocationD, mD2EnableCubbys);
TESMI_REGISTER_CALLBACK(TLocationD, mD2Face2Click);
TESMI_REGISTER_CALLBACK(TLocationD, mD2Face1Click);
TESMI_REGISTER_CALLBACK(TLocationD, mD2Cubby1Click);
TESMI_REGISTER_CALLBACK(TLocationD, mD2Cubby2Click);
TESMI_REGISTER_CALLBACK(TLocationD, mD2SkeletonClick);
TESMI_REGISTER_CALLBACK(TLocationD, mD2ReliefsClick);
TESMI_REGISTER_CALLBACK(TLocationD, mD2Face2Use);
TESMI_REGISTER_CALLBACK(TLocationD, mD1Face2Use);
TESMI_REGISTER_CALLBACK(TLocationD, mD2CubbyUse);
TESMI_REGISTER_CALLBACK(TLocationD, mD2StonyPlateUse);
TESMI_REGISTER_CALLBACK(TLocationD, mD2SkeletonUse);
TESMI_REGISTER_CALLBACK(TLocationD, mD2ReliefsUse);
TESMI_REGISTER_CALLBACK(TLocationD, mD2ReturnRuby);
TESMI_REGISTER_CALLBACK(TLocationD, mD2Game1Win);
TESMI_REGISTER_CALLBACK(TLocationD, mD2Game2Win);
TESMI_REGISTER_CALLBACK(TLocationD, mD2CubbyOpen);
// The four D3 handlers differ in shape: click handlers take the object alone, use handlers also
// take the item and return a result. Callbacks of other classes that the button search binds, such
// as HiddenObjectsList::mSetActive, are not part of this list.
TESMI_REGISTER_CALLBACK(TLocationD, mD3CubbyClick);
TESMI_REGISTER_CALLBACK(TLocationD, mD3ButtonClick);
TESMI_REGISTER_CALLBACK(TLocationD, mD3PaintingsUse);
TESMI_REGISTER_CALLBACK(TLocationD, mD3CubbyUse);
TESMI_REGISTER_CALLBACK(TLocationD, mShowCutsceneOnEnd);
TESMI_REGISTER_CALLBACK(TLocationD, mGoNextScene);

}  // namespace Tesmi
