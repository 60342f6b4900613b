#include "scenegraph/SaveArchive.h"
#include "scene/Scene.h"

#include <cstring>

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::Scene)

namespace Tesmi {

Scene::~Scene() = default;

boost::shared_ptr<Scene> Scene::Create()
{
    boost::shared_ptr<Scene> scene(new Scene);
    scene->mRoot = MakeClip("_root", scene);
    scene->mLibrary = MakeClip("_library", scene);
    return scene;
}

void Scene::SplitPath(std::string& path, const char** parts, int& count)
{
    count = 0;
    if (path.empty())
        return;
    parts[count++] = path.data();
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '.')
            continue;
        path[i] = '\0';
        if (i + 1 == path.size())
            break;
        if (count == kMaxPathParts) {
            count = 0;
            return;
        }
        parts[count++] = path.data() + i + 1;
    }
}

const char** Scene::SplitBuffer()
{
    static const char* parts[kMaxPathParts];
    return parts;
}

boost::shared_ptr<Clip> Scene::FindClip(const std::string& path) const
{
    std::string copy = path;
    const char** parts = SplitBuffer();
    int count = 0;
    SplitPath(copy, parts, count);
    if (count == 0)
        return {};
    const char* const first = parts[0];
    const boost::shared_ptr<Clip> root =
        std::strcmp(first, "_root") == 0 ? mRoot : std::strcmp(first, "_library") == 0 ? mLibrary : nullptr;
    if (!root || count == 1)
        return root;
    return boost::dynamic_pointer_cast<Clip>(root->FindChild(parts + 1, count - 1));
}

void Scene::Update(float seconds)
{
    if (mRoot)
        mRoot->UpdateTree(seconds);
}

void Scene::Draw(Graphics* g)
{
    if (mRoot)
        mRoot->Draw(g);
}

}  // namespace Tesmi
