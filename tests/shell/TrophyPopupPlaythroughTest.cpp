// Trophies after a profile's first, earned in play: chapter A's search and
// its casket's rotation game each earn one, and each pop-up is drawn over the
// camp while it holds the game (its frame and the trophy's name read back
// from the frame); a click closes it, and the next click on an object acts.
#include "chapters/LocationA/TLocationA.h"
#include "game/GamesBase.h"
#include "minigames/Rotate/TRotateGame.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TRenderableString.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/ChapterDriver.h"
#include "support/LabelPixels.h"
#include "support/chapters/MinigameMoves.h"
#include "support/chapters/WalkChapterA.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;
using Tesmi::TMenuWidget;

// The pop-up's frame round its clip (the frame picture is 400 x 96).
constexpr int kPopupHalfWidth = 200, kPopupHalfHeight = 48;

Tesmi::TLocationA* CampOnStack(GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* camp = dynamic_cast<Tesmi::TLocationA*>(screen.get())) return camp;
    return nullptr;
}

// Pixels of the pop-up's rectangle that differ between the frame with the
// pop-up and the same frame with its clip hidden.
int PopupPixels(GameHarness& g, TMenuWidget& hud) {
    const boost::shared_ptr<Tesmi::Clip> popup = hud.GetScene()->FindClip("_root.Trophy");
    if (!popup) {
        ADD_FAILURE() << "the HUD has no trophy pop-up";
        return -1;
    }
    const Tesmi::TesmiVector2 at = popup->GetTranslationAbsolute();
    int width = 0, height = 0;
    const std::vector<std::uint32_t> with = g.ReadFrame(width, height);
    popup->SetVisible(false);
    const std::vector<std::uint32_t> without = g.ReadFrame(width, height);
    popup->SetVisible(true);
    int differ = 0;
    for (int y = static_cast<int>(at.y) - kPopupHalfHeight; y < static_cast<int>(at.y) + kPopupHalfHeight; ++y)
        for (int x = static_cast<int>(at.x) - kPopupHalfWidth; x < static_cast<int>(at.x) + kPopupHalfWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            differ += (with[i] & 0xFFFFFFu) != (without[i] & 0xFFFFFFu);
        }
    return differ;
}

// The next trophy's pop-up, waited for and read from the frame: its frame
// drawn over the camp and its name written in it; then closed by a click
// once it takes one. The name it showed.
std::wstring ReadAndClosePopup(GameHarness& g) {
    TMenuWidget* hud = g.Hud();
    for (int i = 0; i < 300 && hud && !hud->IsTrophyPopupShown(); ++i) g.Wait(0.1f);
    if (!hud || !hud->IsTrophyPopupShown()) {
        ADD_FAILURE() << "no trophy pop-up";
        return {};
    }
    EXPECT_FALSE(hud->IsTrophyTutorialPending());
    // Faded in.
    g.Seconds(1);
    const auto name = Tesmi::FindSceneObject<Tesmi::TRenderableString>(hud->GetScene(), "_root.Trophy.TrophyName");
    const std::wstring shown = name ? name->GetText() : std::wstring();
    EXPECT_FALSE(shown.empty());
    EXPECT_GT(PopupPixels(g, *hud), kPopupHalfWidth * kPopupHalfHeight * 2) << "the pop-up is not drawn";
    const ButtonLabel label{"the trophy's name", "_root.Trophy.TrophyName", 150, 12, 0xFFFFFF,
                            {"_root.Trophy.TrophyName"}};
    EXPECT_GT(LabelInkPixels(g, *hud->GetScene(), label), 40) << "the pop-up shows no name";
    // A spot with no camp object under it.
    g.ClickAt(900, 150);
    g.Seconds(1);
    EXPECT_FALSE(hud->IsTrophyPopupShown()) << "a click does not close the pop-up";
    return shown;
}

TEST(TrophyPopupPlaythrough, LaterTrophiesShowTheirPopUpsAndTheNextClickActs) {
    GameHarness game;
    ChapterDriver driver(game);
    game.SetDrawingOnRead();
    driver.Run([&](GameHarness& g) {
        // A profile that saw the trophy tutorial with its first trophy.
        Tesmi::GamesBase::AddCompletedGame(TMenuWidget::kTrophyTutorialEntry);
        ASSERT_TRUE(driver.NewGame(""));
        ASSERT_TRUE(driver.PlayStages(ChapterAWalk(), 0, 1));
        // The tutorial's steps and the search, which earns a trophy.
        ASSERT_TRUE(driver.Walkthrough({Wait(2.5f), Click("Chest", 2.5f), Click("Excavations", 3), Dismiss(),
                                        Dismiss(), Pick("Element1", 0.5f), Dismiss(2), Pick("Element2"),
                                        Pick("Element3"), Pick("Element4"), Pick("Element5", 4)}));
        const std::wstring first = ReadAndClosePopup(g);
        Tesmi::TLocationA* camp = CampOnStack(g);
        ASSERT_NE(camp, nullptr);
        ASSERT_TRUE(driver.Walkthrough({Drop("ChestKey", "Chest", 3)}));
        EXPECT_TRUE(camp->IsChestOpened()) << "the key was not used on the chest";

        // The casket's rotation game earns the next.
        ASSERT_TRUE(driver.Walkthrough(
            {Click("casket", 1), FinishMinigame(Tesmi::TRotateGame::kClassName, WinRotateByMoves, 2)}));
        const std::wstring second = ReadAndClosePopup(g);
        EXPECT_NE(first, second);
        ASSERT_TRUE(driver.Walkthrough({Drop("ShedKey", "shed", 1)}));
        EXPECT_TRUE(camp->IsShedOpened()) << "the key was not used on the shed";
        driver.Close();
    });
}

}  // namespace
