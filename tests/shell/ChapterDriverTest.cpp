// The chapter driver on the demo room: a profile seeded at the room and
// continued, a walkthrough of picks, a drop, a click, walks and the hall's
// stand-in minigame finished both ways, a close and a continue after a
// restart ending in the same digest, and the log of missed look-ups.
#include "resources/PakFileApi.h"
#include "resources/ResourceManager.h"
#include "scene/ObjectDescs.h"
#include "scene/Scene.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/ChapterDriver.h"
#include "support/chapters/ChapterRows.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace TestSupport;
using Tesmi::TMenuWidget;

// Adds the room's own state to the digest as its saved field. A screen of another class gives an
// empty text.
std::string LampField(Tesmi::GamesBase& screen) {
    auto* room = dynamic_cast<Tesmi::DemoRoomScreen*>(&screen);
    return room ? std::string("lamp ") + (room->IsLampLit() ? "lit" : "dark") : "";
}

// Two runs share one driver. The first seeds the profile and plays it, the second continues from
// what the first left behind, and the digests are compared after both.
TEST(ChapterDriver, DemoRoomWalkthroughEndsInTheSameDigestAfterACloseAndContinue) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(LampField);
    ChapterDigest played;
    // The digest lives outside the lambda because the comparison comes after the game is closed. A
    // failed ASSERT inside leaves just the lambda, so the checks after Run are still made.
    int code = driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt("DemoRoomScreen"));
        // Left by its exit button, then skipped by its end button after the countdown.
        const auto leave = [](GameHarness& h) {
            h.Seconds(TMenuWidget::kModeChangeTime + 0.5f);
            h.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton]);
        };
        // The steps set up the digest checked below: the key is kept, the gem goes to the pedestal
        // and the click lights the lamp. The minigame is entered twice, first left through the
        // lambda and then finished without it, which gives the results "left" and "won".
        ASSERT_TRUE(driver.Walkthrough({Wait(g.Room()->GetWelcomeSeconds() + 1.5f), Pick("Key"), Pick("Gem"),
                                        Drop("Gem", "Pedestal"), Click("Lamp"), Walk("Alcove"), Walk("Back"),
                                        Walk("Hall", 0.5f), Click("MgDemo", 0), FinishMinigame("DemoMinigameScreen", leave),
                                        Wait(8), Click("MgDemo", 0), FinishMinigame("DemoMinigameScreen"),
                                        WaitForScreen("DemoRoomScreen")}));
        EXPECT_EQ(g.Room()->GetHallResults(), (std::vector<std::string>{"MgDemo left", "MgDemo won"}));
        played = driver.Digest();
        driver.Close();
    });
    EXPECT_EQ(code, 0);
    // The room is pushed once and not removed during the walk, so it is on top again after each
    // minigame.
    EXPECT_EQ(played.screens, (std::vector<std::string>{"push DemoRoomScreen", "push LoadingScreen",
                                                        "remove LoadingScreen", "push DemoMinigameScreen",
                                                        "remove DemoMinigameScreen", "push DemoMinigameScreen",
                                                        "remove DemoMinigameScreen"}));
    EXPECT_EQ(played.top, "DemoRoomScreen");
    // The gem was used up on the pedestal.
    EXPECT_EQ(played.inventory, std::vector<std::string>{"Key"});
    EXPECT_EQ(played.location, "DemoRoomScreen");
    EXPECT_EQ(played.saved, "lamp lit");
    EXPECT_GT(played.points, 0);

    ChapterDigest continued;
    code = driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("DemoRoomScreen"));
        g.Frames(2);
        continued = driver.Digest();
        driver.Close();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(continued.screens,
              (std::vector<std::string>{"push DemoRoomScreen", "push LoadingScreen", "remove LoadingScreen"}));
    // The first run logged seven screen changes and this one three, so SameEndState has to leave
    // that list out of the comparison.
    EXPECT_TRUE(played.SameEndState(continued)) << played.Text() << "---\n" << continued.Text();
}

TEST(ChapterDriver, LogsEachKindOfMissedLookupOnceAndNoHit) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt("DemoRoomScreen"));
        // Reaching the room must have missed nothing, so the list below comes from the loop alone.
        TestSupport::ExpectNoMissedLookups(driver);
        Tesmi::Scene* scene = g.Room()->GetScene();
        ASSERT_NE(scene, nullptr);
        Tesmi::sActiveObjectDesc object;
        // The second round repeats the misses, which may not be listed again. Hits stand between
        // them and must leave no entry.
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(scene->FindClip("_root.NoSuchClip"), nullptr);
            EXPECT_NE(scene->FindClip("_root.Lamp"), nullptr);
            EXPECT_EQ(scene->GetVarString("NoSuchVariable", ""), "");
            EXPECT_FALSE(scene->GetObjectDesc("NoSuchDef", object, {}));
            EXPECT_TRUE(scene->GetObjectDesc("Lamp", object, {}));
            EXPECT_EQ(g.App().GetResourceManager()->FindFont("FONT_NO_SUCH"), nullptr);
            EXPECT_NE(g.App().GetResourceManager()->FindFont("FONT_DEFAULT"), nullptr);
            EXPECT_EQ(g.App().GetText("NO_SUCH_TEXT"), L"NO_SUCH_TEXT");
            EXPECT_EQ(Tesmi::p_fopen("properties/NoSuchFile.xml", "rb"), nullptr);
        }
        // The order is that of the first miss. A failed GetObjectDesc leaves two entries, one for
        // a variable and one for the definition, while the hits on Lamp and FONT_DEFAULT leave
        // none.
        const std::vector<std::string> expected = {"scene path _root.NoSuchClip", "variable NoSuchVariable",
                                                   "variable NoSuchDef",          "definition NoSuchDef",
                                                   "resource FONT_NO_SUCH",       "text NO_SUCH_TEXT",
                                                   "file properties/NoSuchFile.xml"};
        EXPECT_EQ(driver.MissedLookups(), expected);
        // Leaves the named entries out of the answer but not out of the log, as the full list read
        // next shows.
        EXPECT_EQ(driver.MissedLookupsBut({"variable NoSuchDef", "definition NoSuchDef"}),
                  (std::vector<std::string>{"scene path _root.NoSuchClip", "variable NoSuchVariable",
                                            "resource FONT_NO_SUCH", "text NO_SUCH_TEXT",
                                            "file properties/NoSuchFile.xml"}));
        // Reading hands over the list and empties it, so no unread miss is left to fail the test
        // when the driver ends.
        EXPECT_EQ(driver.ReadMissedLookups(), expected);
        EXPECT_TRUE(driver.MissedLookups().empty());
        driver.Close();
    });
}

// A miss that no check reads fails the test when the driver ends.
TEST(ChapterDriver, AMissNoCheckReadFailsAtTheDriversEnd) {
    // Harness and driver live inside the statement, so the driver's destructor runs while the
    // macro is still collecting failures. The macro accepts exactly one non-fatal failure
    // containing the given text, so a second one would fail the test.
    EXPECT_NONFATAL_FAILURE(
        {
            GameHarness game;
            ChapterDriver driver(game);
            driver.Run([&](GameHarness& g) {
                if (driver.ContinueAt("DemoRoomScreen")) {
                    TestSupport::ExpectNoMissedLookups(driver);
                    if (Tesmi::Scene* scene = g.Room()->GetScene()) scene->FindClip("_root.NoSuchClip");
                }
                driver.Close();
            });
        },
        "scene path _root.NoSuchClip");
}

}  // namespace

namespace {

// What the driver fails a walkthrough on among the texts a player is shown.
TEST(ChapterDriver, TellsTextsInNoPlayersWords) {
    // A shown text is its id, its words, whether the tables had it and the object's name, if any;
    // an empty fault means that the text is fine.
    struct Case {
        Tesmi::ShownTextLog::Shown shown;
        const char* fault;
    };
    // A name taken apart is a fault even with other capitals: "Bowl water" from BowlWater, "Eye
    // blue" from Eye_Blue. "Machete" equals its name too but passes, being a single plain word.
    // Numbers pass inside a sentence, as in "Use 10 items", but not as the tail of a name, as in
    // "Piece 10".
    const Case cases[] = {
        {{"E2_BOWLWATERDEF_CONTEXT", L"Bowl of water", true, "BowlWater"}, ""},
        {{"A_MACHETEDEF_CONTEXT", L"Machete", true, "Machete"}, ""},
        {{"MENU_ENTER_NAME", L"Your name, up to 10 letters:", true, ""}, ""},
        {{"TROPHIES_MAYA1_INFO", L"Use 10 items in a row.", true, ""}, ""},
        {{"E2_BOWLWATERDEF_CONTEXT", L"Bowl water", true, "BowlWater"}, "the object's name"},
        {{"B_EYE_BLUE_CONTEXT", L"Eye blue", true, "Eye_Blue"}, "the object's name"},
        {{"J1_PIECE10DEF_CONTEXT", L"Piece 10", true, "Piece10"}, "a number glued to a name"},
        {{"K1_R4_CONTEXT", L"R4", true, ""}, "a number glued to a name"},
        {{"NO_SUCH_TEXT", L"NO_SUCH_TEXT", false, ""}, "not in the text tables"},
        {{"TROPHIES_GONE", L"NO TEXT:TROPHIES_GONE", false, ""}, "not in the text tables"},
    };
    // The message narrows the wide characters one by one, which is enough for the plain ASCII
    // texts in the table.
    for (const Case& c : cases)
        EXPECT_EQ(PlayerWordsFault(c.shown), c.fault) << std::string(c.shown.text.begin(), c.shown.text.end());
}

}  // namespace

namespace {

// A walk's check of the log of shown texts: a log that heard nothing fails,
// and so does one that did not hear the chapter's start text (or, for a
// chapter without one, a text of its own); the texts before `from` do not count.
TEST(ChapterDriver, TheLogOfShownTextsMustHearTheChaptersStartText) {
    // No game is run here: the notes are put into the log by hand, and the checks are made on the
    // log alone.
    GameHarness game;
    ChapterDriver driver(game);
    const auto note = [](const char* id) { Tesmi::ShownTextLog::Note(id, L"A text", true); };
    EXPECT_NONFATAL_FAILURE(ExpectChapterTextsLogged(driver, "TLocationA", 0), "heard none");
    // The log now holds one text at index 0. A check from 1 skips it and again hears none, while a
    // check from 0 hears it but misses the start text of TLocationB.
    note("A_START_HINT");
    EXPECT_NONFATAL_FAILURE(ExpectChapterTextsLogged(driver, "TLocationA", 1), "heard none");
    EXPECT_NONFATAL_FAILURE(ExpectChapterTextsLogged(driver, "TLocationB", 0), "the start text B_START_HINT");
    // This chapter has no start text, so a text whose id begins with F1_ is asked for instead.
    EXPECT_NONFATAL_FAILURE(ExpectChapterTextsLogged(driver, "TLocationF", 0), "a text F1_");
    ExpectChapterTextsLogged(driver, "TLocationA", 0);
    note("F1_WEB_CUT");
    // F1_WEB_CUT sits at index 1, so it still counts from there. This call stands outside the
    // macro and must therefore raise no failure.
    ExpectChapterTextsLogged(driver, "TLocationF", 1);
    EXPECT_EQ(driver.ShownTextIds(), (std::vector<std::string>{"A_START_HINT", "F1_WEB_CUT"}));
}

}  // namespace
