// The words on the camp's HUD buttons, read back from the frame: the camp
// sets no button font of its own, and every button still reads.
#include "CampFixture.h"

#include "scene/Scene.h"
#include "shell/TMenuWidget.h"
#include "support/LabelPixels.h"

using namespace CampTest;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

}  // namespace

TEST(TLocationA, TheHudButtonsShowTheirWords) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        Tesmi::TLocationA* camp = OpenDoneCamp(g);
        ASSERT_NE(camp, nullptr);
        g.Seconds(1);
        Tesmi::TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        // Each word is painted on its button's picture, over the middle of
        // the picture's fill.
        const TestSupport::ButtonLabel labels[] = {
            {"Menu", "_root.Menu", 40, 14, kWhite, {}, 0x604020},
            {"Hint", "_root.Hint", 30, 12, kBlack, {}, 0xD8AC40},
            {"Note", "_root.Note", 26, 12, kBlack, {}, 0xB09870},
            {"Cup", "_root.Reset", 24, 12, kBlack, {}, 0xA870D8},
        };
        for (const TestSupport::ButtonLabel& label : labels) {
            SCOPED_TRACE(label.word);
            EXPECT_GT(TestSupport::LabelInkPixels(g, *hud->GetScene(), label), 40) << "the button shows no word";
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
