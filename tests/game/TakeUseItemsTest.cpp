// Taking and using items on the take-and-use screen: picks, drops on the
// objects under the held item, returns to the bar, and the combo score.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "animation/flarnParticleManager.h"
#include "game/HiddenObjectsList.h"
#include "game/ItemConditions.h"
#include "game/ItemFixture.h"
#include "game/ItemSlot.h"
#include "graphics/widgets/ButtonEx.h"
#include "profile/PlayerProfile.h"
#include "profile/StatsListener.h"
#include "scene/ObjectsContainer.h"
#include "scene/SceneTestSupport.h"
#include "scenegraph/Clip.h"

namespace {

using GameTest::Log;
using Tesmi::ActiveObject;
using Tesmi::eUseDone;
using Tesmi::eUseNone;
using Tesmi::eUseRefused;
using Tesmi::eUseResult;
using Tesmi::Item;
using Tesmi::TesmiVector2;
using ItemPtr = boost::shared_ptr<Item>;

// Records hint notifications and drops; opens the scoring values.
class UseScreen : public ItemSupport::ItemScreen {
public:
    UseScreen(Tesmi::TesmiAppBase* app, Log* sounds, Log* log) : ItemScreen(app, sounds), mLog(log) {}
    // Both hint overrides only write to the log and don't call the base class, so a test can check
    // the place of a hint among the other events.
    void NotifyHintsPick(const ItemPtr& item) override { mLog->push_back("hint pick " + item->GetName()); }
    void NotifyHintsUse(const std::string& name, ActiveObject& target) override
    {
        mLog->push_back("hint use " + name + " on " + target.GetName());
    }
    void OnItemDropped(bool used, bool intoInventory) override
    {
        // The two flags are written as digits, used first and then intoInventory. "dropped 10" is
        // an item an object reacted to, "dropped 01" one filed into the bar, and "dropped 00" one
        // that the objects declined.
        mLog->push_back("dropped " + std::to_string(used) + std::to_string(intoInventory));
    }
    void SetScoring(int combo, int divider, int points, int correct)
    {
        // The tests expect gains that fit mCorrectActionPoints + mComboPoints * (mCombo /
        // mComboDivider) with integer division, using the counter as it was before the use. With
        // 3, 3, 5 and 10 the next correct use brings 10 + 5 * 1 = 15.
        mCombo = combo, mComboDivider = divider, mComboPoints = points, mCorrectActionPoints = correct;
    }
    void SetItemUseEnabled(bool on) { mItemUseEnabled = on; }
    void SetReady(bool ready) { mReady = ready; }
    float IdleTimer() const { return mIdleTimer; }
    std::vector<sSubGame*>& SubGames() { return mSubGames; }

private:
    Log* mLog;
};

// Writes to the same log as UseScreen, so one comparison covers both the statistics and the
// screen's own notifications, in their order.
class StatsItems : public Tesmi::StatsListener {
public:
    explicit StatsItems(Log* log) : mLog(log) {}
    void OnCorrectItemAction(Tesmi::sLevelInfo*) override { mLog->push_back("stats correct"); }
    void OnIncorrectItemAction(Tesmi::sLevelInfo*) override { mLog->push_back("stats incorrect"); }

private:
    Log* mLog;
};

// A room whose scene defines "DefaultCantUse", a bar at window (100, 600)
// (game (203, 546) to (743, 594) in the zoomed view), a current profile whose item
// statistics go into the log, and the pick particle.
class TakeUseItems : public ItemSupport::ItemTestBase {
protected:
    TakeUseItems()
    {
        use = std::make_shared<UseScreen>(app.get(), &sounds, &log);
        InstallScreen(use);
        ListParticles({Tesmi::TakeUseGamesBase::kPickParticle, Item::PARTICLE_ITEM_FLOATING});
        room.mScene = files.Load("<scene><root><clip name='Shelf' transx='10' transy='20'/></root>"
                                 "<variables><var name='DefaultCantUse' value='CANT_USE'/></variables></scene>");
        use->SetCurrentSubGame(&room);
        bar()->mPosition = TesmiVector2(100, 600);
        profile = std::make_shared<Tesmi::PlayerProfile>();
        // The listener is added before BeginLevel and before any use, so item actions of the test
        // reach the log from the start.
        profile->GetStatsCollector()->AddListener(std::make_shared<StatsItems>(&log));
        Tesmi::GamesBase::SetCurrentProfile(profile);
        profile->GetStatsCollector()->BeginLevel(screen.get(), "UseScreen", screen->GetInstanceId());
        // Starting values for tests that set no others: counter 0, one step up per 3 correct uses,
        // 5 points a step and 10 for the action itself. A first correct use therefore brings 10.
        use->SetScoring(0, 3, 5, 10);
    }
    ~TakeUseItems() override
    {
        // The body of the destructor runs before the members are destroyed, so the sub-games are
        // reset while use, log and files still exist. The use handlers made by Target() hold this
        // fixture's pointer.
        room.Reset();
        other.Reset();
    }

    const boost::shared_ptr<Tesmi::Inventory>& bar() const { return use->GetInventory(); }
    // An item lying in the room at (x, y).
    ItemPtr InRoom(const std::string& name, float x = 200, float y = 150)
    {
        ItemPtr item = MakeItem(name);
        // Shelf is the translated clip of the room's scene. The pick effect is expected under this
        // clip, which lets a test tell scene coordinates from coordinates local to the parent.
        item->mParentPath = "_root.Shelf";
        item->GatherSound = "SND_GATHER";
        EXPECT_TRUE(use->AddObjectToSubGameAt(item, x, y, false));
        return item;
    }
    // An item on the cursor, picked with the bar hidden, then moved to (x, y).
    ItemPtr Held(const std::string& name, float x, float y)
    {
        ItemPtr item = InRoom(name);
        // With the bar hidden a picked item stays on the cursor; with the bar shown and enabled it
        // would go straight into it. The bar is shown again right after the pick, so tests that
        // need it hidden must hide it themselves.
        bar()->mSetActive(false);
        EXPECT_TRUE(use->PickItem(item.get()));
        bar()->mSetActive(true);
        item->SetItemPosition(x, y);
        // Drops the hint and the sound of the pick, so that a test compares only what happens
        // after the item is in hand.
        log.clear();
        sounds.clear();
        return item;
    }
    // A 40 x 40 object at (x, y) whose use handler notes the offer and answers.
    boost::shared_ptr<ActiveObject> Target(const std::string& name, float x, float y,
                                           std::function<eUseResult(ItemPtr&)> answer)
    {
        auto object = use->CreateActiveObjectWithCallback("_root", name.c_str(), static_cast<int>(x),
                                                          static_cast<int>(y), 40, 40, "", {});
        // The name and the answer are copied into the handler, but whatever the answer captured by
        // reference must outlive the object. The item arrives by reference, so an answer that
        // resets it takes it out of the player's hand.
        object->mUseHandler = [this, name, answer](ActiveObject&, ItemPtr& item) {
            log.push_back("offer " + name);
            return answer(item);
        };
        return object;
    }
    int Points() const { return profile->miPoints; }
    bool InBar(const ItemPtr& item) const
    {
        // The cast brings the bar to the holder's pointer type, so this compares identity: the
        // item must be held by this very bar, not by a slot or the room.
        return item->GetHolder() == boost::static_pointer_cast<Tesmi::ItemContainer>(bar());
    }
    // An empty string stands for no hint at all, so tests can compare with "" whether or not the
    // screen has a hint object.
    std::string Description() const { return use->DescriptionHint() ? use->DescriptionHint()->GetText() : ""; }

    std::shared_ptr<UseScreen> use;
    Log log;
    SceneTest::SceneFiles files;
    Tesmi::TakeUseGamesBase::sSubGame room;
    Tesmi::TakeUseGamesBase::sSubGame other;
    std::shared_ptr<Tesmi::PlayerProfile> profile;
};

auto Answer(eUseResult result)
{
    return [result](ItemPtr&) { return result; };
}
auto Consume()
{
    return [](ItemPtr& item) {
        // Resetting the reference is what marks the item as used up. Answer(eUseDone) leaves it
        // alone, and the item then stays on the cursor as a tool does.
        item.reset();
        return eUseDone;
    };
}

TEST_F(TakeUseItems, ComboScoringRisesWithCorrectUsesAndRestartsAfterARefusal)
{
    struct Case {
        const char* what;
        int combo, divider, points, correct;
        std::vector<eUseResult> answers;
        std::vector<int> gains;
        int comboAfter;
    };
    // In "series" the counter before the uses runs 0 to 5, and 0/3 to 2/3 give step 0 while 3/3 to
    // 5/3 give step 1, hence three gains of 10 and three of 15. A refusal gains nothing and sets
    // the counter to 0, so the next use brings 10 and leaves 1. Divider 0 gives no bonus but still
    // counts, 9 to 11. At the ends of the int range the gain is clamped, and the counter stays at
    // INT_MAX instead of wrapping.
    const Case cases[] = {
        {"series", 0, 3, 5, 10, {eUseDone, eUseDone, eUseDone, eUseDone, eUseDone, eUseDone},
         {10, 10, 10, 15, 15, 15}, 6},
        {"refusal", 3, 3, 5, 10, {eUseDone, eUseRefused, eUseDone}, {15, 0, 10}, 1},
        {"other answers refuse", 3, 3, 5, 10, {static_cast<eUseResult>(7), eUseDone}, {0, 10}, 1},
        {"divider 0", 9, 0, 5, 10, {eUseDone, eUseDone}, {10, 10}, 11},
        {"counter at the top", INT_MAX, 1, 2, 10, {eUseDone}, {INT_MAX}, INT_MAX},
        {"counter at the bottom", INT_MIN, 1, 2, 10, {eUseDone}, {INT_MIN}, INT_MIN + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the nail of the previous case, whose handler refers to that round's next and
        // case. Left in the room it could be offered the new hammer.
        room.mObjects.clear();
        ItemPtr hammer = Held("hammer", 400, 300);
        size_t next = 0;
        Target("nail", 400, 300, [&](ItemPtr&) { return c.answers[next++]; });
        use->SetScoring(c.combo, c.divider, c.points, c.correct);
        for (int gain : c.gains) {
            // Clearing the points before the drop makes Points() the gain of this one use, and
            // keeps the INT_MAX and INT_MIN cases from adding to an earlier total.
            profile->miPoints = 0;
            // The hammer is not consumed, so it stays in hand and one pick serves the whole
            // series. The result is true for refusals too, since an object was there to react.
            EXPECT_TRUE(use->ReleaseHeldItem());
            EXPECT_EQ(Points(), gain);
        }
        EXPECT_EQ(use->GetCombo(), c.comboAfter);
        use->mReset();
        // mReset() leaves no current sub-location, so the room has to be set again before the next
        // case can put an item into it.
        use->SetCurrentSubGame(&room);
    }
    EXPECT_FLOAT_EQ(use->IdleTimer(), 30.0f);

    // A restart keeps the counter.
    use->SetScoring(4, 3, 5, 10);
    use->mReset();
    EXPECT_EQ(use->GetCombo(), 4);
    EXPECT_FALSE(use->GetHeldItem());
    EXPECT_EQ(use->GetCurrentSubGame(), nullptr);
}

TEST_F(TakeUseItems, TheObjectMadeLastTakesTheItemFirst)
{
    ItemPtr key = Held("key", 400, 300);
    Target("chest", 400, 300, Consume());
    // The lid lies 10 units off in both directions but is still reached by the item at (400, 300),
    // so both objects are candidates and only the order decides.
    Target("lid", 410, 310, Consume());
    EXPECT_TRUE(use->ReleaseHeldItem());
    // The chest doesn't appear in the log: once the lid has consumed the key, the walk through the
    // objects ends.
    EXPECT_EQ(log, (Log{"offer lid", "hint use key on lid", "stats correct", "dropped 10"}));
    EXPECT_FALSE(use->GetHeldItem());
    EXPECT_FALSE(InBar(key));
    EXPECT_EQ(Points(), 10);
    EXPECT_EQ(screen->GetCommandManager().GetCommands().size(), 0u) << "no use animation for a consumed item";
}

TEST_F(TakeUseItems, ObjectsThatAllDeclineGetOneRefusalText)
{
    ItemPtr key = Held("key", 400, 300);
    Target("a", 400, 300, Answer(eUseNone));
    Target("b", 400, 300, Answer(eUseNone));
    Target("c", 400, 300, Answer(eUseNone));
    // Would accept the key, but lies away from it. Its absence from the log shows that only
    // objects under the item are asked.
    Target("far", 800, 100, Answer(eUseDone));
    EXPECT_TRUE(use->ReleaseHeldItem());
    // Objects are asked from the newest to the oldest, and a decline counts as an incorrect action
    // for each one asked. The drop itself is reported once, after the last answer.
    EXPECT_EQ(log, (Log{"offer c", "stats incorrect", "offer b", "stats incorrect", "offer a", "stats incorrect",
                        "dropped 00"}));
    EXPECT_EQ(Description(), "CANT_USE");
    EXPECT_EQ(use->GetHeldItem(), key);
    EXPECT_EQ(Points(), 0);
}

TEST_F(TakeUseItems, AToolUsedCorrectlyStaysOnTheCursorInFront)
{
    ItemPtr hammer = Held("hammer", 400, 300);
    hammer->SetUseAnimation([this](boost::shared_ptr<Tesmi::TTransform>, Tesmi::TCommandManager*) {
        log.push_back("swing");
    });
    auto nail = Target("nail", 400, 300, Answer(eUseDone));
    auto button = nail->GetButton();
    button->mClickCallback = [this](Tesmi::Widget*) { log.push_back("click"); };
    // Puts the nail's button above the hammer's, so the last check of this test holds only if the
    // use brings the hammer back to the front.
    nail->BringButtonToFront();
    EXPECT_TRUE(use->ReleaseHeldItem());
    // The order matters: the target's click callback runs before the item's use animation, and
    // hint, statistics and drop report follow both.
    EXPECT_EQ(log, (Log{"offer nail", "click", "swing", "hint use hammer on nail", "stats correct", "dropped 10"}));
    EXPECT_EQ(use->GetHeldItem(), hammer);
    EXPECT_EQ(Points(), 10);
    auto* parent = hammer->GetButton()->GetParent();
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent->IsDrawnBelow(button.get(), hammer->GetButton().get()));
}

TEST_F(TakeUseItems, ADropOffTheObjectsGoesToTheBarOnlyWhenItLiesOnIt)
{
    struct Case {
        const char* what;
        TesmiVector2 at;  // game point
        bool barShown;
        bool result;
        bool inBar;
    };
    // The bar's edges count as inside, at both (203, 546) and (743, 594), while half a unit to the
    // right is outside. The point (400, 560) lies within the bar's area, so the last case fails
    // only because the bar is hidden.
    const Case cases[] = {
        {"top left corner", {203, 546}, true, true, true},
        {"bottom right corner", {743, 594}, true, true, true},
        {"just outside", {743.5f, 594}, true, false, false},
        {"bar hidden", {400, 560}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemPtr key = Held("key", c.at.x, c.at.y);
        bar()->mSetActive(c.barShown);
        EXPECT_EQ(use->ReleaseHeldItem(), c.result);
        EXPECT_EQ(InBar(key), c.inBar);
        // A drop that meets neither an object nor the bar returns false and sends no drop report
        // or refusal text, unlike one that objects decline.
        EXPECT_EQ(log, c.inBar ? Log{"dropped 01"} : Log{});
        EXPECT_EQ(Description(), "");
        bar()->mSetActive(true);
        // Also frees the cursor in the cases where the key is still held, so that the next Held()
        // can pick a new one.
        use->mReset();
        use->SetCurrentSubGame(&room);
    }
}

TEST_F(TakeUseItems, PressesDropUseAndReturnTheHeldItem)
{
    ItemPtr key = Held("key", 400, 300);
    const int id = key->GetButton()->mId;
    // While item use is off, a press, DropHeldItem() and ReleaseHeldItem() must all leave the key
    // in hand.
    use->SetItemUseEnabled(false);
    use->ButtonDown(id, 1, 1);
    use->DropHeldItem();
    EXPECT_FALSE(use->ReleaseHeldItem());
    EXPECT_EQ(use->GetHeldItem(), key) << "item use disabled";
    use->SetItemUseEnabled(true);

    // No object lies under the key and it isn't over the bar, yet a press puts it into the bar.
    // ReleaseHeldItem() at such a place would leave it on the cursor.
    use->ButtonDown(id, 1, 1);
    EXPECT_FALSE(use->GetHeldItem());
    EXPECT_TRUE(InBar(key));
    use->ButtonDown(id, 1, 1);  // nothing held: nothing happens

    // DropHeldItem files the item even into a hidden, disabled bar, and
    // UseHeldItem leaves the bar as it was.
    ItemPtr coin = Held("coin", 400, 300);
    bar()->mSetActive(false);
    bar()->SetDisabledFlag(true);
    use->DropHeldItem();
    EXPECT_TRUE(InBar(coin));
    EXPECT_FALSE(bar()->mActive);
    EXPECT_TRUE(bar()->mDisabled);
    bar()->mSetActive(true);
    bar()->SetDisabledFlag(false);

    ItemPtr gem = Held("gem", 400, 300);
    Target("box", 400, 300, [this](ItemPtr& item) {
        // The handler hides the bar in the middle of the use. The check after UseHeldItem()
        // expects it shown again, so the state from before the call is restored.
        bar()->mSetActive(false);
        item.reset();
        return eUseDone;
    });
    use->UseHeldItem();
    EXPECT_FALSE(use->GetHeldItem());
    EXPECT_TRUE(bar()->mActive);
}

TEST_F(TakeUseItems, HandlersThatChangeTheObjectListDuringTheDrop)
{
    ItemPtr key = Held("key", 400, 300);
    // A null entry in the object list must be passed over by the walk.
    room.mObjects.push_back(nullptr);
    Target("first", 400, 300, Answer(eUseNone));
    Target("remover", 400, 300, [&](ItemPtr&) {
        // Releases itself while it is asked, and walks to another sub-location.
        room.mObjects.pop_back();
        use->SetCurrentSubGame(&other);
        return eUseNone;
    });
    EXPECT_TRUE(use->ReleaseHeldItem());
    // "first" is still asked although the current sub-location changed in between, so the walk
    // goes on through the room where the drop began.
    EXPECT_EQ(log, (Log{"offer remover", "stats incorrect", "offer first", "stats incorrect", "dropped 00"}));
    EXPECT_EQ(Description(), "") << "the new sub-location's scene has no refusal text";

    use->SetCurrentSubGame(&room);
    log.clear();
    Target("taker", 400, 300, [&](ItemPtr&) {
        // The object leaves the list here too, but this time its name is still needed for the hint
        // that follows the refusal.
        room.mObjects.pop_back();
        return eUseRefused;
    });
    use->SetScoring(5, 3, 5, 10);
    EXPECT_TRUE(use->ReleaseHeldItem());
    // A refusal ends the walk, so "first" is not offered the key. It is reported with the used
    // flag set, because an object reacted, although the item stays in hand and the counter falls
    // from 5 to 0.
    EXPECT_EQ(log, (Log{"offer taker", "hint use key on taker", "stats incorrect", "dropped 10"}));
    EXPECT_EQ(use->GetCombo(), 0);
    EXPECT_EQ(use->GetHeldItem(), key);
}

TEST_F(TakeUseItems, PicksFromTheSceneScoreAccordingToTheBar)
{
    struct Case {
        const char* what;
        bool shown, disabled;
        int points;
        bool inBar;
        Log sounds;
        int newEffects;  // the pick particle, and the floating one of an item given to the bar
    };
    // Points depend on whether the bar is shown, not on whether it takes the item. A disabled bar
    // still gives 10 points and both effects, but the key ends on the cursor, so the pick sound
    // follows the gather sound.
    const Case cases[] = {
        {"bar shown", true, false, 10, true, {"SND_GATHER"}, 2},
        {"bar hidden", false, false, 0, false, {"SND_PICK"}, 1},
        {"bar disabled", true, true, 10, false, {"SND_GATHER", "SND_PICK"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter is set back for each case, so a scoring pick is worth exactly 10, with no
        // combo bonus carried over.
        use->SetScoring(0, 3, 5, 10);
        profile->miPoints = 0;
        bar()->mSetActive(c.shown);
        bar()->SetDisabledFlag(c.disabled);
        ItemPtr key = InRoom("key", 220, 170);
        log.clear();
        sounds.clear();
        // Counted just before the pick, since effects of earlier cases may still be running.
        const int effects = screen->GetParticleManager()->GetCount();
        EXPECT_TRUE(use->PickItemById(key->GetButton()->mId));
        EXPECT_EQ(Points(), c.points);
        EXPECT_EQ(InBar(key), c.inBar);
        EXPECT_EQ(use->GetHeldItem() == key, !c.inBar);
        EXPECT_EQ(key->GetState(), c.inBar ? Item::kInInventory : Item::kOnCursor);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(log, Log{"hint pick key"});
        EXPECT_TRUE(room.mContainer->GetObjects().empty());
        // The pick particle's clip sits at the item, under the item's parent clip.
        const auto shelf = room.mScene->FindClip("_root.Shelf");
        // The newest child of the shelf is taken to be the effect of this pick.
        ASSERT_GT(shelf->GetChildCount(), 0);
        const auto effect = boost::dynamic_pointer_cast<Tesmi::Clip>(shelf->GetChild(shelf->GetChildCount() - 1));
        ASSERT_TRUE(effect);
        // The position is compared in absolute coordinates. Under the shelf at (10, 20), a clip
        // that shows at (220, 170) has the local position (210, 150), so using the item's point
        // unconverted would miss by the shelf's offset.
        EXPECT_TRUE(effect->GetTranslationAbsolute().ApproxEquals(TesmiVector2(220, 170), 0.01f));
        EXPECT_FALSE(effect->IsGuiDraw());
        EXPECT_EQ(screen->GetParticleManager()->GetCount(), effects + c.newEffects);
        use->mReset();
        use->SetCurrentSubGame(&room);
        bar()->SetDisabledFlag(false);
    }
}

TEST_F(TakeUseItems, PicksFromTheBarOrASlotScoreNothing)
{
    ItemPtr key = MakeItem("key");
    ASSERT_TRUE(use->AddItemToInventory(key));
    ASSERT_TRUE(InBar(key));
    // Clears whatever filing the key into the bar may have added, so that the checks below see the
    // pick alone.
    profile->miPoints = 0;
    sounds.clear();
    log.clear();
    // The bar is shown and enabled, yet the key goes to the cursor: an item that already lies in
    // the bar is not sent back into it.
    EXPECT_TRUE(use->PickItem(key.get()));
    EXPECT_EQ(use->GetHeldItem(), key);
    EXPECT_TRUE(key->mHeld);
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(log, Log{}) << "no pick hint";

    auto slot = use->CreateItemSlot("_root", "socket", 400, 300, {},
                                    boost::make_shared<Tesmi::ItemNameCondition>("gem"), "", {});
    // Gives the slot an area around (400, 300), so that the key dropped there meets it.
    slot->SetSize(40, 40, false);
    key->SetItemPosition(400, 300);
    EXPECT_TRUE(use->ReleaseHeldItem());
    // The slot's condition names "gem", but it accepts the key all the same. The condition decides
    // whether the item is the correct one, not whether it may lie there.
    ASSERT_EQ(slot->GetItem(), key);
    EXPECT_EQ(Points(), 0) << "a slot answers 2 for an item that is not its correct one";
    // Known scoring values make a wrongly scored pick visible as 10 points.
    use->SetScoring(0, 3, 5, 10);
    log.clear();
    sounds.clear();
    EXPECT_TRUE(use->PickItemById(key->GetButton()->mId));
    EXPECT_EQ(use->GetHeldItem(), key);
    EXPECT_EQ(Points(), 0);
    EXPECT_FALSE(slot->GetItem());

    // While an item is held, another pick is refused when the bar is hidden,
    // or when the held item cannot go back into it.
    ItemPtr coin = InRoom("coin");
    // A second pick first has to put the held key into the bar. The three refusals block that in
    // turn: bar hidden, bar disabled and item use switched off.
    bar()->mSetActive(false);
    EXPECT_FALSE(use->PickItem(coin.get()));
    bar()->mSetActive(true);
    bar()->SetDisabledFlag(true);
    EXPECT_FALSE(use->PickItem(coin.get()));
    bar()->SetDisabledFlag(false);
    use->SetItemUseEnabled(false);
    EXPECT_FALSE(use->PickItem(coin.get()));
    use->SetItemUseEnabled(true);
    EXPECT_EQ(use->GetHeldItem(), key);
    // A refused pick must leave the coin lying in the room, not half taken out of it.
    EXPECT_EQ(room.mContainer->GetObjects().back(), coin);
    // With nothing in the way the key returns to the bar first, and the coin then follows the rule
    // for scene picks with the bar shown and goes into the bar as well.
    EXPECT_TRUE(use->PickItem(coin.get()));
    EXPECT_TRUE(InBar(key));
    EXPECT_TRUE(InBar(coin));
}

TEST_F(TakeUseItems, ButtonIdsOutsideTheObjectTableAndNullSubLocationsPickNothing)
{
    ItemPtr key = InRoom("key");
    // Includes both ends of the int range, so turning an id into a table index must neither
    // overflow nor read outside the table.
    for (int id : {INT_MIN, -1, 0, 999, 1000 + Tesmi::kBaseObjectTableSize, INT_MAX})
        EXPECT_FALSE(use->PickItemById(id)) << id;
    // The door has a valid index in the object table, so this id passes the range check and is
    // turned down because the object is not an Item.
    auto door = use->CreateActiveObject("_root", "door", 10, 10, "", {});
    EXPECT_FALSE(use->PickItemById(Tesmi::kObjectButtonIdBase + door->GetIndex())) << "not an item";
    use->SetCurrentSubGame(nullptr);
    EXPECT_EQ(screen->GetScene(), nullptr);
    // The key's button id is still the same, but without a current sub-location there is nothing
    // to pick from.
    EXPECT_FALSE(use->PickItemById(key->GetButton()->mId));
    EXPECT_FALSE(use->ReturnHeldItemToInventory());
    EXPECT_FALSE(use->ReleaseHeldItem());
}

TEST_F(TakeUseItems, WarnIfItemComparesExactly)
{
    room.mScene = files.Load("<scene><root/><variables><var name='NO_KEY' value='TXT_NO_KEY'/></variables></scene>",
                             nullptr, "warn.xml");
    // Setting the same sub-location again after replacing its scene makes the screen work with the
    // new one.
    use->SetCurrentSubGame(&room);
    ItemPtr key = MakeItem("Key");
    key->SetType("tool");
    // Name matching is case-sensitive and takes the whole name: "key" and "Key2" both miss "Key".
    // A null item matches nothing, and a miss shows no text.
    EXPECT_FALSE(use->WarnIfItem(key, "key", "NO_KEY", false));
    EXPECT_FALSE(use->WarnIfItem(key, "Key2", "NO_KEY", false));
    EXPECT_FALSE(use->WarnIfItem({}, "Key", "NO_KEY", false));
    EXPECT_EQ(Description(), "");
    // With the last argument true the type is compared instead of the name. The text shown is the
    // value of the scene variable NO_KEY, not the variable's name.
    EXPECT_TRUE(use->WarnIfItem(key, "tool", "NO_KEY", true));
    EXPECT_EQ(Description(), "TXT_NO_KEY");
}

}  // namespace

namespace {

TEST_F(TakeUseItems, TheHeldItemFollowsTheCursor)
{
    use->MouseMove(1, 1);  // nothing held
    ItemPtr key = Held("key", 400, 300);
    registry->input->SetMousePosition(300, 200);
    // The arguments (5, 5) differ from the input's mouse position on purpose: the item must follow
    // the input's position, here (300, 200).
    use->MouseMove(5, 5);
    EXPECT_TRUE(key->GetTranslationAbsolute().ApproxEquals(TesmiVector2(300, 200), 0.001f));
    registry->input->SetMousePosition(310, 220);
    // Hovering over the held item's own button has to move it in the same way as a plain mouse
    // move.
    use->ButtonHover(key->GetButton()->mId, 5, 5);
    EXPECT_TRUE(key->GetTranslationAbsolute().ApproxEquals(TesmiVector2(310, 220), 0.001f));
    // A drag moves it by the reported point less half its size.
    ASSERT_EQ(key->mWidth, 20);
    ASSERT_EQ(key->mHeight, 10);
    // An odd width shows the rounding: half of 21 counts as 10, not 10.5. The drag gives x = 310 +
    // 10 - 10 = 310 and y = 220 + 20 - 5 = 235, so the reported point is added to where the item
    // stood.
    key->mWidth = 21;
    use->ButtonDrag(key->GetButton()->mId, 10, 20);
    EXPECT_TRUE(key->GetTranslationAbsolute().ApproxEquals(TesmiVector2(310 + 10 - 10, 220 + 20 - 5), 0.001f));
}

}  // namespace

namespace {

// Takes every item offered to it.
class TakingList : public Tesmi::HiddenObjectsList {
public:
    using HiddenObjectsList::HiddenObjectsList;
    bool TryTakeHeldItem(ItemPtr& item) override
    {
        taken = item;
        // Clearing the caller's reference tells the screen that the item is gone, so it goes
        // neither to the cursor nor into the bar. The list keeps its own reference in taken.
        item.reset();
        return true;
    }
    ItemPtr taken;
};

TEST_F(TakeUseItems, AnItemAHiddenObjectListTakesAtOnceScoresNothing)
{
    // A plain list that lets the key pass. Its presence must not keep the other list from getting
    // the item.
    const auto skipping = std::make_shared<Tesmi::HiddenObjectsList>("plain");
    const auto list = std::make_shared<TakingList>("list");
    use->AddHiddenObjectsList(skipping);
    use->AddHiddenObjectsList(list);
    ItemPtr key = InRoom("key");
    log.clear();
    EXPECT_TRUE(use->PickItem(key.get()));
    EXPECT_EQ(list->taken, key);
    EXPECT_FALSE(use->GetHeldItem());
    EXPECT_FALSE(InBar(key));
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(log, Log{"hint pick key"});
    // The shelf has no children in the scene file, so the count of 1 is the effect alone. The pick
    // particle and the hint come even when a list takes the item.
    EXPECT_EQ(room.mScene->FindClip("_root.Shelf")->GetChildCount(), 1) << "the pick particle";
}

// Each pick leaves its effect under the item's parent while it runs; the
// effect's clip leaves the tree when the effect has ended.
TEST_F(TakeUseItems, PickEffectsLeaveTheSceneWhenTheyEnd)
{
    const auto root = room.mScene->FindClip("_root");
    // Counted before the first pick, as the number the scene has to return to once the effects are
    // over.
    const int before = root->GetChildCount();
    bar()->mSetActive(true);
    for (int i = 0; i < 20; ++i) {
        ItemPtr item = InRoom("stone" + std::to_string(i), 200 + 10 * i, 150);
        // Replaces the shelf path set by InRoom(), so the effects become direct children of the
        // root, whose count this test watches.
        item->mParentPath = "_root";
        ASSERT_TRUE(use->PickItem(item.get()));
        // Time moves on by 0.1 between picks, so the effects start at different moments and
        // overlap.
        use->UpdateElapsed(0.1f);
    }
    EXPECT_GT(root->GetChildCount(), before) << "the effects still run";
    // 120 steps of 0.1 add 12 units of time after the last pick, enough for the newest effect to
    // end as well.
    for (int frame = 0; frame < 120; ++frame)
        use->UpdateElapsed(0.1f);
    EXPECT_EQ(root->GetChildCount(), before);
}

}  // namespace
