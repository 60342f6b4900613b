// D3: the paintings, the cubby and the button search.
// filled by the D2/D3/save work
#include "chapters/LocationD/TLocationD.h"

namespace Tesmi {

eUseResult TLocationD::mD3PaintingsUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationD::mD3CubbyUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationD::mD3CubbyClick(ActiveObject&) {}
void TLocationD::mD3ButtonClick(ActiveObject&) {}
void TLocationD::StartButtonSearch() {}
void TLocationD::EndButtonSearch() {}
void TLocationD::OpenD3Cubby() {}
void TLocationD::SetUpD3Objects() {}
void TLocationD::MakeD3Hints() {}

}  // namespace Tesmi
