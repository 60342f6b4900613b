#pragma once
// The small text bubble shown next to the pointer: its owner sets a text key,
// starts a timed display that fades in, stays and fades out, advances it with
// the frame time and draws it at a point. Measured from the text and an
// optional icon; one of three backgrounds. Not a widget.
#include <string>

#include "graphics/Graphics.h"

namespace Tesmi {

class Font;
class Image;

class Hint {
public:
    enum Style { STYLE_IMAGE = 1, STYLE_BOX = 2, STYLE_FRAME = 3 };
    // Wrapped lines start at the point given to the wrapped drawing.
    static constexpr int kDefaultWrappedJustification = -1;
    struct Rgba {
        int r, g, b, a;
    };

    Hint();
    virtual ~Hint() = default;

    // Looks the key up in the application's texts and measures the bubble.
    void SetText(const std::string& key);
    const std::string& GetText() const { return mText; }
    // An empty id removes the icon; the bubble is measured again by the next SetText.
    void SetIcon(const std::string& id);
    void SetWrapWidth(float width) { mWrapWidth = width; }
    void SetTextColor(int r, int g, int b, int a) { mTextColor = {r, g, b, a}; }
    void SetFadeTime(float seconds) { mFadeTime = seconds; }
    void SetStyle(int style) { mStyle = style; }

    // Starts a display of the given seconds between a fade-in and a fade-out.
    void Show(float seconds);
    void Hide() { mElapsed = mEnd; }
    // Jumps to the fade-out, or to the end without fading.
    void FinishShow(bool fade) { mElapsed = fade ? mEnd - mFadeTime : mEnd; }
    void ResetElapsed() { mElapsed = 0; }
    bool IsShowing() const { return !mTimed || mEnd > mElapsed; }
    // Showing and not yet fading out.
    bool IsUp() const { return !mTimed || mEnd - mFadeTime > mElapsed; }
    void Update(float seconds);
    int ComputeAlpha() const;
    // Draws the bubble beside (x, y), kept inside the game area.
    void Draw(Graphics& g, float x, float y);
    // The rectangle Draw(g, x, y) covers with the bubble's background.
    struct Box {
        float x, y, width, height;
        bool Holds(float px, float py) const { return x <= px && px < x + width && y <= py && py < y + height; }
    };
    Box BoxAt(float x, float y) const;
    void DrawBubble(Graphics& g, float x, float y);

    static void SetMargins(int x, int y) { sMarginX = x, sMarginY = y; }
    static void SetDefaultTextColor(int r, int g, int b, int a) { sDefaultTextColor = {r, g, b, a}; }
    static void SetWrappedJustification(int justify) { sWrappedJustify = justify; }
    static void SetFrameImages(const std::string& border, const std::string& corner) {
        sFrameBorderId = border;
        sFrameCornerId = corner;
    }

    unsigned char mAlpha = 255;
    bool mTimed = false;
    int mStyle = STYLE_BOX;
    double mElapsed = 0;
    double mEnd = 0;
    double mFadeTime = 0.8f;
    std::string mText;
    std::wstring mWideText;  // lines separated by 0 characters when not wrapped
    int mLineCount = 0;
    float mTextWidth = 0;
    float mLineHeight = 12;
    float mBubbleWidth = 1;
    float mTextHeight = 1;
    float mTextOffsetY = 0;
    float mIconWidth = 0;
    float mIconHeight = 0;
    float mWrapWidth = 0;
    Rgba mTextColor;
    Image* mIcon = nullptr;

    static Font* sFont;
    static Image* sBackground;
    static int sMarginX;
    static int sMarginY;
    static Rgba sDefaultTextColor;
    static int sWrappedJustify;
    static std::string sFrameBorderId;
    static std::string sFrameCornerId;

private:
    // Where Draw(g, x, y) puts the bubble's top left corner and its height.
    void Place(float& x, float& y, int& boxHeight) const;
    // Splits the text into 0-separated lines, keeping the widest; the line
    // break's own width counts towards its line.
    float MeasureLines();
    void DrawBackground(Graphics& g, float x, float y, int boxHeight);
    void DrawLines(Graphics& g, float x, float y);
};

}  // namespace Tesmi
