// Chapter E's set-up: the machete alone in the bar, the exits and hot spots
// of E1 with their starting states, the ways back enabled, E1 current with
// the HUD's bar, every scene showing E1's container, the items of E2 to E5
// at their own clips, a list variable or a definition missing, and a restart
// that builds it all again.
#include "ChapterEFixture.h"

#include "game/MinigamePointer.h"
#include "scenegraph/Clip.h"

using namespace LocationETest;

TEST(TLocationE, SetUpGivesTheMacheteEnablesTheWayInAndLaysEachItemInItsOwnSubScene) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "after the set-up" : "after a restart");
            EXPECT_EQ(Bar(*e), std::vector<std::string>{"Machete"});
            EXPECT_EQ(e->CurrentSubNumber(), 1);
            EXPECT_EQ(HudMode(g), 0);
            EXPECT_TRUE(e->HasLianasOnTable());
            EXPECT_EQ(e->GetHammerHitsLeft(), 5);
            EXPECT_FALSE(e->IsNotVisited(1));
            for (int n = 2; n <= 5; ++n) EXPECT_TRUE(e->IsNotVisited(n)) << "E" << n;

            // ArrowE2 and the four ways back start enabled, the rest and the hot spots not.
            const auto exits = e->GetExits();
            ASSERT_EQ(exits.size(), 10u);
            const bool enabled[] = {true, false, false, false, false, true, true, true, true};
            for (std::size_t n = 0; n < 9; ++n) {
                ASSERT_TRUE(exits[n]) << "exit " << n;
                const auto indicator = boost::dynamic_pointer_cast<Tesmi::Clip>(exits[n]->mIndicator);
                ASSERT_TRUE(indicator) << "exit " << n;
                EXPECT_EQ(indicator->IsVisible(), enabled[n]) << exits[n]->mName << " " << n;
            }
            EXPECT_FALSE(exits[9]) << "the spare exit is never made";
            for (const auto& pointer : e->GetGatePointers()) {
                ASSERT_TRUE(pointer);
                EXPECT_FALSE(pointer->IsActive());
            }

            // Every scene shows E1's container in "_root.Items".
            for (int n = 1; n <= 5; ++n) {
                const auto clip = e->GetSub(n).mScene->FindClip("_root.Items");
                ASSERT_TRUE(clip);
                EXPECT_EQ(clip->GetContent(), e->GetSub(1).mContainer) << "E" << n;
            }

            // Each sub-scene's items lie in its own container, drawn at their own clips.
            const std::size_t counts[] = {2, 2, 2, 12, 16};
            for (int n = 1; n <= 5; ++n) {
                const auto items = Lying(e->GetSub(n));
                EXPECT_EQ(items.size(), counts[n - 1]) << "E" << n;
                for (const auto& item : items) {
                    EXPECT_FALSE(item->mDrawnByContainer) << item->GetName();
                    const auto at = item->GetTranslationAbsolute();
                    EXPECT_FALSE(at.x == 0 && at.y == 0) << item->GetName();
                }
            }
            ASSERT_TRUE(e->GetFigure());
            EXPECT_FALSE(e->GetFigure()->mPickable);
            EXPECT_EQ(e->GetE4Items().size(), 12u);
            for (const auto& animal : e->GetE4Items()) EXPECT_FALSE(animal->mPickable);
            ASSERT_TRUE(e->GetE5List());
            EXPECT_EQ(e->GetE5List()->GetRemaining(), 16);
            EXPECT_FALSE(e->GetE5List()->IsRunning());
            ASSERT_TRUE(e->GetE4List());
            EXPECT_EQ(e->GetE4List()->GetRemaining(), 12);
            EXPECT_EQ(e->GetHintCount(), 66);

            // A restart builds everything again from the reset.
            if (round == 0) {
                Goto(g, *e, 2);
                e->RestartFromButton();
                g.Seconds(2);
                e = WaitForChapter(g);
                ASSERT_NE(e, nullptr);
            }
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The items of E2 to E5 are drawn and taken in their own sub-scene: a click
// at each one's place takes it, in that sub-scene only.
TEST(TLocationE, ALaidOutItemIsTakenInItsOwnSubScene) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        const std::pair<int, const char*> cases[] = {{1, "Statute"}, {2, "Hammer"}, {3, "Bowl"}};
        for (const auto& [n, name] : cases) {
            SCOPED_TRACE(name);
            Goto(g, *e, n);
            CloseMessages(g, *e);
            const auto item = LyingItem(e->GetSub(n), name);
            ASSERT_TRUE(item);
            const auto at = item->GetTranslationAbsolute();
            g.ClickAt(at.x, at.y);
            g.Seconds(2);
            EXPECT_FALSE(LyingItem(e->GetSub(n), name)) << "taken";
            const auto bar = Bar(*e);
            EXPECT_NE(std::find(bar.begin(), bar.end(), name), bar.end());
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A list variable missing from the scene gives an entry without text but
// with its key and count; a record the scene cannot make is skipped.
TEST(TLocationE, AMissingListVariableKeepsKeyAndCountAndAMissingDefinitionSkipsOneItem) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        auto list = std::make_shared<Tesmi::HiddenObjectsList>("Test");
        e->FillList(*list, *e->GetSub(5).mScene, {{"HO_R", "R"}, {"HO_Missing", "M"}}, 4);
        ASSERT_EQ(list->GetEntries().size(), 2u);
        EXPECT_FALSE(list->GetEntries()[0].mName.empty());
        EXPECT_TRUE(list->GetEntries()[1].mName.empty());
        EXPECT_EQ(list->GetEntries()[1].mKey, "M");
        EXPECT_EQ(list->GetEntries()[1].mTotal, 4);
        EXPECT_EQ(list->GetRemaining(), 8);

        const std::size_t before = Lying(e->GetSub(1)).size();
        const auto made = e->LayOut({TLocationE::kRock, {"Nothing", "Nothing", "NothingDef"}, TLocationE::kFruits});
        EXPECT_EQ(made.size(), 2u);
        EXPECT_EQ(Lying(e->GetSub(1)).size(), before + 2);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
