/*
 * Checks the cursor manager through what the platform reports afterwards: the display counter and
 * the current cursor handle. The cursor shows while the counter is 0 or more, so hiding must bring
 * it below 0 and showing must bring it back to 0. Both belong to the system rather than to the
 * manager, so the fixture calls Init and Shutdown around each test.
 */
#include "core/WinCursorManager.h"

#include "platform/WinCursor.h"

#include <gtest/gtest.h>

using namespace Tesmi;

namespace {

// The system display counter, read without changing it.
int DisplayCount() {
    ::ShowCursor(FALSE);
    // ShowCursor returns the new count, so one step down and one up give the value found: 0 goes
    // to -1 and back to 0.
    return ::ShowCursor(TRUE);
}

// A clear bit in the AND mask is opaque. Rows are 4 bytes for 32 pixels, leftmost pixel in the
// high bit: (11, 4) is byte 17, bit 0x10.
bool IsOpaque(HCURSOR cursor, int x, int y) {
    return (cursor->andMask[y * 4 + x / 8] & (0x80 >> (x % 8))) == 0;
}

class WinCursorManagerTest : public ::testing::Test {
protected:
    void SetUp() override { mManager.Init(); }
    void TearDown() override { mManager.Shutdown(); }
    WinCursorManager mManager;
};

}  // namespace

// One show undoes two hides, since the manager moves the counter to the threshold rather than by
// one step.
TEST_F(WinCursorManagerTest, ShowAndHideDriveTheCounterToTheThreshold) {
    mManager.HideCursor();
    mManager.HideCursor();
    EXPECT_LT(DisplayCount(), 0);
    EXPECT_FALSE(mManager.IsCursorVisible());
    EXPECT_FALSE(mManager.IsCursorVisible()) << "asking does not show it";
    mManager.ShowCursor();
    EXPECT_EQ(0, DisplayCount());
    EXPECT_TRUE(mManager.IsCursorVisible());
}

TEST_F(WinCursorManagerTest, EachKindSetsItsShapeAndShowsTheCursor) {
    const std::pair<int, int> systemShapes[] = {
        {0, IDC_ARROW_ID},     {3, IDC_IBEAM_ID},    {4, IDC_NO_ID},     {5, IDC_SIZEALL_ID},
        {6, IDC_SIZENESW_ID},  {7, IDC_SIZENS_ID},   {8, IDC_SIZENWSE_ID}, {9, IDC_SIZEWE_ID},
        {10, IDC_WAIT_ID},     {12, IDC_ARROW_ID},   {-1, IDC_ARROW_ID},
    };
    for (const auto& [type, id] : systemShapes) {
        // Hidden first, so that a count of 0 afterwards shows that SetCursor raised it.
        mManager.HideCursor();
        mManager.SetCursor(static_cast<CursorType>(type));
        ASSERT_NE(nullptr, ::GetCursor()) << type;
        EXPECT_EQ(id, ::GetCursor()->systemId) << type;
        EXPECT_EQ(0, DisplayCount()) << type;
    }
}

TEST_F(WinCursorManagerTest, HandCursorsAreTheProgramsOwnWithTheirHotSpots) {
    const struct {
        CursorType type;
        int hotX, hotY;
    } cases[] = {{CURSOR_HAND, 11, 4}, {CURSOR_DRAGGING, 15, 10}};
    for (const auto& c : cases) {
        mManager.SetCursor(c.type);
        HCURSOR cursor = ::GetCursor();
        ASSERT_NE(nullptr, cursor);
        EXPECT_EQ(0, cursor->systemId);
        EXPECT_EQ(32, cursor->width);
        EXPECT_EQ(32, cursor->height);
        EXPECT_EQ(c.hotX, cursor->hotX);
        EXPECT_EQ(c.hotY, cursor->hotY);
        EXPECT_TRUE(IsOpaque(cursor, c.hotX, c.hotY)) << "the hot spot lies on the drawn hand";
        // A clear corner rules out a mask that is opaque all over.
        EXPECT_FALSE(IsOpaque(cursor, 0, 0));
    }
}

TEST_F(WinCursorManagerTest, NoCursorKindSetsNoShapeButRaisesTheCounter) {
    mManager.HideCursor();
    mManager.SetCursor(CURSOR_NONE);
    EXPECT_EQ(nullptr, ::GetCursor());
    EXPECT_EQ(0, DisplayCount());
    mManager.SetDefaultCursor();
    ASSERT_NE(nullptr, ::GetCursor());
    EXPECT_EQ(IDC_ARROW_ID, ::GetCursor()->systemId);
}
