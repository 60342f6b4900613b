// The "graph" element of a scene file: a walk graph of named nodes, each
// reading its "neighbour" links, added to the scene's graphs once complete.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "resources/XMLElement.h"
#include "resources/XMLParser.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"

namespace Tesmi {

namespace {

bool IsEndOf(const XMLElement& item, const char* name)
{
    return item.GetType() == XMLElement::TYPE_END && item.IsNamed(name);
}

std::uint32_t ReadGroup(const XMLElement& element)
{
    int group = -1;
    Scene::ReadMaskAttrib(element, "group", group, -1);
    return static_cast<std::uint32_t>(group);
}

}  // namespace

// Every item up to the end tag "graph" starts a node, whatever its name; a
// stray element may so read on to the end of the file, where reading stops.
void Scene::ParseGraph(const XMLElement& item)
{
    if (item.GetType() != XMLElement::TYPE_START || !item.IsNamed("graph"))
        return;
    TGraph graph;
    std::string name;
    ReadStringAttrib(item, "name", name);
    graph.SetName(name);
    XMLElement child;
    while (mReader->NextElement(child) && !IsEndOf(child, "graph")) {
        const auto node = std::make_shared<TGraphNode>();
        ParseGraphNode(child, *node);
        graph.AddNode(node);  // nameless and repeated names are dropped
    }
    graph.LinkNeighbours();
    mGraphs.push_back(graph);
}

void Scene::ParseGraphNode(const XMLElement& item, TGraphNode& node)
{
    ReadStringAttrib(item, "name", node.mName);
    ReadStringAttrib(item, "id", node.mId);
    ReadFloatAttrib(item, "transx", node.mX, 0.0f);
    ReadFloatAttrib(item, "transy", node.mY, 0.0f);
    node.mGroup = ReadGroup(item);
    XMLElement child;
    while (mReader->NextElement(child) && !IsEndOf(child, "node")) {
        if (child.GetType() != XMLElement::TYPE_START || !child.IsNamed("neighbour"))
            continue;
        const auto link = std::make_shared<TGraphNeighbour>();
        if (!ReadStringAttrib(child, "name", link->mName))
            continue;
        ReadFloatAttrib(child, "weight", link->mWeight, 0.0f);
        // The search needs costs of 0 or more to end with a sound path.
        link->mWeight = std::max(link->mWeight, 0.0f);
        link->mGroup = ReadGroup(child);
        node.mNeighbours.push_back(link);
    }
}

}  // namespace Tesmi
