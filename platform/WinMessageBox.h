#pragma once
// Modal message boxes in the shape of MessageBoxA, over SDL; without a
// display the caption and text go to stderr. Tests install a handler so that
// nothing waits for a click. SDL sizes its box to the longest line and never
// wraps, so the text is broken into lines that fit the screen first.
#include "platform/WinTypes.h"

#include <cstddef>
#include <functional>
#include <string>

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_ICONERROR = 0x10;
constexpr int IDOK = 1;

// Shows the text and waits until it is closed; returns the button pressed
// (IDOK). The owner window is not consulted: the box is modal to the program.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace Platform {

using MessageBoxHandler =
    std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)>;

// Closes a message box on the screen as if its OK were pressed, for a stop
// signal: safe to call from a signal handler. A box's own process (SDL draws
// a box from a child it forks) ends with the program and keeps none of its
// registered names; after this call a box shows nothing and its text goes
// to stderr.
void CloseMessageBoxesForStop();

// What shows a box and waits for its button (SDL's box by default); true
// when it was shown and closed. For tests that need a box's process with a
// stand-in for the box; an empty one restores SDL's.
using BoxShow = std::function<bool(UINT type, const std::string& caption, const std::string& text)>;
BoxShow SetBoxShow(BoxShow show);

// Routes every message box to `handler` instead of the screen; an empty
// handler restores the real boxes. Returns the handler installed before.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The text with lines of at most `columns` bytes: broken at the last space
// that fits, else after the last path separator, else inside the word (never
// inside a UTF-8 sequence). Line breaks of the text stay.
std::string WrapMessageText(const std::string& text, std::size_t columns);
// The line length that fits a message box on a screen `screenWidth` pixels wide.
std::size_t MessageColumnsFor(int screenWidth);

}  // namespace Platform
