/*
 * Asks the drawable of the calling thread's current GL context for its size, and reads single
 * pixels from its back buffer.
 */
#include "ShownWindow.h"

#include <epoxy/gl.h>
#include <epoxy/glx.h>

namespace Smoke {

void ShownWindowSize(int& width, int& height) {
    unsigned int w = 0, h = 0;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // With no current context the size comes out as 0 x 0.
    if (display != nullptr && drawable != 0) {
        glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
        glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    }
    width = int(w);
    height = int(h);
}

std::uint32_t ShownPixel(int x, int y, int windowHeight) {
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::uint32_t pixel = 0;
    // GL counts rows from the bottom: in a window 600 high, y = 0 reads row 599.
    glReadPixels(x, windowHeight - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    return pixel | 0xFF000000u;
}

}  // namespace Smoke
