// The melody game played through the real program from the hall: the
// tutorial's first playback, the first melody struck back by the stalactites'
// names, a wrong note, leaving by the exit button, and after a restart the
// last two melodies to the end; another run skips by the end button.
#include "minigames/Melody/MelodyHarness.h"
#include "minigames/MinigameFrames.h"

#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "scenegraph/Clip.h"
#include "shell/TMenuWidget.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace MelodyTest;
using Tesmi::TMenuWidget;
using Counts = std::vector<int>;
using Lines = std::vector<std::string>;

const char* const kExitClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton];
const char* const kEndClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameEndButton];

float PieceY(const TH1OrderGame& game, int piece) {
    const boost::shared_ptr<Tesmi::Clip> clip =
        game.GetScene()->FindClip("_root.Stal" + std::to_string(piece) + "Bkg");
    return clip ? clip->GetTranslationAbsolute().y : -1;
}

bool PieceShown(const TH1OrderGame& game, int piece) {
    const boost::shared_ptr<Tesmi::Clip> clip =
        game.GetScene()->FindClip("_root.Stal" + std::to_string(piece) + "Bkg");
    return clip && clip->IsVisible();
}

// Strikes the whole melody back from its note `from` on, as it was heard.
void StrikeBack(GameHarness& g, const std::vector<int>& heard, std::size_t from = 0) {
    for (std::size_t i = from; i < heard.size(); ++i)
        Strike(g, heard[i]);
}

// Waits for the playback and answers the notes it played.
std::vector<int> Listen(GameHarness& g) {
    const std::size_t from = g.Sounds().size();
    WaitForPlayback(g);
    return NotesHeard(g, from);
}

TEST(MelodyPlaythrough, TutorialFirstMelodyAWrongNoteTheExitAndAfterARestartTheLastTwoMelodies) {
    GameHarness game;
    game.SetDrawingOnRead();
    auto stats = std::make_shared<StatsLog>();
    int code = game.Run([&](GameHarness& g) {
        const std::size_t opened = g.Sounds().size();
        ASSERT_TRUE(OpenOrder(g));
        g.Profile()->GetStatsCollector()->AddListener(stats);
        TH1OrderGame* order = Order(g);
        Counts counts;
        RecordProgress(*order, counts);
        EXPECT_EQ(Count(g, "push TH1OrderGame"), 1);
        EXPECT_EQ(NotesHeard(g, opened), std::vector<int>{}) << "the tutorial waits for a click";
        EXPECT_TRUE(g.SoundStarted(TH1OrderGame::kStartSound));
        ASSERT_TRUE(order->IsTutorialPending());

        // The box, then the text pointing at the first stalactite, whose click
        // starts the melody.
        g.Seconds(0.3f);
        EXPECT_EQ(Shown(order->GetMessageHint()), "ORDER_HINT_1");
        g.ClickAt(512, 600);
        g.Seconds(0.5f);
        EXPECT_EQ(Shown(order->GetDescriptionHint()), "ORDER_HINT_2");
        const long shakes = g.SoundCount(TH1OrderGame::kPlayMelodySound);
        g.Seconds(1);
        EXPECT_EQ(MinigameFrames::PointerOffTarget(MinigameFrames::Frame(g), MinigameFrames::ObjectRect("Stal1"), true), "");
        Strike(g, 0);
        EXPECT_EQ(g.SoundCount(TH1OrderGame::kPlayMelodySound), shakes + 1);
        EXPECT_TRUE(order->GetInput().empty()) << "the click that starts the melody is not counted";
        const std::vector<int> first = Listen(g);
        EXPECT_EQ(first, Indices(order->GetSequence(0)));
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.front(), 0) << "the pointed stalactite opens the first melody";

        // The same stalactite pointed at again; its click is the melody's first note.
        g.Seconds(0.5f);
        EXPECT_EQ(Shown(order->GetDescriptionHint()), "ORDER_HINT_3");
        Strike(g, 0);
        g.Seconds(0.5f);
        EXPECT_EQ(Shown(order->GetDescriptionHint()), TH1OrderGame::kLastTutorialText);
        EXPECT_EQ(order->GetInput(), std::vector<int>{0});
        g.ClickAt(512, 600);
        g.Seconds(0.5f);
        EXPECT_FALSE(order->IsTutorialPending());
        EXPECT_TRUE(g.Profile()->HasCompletedGame(TH1OrderGame::kClassName));

        // What the player sees: the first note of the melody lit in the row
        // of its notes, the rest dark, a mark on the stalactite struck next,
        // and no gear of the closed menu.
        {
            const MinigameFrames::Frame row(g);
            EXPECT_FALSE(MinigameFrames::GearSquareShown(row));
            const float count = static_cast<float>(first.size());
            const float left = TH1OrderGame::kProgressX -
                               (count * TH1OrderGame::kProgressStep -
                                (TH1OrderGame::kProgressStep - TH1OrderGame::kProgressSize)) /
                                   2.0f;
            const auto square = [&](const MinigameFrames::Frame& frame, std::size_t k) {
                return frame.CountColour({static_cast<int>(left + TH1OrderGame::kProgressStep * static_cast<float>(k)),
                                          static_cast<int>(TH1OrderGame::kProgressY), 20, 20},
                                         0xFFE060, 12);
            };
            EXPECT_GT(square(row, 0), 300) << "the note struck";
            EXPECT_EQ(square(row, 1), 0) << "the note to come";
            Strike(g, first[1]);
            g.Seconds(0.3f);
            const MinigameFrames::Frame struck(g);
            EXPECT_GT(square(struck, 1), 300);
            float sx = 0, sy = 0;
            ASSERT_TRUE(g.ObjectCentre("Stal" + std::to_string(first[1] + 1), sx, sy));
            EXPECT_GT(struck.CountChanged(row, {static_cast<int>(sx) - 40, static_cast<int>(sy) - 40, 80, 80}), 300)
                << "the stalactite struck is marked";
        }

        const float pieceY = PieceY(*order, 3);
        StrikeBack(g, first, 2);
        EXPECT_EQ(counts, Counts{3});
        EXPECT_EQ(order->GetMelodiesLeft(), 2);
        g.Seconds(1.5f);
        EXPECT_GT(PieceY(*order, 3), pieceY + 50) << "the ice piece falls";
        EXPECT_TRUE(g.SoundStarted(TH1OrderGame::kCounterSound));

        // The second melody; a wrong first note plays it all again.
        const std::vector<int> second = Listen(g);
        EXPECT_EQ(second, Indices(order->GetSequence(1)));
        ASSERT_FALSE(second.empty());
        const long bad = g.SoundCount(TH1OrderGame::kBadMoveSound);
        Strike(g, (second.front() + 1) % Tesmi::kStalactiteCount);
        EXPECT_EQ(g.SoundCount(TH1OrderGame::kBadMoveSound), bad + 1);
        EXPECT_TRUE(order->GetInput().empty());
        EXPECT_EQ(Listen(g), second) << "the replay";

        g.ClickHudButton(kExitClip);
        g.Seconds(1);
        EXPECT_EQ(Count(g, "remove TH1OrderGame"), 1);
        EXPECT_EQ(g.Profile()->GetInt(TH1OrderGame::kProgressKey, -1), 2);
        EXPECT_EQ(g.Room()->GetHallResults(), Lines{});
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(std::count(stats->lines.begin(), stats->lines.end(), "stage won"), 1);
    EXPECT_EQ(std::count(stats->lines.begin(), stats->lines.end(), "wrong move"), 1);
    ASSERT_FALSE(stats->lines.empty());
    EXPECT_EQ(stats->lines.back(), "game lost") << "left unsolved";
    stats->lines.clear();

    code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(OpenOrder(g));
        g.Profile()->GetStatsCollector()->AddListener(stats);
        TH1OrderGame* order = Order(g);
        Counts counts;
        RecordProgress(*order, counts);
        EXPECT_FALSE(order->IsTutorialPending());
        EXPECT_EQ(order->GetMelodiesLeft(), 2);
        EXPECT_FALSE(PieceShown(*order, 3)) << "the piece the first melody dropped";
        EXPECT_TRUE(PieceShown(*order, 2));
        const std::vector<int> second = Listen(g);
        EXPECT_EQ(second, Indices(order->GetSequence(1)));
        StrikeBack(g, second);
        EXPECT_EQ(counts, Counts{2});
        const std::vector<int> third = Listen(g);
        EXPECT_EQ(third, Indices(order->GetSequence(2)));
        const long finishes = g.SoundCount(TH1OrderGame::kFinishSound);
        StrikeBack(g, third);
        EXPECT_EQ(counts, (Counts{2, 1}));
        EXPECT_EQ(order->GetMelodiesLeft(), 0);
        g.Seconds(0.6f);
        EXPECT_EQ(g.SoundCount(TH1OrderGame::kFinishSound), finishes + 1);
        g.Seconds(1.2f);
        EXPECT_EQ(Count(g, "remove TH1OrderGame"), 0) << "it leaves 2.0 s after the last melody";
        g.Seconds(0.5f);
        EXPECT_EQ(Count(g, "remove TH1OrderGame"), 1);
        EXPECT_EQ(g.Profile()->GetInt(TH1OrderGame::kProgressKey, -1), 0);
        EXPECT_EQ(g.Room()->GetHallResults(), Lines{"MgOrder won"});
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
    // Each melody's stage, and the stage the leave ends solved.
    EXPECT_EQ(std::count(stats->lines.begin(), stats->lines.end(), "stage won"), 3);
    ASSERT_FALSE(stats->lines.empty());
    EXPECT_EQ(stats->lines.back(), "game won");
}

}  // namespace
