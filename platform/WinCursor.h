#pragma once
// Mouse cursors in the shape of the Windows cursor calls, over SDL: system
// cursors by their resource numbers, monochrome cursors from AND and XOR
// masks, the current cursor and the display counter of ShowCursor. The state
// is kept here and pushed to SDL whenever SDL's video is up, so it can be
// queried without a display.
#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

struct SDL_Cursor;

// A cursor: a system shape (its resource number) or a mask-built image.
struct HCURSOR__ {
    int systemId = 0;  // 0 for a cursor made by CreateCursor
    int hotX = 0, hotY = 0, width = 0, height = 0;
    std::vector<BYTE> andMask, xorMask;
    SDL_Cursor* sdl = nullptr;  // made when first shown
};

inline LPCSTR MakeIntResourceA(int id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}

constexpr int IDC_ARROW_ID = 32512;
constexpr int IDC_IBEAM_ID = 32513;
constexpr int IDC_WAIT_ID = 32514;
constexpr int IDC_SIZENWSE_ID = 32642;
constexpr int IDC_SIZENESW_ID = 32643;
constexpr int IDC_SIZEWE_ID = 32644;
constexpr int IDC_SIZENS_ID = 32645;
constexpr int IDC_SIZEALL_ID = 32646;
constexpr int IDC_NO_ID = 32648;

// Adds (TRUE) or removes (FALSE) one from the display counter and returns the
// new count; the cursor shows while the count is 0 or more.
int ShowCursor(BOOL show);
// A system cursor when `instance` is null and `name` is a resource number;
// null otherwise.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// A monochrome cursor; each mask holds height rows of width / 8 bytes, most
// significant bit leftmost. AND 1 / XOR 0 is transparent, 0/0 black, 0/1 white.
HCURSOR CreateCursor(HINSTANCE instance, int xHotSpot, int yHotSpot, int width, int height,
                     const void* andPlane, const void* xorPlane);
BOOL DestroyCursor(HCURSOR cursor);
// Makes `cursor` the current shape (null: no cursor) and returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
