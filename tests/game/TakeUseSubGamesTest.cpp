// Sub-locations of the take-and-use screen, the glimmer, items and slots
// made from scene definitions, and the use animations of tools.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "animation/flarnParticleManager.h"
#include "animation/flarnParticleSystem.h"
#include "game/ItemFixture.h"
#include "game/ItemSlot.h"
#include "game/ItemsUseAnimations.h"
#include "platform/CRuntime.h"
#include "scene/ObjectsContainer.h"
#include "scene/SceneTestSupport.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommandManager.h"
#include "scenegraph/TTransformTree.h"

namespace {

using GameTest::Log;
using Tesmi::Item;
using Tesmi::TakeUseGamesBase;
using Tesmi::TesmiVector2;
using ItemPtr = boost::shared_ptr<Item>;

// Widens access to what ItemScreen keeps for derived classes, so a test can step the glimmer by
// itself and edit the sub-location list directly, including into states that registration does not
// produce.
class SubGameScreen : public ItemSupport::ItemScreen {
public:
    using ItemScreen::ItemScreen;
    void SetReady(bool ready) { mReady = ready; }
    void Glimmer(float seconds) { UpdateGlimmer(seconds); }
    std::vector<sSubGame*>& SubGames() { return mSubGames; }
    // An empty result means either that no hint exists yet or that it is no longer showing. A
    // message that was just told to hide may still count as showing, so the tests call FadeMessage
    // before they expect an empty string.
    std::string Message() const { return mMessageHint && mMessageHint->IsShowing() ? mMessageHint->GetText() : ""; }
    bool PendingHighlight() const { return mPendingHighlight; }
    // Lets a hidden message fade out.
    void FadeMessage() { mMessageHint->Update(1.0f); }
};

// Pictures "LAY", "ICON" and "TEX", and the glimmer particle.
class TakeUseSubGames : public ItemSupport::ItemTestBase {
protected:
    TakeUseSubGames()
    {
        sub = std::make_shared<SubGameScreen>(app.get(), &sounds);
        InstallScreen(sub);
        LoadPictures({"LAY", "ICON", "TEX"});
        ListParticles({TakeUseGamesBase::sGlimmerParticle, TakeUseGamesBase::kPickParticle,
                       Item::PARTICLE_ITEM_FLOATING});
        // The glimmer state is static and outlives a screen, so it is cleared on both sides of a
        // test; otherwise a half-finished interval or round would carry over.
        TakeUseGamesBase::ResetGlimmer();
        // A fixed seed makes the intervals and picks repeat from run to run. The first test seeds
        // with the same value to replay the sequence.
        Platform::CrtSrand(11);
    }
    ~TakeUseSubGames() override
    {
        // This body runs while the screen and the scene files still exist. Without it the records
        // would go first, since members are destroyed in reverse order of declaration and a, b and
        // c come last.
        for (auto* room : {&a, &b, &c})
            room->Reset();
        TakeUseGamesBase::ResetGlimmer();
        // 1 is the seed that C's rand starts from when srand was not called, so later tests see
        // the usual sequence.
        Platform::CrtSrand(1);
    }

    // An object of the current sub-location at (x, y) that may glimmer.
    boost::shared_ptr<Tesmi::ActiveObject> Shiny(const char* name, float x, float y, bool glimmering = true)
    {
        // The object goes into the current sub-location, so SetCurrentSubGame has to come first.
        // Give each object its own x, because GlimmerXs tells them apart by nothing else.
        auto object = sub->CreateActiveObjectWithCallback("_root", name, static_cast<int>(x), static_cast<int>(y),
                                                          20, 20, "", {});
        object->mGlimmering = glimmering;
        return object;
    }
    // The x of every glimmer spawned so far, in order.
    std::vector<int> GlimmerXs() const
    {
        // Reads the systems the particle manager holds now. This equals the full history because
        // the tests step UpdateGlimmer alone and do not advance the particles, so no finished
        // system drops out.
        std::vector<int> xs;
        const auto& particles = *screen->GetParticleManager();
        for (int i = 0; i < particles.GetCount(); ++i) {
            float x = 0, y = 0;
            particles.GetEntry(i).mSystem->GetPosition(x, y);
            xs.push_back(static_cast<int>(x));
        }
        return xs;
    }
    // Steps of 0.25 s until `seconds` have passed; the times of new glimmers.
    std::vector<float> Run(float seconds, float& clock)
    {
        std::vector<float> times;
        // 0.25 has an exact binary form, so neither t nor the caller's clock gathers rounding
        // error and the times can be compared with whole seconds. Run(3, clock) makes 12 steps,
        // the last one ending at exactly 3.0.
        for (float t = 0; t < seconds; t += 0.25f) {
            const size_t before = GlimmerXs().size();
            sub->Glimmer(0.25f);
            clock += 0.25f;
            // Compares counts around a single step, so two glimmers within one step would be
            // recorded as one time.
            if (GlimmerXs().size() > before)
                times.push_back(clock);
        }
        return times;
    }

    std::shared_ptr<SubGameScreen> sub;
    SceneTest::SceneFiles files;
    // The screen is given the addresses of these records, so they must stay in place for the whole
    // test.
    TakeUseGamesBase::sSubGame a, b, c;
};

TEST_F(TakeUseSubGames, GlimmersComeAfterThreeSecondsThenEveryTenToSeventeenEachObjectOnce)
{
    // The drawing order of the C runtime's generator from this seed: an
    // interval, then a pick.
    std::vector<int> draws;
    // Eight values make four pairs of interval and pick, so the intervals sit at the even indexes.
    // Three of them are checked below.
    for (int i = 0; i < 8; ++i)
        draws.push_back(Platform::CrtRand());
    // Drawing the values moved the generator on; seeding again lets the screen draw the same ones.
    Platform::CrtSrand(11);

    sub->SetCurrentSubGame(&a);
    Shiny("one", 100, 100);
    Shiny("two", 200, 100);
    // Two objects that must stay out of the pool: one does not glimmer, the other would but is
    // inactive.
    Shiny("dull", 300, 100, false);
    Shiny("off", 400, 100)->mSetActive(false);
    // Items compete in the same pool as plain objects, which is why 500 is expected in the first
    // round.
    ItemPtr coin = MakeItem("coin");
    coin->mGlimmering = true;
    sub->AddObjectToSubGameAt(coin, 500, 100, false);

    float clock = 0;
    // Twenty seconds is well past the first delay of three, so a timer that kept counting while
    // disabled would show up here.
    sub->SetGlimmerEnabled(false);
    EXPECT_TRUE(Run(20, clock).empty()) << "time stands still while disabled";
    sub->SetGlimmerEnabled(true);
    clock = 0;
    // After the first glimmer at 3 s, three intervals of at most 17 s end by 54 s, so 63 s is
    // enough for the four times needed whatever the seed.
    const std::vector<float> times = Run(3 + 60, clock);
    ASSERT_GE(times.size(), 4u);
    EXPECT_FLOAT_EQ(times[0], 3.0f);
    // The remainder of 8 plus 10 gives 10 to 17 seconds; a draw of 13 would give 5 + 10 = 15. The
    // gaps for i = 1, 2 and 3 use draws 0, 2 and 4, skipping the picks between them.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(times[i] - times[i - 1], static_cast<float>(draws[2 * (i - 1)] % 8 + 10)) << i;
    const std::vector<int> xs = GlimmerXs();
    std::vector<int> firstRound(xs.begin(), xs.begin() + 3);
    // The order within a round depends on the picks, so the three are sorted and compared as a
    // set.
    std::sort(firstRound.begin(), firstRound.end());
    EXPECT_EQ(firstRound, (std::vector<int>{100, 200, 500})) << "each candidate once before any again";
}

TEST_F(TakeUseSubGames, TheGlimmerPoolFollowsTheSubLocation)
{
    sub->SetCurrentSubGame(&a);
    Shiny("one", 100, 100);
    Shiny("two", 200, 100);
    float clock = 0;
    ASSERT_EQ(Run(3, clock).size(), 1u);
    sub->SetCurrentSubGame(&b);
    Shiny("three", 300, 100);
    // Exactly one glimmer fits in 17 s: the longest interval has run out by then, and even after
    // the shortest, at 10 s, the next could not come before 20 s.
    ASSERT_EQ(Run(17, clock).size(), 1u);
    // One object of the first sub-location had not had its turn yet. Seeing 300 proves that the
    // unfinished round was dropped on the change.
    EXPECT_EQ(GlimmerXs().back(), 300);

    // Without candidates nothing glimmers, interval after interval.
    sub->SetCurrentSubGame(&c);
    Shiny("dull", 400, 100, false);
    // 60 s is longer than three of the longest intervals, 51 s together, so the timer runs out
    // repeatedly with nothing to pick.
    EXPECT_TRUE(Run(60, clock).empty());
}

TEST_F(TakeUseSubGames, EnteringShowsTheStartHintOnceThenPlaysTheWalkSound)
{
    // The three scenes split the cases: a has a text and a sound, b has a highlight without a text
    // and turns the walk sound off, and c has a text with a highlight.
    a.mScene = files.Load("<scene><root/><variables><var name='LocationStartHint' value='START_A'/>"
                          "<var name='MajorHintSnd' value='SND_START'/></variables></scene>",
                          nullptr, "a.xml");
    b.mScene = files.Load("<scene><root/><variables><var name='mbNoWalkSnd' value='1'/>"
                          "<var name='MajorHintHighlight' value='1'/>"
                          "<struct name='HighlightPos' x='40' y='50'/></variables></scene>",
                          nullptr, "b.xml");
    c.mScene = files.Load("<scene><root/><variables><var name='LocationStartHint' value='START_C'/>"
                          "<var name='MajorHintHighlight' value='1'/>"
                          "<struct name='HighlightPos' x='40' y='50'/></variables></scene>",
                          nullptr, "c.xml");
    sub->EnterSubGame(nullptr);
    EXPECT_EQ(sub->GetCurrentSubGame(), nullptr);

    // Before the set-up is complete nothing is shown or played.
    sub->EnterSubGame(&a);
    EXPECT_EQ(sub->GetCurrentSubGame(), &a);
    EXPECT_EQ(sub->Message(), "");
    // The flag must stay clear here, or the entry after set-up would treat the hint as already
    // seen. The settings themselves are read even this early, as the text below shows.
    EXPECT_FALSE(a.mStartHintShown);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(a.LocationStartHint, "START_A");

    sub->SetReady(true);
    // A zoom other than 0 is set beforehand so that the check below can see the entry zooming back
    // out.
    zoom->SetZoom(0.5);
    sub->EnterSubGame(&a);
    EXPECT_EQ(sub->Message(), "START_A");
    EXPECT_FALSE(a.mStartHintShown) << "seen once it closes: a close of the game now brings it back";
    EXPECT_EQ(zoom->GetZoom(), 0.0);
    EXPECT_TRUE(nsFunctionInfo::FindFunctionInfoByName("TakeUseGamesBase::mPlayStartHintSound"));
    screen->GetCommandManager().Update(0.05f);
    EXPECT_TRUE(sounds.empty()) << "the start sound comes 0.1 s later";
    // The two steps add up to 0.11 s and pass the 0.1 s delay without landing on it, where
    // rounding could decide the result.
    screen->GetCommandManager().Update(0.06f);
    // The log holds this single entry, so an entry that shows its start hint does not play the
    // walk sound as well.
    EXPECT_EQ(sounds, Log{"SND_START"});

    sounds.clear();
    sub->EnterSubGame(&b);
    sub->FadeMessage();
    EXPECT_EQ(sub->Message(), "") << "a new entry hides the message";
    EXPECT_TRUE(a.mStartHintShown) << "and the closed text was seen";
    sub->EnterSubGame(&a);
    // The log was cleared before b was entered, so one entry covers both moves: b stayed silent,
    // and the return to a played the walk sound in place of the hint.
    EXPECT_EQ(sounds, Log{"SND_COMMON_NEXT_LOCATION"}) << "no walk sound into b";
    EXPECT_EQ(sub->Message(), "");

    sub->EnterSubGame(&c);
    EXPECT_EQ(sub->Message(), "START_C");
    // In b the highlight setting had no text to go with it; here both are present and the
    // highlight is left pending.
    EXPECT_TRUE(sub->PendingHighlight());
    EXPECT_TRUE(c.HighlightPos.ApproxEquals(TesmiVector2(40, 50), 0.001f));
}

TEST_F(TakeUseSubGames, StartHintSettingsAreReadOncePerResetAndTheQuestionShowsTheHintAgain)
{
    const char* full = "<scene><root/><variables><var name='LocationStartHint' value='START_A'/>"
                       "<var name='MajorHintSnd' value='SND_START'/><var name='MajorHintHighlight' value='1'/>"
                       "<var name='mbNoWalkSnd' value='1'/><struct name='HighlightPos' x='40' y='50'/>"
                       "</variables></scene>";
    a.mScene = files.Load(full, nullptr, "a.xml");
    // Making the record current is enough to read its settings; no entry is needed.
    sub->SetCurrentSubGame(&a);
    ASSERT_TRUE(a.mHintSettingsRead);
    // Read once: the scene's later values count only after a reset of the record.
    a.mScene->SetVariable("LocationStartHint", Tesmi::sVar("START_LATER"));
    // mHintSettingsRead is already set, so this call leaves the record as it is.
    sub->ReadSubGameHintSettings(a);
    EXPECT_EQ(a.LocationStartHint, "START_A");

    // After the reset a scene without them keeps the sound and the point, not the text.
    a.Reset();
    a.mScene = files.Load("<scene><root/><variables><var name='LocationStartHint' value='START_B'/>"
                          "</variables></scene>",
                          nullptr, "a2.xml");
    sub->SetCurrentSubGame(&a);
    EXPECT_EQ(a.LocationStartHint, "START_B");
    // Reading overwrites just what the scene defines. This scene has neither a sound nor a point,
    // so the values from before the reset survive.
    EXPECT_EQ(a.MajorHintSnd, "SND_START");
    EXPECT_TRUE(a.HighlightPos.ApproxEquals(TesmiVector2(40, 50), 0.001f));
    EXPECT_FALSE(a.MajorHintHighlight) << "the flags are the reset's";
    EXPECT_FALSE(a.mbNoWalkSnd);

    // The question button: the text and its sound at once, without or with the highlight,
    // also after the automatic showing.
    sub->SetReady(true);
    sub->EnterSubGame(&a);
    // Hiding the message is what marks the hint as seen; the fade afterwards empties Message for
    // the next check.
    sub->HideMessage();
    ASSERT_TRUE(a.mStartHintShown);
    sub->FadeMessage();
    sounds.clear();
    sub->ShowStartHint();
    EXPECT_EQ(sub->Message(), "START_B");
    // The command manager is not stepped here, so the sound cannot have come through the 0.1 s
    // delay used on entry.
    EXPECT_EQ(sounds, Log{"SND_START"});
    EXPECT_FALSE(sub->PendingHighlight());
    sub->HideMessage();
    sub->FadeMessage();
    // Set on the record directly, because the scene's settings have been read and would not be
    // read again.
    a.MajorHintHighlight = true;
    sub->ShowStartHint();
    EXPECT_EQ(sub->Message(), "START_B");
    EXPECT_TRUE(sub->PendingHighlight());

    // Nothing without a text or without a current sub-location.
    sub->HideMessage();
    sub->FadeMessage();
    sounds.clear();
    // Two separate reasons for silence follow, an empty text and then no current sub-location. The
    // checks at the end cover both calls.
    a.LocationStartHint.clear();
    sub->ShowStartHint();
    sub->SetCurrentSubGame(nullptr);
    sub->ShowStartHint();
    EXPECT_EQ(sub->Message(), "");
    EXPECT_TRUE(sounds.empty());
}

TEST_F(TakeUseSubGames, SubLocationIndexesStopAtTheFirstEmptyEntry)
{
    TesmiVector2 at;
    EXPECT_FALSE(sub->GetSubGameClipPosition("_root.Door", at)) << "no current sub-location";
    b.mScene = files.Load("<scene><root><clip name='Door' transx='30' transy='40'/></root></scene>");
    // A null argument is skipped when registering, so b gets index 1 and the list has two entries.
    // Registering makes none of them current, hence -1.
    sub->RegisterSubGames(&a, nullptr, &b);
    EXPECT_EQ(sub->SubGames().size(), 2u);
    EXPECT_EQ(sub->GetSubGameIndex(), -1);
    sub->SetSubGameByIndex(1);
    EXPECT_EQ(sub->GetCurrentSubGame(), &b);
    EXPECT_EQ(sub->GetSubGameIndex(), 1);
    EXPECT_TRUE(sub->GetSubGameClipPosition("_root.Door", at));
    EXPECT_TRUE(at.ApproxEquals(TesmiVector2(30, 40), 0.001f));
    EXPECT_FALSE(sub->GetSubGameClipPosition("_root.Window", at));
    EXPECT_FALSE(sub->GetSubGameClipPosition(nullptr, at));
    // An index past the end falls back to the first entry, so 7 selects a.
    sub->SetSubGameByIndex(7);
    EXPECT_EQ(sub->GetCurrentSubGame(), &a);
    EXPECT_EQ(sub->GetSubGameIndex(), 0);

    // The null is written into the list directly, since registering would drop it. The search ends
    // there and b, though present behind it, has no index.
    sub->SubGames() = {&a, nullptr, &b};
    sub->SetCurrentSubGame(&b);
    EXPECT_EQ(sub->GetSubGameIndex(), -1);
    // Index 1 lies behind the null and counts as out of range. The fallback, the first entry, is
    // null as well, so b stays current.
    sub->SubGames() = {nullptr, &a};
    sub->SetSubGameByIndex(1);
    EXPECT_EQ(sub->GetCurrentSubGame(), &b) << "a null first entry changes nothing";
}

TEST_F(TakeUseSubGames, ItemsAndSlotsFromSceneDefinitions)
{
    a.mScene = files.Load("<scene><root><clip name='Socket' transx='70' transy='80'/></root><variables>"
                          "<struct name='KeyDef' Lay='LAY' Icon='ICON' Tex='TEX' PickSound='SND_P' "
                          "GatherSound='SND_G' Context='KEY_CTX' Hint='KEY_HINT' Glimmering='0'/>"
                          "<struct name='NoTexDef' Lay='LAY' Icon='ICON'/>"
                          "<struct name='SocketDef' Width='50' Hint='SOCKET_HINT'/></variables></scene>",
                          nullptr, "defs.xml");
    // Definitions are looked up in the scene of the current sub-location, and none is current yet.
    EXPECT_FALSE(sub->CreateItemByName({"key", "tool", "KeyDef"})) << "no scene";
    sub->SetCurrentSubGame(&a);
    const ItemPtr key = sub->CreateItemByName({"key", "tool", "KeyDef"});
    ASSERT_TRUE(key);
    EXPECT_EQ(key->GetType(), "tool");
    EXPECT_EQ(key->PickSound, "SND_P");
    EXPECT_EQ(key->GatherSound, "SND_G");
    EXPECT_EQ(key->mContext, "KEY_CTX");
    EXPECT_EQ(key->GetHint(), "KEY_HINT");
    EXPECT_FALSE(key->mGlimmering);
    EXPECT_EQ(key->GetState(), Item::kInScene);
    EXPECT_EQ(key->mGame, screen.get());
    EXPECT_TRUE(key->GetButton());
    EXPECT_TRUE(a.mContainer->GetObjects().empty()) << "the caller places the item";
    EXPECT_FALSE(sub->CreateItemByName({"bad", "tool", "NoTexDef"})) << "a missing Tex makes no item";
    EXPECT_TRUE(sub->CreateItemByName({"plain", "tool", "NoSuchDef"}) == nullptr);

    const auto socket = sub->CreateItemSlotFromScene("_root", "Socket", "SocketDef", {}, {}, {});
    ASSERT_TRUE(socket);
    EXPECT_TRUE(socket->mSnapItem);
    // The width comes from the definition. The height of 32 and the hint time of 6 are the
    // defaults, as SocketDef names neither.
    EXPECT_EQ(socket->mWidth, 50);
    EXPECT_EQ(socket->mHeight, 32);
    EXPECT_EQ(socket->mHintTime, 6);
    EXPECT_EQ(socket->GetHint(), "SOCKET_HINT");
    // The place is that of the clip named Socket in the scene, not part of the definition.
    EXPECT_TRUE(socket->GetTranslationAbsolute().ApproxEquals(TesmiVector2(70, 80), 0.001f));
    // Unlike an item, a slot is entered in the sub-location's lists as it is created.
    EXPECT_EQ(a.mItemSlots.size(), 1u);
    EXPECT_EQ(a.mObjects.back(), socket);
}

TEST_F(TakeUseSubGames, SpawnedItemsArePickedAtOnce)
{
    a.mScene = files.Load("<scene><root/><variables><struct name='KeyDef' Lay='LAY' Icon='ICON' Tex='TEX'/>"
                          "</variables></scene>",
                          nullptr, "spawn.xml");
    sub->SetCurrentSubGame(&a);
    const auto& bar = sub->GetInventory();
    struct Case {
        const char* what;
        bool shown, disabled, inBar;
    };
    // The item lands in the bar when the bar is both shown and enabled; if either fails, it stays
    // held instead. The checks demand exactly one of the two outcomes.
    for (const Case& c : {Case{"bar shown", true, false, true}, Case{"bar hidden", false, false, false},
                          Case{"bar disabled", true, true, false}}) {
        SCOPED_TRACE(c.what);
        bar->mSetActive(c.shown);
        bar->SetDisabledFlag(c.disabled);
        ItemPtr key;
        EXPECT_TRUE(sub->SpawnAndPickItemByNameOut({"key", "tool", "KeyDef"}, 300, 200, false, key));
        ASSERT_TRUE(key);
        EXPECT_EQ(key->GetHolder() != nullptr, c.inBar);
        EXPECT_EQ(sub->GetHeldItem() == key, !c.inBar);
        // Drops the item of this case so the next starts with nothing held; the sub-location is
        // then made current again for the definition lookup.
        sub->mReset();
        sub->SetCurrentSubGame(&a);
    }
    // The last case left the bar shown but disabled. It must be enabled again for the given item
    // to end in the inventory.
    bar->SetDisabledFlag(false);
    EXPECT_FALSE(sub->SpawnAndPickItemByName({"key", "tool", "NoSuchDef"}, 0, 0, false));
    ItemPtr given;
    EXPECT_TRUE(sub->GiveItemByNameOut({"key", "tool", "KeyDef"}, given));
    EXPECT_EQ(given->GetState(), Item::kInInventory);
}

TEST_F(TakeUseSubGames, UseAnimationsSwingThePictureBackIntoPlaceAndLeave)
{
    using Animation = void (*)(boost::shared_ptr<Tesmi::TTransform>, Tesmi::TCommandManager*);
    struct Case {
        const char* name;
        Animation animation;
        float length;
    };
    for (const Case& c : {Case{"ItemsUseAnimations::mHammerAnim", &Tesmi::ItemsUseAnimations::mHammerAnim, 1.0f},
                          Case{"ItemsUseAnimations::mMacheteAnim", &Tesmi::ItemsUseAnimations::mMacheteAnim, 0.8f}}) {
        SCOPED_TRACE(c.name);
        ItemPtr tool = MakeItem("tool");
        tool->SetItemPosition(100, 50);
        // The placeholders leave both arguments open, the item's transform and the command
        // manager, to be filled in when the animation is played.
        tool->SetUseAnimation(nsFunctionInfo::Bind(c.animation, nsFunctionInfo::_1, nsFunctionInfo::_2));
        const auto* info = nsFunctionInfo::FindFunctionInfo(tool->mUseAnimation);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetName(), c.name);

        Tesmi::TCommandManager& commands = screen->GetCommandManager();
        tool->PlayUseAnimation();
        tool->PlayUseAnimation();  // a second swing hangs a second pivot
        ASSERT_EQ(tool->mTransform->GetChildCount(), 2);
        // The picture hangs two levels down: the item's transform holds a pivot for each swing,
        // and the pivot holds the picture. At the start their offsets cancel out, so the picture
        // sits at the item's own position.
        const auto picture = tool->mTransform->GetChild(0)->GetChild(0);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->GetTranslationAbsolute().ApproxEquals(TesmiVector2(100, 50), 0.01f));
        commands.Update(0.2f);
        EXPECT_FALSE(picture->GetTranslationAbsolute().ApproxEquals(TesmiVector2(100, 50), 1.0f)) << "swinging";
        float t = 0.2f;
        // Small steps stop short of the end, and one last step lands 1 ms before it. For the
        // hammer, t climbs from 0.2 to 0.95 and the last step is 0.049, reaching 0.999 with the
        // pivots still attached.
        for (; t + 0.05f < c.length - 0.001f; t += 0.05f)
            commands.Update(0.05f);
        commands.Update(c.length - 0.001f - t);
        EXPECT_EQ(tool->mTransform->GetChildCount(), 2);
        EXPECT_TRUE(picture->GetTranslationAbsolute().ApproxEquals(TesmiVector2(100, 50), 0.5f))
            << picture->GetTranslationAbsolute().x << "," << picture->GetTranslationAbsolute().y;
        // These steps carry the time past the full length, from 0.999 to 1.019 for the hammer,
        // after which both pivots must be gone.
        commands.Update(0.01f);
        commands.Update(0.01f);
        EXPECT_EQ(tool->mTransform->GetChildCount(), 0);
        // Both cases share one command manager, so it is emptied before the next tool swings.
        commands.Clear();
    }
}

}  // namespace
