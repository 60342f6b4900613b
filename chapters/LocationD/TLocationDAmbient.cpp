// The ambient life of chapter D: bat, eyes, glow-worm, shadow and spider.
#include "chapters/LocationD/TLocationD.h"

namespace Tesmi {

void TLocationD::mMakeBat() {}
void TLocationD::mMakeEyes() {}
void TLocationD::mMakeGlowWorm() {}
void TLocationD::mMakeMovingShadow() {}
void TLocationD::mD2PlaySpider() {}
void TLocationD::FillGlowWormPath() {}

}  // namespace Tesmi
