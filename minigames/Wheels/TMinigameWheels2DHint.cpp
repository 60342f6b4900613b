// The wheels screen's hint: the clicks of a searched solution, the first few
// of them shown one per second as circling arrows over their wheels.
#include "minigames/Wheels/TMinigameWheels2D.h"

#include <cstdint>

#include "minigames/rules/WheelsRules.h"
#include "minigames/rules/WheelsSearch.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

bool TMinigameWheels2D::UseHint()
{
    // The search's state holds seven wheels; more would be read past it.
    // Before the set-up and after the finish there is no board to solve.
    if (mWheelCount > sWheelsState::kMaxWheels || !mSetUp || mFinished)
        return false;
    sWheelsState::sWheelCount = static_cast<std::uint8_t>(mWheelCount);
    sWheelsState::sGoalPosition = static_cast<std::uint8_t>(mTargetIndex);
    sWheelsState::SetPartners(mLinks);
    std::vector<int> moves = SolveWheels(mPositions);
    if (moves.empty())
        return false;
    moves.resize(static_cast<std::size_t>(Wheels::HintArrowCount(static_cast<int>(moves.size()))));
    for (std::size_t j = 0; j < moves.size(); ++j)
        AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::ShowMoveArrow, this, moves[j] + 1,
                                             static_cast<int>(j) + 1),
                        0, static_cast<float>(j));
    PlaySoundByName("SND_COMMON_HINT", 0, 1.0, false, -1, false);
    return true;
}

void TMinigameWheels2D::ShowMoveArrow(int wheel, int order)
{
    const boost::shared_ptr<Clip> clip = FindClipOfScene(WheelPath(wheel));
    if (!clip)
        return;
    const TesmiVector2 at = clip->GetTranslationAbsolute();
    ShowCirclingHint(kArrowParticle, at.x, at.y, kArrowRadiusStep * static_cast<float>(order) + kArrowRadiusStep,
                     kArrowSpeed, kArrowTurns, true, false);
}

TESMI_REGISTER_CALLBACK(TMinigameWheels2D, ShowMoveArrow);

}  // namespace Tesmi
