#pragma once
// The tutorial pointer: an arrow whose tip bobs over a target, optionally
// with a frame around the target and a picture of the mouse at the arrow's
// other end, fading in, staying for a while and fading out. Updated and drawn
// by the game screen.
#include <memory>
#include <string>
#include <vector>

#include "core/TesmiTransform2D.h"

namespace Tesmi {

class Graphics;
class Hint;
class Image;

class PointerHint {
public:
    static constexpr float kDefaultFadeTime = 0.8f;
    static constexpr int kMouseImageCount = 3;
    static constexpr float kArrowDistance = 48;
    static constexpr float kBobDistance = 16;

    // Resource ids of the pointer's pictures, set by the application before
    // any game screen exists; every pointer looks them up when it is made.
    static std::string sArrowImageId;
    static std::string sFrameImageId;
    static std::string sMouseImageIds[kMouseImageCount];
    static void ResetImageIds();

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
    // Showing, but already fading out after a Hide.
    bool IsFadingOut() const;
    // The newest pointer now shown (not fading out), among all alive; null
    // when none shows. Tests ask it what a tutorial step points at.
    static const PointerHint* Shown();
    int ComputeAlpha() const;
    // The transform the arrow picture is drawn through: turned toward the
    // target, 48 px before it, bobbing 16 px along the direction.
    TesmiTransform2D GetArrowTransform() const;

    float mPosX = 512;
    float mPosY = 384;
    float mTargetX = 0;
    float mTargetY = 0;
    // Index of the mouse picture 0..2, -1 for none; set before Show.
    int mMouseImage = 0;
    bool mShowFrame = true;
    float mTime = 0;

private:
    // Never destroyed, so that a pointer outliving the statics still leaves it.
    static std::vector<const PointerHint*>& Alive();
    // The show timer and the source of the fade alpha; its text is never drawn.
    std::shared_ptr<Hint> mBubble;
    Image* mArrowImage = nullptr;
    Image* mFrameImage = nullptr;
    Image* mMouseImages[kMouseImageCount] = {};
};

}  // namespace Tesmi
