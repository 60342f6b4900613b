/*
 * Chooses the mouse cursor's shape and drives the system's display counter, two separate things
 * that both decide whether a cursor is seen. The hand shapes are built from text art in Init and
 * owned here until Shutdown; the others are shared system cursors, loaded at each use and not
 * destroyed. Init has to come before the hand shapes are asked for, since their handles are null
 * until then and a null handle shows no cursor.
 */
#include "core/WinCursorManager.h"

#include "platform/WinCursor.h"

#include <array>

namespace Tesmi {

namespace {

// 32 x 32 cursor art: '.' transparent, '#' black, '-' white.
using CursorArt = std::array<const char*, 32>;

// Rows run top to bottom. The hot spot given in Init, column 11 of row 4, is the middle of the
// fingertip's top edge, so it has to move with the drawing.
const CursorArt kPointingHand = {
    "................................",
    "................................",
    "................................",
    "................................",
    "..........###...................",
    ".........#---#..................",
    ".........#---#..................",
    ".........#---#..................",
    ".........#---#..................",
    ".........#---####...............",
    ".........#---#---###............",
    ".........#---#---#--###.........",
    ".........#---#---#--#--#........",
    "......##.#---#---#--#--#........",
    ".....#--##-------------#........",
    ".....#---#-------------#........",
    "......#--#-------------#........",
    ".......#---------------#........",
    ".......#--------------#.........",
    "........#-------------#.........",
    "........#------------#..........",
    ".........#-----------#..........",
    ".........#-----------#..........",
    ".........#############..........",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// Its hot spot, column 15 of row 10, lies inside the hand just below the fingers, not at a tip.
const CursorArt kOpenHand = {
    "................................",
    "................................",
    "..............##................",
    "..........##.#--#.##............",
    ".........#--##--##--#...........",
    ".........#--##--##--#...........",
    ".........#--##--##--#.##........",
    ".........#--##--##--##--#.......",
    ".........#--##--##--##--#.......",
    ".........#--##--##--##--#.......",
    "...##....#--#---#---#---#.......",
    "..#--#...#--------------#.......",
    "..#---#..#--------------#.......",
    "...#---#.#--------------#.......",
    "....#---##--------------#.......",
    ".....#------------------#.......",
    "......#-----------------#.......",
    ".......#---------------#........",
    "........#--------------#........",
    ".........#------------#.........",
    "..........#-----------#.........",
    "..........#############.........",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// Builds the AND and XOR masks of the art and makes the cursor.
HCURSOR CreateCursorFromArt(const CursorArt& art, int hotX, int hotY) {
    // One bit per pixel, 4 bytes a row for 32 rows. AND 1 with XOR 0 keeps the screen, 0 with 0
    // paints black, and 0 with 1 paints white, so black needs no bit in either mask.
    std::array<BYTE, 128> andMask{}, xorMask{};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The leftmost pixel is the highest bit: x 10 in row 4 falls in byte 17, bit 0x20.
            const int byte = y * 4 + x / 8;
            const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
            if (art[y][x] == '.') andMask[byte] |= bit;
            if (art[y][x] == '-') xorMask[byte] |= bit;
        }
    }
    return ::CreateCursor(nullptr, hotX, hotY, 32, 32, andMask.data(), xorMask.data());
}

// Kinds not listed fall back to the arrow; SetCursor deals with the two hands and the empty cursor
// before it gets here.
int SystemCursorId(CursorType type) {
    switch (type) {
        case CURSOR_TEXT: return IDC_IBEAM_ID;
        case CURSOR_CIRCLE_SLASH: return IDC_NO_ID;
        case CURSOR_SIZEALL: return IDC_SIZEALL_ID;
        case CURSOR_SIZENESW: return IDC_SIZENESW_ID;
        case CURSOR_SIZENS: return IDC_SIZENS_ID;
        case CURSOR_SIZENWSE: return IDC_SIZENWSE_ID;
        case CURSOR_SIZEWE: return IDC_SIZEWE_ID;
        case CURSOR_WAIT: return IDC_WAIT_ID;
        default: return IDC_ARROW_ID;
    }
}

}  // namespace

void WinCursorManager::Init() {
    mHandCursor = CreateCursorFromArt(kPointingHand, 11, 4);
    mDragCursor = CreateCursorFromArt(kOpenHand, 15, 10);
}

void WinCursorManager::Shutdown() {
    ::DestroyCursor(mHandCursor);
    ::DestroyCursor(mDragCursor);
    // Cleared so that a later SetCursor passes null and not a destroyed handle.
    mHandCursor = nullptr;
    mDragCursor = nullptr;
}

// The counter can be read only by changing it, so one step down is undone by one step up, whose
// result is the original value: 0 goes to -1 and back to 0, which counts as visible.
bool WinCursorManager::IsCursorVisible() {
    ::ShowCursor(FALSE);
    return ::ShowCursor(TRUE) >= 0;
}

// From -3 this takes three calls, ending at 0. The call in the condition runs at least once, so a
// counter already at 0 rises to 1.
void WinCursorManager::ShowCursor() {
    while (::ShowCursor(TRUE) < 0) {
    }
}

// Mirrors ShowCursor: from 1 it takes two calls and stops at -1.
void WinCursorManager::HideCursor() {
    while (::ShowCursor(FALSE) >= 0) {
    }
}

void WinCursorManager::SetDefaultCursor() {
    ::SetCursor(::LoadCursorA(nullptr, MakeIntResourceA(IDC_ARROW_ID)));
    ShowCursor();
}

void WinCursorManager::SetCursor(CursorType type) {
    // The range test comes first, so an unknown value ends as the arrow.
    if (type < CURSOR_POINTER || type > CURSOR_NONE) {
        SetDefaultCursor();
        return;
    }
    if (type == CURSOR_HAND) {
        ::SetCursor(mHandCursor);
    } else if (type == CURSOR_DRAGGING) {
        ::SetCursor(mDragCursor);
    } else if (type == CURSOR_NONE) {
        ::SetCursor(nullptr);
    } else {
        ::SetCursor(::LoadCursorA(nullptr, MakeIntResourceA(SystemCursorId(type))));
    }
    // Runs for CURSOR_NONE as well: the counter then says visible while the null shape draws
    // nothing, so IsCursorVisible still answers true.
    ShowCursor();
}

}  // namespace Tesmi
