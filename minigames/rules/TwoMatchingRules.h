#pragma once
// The pair-matching board without the engine: an element's fields as a level
// file gives them, the matching rule, the first pair of a stage in file order
// and the brute-force oracle over all element pairs, the angle an element is
// turned by, and the seeded level generator with its scene-file writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tesmi {

struct TwoMatchingPiece {
    float x = 0;
    float y = 0;
    // As read from the element clip's transform: radians, 0 to 2 pi.
    float rotation = 0;
    // The x scale; a negative one mirrors the picture.
    float scale = 1.0f;
    // 0 for every element read from a level file.
    int kind = 1;
    std::string picture;
};

inline bool PiecesMatch(const TwoMatchingPiece& a, const TwoMatchingPiece& b)
{
    return a.kind == b.kind && a.picture == b.picture;
}

// The first i < j (in that order) whose pieces match; false when none does.
template <class Piece>
bool FindFirstMatchingPair(const std::vector<Piece>& pieces, std::size_t& first, std::size_t& second)
{
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            if (PiecesMatch(pieces[i], pieces[j])) {
                first = i;
                second = j;
                return true;
            }
    return false;
}

// Every matching pair (i < j), found by trying all pairs; the oracle.
std::vector<std::pair<std::size_t, std::size_t>> AllMatchingPairs(const std::vector<TwoMatchingPiece>& pieces);

// The turn of an element in degrees, within (-180, 180], from the radians
// its transform holds.
float TwoMatchingTurnDegrees(float radians);
// Elements turned by more than this are drawn smaller.
constexpr float kTwoMatchingSmallTurn = 20.0f;

using TwoMatchingStagePieces = std::vector<TwoMatchingPiece>;

// A level as the generator makes it: stages of pieces, each stage's pieces
// relative to its clip at (stageX, stageY).
struct TwoMatchingLevelPlan {
    float stageX = 512;
    float stageY = 330;
    std::vector<TwoMatchingStagePieces> stages;
};

struct TwoMatchingLevelShape {
    std::uint32_t seed;
    int stageCount;
    int minPieces;
    int maxPieces;
};

// The picture resource ids the generator draws from.
std::vector<std::string> TwoMatchingPictureIds();
constexpr int kTwoMatchingPictureCount = 16;

// Each stage holds between minPieces and maxPieces pieces of distinct
// pictures but one, which is there twice; some are mirrored, some turned by
// whole degrees (the rotation field holds radians, as a read file gives).
TwoMatchingLevelPlan GenerateTwoMatchingLevel(const TwoMatchingLevelShape& shape);
// The level as a scene file: "_root.Board" holds one clip per stage, each
// holding one "ImageEx" per piece with its turn written in degrees.
std::string TwoMatchingLevelXml(const TwoMatchingLevelPlan& plan);
// True when every stage has exactly one matching pair by brute force and the
// first pair in file order is that pair.
bool TwoMatchingLevelSolvable(const TwoMatchingLevelPlan& plan);

}  // namespace Tesmi
