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
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "support/ChapterDriver.h"
#include "support/LabelPixels.h"
#include "support/chapters/MinigameMoves.h"
#include "support/chapters/WalkChapterA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;
using Tesmi::TMenuWidget;

// A rectangle inside the pop-up's frame round its clip (the frame picture is 480 x 96).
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

struct PopupRect {
    int left, top, right, bottom;
};

// The box round the pixels of `area` that differ between the frame as it is
// and the frame with the clips hidden; false when none differ.
bool ChangedBox(GameHarness& g, const std::vector<boost::shared_ptr<Tesmi::Clip>>& clips, const PopupRect& area,
                PopupRect& box, int* count = nullptr) {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> with = g.ReadFrame(width, height);
    for (const auto& clip : clips) clip->SetVisible(false);
    const std::vector<std::uint32_t> without = g.ReadFrame(width, height);
    for (const auto& clip : clips) clip->SetVisible(true);
    box = {area.right, area.bottom, area.left, area.top};
    int differ = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if ((with[i] & 0xFFFFFFu) == (without[i] & 0xFFFFFFu)) continue;
            ++differ;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        }
    if (count) *count = differ;
    return differ > 0;
}

// What keeps a player from reading the shown pop-up: no frame drawn, the
// name not inside the frame about its middle line, no picture beside it.
std::vector<std::string> PopupFaults(GameHarness& g, TMenuWidget& hud) {
    const boost::shared_ptr<Tesmi::Clip> popup = hud.GetScene()->FindClip("_root.Trophy");
    const boost::shared_ptr<Tesmi::Clip> frame = hud.GetScene()->FindClip("_root.Trophy.Frame1");
    const boost::shared_ptr<Tesmi::Clip> name = hud.GetScene()->FindClip("_root.Trophy.TrophyName");
    Tesmi::Image* picture = Tesmi::gResourceManager->GetImage("IMAGE_GUI_TROPHY_FRAME");
    if (!popup || !frame || !name || !picture) return {"the pop-up's frame, name or frame picture is missing"};
    std::vector<std::string> faults;
    const Tesmi::TesmiVector2 at = popup->GetTranslationAbsolute();
    const int halfWidth = static_cast<int>(picture->GetWidth()) / 2, halfHeight = static_cast<int>(picture->GetHeight()) / 2;
    const PopupRect area{static_cast<int>(at.x) - halfWidth, static_cast<int>(at.y) - halfHeight,
                         static_cast<int>(at.x) + halfWidth, static_cast<int>(at.y) + halfHeight};
    PopupRect box{};
    int count = 0;
    // The frame's own pixels: its border all round.
    if (!frame->IsVisible() || !ChangedBox(g, {frame}, area, box, &count) || box.left > area.left + 4 ||
        box.right < area.right - 4 || box.top > area.top + 4 || box.bottom < area.bottom - 4)
        faults.push_back("no frame is drawn round the pop-up");
    PopupRect nameBox{};
    if (!ChangedBox(g, {name}, area, nameBox)) {
        faults.push_back("no name is written in the frame");
        return faults;
    }
    const int margin = 8;
    if (nameBox.left < area.left + margin || nameBox.right > area.right - margin || nameBox.top < area.top + margin ||
        nameBox.bottom > area.bottom - margin)
        faults.push_back("the name runs onto the frame's edge");
    if (std::abs((nameBox.top + nameBox.bottom) / 2 - static_cast<int>(at.y)) > 10)
        faults.push_back("the name lies off the frame's middle line");
    // Everything but the frame and the name: a picture left of the name.
    std::vector<boost::shared_ptr<Tesmi::Clip>> others;
    for (int i = 0; i < popup->GetChildCount(); ++i) {
        const boost::shared_ptr<Tesmi::Clip> child = boost::dynamic_pointer_cast<Tesmi::Clip>(popup->GetChild(i));
        if (child && child != frame && child != name && child->IsVisible()) others.push_back(child);
    }
    const PopupRect left{area.left + margin, area.top + margin, nameBox.left - 4, area.bottom - margin};
    if (others.empty() || left.right <= left.left || !ChangedBox(g, others, left, box, &count) || count < 400)
        faults.push_back("no picture stands beside the name");
    return faults;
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
    EXPECT_EQ(PopupFaults(g, *hud), std::vector<std::string>());
    // A spot with no camp object under it.
    g.ClickAt(900, 150);
    g.Seconds(1);
    EXPECT_FALSE(hud->IsTrophyPopupShown()) << "a click does not close the pop-up";
    return shown;
}

// A profile's first trophy: the pop-up comes with the tutorial's text and
// pointer, and is framed as every later one is, clear of the text.
TEST(TrophyPopupPlaythrough, TheFirstTrophysPopUpIsFramedBesideTheTutorial) {
    GameHarness game;
    ChapterDriver driver(game);
    game.SetDrawingOnRead();
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.NewGame(""));
        ASSERT_TRUE(driver.PlayStages(ChapterAWalk(), 0, 1));
        ASSERT_TRUE(driver.Walkthrough({Wait(2.5f), Click("Chest", 2.5f), Click("Excavations", 3), Dismiss(),
                                        Dismiss(), Pick("Element1", 0.5f), Dismiss(2), Pick("Element2"),
                                        Pick("Element3"), Pick("Element4"), Pick("Element5", 4)}));
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        for (int i = 0; i < 300 && !hud->IsTrophyPopupShown(); ++i) g.Wait(0.1f);
        ASSERT_TRUE(hud->IsTrophyPopupShown());
        ASSERT_TRUE(hud->IsTrophyTutorialPending()) << "the first trophy brings the tutorial";
        g.Seconds(1);
        EXPECT_EQ(PopupFaults(g, *hud), std::vector<std::string>());
        driver.Close();
    });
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
