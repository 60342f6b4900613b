#pragma once
// A bevelled scroll bar: a track with a thumb sized to the page, two arrow
// buttons that step by 1 with auto-repeat, paging with auto-repeat while
// the track is held, and thumb dragging. It disables itself (and may hide)
// while everything fits in one page.
#include <memory>

#include "graphics/widgets/ButtonListener.h"
#include "graphics/widgets/Widget.h"

namespace Tesmi {

class ScrollbuttonWidget;

class ScrollListener {
public:
    virtual ~ScrollListener() = default;
    virtual void ScrollPositionChanged(int /*id*/, double /*value*/) {}
};

class ScrollbarWidget : public Widget, public ButtonListener {
public:
    enum PressMode { kPressNone = 0, kPressPagingBack = 1, kPressPagingForward = 2 };

    ScrollbarWidget(int id, ScrollListener* listener);
    ~ScrollbarWidget() override;

    void Update() override;
    void Draw(Graphics& g) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    void MouseDrag(int x, int y) override;

    virtual void SetInvisibleWhenDisabled(bool invisible);
    virtual void SetMaxValue(double maxValue);
    virtual void SetPageSize(double pageSize);
    // Tells the listener even when the value stays the same.
    virtual void SetValue(double value);
    virtual void SetHorizontal(bool horizontal);
    // Resizes the bar and puts a square arrow button at each end.
    virtual void ResizeScrollbar(int x, int y, int w, int h);
    virtual bool AtEnd() const;
    virtual void GoToEnd();
    virtual void DrawThumb(Graphics& g, int x, int y, int w, int h);
    virtual int GetTrackSize() const;
    virtual int GetThumbSize() const;
    virtual int GetThumbPosition() const;
    virtual void ClampValue();
    virtual void ValueFromThumbPosition(int position);
    // -1 before the thumb, 1 at or after its end, 0 on it.
    virtual int ThumbCompare(int x, int y) const;

    // Arrow buttons: a press steps by 1, holding repeats.
    void ButtonDownId(int id) override;
    void ButtonClicked(int id, int button) override;
    void ButtonHeld(int id) override;

    std::unique_ptr<ScrollbuttonWidget> mUpButton;
    std::unique_ptr<ScrollbuttonWidget> mDownButton;
    bool mInvisibleWhenDisabled = false;
    int mId;
    double mValue = 0;
    double mMaxValue = 0;
    double mPageSize = 0;
    bool mHorizontal = false;
    bool mThumbDragging = false;
    int mDragThumbStart = 0;
    int mDragStartX = 0;
    int mDragStartY = 0;
    int mPressMode = kPressNone;
    int mRepeatCounter = 0;
    int mArrowRepeatCounter = 0;
    int mLastX = 0;
    int mLastY = 0;
    ScrollListener* mListener;

private:
    int ButtonSize() const;
    void NotifyPosition();
    void SetEnabledState(bool enabled);
    // One step of paging while the track is held; false once the thumb reached the pointer.
    bool RepeatPaging(int direction);
};

}  // namespace Tesmi
