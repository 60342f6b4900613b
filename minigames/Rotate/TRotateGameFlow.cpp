// The rotation board's cells, the pipe clicks, the flow from start to
// finish, the solve of a level and the hint.
#include "minigames/Rotate/TRotateGame.h"

#include <boost/make_shared.hpp>

#include "minigames/rules/RotateRules.h"
#include "platform/CRuntime.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

// Runs a level from the click to its solution. A click advances a pipe's two ends at once and
// animates the turn; when the turn is over, the flow is walked again from the start node,
// colouring the pipes it reaches, and a walk that ends on the finish node solves the level.
// Solving raises the level index before the effects run, then queues either the next set-up or the
// leave with the win. Directions are numbered clockwise from 0 for up to 3 for left, so adding 1
// is a quarter turn and adding 2 gives the opposite side.
const Color kFlowColor = Color::FromRGBA(180, 230, 50, 255);
const Color kIdleColor = Color::FromRGBA(255, 255, 255, 255);

void ColorTube(const boost::shared_ptr<Clip>& pipe, const Color& color)
{
    // The start and finish nodes are walked like cells but have no pipe clip to colour.
    if (!pipe)
        return;
    if (const auto tube = FindSceneObject<TImageExRenderable>(pipe->GetScene(), pipe->GetPath() + ".tubeIm"))
        tube->SetImageColor(color);
}

}  // namespace

// --- Cells ---

void sRotateCell::Rotate()
{
    mEndA = (mEndA + 1) & 3;
    mEndB = (mEndB + 1) & 3;
}

bool sRotateCell::HasEndToward(int direction) const
{
    return mEndA == (direction & 3) || mEndB == (direction & 3);
}

// Needs this cell's mCameFrom to be set first: it rules out the end the flow entered by, which
// leaves the other as the way on. A neighbour counts only if one of its own ends faces back, so
// end 1 (right) needs an end 3 (left) next door.
sRotateCell* sRotateCell::NextInFlow()
{
    if (mRotating)
        return nullptr;
    for (int end : {mEndA, mEndB}) {
        sRotateCell* next = mNeighbours[end & 3];
        if (next && next != mCameFrom && next->HasEndToward(end + 2))
            return next;
    }
    return nullptr;
}

// Returns the last cell reached, which CheckFlow compares with the finish node. mCameFrom is
// overwritten as the walk enters a cell, so values left by an earlier walk do not mislead it.
sRotateCell* sRotateCell::FollowFlow(int cellsLeft)
{
    sRotateCell* cell = this;
    // Each piece has two ends, so the walk never comes back to a cell; the
    // bound only guards the walk against a board linked wrongly.
    for (; cellsLeft > 0; --cellsLeft) {
        ColorTube(cell->mPipe, kFlowColor);
        sRotateCell* next = cell->NextInFlow();
        if (!next || next->mRotating)
            return cell;
        next->mCameFrom = cell;
        cell = next;
    }
    return cell;
}

void sRotateCell::Scramble()
{
    // Ends and picture must take the same number of turns, or the flow would not match what is
    // drawn. With 2 turns an elbow's ends 3 and 0 become 1 and 2, and its clip turns by -180
    // degrees.
    const int turns = Platform::CrtRand() % 4;
    mEndA = (mEndA + turns) & 3;
    mEndB = (mEndB + turns) & 3;
    if (mPipe)
        mPipe->RotateDegrees(static_cast<float>(turns) * -90.0f);
}

// Makes the cells this node opens into point back at it: a start node with its ends at 1 (right)
// is stored as neighbour 3 (left) of that cell. Without the back link the flow could not step onto
// the finish node.
void sRotateCell::LinkBack()
{
    for (int end : {mEndA, mEndB})
        if (sRotateCell* neighbour = mNeighbours[end & 3])
            neighbour->mNeighbours[(end + 2) & 3] = this;
}

void sRotateCell::Unlink()
{
    for (sRotateCell*& neighbour : mNeighbours)
        neighbour = nullptr;
    mCameFrom = nullptr;
    mRotating = false;
}

void RotateGrid::Resize(int width, int rows)
{
    mWidth = width;
    mRows = rows;
    // Replaces the cells, so pointers into the old grid dangle from here on; the end nodes have to
    // be unlinked before.
    mCells.assign(static_cast<std::size_t>(rows), std::vector<sRotateCell>(static_cast<std::size_t>(width)));
    mKinds.assign(static_cast<std::size_t>(width * rows), 0);
}

sRotateCell& RotateGrid::Cell(int row, int column)
{
    return mCells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

int& RotateGrid::Kind(int row, int column)
{
    // Kinds lie row after row: with width 5, row 2 and column 3 give index 13.
    return mKinds.at(static_cast<std::size_t>(row * mWidth + column));
}

int RotateGrid::Kind(int row, int column) const
{
    return mKinds.at(static_cast<std::size_t>(row * mWidth + column));
}

// --- Clicks and flow ---

void TRotateGame::ButtonDownId(int id)
{
    if (id == kLeaveIds[0] || id == kLeaveIds[1]) {
        Leave();
        return;
    }
    const int cells = mRows * mWidth;
    if (id < kFirstPipeId || id >= kFirstPipeId + cells || mWidth < 1) {
        TakeUseGamesBase::ButtonDownId(id);
        return;
    }
    // Undoes the numbering of MakePipeButton: with width 5, k = 13 is row 2, column 3.
    const int k = id - kFirstPipeId;
    sRotateCell& cell = mGrid.Cell(k / mWidth, k % mWidth);
    if (cell.mRotating || mInputLock)
        return;
    PlaySoundByName("SND_ROT_TURN", 0, 1.0, false, -1, false);
    cell.Rotate();
    // The ends are already the new ones while the picture still turns; the flag keeps the flow out
    // of this pipe and ignores more clicks on it until then.
    cell.mRotating = true;
    RotateTransform(cell.mPipe, kTurnSpeed, kTurnTime, 0, false);
    // A set-up in between makes new cells: the turn ends on whatever cell is there then.
    CallLater(
        [this, k] {
            if (mGrid.Contains(k / mGrid.GetWidth(), k % mGrid.GetWidth()))
                mGrid.Cell(k / mGrid.GetWidth(), k % mGrid.GetWidth()).mRotating = false;
        },
        kTurnTime);
    // Queued after the call that clears mRotating, with the same delay: a walk made while the flag
    // is still set would stop short of this pipe.
    CallLater([this] { CheckFlow(); }, kTurnTime);
}

bool TRotateGame::CheckFlow()
{
    for (int r = 0; r < mGrid.GetRows(); ++r)
        for (int c = 0; c < mGrid.GetWidth(); ++c)
            ColorTube(mGrid.Cell(r, c).mPipe, kIdleColor);
    // The bound covers the cells plus the two end nodes, 27 for a 5 by 5 board.
    const sRotateCell* last = mStart.FollowFlow(mRows * mWidth + 2);
    if (last != &mFinish)
        return false;
    OnLevelSolved(true);
    return true;
}

void TRotateGame::OnLevelSolved(bool withEffects)
{
    // CheckFlow can find the same solved board again; the level must count once. SetUpScene clears
    // the flag for the next board.
    if (mSolvedHere)
        return;
    // Raised before the effects, which number tubes and hinges from 1: solving level 0 lights
    // Tube1 and oils Hinge1. With 3 levels, solving level 2 gives 3 >= 3 and ends the game.
    ++mLevelIndex;
    mSolvedHere = true;
    mAllSolved = mLevelIndex >= mLevelCount;
    if (mOnStageSolved)
        mOnStageSolved(mLevelIndex, mAllSolved);
    if (mResetArea)
        mResetArea->mSetActive(false);
    float delay = 0;
    if (withEffects) {
        PlayStageEffects();
        delay = kEffectsTime;
    }
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) {
        // Read before the hide and written back after it, so that the shown state outlasts the
        // hiding.
        const bool shown = hud->IsEndButtonShown();
        hud->HideMinigameEndButton();
        hud->SetEndButtonShown(shown);
    }
    if (!mAllSolved && !mSingleStage)
        AddTimedCommand(nsFunctionInfo::Bind(&TRotateGame::ResetPuzzle, this, false), 0, delay);
    else {
        mPendingWin.Set([this] { ReportWin(); });
        AddTimedCommand(nsFunctionInfo::Bind(&TRotateGame::LeaveAndWin, this), 0, delay);
    }
}

RotateRules::Level TRotateGame::RulesLevel()
{
    RotateRules::Level level;
    level.width = mGrid.GetWidth();
    level.height = mGrid.GetRows();
    for (int r = 0; r < level.height; ++r)
        for (int c = 0; c < level.width; ++c)
            level.kinds.push_back(mGrid.Kind(r, c));
    for (const auto& [number, at] : mHintPositions)
        level.hints[number] = {static_cast<int>(at.x), static_cast<int>(at.y)};
    // The frame position of each end node, from the border cell it opens into.
    const auto frame = [this, &level](const sRotateCell& node, int& x, int& y) {
        // The node's end points into the board, so the node stands on the other side: an end to
        // the right means the left frame column, x = 0. Grid cells count from 1 here, so a start
        // opening right into row 2, column 0 is at (0, 3).
        const int d = node.mEndA & 3;
        for (int r = 0; r < level.height; ++r)
            for (int c = 0; c < level.width; ++c) {
                if (node.mNeighbours[d] != &mGrid.Cell(r, c))
                    continue;
                x = d == RotateRules::kDown || d == RotateRules::kUp ? c + 1 : d == RotateRules::kRight ? 0 : level.width + 1;
                y = d == RotateRules::kDown ? 0 : d == RotateRules::kUp ? level.height + 1 : r + 1;
                return;
            }
        x = y = 1;  // inside the grid: no end
    };
    frame(mStart, level.startX, level.startY);
    frame(mFinish, level.endX, level.endY);
    return level;
}

bool TRotateGame::ShowHint()
{
    UseHint();
    const float step = mScene ? mScene->GetVarFloat("HintDelay", 0.1f) : 0.1f;
    const std::string particle = mScene ? mScene->GetVarString("HintParticle", "PARTICLE_ROT_HINT") : "";
    // One mark, on the first pipe of the hints' way that is not turned its way.
    std::vector<std::pair<int, int>> ends;
    // Row by row, as the index k below is counted. A pipe still turning is listed with the ends it
    // will have when it stops.
    for (int r = 0; r < mGrid.GetRows(); ++r)
        for (int c = 0; c < mGrid.GetWidth(); ++c)
            ends.emplace_back(mGrid.Cell(r, c).mEndA, mGrid.Cell(r, c).mEndB);
    const int k = RotateRules::HintPipeToTurn(RulesLevel(), ends);
    // A negative index means there is no pipe to mark.
    if (k < 0 || mGrid.GetWidth() < 1)
        return true;
    if (const boost::shared_ptr<Clip>& pipe = mGrid.Cell(k / mGrid.GetWidth(), k % mGrid.GetWidth()).mPipe) {
        const TesmiVector2 world = pipe->GetTranslationAbsolute();
        SpawnParticleLater(particle, world.x, world.y, step, true);
    }
    return true;
}

TESMI_REGISTER_CALLBACK(TRotateGame, ResetPuzzle);

}  // namespace Tesmi
