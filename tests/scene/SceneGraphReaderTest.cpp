/*
 * Loads scenes with graphs in them and checks the nodes, links and costs that come out. The first
 * test reads one graph full of odd entries and an empty one, then asks the result for a path. The
 * second ends the text inside a graph and checks that the graph begun is still kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/SceneTestSupport.h"
#include "scene/TGraph.h"

namespace {

using SceneTest::LoadRoot;

using Tesmi::TGraph;
using Tesmi::TGraphNodePtr;

TEST(SceneGraphReader, GraphsLoadWithTheirNodesAndCostedLinks)
{
    SceneTest::SceneFiles files;
    bool loaded = false;
    // The links of "A" name nodes that come later in the text, so their costs depend on positions
    // not yet read at that point.
    const auto scene = LoadRoot(files,
        "<clip name='a'>"
        "<graph name='walk'>"
        "<node name='A' id='door' transx='0' transy='0' group='01'>"
        "<neighbour name='B' weight='1'/><neighbour name='C'/><neighbour weight='5'/>"
        "<neighbour name='B' weight='-2'/><neighbour name='C' weight='2' group='10'/></node>"
        "<node name='B' transx='3' transy='4'/>"
        "<node transx='9'/>"
        "<node name='A' transx='100'><neighbour name='B' weight='1'/></node>"
        "<node name='C' transy='10' group='10' id='door'></node>"
        "</graph>"
        "<graph/>"
        "<clip name='after'/>"
        "</clip>",
        &loaded);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(scene->FindClip("_root.a.after"));  // reading goes on after the graphs
    const std::vector<TGraph>& graphs = scene->GetGraphs();
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(graphs[1].GetNodeCount(), 0);
    EXPECT_EQ(graphs[1].GetName(), "");
    const TGraph& walk = graphs[0];
    EXPECT_EQ(walk.GetName(), "walk");
    ASSERT_EQ(walk.GetNodeCount(), 3);  // the nameless and the second "A" are dropped
    // Nodes keep the order of the text, so 0, 1 and 2 are A, B and C. A and C share the id "door",
    // which is allowed; only names must differ.
    const TGraphNodePtr a = walk.GetNode(0);
    EXPECT_EQ(a->mName, "A");
    EXPECT_EQ(a->mId, "door");
    EXPECT_EQ(a->mGroup, 1u);
    EXPECT_EQ(walk.GetNode(1)->mGroup, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(walk.GetNode(2)->mY, 10);
    EXPECT_EQ(walk.GetNode(2)->mGroup, 2u);

    // Weight 1 costs the distance, no weight costs 0, a negative weight
    // counts as 0; the nameless link is dropped.
    ASSERT_EQ(a->mNeighbours.size(), 4u);
    // From (0, 0) to (3, 4) is 5, times weight 1. The last link goes to (0, 10) with weight 2, so
    // it costs 20.
    EXPECT_FLOAT_EQ(a->mNeighbours[0]->mWeight, 5);
    EXPECT_FLOAT_EQ(a->mNeighbours[1]->mWeight, 0);
    EXPECT_FLOAT_EQ(a->mNeighbours[2]->mWeight, 0);
    EXPECT_FLOAT_EQ(a->mNeighbours[3]->mWeight, 20);
    EXPECT_EQ(a->mNeighbours[3]->mGroup, 2u);

    std::vector<TGraphNodePtr> path;
    // The mask has every bit set, so no group is shut out. The path holds both its ends.
    walk.FindPath(path, a, walk.FindNode("B"), 0xFFFFFFFFu);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[1]->mName, "B");
}

// Reading ends at the end of the file wherever it stands inside a graph.
TEST(SceneGraphReader, FileEndingInsideAGraphEndsTheLoad)
{
    SceneTest::SceneFiles files;
    for (const char* text : {"<scene><root><graph name='g'><node name='A'><neighbour name='B'/>",
                             "<scene><root><graph name='g'><node name='A'/><stray/></graph></root></scene>",
                             "<scene><root><graph name='g'>"}) {
        SCOPED_TRACE(text);
        const auto scene = files.Load(text);
        // The graph is in the scene although its end was never reached.
        ASSERT_EQ(scene->GetGraphs().size(), 1u);
        EXPECT_EQ(scene->GetGraphs()[0].GetName(), "g");
    }
}

}  // namespace
