#pragma once
// A walk graph: named nodes at screen positions, each with a group mask and
// one-way weighted links to other nodes by name, and the cheapest-path search
// over the nodes and links whose groups match.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tesmi {

// One outgoing link; the target is looked up by name at every use.
struct TGraphNeighbour {
    std::string mName;
    // The weight read from the file, then weight x distance once the graph
    // is complete (TGraph::LinkNeighbours): the cost of the link.
    float mWeight = 0;
    std::uint32_t mGroup = 0xFFFFFFFFu;
};

struct TGraphNode {
    std::string mName;
    std::string mId;  // a second label, not unique
    float mX = 0;
    float mY = 0;
    std::uint32_t mGroup = 0xFFFFFFFFu;
    std::vector<std::shared_ptr<TGraphNeighbour>> mNeighbours;
};

using TGraphNodePtr = std::shared_ptr<TGraphNode>;

// The search's record of one node.
struct sGraphPathStep {
    float mDistance = 0;
    TGraphNodePtr mPrevious;
};

// Copies share their node objects.
class TGraph {
public:
    void SetName(const std::string& name) { mName = name; }
    const std::string& GetName() const { return mName; }

    // False for an empty pointer, an empty name or a name already present.
    bool AddNode(const TGraphNodePtr& node);
    TGraphNodePtr FindNode(const std::string& name) const;
    void RemoveNode(const std::string& name);
    void Clear();
    int GetNodeCount() const { return static_cast<int>(mNodes.size()); }
    // Empty outside 0 .. count - 1.
    TGraphNodePtr GetNode(int index) const;
    // Appends, in node order, the nodes labelled `id` that share a group bit with `mask`.
    void FindNodesById(std::vector<TGraphNodePtr>& out, const std::string& id, std::uint32_t mask) const;

    // Multiplies every link's weight by the distance to its target; links to
    // missing nodes keep their weight. Meant to run once per graph.
    void LinkNeighbours();

    // Appends the cheapest path from `from` to `to`, both included, over the
    // nodes and links that share a bit with to.mGroup & from.mGroup & mask.
    // Of equally cheap routes, the one through earlier nodes wins. Appends
    // nothing when there is no path; what `out` held stays in front.
    void FindPath(std::vector<TGraphNodePtr>& out, const TGraphNodePtr& from, const TGraphNodePtr& to,
                  std::uint32_t mask) const;

private:
    std::string mName;
    std::vector<TGraphNodePtr> mNodes;
    std::map<std::string, TGraphNodePtr> mNodesByName;
};

}  // namespace Tesmi
