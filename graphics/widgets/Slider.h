#pragma once
// A value control: a thumb image moved along a three-cell track image,
// horizontally or vertically, giving a position 0 to 1 mapped onto a value
// range. The listener hears the value while the thumb is dragged and at
// every release.
#include "core/Color.h"
#include "graphics/widgets/Widget.h"

namespace Tesmi {

class Font;
class Image;

class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual void SliderValueChanged(int id, double position, double value) = 0;
    virtual void SliderReleased(int /*id*/) {}
};

class Slider : public Widget {
public:
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    void Draw(Graphics& g) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    // Any button: grabs the thumb, or jumps to the point on the track.
    void MouseDownCode(int x, int y, int code) override;
    void MouseUpAt(int x, int y) override;
    void MouseDrag(int x, int y) override;

    // Clamped to 0..1; tells no listener.
    virtual void SetPosition(double position);
    virtual void SetRange(double minValue, double maxValue);
    virtual void SetValue(double value);
    virtual double GetValue() const;
    // The value as the slider writes it: the nearest whole number, so that a
    // value stored as a float and read back shows as it was set.
    int GetShownValue() const;
    virtual void SetTrackScale(float scale) { mTrackScale = scale; }
    // The thumb is drawn, and grabbed, at this scale of its picture.
    virtual void SetThumbScale(float scale) { mThumbScale = scale; }

    double mMinValue = 0;
    double mMaxValue = 1;
    bool mDrawOutline = false;
    bool mShowValue = false;
    Color mValueColor = Color(255, 255, 255, 255);
    Font* mValueFont = nullptr;
    SliderListener* mListener;
    double mPosition = 0;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    int mDragOffsetX = 0;
    int mDragOffsetY = 0;
    bool mHorizontal = true;
    float mTrackScale = 1;
    float mThumbScale = 1;

private:
    // Length the thumb travels in, the margin before it, and the thumb's
    // size and offset, all along the slider's direction.
    float TrackLength() const;
    int Margin() const;
    int ThumbSize() const;
    int ThumbOffset() const;
    bool IsOverThumb(int x, int y) const;
    void DrawTrack(Graphics& g);
    void DrawThumb(Graphics& g);
    void DrawValue(Graphics& g);
};

}  // namespace Tesmi
