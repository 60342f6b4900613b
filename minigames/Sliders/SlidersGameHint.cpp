// The sliding-block hint: the searched way to the exit, its first moves shown
// as arrows walking over the board.
#include <cmath>

#include <boost/make_shared.hpp>

#include "animation/CirclePath.h"
#include "animation/PathWalker.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"

namespace Tesmi {

namespace {

// Searches a way to the goal from the board's present layout and shows its first moves, one arrow
// clip of the scene per move. ShowHint places the arrows at the blocks' ends and starts them a
// second apart. The commands it starts are kept in mHintCommands, so that HideHint can finish them
// when a new hint is shown or the board goes. If the search fails, a click hint is shown instead.
constexpr float kHintX = 508, kHintY = 72;
constexpr float kArrowSpeed = 200;  // pixels per second

// Moves shown for a way of that many moves.
int ShownMoves(std::size_t length)
{
    // A way of 3 moves shows 1, one of 5 shows 2, and a longer one than 6 shows 4. HideHint has to
    // reach as many arrows, so kHintArrows must not be below 4.
    if (length == 0)
        return 0;
    if (length <= 3)
        return 1;
    if (length <= 5)
        return 2;
    if (length == 6)
        return 3;
    return 4;
}

}  // namespace

void SlidersMinigame::SlidersGame::HideHint()
{
    // Finished before the arrows are hidden, so that walks and particle switches of an old hint do
    // not run on into the next.
    for (const boost::shared_ptr<TCommand>& command : mHintCommands)
        if (command)
            command->Finish();
    mHintCommands.clear();
    mShownHint.clear();
    Scene* scene = mOwner.GetScene();
    for (int n = 1; scene != nullptr && n <= kHintArrows; ++n)
        if (const boost::shared_ptr<Clip> arrow = scene->FindClip("_root.root3.Hint" + std::to_string(n)))
            arrow->SetVisible(false);
}

// Returns false when the search finds no way; a board without blocks counts as true and shows
// nothing.
bool SlidersMinigame::SlidersGame::ShowHint()
{
    if (mBlocks.empty())
        return true;
    const Sliders::HintResult hint = Sliders::SearchHint(mRules.layout, mRules.grid, mRules.goalGrid);
    if (hint.state != AStarSearch::kSucceeded) {
        mOwner.ShowClickHintAt(kHintX, kHintY);
        mOwner.PlaySoundByName("SND_COMMON_HINT", 0, 1.0, false, -1, false);
        return false;
    }
    const int shown = ShownMoves(hint.path.size());
    // Comes before the assignment, because it clears mShownHint too.
    HideHint();
    mShownHint.assign(hint.path.begin(), hint.path.begin() + shown);

    Scene* scene = mOwner.GetScene();
    const float scale = BoardScale(GetDimension());
    const float cell = sBoardCellSize;
    for (int n = 1; n <= shown; ++n) {
        const SlidersMove& move = hint.path[static_cast<std::size_t>(n - 1)];
        if (move.block < 0 || move.block >= static_cast<int>(mBlocks.size()))
            continue;
        const std::string name = "_root.root3.Hint" + std::to_string(n);
        const boost::shared_ptr<Clip> arrow = scene != nullptr ? scene->FindClip(name) : nullptr;
        if (!arrow)
            continue;
        const float delay = static_cast<float>(n - 1);
        arrow->SetVisible(true);
        arrow->SetTranslation(0, 0);
        // The clips are reused from hint to hint and the turn below is added to the present angle,
        // so it starts from 0.
        arrow->SetRotationDegrees(0);
        const Block& block = mBlocks[static_cast<std::size_t>(move.block)];
        const TesmiVector2 at = block.clip->GetTranslationAbsolute();
        // Three cells on a board of 7 are 3 * 1 * 64 = 192 pixels, walked in 0.96 seconds.
        const float length = static_cast<float>(move.cells) * scale * cell;
        const float duration = length / kArrowSpeed;
        const float half = scale * cell * (static_cast<float>(block.length) / 2.0f - 0.5f);
        const float sign = move.positive ? 1.0f : -1.0f;
        TesmiVector2 start = at;
        float endX = 1, endY = 1, turn = 0;
        if (block.horizontal) {
            start.x += sign * half;
            endX = sign * length;
            turn = move.positive ? 180.0f : 0.0f;
        } else {
            start.y += sign * half;
            endY = sign * length;
            turn = move.positive ? -90.0f : 90.0f;
        }
        arrow->SetTranslationAbsolute(start.x, start.y);
        arrow->RotateDegrees(turn);
        const auto walker = boost::make_shared<PathWalker>(arrow);
        // A radius of three times the distance makes the arc almost straight: it bulges about 8
        // pixels over 192.
        walker->AddCirclePath(CirclePath(duration, endX, endY, 3.0f * std::sqrt(endX * endX + endY * endY), true, true));
        mHintCommands.push_back(StartPathWalker(walker, &mOwner.GetCommandManager(), delay));
        // The particles run only while their arrow walks. The name is captured by value, since the
        // loop's string is gone when the calls run.
        for (const std::string& particle : {name + ".par", name + ".parTail"}) {
            mHintCommands.push_back(mOwner.CallLater([owner = &mOwner, particle] { owner->mPauseParticleA(particle, false); }, delay));
            mHintCommands.push_back(
                mOwner.CallLater([owner = &mOwner, particle] { owner->mPauseParticleA(particle, true); }, delay + duration));
        }
    }
    return true;
}

}  // namespace Tesmi
