/*
 * Plays a grid image as an animation with scrolling, tint and fade. Update only moves the
 * animation time and the scroll offsets; Draw derives the rest from them. There ColorToDraw picks
 * the colour or ends the draw, AdvanceFrame turns the time into a frame, TrackSteadiness decides
 * the extra flag and DrawCell cuts the source rectangle. Draw borrows the graphics state and puts
 * it back.
 */
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TImageExRenderable.h"

#include <memory>

#include "core/StringUtils.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "scenegraph/FunctionInfo.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TImageExRenderable)

namespace Tesmi {

TESMI_REGISTER_CALLBACK(TImageExRenderable, mSetVisible);

namespace {

// Below this fade the image is not drawn; from the upper one on the fader
// leaves the colours alone.
constexpr float kInvisibleFade = 0.05f;
constexpr float kOpaqueFade = 0.95f;
// Draws in a row at an unchanged matrix after which the image counts as
// standing still.
constexpr int kSteadyAfter = 10;

// Keeps a scroll offset strictly inside (-size, size), with the sign of the
// unwrapped value; a size of 0 does not wrap.
float WrapScroll(float offset, float size)
{
    if (size == 0)
        return offset;
    // The cast truncates toward zero, which keeps the sign: with a size of 32, an offset of 70 is
    // 2 turns and leaves 6, and -70 is -2 turns and leaves -6.
    const int turns = static_cast<int>(offset / size);
    return offset - static_cast<float>(turns) * size;
}

}  // namespace

TImageExRenderable::TImageExRenderable()
{
    SetImage(nullptr);
}

TImageExRenderable::TImageExRenderable(Image* image)
{
    SetImage(image);
}

TImageExRenderable::TImageExRenderable(const std::string& resourceId)
{
    SetImage(FindResourceImage(resourceId));
}

TImageExRenderable::TImageExRenderable(const boost::shared_ptr<TFader>& fader) : mFader(fader)
{
    SetImage(fader ? fader->GetImage() : nullptr);
}

TImageExRenderable::~TImageExRenderable() = default;

TClipContent* TImageExRenderable::Clone() const
{
    return new TImageExRenderable(*this);
}

// The fader survives this reset, and the constructor that takes a fader relies on that. Without an
// image the grid stays at one cell of 1 x 1.
void TImageExRenderable::SetImage(Image* image)
{
    mScrollOffsetX = mScrollOffsetY = 0;
    mScrollSpeedX = mScrollSpeedY = 0;
    mImage = image;
    mColumns = mRows = mCellWidth = mCellHeight = mFrameCount = 1;
    mCurrentFrame = mStartFrame = 0;
    // A value above kSteadyAfter tells TrackSteadiness that mLastMatrix does not yet belong to a
    // draw of this image.
    mSteadyDraws = kFreshSteadyDraws;
    mColorized = mPlaying = mPaused = mReversed = false;
    mVisible = mFiltering = mUseAlpha = true;
    mOwnColor = mClipColor = mDrawnColor = Color::White;
    SetBlendMode(0);
    mAnimTime = 0;
    if (!image)
        return;
    // These are the sizes of one cell, not of the whole image. A 256 x 128 image with 64 x 64
    // cells gives 4 columns, 2 rows and 8 frames; the casts drop a partial cell at the edge.
    const float cellWidth = GetImageWidth(image);
    const float cellHeight = GetImageHeight(image);
    // A cell of no size leaves a grid of 0 cells, which draws nothing.
    mColumns = cellWidth > 0 ? static_cast<std::int16_t>(image->GetWidthF() / cellWidth) : 0;
    mRows = cellHeight > 0 ? static_cast<std::int16_t>(image->GetHeightF() / cellHeight) : 0;
    mCellWidth = static_cast<std::int16_t>(cellWidth);
    mCellHeight = static_cast<std::int16_t>(cellHeight);
    mFrameCount = static_cast<std::int16_t>(mColumns * mRows);
    mSourceRect = TRect<float>(0, 0, mCellWidth, mCellHeight);
}

void TImageExRenderable::SetImageById(const std::string& id)
{
    SetImage(FindResourceImage(id));
}

// The start frame is also the offset that AdvanceFrame adds to the described frame. An image that
// stays stopped still gets startFrame as its current frame through Rewind.
void TImageExRenderable::Play(std::int16_t startFrame)
{
    mPlaying = true;
    mPaused = false;
    mStartFrame = startFrame;
    Rewind();
    if (mColumns <= 1 && mRows <= 1)
        mPlaying = false;
}

void TImageExRenderable::Rewind()
{
    mAnimTime = 0;
    mCurrentFrame = mStartFrame;
}

void TImageExRenderable::SetSourceRect(float x, float y, float width, float height)
{
    const auto clamp = [](float v) { return v < 0 ? 0.0f : v; };
    mSourceRect = TRect<float>(clamp(x), clamp(y), clamp(width), clamp(height));
}

int TImageExRenderable::GetCellWidth() const
{
    // Asks the image anew, so without one the answer is 0, while mCellWidth holds 1.
    return mImage ? static_cast<int>(GetImageWidth(mImage)) : 0;
}

int TImageExRenderable::GetCellHeight() const
{
    return mImage ? static_cast<int>(GetImageHeight(mImage)) : 0;
}

void TImageExRenderable::SetImageColor(const Color& color)
{
    mOwnColor = color;
    // mDrawnColor caches the product of the two colours, so both setters have to recompute it.
    mDrawnColor = Color::MultiplyColors(mClipColor, mOwnColor);
}

void TImageExRenderable::SetColor(const Color& clipColor)
{
    mClipColor = clipColor;
    mDrawnColor = Color::MultiplyColors(mClipColor, mOwnColor);
}

void TImageExRenderable::SetBlendMode(int mode)
{
    mBlendSrc = 4;
    mBlendDst = mode == 1 ? 1 : 5;
}

void TImageExRenderable::SetScrollSpeed(float x, float y)
{
    mScrollSpeedX = x;
    mScrollSpeedY = y;
}

boost::shared_ptr<TFader> TImageExRenderable::GetFader()
{
    // The fader is made with the image held at this moment, and a later SetImage does not replace
    // it. Clones made before this call do not get it.
    if (!mFader)
        mFader.reset(new TFader(mImage));
    return mFader;
}

void TImageExRenderable::Update(float seconds)
{
    if (mPlaying && !mPaused)
        mAnimTime += seconds;
    // Offsets already reached are kept when both speeds are 0, so a stopped scroll holds its
    // position instead of jumping back.
    if (mScrollSpeedX == 0 && mScrollSpeedY == 0)
        return;
    mScrollOffsetX = WrapScroll(mScrollOffsetX + mScrollSpeedX * seconds, mSourceRect.mWidth);
    mScrollOffsetY = WrapScroll(mScrollOffsetY + mScrollSpeedY * seconds, mSourceRect.mHeight);
}

// While fading the clip colour plays no part; a colorized image keeps its
// own colour and multiplies its own alpha by the fade, so that an image that
// is not opaque fades smoothly.
bool TImageExRenderable::ColorToDraw(Color& out) const
{
    const float fade = mFader ? mFader->GetFade() : 1.0f;
    if (fade < kInvisibleFade)
        return false;
    out = mColorized ? mDrawnColor : mClipColor;
    if (fade < kOpaqueFade) {
        // A fade of 0.5 gives alpha 127, cut down from 127.5.
        const Color faded = Color::FromRGBA(255, 255, 255, static_cast<int>(fade * 255.0f));
        out = mColorized ? Color::MultiplyColors(mOwnColor, faded) : faded;
    }
    return true;
}

void TImageExRenderable::AdvanceFrame()
{
    if (mAnimTime < 0)
        mAnimTime = 0;
    // While stopped, the frame stays as it was last set. While playing, paused or not, it is
    // derived from mAnimTime again at each draw, which overwrites a value given to
    // SetCurrentFrame.
    if (!mPlaying)
        return;
    // Animation descriptions count in hundredths of a second.
    const int described = GetImageAnimFrame(mImage, static_cast<int>(mAnimTime / 0.01f));
    mCurrentFrame = static_cast<std::int16_t>(described + mStartFrame);
    // With 8 frames, frame 2 becomes 8 - 2 - 1 = 5, and the modulo first brings frame 10 back to
    // 2. The modulo needs mFrameCount above 0, which Draw checks before calling.
    if (mReversed)
        mCurrentFrame = static_cast<std::int16_t>(mFrameCount - mCurrentFrame % mFrameCount - 1);
}

bool TImageExRenderable::TrackSteadiness(const TesmiTransform2D& matrix)
{
    // The first draw after SetImage takes its matrix as already seen and starts at the limit, so
    // the image counts as steady at once. After a change of matrix the count drops to 0, and ten
    // equal draws are needed to reach the limit again. The count is not saved, so a loaded node
    // starts fresh too.
    if (mSteadyDraws > kSteadyAfter) {
        mLastMatrix = matrix;
        mSteadyDraws = kSteadyAfter;
    }
    if (mLastMatrix.Equals(matrix)) {
        if (mSteadyDraws < kSteadyAfter)
            ++mSteadyDraws;
    } else {
        mSteadyDraws = 0;
    }
    mLastMatrix = matrix;
    return mSteadyDraws == kSteadyAfter;
}

// A narrowed source rectangle keeps its left edge on the whole cell's.
void TImageExRenderable::DrawCell(Graphics* g, const TesmiTransform2D& matrix, int column, int row) const
{
    TRect<float> source(static_cast<float>(mCellWidth * column) + mSourceRect.mX,
                        static_cast<float>(mCellHeight * row) + mSourceRect.mY, mSourceRect.mWidth,
                        mSourceRect.mHeight);
    // A rectangle 40 wide in a cell 64 wide gives a shift of -12, and one of full width gives 0.
    // Height gets no such shift.
    const float shift = (mSourceRect.mWidth - static_cast<float>(GetCellWidth())) * 0.5f;
    const bool scrolled = mScrollOffsetX != 0 || mScrollOffsetY != 0;
    // An image that cannot repeat ignores the offset and is drawn unscrolled. Subtracting the
    // offset moves the sampled area back, so a positive speed carries the picture toward positive
    // x and y.
    if (scrolled && mImage->CanRepeat()) {
        const int oldAddressMode = g->GetAddressMode();
        g->SetAddressMode(0);
        source.mX -= mScrollOffsetX;
        source.mY -= mScrollOffsetY;
        g->DrawImagePartTransformed(mImage, matrix, source, shift, 0);
        g->SetAddressMode(oldAddressMode);
    } else if (source.mX >= 0 && source.mY >= 0) {
        g->DrawImagePartTransformed(mImage, matrix, source, shift, 0);
    }
}

void TImageExRenderable::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    Color color;
    // Returning here, before the graphics state is touched, leaves nothing to restore. It also
    // skips AdvanceFrame, so a hidden image keeps its frame number while Update goes on counting
    // time.
    if (!mVisible || !mImage || !ColorToDraw(color))
        return;
    const bool oldFilter = g->GetLinearFilter();
    const std::uint8_t oldExtra = g->GetExtraFlag();
    const bool oldAlphaBlend = g->GetAlphaBlend();
    int oldBlendSrc = 0;
    int oldBlendDst = 0;
    g->GetBlendFunc(oldBlendSrc, oldBlendDst);
    const Color oldColor = g->GetColor();
    const bool oldTint = g->GetTintImages();

    g->SetLinearFilter(mFiltering);
    g->SetBlendFunc(mBlendSrc, mBlendDst);
    g->SetColor(color);
    g->SetTintImages(true);
    g->SetAlphaBlend(mUseAlpha);
    // A grid without cells (a cell larger than the image, or of no size)
    // draws nothing.
    if (mColumns > 0 && mRows > 0 && mFrameCount > 0) {
        AdvanceFrame();
        // With 4 columns and 2 rows, frame 6 is column 2 of row 1, and frame 9 wraps round to
        // column 1 of row 0.
        const int column = mCurrentFrame % mColumns;
        const int row = (mCurrentFrame / mColumns) % mRows;
        g->SetExtraFlag(TrackSteadiness(*matrix) ? 1 : 0);
        DrawCell(g, *matrix, column, row);
    }

    g->SetExtraFlag(oldExtra);
    g->SetColor(oldColor);
    g->SetTintImages(oldTint);
    g->SetBlendFunc(oldBlendSrc, oldBlendDst);
    g->SetLinearFilter(oldFilter);
    g->SetAlphaBlend(oldAlphaBlend);
}

}  // namespace Tesmi
