/*
 * Opens a hidden GL window and destroys it again; if either step of opening fails, the window
 * pointer stays null and IsOpen() reports it.
 */
#include "GlTestWindow.h"

#include "platform/SdlVideo.h"
#include "platform/d3d9/D3D9.h"

#include <SDL.h>

GlTestWindow::GlTestWindow(int width, int height) {
    if (!Platform::EnsureSdlVideo()) return;
    // SDL reads the GL attributes while creating the window, so they must be set first.
    D3D9Stand::PrepareWindowAttributes();
    mWindow = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

GlTestWindow::~GlTestWindow() {
    if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
}

HWND GlTestWindow::Handle() const { return D3D9Stand::HandleFromWindow(mWindow); }
