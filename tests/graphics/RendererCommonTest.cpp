// The device-independent parts of the renderer, on a renderer without device.
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tesmi;

namespace {

// Keeps the line lists handed to the device instead of drawing them.
class LineRecorder : public D3D9Renderer {
public:
    void DrawLineList(LineVertex* vertices, int count) override {
        lines.assign(vertices, vertices + count);
    }
    std::vector<LineVertex> lines;
};

TEST(RendererCommon, ClipRectangleCoveringTheApplicationAreaTurnsClippingOff) {
    // Without an application the area is 1024 x 768.
    struct Case {
        float x, y, w, h;
        bool clipping;
    };
    const Case cases[] = {{0, 0, 1024, 768, false},
                          {0, 0, 1024, 767, true},
                          {0.5f, 0.5f, 1024.7f, 768.2f, false},
                          {1, 0, 1024, 768, true}};
    D3D9Renderer renderer;
    for (const Case& c : cases) {
        renderer.SetClipRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(renderer.IsClipping(), c.clipping) << c.x << " " << c.w << " " << c.h;
        EXPECT_EQ(renderer.GetClipRect().mWidth, c.w);
    }
    renderer.SetClipRect(5, 5, 10, 10);
    renderer.ClearClipRect();
    EXPECT_FALSE(renderer.IsClipping());
    EXPECT_EQ(renderer.GetClipRect().mHeight, 768.0f);
}

TEST(RendererCommon, OutlineRunsTopRightBottomLeft) {
    LineRecorder renderer;
    renderer.DrawRectOutline(10, 20, 30, 40, 0xFF112233u);
    const float expected[8][2] = {{10, 20}, {40, 20}, {40, 20}, {40, 60},
                                  {40, 60}, {10, 60}, {10, 60}, {10, 20}};
    ASSERT_EQ(renderer.lines.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(renderer.lines[i].x, expected[i][0]) << i;
        EXPECT_EQ(renderer.lines[i].y, expected[i][1]) << i;
        EXPECT_EQ(renderer.lines[i].argb, 0xFF112233u);
        EXPECT_EQ(renderer.lines[i].abgr, 0xFF332211u);
    }
}

TEST(RendererCommon, SubRectangleOfARotatedAtlasEntryIsRotatedTheSameWay) {
    // An entry stored turned clockwise: its top-left corner sits at the
    // region's top right (as the atlas copy leaves it).
    const Quad rotated(TesmiVector2(0.5f, 0), TesmiVector2(0.5f, 0.5f), TesmiVector2(0, 0.5f),
                       TesmiVector2(0, 0));
    const Quad part = RendererCommon::MapSubRect(rotated, TRect<float>(0, 0, 0.5f, 1));
    // The left half of the image is the top half of the region.
    const TesmiVector2 expected[4] = {{0.5f, 0}, {0.5f, 0.25f}, {0, 0.25f}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(part.mCorners[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(part.mCorners[i].y, expected[i].y) << i;
    }
}

TEST(RendererCommon, OrthoMapsTheViewportCornersAndRefusesEmptySizes) {
    cMatrix4x4 m;
    ASSERT_TRUE(RendererCommon::MakeOrtho(m, 200, 100, 0, 1));
    const TesmiVector3 topLeft = m.TransformPoint(TesmiVector3(0, 0, 0));
    const TesmiVector3 bottomRight = m.TransformPoint(TesmiVector3(200, 100, 0));
    EXPECT_FLOAT_EQ(topLeft.x, -1);
    EXPECT_FLOAT_EQ(topLeft.y, 1);
    EXPECT_FLOAT_EQ(bottomRight.x, 1);
    EXPECT_FLOAT_EQ(bottomRight.y, -1);
    const cMatrix4x4 before = m;
    EXPECT_FALSE(RendererCommon::MakeOrtho(m, 0, 100, 0, 1));
    EXPECT_FALSE(RendererCommon::MakePerspective(m, 0, 1, 0, 1));
    EXPECT_TRUE(m.ApproxEquals(before));
}

TEST(RendererCommon, StageAndMatrixStackLimits) {
    D3D9Renderer renderer;
    EXPECT_FALSE(renderer.SetActiveStage(8));
    EXPECT_TRUE(renderer.SetActiveStage(7));
    // 63 pushes fill the 64 entries; the next push changes nothing.
    for (int i = 0; i < 63; ++i) renderer.PushMatrix();
    cMatrix4x4* top = renderer.GetWorldMatrix();
    renderer.PushMatrix();
    EXPECT_EQ(renderer.GetWorldMatrix(), top);
    for (int i = 0; i < 63; ++i) renderer.PopMatrix();
    cMatrix4x4* bottom = renderer.GetWorldMatrix();
    renderer.PopMatrix();
    EXPECT_EQ(renderer.GetWorldMatrix(), bottom);
    EXPECT_EQ(renderer.GetCoordOffset().x, 0);
    EXPECT_EQ(renderer.GetMemoryStat() + renderer.GetAtlasStat(), 0);
}

TEST(RendererCommon, WithoutDeviceFramesFailAndTakeNoLock) {
    D3D9Renderer renderer;
    EXPECT_FALSE(renderer.BeginFrame());
    EXPECT_FALSE(renderer.EndFrame());
    EXPECT_FALSE(renderer.ReleaseDevice());
    // The settings still change without a device.
    renderer.SetVSync(true);
    EXPECT_TRUE(renderer.IsVSync());
    EXPECT_EQ(renderer.GetPresentParameters().PresentationInterval, D3DPRESENT_INTERVAL_ONE);
}

}  // namespace
