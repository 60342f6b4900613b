/*
 * Plays a square board of pushable figures, fire figures, crystal barriers and a heroine, with
 * cells indexed column first. The size must be set before pieces and emitters are added, and
 * PrepareStage then pairs the crystals and builds the passability map. Move judges a step by that
 * map and hands it to MovePiece, which shifts the cell data, retraces the fire lines and updates
 * the stored solution. Shots and destruction follow as delayed actions run through the view;
 * without a view they are dropped.
 */
#include "minigames/rules/TrapBoard.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace Tesmi {

namespace {

const char kSoundMoving[] = "SOUND_MINIGAME_TRAP_MOVING";
const char kSoundFireLine[] = "SOUND_MINIGAME_TRAP_FIRE_LINE";
const char kSoundMoveLoop[] = "SOUND_MINIGAME_TRAP_MOVE_LOOP";
const char kSoundMoveStart[] = "SOUND_MINIGAME_TRAP_MOVE_START";
const char kSoundHitStatue[] = "SOUND_MINIGAME_TRAP_FIREBALL_HIT_STATUE";
const char kSoundCrystalCrush[] = "SOUND_MINIGAME_TRAP_CRYSTAL_CRUSH";
const char kSoundFireBlow[] = "SOUND_MINIGAME_TRAP_FIRE_BLOW";
const char kSoundBridgeCrush[] = "SOUND_MINIGAME_TRAP_BRIDGE_CRUSH";
const char kSoundStatueCrush[] = "SOUND_MINIGAME_TRAP_STATUE_CRUSH";

// Length of one step: the board is busy for this long, and walk-backs and barrier hits wait for
// it.
constexpr float kMoveSeconds = 0.5f;

bool IsFigure(int kind) { return (kind & kTrapFigures) != 0; }

// Stored positions are floats compared exactly, so a fractional one matches no cell.
bool Holds(const std::vector<TrapPosition>& list, int x, int y) {
    for (const TrapPosition& p : list)
        if (p.x == static_cast<float>(x) && p.y == static_cast<float>(y)) return true;
    return false;
}

// The cell `distance` cells down or right of (x, y), which may lie far off
// any board.
void Beyond(int x, int y, int distance, bool vertical, long long& ex, long long& ey) {
    // Adding in long long keeps a huge stored distance from overflowing. A negative distance leads
    // up or left, which is how the far crystal finds its partner.
    ex = x;
    ey = y;
    (vertical ? ey : ex) += distance;
}

}  // namespace

int TrapWhole(float value) {
    // The negated test also catches NaN, which becomes -1000000000. Converting a float outside the
    // range of int would be undefined; within it the cast cuts toward zero, so 2.7 gives 2.
    if (!(value > -1e9f)) return -1000000000;
    if (value > 1e9f) return 1000000000;
    return static_cast<int>(value);
}

// Empties the cells and marks them passable; a negative size counts as 0. Emitters, the heroine's
// place and the solution are not touched.
void TrapBoard::SetBoardSize(int n) {
    mSize = n > 0 ? n : 0;
    mCells.assign(static_cast<std::size_t>(mSize), std::vector<TrapCell>(static_cast<std::size_t>(mSize)));
    mPassable.assign(static_cast<std::size_t>(mSize), std::vector<bool>(static_cast<std::size_t>(mSize), true));
    won = false;
}

// Indexing relies on this test, which also fails for valid coordinates while Complete() is false.
bool TrapBoard::Inside(int x, int y) const { return x >= 0 && y >= 0 && x < mSize && y < mSize && Complete(); }

void TrapBoard::PlacePiece(const TrapCell& cell) {
    if (Inside(cell.column, cell.row)) mCells[cell.column][cell.row] = cell;
}

void TrapBoard::AddEmitter(int x, int y, int direction) {
    if (direction < kTrapUp || direction > kTrapRight) return;
    TrapFireEmitter emitter;
    emitter.x = x;
    emitter.y = y;
    emitter.direction = direction;
    // Both distances start at the board size, farther than a piece in the line can be, so the
    // first statue found shortens the range.
    emitter.range = mSize;
    emitter.seenDistance = mSize;
    mEmitters.push_back(emitter);
}

TrapFireEmitter* TrapBoard::FindEmitter(int x, int y) {
    for (TrapFireEmitter& e : mEmitters)
        if (e.x == x && e.y == y) return &e;
    return nullptr;
}

const TrapFireEmitter* TrapBoard::FindEmitter(int x, int y) const {
    return const_cast<TrapBoard*>(this)->FindEmitter(x, y);
}

// Finds the heroine and turns each crystal with a positive distance into a pair. A vertical one at
// (2, 1) with distance 3 puts its partner at (2, 4) with distance -3. The scan later meets that
// partner but skips it, because its distance is below 1.
void TrapBoard::PrepareStage() {
    for (int x = 0; x < mSize; ++x) {
        for (int y = 0; y < mSize; ++y) {
            TrapCell& cell = mCells[x][y];
            if (cell.kind == kTrapCharacter) {
                mHeroineX = x;
                mHeroineY = y;
            } else if (cell.kind == kTrapCrystals && cell.distance >= 1) {
                long long ex, ey;
                Beyond(x, y, cell.distance, cell.vertical, ex, ey);
                if (ex < mSize && ey < mSize) {
                    TrapCell& second = mCells[ex][ey];
                    second.kind = kTrapCrystals;
                    second.distance = -cell.distance;
                    second.vertical = cell.vertical;
                }
            }
        }
    }
    busy = false;
    trembling = false;
    solvable = true;
    won = false;
    // Comes last, since the map depends on the heroine's place and the crystals set above.
    RecomputePassable();
}

void TrapBoard::InitFireLines() {
    for (int x = 0; x < mSize; ++x)
        for (int y = 0; y < mSize; ++y)
            if (mCells[x][y].kind == kTrapFigureFire) {
                // With reset the trace settles the ranges but reports no change, so setting up the
                // stage fires no shots.
                UpdateFireLines(x, y, true);
                if (mView) mView->AttachFireParticle(x, y);
            }
}

int TrapBoard::Opposite(int direction) {
    switch (direction) {
        case kTrapUp: return kTrapDown;
        case kTrapDown: return kTrapUp;
        case kTrapLeft: return kTrapRight;
        case kTrapRight: return kTrapLeft;
    }
    return direction;
}

void TrapBoard::Step(int direction, int& x, int& y) {
    switch (direction) {
        case kTrapUp: --y; break;
        case kTrapDown: ++y; break;
        case kTrapLeft: --x; break;
        case kTrapRight: ++x; break;
    }
}

// Gives a cell's centre with the origin in the middle of the board. For size 800 and n = 8 a cell
// is 100 wide, so column 0 lies at -350 and column 7 at 350. n must not be 0.
std::pair<float, float> TrapBoard::CellToPosition(int x, int y, float boardSize, int n) {
    const float c = boardSize / static_cast<float>(n);
    return {c / 2 + c * static_cast<float>(x) - boardSize / 2, c / 2 + c * static_cast<float>(y) - boardSize / 2};
}

// Without a view the action is dropped, not run at once. Actions capture this, so the board must
// outlive those still pending.
void TrapBoard::Later(float seconds, std::function<void()> action) {
    if (mView) mView->Later(seconds, std::move(action));
}

void TrapBoard::PlaySound(const char* id, float delay) {
    if (mView) mView->PlaySound(id, delay);
}

bool TrapBoard::FindInLine(int direction, int x, int y, int targetMask, int stopMask, int& foundX, int& foundY) const {
    // Step leaves the coordinates alone for an unknown direction, so without this check the loop
    // would not end.
    if (!Inside(x, y) || direction < kTrapUp || direction > kTrapRight) return false;
    while (Inside(x, y)) {
        const int kind = mCells[x][y].kind;
        // The starting cell is examined too, and a kind that matches both masks counts as found.
        // On failure foundX and foundY are not written.
        if (kind & targetMask) {
            foundX = x;
            foundY = y;
            return true;
        }
        if (kind & stopMask) return false;
        Step(direction, x, y);
    }
    return false;
}

// Lists the burning cells from the fire figure's own cell up to and including the first statue
// with a rock, or to the edge. Other pieces do not stop the fire. AddEmitter admits only the four
// directions, so the walk always ends.
std::vector<std::pair<int, int>> TrapBoard::FireLine(int x, int y) const {
    std::vector<std::pair<int, int>> line;
    if (!Inside(x, y) || mCells[x][y].kind != kTrapFigureFire) return line;
    const TrapFireEmitter* emitter = FindEmitter(x, y);
    if (!emitter) return line;
    while (Inside(x, y)) {
        line.emplace_back(x, y);
        if (mCells[x][y].kind == kTrapFigureWithRock) break;
        Step(emitter->direction, x, y);
    }
    return line;
}

// Rebuilds the fire line of every cell; those that are not fire figures give an empty one.
std::vector<std::pair<int, int>> TrapBoard::FireFiguresBurning(int x, int y) const {
    std::vector<std::pair<int, int>> figures;
    if (!Inside(x, y)) return figures;
    for (int fx = 0; fx < mSize; ++fx)
        for (int fy = 0; fy < mSize; ++fy)
            for (const auto& cell : FireLine(fx, fy))
                if (cell.first == x && cell.second == y) {
                    figures.emplace_back(fx, fy);
                    break;
                }
    return figures;
}

void TrapBoard::MarkImpassable(int x, int y) {
    if (Inside(x, y)) mPassable[x][y] = false;
}

// Rebuilds the map from the pieces and the heroine's place, so it is out of date after either
// changes. Move therefore calls it before judging a step.
void TrapBoard::RecomputePassable() {
    if (!Complete()) return;
    for (auto& column : mPassable) column.assign(column.size(), true);
    const int n = mSize;
    const int px = mHeroineX, py = mHeroineY;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const TrapCell& cell = mCells[x][y];
            switch (cell.kind) {
                case kTrapFigureFire:
                    for (const auto& [lx, ly] : FireLine(x, y)) mPassable[lx][ly] = false;
                    break;
                case kTrapFigureSmall:
                case kTrapFigureWithRock: {
                    bool passable;
                    // A figure is passable if the cell behind it, seen from the heroine, is empty:
                    // with her at (3, 2) and the figure at (3, 3), that is (3, 4). Only the
                    // neighbouring row or column is compared, which suffices because Move asks
                    // about adjacent cells. At the board's edge the figure counts as passable, but
                    // Move still refuses the push for want of a cell beyond.
                    if (py == y - 1)
                        passable = y >= n - 1 || mCells[x][y + 1].kind == kTrapEmpty;
                    else if (py == y + 1)
                        passable = y == 0 || mCells[x][y - 1].kind == kTrapEmpty;
                    else if (px == x - 1)
                        passable = x >= n - 1 || mCells[x + 1][y].kind == kTrapEmpty;
                    else if (px == x + 1)
                        passable = x == 0 || mCells[x - 1][y].kind == kTrapEmpty;
                    else
                        passable = false;
                    if (!passable) mPassable[x][y] = false;
                    break;
                }
                case kTrapObstacle: mPassable[x][y] = false; break;
                case kTrapCrystals:
                    // d + 1 cells; those past the board's edge are skipped.
                    for (int k = 0; k <= cell.distance && k < n; ++k)
                        MarkImpassable(cell.vertical ? x : x + k, cell.vertical ? y + k : y);
                    break;
                default: break;
            }
        }
    }
}

// Tries one step of the heroine: a plain step, a push, a refused step shown as in and back, or
// nothing.
void TrapBoard::Move(int direction) {
    const int px = mHeroineX, py = mHeroineY;
    int nx = px, ny = py;
    Step(direction, nx, ny);
    if (!Inside(nx, ny)) return;
    RecomputePassable();
    // The cell behind the target, where a pushed figure would land: from (3, 2) to (3, 3) it is
    // (3, 4).
    const int bx = 2 * nx - px, by = 2 * ny - py;
    const bool beyondFree = Inside(bx, by) && mCells[bx][by].kind == kTrapEmpty;
    const int kind = mCells[nx][ny].kind;
    if (mPassable[nx][ny]) {
        if (IsFigure(kind)) {
            if (!beyondFree) return;
            // The figure must leave first, because MovePiece overwrites whatever its target cell
            // holds.
            MovePiece(nx, ny, bx, by, false, 0, false);
            MovePiece(px, py, nx, ny, true, 0, true);
            BarrierTest(bx, by, direction);
            RecomputePassable();
            // The push opened a fire line onto her: she walks back.
            if (Inside(mHeroineX, mHeroineY) && !mPassable[mHeroineX][mHeroineY])
                MovePiece(nx, ny, px, py, true, kMoveSeconds, false);
        } else if (kind == kTrapEmpty) {
            MovePiece(px, py, nx, ny, true, 0, false);
        }
        return;
    }
    if (kind == kTrapEmpty) {
        // The refused step into a fire line or a barrier: in and back.
        MovePiece(px, py, nx, ny, true, 0, false);
        if (mView) mView->ShowDescription("BadMove", 1.0f);
        MovePiece(nx, ny, px, py, true, kMoveSeconds, false);
        PlaySound(kSoundFireLine, 0);
        // The fire figures whose line refused the step flare, whatever stands
        // between (fire passes obstacles).
        for (const auto& [fx, fy] : FireFiguresBurning(nx, ny))
            if (mView) mView->ShowFireFlare(fx, fy);
    } else if (kind == kTrapFigureWithRock && beyondFree) {
        // The trial push: the statue may go only where it still ends the
        // line before its old cell.
        mCells[nx][ny].kind = kTrapEmpty;
        mCells[bx][by].kind = kTrapFigureWithRock;
        RecomputePassable();
        mCells[nx][ny].kind = kTrapFigureWithRock;
        mCells[bx][by].kind = kTrapEmpty;
        // The map still shows the trial position. The heroine's MovePiece needs that, because it
        // adopts only a passable target as her new place.
        if (mPassable[nx][ny]) {
            MovePiece(nx, ny, bx, by, false, 0, false);
            MovePiece(px, py, nx, ny, true, 0, true);
        }
    }
}

// A figure pushed between two crystals is itself destroyed, not the barrier, and only once its
// slide has ended.
void TrapBoard::BarrierTest(int x, int y, int direction) {
    const bool horizontal = direction == kTrapLeft || direction == kTrapRight;
    if (!InsideCrossingBarrier(x, y, horizontal)) return;
    Later(kMoveSeconds, [this, x, y] { DestroyCell(x, y); });
}

// Looks across the direction of the move for the nearest crystal up or left and requires the cell
// to lie strictly between the pair. For a vertical pair at rows 1 and 4, distance 3, rows 2 and 3
// are inside. A far crystal's negative distance fails the test.
bool TrapBoard::InsideCrossingBarrier(int x, int y, bool horizontalMove) const {
    int cx, cy;
    if (!FindInLine(horizontalMove ? kTrapUp : kTrapLeft, x, y, kTrapCrystals, kTrapStopNowhere, cx, cy)) return false;
    const TrapCell& pylon = mCells[cx][cy];
    if (horizontalMove)
        return pylon.vertical && cy < y && static_cast<long long>(y) < static_cast<long long>(cy) + pylon.distance;
    return !pylon.vertical && cx < x && static_cast<long long>(x) < static_cast<long long>(cx) + pylon.distance;
}

// Moves a piece's data and starts what follows from it. The data shifts at once even when a delay
// is given; only the animation, busy flag and sounds wait.
void TrapBoard::MovePiece(int fromX, int fromY, int toX, int toY, bool heroine, float delay, bool pushing) {
    if (mView && !mView->CanMovePieces()) return;
    if (!Inside(fromX, fromY) || !Inside(toX, toY)) return;
    if (heroine) {
        const bool followed = !mView || mView->HeroineStepping(fromX, fromY, toX, toY, delay);
        if (followed && mPassable[toX][toY]) {
            mHeroineX = toX;
            mHeroineY = toY;
        }
    } else if (!IsFigureMoveAcceptable(fromX, fromY, toX, toY)) {
        solvable = false;
        if (mView) mView->ShowRestartHint(toX, toY);
    }
    TrapCell& source = mCells[fromX][fromY];
    TrapCell& target = mCells[toX][toY];
    if (&source != &target) {
        // distance and vertical are left out: they describe a barrier at the cell and do not
        // travel with a piece.
        target.kind = source.kind;
        target.notMovable = source.notMovable;
        target.destroyed = source.destroyed;
        target.blockEveryFire = source.blockEveryFire;
        target.blockFire = std::move(source.blockFire);
        target.banned = std::move(source.banned);
        source.kind = kTrapEmpty;
        source.notMovable = source.destroyed = source.blockEveryFire = false;
        source.blockFire.clear();
        source.banned.clear();
    }
    // If the view refuses, the cells stay changed, but the fire, hint and win steps below are
    // skipped.
    if (mView && !mView->MoveBlock(fromX, fromY, toX, toY, heroine, delay, pushing)) return;
    Later(delay, [this] { busy = true; });
    Later(delay + kMoveSeconds, [this] { busy = false; });
    if (!heroine) {
        if (mView) mView->PlayLoopingSound(kSoundMoveLoop, delay + 0.1f, 0.3f);
        PlaySound(kSoundMoveStart, delay);
        // Must follow the shift of the cells, since the trace reads the new layout.
        UpdateFireLines(toX, toY, false);
        TrackHintProgress(fromX, fromY, toX, toY);
    }
    // Once: the walk-back of the same step must not complete the stage again.
    if (mHeroineX == mSize - 1 && !won) {
        busy = true;
        won = true;
        if (mView) mView->StageComplete();
    }
}

// Looks from the cell in the four directions for the nearest fire figure not hidden by a statue
// with a rock. One found to the left counts only if its emitter points right.
bool TrapBoard::FireFigureShootsAt(int x, int y, bool onlyListed, const TrapCell& rules) const {
    for (int i = kTrapUp; i <= kTrapRight; ++i) {
        int fx, fy;
        if (!FindInLine(i, x, y, kTrapFigureFire, kTrapFigureWithRock, fx, fy)) continue;
        if (onlyListed && !rules.blockEveryFire && !Holds(rules.blockFire, fx, fy)) continue;
        const TrapFireEmitter* emitter = FindEmitter(fx, fy);
        // A listed fire figure without an emitter counts against the move;
        // the not-movable rule counts it as not shooting.
        if (!emitter) {
            if (onlyListed) return true;
            continue;
        }
        if (emitter->direction == Opposite(i)) return true;
    }
    return false;
}

// Tells whether a push respects the rules stored with the figure. The target must not be banned,
// in the line of a fire it has to avoid, or inside a barrier if destroyed is set; notMovable adds
// a test of its own.
bool TrapBoard::IsFigureMoveAcceptable(int fromX, int fromY, int toX, int toY) const {
    if (!Inside(fromX, fromY) || !Inside(toX, toY)) return false;
    const TrapCell& rules = mCells[fromX][fromY];
    if (Holds(rules.banned, toX, toY)) return false;
    if ((rules.blockEveryFire || !rules.blockFire.empty()) && FireFigureShootsAt(toX, toY, true, rules)) return false;
    const bool horizontal = toX != fromX;
    // Finds the nearest crystals on both sides, across the move, and accepts them only as a true
    // pair. Crystals at rows 1 and 4 must carry 3 and -3 to match the gap of 3.
    auto insideBarrier = [&] {
        const int t = horizontal ? kTrapUp : kTrapLeft;
        int ax, ay, bx, by;
        if (!FindInLine(t, toX, toY, kTrapCrystals, kTrapStopNowhere, ax, ay)) return false;
        if (!FindInLine(Opposite(t), toX, toY, kTrapCrystals, kTrapStopNowhere, bx, by)) return false;
        const TrapCell& c1 = mCells[ax][ay];
        const TrapCell& c2 = mCells[bx][by];
        const long long between = horizontal ? by - ay : bx - ax;
        return std::llabs(static_cast<long long>(c1.distance)) == between && c1.vertical == c2.vertical &&
               static_cast<long long>(c1.distance) == -static_cast<long long>(c2.distance);
    };
    if (rules.destroyed && insideBarrier()) return false;
    if (rules.notMovable) {
        if (FireFigureShootsAt(toX, toY, false, rules)) return true;
        if (insideBarrier()) return true;
        // From a border cell a figure can only be pushed along that border, as the heroine would
        // have to stand off the board to push it inward.
        return toX != 0 && toX != mSize - 1 && toY != 0 && toY != mSize - 1;
    }
    return true;
}

// Walks the line from the cell next to the emitter and reports whether something new calls for a
// shot. Statues with a rock and crystals end the walk, while small figures let it go on.
bool TrapBoard::TraceFireLine(TrapFireEmitter& emitter, bool reset) {
    if (!Inside(emitter.x, emitter.y)) return false;
    emitter.changed = false;
    if (reset) emitter.shots = 0;
    int x = emitter.x, y = emitter.y;
    for (int d = 1;; ++d) {
        Step(emitter.direction, x, y);
        if (!Inside(x, y)) break;
        const int kind = mCells[x][y].kind;
        if (kind == kTrapFigureWithRock) {
            // A statue no nearer than the known range is nothing new. With range 8, a statue at 3
            // sets the range to 3, and retracing it there changes nothing.
            if (d >= emitter.range) break;
            if (!reset) emitter.changed = true;
            emitter.range = d;
            if (emitter.seenDistance > d) emitter.seenDistance = d;
            PlaySound(kSoundHitStatue, 1.0f);
            break;
        }
        if (kind == kTrapFigureSmall) {
            // A small figure triggers a shot only within the range and at a distance other than
            // the one last seen. The range itself stays.
            if (!reset && d < emitter.range && d != emitter.seenDistance) emitter.changed = true;
            emitter.seenDistance = d;
        } else if (kind == kTrapCrystals) {
            emitter.seenDistance = emitter.range = d;
            break;
        }
    }
    return emitter.changed;
}

void TrapBoard::UpdateFireLines(int x, int y, bool reset) {
    for (std::size_t i = 0; i < mEmitters.size(); ++i) {
        TrapFireEmitter& emitter = mEmitters[i];
        if (emitter.x != x && emitter.y != y) continue;
        // Read before the trace clears it: an emitter still marked as changed has a shot on the
        // way and gets no second one.
        const bool wasChanged = emitter.changed;
        if (TraceFireLine(emitter, reset) && !wasChanged) FireBlow(i);
    }
}

// Starts a shot for a changed emitter and aims it at a crystal if no statue stands before it.
// FlyFireball calls this again a second later, which does nothing unless a trace has set changed
// anew.
void TrapBoard::FireBlow(std::size_t index) {
    if (index >= mEmitters.size()) return;
    TrapFireEmitter& emitter = mEmitters[index];
    if (!emitter.changed) return;
    int dx = 0, dy = 0;
    Step(emitter.direction, dx, dy);
    int cx, cy;
    if (FindInLine(emitter.direction, emitter.x, emitter.y, kTrapCrystals, kTrapFigureWithRock, cx, cy)) {
        const int d = cx != emitter.x ? std::abs(emitter.x - cx) : std::abs(emitter.y - cy);
        emitter.range = d;
        // The 0.5 is the wait before FlyFireball, and d / mSize is the flight time it passes to
        // the view. With d = 4 on a board of 8 the crystal breaks after 1 second, as the fireball
        // arrives.
        const float delay = static_cast<float>(d) * (1.0f / static_cast<float>(mSize)) + 0.5f;
        Later(delay, [this, cx, cy] { DestroyCell(cx, cy); });
        PlaySound(kSoundCrystalCrush, delay);
    }
    ++emitter.shots;
    if (mView) mView->SetFireParticlePaused(emitter, true);
    // The action keeps an index, not a reference, and checks it again when it runs, since the
    // emitter list may have changed meanwhile.
    Later(0.5f, [this, index, dx, dy] { FlyFireball(index, dx, dy); });
    PlaySound(kSoundFireBlow, 0.5f);
}

void TrapBoard::FlyFireball(std::size_t index, int dx, int dy) {
    if (index >= mEmitters.size() || mSize <= 0) return;
    TrapFireEmitter& emitter = mEmitters[index];
    if (mView)
        mView->LaunchFireball(emitter, dx, dy, static_cast<float>(emitter.range) * (1.0f / static_cast<float>(mSize)));
    Later(1.0f, [this, index] { FireBlow(index); });
    emitter.changed = false;
}

// Empties a cell with the effects that suit its kind; a crystal takes its partner with it. The
// passability map is not refreshed here, as the next Move does that.
void TrapBoard::DestroyCell(int x, int y) {
    if (!Inside(x, y)) return;
    if (mView && !mView->FadeOutBlock(x, y)) return;
    TrapCell& cell = mCells[x][y];
    if (cell.kind == kTrapCrystals) {
        long long ex, ey;
        // Works from either end, because the partner carries the negated distance. It must be
        // computed before the distances are cleared below.
        Beyond(x, y, cell.distance, cell.vertical, ex, ey);
        Later(1.0f, [this, x, y] {
            if (mView) mView->RemoveBolt(x, y);
        });
        // A partner off the board has no block either.
        const bool partnerInside = ex >= 0 && ey >= 0 && ex < mSize && ey < mSize;
        if (!partnerInside) return;
        if (mView && !mView->FadeOutBlock(static_cast<int>(ex), static_cast<int>(ey))) return;
        TrapCell& partner = mCells[ex][ey];
        partner.distance = 0;
        partner.kind = kTrapEmpty;
        cell.distance = 0;
        if (mView) mView->ShakeBoard();
        PlaySound(kSoundBridgeCrush, 0);
        if (mView) mView->CrystalBarrierBroken();
        if (mView) mView->ShowDestroyEffect(x, y);
    } else if (IsFigure(cell.kind)) {
        if (mView) mView->ShakeBoard();
        PlaySound(kSoundBridgeCrush, 0);
        if (mView) mView->ShowDestroyEffect(x, y);
    } else {
        PlaySound(kSoundStatueCrush, 0);
    }
    cell.kind = kTrapEmpty;
}

// Returns the path of the first open step that really moves, both ends included: (2, 3) to (2, 5)
// gives rows 3, 4 and 5 of column 2. The list is empty when no such step is left.
std::vector<std::pair<int, int>> TrapBoard::NextHintCells() const {
    std::vector<std::pair<int, int>> cells;
    for (const TrapHintMove& move : mSolution) {
        if (move.done) continue;
        const int sx = TrapWhole(move.sx), sy = TrapWhole(move.sy);
        const int dx = TrapWhole(move.dx), dy = TrapWhole(move.dy);
        // If both coordinates differ, the move is taken as horizontal along its source row.
        const bool horizontal = sx != dx;
        if (!horizontal && sy == dy) continue;
        const long long length = horizontal ? static_cast<long long>(dx) - sx : static_cast<long long>(dy) - sy;
        const int step = length < 0 ? -1 : 1;
        // A stored move longer than any board flashes no further than one.
        const long long count = std::min<long long>(std::llabs(length), kTrapMaxDimension);
        for (long long k = 0; k <= count; ++k)
            cells.emplace_back(horizontal ? sx + static_cast<int>(k) * step : sx,
                               horizontal ? sy : sy + static_cast<int>(k) * step);
        break;
    }
    return cells;
}

// Ticks off the stored step that a push from (a, b) to (c, d) has carried out, either exactly or
// through one of its alternatives. A push that fits neither goes to AdjustHint.
void TrapBoard::TrackHintProgress(int a, int b, int c, int d) {
    const float fa = static_cast<float>(a), fb = static_cast<float>(b);
    const float fc = static_cast<float>(c), fd = static_cast<float>(d);
    bool alternativeTaken = false;
    for (std::size_t i = 0; i < mSolution.size(); ++i) {
        TrapHintMove& move = mSolution[i];
        if (move.done || move.sx != fa || move.sy != fb) continue;
        if (move.dx == fc && move.dy == fd) {
            move.done = true;
            return;
        }
        for (TrapHintMove& alternative : move.alternatives) {
            if (alternative.sx != fa || alternative.sy != fb || alternative.dx != fc || alternative.dy != fd) continue;
            // An alternative marked over also alters the following step: it takes on the move of
            // its own first alternative, or counts as done if it has none.
            if (alternative.over && i + 1 < mSolution.size()) {
                TrapHintMove& next = mSolution[i + 1];
                if (next.alternatives.empty()) {
                    next.done = true;
                } else {
                    const TrapHintMove& first = next.alternatives.front();
                    next.sx = first.sx;
                    next.sy = first.sy;
                    next.dx = first.dx;
                    next.dy = first.dy;
                }
            }
            alternative.done = true;
            mSolution[i].done = true;
            alternativeTaken = true;
            // Leaves only the alternatives; later open steps from the same cell are still
            // compared.
            break;
        }
    }
    if (!alternativeTaken) AdjustHint(a, b, c, d);
}

// Repairs the solution after a push it did not foresee. If the step was (2, 3) to (2, 5), a push
// to (2, 2) stays in the column and the step becomes (2, 2) to (2, 5). A push to (3, 3) leaves it,
// so (3, 3) to (2, 3) is inserted in front.
void TrapBoard::AdjustHint(int a, int b, int c, int d) {
    auto it = mSolution.begin();
    for (; it != mSolution.end(); ++it)
        if (!it->done && TrapWhole(it->sx) == a && it->sy == static_cast<float>(b)) break;
    if (it == mSolution.end()) return;
    const int destX = TrapWhole(it->dx), destY = TrapWhole(it->dy);
    if (destX == c && destY == d) return;
    auto moveBack = [&] {
        TrapHintMove back;
        back.sx = static_cast<float>(c);
        back.sy = static_cast<float>(d);
        back.dx = static_cast<float>(a);
        back.dy = static_cast<float>(b);
        // Inserting invalidates the iterator, so it must not be used after this.
        mSolution.insert(it, back);
    };
    auto follow = [&] {
        it->sx = static_cast<float>(c);
        it->sy = static_cast<float>(d);
        SyncAlternativeSources(*it);
    };
    if (a == destX) {
        if (c == destX)
            follow();
        else
            moveBack();
    } else if (b == destY && d != destY) {
        moveBack();
    } else {
        follow();
    }
}

// TrackHintProgress compares an alternative's source with the pushed figure's cell, so
// alternatives left at the old cell would no longer match.
void TrapBoard::SyncAlternativeSources(TrapHintMove& move) {
    for (TrapHintMove& alternative : move.alternatives) {
        alternative.sx = move.sx;
        alternative.sy = move.sy;
    }
}

}  // namespace Tesmi
