// The run, the walk back, the exit test, the hint and the level's sounds and
// effects.
#include "minigames/Labyrinth/cLabLevel.h"

#include "animation/flarnParticleManager.h"
#include "core/IZoomManager.h"
#include "core/System.h"
#include "minigames/Labyrinth/TLabirynth.h"

namespace Tesmi {

// Tries the directions in order until one sets the character moving; the loop reads that from its
// moving flag, not from StartMove's result.
void cLabLevel::StartRun()
{
    mInputEnabled = false;
    if (!mCharacter)
        return;
    for (int direction = kLabUp; direction <= kLabLeft && !mCharacter->moving; ++direction)
        mCharacter->StartMove(direction);
    StartLoopingSound(kMovingSound);
}

// Starts the walk back from wherever the character stands. Input and the reset sound are put right
// in OnWalkBackDone, which the character's pathDoneCallback calls.
void cLabLevel::Reset()
{
    mInputEnabled = false;
    StartLoopingSound(kResetSound);
    ClearArrows();
    if (!mCharacter)
        return;
    const std::shared_ptr<cFinalPath> path = PathTo(mData.startX, mData.startY);
    if (path) {
        mCharacter->FollowPath(path);
        return;
    }
    // No way back within the search's budget: the character stands on the
    // start at once and the walk back ends as usual.
    mCharacter->PlaceAt(mData.startX, mData.startY);
    // No path is followed here, so the callback has to be run by hand; otherwise input would stay
    // off and the reset sound would go on looping.
    OnWalkBackDone();
}

// The character moves first, so the exit test sees this frame's half-cell.
void cLabLevel::UpdateLevel(float seconds)
{
    if (!mCharacter)
        return;
    mCharacter->Update(seconds);
    const bool wasAtExit = mAtExit;
    mAtExit = mCharacter->cellX == mData.exitX && mCharacter->cellY == mData.exitY;
    if (mAtExit) {
        StopLoopingSound(kMovingSound);
        if (mKeysLeft < 1) {
            mCharacter->stopped = true;
            if (mWinCallback) {
                // Copied and cleared before the call, so it fires once although later frames still
                // find the character at the exit, and a new callback set from inside it is not
                // wiped.
                const Callback win = mWinCallback;
                mWinCallback.clear();
                win();
            }
        } else if (!wasAtExit) {
            // Once per arrival: the walk back leaves the exit half-cell only
            // after a few updates.
            if (mNotEnoughKeysCallback) {
                const Callback missing = mNotEnoughKeysCallback;
                mNotEnoughKeysCallback.clear();
                missing();
            }
            Reset();
        }
    }
    if (mHint) {
        mHint->Step();
        if (mHint->IsFinished())
            mHint.reset();
    }
    // A negative timer is idle. After a bad move it starts at 1; with frames of 0.25 s it reaches
    // 0 on the fourth, and is set idle before Reset so that it runs once.
    if (mResetTimer >= 0) {
        mResetTimer -= seconds;
        if (mResetTimer <= 0) {
            mResetTimer = -1;
            Reset();
        }
    }
}

// Searches from the character's present half-cell, not from the start. The result is null without
// a character or walls, or when the search finds nothing.
std::shared_ptr<cFinalPath> cLabLevel::PathTo(int x, int y) const
{
    if (!mCharacter || mData.walls.empty())
        return nullptr;
    return FindLabPath(LabGridOf(mData, mCharacter->cellX, mCharacter->cellY), x, y);
}

void cLabLevel::ShowHint(const LabParticle& system)
{
    const std::shared_ptr<cFinalPath> path = PathTo(mData.exitX, mData.exitY);
    if (!path)
        return;
    // A path was found, so PathTo has already made sure there is a character. A hint still running
    // is replaced.
    mHint = std::make_shared<cLabHint>(mCharacter->cellX, mCharacter->cellY, path);
    mHint->SetParticle(system);
}

void cLabLevel::OnBadMove()
{
    StopLoopingSound(kMovingSound);
    if (mCharacter)
        mCharacter->direction = (mCharacter->direction + 2) & 3;
    mResetTimer = kResetDelay;
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoom(0, 0.5f);
    if (mDeadEndCallback)
        mDeadEndCallback();
}

void cLabLevel::OnWalkBackDone()
{
    StopLoopingSound(kResetSound);
    mInputEnabled = true;
    RespawnKeys(true);
    // The keys are back, and so is their count.
    mKeysLeft = mKeysTotal;
    if (mCharacter)
        mCharacter->direction = kLabRight;
    if (mWalkBackDoneCallback)
        mWalkBackDoneCallback();
}

// Returns an empty pointer when there is no spawner, so a caller that keeps the result has to test
// it.
LabParticle cLabLevel::SpawnParticle(const std::string& id, int x, int y)
{
    LabParticle system;
    if (!mSpawner)
        return system;
    mSpawner->SpawnParticles(system, x, y, id);
    if (system && mOwner && mOwner->GetParticleManager())
        mOwner->GetParticleManager()->HidePS(system, false);
    return system;
}

void cLabLevel::PlaySound(const char* id)
{
    // Once, not looped and not tracked: the application's one-shot sound.
    if (mOwner)
        mOwner->PlaySoundByName(id, 0, 1.0, false, -1, false);
}

// The sound loops until StopLoopingSound is called with the same id, so each start needs its stop.
void cLabLevel::StartLoopingSound(const char* id)
{
    if (mOwner)
        mOwner->PlaySoundByName(id, 0, 1.0, true, -1, false);
}

void cLabLevel::StopLoopingSound(const char* id)
{
    if (mOwner)
        mOwner->StopSoundByName(id, false);
}

}  // namespace Tesmi
