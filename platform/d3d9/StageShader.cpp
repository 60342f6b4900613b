/*
 * Turns a setup of texture stages into GLSL text and into a compact key for it. The general
 * fragment shader reads operations and arguments from uniforms as it runs, while a variant has
 * them written out for one setup. Key and variant text both reduce device values through OpClass
 * and ArgClass, so setups that differ only in values treated alike get the same key. The functions
 * keep no state and make no GL calls.
 */
#include "platform/d3d9/StageShader.h"

namespace D3D9Stand {

namespace {

// The fragment sources declare vColor and vTexCoord under these same names and types, so a rename
// here must be made there too, or linking fails. Every stage samples with the one coordinate pair.
const char* const kVertexShader = R"(#version 330 core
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

// Stage arguments: 0 diffuse, 1 current, 2 texture. Operations use the
// device's operation values.
const char* const kGeneralHead = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
uniform int uStageCount;
uniform int uColorOp[8];
uniform int uColorArg1[8];
uniform int uColorArg2[8];
uniform int uAlphaOp[8];
uniform int uAlphaArg1[8];
uniform int uAlphaArg2[8];
uniform int uHasTex[8];
uniform sampler2D uTex0, uTex1, uTex2, uTex3, uTex4, uTex5, uTex6, uTex7;
out vec4 fragColor;
vec4 pick(int a, vec4 current, vec4 tex) {
    return a == 2 ? tex : (a == 0 ? vColor : current);
}
vec4 combine(int op, vec4 a, vec4 b) {
    if (op == 2) return a;
    if (op == 3) return b;
    if (op == 7) return clamp(a + b, 0.0, 1.0);
    if (op == 10) return clamp(a - b, 0.0, 1.0);
    return a * b;
}
void main() {
    vec4 current = vColor;
    vec4 t;
)";

// The operations the shaders tell apart; every other one multiplies.
DWORD OpClass(DWORD op) {
    switch (op) {
        case D3DTOP_SELECTARG1:
        case D3DTOP_SELECTARG2:
        case D3DTOP_ADD:
        case D3DTOP_SUBTRACT: return op;
        // D3DTOP_DISABLE lands here too and multiplies: it is the stage count, not the operation,
        // that ends the chain of stages.
        default: return D3DTOP_MODULATE;
    }
}

// Diffuse and texture are themselves; every other argument reads the current colour.
DWORD ArgClass(DWORD arg) {
    return arg == D3DTA_DIFFUSE || arg == D3DTA_TEXTURE ? arg : D3DTA_CURRENT;
}

// Before the first stage the current colour is the vertex colour.
const char* ArgName(DWORD arg, bool currentIsDiffuse) {
    switch (ArgClass(arg)) {
        case D3DTA_DIFFUSE: return "vColor";
        case D3DTA_TEXTURE: return "t";
        default: return currentIsDiffuse ? "vColor" : "current";
    }
}

// The general shader's combine() written out for fixed operation and
// arguments. A product is written texture first, as a texture-times-colour
// shader usually is; the order does not change the result.
std::string Combine(DWORD op, DWORD arg1, DWORD arg2, bool currentIsDiffuse) {
    const std::string a = ArgName(arg1, currentIsDiffuse), b = ArgName(arg2, currentIsDiffuse);
    switch (OpClass(op)) {
        case D3DTOP_SELECTARG1: return a;
        case D3DTOP_SELECTARG2: return b;
        case D3DTOP_ADD: return "clamp(" + a + " + " + b + ", 0.0, 1.0)";
        case D3DTOP_SUBTRACT: return "clamp(" + a + " - " + b + ", 0.0, 1.0)";
        default: return ArgClass(arg2) == D3DTA_TEXTURE ? b + " * " + a : a + " * " + b;
    }
}

// An argument the operation ignores does not count: SELECTARG1 with a texture as its second
// argument reads none.
bool ReadsTexture(DWORD op, DWORD arg1, DWORD arg2) {
    const DWORD c = OpClass(op);
    const bool first = c != D3DTOP_SELECTARG2 && ArgClass(arg1) == D3DTA_TEXTURE;
    const bool second = c != D3DTOP_SELECTARG1 && ArgClass(arg2) == D3DTA_TEXTURE;
    return first || second;
}

// Fifteen bits: two operations of three bits, four arguments of two, the texture flag.
std::uint64_t StageBits(const StageSetup& s, bool hasTexture) {
    // Renumbered because the device's own values do not fit three bits: D3DTOP_SUBTRACT is 10.
    const auto op = [](DWORD o) -> std::uint64_t {
        switch (OpClass(o)) {
            case D3DTOP_SELECTARG1: return 1;
            case D3DTOP_SELECTARG2: return 2;
            case D3DTOP_ADD: return 3;
            case D3DTOP_SUBTRACT: return 4;
            default: return 0;
        }
    };
    const auto arg = [](DWORD a) -> std::uint64_t { return ArgClass(a); };
    // For example, multiplying texture by diffuse in colour and alpha, with a texture bound, gives
    // 2 << 6 | 2 << 10 | 1 << 14 = 18560.
    return op(s.colorOp) | op(s.alphaOp) << 3 | arg(s.colorArg1) << 6 | arg(s.colorArg2) << 8 |
           arg(s.alphaArg1) << 10 | arg(s.alphaArg2) << 12 | std::uint64_t(hasTexture ? 1 : 0) << 14;
}

}  // namespace

StageShaderKey MakeStageShaderKey(const StageSetup* stages, const bool* hasTexture, int count) {
    // The count takes the low four bits, so stage i of the first four starts at bit 4 + 15 * i.
    // Stage 3 fills bits 49 to 63 exactly, and stage 4 starts afresh at bit 0 of the second word.
    StageShaderKey key{std::uint64_t(count), 0};
    for (int i = 0; i < count && i < kStageCount; ++i) {
        const std::uint64_t bits = StageBits(stages[i], hasTexture[i]);
        if (i < 4)
            key.first |= bits << (4 + 15 * i);
        else
            key.second |= bits << (15 * (i - 4));
    }
    return key;
}

const char* StageVertexSource() { return kVertexShader; }

std::string GeneralStageFragmentSource() {
    std::string s = kGeneralHead;
    for (int i = 0; i < kStageCount; ++i) {
        const std::string n = std::to_string(i);
        // The branch depends on a uniform alone, so all fragments of a draw take it alike and
        // texture() keeps defined derivatives. A stage without a texture reads white, which leaves
        // the other factor of a product unchanged.
        s += "    if (uStageCount > " + n + ") {\n"
             "        t = uHasTex[" + n + "] != 0 ? texture(uTex" + n + ", vTexCoord) : vec4(1.0);\n"
             "        vec3 c = combine(uColorOp[" + n + "], pick(uColorArg1[" + n + "], current, t),"
             " pick(uColorArg2[" + n + "], current, t)).rgb;\n"
             "        float a = combine(uAlphaOp[" + n + "], pick(uAlphaArg1[" + n + "], current, t),"
             " pick(uAlphaArg2[" + n + "], current, t)).a;\n"
             "        current = vec4(c, a);\n"
             "    }\n";
    }
    s += "    fragColor = current;\n}\n";
    return s;
}

// Both arrays must hold `count` entries; unlike the key, this does not stop at kStageCount.
std::string StageVariantFragmentSource(const StageSetup* stages, const bool* hasTexture, int count) {
    std::string s = "#version 330 core\nin vec4 vColor;\nin vec2 vTexCoord;\n";
    for (int i = 0; i < count; ++i)
        if (hasTexture[i]) s += "uniform sampler2D uTex" + std::to_string(i) + ";\n";
    s += "out vec4 fragColor;\nvoid main() {\n    vec4 current = vColor;\n    vec4 t;\n";
    for (int i = 0; i < count; ++i) {
        const StageSetup& st = stages[i];
        // One fetch serves colour and alpha. When neither reads the texture, t may still hold an
        // earlier stage's texel, which is harmless as the stage's expressions do not name it.
        if (ReadsTexture(st.colorOp, st.colorArg1, st.colorArg2) ||
            ReadsTexture(st.alphaOp, st.alphaArg1, st.alphaArg2))
            s += hasTexture[i] ? "    t = texture(uTex" + std::to_string(i) + ", vTexCoord);\n"
                               : std::string("    t = vec4(1.0);\n");
        // Stage 0 multiplying texture by current yields "t * vColor" for both, hence one
        // assignment; if alpha selects the texture instead, the line becomes vec4((t *
        // vColor).rgb, (t).a).
        const std::string colour = Combine(st.colorOp, st.colorArg1, st.colorArg2, i == 0);
        const std::string alpha = Combine(st.alphaOp, st.alphaArg1, st.alphaArg2, i == 0);
        // The same operation on the same arguments for colour and alpha is one expression.
        if (colour == alpha)
            s += "    current = " + colour + ";\n";
        else
            s += "    current = vec4((" + colour + ").rgb, (" + alpha + ").a);\n";
    }
    s += "    fragColor = current;\n}\n";
    return s;
}

}  // namespace D3D9Stand
