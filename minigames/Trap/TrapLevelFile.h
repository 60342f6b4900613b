#pragma once
// The trap stage file reader: "TrapLevelDefinition" with the board size, the
// stages left, the pieces with their rules and emitters, and the solution's
// "Hint" moves with their nested alternatives.
#include <string>

#include "minigames/rules/TrapBoard.h"

namespace Tesmi {

// Reads the file into the board, its emitters and solution, and the count of
// stages left. True when the root element was read completely; on an error
// the text is logged, false is answered, and what was read before it stays.
bool ReadTrapLevelFile(const std::string& path, TrapBoard& board, int& stagesLeft);

}  // namespace Tesmi
