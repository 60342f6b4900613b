// The main menu's profile frames and quit question played from the program's
// launch: a first launch asks for a name, the typed name is checked as it is
// typed and Enter creates the profile; a lost last profile offers cancel to
// the first listed one; Escape and a window close ask before quitting, except
// while the creation frame is open.
#include "animation/TWaver.h"
#include "core/FileUtils.h"
#include "core/System.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "profile/AtomicFileWriter.h"
#include "platform/WinKeys.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TRenderableString.h"
#include "shell/ChooseProfileWidget.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/SettingsDialog.h"
#include "shell/TMenuScreen.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/TestProcess.h"
#include "support/chapters/WalkChapterA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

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
        const Case cases[] = {{L"", L"", false},         {L" \t \t", L"  ", false},  {L"Ann", L"Ann", true},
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

// Pixels of the name frame's prompt that the player sees: those of its
// rectangle that change when the prompt is hidden (no time passes between
// the two frames).
int PromptPixelsSeen(GameHarness& g, TMenuScreen& menu) {
    const boost::shared_ptr<Tesmi::Clip> prompt = menu.GetMenuScene()->FindClip("_root.CreateProfileFrame.Prompt");
    if (!prompt) {
        ADD_FAILURE() << "no prompt";
        return -1;
    }
    int width = 0, height = 0;
    g.Redraw();
    const std::vector<std::uint32_t> with = g.ReadFrame(width, height);
    prompt->SetVisible(false);
    g.Redraw();
    const std::vector<std::uint32_t> without = g.ReadFrame(width, height);
    prompt->SetVisible(true);
    g.Redraw();
    float cx = prompt->GetTranslationAbsolute().x, cy = prompt->GetTranslationAbsolute().y;
    float left = cx - 200, top = cy - 18, right = cx + 200, bottom = cy + 18;
    g.GameToWindow(left, top);
    g.GameToWindow(right, bottom);
    int count = 0;
    for (int y = std::max(0, static_cast<int>(top)); y < std::min(height, static_cast<int>(bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(left)); x < std::min(width, static_cast<int>(right)); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            count += (with[i] & 0xFFFFFF) != (without[i] & 0xFFFFFF);
        }
    return count;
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
    game.SetDrawingOnRead();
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
        // The message leaves the name frame's prompt to be read: as much of
        // it is seen as once the message has gone.
        g.Seconds(1);
        ASSERT_TRUE(menu->IsCreateFrameShown());
        const int promptSeen = PromptPixelsSeen(g, *menu);
        g.ClickAt(512, 100);
        g.Seconds(1);
        EXPECT_FALSE(menu->IsMessageShown());
        const int promptAlone = PromptPixelsSeen(g, *menu);
        EXPECT_GT(promptAlone, 0);
        EXPECT_GE(promptSeen * 10, promptAlone * 9) << "the prompt is seen under the message";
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

// Making a player writes the new profile once, trophies and all, and Yes on
// Quit writes the settings file once.
TEST(TMenuScreenProfiles, MakingAPlayerAndQuittingWriteEachFileOnce) {
    GameHarness game;
    game.SetFirstProfileName(L"");
    std::string settings;
    int settingsBeforeYes = 0;
    game.Run([&](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsCreateFrameShown());
        g.TypeText(L"Ann");
        g.PressKey(VK_RETURN);
        ASSERT_NE(g.Profile(), nullptr);
        const std::string profile = g.UserFolder() + g.Profile()->GetFileName() + ".xml";
        EXPECT_EQ(Tesmi::CompletedAtomicWrites(profile), 1) << "making a player";
        // That one write holds the trophies.
        auto* profiles = dynamic_cast<Tesmi::ProfileManager*>(Tesmi::System::GetConfiguration().get());
        ASSERT_NE(profiles, nullptr);
        std::shared_ptr<Tesmi::PlayerProfile> stored;
        ASSERT_TRUE(profiles->LoadProfileByName(&stored, L"Ann"));
        EXPECT_GE(stored->FindTrophy(0), 0);
        g.Wait(1);

        settings = g.UserFolder() + "globalcfg.xml";
        g.ClickClip(TMenuScreen::kQuitClip);
        ASSERT_TRUE(menu->IsQuestionShown());
        settingsBeforeYes = Tesmi::CompletedAtomicWrites(settings);
        g.ClickWidget(menu->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());
    EXPECT_EQ(Tesmi::CompletedAtomicWrites(settings) - settingsBeforeYes, 1) << "Yes on Quit";
}

// One Escape closes the one dialog on top, as its own close does: the
// options, the players list, the list's delete question (the list stays),
// the quit question (No) and the name frame opened from New (its cancel).
// Only over the bare menu does it ask whether to quit.
TEST(TMenuScreenProfiles, OneEscapeClosesOneDialog) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        g.Wait(1);
        ASSERT_TRUE(menu->IsNameFrameShown());
        Tesmi::ChooseProfileWidget& chooser = *menu->GetChooser();
        const auto openChooser = [&] {
            g.ClickWidget(menu->GetChangeProfileButton().get());
            g.Frames(1);
        };
        // A second player, made by typing, so the list has one to delete.
        openChooser();
        g.ClickWidget(chooser.GetNewButton().get());
        g.TypeText(L"Bo");
        g.PressKey(VK_RETURN);
        ASSERT_NE(g.Profile(), nullptr);
        ASSERT_EQ(g.Profile()->GetName(), L"Bo");
        g.Wait(1);

        struct EscapeRow {
            const char* dialog;
            std::function<void()> open;
            std::function<bool()> shown;
            bool chooserStays;
        };
        const EscapeRow rows[] = {
            {"the options", [&] { g.ClickClip(TMenuScreen::kOptionsClip); },
             [&] { return menu->GetOptions()->IsShown(); }, false},
            {"the players list", openChooser, [&] { return chooser.mVisible; }, false},
            {"the players list's delete question",
             [&] {
                 openChooser();
                 g.ClickChooserRow(0);
                 g.ClickWidget(chooser.GetDeleteButton().get());
             },
             [&] { return chooser.IsQuestionShown(); }, true},
            {"the quit question", [&] { g.ClickClip(TMenuScreen::kQuitClip); },
             [&] { return menu->IsQuestionShown(); }, false},
            {"the name frame opened from New",
             [&] {
                 openChooser();
                 g.ClickWidget(chooser.GetNewButton().get());
             },
             [&] { return menu->IsCreateFrameShown(); }, false},
        };
        for (const EscapeRow& row : rows) {
            SCOPED_TRACE(row.dialog);
            row.open();
            g.Frames(2);
            ASSERT_TRUE(row.shown());
            g.PressKey(VK_ESCAPE);
            g.Frames(3);
            EXPECT_FALSE(row.shown()) << "one Escape closes it";
            EXPECT_FALSE(menu->IsQuestionShown()) << "and asks nothing";
            EXPECT_FALSE(menu->GetOptions()->IsShown());
            EXPECT_FALSE(menu->IsCreateFrameShown());
            EXPECT_FALSE(g.App().IsQuitting());
            EXPECT_EQ(chooser.mVisible, row.chooserStays);
            ASSERT_NE(g.Profile(), nullptr);
            EXPECT_EQ(g.Profile()->GetName(), L"Bo") << "no player was chosen, made or deleted";
            const auto* profiles = dynamic_cast<Tesmi::ProfileManager*>(Tesmi::System::GetConfiguration().get());
            ASSERT_NE(profiles, nullptr);
            EXPECT_EQ(profiles->GetProfileCount(), 2);
            if (row.chooserStays) {
                g.PressKey(VK_ESCAPE);
                g.Frames(3);
                EXPECT_FALSE(chooser.mVisible) << "the next Escape closes the list";
                EXPECT_FALSE(menu->IsQuestionShown());
            }
            g.Wait(1);
            EXPECT_TRUE(menu->IsNameFrameShown());
        }

        // Over the bare menu Escape asks, and in the question it answers No.
        g.PressKey(VK_ESCAPE);
        EXPECT_TRUE(menu->IsQuestionShown());
        g.PressKey(VK_ESCAPE);
        EXPECT_FALSE(menu->IsQuestionShown());
        EXPECT_FALSE(g.App().IsQuitting());
        g.QuitFromMenu();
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

namespace {

Tesmi::ProfileManager& Profiles() {
    return dynamic_cast<Tesmi::ProfileManager&>(*Tesmi::System::GetConfiguration());
}

// The menu waits for its profile and shows whose it is: "Welcome, <name>".
void ExpectWelcome(GameHarness& g, const std::wstring& name) {
    TMenuScreen* menu = g.Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(g.Profile(), nullptr);
    EXPECT_EQ(g.Profile()->GetName(), name);
    EXPECT_FALSE(menu->IsCreateFrameShown());
    EXPECT_TRUE(menu->IsNameFrameShown());
    EXPECT_EQ(ShownName(*menu, "_root.PlayerNameFrame.Welcome"), L"Welcome,");
    EXPECT_EQ(ShownName(*menu, TMenuScreen::kNameClip), name);
}

constexpr const char* kKilledGameHome = "TESMI_KILLED_GAME_HOME";

// Run in a process of its own: a new player named at the first start plays
// chapter A's first step, and the process is killed, with no close at all.
TEST(TMenuScreenProfiles, DISABLED_ANewPlayersFirstStepThenKilled) {
    const char* home = std::getenv(kKilledGameHome);
    ASSERT_NE(home, nullptr);
    GameHarness game(home);
    game.SetFirstProfileName(L"Nora");
    TestSupport::ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        ASSERT_NE(g.Profile(), nullptr);
        ASSERT_EQ(g.Profile()->GetName(), L"Nora");
        ASSERT_TRUE(driver.NewGame(""));
        ASSERT_TRUE(driver.PlayStages(TestSupport::ChapterAWalk(), 0, 1));
        std::raise(SIGKILL);
    });
}

TEST(TMenuScreenProfiles, AGameKilledAfterANewPlayersFirstStepStartsAgainWithThatPlayer) {
    GameHarness game;
    EXPECT_EQ(TestSupport::RunTestProcess("TMenuScreenProfiles.DISABLED_ANewPlayersFirstStepThenKilled",
                                          {{kKilledGameHome, game.DataHome()}}),
              -1)
        << "the game was killed, it did not end";
    ASSERT_TRUE(HasFile(game, "Profile_01.xml")) << "the new player was saved before the kill";
    game.SetFirstProfileName(L"");
    game.Run([](GameHarness& g) {
        g.Wait(2);
        ExpectWelcome(g, L"Nora");
        ASSERT_NE(g.Profile(), nullptr);
        EXPECT_EQ(g.Profile()->msCurLocation, "TLocationA") << "the player's progress is kept";
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The name frame of a first start (here: settings that name no player) takes
// the name of a listed player and chooses that player; a listed player whose
// file has gone since the list was read, and a new name with every place
// taken, are told in words and the frame stays.
TEST(TMenuScreenProfiles, ATypedNameOfAListedPlayerChoosesThatPlayerOrSaysWhyNot) {
    GameHarness game;
    game.SetFirstProfileName(L"Nora");
    game.Run([](GameHarness& g) {
        ASSERT_NE(g.Profile(), nullptr);
        g.Profile()->msCurLocation = "TLocationB";
        ASSERT_TRUE(Tesmi::GamesBase::SaveCurrentProfile());
        ASSERT_TRUE(Profiles().CreateProfile(L"Gone"));
        g.QuitFromMenu();
    });
    // Settings that name no player, as a game killed before knowing its player left them.
    const auto forgetPlayer = [&] {
        Tesmi::SetDataFolder(game.UserFolder());
        {
            Tesmi::ProfileManager settings;
            settings.SetString(Tesmi::kCurrentProfileKey, "");
            EXPECT_TRUE(settings.Save());
        }
        Tesmi::SetDataFolder("");
    };
    forgetPlayer();
    game.SetFirstProfileName(L"");
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsCreateFrameShown());
        g.TypeText(L"Nora");
        EXPECT_TRUE(menu->GetOkButton()->mVisible);
        g.PressKey(VK_RETURN);
        g.Wait(1);
        ExpectWelcome(g, L"Nora");
        EXPECT_EQ(g.Profile()->msCurLocation, "TLocationB") << "the player's progress is kept";
        EXPECT_FALSE(HasFile(g, "Profile_03.xml")) << "no second player of that name";
        g.QuitFromMenu();
    });
    forgetPlayer();
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsCreateFrameShown());
        const std::string gone = g.UserFolder() + "Profile_02.xml";
        ASSERT_EQ(std::remove(gone.c_str()), 0);
        g.TypeText(L"Gone");
        g.PressKey(VK_RETURN);
        g.Frames(2);
        ASSERT_TRUE(menu->IsMessageShown());
        EXPECT_EQ(g.App().GetText(TMenuScreen::kNameMessageText),
                  L"The profile of Gone could not be read, so that player cannot be chosen.");
        EXPECT_TRUE(menu->IsCreateFrameShown());
        EXPECT_EQ(g.Profile(), nullptr);
        g.ClickAt(512, 100);
        g.Seconds(1);
        EXPECT_FALSE(menu->IsMessageShown());

        // Every place taken: a new name is refused in words.
        for (int i = 3; i <= Tesmi::ProfileManager::kMaxProfiles; ++i)
            ASSERT_TRUE(Profiles().CreateProfile(L"P" + std::to_wstring(i)));
        ASSERT_TRUE(Profiles().CreateProfile(L"Last"));
        menu->GetNameField()->SetText(L"", true);
        g.TypeText(L"Zed");
        g.PressKey(VK_RETURN);
        g.Frames(2);
        ASSERT_TRUE(menu->IsMessageShown());
        EXPECT_EQ(g.App().GetText(TMenuScreen::kNameMessageText),
                  L"There is room for ten players only. Delete a player from the list of players to make room for "
                  L"Zed.");
        EXPECT_TRUE(menu->IsCreateFrameShown());
        g.ClickAt(512, 100);
        g.Seconds(1);
        // A listed name still chooses.
        menu->GetNameField()->SetText(L"", true);
        g.TypeText(L"Nora");
        g.PressKey(VK_RETURN);
        g.Wait(1);
        ExpectWelcome(g, L"Nora");
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
