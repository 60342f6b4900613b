/*
 * Gives a widget its default behaviour: many event hooks do nothing, and the others keep simple
 * state that drawing and hit testing read. Setters that change the look store the new value first
 * and then request a redraw, which travels up through the parents. Work on focus, the cursor or
 * overlays goes through mManager and is skipped while the widget is unattached. Mouse codes are
 * decoded into a button and a click count before they reach the virtual handlers.
 */
#include "graphics/widgets/Widget.h"

#include <cstdlib>
#include <memory>

#include "core/IZoomManager.h"
#include "core/InputManager.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "graphics/widgets/WidgetManager.h"

namespace Tesmi {

namespace {
// GetColor returns a reference, so its fallback has to outlive the call; a local would leave the
// caller with a dangling reference.
const Color kOpaqueBlack;
constexpr int kKeyTab = 9;
}  // namespace

Widget::~Widget() {
    RemoveFromParent();
    // Without this the owner's mAddedWidgets would keep a dangling pointer, which its OnDetached
    // later hands to the manager.
    if (mAddedBy != nullptr) mAddedBy->ForgetOwnedWidget(this);
}

void Widget::ScreenCovered(Widget* /*newTop*/) {}
void Widget::ScreenActivated() {}
void Widget::OrderChanged() {}

void Widget::SetVisible(bool visible) {
    if (mVisible == visible) return;
    mVisible = visible;
    // Showing affects this widget and what lies over it, whereas hiding uncovers what lies
    // beneath, so only hiding asks for the full redraw.
    if (visible)
        SetNeedsRedraw();
    else
        SetNeedsFullRedraw();
    if (mManager != nullptr) mManager->RefreshMouseOver();
}

void Widget::SetColors(const int (*rows)[4], int count) {
    // Clearing first drops entries beyond count, so a shorter table keeps no old colours at its
    // end. The final redraw request also covers a count of 0, where SetColor never runs.
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2], rows[i][3]));
    SetNeedsRedraw();
}

void Widget::SetColorsRGB(const int (*rows)[3], int count) {
    mColors.clear();
    for (int i = 0; i < count; ++i) SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2]));
    SetNeedsRedraw();
}

void Widget::SetColor(int index, const Color& color) {
    if (index < 0) return;
    // Setting index 5 in a table of two grows it to six entries, with 2 to 4 default-constructed.
    // Growth may move the storage, so a reference from GetColor must not be kept across it.
    if (mColors.size() <= static_cast<size_t>(index)) mColors.resize(index + 1);
    mColors[index] = color;
    SetNeedsRedraw();
}

Color Widget::GetColorOr(int index, const Color& fallback) const {
    if (index < 0 || static_cast<size_t>(index) >= mColors.size()) return fallback;
    return mColors[index];
}

const Color& Widget::GetColor(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= mColors.size()) return kOpaqueBlack;
    return mColors[index];
}

void Widget::SetDisabled(bool disabled) {
    if (mDisabled == disabled) return;
    mDisabled = disabled;
    if (disabled && mManager != nullptr) mManager->DisableWidget(this);
    SetNeedsRedraw();
    // Enabling replays the last mouse position when it lies within the bounds, so the manager can
    // react without waiting for the next movement.
    if (!disabled && mManager != nullptr &&
        Contains(mManager->mLastMouseX, mManager->mLastMouseY))
        mManager->MousePosition(mManager->mLastMouseX, mManager->mLastMouseY);
}

void Widget::ShowHandCursor(bool show) {
    if (mManager == nullptr || mManager->mApp == nullptr) return;
    mManager->mApp->SetCursorType(show ? CURSOR_HAND : CURSOR_POINTER);
}

void Widget::ResizeRect(const TRect<int>& r) {
    Resize(static_cast<float>(r.mX), static_cast<float>(r.mY), r.mWidth, r.mHeight);
}

void Widget::Resize(float x, float y, int width, int height) {
    if (x == mX && y == mY && width == mWidth && height == mHeight) return;
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    SetNeedsRedraw();
}

void Widget::Move(float x, float y) {
    // Goes through the virtual Resize, so an override of that sees moves as well.
    Resize(x, y, mWidth, mHeight);
}

bool Widget::AcceptsFocus() {
    return mAcceptsFocus;
}

void Widget::DrawOverLayerAt(Graphics& g, int /*priority*/) {
    DrawOverLayer(g);
}

void Widget::DrawOverLayer(Graphics& /*g*/) {}

void Widget::OnFocusGained() {
    mHasFocus = true;
}

void Widget::OnFocusLost() {
    mHasFocus = false;
}

void Widget::CharInput(wchar_t /*c*/) {}

// Tab moves the focus on, Shift+Tab back.
void Widget::KeyDown(int key) {
    if (key != kKeyTab || mManager == nullptr) return;
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    // Without an input manager Shift counts as released. A null link leaves the focus where it is.
    Widget* target = (input && input->IsShiftDown()) ? mTabPrevious : mTabNext;
    if (target != nullptr) mManager->SetFocus(target);
}

void Widget::KeyUp(int /*key*/) {}
void Widget::MouseEnter() {}
void Widget::MouseLeave() {}
void Widget::MouseMove(int /*x*/, int /*y*/) {}

void Widget::MouseDown(int /*x*/, int /*y*/, int button, int /*clicks*/) {
    // The click count is not looked at, so a left double click runs the callback too.
    if (button == 0 && mClickCallback) mClickCallback(this);
}

void Widget::DecodeClick(int code, int* button, int* clicks) {
    // Code 3 has to be caught first, because the general rule below would make it a left triple
    // click. That rule turns -2 into button 1 with 2 clicks.
    if (code == 3) {
        *button = 2;
        *clicks = 1;
        return;
    }
    *button = code < 0 ? 1 : 0;
    *clicks = std::abs(code);
}

void Widget::MouseDownCode(int x, int y, int code) {
    int button = 0, clicks = 0;
    DecodeClick(code, &button, &clicks);
    MouseDown(x, y, button, clicks);
}

void Widget::MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clicks*/) {}

void Widget::MouseUpCode(int x, int y, int code) {
    // MouseUpAt runs first and for every button; MouseUp follows with the decoded details.
    MouseUpAt(x, y);
    int button = 0, clicks = 0;
    DecodeClick(code, &button, &clicks);
    MouseUp(x, y, button, clicks);
}

void Widget::MouseUpAt(int /*x*/, int /*y*/) {}
void Widget::MouseDrag(int /*x*/, int /*y*/) {}
void Widget::MouseWheel(float /*delta*/) {}

bool Widget::HitTestPoint(int /*x*/, int /*y*/) {
    // Accepts the whole inset rectangle. An override can refuse points, given relative to the
    // widget's corner, to make another shape.
    return true;
}

void Widget::SetHandCursorOnHover(bool on) {
    mHandCursorOnHover = on;
}

bool Widget::GetHandCursorOnHover() const {
    return mHandCursorOnHover;
}

int Widget::CountDigits(int n) const {
    // Starting at 1 gives 0 one digit; 507 is divided twice and gives 3.
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

void Widget::DrawNumberFromStrip(Graphics& g, int value, int x, int y, Image* strip,
                                 int spacing) {
    if (strip == nullptr || value < 0) return;
    const int cell = strip->GetWidth() / 10;
    const int height = strip->GetHeight();
    const int count = CountDigits(value);
    int divisor = 1;
    // For 507 the count is 3 and the divisor 100, so the loop below picks 5, 0 and 7 from the
    // left.
    for (int i = 1; i < count; ++i) divisor *= 10;
    for (int j = 0; j < count; ++j, divisor /= 10) {
        const int digit = value / divisor % 10;
        const int left = x + j * (cell + spacing);
        // A copy clipped to the digit's cell shows only that part of the strip.
        Graphics clipped(g);
        clipped.ClipRect(static_cast<float>(left), static_cast<float>(y),
                         static_cast<float>(cell), static_cast<float>(height));
        // The strip is shifted so that the wanted cell falls on left: with cells 20 wide, digit 5
        // puts the image at left - 100.
        clipped.DrawImage(strip, static_cast<float>(left - cell * digit), static_cast<float>(y));
    }
    // The copies left the renderer clipped to the last cell; give it back the caller's clip.
    const TRect<float> clip = g.GetClipRect();
    g.SetClipTRect(clip);
}

Graphics& Widget::DrawTarget(Graphics& g) { return mGuiLayer ? *GetGuiGraphics(&g) : g; }

bool Widget::Contains(int x, int y) const {
    // The right and bottom edges are outside, so adjoining widgets do not both claim a shared
    // edge.
    return mX <= x && x < mX + mWidth && mY <= y && y < mY + mHeight;
}

TRect<int> Widget::GetInsetRect() const {
    // Positive insets shrink the area: x 10 and width 100 with 5 on both sides give x 15 and width
    // 90. Insets larger than the size give a negative extent, which no point can be inside.
    const TRect<int> r = GetRect();
    return TRect<int>(r.mX + mHitInsets.left, r.mY + mHitInsets.top,
                      r.mWidth - mHitInsets.right - mHitInsets.left,
                      r.mHeight - mHitInsets.bottom - mHitInsets.top);
}

bool Widget::IsInsideInsetRect(int x, int y) const {
    const TRect<int> r = GetInsetRect();
    return r.mX <= x && x < r.mX + r.mWidth && r.mY <= y && y < r.mY + r.mHeight;
}

void Widget::QueueOverlay(int priority) {
    if (mManager != nullptr) mManager->QueueOverlay(this, priority);
}

void Widget::MapMousePoint(int* x, int* y) {
    if (!mGuiLayer) return;
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (!zoom) return;
    // On the interface layer the incoming point is replaced, not adjusted, by the zoom manager's
    // game position.
    const TesmiVector2& game = zoom->GetGamePosition();
    *x = static_cast<int>(game.x);
    *y = static_cast<int>(game.y);
}

void Widget::GetZoomView(ZoomView* view) {
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (zoom && view != nullptr) *view = zoom->GetDefaultView();
}

}  // namespace Tesmi
