#pragma once
// A drawable surface: a size in pixels and a quad of texture coordinates,
// bound to the device's texture stages from a first stage on.
#include "core/Quad.h"

#include <cstdint>
#include <string>

namespace Tesmi {

class Material {
public:
    enum Kind { kImage = 0, kCombiner = 2 };

    Material() = default;
    virtual ~Material() = default;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    virtual void Unload() = 0;
    virtual bool Bind(int firstStage) = 0;
    virtual bool IsOrContains(const Material* material) const;
    virtual float GetWidthF() const { return static_cast<float>(GetWidth()); }
    virtual float GetHeightF() const { return static_cast<float>(GetHeight()); }
    virtual int GetWidth() const { return mWidth; }
    virtual int GetHeight() const { return mHeight; }
    virtual const Quad& GetTexCoords() const;

    const std::string& GetName() const { return mName; }
    const std::string& GetAlphaFileName() const { return mAlphaFileName; }
    int GetMemorySize() const { return mMemorySize; }
    int GetStageCount() const { return mStageCount; }
    bool IsTileable() const { return mTileable; }

protected:
    int mKind = kImage;
    int mWidth = 1;
    int mHeight = 1;
    std::string mName;
    std::string mAlphaFileName;
    int mMemorySize = 0;
    std::int16_t mStageCount = 0;
    bool mTileable = false;
};

}  // namespace Tesmi
