#include "animation/TWidgetFader.h"

#include "graphics/Graphics.h"

namespace Tesmi {

TWidgetFader::~TWidgetFader() = default;

// The flags are written directly, without the widget's redraw and manager
// side effects.
void TWidgetFader::SetFade(float fade)
{
    TFader::SetFade(fade);
    const bool shown = mFade != 0.0f;
    mVisible = shown;
    mDisabled = !shown;
}

void TWidgetFader::SetSize(int width, int height)
{
    TFader::SetSize(width, height);
    Widget::Resize(0, 0, width, height);
}

void TWidgetFader::Draw(Graphics& g)
{
    const bool oldFilter = g.GetLinearFilter();
    g.SetLinearFilter(false);
    TFader::DrawAt(&g, TFader::mWidth / 2, TFader::mHeight / 2, 0.0, 1.0f);
    g.SetLinearFilter(oldFilter);
}

}  // namespace Tesmi
