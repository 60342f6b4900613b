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
// Until scene objects exist these add their clip only.
void ReadHoItemElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadItemElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);

}  // namespace Tesmi
