/*
 * Plays trap boards in simulated time and searches them breadth first for a win, for one wanted
 * push or for a way out. TrapStepAndWait swaps in a recording view, moves the heroine and runs the
 * queued actions; Search tries the four directions from stored boards and lets a judge prune, go
 * on or stop. Boards are stored as byte strings that Restore puts back into one working board. The
 * rest generates random stages, builds boards from a TrapStageSpec, derives hints by replaying a
 * solution and writes a stage as XML.
 */
#include "minigames/rules/TrapOracle.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <unordered_map>

#include "minigames/rules/TrapLevelText.h"

namespace Tesmi {

void TrapTimeline::Later(float seconds, std::function<void()> action) {
    // A delay of zero or less is due at the current time. The running number mMade keeps the order
    // of requests, so actions due at the same moment run in the order they were asked for.
    mEntries.push_back({mNow + (seconds > 0 ? seconds : 0), mMade++, std::move(action)});
}

bool TrapTimeline::RunNext(double until) {
    auto first = mEntries.end();
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
        if (it->at <= until && (first == mEntries.end() || it->at < first->at ||
                                (it->at == first->at && it->order < first->order)))
            first = it;
    if (first == mEntries.end()) return false;
    if (first->at > mNow) mNow = first->at;
    // The entry leaves the list before its action runs, because the action may call Later and add
    // to the same list, which could make first invalid.
    std::function<void()> action = std::move(first->action);
    mEntries.erase(first);
    action();
    return true;
}

void TrapTimeline::Advance(float seconds) {
    const double until = mNow + seconds;
    while (RunNext(until)) {
    }
    mNow = until;
}

bool TrapTimeline::RunAll(std::size_t limit) {
    // The bound of 1e300 makes entries with ordinary delays count as due. The limit stops chains
    // in which actions keep queuing others; the result is then true only if the list has just run
    // empty.
    for (std::size_t run = 0; run < limit; ++run)
        if (!RunNext(1e300)) return true;
    return mEntries.empty();
}

namespace {

// Keeps time and notes the figures' moves.
class RecordingView : public TrapTimelineView {
public:
    bool MoveBlock(int fromX, int fromY, int toX, int toY, bool heroine, float, bool) override {
        if (!heroine) moves.push_back({fromX, fromY, toX, toY});
        return true;
    }
    std::vector<TrapFigureMove> moves;
};

// The changing part of a board, written out as bytes.
class StateWriter {
public:
    void Int(int value) { mText.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void Float(float value) { mText.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void Positions(const std::vector<TrapPosition>& list) {
        // The count comes first so that StateReader knows how many pairs follow.
        Int(static_cast<int>(list.size()));
        for (const TrapPosition& p : list) {
            Float(p.x);
            Float(p.y);
        }
    }
    std::string mText;
};

class StateReader {
public:
    explicit StateReader(const std::string& text) : mAt(text.data()) {}
    int Int() {
        int value;
        std::memcpy(&value, mAt, sizeof value);
        mAt += sizeof value;
        return value;
    }
    float Float() {
        float value;
        std::memcpy(&value, mAt, sizeof value);
        mAt += sizeof value;
        return value;
    }
    void Positions(std::vector<TrapPosition>& list) {
        list.resize(static_cast<std::size_t>(Int()));
        for (TrapPosition& p : list) {
            p.x = Float();
            p.y = Float();
        }
    }

private:
    const char* mAt;
};

// Boards equal in the written values give equal texts, which lets Search use the text as its key.
// Row, column and vertical of the cells and the emitters' cells, directions and shots are not
// written, so Restore needs a board of the same size with the same emitters in the same order.
std::string Snapshot(const TrapBoard& board) {
    StateWriter out;
    out.Int(board.HeroineX());
    out.Int(board.HeroineY());
    out.Int(board.solvable | board.won << 1);
    for (int x = 0; x < board.Size(); ++x)
        for (int y = 0; y < board.Size(); ++y) {
            const TrapCell& c = board.Cell(x, y);
            // The kind takes the low eight bits, up to kTrapFigureWithRock at 128, and the flags
            // take the three above: a small figure that is not movable gives 16 + 256 = 272.
            out.Int(c.kind | c.notMovable << 8 | c.destroyed << 9 | c.blockEveryFire << 10);
            out.Int(c.distance);
            out.Positions(c.blockFire);
            out.Positions(c.banned);
        }
    for (const TrapFireEmitter& e : board.Emitters()) {
        out.Int(e.range);
        out.Int(e.seenDistance);
        out.Int(e.changed);
    }
    return out.mText;
}

void Restore(TrapBoard& board, const std::string& state) {
    StateReader in(state);
    // The first coordinate is read into its own variable because the order in which call arguments
    // are evaluated is unspecified, and both reads advance the reader.
    const int x0 = in.Int();
    board.SetHeroine(x0, in.Int());
    const int flags = in.Int();
    board.solvable = flags & 1;
    board.won = flags & 2;
    board.busy = false;
    board.trembling = false;
    for (int x = 0; x < board.Size(); ++x)
        for (int y = 0; y < board.Size(); ++y) {
            TrapCell& c = board.Cell(x, y);
            const int kind = in.Int();
            c.kind = kind & 0xff;
            c.notMovable = kind >> 8 & 1;
            c.destroyed = kind >> 9 & 1;
            c.blockEveryFire = kind >> 10 & 1;
            c.distance = in.Int();
            in.Positions(c.blockFire);
            in.Positions(c.banned);
        }
    for (TrapFireEmitter& e : board.Emitters()) {
        e.range = in.Int();
        e.seenDistance = in.Int();
        e.changed = in.Int();
    }
    board.RecomputePassable();
}

enum class Verdict { kPrune, kGoOn, kGoal };

// Breadth-first over boards; `judge` looks at a board after a step and the
// figure moves it made.
bool Search(const TrapBoard& start, std::size_t maxStates, std::vector<int>& steps,
            const std::function<Verdict(const TrapBoard&, const std::vector<TrapFigureMove>&)>& judge) {
    // The key points into the map seen, whose elements keep their address when the table grows, so
    // each board text is stored once. The parent is an index into nodes, -1 for the start.
    struct Node {
        const std::string* key;
        int parent;
        int direction;
    };
    std::unordered_map<std::string, int> seen;
    std::vector<Node> nodes;
    auto add = [&](std::string key, int parent, int direction) {
        auto placed = seen.emplace(std::move(key), static_cast<int>(nodes.size()));
        if (!placed.second) return -1;
        nodes.push_back({&placed.first->first, parent, direction});
        return placed.first->second;
    };
    TrapBoard board = start;
    add(Snapshot(board), -1, -1);
    for (std::size_t next = 0; next < nodes.size(); ++next) {
        const std::string parentKey = *nodes[next].key;
        for (int direction = kTrapUp; direction <= kTrapRight; ++direction) {
            Restore(board, parentKey);
            const std::vector<TrapFigureMove> moves = TrapStepAndWait(board, direction);
            const Verdict verdict = judge(board, moves);
            if (verdict == Verdict::kPrune) continue;
            const int index = add(Snapshot(board), static_cast<int>(next), direction);
            // A goal counts even on a board already seen, because a judge may decide by the moves
            // of this step and not by the board alone.
            if (index < 0 && verdict != Verdict::kGoal) continue;
            if (verdict == Verdict::kGoal) {
                // The way is collected from the goal back to the start and then reversed: a goal
                // by 3 from a board reached by 0 gives 3, 0 and ends as 0, 3. The start's own
                // entry, with parent -1, adds no step.
                steps.assign(1, direction);
                for (int at = static_cast<int>(next); nodes[at].parent >= 0; at = nodes[at].parent)
                    steps.push_back(nodes[at].direction);
                std::reverse(steps.begin(), steps.end());
                return true;
            }
            // Passing the limit gives up, so a false result does not prove that no way exists.
            if (nodes.size() > maxStates) return false;
        }
    }
    return false;
}

}  // namespace

std::vector<TrapFigureMove> TrapStepAndWait(TrapBoard& board, int direction) {
    RecordingView view;
    TrapBoardView* old = board.View();
    // The board reports to the local view for this step only; the old view must be back before the
    // local one goes away.
    board.SetView(&view);
    board.Move(direction);
    const bool ended = view.timeline.RunAll();
    board.SetView(old);
    // A chain of actions that never ends counts as a broken rule.
    if (!ended) board.solvable = false;
    return view.moves;
}

bool SolveTrapBoard(const TrapBoard& start, TrapSolution& out, std::size_t maxStates) {
    out = TrapSolution();
    if (!Search(start, maxStates, out.steps, [](const TrapBoard& board, const std::vector<TrapFigureMove>&) {
            if (!board.solvable) return Verdict::kPrune;
            return board.won ? Verdict::kGoal : Verdict::kGoOn;
        }))
        return false;
    // Search returns only the heroine's steps, so the winning way is played a second time on a
    // fresh copy to collect the figure moves.
    TrapBoard board = start;
    for (int direction : out.steps)
        for (const TrapFigureMove& move : TrapStepAndWait(board, direction)) out.figureMoves.push_back(move);
    return board.won;
}

bool FindTrapWayTo(const TrapBoard& start, const TrapFigureMove& move, std::vector<int>& steps,
                   std::size_t maxStates) {
    steps.clear();
    return Search(start, maxStates, steps, [&](const TrapBoard& board, const std::vector<TrapFigureMove>& moves) {
        // Steps that move no figure go on as long as they do not win. The first push must be
        // exactly the wanted one and the only one of its step; whether the board is still solvable
        // afterwards is left to the caller.
        if (moves.empty()) return board.won ? Verdict::kPrune : Verdict::kGoOn;
        return moves.size() == 1 && moves.front() == move ? Verdict::kGoal : Verdict::kPrune;
    });
}

bool FindTrapWayOut(const TrapBoard& start, std::vector<int>& steps, std::size_t maxStates) {
    steps.clear();
    // Search judges boards only after a step, so a start already won is answered here, with no
    // steps.
    if (start.won) return true;
    return Search(start, maxStates, steps, [](const TrapBoard& board, const std::vector<TrapFigureMove>& moves) {
        if (!moves.empty()) return Verdict::kPrune;
        return board.won ? Verdict::kGoal : Verdict::kGoOn;
    });
}

// Gives the first heroine step towards the next open move of the solution, or towards the way out
// when none is open. The result is -1 when the search fails or no step is needed. Alternatives are
// not tried.
int TrapHintStep(const TrapBoard& start, std::size_t maxStates) {
    TrapBoard board = start;
    board.SetView(nullptr);
    std::vector<int> steps;
    for (const TrapHintMove& move : board.Solution()) {
        if (move.done) continue;
        const int sx = TrapWhole(move.sx), sy = TrapWhole(move.sy);
        const int dx = TrapWhole(move.dx), dy = TrapWhole(move.dy);
        if (sx == dx && sy == dy) continue;
        // One push of the figure along the move.
        TrapFigureMove push{sx, sy, sx, sy};
        // A longer move is cut to its first cell: (2, 3) to (5, 3) asks for the push (2, 3) to (3,
        // 3). A difference in columns goes before one in rows.
        if (sx != dx)
            push.toX += dx > sx ? 1 : -1;
        else
            push.toY += dy > sy ? 1 : -1;
        return FindTrapWayTo(board, push, steps, maxStates) && !steps.empty() ? steps.front() : -1;
    }
    return FindTrapWayOut(board, steps, maxStates) && !steps.empty() ? steps.front() : -1;
}

TrapStageSpec TrapStageFromRows(const std::vector<std::string>& rows, int stagesLeft) {
    TrapStageSpec spec;
    spec.dimension = static_cast<int>(rows.size());
    spec.stagesLeft = stagesLeft;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            TrapPieceSpec piece;
            piece.col = static_cast<int>(c) + 1;
            piece.row = static_cast<int>(r) + 1;
            switch (rows[r][c]) {
                case 'C': piece.kind = kTrapCharacter; break;
                case 'S': piece.kind = kTrapFigureSmall; break;
                case 'R': piece.kind = kTrapFigureWithRock; break;
                case 'O': piece.kind = kTrapObstacle; break;
                case 'X': piece.kind = kTrapCrystals; break;
                case 'u': piece.kind = kTrapFigureFire; piece.dir = kTrapUp; break;
                case 'd': piece.kind = kTrapFigureFire; piece.dir = kTrapDown; break;
                case 'l': piece.kind = kTrapFigureFire; piece.dir = kTrapLeft; break;
                case 'r': piece.kind = kTrapFigureFire; piece.dir = kTrapRight; break;
                default: continue;
            }
            spec.pieces.push_back(piece);
        }
    }
    return spec;
}

// Adds a piece of the default kind when the 1-based cell has none. Adding may move the other
// pieces, so take the reference anew after it.
TrapPieceSpec& TrapPieceAt(TrapStageSpec& spec, int col, int row) {
    for (TrapPieceSpec& piece : spec.pieces)
        if (piece.col == col && piece.row == row) return piece;
    spec.pieces.push_back(TrapPieceSpec());
    spec.pieces.back().col = col;
    spec.pieces.back().row = row;
    return spec.pieces.back();
}

TrapBoard TrapBoardFromSpec(const TrapStageSpec& spec, TrapBoardView* view) {
    TrapBoard board(view);
    board.SetBoardSize(spec.dimension);
    for (const TrapPieceSpec& piece : spec.pieces) {
        TrapCell cell;
        cell.kind = piece.kind;
        cell.row = piece.row - 1;
        cell.column = piece.col - 1;
        cell.distance = piece.distance;
        cell.vertical = piece.vertical;
        // kTrapUp is 0, so a direction of zero counts and only a negative one means no emitter.
        if (piece.dir >= 0) board.AddEmitter(cell.column, cell.row, piece.dir);
        cell.notMovable = piece.notMovable;
        cell.destroyed = piece.destroyed;
        if (!piece.blockFire.empty()) TrapReadBlockFire(piece.blockFire, cell);
        if (!piece.bannedPlaces.empty()) TrapReadBannedPlaces(piece.bannedPlaces, cell);
        board.PlacePiece(cell);
    }
    // Both calls need all pieces in place: PrepareStage finds the heroine and adds the second
    // pylon of each barrier, and the fire lines are then traced over the finished board.
    board.PrepareStage();
    board.InitFireLines();
    return board;
}

// Builds a random stage that may have no solution, since nothing here tests it. The dimension must
// be at least 4, because below(n - 3) takes a remainder by its bound.
TrapStageSpec GenerateTrapStage(std::uint32_t seed, int dimension, int stagesLeft) {
    std::mt19937 random(seed);
    auto below = [&](int bound) { return static_cast<int>(random() % static_cast<std::uint32_t>(bound)); };
    const int n = dimension;
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '.'));
    auto freeCell = [&](int minCol, int maxCol, int& col, int& row) {
        for (int tries = 0; tries < 100; ++tries) {
            col = minCol + below(maxCol - minCol + 1);
            row = below(n);
            if (rows[row][col] == '.') return true;
        }
        return false;
    };
    // The heroine starts in the first column; the other pieces are drawn from columns 1 to n - 2,
    // which leaves the last column free.
    rows[below(n)][0] = 'C';
    int col, row;
    const char kinds[] = {'S', 'S', 'R', 'O', 'O'};
    const int pieces = n + below(n);
    for (int i = 0; i < pieces; ++i)
        if (freeCell(1, n - 2, col, row)) rows[row][col] = kinds[below(5)];
    // Fire figures on the top or bottom row shoot across the board.
    for (int i = 0, fires = 1 + below(2); i < fires; ++i) {
        col = 1 + below(n - 2);
        row = below(2) ? 0 : n - 1;
        if (rows[row][col] == '.' || rows[row][col] == 'O') rows[row][col] = row == 0 ? 'd' : 'u';
    }
    TrapStageSpec spec = TrapStageFromRows(rows, stagesLeft);
    // A crystal barrier down a column, which a shot may break.
    if (below(2)) {
        const int barrierCol = 2 + below(n - 3);
        const int top = below(n - 2);
        // The far end stays on the board: with n = 8 and top = 5 the length is 1 or 2, so the
        // barrier ends in row 7 at most.
        const int length = 1 + below(n - 1 - top);
        bool clear = true;
        for (int k = 0; k <= length; ++k) clear = clear && rows[top + k][barrierCol] == '.';
        if (clear) {
            TrapPieceSpec& pylon = TrapPieceAt(spec, barrierCol + 1, top + 1);
            pylon.kind = kTrapCrystals;
            pylon.distance = length;
            pylon.vertical = true;
        }
    }
    // Rules on some small figures.
    for (TrapPieceSpec& piece : spec.pieces) {
        if (piece.kind != kTrapFigureSmall) continue;
        switch (below(5)) {
            case 0: piece.notMovable = true; break;
            case 1: piece.destroyed = true; break;
            case 2: piece.bannedPlaces = std::to_string(1 + below(n)) + "," + std::to_string(1 + below(n)); break;
            case 3: piece.blockFire = "all"; break;
            default: break;
        }
    }
    return spec;
}

// Turns each figure move into a hint and tests the other directions as alternatives. The board
// follows the solution, so a hint is judged on the position left by the moves before it.
std::vector<TrapHintMove> TrapSolutionHints(const TrapStageSpec& spec, const TrapSolution& solution) {
    const std::vector<TrapFigureMove>& moves = solution.figureMoves;
    std::vector<TrapHintMove> hints;
    TrapBoard board = TrapBoardFromSpec(spec, nullptr);
    auto play = [](TrapBoard& on, const TrapFigureMove& move) {
        std::vector<int> steps;
        if (!FindTrapWayTo(on, move, steps)) return false;
        for (int step : steps) TrapStepAndWait(on, step);
        return on.solvable;
    };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const TrapFigureMove& move = moves[i];
        TrapHintMove hint;
        hint.number = static_cast<int>(i) + 1;
        hint.sx = static_cast<float>(move.fromX);
        hint.sy = static_cast<float>(move.fromY);
        hint.dx = static_cast<float>(move.toX);
        hint.dy = static_cast<float>(move.toY);
        for (int direction = kTrapUp; direction <= kTrapRight; ++direction) {
            TrapFigureMove other{move.fromX, move.fromY, move.fromX, move.fromY};
            TrapBoard::Step(direction, other.toX, other.toY);
            if (other == move) continue;
            TrapBoard trial = board;
            bool serves = play(trial, other);
            // An alternative serves only if all later moves still work in their order. With (2, 2)
            // to (3, 2) followed by (3, 2) to (4, 2), pushing to (2, 3) instead fails unless
            // another figure stands at (3, 2).
            for (std::size_t j = i + 1; serves && j < moves.size(); ++j) serves = play(trial, moves[j]);
            std::vector<int> out;
            if (!serves || !FindTrapWayOut(trial, out)) continue;
            TrapHintMove alternative;
            alternative.sx = hint.sx;
            alternative.sy = hint.sy;
            alternative.dx = static_cast<float>(other.toX);
            alternative.dy = static_cast<float>(other.toY);
            hint.alternatives.push_back(alternative);
        }
        hints.push_back(hint);
        play(board, move);
    }
    return hints;
}

namespace {

void Attribute(std::string& out, const char* name, const std::string& value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

void HintXml(std::string& out, const TrapHintMove& hint, const std::string& indent) {
    out += indent + "<Hint";
    // Alternatives from TrapSolutionHints keep the number 0 and so get no number attribute.
    // Coordinates go back to 1-based, and done is not written.
    if (hint.number) Attribute(out, "number", std::to_string(hint.number));
    Attribute(out, "sx", std::to_string(TrapWhole(hint.sx) + 1));
    Attribute(out, "sy", std::to_string(TrapWhole(hint.sy) + 1));
    Attribute(out, "dx", std::to_string(TrapWhole(hint.dx) + 1));
    Attribute(out, "dy", std::to_string(TrapWhole(hint.dy) + 1));
    if (hint.over) Attribute(out, "over", "true");
    if (hint.alternatives.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    for (const TrapHintMove& alternative : hint.alternatives) HintXml(out, alternative, indent + "  ");
    out += indent + "</Hint>\n";
}

const char* ElementName(int kind) {
    switch (kind) {
        case kTrapCharacter: return "Character";
        case kTrapFigureFire: return "FigureFire";
        case kTrapFigureSmall: return "FigureSmall";
        case kTrapObstacle: return "Obstacle";
        case kTrapCrystals: return "Crystals";
        case kTrapFigureWithRock: return "FigureWithRock";
    }
    // Kinds without an element, such as kTrapEmpty, give an empty name, by which TrapLevelXml
    // skips the piece.
    return "";
}

}  // namespace

std::string TrapLevelXml(const TrapStageSpec& spec, const std::vector<TrapHintMove>& hints) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrapLevelDefinition";
    Attribute(out, "dimention", std::to_string(spec.dimension));
    Attribute(out, "stages_left", std::to_string(spec.stagesLeft));
    out += ">\n";
    // Indexed by TrapDirection: kTrapUp gives g, kTrapDown d, kTrapLeft l and kTrapRight p.
    static const char kDirections[] = "gdlp";
    for (const TrapPieceSpec& piece : spec.pieces) {
        if (!*ElementName(piece.kind)) continue;
        out += "  <";
        out += ElementName(piece.kind);
        Attribute(out, "row", std::to_string(piece.row));
        Attribute(out, "col", std::to_string(piece.col));
        if (piece.distance) Attribute(out, "distance", std::to_string(piece.distance));
        if (piece.vertical) Attribute(out, "vertical", "true");
        if (piece.dir >= 0 && piece.dir < 4) Attribute(out, "dir", std::string(1, kDirections[piece.dir]));
        if (piece.notMovable) Attribute(out, "not_movable", "true");
        if (piece.destroyed) Attribute(out, "destroyed", "true");
        if (!piece.blockFire.empty()) Attribute(out, "block_fire", piece.blockFire);
        if (!piece.bannedPlaces.empty()) Attribute(out, "banned_places", piece.bannedPlaces);
        out += "/>\n";
    }
    for (const TrapHintMove& hint : hints) HintXml(out, hint, "  ");
    out += "</TrapLevelDefinition>\n";
    return out;
}

}  // namespace Tesmi
