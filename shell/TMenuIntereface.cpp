/*
 * Keeps the HUD's link to its owner; a null owner is allowed and just skips the hand-over.
 */
#include "shell/TMenuIntereface.h"

#include "game/GamesBase.h"

namespace Tesmi {

TMenuIntereface::TMenuIntereface(GamesBase* owner, Font* font, Image* image) : mOwner(owner)
{
    if (owner) {
        owner->SetButtonFont(font);
        owner->SetFadeImage(image);
    }
}

TMenuIntereface::~TMenuIntereface() = default;

}  // namespace Tesmi
