/*
 * Makes pair-matching levels from a seed, writes them as scene XML and checks them by brute force.
 * GenerateTwoMatchingLevel fills a plan stage by stage; TwoMatchingLevelXml and
 * TwoMatchingLevelSolvable each read such a plan without changing it. The plan keeps turns in
 * radians, and the writer turns them back into whole degrees. No state outlives a call, so the
 * same shape gives the same plan again.
 */
#include "minigames/rules/TwoMatchingRules.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace Tesmi {

namespace {

constexpr float kPi = 3.14159265358979f;
// The board's cells: 4 columns by 3 rows around the stage clip.
constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr float kCellWidth = 190;
constexpr float kCellHeight = 150;

// A draw from 0 to bound - 1 of the generator's own sequence.
int Below(std::mt19937& random, int bound)
{
    // A plain modulo keeps the draws the same with every standard library, which
    // std::uniform_int_distribution does not promise. The bound must be above 0.
    return static_cast<int>(random() % static_cast<std::uint32_t>(bound));
}

template <class T>
void Shuffle(std::vector<T>& values, std::mt19937& random)
{
    for (std::size_t i = values.size(); i > 1; --i)
        std::swap(values[i - 1], values[static_cast<std::size_t>(Below(random, static_cast<int>(i)))]);
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> AllMatchingPairs(const std::vector<TwoMatchingPiece>& pieces)
{
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    // Walks the full square and filters by i < j, apart from FindFirstMatchingPair's own loop, so
    // the two can check each other. Three equal pieces give (0,1), (0,2) and (1,2).
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = 0; j < pieces.size(); ++j)
            if (i < j && PiecesMatch(pieces[i], pieces[j]))
                pairs.emplace_back(i, j);
    return pairs;
}

float TwoMatchingTurnDegrees(float radians)
{
    if (!std::isfinite(radians))
        return 0;
    // fmod keeps the sign and stays inside (-360, 360), so a single correction is enough: 270
    // becomes -90, and -180 becomes 180.
    float degrees = std::fmod(radians * 180.0f / kPi, 360.0f);
    if (degrees > 180.0f)
        degrees -= 360.0f;
    else if (degrees <= -180.0f)
        degrees += 360.0f;
    return degrees;
}

std::vector<std::string> TwoMatchingPictureIds()
{
    std::vector<std::string> ids;
    for (int i = 1; i <= kTwoMatchingPictureCount; ++i) {
        char id[48];
        std::snprintf(id, sizeof id, "IMAGE_MINIGAME_TWOMATCHING_ELEM_%02d", i);
        ids.push_back(id);
    }
    return ids;
}

TwoMatchingLevelPlan GenerateTwoMatchingLevel(const TwoMatchingLevelShape& shape)
{
    std::mt19937 random(shape.seed);
    const std::vector<std::string> pictures = TwoMatchingPictureIds();
    TwoMatchingLevelPlan plan;
    for (int s = 0; s < shape.stageCount; ++s) {
        // Both limits can be drawn. The count has to lie in 2 to 12: the copy needs another piece
        // to repeat, and the grid has 12 cells.
        const int count = shape.minPieces + Below(random, shape.maxPieces - shape.minPieces + 1);
        std::vector<std::string> chosen = pictures;
        Shuffle(chosen, random);
        // For a count of 6, five different pictures stay, one of them is added again, and the
        // second shuffle moves the copy away from a fixed last place.
        chosen.resize(static_cast<std::size_t>(count - 1));
        chosen.push_back(chosen[static_cast<std::size_t>(Below(random, count - 1))]);
        Shuffle(chosen, random);
        std::vector<int> cells(kColumns * kRows);
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] = static_cast<int>(i);
        Shuffle(cells, random);
        TwoMatchingStagePieces stage;
        for (int i = 0; i < count; ++i) {
            TwoMatchingPiece piece;
            const int cell = cells[static_cast<std::size_t>(i)];
            // Centres the grid on the stage clip: cell 6 is column 2, row 1, which gives x 95 and
            // y 0.
            piece.x = (static_cast<float>(cell % kColumns) - (kColumns - 1) / 2.0f) * kCellWidth;
            piece.y = (static_cast<float>(cell / kColumns) - (kRows - 1) / 2.0f) * kCellHeight;
            piece.kind = 0;
            piece.picture = chosen[static_cast<std::size_t>(i)];
            // One piece in four mirrored; one in three turned a little or,
            // one in six, by more than the small turn.
            piece.scale = Below(random, 4) == 0 ? -1.0f : 1.0f;
            const int turn = Below(random, 6);
            // The large turns, 25 to 40, and the small ones, 5 to 15, both keep clear of
            // kTwoMatchingSmallTurn at 20.
            const int degrees = turn == 0 ? 25 + Below(random, 16) : turn == 1 ? 5 + Below(random, 11) : 0;
            const int signedDegrees = Below(random, 2) == 0 ? degrees : -degrees;
            // As the scene reader keeps it: radians wrapped into [0, 2 pi).
            piece.rotation = static_cast<float>((signedDegrees + 360) % 360) * kPi / 180.0f;
            stage.push_back(piece);
        }
        plan.stages.push_back(stage);
    }
    return plan;
}

std::string TwoMatchingLevelXml(const TwoMatchingLevelPlan& plan)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scene>\n  <root>\n";
    xml += "    <clip name=\"Board\" transx=\"0\" transy=\"0\">\n";
    for (std::size_t s = 0; s < plan.stages.size(); ++s) {
        xml += "      <clip name=\"Stage" + std::to_string(s + 1) + "\" transx=\"" + Number(plan.stageX) +
               "\" transy=\"" + Number(plan.stageY) + "\">\n";
        for (std::size_t i = 0; i < plan.stages[s].size(); ++i) {
            const TwoMatchingPiece& piece = plan.stages[s][i];
            xml += "        <ImageEx name=\"Elem" + std::to_string(i + 1) + "\" transx=\"" + Number(piece.x) +
                   "\" transy=\"" + Number(piece.y) + "\"";
            if (piece.scale != 1.0f)
                xml += " ScaleX=\"" + Number(piece.scale) + "\"";
            // Going to radians and back leaves a small float error; rounding restores the drawn
            // degrees, so a turn kept as 330 degrees' worth of radians is written as -30.
            const float degrees = std::round(TwoMatchingTurnDegrees(piece.rotation));
            if (degrees != 0)
                xml += " rotate=\"" + Number(degrees) + "\"";
            xml += " Path=\"" + piece.picture + "\"/>\n";
        }
        xml += "      </clip>\n";
    }
    xml += "    </clip>\n  </root>\n</scene>\n";
    return xml;
}

bool TwoMatchingLevelSolvable(const TwoMatchingLevelPlan& plan)
{
    if (plan.stages.empty())
        return false;
    for (const TwoMatchingStagePieces& stage : plan.stages) {
        const auto pairs = AllMatchingPairs(stage);
        std::size_t first = 0, second = 0;
        // The size test comes first, so front() is not reached on an empty list, and
        // FindFirstMatchingPair fills first and second before they are compared.
        if (pairs.size() != 1 || !FindFirstMatchingPair(stage, first, second) ||
            pairs.front() != std::make_pair(first, second))
            return false;
    }
    return true;
}

}  // namespace Tesmi
