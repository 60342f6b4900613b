// Chapter E's puzzles of E3, E4 and E5 through their handlers: the four
// gifts of the statues in pairs, their hints, the figure raised with the
// table's centre, the cabinet; the figure on a shelf, the animal list, the
// postument and the axe; E5's list and its fruits.
#include "ChapterEFixture.h"

#include "animation/flarnParticleManager.h"
#include "animation/flarnParticleSystem.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "game/ItemsUseAnimations.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "support/chapters/ListContrast.h"

#include <algorithm>
#include <cmath>

using namespace LocationETest;
using Tesmi::eUseResult;
using ItemPtr = boost::shared_ptr<Tesmi::Item>;

namespace {

std::string Shown(TLocationE& e) {
    const std::shared_ptr<Tesmi::Hint> hint = e.GetDescriptionHint();
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

std::string SceneValue(TLocationE& e, int n, const char* key) { return e.GetSub(n).mScene->GetVarString(key, ""); }

// An item made in the first sub-scene that describes it; back in `back` after.
ItemPtr MakeItem(GameHarness& g, TLocationE& e, const std::string& name, int back) {
    ItemPtr item;
    for (int n = 1; n <= 5 && !item; ++n) {
        e.GotoSubScene(&e.GetSub(n));
        item = e.CreateItemByName({name, name, name + "Def"});
    }
    e.GotoSubScene(&e.GetSub(back));
    g.Frames(1);
    EXPECT_TRUE(item) << "no scene describes " << name;
    return item;
}

// Where a clip of sub-scene n stands now.
Tesmi::TesmiVector2 At(TLocationE& e, int sub, const char* path) {
    const auto clip = e.GetSub(sub).mScene->FindClip(path);
    return clip ? clip->GetTranslation() : Tesmi::TesmiVector2(-1000, -1000);
}

TLocationE* Open(GameHarness& g) {
    TLocationE* e = OpenChapter(g);
    if (e) CloseMessages(g, *e);
    return e;
}

// The gift `name` given to statue 1 or 2; answers the handler's result.
eUseResult Give(GameHarness& g, TLocationE& e, int statue, const std::string& name) {
    ItemPtr item = MakeItem(g, e, name, 3);
    const auto object = Object(e.GetSub(3), statue == 1 ? "E3Statute1" : "E3Statute2");
    if (!object || !item) return Tesmi::eUseNone;
    const eUseResult result = statue == 1 ? e.mE3Statute1Use(*object, item) : e.mE3Statute2Use(*object, item);
    if (result == Tesmi::eUseDone) {
        EXPECT_FALSE(item) << name << " is not consumed";
    }
    return result;
}

}  // namespace

// The hat before the hand moves nothing; the hand completes the pair: the
// side parts 10 px apart each, the statues 16 px down, the pedestal's hint.
// The second pair raises the centre 52 px and the figure becomes pickable
// 4 s later, not before. The figure is neither drawn nor hovered until the
// centre rises with it (before, it hovered on the shut table and its click
// did nothing).
TEST(TLocationE, StatuePairsOpenTheTableAndRaiseTheFigure) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        Goto(g, *e, 3);
        const auto left = At(*e, 3, "_root.TableLeft"), right = At(*e, 3, "_root.TableRight");
        const auto s1 = At(*e, 3, "_root.S1"), s2 = At(*e, 3, "_root.S2");
        const auto centre = At(*e, 3, "_root.TableCenter");
        const ItemPtr figure = LyingItem(e->GetSub(3), "Figure");
        ASSERT_TRUE(figure);
        EXPECT_FALSE(figure->mActive) << "the shut table shows no figure";
        ASSERT_TRUE(figure->GetButton());
        EXPECT_TRUE(figure->GetButton()->mDisabled) << "nothing hovers on the shut table";

        EXPECT_EQ(Give(g, *e, 2, "Hat"), Tesmi::eUseDone);
        EXPECT_EQ(Shown(*e), SceneValue(*e, 3, "HatOkHint1"));
        g.Seconds(5);
        EXPECT_EQ(e->GetStatuesDone(), 0);
        EXPECT_FLOAT_EQ(At(*e, 3, "_root.TableLeft").x, left.x) << "the hat alone moves nothing";

        EXPECT_EQ(Give(g, *e, 1, "Statute"), Tesmi::eUseDone);
        EXPECT_EQ(e->GetStatuesDone(), 1);
        EXPECT_EQ(e->GetPedestal()->GetHint(), SceneValue(*e, 3, "PedestalHint1"));
        g.Seconds(4.5f);
        EXPECT_FALSE(figure->mActive) << "the table has opened only a little";
        EXPECT_NEAR(At(*e, 3, "_root.TableLeft").x, left.x - 10, 0.5f);
        EXPECT_NEAR(At(*e, 3, "_root.TableRight").x, right.x + 10, 0.5f);
        EXPECT_NEAR(At(*e, 3, "_root.S1").y, s1.y + 16, 0.5f);
        EXPECT_NEAR(At(*e, 3, "_root.S2").y, s2.y + 16, 0.5f);
        EXPECT_NEAR(At(*e, 3, "_root.TableCenter").y, centre.y, 0.01f);

        EXPECT_EQ(Give(g, *e, 2, "Fruits"), Tesmi::eUseDone);
        EXPECT_EQ(e->GetStatuesDone(), 1) << "the fruits wait for the bowl";
        EXPECT_EQ(Give(g, *e, 1, "BowlWater"), Tesmi::eUseDone);
        EXPECT_EQ(e->GetStatuesDone(), 2);
        EXPECT_EQ(e->GetPedestal()->GetHint(), SceneValue(*e, 3, "PedestalHint2"));
        g.Seconds(2);
        EXPECT_TRUE(figure->mActive) << "the figure rises with the centre";
        EXPECT_FALSE(figure->GetButton()->mDisabled);
        EXPECT_FALSE(figure->mPickable) << "not before the centre has risen";
        EXPECT_FALSE(e->PickItem(figure.get()));
        g.Seconds(2.5f);
        EXPECT_NEAR(At(*e, 3, "_root.TableCenter").y, centre.y - 52, 0.5f);
        EXPECT_NEAR(At(*e, 3, "_root.S1").y, s1.y + 32, 0.5f);
        EXPECT_TRUE(figure->mPickable);
        EXPECT_FALSE(e->GetFigure());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The smoke a gift raises at its statue is a puff drawn over the screen: it
// dies away, and does not float on into the sub-scenes walked to after E3.
TEST(TLocationE, AGiftsSmokeDiesAwayAndDoesNotFollowIntoOtherSubScenes) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        Goto(g, *e, 3);
        const Tesmi::TesmiVector2 hat = e->GetSub(3).mScene->FindClip("_root.S2.StatueHat")->GetTranslationAbsolute();
        const auto smokes = [&] {
            int count = 0;
            const auto& manager = e->GetParticleManager();
            for (int i = 0; manager && i < manager->GetCount(); ++i) {
                float x = 0, y = 0;
                manager->GetEntry(i).mSystem->GetPosition(x, y);
                if (std::abs(x - hat.x) < 1 && std::abs(y - hat.y) < 1) ++count;
            }
            return count;
        };
        EXPECT_EQ(smokes(), 0);
        EXPECT_EQ(Give(g, *e, 2, "Hat"), Tesmi::eUseDone);
        g.Seconds(0.5f);
        EXPECT_EQ(smokes(), 1) << "the gift's smoke rises";
        Goto(g, *e, 4);
        g.Seconds(5);
        EXPECT_EQ(smokes(), 0) << "the smoke floats on in E4";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Statue 1's hint: the hand first leaves "StatuteHint2" and the bowl clears
// it; the bowl first leaves it as it was and the hand clears it. Statue 2's
// alike with the hat and the fruits.
TEST(TLocationE, AStatuesHintIsClearedByItsSecondGiftInEitherOrder) {
    for (const bool handFirst : {true, false}) {
        SCOPED_TRACE(handFirst ? "hand first" : "bowl first");
        GameHarness game;
        game.Run([handFirst](GameHarness& g) {
            TLocationE* e = Open(g);
            ASSERT_NE(e, nullptr);
            Goto(g, *e, 3);
            const auto statue1 = Object(e->GetSub(3), "E3Statute1");
            const auto statue2 = Object(e->GetSub(3), "E3Statute2");
            const std::string before1 = statue1->GetHint(), before2 = statue2->GetHint();
            EXPECT_EQ(Give(g, *e, 1, handFirst ? "Statute" : "BowlWater"), Tesmi::eUseDone);
            EXPECT_EQ(statue1->GetHint(), handFirst ? SceneValue(*e, 3, "StatuteHint2") : before1);
            EXPECT_EQ(Give(g, *e, 1, handFirst ? "BowlWater" : "Statute"), Tesmi::eUseDone);
            EXPECT_EQ(statue1->GetHint(), "");
            EXPECT_EQ(Give(g, *e, 2, handFirst ? "Hat" : "Fruits"), Tesmi::eUseDone);
            EXPECT_EQ(statue2->GetHint(), handFirst ? SceneValue(*e, 3, "StatuteHint2") : before2);
            EXPECT_EQ(Give(g, *e, 2, handFirst ? "Fruits" : "Hat"), Tesmi::eUseDone);
            EXPECT_EQ(statue2->GetHint(), "");
            EXPECT_EQ(e->GetStatuesDone(), 2) << "each pair once";
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// The cabinet is an observation once; a later click does nothing.
TEST(TLocationE, TheCabinetIsExaminedOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        Goto(g, *e, 3);
        const auto cabinet = Object(e->GetSub(3), "E3Cabinet");
        ASSERT_TRUE(cabinet && cabinet->mClickHandler);
        cabinet->mClickHandler(*cabinet);
        EXPECT_EQ(Shown(*e), SceneValue(*e, 3, "CabinetObservation"));
        EXPECT_FALSE(cabinet->mClickHandler) << "a second click finds nothing to call";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Shelf 2 answers the machete with 0. The figure on either shelf starts the
// list: the animals pickable, the held item back in the bar, the bar hidden,
// HUD mode 1; leaving and coming back keeps it so. The list done, the
// postument opens, HUD mode 0, and 1 s later the axe lies in E4 with the
// hammer's animation, while the player stands in E1; E4 entered again keeps
// the bar and the list done.
TEST(TLocationE, TheFigureOnAShelfStartsTheListWhoseEndLaysTheAxeInE4) {
    for (const int shelf : {1, 2}) {
        SCOPED_TRACE(shelf);
        GameHarness game;
        game.Run([shelf](GameHarness& g) {
            TLocationE* e = Open(g);
            ASSERT_NE(e, nullptr);
            Goto(g, *e, 4);
            const auto target = e->GetShelf(shelf);
            ASSERT_TRUE(target);
            ItemPtr machete = MakeItem(g, *e, "Machete", 4);
            if (shelf == 2) {
                EXPECT_EQ(e->mE4Shelf2Use(*target, machete), Tesmi::eUseNone);
            }
            ItemPtr figure = MakeItem(g, *e, "Figure", 4);
            ASSERT_TRUE(figure);
            const Tesmi::eUseResult placed =
                shelf == 1 ? e->mE4Shelf1Use(*target, figure) : e->mE4Shelf2Use(*target, figure);
            EXPECT_EQ(placed, Tesmi::eUseDone);
            EXPECT_FALSE(figure);
            EXPECT_EQ(e->GetShelf(1)->GetHint(), "") << "the first shelf's hint, whichever shelf";
            EXPECT_TRUE(e->IsE4ListActive());
            EXPECT_TRUE(e->GetE4Items().empty());
            const auto bat = LyingItem(e->GetSub(4), "Bat1");
            ASSERT_TRUE(bat);
            EXPECT_TRUE(bat->mPickable);
            g.Seconds(2.5f);
            EXPECT_EQ(HudMode(g), 1);
            EXPECT_FALSE(e->GetInventory()->mActive);

            // Away to E1 with the machete in hand, and back: the hand is emptied into the bar.
            Goto(g, *e, 1);
            EXPECT_EQ(HudMode(g), 0);
            ASSERT_TRUE(e->PickItem(e->GetInventory()->GetGroup(0).mItems.at(0).get()));
            EXPECT_TRUE(e->GetHeldItem());
            Goto(g, *e, 4);
            EXPECT_FALSE(e->GetHeldItem());
            EXPECT_EQ(HudMode(g), 1);
            EXPECT_FALSE(e->GetInventory()->mActive);

            // The list done: the postument opens; the player walks to E1 before the axe comes.
            for (const char* key : {"Bat", "Bird", "Spider", "Snake"})
                for (int n = 0; n < 3; ++n) e->GetE4List()->MarkFound(key);
            EXPECT_FALSE(e->IsE4ListActive());
            e->GotoSubScene(&e->GetSub(1));
            g.Seconds(2.5f);
            EXPECT_EQ(e->CurrentSubNumber(), 1) << "the axe is laid without moving the player";
            EXPECT_EQ(HudMode(g), 0);
            EXPECT_TRUE(e->GetInventory()->mActive);
            const ItemPtr axe = LyingItem(e->GetSub(4), "Axe");
            ASSERT_TRUE(axe) << "the axe lies in E4";
            EXPECT_FALSE(LyingItem(e->GetSub(1), "Axe"));
            const auto* animation = nsFunctionInfo::FindFunctionInfo(axe->mUseAnimation);
            ASSERT_NE(animation, nullptr);
            EXPECT_EQ(animation->GetName(), "ItemsUseAnimations::mHammerAnim");
            EXPECT_EQ(e->GetShelf(2)->GetHint(), "");

            // E4 again after its list: the bar stays, the list does not start again, the axe waits.
            Goto(g, *e, 4);
            EXPECT_EQ(HudMode(g), 0);
            EXPECT_TRUE(e->GetInventory()->mActive);
            EXPECT_FALSE(e->IsE4ListActive());
            EXPECT_TRUE(e->GetE4Items().empty());
            EXPECT_TRUE(LyingItem(e->GetSub(4), "Axe"));
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// E5's list done: the fruits come into the bar and the HUD goes back to mode 0.
TEST(TLocationE, E5sWinGivesTheFruitsAndTheBar) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        Goto(g, *e, 5);
        CloseMessages(g, *e);
        ASSERT_TRUE(e->GetE5List()->IsRunning());
        EXPECT_EQ(HudMode(g), 1);
        for (const char* key : {"R", "RR", "G", "Y"})
            for (int n = 0; n < 4; ++n) e->GetE5List()->MarkFound(key);
        EXPECT_TRUE(e->IsE5Finished());
        g.Seconds(3);
        EXPECT_EQ(HudMode(g), 0);
        EXPECT_TRUE(e->GetInventory()->mActive);
        const auto bar = Bar(*e);
        EXPECT_NE(std::find(bar.begin(), bar.end(), "Fruits"), bar.end()) << "the fruits are in the bar";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The lists of E4 and E5 read on the HUD's bar: their lines' ink reaches a
// contrast of 4.5 to 1 on the bar under them.
TEST(TLocationE, TheAnimalAndColourListsReadOnTheBar) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        Goto(g, *e, 4);
        ItemPtr figure = MakeItem(g, *e, "Figure", 4);
        ASSERT_TRUE(figure);
        ASSERT_EQ(e->mE4Shelf1Use(*e->GetShelf(1), figure), Tesmi::eUseDone);
        g.Seconds(3);
        ASSERT_TRUE(e->GetE4List()->IsActive());
        const TestSupport::ListReading animals = TestSupport::ReadListLines(g, *e->GetE4List());
        EXPECT_GE(animals.contrast, 4.5) << "E4, " << animals.where;
        EXPECT_GT(animals.inkPixels, 100) << "E4, " << animals.where;

        Goto(g, *e, 5);
        CloseMessages(g, *e);
        g.Seconds(1);
        ASSERT_TRUE(e->GetE5List()->IsActive());
        const TestSupport::ListReading colours = TestSupport::ReadListLines(g, *e->GetE5List());
        EXPECT_GE(colours.contrast, 4.5) << "E5, " << colours.where;
        EXPECT_GT(colours.inkPixels, 100) << "E5, " << colours.where;
        g.CloseWindow();
    });
}
