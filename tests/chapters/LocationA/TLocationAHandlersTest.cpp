// The camp's use handlers as a table: each item on each object, its result
// and the text it shows; then the chain's steps that change the camp.
#include "CampFixture.h"

#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/MinigamePointer.h"
#include "minigames/Rotate/RotatePlayer.h"
#include "minigames/Rotate/TRotateGame.h"
#include "profile/PlayerProfile.h"

#include <algorithm>

using namespace CampTest;

namespace {

// One row stands for one drop: Drop() finds the object by name, makes the item by name, calls the
// object's use handler and compares both the result and the text shown. Rows run top to bottom on
// one and the same camp, so a row that answers eUseDone changes what later rows meet.
struct UseCase {
    const char* object;
    const char* item;
    Tesmi::eUseResult result;
    const char* text;  // the description's text id; empty: none shown
};

// Before any step of the chain: casket, chest and shed closed, path uncut.
const UseCase kClosedCamp[] = {
    {"bottle", "Machete", Tesmi::eUseRefused, "A_BOTTLE_WARNING"},
    {"bottle", "ChestKey", Tesmi::eUseNone, ""},
    {"table", "Machete", Tesmi::eUseRefused, "A_FURIED_WARNING"},
    {"cloths", "Machete", Tesmi::eUseRefused, "A_FURIED_WARNING"},
    {"tents", "Machete", Tesmi::eUseRefused, "A_FURIED_WARNING"},
    {"tents", "ShedKey", Tesmi::eUseNone, ""},
    {"wallRuins", "Machete", Tesmi::eUseRefused, "A_RELICS_WARNING"},
    {"ruins", "Machete", Tesmi::eUseRefused, "A_RELICS_WARNING"},
    {"statues2", "Machete", Tesmi::eUseRefused, "A_RELICS_WARNING"},
    {"statues3", "Machete", Tesmi::eUseRefused, "A_RELICS_WARNING"},
    {"ceramics", "Machete", Tesmi::eUseRefused, "A_RELICS_WARNING"},
    {"ceramics", "Stone", Tesmi::eUseNone, ""},
    {"casket", "Machete", Tesmi::eUseRefused, "A_CASKET_WARNING_A"},
    {"casket", "ChestKey", Tesmi::eUseRefused, "A_CASKET_KEY_WARNING"},
    {"casket", "ShedKey", Tesmi::eUseRefused, "A_CASKET_KEY2_WARNING"},
    {"casket", "Stone", Tesmi::eUseNone, ""},
    {"Chest", "Machete", Tesmi::eUseRefused, "A_CHEST_WARNING_2"},
    {"Chest", "ShedKey", Tesmi::eUseRefused, "A_KEY_NOT_FIT"},
    {"Chest", "Stone", Tesmi::eUseNone, ""},
    {"shed", "Machete", Tesmi::eUseRefused, "A_SHED_WARNING_1"},
    {"shed", "ChestKey", Tesmi::eUseRefused, "A_KEY_NOT_FIT"},
    {"shed", "Stone", Tesmi::eUseNone, ""},
    {"path", "ChestKey", Tesmi::eUseNone, ""},
    {"path", "ShedKey", Tesmi::eUseNone, ""},
};

// Each step, then what the objects answer after it.
const UseCase kAfterSteps[] = {
    {"Chest", "ChestKey", Tesmi::eUseDone, ""},
    {"Chest", "ShedKey", Tesmi::eUseRefused, "A_CHEST_OPENED_WARNING"},
    {"shed", "ShedKey", Tesmi::eUseDone, ""},
    {"path", "Machete", Tesmi::eUseDone, "A_PATH_CLEARED"},
};

// The definition id is the name plus "Def": "ShedKey" asks for "ShedKeyDef". "Stone" borrows
// "ChestKeyDef" so that an item with a name of its own can still be made. On the casket "ChestKey"
// is refused with a text and "Stone" gets eUseNone, although both share one definition, so it is
// the name that decides.
boost::shared_ptr<Tesmi::Item> MakeItem(Tesmi::TLocationA& camp, const std::string& name) {
    const std::string definition = name == "Stone" ? "ChestKeyDef" : name + "Def";
    boost::shared_ptr<Tesmi::Item> item = camp.CreateItemByName(Tesmi::sItemDef{name, name, definition});
    // EXPECT, since an ASSERT cannot be used in a function that returns a value; on failure the
    // caller gets the null item.
    EXPECT_TRUE(item) << name;
    return item;
}

// Plays one row and checks it. A failed ASSERT in here leaves only this function, so the caller's
// loop still goes on to its next row; the trace names the row that failed.
void Drop(GameHarness& g, Tesmi::TLocationA& camp, const UseCase& c) {
    SCOPED_TRACE(std::string(c.item) + " on " + c.object);
    // The previous row's text is hidden and given half a second to go. Otherwise a row that
    // expects no text could find the old one, and a row with the same text as the one before would
    // pass without showing it.
    camp.HideDescription();
    g.Seconds(0.5f);
    const boost::shared_ptr<Tesmi::ActiveObject> object = Object(camp, c.object);
    ASSERT_TRUE(object && object->mUseHandler);
    boost::shared_ptr<Tesmi::Item> item = MakeItem(camp, c.item);
    // The handler takes the item by reference and may empty the pointer, so the item has to be a
    // named variable that can be examined after the call.
    EXPECT_EQ(object->mUseHandler(*object, item), c.result);
    EXPECT_EQ(Description(camp), c.text);
    const bool key = std::string(c.item).find("Key") != std::string::npos;
    // Both sides must agree. "ChestKey" on "Chest" is a key and eUseDone, so the pointer must be
    // null; "ChestKey" on "casket" is refused, so it must still be set; "Machete" on "path" is
    // eUseDone but no key, so it must be set too.
    EXPECT_EQ(item == nullptr, key && c.result == Tesmi::eUseDone) << "a used key is consumed, the machete kept";
}

}  // namespace

// One camp serves both tables. The closed table comes first because its rows only refuse or do
// nothing and so leave the camp as it was; the steps after it open the chest and the shed and cut
// the path, which changes the answers for good.
TEST(TLocationA, UseHandlersAnswerEachItemOnEachObject) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        Tesmi::TLocationA* camp = OpenDoneCamp(g);
        ASSERT_NE(camp, nullptr);
        for (const UseCase& c : kClosedCamp) Drop(g, *camp, c);

        // Registered but on no object: the large chest's answers.
        boost::shared_ptr<Tesmi::Item> key = MakeItem(*camp, "ChestKey"), stone = MakeItem(*camp, "Stone");
        const boost::shared_ptr<Tesmi::ActiveObject> chest = Object(*camp, "Chest");
        // The handler is called directly, with "Chest" merely standing in as the object. The last
        // row of the closed table shows no text, so the text read next comes from this call.
        EXPECT_EQ(camp->mLargeChestTst(*chest, key), Tesmi::eUseRefused);
        EXPECT_EQ(Description(*camp), "A_KEY_NOT_FIT");
        EXPECT_EQ(camp->mLargeChestTst(*chest, stone), Tesmi::eUseNone);

        // The order of these rows matters: "ShedKey" on "Chest" read A_KEY_NOT_FIT while the chest
        // was closed, and reads A_CHEST_OPENED_WARNING only because the row before has opened it.
        for (const UseCase& c : kAfterSteps) Drop(g, *camp, c);
        EXPECT_TRUE(camp->IsChestOpened());
        EXPECT_TRUE(camp->IsShedOpened());
        EXPECT_TRUE(camp->IsPathCleared());
        const boost::shared_ptr<Tesmi::ActiveObject> shed = Object(*camp, "shed");
        // With the handler gone from the object, Drop() would fail its ASSERT here, so the checks
        // below call the registered mShedTestFunc instead.
        EXPECT_FALSE(shed->mUseHandler) << "the open shed takes nothing more";
        // Its handler, were it called again, knows the shed is open.
        for (const auto& [name, text] : {std::make_pair("Machete", "A_SHED_WARNING_2"),
                                         std::make_pair("ChestKey", "A_SHED_OPENED_WARNING")}) {
            camp->HideDescription();
            g.Seconds(0.5f);
            boost::shared_ptr<Tesmi::Item> item = MakeItem(*camp, name);
            EXPECT_EQ(camp->mShedTestFunc(*shed, item), Tesmi::eUseRefused);
            EXPECT_EQ(Description(*camp), text);
        }
        EXPECT_FALSE(Object(*camp, "path")->mUseHandler);
        // Cut, the path no longer reads as overgrown.
        std::wstring pathWords;
        ASSERT_NE(Tesmi::gApp, nullptr);
        // mContext holds a text id, so it has to be looked up before the words can be compared.
        EXPECT_TRUE(Tesmi::gApp->LookupText(Object(*camp, "path")->mContext, pathWords));
        EXPECT_EQ(pathWords, L"Cleared path");
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_CHEST_OPEN_01"));
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_BUSH_CUT_01"));
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_WRONG_KEY"));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The casket: one push of the rotation game for two quick clicks, the game
// won opens it once with the shed key, and later clicks do nothing.
TEST(TLocationA, TheCasketPushesOneRotationGameAndOpensOnceWhenItIsWon) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        Tesmi::TLocationA* camp = OpenDoneCamp(g);
        ASSERT_NE(camp, nullptr);
        const boost::shared_ptr<Tesmi::ActiveObject> casket = Object(*camp, "casket");
        camp->mCasketTrigger(*casket);
        // No frame passes between the two calls, so the second one comes before the first has had
        // time to bring the game up. The screen log shows after the run whether it pushed another.
        camp->mCasketTrigger(*casket);
        g.Seconds(2);
        ASSERT_TRUE(camp->GetRotateGame());
        EXPECT_EQ(g.TopScreen(), camp->GetRotateGame().get());
        // The game is left unsolved; the win is then brought about by calling the camp's callback
        // by hand.
        camp->GetRotateGame()->Leave();
        g.Seconds(2);
        ASSERT_EQ(g.TopScreen(), camp);

        camp->OnRotateStageSolved(*casket, 1, true);
        g.Seconds(0.5f);
        EXPECT_TRUE(camp->IsCasketOpened());
        EXPECT_FALSE(camp->IsCasketGameAvailable());
        EXPECT_FALSE(camp->GetCasketPointer());
        EXPECT_FALSE(casket->mClickHandler);
        EXPECT_EQ(g.SoundCount("SND_COMMON_CHEST_OPEN_02"), 1);
        // A second opening must change nothing, and a sound count that stays at 1 shows it.
        camp->mOpenCasket();
        EXPECT_EQ(g.SoundCount("SND_COMMON_CHEST_OPEN_02"), 1) << "opened once";
        g.Seconds(1);
        boost::shared_ptr<Tesmi::Item> key = MakeItem(*camp, "ChestKey");
        // Unlike the shed, the opened casket keeps its use handler and loses only the click
        // handler. The chest key's answer changes from A_CASKET_KEY_WARNING to
        // A_CASKET_OPENED_WARNING.
        EXPECT_EQ(casket->mUseHandler(*casket, key), Tesmi::eUseRefused);
        EXPECT_EQ(Description(*camp), "A_CASKET_OPENED_WARNING");
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const auto& log = game.ScreenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "push TRotateGame"), 1);
}

// The casket clicked where it is drawn, its rotation game won by clicking
// the pipes of the oracle's way: the game leaves by itself and the camp's
// win callback opens the casket with the shed key, once.
TEST(TLocationA, TheCasketOpensAfterItsRotationGameIsWonByClicks) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        Tesmi::TLocationA* camp = OpenDoneCamp(g);
        ASSERT_NE(camp, nullptr);
        Tesmi::GamesBase::AddCompletedGame(Tesmi::TRotateGame::kClassName);
        g.ClickObject("casket");
        Tesmi::TRotateGame* rotate = RotateTest::WaitForBoard(g);
        ASSERT_NE(rotate, nullptr);
        // The board that came up must be the camp's own game, since its win has to reach this
        // camp.
        EXPECT_EQ(rotate, camp->GetRotateGame().get());
        EXPECT_FALSE(camp->IsCasketOpened());
        EXPECT_GT(RotateTest::SolveByClicks(g, *rotate), 0);
        EXPECT_TRUE(rotate->IsSolvedHere());
        // Waits at most 100 times 0.1 s, 10 s in all, and stops as soon as the camp is on top. The
        // rotate pointer is not used from here on, as its game is leaving.
        for (int i = 0; i < 100 && g.TopScreen() != camp; ++i) g.Seconds(0.1f);
        ASSERT_EQ(g.TopScreen(), camp) << "the won game leaves";
        g.Seconds(0.5f);
        EXPECT_TRUE(camp->IsCasketOpened());
        EXPECT_FALSE(camp->IsCasketGameAvailable());
        EXPECT_FALSE(camp->GetCasketPointer());
        EXPECT_EQ(g.SoundCount("SND_COMMON_CHEST_OPEN_02"), 1);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const auto& log = game.ScreenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "push TRotateGame"), 1);
}
