#pragma once
// The trap board's rules without the engine: cells and pieces, the heroine's
// steps and pushes, fire lines and shots, crystal barriers, the wrong-move
// rules and the solution's bookkeeping. The screen, the level generator and
// the oracle share it; what the screen shows (clips, sounds, texts, effects)
// and every delay go through a TrapBoardView.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tesmi {

// Kind codes, single bits so that sets of kinds are masks.
enum TrapKind {
    kTrapEmpty = 2,
    kTrapCharacter = 4,
    kTrapFigureFire = 8,
    kTrapFigureSmall = 16,
    kTrapObstacle = 32,
    kTrapCrystals = 64,
    kTrapFigureWithRock = 128,
};
constexpr int kTrapFigures = kTrapFigureSmall | kTrapFigureWithRock;
// A stop mask no kind matches.
constexpr int kTrapStopNowhere = 1;

enum TrapDirection { kTrapUp = 0, kTrapDown = 1, kTrapLeft = 2, kTrapRight = 3 };

// Boards above this size are refused by the reader.
constexpr int kTrapMaxDimension = 16;

// A 0-based cell (column, row) as the level file stores it.
struct TrapPosition {
    float x = 0;
    float y = 0;
    bool operator==(const TrapPosition& other) const { return x == other.x && y == other.y; }
};

struct TrapCell {
    int kind = kTrapEmpty;
    int row = -1;
    int column = -1;
    int distance = 0;
    bool vertical = false;
    bool notMovable = false;
    bool destroyed = false;
    bool blockEveryFire = false;
    std::vector<TrapPosition> blockFire;
    std::vector<TrapPosition> banned;
};

struct TrapFireEmitter {
    int shots = 0;
    int x = 0;
    int y = 0;
    int range = 0;
    int seenDistance = 0;
    bool changed = false;
    int direction = kTrapUp;
};

struct TrapHintMove {
    int number = 0;
    float sx = 0, sy = 0, dx = 0, dy = 0;
    bool done = false;
    bool over = false;
    std::vector<TrapHintMove> alternatives;
};

// A stored coordinate truncated toward zero, kept inside the int range.
int TrapWhole(float value);

// What the board asks of whoever shows it. Every delay goes through Later;
// the rest does nothing by default, and a block is always found.
class TrapBoardView {
public:
    virtual ~TrapBoardView() = default;
    virtual void Later(float seconds, std::function<void()> action) = 0;

    // False stops a piece move before it starts (no scene or no arrows).
    virtual bool CanMovePieces() { return true; }
    // The heroine's arrows and their node follow her step; false when she
    // has none, and her recorded cell then stays.
    virtual bool HeroineStepping(int /*fromX*/, int /*fromY*/, int /*toX*/, int /*toY*/, float /*delay*/) { return true; }
    // Renames and animates the piece's block; false when it has none.
    virtual bool MoveBlock(int /*fromX*/, int /*fromY*/, int /*toX*/, int /*toY*/, bool /*heroine*/, float /*delay*/, bool /*pushing*/) { return true; }
    virtual void StageComplete() {}
    virtual void ShowRestartHint(int /*x*/, int /*y*/) {}
    // The text named by the scene variable, shown with the fade.
    virtual void ShowDescription(const std::string& /*variable*/, float /*fade*/) {}
    virtual void PlaySound(const std::string& /*id*/, float /*delay*/) {}
    // Plays looping from the delay and fades out stopAfter seconds later.
    virtual void PlayLoopingSound(const std::string& /*id*/, float /*delay*/, float /*stopAfter*/) {}
    virtual void ShowFireFlare(int /*x*/, int /*y*/) {}
    // The idle fire at the muzzles of the emitters at the cell.
    virtual void AttachFireParticle(int /*x*/, int /*y*/) {}
    virtual void SetFireParticlePaused(const TrapFireEmitter& /*emitter*/, bool /*paused*/) {}
    // The fireball crosses range cells from the emitter in `seconds`.
    virtual void LaunchFireball(const TrapFireEmitter& /*emitter*/, int /*dx*/, int /*dy*/, float /*seconds*/) {}
    // Fades the block out and takes its name; false when it has none.
    virtual bool FadeOutBlock(int /*x*/, int /*y*/) { return true; }
    virtual void RemoveBolt(int /*x*/, int /*y*/) {}
    virtual void ShakeBoard() {}
    virtual void ShowDestroyEffect(int /*x*/, int /*y*/) {}
    virtual void CrystalBarrierBroken() {}
};

class TrapBoard {
public:
    explicit TrapBoard(TrapBoardView* view = nullptr) : mView(view) {}
    void SetView(TrapBoardView* view) { mView = view; }
    TrapBoardView* View() const { return mView; }

    // Rebuilds the board as n x n empty cells; the emitters and the solution
    // stay (a new stage empties them itself).
    void SetBoardSize(int n);
    int Size() const { return mSize; }
    bool Inside(int x, int y) const;
    // Puts the cell at its column and row when that lies on the board.
    void PlacePiece(const TrapCell& cell);
    TrapCell& Cell(int x, int y) { return mCells[x][y]; }
    const TrapCell& Cell(int x, int y) const { return mCells[x][y]; }

    void AddEmitter(int x, int y, int direction);
    std::vector<TrapFireEmitter>& Emitters() { return mEmitters; }
    const std::vector<TrapFireEmitter>& Emitters() const { return mEmitters; }
    // The first emitter at the cell, or null.
    TrapFireEmitter* FindEmitter(int x, int y);
    const TrapFireEmitter* FindEmitter(int x, int y) const;

    std::vector<TrapHintMove>& Solution() { return mSolution; }
    const std::vector<TrapHintMove>& Solution() const { return mSolution; }

    // The board's part of building a stage: the heroine's cell, the second
    // pylon of every barrier, solvable, not busy.
    void PrepareStage();
    // Retraces every fire line from scratch; no figure shoots.
    void InitFireLines();

    void SetHeroine(int x, int y) {
        mHeroineX = x;
        mHeroineY = y;
    }
    int HeroineX() const { return mHeroineX; }
    int HeroineY() const { return mHeroineY; }
    bool IsPassable(int x, int y) const { return Inside(x, y) && mPassable[x][y]; }
    bool busy = false;
    bool trembling = false;
    bool solvable = true;
    // The heroine reached the last column.
    bool won = false;

    static int Opposite(int direction);
    static void Step(int direction, int& x, int& y);
    // The centre of a cell relative to the board's centre.
    static std::pair<float, float> CellToPosition(int x, int y, float boardSize, int n);

    bool FindInLine(int direction, int x, int y, int targetMask, int stopMask, int& foundX, int& foundY) const;
    // The cells the fire figure at (x, y) burns, its own cell first: on in its
    // first emitter's direction to the board's edge or to the first figure
    // with a rock, that cell included. Fire passes every other kind, an
    // obstacle too. Empty when no fire figure with an emitter stands there.
    std::vector<std::pair<int, int>> FireLine(int x, int y) const;
    // The fire figures whose line burns the cell.
    std::vector<std::pair<int, int>> FireFiguresBurning(int x, int y) const;
    void RecomputePassable();
    void Move(int direction);
    void MovePiece(int fromX, int fromY, int toX, int toY, bool heroine, float delay, bool pushing);
    bool IsFigureMoveAcceptable(int fromX, int fromY, int toX, int toY) const;

    bool TraceFireLine(TrapFireEmitter& emitter, bool reset);
    void UpdateFireLines(int x, int y, bool reset);
    void FireBlow(std::size_t emitter);
    void FlyFireball(std::size_t emitter, int dx, int dy);
    void DestroyCell(int x, int y);

    // The cells the next hint flashes, from the figure's cell to its
    // destination: the first solution move not done that leads somewhere.
    // Empty when every move is done.
    std::vector<std::pair<int, int>> NextHintCells() const;
    void TrackHintProgress(int a, int b, int c, int d);
    void AdjustHint(int a, int b, int c, int d);
    static void SyncAlternativeSources(TrapHintMove& move);

private:
    bool Complete() const { return mSize > 0 && static_cast<int>(mCells.size()) >= mSize; }
    void Later(float seconds, std::function<void()> action);
    void PlaySound(const char* id, float delay);
    void MarkImpassable(int x, int y);
    // Whether (x, y) lies strictly inside a barrier crossing a move along
    // `horizontal`; the pylon's cell when it does.
    bool InsideCrossingBarrier(int x, int y, bool horizontalMove) const;
    void BarrierTest(int x, int y, int direction);
    bool FireFigureShootsAt(int x, int y, bool onlyListed, const TrapCell& rules) const;

    TrapBoardView* mView;
    int mSize = 0;
    std::vector<std::vector<TrapCell>> mCells;
    std::vector<std::vector<bool>> mPassable;
    std::vector<TrapFireEmitter> mEmitters;
    std::vector<TrapHintMove> mSolution;
    int mHeroineX = 0;
    int mHeroineY = 0;
};

}  // namespace Tesmi
