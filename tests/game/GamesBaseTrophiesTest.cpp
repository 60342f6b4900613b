/*
 * Checks the queue of trophy pop-ups, which belongs to GamesBase itself and so is shared by the
 * screens that update it. Each entry carries a delay that a screen's updates count down; when it
 * runs out, the pop-up is shown if the screen is free, or postponed if it is busy. A shown entry
 * stays at the front with delay 0 and keeps the screen paused until PopTrophyPopup removes it.
 */
#include <gtest/gtest.h>

#include "game/GameScreenFixture.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "scenegraph/RenderableTestSupport.h"

namespace {

using GameTest::Log;
using Tesmi::GamesBase;

class TrophyQueue : public GameTest::GameScreenTest {
protected:
    void SetUp() override
    {
        // The HUD has to be installed first, because the screen gets it when it is made.
        InstallHud();
        screen = MakeScreen();
    }
    // Frames of `dt` until `seconds` have passed; the pop-ups shown meanwhile.
    Log Run(float seconds, float dt = 0.25f)
    {
        log->clear();
        // The small margin keeps rounding in the sum from adding a frame: 0.75 s at 0.25 gives
        // exactly three updates.
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            screen->UpdateElapsed(dt);
        Log shown;
        // Keeps just the lines that start with "trophy", since the log also records other calls.
        for (const auto& line : *log)
            if (line.rfind("trophy", 0) == 0)
                shown.push_back(line);
        return shown;
    }

    std::unique_ptr<GameTest::LogScreen> screen;
};

TEST_F(TrophyQueue, TwoTrophiesAreShownOneAfterTheOther)
{
    GamesBase::AddNewTrophyInfo(L"A", 1);
    GamesBase::AddNewTrophyInfo(L"B", 2);
    EXPECT_EQ(Run(0.75f), Log{});
    EXPECT_EQ(Run(0.25f), Log{"trophy A"});
    EXPECT_TRUE(screen->IsPaused());
    // A's 0 marks it as shown, while B still has its full second: waiting entries do not count
    // down behind an open pop-up.
    EXPECT_EQ(Delays(), (std::vector<float>{0, 1}));
    EXPECT_EQ(Run(5), Log{}) << "a shown trophy is not shown again";

    screen->PopTrophyPopup();
    EXPECT_FALSE(screen->IsPaused());
    EXPECT_EQ(Delays(), (std::vector<float>{1}));
    EXPECT_EQ(Run(0.75f), Log{});
    EXPECT_EQ(Run(0.25f), Log{"trophy B"});
}

TEST_F(TrophyQueue, NothingAdvancesWithoutAHudOrWhileTheTrophyButtonTakesNoClicks)
{
    GamesBase::AddNewTrophyInfo(L"A", 1);
    const auto bare = [this] {
        // Without a spawner the new screen gets no HUD. Its 5 s of updates leave the delay at 1.
        Tesmi::GamesBase::SetMenuSpawner(nullptr);
        return MakeScreen();
    }();
    bare->UpdateElapsed(5);
    EXPECT_EQ(Delays(), (std::vector<float>{1}));
    screen->Hud()->buttonsHidden = true;
    EXPECT_EQ(Run(5), Log{});
    EXPECT_EQ(Delays(), (std::vector<float>{1}));
}

TEST_F(TrophyQueue, BusyScreenPostponesByASecondOrSixWithTheFaderUp)
{
    GamesBase::AddNewTrophyInfo(L"A", 1);
    screen->SetHintActive(true);
    EXPECT_EQ(Run(1), Log{});
    // The second ran out and was set again because the hint was active.
    EXPECT_EQ(Delays(), (std::vector<float>{1}));
    screen->SetHintActive(false);

    screen->Hud()->menuOpen = true;
    EXPECT_EQ(Run(1), Log{});
    screen->Hud()->menuOpen = false;

    RenderTest::SizedImage image(4, 4);
    screen->SetFadeImage(&image);
    screen->OnAttached(nullptr);
    // The queue is refilled after attaching, which can change delays, so that the entry starts
    // again from 1 s.
    GamesBase::ClearTrophyQueue();
    GamesBase::AddNewTrophyInfo(L"A", 1);
    EXPECT_EQ(Run(1), Log{});
    EXPECT_EQ(Delays(), (std::vector<float>{6})) << "1 + 5 while the fader is up";
    screen->HideFader();
    EXPECT_EQ(Run(6), Log{"trophy A"});
}

TEST_F(TrophyQueue, DescriptionBubbleDelaysTheTrophyUntilItCloses)
{
    GamesBase::AddNewTrophyInfo(L"A", 1);
    screen->DescriptionHint()->Show(1.5f);  // 3.1 s with its fades
    EXPECT_EQ(Run(3), Log{});
    EXPECT_EQ(Delays(), (std::vector<float>{1})) << "postponed a second at each check, the last at 3 s";
    // The next check falls at 3 + 0.75 + 0.25 = 4 s, after the bubble has gone.
    EXPECT_EQ(Run(0.75f), Log{});
    EXPECT_EQ(Run(0.25f), Log{"trophy A"}) << "the bubble closed at 3.1 s";
}

TEST_F(TrophyQueue, AttachWaitsTenSecondsAndLeavesAShownTrophyAlone)
{
    Tesmi::TesmiAppBase app;
    GamesBase::AddNewTrophyInfo(L"A", 1);
    app.GetWidgetManager()->AddWidget(screen.get());
    // Attaching adds 10 s to the entry's own 1 s, so the pop-up is due at 11 s.
    EXPECT_EQ(Run(10.75f), Log{});
    EXPECT_EQ(Run(0.25f), Log{"trophy A"});

    // Attaching or leaving while the pop-up is up changes nothing: the HUD's
    // closing call still finds the entry.
    app.GetWidgetManager()->RemoveWidget(screen.get());
    app.GetWidgetManager()->AddWidget(screen.get());
    screen->BeginTransition();
    EXPECT_EQ(Delays(), (std::vector<float>{0}));
    EXPECT_EQ(Run(20), Log{});
    screen->PopTrophyPopup();
    EXPECT_TRUE(Delays().empty());
    EXPECT_FALSE(screen->IsPaused());
    // The manager was given a plain pointer, so the screen is taken out before the local app is
    // destroyed.
    app.GetWidgetManager()->RemoveWidget(screen.get());
}

TEST_F(TrophyQueue, PopAndProfileChanges)
{
    screen->SetPaused(true);
    // With nothing queued the call leaves a pause set by someone else alone; the same holds below
    // for an entry that has not been shown yet.
    screen->PopTrophyPopup();
    EXPECT_TRUE(screen->IsPaused()) << "empty queue";
    GamesBase::AddNewTrophyInfo(L"A", 1);
    screen->PopTrophyPopup();
    EXPECT_EQ(Delays(), (std::vector<float>{1})) << "still counting down";
    EXPECT_TRUE(screen->IsPaused());

    const auto profile = SelectProfile();
    EXPECT_TRUE(Delays().empty()) << "a new profile drops the waiting trophies";
    EXPECT_EQ(profile->miLastTrophyId, -1);
    GamesBase::AddNewTrophyInfo(L"B", 7);
    // Adding a trophy also stores its id in the selected profile.
    EXPECT_EQ(profile->miLastTrophyId, 7);
    // Adds to the remaining delay: 1 + 2 = 3.
    GamesBase::DelayTrophyPopup(2);
    EXPECT_EQ(Delays(), (std::vector<float>{3}));
    GamesBase::ReleaseStatics();
    EXPECT_TRUE(Delays().empty());
}

}  // namespace
