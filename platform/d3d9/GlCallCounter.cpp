// Counting the GL calls of the stand-in: while counting, each GL entry point
// the stand-in uses is routed through a wrapper that counts and calls the
// driver's function, fetched by name from the current context.
#include "platform/d3d9/D3D9.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>

namespace D3D9Stand {

namespace {

std::atomic<long> gGlCalls{0};

// Left undefined, so that only function pointers, matched below, can be counted.
template <class F>
struct Counted;

template <class R, class... A>
struct Counted<R (*)(A...)> {
    using Fn = R (*)(A...);

    // Slot is the address of one epoxy function pointer. Each slot thus makes its own Hook type,
    // with its own saved pointers.
    template <Fn* Slot>
    struct Hook {
        static inline Fn original = nullptr;
        static inline Fn driver = nullptr;

        // Calls the driver directly, not the saved pointer. An epoxy pointer starts out at a
        // resolver that overwrites the pointer on its first call, which would take this wrapper
        // out again.
        static R Call(A... args) {
            ++gGlCalls;
            return driver(args...);
        }
        static void Install(const char* name) {
            // A second install would save the wrapper as the original, and Remove could then never
            // restore the real pointer.
            if (*Slot == &Call) return;
            driver = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
            // A function the driver does not offer keeps its epoxy pointer and goes uncounted.
            if (driver == nullptr) return;
            original = *Slot;
            *Slot = &Call;
        }
        static void Remove() {
            // A slot that does not hold the wrapper is left alone, so removing twice or without an
            // install changes nothing.
            if (*Slot == &Call) *Slot = original;
        }
    };
};

template <class Hook>
struct Named {
    const char* name;
};

// For glClear this gives the slot epoxy_glClear and the text "glClear". The argument must reach #
// and ## directly: epoxy defines glClear itself as a macro, and passing it through another macro
// would expand it first.
#define TESMI_GL_COUNTED(name) Named<Counted<decltype(epoxy_##name)>::Hook<&epoxy_##name>>{#name}

template <class... Hooks>
void InstallAll(const Named<Hooks>&... hooks) {
    (Hooks::Install(hooks.name), ...);
}

template <class... Hooks>
void RemoveAll(const Named<Hooks>&...) {
    (Hooks::Remove(), ...);
}

template <class F>
void ForEachStandInCall(F apply) {
    apply(
    TESMI_GL_COUNTED(glActiveTexture), TESMI_GL_COUNTED(glAttachShader),
    TESMI_GL_COUNTED(glBindBuffer), TESMI_GL_COUNTED(glBindFramebuffer),
    TESMI_GL_COUNTED(glBindSampler), TESMI_GL_COUNTED(glBindTexture),
    TESMI_GL_COUNTED(glBindVertexArray), TESMI_GL_COUNTED(glBlendColor),
    TESMI_GL_COUNTED(glBlendFunc), TESMI_GL_COUNTED(glBlitFramebuffer),
    TESMI_GL_COUNTED(glBufferData), TESMI_GL_COUNTED(glBufferStorage),
    TESMI_GL_COUNTED(glBufferSubData), TESMI_GL_COUNTED(glClear), TESMI_GL_COUNTED(glClientWaitSync),
    TESMI_GL_COUNTED(glClearColor), TESMI_GL_COUNTED(glCompileShader),
    TESMI_GL_COUNTED(glCreateProgram), TESMI_GL_COUNTED(glCreateShader),
    TESMI_GL_COUNTED(glDeleteBuffers), TESMI_GL_COUNTED(glDeleteFramebuffers),
    TESMI_GL_COUNTED(glDeleteProgram), TESMI_GL_COUNTED(glDeleteSamplers),
    TESMI_GL_COUNTED(glDeleteShader), TESMI_GL_COUNTED(glDeleteSync),
    TESMI_GL_COUNTED(glDeleteTextures), TESMI_GL_COUNTED(glFenceSync),
    TESMI_GL_COUNTED(glDeleteVertexArrays), TESMI_GL_COUNTED(glDisable),
    TESMI_GL_COUNTED(glDisableVertexAttribArray), TESMI_GL_COUNTED(glDrawArrays),
    TESMI_GL_COUNTED(glEnable), TESMI_GL_COUNTED(glEnableVertexAttribArray),
    TESMI_GL_COUNTED(glFramebufferTexture2D), TESMI_GL_COUNTED(glGenBuffers),
    TESMI_GL_COUNTED(glGenFramebuffers), TESMI_GL_COUNTED(glGenSamplers),
    TESMI_GL_COUNTED(glGenTextures), TESMI_GL_COUNTED(glGenVertexArrays),
    TESMI_GL_COUNTED(glGetError), TESMI_GL_COUNTED(glGetFramebufferAttachmentParameteriv),
    TESMI_GL_COUNTED(glGetIntegerv), TESMI_GL_COUNTED(glGetProgramiv),
    TESMI_GL_COUNTED(glGetShaderInfoLog), TESMI_GL_COUNTED(glGetShaderiv),
    TESMI_GL_COUNTED(glGetUniformLocation), TESMI_GL_COUNTED(glLinkProgram),
    TESMI_GL_COUNTED(glMapBufferRange), TESMI_GL_COUNTED(glPixelStorei),
    TESMI_GL_COUNTED(glPolygonMode), TESMI_GL_COUNTED(glReadPixels),
    TESMI_GL_COUNTED(glSamplerParameteri), TESMI_GL_COUNTED(glScissor),
    TESMI_GL_COUNTED(glShaderSource), TESMI_GL_COUNTED(glTexImage2D),
    TESMI_GL_COUNTED(glTexParameteri), TESMI_GL_COUNTED(glTexSubImage2D),
    TESMI_GL_COUNTED(glUniform1i), TESMI_GL_COUNTED(glUniform1iv),
    TESMI_GL_COUNTED(glUniformMatrix4fv), TESMI_GL_COUNTED(glUnmapBuffer),
    TESMI_GL_COUNTED(glUseProgram), TESMI_GL_COUNTED(glVertexAttrib2f),
    TESMI_GL_COUNTED(glVertexAttrib4f), TESMI_GL_COUNTED(glVertexAttribPointer),
    TESMI_GL_COUNTED(glViewport));
}

}  // namespace

// Needs a current GL context, from which the driver's functions are fetched. Starting again while
// counting just sets the count back to zero.
void StartGlCallCount() {
    gGlCalls = 0;
    ForEachStandInCall([](const auto&... hooks) { InstallAll(hooks...); });
}

long GlCallCount() { return gGlCalls.load(); }

// The count stays readable until the next start.
void StopGlCallCount() {
    ForEachStandInCall([](const auto&... hooks) { RemoveAll(hooks...); });
}

}  // namespace D3D9Stand
