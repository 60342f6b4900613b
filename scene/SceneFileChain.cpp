#include "scene/SceneFileChain.h"

#include <algorithm>
#include <vector>

#include "resources/PakPath.h"
#include "scene/Scene.h"

namespace Tesmi {

namespace {

std::vector<std::string>& Chain()
{
    static std::vector<std::string> files;
    return files;
}

}  // namespace

SceneFileChain::SceneFileChain(const std::string& path)
{
    std::vector<std::string>& chain = Chain();
    // The file layer's own form of the path, so that spellings that differ
    // only in letter case or separators name one file.
    std::string key = NormalizePakPath(path.c_str());
    if (static_cast<int>(chain.size()) >= Scene::kMaxFileDepth ||
        std::find(chain.begin(), chain.end(), key) != chain.end())
        return;
    chain.push_back(std::move(key));
    mEntered = true;
}

SceneFileChain::~SceneFileChain()
{
    if (mEntered)
        Chain().pop_back();
}

}  // namespace Tesmi
