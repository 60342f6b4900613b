/*
 * Takes a hidden-objects list through its whole life: layout, drawing, accepting items,
 * completion, the penalty for wild clicks, and saving. Entries are added first, and Activate sets
 * the list running. An accepted item pulses, flies to the list and counts when it arrives;
 * MarkFound counts at once. Font, area size, done mark and bar colour are static and shared by all
 * lists, so the tests set them and clear them again. Items are handed over directly, and time is
 * advanced either on the list itself or through its screen.
 */
#include <cmath>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "game/HiddenObjectsList.h"
#include "game/ItemFixture.h"
#include "graphics/GuiGraphics.h"
#include "platform/CRuntime.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/SaveArchive.h"
#include "support/SceneSupport.h"

namespace {

using GameTest::Log;
using Tesmi::HiddenObjectsList;

// A list of the fixture's screen, with the fixed font (10 px a character,
// 16 high, baseline 10 below the row's top) and a current sub-location.
class HoList : public ItemSupport::ItemTestBase {
protected:
    // The sub-location is made current because clicks are counted only with one. The fixed seed
    // makes the random numbers repeat from run to run.
    HoList()
    {
        HiddenObjectsList::SetFont(&font);
        HiddenObjectsList::SetAreaSize(710, 50);
        screen->SetCurrentSubGame(&sub);
        Platform::CrtSrand(7);
    }
    // The list goes first, while its screen and font are still in place. Then the pointers to this
    // fixture's members are taken out of the screen and the static settings.
    ~HoList() override
    {
        list.reset();
        screen->SetCurrentSubGame(nullptr);
        HiddenObjectsList::SetFont(nullptr);
        HiddenObjectsList::SetDoneMarkImagePtr(nullptr);
    }

    // The key doubles as text id, and an id without a text is shown as it stands. Unlike AddItem,
    // AddEntry keeps repeated keys as separate entries.
    std::shared_ptr<HiddenObjectsList> Make(const std::vector<std::pair<std::string, int>>& entries)
    {
        auto made = HiddenObjectsList::Create(screen, "list");
        for (const auto& [key, count] : entries)
            made->AddEntry(key, key, count);
        return made;
    }
    // An item of the type held by the screen's player, at the window point.
    boost::shared_ptr<Tesmi::Item> Held(const std::string& type, float x = 600, float y = 500)
    {
        // The type is what a list compares with its entry keys; the item's name plays no part in
        // the match.
        auto item = MakeItem("item_" + type);
        item->SetType(type);
        item->SetItemPosition(x, y);
        return item;
    }
    // The text and fill commands of one drawing at (100, 650).
    std::vector<Tesmi::GuiCommand> Drawn(HiddenObjectsList& drawn)
    {
        // The recording context is shared, so it is cleared before drawing and again afterwards.
        // The commands are copied out in between, and the caller keeps them.
        Tesmi::GuiGraphics source;
        Tesmi::GetGuiGraphics(&source)->ClearCommands();
        const auto at = Tesmi::TesmiTransform2D::MakeTranslation(100, 650);
        drawn.Draw(&source, &at);
        std::vector<Tesmi::GuiCommand> commands = Tesmi::GetGuiGraphics(&source)->GetCommands();
        Tesmi::GetGuiGraphics(&source)->ClearCommands();
        return commands;
    }
    std::vector<std::wstring> Texts(HiddenObjectsList& drawn)
    {
        std::vector<std::wstring> texts;
        for (const auto& command : Drawn(drawn)) {
            if (command.mKind == Tesmi::GuiCommand::kString)
                texts.push_back(command.mText);
        }
        return texts;
    }

    Tesmi::TakeUseGamesBase::sSubGame sub;
    std::shared_ptr<HiddenObjectsList> list;
};

// The 710-pixel area keeps 16 pixels free at each side, and the columns share what is left.
// Vertically the rows are centred in 50 pixels: two rows of 16 start at (50 - 32) / 2 = 9, one row
// at 17, and no rows at 25. A single column is centred across the full width instead.
TEST_F(HoList, LayoutSpacesColumnsAcrossTheAreaAndCentresOneColumn)
{
    struct Case {
        int entries;
        int rows;
        int nameLength;
        int columns;
        int spacing;
        float originX;
        float originY;
    };
    for (const Case& c : {
             // 3 columns of 10 px: (710 - 32 - 30) / 2.
             Case{6, 2, 1, 3, 324, 16, 9},
             // Too wide for the area: at least 5.
             Case{6, 2, 30, 3, 5, 16, 9},
             Case{2, 99, 3, 1, 0, (710 - 30) / 2.0f, 9},
             Case{0, 99, 1, 0, 5, 16, 25},
             // Fewer than one row counts as one.
             Case{3, 0, 1, 3, (710 - 32 - 30) / 2, 16, 17},
         }) {
        auto made = HiddenObjectsList::Create(screen, "layout");
        made->SetRowsPerColumn(c.rows);
        // The name length sets the column width at 10 pixels a character. Names of 30 characters
        // make three columns of 300, which is more than the area holds, so the spacing falls back
        // to 5.
        for (int i = 0; i < c.entries; ++i)
            made->AddEntry(std::string(std::size_t(c.nameLength), char('A' + i)), "k", 1);
        made->Layout();
        EXPECT_EQ(made->GetColumnCount(), c.columns) << c.entries << " in rows of " << c.rows;
        EXPECT_EQ(made->GetColumnSpacing(), c.spacing) << c.entries << " in rows of " << c.rows;
        EXPECT_FLOAT_EQ(made->GetOrigin().x, c.originX) << c.entries << " in rows of " << c.rows;
        EXPECT_FLOAT_EQ(made->GetOrigin().y, c.originY) << c.entries << " in rows of " << c.rows;
    }
}

TEST_F(HoList, EntriesShowCountersAboveOneMeasuredWithOneDigitEach)
{
    app->SetText("KEY", L"Key");
    list = Make({{"KEY", 3}, {"COIN", 1}, {"GEM", 12}});
    // The text has 3 characters and the counter is measured as 4. GEM is measured the same way,
    // although its counter of 0/12 is drawn with 5.
    EXPECT_EQ(list->GetColumnWidth(0), 3 * 10 + 4 * 10) << "\" 0/0\" whatever the digits";
    list->Layout();
    list->Activate();
    ASSERT_TRUE(list->MarkFound("KEY"));
    EXPECT_EQ(Texts(*list), (std::vector<std::wstring>{L"Key 1/3", L"COIN", L"GEM 0/12"}))
        << "missing texts show their id";
    list->SetShowCounters(false);
    EXPECT_EQ(Texts(*list), (std::vector<std::wstring>{L"Key", L"COIN", L"GEM"}));
}

TEST_F(HoList, DrawingPlacesRowsAndColumnsAndMarksDoneEntries)
{
    RenderTest::SizedImage mark{64, 7};
    HiddenObjectsList::SetDoneMarkImagePtr(&mark);
    list = Make({{"AA", 1}, {"BB", 1}, {"CC", 1}});
    // With two rows to a column, AA and BB fill the first column and CC starts the second.
    list->SetRowsPerColumn(2);
    list->Layout();
    list->mDoneMark = true;
    EXPECT_TRUE(Drawn(*list).empty()) << "nothing before Activate";
    list->Activate();
    list->MarkFound("BB");
    const auto commands = Drawn(*list);
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].mKind, Tesmi::GuiCommand::kFill);
    // The two columns are 20 pixels wide each, which leaves 710 - 32 - 40 = 638 pixels for the one
    // gap between them. CC therefore starts at 116 + 20 + 638 = 774.
    const float spacing = float((710 - 32 - 40) / 1);
    // Baseline: 650 + 9 + 12 - 2.
    EXPECT_EQ(commands[1].mText, L"AA");
    // The drawing is placed at x = 100 and the list's origin adds 16. The next row's baseline is
    // one row height further down, 669 + 16 = 685.
    EXPECT_FLOAT_EQ(commands[1].mX, 116);
    EXPECT_FLOAT_EQ(commands[1].mY, 669);
    EXPECT_EQ(commands[2].mText, L"BB");
    EXPECT_FLOAT_EQ(commands[2].mY, 685);
    // The mark follows directly after the text of its own entry, so CC, which isn't found, has
    // none.
    EXPECT_EQ(commands[3].mKind, Tesmi::GuiCommand::kImage) << "the done mark";
    EXPECT_EQ(commands[4].mText, L"CC");
    EXPECT_FLOAT_EQ(commands[4].mX, 116 + 20 + spacing);
    EXPECT_FLOAT_EQ(commands[4].mY, 669);

    list->mSetActive(false);
    EXPECT_TRUE(Drawn(*list).empty()) << "hidden";
}

// A list colour that would not read on the HUD's bar (below 4.5 to 1) gives
// way to black or white, whichever reads there; one that reads, or any colour
// without a bar, is kept. (The chapters' lists are read back from the frame
// in their own tests.)
TEST_F(HoList, ColoursThatDoNotReadOnTheBarGiveWayToBlackOrWhite)
{
    using Tesmi::Color;
    const Color light(206, 196, 172), dark(24, 36, 48);
    struct Case {
        bool bar;
        Color ground, wanted, drawn;
    };
    // The first row has no bar, so its ground is ignored. The translucent grey shows that a
    // replaced colour keeps its alpha, and the dark red that a colour with enough contrast isn't
    // forced to black.
    const Case cases[] = {
        {false, light, Color(255, 255, 255), Color(255, 255, 255)},
        {true, light, Color(255, 255, 255), Color(0, 0, 0)},
        {true, light, Color(200, 200, 200, 128), Color(0, 0, 0, 128)},
        {true, light, Color(0, 0, 0), Color(0, 0, 0)},
        {true, light, Color(120, 20, 20), Color(120, 20, 20)},
        {true, dark, Color(0, 0, 0), Color(255, 255, 255)},
        {true, dark, Color(255, 255, 255), Color(255, 255, 255)},
    };
    for (const Case& c : cases) {
        if (c.bar)
            HiddenObjectsList::SetBarColor(c.ground);
        else
            HiddenObjectsList::ClearBarColor();
        const Color drawn = HiddenObjectsList::ReadableOnBar(c.wanted);
        EXPECT_EQ(drawn.ToInt(), c.drawn.ToInt()) << std::hex << c.wanted.ToInt() << " on " << c.ground.ToInt();
    }
    // The bar colour is static, so it is cleared to keep it from changing the text colours in
    // later tests.
    HiddenObjectsList::ClearBarColor();
}

TEST_F(HoList, WithoutEntriesOrFontOnlyTheBackdropIsDrawn)
{
    for (bool withFont : {true, false}) {
        HiddenObjectsList::SetFont(withFont ? &font : nullptr);
        // The first pass has a font but no entries, the second an entry but no font. In both the
        // text measures nothing, so the origin lies at half the area's height, 25.
        auto made = withFont ? Make({}) : Make({{"AA", 1}});
        made->Layout();
        made->Activate();
        const auto commands = Drawn(*made);
        ASSERT_EQ(commands.size(), 1u) << withFont;
        EXPECT_EQ(commands[0].mKind, Tesmi::GuiCommand::kFill);
        EXPECT_FLOAT_EQ(made->GetOrigin().y, 25) << "zero metrics";
        made->Finish(false);
    }
}

// TryTakeHeldItem takes the caller's pointer by reference: it empties it when the list accepts the
// item and leaves it alone when it refuses. The checks on held and other depend on this.
TEST_F(HoList, OnlyARunningListTakesItsTypesAndAHiddenOneStillDoes)
{
    EXPECT_EQ(HiddenObjectsList::Create(nullptr, "none"), nullptr);
    list = Make({{"KEY", 1}});
    auto held = Held("KEY");
    EXPECT_FALSE(list->TryTakeHeldItem(held)) << "not running";
    EXPECT_TRUE(held);
    list->Activate();
    auto other = Held("COIN");
    EXPECT_FALSE(list->TryTakeHeldItem(other));
    EXPECT_TRUE(other);
    list->mSetActive(false);
    // Activate plays a sound of its own, which must not be mixed up with the pick sound checked
    // below.
    sounds.clear();
    EXPECT_TRUE(list->TryTakeHeldItem(held));
    EXPECT_FALSE(held);
    EXPECT_EQ(sounds, (Log{"SND_PICK"}));
    ASSERT_EQ(list->GetSizingItems().size(), 1u);
    const auto& item = list->GetSizingItems()[0].mItem;
    EXPECT_EQ(item->GetState(), Tesmi::Item::kInList);
    // The item is hidden as a scene object and marked as drawn by its container, so that it isn't
    // drawn twice while it is on its way.
    EXPECT_FALSE(item->mVisible);
    EXPECT_TRUE(item->mDrawnByContainer);
}

TEST_F(HoList, AFoundItemPulsesForTwoSecondsThenFliesAndShrinks)
{
    // The icon's diagonal is 300, since 180, 240 and 300 are sides of a right triangle. To fit
    // into 150 it has to shrink to a scale of 0.5.
    RenderTest::SizedImage big{180, 240};
    list = Make({{"KEY", 1}});
    list->Layout();
    list->Activate();
    auto held = Tesmi::Item::Create("big", "_root", nullptr, &lay, &big, &tex, "SND_PICK", "SND_DROP");
    held->mGame = screen.get();
    held->SetType("KEY");
    held->SetItemPosition(900, 100);
    // A second reference is needed because the list empties held when it takes the item.
    const auto item = held;
    ASSERT_TRUE(list->TryTakeHeldItem(held));

    // The three steps of 1, 0.75 and 0.25 s can all be stored exactly as floats, so their sum is
    // exactly 2 and the item takes off in the last step, not one later.
    list->Update(1.0f);
    EXPECT_NEAR(item->mScale, 1.3f, 1e-4f) << "the peak at 1 s";
    list->Update(0.75f);
    EXPECT_EQ(list->GetSizingItems().size(), 1u);
    list->Update(0.25f);
    ASSERT_TRUE(list->GetSizingItems().empty()) << "flies after exactly 2 s";
    ASSERT_EQ(list->GetFloatingItems().size(), 1u);
    EXPECT_EQ(item->mWidth, 180) << "the icon picture";

    // 800 px a second, and the 300-pixel diagonal shrinks to fit 150.
    const Tesmi::TesmiVector2 before = item->GetTranslationAbsolute();
    // Movement depends on time, shrinking on the number of updates. Forty updates of 0.001 s move
    // the item just 32 pixels, but are more than the 25 steps of 0.02 that lead from 1 to 0.5.
    for (int frame = 0; frame < 40; ++frame)
        list->Update(0.001f);
    const Tesmi::TesmiVector2 after = item->GetTranslationAbsolute();
    EXPECT_NEAR(std::hypot(after.x - before.x, after.y - before.y), 40 * 0.8f, 0.01f);
    // 0.02 a frame down to 0.5, or one step below when the sum rounds above it.
    EXPECT_NEAR(item->mScale, 0.49f, 0.0101f);
    EXPECT_FLOAT_EQ(list->GetFloatingItems()[0].mFlightScale, item->mScale);
}

TEST_F(HoList, TheLastArrivalCompletesWithCallbackSoundAndStatistics)
{
    auto profile = SelectProfile();
    profile->GetStatsCollector()->BeginLevel(screen.get(), "Screen", 1);
    screen->SetHasHOList(true);
    // The two KEY entries share one key, so a single key item counts for both. Only the coin is
    // then left, and the list keeps running.
    list = Make({{"KEY", 1}, {"KEY", 1}, {"COIN", 1}});
    list->SetOnComplete([this] { sounds.push_back("complete"); });
    // These 5 s pass before the list is activated and must not count as search time.
    screen->UpdateElapsed(5);
    list->Activate();
    EXPECT_EQ(sounds, (Log{"SND_COMMON_HO_FINISH"}));
    auto key = Held("KEY");
    ASSERT_TRUE(list->TryTakeHeldItem(key));
    // Six seconds cover the 2 s pulse and the flight, so the key has arrived by the end of the
    // loop.
    for (int frame = 0; frame < 60; ++frame)
        screen->UpdateElapsed(0.1f);
    EXPECT_EQ(list->GetEntries()[0].mFound, 1) << "every entry of the key counts";
    EXPECT_EQ(list->GetEntries()[1].mFound, 1);
    EXPECT_EQ(list->GetRemaining(), 1);
    EXPECT_TRUE(list->IsRunning());

    auto coin = Held("COIN");
    ASSERT_TRUE(list->TryTakeHeldItem(coin));
    sounds.clear();
    log->clear();
    for (int frame = 0; frame < 60 && list->IsRunning(); ++frame)
        screen->UpdateElapsed(0.1f);
    EXPECT_FALSE(list->IsRunning());
    EXPECT_TRUE(list->IsFinished());
    // The callback runs before the closing sound is played.
    EXPECT_EQ(sounds, (Log{"complete", "SND_COMMON_HO_START"}));
    EXPECT_EQ(*log, (Log{"stats scene won"}));
    EXPECT_TRUE(screen->GetTimers().empty()) << "the timer is removed";
    // The key's loop takes 6 s, and the coin adds its pulse of 2 s and a flight, at most 6 s in
    // all. The sum lies between 8 and 12; with the 5 s before activation it would be above 13.
    EXPECT_GT(profile->GetStatsCollector()->GetCurrent()->mHoSceneTime, 8.0f);
    EXPECT_LT(profile->GetStatsCollector()->GetCurrent()->mHoSceneTime, 12.1f);
    EXPECT_FALSE(screen->HasHOList());

    sounds.clear();
    list->Activate();
    EXPECT_FALSE(list->IsRunning()) << "a finished list stays finished";
    EXPECT_TRUE(sounds.empty());
}

// The screen refers to the list without owning it, so reset destroys it. A list destroyed while
// running reports its scene as lost, and the screen no longer finds it by name.
TEST_F(HoList, DestroyingARunningListReportsAGivenUpScene)
{
    auto profile = SelectProfile();
    profile->GetStatsCollector()->BeginLevel(screen.get(), "Screen", 1);
    list = Make({{"KEY", 1}});
    list->Activate();
    log->clear();
    list.reset();
    EXPECT_EQ(*log, (Log{"stats scene lost"}));
    EXPECT_EQ(screen->FindHiddenObjectsList("list"), nullptr);
}

TEST_F(HoList, ACompletionThatDropsOrResetsTheListIsSafe)
{
    for (bool resetScreen : {false, true}) {
        list = Make({{"KEY", 1}});
        list->Activate();
        // The callback drops the owning pointer in the middle of Update, so the loop calls through
        // a raw one. Its condition looks at list before each call, so raw isn't used once the list
        // has been let go.
        HiddenObjectsList* raw = list.get();
        list->SetOnComplete([this, resetScreen] {
            list.reset();
            if (resetScreen)
                screen->mReset();
        });
        auto held = Held("KEY");
        ASSERT_TRUE(raw->TryTakeHeldItem(held));
        // Nothing but the callback's captured fixture holds the list.
        for (int frame = 0; frame < 60 && list; ++frame)
            raw->Update(0.1f);
        EXPECT_FALSE(list) << resetScreen;
        screen->SetCurrentSubGame(&sub);
    }
}

// Each gap is the time before a click. A gap of up to 2 s counts as quick, while 2.25 s sets the
// count back to zero. The first click comes after 3 s and doesn't count, so four quick ones must
// follow: 3, 1, 1, 1 gives three and no penalty.
TEST_F(HoList, FourQuickClicksCarryThePointerTowardTheMiddle)
{
    struct Case {
        std::vector<float> gaps;
        bool penalty;
    };
    for (const Case& c : {
             Case{{3, 1, 1, 1, 1}, true},
             Case{{3, 2, 2, 2, 2}, true},
             Case{{3, 1, 1, 1}, false},
             Case{{3, 1, 1, 2.25f, 1, 1, 1}, false},
             Case{{1, 1, 2.25f, 0.5f, 0.5f, 0.5f, 0.5f}, true},
         }) {
        list = Make({{"KEY", 1}});
        list->Activate();
        sounds.clear();
        for (float gap : c.gaps) {
            list->Update(gap);
            list->OnSceneClick();
        }
        EXPECT_EQ(!sounds.empty() && sounds.back() == "SOUND_PENALTY", c.penalty) << c.gaps.size();
        EXPECT_EQ(screen->IsCursorMoving(), c.penalty) << c.gaps.size();
        // Ends a cursor move that may still be running, so the next case starts with the pointer
        // at rest.
        screen->EndCursorMove();
        list->Finish(false);
    }
}

TEST_F(HoList, ThePenaltyPathEndsTowardTheMiddleAndAFindResetsTheCount)
{
    list = Make({{"KEY", 1}});
    list->Activate();
    registry->input->SetMousePosition(100, 700);
    // Draws the two random numbers in advance and then sets the same seed again, so the list will
    // draw the same ones. Each is a multiple of 10 from 220 to 290; a remainder of 3 gives 250.
    Platform::CrtSrand(11);
    const int a = (Platform::CrtRand() % 8) * 10 + 220;
    const int b = (Platform::CrtRand() % 8) * 10 + 220;
    Platform::CrtSrand(11);
    // No time passes between these clicks, so all four count as quick.
    for (int i = 0; i < 4; ++i)
        list->OnSceneClick();
    ASSERT_TRUE(screen->IsCursorMoving());
    // The pointer starts at the lower left, so the path leads right and up: a is added to x and b
    // is taken from y. By 1.1 s the move must be over.
    for (int frame = 0; frame < 11; ++frame)
        screen->UpdateElapsed(0.1f);
    EXPECT_FALSE(screen->IsCursorMoving());
    // The curve's end, which the path reaches to within its last thousandth.
    EXPECT_NEAR(registry->input->GetMousePosition().x, 100.0f + float(a), 1.0f);
    EXPECT_NEAR(registry->input->GetMousePosition().y, 700.0f - float(b), 1.0f);
    EXPECT_EQ(sounds.back(), "SOUND_PENALTY");

    // Three quick clicks, a find, then one more: no penalty.
    for (int i = 0; i < 3; ++i)
        list->OnSceneClick();
    auto held = Held("KEY");
    // A find sets the count back to zero, so the click after it is number one, not the fourth that
    // would bring the penalty.
    ASSERT_TRUE(list->TryTakeHeldItem(held));
    list->OnSceneClick();
    EXPECT_EQ(list->GetMisclicks(), 1);
    EXPECT_FALSE(screen->IsCursorMoving());
}

// Takes away one condition after another and expects the count to stay at zero: first the list is
// hidden, then another sub-location is current, then none is.
TEST_F(HoList, ClicksCountOnlyWhileActiveInTheBoundSceneOfACurrentSubLocation)
{
    list = Make({{"KEY", 1}});
    list->mSetActive(false);
    // Activate starts the list but doesn't show it, so a list that was hidden before is still
    // hidden.
    list->Activate();
    list->OnSceneClick();
    EXPECT_EQ(list->GetMisclicks(), 0) << "hidden";
    list->mSetActive(true);
    Tesmi::TakeUseGamesBase::sSubGame other;
    screen->SetCurrentSubGame(&other);
    list->OnSceneClick();
    EXPECT_EQ(list->GetMisclicks(), 0) << "another sub-location";
    screen->SetCurrentSubGame(nullptr);
    list->OnSceneClick();
    EXPECT_EQ(list->GetMisclicks(), 0) << "none current";
    list->Finish(false);
    list->Activate();
    EXPECT_EQ(list->GetBoundScene(), nullptr) << "no scene to bind";
    screen->SetCurrentSubGame(&sub);
}

TEST_F(HoList, AddItemMergesByTextAndMarkFoundCompletesQuietly)
{
    auto profile = SelectProfile();
    profile->GetStatsCollector()->BeginLevel(screen.get(), "Screen", 1);
    // Two ids with the same shown text. AddItem merges by that text, so BAND is counted in the
    // entry made for RING, which keeps its first key.
    app->SetText("RING", L"Ring");
    app->SetText("BAND", L"Ring");
    list = Make({});
    list->AddItem("RING", "RING");
    list->AddItem("RING", "RING");
    list->AddItem("BAND", "BAND");
    ASSERT_EQ(list->GetEntries().size(), 1u);
    EXPECT_EQ(list->GetEntries()[0].mTotal, 3);
    EXPECT_EQ(list->GetEntries()[0].mKey, "RING") << "the entry keeps its key";
    EXPECT_EQ(list->GetRemaining(), 3);

    int completed = 0;
    list->SetOnComplete([&completed] { ++completed; });
    list->Activate();
    sounds.clear();
    log->clear();
    EXPECT_FALSE(list->MarkFound("NONE"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(list->MarkFound("RING"));
    // The third mark completes the list and runs the callback once. The list goes on running,
    // without the sound and statistics that a last arrival brings.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(list->IsRunning());
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(log->empty());
    // The callback refers to a local variable of this test, so it is taken off before the list is
    // finished.
    list->SetOnComplete({});
    list->Finish(true);
}

TEST_F(HoList, TheRecordReadsBackWithItsEntriesFlagsAndSelf)
{
    // The type and the method have to be registered by name, because the stored callback is found
    // again by these names.
    EXPECT_TRUE(boost::serialization::extended_type_info::find("HiddenObjectsList"));
    EXPECT_TRUE(nsFunctionInfo::FindFunctionInfoByName("HiddenObjectsList::mSetActive"));
    std::stringstream bytes;
    {
        auto made = std::make_shared<HiddenObjectsList>("saved");
        made->AddEntry("KEY", "KEY", 3);
        made->MarkFound("KEY");
        made->SetRowsPerColumn(2);
        made->SetOrigin(20, 30);
        made->mDoneMark = true;
        made->mTextColor = Tesmi::Color(1, 2, 3, 4);
        // The list is saved hidden and its callback would show it. After loading, a visible list
        // is then the proof that the callback ran on the loaded copy.
        made->mSetActive(false);
        made->SetOnComplete(nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, made.get(), true));
        made->Activate();
        made->Update(0.5f);
        Tesmi::SaveOArchive out(bytes);
        HiddenObjectsList::SaveShared(out, made);
        // Saving the same list twice checks that the archive recognises it: both loads have to
        // give one object, not two copies.
        HiddenObjectsList::SaveShared(out, made);
        made->Finish(false);
    }
    std::shared_ptr<HiddenObjectsList> read;
    std::shared_ptr<HiddenObjectsList> again;
    Tesmi::SaveIArchive in(bytes);
    HiddenObjectsList::LoadShared(in, read);
    HiddenObjectsList::LoadShared(in, again);
    ASSERT_TRUE(read);
    EXPECT_EQ(again, read) << "one owner for both references";
    EXPECT_EQ(read->GetName(), "saved");
    ASSERT_EQ(read->GetEntries().size(), 1u);
    EXPECT_EQ(read->GetEntries()[0].mName, L"KEY");
    EXPECT_EQ(read->GetEntries()[0].mFound, 1);
    EXPECT_EQ(read->GetEntries()[0].mTotal, 3);
    EXPECT_EQ(read->GetRemaining(), 2);
    EXPECT_EQ(read->GetRowsPerColumn(), 2);
    EXPECT_FLOAT_EQ(read->GetOrigin().y, 30);
    EXPECT_TRUE(read->mDoneMark);
    EXPECT_EQ(read->mTextColor, Tesmi::Color(1, 2, 3, 4));
    EXPECT_FALSE(read->IsActive());
    EXPECT_TRUE(read->IsRunning());
    // The loaded entry has 1 of 3 found, so these two marks complete it and set off the stored
    // callback.
    read->MarkFound("KEY");
    read->MarkFound("KEY");
    EXPECT_TRUE(read->IsActive()) << "the stored callback, bound to the read list";
    read->Finish(false);
}

TEST_F(HoList, HiddenObjectItemsOfOneListNameShareOneListAndOneClip)
{
    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir.File("pic.tga"), TestSupport::SolidTga(20, 10));
    Tesmi::sHoItemInfo info;
    info.Lay = info.Icon = info.Tex = dir.File("pic.tga");
    info.type = "COIN";
    // The sub-location gets a scene here, unlike in the other tests, because the items and the
    // list's clip need a clip tree to hang in. It is made current again once the scene is there.
    sub.mScene = TestSupport::MakeEmptyScene();
    screen->SetCurrentSubGame(&sub);
    ASSERT_TRUE(sub.mScene && sub.mScene->FindClip("_root"));

    // The two items differ in name only. The first call creates the list and its clip; the second
    // has to find both and raise the entry's total to 2.
    info.name = "coin1";
    const auto first = screen->AddHiddenObjectItem(info, "_root", "coins", "COIN");
    info.name = "coin2";
    const auto second = screen->AddHiddenObjectItem(info, "_root", "coins", "COIN");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(screen->HasHOList());
    const auto made = screen->FindHiddenObjectsList("coins");
    ASSERT_TRUE(made);
    ASSERT_EQ(made->GetEntries().size(), 1u);
    EXPECT_EQ(made->GetEntries()[0].mTotal, 2);
    // The list runs without a call to Activate from this test.
    EXPECT_TRUE(made->IsRunning());

    int clips = 0;
    const auto root = sub.mScene->FindClip("_root");
    // Goes through the root's children and counts the clips with the list's name. The cast gives
    // null for children that aren't clips, and these are skipped. Finding exactly one shows that
    // the second item didn't add another view.
    for (int c = 0; c < root->GetChildCount(); ++c) {
        const auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(root->GetChild(c));
        if (!clip || clip->GetName() != "coins")
            continue;
        ++clips;
        const auto view = boost::dynamic_pointer_cast<Tesmi::HiddenObjectsListView>(clip->GetContent());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->GetList(), made);
        EXPECT_FLOAT_EQ(clip->GetTranslation().x, 400);
        EXPECT_FLOAT_EQ(clip->GetTranslation().y, 600);
    }
    EXPECT_EQ(clips, 1);

    // A picked coin goes to the list.
    auto held = first;
    // The copy in held is what the list empties; first is const and keeps its reference.
    EXPECT_TRUE(made->TryTakeHeldItem(held));
    made->Finish(false);
}

}  // namespace
