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
#include "core/Color.h"
#include "core/OsData.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "core/TesmiTransform2D.h"
#include "core/WinZoomManager.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/ImageDrawParams.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "graphics/widgets/Widget.h"
#include "graphics/widgets/WidgetManager.h"
#include "platform/WinWindow.h"
#include "platform/d3d9/D3D9.h"
#include "BenchTiming.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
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
        // The renderer's 2D projection: pixels, y down, to clip space.
        const float ortho[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0,
                                 0, 0, -1.0f, 0, -1.0f, 1.0f, 0, 1.0f};
        glUniformMatrix4fv(glGetUniformLocation(mProgram, "uMatrix"), 1, GL_FALSE, ortho);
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
        return glGetError() == GL_NO_ERROR;
    }
    void Close() {
        if (mContext != nullptr) {
            SDL_GL_MakeCurrent(mWindow, mContext);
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
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mVertices.size() * sizeof(Vertex)), mVertices.data(),
                     GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_2D, mBackground);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindTexture(GL_TEXTURE_2D, mAtlas);
        glDrawArrays(GL_TRIANGLES, 6, GLsizei(mVertices.size() - 6));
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
    std::vector<Vertex> mVertices;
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

template <class Side>
Cost Run(Side& side, const Scene& scene) {
    const double p0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), t0 = Seconds(CLOCK_THREAD_CPUTIME_ID),
                 w0 = Seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < kFramesPerRun; ++i) side.Frame(scene);
    const double scale = 1000.0 / kFramesPerRun;
    return {(Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0) * scale,
            (Seconds(CLOCK_THREAD_CPUTIME_ID) - t0) * scale, (Seconds(CLOCK_MONOTONIC) - w0) * scale};
}

// Pixels that differ between two frames, and the largest channel difference.
bool SamePicture(const char* name, const std::vector<std::uint32_t>& ours,
                 const std::vector<std::uint32_t>& theirs) {
    long differing = 0;
    int largest = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] == theirs[i]) continue;
        ++differing;
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int((ours[i] >> shift) & 0xFF) -
                                                 int((theirs[i] >> shift) & 0xFF)));
    }
    std::printf("%s against plain GL: %ld of %zu pixels differ, largest channel difference %d\n", name,
                differing, ours.size(), largest);
    return largest <= 1;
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
    const std::pair<const char*, double Cost::*> rows[] = {
        {"process CPU", &Cost::process}, {"main-thread CPU", &Cost::thread}, {"wall", &Cost::wall}};
    for (const auto& [name, field] : rows) {
        const std::vector<double> d = ratios(directCosts, field), a = ratios(appCosts, field);
        std::printf("%-16s %8.2f %8.2f %8.2f  %5.2f (%4.2f-%4.2f)     %5.2f (%4.2f-%4.2f)\n", name,
                    median(directCosts, field), median(appCosts, field), median(theirCosts, field),
                    Median(d), d.front(), d.back(), Median(a), a.front(), a.back());
        state.counters[std::string(name) + " direct ratio"] = Median(d);
        state.counters[std::string(name) + " app ratio"] = Median(a);
    }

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

}  // namespace
