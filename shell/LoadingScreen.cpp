/*
 * Draws the loading picture and its bar from the application's progress. The constructor either
 * takes the in-game images at once or shows the logo alone, leaving UpdateElapsed to count the
 * time until ChooseTitleImages is due. That switch also fixes a scale and an offset, through which
 * Draw later maps raw progress to bar width. A picture or bar that was not found is left out of
 * the drawing.
 */
#include "shell/LoadingScreen.h"

#include <algorithm>
#include <limits>

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "core/TesmiAppBase.h"

namespace Tesmi {

namespace {

constexpr float kCentreX = 512, kCentreY = 384;

Image* FindImage(const char* id) { return gResourceManager ? gResourceManager->GetImage(id) : nullptr; }

}  // namespace

LoadingScreen::LoadingScreen(bool titleVariant, TesmiAppBase* app) : mApp(app), mTitleVariant(titleVariant) {
    if (mTitleVariant)
        mBackground = FindImage(kLogoImage);
    else
        ChooseLoadingImages();
}

LoadingScreen::~LoadingScreen() = default;

void LoadingScreen::ChooseLoadingImages() {
    if (mTitleVariant || mImagesChosen) return;
    mImagesChosen = true;
    mBackground = FindImage(kGameBackground);
    mBar = FindImage(kGameBar);
    mBarBorder = FindImage(kGameBarBorder);
}

void LoadingScreen::ChooseTitleImages() {
    if (!mTitleVariant || mImagesChosen) return;
    mImagesChosen = true;
    const float p0 = mApp ? mApp->GetLoadingProgress() : 0.0f;
    // From here the bar shows (p - p0) / (1 - p0). With everything loaded
    // already there is nothing left to show: the bar stays empty.
    if (p0 < 1.0f) {
        // With p0 = 0.2 the scale is 1.25 and the offset -0.25, so progress 0.2 shows 0, 0.6 shows
        // 0.5 and 1.0 shows 1.
        mBarScale = 1.0f / (1.0f - p0);
        mBarOffset = 1.0f - mBarScale;
    } else {
        mBarScale = 0;
        mBarOffset = 0;
    }
    mBackground = FindImage(kTitleBackground);
    mBar = FindImage(kTitleBar);
    mBarBorder = FindImage(kTitleBarBorder);
}

void LoadingScreen::UpdateElapsed(float seconds) {
    Widget::UpdateElapsed(seconds);
    if (!mImagesChosen) {
        mLogoTime += seconds;
        if (mLogoTime > kLogoSeconds) ChooseTitleImages();
    }
    SetNeedsRedraw();
}

// The images are not swapped here: the next UpdateElapsed finds the time past the limit and
// switches. Once the images are chosen a click changes nothing.
void LoadingScreen::MouseUpAt(int /*x*/, int /*y*/) { mLogoTime = std::numeric_limits<float>::max(); }

void LoadingScreen::Draw(Graphics& g) {
    const Color saved = g.GetColor();
    g.SetColor(Color(255, 255, 255, 255));
    if (mBackground)
        g.DrawImage(mBackground, kCentreX - mBackground->GetWidthF() / 2, kCentreY - mBackground->GetHeightF() / 2);
    if (mBar && mBarBorder) {
        const float progress = mApp ? mApp->GetLoadingProgress() : 0.0f;
        const float barWidth = mBar->GetWidthF(), barHeight = mBar->GetHeightF();
        const float filled = ShownProgress(progress) * barWidth;
        const float x = static_cast<float>(mWidth / 2) - barWidth / 2;
        g.DrawImagePart(mBarBorder, x, kBarY, TRect<float>(0, 0, barWidth, barHeight));
        // Progress below p0 would give a negative width and is not drawn; std::min keeps the other
        // end within the image.
        if (filled > 0) g.DrawImagePart(mBar, x, kBarY, TRect<float>(0, 0, std::min(filled, barWidth), barHeight));
    }
    g.SetColor(saved);
}

}  // namespace Tesmi
