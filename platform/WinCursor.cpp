/*
 * Keeps the current cursor and the display counter in file-level variables, and ApplyToSdl carries
 * both to SDL after a change. System cursors sit in a process-wide map and are shared by their
 * users; mask cursors belong to whoever created them until DestroyCursor. Either kind gets its SDL
 * object when first applied with video up, so cursors can be made and selected earlier.
 */
#include "platform/WinCursor.h"

#include <SDL.h>

#include <map>
#include <memory>

namespace {

int gDisplayCount = 0;
HCURSOR gCurrent = nullptr;

SDL_SystemCursor SdlSystemCursor(int id) {
    switch (id) {
        case IDC_IBEAM_ID: return SDL_SYSTEM_CURSOR_IBEAM;
        case IDC_WAIT_ID: return SDL_SYSTEM_CURSOR_WAIT;
        case IDC_SIZENWSE_ID: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case IDC_SIZENESW_ID: return SDL_SYSTEM_CURSOR_SIZENESW;
        case IDC_SIZEWE_ID: return SDL_SYSTEM_CURSOR_SIZEWE;
        case IDC_SIZENS_ID: return SDL_SYSTEM_CURSOR_SIZENS;
        case IDC_SIZEALL_ID: return SDL_SYSTEM_CURSOR_SIZEALL;
        case IDC_NO_ID: return SDL_SYSTEM_CURSOR_NO;
        default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Keep this list in step with SdlSystemCursor: an id added only here would show as the arrow, its
// default.
bool IsSystemCursorId(int id) {
    switch (id) {
        case IDC_ARROW_ID: case IDC_IBEAM_ID: case IDC_WAIT_ID: case IDC_SIZENWSE_ID:
        case IDC_SIZENESW_ID: case IDC_SIZEWE_ID: case IDC_SIZENS_ID: case IDC_SIZEALL_ID:
        case IDC_NO_ID:
            return true;
        default:
            return false;
    }
}

// Windows masks to SDL's: SDL's mask is the inverse of AND; SDL's data bit
// (black) is set where AND and XOR agree.
SDL_Cursor* CreateSdlMaskCursor(const HCURSOR__& cursor) {
    std::vector<Uint8> data(cursor.andMask.size()), mask(cursor.andMask.size());
    for (size_t i = 0; i < data.size(); ++i) {
        // For one pixel, AND 0 / XOR 0 gives data 1 and mask 1, black; AND 0 / XOR 1 gives data 0
        // and mask 1, white; AND 1 / XOR 0 gives 0 and 0, transparent.
        data[i] = static_cast<Uint8>(~(cursor.andMask[i] ^ cursor.xorMask[i]));
        mask[i] = static_cast<Uint8>(~cursor.andMask[i]);
    }
    return SDL_CreateCursor(data.data(), mask.data(), cursor.width, cursor.height, cursor.hotX,
                            cursor.hotY);
}

// Shows the current shape when the counter allows it; no-op without video.
void ApplyToSdl() {
    // Nothing is lost by returning: the variables keep the state, and the next call with video up
    // applies it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    bool visible = gDisplayCount >= 0 && gCurrent != nullptr;
    if (gCurrent) {
        // If SDL cannot make the cursor, the pointer stays null and the next call tries again.
        if (!gCurrent->sdl) {
            gCurrent->sdl = gCurrent->systemId ? SDL_CreateSystemCursor(SdlSystemCursor(gCurrent->systemId))
                                               : CreateSdlMaskCursor(*gCurrent);
        }
        // Setting the cursor SDL shows already would only send it to the display again.
        if (gCurrent->sdl && SDL_GetCursor() != gCurrent->sdl) SDL_SetCursor(gCurrent->sdl);
    }
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// System cursors are shared and live for the whole process.
std::map<int, std::unique_ptr<HCURSOR__>>& SystemCursors() {
    static std::map<int, std::unique_ptr<HCURSOR__>> cursors;
    return cursors;
}

}  // namespace

int ShowCursor(BOOL show) {
    // The count starts at 0, which is visible. Two hiding calls bring it to -2, and it then takes
    // two showing calls to get the cursor back.
    gDisplayCount += show ? 1 : -1;
    ApplyToSdl();
    return gDisplayCount;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    auto id = reinterpret_cast<std::uintptr_t>(name);
    // Resource numbers fit in 16 bits; a larger value is a real string pointer, and testing that
    // first keeps the cast to int from cutting it down.
    if (instance != nullptr || id > 0xFFFF || !IsSystemCursorId(static_cast<int>(id))) return nullptr;
    auto& slot = SystemCursors()[static_cast<int>(id)];
    if (!slot) {
        slot = std::make_unique<HCURSOR__>();
        slot->systemId = static_cast<int>(id);
    }
    return slot.get();
}

HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int width, int height, const void* andPlane,
                     const void* xorPlane) {
    if (width <= 0 || height <= 0 || width % 8 != 0 || !andPlane || !xorPlane) return nullptr;
    auto cursor = new HCURSOR__();
    cursor->hotX = xHotSpot;
    cursor->hotY = yHotSpot;
    cursor->width = width;
    cursor->height = height;
    // A 16 by 16 cursor has 2 bytes per row, so 32 bytes are copied from each plane, and the
    // caller may free its planes afterwards.
    size_t bytes = static_cast<size_t>(width / 8) * static_cast<size_t>(height);
    const BYTE* andBytes = static_cast<const BYTE*>(andPlane);
    const BYTE* xorBytes = static_cast<const BYTE*>(xorPlane);
    cursor->andMask.assign(andBytes, andBytes + bytes);
    cursor->xorMask.assign(xorBytes, xorBytes + bytes);
    return cursor;
}

BOOL DestroyCursor(HCURSOR cursor) {
    // System cursors are owned by the map, so deleting one here would free it twice.
    if (!cursor || cursor->systemId != 0) return FALSE;
    if (gCurrent == cursor) {
        // Deselect before freeing, so that neither ApplyToSdl nor a later GetCursor meets a
        // deleted cursor.
        gCurrent = nullptr;
        ApplyToSdl();
    }
    if (cursor->sdl) SDL_FreeCursor(cursor->sdl);
    delete cursor;
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = gCurrent;
    gCurrent = cursor;
    ApplyToSdl();
    return previous;
}

HCURSOR GetCursor() {
    return gCurrent;
}
