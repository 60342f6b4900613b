#include "GlTestWindow.h"

#include "platform/d3d9/D3D9.h"

#include <SDL.h>

GlTestWindow::GlTestWindow(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    D3D9Stand::PrepareWindowAttributes();
    mWindow = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

GlTestWindow::~GlTestWindow() {
    if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

HWND GlTestWindow::Handle() const { return D3D9Stand::HandleFromWindow(mWindow); }
