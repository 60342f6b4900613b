/*
 * Tests the timed controllers that a game screen runs on its nodes and faders. Calls such as
 * MoveTransform and AddImageFader put commands into the command manager of a Screen, and
 * UpdateElapsed feeds them time. The tests then compare the node or fader with rate times duration
 * and check that finished commands have left the list. The save test writes a screen with commands
 * in mid-run, loads it and lets the loaded copy finish.
 */
#include <cmath>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "animation/Controlers.h"
#include "game/TGameBaseWidget.h"
#include "scenegraph/RenderableTestSupport.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/StoredPointers.h"

namespace {

using Tesmi::TCommand;
using Tesmi::TTransform;
using Tesmi::TTransformTree;

// A screen with a full-screen fader made as an attach would make it.
class Screen : public Tesmi::TGameBaseWidget {
public:
    explicit Screen(Tesmi::Image* fadeImage = nullptr) : TGameBaseWidget(nullptr)
    {
        // The image has to be set before the fader is created from it. With a null image, a later
        // FadeIn adds no command.
        SetFadeImage(fadeImage);
        CreateScreenFader();
    }
    void StartScreen() override {}
    void Leave() override {}
};

// Moves a node at 100 units per second for one second and records x after each update. The updates
// must cover the delay plus that second, because the command list has to be empty at the end.
std::vector<float> MoveXAfterEachStep(float delay, float step, int updates)
{
    Screen screen;
    const auto node = boost::make_shared<TTransform>();
    screen.MoveTransform(node, 100, 0, 1, delay, true);
    std::vector<float> xs;
    for (int i = 0; i < updates; ++i) {
        screen.UpdateElapsed(step);
        xs.push_back(node->GetTranslation().x);
    }
    EXPECT_TRUE(screen.GetCommandManager().GetCommands().empty());
    return xs;
}

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // Leaves this helper on a size mismatch, so the loop can't index past the end of expected.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3) << "update " << i;
}

// Without a delay, the fourth step finds only 0.1 s of the duration left and adds 10 instead of
// 30. With a delay of 0.5 s, the second step ends at 0.6 s, so only 0.1 s of it counts and x is
// 10.
TEST(MoveTransform, StepsAreClippedToTheDurationAfterTheDelay)
{
    ExpectNear(MoveXAfterEachStep(0, 0.3f, 4), {30, 60, 90, 100});
    ExpectNear(MoveXAfterEachStep(0.5f, 0.3f, 5), {0, 10, 40, 70, 100});
}

TEST(Controlers, ReachTheirTargetsForAnyFrameSplit)
{
    // Each split adds up to at least 2.5 s, which is when the longest command ends: the move, with
    // 0.5 s of delay and 2 s of duration.
    const std::vector<std::vector<float>> splits = {
        {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0.016f, 0.7f, 0.033f, 1.1f, 0.9f}, {2.6f}, {0.1f, 0.1f, 2.4f}};
    for (const auto& split : splits) {
        Screen screen;
        const auto moved = boost::make_shared<TTransform>();
        const auto turned = boost::make_shared<TTransform>();
        const auto scaled = boost::make_shared<TTransform>();
        screen.MoveTransform(moved, 30, -10, 2, 0.5f, true);
        screen.RotateTransform(turned, 90, 2, 0, true);
        screen.ScaleTransformXY(scaled, 0.5f, -0.25f, 1, 0.25f, true);
        const auto fader = screen.AddImageFader("none", 2, 0, 0, 0.6f, 0, nullptr, nullptr);
        for (float dt : split)
            screen.UpdateElapsed(dt);
        // The delay adds nothing to the distance: 30 * 2 = 60 and -10 * 2 = -20. The turn is 90 *
        // 2 = 180 degrees, read back in radians. Scales start from 1, giving 1 + 0.5 = 1.5 and 1 -
        // 0.25 = 0.75.
        EXPECT_NEAR(moved->GetTranslation().x, 60, 1e-3);
        EXPECT_NEAR(moved->GetTranslation().y, -20, 1e-3);
        EXPECT_NEAR(turned->GetRotation(), 3.1415927f, 1e-4);
        EXPECT_NEAR(scaled->GetScale().x, 1.5f, 1e-5);
        EXPECT_NEAR(scaled->GetScale().y, 0.75f, 1e-5);
        EXPECT_NEAR(fader->GetFade(), 0.6f, 1e-5);
        EXPECT_TRUE(screen.GetCommandManager().GetCommands().empty());
    }
}

TEST(Controlers, FadeClampsAndEmptyTransformsAreReplaced)
{
    Screen screen;
    auto controller = boost::make_shared<Tesmi::cFaderControler>();
    controller->mFader = boost::make_shared<Tesmi::TFader>();
    controller->mFader->SetFade(0.8f);
    controller->mRate = 2;
    // 0.8 + 2 * 0.5 would be 1.8, so the fader stops at its maximum of 1.
    controller->mUpdate(0.5f);
    EXPECT_FLOAT_EQ(controller->mFader->GetFade(), 1);

    // A null transform still gives a command, which runs for its second and then leaves the list.
    // The last argument, false, is what makes it unsaveable.
    const auto command = screen.MoveTransform(nullptr, 5, 5, 1, 0, false);
    ASSERT_TRUE(command);
    EXPECT_FALSE(command->IsSaveable());
    screen.UpdateElapsed(2);
    EXPECT_TRUE(screen.GetCommandManager().GetCommands().empty());
}

// Time that passes during the pause doesn't count towards the duration. If the first 0.5 s had
// counted, x would end at 10 and not at 5.
TEST(Controlers, PausedScreenHoldsItsCommands)
{
    Screen screen;
    const auto node = boost::make_shared<TTransform>();
    screen.MoveTransform(node, 10, 0, 1, 0, true);
    screen.SetPaused(true);
    screen.UpdateElapsed(0.5f);
    EXPECT_EQ(node->GetTranslation().x, 0);
    screen.SetPaused(false);
    screen.UpdateElapsed(0.5f);
    EXPECT_NEAR(node->GetTranslation().x, 5, 1e-5);
}

TEST(AddImageFader, FadesInHoldsAndFadesOut)
{
    Screen screen;
    const auto parent = boost::make_shared<TTransformTree>();
    boost::shared_ptr<TTransformTree> node;
    const auto fader = screen.AddImageFader("none", 0, 1, 2, 1, 1, parent, &node);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetRenderable(), fader);
    EXPECT_FLOAT_EQ(fader->GetFade(), 1);
    EXPECT_EQ(parent->GetChildCount(), 1);
    // With no fade-in the fader is at 1 from the start and stays there until 2 s. It then falls
    // for 1 s, through 0.5 at 2.5 s to 0 at 3 s, when the node also leaves its parent.
    const std::vector<float> expected = {1, 1, 1, 1, 0.5f, 0};
    for (float fade : expected) {
        screen.UpdateElapsed(0.5f);
        EXPECT_NEAR(fader->GetFade(), fade, 1e-5);
    }
    EXPECT_EQ(parent->GetChildCount(), 0);

    // Fading in only: the node leaves with the end of the fade-in.
    const auto inOnly = screen.AddImageFader("none", 1, 0, 5, 1, 1, parent, nullptr);
    EXPECT_EQ(parent->GetChildCount(), 1);
    screen.UpdateElapsed(0.6f);
    EXPECT_EQ(parent->GetChildCount(), 1);
    // 1.2 s is past the 1 s fade-in. Without a fade-out the 5 doesn't keep the node any longer,
    // and the fader itself stays at 1.
    screen.UpdateElapsed(0.6f);
    EXPECT_EQ(parent->GetChildCount(), 0);
    EXPECT_FLOAT_EQ(inOnly->GetFade(), 1);
}

TEST(FadeIn, RevealsTheScreenThenHidesTheFader)
{
    // Without a fade image the 0.4 s are still returned, though nothing is queued.
    Screen bare;
    EXPECT_FLOAT_EQ(bare.FadeIn(), 0.4f);
    EXPECT_TRUE(bare.GetCommandManager().GetCommands().empty());

    // Declared before the screen and so destroyed after it, since the screen is handed a raw
    // pointer.
    RenderTest::SizedImage image(32, 24);
    Screen screen(&image);
    const auto fader = screen.GetScreenFader();
    ASSERT_TRUE(fader);
    EXPECT_FLOAT_EQ(fader->GetFade(), 1);
    EXPECT_TRUE(fader->mDisabled);
    EXPECT_EQ(fader->TFader::GetWidth(), 1024);

    EXPECT_FLOAT_EQ(screen.FadeIn(), 0.4f);
    EXPECT_TRUE(fader->mVisible);
    EXPECT_FALSE(fader->mDisabled);
    EXPECT_FALSE(screen.GetCommandManager().GetCommands().front()->IsSaveable());
    // Half of the 0.4 s brings the fade from 1 to 0.5. The next step goes 0.1 s past the end, so
    // the fade stops at 0.
    screen.UpdateElapsed(0.2f);
    EXPECT_NEAR(fader->GetFade(), 0.5f, 1e-5);
    screen.UpdateElapsed(0.3f);
    EXPECT_FLOAT_EQ(fader->GetFade(), 0);
    EXPECT_FALSE(fader->mVisible);
    EXPECT_TRUE(fader->mDisabled);
}

// What a game screen saves of its controllers: the nodes they drive and its commands.
struct SavedScreen {
    boost::shared_ptr<TTransform> node = boost::make_shared<TTransform>();
    boost::shared_ptr<Tesmi::TFader> fader = boost::make_shared<Tesmi::TFader>();
    Screen screen;

    template <class Archive>
    void serialize(Archive& ar, unsigned)
    {
        // The node and fader must load as the same objects that the commands point to. Otherwise
        // the loaded commands would drive copies that the test never looks at.
        ar& node& fader& screen.GetCommandManager();
    }
};

std::string Replace(std::string bytes, const std::string& from, const std::string& to)
{
    // Changes the first match only. A text that isn't found fails the test, and the check below
    // keeps replace from throwing on npos.
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        bytes.replace(at, from.size(), to);
    return bytes;
}

// A 32-bit little-endian length and the bytes, as the archive writes strings.
std::string ArchiveString(const std::string& s)
{
    // The length is part of the searched text because it changes with the name: 24 for
    // cScaleControler::mUpdate, 25 with the added 2. Its bytes are taken in host order, so a match
    // needs a little-endian machine.
    const auto n = static_cast<std::uint32_t>(s.size());
    return std::string(reinterpret_cast<const char*>(&n), 4) + s;
}

TEST(Controlers, RunningControlersSurviveSaveAndLoad)
{
    SavedScreen saved;
    saved.screen.MoveTransform(saved.node, 20, 10, 2, 0.5f, true);
    saved.screen.RotateTransform(saved.node, -45, 1, 0, true);
    saved.screen.ScaleTransform(saved.node, 0.5f, 1.5f, 0, true);
    saved.screen.AddImageFader("none", 1, 0, 0, 1, 0, nullptr, nullptr);
    saved.screen.MoveTransform(saved.node, 1000, 0, 5, 0, false);
    const auto fadeControler = boost::make_shared<Tesmi::cFaderControler>();
    fadeControler->mFader = saved.fader;
    fadeControler->mRate = 0.25f;
    saved.screen.GetCommandManager().AddStepCommand(
        nsFunctionInfo::Bind(&Tesmi::cFaderControler::mUpdate, fadeControler, nsFunctionInfo::_1), 2, 0);
    // At 0.7 s the delayed move has started and the shortest commands, of 1 s, haven't ended, so
    // each command is saved in mid-run.
    saved.screen.UpdateElapsed(0.7f);
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << saved; });
    for (const char* name : {"cMoveControler::mUpdate", "cRotationControler::mUpdate", "cScaleControler::mUpdate",
                             "cFaderControler::mUpdate"})
        EXPECT_NE(bytes.find(name), std::string::npos) << name;
    // The search above would also find mUpdate at the start of mUpdate2, so the longer name is
    // ruled out separately.
    EXPECT_EQ(bytes.find("cScaleControler::mUpdate2"), std::string::npos);

    // Older saved games name the scale controller's second registration.
    const std::string renamed = Replace(bytes, ArchiveString("cScaleControler::mUpdate"),
                                        ArchiveString("cScaleControler::mUpdate2"));
    for (const std::string& input : {bytes, renamed}) {
        SavedScreen loaded;
        SaveTest::Load(input, [&](Tesmi::SaveIArchive& ar) { ar >> loaded; });
        Tesmi::ClearStoredPointers();
        // Together with the 0.7 s before saving this makes 3.3 s, past the last saved command's
        // end at 2.5 s.
        for (float dt : {0.4f, 1.3f, 0.9f})
            loaded.screen.UpdateElapsed(dt);
        // The move that was not saveable stopped where it stood.
        EXPECT_NEAR(loaded.node->GetTranslation().x, 40 + 1000 * 0.7f, 1e-2);
        // Each value is that of an uninterrupted run: 10 * 2 = 20, -45 degrees read as 315, 1 +
        // 0.5 * 1.5 = 1.75, and 0.25 * 2 = 0.5.
        EXPECT_NEAR(loaded.node->GetTranslation().y, 20, 1e-3);
        EXPECT_NEAR(loaded.node->GetRotationDegrees(), 315, 1e-3);
        EXPECT_NEAR(loaded.node->GetScale().x, 1.75f, 1e-5);
        EXPECT_NEAR(loaded.fader->GetFade(), 0.5f, 1e-5);
        EXPECT_TRUE(loaded.screen.GetCommandManager().GetCommands().empty());
    }
}

}  // namespace
