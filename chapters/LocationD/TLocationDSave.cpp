// The chapter's part of the saved game, after the adventure base's.
// filled by the D2/D3/save work
#include "chapters/LocationD/TLocationD.h"

namespace Tesmi {

void TLocationD::SaveState(SaveOArchive&) {}
void TLocationD::LoadState(SaveIArchive&) {}

}  // namespace Tesmi
