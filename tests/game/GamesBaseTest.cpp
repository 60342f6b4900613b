/*
 * Drives a game screen through its life from construction to destruction and compares the reports
 * that the screen, its HUD and the statistics write into a shared log. Most tests clear the log,
 * make one call and expect an exact list, so both the order and the absence of further reports are
 * checked. A HUD or a profile is installed before the screen is made when a test needs one,
 * because the screen picks up its HUD as it is built. The last two tests cover image buttons and
 * the two hint classes.
 */
#include <gtest/gtest.h>

#include "animation/ParticleTestSupport.h"
#include "core/TesmiAppBase.h"
#include "game/GameScreenFixture.h"
#include "game/HiddenObjectsList.h"
#include "game/Highlighting.h"
#include "game/PointerHint.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "scenegraph/RenderableTestSupport.h"
#include "support/TestSupport.h"

namespace {

using GameTest::Log;
using GameTest::LogScreen;
using Tesmi::GamesBase;

class GamesBaseLifecycle : public GameTest::GameScreenTest {};

TEST_F(GamesBaseLifecycle, ConstructionNumbersScreensAndTakesPointsFromTheApplication)
{
    const auto first = MakeScreen();
    const auto second = MakeScreen();
    // Numbers are compared with each other and not with constants, because earlier screens in the
    // same run may have used some up.
    EXPECT_EQ(second->GetInstanceId(), first->GetInstanceId() + 1);
    EXPECT_EQ(first->ObservablePoints(), 0) << "no application";
    EXPECT_EQ(first->TracePoints(), 0);
    // The qualified name calls the base version even if the test screen overrides it.
    EXPECT_STREQ(first->GamesBase::GetClassName(), "GamesBase");

    GameTest::RecordingApp app;
    const auto withApp = MakeScreen(&app);
    EXPECT_EQ(withApp->ObservablePoints(), app.GetPropertyInt("OBSERVABLE_REVEALED"));
    EXPECT_EQ(withApp->TracePoints(), app.GetPropertyInt("CHILD_TRACE_REVEALED"));
    EXPECT_FALSE(withApp->GetHud()) << "no spawner installed";
}

TEST_F(GamesBaseLifecycle, TestModesMakeNoPointerHints)
{
    struct Case {
        bool cutscene, hiddenObject, hints;
    };
    // Either flag alone is enough to suppress the hints.
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        Tesmi::gHasStartCutscene = c.cutscene;
        Tesmi::gHasStartHOScene = c.hiddenObject;
        EXPECT_EQ(MakeScreen()->HasPointerHints(), c.hints) << c.cutscene << c.hiddenObject;
    }
    // The flags are globals and outlive the test, so they are put back for those that follow.
    Tesmi::gHasStartCutscene = Tesmi::gHasStartHOScene = false;
}

TEST_F(GamesBaseLifecycle, AttachAndDetachReportInOrder)
{
    InstallHud();
    SelectProfile();
    GamesBase::AddNewTrophyInfo(L"Cup", 3);
    GameTest::RecordingApp app;
    Tesmi::WidgetManager& manager = *app.GetWidgetManager();
    auto screen = MakeScreen(&app);
    int closes = 0;
    screen->SetOnClose([&] { ++closes; });

    manager.AddWidget(screen.get());
    EXPECT_EQ(*log, (Log{"stats begin " + std::to_string(screen->GetInstanceId())}));
    // The trophy "Cup" was queued before the screen was attached, and attaching delays it to 11.0.
    // An untouched entry reads 1.0, as "B" does in the transition test.
    EXPECT_EQ(Delays(), (std::vector<float>{11.0f}));
    EXPECT_FALSE(screen->IsFinished());

    // The screen becomes the current game on its first update.
    screen->Update();
    EXPECT_EQ(GamesBase::GetCurrentGame(), screen.get());
    // Set by hand so that the test can see the detach lift the restriction.
    manager.mMouseRestricted = true;
    log->clear();
    manager.RemoveWidget(screen.get());
    EXPECT_EQ(*log, (Log{"hud detached"}));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(manager.mMouseRestricted);
    EXPECT_EQ(GamesBase::GetCurrentGame(), nullptr);
    EXPECT_FALSE(GamesBase::GetStatsCollector()->GetCurrent()) << "the level ended";

    // The close callback stays for a later detach; the destructor does not call it.
    manager.AddWidget(screen.get());
    manager.RemoveWidget(screen.get());
    EXPECT_EQ(closes, 2);
    screen.reset();
    EXPECT_EQ(closes, 2);
}

// Fills the screen with everything a reset has to clear, then covers the two variations: a reset
// that skips the HUD once, and a restart through the button.
TEST_F(GamesBaseLifecycle, ResetClearsTheScreenAndSetsUpTheHud)
{
    InstallHud();
    SelectProfile();
    GameTest::RecordingApp app;
    auto screen = MakeScreen(&app);
    app.GetWidgetManager()->AddWidget(screen.get());
    screen->SetReady(true);
    screen->CallLater([] {}, 5);
    const auto live = std::make_shared<Tesmi::HiddenObjectsList>("live");
    live->AddEntry("A", "a", 1);
    screen->AddHiddenObjectsList(live);
    // The screen holds its lists weakly, so this temporary one has expired by the next line. The
    // reset has to get past the dead entry as well as clear the live one.
    screen->AddHiddenObjectsList(std::make_shared<Tesmi::HiddenObjectsList>("gone"));
    app.GetWidgetManager()->mMouseRestricted = true;
    log->clear();

    screen->mReset();
    EXPECT_FALSE(screen->IsReady());
    EXPECT_TRUE(screen->GetCommandManager().GetCommands().empty());
    EXPECT_EQ(screen->HiddenListCount(), 0u);
    EXPECT_TRUE(live->GetEntries().empty()) << "records cleared";
    EXPECT_FALSE(app.GetWidgetManager()->mMouseRestricted);
    EXPECT_EQ(screen->GetScene(), nullptr);
    EXPECT_EQ(*log, (Log{"setup"})) << "no restart report outside a restart";

    // Reading a saved game skips the HUD set-up once.
    log->clear();
    // The flag works for one reset and then turns itself back on, so two resets give a single
    // "setup".
    screen->SetSetUpHudOnReset(false);
    screen->mReset();
    screen->mReset();
    EXPECT_EQ(*log, (Log{"setup"}));

    log->clear();
    screen->ButtonClicked(Tesmi::TGameBaseWidget::kRestartId, 0);
    // A restart announces itself before the reset and tells the statistics after it.
    EXPECT_EQ(*log, (Log{"start restart", "setup", "stats restart"}));
    // The manager was given a raw pointer, so the screen is taken out before it is destroyed.
    app.GetWidgetManager()->RemoveWidget(screen.get());
}

TEST_F(GamesBaseLifecycle, SavingOnCoverExitAndFinish)
{
    auto screen = MakeScreen();
    screen->ScreenCovered(nullptr);
    EXPECT_TRUE(log->empty()) << "not ready: nothing saved";
    screen->SetReady(true);
    screen->ScreenCovered(nullptr);
    EXPECT_EQ(*log, (Log{"save"}));

    log->clear();
    screen->SetReady(false);
    screen->ButtonClicked(Tesmi::TGameBaseWidget::kExitToMenuId, 0);
    // Leaving to the menu saves even though the screen is not ready, unlike being covered. The
    // suffix "in leave" shows that the flag is set while Leave runs; it is cleared again
    // afterwards.
    EXPECT_EQ(*log, (Log{"save", "leave in leave"}));
    EXPECT_TRUE(screen->IsLeavingToMenu());
    EXPECT_FALSE(screen->IsInLeave());

    log->clear();
    screen->Finish();
    // Finishing leaves without saving and takes back the earlier decision to go to the menu.
    EXPECT_EQ(*log, (Log{"leave"}));
    EXPECT_TRUE(screen->IsFinished());
    EXPECT_FALSE(screen->IsLeavingToMenu());
}

TEST_F(GamesBaseLifecycle, CloseAfterLeavePopsToTheFirstScreenOrRemovesThisOne)
{
    GameTest::RecordingApp app;
    const std::shared_ptr<LogScreen> screen(MakeScreen(&app));
    screen->ExitToMenu();
    screen->CloseAfterLeave();
    // CloseAfterLeave acts on how the screen was left last: ExitToMenu pops to the first screen,
    // while Finish removes just this one. The same screen takes both ways in turn.
    EXPECT_EQ(app.log, (Log{"pop to first"}));

    app.log.clear();
    screen->Finish();
    screen->CloseAfterLeave();
    EXPECT_EQ(app.log, (Log{"remove"}));
    EXPECT_EQ(app.removed.get(), screen.get());
}

TEST_F(GamesBaseLifecycle, CloseRequestAsksTheHudOrLeavesAtOnce)
{
    int leaves = 0;
    // Made before InstallHud, so this screen has no HUD and keeps none.
    const auto bare = MakeScreen();
    bare->HandleCloseRequest([&] { ++leaves; });
    EXPECT_EQ(leaves, 1) << "no HUD to ask";
    EXPECT_FALSE(bare->IsPaused());

    InstallHud();
    const auto screen = MakeScreen();
    screen->HandleCloseRequest([&] { ++leaves; });
    EXPECT_EQ(*log, (Log{"ask leave"}));
    EXPECT_TRUE(screen->IsPaused());
    // The callback waits for the player's answer, so the count stays at 1 until confirm runs it.
    EXPECT_EQ(leaves, 1);
    screen->Hud()->confirm();
    EXPECT_EQ(leaves, 2);
    screen->Unpause();
    EXPECT_FALSE(screen->IsPaused());
}

TEST_F(GamesBaseLifecycle, KeysReachTheHudFirst)
{
    InstallHud();
    const auto screen = MakeScreen();
    screen->KeyDown(27);
    screen->KeyDown(65);
    // The HUD sees both keys. Key 27 then goes on to be handled as escape, whereas 65 has no
    // further effect.
    EXPECT_EQ(*log, (Log{"hud key 27", "escape", "hud key 65"}));
}

TEST_F(GamesBaseLifecycle, TransitionTimesOutTheHudAndDelaysTheFrontTrophyOnly)
{
    InstallHud();
    const auto screen = MakeScreen();
    EXPECT_EQ(screen->BeginTransition(), 0.0f);
    EXPECT_TRUE(Delays().empty());
    GamesBase::AddNewTrophyInfo(L"A", 1);
    GamesBase::AddNewTrophyInfo(L"B", 2);
    screen->BeginTransition();
    // Without trophies the first transition delays nothing. With two queued, the front one goes to
    // 2.0 and "B" behind it stays at 1.0. The HUD times out both times, hence two equal log
    // entries.
    EXPECT_EQ(Delays(), (std::vector<float>{2.0f, 1.0f}));
    EXPECT_EQ(*log, (Log{"timeout 0.10", "timeout 0.10"}));
}

TEST_F(GamesBaseLifecycle, DestructionSavesTheProfileWithoutThrowing)
{
    GameTest::RecordingApp app;
    SelectProfile();
    auto screen = MakeScreen(&app);
    screen->Update();
    app.GetWidgetManager()->mMouseRestricted = true;
    // The request is left open on purpose, so that the destructor has a save to carry out.
    screen->RequestProfileSave();
    // No profile manager: the store fails, which is reported, not thrown.
    EXPECT_NO_THROW(screen.reset());
    EXPECT_EQ(GamesBase::GetCurrentGame(), nullptr);
    EXPECT_FALSE(app.GetWidgetManager()->mMouseRestricted);
    EXPECT_FALSE(GamesBase::SaveCurrentProfile());
}

TEST_F(GamesBaseLifecycle, HiddenObjectListsByName)
{
    const auto screen = MakeScreen();
    auto gone = std::make_shared<Tesmi::HiddenObjectsList>("a");
    const auto first = std::make_shared<Tesmi::HiddenObjectsList>("a");
    const auto second = std::make_shared<Tesmi::HiddenObjectsList>("b");
    for (const auto& list : {gone, first, second})
        screen->AddHiddenObjectsList(list);
    gone.reset();
    // The expired list had the same name and was added earlier; the search passes over it to the
    // live one.
    EXPECT_EQ(screen->FindHiddenObjectsList("a"), first);
    EXPECT_EQ(screen->FindHiddenObjectsList("B"), nullptr) << "case matters";
    screen->RemoveHiddenObjectsList(first);
    // Three entries were added. Removing the first live one also drops the dead one, which leaves
    // "b".
    EXPECT_EQ(screen->HiddenListCount(), 1u) << "the expired entry before it went too";
    screen->RemoveHiddenObjectsList(nullptr);
    EXPECT_EQ(screen->FindHiddenObjectsList("b"), second);
}

// A callback that drops the last holder of the screen does not free it
// while its update still runs.
TEST_F(GamesBaseLifecycle, UpdateKeepsTheScreenAliveWhenItsLastHolderGoes)
{
    std::shared_ptr<LogScreen> holder(MakeScreen());
    const std::weak_ptr<LogScreen> watch = holder;
    // A raw pointer makes the call, because holder is emptied while UpdateElapsed is still
    // running.
    LogScreen* screen = holder.get();
    // A delay of 0 makes the callback due in the very next update.
    screen->CallLater([&] { holder.reset(); }, 0);
    screen->UpdateElapsed(0.1f);
    EXPECT_TRUE(watch.expired());
}

}  // namespace

namespace {

class ImageButtons : public GameTest::GameScreenTest {};

// The first button takes its size from the 40 by 30 image. A null and an empty name both mean no
// image for that state.
TEST_F(ImageButtons, ImageButtonsBelongToTheScreen)
{
    ParticleTest::ServicesScope services;
    TestSupport::TempDir dir;
    ParticleTest::UseImageSize(services, 40, 30);
    ASSERT_TRUE(ParticleTest::ListImageResource(services, dir, "UP"));

    GameTest::RecordingApp app;
    RenderTest::FixedFont font;
    auto screen = MakeScreen(&app);
    screen->SetButtonFont(&font);
    app.GetWidgetManager()->AddWidget(screen.get());
    const auto button = screen->CreateImageButton("UP", nullptr, "", 42);
    ASSERT_TRUE(button->mUpImage);
    EXPECT_EQ(button->mOverImage, nullptr);
    EXPECT_EQ(button->mDownImage, nullptr);
    EXPECT_EQ(button->mId, 42);
    EXPECT_EQ(button->mListener, static_cast<Tesmi::ButtonListener*>(screen.get()));
    EXPECT_EQ(button->mFont, &font);
    EXPECT_TRUE(button->mUseHitMap);
    EXPECT_EQ(button->mWidth, 40);
    EXPECT_EQ(button->mHitRect.mHeight, 30);
    // A button without images is allowed: it has no width but still joins the widget manager.
    const auto catcher = screen->CreateImageButton(nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(catcher->mWidth, 0);
    EXPECT_TRUE(app.GetWidgetManager()->HasWidget(catcher.get()));
    app.GetWidgetManager()->RemoveWidget(screen.get());
    EXPECT_FALSE(app.GetWidgetManager()->HasWidget(button.get())) << "leaves with the screen";
}

TEST(HintStandIns, HighlightHoldsThenFadesAndPointerShowsForItsTime)
{
    RenderTest::SizedImage spotImage{64, 64};
    Tesmi::Highlighting::SetSpotImage(&spotImage);
    Tesmi::Highlighting highlight;
    EXPECT_FALSE(highlight.IsActive()) << "nothing before it starts";
    highlight.Start(1, 200, 0);
    EXPECT_EQ(highlight.AddSpot(10, 10, 5), 0);
    // The radius reads 32, half of the 64 pixel image, although 5 was passed.
    EXPECT_EQ(highlight.GetSpots()[0].radius, 32);
    highlight.Update(0.5f);
    EXPECT_TRUE(highlight.IsActive());
    highlight.Hide();
    // The fade time given to Start is 0, so a step of 0.02 is enough to pass the least fade.
    highlight.Update(0.02f);
    EXPECT_TRUE(highlight.IsFinished()) << "the least fade is 0.01 s";
    // The image is a local object and the class keeps a static pointer to it, so the pointer is
    // cleared before the image goes away.
    Tesmi::Highlighting::SetSpotImage(nullptr);

    Tesmi::PointerHint pointer;
    EXPECT_FALSE(pointer.IsShowing());
    pointer.SetFadeTime(0.5f);
    pointer.Show(1, 2, 3, 4, 1, false);
    EXPECT_TRUE(pointer.IsShowing());
    pointer.Update(1.5f);
    pointer.Hide();
    // 0.6 exceeds the fade time of 0.5, so the pointer is gone after this step.
    pointer.Update(0.6f);
    EXPECT_FALSE(pointer.IsShowing());
    EXPECT_EQ(pointer.mTargetY, 4);
}

}  // namespace
