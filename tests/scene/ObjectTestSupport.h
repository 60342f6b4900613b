#pragma once
// Doubles for scene-object tests: a take-and-use screen attached to a real
// widget manager that records the presses reaching its button listener, an
// object that records its mouse events and drawing, and images with a cell
// size of their own.
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "core/TesmiAppBase.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/widgets/Hint.h"
#include "scene/ActiveObject.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "resources/FakeImage.h"
#include "resources/ResourceManager.h"
#include "scene/BaseObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/RenderableTestSupport.h"
#include "support/SceneSupport.h"

namespace ObjectTest {

using Log = std::vector<std::string>;

class RecordingScreen : public Tesmi::TakeUseGamesBase {
public:
    RecordingScreen(Tesmi::TesmiAppBase* app, std::shared_ptr<Log> log) : TakeUseGamesBase(app), mLog(std::move(log)) {}
    void StartScreen() override {}
    void Leave() override { GamesBase::Leave(); }
    void ButtonDown(int id, int button, int clicks) override
    {
        mLog->push_back("screen down " + std::to_string(id) + " " + std::to_string(button));
        TakeUseGamesBase::ButtonDown(id, button, clicks);
    }
    bool NotifyHintsClick(Tesmi::ActiveObject& object) override
    {
        mLog->push_back("hints " + object.GetName());
        return TakeUseGamesBase::NotifyHintsClick(object);
    }
    bool PlaySoundByName(const char* name, int pan, double volume, bool looping, float stopAfter,
                         bool fadeOnStop) override
    {
        mLog->push_back(std::string("sound ") + name + " " + std::to_string(pan) + " " + std::to_string(volume) +
                        " " + std::to_string(looping) + " " + std::to_string(stopAfter) + " " +
                        std::to_string(fadeOnStop));
        return true;
    }
    const Tesmi::Hint& Description() const { return *mDescriptionHint; }
    void SetScene(Tesmi::Scene* scene) { mScene = scene; }

private:
    std::shared_ptr<Log> mLog;
};

// An object that notes its events and drawing into the log.
class LogObject : public Tesmi::BaseObject {
public:
    LogObject(const char* name, const boost::shared_ptr<Tesmi::Scene>& scene, std::shared_ptr<Log> log)
        : BaseObject(name, nullptr, scene), mLog(std::move(log))
    {
    }
    Tesmi::TClipContent* Clone() const override { return nullptr; }
    void DrawObject(Tesmi::Graphics*) override { Note("draw"); }
    void OnMouseDown() override
    {
        Note("down");
        BaseObject::OnMouseDown();
        if (onDown)
            onDown();
    }
    void OnRightMouseDown() override { Note("right down"); }
    void OnMouseUp() override
    {
        Note("up");
        BaseObject::OnMouseUp();
    }
    void OnMouseEnter() override
    {
        Note("enter");
        BaseObject::OnMouseEnter();
    }
    void OnMouseLeave() override
    {
        Note("leave disabled=" + std::to_string(mButton && mButton->mDisabled));
        BaseObject::OnMouseLeave();
    }

    std::function<void()> onDown;

private:
    void Note(const std::string& line) { mLog->push_back(mName + " " + line); }
    std::shared_ptr<Log> mLog;
};

// An image of the given size that its resource description cuts into cells.
class CellImage : public TestSupport::FakeImage {
public:
    CellImage(int width, int height, float cellWidth, float cellHeight)
    {
        mWidth = width, mHeight = height;
        record.mCellWidth = cellWidth;
        record.mCellHeight = cellHeight;
        SetResourceRecord(&record);
    }
    Tesmi::ResourceManager::ImageRes record;
};

// A recording screen in the application's widget manager, a scene with
// clips to attach objects to, and an empty object table afterwards.
class ObjectFixture : public ::testing::Test {
protected:
    ObjectFixture()
    {
        Tesmi::Hint::sFont = &font;
        screen = std::make_unique<RecordingScreen>(&app, log);
        Manager().AddWidget(screen.get());
        scene = TestSupport::MakeEmptyScene();
    }
    ~ObjectFixture() override
    {
        Manager().RemoveWidget(screen.get());
        Tesmi::GamesBase::ReleaseStatics();
        Tesmi::Hint::sFont = nullptr;
    }

    Tesmi::WidgetManager& Manager() { return *app.GetWidgetManager(); }
    boost::shared_ptr<Tesmi::Clip> AddClip(const std::string& name)
    {
        return scene->GetRoot()->AddNewChild({}, name);
    }
    // An object of the screen at (x, y) with a w x h area.
    boost::shared_ptr<LogObject> MakeObject(const char* name, float x = 100, float y = 100, int w = 20, int h = 10)
    {
        auto object = boost::make_shared<LogObject>(name, scene, log);
        object->SetSelf(object);
        object->mGame = screen.get();
        object->SetPosition(x, y);
        object->SetSize(w, h, false);
        return object;
    }
    void Click(int x, int y, int code = 1)
    {
        Manager().MouseMove(x, y);
        Manager().MouseDown(x, y, code);
        Manager().MouseUp(x, y, code);
    }

    // Bubbles keep their texts only while a font is set.
    RenderTest::FixedFont font;
    Tesmi::TesmiAppBase app;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::unique_ptr<RecordingScreen> screen;
    boost::shared_ptr<Tesmi::Scene> scene;
};

}  // namespace ObjectTest
