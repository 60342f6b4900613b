#pragma once
// Modal message boxes in the shape of MessageBoxA, over SDL; without a
// display the caption and text go to stderr. Tests install a handler so that
// nothing waits for a click.
#include "platform/WinTypes.h"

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

// Routes every message box to `handler` instead of the screen; an empty
// handler restores the real boxes. Returns the handler installed before.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace Platform
