#pragma once
// The cell of an animated cursor image to show for a frame: the image is a
// grid of cells of the given size, read row by row.
#include "core/TRect.h"

namespace Tesmi {

// The cell of `frame`, wrapping over the grid. An image not wider or not
// taller than one cell is shown as one cell; a cell without area gives an
// empty rectangle.
TRect<int> CursorCell(int cellWidth, int cellHeight, int imageWidth, int imageHeight, int frame);

}  // namespace Tesmi
