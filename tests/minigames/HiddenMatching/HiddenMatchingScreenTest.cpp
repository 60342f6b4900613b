// The hidden-matching screen without a window: the level file's cases and
// errors, the boards it deals, the clicks with their busy flag and timings,
// the points, the stage reached, the win and the skip, the hint and the set-up's
// board size.
#include "minigames/HiddenMatching/HiddenMatchingElements.h"

#include "core/FileUtils.h"
#include "graphics/widgets/ButtonWidget.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace Tesmi;

namespace {

// Records the sounds the screen starts.
class SoundScreen : public HiddenMatchingElements {
public:
    using HiddenMatchingElements::HiddenMatchingElements;
    // Nothing is played: the name is put in the list and the start reported as successful,
    // whatever the other arguments.
    bool PlaySoundByName(const char* name, int, double, bool, float, bool) override
    {
        sounds.push_back(name);
        return true;
    }
    // Counts exact names over the whole life of the screen. Nothing clears the list, so the
    // expected counts add up within a test until Deal makes a new screen.
    int Count(const std::string& name) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), name)); }
    std::vector<std::string> sounds;
};

// The text %s is replaced by the variables a test wants. The counter images start hidden and the
// particle clips empty, so a visible image or a child under a particle clip can only come from the
// screen itself.
const char* const kScene =
    "<scene><root><clip name=\"Board\"/>"
    "<clip name=\"StageCounter\" transx=\"900\" transy=\"200\">"
    "<clip name=\"1\"><clip name=\"image\" visible=\"0\"/><clip name=\"particle\"/></clip>"
    "<clip name=\"2\" transy=\"150\"><clip name=\"image\" visible=\"0\"/><clip name=\"particle\"/></clip>"
    "</clip><clip name=\"Menu\"/></root><variables>%s</variables></scene>";

// Runs in the folder given and puts the previous one back.
class WorkingFolder {
public:
    // The initialiser saves the current folder before the body changes it.
    explicit WorkingFolder(const std::string& folder) : previous(GetCurrentFolder()) { ChangeDir(folder); }
    // Runs at the end of the test body, so the working folder has already left the temporary
    // folder when the fixture is torn down.
    ~WorkingFolder() { ChangeDir(previous); }

private:
    std::string previous;
};

// The level entries and the gap factor belong to the class, not to a screen, so they outlive each
// screen. The fixture forgets them on both sides of a test to keep the tests independent of their
// order.
class HiddenMatchingScreen : public ::testing::Test {
protected:
    HiddenMatchingScreen()
    {
        // The old data folder has to be saved before it is replaced. From then on the log is read
        // from the temporary folder.
        previous = GetDataFolder();
        SetDataFolder(dir.Path());
        HiddenMatchingElements::ForgetLevels();
        HiddenMatchingElements::ForgetGapFactor();
    }
    ~HiddenMatchingScreen() override
    {
        // The screen goes first, while the data folder and the statics of GamesBase are still in
        // place. The temporary folder itself is a member and goes only after this body.
        screen.reset();
        HiddenMatchingElements::ForgetLevels();
        HiddenMatchingElements::ForgetGapFactor();
        SetDataFolder(previous);
        GamesBase::ReleaseStatics();
    }

    // Each call overwrites the same file, so a second call stands for a file changed on disk.
    // False means either an error in the file or that the levels were already read.
    bool Read(const std::string& xml)
    {
        const std::string path = dir.File("levels.xml");
        TestSupport::WriteFile(path, xml);
        return HiddenMatchingElements::ReadLevelsFrom(path);
    }
    std::string Log() const { return TestSupport::ReadFile(dir.File("log.txt")); }
    // A new screen over the test scene, its first stage sized as given.
    void Deal(int columns, int rows, const std::string& variables = "")
    {
        // Only entry 0 is set here. If the current profile holds a later stage, StartStage takes
        // its board from entry 1 and this size goes unused.
        HiddenMatchingElements::SetLevel(0, {columns, rows});
        std::string text = kScene;
        text.replace(text.find("%s"), 2, variables);
        TestSupport::WriteFile(dir.File("scene.xml"), text);
        screen = std::make_shared<SoundScreen>(nullptr, nullptr);
        // A failed ASSERT leaves only Deal, not the test that called it, so the stage is not
        // started but the test goes on.
        ASSERT_TRUE(screen->GetScreenScene()->Load(dir.File("scene.xml")));
        screen->StartStage();
    }
    // Time on the screen's clock, in steps of a frame.
    void Pass(float seconds)
    {
        // The summed float steps can end just below the wanted time; the small margin keeps that
        // from adding one more frame.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f)
            screen->GetCommandManager().Update(0.01f);
    }
    // Calls the handler directly, past the button widget, so the id of a disabled button reaches
    // the screen as well and the screen has to refuse it.
    void Click(int index) { screen->ButtonDownId(HiddenMatching::kFirstButtonId + index); }
    // Two elements of different symbols, or of the same one.
    std::pair<int, int> Find(bool equal) const
    {
        // Takes the first unmatched pair in index order whose symbols are equal, or differ, as
        // asked. It reads the dealt symbols, so no plate has to be open. When there is none the
        // test is marked failed and 0, 0 comes back.
        const auto& elements = screen->GetElements();
        for (int i = 0; i < static_cast<int>(elements.size()); ++i)
            for (int j = i + 1; j < static_cast<int>(elements.size()); ++j)
                if (!elements[i]->matched && !elements[j]->matched &&
                    (elements[i]->symbol == elements[j]->symbol) == equal)
                    return {i, j};
        ADD_FAILURE() << "no such pair";
        return {0, 0};
    }
    int BoardChildren() const { return screen->SceneClip("_root.Board")->GetChildCount(); }

    // Declared before the screen, so it is destroyed after it.
    TestSupport::TempDir dir;
    std::string previous;
    std::shared_ptr<SoundScreen> screen;
};

TEST_F(HiddenMatchingScreen, LevelsAtAnyDepthFillTheTwoEntriesOnce)
{
    struct Case {
        const char* name;
        std::string xml;
        // The order is columns, then rows, the reverse of the usual order in the file: row='4'
        // col='5' is expected as {5, 4}.
        HiddenMatchingLevel first, second;
    };
    // The numbers in the file start at 1 and the entries at 0, so nr='2' fills the second entry.
    // An entry the file does not name is expected as 0 x 0.
    const Case cases[] = {
        {"both", "<HiddenMatchingElements><Level nr='1' row='3' col='3'/><Level nr='2' row='4' col='5'/>"
                 "</HiddenMatchingElements>",
         {3, 3}, {5, 4}},
        {"only the first", "<HiddenMatchingElements><Level nr='1' row='2' col='4'/></HiddenMatchingElements>",
         {4, 2}, {0, 0}},
        {"others ignored without row and col",
         "<HiddenMatchingElements><Level nr='3'/><Level nr='0'/><Level nr='-1'/><Level nr='1' row='1' col='2'/>"
         "</HiddenMatchingElements>",
         {2, 1}, {0, 0}},
        {"the later wins", "<HiddenMatchingElements><Level nr='2' row='1' col='1'/><Level nr='2' row='6' col='2'/>"
                           "</HiddenMatchingElements>",
         {0, 0}, {2, 6}},
        {"nested and after closing tags",
         "<?xml version='1.0'?><!-- sizes --><HiddenMatchingElements><Level nr='1' row='2' col='2'>"
         "<Level nr='2' row='3' col='3'/></Level></HiddenMatchingElements><Level nr='1' row='4' col='4'/>",
         {4, 4}, {3, 3}},
        {"negative counts as 0", "<HiddenMatchingElements><Level nr='1' row='-4' col='3'/></HiddenMatchingElements>",
         {3, 0}, {0, 0}},
        {"20 is the largest", "<HiddenMatchingElements><Level nr='2' row='20' col='20'/></HiddenMatchingElements>",
         {0, 0}, {20, 20}},
    };
    for (const Case& c : cases) {
        // Clears both the entries and the mark that they were read; without it the second case
        // would not be read at all and would see the sizes of the first.
        HiddenMatchingElements::ForgetLevels();
        EXPECT_TRUE(Read(c.xml)) << c.name;
        EXPECT_TRUE(HiddenMatchingElements::AreLevelsRead()) << c.name;
        EXPECT_EQ(HiddenMatchingElements::GetLevel(0).columns, c.first.columns) << c.name;
        EXPECT_EQ(HiddenMatchingElements::GetLevel(0).rows, c.first.rows) << c.name;
        EXPECT_EQ(HiddenMatchingElements::GetLevel(1).columns, c.second.columns) << c.name;
        EXPECT_EQ(HiddenMatchingElements::GetLevel(1).rows, c.second.rows) << c.name;
    }
    // Once read, a changed file is not read again in this run.
    EXPECT_FALSE(Read("<HiddenMatchingElements><Level nr='2' row='1' col='1'/></HiddenMatchingElements>"));
    // Still the 20 of the last case, not the 1 of the file just refused.
    EXPECT_EQ(HiddenMatchingElements::GetLevel(1).columns, 20);
    // A stage outside 0 to 1 takes the nearer entry.
    EXPECT_EQ(HiddenMatchingElements::GetLevel(5).rows, 20);
    // Stage -1 takes entry 0, which the last case left at 0 x 0 because it names only nr 2.
    EXPECT_EQ(HiddenMatchingElements::GetLevel(-1).rows, 0);
}

TEST_F(HiddenMatchingScreen, ErrorsFailTheReadKeepWhatWasStoredAndLeaveTheFileToBeReadAgain)
{
    struct Case {
        const char* name;
        std::string xml;
        std::string text;
        // What entry 0 must hold after the failed read, with 1 x 1 as the value put there
        // beforehand.
        HiddenMatchingLevel first;
    };
    // The cases built on this leave the root open: the read ends at the error in question, before
    // the end of the text is reached.
    const std::string root = "<HiddenMatchingElements>";
    // The attributes are taken in the order nr, row, col, and each size is stored as soon as it is
    // good. With row='2' col='25' the rows become 2 while the columns keep their 1, which gives
    // {1, 2}.
    const Case cases[] = {
        {"other root", "<Levels><Level nr='1' row='2' col='2'/></Levels>",
         "expected the element 'HiddenMatchingElements' but found 'Levels'", {1, 1}},
        {"other section", root + "<Level nr='1' row='2' col='2'/><Board/>", "unexpected element \'Board\'", {2, 2}},
        {"no nr", root + "<Level row='2' col='2'/>", "the attribute \'nr\' is missing", {1, 1}},
        {"no row", root + "<Level nr='1' col='2'/>", "the attribute \'row\' is missing", {1, 1}},
        // The rows are stored before the missing columns are found.
        {"no col", root + "<Level nr='1' row='3'/>", "the attribute \'col\' is missing", {1, 3}},
        {"not a number", root + "<Level nr='1' row='3' col='x'/>", "bad lexical cast", {1, 3}},
        {"not a number nr", root + "<Level nr='one' row='3' col='3'/>", "bad lexical cast", {1, 1}},
        {"row above 20", root + "<Level nr='1' row='21' col='3'/>", "the attribute \'row\' is out of range", {1, 1}},
        {"col above 20", root + "<Level nr='1' row='2' col='25'/>", "the attribute \'col\' is out of range", {1, 2}},
        {"no root", "<!-- nothing -->", "", {1, 1}},
        {"empty", "", "", {1, 1}},
    };
    for (const Case& c : cases) {
        HiddenMatchingElements::ForgetLevels();
        // Has to follow ForgetLevels, which would wipe it. The 1 x 1 tells an untouched entry from
        // one the read has changed.
        HiddenMatchingElements::SetLevel(0, {1, 1});
        EXPECT_FALSE(Read(c.xml)) << c.name;
        EXPECT_FALSE(HiddenMatchingElements::AreLevelsRead()) << c.name;
        // The two cases without any element name no message; for them only the failure and the
        // untouched entry are checked.
        if (!c.text.empty()) {
            EXPECT_NE(Log().find("The level file '" + dir.File("levels.xml") + "' cannot be read: " + c.text),
                      std::string::npos)
                << c.name;
        }
        EXPECT_EQ(HiddenMatchingElements::GetLevel(0).columns, c.first.columns) << c.name;
        EXPECT_EQ(HiddenMatchingElements::GetLevel(0).rows, c.first.rows) << c.name;
    }
    EXPECT_FALSE(HiddenMatchingElements::ReadLevelsFrom(dir.File("missing.xml")));
    EXPECT_NE(Log().find("The level file '" + dir.File("missing.xml") + "' cannot be read: the file cannot be opened"),
              std::string::npos);
    // Not read completely: the next attempt reads the file.
    EXPECT_TRUE(Read(root + "<Level nr='1' row='2' col='3'/></HiddenMatchingElements>"));
    EXPECT_EQ(HiddenMatchingElements::GetLevel(0).columns, 3);
}

TEST_F(HiddenMatchingScreen, BoardsHaveTheirCellsFacePairsAndPlacement)
{
    struct Case {
        int columns, rows;
        // A board has columns x rows cells on its even lines and (columns - 1) x (rows - 1) on the
        // odd ones. For 4 x 4 that is 16 + 9 = 25; the odd cell out becomes the face and 24
        // elements remain. For 4 x 3 it is 12 + 6 = 18, with no face.
        int elements;
        bool face;
        float scale, x, y;
    };
    // Half the diagonal of a 120 wide plate, about 84.85, plus the gap of 5.
    const float shift = 1.41421356f * 60 + 5;
    // Each column or row missing from 4 moves the origin by half a diagonal, but the gap counts
    // once: two missing give 2 x shift - 5. Once one dimension is below 4, the other gets the gap
    // too, hence x 195 for 4 x 3. Five columns are scaled by 4 / 5 = 0.8.
    const Case cases[] = {
        {4, 4, 24, true, 1.0f, 190, 35},
        {3, 3, 12, true, 1.0f, 190 + shift, 35 + shift},
        {5, 5, 40, true, 0.8f, 190, 35},
        {2, 2, 4, true, 1.0f, 190 + 2 * shift - 5, 35 + 2 * shift - 5},
        {4, 3, 18, false, 1.0f, 195, 35 + shift},
        // One column: no cell on the odd lines, nothing read past the elements.
        {1, 3, 2, true, 1.0f, 190 + 3 * shift - 10, 35 + shift},
        {0, 0, 0, false, 1.0f, 190 + 4 * shift - 15, 35 + 4 * shift - 15},
    };
    for (const Case& c : cases) {
        // The gap is kept from the first board dealt, so without this the later cases would depend
        // on the earlier ones.
        HiddenMatchingElements::ForgetGapFactor();
        Deal(c.columns, c.rows);
        const std::string name = std::to_string(c.columns) + " x " + std::to_string(c.rows);
        const auto& elements = screen->GetElements();
        ASSERT_EQ(static_cast<int>(elements.size()), c.elements) << name;
        EXPECT_EQ(screen->GetRemainingPairs(), c.elements / 2) << name;
        // Holds for the even boards as well, where no face is placed.
        EXPECT_FALSE(screen->IsFacePending()) << name;
        EXPECT_NEAR(screen->GetScale(), c.scale, 1e-5) << name;
        EXPECT_NEAR(screen->GetOrigin().x, c.x, 1e-3) << name;
        EXPECT_NEAR(screen->GetOrigin().y, c.y, 1e-3) << name;
        // A hole, a plate and a symbol per element, and the face.
        EXPECT_EQ(BoardChildren(), 3 * c.elements + (c.face ? 1 : 0)) << name;
        std::map<int, int> perSymbol;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const HiddenMatchingElements::Element& e = *elements[i];
            ++perSymbol[e.symbol];
            // The ids follow the order of the elements, which is what lets Click turn an index
            // into an id.
            EXPECT_EQ(e.button->mId, 100 + static_cast<int>(i)) << name;
            EXPECT_TRUE(screen->FindPlate(e.column, e.line)) << name << " plate " << e.column << "-" << e.line;
            EXPECT_FALSE(e.symbolClip->IsVisible()) << name;
            // The button: the square of side int(120 x scale) centred on the cell.
            const TesmiVector2 centre = screen->GetCellPosition(e.column, e.line);
            // 120 at full scale and 96 at 0.8.
            const int side = static_cast<int>(120 * c.scale);
            // For element 0 of the 5 x 5 board the centre lies at 190 + 48 = 238, so the button
            // starts at 190.
            EXPECT_EQ(e.button->mX, static_cast<int>(centre.x - 0.5f * 120 * c.scale)) << name;
            EXPECT_EQ(e.button->mY, static_cast<int>(centre.y - 0.5f * 120 * c.scale)) << name;
            EXPECT_EQ(e.button->mWidth, side) << name;
            EXPECT_EQ(e.button->mHeight, side) << name;
        }
        for (const auto& [symbol, count] : perSymbol) {
            // Even rather than exactly 2, as several pairs may draw the same symbol: the 5 x 5
            // board has 20 pairs for 12 symbols.
            EXPECT_EQ(count % 2, 0) << name << " symbol " << symbol;
            EXPECT_LT(symbol, 12) << name;
        }
        // The 0 x 0 board has no element 0 to look at.
        if (!elements.empty()) {
            EXPECT_EQ(elements[0]->column, 0) << name;
            EXPECT_EQ(elements[0]->line, 0) << name;
        }
    }
}

TEST_F(HiddenMatchingScreen, ClicksWhileBusyAreIgnoredAndInputComesBackAfterTheirTimes)
{
    Deal(4, 4);
    const auto [a, b] = Find(false);
    Click(a);
    EXPECT_TRUE(screen->IsFirstChosen());
    EXPECT_EQ(screen->Count(HiddenMatchingElements::kRevealSound), 1);
    Click(a);
    EXPECT_TRUE(screen->IsFirstChosen()) << "the open plate again changes nothing";
    EXPECT_FALSE(screen->IsBusy());
    Click(b);
    EXPECT_TRUE(screen->IsBusy());
    // Nothing is matched yet, so this pair may include a or b. It is used again below, once the
    // plates are closed.
    const auto [c, d] = Find(true);
    Click(c);
    EXPECT_FALSE(screen->IsFirstChosen()) << "ignored while busy";
    // One for each plate opened: neither the repeated click on a nor the click while busy started
    // a sound.
    EXPECT_EQ(screen->Count(HiddenMatchingElements::kRevealSound), 2);
    Pass(0.55f);
    EXPECT_TRUE(screen->GetElements()[b]->symbolClip->IsVisible()) << "the symbol shows 0.5 s after the click";
    Pass(1.4f);
    // 1.95 s after the second click, just short of the 2.0 s.
    EXPECT_TRUE(screen->IsBusy());
    EXPECT_EQ(screen->Count(HiddenMatchingElements::kHideSound), 0);
    Pass(0.1f);
    EXPECT_FALSE(screen->IsBusy()) << "different symbols: input back after 2.0 s";
    // One sound for each of the two plates that close.
    EXPECT_EQ(screen->Count(HiddenMatchingElements::kHideSound), 2);

    // An equal pair: input back 1.5 s after the second click, the pair's buttons dead.
    Click(c);
    Click(d);
    EXPECT_TRUE(screen->IsBusy());
    Pass(1.45f);
    // 1.45 s after the second click. The pair already counts as found here, but input is still
    // held back until 1.5 s.
    EXPECT_TRUE(screen->IsBusy());
    EXPECT_EQ(screen->Count(HiddenMatchingElements::kMatchSound), 1);
    EXPECT_TRUE(screen->GetElements()[c]->matched);
    Pass(0.1f);
    EXPECT_FALSE(screen->IsBusy());
    // The 24 elements make 12 pairs, and the pair that differed took none away.
    EXPECT_EQ(screen->GetRemainingPairs(), 11);
    for (int i : {c, d}) {
        EXPECT_TRUE(screen->GetElements()[i]->button->mDisabled);
        Click(i);
        EXPECT_FALSE(screen->IsFirstChosen()) << "a found element takes no click";
    }
    // Ids outside the elements do nothing.
    screen->ButtonDownId(99);
    // The 24 elements have the ids 100 to 123, so 124 is the first one past the end.
    screen->ButtonDownId(100 + 24);
    EXPECT_FALSE(screen->IsFirstChosen());
}

TEST_F(HiddenMatchingScreen, PointsAreTwiceAndThriceTheProperty)
{
    // A 2 x 1 board has two cells and no face, so its elements 0 and 1 are certain to be a pair.
    Deal(2, 1);
    EXPECT_EQ(screen->PairPoints(), 2) << "without properties the property counts 1";
    // The second stage's size only has to be in place before that stage is dealt, so it can be set
    // after the first board.
    HiddenMatchingElements::SetLevel(1, {2, 1});
    Click(0);
    Click(1);
    // 1.0 s until the pair is found, 2.0 s for the end of the stage and a small margin.
    Pass(1.0f + 2.0f + 0.05f);
    EXPECT_EQ(screen->GetStage(), 1);
    EXPECT_EQ(screen->Count(HiddenMatchingElements::kStageFinishSound), 1);
    EXPECT_GE(screen->SceneClip("_root.StageCounter.1.particle")->GetChildCount(), 1) << "counter 1 lit";
    EXPECT_TRUE(screen->SceneClip("_root.StageCounter.1.image")->IsVisible());
    EXPECT_FALSE(screen->SceneClip("_root.StageCounter.2.image")->IsVisible());
    // The factor is the stage plus 2, here 1 + 2 with the property counting 1.
    EXPECT_EQ(screen->PairPoints(), 3);
    Pass(2.5f);
    EXPECT_EQ(screen->Count(HiddenMatchingElements::kNewStageSound), 1) << "the next stage after the board fell";
    EXPECT_EQ(screen->GetElements().size(), 2u);
}

TEST_F(HiddenMatchingScreen, TheLastPairWinsOnceEvenWithSkipsOnTheWay)
{
    // The profile has to be current before Deal, because the new screen takes its stage from the
    // number stored under the location's name followed by HiddenMatchingElements.
    GamesBase::SetCurrentProfile(std::make_shared<PlayerProfile>());
    GamesBase::GetCurrentProfile()->msCurLocation = "TLocationE";
    GamesBase::GetCurrentProfile()->SetInt("TLocationEHiddenMatchingElements", 1);
    HiddenMatchingElements::SetLevel(1, {2, 1});
    // The 4 x 4 goes to entry 0, which is not played here: the profile starts the screen at stage
    // 1.
    Deal(4, 4);
    EXPECT_EQ(screen->GetProgressKey(), "TLocationEHiddenMatchingElements");
    EXPECT_EQ(screen->GetStage(), 1);
    EXPECT_EQ(screen->GetElements().size(), 2u) << "the second stage's board";
    int wins = 0;
    // A win adds 1 and any other report 100, so a total of 1 proves a single call, and that it was
    // a win.
    screen->SetWinCallback([&wins](bool won) { wins += won ? 1 : 100; });
    Click(0);
    Click(1);
    // The pair is found after 1.0 s and the stage would end at 3.0 s, so 2.5 s lies between the
    // two.
    Pass(2.5f);
    // The last pair's stage end is pending; two skips come in meanwhile.
    screen->Skip();
    screen->Skip();
    Pass(10);
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(screen->IsWon());
    EXPECT_EQ(screen->GetStage(), 1) << "a skip does not advance the stage";

    // A stage beyond the two entries plays the nearer one; its skip wins once.
    GamesBase::GetCurrentProfile()->SetInt("TLocationEHiddenMatchingElements", 7);
    // The new screen reads the changed stage and has no win callback, so one is set again below.
    Deal(4, 4);
    // The stage number itself stays as stored; only the choice of the level entry is limited to
    // the two there are.
    EXPECT_EQ(screen->GetStage(), 7);
    EXPECT_EQ(screen->GetElements().size(), 2u);
    wins = 0;
    screen->SetWinCallback([&wins](bool won) { wins += won ? 1 : 100; });
    screen->Skip();
    Pass(0.6f);
    for (const auto& element : screen->GetElements())
        EXPECT_TRUE(element->symbolClip->IsVisible()) << "the skip opens every plate";
    Pass(5);
    EXPECT_EQ(wins, 1);
    // The current profile is shared by all screens, so it is taken away again before the next
    // test.
    GamesBase::SetCurrentProfile(nullptr);
}

TEST_F(HiddenMatchingScreen, AHintWithNothingToShowStillCounts)
{
    // With no elements there is no pair to mark, yet the hint must report itself as used.
    Deal(0, 0);
    EXPECT_TRUE(screen->ShowHint());
    Deal(2, 1);
    EXPECT_TRUE(screen->ShowHint());
    Click(0);
    Click(1);
    // Just after the pair is found and well before the end of the stage, so the matched elements
    // are still on the board.
    Pass(1.05f);
    EXPECT_TRUE(screen->ShowHint()) << "every element matched";
}

TEST_F(HiddenMatchingScreen, AMissingOrBadBoardSizeIsLoggedAndTheSetUpGoesOn)
{
    // The expected size is 0 both when the variable is missing and when it is not a number.
    const std::pair<std::string, float> cases[] = {
        {"<var name=\"BoardSize\" value=\"4.5\"/>", 4.5f},
        {"", 0},
        {"<var name=\"BoardSize\" value=\"big\"/>", 0},
    };
    // The screen's files are read relative to the working folder, as the game runs in its data folder.
    const WorkingFolder working(dir.Path());
    // One file serves all three rounds. Its 2 x 2 board has 4 + 1 cells, of which the face takes
    // one, so 4 elements are dealt.
    TestSupport::WriteFile(dir.File("properties/MinigameInstances/HiddenMatchingElements/LevelsDefinition.xml"),
                           "<HiddenMatchingElements><Level nr='1' row='2' col='2'/></HiddenMatchingElements>");
    for (const auto& [variables, size] : cases) {
        std::string text = kScene;
        text.replace(text.find("%s"), 2, variables);
        TestSupport::WriteFile(dir.File("properties/SceneHiddenMatchingElements.xml"), text);
        screen = std::make_shared<SoundScreen>(nullptr, nullptr);
        // Unlike Deal, this runs the screen's own set-up, which loads the scene and the levels
        // from their usual paths and deals the stage.
        screen->SetUpScene();
        EXPECT_FLOAT_EQ(screen->GetBoardSize(), size) << variables;
        EXPECT_EQ(screen->GetElements().size(), 4u) << variables << ": the stage was dealt";
    }
    EXPECT_NE(Log().find("BoardSize 'big'"), std::string::npos);
    // A missing variable is logged as an empty value.
    EXPECT_NE(Log().find("BoardSize ''"), std::string::npos);
}

}  // namespace
