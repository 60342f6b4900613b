// Tutorial pointers and texts of a game screen.
#include "game/GamesBase.h"
#include "game/PointerHint.h"

namespace Tesmi {

void GamesBase::ClearTutorialState()
{
    mOnPointed.clear();
    if (mTutorialPointer)
        mTutorialPointer->Hide();
}

void GamesBase::EndHint()
{
    mHintActive = false;
}

}  // namespace Tesmi
