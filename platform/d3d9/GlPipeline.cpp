#include "platform/d3d9/GlPipeline.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

namespace D3D9Stand {

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uMatrix;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    vec4 p = uMatrix * vec4(aPosition, 1.0);
    // Row 0 of every target is its top row, as the device's pixels are stored.
    p.y = -p.y;
    gl_Position = p;
    vColor = aColor;
    vTexCoord = aTexCoord;
}
)";

// Stage arguments: 0 diffuse, 1 current, 2 texture. Operations use the
// device's operation values.
const char* const kFragmentHead = R"(#version 330 core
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

std::string FragmentSource() {
    std::string s = kFragmentHead;
    for (int i = 0; i < kStageCount; ++i) {
        const std::string n = std::to_string(i);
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

GLuint Compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "d3d9 stand-in: shader compile failed: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLenum GlBlend(DWORD blend) {
    switch (blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
        case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
        default: return GL_ONE;
    }
}

D3DMATRIX Identity() {
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

// Row-vector product: a applied first, then b.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

void ColourToFloats(D3DCOLOR c, float out[4]) {
    out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(c & 0xFF) / 255.0f;
    out[3] = static_cast<float>(c >> 24) / 255.0f;
}

}  // namespace

GlPipeline::~GlPipeline() {
    if (mProgram != 0) glDeleteProgram(mProgram);
    if (mBuffer != 0) glDeleteBuffers(1, &mBuffer);
    if (mVertexArray != 0) glDeleteVertexArrays(1, &mVertexArray);
    if (mSamplers[0] != 0) glDeleteSamplers(kStageCount, mSamplers);
}

bool GlPipeline::Create() {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, FragmentSource());
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return false;
    }
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vs);
    glAttachShader(mProgram, fs);
    glLinkProgram(mProgram);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
    if (!linked) return false;

    glUseProgram(mProgram);
    mMatrixLoc = glGetUniformLocation(mProgram, "uMatrix");
    mStageCountLoc = glGetUniformLocation(mProgram, "uStageCount");
    mColorOpLoc = glGetUniformLocation(mProgram, "uColorOp");
    mColorArg1Loc = glGetUniformLocation(mProgram, "uColorArg1");
    mColorArg2Loc = glGetUniformLocation(mProgram, "uColorArg2");
    mAlphaOpLoc = glGetUniformLocation(mProgram, "uAlphaOp");
    mAlphaArg1Loc = glGetUniformLocation(mProgram, "uAlphaArg1");
    mAlphaArg2Loc = glGetUniformLocation(mProgram, "uAlphaArg2");
    mHasTexLoc = glGetUniformLocation(mProgram, "uHasTex");
    for (int i = 0; i < kStageCount; ++i) {
        const std::string name = "uTex" + std::to_string(i);
        glUniform1i(glGetUniformLocation(mProgram, name.c_str()), i);
    }

    glGenVertexArrays(1, &mVertexArray);
    glBindVertexArray(mVertexArray);
    glGenBuffers(1, &mBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);

    glGenSamplers(kStageCount, mSamplers);
    for (int i = 0; i < kStageCount; ++i) {
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindSampler(i, mSamplers[i]);
        mStages[i] = {i == 0 ? DWORD(D3DTOP_MODULATE) : DWORD(D3DTOP_DISABLE), D3DTA_TEXTURE,
                      D3DTA_CURRENT, i == 0 ? DWORD(D3DTOP_SELECTARG1) : DWORD(D3DTOP_DISABLE),
                      D3DTA_TEXTURE, D3DTA_CURRENT};
    }
    mWorld = mView = mProjection = Identity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return glGetError() == GL_NO_ERROR;
}

void GlPipeline::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    switch (state) {
        case D3DRS_ALPHABLENDENABLE: mAlphaBlend = value != 0; break;
        case D3DRS_SRCBLEND: mSrcBlend = value; break;
        case D3DRS_DESTBLEND: mDestBlend = value; break;
        case D3DRS_BLENDFACTOR: mBlendFactor = value; break;
        case D3DRS_FILLMODE: mFillMode = value; break;
        // Lighting, culling and depth stay off: the renderer asks for nothing else.
        default: break;
    }
}

void GlPipeline::SetStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= kStageCount) return;
    Stage& s = mStages[stage];
    switch (type) {
        case D3DTSS_COLOROP: s.colorOp = value; break;
        case D3DTSS_COLORARG1: s.colorArg1 = value; break;
        case D3DTSS_COLORARG2: s.colorArg2 = value; break;
        case D3DTSS_ALPHAOP: s.alphaOp = value; break;
        case D3DTSS_ALPHAARG1: s.alphaArg1 = value; break;
        case D3DTSS_ALPHAARG2: s.alphaArg2 = value; break;
        // One set of texture coordinates exists; every stage reads it.
        default: break;
    }
}

void GlPipeline::SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (stage >= kStageCount) return;
    const GLuint sampler = mSamplers[stage];
    const GLint filter = value == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = value == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    switch (type) {
        case D3DSAMP_MINFILTER: glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter); break;
        case D3DSAMP_MAGFILTER: glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter); break;
        case D3DSAMP_ADDRESSU: glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap); break;
        case D3DSAMP_ADDRESSV: glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap); break;
    }
}

void GlPipeline::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX& matrix) {
    switch (type) {
        case D3DTS_WORLD: mWorld = matrix; break;
        case D3DTS_VIEW: mView = matrix; break;
        case D3DTS_PROJECTION: mProjection = matrix; break;
    }
}

void GlPipeline::Clear(D3DCOLOR colour) {
    float c[4];
    ColourToFloats(colour, c);
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(mViewport.X), static_cast<GLint>(mViewport.Y),
              static_cast<GLsizei>(mViewport.Width), static_cast<GLsizei>(mViewport.Height));
    glClearColor(c[0], c[1], c[2], c[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

int GlPipeline::ActiveStages(const unsigned (&textures)[kStageCount]) const {
    int count = 0;
    while (count < kStageCount && mStages[count].colorOp != D3DTOP_DISABLE) ++count;
    // Trailing stages that only multiply the current colour by white change nothing.
    while (count > 1) {
        const Stage& s = mStages[count - 1];
        const bool plainArgs = s.colorArg1 != D3DTA_DIFFUSE && s.colorArg2 != D3DTA_DIFFUSE &&
                               s.alphaArg1 != D3DTA_DIFFUSE && s.alphaArg2 != D3DTA_DIFFUSE;
        if (textures[count - 1] != 0 || s.colorOp != D3DTOP_MODULATE ||
            s.alphaOp != D3DTOP_MODULATE || !plainArgs)
            break;
        --count;
    }
    return count;
}

void GlPipeline::ApplyRenderStates() {
    if (mAlphaBlend) {
        glEnable(GL_BLEND);
        glBlendFunc(GlBlend(mSrcBlend), GlBlend(mDestBlend));
        float c[4];
        ColourToFloats(mBlendFactor, c);
        glBlendColor(c[0], c[1], c[2], c[3]);
    } else {
        glDisable(GL_BLEND);
    }
    const GLenum mode = mFillMode == D3DFILL_POINT       ? GL_POINT
                        : mFillMode == D3DFILL_WIREFRAME ? GL_LINE
                                                         : GL_FILL;
    glPolygonMode(GL_FRONT_AND_BACK, mode);
    glViewport(static_cast<GLint>(mViewport.X), static_cast<GLint>(mViewport.Y),
               static_cast<GLsizei>(mViewport.Width), static_cast<GLsizei>(mViewport.Height));
}

void GlPipeline::ApplyUniforms(int stages, const unsigned (&textures)[kStageCount]) {
    const D3DMATRIX combined = Multiply(Multiply(mWorld, mView), mProjection);
    glUniformMatrix4fv(mMatrixLoc, 1, GL_FALSE, &combined.m[0][0]);
    GLint colorOp[kStageCount], colorArg1[kStageCount], colorArg2[kStageCount];
    GLint alphaOp[kStageCount], alphaArg1[kStageCount], alphaArg2[kStageCount];
    GLint hasTex[kStageCount];
    for (int i = 0; i < kStageCount; ++i) {
        const Stage& s = mStages[i];
        colorOp[i] = static_cast<GLint>(s.colorOp);
        colorArg1[i] = static_cast<GLint>(s.colorArg1);
        colorArg2[i] = static_cast<GLint>(s.colorArg2);
        alphaOp[i] = static_cast<GLint>(s.alphaOp);
        alphaArg1[i] = static_cast<GLint>(s.alphaArg1);
        alphaArg2[i] = static_cast<GLint>(s.alphaArg2);
        hasTex[i] = i < stages && textures[i] != 0 ? 1 : 0;
        if (i < stages) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, textures[i]);
        }
    }
    glUniform1i(mStageCountLoc, stages);
    glUniform1iv(mColorOpLoc, kStageCount, colorOp);
    glUniform1iv(mColorArg1Loc, kStageCount, colorArg1);
    glUniform1iv(mColorArg2Loc, kStageCount, colorArg2);
    glUniform1iv(mAlphaOpLoc, kStageCount, alphaOp);
    glUniform1iv(mAlphaArg1Loc, kStageCount, alphaArg1);
    glUniform1iv(mAlphaArg2Loc, kStageCount, alphaArg2);
    glUniform1iv(mHasTexLoc, kStageCount, hasTex);
}

void GlPipeline::ApplyVertexFormat(UINT stride) {
    const GLsizei s = static_cast<GLsizei>(stride);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(0));
    // Without a colour or texture coordinates the attribute's constant is used.
    if (mFvf & D3DFVF_DIFFUSE) {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s,
                              reinterpret_cast<const void*>(12));
    } else {
        glDisableVertexAttribArray(1);
        glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (mFvf & D3DFVF_TEX1) {
        const std::size_t offset = (mFvf & D3DFVF_DIFFUSE) ? 16 : 12;
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offset));
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib2f(2, 0.0f, 0.0f);
    }
}

void GlPipeline::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                      UINT stride, const unsigned (&textures)[kStageCount]) {
    GLenum mode;
    UINT vertexCount;
    switch (type) {
        case D3DPT_POINTLIST: mode = GL_POINTS; vertexCount = primitiveCount; break;
        case D3DPT_LINELIST: mode = GL_LINES; vertexCount = primitiveCount * 2; break;
        case D3DPT_LINESTRIP: mode = GL_LINE_STRIP; vertexCount = primitiveCount + 1; break;
        default: mode = GL_TRIANGLES; vertexCount = primitiveCount * 3; break;
    }
    glUseProgram(mProgram);
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * stride, vertices,
                 GL_STREAM_DRAW);
    ApplyVertexFormat(stride);
    ApplyRenderStates();
    ApplyUniforms(ActiveStages(textures), textures);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertexCount));
}

}  // namespace D3D9Stand
