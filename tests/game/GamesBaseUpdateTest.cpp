/*
 * Drives a game screen frame by frame and checks what it updates, when its clocks run and what it
 * draws on top. The fixture hangs an overlay, a list, a delayed command and a timer on one screen,
 * and these and the HUD write to one shared log, so comparing the log checks the order of the
 * steps. The drawing test works the other way round: it draws each hint alone first, then looks
 * for the same commands in the recording of the whole overlay pass.
 */
#include <gtest/gtest.h>

#include "core/WinZoomManager.h"
#include "game/GameScreenFixture.h"
#include "game/HiddenObjectsList.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/DrawLog.h"
#include "graphics/widgets/Hint.h"
#include "scenegraph/RenderableTestSupport.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "support/SystemScope.h"

namespace {

using GameTest::Log;
using Tesmi::GamesBase;

class LoggedOverlay : public Tesmi::cScreen {
public:
    explicit LoggedOverlay(std::shared_ptr<Log> log) : mLog(std::move(log)) {}
    void Update(float) override { mLog->push_back("screen update"); }
    void Draw(Tesmi::Graphics*) override { mLog->push_back("screen draw"); }

private:
    std::shared_ptr<Log> mLog;
};

class LoggedList : public Tesmi::HiddenObjectsList {
public:
    explicit LoggedList(std::shared_ptr<Log> log) : mLog(std::move(log)) {}
    void Update(float) override { mLog->push_back("list update"); }

private:
    std::shared_ptr<Log> mLog;
};

// The log comes from the base fixture, which is built first, so the default initializer of the
// list member can already use it. The HUD goes in before the screen is made.
class GamesBaseUpdate : public GameTest::GameScreenTest {
protected:
    void SetUp() override
    {
        InstallHud();
        screen = MakeScreen(&app);
        screen->AddSubScreen("overlay", std::make_shared<LoggedOverlay>(log));
        screen->AddHiddenObjectsList(list);
        // Nothing else owns this list, so it expires as soon as the call returns. The screen is
        // left with a dead entry to step over.
        screen->AddHiddenObjectsList(std::make_shared<Tesmi::HiddenObjectsList>("gone"));
        screen->CallLater([this] { log->push_back("command"); }, 0);
        screen->Timers().push_back({0, "clock"});
    }

    GameTest::RecordingApp app;
    std::unique_ptr<GameTest::LogScreen> screen;
    std::shared_ptr<LoggedList> list = std::make_shared<LoggedList>(log);
};

TEST_F(GamesBaseUpdate, StepsRunInOrderAndOnlyCommandsStopWhilePaused)
{
    // The comparison below finds one round of entries for this call and the paused one together.
    screen->Update();
    EXPECT_EQ(GamesBase::GetCurrentGame(), screen.get());
    screen->SetPaused(true);
    screen->UpdateElapsed(0.5f);
    EXPECT_EQ(*log, (Log{"screen update", "list update", "hud update"}));
    EXPECT_EQ(screen->HiddenListCount(), 2u) << "the expired list is skipped, not removed";
    log->clear();
    // The command queued in SetUp with delay 0 was held back by the pause, not dropped: it now
    // runs between the screen and the list.
    screen->SetPaused(false);
    screen->UpdateElapsed(0.5f);
    EXPECT_EQ(*log, (Log{"screen update", "command", "list update", "hud update"}));
}

TEST_F(GamesBaseUpdate, PlayTimeAndTimersStandStillWithoutAProfileOrWithTheMenuOpen)
{
    screen->UpdateElapsed(1);
    EXPECT_EQ(screen->Timers()[0].mElapsed, 0) << "no profile";

    const auto profile = SelectProfile();
    profile->GetStatsCollector()->BeginLevel(screen.get(), "LogScreen", screen->GetInstanceId());
    screen->UpdateElapsed(1);
    EXPECT_EQ(screen->Timers()[0].mElapsed, 1);
    EXPECT_EQ(profile->mfActiveTime, 1);
    EXPECT_EQ(profile->GetStatsCollector()->GetCurrent()->mLevelTime, 1);

    screen->Hud()->menuOpen = true;
    log->clear();
    // The step is 2 here, so a clock that still ran would show 3 instead of 1.
    screen->UpdateElapsed(2);
    EXPECT_EQ(screen->Timers()[0].mElapsed, 1);
    EXPECT_EQ(profile->mfActiveTime, 1);
    EXPECT_EQ(profile->GetStatsCollector()->GetCurrent()->mLevelTime, 1);
    EXPECT_EQ(log->back(), "hud update") << "the HUD and scene go on";
}

// Draws what the overlay drawing should have drawn through the shared
// recording context, for comparison.
std::vector<std::string> DrawnAt(Tesmi::Hint& hint, float x, float y)
{
    // The recording context is shared, so leftovers are cleared before drawing. The commands drawn
    // here stay in it, which is why the test clears it again before its own drawing.
    Tesmi::Graphics g;
    Tesmi::GuiGraphics* gui = Tesmi::GetGuiGraphics(&g);
    gui->ClearCommands();
    hint.Draw(*gui, x, y);
    return Tesmi::DescribeDrawing(*gui);
}

bool Contains(const std::vector<std::string>& lines, const std::vector<std::string>& part, std::size_t& at)
{
    for (std::size_t i = at; i + part.size() <= lines.size(); ++i) {
        if (std::equal(part.begin(), part.end(), lines.begin() + static_cast<std::ptrdiff_t>(i))) {
            at = i + part.size();
            return true;
        }
    }
    return false;
}

TEST_F(GamesBaseUpdate, OverlaysAreDrawnInOrderAndPlace)
{
    // Gives the test a way to put its own zoom manager into the system object, through a reference
    // to the inherited member.
    struct Registry : Tesmi::System {
        void CreatePlatformObjects() override {}
        std::shared_ptr<Tesmi::IZoomManager>& zoom = mZoomManager;
    };
    auto registry = std::make_shared<Registry>();
    auto zoom = std::make_shared<Tesmi::WinZoomManager>();
    // Source and target have the same size and the centre is the middle of the picture, so the
    // tracked point (300, 400) is expected unchanged as the mouse position.
    zoom->SetSourceSize(1024, 768);
    zoom->SetCenter(512, 384);
    zoom->SetZoom(0);
    zoom->SetTargetSize(1024, 768, false);
    zoom->Init();
    zoom->TrackGamePoint(300, 400);
    registry->zoom = zoom;
    TestSupport::SystemScope scope(registry);

    RenderTest::FixedFont font;
    Tesmi::Hint::sFont = &font;
    RenderTest::SizedImage portrait(200, 300);
    GamesBase::SetMessagePortrait(&portrait);
    GamesBase::SetHintBubbleAnchor(0, -50);
    app.SetText("TIP", L"Tip");
    app.SetText("TEXT", L"Short description");
    app.SetText("MSG", L"Hello");
    const auto hover = screen->GetHoverHint();
    hover->SetText("TIP");
    hover->Show(5);
    screen->DescriptionHint()->SetText("TEXT");
    screen->DescriptionHint()->Show(5);
    screen->MessageHint()->SetText("MSG");
    screen->MessageHint()->Show(5);
    screen->SetMessagePlace(650, 250);
    screen->UpdateElapsed(1);

    const auto& description = *screen->DescriptionHint();
    // Heights are cut to whole pixels and halved as integers, so a height of 33 moves the text by
    // 16, not 16.5. The expected places must round in the same way to match.
    const int descriptionHeight = static_cast<int>(description.mTextHeight + description.mLineHeight);
    const int hoverHeight = static_cast<int>(hover->mTextHeight + hover->mLineHeight);
    const std::vector<std::string> hoverLines = DrawnAt(*hover, 300, 400.0f - float(hoverHeight / 2) - 16);
    const std::vector<std::string> descriptionLines =
        DrawnAt(*screen->DescriptionHint(), 512 - description.mTextWidth * 0.5f, 50.0f + float(descriptionHeight / 2));
    const std::vector<std::string> messageLines =
        DrawnAt(*screen->MessageHint(), 650 - screen->MessageHint()->mTextWidth * 0.5f, 250);

    Tesmi::Graphics g;
    Tesmi::GuiGraphics* gui = Tesmi::GetGuiGraphics(&g);
    gui->ClearCommands();
    log->clear();
    screen->DrawOverlays(&g);
    const std::vector<std::string> lines = Tesmi::DescribeDrawing(*gui);
    gui->ClearCommands();  // they borrow this test's portrait and font
    std::size_t at = 0;
    EXPECT_TRUE(Contains(lines, hoverLines, at)) << "the hover hint at the mouse";
    EXPECT_TRUE(Contains(lines, descriptionLines, at)) << "the description bubble";
    EXPECT_TRUE(Contains(lines, {"fill 0,0 1024x768 #a5000000", "image 200x300 100,413"}, at))
        << "dimming at alpha 165, then the portrait";
    EXPECT_TRUE(Contains(lines, messageLines, at)) << "the message text";
    // The last match has to end at the last line, so nothing may be drawn after the message text.
    EXPECT_EQ(at, lines.size());
    EXPECT_EQ(*log, (Log{"screen draw", "hud draw top"}));

    const auto& rect = screen->GetDescriptionRect();
    // The rectangle is centred on the screen: (1024 - 800) / 2 is 112.
    EXPECT_EQ(rect.x, 112);
    EXPECT_EQ(rect.y, 50);
    EXPECT_EQ(rect.width, 800);
    EXPECT_EQ(rect.height, descriptionHeight);
    // The font and portrait are locals of this test, while the pointers to them are static and
    // would dangle in later tests.
    Tesmi::Hint::sFont = nullptr;
    GamesBase::SetMessagePortrait(nullptr);
}

}  // namespace
