// The least HUD: the hint button's recharge, the question button, the hint
// effect, mode changes with their callback, the lock count and the record;
// its buttons from its scene, drawn and taking clicks unless hidden.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "game/GameScreenFixture.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/RenderableTestSupport.h"
#include "scenegraph/SaveArchive.h"
#include "shell/TMenuWidget.h"
#include "support/ResourceManagerScope.h"
#include "support/TestGameScreen.h"
#include "support/TestSupport.h"

namespace {

using Log = std::vector<std::string>;

// Answers the hint button from a script and records sounds and start hints.
class HintScreen : public TestSupport::TestGameScreen {
public:
    bool ShowHint() override
    {
        log.push_back("show hint");
        return answer;
    }
    void ShowStartHint() override { log.push_back("start hint"); }
    bool PlaySoundByName(const char* name, int, double volume, bool, float, bool) override
    {
        log.push_back(std::string(name) + " " + std::to_string(volume).substr(0, 3));
        return true;
    }
    bool answer = true;
    Log log;
};

class MenuWidget : public ::testing::Test {
protected:
    ~MenuWidget() override { Tesmi::GamesBase::ReleaseStatics(); }
    void Run(float seconds)
    {
        for (float t = 0; t < seconds - 1e-3f; t += 0.25f)
            hud.Update(0.25f);
    }
    HintScreen screen;
    Tesmi::TMenuWidget hud{&screen};
};

TEST_F(MenuWidget, TheHintButtonRechargesForAMinuteOnlyAfterAHintShowed)
{
    screen.answer = false;
    EXPECT_FALSE(hud.OnHintButton());
    EXPECT_EQ(screen.log, Log({"show hint"})) << "silent without a hint";
    EXPECT_TRUE(hud.IsHintReady());

    screen.log.clear();
    screen.answer = true;
    EXPECT_TRUE(hud.OnHintButton());
    EXPECT_EQ(screen.log, Log({"show hint", "SND_COMMON_HINT 1.0"}));
    screen.log.clear();
    Run(59.75f);
    EXPECT_FALSE(hud.OnHintButton());
    EXPECT_TRUE(screen.log.empty()) << "refused while recharging";
    Run(0.25f);
    EXPECT_TRUE(hud.OnHintButton());
}

TEST_F(MenuWidget, QuestionButtonAndHintEffectSound)
{
    hud.OnQuestionButton();
    hud.PlayHintEffect();
    EXPECT_EQ(screen.log, Log({"SND_COMMON_MENUCLICK 1.0", "start hint", "SND_COMMON_HINT 1.0"}));
    EXPECT_TRUE(hud.IsHintReady()) << "the effect starts no recharge";
}

TEST_F(MenuWidget, AModeChangeRunsItsCallbackOnce)
{
    int calls = 0;
    hud.ChangeMode(0, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "already in the mode";
    hud.ChangeMode(2, [&] { ++calls; });
    Run(1.75f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hud.GetMode(), 0);
    Run(0.25f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(hud.GetMode(), 2);
    Run(5);
    EXPECT_EQ(calls, 2);

    // SetMode drops a pending callback.
    hud.ChangeMode(1, [&] { ++calls; });
    hud.SetMode(0);
    Run(3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(hud.GetMode(), 0);
}

TEST_F(MenuWidget, LockCountsAndFlags)
{
    hud.Lock();
    hud.Lock();
    EXPECT_EQ(hud.Unlock(), 1);
    EXPECT_TRUE(hud.IsLocked());
    EXPECT_EQ(hud.Unlock(), 0);
    EXPECT_EQ(hud.Unlock(), 0) << "never below 0";
    EXPECT_FALSE(hud.IsMenuOpen());
    EXPECT_FALSE(hud.IsTrophyPopupShown());
    hud.SetButtonsHidden(true);
    hud.SetYesNoShown(true);
    EXPECT_TRUE(hud.AreButtonsHidden());
    EXPECT_TRUE(hud.IsYesNoShown());
}

TEST_F(MenuWidget, ItsStateRoundTripsAndItsRecordIsEmpty)
{
    hud.SetMode(2);
    std::stringstream bytes;
    {
        Tesmi::SaveOArchive out(bytes, boost::archive::no_header);
        hud.Save(out);
    }
    EXPECT_EQ(bytes.str().size(), 4u + 1u + 4u);
    Tesmi::TMenuWidget other(&screen);
    other.SetHintTextShown(true);
    {
        Tesmi::SaveIArchive in(bytes, boost::archive::no_header);
        other.Load(in);
    }
    EXPECT_EQ(other.GetMode(), 2);
    EXPECT_FALSE(other.IsHintTextShown());

    // Through a pointer to the interface the HUD is written under its key, with no data.
    std::stringstream record;
    {
        Tesmi::SaveOArchive out(record);
        const boost::shared_ptr<Tesmi::TMenuIntereface> stored = boost::make_shared<Tesmi::TMenuWidget>();
        out << stored;
    }
    EXPECT_NE(record.str().find("TMenuWidget"), std::string::npos);
    boost::shared_ptr<Tesmi::TMenuIntereface> loaded;
    {
        Tesmi::SaveIArchive in(record);
        in >> loaded;
    }
    EXPECT_TRUE(boost::dynamic_pointer_cast<Tesmi::TMenuWidget>(loaded));
}

// A game folder whose HUD scene has a hint and a question button (no
// trophy button), with pictures of 64 x 32.
class MenuWidgetScene : public GameTest::GameScreenTest {
protected:
    MenuWidgetScene()
    {
        resources.WriteImage("button", 64, 32);
        TestSupport::WriteFile(resources.Folder().File("list.xml"),
                               "<ResourceManifest><Resources id=\"Hud\"><SetDefaults path=\"" +
                                   resources.Folder().Path() +
                                   "\"/><Image id=\"UP\" path=\"button\"/><Image id=\"OVER\" path=\"button\"/>"
                                   "</Resources></ResourceManifest>");
        EXPECT_TRUE(resources.Resources().LoadResourceManifest(resources.Folder().File("list.xml")));
        EXPECT_TRUE(resources.Resources().LoadGroup("Hud"));
        std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "properties");
        TestSupport::WriteFile(folder.File("properties/Menu.xml"),
                               "<scene><root><clip name='HintButton' transx='900' transy='40'/>"
                               "<clip name='QuestionButton' transx='40' transy='40'/></root><variables>"
                               "<struct name='HintButton' Image='UP' OverImage='OVER'/>"
                               "<struct name='QuestionButton' Image='UP'/></variables></scene>");
        std::filesystem::current_path(folder.Path());
        Tesmi::GamesBase::SetMenuSpawner(std::make_shared<Tesmi::TMenuWidgetSpawner>());
    }
    ~MenuWidgetScene() override { std::filesystem::current_path(saved); }

    // The pictures the HUD draws over the screen.
    int DrawnImages(Tesmi::TMenuWidget& hud)
    {
        Tesmi::GuiGraphics g;
        Tesmi::GuiGraphics& gui = *Tesmi::GetGuiGraphics(&g);
        gui.ClearCommands();
        hud.DrawTop(&g);
        int images = 0;
        for (const Tesmi::GuiCommand& command : gui.GetCommands())
            images += command.mImage != nullptr;
        gui.ClearCommands();
        return images;
    }

    RenderTest::ResourceScope resources;
    TestSupport::ResourceManagerScope global{&resources.Resources()};
    TestSupport::TempDir folder;
    std::filesystem::path saved = std::filesystem::current_path();
    GameTest::RecordingApp app;
};

TEST_F(MenuWidgetScene, ButtonsStandOnTheirClipsAndHiddenOnesNeitherDrawNorTakeClicks)
{
    auto screen = std::make_shared<TestSupport::TestGameScreen>(&app);
    auto* hud = dynamic_cast<Tesmi::TMenuWidget*>(screen->GetHud().get());
    ASSERT_NE(hud, nullptr);
    // Set up before the screen is in the widget tree.
    hud->Setup();
    const auto hint = hud->GetHintButton();
    ASSERT_TRUE(hint && hud->GetQuestionButton());
    EXPECT_FALSE(hud->GetTrophyButton()) << "the scene has none";
    EXPECT_EQ(hint->mX, 900 - 32);
    EXPECT_EQ(hint->mY, 40 - 16);
    EXPECT_EQ(hint->mWidth, 64);
    EXPECT_EQ(hint->mHeight, 32);
    hud->Setup();
    EXPECT_EQ(hud->GetHintButton(), hint) << "made once";

    Tesmi::WidgetManager& manager = *app.GetWidgetManager();
    manager.AddWidget(screen.get());
    hud->AttachButtons();
    EXPECT_EQ(hint->GetParent(), &manager) << "in the tree once the screen is";
    EXPECT_TRUE(hint->GetHitWhenHidden());
    EXPECT_EQ(DrawnImages(*hud), 2);

    hud->SetButtonsHidden(true);
    EXPECT_FALSE(hint->GetHitWhenHidden());
    EXPECT_FALSE(hud->GetQuestionButton()->GetHitWhenHidden());
    EXPECT_EQ(DrawnImages(*hud), 0);
    hud->SetButtonsHidden(false);
    EXPECT_TRUE(hint->GetHitWhenHidden());

    manager.RemoveWidget(screen.get());
    EXPECT_EQ(hint->GetParent(), nullptr) << "it goes with the screen";
    manager.AddWidget(screen.get());
    hud->AttachButtons();
    EXPECT_EQ(hint->GetParent(), &manager) << "and comes back with it";
    manager.RemoveWidget(screen.get());
}

TEST_F(MenuWidgetScene, ItsSceneCommandsActOnTheHudScene)
{
    auto screen = std::make_shared<TestSupport::TestGameScreen>(&app);
    auto* hud = dynamic_cast<Tesmi::TMenuWidget*>(screen->GetHud().get());
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->mEnableImageA("_root.HintButton", false)) << "no scene before the set-up";
    hud->Setup();
    ASSERT_TRUE(hud->GetScene());
    const auto clip = hud->GetScene()->FindClip("_root.HintButton");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(hud->mEnableImageA("_root.HintButton", false));
    EXPECT_FALSE(clip->IsVisible());
    EXPECT_TRUE(hud->mEnableImageA("_root.HintButton", true));
    EXPECT_TRUE(clip->IsVisible());
    EXPECT_FALSE(hud->mEnableImageA("_root.Missing", false));
    EXPECT_FALSE(hud->mPauseParticleA("_root.HintButton", true)) << "no particle effect there";
    EXPECT_EQ(hud->GetScene().get(), static_cast<Tesmi::SceneControlHelper*>(hud)->GetScene());
}

TEST_F(MenuWidgetScene, WithoutItsSceneOrAPictureTheHudHasNoSuchButton)
{
    std::filesystem::remove(folder.File("properties/Menu.xml"));
    auto screen = std::make_shared<TestSupport::TestGameScreen>(&app);
    auto* hud = dynamic_cast<Tesmi::TMenuWidget*>(screen->GetHud().get());
    ASSERT_NE(hud, nullptr);
    hud->Setup();
    EXPECT_FALSE(hud->GetHintButton());
    EXPECT_EQ(DrawnImages(*hud), 0);
    EXPECT_FALSE(hud->OnHintButton()) << "the screen has no hint";

    // A button without a picture is not made, and leaves nothing in the tree.
    TestSupport::WriteFile(folder.File("properties/Menu.xml"),
                           "<scene><root><clip name='HintButton'/><clip name='QuestionButton'/></root><variables>"
                           "<struct name='HintButton' Context='HINT'/><struct name='QuestionButton' Image='UP'/>"
                           "</variables></scene>");
    auto other = std::make_shared<TestSupport::TestGameScreen>(&app);
    Tesmi::WidgetManager& manager = *app.GetWidgetManager();
    manager.AddWidget(other.get());
    const std::size_t widgets = manager.GetChildren().size();
    const std::size_t owned = other->mAddedWidgets.size();
    auto* second = dynamic_cast<Tesmi::TMenuWidget*>(other->GetHud().get());
    ASSERT_NE(second, nullptr);
    second->Setup();
    EXPECT_FALSE(second->GetHintButton());
    ASSERT_TRUE(second->GetQuestionButton());
    EXPECT_EQ(manager.GetChildren().size(), widgets + 1) << "the question button only";
    EXPECT_EQ(other->mAddedWidgets.size(), owned + 1);
    manager.RemoveWidget(other.get());
}

}  // namespace
