#pragma once
// The tutorial pointer: an arrow from a point toward a target that fades in,
// stays for a while and fades out. Updated and drawn by the game screen. This
// form keeps the timing and the places and draws the arrow as a line.
#include <memory>

namespace Tesmi {

class Graphics;
class Hint;

class PointerHint {
public:
    static constexpr float kDefaultFadeTime = 0.8f;

    PointerHint();
    ~PointerHint();

    // Places the pointer and shows it for `seconds` between its fades.
    void Show(float x, float y, float targetX, float targetY, float seconds, bool showFrame);
    // Starts the fade-out when showing.
    void Hide();
    void SetFadeTime(float seconds);
    void Update(float seconds);
    void Draw(Graphics* g);

    bool IsShowing() const;
    int ComputeAlpha() const;

    float mPosX = 512;
    float mPosY = 384;
    float mTargetX = 0;
    float mTargetY = 0;
    // Index of the mouse picture 0..2, -1 for none; set before Show.
    int mMouseImage = 0;
    bool mShowFrame = true;
    float mTime = 0;

private:
    // The show timer and the source of the fade alpha; its text is never drawn.
    std::shared_ptr<Hint> mBubble;
};

}  // namespace Tesmi
