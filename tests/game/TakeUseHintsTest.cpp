// Hints of the take-and-use screen: matching, the hint button, conditions
// with the done flags, records, and the particle effects that point at targets.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "game/HintConditions.h"
#include "game/ItemFixture.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/SceneTestSupport.h"
#include "scenegraph/Clip.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TParticleControler.h"

namespace {

using GameTest::Log;
using Tesmi::ActiveObject;
using Tesmi::Item;
using Tesmi::TakeUseGamesBase;
using ItemPtr = boost::shared_ptr<Item>;
using HintPtr = TakeUseGamesBase::HintPtr;
using Cnd = TakeUseGamesBase::HintConditionPtr;
using Tesmi::MakeHintNeg;
using Tesmi::MakeRequiredHint;

// Opens the hint list and the done flags to the tests, which overwrite the flags directly to check
// the rebuild.
class HintScreen : public ItemSupport::ItemScreen {
public:
    using ItemScreen::ItemScreen;
    using TakeUseGamesBase::HintDoneFlags;
    using TakeUseGamesBase::mHints;
};

// A condition that counts its evaluations and answers a fixed value.
class Probe : public TakeUseGamesBase::HintCondition {
public:
    explicit Probe(bool value) : mValue(value) {}
    bool Evaluate(const std::uint8_t*) const override
    {
        ++calls;
        return mValue;
    }
    // Mutable because Evaluate is const; the count shows whether a condition was evaluated or
    // skipped.
    mutable int calls = 0;

private:
    bool mValue;
};

class TakeUseHints : public ItemSupport::ItemTestBase {
protected:
    TakeUseHints()
    {
        InstallHud();
        hints = std::make_shared<HintScreen>(app.get(), &sounds);
        InstallScreen(hints);
        ListParticles({TakeUseGamesBase::sPickHintParticle, TakeUseGamesBase::sClickHintParticle,
                       TakeUseGamesBase::sInventoryHintParticle, TakeUseGamesBase::sMinigameHintParticle});
        room.mScene = files.Load("<scene><root/></scene>");
        other.mScene = files.Load("<scene><root/></scene>");
        hints->SetCurrentSubGame(&room);
        // Tests compare the whole log, so whatever the setup wrote is dropped.
        log->clear();
    }
    ~TakeUseHints() override
    {
        // Members are destroyed in reverse order, room and other before hints, although the
        // screen's hints were made with pointers to them. The screen is therefore reset first,
        // while both still exist.
        hints->mReset();
        room.Reset();
        other.Reset();
    }

    ItemPtr InRoom(const std::string& name, float x = 200, float y = 150)
    {
        ItemPtr item = MakeItem(name);
        // A function that returns a value can't use ASSERT, so a refused item is reported here and
        // the test goes on.
        EXPECT_TRUE(hints->AddObjectToSubGameAt(item, x, y, false));
        return item;
    }
    boost::shared_ptr<ActiveObject> Object(const std::string& name, float x = 400, float y = 300)
    {
        return hints->CreateActiveObjectWithCallback("_root", name.c_str(), static_cast<int>(x),
                                                     static_cast<int>(y), 40, 40, "", {});
    }
    // The effect clips under "_root" of the room.
    int Effects() const { return room.mScene->FindClip("_root")->GetChildCount(); }
    void Run(float seconds, float step = 0.05f)
    {
        // The small margin stops rounding from adding a step when the steps should add up to the
        // length exactly. Otherwise the last step may overrun, by less than one step. Passing the
        // length as the step gives a single update.
        for (float t = 0; t < seconds - 1e-4f; t += step)
            hints->GetCommandManager().Update(step);
    }
    // The id is not checked here and must lie in 0 to 4095.
    int Flag(int id) const { return hints->HintDoneFlags[static_cast<size_t>(id)]; }

    std::shared_ptr<HintScreen> hints;
    SceneTest::SceneFiles files;
    TakeUseGamesBase::sSubGame room;
    TakeUseGamesBase::sSubGame other;
};

TEST_F(TakeUseHints, IdsOutsideTheRangeAreStoredAs4095AndLocationHintsAreFixed)
{
    // The range is 0 to 4095, so 4096 is the first id too large; such ids are not refused but
    // share the last one.
    for (int id : {5000, -1, 4096}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(hints->AddPickHint(id, &room, "key", 1, {})->mId, 4095);
    }
    EXPECT_EQ(hints->AddClickHint(0, nullptr, "door", 1, {})->mId, 0);
    const HintPtr location = hints->AddLocationHint(&room, "exit", &other, {});
    EXPECT_EQ(location->mId, 4095);
    EXPECT_EQ(location->mCount, 99999);
    EXPECT_EQ(location->mKind, 3);
    EXPECT_EQ(hints->GetHintCount(), 5);
    EXPECT_EQ(hints->GetHint(4), location);
    EXPECT_FALSE(hints->GetHint(5));
    EXPECT_FALSE(hints->GetHint(-1));
}

TEST_F(TakeUseHints, OnlyTheFirstMatchingHintCountsDown)
{
    // Each case: a hint that does not match, then a plain one that does.
    struct Case {
        const char* what;
        // Called inside the loop, so the hint is made after the reset and in the sub-location set
        // for that round.
        std::function<HintPtr()> make;
        bool firstCounts;
    };
    const Case cases[] = {
        {"other name", [&] { return hints->AddPickHint(1, &room, "spoon", 1, {}); }, false},
        {"done", [&] { auto h = hints->AddPickHint(1, &room, "key", 1, {}); h->SetCount(0); return h; }, false},
        {"condition false", [&] { return hints->AddPickHint(1, &room, "key", 1, MakeRequiredHint(77)); }, false},
        {"other scene", [&] { return hints->AddPickHint(1, &other, "key", 1, {}); }, false},
        {"no scene", [&] { return hints->AddPickHint(1, nullptr, "key", 1, {}); }, false},
        {"click hint of that name", [&] { return hints->AddClickHint(1, &room, "key", 1, {}); }, false},
        {"matching", [&] { return hints->AddPickHint(1, &room, "key", 1, MakeHintNeg(MakeRequiredHint(77))); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hints->mReset();
        // The reset also drops the current sub-location, so it is set again before the hints are
        // made.
        hints->SetCurrentSubGame(&room);
        const HintPtr first = c.make();
        const int firstCount = first->mCount;
        // This one matches in each case but stands second, so it counts exactly when the first is
        // passed over: one pick never counts down both.
        const HintPtr second = hints->AddPickHint(2, &room, "key", 1, {});
        hints->NotifyHintsPick(InRoom("key"));
        EXPECT_EQ(first->mCount, c.firstCounts ? firstCount - 1 : firstCount);
        EXPECT_EQ(second->mDone, !c.firstCounts);
        EXPECT_EQ(Flag(2), c.firstCounts ? 0 : 1);
    }
}

TEST_F(TakeUseHints, CountsAndSetCountDriveTheDoneFlags)
{
    const HintPtr pick = hints->AddPickHint(10, &room, "key", 2, {});
    const ItemPtr key = InRoom("key");
    hints->NotifyHintsPick(key);
    EXPECT_FALSE(pick->mDone);
    EXPECT_EQ(Flag(10), 0);
    hints->NotifyHintsPick(key);
    EXPECT_TRUE(pick->mDone);
    EXPECT_EQ(Flag(10), 1);
    hints->NotifyHintsPick(key);
    EXPECT_EQ(pick->mCount, 0) << "a done hint counts no further";

    // A new count above zero revives a done hint and clears its flag, and zero marks it done at
    // once without a pick.
    pick->SetCount(3);
    EXPECT_FALSE(pick->mDone);
    EXPECT_EQ(Flag(10), 0);
    pick->SetCount(0);
    EXPECT_TRUE(pick->mDone);
    EXPECT_EQ(Flag(10), 1);

    // Two hints of one id: the last SetDone wins.
    const HintPtr a = hints->AddClickHint(20, &room, "a", 1, {});
    const HintPtr b = hints->AddClickHint(20, &room, "b", 1, {});
    a->SetCount(0);
    EXPECT_EQ(Flag(20), 1);
    // The flag belongs to the id, not to a hint: it falls to 0 here although a is still done, and
    // again below when a is revived while b is done.
    b->SetCount(5);
    EXPECT_EQ(Flag(20), 0);
    b->SetCount(0);
    a->SetCount(1);
    EXPECT_EQ(Flag(20), 0);
}

TEST_F(TakeUseHints, ClicksAndUsesCountTheirHints)
{
    const HintPtr click = hints->AddClickHint(1, &room, "door", 1, {});
    const HintPtr use = hints->AddUseHint(2, &room, "key", "door", 1, {});
    auto door = Object("door");
    door->mSetActive(false);
    door->OnClick();
    EXPECT_FALSE(click->mDone) << "an inactive object counts nothing";
    door->mSetActive(true);
    door->OnClick();
    EXPECT_TRUE(click->mDone);

    // Item and target must both match: the first call has the wrong item, the second the wrong
    // target.
    hints->NotifyHintsUse("spoon", *door);
    EXPECT_FALSE(use->mDone);
    auto window = Object("window");
    hints->NotifyHintsUse("key", *window);
    EXPECT_FALSE(use->mDone);
    hints->NotifyHintsUse("key", *door);
    EXPECT_TRUE(use->mDone);
}

TEST_F(TakeUseHints, UsesCountWhenAHandlerTookTheItemRefusalsIncluded)
{
    struct Case {
        Tesmi::eUseResult answer;
        bool counts;
    };
    for (const Case& c : {Case{Tesmi::eUseDone, true}, Case{Tesmi::eUseRefused, true}, Case{Tesmi::eUseNone, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        hints->mReset();
        hints->SetCurrentSubGame(&room);
        room.mObjects.clear();
        const HintPtr use = hints->AddUseHint(2, &room, "key", "door", 1, {});
        auto door = Object("door", 400, 300);
        // The handler's answer decides: done and refused both mean that it dealt with the item, so
        // they count, and none means that it did not.
        door->mUseHandler = [&c](ActiveObject&, ItemPtr&) { return c.answer; };
        ItemPtr key = InRoom("key");
        hints->GetInventory()->mSetActive(false);
        ASSERT_TRUE(hints->PickItem(key.get()));
        // The held item is put on the door's position, so the release offers it to the door's
        // handler.
        key->SetItemPosition(400, 300);
        hints->ReleaseHeldItem();
        EXPECT_EQ(use->mDone, c.counts);
    }
}

TEST_F(TakeUseHints, TheButtonShowsTheFirstShowableHint)
{
    // No hints: false, and the HUD stays silent.
    EXPECT_FALSE(hints->UseHint());
    EXPECT_FALSE(hints->ShowHint());
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(Effects(), 0);

    // A pick hint skips an item already in the bar.
    ItemPtr key = InRoom("key");
    // PutItem takes the pointer by reference and may change it, so a copy goes in and key stays as
    // it is.
    boost::shared_ptr<Item> inBar = key;
    ASSERT_TRUE(hints->GetInventory()->PutItem(inBar));
    hints->AddPickHint(1, &room, "key", 1, {});
    EXPECT_FALSE(hints->UseHint());
    EXPECT_EQ(Effects(), 0);

    // A use hint shows the item in the bar: the item is circled, the target gets the spiral.
    auto door = Object("door");
    // The pick hint is still first in the list; as it can't be shown, the search goes on to this
    // one.
    hints->AddUseHint(2, &room, "key", "door", 1, {});
    EXPECT_TRUE(hints->UseHint());
    EXPECT_EQ(Effects(), 2);
    EXPECT_TRUE(log->empty()) << "the HUD sounds itself after a true answer";
}

TEST_F(TakeUseHints, AUseHintSkipsAnItemInAnotherContainerOrAMissingTarget)
{
    // A container that is not the inventory, there to be the item's holder.
    struct Shelf : Tesmi::ItemContainer {
        bool PutItem(ItemPtr&) override { return true; }
        ItemPtr TakeItem(int) override { return {}; }
        bool RemoveItem(int) override { return true; }
        bool HasItem(int) override { return false; }
    };
    auto shelf = boost::make_shared<Shelf>();
    ItemPtr key = InRoom("key");
    hints->AddUseHint(2, &room, "key", "door", 1, {});
    // The hint stays the same throughout. Each refusal has one cause that the next steps remove,
    // and the final true shows that nothing else stood in the way.
    EXPECT_FALSE(hints->UseHint()) << "no target";
    auto door = Object("door");
    key->SetHolder(shelf);
    EXPECT_FALSE(hints->UseHint()) << "the item lies in a slot";
    key->SetHolder({});
    door->mSetActive(false);
    EXPECT_FALSE(hints->UseHint()) << "inactive target";
    door->mSetActive(true);
    EXPECT_TRUE(hints->UseHint()) << "the item on the cursor";
}

TEST_F(TakeUseHints, ALocationHintAheadOfAPendingHintWinsAndPlaysTheHudEffect)
{
    // This hint stands first and leads to other, where the chest hint is still pending. That makes
    // it win over the door hint of the current room, though UseHint then answers false and the HUD
    // effect has already been played.
    const HintPtr location = hints->AddLocationHint(&room, "exit", &other, {});
    const HintPtr behind = hints->AddClickHint(5, &other, "chest", 1, {});
    hints->AddClickHint(6, &room, "door", 1, {});
    Object("door");
    EXPECT_FALSE(hints->UseHint());
    EXPECT_EQ(*log, Log({"hud hint effect"})) << "also without its exit object";
    EXPECT_EQ(Effects(), 0);

    log->clear();
    Object("exit");
    EXPECT_FALSE(hints->UseHint());
    EXPECT_EQ(*log, Log({"hud hint effect"}));
    // The exit object now exists, so it gets an effect clip of its own beside the HUD effect.
    EXPECT_EQ(Effects(), 1);

    // Nothing pending behind the exit: the door's hint shows.
    log->clear();
    behind->SetCount(0);
    EXPECT_TRUE(hints->UseHint());
    EXPECT_TRUE(log->empty());
}

TEST_F(TakeUseHints, ConditionsShortCircuitAndFollowTheFlags)
{
    std::uint8_t flags[TakeUseGamesBase::kHintIdCount] = {};
    auto yes = boost::make_shared<Probe>(true);
    auto no = boost::make_shared<Probe>(false);
    // The left side decides, so the right one is not evaluated. The counters run on through the
    // test: no has 1 call after this line, keeps it when yes decides the OR, reaches 2 when it
    // comes first and 4 when it fills both sides.
    EXPECT_FALSE(Tesmi::MakeHintAnd(no, yes)->Evaluate(flags));
    EXPECT_EQ(yes->calls, 0);
    EXPECT_TRUE(Tesmi::MakeHintAnd(yes, yes)->Evaluate(flags));
    EXPECT_EQ(yes->calls, 2);
    EXPECT_TRUE(Tesmi::MakeHintOr(yes, no)->Evaluate(flags));
    EXPECT_EQ(no->calls, 1);
    EXPECT_TRUE(Tesmi::MakeHintOr(no, yes)->Evaluate(flags));
    EXPECT_EQ(no->calls, 2);
    EXPECT_FALSE(Tesmi::MakeHintOr(no, no)->Evaluate(flags));
    EXPECT_EQ(no->calls, 4);

    // Builds ((70 and 80) and 90) and 100, which stays false until the last of the four flags is
    // set.
    Cnd all = Tesmi::MakeRequiredHint(70);
    for (int id : {80, 90, 100})
        all = Tesmi::MakeHintAndRequired(all, id);
    for (int id : {70, 80, 90})
        flags[id] = 1;
    EXPECT_FALSE(all->Evaluate(flags));
    flags[100] = 1;
    EXPECT_TRUE(all->Evaluate(flags));
    EXPECT_TRUE(Tesmi::MakeHintOrRequired(Tesmi::MakeRequiredHint(1), 100)->Evaluate(flags));

    // Ids outside the flags are never done and read nothing.
    for (int id : {-1, 4096, 1 << 30})
        EXPECT_FALSE(RequiredHint(id).Evaluate(flags)) << id;

    // HintNeg follows SetCount of the hint it names; an id no hint uses stays false.
    const Cnd notDone = Tesmi::MakeHintNeg(Tesmi::MakeRequiredHint(380));
    const HintPtr h380 = hints->AddClickHint(380, &room, "a", 1, {});
    EXPECT_TRUE(notDone->Evaluate(hints->GetHintDoneFlags()));
    h380->SetCount(0);
    EXPECT_FALSE(notDone->Evaluate(hints->GetHintDoneFlags()));
    h380->SetCount(2);
    EXPECT_TRUE(notDone->Evaluate(hints->GetHintDoneFlags()));
    EXPECT_FALSE(Tesmi::MakeRequiredHint(381)->Evaluate(hints->GetHintDoneFlags()));
}

TEST_F(TakeUseHints, TheRebuildTakesTheLastHintOfEachIdInRange)
{
    const HintPtr first = hints->AddClickHint(7, &room, "a", 1, {});
    const HintPtr second = hints->AddClickHint(7, &room, "b", 1, {});
    const HintPtr top = hints->AddClickHint(4095, &room, "c", 1, {});
    // Written past SetDone, so the flags are not updated along with it and the rebuild has to
    // bring them in line.
    first->mDone = true;
    top->mDone = true;
    // A read hint may carry any id; one outside the range writes nothing.
    const HintPtr stray = hints->AddClickHint(1, &room, "d", 1, {});
    // Assigned afterwards because AddClickHint would store 4095.
    stray->mId = 5000;
    stray->mDone = true;
    // Starts from stale flags throughout: the rebuild must clear those no hint sets, or the sum
    // below would exceed 1.
    hints->HintDoneFlags.fill(1);
    hints->RebuildHintDoneFlags();
    // Both hints have id 7, the first done and the second not; the later one decides.
    EXPECT_EQ(Flag(7), 0);
    EXPECT_EQ(Flag(4095), 1);
    int set = 0;
    for (int i = 0; i < TakeUseGamesBase::kHintIdCount; ++i)
        set += Flag(i);
    EXPECT_EQ(set, 1);
    // If the id 5000 were clamped here as it is on adding, this call would clear the flag of 4095.
    stray->SetDone(false);
    EXPECT_EQ(Flag(4095), 1) << "SetDone of an id outside the range writes no flag";
}

TEST_F(TakeUseHints, HintRecordsKeepTheirFieldsAndConditions)
{
    std::vector<HintPtr> saved{
        boost::make_shared<TakeUseGamesBase::cPickHint>(nullptr, "key", 3, 2, nullptr),
        boost::make_shared<TakeUseGamesBase::cUseHint>(nullptr, "key", "door", 4, 1, nullptr),
        boost::make_shared<TakeUseGamesBase::cLocationHint>(nullptr, "exit", nullptr, nullptr),
    };
    // Reads as: hint 9 not done, and hint 8 done. The flags below check both halves: with 8 alone
    // it holds, with 9 added it fails.
    saved[0]->SetCondition(Tesmi::MakeHintAndRequired(Tesmi::MakeHintNeg(Tesmi::MakeRequiredHint(9)), 8));
    saved[1]->mDone = true;
    std::stringstream bytes;
    {
        Tesmi::SaveOArchive out(bytes);
        out << saved;
    }
    std::vector<HintPtr> loaded;
    {
        Tesmi::StoredPointerScope scope;
        Tesmi::SaveIArchive in(bytes);
        in >> loaded;
    }
    ASSERT_EQ(loaded.size(), 3u);
    // The vector holds base pointers, so the casts show that the archive brings back the concrete
    // types.
    auto* pick = dynamic_cast<TakeUseGamesBase::cPickHint*>(loaded[0].get());
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->mItemName, "key");
    EXPECT_EQ(pick->mId, 3);
    EXPECT_EQ(pick->mCount, 2);
    std::uint8_t flags[TakeUseGamesBase::kHintIdCount] = {};
    flags[8] = 1;
    ASSERT_TRUE(pick->mCondition);
    EXPECT_TRUE(pick->mCondition->Evaluate(flags));
    flags[9] = 1;
    EXPECT_FALSE(pick->mCondition->Evaluate(flags));
    auto* use = dynamic_cast<TakeUseGamesBase::cUseHint*>(loaded[1].get());
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->mTargetName, "door");
    EXPECT_TRUE(use->mDone);
    EXPECT_EQ(use->mKind, 2);
    auto* location = dynamic_cast<TakeUseGamesBase::cLocationHint*>(loaded[2].get());
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->mExitName, "exit");
    EXPECT_EQ(location->mId, 4095);
    EXPECT_FALSE(location->GetOwner());
}

TEST_F(TakeUseHints, TheSpiralFollowsItsArcsAndTheClipLeavesAfterThePlayLength)
{
    hints->ShowHintEffect(TakeUseGamesBase::sClickHintParticle, 300, 200);
    ASSERT_EQ(Effects(), 1);
    auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(room.mScene->FindClip("_root")->GetChild(0));
    ASSERT_TRUE(clip);
    auto at = clip->GetTranslationAbsolute();
    EXPECT_NEAR(at.x, 290, 0.01);
    EXPECT_NEAR(at.y, 200, 0.01);
    // The first arc is centred on the point: a quarter of it (pi/8 s at
    // 4 rad/s) brings the clip from the left of the point to below it.
    const float quarter = 3.14159265f / 8;
    Run(quarter, quarter);
    at = clip->GetTranslationAbsolute();
    EXPECT_NEAR(std::hypot(at.x - 300, at.y - 200), 10, 0.2);
    EXPECT_NEAR(at.x, 300, 0.2);
    EXPECT_NEAR(at.y, 210, 0.2) << "counter-clockwise on the screen from the left";
    // The clip leaves once the particle has played, whatever the walk does.
    auto controller = boost::dynamic_pointer_cast<Tesmi::TParticleControler>(clip->GetContent());
    ASSERT_TRUE(controller);
    const float length = controller->GetSystem()->GetPlayLength();
    // The quarter arc and the 0.2 s margin, about 0.6 s together, must fit into the play length,
    // or there would be nothing left to run below.
    ASSERT_GT(length, 1.0f);
    // Stops about 0.2 s short of the end, with less than 0.05 s of overrun, so the clip is still
    // there; 0.3 s more passes the end.
    Run(length - quarter - 0.2f);
    EXPECT_EQ(Effects(), 1);
    Run(0.3f);
    EXPECT_EQ(Effects(), 0);
}

TEST_F(TakeUseHints, CirclingStartsLeftOfThePointAndNeedsARadiusAndAParticle)
{
    auto system = hints->ShowCirclingHint(TakeUseGamesBase::sInventoryHintParticle, 300, 200, 35, 100, 3, false, true);
    ASSERT_TRUE(system);
    ASSERT_EQ(Effects(), 1);
    auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(room.mScene->FindClip("_root")->GetChild(0));
    // The walk starts at the left of the circle: 300 less the radius of 35.
    EXPECT_NEAR(clip->GetTranslationAbsolute().x, 265, 0.01);
    EXPECT_NEAR(clip->GetTranslationAbsolute().y, 200, 0.01);

    // The turning rate is the speed divided by the radius, as in 100/35, so a zero or negative
    // radius gives no walk and an empty result.
    EXPECT_FALSE(hints->ShowCirclingHint(TakeUseGamesBase::sInventoryHintParticle, 300, 200, 0, 100, 3, false, true));
    EXPECT_FALSE(hints->ShowCirclingHint(TakeUseGamesBase::sInventoryHintParticle, 300, 200, -5, 100, 3, false, true));
    EXPECT_FALSE(hints->ShowCirclingHint("PARTICLE_NONE", 300, 200, 35, 100, 3, false, true));
    hints->ShowHintEffect("PARTICLE_NONE", 300, 200);
    EXPECT_EQ(Effects(), 1);
    // Without a current sub-location no effect is added; the one clip still counted is from the
    // first call.
    hints->SetCurrentSubGame(nullptr);
    hints->ShowClickHintAt(300, 200);
    hints->ShowMinigameHint(300, 200);
    EXPECT_EQ(Effects(), 1);
}

// Where the spiral of ShowHintEffect at (x, y) puts its clip `elapsed`
// seconds in: eight half circles at 4 rad/s, each moving its clip by
// (r cos t + r cos a, -r sin a - r sin t), t = a - pi + 4 * time on the arc,
// from where the previous one ended; (x - 10, y) at the start.
Tesmi::TesmiVector2 SpiralAt(float x, float y, float elapsed)
{
    constexpr float kPi = 3.14159265f;
    // Over a whole arc the clip moves 2r to the right when a is 0 and 2r to the left when it is
    // pi: 20 - 40 + 60 - 80 + 100 - 100 + 120 - 120 = -40. From x - 10 that ends at x - 50.
    const float radii[] = {10, 20, 30, 40, 50, 50, 60, 60};
    float at = x - 10;
    for (int arc = 0; arc < 8; ++arc) {
        const float r = radii[arc];
        const float a = arc % 2 == 0 ? 0 : kPi;
        // An arc of pi at 4 rad/s lasts pi/4 s, so arc n begins at n pi/4. Time beyond its end is
        // cut off and left to the next arc; zero or less means that the arc has not begun.
        const float time = std::min(elapsed - static_cast<float>(arc) * kPi / 4, kPi / 4);
        if (time <= 0)
            break;
        const float t = a - kPi + 4 * time;
        const float dx = r * std::cos(t) + r * std::cos(a);
        const float dy = -r * std::sin(a) - r * std::sin(t);
        // Inside this arc both offsets count. A finished arc ends where the sine is 0, so its dy
        // vanishes and just dx is carried on.
        if (time < kPi / 4)
            return {at + dx, y + dy};
        at += dx;
    }
    return {at, y};
}

TEST_F(TakeUseHints, TheSpiralKeepsToItsEightArcsForAbout628SecondsWhileTheViewPans)
{
    // A point the view can centre on at its zoom.
    hints->ShowHintEffect(TakeUseGamesBase::sClickHintParticle, 500, 400);
    auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(room.mScene->FindClip("_root")->GetChild(0));
    ASSERT_TRUE(clip);
    EXPECT_TRUE(zoom->IsAnimating()) << "a pan to the point";
    zoom->UpdateAnimation(0.49f);
    EXPECT_TRUE(zoom->IsAnimating());
    // 0.49 s and 0.02 s add up to 0.51 s, just past the 0.5 s of the pan.
    zoom->UpdateAnimation(0.02f);
    EXPECT_FALSE(zoom->IsAnimating()) << "over 0.5 s";
    float cx = 0, cy = 0;
    zoom->GetCenter(cx, cy);
    EXPECT_NEAR(cx, 500, 0.5);
    EXPECT_NEAR(cy, 400, 0.5);
    EXPECT_NEAR(zoom->GetZoom(), 0.5, 1e-6) << "the zoom is kept";

    // Sampled a little past the middle of every arc, then after the end.
    float elapsed = 0;
    for (float sample : {0.5f, 1.2f, 2.0f, 2.6f, 3.5f, 4.2f, 5.0f, 5.9f, 6.2f, 6.4f, 7.0f}) {
        // Each gap is a single update, so some cross the end of an arc: going from 0.5 to 1.2 s
        // passes 0.785 s, and the rest of the step must count on the next arc.
        Run(sample - elapsed, sample - elapsed);
        elapsed = sample;
        const Tesmi::TesmiVector2 expected = SpiralAt(500, 400, sample);
        const Tesmi::TesmiVector2 at = clip->GetTranslationAbsolute();
        EXPECT_NEAR(at.x, expected.x, 0.3) << "at " << sample << " s";
        EXPECT_NEAR(at.y, expected.y, 0.3) << "at " << sample << " s";
    }
    EXPECT_NEAR(clip->GetTranslationAbsolute().x, 450, 0.3) << "ends 50 px left of the point";
}

TEST_F(TakeUseHints, CirclingGoesRoundItsTurnsInAbout66SecondsAndTurnsTheClipAtTheWalksRate)
{
    constexpr float kPi = 3.14159265f;
    hints->ShowCirclingHint(TakeUseGamesBase::sInventoryHintParticle, 300, 200, 35, 100, 3, true, true);
    auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(room.mScene->FindClip("_root")->GetChild(0));
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->IsGuiDraw());
    // A quarter turn at 100/35 rad/s brings it below the point.
    const float quarter = (kPi / 2) * 35 / 100;
    Run(quarter, quarter);
    EXPECT_NEAR(clip->GetTranslationAbsolute().x, 300, 0.2);
    EXPECT_NEAR(clip->GetTranslationAbsolute().y, 235, 0.2);
    // -(100 / 35) rad/s, in degrees, while it circles.
    const float rate = -(100.0f / 35) * 180 / kPi;
    // Folds the difference into -180 to 180 degrees, so whole turns don't matter.
    const auto turned = [&] { return std::remainder(clip->GetRotationDegrees() - rate * quarter, 360.0f); };
    EXPECT_NEAR(turned(), 0, 0.5);
    // Three turns take 3 * 2 pi * 0.35 = 6.6 s. At 6.4 s some 0.2 s or 20 units of the way are
    // left, well over the 5 asked for; 0.3 s later the walk is done.
    Run(6.4f - quarter, 0.05f);
    EXPECT_GT(std::hypot(clip->GetTranslationAbsolute().x - 265, clip->GetTranslationAbsolute().y - 200), 5)
        << "still on its way at 6.4 s";
    Run(0.3f, 0.05f);
    EXPECT_NEAR(clip->GetTranslationAbsolute().x, 265, 0.3) << "three turns done by 6.7 s";
    EXPECT_NEAR(clip->GetTranslationAbsolute().y, 200, 0.3);
    const float rotation = clip->GetRotationDegrees();
    EXPECT_NEAR(std::remainder(rotation, 360.0f), 0, 1.0) << "three whole turns of the clip too";
    Run(1, 0.05f);
    EXPECT_NEAR(clip->GetRotationDegrees(), rotation, 1e-3) << "the turning ends with the circling";
}

}  // namespace
