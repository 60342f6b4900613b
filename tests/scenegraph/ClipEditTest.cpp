/*
 * Checks the operations that change a Clip's list of children: adding, copying, replacing,
 * adopting, reordering, removing and cloning. Most tests start from the ClipEdit fixture, make one
 * change and compare the child order through Names, then look at parent links and transforms. A
 * recurring distinction is whether a call puts the given clip itself into the tree or a copy of
 * it. Refused calls return false or an empty pointer, and several checks confirm that the tree
 * stays as it was.
 */
#include "scenegraph/Clip.h"

#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "scenegraph/ClipTestSupport.h"

using namespace Tesmi;
using ClipTest::FixedModifier;
using ClipTest::Log;
using ClipTest::Probe;

namespace {

// Joins the names in index order, from the back child to the front one. Unnamed children add
// nothing to the text and show only in GetChildCount.
std::string Names(const Clip& clip)
{
    std::string out;
    for (int i = 0; i < clip.GetChildCount(); ++i)
        out += clip.GetChild(i)->GetName();
    return out;
}

// Gives null when the child at that index is not a Clip.
boost::shared_ptr<Clip> At(const Clip& clip, int index)
{
    return boost::dynamic_pointer_cast<Clip>(clip.GetChild(index));
}

// A parent with the children "A", "B" and "C".
struct ClipEdit : ::testing::Test {
    // Has to be declared before the children, since members are initialised in order and the
    // others are created from it. Holding a, b and c here keeps a removed clip alive, so its
    // cleared parent link can still be checked.
    boost::shared_ptr<Clip> parent = MakeClipNoScene("P");
    boost::shared_ptr<Clip> a = parent->AddNewChild({}, "A");
    boost::shared_ptr<Clip> b = parent->AddNewChild({}, "B");
    boost::shared_ptr<Clip> c = parent->AddNewChild({}, "C");
};

}  // namespace

TEST_F(ClipEdit, AddNewChildRefusesTakenNames)
{
    const auto probe = boost::make_shared<Probe>();
    EXPECT_FALSE(parent->AddNewChild(probe, "B"));
    EXPECT_EQ(Names(*parent), "ABC");
    // Only real names have to be unique. Empty ones may repeat, which gives 3 + 2 = 5 children.
    EXPECT_TRUE(parent->AddNewChild(probe, ""));
    EXPECT_TRUE(parent->AddNewChild(probe, ""));
    EXPECT_EQ(parent->GetChildCount(), 5);
}

TEST_F(ClipEdit, NewChildIsPlacedAndGetsItsContentTransform)
{
    parent->SetTranslation(100, 0);
    const auto probe = boost::make_shared<Probe>();
    const auto child = parent->AddNewChildAbove(a, probe, "N");
    EXPECT_EQ(Names(*parent), "ANBC");
    EXPECT_EQ(child->GetParent(), parent);
    // The content already has the parent's x translation of 100 once it is added, with no draw in
    // between.
    EXPECT_FLOAT_EQ(probe->world.m20, 100);
    // A reference that is not a child does not make the call fail; the new clip goes to the end.
    EXPECT_TRUE(parent->AddNewChildAbove(MakeClipNoScene("stranger"), {}, "Z"));
    EXPECT_EQ(Names(*parent), "ANBCZ");
}

TEST_F(ClipEdit, AddChildAddsIndependentCopies)
{
    const auto templ = MakeClipNoScene("");
    templ->SetContent(boost::make_shared<Probe>(nullptr, 7));
    const auto first = parent->AddChild(templ);
    const auto second = parent->AddChild(templ);
    ASSERT_TRUE(first && second);
    // Each call inserts a new clone, content included, and the template stays outside the tree.
    // Moving the first clone or giving it a child therefore changes neither the second one nor the
    // template.
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetContent(), templ->GetContent());
    first->SetTranslation(3, 4);
    first->AddNewChild({}, "x");
    EXPECT_FLOAT_EQ(second->GetTranslation().x, 0);
    EXPECT_FLOAT_EQ(templ->GetTranslation().x, 0);
    EXPECT_EQ(templ->GetChildCount(), 0);
    EXPECT_FALSE(templ->GetParent());
    EXPECT_FALSE(parent->AddChild(MakeClipNoScene("A")));
    EXPECT_FALSE(parent->AddChild({}));
}

TEST_F(ClipEdit, AddChildAboveInsertsAfterTheReference)
{
    parent->AddChildAbove(b, MakeClipNoScene("T"));
    EXPECT_EQ(Names(*parent), "ABTC");
    parent->AddChildAbove(MakeClipNoScene("x"), MakeClipNoScene("U"));
    EXPECT_EQ(Names(*parent), "ABTCU");
}

TEST_F(ClipEdit, ReplaceChildWithCopyKeepsPlaceAndTransform)
{
    b->SetTranslation(40, 20);
    const auto templ = MakeClipNoScene("T");
    templ->SetTranslation(1, 1);
    const auto probe = boost::make_shared<Probe>();
    templ->SetContent(probe);
    // The copy takes over B's index and name and, with true as the last argument, its transform:
    // the translation is (40, 20) and not the template's (1, 1).
    const auto copy = parent->ReplaceChildWithCopy(templ, "B", true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(At(*parent, 1), copy);
    EXPECT_EQ(copy->GetName(), "B");
    EXPECT_FLOAT_EQ(copy->GetTranslation().x, 40);
    EXPECT_FLOAT_EQ(copy->GetTranslation().y, 20);
    auto copiedProbe = boost::dynamic_pointer_cast<Probe>(copy->GetContent());
    ASSERT_TRUE(copiedProbe);
    EXPECT_FLOAT_EQ(copiedProbe->world.m20, 40);
    EXPECT_FALSE(b->GetParent());
    EXPECT_EQ(copy->GetParent(), parent);
    EXPECT_EQ(templ->GetName(), "T");

    // A template with neither name nor content is refused although "A" exists, and so is a name
    // that no child has.
    EXPECT_FALSE(parent->ReplaceChildWithCopy(MakeClipNoScene(""), "A", false));
    EXPECT_FALSE(parent->ReplaceChildWithCopy(templ, "missing", false));
}

TEST(ClipReplace, ReplaceChildDrawsUnderItsParentsTransform)
{
    Log log;
    const auto top = MakeClipNoScene("top");
    top->SetTranslation(100, 0);
    const auto parent = top->AddNewChild({}, "P");
    parent->SetTranslation(10, 10);
    parent->AddNewChild({}, "Door")->SetTranslation(7, 7);
    // With false as the last argument the old child's (7, 7) is dropped. The new clip draws at x =
    // 100 + 10 = 110 and y = 10, where keeping it would have given 117 and 17.
    const auto door = parent->ReplaceChild(boost::make_shared<Probe>(&log), "Door", false);
    ASSERT_TRUE(door);
    top->Draw(nullptr);
    ASSERT_EQ(log.drawMatrices.size(), 1u);
    EXPECT_FLOAT_EQ(log.drawMatrices[0].m20, 110);
    EXPECT_FLOAT_EQ(log.drawMatrices[0].m21, 10);
    EXPECT_FALSE(parent->ReplaceChild(boost::make_shared<Probe>(&log), "", false));
}

TEST_F(ClipEdit, AdoptChildMovesFromAnotherParent)
{
    const auto other = MakeClipNoScene("O");
    other->SetTranslation(0, 50);
    const auto moved = other->AddNewChild({}, "M");
    EXPECT_TRUE(parent->AdoptChild(moved));
    EXPECT_EQ(Names(*parent), "ABCM");
    EXPECT_EQ(moved->GetParent(), parent);
    // The parent matrix is updated by the move: the y of 50 belonged to the old parent, and the
    // new one has no translation.
    EXPECT_FLOAT_EQ(moved->GetParentMatrix().m21, 0);
    EXPECT_EQ(other->GetChildCount(), 0);
    EXPECT_FALSE(other->RemoveChild(moved));
    EXPECT_FALSE(parent->AdoptChild(moved));  // named and already here
    EXPECT_FALSE(parent->AdoptChild(MakeClipNoScene("A"))) << "a taken name";

    // Adopting under any name takes a taken one and still moves the clip.
    const auto secondA = MakeClipNoScene("A");
    EXPECT_TRUE(parent->AdoptChildAnyName(secondA));
    // The clip is already a child, so it is taken out and appended again: "ABCMA" becomes "ABCAM".
    EXPECT_TRUE(parent->AdoptChildAnyName(moved));
    EXPECT_EQ(Names(*parent), "ABCAM");
    EXPECT_EQ(parent->FindChildIndex("A"), 0) << "the first of a name is found";
}

TEST_F(ClipEdit, AdoptRefusesCycles)
{
    const auto grandChild = b->AddNewChild({}, "G");
    // The target sits below b, which sits below parent, so adopting either of them would close a
    // loop. A clip cannot adopt itself for the same reason.
    EXPECT_FALSE(grandChild->AdoptChild(parent));
    EXPECT_FALSE(b->AdoptChild(b));
    EXPECT_FALSE(grandChild->AdoptChildAnyName(parent));
    EXPECT_FALSE(b->AdoptChildAnyName(b));
    // The reference is a real child of the target, which leaves the cycle as the reason for the
    // refusal.
    EXPECT_FALSE(grandChild->AdoptChildAt(grandChild->AddNewChild({}, "r"), b));
    EXPECT_EQ(Names(*parent), "ABC");
    EXPECT_EQ(grandChild->GetParent(), b);
    EXPECT_FALSE(parent->GetParent());
}

// Differs from the calls ending in Above in two ways: the clip lands in front of the reference's
// index, and an unknown reference is refused instead of meaning the end of the list.
TEST_F(ClipEdit, AdoptChildAtInsertsBeforeTheReference)
{
    EXPECT_TRUE(parent->AdoptChildAt(a, MakeClipNoScene("N")));
    EXPECT_EQ(Names(*parent), "NABC");
    EXPECT_FALSE(parent->AdoptChildAt(MakeClipNoScene("x"), MakeClipNoScene("M")));
    // Unnamed clips are refused once an unnamed child exists.
    EXPECT_TRUE(parent->AdoptChildAt(a, MakeClipNoScene("")));
    EXPECT_FALSE(parent->AdoptChildAt(a, MakeClipNoScene("")));
}

TEST_F(ClipEdit, Reordering)
{
    // The first argument is the clip that moves and the second the one it ends up directly above,
    // so A passes B.
    parent->PlaceChildAbove(a, b);
    EXPECT_EQ(Names(*parent), "BAC");
    parent->SendChildToBack(c);
    EXPECT_EQ(Names(*parent), "CBA");
    parent->BringChildToFront(c);
    EXPECT_EQ(Names(*parent), "BAC");
    // Placing a clip above itself moves it to the end, turning "BAC" into "ACB", whereas a clip
    // that is no child changes nothing.
    parent->PlaceChildAbove(b, b);
    EXPECT_EQ(Names(*parent), "ACB");
    parent->BringChildToFront(MakeClipNoScene("x"));
    EXPECT_EQ(Names(*parent), "ACB");
}

TEST_F(ClipEdit, Removing)
{
    const auto shared = boost::make_shared<Probe>();
    const auto first = parent->AddNewChild(shared, "S1");
    parent->AddNewChild(shared, "S2");
    // Two children share this content, and one call removes only the first of them.
    EXPECT_TRUE(parent->RemoveChildByContent(shared));
    EXPECT_EQ(Names(*parent), "ABCS2");
    EXPECT_FALSE(first->GetParent());
    EXPECT_TRUE(parent->RemoveChildByContent({}));  // first child without content
    EXPECT_EQ(Names(*parent), "BCS2");
    EXPECT_FALSE(parent->RemoveChildByName(""));
    EXPECT_FALSE(parent->RemoveChildByName("A"));
    EXPECT_TRUE(parent->RemoveChildByName("C"));
    EXPECT_EQ(Names(*parent), "BS2");

    parent->SetContent(shared);
    // Drops the clip's own content as well as its children, and the removed clips lose their
    // parent link.
    parent->Clear();
    EXPECT_EQ(parent->GetChildCount(), 0);
    EXPECT_FALSE(parent->GetContent());
    EXPECT_FALSE(b->GetParent());
}

TEST_F(ClipEdit, CloneIsDeepAndIndependent)
{
    const auto probe = boost::make_shared<Probe>(nullptr, 3);
    b->SetContent(probe);
    b->AddNewChild({}, "deep")->SetTranslation(2, 3);
    b->SetClipColor(Color(10, 20, 30, 40));
    b->SetVisible(false);
    parent->SetTransModifier(boost::make_shared<FixedModifier>());

    const auto copy = parent->Clone();
    EXPECT_FALSE(copy->GetParent());
    EXPECT_EQ(Names(*copy), "ABC");
    EXPECT_NE(copy->GetTransModifier(), parent->GetTransModifier());
    // The inequality above would also hold if the clone had no modifier at all, so its presence is
    // checked separately.
    ASSERT_TRUE(copy->GetTransModifier());
    const auto copiedB = At(*copy, 1);
    EXPECT_NE(copiedB, b);
    EXPECT_EQ(copiedB->GetParent(), copy);
    EXPECT_FALSE(copiedB->IsVisible());
    EXPECT_EQ(copiedB->GetClipColor().mAlpha, 40);
    const auto copiedProbe = boost::dynamic_pointer_cast<Probe>(copiedB->GetContent());
    ASSERT_TRUE(copiedProbe);
    EXPECT_NE(copiedProbe, probe);
    EXPECT_EQ(copiedProbe->mark, 3);
    const auto deep = At(*copiedB, 0);
    EXPECT_EQ(deep->GetName(), "deep");
    EXPECT_FLOAT_EQ(deep->GetTranslation().y, 3);
    EXPECT_NE(deep, b->GetChild(0));

    // Removing the grandchild from the clone must leave the original's own grandchild in place,
    // which shows that the copy is independent below the first level too.
    copiedB->RemoveChildByName("deep");
    EXPECT_EQ(b->GetChildCount(), 1);
}
