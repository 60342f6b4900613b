// The rotation levels, read from the variables of the game's own scene.
#include "minigames/Rotate/TRotateGame.h"

#include <cstdio>

#include "minigames/rules/RotateRules.h"
#include "scene/Scene.h"

namespace Tesmi {

namespace {

// Fills the grid's kinds, the hint cells and the two end nodes for one level from scene variables,
// or from a fixed 5 by 5 board when the scene gives no usable size. The end nodes sit outside the
// grid and hold plain pointers into it, so they are unlinked before the resize and linked again
// after it. The level number goes into the keys as it is while rows count from 1, so the first row
// of level 0 is L0_Y1. Placing the hinges needs the cell width, which the scene set-up measures
// after the level is read.
std::string Key(const char* format, int a, int b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The built-in level's kinds, rows from top to bottom.
const int kBuiltInKinds[5][5] = {
    {0, 1, 1, 0, 0}, {0, 2, 1, 1, 0}, {2, 1, 0, 2, 1}, {0, 0, 0, 1, 1}, {0, 0, 0, 0, 0},
};

}  // namespace

void TRotateGame::ReadLevels(int level)
{
    // The resize below frees the cells the end nodes may still point at.
    mStart.Unlink();
    mFinish.Unlink();
    const Scene* scene = mSubGame.mScene.get();
    sActiveObjectDesc defaults;
    defaults.Width = 5;
    defaults.Height = 5;
    sActiveObjectDesc size;
    // A size that leaves no cell, or asks for a huge board, is no level either.
    if (!scene || !scene->GetObjectDesc(Key("Level%d", level).c_str(), size, defaults) || size.Width < 1 ||
        size.Height < 1 || size.Width > RotateRules::kMaxSide || size.Height > RotateRules::kMaxSide) {
        LoadBuiltInLevel();
        return;
    }
    mWidth = size.Width;
    mRows = size.Height;
    mGrid.Resize(mWidth, mRows);
    // The kinds of one row are contiguous, so the parser gets a pointer to the row's first kind
    // and the width.
    for (int r = 1; r <= mRows; ++r)
        RotateRules::ParseRowKinds(scene->GetVarString(Key("L%d_Y%d", level, r).c_str(), ""), mWidth,
                                   &mGrid.Kind(r - 1, 0));
    mHintPositions.clear();
    for (int r = 1; r <= mRows; ++r) {
        const std::string hints = scene->GetVarString(Key("L%d_Y%d_HINT", level, r).c_str(), "");
        // A number given twice keeps the later cell.
        for (const RotateRules::HintToken& hint : RotateRules::ParseHintRow(hints, mWidth, mWidth * mRows))
            mHintPositions[hint.number] = TesmiVector2(static_cast<float>(hint.column), static_cast<float>(r - 1));
    }
    TesmiVector2 start;
    TesmiVector2 finish;
    // End points use frame coordinates, where the cells count from 1 and the frame lies at 0 and
    // at size + 1. The defaults put the start above column 1 and the end below it, at (1, 6) for 5
    // rows.
    scene->GetVarPoint(Key("L%d_Start", level).c_str(), start, TesmiVector2(1, 0));
    scene->GetVarPoint(Key("L%d_End", level).c_str(), finish, TesmiVector2(1, static_cast<float>(mRows + 1)));
    PlaceEndNode(mStart, RotateRules::FrameCoordinate(start.y, mRows), RotateRules::FrameCoordinate(start.x, mWidth));
    PlaceEndNode(mFinish, RotateRules::FrameCoordinate(finish.y, mRows),
                 RotateRules::FrameCoordinate(finish.x, mWidth));
    // Set after PlaceEndNode, whose Unlink clears it.
    mStart.mCameFrom = &mStart;
}

// Returns false without touching the node when the point gives no place on the border; after
// ReadLevels' unlinking the node then has no neighbours and the flow cannot pass it.
bool TRotateGame::PlaceEndNode(sRotateCell& node, int y, int x)
{
    RotateRules::EndPlace place;
    if (!RotateRules::PlaceEnd(x, y, mWidth, mRows, place) || !mGrid.Contains(place.row, place.column))
        return false;
    sRotateCell& border = mGrid.Cell(place.row, place.column);
    node.Unlink();
    node.mNeighbours[place.direction] = &border;
    node.mEndA = node.mEndB = place.direction;
    border.mNeighbours[RotateRules::Opposite(place.direction)] = &node;
    return true;
}

void TRotateGame::LoadBuiltInLevel()
{
    mWidth = 5;
    mRows = 5;
    mGrid.Resize(mWidth, mRows);
    for (int r = 0; r < mRows; ++r)
        for (int c = 0; c < mWidth; ++c)
            mGrid.Kind(r, c) = kBuiltInKinds[r][c];
    mHintPositions.clear();
    mStart.Unlink();
    // The flow enters row 2 from the left and leaves the same row on the right, in frame
    // coordinates (0, 3) and (6, 3).
    mStart.mNeighbours[RotateRules::kRight] = &mGrid.Cell(2, 0);
    mStart.mEndA = mStart.mEndB = RotateRules::kRight;
    mStart.mCameFrom = &mStart;
    mFinish.Unlink();
    mFinish.mNeighbours[RotateRules::kLeft] = &mGrid.Cell(2, 4);
    mFinish.mEndA = mFinish.mEndB = RotateRules::kLeft;
    mGrid.Cell(2, 0).mNeighbours[RotateRules::kLeft] = &mStart;
    mGrid.Cell(2, 4).mNeighbours[RotateRules::kRight] = &mFinish;
}

void TRotateGame::PlaceHinge(int hinge)
{
    int offset = -1;
    mSubGame.mScene->GetVarInt(Key("L%d_Hinge%dPos", mLevelIndex, hinge).c_str(), offset, -1);
    // The offset counts cells: at -1 and a cell width of 80 the clips move 80 to the left. The
    // move is relative, so it may run only once per scene load.
    const TesmiVector2 move(static_cast<float>(mCellWidth * offset), 0);
    for (const char* format :
         {"_root.Rotate.Hinges.Hinge%d", "_root.Rotate.Hinges.RustHinge%d", "_root.Rotate.Hinges.GlowHinge%d",
          "_root.Rotate.FinalTubes.Base%d", "_root.Rotate.FinalTubes.Tube%d"})
        if (const boost::shared_ptr<Clip> clip = mSubGame.mScene->FindClip(Key(format, hinge)))
            clip->TranslateV(move);
}

}  // namespace Tesmi
