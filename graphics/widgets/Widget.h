#pragma once
// A visible control or screen: visibility, enablement, focus, pointer state,
// a colour table, hit-test insets and the keyboard and mouse hooks the
// widget manager calls.
#include <functional>
#include <vector>

#include "core/Color.h"
#include "graphics/widgets/WidgetContainer.h"

namespace Tesmi {

class Image;
struct ZoomView;

class Widget : public WidgetContainer {
public:
    Widget() = default;
    // Leaves the tree while still a Widget, so the manager's release and focus calls are safe.
    ~Widget() override;

    virtual void ScreenCovered(Widget* newTop);
    virtual void ScreenActivated();
    virtual void OrderChanged();
    virtual void SetVisible(bool visible);
    virtual void SetColors(const int (*rows)[4], int count);
    virtual void SetColorsRGB(const int (*rows)[3], int count);
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColorOr(int index, const Color& fallback) const;
    virtual const Color& GetColor(int index) const;
    virtual void SetDisabled(bool disabled);
    virtual void ShowHandCursor(bool show);
    virtual void ResizeRect(const TRect<int>& r);
    virtual void Resize(float x, float y, int width, int height);
    virtual void Move(float x, float y);
    virtual bool AcceptsFocus();
    virtual void DrawOverLayerAt(Graphics& g, int priority);
    virtual void DrawOverLayer(Graphics& g);
    virtual void OnFocusGained();
    virtual void OnFocusLost();
    virtual void CharInput(wchar_t c);
    virtual void KeyDown(int key);
    virtual void KeyUp(int key);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    virtual void MouseDown(int x, int y, int button, int clicks);
    virtual void MouseDownCode(int x, int y, int code);
    virtual void MouseUp(int x, int y, int button, int clicks);
    virtual void MouseUpCode(int x, int y, int code);
    virtual void MouseUpAt(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseWheel(float delta);
    virtual bool HitTestPoint(int x, int y);
    virtual void SetHandCursorOnHover(bool on);
    virtual bool GetHandCursorOnHover() const;
    virtual int CountDigits(int n) const;
    // Draws a non-negative value from a strip of the ten digits in equal cells.
    virtual void DrawNumberFromStrip(Graphics& g, int value, int x, int y, Image* strip,
                                     int spacing);
    virtual bool Contains(int x, int y) const;
    virtual TRect<int> GetInsetRect() const;
    virtual bool IsInsideInsetRect(int x, int y) const;
    virtual void MapMousePoint(int* x, int* y);
    // The zoom view the widget asks for: the zoom manager's default one.
    virtual void GetZoomView(ZoomView* view);

    void SetHitWhenHidden(bool on) { mHitWhenHidden = on; }
    bool GetHitWhenHidden() const { return mHitWhenHidden; }
    void SetGuiLayer(bool on) { mGuiLayer = on; }
    // Asks the manager to call DrawOverLayerAt after the tree is drawn.
    void QueueOverlay(int priority);

    // Decodes a click code (1 left, -1 right, 3 middle, 2 and -2 double clicks)
    // into a button (0 left, 1 right, 2 middle) and a click count.
    static void DecodeClick(int code, int* button, int* clicks);

    bool mHandCursorOnHover = false;
    bool mVisible = true;
    bool mTakesMouse = true;
    bool mDisabled = false;
    bool mMouseAllowed = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    std::vector<Color> mColors;
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
    } mHitInsets;
    bool mAcceptsFocus = false;
    std::function<void(Widget*)> mClickCallback;
    Widget* mTabPrevious = nullptr;
    Widget* mTabNext = nullptr;
    bool mHitWhenHidden = false;
    bool mGuiLayer = false;

protected:
    // Where Draw sends its drawing: the shared recording context on the
    // interface layer, otherwise g itself.
    Graphics& DrawTarget(Graphics& g);
};

}  // namespace Tesmi
