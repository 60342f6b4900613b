// The rotation board's pieces, level tokens, end placement and flow.
#include "minigames/rules/RotateRules.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Tesmi {
namespace RotateRules {

namespace {

// The tokens of a string separated by runs of spaces.
std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    // `at` stops on the space behind the last token, and the next search skips the whole run, so
    // leading, doubled and trailing spaces yield no empty tokens.
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = text.find_first_not_of(' ', at);
        if (begin == std::string::npos)
            break;
        std::size_t end = text.find(' ', begin);
        if (end == std::string::npos)
            end = text.size();
        tokens.push_back(text.substr(begin, end - begin));
        at = end;
    }
    return tokens;
}

// A whole decimal integer with an optional sign that fits an int.
bool ReadInteger(const std::string& token, int& out)
{
    const char* text = token.c_str();
    const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
    // strtol itself would skip leading white space such as a tab, so the first digit is checked by
    // hand; this also rejects an empty token and a lone sign.
    if (*digits < '0' || *digits > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // ERANGE catches overflow of long; the explicit bounds matter where long is wider than int and
    // strtol accepts values the cast could not keep.
    if (*end != 0 || errno == ERANGE || value < -2147483647L - 1 || value > 2147483647L)
        return false;
    out = static_cast<int>(value);
    return true;
}

// The markers are negative so that they can share a link slot with cell indices, which start at 0.
constexpr int kNone = -1;
constexpr int kStartNode = -2;
constexpr int kFinishNode = -3;

// The links of every cell by direction: a cell index, an end node or none;
// the end nodes' own link into the grid (none when they lie inside it).
struct Links {
    // The link of a cell in a direction is at cell * 4 + direction, so the Direction values must
    // stay 0 to 3.
    std::vector<int> cells;  // 4 per cell
    int startCell = kNone, startDirection = 0;
    int finishCell = kNone, finishDirection = 0;
};

// Links the grid neighbours first and then writes the two ends over border links that lead out of
// the grid. On a 3 x 3 board a start at x 2, y 0 meets cell 1 going down, so slot 1 * 4 + kUp = 4
// becomes kStartNode. If both ends meet the same slot, the finish replaces the start.
Links LinkBoard(const Level& level)
{
    const int w = level.width;
    const int h = level.height;
    Links links;
    links.cells.assign(static_cast<std::size_t>(w * h * 4), kNone);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            int* n = &links.cells[static_cast<std::size_t>((r * w + c) * 4)];
            n[kUp] = r > 0 ? (r - 1) * w + c : kNone;
            n[kRight] = c < w - 1 ? r * w + c + 1 : kNone;
            n[kDown] = r < h - 1 ? (r + 1) * w + c : kNone;
            n[kLeft] = c > 0 ? r * w + c - 1 : kNone;
        }
    }
    EndPlace place;
    if (PlaceEnd(level.startX, level.startY, w, h, place)) {
        links.startCell = place.row * w + place.column;
        links.startDirection = place.direction;
        links.cells[static_cast<std::size_t>(links.startCell * 4 + Opposite(place.direction))] = kStartNode;
    }
    if (PlaceEnd(level.endX, level.endY, w, h, place)) {
        links.finishCell = place.row * w + place.column;
        links.finishDirection = place.direction;
        links.cells[static_cast<std::size_t>(links.finishCell * 4 + Opposite(place.direction))] = kFinishNode;
    }
    return links;
}

bool HasEndToward(int endA, int endB, int direction) { return endA == direction || endB == direction; }

}  // namespace

// The mask wraps the sum: an elbow after one turn has end A at (3 + 1) & 3 = 0, up, and end B at
// 1, right. Which end is A matters, because FollowFlow tries it first.
void KindEnds(int kind, int turns, int& endA, int& endB)
{
    endA = (kind == kStraight ? kDown : kLeft) + turns;
    endB = kUp + turns;
    endA &= 3;
    endB &= 3;
}

void ParseRowKinds(const std::string& row, int width, int* kinds)
{
    const std::vector<std::string> tokens = Tokens(row);
    for (int c = 0; c < width && c < static_cast<int>(tokens.size()); ++c)
        kinds[c] = tokens[static_cast<std::size_t>(c)] == "D" ? kStraight : kElbow;
}

// The column is the token's place in the string, so skipped tokens still count: "0 2 x 1" with
// width 4 and maxNumber 5 gives hint 2 in column 1 and hint 1 in column 3. Repeated numbers are
// all kept.
std::vector<HintToken> ParseHintRow(const std::string& row, int width, int maxNumber)
{
    std::vector<HintToken> hints;
    const std::vector<std::string> tokens = Tokens(row);
    for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
        int number = 0;
        if (!ReadInteger(tokens[static_cast<std::size_t>(i)], number) || number == 0)
            continue;
        if (i >= width || number < 1 || number > maxNumber)
            continue;
        hints.push_back({number, i});
    }
    return hints;
}

int FrameCoordinate(float value, int bound)
{
    // Written as a negation because comparisons with NaN are false; `value < 0` would let NaN
    // through to the cast.
    if (!(value >= 0))
        return 0;
    // The limit comes before the cast, since converting a float outside int's range is undefined.
    if (value > static_cast<float>(bound + 1))
        return bound + 1;
    return static_cast<int>(value);
}

bool PlaceEnd(int x, int y, int width, int height, EndPlace& out)
{
    // Rows are tested before columns, so a corner belongs to the top or bottom side: on a board 4
    // wide, x 5, y 0 gives column 3 going down. On false, `out` is left unchanged.
    auto limit = [](int v, int last) { return v < 0 ? 0 : v > last ? last : v; };
    if (y == 0)
        out = {0, limit(x - 1, width - 1), kDown};
    else if (y == height + 1)
        out = {height - 1, limit(x - 1, width - 1), kUp};
    else if (x == 0)
        out = {limit(y - 1, height - 1), 0, kRight};
    else if (x == width + 1)
        out = {limit(y - 1, height - 1), width - 1, kLeft};
    else
        return false;
    return true;
}

// Walks from cell to cell, leaving each through an end that does not lead back. `level.kinds` and
// `turns` need an entry for each cell, as they are indexed unchecked. On a 1 x 1 board with the
// start above and the finish below, an unturned straight piece connects them; turned once it opens
// left and right, and the result is false with an empty path.
bool FollowFlow(const Level& level, const std::vector<int>& turns, std::vector<int>* path)
{
    if (path)
        path->clear();
    const Links links = LinkBoard(level);
    if (links.startCell == kNone || links.finishCell == kNone)
        return false;
    // The border cell must open toward the start, as the game's flow asks.
    int came = kStartNode;
    int cell = links.startCell;
    int entry = Opposite(links.startDirection);
    // Bounds the walk by the number of cells, so it ends whatever the turns are.
    const int limit = level.width * level.height + 2;
    for (int step = 0; step < limit; ++step) {
        int a = 0, b = 0;
        KindEnds(level.kinds[static_cast<std::size_t>(cell)], turns[static_cast<std::size_t>(cell)], a, b);
        // This decides for the border cell; later cells were already tested when they were chosen
        // as `next`. On failure `path` keeps the cells passed so far.
        if (!HasEndToward(a, b, entry))
            return false;
        if (path)
            path->push_back(cell);
        // End A first, then end B: the neighbour there, not the one the flow
        // came from, opening back toward this cell.
        int next = kNone;
        int nextEntry = 0;
        for (int end : {a, b}) {
            const int neighbour = links.cells[static_cast<std::size_t>(cell * 4 + end)];
            if (neighbour == kNone || neighbour == came)
                continue;
            if (neighbour == kFinishNode) {
                if (links.finishDirection == Opposite(end))
                    return true;
                continue;
            }
            if (neighbour == kStartNode)
                continue;
            int na = 0, nb = 0;
            KindEnds(level.kinds[static_cast<std::size_t>(neighbour)], turns[static_cast<std::size_t>(neighbour)],
                     na, nb);
            if (HasEndToward(na, nb, Opposite(end))) {
                next = neighbour;
                nextEntry = Opposite(end);
                break;
            }
        }
        if (next == kNone)
            return false;
        came = cell;
        cell = next;
        entry = nextEntry;
    }
    return false;
}

}  // namespace RotateRules
}  // namespace Tesmi
