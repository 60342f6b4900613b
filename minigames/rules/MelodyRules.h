#pragma once
// The melody game's rules without the engine: a melody is a list of notes
// (the stalactite to strike, the pause until the next note), written as
// blank-separated "index:pause" tokens; the player repeats it note by note;
// three melodies are played in turn while the count of those left goes 3,
// 2, 1, 0.
#include <string>
#include <vector>

namespace Tesmi {

struct sMelodyNote {
    int stalactite = 0;  // 0 to kStalactiteCount - 1
    float pause = 0;     // seconds until the next note
};

using MelodySequence = std::vector<sMelodyNote>;

constexpr int kStalactiteCount = 8;
constexpr int kMelodyCount = 3;

// The melody of a scene without its own.
extern const char* const kDefaultMelodySequence;

// Replaces `out` with the notes of the text. A token without ":" is skipped,
// and so is one whose index is not a decimal integer from 0 to 7 or whose
// pause is not a finite number of seconds from 0 up: a strike indexes the
// eight stalactites, and an endless pause would end no playback.
void ParseMelodySequence(const std::string& text, MelodySequence& out);

// The notes of the text, or those of the default melody when none is usable:
// an empty melody would leave the player nothing to repeat.
MelodySequence MelodyFromText(const std::string& text);

// The text ParseMelodySequence reads back as the same notes.
std::string MelodySequenceText(const MelodySequence& melody);

// Every stalactite struck so far is the melody's note at the same place.
bool IsMelodyPrefix(const std::vector<int>& input, const MelodySequence& melody);

// Melodies left as a stored count may hold it: 0 to kMelodyCount.
int ClampMelodiesLeft(int stored);

// The sequence played while that many melodies are left: the first with 3
// left, the second with 2, the third with 1 (and with 0, the first again).
int MelodyIndexFor(int melodiesLeft);

}  // namespace Tesmi
