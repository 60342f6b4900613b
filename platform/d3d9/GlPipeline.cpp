/*
 * Turns the device's fixed-function state and draws into GL calls, and makes as few of them as it
 * can. Vertices are copied into a mapped stream buffer, or gathered in memory where GL has none,
 * and join the pending batch while its kind, stride, textures and state stay the same. A finished
 * stream batch may be held until the next one ends; Send then brings GL up to the current state
 * and draws. State must therefore change only after a flush, except sampling, which is copied
 * aside. The mGl fields mirror GL, and Create must succeed before any draw.
 */
#include "platform/d3d9/GlPipeline.h"

#include "platform/d3d9/D3D9.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

namespace D3D9Stand {

namespace {

// These switches and the count are shared by all pipelines. The shader switch is read for each
// batch sent, the stream switch only when a stream buffer is made.
std::atomic<bool> gGeneralStageShader{false};
std::atomic<bool> gMappedVertexStream{true};
std::atomic<long> gDrawCalls{0};

// The key under which the general shader is kept; no variant has it.
const StageShaderKey kGeneralKey{~0ull, ~0ull};

constexpr std::size_t kInitialBufferBytes = 256 * 1024;
// The mapped stream holds about forty frames of a busy scene in each half.
constexpr std::size_t kStreamBytes = 4 * 1024 * 1024;

// Returns 0 on failure, after printing the log, cut to fit 1023 characters.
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

// Compares bits, not numbers: 0.0 and -0.0 count as different, which costs no more than a needless
// flush.
bool operator==(const D3DMATRIX& a, const D3DMATRIX& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool operator==(const D3DVIEWPORT9& a, const D3DVIEWPORT9& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height &&
           a.MinZ == b.MinZ && a.MaxZ == b.MaxZ;
}

// Most draws are a quad or two: up to kSmallCopy bytes, copied inline rather
// than through a library call.
constexpr std::size_t kSmallCopy = 512;

// Blocks run from the start; one last block, ending at the end, covers what
// is left (writing some bytes twice).
template <std::size_t kBlock>
inline void CopyBlocks(unsigned char* to, const unsigned char* from, std::size_t bytes) {
    // Needs at least kBlock bytes, or the last block would begin before the buffer. With blocks of
    // 64 and 150 bytes, the loop copies 0 to 127 and the last block 86 to 149.
    unsigned char* const toLast = to + bytes - kBlock;
    const unsigned char* const fromLast = from + bytes - kBlock;
    // An exact multiple leaves its final block to the copy after the loop, so 128 bytes take one
    // turn and one last block.
    for (; bytes > kBlock; bytes -= kBlock, to += kBlock, from += kBlock)
        std::memcpy(to, from, kBlock);
    std::memcpy(toLast, fromLast, kBlock);
}

// One quad (six vertices) of the usual vertex sizes: a copy of fixed size,
// which the compiler unrolls. False for any other size.
inline bool CopyQuad(unsigned char* to, const unsigned char* from, std::size_t bytes) {
    switch (bytes) {
        case 6 * 20: std::memcpy(to, from, 6 * 20); return true;
        case 6 * 24: std::memcpy(to, from, 6 * 24); return true;
        case 6 * 28: std::memcpy(to, from, 6 * 28); return true;
        default: return false;
    }
}

// Out of line: inlined into the draw path, it made that path longer.
[[gnu::noinline]] void CopyVertices(unsigned char* to, const void* vertices, std::size_t bytes) {
    // Each block size is used only when at least one whole block fits, as CopyBlocks requires.
    // Fewer than 16 bytes, such as a single vertex of 12 bytes, go one by one.
    const auto* from = static_cast<const unsigned char*>(vertices);
    if (CopyQuad(to, from, bytes)) return;
    if (bytes > kSmallCopy) {
        std::memcpy(to, from, bytes);
    } else if (bytes >= 64) {
        CopyBlocks<64>(to, from, bytes);
    } else if (bytes >= 16) {
        CopyBlocks<16>(to, from, bytes);
    } else {
        for (; bytes > 0; --bytes) *to++ = *from++;
    }
}

// Splits 0xAARRGGBB into red, green, blue, alpha: 0x80FF0000 becomes 1, 0, 0 and about 0.502.
void ColourToFloats(D3DCOLOR c, float out[4]) {
    out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(c & 0xFF) / 255.0f;
    out[3] = static_cast<float>(c >> 24) / 255.0f;
}

}  // namespace

// Takes effect with the next batch sent, even one already gathered.
void SetGeneralStageShader(bool on) { gGeneralStageShader = on; }

// Must be set before Create to decide the first buffer; later it matters only when the stream has
// to grow.
void SetMappedVertexStream(bool on) { gMappedVertexStream = on; }

void ResetDrawCallCount() { gDrawCalls = 0; }

long DrawCallCount() { return gDrawCalls.load(); }

// Needs the GL context current. Batches still pending or held are not drawn.
GlPipeline::~GlPipeline() {
    for (void*& fence : mHalfFence)
        if (fence != nullptr) glDeleteSync(static_cast<GLsync>(fence));
    for (auto& entry : mPrograms)
        if (entry.second.id != 0) glDeleteProgram(entry.second.id);
    if (mBuffer != 0) glDeleteBuffers(1, &mBuffer);
    if (mVertexArray != 0) glDeleteVertexArrays(1, &mVertexArray);
    // The samplers are generated together, so the first one tells whether there are any to delete.
    if (mSamplers[0] != 0) glDeleteSamplers(kStageCount, mSamplers);
}

bool GlPipeline::Create() {
    // Nothing is known of the context yet, so the first use of each binding must reach GL.
    ForgetBindings();
    glGenVertexArrays(1, &mVertexArray);
    // The vertex array stays bound from here on; the attribute calls in ApplyVertexFormat rely on
    // it.
    glBindVertexArray(mVertexArray);
    if (!CreateStream(kStreamBytes)) CreateUploadBuffer();
    // Every vertex has a position. Colour and texture coordinates are switched on and off with the
    // vertex format.
    glEnableVertexAttribArray(0);

    glGenSamplers(kStageCount, mSamplers);
    for (int i = 0; i < kStageCount; ++i) {
        // GL, the device state and the mirror all start from the same values, so ApplySamplers
        // later sends only real changes.
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindSampler(GLuint(i), mSamplers[i]);
        mSamplerState[i][0] = mSamplerState[i][1] = D3DTEXF_POINT;
        mSamplerState[i][2] = mSamplerState[i][3] = D3DTADDRESS_WRAP;
        std::copy_n(mSamplerState[i], 4, mGlSampler[i]);
        // As in Direct3D, stage 0 starts on and the others off. Its colour is texture times
        // current, its alpha the texture's.
        mStages[i] = {i == 0 ? DWORD(D3DTOP_MODULATE) : DWORD(D3DTOP_DISABLE), D3DTA_TEXTURE,
                      D3DTA_CURRENT, i == 0 ? DWORD(D3DTOP_SELECTARG1) : DWORD(D3DTOP_DISABLE),
                      D3DTA_TEXTURE, D3DTA_CURRENT};
    }
    mWorld = mView = mProjection = Identity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Shaders are made on first use; one now shows that GL takes them.
    const bool untextured[1] = {false};
    if (ProgramFor(0, untextured) == nullptr) return false;
    // Catches an error raised by any of the calls above, and also one left over from before
    // Create.
    return glGetError() == GL_NO_ERROR;
}

// For use after GL calls made elsewhere. The values set match no real binding, so the next use
// calls GL again. Blending, samplers, the fill mode and the vertex format are not forgotten: other
// code must leave those as they were.
void GlPipeline::ForgetBindings() {
    mGlProgram = mGlFramebuffer = mGlActiveUnit = kUnknown;
    for (unsigned& t : mGlTextures) t = kUnknown;
    mGlViewport[0] = mGlViewport[1] = mGlViewport[2] = mGlViewport[3] = -1;
    mGlClearColourKnown = false;
}

void GlPipeline::ForgetViewport() { mGlViewport[0] = mGlViewport[1] = mGlViewport[2] = mGlViewport[3] = -1; }

void GlPipeline::DescribeState(CapturedDraw& draw) const {
    draw.fvf = mFvf;
    draw.alphaBlend = mAlphaBlend;
    draw.srcBlend = mSrcBlend;
    draw.destBlend = mDestBlend;
    // Only stage 0 is described, for its operations as well as its sampling.
    const StageSetup& s = mStages[0];
    draw.colorOp = s.colorOp, draw.colorArg1 = s.colorArg1, draw.colorArg2 = s.colorArg2;
    draw.alphaOp = s.alphaOp, draw.alphaArg1 = s.alphaArg1, draw.alphaArg2 = s.alphaArg2;
    draw.minFilter = mSamplerState[0][0], draw.magFilter = mSamplerState[0][1];
    draw.addressU = mSamplerState[0][2], draw.addressV = mSamplerState[0][3];
    // Computed afresh without the vertical flip that ApplyMatrix adds for framebuffer objects, so
    // the result does not depend on the target.
    draw.transform = Multiply(Multiply(mWorld, mView), mProjection);
    draw.viewportX = mViewport.X, draw.viewportY = mViewport.Y;
    draw.viewportWidth = mViewport.Width, draw.viewportHeight = mViewport.Height;
}

// Textures, vertices and the target are not part of this. A new state field that changes how draws
// look belongs here too, or a difference in it goes unnoticed in the sum.
void GlPipeline::FoldState(FrameSum& sum) const {
    sum.Add(mAlphaBlend);
    sum.Add(mSrcBlend);
    sum.Add(mDestBlend);
    sum.Add(mBlendFactor);
    sum.Add(mFillMode);
    sum.Add(mStages);
    sum.Add(mSamplerState);
    sum.Add(mWorld);
    sum.Add(mView);
    sum.Add(mProjection);
    sum.Add(mViewport);
    sum.Add(mFvf);
}

// Any change of state sends the draws gathered under the old state first.
template <class T>
void GlPipeline::Change(T& field, const T& value) {
    // Setting a value again keeps the batch open. The flush must come before the assignment, as
    // Send reads the fields themselves and would draw the old vertices with the new state.
    if (field == value) return;
    Flush();
    field = value;
}

void GlPipeline::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    switch (state) {
        // Reduced to true or false first, so a change from 1 to another nonzero value does not end
        // the batch.
        case D3DRS_ALPHABLENDENABLE: Change(mAlphaBlend, value != 0); break;
        case D3DRS_SRCBLEND: Change(mSrcBlend, value); break;
        case D3DRS_DESTBLEND: Change(mDestBlend, value); break;
        case D3DRS_BLENDFACTOR: Change(mBlendFactor, value); break;
        case D3DRS_FILLMODE: Change(mFillMode, value); break;
        // Lighting, culling and depth stay off: the renderer asks for nothing else.
        default: break;
    }
}

void GlPipeline::SetStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= kStageCount) return;
    StageSetup& s = mStages[stage];
    switch (type) {
        case D3DTSS_COLOROP: Change(s.colorOp, value); break;
        case D3DTSS_COLORARG1: Change(s.colorArg1, value); break;
        case D3DTSS_COLORARG2: Change(s.colorArg2, value); break;
        case D3DTSS_ALPHAOP: Change(s.alphaOp, value); break;
        case D3DTSS_ALPHAARG1: Change(s.alphaArg1, value); break;
        case D3DTSS_ALPHAARG2: Change(s.alphaArg2, value); break;
        // One set of texture coordinates exists; every stage reads it.
        default: break;
    }
}

// Unlike other state, a sampling change does not flush the pending batch at once. The next draw
// settles it, so a filter that is changed and put back between two draws costs nothing.
void GlPipeline::SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (stage >= kStageCount) return;
    int slot;
    switch (type) {
        case D3DSAMP_MINFILTER: slot = 0; break;
        case D3DSAMP_MAGFILTER: slot = 1; break;
        case D3DSAMP_ADDRESSU: slot = 2; break;
        case D3DSAMP_ADDRESSV: slot = 3; break;
        default: return;
    }
    DWORD& current = mSamplerState[stage][slot];
    if (current == value) return;
    // A held batch was made with the sampling as it is: it goes out first.
    SendHeld();
    // Only the first change copies the sampling. A copy at the second would already contain the
    // first change and no longer be what the batch was gathered with.
    if (mPending && !mSamplingMoved) {
        std::copy_n(&mSamplerState[0][0], kStageCount * 4, &mBatchSampling[0][0]);
        mSamplingMoved = true;
    }
    current = value;
}

// Called before a draw may join. If the state is back where it was, say linear to point to linear,
// the batch stays open; otherwise it is sent with the sampling it was gathered under.
void GlPipeline::SettleSampling() {
    if (std::equal(&mSamplerState[0][0], &mSamplerState[0][0] + kStageCount * 4, &mBatchSampling[0][0]))
        mSamplingMoved = false;
    else
        Flush();
}

// Sampler objects override the textures' own parameters, so filtering follows the stage and not
// the texture. Stages not in use are skipped; their mirror keeps the old value, so they catch up
// once used.
void GlPipeline::ApplySamplers(int stages, const DWORD (&state)[kStageCount][4]) {
    static constexpr GLenum kNames[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                                         GL_TEXTURE_WRAP_T};
    for (int stage = 0; stage < stages; ++stage)
        for (int slot = 0; slot < 4; ++slot) {
            const DWORD value = state[stage][slot];
            if (mGlSampler[stage][slot] == value) continue;
            // Only linear and clamp are told apart; every other filter becomes nearest and every
            // other address mode repeat.
            const GLint param = slot < 2 ? (value == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST)
                                         : (value == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
            glSamplerParameteri(mSamplers[stage], kNames[slot], param);
            mGlSampler[stage][slot] = value;
        }
}

void GlPipeline::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX& matrix) {
    D3DMATRIX* field;
    switch (type) {
        case D3DTS_WORLD: field = &mWorld; break;
        case D3DTS_VIEW: field = &mView; break;
        case D3DTS_PROJECTION: field = &mProjection; break;
        default: return;
    }
    if (*field == matrix) return;
    Flush();
    *field = matrix;
    // The product is left to ApplyMatrix, so setting all three matrices before a draw multiplies
    // only once.
    mCombinedDirty = true;
}

void GlPipeline::SetViewport(const D3DVIEWPORT9& viewport) { Change(mViewport, viewport); }

void GlPipeline::SetFvf(DWORD fvf) { Change(mFvf, fvf); }

// A change of size alone also flushes, since the window's height goes into GlRect. GL is not
// called to bind here: ApplyTarget does that at the next clear or draw, so targets passed over
// cost nothing.
void GlPipeline::SetTarget(unsigned framebuffer, UINT width, UINT height) {
    if (framebuffer == mFramebuffer && width == mTargetWidth && height == mTargetHeight) return;
    Flush();
    // The window's rows run the other way: the transform flips with the target.
    if ((framebuffer == 0) != (mFramebuffer == 0)) mCombinedDirty = true;
    mFramebuffer = framebuffer;
    mTargetWidth = width;
    mTargetHeight = height;
}

void GlPipeline::ApplyTarget() {
    if (mGlFramebuffer == mFramebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    mGlFramebuffer = mFramebuffer;
}

// The device counts rows from the top, the window in GL from the bottom. In a window 600 high, a
// viewport at Y 100 with height 200 starts at 600 - 100 - 200 = 300. Framebuffer objects keep
// their top row first and need no change.
void GlPipeline::GlRect(int (&rect)[4]) const {
    rect[0] = int(mViewport.X);
    rect[1] = int(mViewport.Y);
    rect[2] = int(mViewport.Width);
    rect[3] = int(mViewport.Height);
    if (mFramebuffer == 0) rect[1] = int(mTargetHeight) - rect[1] - rect[3];
}

void GlPipeline::ApplyViewport() {
    int rect[4];
    GlRect(rect);
    if (std::equal(rect, rect + 4, mGlViewport)) return;
    glViewport(rect[0], rect[1], rect[2], rect[3]);
    std::copy(rect, rect + 4, mGlViewport);
}

void GlPipeline::Clear(D3DCOLOR colour) {
    // Earlier draws must land before the clear, or they would appear on top of it.
    Flush();
    ApplyTarget();
    if (!mGlClearColourKnown || mGlClearColour != colour) {
        float c[4];
        ColourToFloats(colour, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        mGlClearColour = colour;
        mGlClearColourKnown = true;
    }
    const bool whole = mViewport.X == 0 && mViewport.Y == 0 && mViewport.Width >= mTargetWidth &&
                       mViewport.Height >= mTargetHeight;
    if (whole) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // glClear ignores the viewport, so a smaller one is imposed with the scissor. The test is
    // switched off again because whole clears and draws expect none.
    int rect[4];
    GlRect(rect);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect[0], rect[1], rect[2], rect[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Counts the stages up to the first disabled one, then drops idle ones from the end. With stages 0
// and 1 both modulating but no texture in stage 1, the count goes from 2 to 1. Stage 0 is never
// dropped this way.
int GlPipeline::ActiveStages(const unsigned (&textures)[kStageCount]) const {
    int count = 0;
    while (count < kStageCount && mStages[count].colorOp != D3DTOP_DISABLE) ++count;
    // Trailing stages that only multiply the current colour by white change nothing.
    while (count > 1) {
        const StageSetup& s = mStages[count - 1];
        // A stage that reads the vertex colour multiplies by more than white, so it has to stay.
        const bool plainArgs = s.colorArg1 != D3DTA_DIFFUSE && s.colorArg2 != D3DTA_DIFFUSE &&
                               s.alphaArg1 != D3DTA_DIFFUSE && s.alphaArg2 != D3DTA_DIFFUSE;
        if (textures[count - 1] != 0 || s.colorOp != D3DTOP_MODULATE ||
            s.alphaOp != D3DTOP_MODULATE || !plainArgs)
            break;
        --count;
    }
    return count;
}

// Returns a program with id 0 when compiling or linking fails; ProgramFor stores that result too.
GlPipeline::Program GlPipeline::Build(const std::string& fragment, bool general) {
    GLuint vs = Compile(GL_VERTEX_SHADER, StageVertexSource());
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return {};
    }
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // The program keeps attached shaders alive, so deleting them here only gives up these handles.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(p.id);
        return {};
    }
    // glUniform1i acts on the program in use. The switch is noted in mGlProgram, so that Send does
    // not go by the earlier program.
    glUseProgram(p.id);
    mGlProgram = p.id;
    p.matrixLoc = glGetUniformLocation(p.id, "uMatrix");
    for (int i = 0; i < kStageCount; ++i) {
        const std::string name = "uTex" + std::to_string(i);
        const GLint loc = glGetUniformLocation(p.id, name.c_str());
        // A variant that does not sample a unit has no such uniform, and its location is -1.
        if (loc >= 0) glUniform1i(loc, i);
    }
    // Variants have their stages built into the source and keep the default locations. Send tells
    // the two apart by stageCountLoc.
    if (general) {
        p.stageCountLoc = glGetUniformLocation(p.id, "uStageCount");
        p.colorOpLoc = glGetUniformLocation(p.id, "uColorOp");
        p.colorArg1Loc = glGetUniformLocation(p.id, "uColorArg1");
        p.colorArg2Loc = glGetUniformLocation(p.id, "uColorArg2");
        p.alphaOpLoc = glGetUniformLocation(p.id, "uAlphaOp");
        p.alphaArg1Loc = glGetUniformLocation(p.id, "uAlphaArg1");
        p.alphaArg2Loc = glGetUniformLocation(p.id, "uAlphaArg2");
        p.hasTexLoc = glGetUniformLocation(p.id, "uHasTex");
    }
    return p;
}

// Returns null when GL refused the shader. The key comes from the stage setup and which stages
// have a texture, so batches with different textures but the same setup share a program.
GlPipeline::Program* GlPipeline::ProgramFor(int stages, const bool* hasTexture) {
    const bool general = gGeneralStageShader.load();
    const StageShaderKey key = general ? kGeneralKey : MakeStageShaderKey(mStages, hasTexture, stages);
    const auto found = mPrograms.find(key);
    if (found != mPrograms.end()) return found->second.id != 0 ? &found->second : nullptr;
    // A shader GL refused is remembered as such rather than rebuilt for every draw.
    Program& slot = mPrograms[key];
    slot = Build(general ? GeneralStageFragmentSource()
                         : StageVariantFragmentSource(mStages, hasTexture, stages),
                 general);
    return slot.id != 0 ? &slot : nullptr;
}

void GlPipeline::ApplyMatrix(Program& program) {
    if (mCombinedDirty) {
        mCombined = Multiply(Multiply(mWorld, mView), mProjection);
        // Row 0 of a framebuffer object is its top row, as the device's pixels
        // are stored; the window's row 0 is its bottom row.
        if (mFramebuffer != 0)
            for (int i = 0; i < 4; ++i) mCombined.m[i][1] = -mCombined.m[i][1];
        mCombinedDirty = false;
        // Each program has its own copy of the uniform. The serial shows which copies are stale,
        // so going back to a program with an unchanged matrix uploads nothing.
        ++mMatrixSerial;
    }
    if (program.matrixSerial == mMatrixSerial) return;
    // The matrix is sent as it lies in memory. GL takes its rows for columns, which is the
    // transpose that a product with a column vector needs.
    glUniformMatrix4fv(program.matrixLoc, 1, GL_FALSE, &mCombined.m[0][0]);
    program.matrixSerial = mMatrixSerial;
}

// Runs for every batch under the general shader, with no check for changes. The arrays cover all
// stages, while hasTexture is only looked at below the active count.
void GlPipeline::ApplyGeneralUniforms(Program& program, int stages, const bool* hasTexture) {
    GLint colorOp[kStageCount], colorArg1[kStageCount], colorArg2[kStageCount];
    GLint alphaOp[kStageCount], alphaArg1[kStageCount], alphaArg2[kStageCount];
    GLint hasTex[kStageCount];
    for (int i = 0; i < kStageCount; ++i) {
        const StageSetup& s = mStages[i];
        colorOp[i] = static_cast<GLint>(s.colorOp);
        colorArg1[i] = static_cast<GLint>(s.colorArg1);
        colorArg2[i] = static_cast<GLint>(s.colorArg2);
        alphaOp[i] = static_cast<GLint>(s.alphaOp);
        alphaArg1[i] = static_cast<GLint>(s.alphaArg1);
        alphaArg2[i] = static_cast<GLint>(s.alphaArg2);
        hasTex[i] = i < stages && hasTexture[i] ? 1 : 0;
    }
    glUniform1i(program.stageCountLoc, stages);
    glUniform1iv(program.colorOpLoc, kStageCount, colorOp);
    glUniform1iv(program.colorArg1Loc, kStageCount, colorArg1);
    glUniform1iv(program.colorArg2Loc, kStageCount, colorArg2);
    glUniform1iv(program.alphaOpLoc, kStageCount, alphaOp);
    glUniform1iv(program.alphaArg1Loc, kStageCount, alphaArg1);
    glUniform1iv(program.alphaArg2Loc, kStageCount, alphaArg2);
    glUniform1iv(program.hasTexLoc, kStageCount, hasTex);
}

void GlPipeline::ApplyBlend() {
    if (!mGlBlendKnown || mGlBlend != mAlphaBlend) {
        if (mAlphaBlend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        mGlBlend = mAlphaBlend;
        mGlBlendKnown = true;
    }
    // With blending off, the factors and colour are left for later; their mirrors still hold what
    // GL has, so the next blended batch sends what differs.
    if (mAlphaBlend) {
        const GLenum src = GlBlend(mSrcBlend), dst = GlBlend(mDestBlend);
        if (src != mGlSrcBlend || dst != mGlDestBlend) {
            glBlendFunc(src, dst);
            mGlSrcBlend = src;
            mGlDestBlend = dst;
        }
        const bool usesFactor = mSrcBlend == D3DBLEND_BLENDFACTOR || mSrcBlend == D3DBLEND_INVBLENDFACTOR ||
                                mDestBlend == D3DBLEND_BLENDFACTOR || mDestBlend == D3DBLEND_INVBLENDFACTOR;
        // The constant colour matters only to the two blend-factor modes, so other modes never
        // send it.
        if (usesFactor && (!mGlBlendColourKnown || mGlBlendColour != mBlendFactor)) {
            float c[4];
            ColourToFloats(mBlendFactor, c);
            glBlendColor(c[0], c[1], c[2], c[3]);
            mGlBlendColour = mBlendFactor;
            mGlBlendColourKnown = true;
        }
    }
    // Any fill mode other than point or wireframe draws filled.
    const GLenum mode = mFillMode == D3DFILL_POINT       ? GL_POINT
                        : mFillMode == D3DFILL_WIREFRAME ? GL_LINE
                                                         : GL_FILL;
    if (mode != mGlPolygonMode) {
        glPolygonMode(GL_FRONT_AND_BACK, mode);
        mGlPolygonMode = mode;
    }
}

// Units and textures are tracked apart: the active unit moves only when a texture really has to be
// bound to it.
void GlPipeline::BindTexture(int unit, unsigned texture) {
    if (mGlTextures[unit] == texture) return;
    if (mGlActiveUnit != unsigned(unit)) {
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        mGlActiveUnit = unsigned(unit);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    mGlTextures[unit] = texture;
}

// GL remembers the buffer bound at the time with each pointer. A new buffer therefore has to reset
// mGlStride and mGlFvf, or draws would go on reading the old one.
void GlPipeline::ApplyVertexFormat(UINT stride) {
    if (stride == mGlStride && mFvf == mGlFvf) return;
    mGlStride = stride;
    mGlFvf = mFvf;
    const GLsizei s = static_cast<GLsizei>(stride);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(0));
    // Without a colour or texture coordinates the attribute's constant is used.
    if (mFvf & D3DFVF_DIFFUSE) {
        glEnableVertexAttribArray(1);
        // Colours lie in memory as blue, green, red, alpha; GL_BGRA puts them in order and the
        // normalising maps 255 to 1. They follow the 12 bytes of position.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s,
                              reinterpret_cast<const void*>(12));
    } else {
        glDisableVertexAttribArray(1);
        // White, so that multiplying by a missing vertex colour changes nothing.
        glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (mFvf & D3DFVF_TEX1) {
        // Texture coordinates follow the colour if there is one, so they start at byte 16, else at
        // byte 12.
        const std::size_t offset = (mFvf & D3DFVF_DIFFUSE) ? 16 : 12;
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offset));
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib2f(2, 0.0f, 0.0f);
    }
}

// Appends the gathered vertices to the stream buffer, starting over in fresh
// storage when they do not fit, and returns where they start. Written
// ranges are never rewritten while a draw may read them, so no wait is needed.
std::size_t GlPipeline::UploadPending() {
    const std::size_t bytes = mStaging.size(), stride = mBatch.stride;
    // Rounded up to a whole vertex, as glDrawArrays counts from vertex numbers. After 100 bytes
    // and with a stride of 24, the batch starts at 120, which is vertex 5.
    std::size_t offset = (mBufferOffset + stride - 1) / stride * stride;
    if (offset + bytes > mBufferCapacity) {
        while (bytes > mBufferCapacity) mBufferCapacity *= 2;
        // Asking for storage anew leaves the old storage to draws still reading it, which is why
        // the unsynchronised map below needs no wait.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mBufferCapacity), nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT |
                                        GL_MAP_UNSYNCHRONIZED_BIT);
    if (mapped != nullptr) {
        std::memcpy(mapped, mStaging.data(), bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), mStaging.data());
    }
    mBufferOffset = offset + bytes;
    return offset;
}

// Lists of the batch's kind, stride and textures join it; a strip never does.
// The textures are compared one by one: the caller has just written them one
// by one, and wider reads of fresh narrow writes stall.
bool GlPipeline::JoinsBatch(unsigned mode, UINT stride, const unsigned (&textures)[kStageCount],
                            int textureStages) const {
    // A joined strip would draw an extra line from the end of one to the start of the next. Equal
    // stage counts are checked first, so the loop compares all the textures that either draw
    // names.
    if (mode != mBatch.mode || mode == GL_LINE_STRIP || stride != mBatch.stride ||
        textureStages != mBatch.textureStages)
        return false;
    for (int i = 0; i < textureStages; ++i)
        if (textures[i] != mBatch.textures[i]) return false;
    return true;
}

namespace {

void ModeOf(D3DPRIMITIVETYPE type, UINT primitiveCount, GLenum& mode, std::size_t& vertexCount) {
    // Five primitives give 5 vertices as points, 10 as separate lines, 6 as a strip. Everything
    // else is read as separate triangles, here 15 vertices.
    switch (type) {
        case D3DPT_POINTLIST: mode = GL_POINTS; vertexCount = primitiveCount; break;
        case D3DPT_LINELIST: mode = GL_LINES; vertexCount = std::size_t(primitiveCount) * 2; break;
        case D3DPT_LINESTRIP: mode = GL_LINE_STRIP; vertexCount = std::size_t(primitiveCount) + 1; break;
        default: mode = GL_TRIANGLES; vertexCount = std::size_t(primitiveCount) * 3; break;
    }
}

}  // namespace

// Appends a draw to the stream batch being gathered when it joins the batch
// and fits in the current half.
bool GlPipeline::AppendToBatch(unsigned mode, const void* vertices, std::size_t bytes,
                               UINT stride, const unsigned (&textures)[kStageCount],
                               int textureStages) {
    // State needs no comparison here, because changing it has already ended the batch. Moved
    // sampling is the exception, so it turns the draw away until DrawInNewBatch has settled it.
    // Without a stream this always fails and the vertices are gathered there.
    if (!mPending || mSamplingMoved || mStream == nullptr || mStreamOffset + bytes > mHalfEnd ||
        !JoinsBatch(mode, stride, textures, textureStages))
        return false;
    CopyVertices(mStream + mStreamOffset, vertices, bytes);
    mStreamOffset += bytes;
    return true;
}

bool GlPipeline::JoinQuickly(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                             UINT stride, const unsigned (&textures)[kStageCount],
                             int textureStages) {
    GLenum mode;
    std::size_t vertexCount;
    ModeOf(type, primitiveCount, mode, vertexCount);
    const std::size_t bytes = vertexCount * stride;
    // False means that nothing was taken and the caller must use Draw. With 24 bytes a vertex,
    // three quads (432 bytes) may pass and four (576) may not.
    return bytes <= kSmallCopy &&
           AppendToBatch(mode, vertices, bytes, stride, textures, textureStages);
}

void GlPipeline::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                      UINT stride, const unsigned (&textures)[kStageCount], int textureStages) {
    GLenum mode;
    std::size_t vertexCount;
    ModeOf(type, primitiveCount, mode, vertexCount);
    const std::size_t bytes = vertexCount * stride;
    if (!AppendToBatch(mode, vertices, bytes, stride, textures, textureStages))
        DrawInNewBatch(mode, vertices, bytes, stride, textures, textureStages);
}

void GlPipeline::DrawInNewBatch(unsigned mode, const void* vertices, std::size_t bytes,
                                UINT stride, const unsigned (&textures)[kStageCount],
                                int textureStages) {
    // Settling either keeps the batch, which the draw may now join, or sends it, after which the
    // second try fails and a new batch starts.
    if (mSamplingMoved) {
        SettleSampling();
        if (AppendToBatch(mode, vertices, bytes, stride, textures, textureStages)) return;
    }
    // A batch still pending here either does not match the draw or has no room left, or it is
    // gathered in memory. In that last case a matching draw leaves it open and just adds to
    // mStaging.
    if (mPending) {
        if (!JoinsBatch(mode, stride, textures, textureStages)) {
            // A stream batch ended by another kind of draw waits for the next one.
            if (mStream != nullptr) {
                Hold();
            } else {
                Flush();
            }
        } else if (mStream != nullptr) {
            // The half is full: sent now, so that the half's fence covers it.
            Flush();
        }
    }
    if (!mPending) {
        // StreamStart may replace the buffer or give up the stream altogether, so mStream is
        // tested again below instead of being remembered.
        if (mStream != nullptr) mBatch.start = mStreamOffset = StreamStart(bytes, stride);
        mPending = true;
        mBatch.mode = mode;
        mBatch.stride = stride;
        std::copy(textures, textures + textureStages, mBatch.textures);
        // Unnamed stages count as untextured; leftovers from an earlier batch would mislead
        // ActiveStages.
        std::fill(mBatch.textures + textureStages, mBatch.textures + kStageCount, 0u);
        mBatch.textureStages = textureStages;
    }
    if (mStream != nullptr) {
        CopyVertices(mStream + mStreamOffset, vertices, bytes);
        mStreamOffset += bytes;
        return;
    }
    const auto* from = static_cast<const unsigned char*>(vertices);
    mStaging.insert(mStaging.end(), from, from + bytes);
}

// A persistently mapped buffer of `bytes` for the stream, replacing the old
// one (GL keeps that alive for draws still reading it). False where GL has
// no such buffers or refuses this one; the old buffer then stays.
bool GlPipeline::CreateStream(std::size_t bytes) {
    if (!gMappedVertexStream ||
        (epoxy_gl_version() < 44 && !epoxy_has_gl_extension("GL_ARB_buffer_storage")))
        return false;
    // Persistent lets GL draw while the buffer stays mapped, and coherent makes the writes visible
    // without an explicit flush. What is left to the code is not to overwrite vertices still being
    // read, which the fences see to.
    const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferStorage(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, flags);
    void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), flags);
    if (mapped == nullptr) {
        // Clears the errors of the failed attempt, so that the check at the end of Create does not
        // fail when the upload buffer works.
        for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
        }
        glDeleteBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
        return false;
    }
    if (mBuffer != 0) glDeleteBuffers(1, &mBuffer);
    // The fences guard halves of the old buffer and say nothing about the new one.
    for (void*& fence : mHalfFence) {
        if (fence != nullptr) glDeleteSync(static_cast<GLsync>(fence));
        fence = nullptr;
    }
    mBuffer = buffer;
    mStream = static_cast<unsigned char*>(mapped);
    mBufferCapacity = bytes;
    mStreamOffset = 0;
    mStreamHalf = 0;
    mHalfEnd = bytes / 2;
    // The attribute pointers name the buffer bound when they were set.
    mGlStride = 0;
    mGlFvf = kUnknown;
    return true;
}

// A plain buffer that gathered vertices are uploaded into, where there is no
// mapped stream.
void GlPipeline::CreateUploadBuffer() {
    if (mBuffer != 0) glDeleteBuffers(1, &mBuffer);
    glGenBuffers(1, &mBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    // From here the null pointer sends each draw through mStaging and UploadPending.
    mStream = nullptr;
    mBufferCapacity = kInitialBufferBytes;
    mBufferOffset = 0;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mBufferCapacity), nullptr, GL_STREAM_DRAW);
    mGlStride = 0;
    mGlFvf = kUnknown;
}

// Where a new batch of `bytes` starts in the stream: at the next whole vertex
// in the current half, else at the start of the other half. A batch larger
// than a half gets a larger buffer.
std::size_t GlPipeline::StreamStart(std::size_t bytes, std::size_t stride) {
    // The extra stride leaves room for rounding up. The second half of 4 MiB starts at byte
    // 2097152, which with a stride of 20 moves up to 2097160, so a batch that filled the half
    // exactly would not fit.
    if (bytes + stride > mBufferCapacity / 2) {
        // The held batch lies in the present buffer and must be drawn before that is replaced.
        SendHeld();
        std::size_t size = mBufferCapacity;
        while (bytes + stride > size / 2) size *= 2;
        // Without memory for it the stream gives way to gathering and uploading.
        if (!CreateStream(size)) CreateUploadBuffer();
        return 0;
    }
    std::size_t start = (mStreamOffset + stride - 1) / stride * stride;
    if (start + bytes > mHalfEnd) {
        // The held batch may lie in the half being left. It has to reach GL before the fence, or
        // the fence would not cover it and its vertices could be overwritten.
        SendHeld();
        EnterHalf(1 - mStreamHalf);
        start = (mStreamOffset + stride - 1) / stride * stride;
    }
    return start;
}

// Fences the draws reading the half being left and waits until the draws that
// read the half entered, a lap ago, are done.
void GlPipeline::EnterHalf(int half) {
    void*& leaving = mHalfFence[mStreamHalf];
    if (leaving != nullptr) glDeleteSync(static_cast<GLsync>(leaving));
    leaving = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // There is no fence the first time a half is entered, and so nothing to wait for.
    if (void* entering = mHalfFence[half]) {
        constexpr GLuint64 kSecond = 1000000000ull;
        GLenum state = GL_TIMEOUT_EXPIRED;
        // Waits a second at a time for as long as it takes, but stops if the wait itself fails.
        // The flush bit makes sure the fence reaches the GPU; otherwise it might never signal.
        while (state == GL_TIMEOUT_EXPIRED)
            state = glClientWaitSync(static_cast<GLsync>(entering), GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
        glDeleteSync(static_cast<GLsync>(entering));
        mHalfFence[half] = nullptr;
    }
    mStreamHalf = half;
    mStreamOffset = std::size_t(half) * (mBufferCapacity / 2);
    mHalfEnd = mStreamOffset + mBufferCapacity / 2;
}

void GlPipeline::Flush() {
    // The held batch is older, so it is drawn first. It goes out even when nothing is pending,
    // because the state about to change applies to it as well.
    SendHeld();
    if (!mPending) return;
    mPending = false;
    if (mStream != nullptr) {
        mBatch.bytes = mStreamOffset - mBatch.start;
    } else {
        mBatch.bytes = mStaging.size();
        // Memory-gathered vertices get their place in the buffer only now, whereas a stream batch
        // has had its start since its first draw.
        mBatch.start = UploadPending();
        mStaging.clear();
    }
    Send(mBatch);
    // Cleared only after Send, which still needs the sampling the batch was gathered with.
    mSamplingMoved = false;
}

// The gathered draws are complete but wait until the next batch is sent, so
// that a frame's draws reach GL together rather than one at each change of
// texture. Only stream batches wait: their vertices stay where they are.
void GlPipeline::Hold() {
    // At most one batch is held, so an older one goes out first, which also keeps the draws in
    // order. DrawInNewBatch has settled the sampling by now, so the held batch agrees with the
    // current state until a setter sends it.
    SendHeld();
    mPending = false;
    mHeld = mBatch;
    mHeld.bytes = mStreamOffset - mBatch.start;
    mHolding = true;
}

void GlPipeline::SendHeld() {
    if (!mHolding) return;
    mHolding = false;
    Send(mHeld);
}

// Draws the batch's vertices from the bound buffer with its textures and the
// rest of the current state.
void GlPipeline::Send(const Batch& batch) {
    // Counted from the batch's own textures, as those of the latest draw may differ.
    const int stages = ActiveStages(batch.textures);
    bool hasTexture[kStageCount];
    for (int i = 0; i < kStageCount; ++i) hasTexture[i] = i < stages && batch.textures[i] != 0;
    Program* program = ProgramFor(stages, hasTexture);
    // Without a shader the batch is dropped, before any GL state is touched for it.
    if (program == nullptr) return;
    ApplyTarget();
    ApplyViewport();
    ApplyBlend();
    // Must come before the matrix and the general uniforms, which go to the program in use.
    if (mGlProgram != program->id) {
        glUseProgram(program->id);
        mGlProgram = program->id;
    }
    ApplyMatrix(*program);
    const bool general = program->stageCountLoc >= 0;
    if (general) ApplyGeneralUniforms(*program, stages, hasTexture);
    // A variant does not sample an untextured stage, so its unit keeps the old binding. The
    // general shader gets texture 0 bound there instead.
    for (int i = 0; i < stages; ++i)
        if (hasTexture[i] || general) BindTexture(i, batch.textures[i]);
    ApplySamplers(stages, BatchSampling());
    ApplyVertexFormat(batch.stride);
    // Batches start at a multiple of their stride, so the division is exact: byte 4800 at a stride
    // of 24 is vertex 200, and 144 bytes are 6 vertices.
    glDrawArrays(batch.mode, GLint(batch.start / batch.stride), GLsizei(batch.bytes / batch.stride));
    gDrawCalls.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace D3D9Stand
