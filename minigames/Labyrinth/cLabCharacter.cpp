// The walker and the arrows it takes.
#include <algorithm>
#include <cmath>

#include "graphics/Graphics.h"
#include "minigames/Labyrinth/cLabLevel.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

namespace {

int Sign(float value) { return (value > 0) - (value < 0); }

// Half-cell n's standing point, in pixels from the level's origin.
float StandingPoint(int n) { return float(cLabLevel::kHalfCell * n + 8); }

// The half-cell last reached along one axis at `at`, walking with velocity
// `velocity` on it: the standing point at or behind the walker, the nearest
// one across the walk.
int ReachedHalfCell(float at, float velocity)
{
    const float cells = (at - 8) / float(cLabLevel::kHalfCell);
    if (velocity > 0)
        return int(std::floor(cells));
    if (velocity < 0)
        return int(std::ceil(cells));
    return int(std::lround(cells));
}

}  // namespace

cLabArrow::cLabArrow(int x_, cLabLevel* level_, int y_) : x(x_), y(y_), level(level_)
{
    direction = kLabDown;
    for (int turn = 0; turn < 4 && level; ++turn) {
        if (level->IsOpen(x, y, direction))
            break;
        direction = (direction + 1) & 3;
    }
}

void cLabArrow::Turn()
{
    for (int turn = 0; turn < 4 && level; ++turn) {
        direction = (direction + 1) & 3;
        if (level->IsOpen(x, y, direction))
            break;
    }
}

cLabCharacter::cLabCharacter(cLabLevel* level_, int x, int y) : level(level_)
{
    PlaceAt(x, y);
    auto made = std::make_shared<TImageExRenderable>(std::string(cLabLevel::kCharacterImage));
    if (made->GetImage())
        image = made;
}

void cLabCharacter::PlaceAt(int x, int y)
{
    cellX = targetX = x;
    cellY = targetY = y;
    posX = float(cLabLevel::kHalfCell * x + 8);
    posY = float(cLabLevel::kHalfCell * y + 8);
    velX = velY = 0;
    moving = false;
    followingPath = false;
    path.reset();
}

bool cLabCharacter::StartMove(int d)
{
    if (moving || stopped)
        return false;
    velX = velY = 0;
    targetX = cellX + kLabDx[d & 3];
    targetY = cellY + kLabDy[d & 3];
    velX = kRunSpeed * float(kLabDx[d & 3]);
    velY = kRunSpeed * float(kLabDy[d & 3]);
    if (level && level->IsOpen(cellX, cellY, d & 3)) {
        moving = true;
        direction = d & 3;
        return true;
    }
    targetX = cellX;
    targetY = cellY;
    velX = velY = 0;
    moving = false;
    return false;
}

void cLabCharacter::Update(float seconds)
{
    if (!moving || stopped || !level)
        return;
    const float step = seconds / 0.01f;
    const float dirX = velX, dirY = velY;
    float x = posX + velX * step;
    float y = posY + velY * step;
    // A long frame ends the step on the target, never past it.
    const float tx = StandingPoint(targetX), ty = StandingPoint(targetY);
    if ((velX > 0 && x > tx) || (velX < 0 && x < tx)) {
        x = tx;
        velX = 0;
    }
    if ((velY > 0 && y > ty) || (velY < 0 && y < ty)) {
        y = ty;
        velY = 0;
    }
    // The half-cell is the last one whose standing point the walk has reached,
    // so it follows the walk the same way whatever the frame's length.
    int cx = ReachedHalfCell(x, dirX), cy = ReachedHalfCell(y, dirY);
    if (!level->IsFree(cx, cy)) {
        // Off the free ways (no walk between open half-cells gets there): the
        // character stands on its half-cell and the step ends.
        cx = cellX;
        cy = cellY;
        x = StandingPoint(cx);
        y = StandingPoint(cy);
        targetX = cx;
        targetY = cy;
        velX = velY = 0;
    }
    posX = x;
    posY = y;
    cellX = cx;
    cellY = cy;
    if (velX == 0 && velY == 0) {
        if (followingPath) {
            NextPathStep();
        } else {
            moving = false;
            const int effectX = int(posX + level->GetOriginX()), effectY = int(posY + level->GetOriginY()) + 4;
            if (level->HasKey(cellX, cellY)) {
                level->PlaySound(cLabLevel::kKeyCollectSound);
                level->TakeKey();
                level->ClearKey(cellX, cellY);
                level->SpawnParticle(cLabLevel::kKeyCollectParticle, effectX, effectY);
                level->PlaySound(cLabLevel::kKeySpawnSound);
            }
            const std::shared_ptr<cLabArrow> arrow = level->GetArrow(cellX, cellY);
            if (arrow && level->IsOpen(cellX, cellY, arrow->direction)) {
                level->SpawnParticle(cLabLevel::kArrowDisappearParticle, effectX, effectY);
                level->PlaySound(cLabLevel::kArrowCollectSound);
                StartMove(arrow->direction);
                level->SetArrow(cellX, cellY, nullptr);
            } else if (level->IsOpen(cellX, cellY, direction)) {
                StartMove(direction);
            } else {
                BadMove();
            }
        }
    }
    walkTime += seconds;
}

void cLabCharacter::BadMove()
{
    if (level)
        level->PlaySound(cLabLevel::kBadMoveSound);
    if (badMoveCallback)
        badMoveCallback();
}

void cLabCharacter::FollowPath(const std::shared_ptr<cFinalPath>& newPath)
{
    followingPath = true;
    path = newPath;
    // A walk back that starts between two half-cells first steps onto the
    // character's own half-cell, the path's first point.
    const bool standing = posX == StandingPoint(cellX) && posY == StandingPoint(cellY);
    pathIndex = standing ? 0 : -1;
    moving = true;
    NextPathStep();
}

void cLabCharacter::NextPathStep()
{
    ++pathIndex;
    if (!path || pathIndex >= path->Count()) {
        moving = false;
        followingPath = false;
        velX = velY = 0;
        if (pathDoneCallback)
            pathDoneCallback();
        return;
    }
    targetX = path->CellX(pathIndex);
    targetY = path->CellY(pathIndex);
    const int dx = Sign(StandingPoint(targetX) - posX), dy = Sign(StandingPoint(targetY) - posY);
    if (dx < 0)
        direction = kLabLeft;
    else if (dx > 0)
        direction = kLabRight;
    if (dy < 0)
        direction = kLabUp;
    else if (dy > 0)
        direction = kLabDown;
    velX = kBackSpeed * float(dx);
    velY = kBackSpeed * float(dy);
}

void cLabCharacter::Draw(Graphics* g, int x, int y)
{
    if (image) {
        const int cells = std::max(1, image->GetFrameCount());
        const bool walking = std::sqrt(velX * velX + velY * velY) > 0;
        image->SetCurrentFrame(std::int16_t(walking ? int(walkTime * 10) % cells : 0));
        TesmiTransform2D matrix = TesmiTransform2D::MakeRotationDegrees(float(direction) * -90.0f);
        matrix.SetTranslation(posX + float(x), posY + float(y));
        image->Draw(g, &matrix);
        return;
    }
    g->SetColor(Color(0, 255, 0, 255));
    g->FillRect(posX + float(x), posY + float(y), 8, 8);
}

void cLabArrow::Draw(Graphics* g)
{
    if (!level || !level->GetArrowPicture())
        return;
    const TesmiVector2 at = level->HalfCellCentre(x, y);
    level->DrawPicture(g, level->GetArrowPicture(), at.x - 2, at.y, float(direction) * -90.0f);
}

}  // namespace Tesmi
