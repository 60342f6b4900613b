/*
 * Plays short scenes on a TrapBoard and checks its cells, the heroine's place, the fire emitters
 * and what the board asked of its screen. Load builds a stage, runs the timeline out and clears
 * the log, so a test sees just what it causes afterwards. Move changes the cells at once, while
 * destruction and the end of the busy state wait until the test advances the view's timeline. Rows
 * of letters read as [y][x] with y growing downwards. Stage specs and rule texts count columns and
 * rows from 1, board cells from 0.
 */
#include "minigames/rules/TrapBoard.h"
#include "minigames/rules/TrapOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace Tesmi;

namespace {

// Records what the board asks of its screen, each with the time it falls at.
class RecordingView : public TrapTimelineView {
public:
    bool MoveBlock(int fromX, int fromY, int toX, int toY, bool heroine, float delay, bool pushing) override {
        Note((heroine ? "heroine " : "figure ") + Cell(fromX, fromY) + ">" + Cell(toX, toY) + (pushing ? " pushing" : ""),
             delay);
        return true;
    }
    void StageComplete() override { Note("complete", 0); }
    void ShowRestartHint(int x, int y) override { Note("restart " + Cell(x, y), 0); }
    void ShowDescription(const std::string& variable, float) override { Note("text " + variable, 0); }
    void PlaySound(const std::string& id, float delay) override { Note(id, delay); }
    void ShowFireFlare(int x, int y) override { Note("flare " + Cell(x, y), 0); }
    bool FadeOutBlock(int x, int y) override {
        // A cell listed in missing plays a block the screen does not have: the answer is false and
        // comes before Note, so the log holds no fade for it either.
        if (missing.count({x, y})) return false;
        Note("fade " + Cell(x, y), 0);
        return true;
    }
    void RemoveBolt(int x, int y) override { Note("bolt gone " + Cell(x, y), 0); }
    void ShakeBoard() override { Note("shake", 0); }

    static std::string Cell(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // The delay is added to the clock at the moment of the request, so an entry can lie in the
    // future. The log keeps the order of the requests, not the order in which they fall due.
    void Note(const std::string& what, float delay) { log.push_back({what, timeline.Now() + delay}); }
    bool Logged(const std::string& what) const { return At(what) >= 0; }
    // The time of the first record, -1 without one.
    double At(const std::string& what) const {
        for (const auto& entry : log)
            if (entry.first == what) return entry.second;
        return -1;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : log) names.push_back(entry.first);
        return names;
    }

    std::vector<std::pair<std::string, double>> log;
    std::set<std::pair<int, int>> missing;
};

class TrapBoardTest : public ::testing::Test {
protected:
    void Load(const TrapStageSpec& spec) {
        // Building may already queue sounds while it traces the fire lines, so these are run out
        // and their records dropped. The clock is not set back here; later scenes have to measure
        // from Now().
        board = TrapBoardFromSpec(spec, &view);
        view.timeline.RunAll();
        view.log.clear();
    }
    void Load(const std::vector<std::string>& rows) { Load(TrapStageFromRows(rows, 1)); }
    void StepAndWait(int direction) {
        board.Move(direction);
        view.timeline.Advance(3);
    }
    int KindAt(int x, int y) const { return board.Cell(x, y).kind; }

    // Declared ahead of board, which is given a pointer to it: members are destroyed in reverse
    // order, so the view outlives the board.
    RecordingView view;
    TrapBoard board;
};

}  // namespace

TEST_F(TrapBoardTest, StepsAndPushesOnASmallBoard) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int direction;
        int heroineX, heroineY;
        std::vector<std::string> moves;
    };
    const Case cases[] = {
        {"free step", {".....", ".....", "C....", ".....", "....."}, kTrapRight, 1, 2, {"heroine 0,2>1,2"}},
        {"off the board", {".....", ".....", "C....", ".....", "....."}, kTrapLeft, 0, 2, {}},
        {"push", {".....", ".....", "CS...", ".....", "....."}, kTrapRight, 1, 2,
         {"figure 1,2>2,2", "heroine 0,2>1,2 pushing"}},
        {"push into an obstacle", {".....", ".....", "CSO..", ".....", "....."}, kTrapRight, 0, 2, {}},
        {"push out of the board", {".....", ".....", ".....", ".....", "...CS"}, kTrapRight, 3, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.log.clear();
        Load(c.rows);
        board.Move(c.direction);
        std::vector<std::string> moves;
        // Sounds share the log, so just the block moves are picked out. Their order counts: the
        // pushed figure is sent off before the heroine takes its cell.
        for (const std::string& name : view.Names())
            if (name.rfind("heroine", 0) == 0 || name.rfind("figure", 0) == 0) moves.push_back(name);
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(board.HeroineX(), c.heroineX);
        EXPECT_EQ(board.HeroineY(), c.heroineY);
        EXPECT_FALSE(board.won);
    }
    // The pushed figure's cell took the figure; busy covers the step's half second.
    Load({".....", ".....", "CS...", ".....", "....."});
    board.Move(kTrapRight);
    // No time has passed yet: the cells already show the end of the push, and only busy waits for
    // the clock.
    EXPECT_EQ(KindAt(2, 2), kTrapFigureSmall);
    EXPECT_EQ(KindAt(1, 2), kTrapCharacter);
    EXPECT_EQ(KindAt(0, 2), kTrapEmpty);
    view.timeline.Advance(0.25f);
    EXPECT_TRUE(board.busy);
    view.timeline.Advance(0.3f);
    EXPECT_FALSE(board.busy);
    EXPECT_TRUE(view.Logged("SOUND_MINIGAME_TRAP_MOVE_START"));
}

TEST_F(TrapBoardTest, AStepIntoAFireLineWalksInAndBack) {
    // A fire figure at (4, 0) shooting down; she stands at (3, 1).
    Load({"....d", "...C.", ".....", ".....", "....."});
    board.Move(kTrapRight);
    const std::vector<std::string> expected = {"heroine 3,1>4,1", "text BadMove", "heroine 4,1>3,1",
                                               "SOUND_MINIGAME_TRAP_FIRE_LINE"};
    std::vector<std::string> names = view.Names();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return n.rfind("SOUND_MINIGAME_TRAP_MOVE", 0) == 0; }),
                names.end());
    // Has to be an ASSERT, since begin() + 4 below would run past the end of a shorter list.
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4), expected);
    // This index counts in the unfiltered log, so a step sound recorded ahead of the walk back
    // would shift it. The time is absolute and needs a clock still at 0 after Load.
    EXPECT_DOUBLE_EQ(view.log[2].second, 0.5) << "she steps back after half a second";
    EXPECT_EQ(board.HeroineX(), 3);
    EXPECT_EQ(board.HeroineY(), 1);
    EXPECT_EQ(KindAt(3, 1), kTrapCharacter);
    EXPECT_EQ(KindAt(4, 1), kTrapEmpty);
    EXPECT_FALSE(board.won) << "a refused step into the last column wins nothing";

    // A step up into a row line flares the fire figure found to the side.
    Load({".....", "r....", "..C..", ".....", "....."});
    // She steps from (2, 2) to (2, 1), into the line that runs right from (0, 1). The flare names
    // the shooter's cell, not hers.
    board.Move(kTrapUp);
    EXPECT_TRUE(view.Logged("flare 0,1"));
}

TEST_F(TrapBoardTest, AStatueEndsAFireLineAndMovesOnlyWhereItStillDoes) {
    Load({"...d.", ".....", "..CR.", ".....", "....."});
    board.RecomputePassable();
    // The line from (3, 0) ends on the statue at (3, 2), whose own cell is closed too; (3, 3)
    // behind it stays free.
    for (int y = 0; y <= 2; ++y) EXPECT_FALSE(board.IsPassable(3, y)) << y;
    EXPECT_TRUE(board.IsPassable(3, 3));

    // The push would bring the statue to (4, 2) and her to (3, 2), which would then burn, so
    // neither of them moves.
    board.Move(kTrapRight);
    EXPECT_EQ(KindAt(3, 2), kTrapFigureWithRock) << "pushed right the line would run on through its old cell";
    EXPECT_EQ(board.HeroineX(), 2);

    Load({"...d.", ".....", "...R.", "...C.", "....."});
    // The statue goes from (3, 2) to (3, 1) and she follows. RecomputePassable is not called here,
    // so the last check reads what the move left.
    board.Move(kTrapUp);
    EXPECT_EQ(KindAt(3, 1), kTrapFigureWithRock) << "pushed towards the fire figure it still ends the line";
    EXPECT_EQ(board.HeroineY(), 2);
    EXPECT_TRUE(board.IsPassable(3, 2));
}

// Fire passes an obstacle, as it passes every kind but a figure with a rock:
// the cells beyond burn, and a step refused there flares the fire figure
// whose line it is, across the obstacle.
TEST_F(TrapBoardTest, FirePassesAnObstacleAndTheFigureWhoseLineRefusesAStepFlares) {
    using Cells = std::vector<std::pair<int, int>>;
    // A fire figure at (2, 4) shooting up, an obstacle at (2, 2); she stands at (1, 1).
    Load({".....", ".C...", "..O..", ".....", "..u.."});
    // The list starts with the shooter's own cell and follows the fire to the edge; the comparison
    // includes that order.
    EXPECT_EQ(board.FireLine(2, 4), (Cells{{2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0}}));
    EXPECT_EQ(board.FireFiguresBurning(2, 1), (Cells{{2, 4}}));
    EXPECT_TRUE(board.FireFiguresBurning(1, 1).empty());
    EXPECT_TRUE(board.FireLine(2, 2).empty()) << "an obstacle shoots nothing";
    board.RecomputePassable();
    EXPECT_FALSE(board.IsPassable(2, 1)) << "burning beyond the obstacle";
    board.Move(kTrapRight);
    EXPECT_TRUE(view.Logged("text BadMove"));
    EXPECT_TRUE(view.Logged("flare 2,4"));
    EXPECT_EQ(board.HeroineX(), 1);

    // A figure with a rock ends the line on its own cell; two lines crossing
    // a cell both flare.
    Load({".....", ".C...", "..R..", ".....", "r.u.."});
    EXPECT_EQ(board.FireLine(2, 4), (Cells{{2, 4}, {2, 3}, {2, 2}}));
    Load({"..l..", "..C..", ".....", ".....", "..u.."});
    EXPECT_EQ(board.FireFiguresBurning(1, 0), (Cells{{2, 0}}));
    Load({"....l", ".C...", ".....", ".....", "..u.."});
    // The lines cross at (2, 0). Order counts here as well: the shooter in column 2 comes first,
    // although it stands further down than the one in column 4.
    EXPECT_EQ(board.FireFiguresBurning(2, 0), (Cells{{2, 4}, {4, 0}}));
}

TEST_F(TrapBoardTest, AFigurePushedIntoABarrierIsDestroyedHalfASecondLater) {
    TrapStageSpec spec = TrapStageFromRows({"..X..", ".....", "CS...", ".....", "....."}, 1);
    // Column 3, row 1 counted from 1 is the X at cell (2, 0). The vertical distance 3 puts the
    // partner pylon at (2, 3), whose distance -3 points back, and the barrier closes rows 0 to 3
    // of that column.
    TrapPieceAt(spec, 3, 1).distance = 3;
    TrapPieceAt(spec, 3, 1).vertical = true;
    Load(spec);
    board.RecomputePassable();
    for (int y = 0; y <= 3; ++y) EXPECT_FALSE(board.IsPassable(2, y)) << y;
    EXPECT_EQ(KindAt(2, 3), kTrapCrystals);
    EXPECT_EQ(board.Cell(2, 3).distance, -3);

    // A closed cell between the pylons does not stop a pushed figure: it enters (2, 2) and stands
    // there until the half second is over.
    board.Move(kTrapRight);
    EXPECT_EQ(KindAt(2, 2), kTrapFigureSmall);
    view.timeline.Advance(0.49f);
    EXPECT_EQ(KindAt(2, 2), kTrapFigureSmall);
    view.timeline.Advance(0.02f);
    EXPECT_EQ(KindAt(2, 2), kTrapEmpty);
    EXPECT_TRUE(view.Logged("shake"));
    EXPECT_TRUE(view.Logged("SOUND_MINIGAME_TRAP_BRIDGE_CRUSH"));
    EXPECT_EQ(KindAt(2, 0), kTrapCrystals) << "the barrier stays";

    // Into the second pylon's cell no figure can be pushed.
    Load(TrapStageFromRows({".....", ".....", ".....", "CS...", "....."}, 1));
    TrapCell pylon;
    pylon.kind = kTrapCrystals;
    pylon.column = 2;
    pylon.row = 0;
    pylon.distance = 3;
    pylon.vertical = true;
    // This cell counts from 0. PrepareStage must come after it, as it sets the partner at (2, 3),
    // exactly where the push would bring the figure.
    board.PlacePiece(pylon);
    board.PrepareStage();
    board.Move(kTrapRight);
    EXPECT_EQ(KindAt(1, 3), kTrapFigureSmall);
    EXPECT_EQ(board.HeroineX(), 0);
}

// In the rule texts "3,3" is the target cell (2, 2) and "3,1" the fire figure at (2, 0). The part
// "9" has no comma and must not spoil the place after it. Blocking fire depends on the direction
// of the shot: "d" above the target points at it, while "u" shoots off the board and breaks
// nothing. A figure marked notMovable may still go to the inner cell (2, 2), but not to the border
// cell (2, 4).
TEST_F(TrapBoardTest, BrokenRulesMakeTheStageUnsolvable) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        void (*rules)(TrapPieceSpec&);
        bool acceptable;
    };
    // The heroine at (0, 2) pushes the figure at (1, 2) to (2, 2).
    const Case cases[] = {
        {"banned target", {".....", ".....", "CS...", ".....", "....."},
         [](TrapPieceSpec& p) { p.bannedPlaces = "9;3,3"; }, false},
        {"banned elsewhere", {".....", ".....", "CS...", ".....", "....."},
         [](TrapPieceSpec& p) { p.bannedPlaces = "4,3"; }, true},
        {"blocks a listed fire figure", {"..d..", ".....", "CS...", ".....", "....."},
         [](TrapPieceSpec& p) { p.blockFire = "3,1"; }, false},
        {"blocks any fire figure", {"..d..", ".....", "CS...", ".....", "....."},
         [](TrapPieceSpec& p) { p.blockFire = "any"; }, false},
        {"fire figure shooting away", {"..u..", ".....", "CS...", ".....", "....."},
         [](TrapPieceSpec& p) { p.blockFire = "any"; }, true},
        {"not movable to the middle", {".....", ".....", "CS...", ".....", "....."},
         [](TrapPieceSpec& p) { p.notMovable = true; }, true},
        {"not movable to the border", {".....", ".....", ".....", ".....", "CS..."},
         [](TrapPieceSpec& p) { p.notMovable = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrapStageSpec spec = TrapStageFromRows(c.rows, 1);
        // The figure's row counted from 1, as the spec wants it: 5 in the border case, 3
        // otherwise. The cells and the restart record use row - 1.
        const int row = c.rows[2][1] == 'S' ? 3 : 5;
        c.rules(TrapPieceAt(spec, 2, row));
        Load(spec);
        board.Move(kTrapRight);
        EXPECT_EQ(board.solvable, c.acceptable);
        EXPECT_EQ(view.Logged("restart 2," + std::to_string(row - 1)), !c.acceptable);
        EXPECT_EQ(KindAt(2, row - 1), kTrapFigureSmall) << "the move happens all the same";
    }
}

TEST_F(TrapBoardTest, ARuleFiguresFireFigureWithoutEmitterCountsAsNotShooting) {
    Load({".....", ".....", ".....", ".....", "....."});
    TrapCell figure;
    figure.kind = kTrapFigureSmall;
    figure.column = 1;
    figure.row = 4;
    figure.notMovable = true;
    board.PlacePiece(figure);
    TrapCell fire;
    fire.kind = kTrapFigureFire;  // no "dir": no emitter
    fire.column = 2;
    fire.row = 0;
    board.PlacePiece(fire);
    // The fire figure shares column 2 with the target, but PlacePiece gives it no emitter, and the
    // rule goes by emitters, not by the kind of the piece.
    EXPECT_FALSE(board.IsFigureMoveAcceptable(1, 4, 2, 4)) << "onto the border, and no shot toward it";
    board.AddEmitter(2, 0, kTrapDown);
    EXPECT_TRUE(board.IsFigureMoveAcceptable(1, 4, 2, 4)) << "a shot toward the target excuses the border";
}

TEST_F(TrapBoardTest, FireFiguresShootWhenSomethingNewTurnsUpInTheirLine) {
    // The fire figure at (0, 0) shoots down column 0; she pushes figures into it.
    Load({"d.....", "......", ".S....", "..C...", "......", "......"});
    board.Move(kTrapUp);       // to (2, 2)
    view.timeline.Advance(1);
    board.Move(kTrapLeft);     // pushes the figure from (1, 2) to (0, 2), distance 2
    EXPECT_EQ(board.Emitters()[0].shots, 1);
    // The distance is counted in cells from the emitter, so (0, 2) is 2. The retrace below finds
    // the same 2 again and therefore does not shoot.
    EXPECT_EQ(board.Emitters()[0].seenDistance, 2);
    view.timeline.Advance(3);
    board.UpdateFireLines(0, 2, false);
    EXPECT_EQ(board.Emitters()[0].shots, 1) << "nothing new in the line: no second shot";

    // Two small figures in one line: every retrace sees a new distance.
    Load({"d.....", "......", "......", "S.....", "......", "S....."});
    // The figures lie 3 and 5 cells from the emitter, which remembers one distance at a time and
    // so cannot match both.
    for (int shot = 1; shot <= 3; ++shot) {
        board.UpdateFireLines(0, 4, false);
        EXPECT_EQ(board.Emitters()[0].shots, shot);
        view.timeline.Advance(2);
    }
}

TEST_F(TrapBoardTest, AShotBreaksThePylonAndItsPartnerAsTheFireballArrives) {
    // N = 6; the pylon at distance 5 from the fire figure at (0, 0).
    TrapStageSpec spec = TrapStageFromRows({"r....X", "......", "......", "......", "......", "......"}, 1);
    Load(spec);
    // The partner is placed by hand and both distances are set after Load, so the pair is complete
    // without another PrepareStage: row 0 + 3 leads to (5, 3), and -3 leads back.
    TrapCell partner;
    partner.kind = kTrapCrystals;
    partner.column = 5;
    partner.row = 3;
    partner.distance = -3;
    partner.vertical = true;
    board.PlacePiece(partner);
    board.Cell(5, 0).distance = 3;
    board.Cell(5, 0).vertical = true;
    TrapFireEmitter& emitter = board.Emitters()[0];
    EXPECT_EQ(emitter.range, 5);
    emitter.changed = true;
    const double start = view.timeline.Now();
    board.FireBlow(0);
    // The shot sounds after 0.5 seconds, then the fireball covers 5 cells at 6 cells a second:
    // 0.833 + 0.5, about 1.333 seconds.
    const double expected = start + 5.0 / 6 + 0.5;
    // Both sounds are in the log before the clock moves, requested ahead with a delay. The pylon
    // cells change only when the timeline gets there.
    EXPECT_NEAR(view.At("SOUND_MINIGAME_TRAP_CRYSTAL_CRUSH"), expected, 1e-6);
    EXPECT_NEAR(view.At("SOUND_MINIGAME_TRAP_FIRE_BLOW"), start + 0.5, 1e-6);
    view.timeline.Advance(static_cast<float>(expected - start) - 0.01f);
    EXPECT_EQ(KindAt(5, 0), kTrapCrystals);
    view.timeline.Advance(0.02f);
    EXPECT_EQ(KindAt(5, 0), kTrapEmpty);
    EXPECT_EQ(KindAt(5, 3), kTrapEmpty);
    EXPECT_TRUE(view.Logged("fade 5,3"));
    view.timeline.Advance(1);
    EXPECT_TRUE(view.Logged("bolt gone 5,0"));
    board.RecomputePassable();
    EXPECT_TRUE(board.IsPassable(5, 2)) << "the barrier is open";

    // A statue before the pylon: the shot finds none.
    Load({"r.R..X", "......", "......", "......", "......", "......"});
    board.Emitters()[0].changed = true;
    board.FireBlow(0);
    // Three seconds are well past the 1.333 the fireball needed above, so a pylon still standing
    // was not hit.
    view.timeline.Advance(3);
    EXPECT_EQ(KindAt(5, 0), kTrapCrystals);
}

TEST_F(TrapBoardTest, APartnerWithoutItsBlockLeavesTheBarrier) {
    TrapStageSpec spec = TrapStageFromRows({".....", ".X...", ".....", "C....", "....."}, 1);
    // This is cell (1, 1). With vertical left unset the distance runs along the row, so the
    // partner stands at column 1 + 3 = 4.
    TrapPieceAt(spec, 2, 2).distance = 3;
    Load(spec);
    EXPECT_EQ(KindAt(4, 1), kTrapCrystals);
    // The screen now denies having the partner's block. Destruction then stops halfway: the first
    // picture was already asked to fade, but both cells and the distance stay.
    view.missing.insert({4, 1});
    board.DestroyCell(1, 1);
    EXPECT_TRUE(view.Logged("fade 1,1")) << "the first pylon's picture fades";
    EXPECT_EQ(KindAt(1, 1), kTrapCrystals);
    EXPECT_EQ(KindAt(4, 1), kTrapCrystals);
    EXPECT_EQ(board.Cell(1, 1).distance, 3);
}

TEST_F(TrapBoardTest, ResetTracesNeverShootButAStatueInTheLineStillSounds) {
    // Building the stage traces every line with reset; the hit sound falls
    // one second after the trace.
    const double start = view.timeline.Now();
    // Built directly, because Load would run the timeline and clear the log that holds the sound.
    board = TrapBoardFromSpec(TrapStageFromRows({"..d..", ".....", "..R..", ".....", "C...."}, 1), &view);
    EXPECT_EQ(board.Emitters()[0].shots, 0);
    EXPECT_FALSE(board.Emitters()[0].changed);
    EXPECT_EQ(board.Emitters()[0].range, 2);
    EXPECT_NEAR(view.At("SOUND_MINIGAME_TRAP_FIREBALL_HIT_STATUE"), start + 1.0, 1e-6);
    // Running out everything queued shows that no shot was merely waiting for its time.
    view.timeline.RunAll();
    EXPECT_FALSE(view.Logged("SOUND_MINIGAME_TRAP_FIRE_BLOW"));
}

TEST_F(TrapBoardTest, ReachingTheLastColumnWinsOnce) {
    Load({".....", ".....", "...C.", ".....", "....."});
    // She goes from (3, 2) to (4, 2), the last of five columns. The win is reported within Move,
    // before any time passes.
    board.Move(kTrapRight);
    EXPECT_TRUE(board.won);
    EXPECT_TRUE(board.busy);
    const auto names = view.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "complete"), 1);

}

TEST_F(TrapBoardTest, BarrierCellsPastTheEdgeAreSkipped) {
    Load({".....", ".....", "C....", ".....", "....."});
    TrapCell pylon;
    pylon.kind = kTrapCrystals;
    pylon.column = 3;
    pylon.row = 1;
    // The largest int: added to column 3 it would overflow, so the partner's place cannot come
    // from a plain sum. The barrier is cut at the edge and closes just (3, 1) and (4, 1).
    pylon.distance = 2147483647;
    board.PlacePiece(pylon);
    board.PrepareStage();
    board.RecomputePassable();
    EXPECT_FALSE(board.IsPassable(3, 1));
    EXPECT_FALSE(board.IsPassable(4, 1));
    EXPECT_TRUE(board.IsPassable(2, 1));
    board.DestroyCell(3, 1);
    EXPECT_EQ(KindAt(3, 1), kTrapCrystals) << "a partner off the board has no block";
}
