// Chapter E's delayed steps across a close and a Continue: a timed step
// bound to a registered member runs after the load with its fixed value, and
// the animal heads, whose chain a save does not keep, move again after it.
#include "ChapterEFixture.h"

#include "game/ItemSlot.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/FunctionInfo.h"
#include "resources/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

using namespace LocationETest;

namespace {

// Whether a head of E1 slides out within `seconds`.
bool AHeadMoves(GameHarness& g, TLocationE& e, float seconds) {
    // Looks every tenth of a second, about 150 times for 15 s, and returns at the first sighting,
    // so a true result may leave most of the time unspent.
    for (float t = 0; t < seconds; t += 0.1f) {
        for (int n = 1; n <= 3; ++n) {
            const auto clip = e.GetSub(1).mScene->FindClip("_root.AnimalHead" + std::to_string(n));
            // A smaller y is further out; a head at 139.5 or more counts as hidden. A clip that is
            // not found is passed over, so missing heads show up as a false result, not as a
            // crash.
            if (clip && clip->GetTranslation().y < 139.5f) return true;
        }
        g.Seconds(0.1f);
    }
    return false;
}

}  // namespace

// Both runs share one harness, so the second continues from the profile the first left behind. The
// first run closes while the step is still due, and the second waits for its effect.
TEST(TLocationEPendingSteps, ARegisteredStepRunsAfterTheLoadAndTheHeadsMoveAgain) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        EXPECT_TRUE(AHeadMoves(g, *e, 15));
        // The step is bound through the function registry together with its argument true, which
        // is what has to come back from the save. It must still be due after the 1 s below, or the
        // close would catch nothing.
        e->AddTimedCommand(nsFunctionInfo::Bind(&TLocationE::mSetButtonPressed, e, true), 0, 5);
        g.Seconds(1);
        EXPECT_FALSE(e->IsButtonPressed());
        g.CloseWindow();
    });
    // Stops here if the first run ended by the frame limit: the close that the second run builds
    // on could then not be relied on.
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationE* e = ContinueChapter(g);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->IsButtonPressed());
        // Waits the full 5 s although about one had passed before the close, so the remaining
        // delay is covered with room to spare.
        g.Seconds(5);
        EXPECT_TRUE(e->IsButtonPressed()) << "the step kept its value";
        EXPECT_TRUE(AHeadMoves(g, *e, 15)) << "the heads' chain started again";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

namespace {

const char* const kTreeIds[] = {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02", "SND_COMMON_TREES_03"};
// The bird sounds belong to the same loop as the animals; counting them apart would make the gaps
// between the animals' runs look too long.
const char* const kAnimalIds[] = {"SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02", "SND_COMMON_ANIMAL_03",
                                  "SND_COMMON_BIRD_01",   "SND_COMMON_BIRD_02",   "SND_COMMON_BIRD_03"};

// The array's length is deduced, so an id added to either list is matched without a change here.
template <std::size_t N>
bool OneOf(const std::string& id, const char* const (&ids)[N]) {
    for (const char* candidate : ids)
        if (id == candidate) return true;
    return false;
}

// The ambient sounds heard over `seconds`, in steps of a quarter second:
// the times of each loop's sounds; every volume is 0.4, 0.5 or 0.6.
struct Heard {
    std::vector<float> trees, animals;
};

Heard Listen(GameHarness& g, float seconds) {
    Heard heard;
    // Starts behind the sounds already logged, so only those begun during this call are counted.
    std::size_t seen = g.Sounds().size();
    for (float t = 0; t < seconds; t += 0.25f) {
        g.Seconds(0.25f);
        // Takes in every sound logged during the step, since more than one can start in a quarter
        // second. All of them get the time at which the step began, so a recorded time is up to a
        // quarter second early.
        for (; seen < g.Sounds().size(); ++seen) {
            const auto& sound = g.Sounds()[seen];
            const bool tree = OneOf(sound.id, kTreeIds);
            if (!tree && !OneOf(sound.id, kAnimalIds)) continue;
            // In tenths the three volumes become 4, 5 and 6; the tolerance of 0.01 absorbs the
            // float rounding of values such as 0.6.
            const float tenths = sound.volume * 10;
            EXPECT_TRUE(std::abs(tenths - 4) < 0.01f || std::abs(tenths - 5) < 0.01f || std::abs(tenths - 6) < 0.01f)
                << sound.id << " at " << sound.volume;
            (tree ? heard.trees : heard.animals).push_back(t);
        }
    }
    return heard;
}

// Each run of a loop comes 3 to 12 s after the one before (a quarter second either way).
void ExpectLoopTiming(const std::vector<float>& times, const char* loop) {
    // Compares neighbours only, so a list of fewer than two times passes unchecked. Callers that
    // need the loop to be heard at all test for an empty list themselves.
    for (std::size_t i = 1; i < times.size(); ++i) {
        // The limits are 3 and 12 s widened by the quarter second of sampling and a little
        // rounding. A gap of 3.1 s can be recorded as 3.0 or 3.25 and passes either way.
        EXPECT_GE(times[i] - times[i - 1], 2.7f) << loop << " run " << i;
        EXPECT_LE(times[i] - times[i - 1], 12.3f) << loop << " run " << i;
    }
}

// The ambient sounds belong to chapter A's group, which chapter E does not
// load: the test loads it so that the runs are heard.
void LoadAmbientSounds(GameHarness& g) {
    if (auto* resources = g.App().GetResourceManager()) {
        EXPECT_TRUE(resources->LoadGroup("CampGame"));
    }
}

}  // namespace

TEST(TLocationEPendingSteps, AmbientLoopsPlayInE1AndRunOnceEachAfterALoad) {
    GameHarness game;
    // Called on the class before any game runs: the flags are not tied to one chapter object, so
    // an earlier test in the same process could otherwise affect the silent first run.
    TLocationE::ResetAmbientSkipFlags();
    game.Run([](GameHarness& g) {
        // Loaded before the chapter opens, so that the group is there from the loops' first run
        // on.
        LoadAmbientSounds(g);
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        const Heard first = Listen(g, 40);
        ASSERT_FALSE(first.trees.empty());
        ASSERT_FALSE(first.animals.empty());
        // The set-up's run starts the loop without a sound, so the first one heard is due at least
        // 3 s later. The limit is 2.5 because listening begins a little after the set-up.
        EXPECT_GE(first.trees.front(), 2.5f) << "the set-up's run is silent";
        EXPECT_GE(first.animals.front(), 2.5f) << "the set-up's run is silent";
        ExpectLoopTiming(first.trees, "trees");
        ExpectLoopTiming(first.animals, "animals");
        // E3 and E4 are silent, but the loops keep going and are heard again in E1.
        for (const int quiet : {3, 4}) {
            Goto(g, *e, quiet);
            CloseMessages(g, *e);
            // With at most 12 s between runs, 25 s spans about two runs of each loop, so an empty
            // list means silence and not just a long gap.
            const Heard heard = Listen(g, 25);
            EXPECT_TRUE(heard.trees.empty() && heard.animals.empty()) << "E" << quiet;
        }
        Goto(g, *e, 1);
        // One second more than the longest gap, so each loop must come round at least once if it
        // kept going during the silent visits.
        const Heard back = Listen(g, 13);
        EXPECT_FALSE(back.trees.empty());
        EXPECT_FALSE(back.animals.empty());
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        LoadAmbientSounds(g);
        TLocationE* e = ContinueChapter(g);
        ASSERT_NE(e, nullptr);
        const Heard after = Listen(g, 60);
        EXPECT_FALSE(after.trees.empty()) << "the loop starts again after the load";
        EXPECT_FALSE(after.animals.empty());
        // This is the check for one chain per loop. If a load left two chains running side by
        // side, their sounds would interleave and gaps shorter than 3 s would turn up.
        ExpectLoopTiming(after.trees, "trees after the load");
        ExpectLoopTiming(after.animals, "animals after the load");
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationEPendingSteps, ASaveJustAfterTheFifthBlowStillLaysTheBetterRock) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        Goto(g, *e, 2);
        Sub& e2 = e->GetSub(2);
        const auto balance = Object(e2, "E2Balance");
        ASSERT_TRUE(balance);
        // Makes the hammer and the rock with sub-scene 2 current and the scale with sub-scene 1
        // current, then returns to sub-scene 2, where the balance stands and the blows are struck.
        const auto make = [&](const Tesmi::sItemDef& def) {
            e->GotoSubScene(&e->GetSub(def.name == "Hammer" || def.name == "Rock" ? 2 : 1));
            boost::shared_ptr<Tesmi::Item> item = e->CreateItemByName(def);
            e->GotoSubScene(&e2);
            return item;
        };
        boost::shared_ptr<Tesmi::Item> scale = make(TLocationE::kScale), rock = make(TLocationE::kRock),
                                        hammer = make(TLocationE::kHammer);
        ASSERT_TRUE(scale && rock && hammer);
        EXPECT_EQ(e->mE2Balance1Use(*balance, scale), Tesmi::eUseDone);
        EXPECT_EQ(e->mE2Balance1Use(*balance, rock), Tesmi::eUseDone);
        for (int blow = 1; blow <= 5; ++blow) {
            // The handler takes the handle by reference and may change it, so each blow gets a
            // fresh copy and the hammer stays at hand for the next one.
            boost::shared_ptr<Tesmi::Item> held = hammer;
            EXPECT_EQ(e->mE2Balance1Use(*balance, held), Tesmi::eUseDone);
            // The first four blows get 0.6 s to finish. After the fifth only 0.1 s passes, so its
            // delayed step is still pending at the close.
            g.Seconds(blow < 5 ? 0.6f : 0.1f);
        }
        // Shows that the stone was not laid before the save; without this the check after the load
        // could pass on an item that was merely saved.
        EXPECT_FALSE(LyingItem(e2, "BetterRock"));
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationE* e = ContinueChapter(g);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->CurrentSubNumber(), 2);
        g.Seconds(1.5f);
        EXPECT_TRUE(LyingItem(e->GetSub(2), "BetterRock")) << "the saved step laid the stone";
        EXPECT_TRUE(e->IsItemUseEnabled());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

namespace {

using ItemPtr = boost::shared_ptr<Tesmi::Item>;
using UseMember = Tesmi::eUseResult (TLocationE::*)(Tesmi::ActiveObject&, ItemPtr&);

// An item made in the first sub-scene that describes it; back in `back` after.
ItemPtr Make(GameHarness& g, TLocationE& e, const std::string& name, int back) {
    ItemPtr item;
    // Tries sub-scenes 1 to 5 in turn and stops at the first that yields the item, so the caller
    // need not know where it is described.
    for (int n = 1; n <= 5 && !item; ++n) {
        e.GotoSubScene(&e.GetSub(n));
        // "Hat" gives the definition {"Hat", "Hat", "HatDef"}. "BetterRock" differs in the middle
        // field only, which it shares with the plain rock.
        item = e.CreateItemByName({name, name == "BetterRock" ? "Rock" : name, name + "Def"});
    }
    // Switches back even when no item was made, so a failed row still goes on in the sub-scene it
    // expects.
    e.GotoSubScene(&e.GetSub(back));
    g.Frames(1);
    EXPECT_TRUE(item) << "no scene describes " << name;
    return item;
}

// The same, filed in the bar.
ItemPtr Give(GameHarness& g, TLocationE& e, const std::string& name, int back) {
    const ItemPtr item = Make(g, e, name, back);
    ItemPtr filed = item;  // the bar takes the handle it is given
    if (filed) e.GetInventory()->AddItem(filed);
    return item;
}

bool InBar(TLocationE& e, const std::string& name) {
    const auto bar = Bar(e);
    return std::find(bar.begin(), bar.end(), name) != bar.end();
}

// The handler of an object of sub-scene `sub` given the item.
Tesmi::eUseResult Use(TLocationE& e, int sub, const char* object, UseMember use, ItemPtr item) {
    // The item comes in by value, so a handler that changes its handle touches only this copy.
    // That is why one axe or hammer can be passed for several blows.
    const auto target = Object(e.GetSub(sub), object);
    if (!target) {
        ADD_FAILURE() << "no " << object;
        // The result also fails the caller's comparison with eUseDone, so the missing object is
        // reported at the step that needed it.
        return Tesmi::eUseNone;
    }
    return (e.*use)(*target, item);
}

// A delayed step started, the game closed `closeAfter` s later while it is
// pending, continued, and checked `checkAfter` s into the continued game.
struct PendingRow {
    const char* step;
    std::function<void(GameHarness&, TLocationE&)> start;
    // Must be shorter than the step's delay. Otherwise the step finishes before the close and the
    // row passes without testing the load.
    float closeAfter;
    // Must cover what is left of the delay, since the check runs once and does not poll.
    float checkAfter;
    std::function<void(GameHarness&, TLocationE&)> check;
};

// Plays one row as two runs of the same harness. Start and check get different chapter objects, so
// a row can carry over only what the save holds, never a pointer or an item handle.
void PlayRow(const PendingRow& row) {
    SCOPED_TRACE(row.step);
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        row.start(g, *e);
        g.Seconds(row.closeAfter);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationE* e = ContinueChapter(g);
        ASSERT_NE(e, nullptr);
        g.Seconds(row.checkAfter);
        row.check(g, *e);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The lianas cut and the button pressed by a click.
void PressButton(GameHarness& g, TLocationE& e) {
    Goto(g, e, 1);
    // The machete goes first, cutting the lianas; then the click handler is called directly, so no
    // mouse position is involved.
    EXPECT_EQ(Use(e, 1, "E1Table", &TLocationE::mE1TableUse, Make(g, e, "Machete", 1)), Tesmi::eUseDone);
    e.mE1ButtonClick(*e.GetButtonSlot());
    EXPECT_TRUE(e.IsButtonPressed());
}

// The four gifts given to the statues.
void GiveGifts(GameHarness& g, TLocationE& e) {
    Goto(g, e, 3);
    // Each statue takes two gifts, and the gifts go in as two pairs. The last one starts the
    // delayed figure, so nothing may wait after it.
    EXPECT_EQ(Use(e, 3, "E3Statute1", &TLocationE::mE3Statute1Use, Make(g, e, "Statute", 3)), Tesmi::eUseDone);
    EXPECT_EQ(Use(e, 3, "E3Statute2", &TLocationE::mE3Statute2Use, Make(g, e, "Hat", 3)), Tesmi::eUseDone);
    EXPECT_EQ(Use(e, 3, "E3Statute1", &TLocationE::mE3Statute1Use, Make(g, e, "BowlWater", 3)), Tesmi::eUseDone);
    EXPECT_EQ(Use(e, 3, "E3Statute2", &TLocationE::mE3Statute2Use, Make(g, e, "Fruits", 3)), Tesmi::eUseDone);
}

// The axe's blows on the big root, the axe held from the bar.
void AxeBlows(GameHarness& g, TLocationE& e, int blows) {
    Goto(g, e, 1);
    // Filed in the bar and not just made, because the rows check whether the axe is still there
    // afterwards.
    const ItemPtr axe = Give(g, e, "Axe", 1);
    for (int blow = 1; blow <= blows; ++blow) {
        EXPECT_EQ(Use(e, 1, "E1Root", &TLocationE::mE1RootUse, axe), Tesmi::eUseDone);
        // Between blows the root needs time to become active again. There is no wait after the
        // last blow, so the row's closeAfter counts from that blow.
        if (blow < blows) g.Seconds(0.6f);
    }
}

}  // namespace

namespace {

// Every delayed step of the chapter that a save can catch pending: the
// registered ones run after the load, and the unsaved steps that would
// leave something stuck are made good by the load.
const PendingRow kRows[] = {
    {"the button rises again after a click",
     PressButton, 0.5f, 5.0f,
     [](GameHarness&, TLocationE& e) {
         EXPECT_FALSE(e.IsButtonPressed());
         EXPECT_FALSE(e.GetButtonSlot()->mLocked);
         EXPECT_FALSE(e.AreTableSignsShown());
     }},
    {"the plain rock's press: the signs fade back and the slot unlocks",
     [](GameHarness& g, TLocationE& e) {
         Goto(g, e, 1);
         EXPECT_EQ(Use(e, 1, "E1Table", &TLocationE::mE1TableUse, Make(g, e, "Machete", 1)), Tesmi::eUseDone);
         ItemPtr rock = Make(g, e, "Rock", 1);
         e.mE1ButSlotFun(*e.GetButtonSlot(), rock, true);
         // The slot locks at once and unlocks only in a later step. If that step were lost with
         // the close, the slot would stay locked for good.
         EXPECT_TRUE(e.GetButtonSlot()->mLocked);
     },
     1.0f, 4.0f,
     [](GameHarness&, TLocationE& e) {
         EXPECT_FALSE(e.GetButtonSlot()->mLocked);
         EXPECT_FALSE(e.AreTableSignsShown());
     }},
    {"a rock blow with three left",
     [](GameHarness& g, TLocationE& e) {
         Goto(g, e, 2);
         EXPECT_EQ(Use(e, 2, "E2Balance", &TLocationE::mE2Balance1Use, Make(g, e, "Scale", 2)), Tesmi::eUseDone);
         EXPECT_EQ(Use(e, 2, "E2Balance", &TLocationE::mE2Balance1Use, Make(g, e, "Rock", 2)), Tesmi::eUseDone);
         const ItemPtr hammer = Make(g, e, "Hammer", 2);
         EXPECT_EQ(Use(e, 2, "E2Balance", &TLocationE::mE2Balance1Use, hammer), Tesmi::eUseDone);
         g.Seconds(0.6f);
         // The second blow is the one caught by the close; the first had 0.6 s to finish. Two of
         // the five blows are spent, so three are left and the third rock size must show.
         EXPECT_EQ(Use(e, 2, "E2Balance", &TLocationE::mE2Balance1Use, hammer), Tesmi::eUseDone);
     },
     0.1f, 1.0f,
     [](GameHarness&, TLocationE& e) {
         EXPECT_EQ(e.GetHammerHitsLeft(), 3);
         const auto rock = e.GetSub(2).mScene->FindClip("_root.Rock3");
         ASSERT_TRUE(rock);
         const auto image = boost::dynamic_pointer_cast<Tesmi::TImageExRenderable>(rock->GetContent());
         // Visibility is read from the clip's image where it has one, and from the clip itself
         // otherwise.
         EXPECT_TRUE(image ? image->IsVisible() : rock->IsVisible()) << "the third size shows";
     }},
    {"the hammer after its fifth blow",
     [](GameHarness& g, TLocationE& e) {
         Goto(g, e, 2);
         EXPECT_EQ(Use(e, 2, "E2Balance", &TLocationE::mE2Balance1Use, Make(g, e, "Scale", 2)), Tesmi::eUseDone);
         EXPECT_EQ(Use(e, 2, "E2Balance", &TLocationE::mE2Balance1Use, Make(g, e, "Rock", 2)), Tesmi::eUseDone);
         // Given to the bar, unlike in the row before, so that its removal after the fifth blow
         // can be seen.
         const ItemPtr hammer = Give(g, e, "Hammer", 2);
         for (int blow = 1; blow <= 5; ++blow) {
             EXPECT_EQ(Use(e, 2, "E2Balance", &TLocationE::mE2Balance1Use, hammer), Tesmi::eUseDone);
             if (blow < 5) g.Seconds(0.6f);
         }
     },
     0.1f, 1.5f,
     [](GameHarness&, TLocationE& e) {
         EXPECT_FALSE(InBar(e, "Hammer")) << "the spent hammer left play";
         EXPECT_TRUE(LyingItem(e.GetSub(2), "BetterRock"));
         EXPECT_TRUE(e.IsItemUseEnabled());
     }},
    {"the root active again after the first axe blow",
     [](GameHarness& g, TLocationE& e) { AxeBlows(g, e, 1); }, 0.1f, 1.0f,
     [](GameHarness&, TLocationE& e) {
         EXPECT_EQ(e.GetRootCuts(), 1);
         // An inactive root would take no further blow, and the chapter would be stuck at one cut
         // with the axe still in the bar.
         EXPECT_TRUE(Object(e.GetSub(1), "E1Root")->mActive);
         EXPECT_TRUE(InBar(e, "Axe"));
     }},
    {"the axe's final blow",
     [](GameHarness& g, TLocationE& e) { AxeBlows(g, e, 3); }, 0.2f, 1.5f,
     [](GameHarness&, TLocationE& e) {
         EXPECT_FALSE(InBar(e, "Axe")) << "the spent axe left play";
         EXPECT_FALSE(e.GetHeldItem());
         // Gates are indexed from 0, so index 1 is gate 2; a click handler on it is taken as the
         // sign that it opened.
         EXPECT_TRUE(e.GetGate(1)->mClickHandler) << "gate 2 opened";
         EXPECT_TRUE(e.IsItemUseEnabled());
     }},
    {"the figure after the second pair", GiveGifts, 1.0f, 4.0f,
     [](GameHarness&, TLocationE& e) {
         const ItemPtr figure = LyingItem(e.GetSub(3), "Figure");
         ASSERT_TRUE(figure);
         // Lying there is not enough: the figure must also be pickable, or the player could see it
         // and never take it.
         EXPECT_TRUE(figure->mPickable);
     }},
    {"the axe after the animal list",
     [](GameHarness& g, TLocationE& e) {
         Goto(g, e, 4);
         ItemPtr figure = Make(g, e, "Figure", 4);
         EXPECT_EQ(e.mE4Shelf1Use(*e.GetShelf(1), figure), Tesmi::eUseDone);
         g.Seconds(2.5f);
         // Four animals found three times each make twelve finds, which end the list. The axe
         // follows in a delayed step, and the close comes 0.3 s later.
         for (const char* key : {"Bat", "Bird", "Spider", "Snake"})
             for (int n = 0; n < 3; ++n) e.GetE4List()->MarkFound(key);
         EXPECT_FALSE(e.IsE4ListActive());
     },
     0.3f, 1.5f,
     [](GameHarness&, TLocationE& e) {
         EXPECT_TRUE(LyingItem(e.GetSub(4), "Axe")) << "the axe lies in E4";
         EXPECT_EQ(e.GetShelf(2)->GetHint(), "");
     }},
};

}  // namespace

// One case per step, so that the cases spread over the suite's shards.
class TLocationEPendingStep : public ::testing::TestWithParam<size_t> {};

// The parameter is an index into kRows, and the row's own text appears in the trace of a failure.
TEST_P(TLocationEPendingStep, SavedWhilePendingCompletesAfterTheLoad) { PlayRow(kRows[GetParam()]); }

// The range follows the table's length, so a new row gets its case by itself. Only the size is
// read here, not the rows.
INSTANTIATE_TEST_SUITE_P(EachDelayedStep, TLocationEPendingStep, ::testing::Range(size_t{0}, std::size(kRows)));
