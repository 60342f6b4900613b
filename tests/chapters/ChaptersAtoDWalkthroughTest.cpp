// Chapters A, B, the memory board and D played as one game, from New game to
// chapter E set up: once in one program run, and once closed and
// continued in the middle of each chapter and right after each hand-over.
// Both end in the same state, each Continue lands in the chapter the
// profile names, and no chapter is continued from another chapter's save.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chapters/MemoBoard/TMemoBoard.h"
#include "game/GamesBase.h"
#include "profile/CatalogueTrophies.h"
#include "profile/PlayerProfile.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"
#include "support/chapters/WalkChapterA.h"
#include "support/chapters/WalkChapterB.h"
#include "support/chapters/WalkChapterD.h"
#include "support/chapters/WalkMemoBoard.h"

namespace {

using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;
using TestSupport::GameHarness;
using TestSupport::WalkStage;

// A close and Continue before one of a chapter's stages.
struct Close {
    std::string stage;      // the stage played first after the Continue
    std::string continues;  // the location the profile names then
};

struct Chapter {
    std::string location;  // the class name the profile holds while it plays
    std::vector<WalkStage> stages;
    std::vector<Close> closes;  // in stage order; the game is also closed right after the hand-over
};

// The chapters [first, last] of the game, in order. Each is closed in its
// middle; chapters B and D also during the cutscene of their hand-over.
std::vector<Chapter> Chapters(std::size_t first, std::size_t last)
{
    std::vector<Chapter> chapters{
        {"TLocationA", TestSupport::ChapterAWalk(), {{"casket", "TLocationA"}}},
        {"TLocationB", TestSupport::ChapterBWalk(), {{"search", "TLocationB"}, {"cutscene 2", "TLocationB"}}},
        {"TMemoBoard", TestSupport::MemoBoardStages(), {{"place 3", "TMemoBoard"}}},  // its jewels lying loose
        {"TLocationD", TestSupport::ChapterDWalk(), {{"D search begins", "TLocationD"}, {"D cutscene 3", "TLocationD"}}}};
    return {chapters.begin() + static_cast<std::ptrdiff_t>(first),
            chapters.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

// The index of the named stage (the stage count, with a failed test, when there is none).
std::size_t StageIndex(const std::vector<WalkStage>& stages, const std::string& name)
{
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].name == name)
            return i;
    ADD_FAILURE() << "no stage " << name;
    return stages.size();
}

// Where a played stretch of the game starts and ends.
struct Stretch {
    std::size_t first, last;  // the chapters played
    std::string end;          // the location that follows the last
};

const char* const kLocations[] = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD"};

// The saved fields of whichever chapter is on top.
std::string SavedFields(Tesmi::GamesBase& screen)
{
    return TestSupport::ChapterASavedFields(screen) + TestSupport::ChapterBSavedFields(screen) +
           TestSupport::ChapterDSavedFields(screen);
}

// New game for chapter A, else a profile seeded at the stretch's first chapter.
void Start(ChapterDriver& driver, const Stretch& stretch)
{
    // A player who has been through the memory board's tutorial before
    // (a board reads it when it is made).
    Tesmi::GamesBase::AddCompletedGame(Tesmi::TMemoBoard::kCompletedGame);
    if (stretch.first == 0)
        ASSERT_TRUE(driver.NewGame(""));
    else
        ASSERT_TRUE(driver.ContinueAt(kLocations[stretch.first]));
    Tesmi::GamesBase::AddCompletedGame(Tesmi::TMemoBoard::kCompletedGame);
}

// The location whose saved game is on disk ("" when there is none): the
// class name that begins the location's record.
std::string SavedLocation(const GameHarness& g)
{
    std::string bytes;
    for (const std::string& file : g.UserFiles())
        if (file.size() > 8 && file.compare(file.size() - 8, 8, ".locsave") == 0)
            bytes = TestSupport::ReadFile(g.UserFolder() + file);
    std::size_t first = std::string::npos;
    std::string found;
    for (const char* name : {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE"}) {
        const std::uint32_t length = static_cast<std::uint32_t>(std::strlen(name));
        const std::string record = std::string(reinterpret_cast<const char*>(&length), 4) + name;
        const std::size_t at = bytes.find(record);
        if (at < first) {
            first = at;
            found = name;
        }
    }
    return found;
}

// Whether the saved game on disk may be there when `location` continues:
// none, or the location's own. The memory board keeps its progress in the
// profile: it writes no saved game, so the chapter before's stays on disk,
// and it does not read it.
bool MayBeOnDisk(const std::string& saved, const std::string& location)
{
    if (saved.empty() || saved == location)
        return true;
    const std::vector<std::string> order{"TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE"};
    const auto at = std::find(order.begin(), order.end(), location);
    const bool writesNone = location == "TMemoBoard";
    return writesNone && at != order.begin() && at != order.end() && saved == *(at - 1);
}

// Nothing was set aside as damaged.
bool NoneSetAside(const GameHarness& g)
{
    for (const std::string& file : g.UserFiles())
        if (file.find(".bad") != std::string::npos)
            return false;
    return true;
}

// What the game holds once it is closed at the stretch's end (a location
// that keeps its progress in the profile writes it then). The points leave
// out the speed trophies': their times count a location's play since the
// program's start, so a game closed and continued may earn one that the
// game played in one run does not.
ChapterDigest EndState(const ChapterDriver& driver, const GameHarness& g)
{
    ChapterDigest digest = driver.Digest();
    if (const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile())
        for (const auto& trophy : profile->mTrophies)
            if (const auto* speed = dynamic_cast<const Tesmi::SpeedTrophy*>(trophy.get()))
                if (speed->IsFinished())
                    digest.points -= speed->GetPoints();
    return digest;
}

ChapterDigest PlayInOneRun(const Stretch& stretch)
{
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(SavedFields);
    const std::vector<Chapter> chapters = Chapters(stretch.first, stretch.last);
    ChapterDigest end;
    driver.Run([&](GameHarness& g) {
        Start(driver, stretch);
        for (const Chapter& chapter : chapters) {
            SCOPED_TRACE(chapter.location);
            EXPECT_EQ(g.Profile()->msCurLocation, chapter.location);
            ASSERT_TRUE(driver.PlayStages(chapter.stages, 0, chapter.stages.size()));
        }
        ASSERT_TRUE(driver.WaitForTopScreen(stretch.end));
        EXPECT_EQ(g.Profile()->msCurLocation, stretch.end);
        driver.Close();
        end = EndState(driver, g);
    });
    return end;
}

// One program run of the interrupted game: it starts with New game (no
// location) or continues `location`, plays stages [from, to) of one chapter
// and is closed.
struct Segment {
    std::string location;
    std::size_t chapter = 0, from = 0, to = 0;
};

// Each chapter closed and continued before the stages its closes name, and
// again right after it handed over to the next.
ChapterDigest PlayWithCloses(const Stretch& stretch)
{
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(SavedFields);
    const std::vector<Chapter> chapters = Chapters(stretch.first, stretch.last);
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const Chapter& chapter = chapters[i];
        Segment segment{i == 0 && stretch.first == 0 ? "" : chapter.location, i, 0, 0};
        for (const Close& close : chapter.closes) {
            segment.to = StageIndex(chapter.stages, close.stage);
            segments.push_back(segment);
            segment = {close.continues, i, segment.to, 0};
        }
        segment.to = chapter.stages.size();
        segments.push_back(segment);
    }
    segments.push_back({stretch.end, chapters.size(), 0, 0});

    ChapterDigest end;
    for (const Segment& segment : segments) {
        // A stretch that starts later than New game is seeded in its first run.
        const bool seeded = segment.chapter == 0 && segment.from == 0 && stretch.first > 0;
        const bool last = segment.chapter == chapters.size();
        SCOPED_TRACE((segment.location.empty() ? std::string("New game") : "continued at " + segment.location) +
                     ", stages " + std::to_string(segment.from) + " to " + std::to_string(segment.to));
        bool played = false;
        driver.Run([&](GameHarness& g) {
            if (segment.location.empty() || seeded) {
                Start(driver, stretch);
            } else {
                // The saved game on disk is the continued location's, or none.
                const std::string saved = SavedLocation(g);
                EXPECT_TRUE(MayBeOnDisk(saved, segment.location))
                    << "a saved game of " << saved << " where " << segment.location << " continues";
                EXPECT_EQ(g.Profile()->msCurLocation, segment.location);
                ASSERT_TRUE(driver.Continue(segment.location));
                EXPECT_TRUE(NoneSetAside(g));
            }
            if (!last) {
                const Chapter& chapter = chapters[segment.chapter];
                ASSERT_TRUE(driver.PlayStages(chapter.stages, segment.from, segment.to));
                // The profile names the chapter still playing, or the next
                // one once this one handed over.
                const bool handedOver = segment.to == chapter.stages.size();
                const std::size_t next = segment.chapter + 1;
                EXPECT_EQ(g.Profile()->msCurLocation,
                          !handedOver ? chapter.location : next < chapters.size() ? chapters[next].location : stretch.end);
            }
            played = true;
            driver.Close();
            if (last)
                end = EndState(driver, g);
        });
        if (!played || ::testing::Test::HasFailure())
            break;
    }
    return end;
}

void ExpectSameEnd(const Stretch& stretch)
{
    // Chapter B's trace tutorial saves its continuation empty, as it should;
    // that report is expected wherever chapter B's passage is played.
    ChapterDigest whole;
    TestSupport::CountTraceTutorialSaves([&] { whole = PlayInOneRun(stretch); });
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(whole.top, stretch.end);
    ChapterDigest continued;
    TestSupport::CountTraceTutorialSaves([&] { continued = PlayWithCloses(stretch); });
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(continued.top, stretch.end);
    EXPECT_TRUE(continued.SameEndState(whole)) << "continued:\n" << continued.Text() << "in one run:\n"
                                               << whole.Text();
}

TEST(ChaptersAtoD, NewGameToChapterBContinuedInChapterAAndAfterItsHandOver)
{
    ExpectSameEnd({0, 0, "TLocationB"});
}

TEST(ChaptersAtoD, NewGameToTheBoardContinuedInChaptersAAndBAndAfterEachHandOver)
{
    ExpectSameEnd({0, 1, "TMemoBoard"});
}

TEST(ChaptersAtoD, BoardToChapterDContinuedInTheBoardAndAfterItsHandOver)
{
    ExpectSameEnd({2, 2, "TLocationD"});
}

// The whole game from New game to chapter E set up.
TEST(ChaptersAtoD, ANewGameContinuedInEachChapterAndAfterEachHandOverEndsAsOnePlayedInOneRun)
{
    ExpectSameEnd({0, 3, "TLocationE"});
}

// The board and chapter D, to chapter E set up.
TEST(ChaptersAtoD, BoardToChapterEContinuedInEachChapterAndAfterEachHandOver)
{
    ExpectSameEnd({2, 3, "TLocationE"});
}

}  // namespace
