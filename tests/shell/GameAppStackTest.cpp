// The game application's screen stack, close handling and shutdown, driven
// through the real program from its main menu: covering with and without
// taking the screen out of the widget tree, removal, the requests of a frame
// and their order, requests made while requests run, a push from inside an
// attachment, minimizing, a window close over each kind of screen, the
// order in which screens leave at the end, and the notebook's table.
#include "core/FileUtils.h"
#include "game/GamesBase.h"
#include "game/Inventory.h"
#include "game/PointerHint.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "resources/ResourceManager.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

namespace {

using TestSupport::GameHarness;
using Log = std::vector<std::string>;

// A plain full-window widget that counts what the stack does to it.
class Probe : public Tesmi::Widget {
public:
    // The base attaches first, then the count goes up, and the hook runs last. A hook that pushes
    // another screen therefore does so while this screen's own push is still under way, with the
    // count already raised.
    void OnAttached(Tesmi::WidgetManager* manager) override {
        Widget::OnAttached(manager);
        ++attached;
        if (onAttached) onAttached();
    }
    // These overrides only count and leave out the base versions, so the visibility, disabling and
    // focus that the tests check cannot come from these two hooks.
    void ScreenActivated() override { ++activated; }
    void ScreenCovered(Widget*) override { ++covered; }

    int attached = 0, activated = 0, covered = 0;
    // Empty unless a test sets it, and run on each attachment, including a second one after the
    // screen was taken out. The tests' hooks capture by reference, so what they name must live as
    // long as the screen can be attached.
    std::function<void()> onAttached;
};

// A game screen that records what happens to it and can remove itself
// from inside its own update.
class StackScreen : public Tesmi::GamesBase {
public:
    // Now takes the screen off in the middle of its own update; Later queues a request that runs
    // once the widgets' update is over.
    enum class Removal { None, Now, Later };

    // The log is held by reference and written even from the destructor, so it must outlive the
    // screen. The tests declare it outside Run, and the screens are gone by the time Run returns.
    StackScreen(Tesmi::TesmiAppBase* app, std::string name, Log& log)
        : GamesBase(app), mName(std::move(name)), mLog(log) {}
    ~StackScreen() override { mLog.push_back(mName + " freed"); }

    // Answers the name given to the constructor, so two screens of this one class appear as
    // "Lower" and "Upper" in the harness's screen log. The pointer is good only while the screen
    // lives.
    const char* GetClassName() const override { return mName.c_str(); }
    void StartScreen() override {}
    void Leave() override { GamesBase::Leave(); }
    // The cast is unchecked, so only a GamesBase may be pushed over this screen; a Probe may not.
    void ScreenCovered(Widget* newTop) override {
        mLog.push_back(mName + " covered by " + static_cast<GamesBase*>(newTop)->GetClassName());
    }
    void SaveProgress() override { mLog.push_back(mName + " saves"); }
    void OnCloseRequest() override { mLog.push_back(mName + " hears the close request"); }
    // Runs the normal update, then carries out at most one removal, chosen by the test beforehand
    // through mRemoval.
    void UpdateElapsed(float seconds) override {
        GamesBase::UpdateElapsed(seconds);
        const Removal removal = mRemoval;
        // Cleared before acting, so that the removal is asked for once even if another update
        // follows.
        mRemoval = Removal::None;
        if (removal == Removal::Now) mApp->RemoveScreen(SharedScreen());
        if (removal == Removal::Later) mApp->RemoveScreenLater(SharedScreen());
        if (removal != Removal::None) {
            // Still running: the screen must be alive until its update returns.
            mLog.push_back(mName + " still updating");
        }
    }

    // Set from outside after the push; the next update reads it and sets it back to None.
    Removal mRemoval = Removal::None;

private:
    std::string mName;
    Log& mLog;
};

// Asks the widget tree, not the stack: a screen covered with detaching is still on the stack but
// no longer in the tree.
bool InTree(GameHarness& g, Tesmi::Widget& screen) { return g.App().GetWidgetManager()->HasWidget(&screen); }

// Null when the top screen is anything other than the menu, so the result also serves as a check
// that the menu is back on top.
Tesmi::TMenuScreen* Menu(GameHarness& g) { return dynamic_cast<Tesmi::TMenuScreen*>(g.App().GetTopScreen()); }

// Runs the same push and pop twice, once leaving the covered screen in the tree and once taking it
// out; focus, visibility and activation must come back the same either way.
TEST(GameAppStack, PushKeepsOrTakesOutTheCoveredScreenAndPopActivatesItAgain) {
    for (const bool detach : {false, true}) {
        SCOPED_TRACE(detach ? "detached" : "kept");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            auto lower = std::make_shared<Probe>();
            g.App().PushScreen(lower, false);
            EXPECT_EQ(lower->attached, 1);
            EXPECT_EQ(lower->activated, 1);
            EXPECT_EQ(g.App().GetWidgetManager()->mFocusWidget, lower.get());
            g.App().PushScreen(std::make_shared<Probe>(), detach);
            EXPECT_EQ(lower->covered, 1);
            EXPECT_EQ(InTree(g, *lower), !detach);
            // The flags matter only for a screen still in the tree, where being hidden and
            // disabled is what keeps it out of play. A detached one is already covered by the tree
            // check.
            if (!detach) {
                EXPECT_FALSE(lower->mVisible);
                EXPECT_TRUE(lower->mDisabled);
            }
            g.App().PopScreen();
            EXPECT_TRUE(InTree(g, *lower));
            EXPECT_TRUE(lower->mVisible);
            EXPECT_FALSE(lower->mDisabled);
            EXPECT_EQ(g.App().GetWidgetManager()->mFocusWidget, lower.get());
            // Once for its own push and once for the pop that uncovered it.
            EXPECT_EQ(lower->activated, 2);
            EXPECT_EQ(lower->attached, detach ? 2 : 1) << "attached again only when it was taken out";
            g.App().QuitByUserRequest();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// The stack grows to menu, twice, top, twice. One removal takes out both entries of the same
// screen, leaving menu and top, and each RemoveScreen call activates whatever is then on top.
TEST(GameAppStack, RemovingErasesEveryEntryAndAlwaysActivatesTheTop) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        auto menu = g.App().GetScreenStack().front();
        auto twice = std::make_shared<Probe>();
        auto top = std::make_shared<Probe>();
        g.App().PushScreen(twice, false);
        g.App().PushScreen(top, false);
        g.App().PushScreen(twice, false);
        g.App().RemoveScreen(twice);
        ASSERT_EQ(g.App().GetScreenStack().size(), 2u);
        EXPECT_EQ(g.App().GetTopScreen(), top.get());
        // The first activation was its own push, the second this removal.
        EXPECT_EQ(top->activated, 2);
        // One that is not on the stack: the top is activated all the same.
        g.App().RemoveScreen(std::make_shared<Probe>());
        EXPECT_EQ(top->activated, 3);
        EXPECT_EQ(g.App().GetScreenStack().size(), 2u);
        g.App().RemoveScreen(top);
        EXPECT_EQ(g.App().GetTopScreen(), menu.get());
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The requests of a frame run after the widgets' update, the last made first.
TEST(GameAppStack, RequestsOfAFrameRunLastMadeFirst) {
    // Both orders start from a stack of two and end with two, so the size alone cannot tell them
    // apart; the checks on the pushed screen do.
    for (const bool popFirst : {true, false}) {
        SCOPED_TRACE(popFirst ? "pop to first, then push" : "push, then pop to first");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            Tesmi::Widget* menu = g.App().GetTopScreen();
            g.App().PushScreen(std::make_shared<Probe>(), true);
            auto pushed = std::make_shared<Probe>();
            if (popFirst) g.App().PopToFirstScreenLater();
            g.App().PushScreenLater(pushed);
            if (!popFirst) g.App().PopToFirstScreenLater();
            EXPECT_EQ(g.App().GetScreenStack().size(), 2u) << "requests wait for the update";
            g.Frames(1);
            if (popFirst) {
                // The push runs first and the one pop takes the new screen off again.
                ASSERT_EQ(g.App().GetScreenStack().size(), 2u);
                // Attached once shows that the push did run, and absence from the tree shows that
                // the pop came after it: the stack went from 2 to 3 and back to 2.
                EXPECT_EQ(pushed->attached, 1);
                EXPECT_FALSE(InTree(g, *pushed));
            } else {
                // Here the pop runs first, from 2 screens to 1, and the push then brings the stack
                // back to 2 with the new screen directly over the menu.
                ASSERT_EQ(g.App().GetScreenStack().size(), 2u);
                EXPECT_EQ(g.App().GetScreenStack()[0].get(), menu);
                EXPECT_EQ(g.App().GetTopScreen(), pushed.get());
            }
            g.App().QuitByUserRequest();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// A request made by a running request, and a screen pushed from inside
// another's attachment.
TEST(GameAppStack, RequestsMadeWhileRequestsRunWaitAndAPushInsideAnAttachmentEndsOnTop) {
    // The first half checks that a request made during a request's run is kept for the next
    // update; the second half checks a direct push nested inside another push.
    GameHarness game;
    game.Run([&](GameHarness& g) {
        auto later = std::make_shared<Probe>();
        auto first = std::make_shared<Probe>();
        // The hook fires while the queue is being run, because first is itself pushed by a queued
        // request.
        first->onAttached = [&] { g.App().PushScreenLater(later); };
        g.App().PushScreenLater(first);
        g.Frames(1);
        EXPECT_EQ(g.App().GetTopScreen(), first.get());
        EXPECT_EQ(first->attached, 1) << "pushed once";
        EXPECT_EQ(later->attached, 0) << "made while the requests ran: waits for the next update";
        EXPECT_EQ(g.App().GetPendingRequestCount(), 1u);
        g.Frames(1);
        EXPECT_EQ(g.App().GetTopScreen(), later.get());
        EXPECT_EQ(later->attached, 1);
        // The menu, first and later.
        EXPECT_EQ(g.App().GetScreenStack().size(), 3u);

        auto inner = std::make_shared<Probe>();
        auto outer = std::make_shared<Probe>();
        // Not queued: inner is pushed, activated and given focus before the push of outer has
        // returned, so outer is already covered when its own push goes on.
        outer->onAttached = [&] { g.App().PushScreen(inner, false); };
        g.App().PushScreen(outer, false);
        EXPECT_EQ(g.App().GetTopScreen(), inner.get());
        EXPECT_EQ(g.App().GetWidgetManager()->mFocusWidget, inner.get());
        EXPECT_EQ(inner->activated, 1);
        EXPECT_EQ(outer->activated, 0) << "the outer activation stops at the covered screen";
        // Covered without detaching, so outer stays in the tree, hidden and disabled like any
        // other covered screen.
        EXPECT_FALSE(outer->mVisible);
        EXPECT_TRUE(outer->mDisabled);
        g.App().QuitByUserRequest();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Three frames pass while minimized and the queued push stays unrun; the first frame after
// restoring runs it. Two queued pops then take off the new screen and the menu in one frame, from
// 2 screens to 0.
TEST(GameAppStack, RequestsWaitWhileMinimizedAndTheLastPopQuits) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        g.App().SetMinimized(true);
        g.App().PushScreenLater(std::make_shared<Probe>());
        g.Frames(3);
        EXPECT_EQ(g.App().GetScreenStack().size(), 1u);
        g.App().SetMinimized(false);
        g.Frames(1);
        EXPECT_EQ(g.App().GetScreenStack().size(), 2u);
        g.App().PopScreenLater();
        g.App().PopScreenLater();
        EXPECT_FALSE(g.App().IsQuitting());
        g.Frames(1);
        EXPECT_TRUE(g.App().GetScreenStack().empty());
        EXPECT_TRUE(g.App().IsQuitting()) << "an empty stack quits";
        // Quitting because the stack ran empty is kept apart from quitting because the player
        // asked.
        EXPECT_FALSE(g.App().IsQuitByUserRequest());
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Both ways of removal must leave the same log: the line written after the removal call comes
// before the destructor's, so the screen is not freed under its own running update.
TEST(GameAppStack, AScreenRemovingItselfRunsToTheEndOfItsUpdate) {
    for (const StackScreen::Removal removal : {StackScreen::Removal::Now, StackScreen::Removal::Later}) {
        SCOPED_TRACE(removal == StackScreen::Removal::Now ? "now" : "later");
        GameHarness game;
        Log log;
        game.Run([&](GameHarness& g) {
            auto upper = std::make_shared<StackScreen>(&g.App(), "Upper", log);
            // Weak, so that watching the screen does not keep it alive.
            std::weak_ptr<StackScreen> watch = upper;
            g.PushScreen(upper);
            upper->mRemoval = removal;
            // The test gives up its own reference; otherwise the screen would outlive the frame
            // whatever the application did.
            upper.reset();
            g.Frames(1);
            EXPECT_TRUE(watch.expired()) << "released after the frame";
            EXPECT_TRUE(Menu(g));
            g.QuitFromMenu();
        });
        // No "saves" line: a screen that removes itself is not asked to save its progress, unlike
        // one closed with the window.
        const Log expected = {"Upper still updating", "Upper freed"};
        EXPECT_EQ(log, expected);
    }
}

// A plain widget on top cannot answer: the request is looked at again every
// 2 seconds until a screen that can is on top.
TEST(GameAppClose, OverAPlainWidgetTheRequestIsExaminedAgainEveryTwoSeconds) {
    // Counted from the close, the looks fall at 2 s and 4 s. The widget is still there at 2 s and
    // is popped at 3 s; at 3.8 s nothing has happened yet, and at 4.2 s the look at 4 s has found
    // the menu.
    GameHarness game;
    game.Run([&](GameHarness& g) {
        g.PushScreen(std::make_shared<Probe>());
        g.CloseWindow();
        g.Seconds(3);
        EXPECT_FALSE(g.App().IsQuitting()) << "examined at 2 s with the widget still on top";
        g.App().PopScreen();
        g.Seconds(0.8f);
        EXPECT_FALSE(Menu(g)->IsQuestionShown()) << "the menu is on top, but the next look is at 4 s";
        g.Seconds(0.4f);
        ASSERT_TRUE(Menu(g)->IsQuestionShown()) << "the menu asks";
        // Only the answer to the question ends the game; the close request by itself did not.
        g.ClickWidget(Menu(g)->GetYesButton().get());
        g.Frames(2);
        EXPECT_TRUE(g.App().IsQuitting());
        EXPECT_TRUE(g.App().IsQuitByUserRequest());
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const Log expected = GameHarness::AfterRoad({"push Probe", "remove Probe", "remove TMenuScreen"});
    EXPECT_EQ(game.ScreenLog(), expected);
}

TEST(GameAppClose, TheMenuLeavesWithoutASavedGame) {
    GameHarness game;
    std::string stem;
    const int code = game.Run([&](GameHarness& g) {
        // Taken during the run, since the files are searched by this name after the game has
        // ended.
        stem = g.Profile()->GetFileName();
        g.QuitFromMenu();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
    const Log expected = GameHarness::AfterRoad({"remove TMenuScreen"});
    EXPECT_EQ(game.ScreenLog(), expected);
    const std::vector<std::string> files = game.UserFiles();
    // Both files would share the profile's name: the profile itself must be there, while a saved
    // game must not, as no game screen was ever opened.
    EXPECT_NE(std::find(files.begin(), files.end(), stem + ".xml"), files.end());
    EXPECT_EQ(std::find(files.begin(), files.end(), stem + Tesmi::GamesBase::kSaveExtension), files.end());
}

// Closes the window over a paused game screen and then reads the profile back from disk, to show
// that both the order of the calls and the stored data are right.
TEST(GameAppClose, OverAGameScreenItsOwnHandlingRunsFirstAndItSavesItsProgressAndTheProfile) {
    GameHarness game;
    Log log;
    std::wstring name;
    game.Run([&](GameHarness& g) {
        name = g.Profile()->GetName();
        g.PushScreen(std::make_shared<StackScreen>(&g.App(), "Top", log));
        // Set only in memory here; the value can reach the check below only if the profile is
        // written on the way out.
        g.Profile()->SetInt("DemoMarker", 7);
        g.App().GetTopGameScreen()->SetPaused(true);
        g.CloseWindow();
        // No frame runs between the close and this check, so the pause is lifted within the close
        // itself, with the screen still on top.
        EXPECT_FALSE(g.App().GetTopGameScreen()->IsPaused());
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const Log expected = {"Top hears the close request", "Top saves", "Top freed"};
    EXPECT_EQ(log, expected);
    // The profile written when the screen went holds the value set while playing.
    Tesmi::SetDataFolder(game.UserFolder());
    // A new manager, so that what it loads comes from the files and not from the finished game's
    // memory.
    Tesmi::ProfileManager profiles;
    std::shared_ptr<Tesmi::PlayerProfile> stored;
    ASSERT_TRUE(profiles.LoadProfileByName(&stored, name));
    // The fallback of 0 differs from 7, so a value that was never stored fails the check.
    EXPECT_EQ(stored->GetInt("DemoMarker", 0), 7);
    std::string current;
    profiles.GetString("CurrentProfilePath", &current, "");
    EXPECT_EQ(current, stored->GetFileName());
    // The data folder is set for the whole process, so it is not left pointing at this harness's
    // folder for the tests that follow.
    Tesmi::SetDataFolder("");
}

// Quits with three screens on the stack. The test holds only weak references once its script
// returns, so any screen still alive afterwards is being kept by the application.
TEST(GameAppShutdown, ScreensLeaveBottomFirstAndNothingOutlivesTheApplication) {
    GameHarness game;
    Log log;
    std::weak_ptr<Tesmi::Widget> menu, lower, upper;
    game.Run([&](GameHarness& g) {
        menu = g.App().GetScreenStack().front();
        auto a = std::make_shared<StackScreen>(&g.App(), "Lower", log);
        auto b = std::make_shared<StackScreen>(&g.App(), "Upper", log);
        lower = a;
        upper = b;
        g.PushScreen(a);
        g.PushScreen(b);
        g.App().QuitByUserRequest();
    });
    // The menu was pushed first and leaves first, the reverse of what popping would give.
    const Log expected =
        GameHarness::AfterRoad({"push Lower", "push Upper", "remove TMenuScreen", "remove Lower", "remove Upper"});
    EXPECT_EQ(game.ScreenLog(), expected);
    EXPECT_TRUE(menu.expired());
    EXPECT_TRUE(lower.expired());
    EXPECT_TRUE(upper.expired());
    // These are static and would outlive the application: a font pointer left set would point at a
    // resource of a game that is gone, and the next game in this process would start with it.
    EXPECT_EQ(Tesmi::GamesBase::GetCurrentProfile(), nullptr);
    EXPECT_EQ(Tesmi::Hint::sFont, nullptr);
    EXPECT_EQ(Tesmi::Inventory::sCountFont, nullptr);
    EXPECT_EQ(Tesmi::PointerHint::sFrameImageId, "IMAGE_BLACK_PIXEL");
    EXPECT_EQ(Tesmi::GamesBase::sObservableSound2, "");
}

// The two arrays run in parallel, so a change to one needs the same change in the other. For
// example, D1 at index 3 belongs to chapter 2, and J at index 20 opens chapter 7, which K1 to K3
// share.
TEST(GameApp, AFreshNotebookListsTheTwentyFiveCodesInTableOrderNoneDiscovered) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        const char* const codes[] = {"A",  "B",  "C",  "D1", "D2", "D3", "E1", "E2", "E3",
                                     "E4", "E5", "F",  "G1", "G2", "H1", "H2", "H3", "I1",
                                     "I2", "I3", "J",  "K1", "K2", "K3", "L"};
        const int chapters[] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 7, 8};
        const auto& locations = g.App().GetNotebookInfo()->GetLocations();
        // Stops the test on a mismatch, because the loop below uses the size of locations to index
        // both arrays.
        ASSERT_EQ(locations.size(), std::size(codes));
        for (std::size_t i = 0; i < locations.size(); ++i) {
            EXPECT_EQ(locations[i].mCode, codes[i]);
            EXPECT_EQ(g.App().GetNotebookInfo()->GetChapterOfLocation(codes[i]), std::to_string(chapters[i]));
            EXPECT_FALSE(locations[i].mDiscovered) << codes[i];
        }
        g.QuitFromMenu();
    });
}

// What the application sets while it loads, for every game screen.
TEST(GameApp, LoadingSetsTheClassWideValuesOfGameScreens) {
    // Reads the static values while the game runs; the shutdown test checks that several of them
    // are put back afterwards.
    GameHarness game;
    game.Run([&](GameHarness& g) {
        Tesmi::ResourceManager& resources = *g.App().GetResourceManager();
        const Tesmi::TesmiVector2 anchor = Tesmi::GamesBase::GetHintBubbleAnchor();
        EXPECT_EQ(anchor.x, 0);
        EXPECT_EQ(anchor.y, 50);
        EXPECT_EQ(Tesmi::GamesBase::sObservableSound2, "SND_COMMON_HINT");
        // Checked before the comparison, because two null pointers would also be equal.
        EXPECT_NE(Tesmi::Hint::sFont, nullptr);
        EXPECT_EQ(Tesmi::Hint::sFont, resources.FindFont("FONT_HINT_FONT"));
        // Pairs of cursor type and image; the types are not consecutive, jumping from 2 to 13.
        // Pointers are compared, so the application must hold the very image that the resources
        // give for the id.
        const std::pair<int, const char*> cursors[] = {{0, "IMAGE_GAME_CURSOR"},
                                                       {1, "IMAGE_HAND_CURSOR"},
                                                       {2, "IMAGE_DRAGGING_CURSOR"},
                                                       {13, "IMAGE_GAME_MAGNIFY_CURSOR"},
                                                       {14, "IMAGE_GAME_LEGS_CURSOR"}};
        for (const auto& [type, id] : cursors) EXPECT_EQ(g.App().GetCursorImage(type), resources.GetImage(id)) << id;
        // The inventory's stack counts: their font and colours.
        ASSERT_NE(Tesmi::Inventory::sCountFont, nullptr);
        EXPECT_EQ(Tesmi::Inventory::sCountFont, resources.FindFont("FONT_ITEM_COUNT"));
        EXPECT_EQ(Tesmi::Inventory::sCountBoxColor, Tesmi::Color(255, 255, 100, 255));
        EXPECT_EQ(Tesmi::Inventory::sCountTextColor, Tesmi::Color(200, 0, 0, 255));
        // The tutorial pointer's five pictures, each a real picture of the content.
        const std::string pointer[] = {Tesmi::PointerHint::sArrowImageId, Tesmi::PointerHint::sFrameImageId,
                                       Tesmi::PointerHint::sMouseImageIds[0], Tesmi::PointerHint::sMouseImageIds[1],
                                       Tesmi::PointerHint::sMouseImageIds[2]};
        // In the order of the array above; the mouse pictures are not in numeric order, as index 0
        // is number 2 and index 2 is number 1.
        const std::string expected[] = {"IMAGE_ARROW", "IMAGE_GUI_POINTING_FRAME", "IMAGE_GUI_MOUSE2",
                                        "IMAGE_GUI_MOUSE3", "IMAGE_GUI_MOUSE1"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(pointer[i], expected[i]);
            const Tesmi::Image* image = resources.GetImage(pointer[i]);
            ASSERT_NE(image, nullptr) << pointer[i];
            // An id that led to a picture a single pixel wide would pass the null check but fail
            // here.
            EXPECT_GT(image->GetWidth(), 1) << pointer[i];
        }
        g.QuitFromMenu();
    });
}

}  // namespace
