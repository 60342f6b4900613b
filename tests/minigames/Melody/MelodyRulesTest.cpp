/*
 * Checks how melody text becomes notes and how stored progress picks a melody, with no screen or
 * running program. Text goes through ParseMelodySequence, which may leave a melody empty, or
 * through MelodyFromText, which puts the default in place of an empty one; MelodySequenceText
 * turns notes back into text. The last test covers matching the player's input against a melody
 * and bringing a stored count into range.
 */
#include "minigames/rules/MelodyRules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Tesmi;

namespace {

using Notes = std::vector<std::pair<int, float>>;

// Pairs bring their own comparison, and the test library can print them when a check fails.
Notes AsPairs(const MelodySequence& melody)
{
    Notes notes;
    for (const sMelodyNote& note : melody)
        notes.emplace_back(note.stalactite, note.pause);
    return notes;
}

const Notes kDefaultMelody = {{0, 1.5f}, {2, 0.5f}, {1, 1.0f}, {3, 0.8f}, {2, 0.5f}, {5, 1.5f}, {7, 1.0f}};

}  // namespace

TEST(MelodySequence, ReadsIndexAndPauseTokensAndSkipsWhatGivesNoNote)
{
    const struct {
        const char* text;
        Notes notes;
    } cases[] = {
        {"0:1.5   2:0.5   1:1   3:0.8   2:0.5   5:1.5   7:1", kDefaultMelody},
        {"  4:0.25\t\t6:2  \n", {{4, 0.25f}, {6, 2.0f}}},
        {"3 4:1 5-2 :", {{4, 1.0f}}},                                // tokens without ":" or with nothing around it
        {"1:x 2:1 y:3 4:1.5.5 5:", {{2, 1.0f}}},                    // numbers that do not convert
        {"8:1 -1:1 7:1 0:1 99999999999:1", {{7, 1.0f}, {0, 1.0f}}}, // indices outside the eight stalactites
        {"1:-0.5 2:nan 3:inf 6:0", {{6, 0.0f}}},                    // pauses no playback could wait out
        {"1:1:1 2:1", {{2, 1.0f}}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The melody starts with a note in it, so a parse that appends, or returns early on empty
        // text, would leave 5:5.0 behind and fail.
        MelodySequence melody = {{5, 5.0f}};
        ParseMelodySequence(c.text, melody);
        EXPECT_EQ(AsPairs(melody), c.notes);
    }
}

TEST(MelodySequence, AMelodyWithoutNotesIsTheDefaultAndNotesReadBackFromTheirText)
{
    for (const char* text : {"", "8:1 9:2", "nothing here"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(AsPairs(MelodyFromText(text)), kDefaultMelody);
    }
    EXPECT_EQ(AsPairs(MelodyFromText("6:0.5")), (Notes{{6, 0.5f}}));
    // These pauses are exact as binary floats, so the notes can be compared for equality after the
    // round trip.
    const MelodySequence melody = MelodyFromText("0:1.5 7:0.25 3:2");
    EXPECT_EQ(MelodySequenceText(melody), "0:1.5 7:0.25 3:2");
    EXPECT_EQ(AsPairs(MelodyFromText(MelodySequenceText(melody))), AsPairs(melody));
}

TEST(MelodyRules, PrefixesMelodiesLeftAndTheSequenceTheyPlay)
{
    const MelodySequence melody = MelodyFromText(kDefaultMelodySequence);
    // Empty input matches, as it must before the first strike.
    EXPECT_TRUE(IsMelodyPrefix({}, melody));
    EXPECT_TRUE(IsMelodyPrefix({0, 2, 1}, melody));
    EXPECT_TRUE(IsMelodyPrefix({0, 2, 1, 3, 2, 5, 7}, melody));
    EXPECT_FALSE(IsMelodyPrefix({0, 2, 2}, melody));
    EXPECT_FALSE(IsMelodyPrefix({0, 2, 1, 3, 2, 5, 7, 0}, melody)) << "longer than the melody";

    const std::pair<int, int> clamped[] = {{-5, 0}, {0, 0}, {1, 1}, {3, 3}, {4, 3}, {1000, 3}};
    for (const auto& [stored, left] : clamped)
        EXPECT_EQ(ClampMelodiesLeft(stored), left) << stored;
    // For 1 to 3 melodies left the index is 3 minus the count, so 2 left plays index 1. Any other
    // count listed gives 0, which keeps the index within the three melodies.
    const std::pair<int, int> sequences[] = {{3, 0}, {2, 1}, {1, 2}, {0, 0}, {-1, 0}, {7, 0}};
    for (const auto& [left, index] : sequences)
        EXPECT_EQ(MelodyIndexFor(left), index) << left;
}
