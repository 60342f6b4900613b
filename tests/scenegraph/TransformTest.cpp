/*
 * Checks the arithmetic of single transforms and the way changes travel through a tree of them. A
 * setter rebuilds the local matrix from rotation, scale and translation; a tree node then passes
 * its world matrix to its children as their parent matrix and to its updatable. Recording
 * updatables and renderables keep the matrices they are handed, so the tests can compare them with
 * those the nodes report. Where results must agree exactly the comparison is by bits, elsewhere
 * within a tolerance.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TTransformTree.h"
#include "scenegraph/TransformTestSupport.h"

namespace TransformTest {

// Comparing bytes tells -0 from 0 and finds a NaN equal to the same NaN, neither of which == would
// do. It stands outside the unnamed namespace because the save tests call it too.
bool SameBits(const Tesmi::TesmiTransform2D& a, const Tesmi::TesmiTransform2D& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

namespace {

using Tesmi::TesmiTransform2D;
using Tesmi::TesmiVector2;
using Tesmi::TTransform;
using Tesmi::TTransformTree;

void ExpectPoint(const TesmiVector2& p, float x, float y)
{
    EXPECT_NEAR(p.x, x, 1e-3f);
    EXPECT_NEAR(p.y, y, 1e-3f);
}

TEST(TTransform, NewTransformIsTheIdentity)
{
    TTransform t;
    ExpectPoint(t.GetTranslation(), 0, 0);
    ExpectPoint(t.GetScale(), 1, 1);
    EXPECT_EQ(t.GetRotation(), 0);
    EXPECT_TRUE(SameBits(t.GetWorldMatrix(), TesmiTransform2D::Identity()));
    EXPECT_EQ(t.Clone(), nullptr);
}

// Added angles end in the range from 0 up to but not including a full turn: 6 + 1 gives 7 -
// 6.2831855 = 0.7168, 0.5 - 1 gives -0.5 + 6.2831855 = 5.7832, and exactly one turn gives 0. A
// rotation that is set, such as 10, is kept as it is.
TEST(TTransform, RotationWrapsOnlyWhenAdded)
{
    struct Case {
        float start;
        float add;
        float expected;
    } cases[] = {{6, 1, 0.7168147f}, {0.5f, -1, 5.7831855f}, {0, 6.2831855f, 0}, {1, -7.2831855f, 0}};
    for (const Case& c : cases) {
        TTransform t;
        t.SetRotation(c.start);
        t.Rotate(c.add);
        EXPECT_NEAR(t.GetRotation(), c.expected, 1e-5f) << c.start << " + " << c.add;
        EXPECT_GE(t.GetRotation(), 0);
        EXPECT_LT(t.GetRotation(), 6.2831855f);
    }
    TTransform t;
    t.SetRotation(10);
    EXPECT_EQ(t.GetRotation(), 10);
    t.SetRotationDegrees(180);
    // Written with the same factors in the same order as the conversion, since float products
    // depend on the order and the comparison is exact.
    const float expected = 180.0f * 3.1415927f * 0.0055555557f;
    EXPECT_EQ(t.GetRotation(), expected);
    EXPECT_EQ(t.GetRotationDegrees(), expected * 180.0f / 3.1415927f);
}

// With the parent at (100, 50), asking for (300, 200) stores (200, 150) and lands on the requested
// point. Under a parent turned by 90 degrees and not moved, nothing is subtracted, so (300, 200)
// is stored and the parent's turn carries it to (200, -300).
TEST(TTransform, AbsoluteTranslationSubtractsOnlyTheParentsTranslation)
{
    TTransform moved;
    moved.SetParentMatrix(TesmiTransform2D::MakeTranslation(100, 50));
    moved.mTTransformSetTranslationAbsolute(300, 200);
    ExpectPoint(moved.GetTranslation(), 200, 150);
    ExpectPoint(moved.GetTranslationAbsolute(), 300, 200);

    TTransform turned;
    turned.SetParentMatrix(TesmiTransform2D::MakeRotationDegrees(90));
    turned.mTTransformSetTranslationAbsolute(300, 200);
    ExpectPoint(turned.GetTranslation(), 300, 200);
    ExpectPoint(turned.GetTranslationAbsolute(), 200, -300);
    EXPECT_NEAR(turned.GetRotationAbsolute(), 1.5707964f, 1e-6f);
}

// The order shows because the scale differs by axis. Rotation first gives the rows (0, -1) and (2,
// 0); scale first would give (0, -2) and (1, 0).
TEST(TTransform, LocalMatrixIsRotationThenScaleThenTranslation)
{
    TTransform t;
    t.SetScale(2, 1);
    t.SetRotationDegrees(90);
    const TesmiTransform2D local = t.GetLocalMatrix();
    ExpectPoint(TesmiVector2(local.m00, local.m01), 0, -1);
    ExpectPoint(TesmiVector2(local.m10, local.m11), 2, 0);

    // Setting the matrix directly leaves rotation, scale and translation untouched, so the next
    // component setter, even a move by zero, replaces this matrix with one built from them.
    TesmiTransform2D odd = TesmiTransform2D::MakeScale(7, 7);
    t.SetLocalMatrix(odd);
    EXPECT_TRUE(SameBits(t.GetLocalMatrix(), odd));
    t.Translate(0, 0);
    EXPECT_TRUE(SameBits(t.GetLocalMatrix(), local)) << "a component setter rebuilds from the components";
}

// The local matrix of a transform only moved is, to the bit, the identity
// times the translation, the signs of zeros and values out of range included.
TEST(TTransform, TranslationOnlyLocalMatrixIsTheProductToTheBit)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // These are inputs where copying the translation could differ from the full product: adding 0
    // to -0 gives 0, and an infinity times zero is a NaN.
    const float cases[][2] = {{3, -4},    {-0.0f, 2},    {2, -0.0f}, {-0.0f, -0.0f}, {1e-45f, -1e38f},
                              {inf, 1},   {1, -inf},     {nan, 0},   {0.5f, 0}};
    for (const auto& c : cases) {
        TTransform t;
        t.SetTranslation(c[0], c[1]);
        const TesmiTransform2D product =
            TesmiTransform2D::Identity().Multiply(TesmiTransform2D::MakeTranslation(c[0], c[1]));
        EXPECT_TRUE(SameBits(t.GetLocalMatrix(), product)) << c[0] << ", " << c[1];
    }
    // Turned back to zero and scaled back to one, the rebuild takes the short way again.
    TTransform t;
    // Set to other values first, so that a term left over from the rotation or the scale would
    // show in the final bits.
    t.SetRotation(0.5f);
    t.SetScale(2, 2);
    t.SetTranslation(-0.0f, 7);
    t.SetRotation(0);
    t.SetScale(1, 1);
    EXPECT_TRUE(SameBits(t.GetLocalMatrix(),
                         TesmiTransform2D::Identity().Multiply(TesmiTransform2D::MakeTranslation(-0.0f, 7))));
}

// root -> child -> grandchild, each with a recording updatable.
struct Chain {
    boost::shared_ptr<TTransformTree> root = boost::make_shared<TTransformTree>();
    boost::shared_ptr<TTransformTree> child = boost::make_shared<TTransformTree>();
    boost::shared_ptr<TTransformTree> grandchild = boost::make_shared<TTransformTree>();
    boost::shared_ptr<RecordingUpdatable> updatables[3] = {boost::make_shared<RecordingUpdatable>(),
                                                           boost::make_shared<RecordingUpdatable>(),
                                                           boost::make_shared<RecordingUpdatable>()};
    // The grandchild is attached before its parent joins the root, so the last call has to carry
    // the matrix down two levels. Building the chain already reaches updatables, so tests look at
    // the latest matrix received or count from a noted start.
    Chain()
    {
        root->SetUpdatable(updatables[0]);
        child->SetUpdatable(updatables[1]);
        grandchild->SetUpdatable(updatables[2]);
        child->SetTranslation(5, 0);
        child->SetRotation(0.3f);
        grandchild->SetScale(2, 3);
        child->AddChild(grandchild);
        root->AddChild(child);
    }
    // The index agrees with the one in updatables: 0 for the root, 1 for the child, 2 for the
    // grandchild.
    TTransformTree* Node(int i) const { return i == 0 ? root.get() : i == 1 ? child.get() : grandchild.get(); }
};

// The root starts as the identity and every setter in the table changes it, so a node or updatable
// that was not told would hold a stale matrix and fail the comparison.
TEST(TTransformTree, EverySetterReachesEveryDescendantAndUpdatable)
{
    const std::pair<const char*, std::function<void(TTransform&)>> setters[] = {
        {"SetTranslation", [](TTransform& t) { t.SetTranslation(3, 4); }},
        {"SetTranslationV", [](TTransform& t) { t.SetTranslationV(TesmiVector2(3, 4)); }},
        {"Translate", [](TTransform& t) { t.Translate(1, 2); }},
        {"TranslateV", [](TTransform& t) { t.TranslateV(TesmiVector2(1, 2)); }},
        {"absolute translation", [](TTransform& t) { t.mTTransformSetTranslationAbsolute(9, 9); }},
        {"SetRotation", [](TTransform& t) { t.SetRotation(1); }},
        {"SetRotationDegrees", [](TTransform& t) { t.SetRotationDegrees(45); }},
        {"Rotate", [](TTransform& t) { t.Rotate(-0.5f); }},
        {"RotateDegrees", [](TTransform& t) { t.RotateDegrees(30); }},
        {"SetScale", [](TTransform& t) { t.SetScale(2, 0.5f); }},
        {"SetScaleV", [](TTransform& t) { t.SetScaleV(TesmiVector2(2, 0.5f)); }},
        {"SetScaleUniform", [](TTransform& t) { t.SetScaleUniform(3); }},
        {"ScaleByV", [](TTransform& t) { t.ScaleByV(TesmiVector2(2, 2)); }},
        {"ScaleByUniform", [](TTransform& t) { t.ScaleByUniform(0.5f); }},
        {"AddScale", [](TTransform& t) { t.AddScale(TesmiVector2(1, 0)); }},
        {"AddScaleUniform", [](TTransform& t) { t.AddScaleUniform(1); }},
        {"SetParentMatrix", [](TTransform& t) { t.SetParentMatrix(TesmiTransform2D::MakeTranslation(-4, 8)); }},
        {"SetLocalMatrix", [](TTransform& t) { t.SetLocalMatrix(TesmiTransform2D::MakeRotation(2)); }},
    };
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.first);
        // A fresh chain for each setter, so that the result does not depend on the setters tried
        // before.
        Chain chain;
        setter.second(*chain.root);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TesmiTransform2D world = chain.Node(i)->GetWorldMatrix();
            ASSERT_FALSE(chain.updatables[i]->received.empty());
            EXPECT_TRUE(SameBits(chain.updatables[i]->received.back(), world));
            if (i > 0) {
                EXPECT_TRUE(SameBits(chain.Node(i)->GetParentMatrix(), chain.Node(i - 1)->GetWorldMatrix()));
            }
        }
    }
}

// The child is still listed under the old root, but its parent matrix comes from the node it was
// added to last. The added count of exactly 1 also rules out a second notification.
TEST(TTransformTree, AddChildPlacesTheChildUnderTheNodesWorldMatrix)
{
    Chain chain;
    auto node = boost::make_shared<TTransformTree>();
    node->SetTranslation(10, 20);
    const std::size_t before = chain.updatables[2]->received.size();
    node->AddChild(chain.child);
    ExpectPoint(chain.child->GetParentMatrix().GetTranslation(), 10, 20);
    EXPECT_EQ(chain.updatables[2]->received.size(), before + 1) << "the grandchild's updatable is told too";
    node->AddChild(boost::shared_ptr<TTransformTree>());
    EXPECT_EQ(node->GetChildCount(), 1) << "an empty child is not added";
}

// After the clear, the world matrix is the parent's alone, although the translation of (5, 5) is
// still stored. Setting the scale to the value it already has rebuilds the local matrix, and the
// position becomes 1 + 5 = 6 on both axes.
TEST(TTransformTree, ClearChildrenDropsTheLocalMatrixUntilTheNextSetter)
{
    Chain chain;
    chain.root->SetParentMatrix(TesmiTransform2D::MakeTranslation(1, 1));
    chain.root->SetTranslation(5, 5);
    chain.root->ClearChildren();
    EXPECT_EQ(chain.root->GetChildCount(), 0);
    EXPECT_TRUE(SameBits(chain.root->GetWorldMatrix(), chain.root->GetParentMatrix()));
    chain.root->SetScale(1, 1);
    ExpectPoint(chain.root->GetTranslationAbsolute(), 6, 6);
}

TEST(TTransformTree, CloneSharesChildrenButNotTheList)
{
    Chain chain;
    // Clone returns a raw pointer that the caller owns, typed as a base, hence the cast and the
    // unique_ptr.
    std::unique_ptr<TTransformTree> clone(static_cast<TTransformTree*>(chain.root->Clone()));
    EXPECT_EQ(clone->GetChild(0), chain.child);
    EXPECT_EQ(clone->GetUpdatable(), chain.root->GetUpdatable());
    chain.root->AddChild(boost::make_shared<TTransformTree>());
    EXPECT_EQ(clone->GetChildCount(), 1);
    // The child is one object in both lists, so moving it through the chain is seen through the
    // clone.
    chain.child->SetTranslation(50, 0);
    ExpectPoint(clone->GetChild(0)->GetTranslation(), 50, 0);
}

// An index below zero or past the end gives an empty pointer. Removing a node that is listed twice
// takes out one entry, and the grandchild is no direct child of the root, so removing it changes
// nothing.
TEST(TTransformTree, ChildLookupAndRemoval)
{
    Chain chain;
    EXPECT_FALSE(chain.root->GetChild(-1));
    EXPECT_FALSE(chain.root->GetChild(1));
    chain.root->AddChild(chain.child);
    EXPECT_EQ(chain.root->GetChildCount(), 2) << "a node added twice is listed twice";
    chain.root->RemoveChild(chain.child);
    EXPECT_EQ(chain.root->GetChildCount(), 1);
    chain.root->RemoveChild(chain.grandchild);
    EXPECT_EQ(chain.root->GetChildCount(), 1);
}

TEST(TTransformTree, DrawsItsRenderableThenEveryChildThroughTheOuterMatrix)
{
    // Declared first so that it outlives the renderables, which are given its address.
    std::vector<DrawCall> calls;
    auto root = boost::make_shared<TTransformTree>();
    auto a = boost::make_shared<TTransformTree>(boost::make_shared<RecordingRenderable>(&calls));
    auto b = boost::make_shared<TTransformTree>(boost::make_shared<RecordingRenderable>(&calls));
    a->SetTranslation(1, 0);
    b->SetRotation(1);
    root->AddChild(a);
    root->AddChild(b);
    // Moved after the children were added, so the matrices drawn with also depend on the change
    // having reached them.
    root->SetTranslation(0, 10);
    const TesmiTransform2D outer = TesmiTransform2D::MakeScale(2, 2);
    root->Draw(nullptr, &outer);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].who, a->GetRenderable().get());
    EXPECT_EQ(calls[1].who, b->GetRenderable().get());
    EXPECT_TRUE(SameBits(calls[0].matrix, outer.Multiply(a->GetWorldMatrix())));
    EXPECT_TRUE(SameBits(calls[1].matrix, outer.Multiply(b->GetWorldMatrix())));
}

// The callback is looked up from the bound function object alone, and the match must also report
// that its target is held by a shared pointer. The transform has no parent offset, so the absolute
// position called for is the local one.
TEST(TTransform, AbsoluteTranslationIsARegisteredCallback)
{
    auto t = boost::make_shared<TTransform>();
    boost::function<void()> offScreen =
        nsFunctionInfo::Bind(&TTransform::mTTransformSetTranslationAbsolute, t, -100, -100);
    const auto* info = nsFunctionInfo::FindFunctionInfo(offScreen);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetName(), "TTransform::mTTransformSetTranslationAbsolute");
    EXPECT_EQ(info->MatchKind(offScreen), nsFunctionInfo::kSharedBound);
    offScreen();
    ExpectPoint(t->GetTranslation(), -100, -100);
}

}  // namespace
}  // namespace TransformTest
