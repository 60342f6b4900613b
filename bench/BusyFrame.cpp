// Frame cost of a busy scene: a 1024 x 768 background, 300 sprites of 64 x 64
// from one atlas with alpha blending, 20 rotated and scaled sprites and a
// 40-glyph text line, drawn image by image through Graphics on the Direct3D 9
// renderer, against a small plain-OpenGL program of our own drawing the same
// pixels with one streamed vertex buffer in the same process. The project
// draws the frame twice: straight to the back buffer, and as the application
// draws its frames (a screen widget in the widget tree, through the
// application's frame with its zoom at the whole game area). The frames are
// compared; process CPU, main-thread CPU and wall time per frame are the
// medians of five alternating runs. An idle screen is the application's frame
// of the same picture with vertical sync on: it should present at the
// display's rate, and its CPU per frame is set against the plain program's.
// The application's frame through its back render target (as when the game
// is scaled into a window of another size) is set against its direct frame,
// and against the plain program drawing the same way: the scene into a
// target of its own, then one copy quad into the window, which is what that
// way costs in this GL without the project.
//
// The main menu as the player sees it (time passing, its glows and particles
// moving, every frame drawn) against the plain program drawing the pictures of
// one of its frames, taken the same way as the chapter's below.
//
// A chapter screen as the game draws it: chapter D's scene, HUD and item bar,
// each frame updated and drawn by the game on the scripted clock through the
// test harness, against the plain program drawing the same pictures, taken
// from one of the game's frames (every texture and quad, with its blending,
// sampling and transform): consecutive quads of one texture and state go in
// one draw call, each frame's vertices copied afresh into one buffer, one
// small shader per stage state and every GL state set only when it changes.
// Then the same screen full screen (the game's view scaled into a window of
// 1280 x 1024), each of the game's two ways against the plain program drawing
// the same pictures the same way: the full-screen frame's captured pictures
// straight into the window, and the game-sized frame's pictures into a target
// of the game's size copied scaled into the view. The game's pixels are read
// before the frame is presented.
#include "core/Color.h"
#include "core/OsData.h"
#include "core/ScaledFrames.h"
#include "core/UnchangedFrames.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "core/TesmiTransform2D.h"
#include "core/WinMainLoop.h"
#include "core/WinZoomManager.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "graphics/ImageDrawParams.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "graphics/widgets/Widget.h"
#include "graphics/widgets/WidgetManager.h"
#include "platform/WinWindow.h"
#include "platform/d3d9/D3D9.h"
#include "support/BackBuffer.h"
#include "support/GameHarness.h"
#include "profile/PlayerProfile.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "chapters/LocationD/TLocationD.h"
#include "BenchTiming.h"

#include <SDL.h>
#include <malloc.h>
#include <unistd.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bench::Median;

using Tesmi::TRect;

constexpr int kWidth = 1024, kHeight = 768, kAtlas = 512, kCell = 64;
constexpr int kSprites = 300, kTurned = 20, kGlyphs = 40;
constexpr int kFramesPerRun = 100, kRuns = 5;

struct Vertex {
    float x, y, z;
    std::uint32_t argb;
    float u, v;
};

// Deterministic pseudo-random numbers for pixels and placements.
struct Lcg {
    std::uint32_t state = 12345u;
    std::uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

std::vector<std::uint32_t> BackgroundPixels() {
    std::vector<std::uint32_t> px(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            px[std::size_t(y) * kWidth + std::size_t(x)] =
                0xFF000000u | std::uint32_t((x * 255 / kWidth) << 16) |
                std::uint32_t((y * 255 / kHeight) << 8) | std::uint32_t((x ^ y) & 0xFF);
    return px;
}

// Cells with a soft-edged disc each, so blending matters.
std::vector<std::uint32_t> AtlasPixels() {
    std::vector<std::uint32_t> px(std::size_t(kAtlas) * kAtlas);
    Lcg random;
    for (int cy = 0; cy < kAtlas / kCell; ++cy)
        for (int cx = 0; cx < kAtlas / kCell; ++cx) {
            const std::uint32_t rgb = random.Next() & 0xFFFFFFu;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    const float dx = float(x) - 31.5f, dy = float(y) - 31.5f;
                    const float d = std::sqrt(dx * dx + dy * dy);
                    const int a = d > 31.0f ? 0 : d > 20.0f ? int(255.0f * (31.0f - d) / 11.0f) : 255;
                    px[std::size_t(cy * kCell + y) * kAtlas + std::size_t(cx * kCell + x)] =
                        (std::uint32_t(a) << 24) | rgb;
                }
        }
    return px;
}

struct Scene {
    struct Sprite {
        float x, y;
        TRect<float> source;
    };
    std::vector<Sprite> sprites, turned;
    std::vector<Tesmi::TesmiTransform2D> turns;
    std::vector<Tesmi::ImageBatchItem> glyphs;

    Scene() {
        Lcg random;
        const auto cell = [&random] {
            const int c = int(random.Next() % 64u);
            return TRect<float>(float(c % 8 * kCell), float(c / 8 * kCell), float(kCell), float(kCell));
        };
        for (int i = 0; i < kSprites; ++i)
            sprites.push_back({float(random.Next() % (kWidth - kCell)),
                               float(random.Next() % (kHeight - kCell)), cell()});
        for (int i = 0; i < kTurned; ++i) {
            turned.push_back({float(100 + random.Next() % (kWidth - 200)),
                              float(100 + random.Next() % (kHeight - 200)), cell()});
            Tesmi::TesmiTransform2D t;
            t.LoadIdentity();
            t.Scale(0.5f + float(random.Next() % 100) / 100.0f, 0.5f + float(random.Next() % 100) / 100.0f);
            t.Rotate(float(random.Next() % 628) / 100.0f);
            turns.push_back(t);
        }
        // A text line: 16 x 24 glyph cells from the atlas's last row, 16 pixels apart.
        for (int i = 0; i < kGlyphs; ++i) {
            Tesmi::ImageBatchItem g;
            g.mX = float(32 + i * 16);
            g.mY = 700;
            g.mWidth = 16;
            g.mHeight = 24;
            const int c = int(random.Next() % 32u);
            g.mSource = TRect<float>(float(c * 16) / kAtlas, float(kAtlas - 24) / kAtlas, 16.0f / kAtlas,
                                     24.0f / kAtlas);
            glyphs.push_back(g);
        }
    }
};

// The quad corners as the renderer builds them: (0, 1, 3) and (1, 2, 3).
void AppendQuad(std::vector<Vertex>& out, const float (&xs)[4], const float (&ys)[4], float u0,
                float v0, float u1, float v1) {
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int corner : {0, 1, 3, 1, 2, 3})
        out.push_back({xs[corner], ys[corner], 0.0f, 0xFFFFFFFFu, us[corner], vs[corner]});
}

void AppendRect(std::vector<Vertex>& out, float x, float y, float w, float h, float u0, float v0,
                float u1, float v1) {
    const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
    AppendQuad(out, xs, ys, u0, v0, u1, v1);
}

// ---- the project's side -------------------------------------------------------

class Registry : public Tesmi::System {
public:
    void CreatePlatformObjects() override {}
    void SetRenderer(std::shared_ptr<Tesmi::Renderer> r) { mRenderer = std::move(r); }
    void SetZoomManager(std::shared_ptr<Tesmi::IZoomManager> z) { mZoomManager = std::move(z); }
};

// Draws the busy scene image by image, as the project side's direct frame does.
void DrawScene(Tesmi::Graphics& g, const Scene& scene, Tesmi::Image* background, Tesmi::Image* atlas) {
    g.SetColor(Tesmi::Color::White);
    g.DrawImage(background, 0, 0);
    for (const Scene::Sprite& s : scene.sprites) g.DrawImagePart(atlas, s.x, s.y, s.source);
    for (std::size_t i = 0; i < scene.turned.size(); ++i)
        g.DrawImagePartTransformed(atlas, scene.turns[i], scene.turned[i].source, scene.turned[i].x,
                                   scene.turned[i].y);
    std::vector<Tesmi::ImageBatchItem> glyphs = scene.glyphs;
    g.DrawImageBatch(atlas, glyphs.data(), int(glyphs.size()));
}

// A game screen that shows the busy scene.
class SceneWidget : public Tesmi::Widget {
public:
    SceneWidget(const Scene& scene, Tesmi::Image* background, Tesmi::Image* atlas)
        : mScene(scene), mBackground(background), mAtlas(atlas) {
        Resize(0, 0, kWidth, kHeight);
    }
    // Point sampling, as the other sides draw (widgets are handed linear filtering).
    void Draw(Tesmi::Graphics& g) override {
        g.SetLinearFilter(false);
        DrawScene(g, mScene, mBackground, mAtlas);
    }

private:
    const Scene& mScene;
    Tesmi::Image *mBackground, *mAtlas;
};

class BenchApp : public Tesmi::TesmiAppBase {
public:
    BenchApp() {
        mLoadingThreadEnabled = false;
        ParseCommandLine("bench");
    }
    // The application's frame as drawn when the view is scaled: into the back
    // render target, then one textured quad of it into the back buffer;
    // presented, or left in the back buffer to be read.
    void TargetFrame(bool present) {
        Tesmi::Renderer& renderer = *GetRenderer();
        Tesmi::Graphics g;
        Tesmi::GuiGraphics* gui = Tesmi::GetGuiGraphics(&g);
        gui->ClearCommands();
        // As the application's own frame does: every widget is drawn again.
        GetWidgetManager()->SetAllNeedRedraw();
        renderer.SetCoordScale(1, 1);
        renderer.SetClearColor(0xFF000000u);
        renderer.SetAlphaBlend(true);
        DrawThroughBackRenderTarget(renderer, *gui, *Tesmi::System::GetZoomManager());
        if (present) {
            renderer.EndFrame();
        } else {
            Tesmi::D3D9Renderer& device = static_cast<Tesmi::D3D9Renderer&>(renderer);
            device.GetDevice()->EndScene();
            device.Unlock();
        }
    }
};

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

class ProjectSide {
public:
    bool Open() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.lpszClassName = L"BusyFrameBench";
        RegisterClassW(&windowClass);
        mWindow = CreateWindowExW(0, L"BusyFrameBench", L"bench", 0, 0, 0, kWidth, kHeight, nullptr,
                                  nullptr, nullptr, nullptr);
        if (mWindow == nullptr) return false;
        mRegistry = std::make_shared<Registry>();
        Tesmi::gSystemPtr = mRegistry;
        Tesmi::gSystem = mRegistry.get();
        mRenderer = std::make_shared<Tesmi::D3D9Renderer>();
        mRegistry->SetRenderer(mRenderer);
        Tesmi::OsWinData data(mWindow);
        if (!mRenderer->Init(&data, kWidth, kHeight)) return false;
        mRenderer->SetViewport(0, 0, kWidth, kHeight);
        mRenderer->ClearClipRect();
        mSdlWindow = D3D9Stand::WindowFromHandle(mWindow);
        mContext = SDL_GL_GetCurrentContext();
        mBackground = mRenderer->CreateImage();
        mAtlas = mRenderer->CreateImage();
        if (!mBackground->CreateFromPixels(kWidth, kHeight, BackgroundPixels().data()) ||
            !mAtlas->CreateFromPixels(kAtlas, kAtlas, AtlasPixels().data()))
            return false;
        // The application's view: the whole game area in a window of its size.
        auto zoom = std::make_shared<Tesmi::WinZoomManager>();
        zoom->SetSourceSize(kWidth, kHeight);
        zoom->SetCenter(kWidth / 2.0f, kHeight / 2.0f);
        zoom->SetZoom(0);
        zoom->SetTargetSize(kWidth, kHeight, false);
        zoom->Init();
        mRegistry->SetZoomManager(zoom);
        mApp = std::make_unique<BenchApp>();
        mApp->Start();
        return true;
    }
    void ShowInApplication(const Scene& scene) {
        mScreen = std::make_unique<SceneWidget>(scene, mBackground.get(), mAtlas.get());
        mApp->GetWidgetManager()->AddWidget(mScreen.get());
    }
    void Close() {
        if (mApp) {
            if (mScreen) mApp->GetWidgetManager()->RemoveWidget(mScreen.get());
            mApp->Shutdown();
        }
        mScreen.reset();
        mApp.reset();
        mBackground.reset();
        mAtlas.reset();
        if (mRenderer) mRenderer->ReleaseDevice();
        mRenderer.reset();
        Tesmi::gSystemPtr.reset();
        Tesmi::gSystem = nullptr;
        if (mWindow != nullptr) DestroyWindow(mWindow);
    }

    void Frame(const Scene& scene, bool present = true) {
        SDL_GL_MakeCurrent(mSdlWindow, mContext);
        mRenderer->SetRenderTarget(nullptr);
        mRenderer->BeginFrame();
        Tesmi::Graphics g;
        g.SetLinearFilter(false);  // whatever the application's frame left
        DrawScene(g, scene, mBackground.get(), mAtlas.get());
        if (present) {
            mRenderer->EndFrame();
        } else {
            mRenderer->GetDevice()->EndScene();
            mRenderer->Unlock();
        }
    }

    // One frame as the application draws and presents it.
    void ApplicationFrame() {
        SDL_GL_MakeCurrent(mSdlWindow, mContext);
        mApp->Draw();
    }
    void TargetFrame(bool present = true) {
        SDL_GL_MakeCurrent(mSdlWindow, mContext);
        mApp->TargetFrame(present);
    }
    void SetVSync(bool on) { mRenderer->SetVSync(on); }

    std::vector<std::uint32_t> Read() {
        IDirect3DDevice9* device = mRenderer->GetDevice();
        IDirect3DSurface9 *back = nullptr, *copy = nullptr;
        std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
        device->GetRenderTarget(0, &back);
        device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                            nullptr);
        device->GetRenderTargetData(back, copy);
        D3DLOCKED_RECT locked{};
        copy->LockRect(&locked, nullptr, 0);
        std::copy_n(static_cast<const std::uint32_t*>(locked.pBits), pixels.size(), pixels.begin());
        copy->UnlockRect();
        copy->Release();
        back->Release();
        return pixels;
    }

private:
    HWND mWindow = nullptr;
    SDL_Window* mSdlWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    std::shared_ptr<Registry> mRegistry;
    std::shared_ptr<Tesmi::D3D9Renderer> mRenderer;
    std::shared_ptr<Tesmi::Image> mBackground, mAtlas;
    std::unique_ptr<BenchApp> mApp;
    std::unique_ptr<SceneWidget> mScreen;
};

// The application's frames, timed like a side of their own.
struct ApplicationPath {
    ProjectSide& project;
    void Frame(const Scene&) { project.ApplicationFrame(); }
};

// The application's frames through its back render target.
struct TargetPath {
    ProjectSide& project;
    void Frame(const Scene&) { project.TargetFrame(); }
};

// ---- the plain OpenGL peer ---------------------------------------------------

const char* const kPeerVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uMatrix;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    vColor = aColor;
    vTexCoord = aTexCoord;
}
)";

const char* const kPeerFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vTexCoord) * vColor; }
)";

class PeerSide {
public:
    bool Open() {
        D3D9Stand::PrepareWindowAttributes();
        mWindow = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (mWindow == nullptr) return false;
        mContext = SDL_GL_CreateContext(mWindow);
        if (mContext == nullptr) return false;
        SDL_GL_MakeCurrent(mWindow, mContext);
        SDL_GL_SetSwapInterval(0);
        mProgram = glCreateProgram();
        for (auto [type, text] : {std::pair{GL_VERTEX_SHADER, kPeerVertex},
                                  std::pair{GL_FRAGMENT_SHADER, kPeerFragment}}) {
            const GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(mProgram, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(mProgram);
        glUseProgram(mProgram);
        mMatrixLoc = glGetUniformLocation(mProgram, "uMatrix");
        glUniformMatrix4fv(mMatrixLoc, 1, GL_FALSE, kOrtho);
        glUniform1i(glGetUniformLocation(mProgram, "uTex"), 0);
        mBackground = MakeTexture(kWidth, kHeight, BackgroundPixels());
        mAtlas = MakeTexture(kAtlas, kAtlas, AtlasPixels());
        glGenVertexArrays(1, &mVertexArray);
        glBindVertexArray(mVertexArray);
        glGenBuffers(1, &mBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(16));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        // A target of the window's size for the frame drawn through it,
        // sampled by point: at its own size, the cheapest exact copy.
        mTarget = MakeTexture(kWidth, kHeight, std::vector<std::uint32_t>(std::size_t(kWidth) * kHeight));
        glGenFramebuffers(1, &mFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTarget, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return complete && glGetError() == GL_NO_ERROR;
    }
    void Close() {
        if (mContext != nullptr) {
            SDL_GL_MakeCurrent(mWindow, mContext);
            glDeleteFramebuffers(1, &mFramebuffer);
            glDeleteTextures(1, &mTarget);
            glDeleteTextures(1, &mBackground);
            glDeleteTextures(1, &mAtlas);
            glDeleteBuffers(1, &mBuffer);
            glDeleteVertexArrays(1, &mVertexArray);
            glDeleteProgram(mProgram);
            SDL_GL_DeleteContext(mContext);
        }
        if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
    }

    // Builds the frame's vertices as the renderer does, then draws twice: the
    // background, and every atlas quad in one call.
    void Frame(const Scene& scene, bool present = true) {
        SDL_GL_MakeCurrent(mWindow, mContext);
        BuildVertices(scene);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mVertices.size() * sizeof(Vertex)), mVertices.data(),
                     GL_STREAM_DRAW);
        DrawVertices();
        if (present) SDL_GL_SwapWindow(mWindow);
    }

    // The same frame drawn into the target, then copied to the window in one
    // textured quad with blending off, after the window is cleared: the
    // plain program's way of drawing a frame that is then scaled. The target
    // keeps the picture's top row as its row 0, as the window's memory does,
    // so that edges through pixel centres fall on the same pixels.
    void TargetFrame(const Scene& scene, bool present = true) {
        SDL_GL_MakeCurrent(mWindow, mContext);
        BuildVertices(scene);
        const std::size_t copy = mVertices.size();
        AppendRect(mVertices, 0, 0, kWidth, kHeight, 0, 0, 1, 1);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mVertices.size() * sizeof(Vertex)), mVertices.data(),
                     GL_STREAM_DRAW);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glUniformMatrix4fv(mMatrixLoc, 1, GL_FALSE, kTopRowFirst);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawVertices();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glUniformMatrix4fv(mMatrixLoc, 1, GL_FALSE, kOrtho);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, mTarget);
        glDrawArrays(GL_TRIANGLES, GLint(copy), 6);
        glEnable(GL_BLEND);
        if (present) SDL_GL_SwapWindow(mWindow);
    }

    // Rows top first, as the device reads them back.
    std::vector<std::uint32_t> Read() {
        std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight), flipped(pixels.size());
        glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&pixels[std::size_t(kHeight - 1 - y) * kWidth], kWidth,
                        &flipped[std::size_t(y) * kWidth]);
        return flipped;
    }

private:
    void BuildVertices(const Scene& scene) {
        mVertices.clear();
        AppendRect(mVertices, 0, 0, kWidth, kHeight, 0, 0, 1, 1);
        for (const Scene::Sprite& s : scene.sprites)
            AppendRect(mVertices, s.x, s.y, kCell, kCell, s.source.mX / kAtlas, s.source.mY / kAtlas,
                       (s.source.mX + kCell) / kAtlas, (s.source.mY + kCell) / kAtlas);
        for (std::size_t i = 0; i < scene.turned.size(); ++i) {
            const Scene::Sprite& s = scene.turned[i];
            const Tesmi::TesmiMatrix3 m =
                scene.turns[i].ToMatrix3().Multiply(Tesmi::TesmiMatrix3::MakeTranslation(s.x, s.y));
            const float h = kCell / 2.0f;
            const Tesmi::TesmiVector2 c[4] = {m.TransformPoint({-h, -h}), m.TransformPoint({h, -h}),
                                              m.TransformPoint({h, h}), m.TransformPoint({-h, h})};
            const float xs[4] = {c[0].x, c[1].x, c[2].x, c[3].x}, ys[4] = {c[0].y, c[1].y, c[2].y, c[3].y};
            AppendQuad(mVertices, xs, ys, s.source.mX / kAtlas, s.source.mY / kAtlas,
                       (s.source.mX + kCell) / kAtlas, (s.source.mY + kCell) / kAtlas);
        }
        for (const Tesmi::ImageBatchItem& g : scene.glyphs)
            AppendRect(mVertices, g.mX, g.mY, g.mWidth, g.mHeight, g.mSource.mX, g.mSource.mY,
                       g.mSource.mX + g.mSource.mWidth, g.mSource.mY + g.mSource.mHeight);
        mSceneVertices = mVertices.size();
    }
    void DrawVertices() {
        glBindTexture(GL_TEXTURE_2D, mBackground);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindTexture(GL_TEXTURE_2D, mAtlas);
        glDrawArrays(GL_TRIANGLES, 6, GLsizei(mSceneVertices - 6));
    }

    static GLuint MakeTexture(int w, int h, const std::vector<std::uint32_t>& pixels) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        return texture;
    }

    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    GLuint mProgram = 0, mVertexArray = 0, mBuffer = 0, mBackground = 0, mAtlas = 0;
    // The renderer's 2D projection: pixels, y down, to clip space; and the
    // same with pixel row y at GL row y, for the target.
    static constexpr float kOrtho[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0,
                                         0, 0, -1.0f, 0, -1.0f, 1.0f, 0, 1.0f};
    static constexpr float kTopRowFirst[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0,
                                               0, 0, -1.0f, 0, -1.0f, -1.0f, 0, 1.0f};
    GLint mMatrixLoc = -1;
    GLuint mTarget = 0, mFramebuffer = 0;
    std::vector<Vertex> mVertices;
    std::size_t mSceneVertices = 0;
};

// The plain program's frames through its target.
struct PeerTargetPath {
    PeerSide& peer;
    void Frame(const Scene& scene) { peer.TargetFrame(scene); }
};

// ---- measuring ---------------------------------------------------------------

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Cost {
    double process, thread, wall;  // milliseconds per frame
};

// Each measure of a cost, by the name a report gives it.
const std::pair<const char*, double Cost::*> kCostMeasures[] = {
    {"process CPU", &Cost::process}, {"main-thread CPU", &Cost::thread}, {"wall", &Cost::wall}};

template <class Side>
Cost Run(Side& side, const Scene& scene) {
    const double p0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), t0 = Seconds(CLOCK_THREAD_CPUTIME_ID),
                 w0 = Seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < kFramesPerRun; ++i) side.Frame(scene);
    const double scale = 1000.0 / kFramesPerRun;
    return {(Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0) * scale,
            (Seconds(CLOCK_THREAD_CPUTIME_ID) - t0) * scale, (Seconds(CLOCK_MONOTONIC) - w0) * scale};
}

// Each measure of one side's runs against the other side's runs beside them:
// the median time a frame of each and the median ratio with its range.
void ReportRatios(benchmark::State& state, const char* what, const char* counter, const std::vector<Cost>& ours,
                  const std::vector<Cost>& theirs) {
    for (const auto& [name, field] : kCostMeasures) {
        std::vector<double> v, ms, theirMs;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            v.push_back(ours[i].*field / (theirs[i].*field));
            ms.push_back(ours[i].*field);
            theirMs.push_back(theirs[i].*field);
        }
        std::sort(v.begin(), v.end());
        std::printf("%s %-16s %6.2f ms against %6.2f ms: %.2f (%.2f-%.2f)\n", what, name, Median(ms), Median(theirMs),
                    Median(v), v.front(), v.back());
        state.counters[std::string(counter) + " " + name + " ratio"] = Median(v);
    }
}

// Pixels that differ between two frames, the largest channel difference, and
// the pixels beyond a level's difference (filtering may round a channel
// either way); true when there are none of those.
bool SamePicture(const char* name, const std::vector<std::uint32_t>& ours,
                 const std::vector<std::uint32_t>& theirs) {
    if (ours.empty() || ours.size() != theirs.size()) {
        std::printf("%s against plain GL: frames of %zu and %zu pixels, not compared\n", name, ours.size(),
                    theirs.size());
        return false;
    }
    long differing = 0, beyond = 0;
    int largest = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] == theirs[i]) continue;
        ++differing;
        int channel = 0;
        for (int shift = 0; shift < 32; shift += 8)
            channel = std::max(channel, std::abs(int((ours[i] >> shift) & 0xFF) - int((theirs[i] >> shift) & 0xFF)));
        beyond += channel > 1;
        largest = std::max(largest, channel);
    }
    std::printf("%s against plain GL: %ld of %zu pixels differ, largest channel difference %d, %ld by more "
                "than a level\n",
                name, differing, ours.size(), largest, beyond);
    return beyond == 0;
}

void BM_BusyFrameAgainstPlainGl(benchmark::State& state) {
    ProjectSide project;
    PeerSide peer;
    const Scene scene;
    if (!project.Open() || !peer.Open()) {
        state.SkipWithError("no GL window (run under a display, e.g. xvfb-run)");
        project.Close();
        peer.Close();
        return;
    }
    project.ShowInApplication(scene);
    ApplicationPath application{project};

    // The same frame on every side, compared before presenting (the
    // application presents: its back buffer is read after).
    project.Frame(scene, false);
    const std::vector<std::uint32_t> direct = project.Read();
    project.ApplicationFrame();
    const std::vector<std::uint32_t> applied = project.Read();
    peer.Frame(scene, false);
    const std::vector<std::uint32_t> theirs = peer.Read();
    const bool directSame = SamePicture("direct frame", direct, theirs);
    if (!SamePicture("application frame", applied, theirs) || !directSame) {
        state.SkipWithError("the frames differ");
        project.Close();
        peer.Close();
        return;
    }

    project.Frame(scene);
    D3D9Stand::StartGlCallCount();
    project.Frame(scene);
    std::printf("GL calls in one frame: direct %ld", D3D9Stand::GlCallCount());
    D3D9Stand::StopGlCallCount();
    project.ApplicationFrame();
    D3D9Stand::StartGlCallCount();
    project.ApplicationFrame();
    std::printf(", application %ld\n", D3D9Stand::GlCallCount());
    D3D9Stand::StopGlCallCount();

    std::vector<Cost> directCosts, appCosts, theirCosts;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            directCosts.push_back(Run(project, scene));
            appCosts.push_back(Run(application, scene));
            theirCosts.push_back(Run(peer, scene));
        }
    }
    const auto median = [](const std::vector<Cost>& costs, double Cost::*field) {
        std::vector<double> v;
        for (const Cost& c : costs) v.push_back(c.*field);
        return Median(v);
    };
    // Each run's ratio against the plain run beside it: median and spread.
    const auto ratios = [&theirCosts](const std::vector<Cost>& costs, double Cost::*field) {
        std::vector<double> v;
        for (std::size_t i = 0; i < costs.size(); ++i) v.push_back(costs[i].*field / (theirCosts[i].*field));
        std::sort(v.begin(), v.end());
        return v;
    };
    std::printf("%-16s %8s %8s %8s  %-20s %-20s\n", "ms per frame", "direct", "app", "plain GL",
                "direct ratio (range)", "app ratio (range)");
    for (const auto& [name, field] : kCostMeasures) {
        const std::vector<double> d = ratios(directCosts, field), a = ratios(appCosts, field);
        std::printf("%-16s %8.2f %8.2f %8.2f  %5.2f (%4.2f-%4.2f)     %5.2f (%4.2f-%4.2f)\n", name,
                    median(directCosts, field), median(appCosts, field), median(theirCosts, field),
                    Median(d), d.front(), d.back(), Median(a), a.front(), a.back());
        state.counters[std::string(name) + " direct ratio"] = Median(d);
        state.counters[std::string(name) + " app ratio"] = Median(a);
    }

    // The frame through the back render target against the direct one, each
    // run against the direct run beside it.
    // The plain program's frame through a target of its own (drawn into it,
    // then one copy quad into the window) is what the same way costs without
    // the project: the copy's floor in this GL.
    project.TargetFrame(false);
    SamePicture("back-target frame", project.Read(), theirs);
    peer.TargetFrame(scene, false);
    SamePicture("plain program's back-target frame", peer.Read(), theirs);
    TargetPath target{project};
    PeerTargetPath peerTarget{peer};
    std::vector<Cost> targetCosts, directCosts2, peerTargetCosts, peerCosts2;
    for (int run = 0; run < kRuns; ++run) {
        directCosts2.push_back(Run(application, scene));
        targetCosts.push_back(Run(target, scene));
        peerCosts2.push_back(Run(peer, scene));
        peerTargetCosts.push_back(Run(peerTarget, scene));
    }
    const auto print = [&state](const char* what, const char* counter, const std::vector<Cost>& over,
                                       const std::vector<Cost>& under) {
        for (const auto& [name, field] : kCostMeasures) {
            std::vector<double> v;
            for (std::size_t i = 0; i < over.size(); ++i) v.push_back(over[i].*field / (under[i].*field));
            std::sort(v.begin(), v.end());
            std::printf("%s, %s: %.2f (%.2f-%.2f)\n", what, name, Median(v), v.front(), v.back());
            state.counters[std::string(name) + " " + counter] = Median(v);
        }
    };
    print("back-target frame over the direct one", "target ratio", targetCosts, directCosts2);
    print("plain program's target frame over its direct one", "plain target ratio", peerTargetCosts, peerCosts2);
    print("back-target frame over the plain program's", "target against plain", targetCosts, peerTargetCosts);

    // Idle: the application's frames of an unchanging picture, presented with
    // vertical sync.
    project.SetVSync(true);
    project.ApplicationFrame();
    std::vector<Cost> idleCosts;
    for (int run = 0; run < kRuns; ++run) idleCosts.push_back(Run(application, scene));
    project.SetVSync(false);
    const double plainCpu = median(theirCosts, &Cost::process);
    std::vector<double> idleRatios;
    for (const Cost& c : idleCosts) idleRatios.push_back(c.process / plainCpu);
    std::sort(idleRatios.begin(), idleRatios.end());
    const double idleWall = median(idleCosts, &Cost::wall);
    std::printf("idle with vertical sync: %.2f ms apart (%.1f per second), process CPU %.2f ms per "
                "frame, %.2f (%.2f-%.2f) of the plain program's frame\n",
                idleWall, 1000.0 / idleWall, median(idleCosts, &Cost::process), Median(idleRatios),
                idleRatios.front(), idleRatios.back());
    state.counters["idle CPU ratio"] = Median(idleRatios);
    project.Close();
    peer.Close();
}
BENCHMARK(BM_BusyFrameAgainstPlainGl)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- a chapter screen as the game draws it ----------------------------------

// How a captured draw's stage 0 makes colour or alpha: the texture times the
// vertex colour, the texture alone, or the vertex colour alone.
enum StageMode { kModulate = 0, kTextureOnly = 1, kDiffuseOnly = 2, kUnsupported = -1 };

StageMode ModeOf(DWORD op, DWORD arg1, DWORD arg2, bool textured) {
    const auto source = [textured](DWORD arg) {
        if (arg == D3DTA_DIFFUSE || arg == D3DTA_CURRENT) return kDiffuseOnly;
        if (arg == D3DTA_TEXTURE) return textured ? kTextureOnly : kDiffuseOnly;
        return kUnsupported;
    };
    if (op == D3DTOP_MODULATE) {
        const bool plain = (arg1 == D3DTA_TEXTURE && (arg2 == D3DTA_DIFFUSE || arg2 == D3DTA_CURRENT)) ||
                           (arg2 == D3DTA_TEXTURE && (arg1 == D3DTA_DIFFUSE || arg1 == D3DTA_CURRENT));
        return plain ? (textured ? kModulate : kDiffuseOnly) : kUnsupported;
    }
    if (op == D3DTOP_SELECTARG1) return source(arg1);
    if (op == D3DTOP_SELECTARG2) return source(arg2);
    return kUnsupported;
}

GLenum GlBlendOf(DWORD blend) {
    switch (blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        default: return GL_ONE;
    }
}

// One of the game's frames as pictures: its textures' pixels and its draws.
struct CapturedFrame {
    struct Draw {
        std::size_t texture = 0;  // index in textures; 0 is a white pixel
        bool blend = false;
        GLenum src = GL_ONE, dst = GL_ZERO;
        GLint minFilter = GL_NEAREST, magFilter = GL_NEAREST, wrapS = GL_REPEAT, wrapT = GL_REPEAT;
        int colourMode = kModulate, alphaMode = kModulate;
        float matrix[16] = {};
        int viewport[4] = {};  // x, y, width, height from the frame's top left
        bool intoTarget = false;    // drawn into the game's render target, not its back buffer
        bool sampleTarget = false;  // samples that target (texture is then 0)
        std::size_t first = 0, count = 0;  // vertices

        bool SameState(const Draw& o) const {
            return texture == o.texture && blend == o.blend && src == o.src && dst == o.dst &&
                   minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS &&
                   wrapT == o.wrapT && colourMode == o.colourMode && alphaMode == o.alphaMode &&
                   std::equal(matrix, matrix + 16, o.matrix) && std::equal(viewport, viewport + 4, o.viewport) &&
                   intoTarget == o.intoTarget && sampleTarget == o.sampleTarget;
        }
    };
    struct Texture {
        int width = 1, height = 1;
        std::vector<std::uint32_t> pixels{0xFFFFFFFFu};
    };
    std::vector<Texture> textures{Texture{}};
    std::map<unsigned, std::size_t> textureIndex;
    std::set<unsigned> targetTextures;  // the game's render targets drawn into
    int targetWidth = 0, targetHeight = 0;  // the size of the one sampled
    std::vector<Vertex> vertices;
    std::vector<Draw> draws;
    int gameDraws = 0, unsupported = 0;

    // Runs on the device's thread with its GL context current; puts GL's
    // binding back as it was.
    void Add(const D3D9Stand::CapturedDraw& d) {
        ++gameDraws;
        const bool textured = d.textureStages > 0 && d.glTexture != 0;
        const bool hasColour = (d.fvf & D3DFVF_DIFFUSE) != 0, hasTex = (d.fvf & D3DFVF_TEX1) != 0;
        // The attributes at the front of each vertex; a vertex may hold more.
        const UINT stride = 12u + (hasColour ? 4u : 0u) + (hasTex ? 8u : 0u);
        Draw draw;
        draw.colourMode = ModeOf(d.colorOp, d.colorArg1, d.colorArg2, textured);
        draw.alphaMode = ModeOf(d.alphaOp, d.alphaArg1, d.alphaArg2, textured);
        if (d.type != D3DPT_TRIANGLELIST || d.stride < stride || d.textureStages > 1 ||
            draw.colourMode == kUnsupported || draw.alphaMode == kUnsupported) {
            ++unsupported;
            return;
        }
        draw.intoTarget = d.targetTexture != 0;
        if (draw.intoTarget) targetTextures.insert(d.targetTexture);
        draw.sampleTarget = textured && targetTextures.count(d.glTexture) != 0;
        if (textured && !draw.sampleTarget)
            draw.texture = TextureOf(d.glTexture, int(d.textureWidth), int(d.textureHeight));
        if (draw.sampleTarget) {
            targetWidth = int(d.textureWidth);
            targetHeight = int(d.textureHeight);
        }
        draw.blend = d.alphaBlend;
        draw.src = GlBlendOf(d.srcBlend);
        draw.dst = GlBlendOf(d.destBlend);
        draw.minFilter = d.minFilter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
        draw.magFilter = d.magFilter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
        draw.wrapS = d.addressU == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        draw.wrapT = d.addressV == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        std::copy_n(&d.transform.m[0][0], 16, draw.matrix);
        draw.viewport[0] = int(d.viewportX);
        draw.viewport[1] = int(d.viewportY);
        draw.viewport[2] = int(d.viewportWidth);
        draw.viewport[3] = int(d.viewportHeight);
        draw.first = vertices.size();
        draw.count = std::size_t(d.primitiveCount) * 3;
        const auto* bytes = static_cast<const unsigned char*>(d.vertices);
        for (std::size_t i = 0; i < draw.count; ++i, bytes += d.stride) {
            Vertex v{0, 0, 0, 0xFFFFFFFFu, 0, 0};
            std::memcpy(&v.x, bytes, 12);
            if (hasColour) std::memcpy(&v.argb, bytes + 12, 4);
            if (hasTex) std::memcpy(&v.u, bytes + (hasColour ? 16 : 12), 8);
            vertices.push_back(v);
        }
        draws.push_back(draw);
    }

    std::size_t TextureOf(unsigned glTexture, int width, int height) {
        const auto found = textureIndex.find(glTexture);
        if (found != textureIndex.end()) return found->second;
        Texture texture;
        texture.width = width;
        texture.height = height;
        texture.pixels.assign(std::size_t(width) * std::size_t(height), 0u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, glTexture);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texture.pixels.data());
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
        textures.push_back(std::move(texture));
        return textureIndex[glTexture] = textures.size() - 1;
    }
};

// The fragment shader of one stage state: colour and alpha each from the
// texture times the vertex colour, the texture alone or the colour alone.
std::string ChapterPeerFragment(int colourMode, int alphaMode) {
    const auto pick = [](int mode) { return mode == kModulate ? "t * vColor" : mode == kTextureOnly ? "t" : "vColor"; };
    const bool sampled = colourMode != kDiffuseOnly || alphaMode != kDiffuseOnly;
    return std::string("#version 330 core\nin vec4 vColor;\nin vec2 vTexCoord;\nuniform sampler2D uTex;\n"
                       "out vec4 fragColor;\nvoid main() {\n") +
           (sampled ? "    vec4 t = texture(uTex, vTexCoord);\n" : "") + "    fragColor = vec4((" +
           pick(colourMode) + ").rgb, (" + pick(alphaMode) + ").a);\n}\n";
}

// A plain SDL2 + OpenGL program drawing the captured pictures, written as
// lean as a program made for this frame: one small shader per stage state,
// and every piece of GL state (program, texture, its sampling, blending,
// matrix, viewport) set only when it changes. It draws them as the game did:
// each draw in its captured viewport, into the window (of the frame's size,
// or the display's for a full-screen frame), or into a target of the game's
// size where the game drew into its back render target, which the game's
// copy of that target then samples.
class ChapterPeer {
public:
    // `width` x `height`: the game's frame; the window is `windowWidth` x
    // `windowHeight` (0: the frame's size).
    bool Open(const CapturedFrame& frame, int width, int height, int windowWidth = 0, int windowHeight = 0) {
        mFrame = &frame;
        mWidth = width;
        mHeight = height;
        mWindowWidth = windowWidth > 0 ? windowWidth : width;
        mWindowHeight = windowHeight > 0 ? windowHeight : height;
        D3D9Stand::PrepareWindowAttributes();
        mWindow = SDL_CreateWindow("peer", 0, 0, mWindowWidth, mWindowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (mWindow == nullptr) return false;
        mContext = SDL_GL_CreateContext(mWindow);
        if (mContext == nullptr) return false;
        SDL_GL_MakeCurrent(mWindow, mContext);
        SDL_GL_SetSwapInterval(0);
        for (const CapturedFrame::Texture& t : frame.textures) {
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         t.pixels.data());
            mTextures.push_back(texture);
            mSampling.push_back({GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});  // GL's defaults
        }
        glGenVertexArrays(1, &mVertexArray);
        glBindVertexArray(mVertexArray);
        glGenBuffers(1, &mBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(16));
        glClearColor(0, 0, 0, 1);
        // Consecutive draws of one texture and state are one call.
        for (const CapturedFrame::Draw& d : frame.draws) {
            if (!mCalls.empty() && mCalls.back().SameState(d) &&
                mCalls.back().first + mCalls.back().count == d.first) {
                mCalls.back().count += d.count;
            } else {
                mCalls.push_back(d);
            }
        }
        // The target, of the size of the game's render target where the
        // frame samples one (its sides may be rounded up to powers of two).
        const int targetWidth = frame.targetWidth > 0 ? frame.targetWidth : width;
        const int targetHeight = frame.targetHeight > 0 ? frame.targetHeight : height;
        glGenTextures(1, &mTarget);
        glBindTexture(GL_TEXTURE_2D, mTarget);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const std::vector<std::uint32_t> zeros(std::size_t(targetWidth) * std::size_t(targetHeight), 0u);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, targetWidth, targetHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     zeros.data());
        glGenFramebuffers(1, &mFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTarget, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        mBound = 0;
        return complete && glGetError() == GL_NO_ERROR;
    }
    void Close() {
        if (mContext != nullptr) {
            SDL_GL_MakeCurrent(mWindow, mContext);
            if (!mTextures.empty()) glDeleteTextures(GLsizei(mTextures.size()), mTextures.data());
            glDeleteTextures(1, &mTarget);
            glDeleteFramebuffers(1, &mFramebuffer);
            glDeleteBuffers(1, &mBuffer);
            glDeleteVertexArrays(1, &mVertexArray);
            for (const auto& [modes, program] : mPrograms) glDeleteProgram(program.name);
            SDL_GL_DeleteContext(mContext);
        }
        if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
        mContext = nullptr;
        mWindow = nullptr;
        mTextures.clear();
        mPrograms.clear();
    }
    std::size_t Calls() const { return mCalls.size(); }

    // Draws into the game's render target go into a target of the frame's
    // size, cleared before the first of them, and draws sampling that target
    // sample this one; the window is cleared first.
    void Frame(bool present = true) {
        SDL_GL_MakeCurrent(mWindow, mContext);
        // The frame's vertices, built afresh as a program's frame builds them.
        mVertices.clear();
        for (const CapturedFrame::Draw& d : mFrame->draws)
            mVertices.insert(mVertices.end(), mFrame->vertices.begin() + std::ptrdiff_t(d.first),
                             mFrame->vertices.begin() + std::ptrdiff_t(d.first + d.count));
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mVertices.size() * sizeof(Vertex)), mVertices.data(),
                     GL_STREAM_DRAW);
        glClear(GL_COLOR_BUFFER_BIT);
        bool targetCleared = false;
        for (const CapturedFrame::Draw& d : mCalls) {
            // The target's row 0 is the frame's top row; the window's its bottom row.
            const int* v = d.viewport;
            if (d.intoTarget != mFlip) {
                glBindFramebuffer(GL_FRAMEBUFFER, d.intoTarget ? mFramebuffer : 0);
                mFlip = d.intoTarget;
                if (mFlip && !targetCleared) {
                    // As the game clears its target: the viewport's part of it.
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(v[0], v[1], v[2], v[3]);
                    glClear(GL_COLOR_BUFFER_BIT);
                    glDisable(GL_SCISSOR_TEST);
                    targetCleared = true;
                }
            }
            Viewport(v[0], mFlip ? v[1] : mWindowHeight - v[1] - v[3], v[2], v[3]);
            UseProgram(d.colourMode, d.alphaMode);
            const Sampling sampling{d.minFilter, d.magFilter, d.wrapS, d.wrapT};
            if (d.sampleTarget)
                BindTexture(mTarget, mTargetSampling, sampling);
            else
                BindTexture(mTextures[d.texture], mSampling[d.texture], sampling);
            SetBlend(d.blend, d.src, d.dst);
            SetMatrix(d.matrix);
            glDrawArrays(GL_TRIANGLES, GLint(d.first), GLsizei(d.count));
        }
        if (mFlip) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            mFlip = false;
        }
        if (present) SDL_GL_SwapWindow(mWindow);
    }

    std::vector<std::uint32_t> Read() {
        std::vector<std::uint32_t> pixels(std::size_t(mWindowWidth) * mWindowHeight), flipped(pixels.size());
        glReadPixels(0, 0, mWindowWidth, mWindowHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        for (int y = 0; y < mWindowHeight; ++y)
            std::copy_n(&pixels[std::size_t(mWindowHeight - 1 - y) * mWindowWidth], mWindowWidth,
                        &flipped[std::size_t(y) * mWindowWidth]);
        return flipped;
    }

private:
    struct Sampling {
        GLint minFilter, magFilter, wrapS, wrapT;
        bool operator==(const Sampling& o) const {
            return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS && wrapT == o.wrapT;
        }
    };
    struct LinkedProgram {
        GLuint name = 0;
        GLint matrix = -1;
        float lastMatrix[16] = {};
        bool flipped = false;
        bool matrixSet = false;
    };

    GLuint Program(int colourMode, int alphaMode) {
        LinkedProgram& program = mPrograms[{colourMode, alphaMode}];
        if (program.name != 0) return program.name;
        program.name = glCreateProgram();
        const std::string fragment = ChapterPeerFragment(colourMode, alphaMode);
        for (auto [type, text] : {std::pair{GL_VERTEX_SHADER, kPeerVertex},
                                  std::pair{GL_FRAGMENT_SHADER, fragment.c_str()}}) {
            const GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program.name, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program.name);
        glUseProgram(program.name);
        program.matrix = glGetUniformLocation(program.name, "uMatrix");
        glUniform1i(glGetUniformLocation(program.name, "uTex"), 0);
        mUsed = nullptr;
        return program.name;
    }
    void UseProgram(int colourMode, int alphaMode) {
        Program(colourMode, alphaMode);
        LinkedProgram* program = &mPrograms[{colourMode, alphaMode}];
        if (program == mUsed) return;
        glUseProgram(program->name);
        mUsed = program;
    }
    // Binds the texture and sets its sampling where it changes.
    void BindTexture(GLuint texture, Sampling& now, const Sampling& wanted) {
        if (mBound != texture) glBindTexture(GL_TEXTURE_2D, texture);
        mBound = texture;
        if (now.minFilter != wanted.minFilter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted.minFilter);
        if (now.magFilter != wanted.magFilter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted.magFilter);
        if (now.wrapS != wanted.wrapS) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wanted.wrapS);
        if (now.wrapT != wanted.wrapT) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wanted.wrapT);
        now = wanted;
    }
    void Viewport(int x, int y, int width, int height) {
        const int wanted[4] = {x, y, width, height};
        if (std::equal(wanted, wanted + 4, mViewport)) return;
        glViewport(x, y, width, height);
        std::copy_n(wanted, 4, mViewport);
    }
    void SetBlend(bool on, GLenum src, GLenum dst) {
        if (!mBlendKnown || on != mBlend) (on ? glEnable : glDisable)(GL_BLEND);
        if (on && (!mBlendKnown || src != mSrc || dst != mDst)) {
            glBlendFunc(src, dst);
            mSrc = src;
            mDst = dst;
        }
        mBlend = on;
        mBlendKnown = true;
    }
    // The captured matrix; into the target, with the rows turned over so that
    // the picture's top row is the target's row 0, as the device keeps it.
    void SetMatrix(const float (&matrix)[16]) {
        if (mUsed->matrixSet && mUsed->flipped == mFlip && std::equal(matrix, matrix + 16, mUsed->lastMatrix)) return;
        float m[16];
        std::copy_n(matrix, 16, m);
        if (mFlip)
            for (int column = 0; column < 4; ++column) m[column * 4 + 1] = -m[column * 4 + 1];
        glUniformMatrix4fv(mUsed->matrix, 1, GL_FALSE, m);
        std::copy_n(matrix, 16, mUsed->lastMatrix);
        mUsed->flipped = mFlip;
        mUsed->matrixSet = true;
    }

    const CapturedFrame* mFrame = nullptr;
    int mWidth = 0, mHeight = 0, mWindowWidth = 0, mWindowHeight = 0;
    int mViewport[4] = {-1, -1, -1, -1};
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    GLuint mVertexArray = 0, mBuffer = 0, mTarget = 0, mFramebuffer = 0;
    std::map<std::pair<int, int>, LinkedProgram> mPrograms;
    LinkedProgram* mUsed = nullptr;
    GLuint mBound = 0;
    bool mBlendKnown = false, mBlend = false, mFlip = false;
    GLenum mSrc = GL_ONE, mDst = GL_ZERO;
    std::vector<GLuint> mTextures;
    std::vector<Sampling> mSampling;
    Sampling mTargetSampling{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
    std::vector<CapturedFrame::Draw> mCalls;
    std::vector<Vertex> mVertices;
};

// ---- the plain program's memory ------------------------------------------

// A captured frame in a file, for a process of its own to draw.
template <class T>
bool WriteRaw(std::FILE* file, const T* data, std::size_t count) {
    return std::fwrite(&count, sizeof count, 1, file) == 1 &&
           (count == 0 || std::fwrite(data, sizeof(T), count, file) == count);
}
template <class T>
bool ReadRaw(std::FILE* file, std::vector<T>& out) {
    std::size_t count = 0;
    if (std::fread(&count, sizeof count, 1, file) != 1 || count > (std::size_t(1) << 28)) return false;
    out.resize(count);
    return count == 0 || std::fread(out.data(), sizeof(T), count, file) == count;
}

bool WriteFrame(const CapturedFrame& frame, int width, int height, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const int size[2] = {width, height};
    bool ok = WriteRaw(file, size, 2) && WriteRaw(file, frame.vertices.data(), frame.vertices.size()) &&
              WriteRaw(file, frame.draws.data(), frame.draws.size());
    const std::size_t textures = frame.textures.size();
    ok = ok && std::fwrite(&textures, sizeof textures, 1, file) == 1;
    for (const CapturedFrame::Texture& t : frame.textures) {
        const int side[2] = {t.width, t.height};
        ok = ok && WriteRaw(file, side, 2) && WriteRaw(file, t.pixels.data(), t.pixels.size());
    }
    return std::fclose(file) == 0 && ok;
}

bool ReadFrame(CapturedFrame& frame, int& width, int& height, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::vector<int> size, side;
    std::size_t textures = 0;
    bool ok = ReadRaw(file, size) && size.size() == 2 && ReadRaw(file, frame.vertices) &&
              ReadRaw(file, frame.draws) && std::fread(&textures, sizeof textures, 1, file) == 1 && textures < 4096;
    frame.textures.assign(ok ? textures : 0, CapturedFrame::Texture{});
    for (CapturedFrame::Texture& t : frame.textures) {
        ok = ok && ReadRaw(file, side) && side.size() == 2 && ReadRaw(file, t.pixels) &&
             t.pixels.size() == std::size_t(side[0]) * std::size_t(side[1]);
        if (!ok) break;
        t.width = side[0];
        t.height = side[1];
    }
    std::fclose(file);
    if (ok) {
        width = size[0];
        height = size[1];
    }
    return ok;
}

constexpr const char* kPlainFrameVariable = "TESMI_BUSYFRAME_PLAIN_CHAPTER";

// The plain program in a process of its own: reads the captured pictures,
// puts them on GL and lets go of its copies, as a program would after
// decoding its pictures, draws the frame ten times and prints its memory.
void PlainChapterProgram(const char* path) {
    CapturedFrame frame;
    int width = 0, height = 0;
    if (!ReadFrame(frame, width, height, path) || SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("plain program: no frame or no display\n");
        return;
    }
    ChapterPeer peer;
    if (peer.Open(frame, width, height)) {
        for (CapturedFrame::Texture& t : frame.textures) std::vector<std::uint32_t>().swap(t.pixels);
        for (int i = 0; i < 10; ++i) peer.Frame();
        long resident = 0, peak = 0;
        if (Bench::ReadMemory(resident, peak))
            std::printf("plain program memory: resident %ld kB, peak %ld kB\n", resident, peak);
    }
    peer.Close();
    SDL_Quit();
}

// Runs this program again to draw the frame as the plain program alone;
// its resident and peak memory in kB, or false.
bool PlainChapterMemory(const CapturedFrame& frame, int width, int height, long& resident, long& peak) {
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    char folder[] = "/tmp/busyframe-XXXXXX";
    if (length <= 0 || ::mkdtemp(folder) == nullptr) return false;
    const std::string path = std::string(folder) + "/frame";
    bool found = false;
    if (WriteFrame(frame, width, height, path)) {
        const std::string command = std::string(kPlainFrameVariable) + "='" + path + "' '" + self +
                                    "' --benchmark_filter=BM_ChapterFrameAgainstPlainGl 2>&1";
        if (std::FILE* child = ::popen(command.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, child))
                found = found || std::sscanf(line, "plain program memory: resident %ld kB, peak %ld kB", &resident,
                                             &peak) == 2;
            found = ::pclose(child) == 0 && found;
        }
    }
    std::remove(path.c_str());
    ::rmdir(folder);
    return found;
}

// Chapter D continued from a profile seeded there (its observation tutorial
// done), frames until it is set up and has faded in; null when it does not come.
Tesmi::TLocationD* OpenChapterD(TestSupport::GameHarness& g) {
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    if (!profile) return nullptr;
    profile->msCurLocation = Tesmi::TLocationD::kClassName;
    Tesmi::GamesBase::AddCompletedGame("ObservationTutorial");
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    for (int i = 0; i < 900; ++i) {
        for (const auto& screen : g.App().GetScreenStack()) {
            auto* chapter = dynamic_cast<Tesmi::TLocationD*>(screen.get());
            if (chapter == nullptr) continue;
            const auto& fader = chapter->GetScreenFader();
            if (chapter->IsReady() && !chapter->IsLoadPending() && chapter->IsSwitchDone() &&
                !(fader && fader->mVisible))
                return chapter;
        }
        g.Frames(1);
    }
    return nullptr;
}

// The game's frames of the chapter screen, timed like a side of their own.
struct GameFrames {
    TestSupport::GameHarness& game;
    SDL_Window* window;
    SDL_GLContext context;
    void Frame(const Scene&) {
        SDL_GL_MakeCurrent(window, context);
        game.Redraw();
    }
};

struct PeerFrames {
    ChapterPeer& peer;
    void Frame(const Scene&) { peer.Frame(); }
};

// The game's current frame: its draws captured as pictures (into its back
// buffer, and into its render targets), its pixels read back, and the draw
// calls a redraw of it makes.
struct GameFrame {
    CapturedFrame captured;
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    long drawCalls = 0;
};

// The pixels are read as the frame is presented, before it is shown: after
// the swap a full-screen window's back buffer holds nothing defined.
GameFrame CaptureGameFrame(TestSupport::GameHarness& g) {
    GameFrame shot;
    D3D9Stand::SetDrawCapture([&shot](const D3D9Stand::CapturedDraw& d) { shot.captured.Add(d); });
    D3D9Stand::SetPresentCapture([&shot] { shot.pixels = TestSupport::ReadBackBuffer(shot.width, shot.height); });
    g.Redraw();
    D3D9Stand::SetPresentCapture(nullptr);
    D3D9Stand::SetDrawCapture(nullptr);
    D3D9Stand::ResetDrawCallCount();
    g.Redraw();
    shot.drawCalls = D3D9Stand::DrawCallCount();
    return shot;
}

// The plain program opened on the game's captured frame, drawn once and its
// pixels compared with the game's; false, with the run skipped, when it has
// no window.
bool OpenPeerOnFrame(benchmark::State& state, ChapterPeer& peer, const GameFrame& shot, const char* what) {
    if (!peer.Open(shot.captured, shot.width, shot.height)) {
        state.SkipWithError("no GL window for the plain program");
        peer.Close();
        return false;
    }
    peer.Frame(false);
    SamePicture(what, shot.pixels, peer.Read());
    return true;
}

void BM_ChapterFrameAgainstPlainGl(benchmark::State& state) {
    if (const char* path = std::getenv(kPlainFrameVariable)) {
        PlainChapterProgram(path);
        for (auto _ : state) {
        }
        return;
    }
    // Every frame is drawn: the bench redraws one unchanged frame to capture
    // and to time it, which the game would otherwise skip.
    const Tesmi::UnchangedFramesSkippedScope everyFrameDrawn(false);
    TestSupport::GameHarness game;
    const std::string folder = std::string(TESMI_SOURCE_DIR) + "/data";
    bool ran = false;
    game.Run(
        [&](TestSupport::GameHarness& g) {
            if (OpenChapterD(g) == nullptr) return g.App().ForceQuit();
            g.Seconds(1);  // past the screen's fade-in
            g.Redraw();
            // The game's memory before the bench captures the frame.
            Bench::PrintMemory("chapter D drawn");
            long gameResident = 0, gamePeak = 0;
            Bench::ReadMemory(gameResident, gamePeak);
            SDL_Window* window = SDL_GL_GetCurrentWindow();
            SDL_GLContext context = SDL_GL_GetCurrentContext();
            GameFrame shot = CaptureGameFrame(g);
            const CapturedFrame& frame = shot.captured;
            const long gameCalls = shot.drawCalls;

            ChapterPeer peer;
            if (!OpenPeerOnFrame(state, peer, shot, "chapter D's frame")) return g.App().ForceQuit();
            long plainResident = 0, plainPeak = 0;
            if (PlainChapterMemory(frame, shot.width, shot.height, plainResident, plainPeak)) {
                std::printf("the plain program drawing chapter D's frame alone: resident %ld kB, peak %ld kB; "
                            "the game's peak over its peak: %.2f\n",
                            plainResident, plainPeak, double(gamePeak) / double(plainPeak));
                state.counters["game peak over plain peak"] = double(gamePeak) / double(plainPeak);
            } else {
                std::printf("the plain program's memory was not measured\n");
            }
            std::printf("chapter D's screen: %d draws of the game (%d the plain program cannot repeat), "
                        "%zu textures; draw calls per frame: the game %ld, the plain program %zu\n",
                        frame.gameDraws, frame.unsupported, frame.textures.size() - 1, gameCalls, peer.Calls());
            state.counters["game draw calls"] = double(gameCalls);
            state.counters["plain draw calls"] = double(peer.Calls());

            const Scene unused;
            GameFrames ourFrames{g, window, context};
            PeerFrames theirFrames{peer};
            const auto report = [&](const char* what, const char* counter, const std::vector<Cost>& ours,
                                    const std::vector<Cost>& theirs) { ReportRatios(state, what, counter, ours, theirs); };
            std::vector<Cost> gameCosts, peerCosts;
            for (auto _ : state)
                for (int run = 0; run < kRuns; ++run) {
                    gameCosts.push_back(Run(ourFrames, unused));
                    peerCosts.push_back(Run(theirFrames, unused));
                }
            report("chapter frame, the game over the lean plain program,", "chapter", gameCosts, peerCosts);

            // Full screen: the game's frame scaled into the window's view
            // (1280 x 960 in 1280 x 1024). The frame drawn straight into the
            // back buffer, the scale in its transform, against the plain
            // program drawing that frame's captured pictures each in its
            // viewport; the frame drawn through the back render target and
            // copied scaled into the view, against the plain program drawing
            // the pictures the game drew into its target into a target of its
            // own and copying that the same way. Each pair's ratio is given
            // only when every pixel is within a level.
            Tesmi::gWinMainLoop->SetWindowed(false);
            g.Frames(2);
            g.Redraw();
            SDL_GL_MakeCurrent(window, context);
            const bool gameThroughTarget = Tesmi::ScaledFramesThroughTarget();
            const GameFrame setShot = CaptureGameFrame(g);
            Tesmi::SetScaledFramesThroughTarget(!gameThroughTarget);
            const GameFrame otherShot = CaptureGameFrame(g);
            Tesmi::SetScaledFramesThroughTarget(gameThroughTarget);
            g.Redraw();
            SDL_GL_MakeCurrent(window, context);
            const GameFrame& straightShot = gameThroughTarget ? otherShot : setShot;
            const GameFrame& targetShot = gameThroughTarget ? setShot : otherShot;
            const int fullWidth = straightShot.width, fullHeight = straightShot.height;
            const int viewHeight = fullWidth * shot.height / shot.width;
            const int viewY = (fullHeight - viewHeight) / 2;
            ChapterPeer straight, throughTarget;
            if (!straight.Open(straightShot.captured, fullWidth, fullHeight) ||
                !throughTarget.Open(targetShot.captured, shot.width, shot.height, fullWidth, fullHeight)) {
                state.SkipWithError("no full-screen GL window for the plain program");
                throughTarget.Close();
                straight.Close();
                peer.Close();
                return g.App().ForceQuit();
            }
            std::printf("full screen: the game's window %d x %d, the view %d x %d at y %d; the game draws its "
                        "frames %s\n",
                        fullWidth, fullHeight, fullWidth, viewHeight, viewY,
                        gameThroughTarget ? "through its back render target" : "straight into the back buffer");
            std::printf("full screen drawn straight: %d draws of the game (%d the plain program cannot repeat), "
                        "%zu textures; draw calls per frame: the game %ld, the plain program %zu\n",
                        straightShot.captured.gameDraws, straightShot.captured.unsupported,
                        straightShot.captured.textures.size() - 1, straightShot.drawCalls, straight.Calls());
            std::printf("full screen through the target: %d draws of the game (%d the plain program cannot "
                        "repeat); draw calls per frame: the game %ld, the plain program %zu\n",
                        targetShot.captured.gameDraws, targetShot.captured.unsupported, targetShot.drawCalls,
                        throughTarget.Calls());
            state.counters["full-screen game draw calls"] = double(straightShot.drawCalls);
            state.counters["full-screen plain draw calls"] = double(straight.Calls());
            straight.Frame(false);
            const bool straightSame =
                SamePicture("full-screen frame drawn straight", straightShot.pixels, straight.Read());
            throughTarget.Frame(false);
            const bool targetSame =
                SamePicture("full-screen frame through a target", targetShot.pixels, throughTarget.Read());
            SDL_GL_MakeCurrent(window, context);
            PeerFrames plainTarget{throughTarget}, plainStraight{straight};
            // The game's frames the other way than it is set.
            struct OtherWay {
                GameFrames& frames;
                bool throughTarget;
                void Frame(const Scene& scene) {
                    Tesmi::SetScaledFramesThroughTarget(throughTarget);
                    frames.Frame(scene);
                    Tesmi::SetScaledFramesThroughTarget(!throughTarget);
                }
            } otherWay{ourFrames, !gameThroughTarget};
            std::vector<Cost> setCosts, otherCosts, targetCosts, straightCosts;
            for (int run = 0; run < kRuns; ++run) {
                setCosts.push_back(Run(ourFrames, unused));
                straightCosts.push_back(Run(plainStraight, unused));
                otherCosts.push_back(Run(otherWay, unused));
                targetCosts.push_back(Run(plainTarget, unused));
            }
            const std::vector<Cost>& gameStraight = gameThroughTarget ? otherCosts : setCosts;
            const std::vector<Cost>& gameTarget = gameThroughTarget ? setCosts : otherCosts;
            if (straightSame)
                report("full-screen frame drawn straight, the game over the plain program,", "full/straight",
                       gameStraight, straightCosts);
            else
                std::printf("full-screen frame drawn straight: no ratio, the pictures differ\n");
            if (targetSame)
                report("full-screen frame through a target, the game over the plain program,", "full/target",
                       gameTarget, targetCosts);
            else
                std::printf("full-screen frame through a target: no ratio, the pictures differ\n");
            report("full-screen frame, the game through its target over drawing straight,", "game target/straight",
                   gameTarget, gameStraight);
            report("full-screen frame, the plain program through a target over drawing straight,",
                   "plain target/straight", targetCosts, straightCosts);
            throughTarget.Close();
            straight.Close();
            Tesmi::gWinMainLoop->SetWindowed(true);
            peer.Close();
            SDL_GL_MakeCurrent(window, context);
            ran = true;
            g.App().ForceQuit();
        },
        folder);
    if (!ran) state.SkipWithError("chapter D was not reached (run under xvfb-run)");
}
BENCHMARK(BM_ChapterFrameAgainstPlainGl)->Iterations(1)->Unit(benchmark::kMillisecond);

// The threshold beyond which the game's run gives the heap's free top back
// (core/System.cpp).
constexpr int kGameTrimThreshold = 16 << 20;

// The game's main menu frames as the player sees them: time passes, the
// menu's glows and particles move, and every frame is drawn.
struct MenuFrames {
    TestSupport::GameHarness& game;
    SDL_Window* window;
    SDL_GLContext context;
    void Frame(const Scene&) {
        SDL_GL_MakeCurrent(window, context);
        game.Frames(1);
    }
};

void BM_MenuFrameAgainstPlainGl(benchmark::State& state) {
    const Tesmi::UnchangedFramesSkippedScope everyFrameDrawn(false);
    TestSupport::GameHarness game;
    const std::string folder = std::string(TESMI_SOURCE_DIR) + "/data";
    bool ran = false;
    game.Run(
        [&](TestSupport::GameHarness& g) {
            // The player's name frame has landed and the glows run.
            g.Wait(3);
            if (!g.Menu()) return g.App().ForceQuit();
            SDL_Window* window = SDL_GL_GetCurrentWindow();
            SDL_GLContext context = SDL_GL_GetCurrentContext();
            GameFrame shot = CaptureGameFrame(g);
            const CapturedFrame& frame = shot.captured;
            const long gameCalls = shot.drawCalls;
            ChapterPeer peer;
            if (!OpenPeerOnFrame(state, peer, shot, "the main menu's frame")) return g.App().ForceQuit();
            std::printf("the main menu: %d draws of the game (%d the plain program cannot repeat), %zu textures; "
                        "draw calls per frame: the game %ld, the plain program %zu\n",
                        frame.gameDraws, frame.unsupported, frame.textures.size() - 1, gameCalls, peer.Calls());
            SDL_GL_MakeCurrent(window, context);

            const Scene unused;
            MenuFrames ourFrames{g, window, context};
            PeerFrames theirFrames{peer};
            // The game's frames with the heap giving its free top back beyond
            // 128 KiB, as it did before the run raised that threshold.
            struct OldHeapFrames {
                MenuFrames& frames;
                void Frame(const Scene& scene) {
                    mallopt(M_TRIM_THRESHOLD, 128 << 10);
                    frames.Frame(scene);
                    mallopt(M_TRIM_THRESHOLD, kGameTrimThreshold);
                }
            } oldHeapFrames{ourFrames};
            std::vector<Cost> gameCosts, peerCosts, oldHeapCosts;
            for (auto _ : state)
                for (int run = 0; run < kRuns; ++run) {
                    gameCosts.push_back(Run(ourFrames, unused));
                    peerCosts.push_back(Run(theirFrames, unused));
                    oldHeapCosts.push_back(Run(oldHeapFrames, unused));
                }
            const auto report = [&](const char* what, const char* counter, const std::vector<Cost>& ours,
                                    const std::vector<Cost>& theirs) { ReportRatios(state, what, counter, ours, theirs); };
            report("menu frame, the game over the lean plain program,", "menu", gameCosts, peerCosts);
            report("menu frame, the game with the old heap thresholds over the plain program,", "old heap",
                   oldHeapCosts, peerCosts);
            peer.Close();
            SDL_GL_MakeCurrent(window, context);
            ran = true;
            g.App().ForceQuit();
        },
        folder);
    if (!ran) state.SkipWithError("the main menu was not reached (run under xvfb-run)");
}
BENCHMARK(BM_MenuFrameAgainstPlainGl)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
