/*
 * Draws an arrow that bobs towards a target, with an optional frame and mouse picture, for a
 * limited time. A Hint object does the timing: Show starts it, Update advances it, and visibility
 * and opacity are read from it. Each pointer enters itself in a shared list when made and leaves
 * it when destroyed, and Shown searches that list. Image ids are static and are looked up only in
 * the constructor, so they must be set before a pointer is made.
 */
#include "game/PointerHint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Color.h"
#include "core/System.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/widgets/Hint.h"
#include "resources/ResourceManager.h"

namespace Tesmi {

namespace {

const char* const kDefaultImageId = "IMAGE_BLACK_PIXEL";
constexpr float kBobRate = 3.14f;
constexpr float kQuarterTurn = 1.57f;

// Gives null without a manager or an id; Draw skips a null picture.
Image* LookUp(const std::shared_ptr<ResourceManager>& resources, const std::string& id)
{
    return resources && !id.empty() ? resources->GetImage(id) : nullptr;
}

}  // namespace

std::string PointerHint::sArrowImageId = kDefaultImageId;
std::string PointerHint::sFrameImageId = kDefaultImageId;
std::string PointerHint::sMouseImageIds[kMouseImageCount] = {kDefaultImageId, kDefaultImageId, kDefaultImageId};

void PointerHint::ResetImageIds()
{
    sArrowImageId = sFrameImageId = kDefaultImageId;
    for (std::string& id : sMouseImageIds)
        id = kDefaultImageId;
}

std::vector<const PointerHint*>& PointerHint::Alive()
{
    // The list itself is never destroyed, so a pointer that dies during program exit can still
    // take itself out.
    static auto* const alive = new std::vector<const PointerHint*>();
    return *alive;
}

const PointerHint* PointerHint::Shown()
{
    // The newest first: the top screen's pointers were made after those of
    // the screens under it.
    const std::vector<const PointerHint*>& alive = Alive();
    for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
        // A pointer that is fading out no longer counts as shown, so an older one may be returned
        // instead.
        if ((*it)->IsShowing() && !(*it)->IsFadingOut())
            return *it;
    }
    return nullptr;
}

PointerHint::PointerHint() : mBubble(std::make_shared<Hint>())
{
    Alive().push_back(this);
    mBubble->SetFadeTime(kDefaultFadeTime);
    mBubble->mTimed = true;
    const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
    mArrowImage = LookUp(resources, sArrowImageId);
    mFrameImage = LookUp(resources, sFrameImageId);
    for (int i = 0; i < kMouseImageCount; ++i)
        mMouseImages[i] = LookUp(resources, sMouseImageIds[i]);
}

PointerHint::~PointerHint()
{
    std::vector<const PointerHint*>& alive = Alive();
    // The list holds raw pointers; an entry left behind would dangle in Shown.
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
}

void PointerHint::Show(float x, float y, float targetX, float targetY, float seconds, bool showFrame)
{
    mPosX = x;
    mPosY = y;
    mTargetX = targetX;
    mTargetY = targetY;
    mShowFrame = showFrame;
    mBubble->Show(seconds);
}

void PointerHint::Hide()
{
    if (mBubble->IsShowing())
        mBubble->FinishShow(true);
}

void PointerHint::SetFadeTime(float seconds)
{
    mBubble->SetFadeTime(seconds);
}

void PointerHint::Update(float seconds)
{
    // Runs on while the pointer is hidden, and Show does not reset it, so the bob can start at any
    // phase.
    mTime += seconds;
    mBubble->Update(seconds);
}

bool PointerHint::IsShowing() const
{
    return mBubble->IsShowing();
}

bool PointerHint::IsFadingOut() const
{
    // With an end of 3 seconds and a fade time of 0.5, this turns true at 2.5 elapsed seconds.
    return mBubble->IsShowing() && mBubble->mElapsed >= mBubble->mEnd - mBubble->mFadeTime;
}

int PointerHint::ComputeAlpha() const
{
    return mBubble->ComputeAlpha();
}

TesmiTransform2D PointerHint::GetArrowTransform() const
{
    float dx = mTargetX - mPosX;
    float dy = mTargetY - mPosY;
    float length = std::sqrt(dx * dx + dy * dy);
    // With the bubble exactly on the target there is no direction, so the arrow points right,
    // which also avoids a division by zero.
    if (length == 0) {
        dx = 1;
        dy = 0;
        length = 1;
    }
    dx /= length;
    dy /= length;
    // At this rate a full swing takes about 2 seconds. It moves the arrow along the line to the
    // target, kBobDistance either way around a point kArrowDistance short of it.
    const float bob = std::sin(mTime * kBobRate);
    const float along = -kArrowDistance + kBobDistance * bob;
    TesmiTransform2D t = TesmiTransform2D::Identity();
    // Screen y grows downwards, so dy is negated for the angle. A target straight above, direction
    // (0, -1), gives about 1.57 - 1.57 = 0 and leaves the picture unturned.
    t.Rotate(std::atan2(-dy, dx) - kQuarterTurn);
    t.Translate(mTargetX + along * dx, mTargetY + along * dy);
    return t;
}

void PointerHint::Draw(Graphics* g)
{
    if (!g || !IsShowing())
        return;
    // Colour and tint belong to the caller's drawing state and are put back at the end; an early
    // return added below would have to restore them too.
    const Color colour = g->GetColor();
    const bool tint = g->GetTintImages();
    g->SetTintImages(true);
    g->SetColor(Color(255, 255, 255, ComputeAlpha()));
    // Only the three mouse pictures exist; another index draws none. The
    // frame surrounds the target, the mouse picture stands at the bubble.
    if (mShowFrame && mMouseImage >= 0 && mMouseImage < kMouseImageCount) {
        const std::pair<Image*, TesmiVector2> pictures[] = {{mFrameImage, TesmiVector2(mTargetX, mTargetY)},
                                                            {mMouseImages[mMouseImage], TesmiVector2(mPosX, mPosY)}};
        for (const auto& [image, at] : pictures) {
            // Centres the picture on its point: one 64 wide at x 100 starts at 68.
            if (image != nullptr)
                g->DrawImage(image, at.x - static_cast<float>(image->GetWidth()) / 2,
                             at.y - static_cast<float>(image->GetHeight()) / 2);
        }
    }
    if (mArrowImage != nullptr)
        g->DrawImageTransformed(mArrowImage, GetArrowTransform(), 0, 0);
    g->SetColor(colour);
    g->SetTintImages(tint);
}

}  // namespace Tesmi
