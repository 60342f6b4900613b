// The splash list's schedule, read from "Splashscreen.xml" in the working
// folder: the start of each splash and the end of the sequence, the
// background colour, what a missing list or a splash the list cannot describe
// does, and the black covers of each splash.
#include "shell/TSplashScreen.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using Tesmi::Color;
using Tesmi::TSplashScreen;

namespace {

class SplashList : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::current_path(mSaved); }

    // A splash screen attached in a folder holding the list (none when empty).
    std::shared_ptr<TSplashScreen> Attach(const std::string& list) {
        if (!list.empty()) TestSupport::WriteFile(mDir.File(TSplashScreen::kSplashFile), list);
        std::filesystem::current_path(mDir.Path());
        auto screen = std::make_shared<TSplashScreen>(nullptr);
        screen->OnAttached(nullptr);
        return screen;
    }

    static std::string Splash(const std::string& attributes) { return "<Splashscreen " + attributes + "/>"; }
    static std::string List(const std::string& splashes) {
        return "<?xml version=\"1.0\"?>\n<Splashscreens>" + splashes + "</Splashscreens>\n";
    }

    TestSupport::TempDir mDir;
    std::filesystem::path mSaved = std::filesystem::current_path();
};

const char kFirst[] = "path=\"a.png\" FadeIn=\"1\" Stay=\"2\" FadeOut=\"1\" PosX=\"10\" PosY=\"20\"";
const char kSecond[] = "path=\"b.png\" FadeIn=\"1\" Stay=\"2\" FadeOut=\"1\" PosX=\"0\" PosY=\"0\" R=\"200\" G=\"100\" B=\"50\"";

// Runs the screen in 10 ms steps until `done` holds; answers the time passed.
template <class Done>
float RunUntil(TSplashScreen& screen, Done done, float limit = 20) {
    float t = 0;
    while (!done() && t < limit) {
        screen.UpdateElapsed(0.01f);
        t += 0.01f;
    }
    return t;
}

TEST_F(SplashList, EachSplashStartsAfterTheOnesBeforeAndTheSequenceEndsAfterAll) {
    auto screen = Attach(List(Splash(kFirst) + Splash(kSecond)));
    EXPECT_FLOAT_EQ(screen->GetTotalTime(), 8.04f);
    const Color second(200, 100, 50, 255);
    const float secondStarts = RunUntil(*screen, [&] { return screen->GetBackground() == second; });
    EXPECT_NEAR(secondStarts, 4.02f, 0.011f);
    const float done = secondStarts + RunUntil(*screen, [&] { return screen->IsDone(); });
    EXPECT_NEAR(done, 8.04f, 0.021f);
}

TEST_F(SplashList, WithoutRedGreenAndBlueTheGroundIsBlack) {
    auto screen = Attach(List(Splash(kFirst)));
    screen->UpdateElapsed(0.01f);
    EXPECT_EQ(screen->GetBackground(), Color(0, 0, 0, 255));
}

TEST_F(SplashList, WithoutAListTheSequenceEndsAtTheFirstUpdate) {
    for (const std::string& list : {std::string(), std::string("<Other>") + Splash(kFirst) + "</Other>"}) {
        SCOPED_TRACE(list.empty() ? "no file" : "another first element");
        auto screen = Attach(list);
        EXPECT_FLOAT_EQ(screen->GetTotalTime(), 0);
        EXPECT_FALSE(screen->IsDone());
        screen->UpdateElapsed(0);
        EXPECT_TRUE(screen->IsDone());
        std::filesystem::remove(mDir.File(TSplashScreen::kSplashFile));
    }
}

// A splash with a missing or unreadable value is left out; the rest still show.
TEST_F(SplashList, ASplashTheListCannotDescribeIsLeftOut) {
    const char* const broken[] = {
        "FadeIn=\"1\" Stay=\"2\" FadeOut=\"1\" PosX=\"0\" PosY=\"0\"",
        "path=\"c.png\" Stay=\"2\" FadeOut=\"1\" PosX=\"0\" PosY=\"0\"",
        "path=\"c.png\" FadeIn=\"1\" Stay=\"2\" FadeOut=\"1\" PosX=\"0\"",
        "path=\"c.png\" FadeIn=\"one\" Stay=\"2\" FadeOut=\"1\" PosX=\"0\" PosY=\"0\"",
        "path=\"c.png\" FadeIn=\"1\" Stay=\"2s\" FadeOut=\"1\" PosX=\"0\" PosY=\"0\"",
        "path=\"c.png\" FadeIn=\"1\" Stay=\"2\" FadeOut=\"1\" PosX=\"1.5\" PosY=\"0\"",
        "path=\"c.png\" FadeIn=\"nan\" Stay=\"2\" FadeOut=\"1\" PosX=\"0\" PosY=\"0\"",
        "path=\"c.png\" FadeIn=\"1\" Stay=\"2\" FadeOut=\"1\" PosX=\"0\" PosY=\"0\" G=\"green\"",
    };
    for (const char* splash : broken) {
        SCOPED_TRACE(splash);
        auto screen = Attach(List(Splash(splash) + Splash(kFirst)));
        EXPECT_FLOAT_EQ(screen->GetTotalTime(), 4.02f);
    }
}

TEST_F(SplashList, NegativeTimesCountAsNone) {
    auto screen = Attach(List(Splash("path=\"a.png\" FadeIn=\"-1\" Stay=\"2\" FadeOut=\"-3\" PosX=\"0\" PosY=\"0\"")));
    EXPECT_FLOAT_EQ(screen->GetTotalTime(), 2.02f);
}

// A splash is covered black at first and the cover fades away over FadeIn;
// with FadeIn 0 the picture shows at once instead of behind a cover that never goes.
TEST_F(SplashList, TheCoverOfASplashGoesAfterItsFadeIn) {
    auto screen = Attach(List(Splash(kFirst)));
    screen->UpdateElapsed(0.01f);
    EXPECT_EQ(screen->GetCoverTree()->GetChildCount(), 1);
    RunUntil(*screen, [&] { return screen->GetCoverTree()->GetChildCount() == 0; }, 1.05f);
    EXPECT_EQ(screen->GetCoverTree()->GetChildCount(), 0);

    auto direct = Attach(List(Splash("path=\"a.png\" FadeIn=\"0\" Stay=\"1\" FadeOut=\"1\" PosX=\"0\" PosY=\"0\"")));
    direct->UpdateElapsed(0.01f);
    EXPECT_EQ(direct->GetCoverTree()->GetChildCount(), 0);
    // The fade to black comes after the stay and leaves when it is complete.
    RunUntil(*direct, [&] { return direct->GetCoverTree()->GetChildCount() == 1; });
    EXPECT_TRUE(RunUntil(*direct, [&] { return direct->GetCoverTree()->GetChildCount() == 0; }) < 1.05f);
}

}  // namespace
