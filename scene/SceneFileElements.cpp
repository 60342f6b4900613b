// Clip elements that pull in other scene files or the library's templates.
#include "scene/SceneElements.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/PathUtils.h"
#include "resources/XMLElement.h"
#include "scene/Scene.h"
#include "scene/SceneAttribs.h"

namespace Tesmi {

void ReadIncludeElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& /*parent*/)
{
    // Only a library (or a library being included) takes other libraries.
    if (scene.GetSection() == Scene::kSectionLibrary) {
        sSceneNodeAttribs attribs;
        Scene::ReadCommonAttribs(element, attribs);
        std::string path(attribs.mName);
        CollapsePath(path);
        scene.IncludeLibrary(path);
    }
    scene.SkipElement();
}

namespace {

// The library's template called `id`, as the path "_library.<id>" finds it,
// or null. A plain name is looked up among the library's children at once;
// a dotted one, or a name not found, goes the whole way, which also notes
// the miss. The library's tree holds what is found, so no count is taken.
Clip* FindTemplate(const Scene& scene, std::string_view id)
{
    if (id.empty())
        return nullptr;
    const boost::shared_ptr<Clip>& library = scene.GetLibrary();
    if (library && id.find('.') == std::string_view::npos) {
        const int index = library->FindChildIndex(std::string(id));
        if (index >= 0) {
            // Clip is the only kind of ClipBase.
            return &static_cast<Clip&>(library->ChildAt(index));
        }
    }
    return scene.FindClip("_library." + std::string(id)).get();
}

}  // namespace

void ReadImportElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sSceneNodeAttribs attribs;
    Scene::ReadCommonAttribs(element, attribs);
    if (Clip* templ = FindTemplate(scene, attribs.mId)) {
        // Visibility and layers come from the element, colour, GUI drawing
        // and zoom following from the template; the transforms combine.
        boost::shared_ptr<Clip> copy = templ->Clone();
        copy->SetName(std::string(attribs.mName));
        copy->SetDrawCenter(attribs.mDrawCenter, attribs.mCenterColor);
        copy->SetVisible(attribs.mVisible);
        copy->SetLayerMask(attribs.mLayerMask);
        ApplyNodeTransform(*copy, attribs);
        parent->AdoptChildAnyName(std::move(copy));
    }
    scene.SkipElement();
}

void ReadMergeElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    std::string path;
    if (Scene::ReadStringAttrib(element, "scene", path)) {
        const boost::shared_ptr<Scene> merged = CreateScene();
        const boost::shared_ptr<Clip> source = !merged->Load(path)                            ? nullptr
                                               : scene.GetSection() == Scene::kSectionRoot ? merged->GetRoot()
                                                                                           : merged->GetLibrary();
        if (source) {
            std::vector<boost::shared_ptr<ClipBase>> children;
            for (int i = 0; i < source->GetChildCount(); ++i)
                children.push_back(source->GetChild(i));
            // Names already here stay as they are.
            for (const boost::shared_ptr<ClipBase>& child : children) {
                if (!parent->FindByPath(child->GetName()))
                    parent->AdoptChild(child);
            }
            parent->OnTransformChanged();
        }
    }
    scene.SkipElement();
}

}  // namespace Tesmi
