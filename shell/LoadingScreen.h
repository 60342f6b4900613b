#pragma once
// The full-window screen shown while resources load. The title variant shows
// the maker's logo for 3 seconds (or until a click), then the title picture
// with a progress bar that starts empty at the switch; the in-game variant
// shows its picture and bar from the start. It only draws: the progress is
// the application's loaded and total counts.
#include "graphics/widgets/Widget.h"

namespace Tesmi {

class TesmiAppBase;
class Image;

class LoadingScreen : public Widget {
public:
    static constexpr const char* kLogoImage = "IMAGE_LOAD_SCR_LOGO_KELVAR";
    static constexpr const char* kTitleBackground = "IMAGE_TITLE_LOAD_SCR_BCKG_WITH_LOGO";
    static constexpr const char* kTitleBar = "IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR";
    static constexpr const char* kTitleBarBorder = "IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR_BORDER";
    static constexpr const char* kGameBackground = "IMAGE_LOAD_SCR_BCKG_WITH_LOGO";
    static constexpr const char* kGameBar = "IMAGE_LOADING_SCREEN_LOAD_BAR";
    static constexpr const char* kGameBarBorder = "IMAGE_LOADING_SCREEN_LOAD_BAR_BORDER";
    static constexpr float kLogoSeconds = 3.0f;
    static constexpr float kBarY = 520;

    LoadingScreen(bool titleVariant, TesmiAppBase* app);
    ~LoadingScreen() override;

    void OnAttached(WidgetManager* /*manager*/) override {}
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void MouseUpAt(int x, int y) override;

    void ChooseLoadingImages();
    void ChooseTitleImages();

    bool IsTitleVariant() const { return mTitleVariant; }
    bool ImagesChosen() const { return mImagesChosen; }
    Image* GetBackground() const { return mBackground; }
    Image* GetBar() const { return mBar; }
    // The part of the bar shown at this progress (0..1).
    float ShownProgress(float progress) const { return mBarScale * progress + mBarOffset; }

private:
    TesmiAppBase* mApp;
    bool mTitleVariant;
    float mLogoTime = 0;
    float mBarScale = 1.0f;
    float mBarOffset = 0;
    Image* mBackground = nullptr;
    Image* mBar = nullptr;
    Image* mBarBorder = nullptr;
    bool mImagesChosen = false;
};

}  // namespace Tesmi
