// Every minigame is known by its class name: the statistics record its
// level under it, and its tutorial's completed-games entry is the one that
// keeps the tutorial away. One row per minigame. And
// the riddle's search for the image of a clip.
#include <boost/make_shared.hpp>

#include "game/GamesBase.h"
#include "graphics/widgets/Hint.h"
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/DemoRoomScreen.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::GameHarness;

struct MinigameName {
    const char* spot;          // the hall's spot that opens it
    const char* className;     // GetClassName, the statistics' key
    const char* tutorialName;  // the completed-games entry of its tutorial
};

const MinigameName kMinigames[] = {
    {"MgTrap_H", "TrapMiniGame", "TrapMiniGame"},
    {"MgWheels_D", "TMinigameWheels2D", "TMinigameWheels2D"},
    {"MgTwoMatching_First", "TwoMatchingMinigame", "TwoMatchingMinigame"},
    {"MgSliders_Zero", "SlidersMinigame", "SlidersMinigame"},
    {"MgRotate_H", "TRotateGame", "TRotateGame"},
    {"MgOrder", "TH1OrderGame", "TH1OrderGame"},
    {"MgRiddle_D", "TRiddleGame", "AncientChest"},
    {"MgHiddenMatching", "HiddenMatchingElements", "HiddenMatchingElements"},
    {"MgLabyrinth", "TLabirynth", "TLabirynth"},
};

bool Showing(const std::shared_ptr<Tesmi::Hint>& hint) { return hint && hint->IsShowing(); }

TEST(MinigameNames, StatisticsAndTutorialsKnowEveryMinigameByItsName)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom());
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        for (const MinigameName& row : kMinigames) {
            SCOPED_TRACE(row.spot);
            // With its tutorial seen, the game opens without a tutorial text.
            g.Profile()->AppendCompletedGame(row.tutorialName);
            ASSERT_TRUE(g.OpenMinigame(row.spot));
            g.Seconds(2.5f);
            Tesmi::GamesBase* minigame = g.TopScreen();
            ASSERT_NE(minigame, nullptr);
            EXPECT_STREQ(minigame->GetClassName(), row.className);
            EXPECT_FALSE(Showing(minigame->GetMessageHint()) || Showing(minigame->GetDescriptionHint()))
                << "a tutorial shows for a profile that has seen it";
            const std::shared_ptr<Tesmi::sLevelInfo> level = g.Profile()->GetStatsCollector()->GetCurrent();
            ASSERT_NE(level, nullptr);
            EXPECT_STREQ(level->mClassName, row.className) << "the statistics' level";
            minigame->Leave();
            for (int i = 0; i < 300 && !g.Room(); ++i) {
                // The labyrinth hands over to its next screen, which is left in turn.
                Tesmi::GamesBase* next = g.TopScreen();
                if (next && next != minigame && next->IsReady() && !g.Room()) {
                    next->Leave();
                    minigame = next;
                }
                g.Frames(1);
            }
            ASSERT_NE(g.Room(), nullptr) << "leaving does not come back to the hall";
            // The hall's notice of the result takes clicks until it fades.
            g.Wait(8);
        }
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(MinigameNames, AClipsImageIsFoundDepthFirstUnderAnImagelessFirstChild)
{
    // Children are added as copies: the tree is built from the bottom.
    const auto deep = Tesmi::MakeClipNoScene("Picture");
    deep->SetContent(boost::make_shared<Tesmi::TImageExRenderable>());
    const auto holder = Tesmi::MakeClipNoScene("Holder");
    holder->AddChild(deep);
    const auto empty = Tesmi::MakeClipNoScene("Frame");
    empty->AddChild(holder);
    const auto later = Tesmi::MakeClipNoScene("Later");
    later->SetContent(boost::make_shared<Tesmi::TImageExRenderable>());
    const auto root = Tesmi::MakeClipNoScene("ItemClip");
    root->AddChild(empty);
    root->AddChild(later);
    const auto contentAt = [&root](const std::string& path) {
        const auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(root->FindByPath(path));
        return clip ? boost::dynamic_pointer_cast<Tesmi::TImageExRenderable>(clip->GetContent()) : nullptr;
    };
    ASSERT_NE(contentAt("Frame.Holder.Picture"), nullptr);
    EXPECT_EQ(Tesmi::FindImageInClip(root), contentAt("Frame.Holder.Picture"));
    const auto laterCopy = boost::dynamic_pointer_cast<Tesmi::Clip>(root->FindByPath("Later"));
    EXPECT_EQ(Tesmi::FindImageInClip(laterCopy), contentAt("Later")) << "a clip's own image first";
    EXPECT_EQ(Tesmi::FindImageInClip(Tesmi::MakeClipNoScene("Bare")), nullptr);
    EXPECT_EQ(Tesmi::FindImageInClip(nullptr), nullptr);
}

}  // namespace
