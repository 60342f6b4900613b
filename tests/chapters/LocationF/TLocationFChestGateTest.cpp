// Chapter F's second half in the real program: the chest opened with the
// silver key, the bowl and the gold search in either order, the golds
// gathered into the list, and the gate: reached from stairs 2, the golden
// key in it, the key's turn, the gate lifting and the one hand-over to the
// labyrinth that leads to chapter G.
#include "HallFixture.h"

#include "chapters/LocationG/TLocationG.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/MinigamePointer.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/TMenuWidget.h"

using namespace HallTest;

namespace {

// No text bubble: the one showing fades out.
void Quiet(GameHarness& g, TLocationF& f) {
    f.HideDescription();
    g.Seconds(1);
}

long Pushes(GameHarness& g, const std::string& screen) {
    long pushes = 0;
    for (const std::string& line : g.ScreenLog()) pushes += line == "push " + screen;
    return pushes;
}

}  // namespace

// Either order of bowl and chest: the chest's text, the search 2.1 s after
// the second, once however often the bowl is picked; the bowl cursor during
// the search; afterwards the first key and the bowl gone and the gate's key
// in the bar.
TEST(TLocationF, TheChestAndTheBowlStartTheGoldSearchOnceInEitherOrder) {
    struct Case {
        const char* name;
        bool bowlFirst;
        const char* chestText;
    };
    for (const Case& c : {Case{"chest first, the bowl picked twice", false, "GoldKeyFoundB"},
                          Case{"bowl first", true, "GoldKeyFoundA"}}) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationF* f = OpenHall(g);
            ASSERT_NE(f, nullptr);
            ClickOn(*f, "F1Chest");
            EXPECT_EQ(Description(*f), SceneText(*f, "ChestCloseHint"));
            EXPECT_EQ(Sounds(g, "SND_COMMON_CHEST_TRY"), 0) << "a hidden chest makes no sound";
            EXPECT_EQ(Use(*f, "F1Chest", TLocationF::kMachete), Tesmi::eUseRefused);
            EXPECT_EQ(Description(*f), SceneText(*f, "MacheteChestWarning"));
            if (c.bowlFirst) {
                PickBowl(g);
                EXPECT_TRUE(f->IsBowlTaken());
                PutBack(g);
                g.Seconds(3);
                EXPECT_FALSE(f->IsGoldSearch()) << "the bowl alone starts nothing";
            }
            EXPECT_EQ(Use(*f, "F1Chest", TLocationF::kSilverKey), Tesmi::eUseDone);
            EXPECT_EQ(Description(*f), SceneText(*f, c.chestText));
            EXPECT_EQ(Sounds(g, "SND_COMMON_CHEST_OPEN_01"), 1);
            ASSERT_TRUE(f->GetGold(0));
            EXPECT_EQ(f->GetGold(0)->GetHint(), SceneText(*f, "GoldHint2"));
            ASSERT_TRUE(f->GetGoldKeyA());
            ClickOn(*f, "F1Chest");
            EXPECT_EQ(Description(*f), SceneText(*f, "ChestOpenHint"));
            EXPECT_EQ(Use(*f, "F1Chest", TLocationF::kMachete), Tesmi::eUseNone) << "open, it refuses nothing";
            if (!c.bowlFirst) {
                g.Seconds(3);
                EXPECT_FALSE(f->IsGoldSearch()) << "the chest alone starts nothing";
                PickBowl(g);
                EXPECT_EQ(Description(*f), SceneText(*f, "BowlHint1"));
                // Picked again from the bar while the search is pending.
                g.Seconds(0.6f);
                PickBowl(g);
                PutBack(g);
                g.Seconds(0.3f);
            } else {
                g.Seconds(2.0f);
            }
            EXPECT_FALSE(f->IsGoldSearch()) << "not yet 2.1 s after the second";
            if (c.bowlFirst)
                g.Seconds(0.3f);
            else
                for (int i = 0; i < 20 && !f->IsGoldSearch(); ++i) g.Seconds(0.1f);
            ASSERT_TRUE(f->IsGoldSearch()) << "2.1 s after the second";
            EXPECT_EQ(g.App().GetCursorType(), TLocationF::kBowlCursor);
            EXPECT_FALSE(f->GetGold(0)) << "the golds belong to the list now";
            EXPECT_FALSE(f->GetInventory()->mActive);
            g.Seconds(2);
            EXPECT_EQ(g.Hud()->GetMode(), 1);
            EXPECT_TRUE(f->GetGoldList()->IsActive());

            ASSERT_TRUE(GatherGolds(g, *f));
            EXPECT_EQ(static_cast<int>(g.App().GetCursorType()), 0);
            g.Seconds(3);
            EXPECT_FALSE(f->IsGoldSearch()) << "no second start";
            EXPECT_EQ(g.Hud()->GetMode(), 0);
            EXPECT_TRUE(f->GetInventory()->mActive);
            EXPECT_EQ(WhereIs(*f, "GoldKeyA"), "");
            EXPECT_EQ(WhereIs(*f, "Bowl"), "");
            EXPECT_EQ(WhereIs(*f, "GoldKeyB"), "bar");
            EXPECT_FALSE(f->GetGoldKeyA() || f->GetBowl());
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
        if (HasFatalFailure()) return;
    }
}

// The silver key, once picked, no longer follows stairs 1; a gold picked
// before the search is answered by its text.
TEST(TLocationF, ThePickedSilverKeyStopsFollowingStairsOne) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(Use(*f, "F1MaskHook3", TLocationF::kOil), Tesmi::eUseDone);
        ClickOn(*f, "F1MaskHook3");  // pattern 1: stairs 1 out
        g.Seconds(2.2f);
        f->mF1MatchingWin(0);
        g.Seconds(0.5f);
        const boost::shared_ptr<Tesmi::Item> key = f->GetSilverKey();
        ASSERT_TRUE(key && key->mPickable);
        g.ClickObject("SilverKey");
        g.Seconds(1);
        EXPECT_EQ(WhereIs(*f, "SilverKey"), "bar");
        EXPECT_FALSE(f->GetSilverKey());
        ClickOn(*f, "F1MaskHook3");  // back to 0: stairs 1 back
        g.Seconds(2.2f);
        EXPECT_FALSE(f->IsStairsOut(0));
        EXPECT_TRUE(key->mPickable) << "the key in the bar stays pickable";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The gate: every item and click with stairs 2 back gets "TooHighHint";
// deaf during the search; the first key refused; the key's turn, the lift,
// and one labyrinth however often it is clicked, leading to chapter G.
TEST(TLocationF, TheGateTakesTheGoldenKeyTurnsItAndHandsOverOnce) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        const Tesmi::sItemDef* items[] = {&TLocationF::kGoldKeyB, &TLocationF::kGoldKeyA, &TLocationF::kSilverKey,
                                          &TLocationF::kMachete,  &TLocationF::kOil,      &TLocationF::kBowlTable[0]};
        for (const Tesmi::sItemDef* item : items) {
            SCOPED_TRACE(item->name);
            Quiet(g, *f);
            EXPECT_EQ(Use(*f, "F1Gate", *item), Tesmi::eUseRefused);
            EXPECT_EQ(Description(*f), SceneText(*f, "TooHighHint"));
        }
        Quiet(g, *f);
        ClickOn(*f, "F1Gate");
        EXPECT_EQ(Description(*f), SceneText(*f, "TooHighHint"));

        ClickOn(*f, "F1MaskHook1");  // pattern 4: stairs 2 out
        g.Seconds(2.2f);
        ASSERT_TRUE(f->IsStairsOut(1));
        Quiet(g, *f);
        ClickOn(*f, "F1Gate");
        EXPECT_EQ(Description(*f), SceneText(*f, "GateHint1"));
        struct Refusal {
            const Tesmi::sItemDef* item;
            Tesmi::eUseResult result;
            const char* text;
        };
        const Refusal refusals[] = {{&TLocationF::kGoldKeyA, Tesmi::eUseRefused, "GateGoldKeyAWarning"},
                                    {&TLocationF::kSilverKey, Tesmi::eUseRefused, "GateSilverKeyWarning"},
                                    {&TLocationF::kBowlTable[0], Tesmi::eUseRefused, "BowlGateWarning"},
                                    {&TLocationF::kMachete, Tesmi::eUseRefused, "MacheteGateWarning"},
                                    {&TLocationF::kOil, Tesmi::eUseNone, ""}};
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.item->name);
            Quiet(g, *f);
            EXPECT_EQ(Use(*f, "F1Gate", *r.item), r.result);
            EXPECT_EQ(Description(*f), *r.text ? SceneText(*f, r.text) : std::string());
        }
        EXPECT_FALSE(f->IsKeyInGate());
        const auto keyImage =
            Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(f->GetF1().mScene, "_root.Gate.KeyScaler.Key");
        ASSERT_TRUE(keyImage);
        EXPECT_FALSE(keyImage->IsVisible());
        EXPECT_EQ(Use(*f, "F1Gate", TLocationF::kGoldKeyB), Tesmi::eUseDone);
        EXPECT_TRUE(f->IsKeyInGate());
        EXPECT_TRUE(keyImage->IsVisible());
        EXPECT_EQ(Object(*f, "F1Gate")->GetHint(), "");

        // During the search the gate takes no click.
        f->SetGoldSearch(true);
        Quiet(g, *f);
        ClickOn(*f, "F1Gate");
        EXPECT_FALSE(f->IsKeyTurned());
        EXPECT_EQ(Description(*f), "");
        f->SetGoldSearch(false);

        const Tesmi::TesmiVector2 gateAt = ClipAt(*f, "_root.Gate");
        ClickOn(*f, "F1Gate");
        EXPECT_TRUE(f->IsKeyTurned());
        EXPECT_EQ(Sounds(g, "SND_MF_KEY_ROTATE"), 1);
        g.Seconds(1.9f);
        EXPECT_FALSE(f->GetGatePointer());
        g.Seconds(0.2f);
        ASSERT_TRUE(f->GetGatePointer()) << "the gate leads on";
        EXPECT_TRUE(f->GetGatePointer()->IsActive());
        g.Seconds(3.1f);
        EXPECT_NEAR(ClipAt(*f, "_root.Gate").y, gateAt.y - 105, 1.5f);
        EXPECT_EQ(f->GetFlags()[13], true);

        // The leaving click and a second one: one labyrinth, chapter G after it.
        ClickOn(*f, "F1Gate");
        ClickOn(*f, "F1Gate");
        EXPECT_TRUE(f->IsHandOverStarted());
        for (int i = 0; i < 600 && !dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen()); ++i) g.Frames(1);
        auto* labyrinth = dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen());
        ASSERT_NE(labyrinth, nullptr);
        EXPECT_TRUE(std::dynamic_pointer_cast<Tesmi::TLocationG>(labyrinth->GetNextScreen()));
        EXPECT_EQ(labyrinth->GetLevelFile(), Tesmi::TLabirynth::kDefaultLevelFile);
        g.Seconds(2);
        EXPECT_EQ(Pushes(g, "TLabirynth"), 1);
        EXPECT_EQ(TestSupport::ChapterF(g), nullptr) << "chapter F is gone";
        EXPECT_EQ(g.Profile()->msCurLocation, TLocationF::kClassName) << "until chapter G is set up";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A click during the key's turn already leaves.
TEST(TLocationF, AClickDuringTheKeysTurnLeaves) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        ClickOn(*f, "F1MaskHook1");
        g.Seconds(2.2f);
        ASSERT_EQ(Use(*f, "F1Gate", TLocationF::kGoldKeyB), Tesmi::eUseDone);
        ClickOn(*f, "F1Gate");
        g.Seconds(0.5f);
        ClickOn(*f, "F1Gate");
        EXPECT_TRUE(f->IsHandOverStarted());
        for (int i = 0; i < 600 && !dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen()); ++i) g.Frames(1);
        EXPECT_TRUE(dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen()));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The gold search shows its list in the HUD's list bar: the words of the
// list are drawn there (the frame with the list's clip against the frame
// without it), and the six golds bring the bar back.
TEST(TLocationF, TheGoldListIsDrawnThroughTheSearch) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        OpenChestWithBowl(g, *f);
        for (int i = 0; i < 40 && !f->IsGoldSearch(); ++i) g.Seconds(0.1f);
        ASSERT_TRUE(f->IsGoldSearch());
        g.Seconds(2.5f);
        ASSERT_EQ(g.Hud()->GetMode(), 1);
        const boost::shared_ptr<Tesmi::Clip> list = f->GetF1().mScene->FindClip("_root.List");
        ASSERT_TRUE(list) << "the hall has no place for its list";
        int width = 0, height = 0;
        const std::vector<std::uint32_t> with = g.ReadFrame(width, height);
        list->SetVisible(false);
        const std::vector<std::uint32_t> without = g.ReadFrame(width, height);
        list->SetVisible(true);
        int drawn = 0;
        for (std::size_t i = static_cast<std::size_t>(640) * static_cast<std::size_t>(width); i < with.size(); ++i)
            drawn += (with[i] & 0xFFFFFFu) != (without[i] & 0xFFFFFFu);
        EXPECT_GT(drawn, 300) << "the list bar shows no list";
        ASSERT_TRUE(GatherGolds(g, *f));
        g.Seconds(3);
        EXPECT_EQ(g.Hud()->GetMode(), 0);
        EXPECT_TRUE(f->GetInventory()->mActive);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
