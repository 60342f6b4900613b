/*
 * Checks a graph of named nodes joined by one-way weighted links: its look-ups, the scaling of
 * weights into costs, and the search for the cheapest path. Nodes and links carry group bits, and
 * a search uses only those sharing a bit with both ends and the caller's mask. Small hand-written
 * graphs get their costs directly through Build; the random ones go through LinkNeighbours first.
 * For those, OracleCost works out the best cost independently and PathCost prices the path that
 * FindPath returned, so the two can be compared.
 */
#include "scene/TGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Tesmi::TGraph;
using Tesmi::TGraphNeighbour;
using Tesmi::TGraphNode;
using Tesmi::TGraphNodePtr;

// Every group bit set, so it never excludes a node, a link or a search by itself.
constexpr std::uint32_t kAll = 0xFFFFFFFFu;

struct NodeSpec {
    const char* name;
    std::uint32_t group;
};

struct LinkSpec {
    const char* from;
    const char* to;
    float cost;
    std::uint32_t group;
};

// The node belongs to no graph until AddNode takes it, so it can also stand for a foreign node in
// the tests.
TGraphNodePtr MakeNode(const std::string& name, float x = 0, float y = 0, std::uint32_t group = kAll)
{
    auto node = std::make_shared<TGraphNode>();
    node->mName = name;
    node->mX = x;
    node->mY = y;
    node->mGroup = group;
    return node;
}

// The link is stored only in the node it leaves, which makes it one-way. Its target is just a name
// that nothing checks here, so a link to a node that does not exist is possible; "from" must not
// be null.
void Link(const TGraphNodePtr& from, const std::string& to, float weight, std::uint32_t group = kAll)
{
    auto link = std::make_shared<TGraphNeighbour>();
    link->mName = to;
    link->mWeight = weight;
    link->mGroup = group;
    from->mNeighbours.push_back(link);
}

// Costs are given directly, as LinkNeighbours would leave them.
TGraph Build(const std::vector<NodeSpec>& nodes, const std::vector<LinkSpec>& links)
{
    TGraph graph;
    // Nodes go in before links because each link is attached to the node FindNode returns, which
    // would be null for a name not yet added.
    for (const NodeSpec& n : nodes)
        graph.AddNode(MakeNode(n.name, 0, 0, n.group));
    for (const LinkSpec& l : links)
        Link(graph.FindNode(l.from), l.to, l.cost, l.group);
    return graph;
}

// A null entry gets a printable name, so a bad result fails the comparison readably instead of
// crashing the test.
std::vector<std::string> Names(const std::vector<TGraphNodePtr>& nodes)
{
    std::vector<std::string> names;
    for (const TGraphNodePtr& node : nodes)
        names.push_back(node ? node->mName : "<null>");
    return names;
}

TEST(TGraph, NodesAreUniqueNamedAndLookedUpByNameIdAndIndex)
{
    TGraph graph;
    EXPECT_FALSE(graph.AddNode(TGraphNodePtr()));
    EXPECT_FALSE(graph.AddNode(MakeNode("")));
    const TGraphNodePtr a = MakeNode("A");
    a->mId = "door";
    a->mGroup = 1;
    EXPECT_TRUE(graph.AddNode(a));
    EXPECT_FALSE(graph.AddNode(MakeNode("A")));
    const TGraphNodePtr b = MakeNode("B");
    // Unlike names, ids may repeat; the two nodes differ in their groups, 1 and 2.
    b->mId = "door";
    b->mGroup = 2;
    EXPECT_TRUE(graph.AddNode(b));
    EXPECT_TRUE(graph.AddNode(MakeNode("C")));

    EXPECT_EQ(graph.GetNodeCount(), 3);
    EXPECT_EQ(graph.FindNode("B"), b);
    EXPECT_FALSE(graph.FindNode("b"));
    EXPECT_EQ(graph.GetNode(0), a);
    EXPECT_FALSE(graph.GetNode(3));
    EXPECT_FALSE(graph.GetNode(-1));

    // The list starts with one entry to show that FindNodesById appends. Mask 3 covers both
    // groups, so A and B follow in the order they were added.
    std::vector<TGraphNodePtr> found{b};
    graph.FindNodesById(found, "door", 3);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"B", "A", "B"}));
    found.clear();
    // 4 shares no bit with group 1 or 2, so the same id now matches nothing.
    graph.FindNodesById(found, "door", 4);
    EXPECT_TRUE(found.empty());

    // Removing moves later nodes down, so B goes from index 1 to 0: an index is valid only until
    // the next removal. An unknown name is ignored.
    graph.RemoveNode("A");
    graph.RemoveNode("missing");
    EXPECT_EQ(graph.GetNodeCount(), 2);
    EXPECT_EQ(graph.GetNode(0), b);
    EXPECT_FALSE(graph.FindNode("A"));
    EXPECT_TRUE(graph.AddNode(MakeNode("A")));  // the name is free again
    graph.Clear();
    EXPECT_EQ(graph.GetNodeCount(), 0);
    EXPECT_FALSE(graph.FindNode("B"));
}

// From (10, 20) to (13, 24) the distance is 5, so weights 0, 1 and 2.5 become 0, 5 and 12.5. A
// link whose target does not exist keeps its weight of 7. Several links between the same two nodes
// are allowed and scaled separately.
TEST(TGraph, LinkingScalesWeightsByTheDistance)
{
    TGraph graph;
    const TGraphNodePtr a = MakeNode("A", 10, 20);
    graph.AddNode(a);
    graph.AddNode(MakeNode("B", 13, 24));
    Link(a, "B", 0);
    Link(a, "B", 1);
    Link(a, "B", 2.5f);
    Link(a, "missing", 7);
    graph.LinkNeighbours();
    EXPECT_FLOAT_EQ(a->mNeighbours[0]->mWeight, 0);
    EXPECT_FLOAT_EQ(a->mNeighbours[1]->mWeight, 5);
    EXPECT_FLOAT_EQ(a->mNeighbours[2]->mWeight, 12.5f);
    EXPECT_FLOAT_EQ(a->mNeighbours[3]->mWeight, 7);
}

struct PathCase {
    const char* what;
    std::vector<NodeSpec> nodes;
    std::vector<LinkSpec> links;
    const char* from;
    const char* to;
    std::uint32_t mask;
    std::vector<std::string> expected;  // appended after the earlier element
};

// The bits that count are those common to both ends and the mask. In "excluded node" that is 1, so
// B with group 2 drops out and the route of cost 20 beats the one of cost 2. In the two tie cases
// both routes cost 2 and the node added first wins; the links are listed the other way round, so
// link order is not what decides.
TEST(TGraph, FindPathCases)
{
    const std::vector<PathCase> cases = {
        {"self", {{"A", kAll}, {"B", kAll}}, {{"A", "B", 1, kAll}, {"B", "A", 1, kAll}}, "A", "A", kAll, {}},
        {"straight", {{"A", kAll}, {"B", kAll}}, {{"A", "B", 1, kAll}}, "A", "B", kAll, {"A", "B"}},
        {"links are one-way", {{"A", kAll}, {"B", kAll}}, {{"A", "B", 1, kAll}}, "B", "A", kAll, {}},
        {"no common mask", {{"A", 1}, {"B", 2}}, {{"A", "B", 1, kAll}}, "A", "B", kAll, {}},
        {"mask excludes both ends", {{"A", 1}, {"B", 1}}, {{"A", "B", 1, kAll}}, "A", "B", 2, {}},
        {"cheapest of two routes",
         {{"A", kAll}, {"B", kAll}, {"C", kAll}, {"D", kAll}},
         {{"A", "B", 5, kAll}, {"B", "D", 5, kAll}, {"A", "C", 1, kAll}, {"C", "D", 1, kAll}},
         "A", "D", kAll, {"A", "C", "D"}},
        {"excluded node on the only short route",
         {{"A", 1}, {"B", 2}, {"C", 1}, {"D", 1}},
         {{"A", "B", 1, kAll}, {"B", "D", 1, kAll}, {"A", "C", 10, kAll}, {"C", "D", 10, kAll}},
         "A", "D", kAll, {"A", "C", "D"}},
        {"excluded link",
         {{"A", kAll}, {"B", kAll}, {"C", kAll}, {"D", kAll}},
         {{"A", "B", 1, 2}, {"B", "D", 1, kAll}, {"A", "C", 10, kAll}, {"C", "D", 10, kAll}},
         "A", "D", 1, {"A", "C", "D"}},
        {"tie goes to the earlier node",
         {{"A", kAll}, {"B", kAll}, {"C", kAll}, {"D", kAll}},
         {{"A", "C", 1, kAll}, {"A", "B", 1, kAll}, {"C", "D", 1, kAll}, {"B", "D", 1, kAll}},
         "A", "D", kAll, {"A", "B", "D"}},
        {"tie, other node order",
         {{"A", kAll}, {"C", kAll}, {"B", kAll}, {"D", kAll}},
         {{"A", "B", 1, kAll}, {"A", "C", 1, kAll}, {"B", "D", 1, kAll}, {"C", "D", 1, kAll}},
         "A", "D", kAll, {"A", "C", "D"}},
        {"unreachable", {{"A", kAll}, {"B", kAll}, {"C", kAll}}, {{"A", "B", 1, kAll}}, "A", "C", kAll, {}},
        {"link to a missing node", {{"A", kAll}, {"B", kAll}}, {{"A", "X", 1, kAll}},
         "A", "B", kAll, {}},
        {"zero costs", {{"A", kAll}, {"B", kAll}, {"C", kAll}}, {{"A", "B", 0, kAll}, {"B", "C", 0, kAll}},
         "A", "C", kAll, {"A", "B", "C"}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TGraph graph = Build(c.nodes, c.links);
        const TGraphNodePtr earlier = MakeNode("earlier");
        // The element already in the list must survive: FindPath appends its path, and adds
        // nothing when there is none or when both ends are the same node.
        std::vector<TGraphNodePtr> out{earlier};
        graph.FindPath(out, graph.FindNode(c.from), graph.FindNode(c.to), c.mask);
        std::vector<std::string> expected{"earlier"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(Names(out), expected);
        EXPECT_EQ(out.front(), earlier);
    }
}

// Ends are matched as objects and not by name, so a node that merely has the right name is not
// accepted at either end.
TEST(TGraph, EmptyEndsAndEndsOutsideTheGraphFindNothing)
{
    const TGraph graph = Build({{"A", kAll}, {"B", kAll}}, {{"A", "B", 1, kAll}});
    std::vector<TGraphNodePtr> out;
    graph.FindPath(out, TGraphNodePtr(), graph.FindNode("B"), kAll);
    graph.FindPath(out, graph.FindNode("A"), TGraphNodePtr(), kAll);
    graph.FindPath(out, graph.FindNode("A"), MakeNode("B"), kAll);  // a look-alike of another graph
    graph.FindPath(out, MakeNode("A"), graph.FindNode("B"), kAll);
    EXPECT_TRUE(out.empty());
}

// Negative costs can make the previous-node chain a cycle (B -> C -> B);
// the search must still end, and finds no path from it.
TEST(TGraph, NegativeCostCycleEndsTheSearch)
{
    // B is first reached at cost 1 and C at 2; the link back then offers B a cost of 2 - 10 = -8,
    // and B's previous node becomes C, whose own previous node is B.
    const TGraph graph = Build({{"A", kAll}, {"B", kAll}, {"C", kAll}, {"D", kAll}},
                               {{"A", "B", 1, kAll}, {"B", "C", 1, kAll}, {"C", "B", -10, kAll},
                                {"C", "D", 1, kAll}});
    std::vector<TGraphNodePtr> out;
    graph.FindPath(out, graph.FindNode("A"), graph.FindNode("D"), kAll);
    EXPECT_TRUE(out.empty());
}

// The cheapest cost by relaxing every usable link n times, in double.
double OracleCost(const TGraph& graph, const TGraphNodePtr& from, const TGraphNodePtr& to, std::uint32_t mask)
{
    const std::uint32_t common = from->mGroup & to->mGroup & mask;
    const int n = graph.GetNodeCount();
    // Infinity marks a node not reached yet.
    std::vector<double> distance(static_cast<std::size_t>(n), std::numeric_limits<double>::infinity());
    // Gives -1 for a node outside the graph, which the casts below would turn into a huge index,
    // so both ends must be nodes of this graph.
    auto indexOf = [&](const TGraphNodePtr& node) {
        for (int i = 0; i < n; ++i)
            if (graph.GetNode(i) == node)
                return i;
        return -1;
    };
    distance[static_cast<std::size_t>(indexOf(from))] = 0;
    // With no negative costs a cheapest path has at most n - 1 links, so n rounds are enough; a
    // round that changes nothing ends the work early.
    for (int round = 0; round < n; ++round) {
        bool changed = false;
        for (int i = 0; i < n; ++i) {
            const TGraphNodePtr node = graph.GetNode(i);
            const double here = distance[static_cast<std::size_t>(i)];
            if ((node->mGroup & common) == 0 || std::isinf(here))
                continue;
            for (const auto& link : node->mNeighbours) {
                const TGraphNodePtr target = graph.FindNode(link->mName);
                // Link, target and common bits must share one and the same bit. With common bits
                // 3, a link of group 2 leads to a target of group 3 but not to one of group 1.
                if (!target || (target->mGroup & common) == 0 || (link->mGroup & target->mGroup & common) == 0)
                    continue;
                double& there = distance[static_cast<std::size_t>(indexOf(target))];
                if (here + link->mWeight < there) {
                    there = here + link->mWeight;
                    changed = true;
                }
            }
        }
        if (!changed)
            break;
    }
    return distance[static_cast<std::size_t>(indexOf(to))];
}

// The cost of a found path over its cheapest usable link per step; -1 when
// a step has no usable link.
double PathCost(const TGraph& graph, const std::vector<TGraphNodePtr>& path, std::uint32_t common)
{
    double cost = 0;
    // Written as i + 1 < size so that an empty path does not wrap around below zero; it simply
    // costs 0.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if ((path[i]->mGroup & common) == 0)
            return -1;
        double step = std::numeric_limits<double>::infinity();
        // Looks at all links of the node because several may lead to the same next node at
        // different costs.
        for (const auto& link : path[i]->mNeighbours) {
            const TGraphNodePtr target = graph.FindNode(link->mName);
            if (target == path[i + 1] && (link->mGroup & target->mGroup & common) != 0)
                step = std::min(step, static_cast<double>(link->mWeight));
        }
        if (std::isinf(step))
            return -1;
        cost += step;
    }
    return cost;
}

TEST(TGraph, FindPathCostMatchesABruteForceOracleOnRandomGraphs)
{
    // The fixed seed makes a failure repeatable from run to run, and the trace below names the
    // round and the two ends.
    std::mt19937 random(20261212u);
    int found = 0, missing = 0;
    for (int round = 0; round < 40; ++round) {
        const int count = 2 + static_cast<int>(random() % 199);
        TGraph graph;
        // Groups are 1, 2 or 3, so some pairs of nodes have no bit in common.
        for (int i = 0; i < count; ++i)
            graph.AddNode(MakeNode("n" + std::to_string(i), static_cast<float>(random() % 1024),
                                   static_cast<float>(random() % 768), 1u + random() % 3u));
        const int links = count * (1 + static_cast<int>(random() % 4));
        // Ends are drawn freely, so a node may link to itself or twice to the same target. Weights
        // run from 0 to 2.99: below 1 a link costs less than the straight distance, so that
        // distance is no lower bound for a search to rely on.
        for (int i = 0; i < links; ++i) {
            const TGraphNodePtr from = graph.GetNode(static_cast<int>(random() % static_cast<unsigned>(count)));
            Link(from, "n" + std::to_string(random() % static_cast<unsigned>(count)),
                 static_cast<float>(random() % 300) / 100.0f, random() % 8 == 0 ? 2u : kAll);
        }
        // Has to follow the last Link call, since it turns the weights present at that moment into
        // costs.
        graph.LinkNeighbours();
        for (int query = 0; query < 10; ++query) {
            const TGraphNodePtr from = graph.GetNode(static_cast<int>(random() % static_cast<unsigned>(count)));
            const TGraphNodePtr to = graph.GetNode(static_cast<int>(random() % static_cast<unsigned>(count)));
            const std::uint32_t mask = random() % 4 == 0 ? 1u : kAll;
            SCOPED_TRACE("round " + std::to_string(round) + " " + from->mName + " -> " + to->mName);
            std::vector<TGraphNodePtr> path;
            graph.FindPath(path, from, to, mask);
            const std::uint32_t common = from->mGroup & to->mGroup & mask;
            // These queries must give no path and are counted neither as found nor as missing. The
            // oracle is not asked, as it would report cost 0 for a node to itself.
            if (from == to || common == 0) {
                EXPECT_TRUE(path.empty());
                continue;
            }
            const double best = OracleCost(graph, from, to, mask);
            if (std::isinf(best)) {
                EXPECT_TRUE(path.empty());
                ++missing;
                continue;
            }
            ASSERT_GE(path.size(), 2u);
            EXPECT_EQ(path.front(), from);
            EXPECT_EQ(path.back(), to);
            const double cost = PathCost(graph, path, common);
            // Costs are compared and not node lists, because different routes may be equally
            // cheap. The tolerance has a fixed part for costs near 0 and a relative one for
            // rounding: about 0.011 at cost 1000. A broken step, priced at -1, always lies outside
            // it.
            EXPECT_NEAR(cost, best, 1e-3 + best * 1e-5);
            ++found;
        }
    }
    // Both outcomes were exercised.
    EXPECT_GT(found, 50);
    EXPECT_GT(missing, 5);
}

}  // namespace
