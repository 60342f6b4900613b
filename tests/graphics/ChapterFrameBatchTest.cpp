// A chapter screen as the game draws it, once with small pictures sharing
// textures (the play command's way) and once with a texture per picture: the
// frames read back agree, and sharing draws the screen in far fewer calls.
#include "chapters/LocationD/TLocationD.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "platform/d3d9/D3D9.h"
#include "support/GameHarness.h"
#include "profile/PlayerProfile.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using TestSupport::GameHarness;

// Chapter D continued from a profile seeded there (its observation tutorial
// done), frames until it is set up and has faded in; null when it does not come.
Tesmi::TLocationD* OpenChapterD(TestSupport::GameHarness& g) {
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    if (!profile) return nullptr;
    profile->msCurLocation = Tesmi::TLocationD::kClassName;
    Tesmi::GamesBase::AddCompletedGame("ObservationTutorial");
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    for (int i = 0; i < 900; ++i) {
        for (const auto& screen : g.App().GetScreenStack()) {
            auto* chapter = dynamic_cast<Tesmi::TLocationD*>(screen.get());
            if (chapter == nullptr) continue;
            const auto& fader = chapter->GetScreenFader();
            if (chapter->IsReady() && !chapter->IsLoadPending() && chapter->IsSwitchDone() &&
                !(fader && fader->mVisible))
                return chapter;
        }
        g.Frames(1);
    }
    return nullptr;
}

struct Shot {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    long draws = 0;
};

Shot ChapterFrame(bool shared) {
    Tesmi::D3D9Renderer::SetSharedPages(shared);
    Shot shot;
    GameHarness game;
    game.Run([&shot](GameHarness& g) {
        ASSERT_NE(OpenChapterD(g), nullptr);
        g.Seconds(1);  // the screen's fade-in is over
        g.Redraw();
        D3D9Stand::ResetDrawCallCount();
        g.Redraw();
        shot.draws = D3D9Stand::DrawCallCount();
        shot.pixels = g.ReadFrame(shot.width, shot.height);
        g.CloseWindow();
    });
    Tesmi::D3D9Renderer::SetSharedPages(true);
    return shot;
}

TEST(ChapterFrameBatch, SharedTexturesDrawTheSameFrameInFewerCalls) {
    const Shot own = ChapterFrame(false), shared = ChapterFrame(true);
    ASSERT_EQ(own.width, shared.width);
    ASSERT_EQ(own.height, shared.height);
    ASSERT_EQ(own.pixels.size(), std::size_t(own.width) * std::size_t(own.height));
    ASSERT_EQ(shared.pixels.size(), own.pixels.size());
    long differing = 0;
    int largest = 0;
    for (std::size_t i = 0; i < own.pixels.size(); ++i) {
        if (own.pixels[i] == shared.pixels[i]) continue;
        ++differing;
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int((own.pixels[i] >> shift) & 0xFF) -
                                                 int((shared.pixels[i] >> shift) & 0xFF)));
    }
    // Filtering a picture drawn between pixel centres reads its texture at
    // coordinates rounded a little differently inside a shared page: a
    // channel may then round one level apart, in a few pixels at most.
    EXPECT_LE(largest, 1);
    EXPECT_LE(differing, 16);
    std::printf("draw calls per frame: %ld with a texture per picture, %ld sharing\n", own.draws,
                shared.draws);
    EXPECT_LE(shared.draws * 2, own.draws);
}

}  // namespace
