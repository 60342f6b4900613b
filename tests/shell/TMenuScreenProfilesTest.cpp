// The main menu's profile frames and quit question played from the program's
// launch: a first launch asks for a name, the typed name is checked as it is
// typed and Enter creates the profile; a lost last profile offers cancel to
// the first listed one; Escape and a window close ask before quitting, except
// while the creation frame is open.
#include "animation/TWaver.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "platform/WinKeys.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TRenderableString.h"
#include "shell/ChooseProfileWidget.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/SettingsDialog.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using Tesmi::TMenuScreen;
using TestSupport::GameHarness;

bool HasFile(GameHarness& g, const std::string& name) {
    const std::vector<std::string> files = g.UserFiles();
    return std::find(files.begin(), files.end(), name) != files.end();
}

std::wstring ShownName(TMenuScreen& menu, const char* path) {
    const auto text = Tesmi::FindSceneObject<Tesmi::TRenderableString>(menu.GetMenuScene(), path);
    return text ? text->GetText() : L"<none>";
}

TEST(TMenuScreenProfiles, AFirstLaunchCreatesTheTypedProfileOnEnterAndChecksEveryName) {
    GameHarness game;
    game.SetFirstProfileName(L"");
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsCreateFrameShown()) << "opened 1.5 s after the set-up";
        EXPECT_EQ(g.Profile(), nullptr);
        EXPECT_FALSE(menu->GetCancelButton()->mVisible) << "no profile to go back to";
        EXPECT_FALSE(menu->GetOkButton()->mVisible);
        EXPECT_FALSE(menu->GetPlayButton()->GetHitWhenHidden());

        // Nothing below the frame takes clicks, and nothing asks to quit.
        g.ClickClip(TMenuScreen::kPlayClip);
        g.ClickClip(TMenuScreen::kTrophiesClip);
        g.PressKey(VK_ESCAPE);
        g.CloseWindow();
        g.Frames(3);
        EXPECT_EQ(g.App().GetScreenStack().size(), 1u);
        EXPECT_FALSE(menu->IsQuestionShown());
        EXPECT_FALSE(g.App().IsQuitting());
        EXPECT_TRUE(menu->IsCreateFrameShown());
        // The clicks gave the keys to the menu, whose Escape shows the options meanwhile.
        ASSERT_TRUE(menu->GetOptions()->IsShown());
        g.ClickWidget(menu->GetOptions()->GetExitButton().get());
        ASSERT_FALSE(menu->GetOptions()->IsShown());

        const float nameFrameY = menu->GetMenuScene()->FindClip(TMenuScreen::kNameFrameClip)->GetTranslation().y;
        g.TypeText(L"Ann");
        EXPECT_TRUE(menu->GetOkButton()->mVisible);
        g.PressKey(VK_RETURN);
        ASSERT_NE(g.Profile(), nullptr);
        EXPECT_EQ(g.Profile()->GetName(), L"Ann");
        EXPECT_FALSE(menu->IsCreateFrameShown());
        EXPECT_FALSE(menu->GetNameField()->mVisible);
        EXPECT_TRUE(menu->GetPlayButton()->GetHitWhenHidden());
        EXPECT_TRUE(HasFile(g, g.Profile()->GetFileName() + ".xml"));
        EXPECT_FALSE(g.Profile()->mTrophies.empty());
        EXPECT_FLOAT_EQ(g.Profile()->GetMusicVolume(), g.App().GetMusicVolume());
        EXPECT_FLOAT_EQ(g.Profile()->GetSoundVolume(), g.App().GetSfxVolume());

        // The name frame falls from above the screen and lands with a bounce.
        const boost::shared_ptr<Tesmi::Clip> frame = menu->GetMenuScene()->FindClip(TMenuScreen::kNameFrameClip);
        EXPECT_TRUE(menu->IsNameFrameShown());
        EXPECT_LT(frame->GetTranslationAbsolute().y, -150.0f);
        EXPECT_EQ(ShownName(*menu, TMenuScreen::kNameClip), L"Ann");
        EXPECT_EQ(ShownName(*menu, TMenuScreen::kNameShadowClip), L"Ann");
        g.Seconds(0.6f);
        EXPECT_NEAR(frame->GetTranslation().y, nameFrameY, 2.0f);
        const auto bounce = boost::dynamic_pointer_cast<Tesmi::TWaver>(frame->GetTransModifier());
        ASSERT_NE(bounce, nullptr);
        EXPECT_NE(bounce->mAmplitudeY, 0.0f);
        EXPECT_FLOAT_EQ(bounce->mSpeedY, 10.0f);

        // A second profile's name, typed in the frame the chooser's New opens.
        g.Wait(2);
        g.ClickWidget(menu->GetChangeProfileButton().get());
        g.Seconds(0.6f);
        ASSERT_TRUE(menu->GetChooser()->mVisible);
        g.ClickWidget(menu->GetChooser()->GetNewButton().get());
        ASSERT_TRUE(menu->IsCreateFrameShown());
        EXPECT_TRUE(menu->GetCancelButton()->mVisible);
        struct Case {
            const wchar_t* typed;
            const wchar_t* kept;
            bool ok;
        };
        const Case cases[] = {{L"", L"", false},         {L" \t \t", L"  ", false},  {L"Ann", L"Ann", false},
                              {L"ann", L"ann", true},    {L"Ann ", L"Ann ", true},
                              {L"Abcdefghijk", L"Abcdefghij", true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "typed \"" << std::string(c.typed, c.typed + wcslen(c.typed)) << "\"");
            menu->GetNameField()->SetText(L"", true);
            g.TypeText(c.typed);
            g.Frames(1);
            EXPECT_EQ(menu->GetNameField()->GetText(), c.kept);
            EXPECT_EQ(menu->GetOkButton()->mVisible, c.ok);
        }
        // Enter on blanks creates nothing.
        menu->GetNameField()->SetText(L"", true);
        g.TypeText(L"  ");
        g.PressKey(VK_RETURN);
        EXPECT_TRUE(menu->IsCreateFrameShown());
        EXPECT_EQ(g.Profile()->GetName(), L"Ann");

        // Cancel keeps the current profile and brings its name back.
        g.ClickWidget(menu->GetCancelButton().get());
        EXPECT_FALSE(menu->IsCreateFrameShown());
        EXPECT_TRUE(menu->IsNameFrameShown());
        EXPECT_EQ(g.Profile()->GetName(), L"Ann");
        g.CloseWindow();
        ASSERT_TRUE(menu->IsQuestionShown());
        g.ClickWidget(menu->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TMenuScreenProfiles, ALostLastProfileOffersCancelToTheFirstListedOne) {
    GameHarness game;
    std::string lostFile;
    game.Run([&](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        g.Wait(3);
        g.ClickWidget(menu->GetChangeProfileButton().get());
        g.Seconds(0.6f);
        g.ClickWidget(menu->GetChooser()->GetNewButton().get());
        g.TypeText(L"Bob");
        g.PressKey(VK_RETURN);
        ASSERT_EQ(g.Profile()->GetName(), L"Bob");
        lostFile = g.UserFolder() + g.Profile()->GetFileName() + ".xml";
        g.CloseWindow();
        g.ClickWidget(menu->GetYesButton().get());
    });
    ASSERT_EQ(std::remove(lostFile.c_str()), 0);
    game.SetFirstProfileName(L"");
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsCreateFrameShown());
        EXPECT_EQ(g.Profile(), nullptr);
        ASSERT_TRUE(menu->GetCancelButton()->mVisible);
        g.ClickWidget(menu->GetCancelButton().get());
        ASSERT_NE(g.Profile(), nullptr);
        EXPECT_EQ(g.Profile()->GetName(), L"Player");
        EXPECT_TRUE(menu->GetPlayButton()->GetHitWhenHidden());
        EXPECT_FALSE(menu->IsCreateFrameShown());
        g.CloseWindow();
        g.ClickWidget(menu->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A last profile found damaged at the next launch is kept aside, and the
// main menu tells the player so in a message naming the kept copy; a click
// closes it.
TEST(TMenuScreenProfiles, ADamagedLastProfileIsKeptAsideAndToldOnTheMainMenu) {
    GameHarness game;
    std::string file;
    game.Run([&](GameHarness& g) {
        ASSERT_NE(g.Profile(), nullptr);
        file = g.UserFolder() + g.Profile()->GetFileName() + ".xml";
        g.QuitFromMenu();
    });
    const std::string bytes = TestSupport::ReadFile(file);
    TestSupport::WriteFile(file, bytes.substr(0, bytes.size() - 40));
    game.SetFirstProfileName(L"");
    game.Run([&](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < 50 && !menu->IsMessageShown(); ++i) g.LongFrame();
        ASSERT_TRUE(menu->IsMessageShown());
        EXPECT_EQ(menu->GetMessageHint()->GetText(), Tesmi::GamesBase::kKeptAsideMessageText);
        const std::wstring text = g.App().GetText(Tesmi::GamesBase::kKeptAsideMessageText);
        EXPECT_NE(text.find(L"profile was damaged"), std::wstring::npos);
        EXPECT_NE(text.find(L" Profile_01.xml.bad."), std::wstring::npos) << std::string(text.begin(), text.end());
        EXPECT_TRUE(HasFile(g, "Profile_01.xml.bad"));
        g.ClickAt(512, 100);
        g.Seconds(1);
        EXPECT_FALSE(menu->IsMessageShown());
        // The profile is gone: the menu asks for a name again.
        ASSERT_TRUE(menu->IsCreateFrameShown());
        g.TypeText(L"Ann");
        g.PressKey(VK_RETURN);
        ASSERT_NE(g.Profile(), nullptr);
        EXPECT_EQ(g.Profile()->GetName(), L"Ann");
        g.CloseWindow();
        g.ClickWidget(menu->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TMenuScreenProfiles, EscapeAndAWindowCloseAskBeforeQuittingAndSaveTheProfileAtOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        g.Wait(1);
        ASSERT_TRUE(menu->IsNameFrameShown());
        const std::string file = g.UserFolder() + g.Profile()->GetFileName() + ".xml";
        ASSERT_EQ(std::remove(file.c_str()), 0);
        g.PressKey(VK_ESCAPE);
        EXPECT_TRUE(menu->IsQuestionShown());
        EXPECT_FALSE(TestSupport::ReadFile(file).empty()) << "saved as the question is asked";
        // Nothing but Yes and No takes clicks meanwhile.
        g.ClickClip(TMenuScreen::kPlayClip);
        g.Frames(3);
        EXPECT_EQ(g.App().GetScreenStack().size(), 1u);
        g.ClickWidget(menu->GetNoButton().get());
        EXPECT_FALSE(menu->IsQuestionShown());
        EXPECT_TRUE(menu->IsNameFrameShown());
        EXPECT_FALSE(g.App().IsQuitting());

        g.ClickClip(TMenuScreen::kQuitClip);
        EXPECT_TRUE(menu->IsQuestionShown());
        g.ClickWidget(menu->GetNoButton().get());
        g.CloseWindow();
        EXPECT_TRUE(menu->IsQuestionShown()) << "a window close asks too";
        EXPECT_FALSE(g.App().IsQuitting());
        g.ClickWidget(menu->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());
    EXPECT_EQ(game.ScreenLog(), GameHarness::AfterRoad({"remove TMenuScreen"}));
}

}  // namespace

namespace {

// Leaves the room for the menu and waits until the menu is set up again.
void BackToMenu(GameHarness& g) {
    g.ExitToMainMenu();
    for (int i = 0; i < 100 && !g.Menu(); ++i) g.Frames(1);
    g.Wait(3);
}

bool LampLitInNewRoom(GameHarness& g) {
    if (!g.OpenRoom()) return false;
    g.Frames(2);
    return g.Room()->IsLampLit();
}

TEST(TMenuScreenProfiles, PlaythroughTypedProfileContinuesAcrossLaunchesAndASecondProfileStartsAnew) {
    GameHarness game;
    game.SetFirstProfileName(L"Ann");
    game.Run([](GameHarness& g) {
        ASSERT_NE(g.Profile(), nullptr);
        EXPECT_EQ(g.Profile()->GetName(), L"Ann");
        g.Wait(2);
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Wait(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.ClickObject("Lamp");
        g.Frames(2);
        ASSERT_TRUE(g.Room()->IsLampLit());
        BackToMenu(g);
        EXPECT_TRUE(LampLitInNewRoom(g)) << "Play continues";
        BackToMenu(g);
        g.CloseWindow();
        g.ClickWidget(g.Menu()->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());

    game.SetFirstProfileName(L"");
    game.Run([](GameHarness& g) {
        ASSERT_NE(g.Profile(), nullptr) << "the last profile is restored";
        EXPECT_EQ(g.Profile()->GetName(), L"Ann");
        g.Wait(2);
        EXPECT_TRUE(LampLitInNewRoom(g)) << "Play continues after a new launch";
        BackToMenu(g);
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        g.ClickWidget(menu->GetChangeProfileButton().get());
        g.Seconds(0.6f);
        g.ClickWidget(menu->GetChooser()->GetNewButton().get());
        g.TypeText(L"Bob");
        g.PressKey(VK_RETURN);
        ASSERT_EQ(g.Profile()->GetName(), L"Bob");
        g.Wait(2);
        EXPECT_FALSE(LampLitInNewRoom(g)) << "a new profile starts anew";
        BackToMenu(g);
        g.CloseWindow();
        g.ClickWidget(g.Menu()->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
