// The loading screen's phases and its bar: the title variant's logo for
// 3 seconds or until a click, the bar that starts empty at the switch
// whatever was loaded before, and the in-game variant's bar from the start.
#include "shell/LoadingScreen.h"

#include "core/TesmiAppBase.h"

#include <gtest/gtest.h>

using Tesmi::LoadingScreen;

namespace {

// An application whose loading progress the test sets.
class ProgressApp : public Tesmi::TesmiAppBase {
public:
    float GetLoadingProgress() override { return progress; }
    float progress = 0;
};

TEST(LoadingScreen, TheTitleVariantShowsTheLogoForThreeSeconds) {
    ProgressApp app;
    LoadingScreen screen(true, &app);
    for (int i = 0; i < 29; ++i) screen.UpdateElapsed(0.1f);
    EXPECT_FALSE(screen.ImagesChosen()) << "the logo phase ended early";
    screen.UpdateElapsed(0.2f);
    EXPECT_TRUE(screen.ImagesChosen());
}

TEST(LoadingScreen, AClickEndsTheLogoAtTheNextUpdate) {
    ProgressApp app;
    LoadingScreen screen(true, &app);
    screen.UpdateElapsed(0.1f);
    screen.MouseUpAt(10, 10);
    EXPECT_FALSE(screen.ImagesChosen());
    screen.UpdateElapsed(0.016f);
    EXPECT_TRUE(screen.ImagesChosen());
}

// p0 is the progress at the switch; the bar shows (p - p0) / (1 - p0).
TEST(LoadingScreen, TheTitleBarStartsEmptyAtTheSwitch) {
    const struct {
        float p0, p, shown;
    } cases[] = {{0.4f, 0.4f, 0}, {0.4f, 0.7f, 0.5f}, {0.4f, 1, 1}, {0, 0.25f, 0.25f}, {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "p0 " << c.p0 << ", p " << c.p);
        ProgressApp app;
        LoadingScreen screen(true, &app);
        app.progress = c.p0;
        screen.MouseUpAt(0, 0);
        screen.UpdateElapsed(0.016f);
        ASSERT_TRUE(screen.ImagesChosen());
        EXPECT_NEAR(screen.ShownProgress(c.p), c.shown, 1e-5f);
    }
}

TEST(LoadingScreen, TheInGameVariantShowsTheProgressFromTheStart) {
    ProgressApp app;
    LoadingScreen screen(false, &app);
    EXPECT_TRUE(screen.ImagesChosen());
    EXPECT_FLOAT_EQ(screen.ShownProgress(0.3f), 0.3f);
    // A click or a long wait changes nothing.
    screen.MouseUpAt(0, 0);
    screen.UpdateElapsed(5);
    EXPECT_FLOAT_EQ(screen.ShownProgress(0), 0);
}

}  // namespace
