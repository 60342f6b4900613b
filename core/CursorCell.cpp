#include "core/CursorCell.h"

namespace Tesmi {

TRect<int> CursorCell(int cellWidth, int cellHeight, int imageWidth, int imageHeight, int frame) {
    if (cellWidth <= 0 || cellHeight <= 0) return TRect<int>(0, 0, 0, 0);
    const int columns = imageWidth / cellWidth;
    const int rows = imageHeight / cellHeight;
    // A grid of no columns or no rows would divide by zero: show the first cell.
    if (columns < 1 || rows < 1 || frame < 0) return TRect<int>(0, 0, cellWidth, cellHeight);
    const int x = cellWidth * (frame % columns);
    const int y = cellHeight * ((frame / columns) % rows);
    return TRect<int>(x, y, cellWidth, cellHeight);
}

}  // namespace Tesmi
