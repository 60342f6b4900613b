// The melody game's rules in the real program on a scene without melodies
// of its own (the default melody): the playback's timing, ignored clicks, a
// wrong note after a correct start, the hint, a damaged stored count and a
// skip while the next melody waits to start; and a skip by the HUD's end
// button after the countdown, with the machete cursor.
#include "minigames/Melody/MelodyHarness.h"

#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "scenegraph/Clip.h"
#include "shell/TMenuWidget.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace MelodyTest;
using Tesmi::TMenuWidget;
using Counts = std::vector<int>;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Indices count from 0, while the clip and sound names count from 1: Strike adds 1 and NotesHeard
// takes 1 off, so index 0 is the clip "Stal1". Index 2 comes twice.
const std::vector<int> kDefaultNotes = {0, 2, 1, 3, 2, 5, 7};
// Entry i is the wait after note i, and the last one is the wait between the last note and input.
// With the first note at 2.0 s, the rest fall at 3.5, 4.0, 5.0, 5.8, 6.3 and 7.8 s, and input
// opens at 8.8 s.
const float kDefaultPauses[] = {1.5f, 0.5f, 1.0f, 0.8f, 0.5f, 1.5f, 1.0f};
constexpr float kFrame = GameHarness::kFrameMs / 1000.0f;

// The demo content with a melody scene whose first melody gives no note and
// which holds no other.
void WriteContentWithoutMelodies(const std::string& folder) {
    // The links need an absolute target, since a relative one would be looked up from the folder
    // that holds the link.
    const fs::path data = fs::canonical(TestSupport::DemoDataFolder());
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename() != "properties") fs::create_directory_symlink(entry.path(), fs::path(folder) / entry.path().filename());
    // This folder has to be a real one. Through a link, the changed scene would be written into
    // the demo data itself.
    const fs::path properties = fs::path(folder) / "properties";
    fs::create_directory(properties);
    for (const auto& entry : fs::directory_iterator(data / "properties"))
        if (entry.path().filename() != "SceneH_Order.xml") {
            // The scene file is left without a link for the same reason: writing to it at the end
            // creates a new file instead of following a link to the source. Folders and files take
            // separate calls because some platforms tell the two kinds of link apart.
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), properties / entry.path().filename());
            else
                fs::create_symlink(entry.path(), properties / entry.path().filename());
        }
    std::string scene = TestSupport::ReadFile((data / "properties/SceneH_Order.xml").string());
    std::string kept;
    for (std::size_t at = 0; at < scene.size();) {
        // A last line without a line break gives npos, which min turns into the text's size.
        // substr then stops at the text's end, and the next start lies beyond it, so the loop
        // ends.
        const std::size_t end = std::min(scene.find('\n', at), scene.size());
        const std::string line = scene.substr(at, end + 1 - at);
        // None of the four tokens gives a note: 8 and -1 lie outside the indices 0 to 7, x is no
        // number and 7 has no colon. This test must come before the wider one below, which would
        // drop the line along with the other sequences.
        if (line.find("name=\"Sequence1\"") != std::string::npos)
            kept += "    <var name=\"Sequence1\" value=\"8:1 x:2 -1:0.5 7\"/>\n";
        else if (line.find("name=\"Sequence") == std::string::npos)
            kept += line;
        at = end + 1;
    }
    TestSupport::WriteFile((properties / "SceneH_Order.xml").string(), kept);
}

TEST(MelodyGame, TheDefaultMelodysTimingWrongNotesTheHintAndASkipWhileTheNextMelodyWaits) {
    TestSupport::TempDir content;
    WriteContentWithoutMelodies(content.Path());
    GameHarness game;
    auto stats = std::make_shared<StatsLog>();
    const int code = game.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
            g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
            // With the game on the completed list no tutorial is pending, so the first melody
            // plays without waiting for a click.
            g.Profile()->AppendCompletedGame(TH1OrderGame::kClassName);
            g.Profile()->SetInt(TH1OrderGame::kProgressKey, 9);  // a damaged count
            // Taken before the game opens, so that no note can sound ahead of the count.
            const std::size_t opened = g.Sounds().size();
            ASSERT_TRUE(OpenOrder(g));
            const int setUp = g.Frame();
            TH1OrderGame* order = Order(g);
            g.Profile()->GetStatsCollector()->AddListener(stats);
            Counts counts;
            RecordProgress(*order, counts);
            // The stored 9 is cut to the largest valid count, 3, so play starts with the first
            // melody.
            EXPECT_EQ(order->GetMelodiesLeft(), 3);
            // Sequence1 is present but yields nothing and the others are absent; both cases must
            // end in the default melody.
            for (int k = 0; k < Tesmi::kMelodyCount; ++k)
                EXPECT_EQ(Indices(order->GetSequence(k)), kDefaultNotes) << "sequence " << k + 1;
            EXPECT_FALSE(order->IsTutorialPending());
            EXPECT_TRUE(order->IsMelodyPlaying());

            // The notes' times after the set-up, and a click meanwhile.
            std::vector<float> times;
            float inputAt = -1;
            bool clicked = false;
            // The frame bound ends the loop if the playback never does. inputAt then stays -1 and
            // the check on the last pause fails.
            while (g.Frame() < setUp + 800 && inputAt < 0) {
                // A strike runs frames of its own, so this pass adds none. The click comes once,
                // while the melody is still playing.
                if (!clicked && g.Frame() >= setUp + 60) {
                    Strike(g, 0);
                    clicked = true;
                    EXPECT_TRUE(order->GetInput().empty()) << "a click during the playback";
                } else {
                    g.Frames(1);
                }
                const float now = float(g.Frame() - setUp) * kFrame;
                // Each note gets the time of the pass that first sees it in the sound log, which
                // is why the checks below allow two frames either way.
                while (times.size() < NotesHeard(g, opened).size())
                    times.push_back(now);
                if (!order->IsMelodyPlaying())
                    inputAt = now;
            }
            EXPECT_EQ(NotesHeard(g, opened), kDefaultNotes);
            // This has to stop the test on a mismatch, because the lines below index the times and
            // read the last one.
            ASSERT_EQ(times.size(), kDefaultNotes.size());
            EXPECT_NEAR(times[0], 2.0f, 2 * kFrame) << "the playback starts 2.0 s after the set-up";
            // Comparing neighbours keeps a late start from adding to every later note: times[1] -
            // times[0] is held against the first pause, 1.5 s.
            for (std::size_t i = 1; i < times.size(); ++i)
                EXPECT_NEAR(times[i] - times[i - 1], kDefaultPauses[i - 1], 2 * kFrame) << "note " << i;
            EXPECT_NEAR(inputAt - times.back(), kDefaultPauses[6], 2 * kFrame) << "input after the last pause";
            // The click during the playback was ignored altogether, not taken as a wrong move.
            EXPECT_EQ(g.SoundCount(TH1OrderGame::kBadMoveSound), 0);

            // A wrong stalactite after a correct start plays the whole melody again.
            Strike(g, 0);
            Strike(g, 2);
            EXPECT_EQ(order->GetInput(), (std::vector<int>{0, 2}));
            // After 0, 2 the melody wants 1, so 5 breaks the match. The input is emptied and the
            // player has to start again from the first note.
            Strike(g, 5);
            EXPECT_EQ(g.SoundCount(TH1OrderGame::kBadMoveSound), 1);
            EXPECT_TRUE(order->GetInput().empty());
            // Counting starts after the strikes, so that only the replay's notes are compared.
            std::size_t from = g.Sounds().size();
            WaitForPlayback(g);
            EXPECT_EQ(NotesHeard(g, from), kDefaultNotes);

            // The hint after three correct notes plays from the fourth on.
            Strike(g, 0);
            Strike(g, 2);
            Strike(g, 1);
            EXPECT_TRUE(order->ShowHint());
            EXPECT_FALSE(order->ShowHint()) << "no hint while a melody plays";
            // The hint keeps what has been struck. The three notes stay valid, and the four it
            // plays are all that is needed to finish.
            EXPECT_EQ(order->GetInput(), (std::vector<int>{0, 2, 1}));
            from = g.Sounds().size();
            WaitForPlayback(g);
            EXPECT_EQ(NotesHeard(g, from), (std::vector<int>{3, 2, 5, 7}));
            for (int stalactite : {3, 2, 5, 7})
                Strike(g, stalactite);
            // The callback gets the count as it stood with the solved melody still in it: it
            // reports 3 while two are left.
            EXPECT_EQ(counts, Counts{3});
            EXPECT_EQ(order->GetMelodiesLeft(), 2);
            EXPECT_TRUE(order->IsMelodyPlaying()) << "the next melody waits 2.0 s";

            // A skip now: every count down to 0, and nothing plays any more.
            from = g.Sounds().size();
            // The skip reports the two unsolved melodies as 2 and 1 and closes with 0, adding to
            // the 3 already recorded.
            order->Skip();
            EXPECT_EQ(counts, (Counts{3, 2, 1, 0}));
            // Longer than the 2.0 s the next melody waits, so a playback that outlived the skip
            // would be heard here.
            g.Seconds(3);
            EXPECT_EQ(Count(g, "remove TH1OrderGame"), 1);
            EXPECT_EQ(NotesHeard(g, from), std::vector<int>{});
            // Only the solved melody is taken off the stored count; the skipped ones stay in it.
            // The default -1 would show a missing key.
            EXPECT_EQ(g.Profile()->GetInt(TH1OrderGame::kProgressKey, -1), 2);
            g.CloseWindow();
        },
        content.Path());
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
    // Two correct notes before the wrong one, three before the hint and four after it. Neither the
    // ignored click nor the skip adds a move.
    EXPECT_EQ(std::count(stats->lines.begin(), stats->lines.end(), "correct move"), 2 + 3 + 4);
    EXPECT_EQ(std::count(stats->lines.begin(), stats->lines.end(), "wrong move"), 1);
    ASSERT_FALSE(stats->lines.empty());
    EXPECT_EQ(stats->lines.back(), "game lost") << "reported as skipped";
}

// The countdown's end, then the time-end sequence until the end button has risen.
void WaitForEndButton(GameHarness& g) {
    // Polls for at most 40 quarter seconds, and asks for the HUD anew each time because it may be
    // gone.
    for (int i = 0; i < 40 && g.Hud() && !g.Hud()->IsEndButtonShown(); ++i) g.Seconds(0.25f);
    ASSERT_TRUE(g.Hud() && g.Hud()->IsEndButtonShown()) << "the end button after the countdown";
    g.Seconds(0.5f);
}

TEST(MelodyGame, TheMacheteCursorFollowsTheCustomCursorsAndTheEndButtonSkipsAfterTheCountdown) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.Profile()->AppendCompletedGame(TH1OrderGame::kClassName);
        ASSERT_TRUE(OpenOrder(g));
        TH1OrderGame* order = Order(g);
        Counts counts;
        RecordProgress(*order, counts);
        // The cursor is set in the game's update, so each change here needs a frame before it can
        // be read.
        g.Frames(1);
        EXPECT_EQ(int(g.App().GetCursorType()), TH1OrderGame::kCursorType);
        EXPECT_NE(g.App().GetCursorImage(TH1OrderGame::kCursorType), nullptr);
        g.App().SetCustomCursors(false);
        g.Frames(1);
        EXPECT_EQ(int(g.App().GetCursorType()), 0);
        g.App().SetCustomCursors(true);
        g.Frames(1);
        EXPECT_EQ(int(g.App().GetCursorType()), TH1OrderGame::kCursorType);

        EXPECT_FALSE(g.Hud()->IsEndButtonShown());
        g.Wait(50);
        WaitForEndButton(g);
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kMinigameEndButton]);
        // No melody was solved, so the skip alone counts through all three and ends with 0.
        EXPECT_EQ(counts, (Counts{3, 2, 1, 0}));
        g.Seconds(1);
        EXPECT_EQ(Count(g, "remove TH1OrderGame"), 1);
        // The hall lists the skipped game as won, yet the stored count still holds all three
        // melodies.
        EXPECT_EQ(g.Profile()->GetInt(TH1OrderGame::kProgressKey, -1), 3);
        EXPECT_EQ(g.Room()->GetHallResults(), Lines{"MgOrder won"});
        // Once the game has left, the cursor must be back to the ordinary type.
        EXPECT_EQ(int(g.App().GetCursorType()), 0);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
