#pragma once
// Whether a button shows its word, read back from the frame: the pixels of
// the word's ink inside the word's rectangle. A word drawn by clips of its
// own is counted between a frame drawn with those clips and one drawn with
// them hidden (no time passes between the two); a word painted into the
// button's picture is counted against the picture's ground colour.
#include <cstdint>
#include <string>
#include <vector>

namespace Tesmi {
class Scene;
}

namespace TestSupport {

class GameHarness;

struct ButtonLabel {
    std::string word;           // what the player reads there
    std::string anchor;         // the clip at the centre of the word's rectangle
    int halfWidth, halfHeight;  // the word's rectangle round the anchor, in game points
    std::uint32_t ink;          // the word's colour, 0xRRGGBB
    // The clips that draw the word alone, hidden for the second frame; none:
    // the word is painted on the button's picture, over `ground` (0xRRGGBB).
    std::vector<std::string> clips = {};
    std::uint32_t ground = 0;
};

// Pixels of the word's rectangle whose lightness lies much nearer the ink's
// than the ground's there (the frame without the word's clips, or the
// picture's ground); -1 (and a failed test) when a clip is missing. The
// word's clips are shown again afterwards.
int LabelInkPixels(GameHarness& g, const Tesmi::Scene& scene, const ButtonLabel& label);

}  // namespace TestSupport
