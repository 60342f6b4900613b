// The demo application's screen stack and close handling, driven through the
// real program: covering, removal after the frame (also of a screen that
// asks for its own removal while it runs), going back to the first screen,
// and a window close that lets the top game screen save first.
#include "core/FileUtils.h"
#include "game/GamesBase.h"
#include "profile/PlayerProfile.h"
#include "graphics/widgets/Hint.h"
#include "profile/ProfileManager.h"
#include "resources/ResourceManager.h"
#include "shell/EngineDemoApp.h"
#include "shell/EngineDemoScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using TestSupport::GameHarness;
using Log = std::vector<std::string>;

// A game screen that records what happens to it and can remove itself
// from inside its own update.
class StackScreen : public Tesmi::GamesBase {
public:
    // Chooses the call the next update makes: Now goes through RemoveScreen, Later through
    // RemoveScreenLater, None through neither.
    enum class Removal { None, Now, Later };

    // The log is kept by reference and even the destructor writes to it, so it must outlive the
    // last shared_ptr to the screen.
    StackScreen(Tesmi::TesmiAppBase* app, std::string name, Log& log)
        : GamesBase(app), mName(std::move(name)), mLog(log) {}
    // Runs when the last owner lets go, not when the screen leaves the stack, so the entry's place
    // in the log shows how long the object really lived.
    ~StackScreen() override { mLog.push_back(mName + " freed"); }

    const char* GetClassName() const override { return mName.c_str(); }
    void StartScreen() override {}
    void Leave() override { GamesBase::Leave(); }
    // The cast is unchecked: whatever covers this screen must be a GamesBase. That holds here
    // because only another StackScreen is ever pushed over one.
    void ScreenCovered(Widget* newTop) override {
        mLog.push_back(mName + " covered by " + static_cast<GamesBase*>(newTop)->GetClassName());
    }
    void SaveProgress() override { mLog.push_back(mName + " saves"); }
    void UpdateElapsed(float seconds) override {
        GamesBase::UpdateElapsed(seconds);
        // The request is copied and cleared before it is acted on, so one request leads to one
        // removal call even if the screen is updated again.
        const Removal removal = mRemoval;
        mRemoval = Removal::None;
        if (removal == Removal::Now) mApp->RemoveScreen(SharedScreen());
        if (removal == Removal::Later) mApp->RemoveScreenLater(SharedScreen());
        if (removal != Removal::None) {
            // Still running: the screen must be alive until its update returns.
            mLog.push_back(mName + " still updating");
            // Writes to the object after the removal call, as the log line above reads its name.
            // Both need the application to keep its reference until this update has returned.
            ++mUpdatesAfterRemoval;
        }
    }

    // Set by the test from outside and used up by the next UpdateElapsed.
    Removal mRemoval = Removal::None;
    int mUpdatesAfterRemoval = 0;

private:
    std::string mName;
    Log& mLog;
};

TEST(DemoAppStack, PushCoversAndRemovalWaitsForTheEndOfTheFrame) {
    // Both ways of removal must give the same logs, so each gets a fresh harness and an empty log.
    for (const StackScreen::Removal removal : {StackScreen::Removal::Now, StackScreen::Removal::Later}) {
        SCOPED_TRACE(removal == StackScreen::Removal::Now ? "now" : "later");
        GameHarness game;
        Log log;
        Log screens;
        game.Run([&](GameHarness& g) {
            auto lower = std::make_shared<StackScreen>(&g.App(), "Lower", log);
            auto upper = std::make_shared<StackScreen>(&g.App(), "Upper", log);
            // Watches the screen without owning it; a shared_ptr kept here would stop it from ever
            // expiring.
            std::weak_ptr<StackScreen> watch = upper;
            g.PushScreen(lower);
            g.PushScreen(upper);
            // Drops the test's own reference, so that "Lower freed" depends on the application
            // alone.
            lower.reset();
            EXPECT_FALSE(g.App().GetScreen()->mVisible) << "a covered screen is hidden";
            upper->mRemoval = removal;
            // Has to follow the line that sets mRemoval through this pointer, and come before the
            // frame, or the screen would still be owned when the watch is checked.
            upper.reset();
            g.Frames(1);
            EXPECT_TRUE(watch.expired()) << "released after the frame";
            ASSERT_NE(g.App().GetTopGameScreen(), nullptr);
            EXPECT_STREQ(g.App().GetTopGameScreen()->GetClassName(), "Lower");
            g.App().PopToFirstScreenLater();
            EXPECT_NE(g.App().GetTopGameScreen(), nullptr) << "popping waits for the frame";
            g.Frames(1);
            // With both pushed screens gone, the top of the stack is the first screen again.
            EXPECT_EQ(g.App().GetTopScreen(), g.App().GetScreen());
            EXPECT_TRUE(g.App().GetScreen()->mVisible);
            g.CloseWindow();
        });
        // "still updating" before "freed" is the point of the test: even with Now, the screen
        // outlives its own update. Lower logs no second covering, since nothing is pushed after
        // Upper.
        const Log expected = {"Lower covered by Upper", "Upper still updating", "Upper freed", "Lower freed"};
        EXPECT_EQ(log, expected);
        // Read after Run has returned, so it also holds the application's own first screen, pushed
        // before the test's screens and removed last.
        const Log stack = {"push EngineDemoScreen", "push Lower",  "push Upper",
                           "remove Upper",          "remove Lower", "remove EngineDemoScreen"};
        EXPECT_EQ(game.ScreenLog(), stack);
    }
}

TEST(DemoAppStack, WindowCloseLetsTheTopGameScreenSaveItsProgressAndTheProfile) {
    GameHarness game;
    Log log;
    game.Run([&](GameHarness& g) {
        ASSERT_NE(g.Profile(), nullptr);
        EXPECT_EQ(g.Profile()->GetName(), Tesmi::EngineDemoApp::kDemoProfileName);
        g.PushScreen(std::make_shared<StackScreen>(&g.App(), "Top", log));
        // Only set in memory here; the test never asks for a save itself, so finding the 7 on disk
        // later shows that closing wrote it.
        g.Profile()->SetInt("DemoMarker", 7);
        // Paused on purpose, so the check after CloseWindow can tell that closing resumes the
        // screen. That check also needs the screen to be still on the stack when CloseWindow
        // returns.
        g.App().GetTopGameScreen()->SetPaused(true);
        g.CloseWindow();
        EXPECT_FALSE(g.App().GetTopGameScreen()->IsPaused());
    });
    EXPECT_FALSE(game.HitFrameLimit());
    // One save, and before the screen is freed.
    const Log expected = {"Top saves", "Top freed"};
    EXPECT_EQ(log, expected);
    // The profile written when the screen went holds the value set while playing.
    Tesmi::SetDataFolder(game.UserFolder());
    // A new manager, made after the data folder was pointed at the run's user folder, so the
    // profile comes from the written files and not from the finished run's objects.
    Tesmi::ProfileManager profiles;
    std::shared_ptr<Tesmi::PlayerProfile> stored;
    ASSERT_TRUE(profiles.LoadProfileByName(&stored, Tesmi::EngineDemoApp::kDemoProfileName));
    // The default of 0 differs from the 7 that was set, so a lost value cannot pass.
    EXPECT_EQ(stored->GetInt("DemoMarker", 0), 7);
    std::string current;
    profiles.GetString("CurrentProfilePath", &current, "");
    EXPECT_EQ(current, stored->GetFileName());
    Tesmi::SetDataFolder("");
    const std::vector<std::string> files = game.UserFiles();
    // GetFileName carries no extension, which is why ".xml" is added to match the name in the
    // folder.
    EXPECT_NE(std::find(files.begin(), files.end(), stored->GetFileName() + ".xml"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "globalcfg.xml"), files.end());
}

// What the game's application sets while it loads, the demo sets too.
TEST(DemoAppStack, LoadingSetsTheBubblesPortraitSoundsAndCursorsOfGameScreens) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        const Tesmi::TesmiVector2 anchor = Tesmi::GamesBase::GetHintBubbleAnchor();
        EXPECT_EQ(anchor.x, 0);
        EXPECT_EQ(anchor.y, 50);
        EXPECT_EQ(Tesmi::GamesBase::sObservableSound2, "SND_COMMON_HINT");
        EXPECT_NE(Tesmi::Hint::sFont, nullptr);
        Tesmi::ResourceManager& resources = *g.App().GetResourceManager();
        // Compares pointers: the hints must use the resource manager's own font object, not an
        // equal copy.
        EXPECT_EQ(Tesmi::Hint::sFont, resources.FindFont("FONT_HINT_FONT"));
        // Pairs of a cursor type number and the image expected for it; the types from 3 to 12 are
        // not checked here.
        const std::pair<int, const char*> cursors[] = {{0, "IMAGE_GAME_CURSOR"},
                                                       {1, "IMAGE_HAND_CURSOR"},
                                                       {2, "IMAGE_DRAGGING_CURSOR"},
                                                       {13, "IMAGE_GAME_MAGNIFY_CURSOR"},
                                                       {14, "IMAGE_GAME_LEGS_CURSOR"}};
        for (const auto& [type, id] : cursors) EXPECT_EQ(g.App().GetCursorImage(type), resources.GetImage(id)) << id;
        g.CloseWindow();
    });
    // Nothing of it outlives the application.
    EXPECT_EQ(Tesmi::Hint::sFont, nullptr);
    // Statics last as long as the process, so a value left behind would reach the tests that run
    // after this one.
    EXPECT_EQ(Tesmi::GamesBase::sObservableSound2, "");
}

}  // namespace
