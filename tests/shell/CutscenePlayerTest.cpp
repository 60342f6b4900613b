// The frame player: frames follow by their times and the last one stays;
// image and text fades, moves with acceleration and slow-down, zooms,
// rotations and sounds on their time lines; texts drawn over images, with
// their dark boxes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "animation/TFader.h"
#include "graphics/GuiGraphics.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TRenderableString.h"
#include "scenegraph/TTransform.h"
#include "shell/CutsceneFixture.h"

namespace {

using Tesmi::Cutscene;

class CutscenePlayer : public CutsceneTest::Fixture {
protected:
    template <class T>
    static boost::shared_ptr<T> Item(const Cutscene& c, std::size_t item, std::size_t frame = 0) {
        return boost::dynamic_pointer_cast<T>(c.GetFrames().at(frame).items.at(item));
    }
    // The fade to a thousandth.
    static float Fade(const boost::shared_ptr<Cutscene::FrameBase>& item) {
        return item->fader ? std::round(item->fader->GetFade() * 1000) / 1000 : -1;
    }
    // How far the angle lies from the expected one, the short way round.
    static float AngleOff(float degrees, float expected) {
        return std::fabs(std::fmod(degrees - expected + 540.0f, 360.0f) - 180.0f);
    }
    static std::vector<Tesmi::GuiCommand> Drawn(Cutscene& c) {
        Tesmi::GuiGraphics g;
        c.Draw(g);
        return g.GetCommands();
    }
};

TEST_F(CutscenePlayer, FramesFollowByTheirTimesAndTheLastStays) {
    int ends = 0;
    auto c = Make("<frame time=\"0\"/><frame time=\"1\"/><frame time=\"2\"/>");
    ASSERT_TRUE(c->PreLoadMap());
    c->SetCloseOnEnd(false);
    c->SetOnEnd([&] { ++ends; });
    c->Start();
    EXPECT_EQ(c->GetCurrentFrameIndex(), 0);
    c->UpdateElapsed(0.01f);
    EXPECT_EQ(c->GetCurrentFrameIndex(), 1) << "a frame of time 0 goes at the next command update";
    Run(*c, 0.95f);
    EXPECT_EQ(c->GetCurrentFrameIndex(), 1);
    Run(*c, 0.1f);
    EXPECT_EQ(c->GetCurrentFrameIndex(), 2);
    Run(*c, 2);
    EXPECT_EQ(c->GetCurrentFrameIndex(), 2) << "the last frame stays";
    EXPECT_FALSE(c->IsRunning());
    EXPECT_EQ(ends, 1);
    Run(*c, 5);
    EXPECT_EQ(ends, 1) << "it finishes once";
    EXPECT_TRUE(app.log.empty()) << "closing off with an end callback: no removal";
}

TEST_F(CutscenePlayer, ImagesFadeOnTheirTimeLines) {
    auto c = Play("<frame time=\"10\">"
                  "<image name=\"IMAGE_A\" time=\"2\"/>"
                  "<image name=\"IMAGE_A\" time=\"2\" delay=\"1\"/>"
                  "<image name=\"IMAGE_A\" fadeInTime=\"1\" time=\"1\" fadeOutTime=\"2\"/>"
                  "<image name=\"IMAGE_A\"/>"
                  "</frame>");
    const auto at = [&](std::size_t i) { return Fade(Item<Cutscene::FrameBase>(*c, i)); };
    EXPECT_EQ(at(0), 1) << "no fade-in and no delay: shown at once";
    EXPECT_EQ(at(1), 0);
    EXPECT_EQ(at(2), 0);
    EXPECT_EQ(at(3), 1) << "no timing at all: the whole frame";
    Run(*c, 0.5f);
    EXPECT_NEAR(at(2), 0.5f, 0.06f);
    Run(*c, 0.55f);
    EXPECT_EQ(at(1), 1) << "pops in at its delay";
    EXPECT_EQ(at(2), 1);
    Run(*c, 0.9f);  // 1.95 s
    EXPECT_EQ(at(0), 1);
    Run(*c, 0.1f);  // 2.05 s
    EXPECT_EQ(at(0), 0) << "gone over 0.001 s at 2 s";
    EXPECT_NEAR(at(2), 1, 0.03f);
    Run(*c, 1);  // 3.05 s
    EXPECT_EQ(at(1), 0);
    EXPECT_NEAR(at(2), 0.5f, 0.06f);
    Run(*c, 5);
    EXPECT_EQ(at(2), 0);
    EXPECT_EQ(at(3), 1);
}

TEST_F(CutscenePlayer, MovesAccelerateRunAndSlowDown) {
    auto c = Play("<frame time=\"10\"><image name=\"IMAGE_A\" positionX=\"0\">"
                  "<move speedX=\"100\" accelTime=\"1\" time=\"2\" slowdownTime=\"1\" delay=\"0.5\"/></image></frame>");
    const auto x = [&] { return Item<Cutscene::FrameBase>(*c, 0)->transform->GetTranslation().x; };
    Run(*c, 0.5f);
    EXPECT_NEAR(x(), 0, 1e-3);
    Run(*c, 1);
    EXPECT_NEAR(x(), 50, 3) << "half the speed over the acceleration";
    Run(*c, 2);
    EXPECT_NEAR(x(), 250, 3);
    Run(*c, 1);
    EXPECT_NEAR(x(), 300, 3) << "stopped 4 s after its delay";
    const float stopped = x();
    Run(*c, 2);
    EXPECT_EQ(x(), stopped);
}

TEST_F(CutscenePlayer, ZoomsStartFromThePreviousTargetAndInstantChangesApply) {
    auto c = Play("<frame time=\"10\">"
                  "<image name=\"IMAGE_A\" scale=\"0.5\"><zoom scale=\"2\" time=\"1\"/>"
                  "<zoom scale=\"1\" time=\"1\" delay=\"1\"/></image>"
                  "<image name=\"IMAGE_A\"><rotate angle=\"90\" time=\"0\" delay=\"0.5\"/>"
                  "<rotate angle=\"-180\" time=\"2\" delay=\"1\"/><zoom scale=\"3\" time=\"0\"/></image>"
                  "<focus><zoom scale=\"2\" time=\"0\"/><rotate angle=\"10\" time=\"0\"/></focus>"
                  "</frame>");
    const auto scale = [&] { return Item<Cutscene::FrameBase>(*c, 0)->transform->GetScale().x; };
    const auto turned = Item<Cutscene::FrameBase>(*c, 1)->transform;
    Run(*c, 0.45f);
    EXPECT_NEAR(scale(), 1.175f, 0.08f);
    EXPECT_LT(AngleOff(turned->GetRotationDegrees(), 0), 1e-3);
    EXPECT_NEAR(turned->GetScale().x, 3, 1e-4) << "an instant zoom at its delay";
    Run(*c, 0.1f);
    EXPECT_LT(AngleOff(turned->GetRotationDegrees(), 90), 1e-3) << "an instant rotation at its delay";
    Run(*c, 0.45f);
    EXPECT_NEAR(scale(), 2, 0.08f);
    Run(*c, 1);
    EXPECT_NEAR(scale(), 1, 0.08f);
    EXPECT_LT(AngleOff(turned->GetRotationDegrees(), 0), 5);
    Run(*c, 2);
    EXPECT_NEAR(scale(), 1, 0.05f);
    EXPECT_LT(AngleOff(turned->GetRotationDegrees(), 270), 1) << "90 - 180";
}

TEST_F(CutscenePlayer, TextsFadeWithTheirFadingTime) {
    auto c = Play("<frame time=\"10\">"
                  "<text sText=\"A\"/>"
                  "<text sText=\"A\" time=\"3\" delay=\"1\"/>"
                  "<text sText=\"A\" fadingTime=\"1\" time=\"1\"/>"
                  "<clip><text sText=\"A\"/></clip>"
                  "</frame>");
    const auto text = [&](std::size_t i) { return c->GetFrames()[0].texts.at(i); };
    const auto at = [&](std::size_t i) { return Fade(text(i)); };
    EXPECT_EQ(at(0), 1) << "no timing: the whole frame";
    EXPECT_EQ(at(1), 0);
    EXPECT_FALSE(Item<Cutscene::ClipCutscene>(*c, 3)->texts.at(0)->fader) << "texts in clips get no fader";
    Run(*c, 0.5f);
    EXPECT_NEAR(at(2), 0.5f, 0.06f);
    EXPECT_EQ(at(1), 0);
    Run(*c, 0.55f);
    EXPECT_EQ(at(1), 1) << "visible at its delay";
    Run(*c, 2.9f);  // 3.95 s
    EXPECT_EQ(at(1), 1);
    EXPECT_NEAR(at(2), 0, 0.06f);
    Run(*c, 0.1f);
    EXPECT_EQ(at(1), 0) << "invisible 3 s later";
    EXPECT_EQ(at(0), 1);
}

TEST_F(CutscenePlayer, TextsLieOverImagesWithTheirDarkBoxes) {
    auto c = Play("<frame time=\"10\">"
                  "<text sText=\"AB\" darkBackground=\"true\" wordWrap=\"200\" positionX=\"300\" positionY=\"100\"/>"
                  "<image name=\"IMAGE_A\"/>"
                  "<clip positionX=\"50\"><text sText=\"A\" darkBackground=\"true\"/><image name=\"IMAGE_A\"/></clip>"
                  "<text sText=\"B\" darkBackground=\"false\"/>"
                  "</frame>");
    const std::vector<Tesmi::GuiCommand> commands = Drawn(*c);
    std::vector<int> kinds;
    std::vector<int> boxAlphas;
    for (const Tesmi::GuiCommand& command : commands) {
        kinds.push_back(command.mKind);
        if (command.mKind == Tesmi::GuiCommand::kFill) boxAlphas.push_back(static_cast<int>(command.mColor >> 24));
    }
    // The images (the clip's with the clip), then per text its box and its line.
    const auto firstString = std::find(kinds.begin(), kinds.end(), Tesmi::GuiCommand::kString);
    const auto lastImage = std::find(kinds.rbegin(), kinds.rend(), Tesmi::GuiCommand::kImageMatrix);
    ASSERT_NE(firstString, kinds.end());
    ASSERT_NE(lastImage, kinds.rend());
    EXPECT_LT(kinds.rend() - lastImage - 1, firstString - kinds.begin()) << "texts over images";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), Tesmi::GuiCommand::kImageMatrix), 2);
    // The clip's text is drawn with the clip's frame, before the outer texts.
    EXPECT_EQ(boxAlphas, (std::vector<int>{100, 127})) << "no fader: 100; fade 1: 127";

    // The box is the layout box with a 4 px margin, centred on the text's
    // place (a filled quad is centred on its matrix's origin).
    const auto box = std::find_if(commands.rbegin(), commands.rend(),
                                  [](const Tesmi::GuiCommand& command) { return command.mKind == Tesmi::GuiCommand::kFill; });
    const auto text = c->GetFrames()[0].texts.at(0);
    EXPECT_NEAR(box->mMatrix.m[2][0], 300, 0.01f);
    EXPECT_NEAR(box->mMatrix.m[2][1], 100, 0.01f);
    EXPECT_NEAR(box->mX2, text->text->GetWidth() + 8, 0.01f);

    // Half faded: alpha of half 127.
    text->fader->SetFade(0.5f);
    boxAlphas.clear();
    for (const Tesmi::GuiCommand& command : Drawn(*c))
        if (command.mKind == Tesmi::GuiCommand::kFill) boxAlphas.push_back(static_cast<int>(command.mColor >> 24));
    EXPECT_EQ(boxAlphas, (std::vector<int>{100, 63}));
}

TEST_F(CutscenePlayer, SoundsAndAnimationsStartOnTheirTimeLines) {
    auto c = Make("<frame time=\"1\"><sound id=\"SND_A\" delay=\"0.5\" balance=\"-10\" volume=\"0.5\" looping=\"1\""
                  " time=\"3\" fadeout=\"true\"/><image name=\"IMAGE_STRIP\" startAnimTime=\"0.2\" stopAnimTime=\"0.6\"/>"
                  "</frame><frame><clip><sound id=\"SND_B\"/></clip></frame>");
    ASSERT_TRUE(c->PreLoadMap());
    c->Start();
    ASSERT_EQ(c->sounds.size(), 1u);
    const CutsceneTest::NotingCutscene::Sound& s = c->sounds[0];
    EXPECT_EQ(s.delay, 0.5f);
    EXPECT_EQ(s.id, "SND_A");
    EXPECT_EQ(s.pan, -10);
    EXPECT_EQ(s.volume, 0.5);
    EXPECT_TRUE(s.looping);
    EXPECT_EQ(s.stopAfter, 3);
    EXPECT_TRUE(s.fade);
    const auto image = Item<Cutscene::FrameImage>(*c, 1)->image;
    image->Stop();
    Run(*c, 0.25f);
    EXPECT_TRUE(image->IsPlaying());
    Run(*c, 0.4f);
    EXPECT_FALSE(image->IsPlaying());
    Run(*c, 0.4f);
    ASSERT_EQ(c->sounds.size(), 2u) << "a clip's items start with its frame";
    EXPECT_EQ(c->sounds[1].id, "SND_B");
}

}  // namespace
