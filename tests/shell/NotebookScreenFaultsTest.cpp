// The notebook over scene files that lack what it needs: tunables that are
// missing or not numbers take defaults, a scene file that cannot be read
// makes it leave at once with the cursor given back, missing clips skip
// their steps, and leaving twice pops it once.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/GameScreenFixture.h"
#include "scene/ActiveObject.h"
#include "shell/NotebookInfo.h"
#include "shell/NotebookScreen.h"
#include "support/TestSupport.h"

namespace {

using Tesmi::NotebookScreen;

// Logs each request to pop instead of carrying it out, so a test can count the requests and go on
// using the screen afterwards.
class PoppingApp : public GameTest::RecordingApp {
public:
    void PopScreenLater() override { log.push_back("pop"); }
};

// Values go into the attributes unescaped, so they must not contain an apostrophe, an ampersand or
// an opening angle bracket. The pair MapFadeTime and 2 becomes <var name='MapFadeTime'
// value='2'/>.
std::string Variables(const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string text = "<variables>";
    for (const auto& [name, value] : values)
        text += "<var name='" + name + "' value='" + value + "'/>";
    return text + "</variables>";
}

// Valid numbers for all seven tunables, for tests whose subject is the clips or leaving.
const std::vector<std::pair<std::string, std::string>> kGoodTunables = {
    {"ButtonsFadeTime", "0.5"}, {"TextFadingTime", "0.25"},   {"WaverScale", "7"}, {"WaverSpeed", "3"},
    {"WaverDamping", "0.1"},    {"BookmarkSlideTime", "0.4"}, {"MapFadeTime", "2"}};

// Runs the notebook screen against a scene file in a temporary folder. Until WriteScene is called
// that folder holds no scene, which the unreadable-scene test relies on.
class NotebookFaults : public GameTest::GameScreenTest {
protected:
    NotebookFaults()
    {
        std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "properties");
        // Makes the temporary folder the working directory, so that a relative properties path
        // leads to the file WriteScene writes.
        std::filesystem::current_path(folder.Path());
        const char* const chapters[] = {"1", "2"};
        const char* const first[] = {"A", "B"};
        const char* const second[] = {"C"};
        notebook.SetChapterNames(chapters, 2);
        notebook.AddChapterLocations("1", first, 2);
        notebook.AddChapterLocations("2", second, 1);
        app.notebook = &notebook;
        SelectProfile();
    }
    // A destructor's body runs before the members are destroyed, so the process has left the
    // folder before TempDir goes. Windows refuses to remove a directory that is some process's
    // current one.
    ~NotebookFaults() override { std::filesystem::current_path(saved); }

    void WriteScene(const std::string& root, const std::string& variables)
    {
        TestSupport::WriteFile(folder.File("properties/SceneNotebook.xml"),
                               "<scene><root>" + root + "</root>" + variables + "</scene>");
    }
    // Advances in small steps as frames would, about 20 updates for one second, so fades and
    // slides pass through their middle states.
    static void Run(NotebookScreen& screen, float seconds)
    {
        for (float t = 0; t < seconds; t += 0.05f)
            screen.UpdateElapsed(0.05f);
    }

    TestSupport::TempDir folder;
    // Member initialisers run before the constructor's body, so this holds the directory from
    // before the change.
    std::filesystem::path saved = std::filesystem::current_path();
    PoppingApp app;
    Tesmi::NotebookInfo notebook;
};

// Each bad value fails in its own way; 1e99, for one, is a valid number but exceeds the float
// limit of about 3.4e38. The two good values must still be read, so one bad entry does not discard
// the rest.
TEST_F(NotebookFaults, MissingOrNonNumericTunablesTakeTheirDefaults)
{
    WriteScene("", Variables({{"ButtonsFadeTime", "0.5"},
                              {"TextFadingTime", "fast"},
                              {"WaverScale", "7"},
                              {"WaverSpeed", ""},
                              {"WaverDamping", "1e99"},
                              {"BookmarkSlideTime", "0.4s"}}));
    NotebookScreen screen;
    screen.Setup();
    ASSERT_TRUE(screen.IsSetUp());
    // The expected values come from a default-constructed Tunables, so changing a default needs no
    // change here.
    const NotebookScreen::Tunables defaults;
    const NotebookScreen::Tunables& read = screen.GetTunables();
    EXPECT_EQ(read.ButtonsFadeTime, 0.5f);
    EXPECT_EQ(read.WaverScale, 7.0f);
    EXPECT_EQ(read.TextFadingTime, defaults.TextFadingTime) << "not a number";
    EXPECT_EQ(read.WaverSpeed, defaults.WaverSpeed) << "empty";
    EXPECT_EQ(read.WaverDamping, defaults.WaverDamping) << "beyond a float";
    EXPECT_EQ(read.BookmarkSlideTime, defaults.BookmarkSlideTime) << "trailing letters";
    EXPECT_EQ(read.MapFadeTime, defaults.MapFadeTime) << "missing";
}

TEST_F(NotebookFaults, AnUnreadableSceneLeavesAtOnceGivingBackTheCursor)
{
    // Sets a cursor before the screen exists, so the check below can tell whether that one was
    // restored.
    app.SetCursorType(Tesmi::CURSOR_HAND);
    NotebookScreen screen;
    screen.Setup();
    EXPECT_FALSE(screen.IsSetUp());
    EXPECT_TRUE(screen.IsLeaving());
    EXPECT_EQ(app.log, GameTest::Log{"pop"});
    EXPECT_EQ(app.GetCursorType(), Tesmi::CURSOR_HAND);
    // Neither a further Leave nor two seconds of updates may add a second pop to the one Setup
    // already requested.
    screen.Leave();
    Run(screen, 2);
    EXPECT_EQ(app.log, GameTest::Log{"pop"}) << "it leaves once";
}

// Only the icon of A and the exit are there: every other step is skipped.
TEST_F(NotebookFaults, MissingClipsAndImagesSkipTheirSteps)
{
    WriteScene("<clip name='ICON_A'/><clip name='Exit2'/>", Variables(kGoodTunables));
    notebook.DiscoverLocation("A");
    // C is discovered but has no ICON_C clip, so just one map icon is made.
    notebook.DiscoverLocation("C");
    notebook.AddNote(Tesmi::NotebookInfo::kTrace, "A", "T1", L"One");
    notebook.AddNote(Tesmi::NotebookInfo::kTrace, "A", "T2", L"Two");
    NotebookScreen screen;
    screen.Setup();
    ASSERT_TRUE(screen.IsSetUp());
    ASSERT_EQ(screen.GetMapIcons().size(), 1u) << "C has no icon object";
    EXPECT_FALSE(screen.GetLeftArrow());
    EXPECT_FALSE(screen.GetLettersBookmark());
    EXPECT_EQ(screen.GetPage(), 1);
    // Pages count from 0 and the screen opened on the newest, page 1. This steps back to page 0,
    // the note "One", though there is no arrow clip.
    screen.PreviousPage();
    screen.OnLettersBookmark();
    screen.OnBookmarkEnter("_root.BookmarkLetters");
    screen.OnArrowEnter("_root.ArrowLeft.ArrowClip");
    // One second outlasts the 0.25 text fade and the 0.4 bookmark slide, so the page text has
    // settled. Both notes are traces, which leaves the letters side with nothing but the
    // empty-page text.
    Run(screen, 1);
    EXPECT_EQ(screen.GetPageText(), app.GetText("NOTE_EMPTY_PAGE"));
    screen.OnNotesBookmark();
    Run(screen, 1);
    EXPECT_EQ(screen.GetPageText(), L"One");
}

// The second click comes before any update, while the first exit is still under way. Three seconds
// is longer than every time in kGoodTunables, so a second pop would have shown by then.
TEST_F(NotebookFaults, TwoExitClicksLeaveOnce)
{
    WriteScene("<clip name='Exit2'/><clip name='Exit3'/>", Variables(kGoodTunables));
    NotebookScreen screen;
    screen.Setup();
    ASSERT_TRUE(screen.IsSetUp());
    screen.OnExitClick();
    screen.OnExitClick();
    Run(screen, 3);
    EXPECT_EQ(app.log, GameTest::Log{"pop"});
}

}  // namespace
