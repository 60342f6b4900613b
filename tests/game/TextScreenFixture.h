#pragma once
// A game screen attached to a real widget manager, with a zoom manager and an
// input manager in the registry and a HUD that records its buttons and hole
// particles, for the text, hint, tutorial and mouse tests.
#include <memory>
#include <string>

#include "core/InputManager.h"
#include "core/System.h"
#include "core/WinZoomManager.h"
#include "game/GameScreenFixture.h"
#include "game/Highlighting.h"
#include "game/PointerHint.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "scenegraph/RenderableTestSupport.h"
#include "support/SystemScope.h"

namespace GameTest {

class ButtonsHud : public RecordingHud {
public:
    using RecordingHud::RecordingHud;
    void SetButtonsHidden(bool hidden) override { buttonsHidden = hidden; }
    void ShowHoleParticles(float x, float y, bool on) override
    {
        holes.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)) + (on ? " on" : " off"));
    }
    Log holes;
};

class ButtonsHudSpawner : public Tesmi::TMenuSpawner {
public:
    explicit ButtonsHudSpawner(std::shared_ptr<Log> log) : mLog(std::move(log)) {}
    boost::shared_ptr<Tesmi::TMenuIntereface> Spawn(Tesmi::GamesBase* owner) override
    {
        return boost::make_shared<ButtonsHud>(owner, mLog);
    }

private:
    std::shared_ptr<Log> mLog;
};

// Opens the screen's text, hint and mouse state to the tests.
class TextScreen : public LogScreen {
public:
    using LogScreen::LogScreen;

    void OnMessageClosed() override
    {
        ++messageClosedCalls;
        if (onMessageClosed)
            onMessageClosed();
    }
    void EndHint() override
    {
        ++endHintCalls;
        LogScreen::EndHint();
    }

    ButtonsHud* Hud() const { return static_cast<ButtonsHud*>(mHud.get()); }
    const std::shared_ptr<Tesmi::ButtonEx>& DescriptionCatcher() const { return mDescriptionCatcher; }
    std::vector<std::shared_ptr<Tesmi::ButtonEx>> Catchers() const
    {
        return {mDescriptionScreenCatcher, mDescriptionCatcher, mTutorialCatcher, mHintCatcher, mMessageCatcher};
    }
    const std::shared_ptr<Tesmi::ButtonEx>& HintCatcher() const { return mHintCatcher; }
    const std::shared_ptr<Tesmi::ButtonEx>& TutorialCatcher() const { return mTutorialCatcher; }
    DescriptionRect& Rect() { return mDescriptionRect; }
    Tesmi::Highlighting& Highlight() const { return *mHighlighting; }
    Tesmi::PointerHint& TutorialPointer() const { return *mTutorialPointer; }
    Tesmi::PointerHint& TextPointer() const { return *mPointerHint; }
    const std::shared_ptr<Tesmi::cFadingSceneScreen>& MajorHint() const { return mMajorHintScreen; }
    bool HintActive() const { return mHintActive; }
    size_t TimedCommandCount() const { return mTimedCommands.size(); }

    int messageClosedCalls = 0;
    int endHintCalls = 0;
    std::function<void()> onMessageClosed;
};

class TextScreenTest : public GameScreenTest {
protected:
    struct Registry : Tesmi::System {
        void CreatePlatformObjects() override {}
        std::shared_ptr<Tesmi::IZoomManager>& zoom = mZoomManager;
        std::shared_ptr<Tesmi::InputManager>& input = mInputManager;
    };

    TextScreenTest()
    {
        // The HUD's own calls go to a log of their own.
        Tesmi::GamesBase::SetMenuSpawner(std::make_shared<ButtonsHudSpawner>(std::make_shared<Log>()));
        Tesmi::Hint::sFont = &font;
        Tesmi::Highlighting::SetSpotImage(&spotImage);
        zoom->SetSourceSize(1024, 768);
        zoom->SetTargetSize(1024, 768, false);
        zoom->Init();
        registry->zoom = zoom;
        registry->input = input;
        Tesmi::GamesBase::SetHintBubbleAnchor(0, 50);
        Tesmi::GamesBase::SetDescriptionWrapWidth(600);
        screen = std::make_shared<TextScreen>(&app, log);
        screen->Resize(0, 0, 1024, 768);
        manager().AddWidget(screen.get());
    }
    ~TextScreenTest() override
    {
        if (screen && screen->GetManager())
            manager().RemoveWidget(screen.get());
        screen.reset();
        Tesmi::GamesBase::SetHintBubbleAnchor(0, 0);
        Tesmi::Hint::sFont = nullptr;
        Tesmi::Highlighting::SetSpotImage(nullptr);
    }

    Tesmi::WidgetManager& manager() { return *app.GetWidgetManager(); }
    // A left click pressed and released at (x, y) through the widget manager.
    void Click(int x, int y)
    {
        // Widgets on the interface layer read the point the zoom manager tracked.
        zoom->TrackWindowPoint(float(x), float(y));
        manager().MouseMove(x, y);
        manager().MouseDown(x, y, 1);
        manager().MouseUp(x, y, 1);
    }
    void Run(float seconds) { screen->UpdateElapsed(seconds); }
    // A text of n characters under the id.
    std::string Text(const std::string& id, size_t n)
    {
        app.SetText(id, std::wstring(n, L'a'));
        return id;
    }

    RecordingApp app;
    RenderTest::FixedFont font;
    RenderTest::SizedImage spotImage{64, 64};
    std::shared_ptr<Registry> registry = std::make_shared<Registry>();
    std::shared_ptr<Tesmi::WinZoomManager> zoom = std::make_shared<Tesmi::WinZoomManager>();
    std::shared_ptr<Tesmi::InputManager> input = std::make_shared<Tesmi::InputManager>();
    TestSupport::SystemScope scope{registry};
    std::shared_ptr<TextScreen> screen;
};

}  // namespace GameTest
