#pragma once
// The engine demo's one screen: the background picture, a panel with the
// title and labels in the bitmap fonts, and the controls laid out on it.
#include "core/TRect.h"
#include "graphics/widgets/Widget.h"

#include <string>

namespace Tesmi {

class Font;
class Image;
class TesmiAppBase;

class EngineDemoScreen : public Widget {
public:
    // Layout in game coordinates (the screen covers the whole 1024 x 768 area).
    static constexpr int kTitleX = 512;            // centre of the title
    static constexpr int kTitleBaseline = 130;
    static constexpr int kPanelX = 272, kPanelY = 180;
    static constexpr int kButtonX = 412, kButtonY = 300, kButtonWidth = 200, kButtonHeight = 56;
    static constexpr int kLabelX = 312;
    static constexpr int kEditLabelBaseline = 412;
    static constexpr int kSliderLabelBaseline = 492;
    static constexpr int kHintBaseline = 740;

    // Takes every picture, font and text it shows from the loaded content;
    // a missing resource throws the resource manager's error.
    explicit EngineDemoScreen(TesmiAppBase& app);
    ~EngineDemoScreen() override;

    void Draw(Graphics& g) override;

private:
    void DrawText(Graphics& g, Font* font, const std::wstring& text, float x, float y, int justify);

    TesmiAppBase& mApp;
    Image* mBackground = nullptr;
    Image* mPanel = nullptr;
    Font* mTitleFont = nullptr;
    Font* mFont = nullptr;
    std::wstring mTitle;
    std::wstring mEditLabel;
    std::wstring mSliderLabel;
    std::wstring mCloseHint;
};

}  // namespace Tesmi
