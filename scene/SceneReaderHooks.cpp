// Readers that ParseChildren offers every item of a clip list, start tag or
// end tag; each acts only on an item of its own name ("graph", "Timelines").
#include "scene/Scene.h"

namespace Tesmi {

void Scene::ParseGraph(const XMLElement& /*item*/) {}

void Scene::ParseTimelines(const XMLElement& /*item*/, const boost::shared_ptr<Clip>& /*parent*/) {}

}  // namespace Tesmi
