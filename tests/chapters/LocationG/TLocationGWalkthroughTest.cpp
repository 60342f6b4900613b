// Chapter G's dungeon played through the real program from a profile seeded
// there to the rope: the doors and arrows both ways, the riddle by its
// answers, crank, wheel, the figures with a wrong one first, the rope and
// the major-hint screen. The hint button at marked steps points at the next
// step's object, and the dungeon misses no look-up it needs; the play
// command's seed reaches the dungeon.
#include "GFixture.h"

#include "support/chapters/WalkChapterG.h"

#include <set>
#include <sstream>

using namespace LocationGTest;

namespace {

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Look-ups that find nothing by design: the scene settings a sub-location
// may leave out, the clips of items made straight into the bar and of the
// optional gear clip, and the loaders' probes of other extensions. The
// cenote's own content (beyond its door, list and finds) comes with the
// chapter's end.
const std::set<std::string> kOptional = {
    "variable MajorHintHighlight", "variable HighlightPos",  "variable mbMajorHintAutoShow",
    "variable LocationStartHint",  "scene path _root.Gears",
    "variable mbNoWalkSnd",        "variable MajorHintSnd",  "scene path _root.Machete",
    "scene path _root.Crank",      "scene path _root.FigureBird", "scene path _root.FigureSpider",
    "scene path _root.FigureTurtle"};

const char* const kCenoteNames[] = {"StoneTrig", "Planks", "planks", "LeverOk", "Water", "RaftBorder", "RaftWater",
                                    "Column", "Tunnel", "Statute", "G2Trace", "ArrowH1", "Particles", "FIRE_LAMP",
                                    "FishJump"};

bool Expected(const std::string& miss) {
    if (StartsWith(miss, "file images/") || StartsWith(miss, "file fonts/"))
        return EndsWith(miss, ".tga") || EndsWith(miss, ".jpg") || EndsWith(miss, ".gif") || EndsWith(miss, "_.png");
    if (StartsWith(miss, "file sounds/")) return EndsWith(miss, ".ogg");
    for (const char* name : kCenoteNames)
        if (miss.find(name) != std::string::npos) return true;
    return StartsWith(miss, "variable Zoom");
}

void ExpectNoMisses(const ChapterDriver& driver) {
    std::ostringstream text;
    for (const std::string& miss : driver.MissedLookupsBut(kOptional))
        if (!Expected(miss)) text << "\n  " << miss;
    EXPECT_EQ(text.str(), "") << "missed look-ups:" << text.str();
}

}  // namespace

TEST(TLocationGWalkthrough, SeededProfilePlaysTheDungeonToTheRope) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterGDungeonWalk();
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt(TLocationG::kClassName));
        Tesmi::GamesBase::AddCompletedGame("AncientChest");
        ASSERT_TRUE(driver.PlayStages(stages, 0, 1));
        TestSupport::ExpectHintAt(g, "Riddle");
        ASSERT_TRUE(driver.PlayStages(stages, 1, 2));
        TestSupport::ExpectHintAt(g, "Slot");
        ASSERT_TRUE(driver.PlayStages(stages, 2, stages.size()));
        TLocationG* c = Chapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->GetHeldItem() || c->GetInventory()) << "the rope is taken";
        const auto digest = driver.Digest();
        EXPECT_NE(std::find(digest.inventory.begin(), digest.inventory.end(), "Rope"), digest.inventory.end())
            << digest.Text();
        ExpectNoMisses(driver);
        driver.Close();
    });
}

// The play command's seed switch: the first Play continues at chapter G, set up and taking clicks.
TEST(TLocationGWalkthrough, ThePlayCommandsSeedReachesTheDungeon) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationG::kClassName));
            ASSERT_TRUE(driver.PlayStages(TestSupport::ChapterGDungeonWalk(), 0, 1));
            TLocationG* c = Chapter(g);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->GetCurrentSubGame(), &c->GetG1());
            driver.Close();
        },
        "-at=TLocationG");
}
