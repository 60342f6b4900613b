// Minigame and location hot spots: set-up from a placeholder and the scene's
// library, the enable slide and sway, and what they lend to scene objects.
#include <algorithm>
#include <string>

#include "game/ChangeLocationPtr.h"
#include "game/MinigamePointer.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/ObjectTestSupport.h"
#include "scene/SceneTestSupport.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"

namespace {

using ObjectTest::Log;
using Tesmi::ActiveObject;
using Tesmi::ChangeLocationPtr;
using Tesmi::MinigamePointer;
using Tesmi::TakeUseGamesBase;

// The library holds "Minigame0" to "Minigame3" (each marked by a child "D0"
// to "D3" and with ".OVER" and ".OUT") and "Door"; "_root" the minigame
// placeholder "MG" at (300, 200), scaled 2, with the given "Dir", the exit
// placeholder "Exit" at (50, 60) and the clips "Lamp" and "Gate".
std::string SceneText(const std::string& dir)
{
    std::string library;
    for (int d = 0; d < 4; ++d)
        library += "<clip name='Minigame" + std::to_string(d) + "'><clip name='D" + std::to_string(d) +
                   "'/><clip name='OVER' visible='0'/><clip name='OUT'/></clip>";
    library += "<clip name='Door'><clip name='OVER' visible='0'/><clip name='OUT'/></clip>";
    return "<scene><library>" + library + "</library><root>"
           "<clip name='MG' transx='300' transy='200' scalex='2' scaley='2'>" + dir + "</clip>"
           "<clip name='Exit' transx='50' transy='60'/><clip name='Lamp'/><clip name='Gate'/></root></scene>";
}

class HotSpots : public ::testing::Test {
protected:
    HotSpots()
    {
        Tesmi::Hint::sFont = &font;
        screen = std::make_shared<ObjectTest::RecordingScreen>(&app, log);
        Manager().AddWidget(screen.get());
        Enter("<int name='Dir' value='1'/>");
    }
    ~HotSpots() override
    {
        MinigamePointer::SetCursor(-1);
        ChangeLocationPtr::SetCursor(-1);
        MinigamePointer::mContextText.clear();
        Manager().RemoveWidget(screen.get());
        screen->SetCurrentSubGame(nullptr);
        Tesmi::GamesBase::ReleaseStatics();
        Tesmi::Hint::sFont = nullptr;
    }
    Tesmi::WidgetManager& Manager() { return *app.GetWidgetManager(); }
    void Enter(const std::string& dir)
    {
        room.mScene = files.Load(SceneText(dir));
        screen->SetCurrentSubGame(&room);
    }
    boost::shared_ptr<Tesmi::Clip> Clip(const std::string& path) const { return room.mScene->FindClip(path); }
    boost::shared_ptr<ActiveObject> Object(const char* name, const char* context, int cursor)
    {
        auto object = screen->CreateActiveObject("_root", name, 10, 10, "", {});
        object->SetSize(20, 20, false);
        object->SetContext(context);
        object->GetButton()->SetHoverCursor(cursor);
        return object;
    }
    void Run(float seconds, float step)
    {
        for (float t = 0; t < seconds - 1e-6f; t += step)
            screen->UpdateElapsed(step);
    }
    float IndicatorY() const { return Clip("_root.MG")->GetTranslation().y; }
    int Sounds(const std::string& id) const
    {
        return int(std::count_if(log->begin(), log->end(),
                                 [&](const std::string& line) { return line.rfind("sound " + id, 0) == 0; }));
    }

    RenderTest::FixedFont font;
    Tesmi::TesmiAppBase app;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<ObjectTest::RecordingScreen> screen;
    SceneTest::SceneFiles files;
    TakeUseGamesBase::sSubGame room;
};

TEST_F(HotSpots, TheDirectionChoosesTheIndicatorAndTheObjectsShape)
{
    struct Case {
        const char* dir;
        int library, width, height;
    };
    for (const Case& c : {Case{"", 0, 64, 104}, Case{"<int name='Dir' value='1'/>", 1, 104, 64},
                          Case{"<int name='Dir' value='3'/>", 3, 104, 64},
                          Case{"<int name='Dir' value='7'/>", 3, 104, 64},
                          Case{"<int name='Dir' value='-2'/>", 0, 64, 104}}) {
        Enter(c.dir);
        const auto pointer = screen->CreateMinigamePointer("MG", nullptr, false);
        ASSERT_TRUE(pointer) << c.dir;
        EXPECT_TRUE(Clip("_root.MG.D" + std::to_string(c.library))) << c.dir;
        EXPECT_EQ(pointer->mObject->mWidth, c.width) << c.dir;
        EXPECT_EQ(pointer->mObject->mHeight, c.height) << c.dir;
        EXPECT_FALSE(pointer->IsActive());
        EXPECT_FALSE(Clip("_root.MG")->IsVisible());
        EXPECT_FALSE(pointer->SetUp(nullptr, true)) << "set up once";
        EXPECT_FALSE(pointer->IsActive());
    }
}

TEST_F(HotSpots, TheIndicatorStandsWhereThePlaceholderStood)
{
    const auto pointer = screen->CreateMinigamePointer("MG", nullptr, false);
    ASSERT_TRUE(pointer);
    const Tesmi::TesmiVector2 at = Clip("_root.MG")->GetTranslationAbsolute();
    EXPECT_NEAR(at.x, 300, 1e-3);
    EXPECT_NEAR(at.y, 200, 1e-3);
    const Tesmi::TesmiVector2 corner = Clip("_root.MG")->GetWorldMatrix().TransformPoint(Tesmi::TesmiVector2(10, 0));
    EXPECT_NEAR(corner.x, 320, 1e-3) << "scaled like the placeholder";
}

TEST_F(HotSpots, MissingClipsOrNoSubLocationRefuseTheSetUp)
{
    MinigamePointer missing(screen, "Nothing");
    EXPECT_FALSE(missing.SetUp(nullptr, true));
    EXPECT_EQ(missing.mPath, "_root.Nothing");
    EXPECT_FALSE(screen->CreateChangeLocationPtr("Exit", "NoSuchKind", "", nullptr, true));
    EXPECT_TRUE(Clip("_root.Exit")) << "the placeholder stays";

    screen->SetCurrentSubGame(nullptr);
    EXPECT_FALSE(screen->CreateMinigamePointer("MG", nullptr, true));
    MinigamePointer orphan(std::shared_ptr<TakeUseGamesBase>(), "MG");
    EXPECT_FALSE(orphan.SetUp(nullptr, true));
    EXPECT_EQ(log->size(), 0u);
}

TEST_F(HotSpots, EveryEnableSlidesInAndOverlappingSlidesEndWhereTheFirstBegan)
{
    const auto pointer = screen->CreateMinigamePointer("MG", nullptr, false);
    ASSERT_TRUE(pointer);
    const float rest = IndicatorY();
    for (float step : {1.0f / 60, 0.07f, 0.25f}) {
        pointer->mMinigamePointerEnable(true);
        EXPECT_NEAR(IndicatorY(), rest + 100, 1e-3);
        Run(0.1f, 0.05f);
        pointer->mMinigamePointerEnable(true);
        Run(1.0f, step);
        EXPECT_NEAR(IndicatorY(), rest, 0.01f) << step;
    }
    EXPECT_EQ(Sounds(MinigamePointer::kEnableSound), 6);
    EXPECT_TRUE(pointer->IsActive());
    EXPECT_TRUE(Clip("_root.MG")->IsVisible());
    EXPECT_TRUE(pointer->mSlide->IsFinished());
    pointer->mMinigamePointerEnable(false);
    EXPECT_FALSE(pointer->IsActive());
    EXPECT_FALSE(Clip("_root.MG")->IsVisible());
}

// A reset drops the running slide; nothing keeps it or the hot spot alive
// (the leak checker sees the rest at exit).
TEST_F(HotSpots, AResetDuringASlideLeavesNothingBehind)
{
    boost::weak_ptr<Tesmi::TCommand> slide;
    {
        const auto pointer = screen->CreateMinigamePointer("MG", nullptr, true);
        ASSERT_TRUE(pointer);
        Run(0.1f, 0.05f);
        slide = pointer->mSlide;
        screen->mReset();
    }
    EXPECT_TRUE(slide.expired());
}

TEST_F(HotSpots, AMinigameHotSpotLendsTextCursorAndClickToItsLinkedObjectUntilDisabled)
{
    MinigamePointer::SetCursor(13);
    MinigamePointer::mContextText = "COMMON_MINIGAME_POINTER_CONTEXT";
    const auto lamp = Object("Lamp", "LampCtx", 5);
    int clicks = 0;
    lamp->mClickHandler = [&](ActiveObject&) { ++clicks; };
    const auto pointer = screen->CreateMinigamePointer("MG", lamp, true);
    ASSERT_TRUE(pointer);
    EXPECT_EQ(lamp->mContext, "COMMON_MINIGAME_POINTER_CONTEXT");
    EXPECT_EQ(lamp->GetButton()->mHoverCursor, 13);
    EXPECT_EQ(pointer->mObject->GetButton()->mHoverCursor, 13);
    EXPECT_EQ(pointer->mObject->mContext, "COMMON_MINIGAME_POINTER_CONTEXT");
    pointer->mObject->mClickHandler(*pointer->mObject);
    EXPECT_EQ(clicks, 1);
    // Hovering the lamp shows the indicator's over state.
    ASSERT_TRUE(lamp->mEnterHandler);
    lamp->mEnterHandler();
    EXPECT_TRUE(Clip("_root.MG.OVER")->IsVisible());
    EXPECT_FALSE(Clip("_root.MG.OUT")->IsVisible());

    pointer->mMinigamePointerEnable(true);  // again, without a disable between
    pointer->mMinigamePointerEnable(false);
    EXPECT_EQ(lamp->mContext, "LampCtx");
    EXPECT_EQ(lamp->GetButton()->mHoverCursor, 5);
    EXPECT_FALSE(lamp->mEnterHandler);
    EXPECT_FALSE(lamp->mLeaveHandler);
}

TEST_F(HotSpots, WithoutAHoverTextTheLinkedObjectKeepsItsOwn)
{
    const auto lamp = Object("Lamp", "LampCtx", 5);
    const auto pointer = screen->CreateMinigamePointer("MG", lamp, true);
    ASSERT_TRUE(pointer);
    EXPECT_EQ(lamp->mContext, "LampCtx");
    lamp->SetContext("Changed");
    pointer->mMinigamePointerEnable(false);
    EXPECT_EQ(lamp->mContext, "LampCtx") << "the text taken at set-up goes back";
}

TEST_F(HotSpots, AClickCallbackIsNeverReplacedByAnEmptyOne)
{
    int clicks = 0;
    const auto pointer = screen->CreateMinigamePointerEx("MG", [&](ActiveObject&) { ++clicks; }, true);
    ASSERT_TRUE(pointer);
    pointer->mOnClick.clear();  // as after a saved game that could not keep it
    pointer->mMinigamePointerEnable(true);
    ASSERT_TRUE(pointer->mObject->mClickHandler);
    pointer->mObject->mClickHandler(*pointer->mObject);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HotSpots, AMinigameIndicatorSwitchesInTheSceneItWasSetUpIn)
{
    const auto pointer = screen->CreateMinigamePointer("MG", nullptr, true);
    ASSERT_TRUE(pointer);
    TakeUseGamesBase::sSubGame other;
    other.mScene = files.Load(SceneText(""));
    screen->SetCurrentSubGame(&other);
    pointer->mMinigamePointerEnable(false);
    EXPECT_FALSE(Clip("_root.MG")->IsVisible());
    EXPECT_TRUE(other.mScene->FindClip("_root.MG")->IsVisible()) << "the current scene is untouched";
    screen->SetCurrentSubGame(&room);
}

TEST_F(HotSpots, ALocationHotSpotDecoratesTheObjectItIsGiven)
{
    ChangeLocationPtr::SetCursor(14);
    const auto gate = Object("Gate", "GateCtx", 3);
    gate->mSetActive(false);
    const auto exit = screen->CreateChangeLocationPtr("Exit", "Door", "SND_STEPS", gate, true);
    ASSERT_TRUE(exit);
    EXPECT_EQ(Sounds("SND_STEPS"), 1);
    EXPECT_EQ(gate->GetButton()->mHoverCursor, 14);
    EXPECT_EQ(gate->mContext, "GateCtx");
    EXPECT_TRUE(Clip("_root.Exit.OUT"));
    ASSERT_TRUE(gate->mEnterHandler);
    EXPECT_NEAR(Clip("_root.Exit")->GetTranslationAbsolute().y, 160, 1e-3);
    Run(0.3f, 0.05f);
    EXPECT_NEAR(Clip("_root.Exit")->GetTranslationAbsolute().y, 60, 0.01f);

    exit->Enable(false);
    EXPECT_FALSE(Clip("_root.Exit")->IsVisible());
    EXPECT_FALSE(gate->mEnterHandler);
    EXPECT_FALSE(gate->mActive) << "left as the location set it";
    EXPECT_EQ(gate->GetButton()->mHoverCursor, 14);
    EXPECT_TRUE(exit->SetUp(gate, false)) << "a location hot spot may be set up again";
    EXPECT_TRUE(screen->CreateChangeLocationPtr("Exit", "Door", "", nullptr, true));
    EXPECT_EQ(Sounds("SND_STEPS"), 1);
}

}  // namespace
