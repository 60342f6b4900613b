/*
 * Tests the faders, both those that cycle by themselves and those driven by commands. TFaderInf is
 * stepped with Update and compared with the fade expected after each step. The FadeFader functions
 * queue commands in a TCommandManager, whose updates then change the fader. Drawing goes into a
 * GuiGraphics that records commands, so the tests can read back position, colour and blend state.
 * The save tests write faders to an archive and check that the loaded ones carry on alike.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "animation/TFaderInf.h"
#include "animation/TWidgetFader.h"
#include "animation/cFaderControler2.h"
#include "scenegraph/RenderableTestSupport.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/TCommandManager.h"

namespace {

using RenderTest::SizedImage;
using Tesmi::Color;
using Tesmi::GuiCommand;
using Tesmi::GuiGraphics;
using Tesmi::TFader;
using Tesmi::TFaderInf;

// Where a recorded image quad's corner lands; the quad is centred on the
// matrix's origin.
Tesmi::TesmiVector2 Corner(const GuiCommand& c, float half)
{
    // A half of -0.5 gives the top-left corner and 0.5 the bottom-right. Going through the matrix
    // counts a stretch whether it sits in the matrix or in the recorded size.
    return c.mMatrix.TransformPoint(Tesmi::TesmiVector2(half * c.mParams.mWidth, half * c.mParams.mHeight));
}

struct Step {
    float dt;
    float fade;  // expected after the step
};

// Compares after each update, so a wrong value is reported at the step where it first appears. The
// running time t serves only the failure message.
void RunSteps(TFaderInf& fader, const std::vector<Step>& steps)
{
    float t = 0;
    for (const Step& s : steps) {
        fader.Update(s.dt);
        t += s.dt;
        EXPECT_NEAR(fader.GetFade(), s.fade, 1e-5) << "at " << t << " s";
    }
}

// The new phase's fade is set one update after the turn, so the step that
// crosses a turn still shows the end value of the old phase.
TEST(TFaderInf, DefaultCycleRisesAndFallsForAnyFrameSplit)
{
    // Rise and fall take 1 s each. Time past a turn isn't lost: the step to 1.25 s still shows 1,
    // and the next one shows 0.5 because 0.5 s of the fall have then gone by.
    TFaderInf quarters;
    RunSteps(quarters, {{0.25f, 0.25f}, {0.25f, 0.5f}, {0.5f, 1}, {0.25f, 1}, {0.25f, 0.5f}, {0.5f, 0},
                        {0.25f, 0}, {0.25f, 0.5f}, {0.5f, 1}});
    TFaderInf uneven;
    // Here one step runs from 0.75 s to 1.25 s, across the turn. The next 0.125 s end 0.375 s into
    // the fall, hence 1 - 0.375 = 0.625.
    RunSteps(uneven, {{0.125f, 0.125f}, {0.625f, 0.75f}, {0.5f, 1}, {0.125f, 0.625f}, {0.625f, 0}, {0.25f, 0},
                      {0.125f, 0.375f}});
    EXPECT_TRUE(uneven.IsRunning());
}

TEST(TFaderInf, WithoutLoopingHoldsAtTheTopThenPausesWithOneCallback)
{
    TFaderInf fader(nullptr);
    fader.SetLooping(false);
    // The wait belongs to the rising phase, which now lasts 1 + 2 = 3 s. The fade reaches 1 after
    // the first second and holds there.
    fader.mWaitTimeHigh = 2;
    int finished = 0;
    fader.SetOnFinished([&] { ++finished; });
    RunSteps(fader, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 1}});
    EXPECT_EQ(finished, 0);  // 3 s is the phase length, and equal is not past it
    fader.Update(0.5f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(fader.IsPaused());
    // A paused fader ignores time, so even a long update neither moves the fade nor calls back
    // again.
    fader.Update(5);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(fader.GetFade(), 1);
}

TEST(TFaderInf, CountedCyclesStopAtTheBottom)
{
    TFaderInf fader;
    fader.SetLooping(false);
    fader.SetCycles(3);
    // Twenty updates make 5 s, enough for the counted cycles to run out. Fade 0 with IsFadingIn
    // false means that the fader stopped at the end of a fall and not at the start of a new rise.
    for (int i = 0; i < 20; ++i)
        fader.Update(0.25f);
    EXPECT_TRUE(fader.IsPaused());
    EXPECT_FLOAT_EQ(fader.GetFade(), 0);
    EXPECT_FALSE(fader.IsFadingIn());
}

TEST(TFaderInf, SetTimePlacesTheFaderInItsCycle)
{
    TFaderInf fader;
    // A whole cycle takes 2 s, so 5.5 s is two cycles and 1.5 s. That is 0.5 s into the fall,
    // where the fade is 0.5.
    fader.SetTime(5.5f);
    EXPECT_FALSE(fader.IsFadingIn());
    EXPECT_FLOAT_EQ(fader.GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(fader.GetFade(), 0.5f);

    // A negative time delays the start at the minimum.
    TFaderInf late;
    // The first two steps only use up the 0.5 s of delay, and the third is the first to raise the
    // fade.
    late.SetTime(-0.5f);
    RunSteps(late, {{0.25f, 0}, {0.25f, 0}, {0.25f, 0.25f}});

    // A huge or undefined time still leaves a usable fader.
    for (float t : {3e30f, std::numeric_limits<float>::quiet_NaN()}) {
        TFaderInf odd;
        odd.SetTime(t);
        EXPECT_FALSE(std::isnan(odd.GetTime())) << t;
    }
}

TEST(TFaderInf, FinishTurnsWithoutAJump)
{
    TFaderInf fader;
    fader.SetFadeOutTime(2);
    fader.mWaitTimeLow = 1;
    fader.Update(0.25f);
    int finished = 0;
    fader.SetOnFinished([&] { ++finished; });
    // Turning to the fall must keep the fade at 0.25. With a fall of 2 s that fade belongs to the
    // time (1 - 0.25) * 2 = 1.5 s, so the fader is placed there.
    fader.Finish(false);
    EXPECT_FALSE(fader.IsFadingIn());
    EXPECT_FLOAT_EQ(fader.GetTime(), 1.5f);
    EXPECT_FLOAT_EQ(fader.GetFade(), 0.25f);
    // The fall ends at 2 s and the low wait at 3 s. Reaching 3 s exactly doesn't finish the phase,
    // so the callback comes with the next update.
    RunSteps(fader, {{0.25f, 0.125f}, {0.25f, 0}, {1, 0}});
    EXPECT_EQ(finished, 0);
    fader.Update(0.25f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(fader.IsPaused());

    // Already heading for the requested end: only the looping stops.
    TFaderInf rising;
    rising.Update(0.5f);
    rising.Finish(true);
    RunSteps(rising, {{0.5f, 1}, {0.25f, 1}});
    EXPECT_TRUE(rising.IsPaused());
}

// Unlike Finish, FinishLater doesn't turn at once. The fall under way runs to 0, then one full
// rise follows to the requested top. That rise is complete at 2 s, but the pause comes only with
// the update that goes past it.
TEST(TFaderInf, FinishLaterCompletesThePhaseAndOneMore)
{
    TFaderInf fader;
    fader.SetFadeInFirst(false);
    fader.Start();
    EXPECT_FLOAT_EQ(fader.GetFade(), 1);
    fader.Update(0.5f);
    fader.FinishLater(true);
    RunSteps(fader, {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}});
    EXPECT_FALSE(fader.IsPaused());
    fader.Update(0.25f);
    EXPECT_TRUE(fader.IsPaused());
    EXPECT_FLOAT_EQ(fader.GetFade(), 1);
}

TEST(TFader, SetFadeClampsWithTheMinimumWinning)
{
    struct Case {
        float min, max, value, expected;
    };
    // The fourth case has its minimum above its maximum: 0.8 is first cut to 0.3 and then raised
    // to 0.5, so the minimum decides.
    for (const Case& c : {Case{0, 1, 0.4f, 0.4f}, Case{0, 1, 1.5f, 1}, Case{0, 1, -2, 0}, Case{0.5f, 0.3f, 0.8f, 0.5f},
                          Case{0.2f, 0.6f, 0.1f, 0.2f}}) {
        TFader fader;
        fader.SetMaxFade(c.max);
        fader.SetMinFade(c.min);
        fader.SetFade(c.value);
        EXPECT_FLOAT_EQ(fader.GetFade(), c.expected) << c.min << ".." << c.max << " " << c.value;
    }
    TFader fader;
    fader.SetFade(0.3f);
    // NaN is ignored and the former fade stays. Limits are themselves kept in range, so a maximum
    // of 7 becomes 1.
    fader.SetFade(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(fader.GetFade(), 0.3f);
    fader.SetMaxFade(7);
    EXPECT_FLOAT_EQ(fader.GetMaxFade(), 1);
}

TEST(TFader, DrawThresholdsTintAndAlpha)
{
    SizedImage image(20, 10);
    struct Case {
        float fade;
        Color color;
        int draws;
        bool tint;
        int alpha;
    };
    // Near 0 nothing is drawn, and near 1 a white fader is drawn untinted at full alpha. In
    // between alpha is fade times the colour's alpha, cut to an integer: 0.5 * 255 = 127.5 gives
    // 127, and 0.5 * 100 gives 50. A colour other than white needs the tint even at fade 1.
    const Case cases[] = {
        {0.005f, Color::White, 0, false, 0},
        {0.995f, Color::White, 1, false, 255},
        {0.5f, Color::White, 1, true, 127},
        {1, Color(255, 0, 0, 255), 1, true, 255},
        {0.5f, Color(255, 255, 255, 100), 1, true, 50},
    };
    for (const Case& c : cases) {
        TFader fader(&image);
        fader.SetFaderColor(c.color);
        fader.SetFade(c.fade);
        GuiGraphics g;
        // The state is marked before the draw and checked after it, which shows that Draw puts
        // back what it changes.
        RenderTest::MarkState(g);
        const auto at = Tesmi::TesmiTransform2D::MakeTranslation(100, 50);
        fader.Draw(&g, &at);
        EXPECT_TRUE(RenderTest::StateIsMarked(g));
        ASSERT_EQ(static_cast<int>(g.GetCommands().size()), c.draws) << c.fade;
        // Nothing was recorded, so there is no first command to look at.
        if (c.draws == 0)
            continue;
        EXPECT_EQ(g.GetCommands()[0].mState.mTintImages, c.tint) << c.fade;
        EXPECT_EQ(g.GetCommands()[0].mState.mColor.mAlpha, c.alpha) << c.fade;
    }
}

TEST(TFader, DrawStretchesTheImageToItsSizeAroundTheOrigin)
{
    SizedImage image(20, 10);
    TFader fader(&image);
    EXPECT_EQ(fader.GetWidth(), 20);
    // The set size replaces the image's 20 by 10. Around (100, 50), 40 by 30 reaches from (80, 35)
    // to (120, 65).
    fader.SetSize(40, 30);
    fader.SetFade(1);
    GuiGraphics g;
    const auto at = Tesmi::TesmiTransform2D::MakeTranslation(100, 50);
    fader.Draw(&g, &at);
    ASSERT_EQ(g.GetCommands().size(), 1u);
    EXPECT_EQ(Corner(g.GetCommands()[0], -0.5f), Tesmi::TesmiVector2(80, 35));
    EXPECT_EQ(Corner(g.GetCommands()[0], 0.5f), Tesmi::TesmiVector2(120, 65));

    // A fader without an image records nothing even at fade 1, so the count stays at 1.
    TFader empty;
    empty.SetFade(1);
    empty.Draw(&g, &at);
    EXPECT_EQ(g.GetCommands().size(), 1u);
}

TEST(TFaderInf, DrawsAdditiveAndFilteredOnlyWhileRunning)
{
    SizedImage image(8, 8);
    TFaderInf fader(&image);
    fader.SetAdditive(true);
    fader.mFiltering = true;
    fader.SetFade(1);
    GuiGraphics g;
    RenderTest::MarkState(g);
    fader.DrawAt(&g, 4, 4, 0, 1);
    EXPECT_TRUE(RenderTest::StateIsMarked(g));
    ASSERT_EQ(g.GetCommands().size(), 1u);
    const Tesmi::GraphicsState& state = g.GetCommands()[0].mState;
    EXPECT_EQ(state.mBlendDst, 1) << "additive";
    EXPECT_TRUE(state.mLinearFilter);
    // Stopping the fader suppresses its drawing altogether, although its fade is still 1.
    fader.SetRunning(false);
    fader.DrawAt(&g, 4, 4, 0, 1);
    EXPECT_EQ(g.GetCommands().size(), 1u);
}

TEST(TWidgetFader, HiddenAndDisabledOnlyAtZero)
{
    SizedImage image(16, 12);
    Tesmi::TWidgetFader fader(&image);
    fader.SetFade(0);
    EXPECT_FALSE(fader.mVisible);
    EXPECT_TRUE(fader.mDisabled);
    // 0.005 is too faint for a plain TFader to draw, yet the widget stays visible and enabled:
    // only a fade of exactly 0 switches it off.
    fader.SetFade(0.005f);
    EXPECT_TRUE(fader.mVisible);
    EXPECT_FALSE(fader.mDisabled);

    // The widget draw covers the widget's rectangle, whatever the image size.
    fader.SetSize(64, 48);
    EXPECT_EQ(fader.Widget::mWidth, 64);
    fader.SetFade(1);
    GuiGraphics g;
    // The cast selects the draw that takes a Graphics reference. Its rectangle starts at (0, 0),
    // while the pointer draw used for TFader centres the image on the origin.
    fader.Draw(static_cast<Tesmi::Graphics&>(g));
    ASSERT_EQ(g.GetCommands().size(), 1u);
    EXPECT_EQ(Corner(g.GetCommands()[0], -0.5f), Tesmi::TesmiVector2(0, 0));
    EXPECT_EQ(Corner(g.GetCommands()[0], 0.5f), Tesmi::TesmiVector2(64, 48));
    // The filter is off in the recorded command but on in the context afterwards, so the draw
    // changes it only for itself.
    EXPECT_FALSE(g.GetCommands()[0].mState.mLinearFilter);
    EXPECT_TRUE(g.GetLinearFilter());

    // A clone is a plain fader.
    const std::unique_ptr<Tesmi::TClipContent> clone(fader.Clone());
    // typeid on a reference to a polymorphic type gives the type of the object itself, here that
    // of the clone.
    const Tesmi::TClipContent& copy = *clone;
    EXPECT_EQ(typeid(copy), typeid(TFader));
}

// A fader and the manager that runs its commands. This shared pointer is the fader's owner; the
// commands don't keep it alive, which the test of a lost fader relies on.
struct FadeCommand {
    Tesmi::TCommandManager commands;
    boost::shared_ptr<TFader> fader = boost::make_shared<TFader>();

    void Run(const std::vector<float>& steps)
    {
        for (float s : steps)
            commands.Update(s);
    }
};

TEST(FadeFader, CreatorsReachTheirEndsFromTheCurrentFade)
{
    FadeCommand in;
    in.fader->SetFade(0.2f);
    // The rate comes from the distance left: (1 - 0.2) / 0.5 = 1.6 per second. After 0.4 s that
    // gives 0.2 + 0.64 = 0.84, and of the last 0.3 s only 0.1 s still counts.
    Tesmi::FadeFaderInOut(in.fader, in.commands, true, 0.5f, 0);
    in.Run({0.1f, 0.3f});
    EXPECT_NEAR(in.fader->GetFade(), 0.84f, 1e-5);
    in.Run({0.3f});
    EXPECT_NEAR(in.fader->GetFade(), 1, 1e-5);
    EXPECT_TRUE(in.commands.GetCommands().empty());

    FadeCommand capped;
    capped.fader->SetFade(0.2f);
    capped.fader->SetMaxFade(0.6f);
    Tesmi::FadeFaderInOut(capped.fader, capped.commands, true, 0.5f, 0);
    capped.Run({0.2f, 0.2f, 0.2f});
    EXPECT_FLOAT_EQ(capped.fader->GetFade(), 0.6f);

    FadeCommand to;
    to.fader->SetFade(0.9f);
    // The steps add up to 2.3 s and so cover the 0.5 s of delay and the 1.5 s of fading.
    Tesmi::FadeFaderTo(to.fader, to.commands, 0.3f, 1.5f, 0.5f);
    to.Run({0.7f, 0.4f, 0.9f, 0.3f});
    EXPECT_NEAR(to.fader->GetFade(), 0.3f, 1e-5);

    FadeCommand by;
    by.fader->SetFade(0.5f);
    Tesmi::FadeFaderBy(by.fader, by.commands, -0.25f, 1, 0);
    by.Run({0.3f, 0.3f, 0.3f, 0.3f});
    EXPECT_NEAR(by.fader->GetFade(), 0.25f, 1e-5);
}

// A duration of zero or less takes effect inside the call, without waiting for an update. The last
// call adds 0.5 to 0.4, and the update after it must not add it a second time.
TEST(FadeFader, ZeroDurationSetsTheEndAtOnce)
{
    FadeCommand c;
    c.fader->SetFade(0.7f);
    Tesmi::FadeFaderInOut(c.fader, c.commands, false, 0, 0);
    EXPECT_FLOAT_EQ(c.fader->GetFade(), 0);
    Tesmi::FadeFaderTo(c.fader, c.commands, 0.4f, 0, 0);
    EXPECT_FLOAT_EQ(c.fader->GetFade(), 0.4f);
    Tesmi::FadeFaderBy(c.fader, c.commands, 0.5f, -1, 0);
    EXPECT_FLOAT_EQ(c.fader->GetFade(), 0.9f);
    c.Run({0.1f});
    EXPECT_FLOAT_EQ(c.fader->GetFade(), 0.9f);
    EXPECT_TRUE(c.commands.GetCommands().empty());
}

TEST(FadeFader, LostFaderGivesACommandThatTouchesNothing)
{
    FadeCommand c;
    const auto command = Tesmi::FadeFaderInOut(c.fader, c.commands, true, 1, 0.5f);
    int finished = 0;
    command->AddFinishCallback([&] { ++finished; });
    // Drops the fader while its command is still waiting. The command runs out its 1.5 s all the
    // same and calls back once, so code waiting for the end of the fade still gets its call.
    c.fader.reset();
    c.Run({0.4f, 0.4f, 0.4f, 0.4f});
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(c.commands.GetCommands().empty());

    // Here the pointer is empty from the beginning, and the caller still gets a command that ends
    // normally.
    const boost::weak_ptr<TFader> gone;
    ASSERT_TRUE(Tesmi::FadeFaderTo(gone, c.commands, 1, 1, 0));
    c.Run({0.6f, 0.6f});
    EXPECT_TRUE(c.commands.GetCommands().empty());
}

TEST(TFader, ImageComesBackByItsResourcePath)
{
    RenderTest::ResourceScope scope;
    Tesmi::Image* image = scope.Resources().GetImage(scope.WriteImage("glow", 24, 16));
    ASSERT_NE(image, nullptr);
    boost::shared_ptr<Tesmi::TClipContent> saved = boost::make_shared<TFader>(image);
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << saved; });

    // A second scope plays the part of a restarted game, in which the image has to be found again
    // by path. The first scope stays alive, so image can still be read for the comparison.
    RenderTest::ResourceScope restarted;
    boost::shared_ptr<Tesmi::TClipContent> loaded;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> loaded; });
    const auto fader = boost::dynamic_pointer_cast<TFader>(loaded);
    ASSERT_TRUE(fader);
    ASSERT_NE(fader->GetImage(), nullptr);
    EXPECT_EQ(fader->GetImage()->GetResourcePath(), image->GetResourcePath());
    EXPECT_EQ(fader->GetWidth(), 24);
}

struct FadeScreen {
    boost::shared_ptr<TFaderInf> fader = boost::make_shared<TFaderInf>();
    Tesmi::TCommandManager commands;

    template <class Archive>
    void serialize(Archive& ar, unsigned)
    {
        ar& fader& commands;
    }
};

// Compares the loaded screen with the one that was saved, by running both through the same steps,
// instead of with fixed numbers. The steps have to match in size and order, as the fader's own
// cycle and the command both act on the same fade.
TEST(FadeFader, RunningFadeAndCyclingFaderSurviveSaveAndLoad)
{
    FadeScreen screen;
    screen.fader->SetLooping(false);
    screen.fader->SetCycles(2);
    screen.fader->mWaitTimeHigh = 0.5f;
    screen.fader->SetMaxFade(0.8f);
    screen.fader->SetFaderColor(Color(10, 20, 30, 40));
    screen.fader->Update(0.5f);
    Tesmi::FadeFaderBy(screen.fader, screen.commands, 0.5f, 2, 0.25f);
    // The command is now past its 0.25 s of delay and 0.25 s into its 2 s. The 1.55 s that follow
    // bring it to 1.8 s, so it is still running when the list sizes are compared.
    screen.commands.Update(0.5f);
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << screen; });
    EXPECT_NE(bytes.find("cFaderControler2::mUpdate"), std::string::npos);

    FadeScreen loaded;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> loaded; });
    Tesmi::ClearStoredPointers();
    EXPECT_EQ(loaded.fader->GetDrawColor().mBlue, screen.fader->GetDrawColor().mBlue);
    for (FadeScreen* s : {&screen, &loaded}) {
        for (float dt : {0.3f, 0.45f, 0.2f, 0.6f}) {
            s->fader->Update(dt);
            s->commands.Update(dt);
        }
    }
    EXPECT_FLOAT_EQ(loaded.fader->GetFade(), screen.fader->GetFade());
    EXPECT_EQ(loaded.fader->IsFadingIn(), screen.fader->IsFadingIn());
    EXPECT_EQ(loaded.commands.GetCommands().size(), screen.commands.GetCommands().size());
}

}  // namespace
