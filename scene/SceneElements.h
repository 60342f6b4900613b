#pragma once
// The clip elements of a scene file and their readers. Scene::ParseChildren
// looks each start tag up in the table of SceneElementTable.cpp; a new
// element is one reader function plus one row there.
#include <boost/shared_ptr.hpp>

namespace Tesmi {

class Clip;
class Scene;
class XMLElement;

// Reads one element whose start tag has just been read and adds what it
// builds to `parent`. A leaf ends with Scene::SkipElement, a container with
// Scene::ParseChildren.
using SceneElementReader = void (*)(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);

struct SceneElementEntry {
    const char* name;
    SceneElementReader read;
};

// The reader of the element of exactly that name; null for any other name.
SceneElementReader FindSceneElementReader(const char* name);

// Elements that pull in other files (SceneFileElements.cpp).
void ReadIncludeElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadImportElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadMergeElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);

// Clips, drawables and typed values (SceneClipElements.cpp).
void ReadClipElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadAnimationElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadImageElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadImageExElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadTextElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadFilledRectElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadFrameElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadIntElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadFloatElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadBoolElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);
void ReadStringElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent);

}  // namespace Tesmi
