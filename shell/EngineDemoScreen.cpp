#include "shell/EngineDemoScreen.h"

#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"

namespace Tesmi {

namespace {

const Color kTextColour(255, 255, 255);
const int kJustifyLeft = -1;
const int kJustifyCentre = 0;

}  // namespace

EngineDemoScreen::EngineDemoScreen(TesmiAppBase& app) : mApp(app) {
    auto resources = System::GetResourceManager();
    mBackground = resources->RequireImage("IMAGE_DEMO_BACKGROUND");
    mPanel = resources->RequireImage("IMAGE_DEMO_PANEL");
    mTitleFont = resources->RequireFont("FONT_DEMO_TITLE");
    mFont = resources->RequireFont("FONT_DEMO");
    mTitle = app.GetText("DEMO_TITLE");
    mEditLabel = app.GetText("DEMO_EDIT_LABEL");
    mSliderLabel = app.GetText("DEMO_SLIDER_LABEL");
    mCloseHint = app.GetText("DEMO_CLOSE_HINT");
    Resize(0, 0, app.GetWidth(), app.GetHeight());
}

EngineDemoScreen::~EngineDemoScreen() = default;

void EngineDemoScreen::Draw(Graphics& g) {
    g.DrawImage(mBackground, 0, 0);
    g.DrawImage(mPanel, kPanelX, kPanelY);
    DrawText(g, mTitleFont, mTitle, kTitleX, kTitleBaseline, kJustifyCentre);
    DrawText(g, mFont, mEditLabel, kLabelX, kEditLabelBaseline, kJustifyLeft);
    DrawText(g, mFont, mSliderLabel, kLabelX, kSliderLabelBaseline, kJustifyLeft);
    DrawText(g, mFont, mCloseHint, kTitleX, kHintBaseline, kJustifyCentre);
}

void EngineDemoScreen::DrawText(Graphics& g, Font* font, const std::wstring& text, float x, float y,
                                int justify) {
    g.SetFont(font);
    g.SetColor(kTextColour);
    g.DrawString(text, x, y, justify, nullptr);
}

}  // namespace Tesmi
