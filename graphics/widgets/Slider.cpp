/*
 * Keeps a position from 0 to 1 as its only record of the setting and derives the value, thumb
 * place and drawing from it. A press on the thumb starts a drag that reports each change; a press
 * elsewhere moves the position, and the release reports it. Hit testing and dragging share the
 * same margin, track length and thumb size, so these must change together. The listener is called
 * without a null check and has to exist before input arrives.
 */
#include "graphics/widgets/Slider.h"

#include <cmath>


#include "core/StringUtils.h"
#include "core/TesmiAppBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace Tesmi {

namespace {

void SetAppCursor(CursorType type) {
    // Without an application object the cursor request is dropped and the slider still works.
    if (gApp != nullptr) gApp->SetCursorType(type);
}

// 0..1, with anything that is not a number (an empty range or track) as 0.
double ClampPosition(double position) {
    if (!(position >= 0)) return 0;
    return position > 1 ? 1 : position;
}

}  // namespace

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage) {}

float Slider::TrackLength() const {
    return (mHorizontal ? mWidth : mHeight) * mTrackScale;
}

// Centres the shorter track; taken from the width in both directions.
int Slider::Margin() const {
    // Width 200 at scale 0.5 gives a track of 100 with a margin of 50.
    return static_cast<int>((1 - mTrackScale) * mWidth * 0.5f);
}

int Slider::ThumbSize() const {
    // With no picture the size is 0, so IsOverThumb is false everywhere and every press jumps.
    if (mThumbImage == nullptr) return 0;
    return static_cast<int>((mHorizontal ? mThumbImage->GetWidth() : mThumbImage->GetHeight()) * mThumbScale);
}

int Slider::ThumbOffset() const {
    // The thumb's own size is taken off so that it ends flush with the track: track 100, thumb 20
    // and position 0.5 give 40.
    return static_cast<int>((TrackLength() - ThumbSize()) * mPosition);
}

bool Slider::IsOverThumb(int x, int y) const {
    const int along = mHorizontal ? x : y;
    const int start = Margin() + ThumbOffset();
    return start <= along && along < start + ThumbSize();
}

void Slider::MouseLeave() {
    // A drag may carry the pointer outside the slider, and the dragging cursor must last until the
    // release.
    if (!mDragging) SetAppCursor(CURSOR_POINTER);
}

void Slider::MouseMove(int x, int y) {
    SetAppCursor(IsOverThumb(x, y) ? CURSOR_DRAGGING : CURSOR_POINTER);
}

// A press on the track jumps there without telling the listener, which hears
// the value at the release. A vertical track click divides by the full height.
void Slider::MouseDownCode(int x, int y, int /*code*/) {
    const int margin = Margin();
    if (IsOverThumb(x, y)) {
        SetAppCursor(CURSOR_DRAGGING);
        // Remembers where on the thumb it was held, so the first drag does not shift it. With
        // margin 50 and offset 40, a press at 95 stores 5.
        const int grab = (mHorizontal ? x : y) - margin - ThumbOffset();
        (mHorizontal ? mDragOffsetX : mDragOffsetY) = grab;
        mDragging = true;
    } else if (mHorizontal) {
        SetPosition((x - margin) / static_cast<double>(TrackLength()));
    } else {
        SetPosition((y - margin) / static_cast<double>(mHeight));
    }
}

void Slider::MouseUpAt(int /*x*/, int /*y*/) {
    mDragging = false;
    SetAppCursor(CURSOR_POINTER);
    // Sent even if nothing was dragged, since a jump on the track is reported only here. The value
    // comes before the release notice, so a listener acting on the release already has it.
    mListener->SliderValueChanged(mId, mPosition, GetValue());
    mListener->SliderReleased(mId);
}

void Slider::MouseDrag(int x, int y) {
    if (!mDragging) return;
    const int along = mHorizontal ? x - mDragOffsetX : y - mDragOffsetY;
    const double travel = TrackLength() - ThumbSize();
    // Undoes the grab: with margin 50, travel 80 and grab 5, pointer 103 gives (98 - 50) / 80 =
    // 0.6. A thumb filling the track makes travel 0, and ClampPosition turns the result into 0 or
    // 1.
    const double position = ClampPosition((along - Margin()) / travel);
    // Spares the listener repeated calls while the pointer moves beyond an end or across the
    // slider.
    if (position == mPosition) return;
    mPosition = position;
    mListener->SliderValueChanged(mId, mPosition, GetValue());
    SetNeedsFullRedraw();
}

void Slider::SetPosition(double position) {
    mPosition = ClampPosition(position);
    SetNeedsFullRedraw();
}

// The position stays, so the value changes with the range: 0.5 reads 50 after SetRange(0, 100).
// Set the range before calling SetValue.
void Slider::SetRange(double minValue, double maxValue) {
    mMinValue = minValue;
    mMaxValue = maxValue;
}

void Slider::SetValue(double value) {
    // In a range of 10 to 30, value 15 becomes position 0.25, and GetValue turns it back into 15.
    SetPosition((value - mMinValue) / (mMaxValue - mMinValue));
}

double Slider::GetValue() const {
    return mMinValue + (mMaxValue - mMinValue) * mPosition;
}

int Slider::GetShownValue() const {
    return static_cast<int>(std::lround(GetValue()));
}

void Slider::Draw(Graphics& g) {
    Graphics& target = DrawTarget(g);
    // Pictures are drawn in their own colours, whatever colour the last drawing left.
    target.SetColor(Color(255, 255, 255, 255));
    if (mTrackImage != nullptr) DrawTrack(target);
    if (mThumbImage != nullptr) DrawThumb(target);
    if (mDrawOutline) {
        target.SetColor(mValueColor);
        target.DrawRect(0, 0, static_cast<float>(mWidth - 1), static_cast<float>(mHeight - 1));
    }
    if (mShowValue && mValueFont != nullptr) DrawValue(target);
}

// The track image holds three equal cells: the start, a middle repeated to
// fill the length, and the end.
void Slider::DrawTrack(Graphics& g) {
    Image* track = mTrackImage;
    const int imageW = track->GetWidth(), imageH = track->GetHeight();
    const int cell = (mHorizontal ? imageW : imageH) / 3;
    // A picture under 3 pixels long has no whole cell, and the division below would be by zero.
    if (cell <= 0) return;
    const int extent = mHorizontal ? mWidth : mHeight;
    // Rounds up so the middle leaves no gap: extent 100 and cell 30 give 69 / 30 = 2 copies for a
    // gap of 40. The track fills the whole extent whatever mTrackScale is.
    const int middleCount = (extent - cell - 1) / cell;
    const auto source = [&](int index) {
        return mHorizontal ? TRect<float>(float(index * cell), 0, float(cell), float(imageH))
                           : TRect<float>(0, float(index * cell), float(imageW), float(cell));
    };
    // Positions along the slider's direction; the cross position is fixed.
    const int across = mHorizontal ? (mHeight - imageH) / 2 : 0;
    const auto drawCell = [&](int index, int along) {
        const float x = float(mHorizontal ? along : across);
        const float y = float(mHorizontal ? across : along);
        g.DrawImagePart(track, x, y, source(index));
    };

    drawCell(0, 0);
    // The last middle copy may run past its space, here to 90 instead of 70, and the clip cuts it.
    // The clip has to be dropped before the end cell, which lies outside it.
    g.PushState();
    if (mHorizontal)
        g.ClipRect(float(cell), float(across), float(mWidth - 2 * cell), float(imageH));
    else
        g.ClipRect(0, float(cell), float(imageW), float(mHeight - 2 * cell));
    for (int i = 0; i < middleCount; ++i) drawCell(1, cell + i * cell);
    g.PopState();
    drawCell(2, extent - cell);
}

void Slider::DrawThumb(Graphics& g) {
    // Keeps fractions of a pixel for smooth movement, where ThumbOffset cuts to whole pixels for
    // hit testing.
    const float travel = TrackLength() - ThumbSize();
    const float along = travel * static_cast<float>(mPosition) + Margin();
    const float width = mThumbImage->GetWidth() * mThumbScale, height = mThumbImage->GetHeight() * mThumbScale;
    const float x = mHorizontal ? along : (mWidth - width) * 0.5f;
    const float y = mHorizontal ? (mHeight - height) * 0.5f : along;
    if (mThumbScale == 1)
        g.DrawImage(mThumbImage, x, y);
    else
        g.DrawImageStretched(mThumbImage, x, y, width, height);
}

void Slider::DrawValue(Graphics& g) {
    // Sets its own colour because white is still active when no outline was drawn.
    g.SetColor(mValueColor);
    g.SetFont(mValueFont);
    g.DrawString(StringToWString(StrFormat("%d", GetShownValue())),
                 static_cast<float>(mWidth / 2), mHeight / 2 + mValueFont->GetDescent(), 0, nullptr);
}

}  // namespace Tesmi
