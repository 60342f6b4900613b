// What a step makes of a thing (cut, opened, built, set, broken, given)
// shows in the frame for good. Each chapter is played along its walkthrough
// from its chain link; around each step of the chapter's table the place of
// its thing is read from the frame before the step and 1, 3 and 6 s after
// it: the three reads after differ from the one before and not among
// themselves (a state's picture holds still; a pulse back to the old look
// fails); a state whose step leaves a minigame on top is read the same way
// before the step that leaves its place. A place the walk is away from when
// its step comes (another room of the chapter) is read when it is next on
// screen. The thing's hover text, read with the pointer on it as a player
// reads it, follows the state: the words the table gives after the step, not
// the ones before. At the end of the stage the game is closed and continued,
// and the place reads as it did before the close, at once or when it is next
// on screen.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "chapters/MemoBoard/TMemoBoard.h"
#include "game/ItemSlot.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "scene/ActiveObject.h"
#include "shell/GameApp.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/HudClearance.h"
#include "support/chapters/ChapterChain.h"
#include "support/chapters/ChapterRows.h"

namespace {

using TestSupport::ChapterDriver;
using TestSupport::ChapterStep;
using TestSupport::GameHarness;
using TestSupport::ScreenBox;
using Kind = ChapterStep::Kind;

// A step of a walkthrough by kind, target and the object it is dropped
// onto; an empty name matches any.
struct StepMatch {
    Kind kind;
    std::string target;
    std::string onto = {};

    bool Matches(const ChapterStep& step) const {
        return step.kind == kind && (target.empty() || step.target == target) && (onto.empty() || step.onto == onto);
    }
};

// A thing whose state a step changes.
struct StateChange {
    std::string what;     // in a player's words
    std::string object;   // the object whose place is read
    StepMatch shows;      // the step after which the new state shows
    StepMatch from = {Kind::Wait, ""};  // the step before which the place is read first; Wait: `shows` itself
    int occurrence = 0;   // only the n-th step matching `shows` (from 1); 0: each of them
    int above = 0;        // the place reaches this far above the object (what is set on it)
    // The share of the place that may change after the step: more than the
    // default only for a thing that moves of itself (a raft bobbing on the
    // water), never as much as a picture fading.
    double still = 0.02;
    // The chapter shows the state this long after the step's own time (a
    // pause the chapter keeps before it, as after the axe's last blow).
    float pause = 0;
    // The new state is read just before the first `shows` step after the
    // read before, while its place is still on screen: for a state whose own
    // step leaves another screen on top (a minigame) and whose place the
    // walk then leaves by that step.
    bool beforeShows = false;
    // The words the thing hovers after the step; empty: its hover is the same
    // before and after (read both times, it must not change).
    std::string hover = {};
    // False for a thing the step takes away (a cut root): nothing to hover;
    // or whose words change only at a later step of the same row.
    bool readHover = true;
};

StepMatch DropOn(const std::string& item, const std::string& onto) { return {Kind::Drop, item, onto}; }
StepMatch ClickOn(const std::string& object) { return {Kind::Click, object}; }
StepMatch Won(const std::string& screen) { return {Kind::Minigame, screen}; }
StepMatch WalkOut(const std::string& exit) { return {Kind::Walk, exit}; }

// The table's rows with the words they hover after their step.
StateChange Hovering(StateChange change, std::string hover) {
    change.hover = std::move(hover);
    return change;
}
StateChange Gone(StateChange change) {
    change.readHover = false;
    return change;
}

std::vector<StateChange> Changes(char chapter) {
    switch (chapter) {
    case 'A':
        return {Hovering({"the chest opened", "Chest", DropOn("ChestKey", "Chest")}, "An open chest"),
                // Opened, it takes no more clicks and hovers nothing.
                Gone({"the casket opened", "casket", Won("TRotateGame"), ClickOn("casket")}),
                Hovering({"the shed opened", "shed", DropOn("ShedKey", "shed")}, "An open shed"),
                Hovering({"the path cut", "path", DropOn("Machete", "path")}, "Cleared path")};
    case 'D':
        // Opened, the cubbies hover nothing more.
        return {Gone({"the riddle's cubby opened", "Cuby1", Won("TRiddleGame"), ClickOn("Cuby1")}),
                Gone({"the pairs' cubby opened", "Cuby2", Won("TwoMatchingMinigame"), ClickOn("Cuby2")})};
    case 'E':
        return {{"the lianas cut off the table", "E1Table", DropOn("Machete", "E1Table")},
                // A cut root is gone: nothing hovers there.
                Gone({"E2's root cut", "E2Root", DropOn("Machete", "E2Root")}),
                {"the small statue given", "E3Statute1", DropOn("Statute", "E3Statute1")},
                {"the hat given", "E3Statute2", DropOn("Hat", "E3Statute2")},
                {"the water given", "E3Statute1", DropOn("BowlWater", "E3Statute1")},
                {"the fruits given", "E3Statute2", DropOn("Fruits", "E3Statute2")},
                Gone({"the big root cut by the third blow", "E1Root", DropOn("Axe", "E1Root"), {Kind::Wait, ""}, 3, 0, 0.02,
                      0.5f})};
    case 'F':
        return {Gone({"the spider web cut", "F1Web", DropOn("Machete", "F1Web")})};
    case 'G':
        return {Hovering({"the raft tied", "PlanksTrigg", DropOn("Rope", "PlanksTrigg")}, "The raft"),
                Hovering({"the raft on the water", "RaftWaterButton", ClickOn("RaftBorder"), {Kind::Wait, ""}, 0, 0, 0.2},
                         "The raft on the water")};
    case 'H':
        return {{"a stair built", "Stairs", DropOn("Stone", "Stairs"), {Kind::Wait, ""}, 1},
                {"a stair built", "Stairs", DropOn("Stone", "Stairs"), {Kind::Wait, ""}, 2},
                {"a stair built", "Stairs", DropOn("Stone", "Stairs"), {Kind::Wait, ""}, 3},
                Hovering({"the stairs built", "Stairs", DropOn("Stone", "Stairs"), {Kind::Wait, ""}, 4}, "Stairs"),
                Hovering({"chest 1 opened", "Chest1", Won("HiddenMatchingElements"), ClickOn("Chest1")}, "An open chest"),
                Gone({"chest 2 opened", "Chest2", Won("SlidersMinigame"), ClickOn("Chest2")}),
                // Its pipes' game stays on top after the win; the hall is read
                // as the walk leaves it for the figures' pedestals.
                Hovering({"chest 3 opened", "Chest3", WalkOut("Entrance"), ClickOn("Chest3"), 0, 0, 0.02, 0, true},
                         "An open chest"),
                Hovering({"figure 1 set", "Pedestal1", DropOn("Statute", "Pedestal1"), {Kind::Wait, ""}, 0, 70},
                         "A figure on its pedestal"),
                Hovering({"figure 2 set", "Pedestal2", DropOn("Statute", "Pedestal2"), {Kind::Wait, ""}, 0, 70},
                         "A figure on its pedestal"),
                Hovering({"figure 4 set", "Pedestal4", DropOn("Statute", "Pedestal4"), {Kind::Wait, ""}, 0, 70},
                         "A figure on its pedestal"),
                {"the small chest opened", "Chest", DropOn("SmallKey", "Chest")}};
    case 'I':
        return {Hovering({"the barrel broken", "Barrel", DropOn("Stone", "Barrel")}, "A broken barrel"),
                {"a board laid on the bridge", "Bridge", DropOn("Board", "Bridge"), {Kind::Wait, ""}, 1},
                {"a board laid on the bridge", "Bridge", DropOn("Board", "Bridge"), {Kind::Wait, ""}, 2},
                Hovering({"the bridge mended", "Bridge", DropOn("Board", "Bridge"), {Kind::Wait, ""}, 3},
                         "A mended bridge"),
                {"the raft built on the island", "Island2", DropOn("", "Island2")},
                Hovering({"the raft across", "MovedRaft", ClickOn("Island2")}, "The raft")};
    case 'J': {
        std::vector<StateChange> changes;
        for (int n = 1; n <= 7; ++n) {
            const std::string statue = "J1Statute" + std::to_string(n);
            // Its words change with its last piece only, which the rows do not single out.
            changes.push_back(Gone({"a piece set into statue " + std::to_string(n), statue, DropOn("", statue)}));
        }
        // The tenth piece lifts the gate.
        changes.push_back({"the gate lifted", "J1Gate", DropOn("Piece10", "")});
        return changes;
    }
    case 'L':
        // The opened doors and the cut fence are ways on, not things to hover.
        return {{"the toolbox emptied", "L1Toolbox", ClickOn("L1Toolbox")},
                Hovering({"the doormat turned over", "L1Doormat", ClickOn("L1Doormat")}, "The doormat, turned over"),
                Gone({"the outer doors opened", "L1Doors", DropOn("Key", "L1Doors")}),
                Gone({"the fence cut", "L1Fence", DropOn("Pincers", "L1Fence")}),
                Hovering({"the chest opened", "L1Chest", Won("TRotateGame"), ClickOn("L1Chest")}, "An open chest")};
    default:
        return {};
    }
}

// A change shows over more than this share of its place; a state holds still
// but for its `still` share (a passing spark, a glint).
constexpr double kShows = 0.03;

Tesmi::TakeUseGamesBase* Chapter(const GameHarness& g) { return dynamic_cast<Tesmi::TakeUseGamesBase*>(g.TopScreen()); }

// The object of that name in the sub-scene on screen, or null.
const Tesmi::BaseObject* OnScreen(const GameHarness& g, const std::string& name) {
    Tesmi::TakeUseGamesBase* c = Chapter(g);
    const Tesmi::TakeUseGamesBase::sSubGame* sub = c ? c->GetCurrentSubGame() : nullptr;
    if (!sub) return nullptr;
    for (const auto& object : sub->mObjects)
        if (object && object->GetName() == name) return object.get();
    for (const auto& slot : sub->mItemSlots)
        if (slot && slot->GetName() == name) return slot.get();
    return nullptr;
}

bool PlaceOf(const GameHarness& g, const StateChange& change, ScreenBox& box) {
    const Tesmi::BaseObject* object = OnScreen(g, change.object);
    const auto button = object ? object->GetButton() : nullptr;
    if (!button) return false;
    const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
    box = {change.object, float(at.mX), float(at.mY - change.above), float(at.mX + button->mWidth),
           float(at.mY + button->mHeight)};
    return true;
}

// The words the object's hover bubble shows with the pointer at its
// centre; empty when no bubble shows. The pointer goes back to the corner.
std::string HoverWords(GameHarness& g, const StateChange& change) {
    ScreenBox box;
    Tesmi::TakeUseGamesBase* c = Chapter(g);
    if (!c || !PlaceOf(g, change, box)) return {};
    g.MoveMouse((box.left + box.right) / 2, (box.top + change.above + box.bottom) / 2);
    g.Seconds(0.3f);
    const std::shared_ptr<Tesmi::Hint> bubble = c->GetHoverHint();
    std::string words;
    if (bubble && bubble->IsShowing() && !bubble->GetText().empty()) {
        std::wstring text;
        words = g.App().LookupText(bubble->GetText(), text) ? std::string(text.begin(), text.end()) : bubble->GetText();
    }
    g.MoveMouse(8, 8);
    g.Seconds(0.3f);
    return words;
}

// The chapter's major-hint panel (a critical moment's picture) is up.
bool MajorHintUp(Tesmi::TakeUseGamesBase& c) {
    const auto screen = std::dynamic_pointer_cast<Tesmi::cFadingSceneScreen>(
        c.GetScreens() ? c.GetScreens()->FindScreen("MajorHint") : nullptr);
    return screen && screen->IsVisible();
}

// The chapter alone on top (no major-hint panel), its bubbles closed, the
// pointer off every object.
void Settle(GameHarness& g) {
    g.MoveMouse(8, 8);
    for (int i = 0; i < 60; ++i) {
        Tesmi::TakeUseGamesBase* c = Chapter(g);
        if (c && MajorHintUp(*c)) {
            g.Seconds(0.5f);
            // The view zooms back from the panel's point.
            if (!MajorHintUp(*c)) g.Seconds(1);
            continue;
        }
        const bool alone = c && g.App().GetTopScreen() == c;
        if (alone && !c->IsMessageShown() && !c->IsDescriptionShown()) return;
        if (alone) {
            g.ClickAt(8, 8);
            g.Seconds(1);
        } else {
            g.Seconds(0.5f);
        }
    }
    ADD_FAILURE() << "the chapter does not come back alone on top: "
                  << (g.App().GetTopScreen() ? typeid(*g.App().GetTopScreen()).name() : "nothing");
}

// Follows the walkthrough's steps and checks each change of the table.
class StateWatch {
public:
    explicit StateWatch(std::vector<StateChange> changes) : mChanges(std::move(changes)), mSeen(mChanges.size(), 0) {}

    void OnStep(GameHarness& g, const ChapterStep& step, bool after) {
        // What waits for its place to come back on screen is read first,
        // before the step can change it again.
        ReadWaiting(g);
        for (std::size_t i = 0; i < mChanges.size(); ++i) {
            const StateChange& change = mChanges[i];
            const bool fromShows = change.from.kind == Kind::Wait;
            if (!after && (fromShows ? change.shows : change.from).Matches(step)) {
                if (fromShows && change.occurrence != 0 && mSeen[i] + 1 != change.occurrence) continue;
                ReadBefore(g, i);
            }
            if (!after && change.beforeShows && change.shows.Matches(step) && mBefore.count(i)) {
                ++mSeen[i];
                ReadAfter(g, i);
            }
            if (after && !change.beforeShows && change.shows.Matches(step)) {
                ++mSeen[i];
                if (change.occurrence != 0 && mSeen[i] != change.occurrence) continue;
                ReadAfter(g, i);
            }
        }
    }

    // The places changed since the last close, read now; one off screen
    // keeps what was read of it last, after its step.
    struct Held {
        std::size_t change;
        ScreenBox box;
        std::vector<std::uint32_t> pixels;
    };
    std::vector<Held> ReadHeld(GameHarness& g) {
        std::vector<Held> held;
        for (std::size_t i : mChangedSinceClose) {
            ScreenBox box;
            if (PlaceOf(g, mChanges[i], box)) {
                held.push_back({i, box, TestSupport::RegionPixels(g, box)});
                mLastRead[mChanges[i].object] = {box, held.back().pixels};
            } else if (const auto last = mLastRead.find(mChanges[i].object); last != mLastRead.end()) {
                held.push_back({i, last->second.first, last->second.second});
            }
        }
        return held;
    }
    void Closed() { mChangedSinceClose.clear(); }
    // After a Continue: each held place on screen is read at once, the
    // others when they are next on screen.
    void ReadAfterContinue(GameHarness& g, std::vector<Held> held) {
        mHeldAway.insert(mHeldAway.end(), held.begin(), held.end());
        ReadWaiting(g);
    }
    // What was found wrong, kept until the end: a failure stops a walkthrough,
    // and every thing of the chapter is to be read.
    void Fault(const StateChange& change, const std::string& what) {
        const std::size_t i = static_cast<std::size_t>(&change - mChanges.data());
        const std::string count = i < mSeen.size() && mSeen[i] > 1 ? " (step " + std::to_string(mSeen[i]) + ")" : "";
        mFaults.push_back(change.what + count + ": " + what);
    }
    const std::vector<std::string>& Faults() const { return mFaults; }
    bool AnyChangedSinceClose() const { return !mChangedSinceClose.empty(); }
    bool Waiting() const { return !mAway.empty() || !mHeldAway.empty(); }

    bool AllMet() const {
        if (!mAway.empty() || !mHeldAway.empty()) return false;
        for (std::size_t i = 0; i < mChanges.size(); ++i)
            if (mSeen[i] < std::max(1, mChanges[i].occurrence)) return false;
        return true;
    }
    // Every change of the table was met as often as it was asked for, and
    // every place away from the screen came back to be read.
    void ExpectAllMet() const {
        for (std::size_t i = 0; i < mChanges.size(); ++i)
            EXPECT_GE(mSeen[i], std::max(1, mChanges[i].occurrence)) << mChanges[i].what << ": its step never came";
        for (std::size_t i : mAway)
            ADD_FAILURE() << mChanges[i].what << ": its place never came back on screen after its step";
    }

private:
    void ReadBefore(GameHarness& g, std::size_t i) {
        Settle(g);
        ScreenBox box;
        if (!PlaceOf(g, mChanges[i], box)) {
            Fault(mChanges[i], mChanges[i].object + " is not on screen before its step");
            return;
        }
        mBefore[i] = {box, TestSupport::RegionPixels(g, box)};
        mHoverBefore[i] = HoverWords(g, mChanges[i]);
    }

    void ReadAfter(GameHarness& g, std::size_t i) {
        const StateChange& change = mChanges[i];
        if (mBefore.find(i) == mBefore.end()) {
            Fault(change, "its place was not read before the step");
            return;
        }
        if (change.pause > 0) g.Seconds(change.pause);
        Settle(g);
        if (!OnScreen(g, change.object)) {
            // Another room of the chapter is on screen: read when it is back.
            if (std::find(mAway.begin(), mAway.end(), i) == mAway.end()) mAway.push_back(i);
            return;
        }
        ReadAfterOnScreen(g, i);
    }

    void ReadAfterOnScreen(GameHarness& g, std::size_t i) {
        const StateChange& change = mChanges[i];
        const auto before = mBefore.find(i);
        const ScreenBox box = before->second.first;
        const std::vector<std::uint32_t> one = TestSupport::RegionPixels(g, box);
        g.Seconds(2);
        const std::vector<std::uint32_t> three = TestSupport::RegionPixels(g, box);
        g.Seconds(3);
        const std::vector<std::uint32_t> six = TestSupport::RegionPixels(g, box);
        const auto share = [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
            return std::to_string(TestSupport::ChangedShare(a, b));
        };
        if (TestSupport::ChangedShare(before->second.second, one) <= kShows)
            Fault(change, box.Text() + " looks as before the step (changed share " + share(before->second.second, one) + ")");
        if (TestSupport::ChangedShare(one, three) > change.still)
            Fault(change, box.Text() + " changes between 1 and 3 s after the step (share " + share(one, three) + ")");
        if (TestSupport::ChangedShare(one, six) > change.still)
            Fault(change, box.Text() + " changes between 1 and 6 s after the step (share " + share(one, six) + ")");
        mLastRead[change.object] = {box, six};
        const std::string hoverBefore = mHoverBefore[i];
        const std::string hover = change.readHover ? HoverWords(g, change) : hoverBefore;
        if (change.hover.empty() && hover != hoverBefore)
            Fault(change, "it hovers \"" + hover + "\" after the step and \"" + hoverBefore + "\" before");
        if (!change.hover.empty() && hover != change.hover)
            Fault(change, "it hovers \"" + hover + "\" after the step, not \"" + change.hover + "\" (before: \"" +
                              hoverBefore + "\")");
        mBefore.erase(before);
        if (std::find(mChangedSinceClose.begin(), mChangedSinceClose.end(), i) == mChangedSinceClose.end())
            mChangedSinceClose.push_back(i);
    }

    // Reads each place waiting off screen that is on screen now.
    void ReadWaiting(GameHarness& g) {
        const auto back = [&](std::size_t i) { return OnScreen(g, mChanges[i].object) != nullptr; };
        bool any = std::any_of(mAway.begin(), mAway.end(), back);
        for (const Held& held : mHeldAway) any = any || back(held.change);
        if (!any) return;
        Settle(g);
        g.Seconds(2);  // the room fades in
        for (auto it = mAway.begin(); it != mAway.end();) {
            if (!back(*it)) {
                ++it;
                continue;
            }
            const std::size_t i = *it;
            it = mAway.erase(it);
            ReadAfterOnScreen(g, i);
        }
        for (auto it = mHeldAway.begin(); it != mHeldAway.end();) {
            if (!back(it->change)) {
                ++it;
                continue;
            }
            const StateChange& change = mChanges[it->change];
            if (TestSupport::ChangedShare(it->pixels, TestSupport::RegionPixels(g, it->box)) > change.still)
                Fault(change, it->box.Text() + " reads otherwise after a close and Continue");
            it = mHeldAway.erase(it);
        }
    }

    std::vector<StateChange> mChanges;
    std::vector<int> mSeen;
    std::map<std::size_t, std::pair<ScreenBox, std::vector<std::uint32_t>>> mBefore;
    std::map<std::size_t, std::string> mHoverBefore;
    // The last read of each object's place after a step, for a close while it is off screen.
    std::map<std::string, std::pair<ScreenBox, std::vector<std::uint32_t>>> mLastRead;
    std::vector<std::size_t> mChangedSinceClose;
    std::vector<std::size_t> mAway;
    std::vector<Held> mHeldAway;
    std::vector<std::string> mFaults;
};

// The chapter played along its walkthrough from its chain link. After each
// stage in which a change of the table showed, the game is closed and
// continued, and the changed places on screen read as before the close.
// Stops after the last stage with a change.
void ExpectStatesShowAndStay(char letter) {
    const TestSupport::ChapterRow chapter = TestSupport::ChapterRowOf(std::string("TLocation") + letter);
    StateWatch watch(Changes(letter));
    ASSERT_FALSE(Changes(letter).empty());
    GameHarness game;
    ChapterDriver driver(game);
    game.SetDrawingOnRead();  // after the driver, which turns drawing off
    driver.SetStepObserver([&](const ChapterStep& step, bool after) { watch.OnStep(game, step, after); });
    // Chapter A starts with New game; the others from their chain link.
    const bool newGame = chapter.location == "TLocationA";
    if (!newGame) {
        ASSERT_TRUE(TestSupport::SeedFromChain(game, chapter.location));
    }

    std::size_t next = 0;
    std::vector<StateWatch::Held> held;
    bool first = true;
    while (next < chapter.stages.size() && !::testing::Test::HasFailure()) {
        SCOPED_TRACE("from stage " + chapter.stages[next].name);
        bool closed = false;
        driver.Run([&](GameHarness& g) {
            if (newGame && first) {
                // A player who has been through the memory board's tutorial before, as the chain's.
                Tesmi::GamesBase::AddCompletedGame(Tesmi::TMemoBoard::kCompletedGame);
                ASSERT_TRUE(driver.NewGame(""));
                Tesmi::GamesBase::AddCompletedGame(Tesmi::TMemoBoard::kCompletedGame);
            } else {
                ASSERT_TRUE(driver.Continue(chapter.location));
            }
            if (first) chapter.seen();
            first = false;
            if (next > 0) {
                // Continued elsewhere: a place is read when next on screen.
                watch.ReadAfterContinue(g, std::move(held));
                held.clear();
                if (watch.AllMet()) {
                    driver.Close();
                    next = chapter.stages.size();
                    return;
                }
            }
            while (next < chapter.stages.size()) {
                ASSERT_TRUE(driver.PlayStages(chapter.stages, next, next + 1));
                ++next;
                // Closed after a stage that changed a thing, and after each
                // stage while a place waits to be read (a run has its frames).
                if ((watch.AnyChangedSinceClose() || watch.Waiting()) && Chapter(g) &&
                    g.App().GetTopScreen() == g.TopScreen()) {
                    Settle(g);
                    held = watch.ReadHeld(g);
                    watch.Closed();
                    driver.Close();
                    closed = true;
                    return;
                }
            }
        });
        EXPECT_FALSE(game.HitFrameLimit());
        if (!closed) break;
    }
    watch.ExpectAllMet();
    for (const std::string& fault : watch.Faults()) ADD_FAILURE() << fault;
}

// A test and a CTest entry per chapter (the suite's name ends in "Walkthrough").
TEST(StatePicturesWalkthrough, A) { ExpectStatesShowAndStay('A'); }
TEST(StatePicturesWalkthrough, D) { ExpectStatesShowAndStay('D'); }
TEST(StatePicturesWalkthrough, E) { ExpectStatesShowAndStay('E'); }
TEST(StatePicturesWalkthrough, F) { ExpectStatesShowAndStay('F'); }
TEST(StatePicturesWalkthrough, G) { ExpectStatesShowAndStay('G'); }
TEST(StatePicturesWalkthrough, H) { ExpectStatesShowAndStay('H'); }
TEST(StatePicturesWalkthrough, I) { ExpectStatesShowAndStay('I'); }
TEST(StatePicturesWalkthrough, J) { ExpectStatesShowAndStay('J'); }
TEST(StatePicturesWalkthrough, L) { ExpectStatesShowAndStay('L'); }

}  // namespace
