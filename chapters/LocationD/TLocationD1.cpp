// D1: the fire with its eight slots, the wheels table, the gate and the exit.
#include "chapters/LocationD/TLocationD.h"

namespace Tesmi {

void TLocationD::SetUpD1Objects() {}
void TLocationD::MakeD1FireHints() {}
void TLocationD::MakeD1WheelHints() {}
void TLocationD::MakeD1GateHints() {}
void TLocationD::mD1AxisClick(ActiveObject&) {}
eUseResult TLocationD::mD1AxisUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationD::mD1TableClick(ActiveObject&) {}
void TLocationD::mD1CentralCircleClick(ActiveObject&) {}
eUseResult TLocationD::mD1CentralCircleUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationD::mD1CircleUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationD::mD1ScratchClick(ActiveObject&) {}
eUseResult TLocationD::mD1ScratchUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationD::mD1FireUse(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationD::mD1ChangeFireHint(int) {}
void TLocationD::mD1BlackRubyFromFire(boost::weak_ptr<ActiveObject>, boost::shared_ptr<TImageExRenderable>,
                                      boost::shared_ptr<TImageExRenderable>) {}
void TLocationD::mD1LaunchWheelsClick(ActiveObject&) {}
void TLocationD::mD1WheelsGameWon() {}
void TLocationD::mD1WheelsGameExit(int) {}
void TLocationD::mD1CheckExitTrace() {}
void TLocationD::mD1ExitClick(ActiveObject&) {}
void TLocationD::FireSlotClick(ActiveObject&) {}
void TLocationD::RevealScratchTrace(ActiveObject&, bool) {}
void TLocationD::UpdateWheels() {}
void TLocationD::OpenGate() {}
void TLocationD::StartD1Fader(const std::string&) {}

}  // namespace Tesmi
