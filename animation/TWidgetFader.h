#pragma once
// A fader that is also a widget: a game screen's full-screen fade. It draws
// its image over the widget's rectangle and is hidden and disabled at fade 0.
// Never saved; cloning gives a plain TFader.
#include "animation/TFader.h"
#include "graphics/widgets/Widget.h"

namespace Tesmi {

class TWidgetFader : public TFader, public Widget {
public:
    explicit TWidgetFader(Image* image) : TFader(image) {}
    ~TWidgetFader() override;

    // Also shows and enables the widget, or hides and disables it at exactly 0.
    void SetFade(float fade) override;
    // Also resizes the widget to (0, 0, width, height).
    void SetSize(int width, int height) override;
    // The widget draw: the image stretched over the widget, unfiltered.
    void Draw(Graphics& g) override;

    using TFader::Draw;
    using TFader::SetColor;
};

}  // namespace Tesmi
