// Mouse releases on a game screen and the forced pointer moves of the
// hidden-object lists' misclick penalty.
#include <algorithm>

#include "animation/Path.h"
#include "core/InputManager.h"
#include "core/System.h"
#include "game/GamesBase.h"
#include "game/HiddenObjectsList.h"
#include "graphics/widgets/Hint.h"
#include "scenegraph/Binder.h"

namespace Tesmi {

// Hands a mouse release to the description, the hidden-object lists and the base class in turn,
// and moves the pointer along a path over time. StartCursorMove sets up a timed command that calls
// StepCursorMove, and EndCursorMove is its finish callback. The three share the path, duration,
// elapsed time and command, and the mouse is frozen from the start of the move to its end.
void GamesBase::MouseUpAt(int x, int y)
{
    if (IsDescriptionShown() && mDescriptionClickClose &&
        IsInDescriptionRect(mDescriptionRect, static_cast<float>(x), static_cast<float>(y)))
        HideDescription();
    // A list may register or unregister lists while it hears of the click.
    const std::vector<std::weak_ptr<HiddenObjectsList>> lists = mHiddenObjectLists;
    // The loop walks the copy, so a list added meanwhile first hears the next click, and one that
    // has died is skipped.
    for (const auto& entry : lists) {
        if (const std::shared_ptr<HiddenObjectsList> list = entry.lock())
            list->OnSceneClick();
    }
    TGameBaseWidget::MouseUpAt(x, y);
}

void GamesBase::AddHiddenObjectsList(const std::weak_ptr<HiddenObjectsList>& list)
{
    const std::shared_ptr<HiddenObjectsList> added = list.lock();
    for (auto it = mHiddenObjectLists.begin(); it != mHiddenObjectLists.end();) {
        const std::shared_ptr<HiddenObjectsList> held = it->lock();
        // Expired entries go before the comparison, since an expired argument is null too and
        // would otherwise match one. erase returns the next entry, so the loop must not advance
        // again.
        if (!held) {
            it = mHiddenObjectLists.erase(it);
            continue;
        }
        if (held == added)
            return;
        ++it;
    }
    if (added)
        mHiddenObjectLists.push_back(list);
}

void GamesBase::StartCursorMove(const boost::shared_ptr<Path>& path, float duration)
{
    // Ending the earlier move drops its command and zeroes the elapsed time, so the new path
    // starts at its beginning. It also unfreezes the mouse, so the freeze below has to come after
    // it.
    EndCursorMove();
    mCursorPath = path;
    mCursorDuration = duration;
    mCursorCommand = AddTimedStepCommand(nsFunctionInfo::Bind(&GamesBase::StepCursorMove, this, nsFunctionInfo::_1),
                                         duration, 0);
    mCursorCommand->AddFinishCallback(nsFunctionInfo::Bind(&GamesBase::EndCursorMove, this));
    if (const std::shared_ptr<InputManager> input = System::GetInputManager())
        input->FreezeMouse();
}

void GamesBase::StepCursorMove(float step)
{
    // A zero duration would otherwise be a divisor below.
    if (!mCursorPath || mCursorDuration == 0)
        return;
    mCursorElapsed += step;
    // The summed steps may miss the duration by a rounding step: the command's
    // last step is the path's end.
    const bool last = mCursorCommand && mCursorCommand->GetDuration() <= 0;
    // With a duration of 2, an elapsed 0.5 gives 0.25 of the path, and 2.1 is held at 1.
    const float t = last ? 1.0f : std::min(mCursorElapsed / mCursorDuration, 1.0f);
    const TesmiVector2 point = mCursorPath->GetOffset(t);
    MoveMouseTo(point.x, point.y, true);
}

// Also runs when no move is under way; the mouse is unfrozen even then.
void GamesBase::EndCursorMove()
{
    mCursorPath.reset();
    mCursorElapsed = 0;
    mCursorDuration = 0;
    if (mCursorCommand) {
        mCursorCommand->SetActive(false);
        RemoveTimedCommand(mCursorCommand);
        mCursorCommand.reset();
    }
    if (const std::shared_ptr<InputManager> input = System::GetInputManager())
        input->UnfreezeMouse();
}

// Passing false for freeze leaves the frozen state as it was; it does not unfreeze.
void GamesBase::MoveMouseTo(float x, float y, bool freeze)
{
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    if (!input)
        return;
    if (freeze)
        input->FreezeMouse();
    input->SetMousePosition(x, y);
}

}  // namespace Tesmi
