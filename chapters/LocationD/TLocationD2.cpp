// D2: the masks, doors, cubbies and observations.
// filled by the D2/D3/save work
#include "chapters/LocationD/TLocationD.h"

namespace Tesmi {

eUseResult TLocationD::mD1Face2Use(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationD::mD2Face1Click(ActiveObject&) {}
void TLocationD::mD2Face2Click(ActiveObject&) {}
eUseResult TLocationD::mD2Face2Use(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationD::mD2CubbyUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationD::mD2StonyPlateUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationD::mD2SkeletonClick(ActiveObject&) {}
eUseResult TLocationD::mD2SkeletonUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationD::mD2ReliefsClick(ActiveObject&) {}
eUseResult TLocationD::mD2ReliefsUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationD::mD2CheckRubys() {}
void TLocationD::mD2OpenDoors() {}
void TLocationD::mD2EnableCubbys() {}
void TLocationD::mD2Cubby1Click(ActiveObject&) {}
void TLocationD::mD2Cubby2Click(ActiveObject&) {}
void TLocationD::mD2Game1Win(bool) {}
void TLocationD::mD2Game2Win(bool) {}
void TLocationD::mD2CubbyOpen(int) {}
void TLocationD::mD2ReturnRuby(int, int) {}
void TLocationD::mShowObservableTutorial(int) {}
void TLocationD::SetUpD2Objects() {}
void TLocationD::MakeD2Hints() {}

}  // namespace Tesmi
