#include "game/HiddenObjectsList.h"

namespace Tesmi {

HiddenObjectsList::~HiddenObjectsList() = default;

void HiddenObjectsList::Update(float seconds)
{
    mElapsed += seconds;
}

void HiddenObjectsList::ClearRecords()
{
    mElapsed = 0;
}

}  // namespace Tesmi
