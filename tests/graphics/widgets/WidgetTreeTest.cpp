/*
 * Checks the widget tree beneath the event handling: how children are ordered, how parent and
 * owner links are cut, and how an update pass copes with a tree that changes under it. Further
 * tests cover redraw marks, the colour table, edge rules and click codes. Most build a few plain
 * widgets on the stack and read their fields directly. The update tests use recording widgets that
 * write to a shared log, so the order of visits can be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/widgets/WidgetManager.h"
#include "graphics/widgets/RecordingWidget.h"

namespace Tesmi {
namespace {

std::vector<int> ZOrders(const WidgetContainer& c) {
    std::vector<int> z;
    for (const Widget* w : c.mChildren) z.push_back(w->mZOrder);
    return z;
}

// The store owns the widget, and the returned pointer stays valid when the vector grows. The
// z-order is set before the widget is added, since adding places it by that value.
Widget* MakeZ(std::vector<std::unique_ptr<Widget>>& store, int z) {
    store.push_back(std::make_unique<Widget>());
    store.back()->mZOrder = z;
    return store.back().get();
}

enum class Op { Add, ToFront, ToBack, Behind, InFrontOf };

// A row of the table. newZ is read only when subject is -1, and a ref of -1 becomes a null
// pointer, used by the operations that take no reference.
struct ZCase {
    const char* name;
    std::vector<int> initial;  // z-orders of the children, added in this order
    Op op;
    int subject;  // index into initial, or -1 for a new widget
    int newZ;
    int ref;      // index into initial for MoveBehind/MoveInFrontOf
    std::vector<int> expectedZ;
    int expectedIndex;  // where the subject ends up
};

// Printed by name, so listed test names stay readable and stable.
void PrintTo(const ZCase& c, std::ostream* os) { *os << c.name; }

class ZOrderTest : public ::testing::TestWithParam<ZCase> {};

TEST_P(ZOrderTest, InsertsWithinItsBand) {
    const ZCase& c = GetParam();
    // Declared before the parent, so the parent is destroyed first, while its children still
    // exist.
    std::vector<std::unique_ptr<Widget>> store;
    Widget parent;
    std::vector<Widget*> kids;
    for (int z : c.initial) {
        kids.push_back(MakeZ(store, z));
        parent.AddWidget(kids.back());
    }
    Widget* subject = c.subject < 0 ? MakeZ(store, c.newZ) : kids[c.subject];
    Widget* ref = c.ref < 0 ? nullptr : kids[c.ref];
    switch (c.op) {
        case Op::Add: parent.AddWidget(subject); break;
        case Op::ToFront: parent.BringToFront(subject); break;
        case Op::ToBack: parent.BringToBack(subject); break;
        case Op::Behind: parent.MoveBehind(subject, ref); break;
        case Op::InFrontOf: parent.MoveInFrontOf(subject, ref); break;
    }
    EXPECT_EQ(ZOrders(parent), c.expectedZ);
    // Equal z-orders look alike in the list above, so the subject's place is checked separately.
    // If it is missing, the index ends at the child count.
    int index = 0;
    for (Widget* w : parent.mChildren) {
        if (w == subject) break;
        ++index;
    }
    EXPECT_EQ(index, c.expectedIndex);
}

// Children are sorted by ascending z-order, and moves stay among equals. A new 0 added to 0, 0, 5
// goes after the other zeros, at index 2. Sending the 5 to the back leaves it at index 2, because
// the zeros rank lower.
INSTANTIATE_TEST_SUITE_P(
    Table, ZOrderTest,
    ::testing::Values(
        ZCase{"AddBeforeHigherBand", {0, 0, 5}, Op::Add, -1, 0, -1, {0, 0, 0, 5}, 2},
        ZCase{"AddHighestGoesLast", {0, 5}, Op::Add, -1, 7, -1, {0, 5, 7}, 2},
        ZCase{"AddLowestGoesFirst", {3, 5}, Op::Add, -1, -1, -1, {-1, 3, 5}, 0},
        ZCase{"BackOfHighBandStaysLast", {0, 0, 5}, Op::ToBack, 2, 0, -1, {0, 0, 5}, 2},
        ZCase{"BackWithinBand", {0, 0, 5}, Op::ToBack, 1, 0, -1, {0, 0, 5}, 0},
        ZCase{"FrontWithinBand", {0, 0, 5}, Op::ToFront, 0, 0, -1, {0, 0, 5}, 1},
        ZCase{"BehindRef", {0, 0, 0}, Op::Behind, 2, 0, 0, {0, 0, 0}, 0},
        ZCase{"InFrontOfRef", {0, 0, 0}, Op::InFrontOf, 0, 0, 1, {0, 0, 0}, 1},
        ZCase{"BehindHigherRefKeepsBand", {0, 5}, Op::Behind, 0, 0, 1, {0, 5}, 0}),
    [](const ::testing::TestParamInfo<ZCase>& info) { return std::string(info.param.name); });

TEST(WidgetTreeTest, AddingTwiceOrRemovingStrangersChangesNothing) {
    Widget parent, a, stranger;
    parent.AddWidget(&a);
    parent.AddWidget(&a);
    EXPECT_EQ(parent.mChildren.size(), 1u);
    parent.RemoveWidget(&stranger);
    // Reordering a widget that is not a child must not add it.
    parent.BringToFront(&stranger);
    EXPECT_EQ(parent.mChildren.size(), 1u);
    EXPECT_EQ(stranger.mParent, nullptr);
}

TEST(WidgetTreeTest, DestroyedContainerReleasesItsChildren) {
    Widget child;
    {
        Widget parent;
        parent.AddWidget(&child);
        EXPECT_EQ(child.mParent, &parent);
    }
    EXPECT_EQ(child.mParent, nullptr);
    Widget other;
    // Adding a widget that has a parent could reach back to that parent, so the link must already
    // be null here.
    other.AddWidget(&child);  // must not touch the dead parent
    EXPECT_TRUE(other.HasWidget(&child));
}


// The owner's list names living widgets only, each once, whichever of the two goes first.
TEST(WidgetTreeTest, AnOwnedWidgetIsRememberedOnceAndForgottenWhenEitherGoes) {
    Widget target;
    auto owner = std::make_unique<Widget>();
    Widget other;
    auto kept = std::make_unique<Widget>();
    {
        Widget gone;
        owner->AddOwnedWidget(&gone, &target);
        owner->AddOwnedWidget(kept.get(), &target);
        // Repeating the call for the same owner adds no second entry: the list holds two widgets,
        // not three.
        owner->AddOwnedWidget(kept.get(), &target);
        EXPECT_EQ(owner->mAddedWidgets.size(), 2u);
    }
    // The scope's end destroyed one owned widget, which took itself off the list.
    EXPECT_EQ(owner->mAddedWidgets, Widget::WidgetList{kept.get()});

    Widget moved;
    owner->AddOwnedWidget(&moved, &target);
    // A widget has one owner at a time, so a second owner's claim takes it off the first one's
    // list.
    other.AddOwnedWidget(&moved, &target);
    EXPECT_EQ(owner->mAddedWidgets, Widget::WidgetList{kept.get()});
    EXPECT_EQ(other.mAddedWidgets, Widget::WidgetList{&moved});

    // The owner goes first this time and must clear the back link of the widget that outlives it.
    owner.reset();
    EXPECT_EQ(kept->mAddedBy, nullptr);
    kept.reset();  // must not touch the dead owner
    other.ForgetOwnedWidget(&moved);
    EXPECT_TRUE(other.mAddedWidgets.empty());
    EXPECT_EQ(moved.mAddedBy, nullptr);
}
// A screen with three children, updated in the order a, b, c after the screen itself. A test can
// hang a callback on a child to change the tree in the middle of a pass.
class WidgetWalkTest : public ::testing::Test {
protected:
    WidgetWalkTest() : manager(nullptr), screen("screen", &log, 0, 0, 100, 100) {
        manager.AddWidget(&screen);
        for (const char* name : {"a", "b", "c"}) {
            kids.push_back(std::make_unique<RecordingWidget>(name, &log));
            screen.AddWidget(kids.back().get());
        }
        log.clear();
    }
    RecordingWidget& Kid(int i) { return *kids[i]; }

    // Outlives the widgets that write to it, because members are destroyed in reverse order.
    std::vector<std::string> log;
    WidgetManager manager;
    RecordingWidget screen;
    std::vector<std::unique_ptr<RecordingWidget>> kids;
};

// Removing b from inside a's update must keep b from being visited without losing c. In the second
// pass a removes itself, which shifts c forward in the list, and c must still get its turn.
TEST_F(WidgetWalkTest, RemovalDuringUpdateNeitherSkipsNorVisitsRemoved) {
    Kid(0).mOnUpdate = [&] { screen.RemoveWidget(&Kid(1)); };
    manager.RunFrameUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"screen update", "a update", "c update"}));

    log.clear();
    Kid(0).mOnUpdate = [&] { Kid(0).RemoveFromParent(); };
    manager.RunFrameUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"screen update", "a update", "c update"}));
}

TEST_F(WidgetWalkTest, MovedWidgetUpdatesOncePerPass) {
    // Moving a to the front puts it behind c in the list, where the running walk would meet it
    // again. It must neither be updated twice nor make the walk skip b.
    Kid(0).mOnUpdate = [&] { screen.BringToFront(&Kid(0)); };
    manager.RunFrameUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"screen update", "a update", "b update",
                                             "c update"}));
    EXPECT_EQ(Kid(0).mUpdateCount, 1);
}

TEST_F(WidgetWalkTest, DisabledSubtreeIsNotUpdatedHiddenIs) {
    Kid(0).SetDisabled(true);
    Kid(1).SetVisible(false);
    RecordingWidget grandchild("g", &log);
    // The grandchild is itself enabled, so its absence from the log shows that the walk stops at
    // the disabled parent.
    Kid(0).AddWidget(&grandchild);
    log.clear();
    manager.RunFrameUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"screen update", "b update", "c update"}));
}

TEST(WidgetRedrawTest, HidingTopLevelWidgetMarksOverlappingOnes) {
    WidgetManager manager(nullptr);
    manager.SetMouseRects(TRect<int>(0, 0, 1024, 768), TRect<int>(0, 0, 1024, 768));
    RecordingWidget under("under", nullptr, 0, 0, 300, 300);
    RecordingWidget middle("middle", nullptr, 100, 100, 100, 100);
    RecordingWidget over("over", nullptr, 150, 150, 100, 100);
    RecordingWidget apart("apart", nullptr, 300, 100, 50, 50);  // only touches under's edge
    for (Widget* w : {&under, &middle, &over, &apart}) manager.AddWidget(w);
    // Clears the marks left by the set-up, so that those seen later come from hiding the widget.
    for (Widget* w : {&under, &middle, &over, &apart}) w->mDirty = false;

    // The hidden widget covers 100 to 199 both ways. Those below and above it both overlap that
    // area and are marked, while the last one starts at x 300 and is not.
    middle.SetVisible(false);
    EXPECT_TRUE(middle.mDirty);
    EXPECT_TRUE(under.mDirty);
    EXPECT_TRUE(over.mDirty);
    EXPECT_FALSE(apart.mDirty);
}

TEST(WidgetRedrawTest, NestedRequestClimbsToTopLevel) {
    WidgetManager manager(nullptr);
    Widget top, child, leaf;
    manager.AddWidget(&top);
    top.AddWidget(&child);
    child.AddWidget(&leaf);
    top.mDirty = child.mDirty = leaf.mDirty = false;
    // A colour change on the leaf requests a redraw, which must mark its ancestors up to the
    // top-level widget.
    leaf.SetColor(0, Color(1, 2, 3));
    EXPECT_TRUE(top.mDirty);
    EXPECT_TRUE(child.mDirty);
}

TEST(WidgetColorTest, TableGrowsWithBlackAndOutOfRangeFallsBack) {
    Widget w;
    const Color c(10, 20, 30, 40);
    // Setting index 5 on an empty table makes six entries, and the five before it are filled with
    // opaque black. Reading past the end or at -1 gives opaque black as well, or the caller's own
    // fallback with GetColorOr.
    w.SetColor(5, c);
    ASSERT_EQ(w.mColors.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.mColors[i].mAlpha, 255);
    EXPECT_EQ(w.GetColor(9).mRed, 0);
    EXPECT_EQ(w.GetColor(9).mAlpha, 255);
    EXPECT_EQ(w.GetColor(-1).mAlpha, 255);
    EXPECT_EQ(w.GetColorOr(9, c).mBlue, 30);
    EXPECT_EQ(w.GetColorOr(5, Color()).mGreen, 20);
}

// A rectangle at 10 with size 20 covers 10 to 29, so 30 is already outside. Two rectangles that
// only touch at 30 don't intersect, but moving one to 29 makes them share a column.
TEST(WidgetGeometryTest, EdgesAreExcluded) {
    Widget a, b;
    a.Resize(10, 10, 20, 20);
    EXPECT_TRUE(a.Contains(10, 10));
    EXPECT_TRUE(a.Contains(29, 29));
    EXPECT_FALSE(a.Contains(30, 10));
    EXPECT_FALSE(a.Contains(10, 30));
    b.Resize(30, 10, 5, 5);
    EXPECT_FALSE(a.Intersects(&b));
    b.Move(29, 10);
    EXPECT_TRUE(a.Intersects(&b));
    // The insets are left, top, right and bottom. They leave x from 12 up to but not including 26
    // (30 - 4), and y from 13 up to but not including 25 (30 - 5).
    a.mHitInsets = {2, 3, 4, 5};
    EXPECT_TRUE(a.IsInsideInsetRect(12, 13));
    EXPECT_FALSE(a.IsInsideInsetRect(11, 13));
    EXPECT_FALSE(a.IsInsideInsetRect(26, 13));
    EXPECT_FALSE(a.IsInsideInsetRect(12, 25));
    // Zero counts as one digit, a case that dividing by ten until nothing is left would miss.
    EXPECT_EQ(a.CountDigits(0), 1);
    EXPECT_EQ(a.CountDigits(407), 3);
}

// The sign tells left from right and the size gives the clicks, so -2 is a right double click.
// Code 3 is the exception: one click of button 2.
TEST(WidgetClickCodeTest, CodesDecodeToButtonAndClicks) {
    struct Case { int code, button, clicks; };
    for (const Case& c : {Case{1, 0, 1}, Case{-1, 1, 1}, Case{3, 2, 1}, Case{2, 0, 2},
                          Case{-2, 1, 2}}) {
        // Starts from values no case expects, so an output left unwritten fails the test.
        int button = -9, clicks = -9;
        Widget::DecodeClick(c.code, &button, &clicks);
        EXPECT_EQ(button, c.button) << c.code;
        EXPECT_EQ(clicks, c.clicks) << c.code;
    }
}

}  // namespace
}  // namespace Tesmi
