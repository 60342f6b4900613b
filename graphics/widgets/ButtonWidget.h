#pragma once
// The push button: reports presses, clicks, hovering and dragging to a
// ButtonListener, draws from up to four state images or as a bevelled face
// with an optional label, and can limit its hit area to a rectangle and to
// the opaque pixels of its image.
#include <memory>
#include <string>

#include "core/TRect.h"
#include "graphics/widgets/Widget.h"

namespace Tesmi {

class ButtonListener;
class Font;
class cImageHitMap;

class ButtonWidget : public Widget {
public:
    // Colour table indices.
    enum {
        COLOR_LABEL = 0,
        COLOR_LABEL_HILITE = 1,
        COLOR_DARK_OUTLINE = 2,
        COLOR_LIGHT_OUTLINE = 3,
        COLOR_MEDIUM_OUTLINE = 4,
        COLOR_BKG = 5,
    };
    // The alpha a pixel must exceed to take the mouse when the hit map is on.
    static constexpr int kHitMapThreshold = 150;

    // The listener is required: the button calls it without testing it.
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Update() override;
    void Draw(Graphics& g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    void MouseDrag(int x, int y) override;
    bool HitTestPoint(int x, int y) override;

    // Draws a state image (the part given by source unless its width is 0)
    // centred on the button, rotated and scaled by mTransform.
    virtual void DrawButtonImage(Graphics& g, Image* image, const TRect<int>& source, int offsetX,
                                 int offsetY);
    virtual void SetFont(Font* font);
    virtual bool IsButtonDown() const;
    // Resize, and the whole new area takes the mouse.
    virtual void ResizeWithHitRect(int x, int y, int width, int height);

    void SetHitRect(const TRect<int>& r) { mHitRect = r; }
    static bool HasImage(const Image* image, const TRect<int>& /*rect*/) { return image != nullptr; }
    // Builds the alpha map of the image, at the standard threshold.
    void BuildHitMap(Image* image);
    void SetUseHitMap(bool on);

    TRect<int> mHitRect;
    bool mUseHitMap = false;
    std::shared_ptr<cImageHitMap> mHitMap;
    Image* mHitMapImage = nullptr;
    int mId;
    std::wstring mLabel;
    int mLabelJustify = 0;  // 0 centred, 1 right-aligned, any other left
    Font* mFont = nullptr;
    Image* mUpImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    TRect<int> mUpRect;
    TRect<int> mOverRect;
    TRect<int> mDownRect;
    TRect<int> mDisabledRect;
    bool mInverted = false;
    bool mNoDraw = false;
    bool mFrameNoDraw = false;
    ButtonListener* mListener;
    double mOverAlpha = 0;
    double mOverAlphaFadeOutSpeed = 0;  // per update pass; 0 drops at once
    double mOverAlphaFadeInSpeed = 0;   // per update pass; 0 means no fade-in

private:
    bool ListenerMayHear() const;
    // A redraw on entering or leaving when the look depends on the pointer.
    void RedrawForHover();
    void FillStrips(Graphics& g, int colorIndex, const TRect<float>& a, const TRect<float>& b);
    void DrawBevel(Graphics& g, bool pressed);
    void DrawImages(Graphics& g, bool pressed);
    void DrawLabel(Graphics& g, int colorIndex, float x, float y);
    void LabelPosition(float* x, float* y) const;
};

}  // namespace Tesmi
