#pragma once
// The engine demo screen, a developer's (switch "-engine_demo"): the
// background picture, a panel with the title and labels in the bitmap fonts,
// a button that plays a sound, an edit box for a name, a slider for the
// sound-effect volume and a button that starts a new game in the demo room.
// A room that could not start is reported at the bottom.
#include "core/TRect.h"
#include "graphics/widgets/ButtonListener.h"
#include "graphics/widgets/EditWidget.h"
#include "graphics/widgets/Slider.h"
#include "graphics/widgets/Widget.h"

#include <memory>
#include <string>

namespace Tesmi {

class ButtonWidget;
class Font;
class Image;
class GameApp;

class EngineDemoScreen : public Widget, public ButtonListener, public EditListener, public SliderListener {
public:
    enum { kButtonId = 1, kNameEditId, kVolumeSliderId, kRoomButtonId };

    // Layout in game coordinates (the screen covers the whole 1024 x 768 area).
    static constexpr int kCentreX = 512;
    static constexpr int kTitleBaseline = 130;
    static constexpr int kPanelX = 272, kPanelY = 180;
    static constexpr int kLabelX = 312;
    static inline const TRect<int> kButtonRect{412, 230, 200, 56};
    static constexpr int kEditLabelBaseline = 330;
    static inline const TRect<int> kEditRect{312, 342, 400, 36};
    static constexpr int kSliderLabelBaseline = 420;
    static inline const TRect<int> kSliderRect{312, 436, 400, 28};
    static inline const TRect<int> kRoomButtonRect{412, 476, 200, 56};
    static constexpr int kHintBaseline = 740;
    static constexpr int kMaxNameLength = 24;

    // Takes every picture, font, sound and text it shows from the loaded
    // content; a missing resource throws the resource manager's error.
    explicit EngineDemoScreen(GameApp& app);
    ~EngineDemoScreen() override;

    void Draw(Graphics& g) override;
    void ButtonClicked(int id, int button) override;
    void SliderValueChanged(int id, double position, double value) override;

    std::wstring GetName() const { return mNameEdit->GetText(); }

private:
    std::unique_ptr<ButtonWidget> MakeButton(int id, const std::string& labelId, const TRect<int>& place);
    void MakeNameEdit();
    void MakeVolumeSlider();
    void DrawText(Graphics& g, Font* font, const std::wstring& text, float x, float y, int justify);

    GameApp& mApp;
    Image* mBackground = nullptr;
    Image* mPanel = nullptr;
    Font* mTitleFont = nullptr;
    Font* mFont = nullptr;
    int mChime = -1;
    std::wstring mTitle;
    std::wstring mEditLabel;
    std::wstring mSliderLabel;
    std::wstring mCloseHint;
    std::unique_ptr<ButtonWidget> mButton;
    std::unique_ptr<ButtonWidget> mRoomButton;
    std::unique_ptr<EditWidget> mNameEdit;
    std::unique_ptr<Slider> mVolumeSlider;
};

}  // namespace Tesmi
