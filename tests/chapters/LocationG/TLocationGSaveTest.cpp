// Chapter G's saved game: the block's rows in their order, the fields right
// after the set-up read back, each handle the very object its sub-location
// holds; and a saved game of chapter
// F is not read by chapter G.
#include "GFixture.h"

#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "profile/PlayerProfile.h"
#include "scene/ObjectsContainer.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TImageExRenderable.h"
#include "support/ArchiveBytes.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <sstream>

using namespace LocationGTest;

namespace {

// The saved fields that are values, and which handles are set.
std::string Fields(const TLocationG& c) {
    // Puts the state into one line of text, so that two runs compare with a single test and a
    // difference can be read in the failure. A fresh chapter starts with "figures 0" and ends with
    // "handles" and 21 ones.
    std::ostringstream text;
    text << "figures " << c.GetFiguresPlaced() << " stone " << c.IsStoneMoved() << " raft " << c.IsRaftOnWater()
         << " trace " << c.IsTraceRevealed() << " observation " << c.IsObservation1Done() << " list "
         << c.IsHoCompleted() << " G1 " << c.IsG1DiscoveryPending() << " G2 " << c.IsG2DiscoveryPending()
         << " pointer " << c.IsRiddlePointerEnabled() << " handles";
    // A handle is written only as set or empty, because addresses differ from one run to the next.
    // Which object it points to is checked apart from this.
    for (const bool set :
         {bool(c.GetArrowToCenote()), bool(c.GetArrowToDungeon()), bool(c.GetArrowToH()), bool(c.GetPlanksTrigger()),
          bool(c.GetChildrenTrace()), bool(c.GetBirdSlot()), bool(c.GetSpiderSlot()), bool(c.GetTurtleSlot()),
          bool(c.GetRaftBorder()), bool(c.GetRiddleDoor()), bool(c.GetLeverOk()), bool(c.GetRaftWaterButton()),
          bool(c.GetStatue()), bool(c.GetWater()), bool(c.GetTunnel()), bool(c.GetRiddlePointer()),
          bool(c.GetWheelButton()), bool(c.GetFaceTeeth()), bool(c.GetRiddleHint()), bool(c.GetList()),
          bool(c.GetLever())})
        text << ' ' << set;
    return text.str();
}

// The chapter's block as its save operation writes it.
std::string GBlock(TLocationG& c) {
    return TestSupport::SavedBlock(c);
}

// The same fields written one by one in the order of the block's 33 rows.
std::string GBlockInItsRows(TLocationG& c) {
    // Serves as the expected bytes for the block: a row that is moved, left out or written with
    // another type in the chapter no longer matches. Rows 1 to 24 are handles, 25 is the count of
    // figures and 26 to 33 are flags, so a change to the block needs the same change here.
    return TestSupport::ArchiveBytes([&](Tesmi::SaveOArchive& ar) {
        ar << c.GetArrowToCenote() << c.GetArrowToDungeon() << c.GetArrowToH();                   // 1-3
        ar << c.GetPlanksTrigger() << c.GetChildrenTrace();                                      // 4, 5
        ar << c.GetBirdSlot() << c.GetSpiderSlot() << c.GetTurtleSlot();                         // 6-8
        ar << c.GetRaftBorder() << c.GetRiddleDoor() << c.GetLeverOk() << c.GetRaftWaterButton() << c.GetStatue()
           << c.GetWater() << c.GetTunnel();                                                      // 9-15
        ar << c.GetRiddlePointer() << c.GetWheelButton() << c.GetWheelOkImage() << c.GetRiddleImage()
           << c.GetFaceTeeth() << c.GetWheel();                                                   // 16-21
        ar << c.GetRiddleHint();                                                                  // 22
        // The list goes through its own save function and not through the plain operator.
        Tesmi::HiddenObjectsList::SaveShared(ar, c.GetList());                                   // 23
        // The cast fixes the count at 32 bits, so the bytes do not depend on the type the getter
        // returns.
        ar << c.GetLever() << static_cast<std::int32_t>(c.GetFiguresPlaced());                   // 24, 25
        ar << c.IsStoneMoved() << c.IsRaftOnWater() << c.IsTraceRevealed() << c.IsObservation1Done()
           << c.IsHoCompleted() << c.IsG1DiscoveryPending() << c.IsG2DiscoveryPending()
           << c.IsRiddlePointerEnabled();                                                        // 26-33
    });
}

// An empty handle is never held. Shared pointers compare by address, so a copy with equal contents
// does not count either.
bool Holds(const TLocationG::sSubGame& sub, const boost::shared_ptr<Tesmi::ActiveObject>& object) {
    return object && std::find(sub.mObjects.begin(), sub.mObjects.end(), object) != sub.mObjects.end();
}

}  // namespace

TEST(TLocationG, TheSavedFieldsRightAfterTheSetUpReadBackAsTheSubLocationsObjects) {
    GameHarness game;
    ChapterDriver driver(game);
    std::string saved;
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        saved = Fields(*c);
        // Compared on the running chapter before the close, so a wrong order is reported here and
        // not as a puzzling difference after the load.
        EXPECT_EQ(GBlock(*c), GBlockInItsRows(*c)) << "the block's rows in their order";
        EXPECT_NE(saved.find("figures 0 "), std::string::npos) << saved;
        EXPECT_NE(saved.find(" G1 1 G2 1 "), std::string::npos) << saved;
        // The search starts at the word "handles", since zeros before it are proper values, such
        // as "figures 0". Any " 0" after it is an empty handle.
        EXPECT_EQ(saved.find(" 0", saved.find("handles")), std::string::npos) << "every handle is set: " << saved;
        g.CloseWindow();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationG::kClassName));
        TLocationG* c = WaitForChapter(g);
        ASSERT_NE(c, nullptr);
        // The text comes from the first run, so this compares the state before the close with the
        // state after the load.
        EXPECT_EQ(Fields(*c), saved);
        EXPECT_EQ(GBlock(*c), GBlockInItsRows(*c)) << "read back in the same order";
        // Each handle is the object its sub-location holds, not a copy.
        for (const auto* object : {&c->GetPlanksTrigger(), &c->GetChildrenTrace(), &c->GetRaftBorder(),
                                   &c->GetLeverOk(), &c->GetRaftWaterButton(), &c->GetStatue(), &c->GetWater(),
                                   &c->GetTunnel()})
            EXPECT_TRUE(Holds(c->GetG2(), *object)) << (*object ? (*object)->GetName() : "empty");
        EXPECT_TRUE(Holds(c->GetG1(), c->GetRiddleDoor()));
        EXPECT_TRUE(Holds(c->GetG1(), c->GetWheelButton()));
        // The slots are kept in a list of their own, so the bird's slot is looked for there and
        // not with the helper for plain objects.
        const auto& slots = c->GetG1().mItemSlots;
        EXPECT_NE(std::find(slots.begin(), slots.end(), c->GetBirdSlot()), slots.end());
        // The arrow and the chapter must share one tunnel after the load; with two copies, a
        // change to one would not reach the other.
        EXPECT_EQ(c->GetArrowToH()->mObject, c->GetTunnel());
        // The lever is an item and is looked for in the container of the cenote, not among its
        // objects.
        const auto& items = c->GetG2().mContainer->GetObjects();
        EXPECT_NE(std::find(items.begin(), items.end(), c->GetLever()), items.end());
        // The clip is looked up again by its path, so a handle to a second copy of the teeth,
        // which nothing in the scene would show, fails here.
        EXPECT_EQ(c->GetFaceTeeth(), c->GetG1().mScene->FindClip("_root.Face.Teeth"));
        g.CloseWindow();
    });
}

// Chapter F's saved game on disk where the profile names chapter G: chapter
// G sets itself up afresh and sets nothing aside.
TEST(TLocationG, ASavedGameOfChapterFIsNotRead) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        // This run leaves chapter F's saved game behind; the second run then changes only what the
        // profile says.
        ASSERT_TRUE(driver.ContinueAt("TLocationF"));
        g.Seconds(1);
        driver.Close();
    });
    // Without a sound first run there may be no saved game of chapter F, and the rest would pass
    // without testing anything.
    ASSERT_FALSE(HasFailure());
    driver.Run([&](GameHarness& g) {
        // The profile now names chapter G while the saved game is still chapter F's, which is the
        // mismatch under test.
        g.Profile()->msCurLocation = TLocationG::kClassName;
        Tesmi::GamesBase::AddCompletedGame("AncientChest");
        ASSERT_TRUE(driver.Continue(TLocationG::kClassName));
        TLocationG* c = WaitForChapter(g);
        ASSERT_NE(c, nullptr);
        // Both flags still pending and the dungeon as the current place are what a fresh set-up
        // leaves, so nothing was taken over from chapter F.
        EXPECT_TRUE(c->IsG1DiscoveryPending());
        EXPECT_TRUE(c->IsG2DiscoveryPending());
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetG1());
        // A file set aside would carry ".bad" in its name; the other chapter's game is not treated
        // as a damaged one.
        for (const std::string& file : g.UserFiles()) EXPECT_EQ(file.find(".bad"), std::string::npos) << file;
        g.CloseWindow();
    });
}
