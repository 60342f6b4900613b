// Chapter E's puzzles of E1 and E2 through their handlers: the refusal
// table, the stone button and its signs, the gates with their minigames, the
// root, the branch and the way out, and the balance, stream and root of E2.
#include "ChapterEFixture.h"

#include "animation/TFaderInf.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "graphics/widgets/Hint.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/Clip.h"

#include <algorithm>
#include <map>

using namespace LocationETest;
using Tesmi::eUseResult;
using ItemPtr = boost::shared_ptr<Tesmi::Item>;
using UseMember = eUseResult (TLocationE::*)(Tesmi::ActiveObject&, ItemPtr&);

namespace {

// The text the description bubble shows; empty when it is hidden.
std::string Shown(TLocationE& e) {
    // A missing bubble and a hidden one both read as the empty string. A scene key that does not
    // exist reads the same way, so comparing the two would pass without proving anything.
    const std::shared_ptr<Tesmi::Hint> hint = e.GetDescriptionHint();
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// The scene value `key` of sub-scene n, as the chapter shows it.
std::string SceneValue(TLocationE& e, int n, const char* key) { return e.GetSub(n).mScene->GetVarString(key, ""); }

// An item of that name, made in the first sub-scene that describes it; the
// chapter is back in sub-scene `back` after it.
ItemPtr MakeItem(GameHarness& g, TLocationE& e, const std::string& name, int back) {
    // BetterRock is the one name whose type differs: it is asked for as {"BetterRock", "Rock",
    // "BetterRockDef"}, while Hammer gives {"Hammer", "Hammer", "HammerDef"}.
    const std::string type = name == "BetterRock" ? "Rock" : name;
    ItemPtr item;
    // Each try has to enter the sub-scene first, and the loop stops at the first one that yields
    // an item, so sub-scenes 1 to 5 may all be visited.
    for (int n = 1; n <= 5 && !item; ++n) {
        e.GotoSubScene(&e.GetSub(n));
        item = e.CreateItemByName({name, type, name + "Def"});
    }
    // The return happens even when no item was found, so a caller can count on standing in `back`
    // with one frame run.
    e.GotoSubScene(&e.GetSub(back));
    g.Frames(1);
    // This expectation does not stop the test; on failure a null pointer goes back to the caller.
    EXPECT_TRUE(item) << "no scene describes " << name;
    return item;
}

// The button comes from the chapter's own slot accessor, all other targets from a lookup by name
// in their sub-scene.
boost::shared_ptr<Tesmi::ActiveObject> Target(TLocationE& e, int sub, const std::string& name) {
    if (name == "E1Button") return e.GetButtonSlot();
    return Object(e.GetSub(sub), name);
}

// A clip that is not found reads as -1000. Two missing clips therefore differ by 0, which still
// fails a check for a shift of 10.5 or 21 px.
float ClipY(TLocationE& e, const char* path) {
    const auto clip = e.GetSub(1).mScene->FindClip(path);
    return clip ? clip->GetTranslation().y : -1000.0f;
}

// The index n counts from 0. An exit that is null, has no indicator or has one that is not a Clip
// counts as not shown.
bool ExitShown(TLocationE& e, std::size_t n) {
    const auto exit = e.GetExits()[n];
    const auto indicator = exit ? boost::dynamic_pointer_cast<Tesmi::Clip>(exit->mIndicator) : nullptr;
    return indicator && indicator->IsVisible();
}

// When the clip holds an image, the image's own visibility decides and the clip's flag is not
// consulted; the flag counts only for other content.
bool Visible(TLocationE& e, int sub, const char* path) {
    const auto clip = e.GetSub(sub).mScene->FindClip(path);
    if (!clip) return false;
    if (const auto image = boost::dynamic_pointer_cast<Tesmi::TImageExRenderable>(clip->GetContent()))
        return image->IsVisible();
    return clip->IsVisible();
}

// The description hidden and its fade over.
void HideText(GameHarness& g, TLocationE& e) {
    // The second of running time lets the fade finish, so whatever Shown reads afterwards was put
    // there by the step that follows.
    e.HideDescription();
    g.Seconds(1);
}

// One use of an item on an object. `text` is a key into the scene's values, not the wording
// itself, so the test follows the scene data when a text is changed.
struct Row {
    int sub;
    const char* object;
    UseMember handler;
    const char* item;
    const char* text;  // nullptr: answered 0 with no text
};

// Returns null if the chapter did not open, so each test asserts on the pointer before using it.
// The messages are closed here so that they do not mix with the texts under test.
TLocationE* Open(GameHarness& g) {
    TLocationE* e = OpenChapter(g);
    if (e) CloseMessages(g, *e);
    return e;
}

}  // namespace

// Walks the table twice: first each row with its own item, then nearly all rows with an item that
// none of them names. The handlers are called directly, without the slot or the mouse in between.
TEST(TLocationE, EveryRefusalRowAnswersTwoWithItsTextAndOtherItemsNothing) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        // Two items may share a text: Hat on E1Button answers with StatuteButtonWarning, and Bowl
        // on E3Statute2 with the same key as BowlWater.
        const Row rows[] = {
            {1, "E1Gate1", &TLocationE::mE1GatesTest, "Machete", "MacheteGatesWarning"},
            {1, "E1Gate3", &TLocationE::mE1GatesTest, "Hammer", "HammerGatesWarning"},
            {1, "E1Lianas", &TLocationE::mE1LianasUse, "Machete", "MacheteLianasWarning"},
            {1, "E1Tree1", &TLocationE::mE1TreeUse, "Hammer", "HammerTreeWarning"},
            {1, "E1Tree2", &TLocationE::mE1TreeUse, "Axe", "AxeTreeWarning"},
            {1, "E1Tree3", &TLocationE::mE1TreeUse, "Machete", "MacheteTreeWarning"},
            {1, "E1Stones", &TLocationE::mE1StonesUse, "Hammer", "HammerStonesWarning"},
            {1, "E1Root", &TLocationE::mE1RootUse, "Machete", "MacheteBigRootWarning"},
            {1, "E1Root", &TLocationE::mE1RootUse, "Hammer", "HammerBigRootWarning"},
            {1, "E1Branch", &TLocationE::mE1BranchUse, "Hammer", "HammerBranchWarning"},
            {1, "E1Branch", &TLocationE::mE1BranchUse, "Bowl", "BowlBranchWarning"},
            {1, "E1Branch", &TLocationE::mE1BranchUse, "Machete", "MacheteBranchWarning"},
            {1, "E1Branch", &TLocationE::mE1BranchUse, "Statute", "StatuteBranchWarning"},
            {1, "E1Button", &TLocationE::mE1ButtonUse, "Statute", "StatuteButtonWarning"},
            {1, "E1Button", &TLocationE::mE1ButtonUse, "Hat", "StatuteButtonWarning"},
            {1, "E1Button", &TLocationE::mE1ButtonUse, "Scale", "ScaleButtonWarning"},
            {1, "E1Button", &TLocationE::mE1ButtonUse, "Fruits", "FruitsButtonWarning"},
            // Under the lianas the hammer row does not answer.
            {1, "E1Button", &TLocationE::mE1ButtonUse, "Hammer", nullptr},
            {2, "E2Tree", &TLocationE::mE2TreeUse, "Machete", "MacheteTreeWarning"},
            {2, "E2Root", &TLocationE::mE2RootUse, "Hammer", "HammerRootWarning"},
            {2, "E2Stream", &TLocationE::mE2StreamUse, "Scale", "ScaleStreamWarning"},
            {2, "E2Stream", &TLocationE::mE2StreamUse, "Statute", "StatuteStreamWarning"},
            {2, "E2Balance", &TLocationE::mE2Balance1Use, "Machete", "MacheteBalanceWarning"},
            {2, "E2Balance", &TLocationE::mE2Balance1Use, "Statute", "StatuteBalanceWarning"},
            {3, "E3Pedestal", &TLocationE::mE3PedestalUse, "Machete", "MachetePedestalWarning"},
            {3, "E3Pedestal", &TLocationE::mE3PedestalUse, "Statute", "StatutePedestalWarning"},
            {3, "E3Cabinet", &TLocationE::mE3CabinetUse, "Hammer", "HammerCabinetWarning"},
            {3, "E3Cabinet", &TLocationE::mE3CabinetUse, "Machete", "MacheteCabinetWarning"},
            {3, "E3Cabinet", &TLocationE::mE3CabinetUse, "Axe", "AxeCabinetWarning"},
            {3, "E3Statute1", &TLocationE::mE3Statute1Use, "Bowl", "EmptyBowlWarning"},
            {3, "E3Statute1", &TLocationE::mE3Statute1Use, "Hat", "WrongMatchWarning"},
            {3, "E3Statute1", &TLocationE::mE3Statute1Use, "Hammer", "HammerStatuteWarning"},
            {3, "E3Statute1", &TLocationE::mE3Statute1Use, "Machete", "MacheteStatuteWarning"},
            {3, "E3Statute1", &TLocationE::mE3Statute1Use, "Fruits", "FruitsStatuteWarning"},
            {3, "E3Statute2", &TLocationE::mE3Statute2Use, "Statute", "WrongMatchWarning"},
            {3, "E3Statute2", &TLocationE::mE3Statute2Use, "BowlWater", "WaterStatuteBWarning"},
            {3, "E3Statute2", &TLocationE::mE3Statute2Use, "Bowl", "WaterStatuteBWarning"},
            {3, "E3Statute2", &TLocationE::mE3Statute2Use, "Machete", "MacheteStatuteWarning"},
            {4, "E4StoneShelf1", &TLocationE::mE4Shelf1Use, "Machete", "MacheteShelf1Warning"},
        };
        // Items are made once per name and shared by the rows, so the Machete of the first row
        // serves every later Machete row in other sub-scenes.
        std::map<std::string, ItemPtr> items;
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.object) + " with " + row.item);
            // A reference into the map: the first use of a name inserts a null pointer, and the
            // assignment below fills that same entry for later rows.
            ItemPtr& item = items[row.item];
            if (!item) item = MakeItem(g, *e, row.item, row.sub);
            // Needed although MakeItem also returns to this sub-scene, because a cached item skips
            // MakeItem and the chapter would still be in the previous row's sub-scene.
            e->GotoSubScene(&e->GetSub(row.sub));
            // Neighbouring rows can expect the same text, as Statute and Hat on the button do, so
            // a bubble left open would let the second pass unanswered.
            HideText(g, *e);
            const auto target = Target(*e, row.sub, row.object);
            ASSERT_TRUE(target && item);
            // Handlers take the pointer by reference and may empty it, as the branch does with the
            // stick. The copy protects the cached item and gives the last check of the row
            // something to compare.
            ItemPtr held = item;
            const eUseResult result = ((*e).*(row.handler))(*target, held);
            if (row.text) {
                EXPECT_EQ(result, Tesmi::eUseRefused);
                const std::string text = SceneValue(*e, row.sub, row.text);
                // Without this check a key absent from the scene would give an empty string and
                // match a bubble that never appeared.
                EXPECT_NE(text, "") << "the scene lacks " << row.text;
                EXPECT_EQ(Shown(*e), text);
            } else {
                EXPECT_EQ(result, Tesmi::eUseNone);
                EXPECT_EQ(Shown(*e), "");
            }
            EXPECT_EQ(held, item) << "a refused item stays with the player";
        }
        // An item no row names: every refusal-only handler answers 0 without a text.
        ItemPtr stick = MakeItem(g, *e, "RootStick", 1);
        // A handler with several rows is asked several times, which is harmless as nothing is
        // accepted here. RootStick is the very item the branch takes, so that handler could not
        // answer 0.
        for (const Row& row : rows) {
            if (row.handler == &TLocationE::mE1BranchUse || row.handler == &TLocationE::mE1ButtonUse) continue;
            e->GotoSubScene(&e->GetSub(row.sub));
            HideText(g, *e);
            ItemPtr held = stick;
            EXPECT_EQ(((*e).*(row.handler))(*Target(*e, row.sub, row.object), held), Tesmi::eUseNone) << row.object;
            EXPECT_EQ(Shown(*e), "");
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The phases build on one another: lianas in the way, lianas cut, a press by hand, the plain rock
// put in and taken out, and last the better rock. That one must come last because it locks the
// slot for the rest of the run.
TEST(TLocationE, TheButtonSinksUnderAHandOrARockAndTheBetterRockHoldsItForGood) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        const auto slot = e->GetButtonSlot();
        ASSERT_TRUE(slot);
        // All four are made up front, since making one moves the chapter through the sub-scenes;
        // each call ends back in sub-scene 1, where the button is.
        ItemPtr hammer = MakeItem(g, *e, "Hammer", 1);
        ItemPtr rock = MakeItem(g, *e, "Rock", 1);
        ItemPtr better = MakeItem(g, *e, "BetterRock", 1);
        ItemPtr machete = MakeItem(g, *e, "Machete", 1);

        // Under the lianas: a click does nothing, a rock is warned off, the
        // hammer goes to the slot's type test and a machete cuts the lianas.
        e->mE1ButtonClick(*slot);
        EXPECT_FALSE(e->IsButtonPressed());
        ItemPtr held = rock;
        // OnUseItem takes the whole path, the use handler first and then the slot's own test,
        // while calling mE1ButtonUse directly shows the handler's answer alone.
        EXPECT_EQ(slot->OnUseItem(held), Tesmi::eUseRefused);
        EXPECT_EQ(Shown(*e), SceneValue(*e, 1, "ButtonWarning1"));
        HideText(g, *e);
        held = hammer;
        // The pair of calls tells the two layers apart: the handler answers 0 for the hammer, and
        // the slot then refuses it by type, silently and without keeping it.
        EXPECT_EQ(e->mE1ButtonUse(*slot, held), Tesmi::eUseNone);
        EXPECT_EQ(slot->OnUseItem(held), Tesmi::eUseRefused);
        EXPECT_EQ(held, hammer);
        EXPECT_FALSE(slot->GetItem());
        EXPECT_EQ(Shown(*e), "");
        held = machete;
        // From here on the button is free. The hammer text checked below depends on this step,
        // because under the lianas the hammer gets no text at all.
        EXPECT_EQ(slot->OnUseItem(held), Tesmi::eUseDone);
        EXPECT_FALSE(e->HasLianasOnTable());
        EXPECT_EQ(held, machete) << "the machete stays";
        HideText(g, *e);
        held = hammer;
        EXPECT_EQ(slot->OnUseItem(held), Tesmi::eUseRefused);
        EXPECT_EQ(Shown(*e), SceneValue(*e, 1, "HammerButtonWarning"));
        // The same machete that was just answered with eUseDone now gets 0 from the handler, as
        // there are no lianas left to cut.
        held = machete;
        EXPECT_EQ(e->mE1ButtonUse(*slot, held), Tesmi::eUseNone) << "a machete falls through to the slot";

        // A click: down 10.5 px and up again, the slot locked meanwhile.
        const float top = ClipY(*e, "_root.Button");
        const float pictureTop = ClipY(*e, "_root.E1Button");
        e->mE1ButtonClick(*slot);
        // The pressed state and the signs change within the click itself, before any frame runs;
        // only the movement needs time.
        EXPECT_TRUE(e->IsButtonPressed());
        EXPECT_TRUE(e->AreTableSignsShown());
        held = rock;
        // A refusal alone would not prove the lock, since the plain rock is refused even when the
        // slot keeps it. The pointer checked next shows that the player still has the rock.
        EXPECT_EQ(slot->OnUseItem(held), Tesmi::eUseRefused) << "locked while it moves";
        EXPECT_EQ(held, rock);
        // The moment is chosen so that the button is at the bottom of its press; the clip and the
        // picture must have sunk by the same 10.5 px.
        g.Seconds(1.5f);
        EXPECT_NEAR(ClipY(*e, "_root.Button") - top, 10.5f, 0.6f);
        EXPECT_NEAR(ClipY(*e, "_root.E1Button") - pictureTop, 10.5f, 0.6f);
        // A second click at the bottom must not start a new press. The first one was still down
        // 1.5 s after its click, so a restarted one would hardly be up again 1.6 s later.
        e->mE1ButtonClick(*slot);
        g.Seconds(1.6f);
        EXPECT_FALSE(e->IsButtonPressed());
        EXPECT_FALSE(e->AreTableSignsShown());
        EXPECT_NEAR(ClipY(*e, "_root.Button"), top, 0.6f);

        // The plain rock: in the slot, never a success, down 21 px for good
        // until it is taken out.
        for (int round = 0; round < 2; ++round) {
            // The second round shows that taking the rock out restores the starting state
            // completely, so the same steps give the same results again.
            SCOPED_TRACE(round);
            held = rock;
            // The result is a refusal although the slot does take the rock. Code that needs to
            // know whether it lies there has to ask GetItem and not look at the result.
            EXPECT_EQ(slot->OnUseItem(held), Tesmi::eUseRefused);
            EXPECT_EQ(slot->GetItem(), rock);
            EXPECT_TRUE(e->IsButtonPressed());
            // A click while the rock weighs the button down must neither raise it nor cut the
            // descent short: the full 21 px, twice the depth of a press by hand, is still
            // expected.
            e->mE1ButtonClick(*slot);
            g.Seconds(3.1f);
            EXPECT_NEAR(ClipY(*e, "_root.Button") - top, 21.0f, 0.8f);
            EXPECT_FALSE(e->AreTableSignsShown()) << "the signs fade back";
            EXPECT_TRUE(e->IsButtonPressed());
            // With the plain rock the lock lasts only as long as the movement, in contrast to the
            // better rock below.
            EXPECT_FALSE(slot->mLocked);
            EXPECT_EQ(slot->TakeItem(), rock);
            // One second falls in the middle of the rise, when the button still counts as pressed.
            // The click there is ignored, so after 2.1 s more the button is up and not on its way
            // down again.
            g.Seconds(1);
            e->mE1ButtonClick(*slot);
            EXPECT_TRUE(e->IsButtonPressed()) << "no press during the rise";
            g.Seconds(2.1f);
            EXPECT_FALSE(e->IsButtonPressed());
            EXPECT_NEAR(ClipY(*e, "_root.Button"), top, 0.8f);
        }

        // The better rock: success once, the gates activated, the slot locked for good.
        held = better;
        EXPECT_EQ(slot->OnUseItem(held), Tesmi::eUseDone);
        EXPECT_TRUE(e->IsButtonPressed());
        EXPECT_TRUE(slot->mLocked);
        // Five seconds is well past the 3.1 s within which the plain rock's lock was released, so
        // a lock that is still set here is a lasting one.
        g.Seconds(5);
        EXPECT_TRUE(slot->mLocked);
        EXPECT_EQ(slot->GetItem(), better);
        // Activation leaves the gate with a click handler and no use handler, so items no longer
        // get the gate's refusals.
        EXPECT_TRUE(e->GetGate(0)->mClickHandler);
        EXPECT_FALSE(e->GetGate(0)->mUseHandler);
        EXPECT_TRUE(e->GetGatePointers()[0]->IsActive());
        // Index 1 is gate 2, whose pointer is not switched on by the rock; it becomes active once
        // the root in front is cleared.
        EXPECT_FALSE(e->GetGatePointers()[1]->IsActive());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Sign1's fader serves as the witness. It is stopped by hand between the calls, so if it runs
// afterwards the call itself must have started it.
TEST(TLocationE, TableSignsStartOnlyForANewState) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        const auto fader = Tesmi::FindSceneObject<Tesmi::TFaderInf>(e->GetSub(1).mScene, "_root.Sign1");
        ASSERT_TRUE(fader);
        e->mE1FadeTableSigns(true);
        EXPECT_TRUE(fader->IsRunning());
        // Without this stop the fader would still be running from the first call, and the second
        // call could not be judged.
        fader->SetRunning(false);
        e->mE1FadeTableSigns(true);
        EXPECT_FALSE(fader->IsRunning()) << "asked again for the state it has";
        e->mE1FadeTableSigns(false);
        EXPECT_TRUE(fader->IsRunning());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationE, GatesOpenTheirMinigamesOnceAndRiseOnTheFirstWinOnly) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        // Called directly to skip the lianas and the rock; the five seconds and the closing of
        // messages then let everything it starts come to rest.
        e->ActivateGates();
        g.Seconds(5);
        CloseMessages(g, *e);
        // A win raises its gate 120 px once, however often it comes (shown
        // before a minigame covers the screen, which then stands still).
        const float y = e->GetSub(1).mScene->FindClip("_root.Gate3")->GetTranslation().y;
        // Gate numbers passed to the chapter count from 0, so 2 is the clip Gate3. Both wins
        // arrive in the same frame, before the gate has begun to move.
        e->mE1WinSliders(2);
        e->mE1WinSliders(2);
        EXPECT_TRUE(e->IsGateSolved(2));
        EXPECT_FALSE(e->IsGateSolved(0));
        EXPECT_TRUE(ExitShown(*e, 4));
        EXPECT_FALSE(e->GetGatePointers()[2]->IsActive());
        g.Seconds(3.5f);
        // Y grows downwards, so rising means a smaller value. A second rise would end near y -
        // 240, far outside the tolerance of 1 px.
        EXPECT_NEAR(e->GetSub(1).mScene->FindClip("_root.Gate3")->GetTranslation().y, y - 120, 1.0f)
            << "the second win changes nothing";
        const auto gate1 = e->GetGate(0);
        // Opening the chapter has already written to the log, so only entries after this length
        // count as pushes caused by the clicks.
        const std::size_t before = g.ScreenLog().size();
        gate1->mClickHandler(*gate1);
        const auto game1 = e->GetGateMinigame(0);
        ASSERT_TRUE(game1);
        // No frame runs between the clicks, so the second arrives before the minigame can cover
        // the gate. It must find the one already made and push nothing more.
        gate1->mClickHandler(*gate1);
        EXPECT_EQ(e->GetGateMinigame(0), game1) << "made once";
        g.Seconds(2);
        const std::vector<std::string> pushed(g.ScreenLog().begin() + static_cast<long>(before), g.ScreenLog().end());
        // Counts every entry that starts with "push ", whatever the screen, so an unexpected extra
        // screen would fail the test too.
        EXPECT_EQ(std::count_if(pushed.begin(), pushed.end(),
                                [](const std::string& entry) { return entry.rfind("push ", 0) == 0; }),
                  1)
            << "one push for two clicks";

        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationE, ThreeAxeBlowsClearTheRootAndGateTwoLeavesOncePastTheFootprints) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        const auto root = Object(e->GetSub(1), "E1Root");
        ASSERT_TRUE(root);
        ItemPtr axe = MakeItem(g, *e, "Axe", 1);
        // Each of the first two blows switches the root off for a moment, shorter than 0.6 s, and
        // then on again for the next one.
        for (int blow = 1; blow <= 2; ++blow) {
            ItemPtr held = axe;
            EXPECT_EQ(e->mE1RootUse(*root, held), Tesmi::eUseDone);
            EXPECT_FALSE(root->mActive);
            g.Seconds(0.6f);
            EXPECT_TRUE(root->mActive) << "after blow " << blow;
        }
        ItemPtr held = axe;
        EXPECT_EQ(e->mE1RootUse(*root, held), Tesmi::eUseDone);
        // The third blow blocks item use in the whole chapter, not just on the root. The two waits
        // bracket its end: after 1.0 s the root is still there, after 1.2 s it is gone and item
        // use is back.
        EXPECT_FALSE(e->IsItemUseEnabled());
        g.Seconds(1.0f);
        EXPECT_TRUE(Visible(*e, 1, "_root.Root"));
        EXPECT_FALSE(e->IsItemUseEnabled());
        g.Seconds(0.2f);
        EXPECT_FALSE(Visible(*e, 1, "_root.Root"));
        EXPECT_TRUE(e->IsItemUseEnabled());
        // Unlike after the first two blows, the root stays inactive, so a fourth blow has no
        // target.
        EXPECT_FALSE(root->mActive);
        const auto gate2 = e->GetGate(1);
        ASSERT_TRUE(gate2->mClickHandler);
        EXPECT_TRUE(e->GetGatePointers()[1]->IsActive());

        // Raised without the footprints seen: their text without points, the leave when it closes.
        e->mE1WinSliders(1);
        g.Seconds(3.5f);
        // Read after the gate has risen, so that only points given by the click on the gate could
        // make a difference.
        const int points = g.Profile()->miPoints;
        // The first click on the raised gate shows the footprints text and marks them as seen, but
        // the leave has to wait until the bubble closes.
        gate2->mClickHandler(*gate2);
        EXPECT_EQ(g.Profile()->miPoints, points) << "no points for footprints shown by the gate";
        EXPECT_TRUE(e->IsFootprintsSeen());
        EXPECT_EQ(Shown(*e), SceneValue(*e, 1, "FootprintsHint"));
        EXPECT_FALSE(e->IsHandOverStarted());
        // Further clicks while the text is open must not queue further leaves; the single Cutscene
        // push counted at the end proves it.
        gate2->mClickHandler(*gate2);
        gate2->mClickHandler(*gate2);
        // Closing the text is what starts the hand-over, and it does so at once: the flag is
        // checked without a frame in between.
        e->HideDescription();
        EXPECT_TRUE(e->IsHandOverStarted());
        g.Seconds(3);
        const auto& log = g.ScreenLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "push Cutscene"), 1) << "one hand-over for every click";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Each gate's minigame: two quick clicks push it once; left unwon and
// clicked again on a second visit, the same screen is pushed again.
TEST(TLocationE, EachGateMakesItsMinigameOnceAndReopensItOnASecondVisit) {
    using ClickMember = void (TLocationE::*)(Tesmi::ActiveObject&);
    // The index counts from 0 and is the one GetGate and GetGateMinigame use; `screen` is the name
    // that the log shows after "push ".
    const struct {
        int gate;
        ClickMember click;
        const char* screen;
    } rows[] = {{0, &TLocationE::mE1ClickGate1, "TwoMatchingMinigame"},
                {1, &TLocationE::mE1EndGateClick, "SlidersMinigame"},
                {2, &TLocationE::mE1ClickGate3, "HiddenMatchingElements"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.screen);
        // A new harness for each gate starts with a new chapter and its own log, so the expected
        // counts of 1 and 2 hold for every row.
        GameHarness game;
        game.Run([&row](GameHarness& g) {
            TLocationE* e = Open(g);
            ASSERT_NE(e, nullptr);
            // The click members are called directly on the gate, so neither the button nor the
            // root has to be dealt with first.
            const auto gate = e->GetGate(row.gate);
            ASSERT_TRUE(gate);
            const std::string push = std::string("push ") + row.screen;
            const auto pushes = [&] { return std::count(g.ScreenLog().begin(), g.ScreenLog().end(), push); };
            (e->*row.click)(*gate);
            (e->*row.click)(*gate);
            // The minigame exists as soon as the clicks return, while its screen is pushed only in
            // the frames that follow.
            const std::shared_ptr<Tesmi::Widget> made = e->GetGateMinigame(row.gate);
            ASSERT_TRUE(made);
            g.Seconds(2);
            EXPECT_EQ(pushes(), 1) << "one push for two clicks";
            ASSERT_EQ(g.TopScreen(), made.get());
            // Removes the screen without reporting a win, as when a player leaves early. The
            // removal is deferred, so the chapter is on top again only after some frames.
            g.App().RemoveScreenLater(made);
            g.Seconds(2);
            ASSERT_EQ(g.TopScreen(), e) << "back in the chapter, the minigame unwon";
            EXPECT_FALSE(e->IsGateSolved(row.gate));
            (e->*row.click)(*gate);
            g.Seconds(2);
            EXPECT_EQ(e->GetGateMinigame(row.gate), made) << "made once";
            // One push from the first visit and one from this click; a total of 2 with the same
            // pointer means the screen is reused and not made again.
            EXPECT_EQ(pushes(), 2);
            EXPECT_EQ(g.TopScreen(), made.get()) << "the same screen again";
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// Gate 2 raised after the footprints were clicked: their own click scored
// once and spent their hot spot; the gate leaves at once, with no text.
TEST(TLocationE, GateTwoPastTheFootprintsSeenLeavesAtOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        const auto footprints = Object(e->GetSub(1), "E1Footprints");
        ASSERT_TRUE(footprints && footprints->mClickHandler);
        const int points = g.Profile()->miPoints;
        footprints->mClickHandler(*footprints);
        EXPECT_GT(g.Profile()->miPoints, points) << "their own click scores";
        EXPECT_TRUE(e->IsFootprintsSeen());
        EXPECT_FALSE(footprints->mClickHandler) << "once";
        // The footprints' own text must be gone before the gate is clicked, or the later check for
        // an empty bubble would see it.
        HideText(g, *e);
        e->mE1WinSliders(1);
        g.Seconds(3.5f);
        const auto gate2 = e->GetGate(1);
        e->mE1EndGateClick(*gate2);
        // The hand-over begins within the click, because the footprints are already seen and there
        // is no text to wait for.
        EXPECT_TRUE(e->IsHandOverStarted());
        EXPECT_EQ(Shown(*e), "") << "no footprints text again";
        e->mE1EndGateClick(*gate2);
        g.Seconds(3);
        const auto& log = g.ScreenLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "push Cutscene"), 1);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationE, TheRootedStickOnTheBranchTurnsTheLianasIntoTheWayToE5) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        const auto branch = Object(e->GetSub(1), "E1Branch");
        ItemPtr stick = MakeItem(g, *e, "RootStick", 1);
        ItemPtr held = stick;
        EXPECT_EQ(e->mE1BranchUse(*branch, held), Tesmi::eUseDone);
        // The handler empties the pointer it was given. This is how an item is consumed, whereas
        // the axe, the hammer and the machete can be used again.
        EXPECT_FALSE(held) << "the stick is used up";
        EXPECT_FALSE(branch->mActive);
        EXPECT_TRUE(Visible(*e, 1, "_root.Branch"));
        EXPECT_TRUE(ExitShown(*e, 1));
        // The lianas' click handler is fetched after the stick is in place; clicking it changes
        // the sub-scene to 5 without waiting for a frame.
        const auto lianas = e->GetLianas();
        lianas->mClickHandler(*lianas);
        EXPECT_EQ(e->CurrentSubNumber(), 5);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationE, TheBalanceTakesPanRockAndFiveBlowsAndTheRootKeepsTheMachete) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = Open(g);
        ASSERT_NE(e, nullptr);
        // All five are made with 2 as the place to return to, so the chapter stands in the
        // balance's sub-scene when the handlers are called.
        ItemPtr scale = MakeItem(g, *e, "Scale", 2);
        ItemPtr rock = MakeItem(g, *e, "Rock", 2);
        ItemPtr better = MakeItem(g, *e, "BetterRock", 2);
        ItemPtr hammer = MakeItem(g, *e, "Hammer", 2);
        ItemPtr machete = MakeItem(g, *e, "Machete", 2);
        const auto balance = Object(e->GetSub(2), "E2Balance");
        const auto root = Object(e->GetSub(2), "E2Root");
        ASSERT_TRUE(balance && root);
        // Hides the previous text, so that what is shown next belongs to this use, and hands over
        // a copy. Only the copy can be emptied, which lets the rock and the hammer be passed
        // again.
        const auto use = [&](ItemPtr item) {
            e->HideDescription();
            g.Seconds(0.5f);
            ItemPtr held = item;
            return e->mE2Balance1Use(*balance, held);
        };
        EXPECT_EQ(use(rock), Tesmi::eUseRefused);
        EXPECT_EQ(Shown(*e), SceneValue(*e, 2, "NoScaleHint"));
        // A refused rock must leave no trace, or the hammer could start breaking it before there
        // is a pan.
        EXPECT_FALSE(e->IsRockPlaced());
        EXPECT_EQ(use(hammer), Tesmi::eUseRefused);
        EXPECT_EQ(Shown(*e), SceneValue(*e, 2, "BalanceHammerWarning1"));
        EXPECT_EQ(use(scale), Tesmi::eUseDone);
        // This is the balance's own hint, which follows its state, and not the text in the bubble;
        // it is BalanceHint2 with the empty pan and TooHeavyHint with the rock.
        EXPECT_EQ(balance->GetHint(), SceneValue(*e, 2, "BalanceHint2")) << "the pan waits for something heavy";
        EXPECT_EQ(use(hammer), Tesmi::eUseRefused) << "no rock yet";
        EXPECT_EQ(use(rock), Tesmi::eUseDone);
        EXPECT_TRUE(Visible(*e, 2, "_root.Rock1"));
        // With the rock on the pan the balance no longer asks for something heavy.
        EXPECT_EQ(balance->GetHint(), SceneValue(*e, 2, "TooHeavyHint"));
        EXPECT_EQ(use(better), Tesmi::eUseNone);
        // Each blow swaps one picture for the next: blow 1 hides Rock1 and shows Rock2, blow 4
        // hides Rock4 and shows Rock5. The text keeps saying that the rock is too heavy.
        for (int blow = 1; blow <= 4; ++blow) {
            EXPECT_EQ(use(hammer), Tesmi::eUseDone);
            g.Seconds(0.6f);
            EXPECT_EQ(Shown(*e), SceneValue(*e, 2, "TooHeavyHint")) << "blow " << blow;
            EXPECT_TRUE(Visible(*e, 2, ("_root.Rock" + std::to_string(blow + 1)).c_str()));
            EXPECT_FALSE(Visible(*e, 2, ("_root.Rock" + std::to_string(blow)).c_str()));
        }
        // Checked just before the last blow, to show that the better rock appears through the
        // fifth blow and no sooner.
        EXPECT_FALSE(LyingItem(e->GetSub(2), "BetterRock"));
        EXPECT_EQ(use(hammer), Tesmi::eUseDone);
        // The last blow takes effect in two steps: the count reaches 0 and item use is blocked at
        // once, while the text, the lying rock and Balance4 come within 0.6 s.
        EXPECT_FALSE(e->IsItemUseEnabled());
        EXPECT_EQ(e->GetHammerHitsLeft(), 0);
        g.Seconds(0.6f);
        EXPECT_TRUE(e->IsItemUseEnabled());
        EXPECT_EQ(Shown(*e), SceneValue(*e, 2, "WeightOkHint"));
        EXPECT_TRUE(LyingItem(e->GetSub(2), "BetterRock"));
        EXPECT_TRUE(Visible(*e, 2, "_root.Balance4"));
        EXPECT_EQ(use(hammer), Tesmi::eUseRefused) << "after the fifth blow";

        // The machete cuts the root into a stick and stays with the player.
        ItemPtr held = machete;
        EXPECT_EQ(e->mE2RootUse(*root, held), Tesmi::eUseDone);
        EXPECT_EQ(held, machete) << "the machete is not used up";
        EXPECT_TRUE(e->IsE2RootCut());
        // The stick needs some time to arrive in the item bar, so the bar is read only after two
        // seconds.
        g.Seconds(2);
        const std::vector<std::string> bar = Bar(*e);
        EXPECT_NE(std::find(bar.begin(), bar.end(), "RootStick"), bar.end());
        HideText(g, *e);
        held = machete;
        // A second cut is still answered with eUseDone, but with a text of its own, so the result
        // alone does not tell whether the root was cut just now.
        EXPECT_EQ(e->mE2RootUse(*root, held), Tesmi::eUseDone);
        EXPECT_EQ(Shown(*e), SceneValue(*e, 2, "RootUseles"));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
