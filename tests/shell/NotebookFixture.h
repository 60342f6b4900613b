#pragma once
// Helpers of the notebook tests over the real program: opening the notebook
// from the room's HUD and waiting for its set-up, the texts the notebook's
// scene draws (recorded instead of drawn), and the shown description.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Graphics.h"
#include "graphics/widgets/Hint.h"
#include "scene/Scene.h"
#include "shell/GameApp.h"
#include "shell/NotebookScreen.h"
#include "support/GameHarness.h"

namespace NotebookTest {

// Keeps every text line drawn and draws nothing.
class TextRecorder : public Tesmi::Graphics {
public:
    void DrawString(const std::wstring& text, float, float, int, const Tesmi::TesmiTransform2D*) override
    {
        texts.push_back(text);
    }
    void DrawImageMatrix(Tesmi::Image*, const Tesmi::TesmiMatrix3*, const Tesmi::ImageDrawParams*) override {}
    void DrawImageParams(Tesmi::Image*, float, float, const Tesmi::ImageDrawParams*) override {}
    void FillRectMatrix(const Tesmi::TesmiMatrix3*, float, float, std::uint32_t) override {}
    void DrawImageBatchMatrix(Tesmi::Image*, const Tesmi::ImageMatrixBatchItem*, int) override {}
    void DrawImageBatchRaw(Tesmi::Image*, const Tesmi::ImageBatchItem*, int) override {}
    void DrawRectOutline(float, float, float, float, std::uint32_t) override {}
    void DrawLineColored(float, float, float, float, std::uint32_t) override {}

    // Every line drawn, joined by single spaces.
    std::wstring All() const
    {
        std::wstring all;
        for (const std::wstring& text : texts)
            all += (all.empty() ? L"" : L" ") + text;
        return all;
    }
    bool Drew(const std::wstring& text) const { return All().find(text) != std::wstring::npos; }

    std::vector<std::wstring> texts;
};

inline Tesmi::NotebookScreen* TopNotebook(TestSupport::GameHarness& g)
{
    return dynamic_cast<Tesmi::NotebookScreen*>(g.App().GetTopScreen());
}

// Frames until the notebook on top has been set up; null when it never is.
inline Tesmi::NotebookScreen* WaitForNotebook(TestSupport::GameHarness& g)
{
    for (int i = 0; i < 300; ++i) {
        if (Tesmi::NotebookScreen* notebook = TopNotebook(g); notebook && notebook->IsSetUp())
            return notebook;
        g.Frames(1);
    }
    ADD_FAILURE() << "the notebook did not come: " << testing::PrintToString(g.ScreenLog());
    return nullptr;
}

// Clicks the room's notebook button and waits for the notebook's set-up.
inline Tesmi::NotebookScreen* OpenNotebook(TestSupport::GameHarness& g)
{
    g.ClickHudButton("_root.Note");
    return WaitForNotebook(g);
}

// The texts the notebook's scene draws now.
inline TextRecorder DrawnTexts(Tesmi::NotebookScreen& notebook)
{
    TextRecorder recorder;
    if (Tesmi::Scene* scene = notebook.GetNotebookScene())
        scene->Draw(&recorder);
    return recorder;
}

// The text id of the screen's description while it shows; empty otherwise.
inline std::string Description(const Tesmi::GamesBase& screen)
{
    const std::shared_ptr<Tesmi::Hint> hint = screen.GetDescriptionHint();
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

inline std::wstring Text(TestSupport::GameHarness& g, const char* id)
{
    return g.App().GetText(id);
}

}  // namespace NotebookTest
