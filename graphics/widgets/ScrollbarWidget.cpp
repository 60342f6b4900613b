/*
 * Turns presses, drags and held arrows into one scroll value and draws the bar that shows it.
 * Value, maximum and page size are the shared state; the thumb's size and place are computed from
 * them whenever needed. Mouse and arrow input ends in SetValue, which clamps, tells the listener
 * and asks for a redraw. Holding is counted in calls to Update and ButtonHeld, not in seconds.
 * SetHorizontal has to come before ResizeScrollbar, which places the buttons by direction and
 * gives them the size the track is measured with.
 */
#include "graphics/widgets/ScrollbarWidget.h"

#include "graphics/Graphics.h"
#include "graphics/widgets/ScrollbuttonWidget.h"

namespace Tesmi {

namespace {

// Updates before the first repeat, and the counter value a repeat restarts
// from: paging repeats every 5 updates, the arrows every update.
constexpr int kRepeatDelay = 25;
constexpr int kPagingRestart = 20;
constexpr int kArrowRestart = 24;

const Color kTrack(232, 232, 232);
const Color kTrackPressed(48, 48, 48);

}  // namespace

ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener)
    : mUpButton(std::make_unique<ScrollbuttonWidget>(0, this, 0)),
      mDownButton(std::make_unique<ScrollbuttonWidget>(1, this, 0)),
      mId(id),
      mListener(listener) {
    // Maximum and page size both start at 0, so there is nothing to scroll until ClampValue finds
    // a maximum above the page size.
    SetEnabledState(false);
    AddWidget(mUpButton.get());
    AddWidget(mDownButton.get());
}

ScrollbarWidget::~ScrollbarWidget() {
    // The child list was given plain pointers, so both buttons leave it before their unique_ptr
    // members destroy them.
    RemoveWidget(mUpButton.get());
    RemoveWidget(mDownButton.get());
}

int ScrollbarWidget::ButtonSize() const {
    return mUpButton->mWidth;
}

void ScrollbarWidget::NotifyPosition() {
    if (mListener != nullptr) mListener->ScrollPositionChanged(mId, mValue);
}

void ScrollbarWidget::SetInvisibleWhenDisabled(bool invisible) {
    mInvisibleWhenDisabled = invisible;
    if (!invisible) return;
    // Hides at once; from then on SetEnabledState, reached through ClampValue, decides visibility.
    // Passing false leaves the present visibility alone.
    SetVisible(false);
    mUpButton->SetVisible(false);
    mDownButton->SetVisible(false);
}

void ScrollbarWidget::SetMaxValue(double maxValue) {
    mMaxValue = maxValue;
    ClampValue();
    SetNeedsRedraw();
}

void ScrollbarWidget::SetPageSize(double pageSize) {
    mPageSize = pageSize;
    ClampValue();
    SetNeedsRedraw();
}

void ScrollbarWidget::SetValue(double value) {
    mValue = value;
    ClampValue();
    NotifyPosition();
    SetNeedsRedraw();
}

void ScrollbarWidget::SetHorizontal(bool horizontal) {
    mHorizontal = horizontal;
    mUpButton->mHorizontal = horizontal;
    mDownButton->mHorizontal = horizontal;
}

void ScrollbarWidget::ResizeScrollbar(int x, int y, int w, int h) {
    Resize(float(x), float(y), w, h);
    if (mHorizontal) {
        mUpButton->ResizeWithHitRect(0, 0, h, h);
        mDownButton->ResizeWithHitRect(w - h, 0, h, h);
    } else {
        mUpButton->ResizeWithHitRect(0, 0, w, w);
        mDownButton->ResizeWithHitRect(0, h - w, w, w);
    }
}

// True within one unit of the last position: with maximum 100 and page 20, 79 counts as the end
// and 78 does not. Also true when everything fits.
bool ScrollbarWidget::AtEnd() const {
    return mMaxValue - mPageSize - mValue <= 1;
}

void ScrollbarWidget::GoToEnd() {
    mValue = mMaxValue - mPageSize;
    ClampValue();
    SetValue(mValue);
}

int ScrollbarWidget::GetTrackSize() const {
    return (mHorizontal ? mWidth : mHeight) - 2 * ButtonSize();
}

// At least 8 pixels; none when the page holds everything. An empty range
// has no thumb rather than a division by zero.
int ScrollbarWidget::GetThumbSize() const {
    // A page equal to the maximum passes this test and gives a thumb as long as the track.
    // Otherwise the length is proportional: a track of 160, page 20 and maximum 80 give 40.
    if (mMaxValue < mPageSize || mMaxValue <= 0) return 0;
    const int size = static_cast<int>(GetTrackSize() * mPageSize / mMaxValue + 0.5);
    return size > 8 ? size : 8;
}

// With no room to scroll the thumb rests at the start of the track.
int ScrollbarWidget::GetThumbPosition() const {
    const double range = mMaxValue - mPageSize;
    if (range <= 0) return ButtonSize();
    const int travel = GetTrackSize() - GetThumbSize();
    // The 0.5 rounds to the nearest pixel. With buttons of 20, track 160, thumb 40, page 20 and
    // maximum 80, value 30 gives 120 * 30 / 60 + 20 = 80.
    return static_cast<int>(travel * mValue / range + 0.5) + ButtonSize();
}

void ScrollbarWidget::SetEnabledState(bool enabled) {
    SetDisabled(!enabled);
    mUpButton->SetDisabled(!enabled);
    mDownButton->SetDisabled(!enabled);
    if (!mInvisibleWhenDisabled) return;
    SetVisible(enabled);
    mUpButton->SetVisible(enabled);
    mDownButton->SetVisible(enabled);
}

void ScrollbarWidget::ClampValue() {
    const double old = mValue;
    // The upper limit is applied first so that 0 wins when the page exceeds the maximum: maximum 5
    // and page 10 turn 3 into -5, then into 0.
    if (mValue > mMaxValue - mPageSize) mValue = mMaxValue - mPageSize;
    if (mValue < 0) mValue = 0;
    SetEnabledState(mMaxValue > mPageSize);
    // Setters that only change the limits rely on this to tell the listener that its value moved.
    if (mValue != old) NotifyPosition();
}

// A thumb that fills its whole track cannot be moved.
void ScrollbarWidget::ValueFromThumbPosition(int position) {
    const int travel = GetTrackSize() - GetThumbSize();
    if (travel <= 0) return;
    // The inverse of GetThumbPosition: in the example there, position 80 gives 60 * (80 - 20) /
    // 120 = 30. Positions beyond the track are left to SetValue to clamp.
    SetValue((mMaxValue - mPageSize) * (position - ButtonSize()) / travel);
}

int ScrollbarWidget::ThumbCompare(int x, int y) const {
    const int along = mHorizontal ? x : y;
    const int start = GetThumbPosition();
    if (along < start) return -1;
    return along >= start + GetThumbSize() ? 1 : 0;
}

void ScrollbarWidget::MouseDown(int x, int y, int /*button*/, int /*clicks*/) {
    if (mDisabled) return;
    switch (ThumbCompare(x, y)) {
    case -1:
        SetValue(mValue - mPageSize);
        mPressMode = kPressPagingBack;
        mRepeatCounter = 0;
        break;
    case 0:
        mThumbDragging = true;
        // Dragging is measured from where the thumb and pointer were at the press, so the thumb
        // keeps its place under the pointer and rounding does not build up.
        mDragThumbStart = GetThumbPosition();
        mDragStartX = x;
        mDragStartY = y;
        break;
    default:
        SetValue(mValue + mPageSize);
        mPressMode = kPressPagingForward;
        mRepeatCounter = 0;
        break;
    }
    mLastX = x;
    mLastY = y;
}

void ScrollbarWidget::MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clicks*/) {
    mPressMode = kPressNone;
    mThumbDragging = false;
    SetNeedsRedraw();
}

void ScrollbarWidget::MouseDrag(int x, int y) {
    if (mThumbDragging)
        ValueFromThumbPosition(mDragThumbStart + (mHorizontal ? x - mDragStartX : y - mDragStartY));
    // Kept up to date even without a thumb drag, because RepeatPaging compares the thumb with the
    // latest pointer position.
    mLastX = x;
    mLastY = y;
}

bool ScrollbarWidget::RepeatPaging(int direction) {
    // Checked before counting, so paging stops as soon as the thumb reaches or passes the pointer
    // instead of swinging back and forth around it.
    if (ThumbCompare(mLastX, mLastY) != direction) return false;
    if (++mRepeatCounter == kRepeatDelay) {
        SetValue(mValue + direction * mPageSize);
        mRepeatCounter = kPagingRestart;
    }
    return true;
}

void ScrollbarWidget::Update() {
    Widget::Update();
    if (mPressMode == kPressNone) return;
    const int direction = mPressMode == kPressPagingBack ? -1 : 1;
    if (RepeatPaging(direction)) return;
    // Clearing the mode means paging does not resume if the pointer moves further on; that takes a
    // new press. The redraw removes the dark track colour.
    mPressMode = kPressNone;
    SetNeedsRedraw();
}

void ScrollbarWidget::ButtonDownId(int id) {
    // The press steps immediately and restarts the count, so a count left from an earlier hold
    // cannot shorten the delay before the first repeat.
    mArrowRepeatCounter = 0;
    SetValue(mValue + (id == 0 ? -1 : 1));
}

void ScrollbarWidget::ButtonClicked(int /*id*/, int /*button*/) {}

void ScrollbarWidget::ButtonHeld(int id) {
    if (++mArrowRepeatCounter != kRepeatDelay) return;
    SetValue(mValue + (id == 0 ? -1 : 1));
    mArrowRepeatCounter = kArrowRestart;
}

// The track before and after the thumb darkens while it is paging that way;
// the arrow buttons, as children, are drawn over the ends.
void ScrollbarWidget::Draw(Graphics& g) {
    Graphics& target = DrawTarget(g);
    const int position = GetThumbPosition();
    const int size = GetThumbSize();
    const int length = mHorizontal ? mWidth : mHeight;
    const int across = mHorizontal ? mHeight : mWidth;
    // A rectangle given along and across the bar.
    const auto fill = [&](const Color& colour, int along, int extent) {
        if (mHorizontal)
            FillBox(target, colour, along, 0, extent, across);
        else
            FillBox(target, colour, 0, along, across, extent);
    };
    fill(mPressMode == kPressPagingBack ? kTrackPressed : kTrack, 0, position);
    if (size > 0) {
        if (mHorizontal)
            DrawThumb(target, position, 0, size, across);
        else
            DrawThumb(target, 0, position, across, size);
    }
    // Starts where the thumb ends, so the two fills and the thumb cover the bar without gaps:
    // length 200, position 80 and size 40 leave 80 here. With no thumb the fills meet.
    fill(mPressMode == kPressPagingForward ? kTrackPressed : kTrack, position + size,
         length - position - size);
}

void ScrollbarWidget::DrawThumb(Graphics& g, int x, int y, int w, int h) {
    DrawRaisedBox(g, x, y, w, h);
}

}  // namespace Tesmi
