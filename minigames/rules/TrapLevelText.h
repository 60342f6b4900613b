#pragma once
// The texts of a trap stage file's attributes that the reader and the stage
// generator both turn into cell rules.
#include <string>

#include "minigames/rules/TrapBoard.h"

namespace Tesmi {

// A whole decimal integer: an optional sign and digits, nothing else, in range.
bool TrapParseInt(const std::string& text, int& out);
// "column,row" (1-based) appends one position to the block-fire list; any
// other number of parts sets the flag that no fire figure may be blocked.
// False when a part of a position is not an integer.
bool TrapReadBlockFire(const std::string& text, TrapCell& cell);
// Positions separated by ";"; parts that are not two comma-separated
// pieces are skipped. False when a piece of a position is not an integer.
bool TrapReadBannedPlaces(const std::string& text, TrapCell& cell);

}  // namespace Tesmi
