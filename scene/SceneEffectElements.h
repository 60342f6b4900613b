#pragma once
// The clip elements of a scene file that give a clip motion or an effect
// ("waver", "rotator", "scaler", "Fader", "InfFader", "BezierPath",
// "particle") and those that stand for game objects ("HoItem", "item").
#include <boost/shared_ptr.hpp>

namespace Tesmi {

class Clip;
class Scene;
class XMLElement;

void ReadWaverElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadRotatorElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadScalerElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadFaderElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadInfFaderElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadBezierPathElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadParticleElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
// Each adds its clip; in a scene owned by a take-and-use screen the owner
// also makes the item. The first "HoItem" naming a list in a run gives its
// scene the variable "HO_LIST_NAME".
void ReadHoItemElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadItemElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
// Lets the next "HoItem" naming a list set "HO_LIST_NAME" again; for tests.
void ResetHoListNameFlag();

}  // namespace Tesmi
