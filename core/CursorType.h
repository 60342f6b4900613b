#pragma once
// Cursor kinds: the index of the application's custom cursor images and the
// shape the cursor manager gives the system cursor.
namespace Tesmi {

enum CursorType : int {
    CURSOR_POINTER = 0,
    CURSOR_HAND = 1,
    CURSOR_DRAGGING = 2,
    CURSOR_TEXT = 3,
    CURSOR_CIRCLE_SLASH = 4,
    CURSOR_SIZEALL = 5,
    CURSOR_SIZENESW = 6,
    CURSOR_SIZENS = 7,
    CURSOR_SIZENWSE = 8,
    CURSOR_SIZEWE = 9,
    CURSOR_WAIT = 10,
    CURSOR_NONE = 11,
    NUM_CURSORS = 16
};

}  // namespace Tesmi
