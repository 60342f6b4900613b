#pragma once
// Moves the display's pointer as another client of the display does (a
// tablet, a remote desktop, a warp by another program): the pointer is at
// the new place at once, with no relative motion on the way.
namespace Smoke {

// False when the display cannot be opened.
bool JumpPointerOnDesktop(int x, int y);

}  // namespace Smoke
