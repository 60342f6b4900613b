// The harness drawing only the frames a test reads: the same script read with
// every frame drawn and with each read frame drawn on its read gives the same
// pixels at the same points, and the read lets no time pass and leaves the
// window undrawn between reads.
#include "platform/WinTime.h"
#include "platform/d3d9/D3D9.h"
#include "profile/PlayerProfile.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using TestSupport::GameHarness;

struct Reads {
    std::vector<std::string> points;
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<int> atFrame;
    std::vector<std::string> screens;
    std::size_t sounds = 0;
    int framesRun = 0;
};

// The menu, the room fading in, the room settled with its welcome and its
// particles, a hover's bubble, a redraw, and the walk into the hall.
Reads ReadScript(bool onRead) {
    GameHarness game;
    if (onRead)
        game.SetDrawingOnRead();
    else
        game.SetDrawing(true);
    Reads seen;
    game.Run([&](GameHarness& g) {
        const auto read = [&](const std::string& point) {
            const DWORD time = timeGetTime();
            const int frame = g.Frame();
            int width = 0, height = 0;
            seen.points.push_back(point);
            seen.frames.push_back(g.ReadFrame(width, height));
            seen.atFrame.push_back(g.Frame());
            EXPECT_EQ(width * height, static_cast<int>(seen.frames.back().size())) << point;
            EXPECT_EQ(timeGetTime(), time) << point << ": the read let time pass";
            EXPECT_EQ(g.Frame(), frame) << point;
            // Drawing on read, the window is drawn for the read alone.
            EXPECT_EQ(D3D9Stand::BackBufferDrawing(), !onRead) << point;
        };
        read("menu");
        if (const auto profile = g.Profile()) profile->SetCurrentLocation("DemoRoomScreen");
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        for (int i = 0; i < 300 && !(g.Room() && g.Room()->IsReady()); ++i) g.Frames(1);
        ASSERT_TRUE(g.Room() && g.Room()->IsReady()) << g.App().GetRoomError();
        g.Frames(4);
        read("the room fading in");
        g.Seconds(1);
        read("the room's welcome");
        g.HoverObject("Chest");
        g.Seconds(0.4f);
        read("the chest hovered");
        g.Redraw();
        read("a redraw");
        g.ClickObject("Hall");
        for (int i = 0; i < 3; ++i) {
            g.Frames(7);
            read("walking into the hall " + std::to_string(i));
        }
        g.CloseWindow();
    });
    seen.screens = game.ScreenLog();
    seen.sounds = game.Sounds().size();
    seen.framesRun = game.Frame();
    return seen;
}

TEST(HarnessDrawing, DrawingOnReadReadsWhatDrawingEveryFrameReads) {
    const Reads drawn = ReadScript(false);
    const Reads onRead = ReadScript(true);
    ASSERT_EQ(drawn.points, onRead.points);
    EXPECT_EQ(drawn.atFrame, onRead.atFrame);
    for (std::size_t i = 0; i < drawn.frames.size(); ++i) {
        const auto& a = drawn.frames[i];
        const auto& b = onRead.frames[i];
        ASSERT_EQ(a.size(), b.size()) << drawn.points[i];
        ASSERT_FALSE(a.empty()) << drawn.points[i];
        int differ = 0;
        std::size_t first = a.size();
        for (std::size_t p = 0; p < a.size(); ++p)
            if (a[p] != b[p]) {
                if (differ++ == 0) first = p;
            }
        EXPECT_EQ(differ, 0) << drawn.points[i] << ": " << differ << " pixels differ, the first at " << first
                             << " (" << std::hex << a[first < a.size() ? first : 0] << " drawn, "
                             << b[first < b.size() ? first : 0] << " on read)";
    }
    // The reads changed nothing of the play.
    EXPECT_EQ(drawn.screens, onRead.screens);
    EXPECT_EQ(drawn.sounds, onRead.sounds);
    EXPECT_EQ(drawn.framesRun, onRead.framesRun);
}

}  // namespace
