#pragma once
// Fragment shaders for the texture stages. The general shader implements
// every stage operation, selected by uniforms; a variant has the operations
// of one combination of stages written in, so the common cases run a short
// shader. Both follow the same stage rules and give the same pixels.
#include "platform/d3d9/D3D9Types.h"

#include <cstdint>
#include <string>
#include <utility>

namespace D3D9Stand {

constexpr int kStageCount = 8;

// What a stage does, as the device was told.
struct StageSetup {
    DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
};

// A combination of stage operations in use: the first `count` stages, each
// with its operations reduced to what the shader tells apart, and whether it
// has a texture. Equal keys give the same shader.
using StageShaderKey = std::pair<std::uint64_t, std::uint64_t>;
StageShaderKey MakeStageShaderKey(const StageSetup* stages, const bool* hasTexture, int count);

// The vertex shader every program shares; uMatrix maps positions to clip space.
const char* StageVertexSource();
// The general shader: uniforms uStageCount, uColorOp[8], ... and uHasTex[8].
std::string GeneralStageFragmentSource();
// The shader for one combination of stages.
std::string StageVariantFragmentSource(const StageSetup* stages, const bool* hasTexture, int count);

}  // namespace D3D9Stand
