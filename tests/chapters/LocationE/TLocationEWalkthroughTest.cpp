// Chapter E played through the real program from a profile seeded there, as
// the play command's "--at" seeds it: E1 to E2 by its path, a close and
// Continue in E2, and back to E1 by the way back; the chapter misses no
// look-up it needs.
#include "ChapterEFixture.h"

#include "support/ChapterDriver.h"
#include "support/chapters/WalkChapterE.h"

#include <algorithm>

#include <set>

using namespace LocationETest;
using TestSupport::ChapterDriver;

namespace {

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Look-ups that find nothing by design: the scene settings a sub-scene may
// leave out, the clips of items made straight into the bar or by the
// puzzles, the minigames' atlas lists that their own content brings, and the
// loaders' probes of other extensions.
bool Optional(const std::string& miss) {
    static const std::set<std::string> optional = {
        "variable MajorHintHighlight", "variable HighlightPos", "variable LocationStartHint",
        "variable mbMajorHintAutoShow", "variable mbNoWalkSnd", "variable MajorHintSnd",
        "scene path _root.Machete", "scene path _root.Gears",
        "file properties/atlases/Minigame_Sliders_atlas.xml",
        "file properties/atlases/Minigame_HiddenMatching_atlas.xml"};
    if (optional.count(miss)) return true;
    if (StartsWith(miss, "file images/") || StartsWith(miss, "file fonts/"))
        return EndsWith(miss, ".tga") || EndsWith(miss, ".jpg") || EndsWith(miss, ".gif") || EndsWith(miss, "_.png");
    return (StartsWith(miss, "file sounds/") && EndsWith(miss, ".ogg")) || StartsWith(miss, "variable Zoom");
}

void ExpectNoMisses(const ChapterDriver& driver) {
    std::string text;
    for (const std::string& miss : driver.MissedLookups())
        if (!Optional(miss)) text += "\n  " + miss;
    EXPECT_EQ(text, "") << "missed look-ups:" << text;
}

}  // namespace

TEST(TLocationEWalkthrough, FromE1ToE2AndBackWithACloseAndContinueInE2) {
    GameHarness game;
    ChapterDriver driver(game);
    int code = driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationE::kClassName)) << "the seed leads to chapter E";
            ASSERT_TRUE(driver.Walkthrough({TestSupport::Dismiss(1), TestSupport::Walk("E1GotoE2", 1.5f)}));
            TLocationE* e = Chapter(g);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->CurrentSubNumber(), 2);
            EXPECT_EQ(WaterStarts(g), 1);
            driver.Close();
        },
        "-at=TLocationE");
    EXPECT_EQ(code, 0);
    code = driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationE::kClassName));
        TLocationE* e = Chapter(g);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->CurrentSubNumber(), 2) << "continued where it was closed";
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Walk("E2GotoE1", 1.5f)}));
        EXPECT_EQ(e->CurrentSubNumber(), 1);
        EXPECT_EQ(Bar(*e), std::vector<std::string>{"Machete"});
        const auto digest = driver.Digest();
        EXPECT_EQ(digest.location, "TLocationE");
        driver.Close();
    });
    EXPECT_EQ(code, 0);
    ExpectNoMisses(driver);
}

namespace {

long Count(const std::vector<std::string>& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

// The stages of E1 and E2 from a profile seeded at chapter E; with a close
// and a Continue after the gates' activation when `split` is given.
TestSupport::ChapterDigest PlayE1AndE2(bool rootFirst, std::size_t split) {
    GameHarness game;
    ChapterDriver driver(game);
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterEWalk(rootFirst);
    TestSupport::ChapterDigest digest;
    const std::size_t end = split ? split : stages.size();
    int code = driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationE::kClassName));
            ASSERT_TRUE(driver.PlayStages(stages, 0, end));
            if (split) {
                driver.Close();
                return;
            }
            digest = driver.Digest();
            EXPECT_EQ(Count(g.ScreenLog(), "push Cutscene"), 1);
            EXPECT_EQ(Count(g.ScreenLog(), "push TLocationF"), 1);
            driver.Close();
        },
        "-at=TLocationE");
    EXPECT_EQ(code, 0);
    if (split) {
        code = driver.Run([&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationE::kClassName));
            ASSERT_TRUE(driver.PlayStages(stages, split, stages.size()));
            digest = driver.Digest();
            EXPECT_EQ(Count(g.ScreenLog(), "push Cutscene"), 1);
            EXPECT_EQ(Count(g.ScreenLog(), "push TLocationF"), 1);
            driver.Close();
        });
        EXPECT_EQ(code, 0);
    }
    ExpectNoMisses(driver);
    return digest;
}

}  // namespace

// Left disabled until its first stage closes the chapter's opening text: the
// stages stop there (a drop on the table answers with the scene's default
// refusal, which the scenes do not define yet).
TEST(TLocationEWalkthrough, DISABLED_E1AndE2PlayedToChapterFInEitherOrderOfTheMachetesCuts) {
    const TestSupport::ChapterDigest lianasFirst = PlayE1AndE2(false, 0);
    EXPECT_EQ(lianasFirst.top, "TLocationF");
    // Stages up to the button (the gates' activation), then a close and a Continue.
    const TestSupport::ChapterDigest rootFirst = PlayE1AndE2(true, 4);
    EXPECT_EQ(rootFirst.top, "TLocationF");
    EXPECT_TRUE(lianasFirst.SameEndState(rootFirst)) << lianasFirst.Text() << "\n---\n" << rootFirst.Text();
}
