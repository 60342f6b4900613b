#pragma once
// An image of a given size that never touches a device, and a drawing
// context that records each image draw with the state it was made in.
#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace FaderTest {

class SizedImage : public Tesmi::Image {
public:
    SizedImage(int width, int height) { mWidth = width, mHeight = height; }
    void Unload() override {}
    bool Bind(int) override { return false; }
    bool LoadFromFiles(const std::string&, const std::string&) override { return false; }
    bool CreateRenderTarget(int, int, int) override { return false; }
    bool CreateFromPixels(int, int, const std::uint32_t*) override { return false; }
};

struct DrawRecord {
    Tesmi::TesmiMatrix3 matrix;
    Tesmi::ImageDrawParams params;
    bool tint = false;
    int alpha = 0;
    int drawMode = 0;
    bool filter = false;

    // Where the quad's corners land: the quad is centred on the matrix's origin.
    Tesmi::TesmiVector2 TopLeft() const { return Corner(-0.5f); }
    Tesmi::TesmiVector2 BottomRight() const { return Corner(0.5f); }
    Tesmi::TesmiVector2 Corner(float half) const
    {
        return matrix.TransformPoint(Tesmi::TesmiVector2(half * params.mWidth, half * params.mHeight));
    }
};

class RecordingGraphics : public Tesmi::Graphics {
public:
    void DrawImageMatrix(Tesmi::Image*, const Tesmi::TesmiMatrix3* m, const Tesmi::ImageDrawParams* p) override
    {
        draws.push_back({*m, *p, GetTintImages(), GetColor().mAlpha, GetDrawMode(), GetLinearFilter()});
    }
    bool IsImmediate() const override { return false; }

    std::vector<DrawRecord> draws;
};

}  // namespace FaderTest
