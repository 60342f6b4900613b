// Minigame and location hot spots: set-up from a placeholder and the scene's
// library, the enable slide and sway, what they lend to scene objects, and
// what a location's saved game keeps of them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "game/ChangeLocationPtr.h"
#include "game/MinigamePointer.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/ObjectTestSupport.h"
#include "scene/SceneTestSupport.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/Clip.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/TCommand.h"

namespace HotSpotSave {

// A location that keeps a minigame hot spot and two callbacks that switch it
// in its saved game: the callbacks first, so that the archive meets the hot
// spot through them, then the hot spot. Like a real location, its reset
// drops them before the set-up's objects go.
class SavedRoom : public ObjectTest::RecordingScreen {
public:
    // Boost creates an object through its default constructor when it loads one by pointer, so
    // this form must work without an app and brings its own log.
    SavedRoom() : SavedRoom(nullptr, std::make_shared<ObjectTest::Log>()) {}
    SavedRoom(Tesmi::TesmiAppBase* app, std::shared_ptr<ObjectTest::Log> log) : RecordingScreen(app, std::move(log))
    {
    }
    const char* GetClassName() const override { return "SavedRoom"; }
    void mReset() override
    {
        // The callbacks may be bound to a shared pointer to the hot spot, so resetting `spot`
        // alone would not let it go; all three are dropped before the base resets.
        spot.reset();
        enableLater.clear();
        enableWith.clear();
        RecordingScreen::mReset();
    }
    void SaveState(Tesmi::SaveOArchive& ar) override
    {
        Tesmi::SaveCallback(ar, enableLater);
        Tesmi::SaveCallback(ar, enableWith);
        ar << spot;
    }
    void LoadState(Tesmi::SaveIArchive& ar) override
    {
        // The archive is a plain sequence without names, so the reads must keep the order of
        // SaveState: both callbacks, then the hot spot.
        Tesmi::LoadCallback(ar, enableLater);
        Tesmi::LoadCallback(ar, enableWith);
        ar >> spot;
    }
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        // Only the base is handled here, which also tells Boost how the two classes are related.
        // The room's own members travel through SaveState and LoadState, so a new member belongs
        // in both of those.
        ar& boost::serialization::base_object<Tesmi::TakeUseGamesBase>(*this);
    }

    boost::shared_ptr<Tesmi::MinigamePointer> spot;
    boost::function<void()> enableLater;
    boost::function<void(bool)> enableWith;
};

}  // namespace HotSpotSave

// Registers the class for saving through a pointer to its base. The key in the archive is the name
// as written here, so renaming the class or its namespace changes the saved form.
BOOST_CLASS_EXPORT(HotSpotSave::SavedRoom)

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
    // OVER starts hidden and OUT shown, which is the state without the mouse. The children "D0" to
    // "D3" let a test tell which library clip was put in, and an empty `dir` gives a placeholder
    // without a direction.
    std::string library;
    for (int d = 0; d < 4; ++d)
        library += "<clip name='Minigame" + std::to_string(d) + "'><clip name='D" + std::to_string(d) +
                   "'/><clip name='OVER' visible='0'/><clip name='OUT'/></clip>";
    library += "<clip name='Door'><clip name='OVER' visible='0'/><clip name='OUT'/></clip>";
    return "<scene><library>" + library + "</library><root>"
           "<clip name='MG' transx='300' transy='200' scalex='2' scaley='2'>" + dir + "</clip>"
           "<clip name='Exit' transx='50' transy='60'/><clip name='Lamp'/><clip name='Gate'/></root></scene>";
}

// The screen is a parameter so that the tests of the saved game can run the same set-up and
// helpers on SavedRoom.
template <class Screen>
class HotSpotFixture : public ::testing::Test {
protected:
    HotSpotFixture()
    {
        Tesmi::Hint::sFont = &font;
        screen = std::make_shared<Screen>(&app, log);
        Manager().AddWidget(screen.get());
        Enter("<int name='Dir' value='1'/>");
    }
    ~HotSpotFixture() override
    {
        // The cursors, the hover text and the font are statics that outlive the fixture, so they
        // are put back to their unset values here; otherwise one test's settings would show in the
        // next.
        MinigamePointer::SetCursor(-1);
        ChangeLocationPtr::SetCursor(-1);
        MinigamePointer::mContextText.clear();
        Manager().RemoveWidget(screen.get());
        // `room` is declared after `screen` and so is destroyed before it; the screen must let go
        // of its address first.
        screen->SetCurrentSubGame(nullptr);
        Tesmi::GamesBase::ReleaseStatics();
        Tesmi::Hint::sFont = nullptr;
    }
    Tesmi::WidgetManager& Manager() { return *app.GetWidgetManager(); }
    void Enter(const std::string& dir)
    {
        // Each call loads a new scene in place of the old one, so clips looked up before it belong
        // to a scene that is no longer the room's.
        room.mScene = files.Load(SceneText(dir));
        screen->SetCurrentSubGame(&room);
    }
    boost::shared_ptr<Tesmi::Clip> Clip(const std::string& path) const { return room.mScene->FindClip(path); }
    boost::shared_ptr<ActiveObject> Object(const char* name, const char* context, int cursor)
    {
        // The object gets a text and a cursor of its own, so that a test can tell what a hot spot
        // lent from what it gave back.
        auto object = screen->CreateActiveObject("_root", name, 10, 10, "", {});
        object->SetSize(20, 20, false);
        object->SetContext(context);
        object->GetButton()->SetHoverCursor(cursor);
        return object;
    }
    void Run(float seconds, float step)
    {
        // The small margin prevents an extra step when the summed floats fall just short of the
        // end: 1 s in steps of 0.25 s is four updates. A step that does not divide the time
        // overshoots: 1 s in steps of 0.07 s is 15 updates, or 1.05 s.
        for (float t = 0; t < seconds - 1e-6f; t += step)
            screen->UpdateElapsed(step);
    }
    float IndicatorY() const { return Clip("_root.MG")->GetTranslation().y; }
    int Sounds(const std::string& id) const
    {
        // Searching backwards from position 0 finds a match only at the start of the line, so this
        // is a prefix test. Ids that begin with `id` are counted too.
        return int(std::count_if(log->begin(), log->end(),
                                 [&](const std::string& line) { return line.rfind("sound " + id, 0) == 0; }));
    }

    RenderTest::FixedFont font;
    Tesmi::TesmiAppBase app;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Screen> screen;
    SceneTest::SceneFiles files;
    TakeUseGamesBase::sSubGame room;
};

using HotSpots = HotSpotFixture<ObjectTest::RecordingScreen>;

TEST_F(HotSpots, TheDirectionChoosesTheIndicatorAndTheObjectsShape)
{
    struct Case {
        const char* dir;
        int library, width, height;
    };
    // A missing "Dir" counts as 0, and values outside 0 to 3 are held to the nearer end: 7 becomes
    // 3 and -2 becomes 0. Direction 0 gives a tall object of 64 by 104, and 1 and 3 a wide one of
    // 104 by 64.
    for (const Case& c : {Case{"", 0, 64, 104}, Case{"<int name='Dir' value='1'/>", 1, 104, 64},
                          Case{"<int name='Dir' value='3'/>", 3, 104, 64},
                          Case{"<int name='Dir' value='7'/>", 3, 104, 64},
                          Case{"<int name='Dir' value='-2'/>", 0, 64, 104}}) {
        // The set-up puts the library's clip in the place of "MG", so each case needs a fresh
        // placeholder.
        Enter(c.dir);
        const auto pointer = screen->CreateMinigamePointer("MG", nullptr, false);
        ASSERT_TRUE(pointer) << c.dir;
        EXPECT_TRUE(Clip("_root.MG.D" + std::to_string(c.library))) << c.dir;
        EXPECT_EQ(pointer->mObject->mWidth, c.width) << c.dir;
        EXPECT_EQ(pointer->mObject->mHeight, c.height) << c.dir;
        EXPECT_FALSE(pointer->IsActive());
        EXPECT_FALSE(Clip("_root.MG")->IsVisible());
        // The second set-up asks for an enabled hot spot, but it is refused before that counts, so
        // the pointer stays off.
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
    // Scaled by 2, the local point (10, 0) lies at 300 + 10 * 2 = 320.
    const Tesmi::TesmiVector2 corner = Clip("_root.MG")->GetWorldMatrix().TransformPoint(Tesmi::TesmiVector2(10, 0));
    EXPECT_NEAR(corner.x, 320, 1e-3) << "scaled like the placeholder";
}

TEST_F(HotSpots, MissingClipsOrNoSubLocationRefuseTheSetUp)
{
    MinigamePointer missing(screen, "Nothing");
    EXPECT_FALSE(missing.SetUp(nullptr, true));
    // The path is worked out even when the clip is not found.
    EXPECT_EQ(missing.mPath, "_root.Nothing");
    EXPECT_FALSE(screen->CreateChangeLocationPtr("Exit", "NoSuchKind", "", nullptr, true));
    EXPECT_TRUE(Clip("_root.Exit")) << "the placeholder stays";

    screen->SetCurrentSubGame(nullptr);
    EXPECT_FALSE(screen->CreateMinigamePointer("MG", nullptr, true));
    // A hot spot without a location has nowhere to look for its clip and refuses as well. As the
    // log is still empty below, none of the refused set-ups played a sound, although each asked to
    // be enabled.
    MinigamePointer orphan(std::shared_ptr<TakeUseGamesBase>(), "MG");
    EXPECT_FALSE(orphan.SetUp(nullptr, true));
    EXPECT_EQ(log->size(), 0u);
}

TEST_F(HotSpots, EveryEnableSlidesInAndOverlappingSlidesEndWhereTheFirstBegan)
{
    const auto pointer = screen->CreateMinigamePointer("MG", nullptr, false);
    ASSERT_TRUE(pointer);
    const float rest = IndicatorY();
    // The steps run from a smooth frame to a quarter of a second, since even a coarse step must
    // not carry the indicator past its rest.
    for (float step : {1.0f / 60, 0.07f, 0.25f}) {
        pointer->mMinigamePointerEnable(true);
        EXPECT_NEAR(IndicatorY(), rest + 100, 1e-3);
        Run(0.1f, 0.05f);
        // This enable comes while the first slide is still under way. The new slide must start
        // from the rest position plus 100; measured from where the indicator is now, it would end
        // below its rest, and each overlap would push it further.
        pointer->mMinigamePointerEnable(true);
        Run(1.0f, step);
        EXPECT_NEAR(IndicatorY(), rest, 0.01f) << step;
    }
    // Three passes with two enables each; an enable that interrupts a slide plays its sound too.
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
    // A weak pointer watches the slide without keeping it alive. The inner block ends the test's
    // own hold on the hot spot, which holds the slide, before the check.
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
    // Set before the hot spot is made: a click on the hot spot's own object is expected to run the
    // handler of the linked lamp.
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

    // A second enable must not take the lent text and cursor for the lamp's own, or the disable
    // would give back the common text and 13 instead of "LampCtx" and 5.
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
    // The text is changed while the hot spot is on, to show that the disable restores the copy
    // from the set-up and does not keep later changes.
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
    // An enable normally hands mOnClick to the object. With mOnClick empty, the handler that the
    // object already has must stay, so the click below still counts.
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
    // Both scenes have a clip at "_root.MG", so a lookup in the current scene would hide the wrong
    // one. The hot spot has to use the scene it remembers from its set-up.
    screen->SetCurrentSubGame(&other);
    pointer->mMinigamePointerEnable(false);
    EXPECT_FALSE(Clip("_root.MG")->IsVisible());
    EXPECT_TRUE(other.mScene->FindClip("_root.MG")->IsVisible()) << "the current scene is untouched";
    // `other` ends with this test, so the screen goes back to the fixture's room before that.
    screen->SetCurrentSubGame(&room);
}

TEST_F(HotSpots, ALocationHotSpotDecoratesTheObjectItIsGiven)
{
    ChangeLocationPtr::SetCursor(14);
    const auto gate = Object("Gate", "GateCtx", 3);
    // Made inactive beforehand, so that the check after the disable shows that the hot spot did
    // not touch this state.
    gate->mSetActive(false);
    const auto exit = screen->CreateChangeLocationPtr("Exit", "Door", "SND_STEPS", gate, true);
    ASSERT_TRUE(exit);
    EXPECT_EQ(Sounds("SND_STEPS"), 1);
    EXPECT_EQ(gate->GetButton()->mHoverCursor, 14);
    // Unlike a minigame hot spot with a hover text, a location hot spot leaves the object's text
    // alone.
    EXPECT_EQ(gate->mContext, "GateCtx");
    EXPECT_TRUE(Clip("_root.Exit.OUT"));
    ASSERT_TRUE(gate->mEnterHandler);
    // The slide starts 100 px from the placeholder's y of 60 and is back there after 0.3 s.
    EXPECT_NEAR(Clip("_root.Exit")->GetTranslationAbsolute().y, 160, 1e-3);
    Run(0.3f, 0.05f);
    EXPECT_NEAR(Clip("_root.Exit")->GetTranslationAbsolute().y, 60, 0.01f);

    exit->Enable(false);
    EXPECT_FALSE(Clip("_root.Exit")->IsVisible());
    EXPECT_FALSE(gate->mEnterHandler);
    EXPECT_FALSE(gate->mActive) << "left as the location set it";
    // The disable takes away the hover handlers but not the cursor, which stays at 14 where a
    // minigame hot spot would restore the old one.
    EXPECT_EQ(gate->GetButton()->mHoverCursor, 14);
    EXPECT_TRUE(exit->SetUp(gate, false)) << "a location hot spot may be set up again";
    // "Exit" is by now the clip from the first set-up, and it still serves as a placeholder. With
    // an empty sound id the enable adds no steps sound, so the count stays at 1.
    EXPECT_TRUE(screen->CreateChangeLocationPtr("Exit", "Door", "", nullptr, true));
    EXPECT_EQ(Sounds("SND_STEPS"), 1);
}

// The saved game of a location with a minigame hot spot, written and read
// back the way a continue reads it: into the location after its set-up.
class SavedHotSpots : public HotSpotFixture<HotSpotSave::SavedRoom> {
protected:
    SavedHotSpots() { screen->RegisterSubGames(&room); }
    // Runs before the base fixture's destructor, so the hot spot and the callbacks are dropped
    // while the screen still has its scene.
    ~SavedHotSpots() override { screen->mReset(); }

    // The location's set-up, with its hot spot on or off.
    // The location's set-up, with its hot spot on or off, or off and
    // switched on by a timed command `enableAfter` seconds later.
    bool SetUpRoom(bool enabled, float enableAfter = 0)
    {
        screen->mReset();
        room.Reset();
        Enter("<int name='Dir' value='1'/>");
        screen->spot = screen->CreateMinigamePointer("MG", nullptr, enabled);
        // The command holds a shared pointer and so keeps the hot spot alive until it has run or
        // is dropped. It is made after the hot spot, which starts disabled in the tests that use
        // the delay.
        if (screen->spot && enableAfter > 0)
            screen->AddTimedCommand(
                nsFunctionInfo::Bind(&MinigamePointer::mMinigamePointerEnable, screen->spot, true), 0, enableAfter);
        return screen->spot != nullptr;
    }
    // The location left and made again, as a continue makes it.
    void Reopen()
    {
        screen->mReset();
        room.Reset();
        // The manager was given a plain pointer, so the old screen is taken out before the
        // assignment below destroys it. The new one has no hot spot until SetUpRoom is called.
        Manager().RemoveWidget(screen.get());
        screen = std::make_shared<HotSpotSave::SavedRoom>(&app, log);
        Manager().AddWidget(screen.get());
        screen->RegisterSubGames(&room);
    }
    std::string Save()
    {
        // Output during the save counts as a report of a callback that could not be written, so
        // the captured text must be empty.
        testing::internal::CaptureStdout();
        const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { screen->SaveToArchive(ar); });
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "every callback has its saved form";
        return bytes;
    }
    void Continue(const std::string& bytes)
    {
        // The scope stays open until the timed commands are restored, so that it covers the whole
        // read.
        Tesmi::StoredPointerScope pending;
        SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { screen->LoadFromArchive(ar); });
        screen->RestoreTimedCommands();
    }
};

// The binder kind and size of the record of the hot spot's enable.
std::pair<std::int32_t, std::int32_t> EnableRecord(const std::string& bytes)
{
    // In the record the name is followed directly by two 32-bit numbers, the kind and the size.
    // They are copied with memcpy because they may lie at any alignment in the bytes, and both
    // stay -1 when the name is missing or the record is cut short.
    const std::string name = "MinigamePointer::mMinigamePointerEnable";
    const std::size_t at = bytes.find(name);
    std::int32_t kind = -1, size = -1;
    if (at != std::string::npos && at + name.size() + 8 <= bytes.size()) {
        std::memcpy(&kind, bytes.data() + at + name.size(), 4);
        std::memcpy(&size, bytes.data() + at + name.size() + 4, 4);
    }
    return {kind, size};
}

TEST_F(SavedHotSpots, EveryFormOfTheEnableCallbackSwitchesTheContinuedHotSpot)
{
    using nsFunctionInfo::Bind;
    const auto enable = &MinigamePointer::mMinigamePointerEnable;
    struct Case {
        const char* form;
        std::int32_t kind, size;
        bool shared, passed, enabledWhenSaved;
    };
    // The sizes follow the form: 4 for a plain pointer, 8 for a shared one and 1 more for a bound
    // flag, so a shared pointer with its flag is 9.
    for (const Case& c : {Case{"shared, flag bound", 5, 9, true, false, false},
                          Case{"plain, flag bound", 4, 5, false, false, true},
                          Case{"shared, flag passed", 3, 8, true, true, false},
                          Case{"plain, flag passed", 2, 4, false, true, true}}) {
        SCOPED_TRACE(c.form);
        const bool switched = !c.enabledWhenSaved;
        ASSERT_TRUE(SetUpRoom(c.enabledWhenSaved));
        Run(1.0f, 0.25f);  // any slide has ended
        // A reference and not a copy: the set-up and the continue both replace the pointer in the
        // screen, and a copy would go on showing the old hot spot. It stays valid because the
        // screen itself is not made again here.
        const auto& spot = screen->spot;  // the room's hot spot, also after the continue
        if (c.passed && c.shared)
            screen->enableWith = Bind(enable, spot, nsFunctionInfo::_1);
        else if (c.passed)
            screen->enableWith = Bind(enable, spot.get(), nsFunctionInfo::_1);
        else if (c.shared)
            screen->enableLater = Bind(enable, spot, switched);
        else
            screen->enableLater = Bind(enable, spot.get(), switched);
        const std::string bytes = Save();
        EXPECT_EQ(EnableRecord(bytes), std::make_pair(c.kind, c.size));

        // The continue reads into a fresh set-up that has the hot spot the other way.
        ASSERT_TRUE(SetUpRoom(switched));
        Continue(bytes);
        ASSERT_TRUE(spot);
        EXPECT_EQ(spot->IsActive(), c.enabledWhenSaved);
        EXPECT_EQ(Clip("_root.MG")->IsVisible(), c.enabledWhenSaved);
        // The hot spot must be tied to the scene of the new set-up, since the one it was saved
        // with has been replaced.
        EXPECT_EQ(spot->mSubScene.lock(), room.mScene);

        // Cleared so that only the sound of the callback counts: one for an enable, none for a
        // disable.
        log->clear();
        c.passed ? screen->enableWith(switched) : screen->enableLater();
        EXPECT_EQ(spot->IsActive(), switched);
        EXPECT_EQ(Clip("_root.MG")->IsVisible(), switched);
        EXPECT_EQ(Sounds(MinigamePointer::kEnableSound), switched ? 1 : 0) << "played by the live location";
        // With the flag passed at the call, one callback serves both ways, so it must also be able
        // to switch back.
        if (c.passed) {
            screen->enableWith(c.enabledWhenSaved);
            EXPECT_EQ(spot->IsActive(), c.enabledWhenSaved);
            EXPECT_EQ(Clip("_root.MG")->IsVisible(), c.enabledWhenSaved);
        }
    }
}

// A Continue shows what the player would have seen without the save: a slide
// saved midway slides on and ends in the same sway.
TEST_F(SavedHotSpots, ASlideSavedMidwayEndsInTheSwayItWouldHaveHadUnsaved)
{
    ASSERT_TRUE(SetUpRoom(false));
    const float rest = IndicatorY();
    screen->spot->mMinigamePointerEnable(true);
    Run(0.1f, 0.05f);
    const std::string bytes = Save();
    // The same hot spot runs on after the save, which gives the sway to compare with.
    Run(0.5f, 0.05f);
    const auto unsaved = Clip("_root.MG")->GetTransModifier();
    ASSERT_TRUE(unsaved) << "unsaved, the slide ends in the sway";
    const float sway = unsaved->GetMatrix().GetTranslation().y;
    // A sway near 0 would make the comparison below pass even if the continued clip did not move.
    EXPECT_GT(std::abs(sway), 1.0f) << "still swaying";

    Continue(bytes);
    ASSERT_TRUE(screen->spot);
    ASSERT_TRUE(screen->spot->mSlide);
    EXPECT_FALSE(screen->spot->mSlide->IsFinished());
    // The slide had covered 40 of its 100 px after two steps of 0.05 s, so it must go on from 60,
    // not start again at 100.
    EXPECT_NEAR(IndicatorY(), rest + 60, 0.01f);
    EXPECT_FALSE(Clip("_root.MG")->GetTransModifier()) << "no sway before the slide ends";
    // The same time in the same steps as the unsaved run, so that both sways are at the same point
    // and can be compared closely.
    Run(0.5f, 0.05f);
    EXPECT_TRUE(screen->spot->mSlide->IsFinished());
    EXPECT_NEAR(IndicatorY(), rest, 0.01f);
    const auto continued = Clip("_root.MG")->GetTransModifier();
    ASSERT_TRUE(continued);
    EXPECT_NE(continued, unsaved);
    EXPECT_NEAR(continued->GetMatrix().GetTranslation().y, sway, 1e-3f);
    EXPECT_TRUE(screen->spot->IsActive());
}

// A continued location is set up first: its own delayed enable holds the
// set-up's hot spot, and so the table entry of its object, which the saved
// object takes back when the saved game is read.
TEST_F(SavedHotSpots, ASetUpThatEnablesItsHotSpotLaterReadsTheSavedGame)
{
    ASSERT_TRUE(SetUpRoom(false, 2.0f));
    // After 1.5 s of the 2 s delay, the saved command has 0.5 s left.
    Run(1.5f, 0.25f);
    const std::string bytes = Save();

    Reopen();
    ASSERT_TRUE(SetUpRoom(false, 2.0f));
    EXPECT_NO_THROW(Continue(bytes));
    ASSERT_TRUE(screen->spot);
    EXPECT_FALSE(screen->spot->IsActive());
    log->clear();
    // 0.5 s completes the saved delay, whereas the delay of the new set-up would still have 1.5 s
    // to go. The enable seen here is therefore the saved one.
    Run(0.5f, 0.25f);
    EXPECT_TRUE(screen->spot->IsActive()) << "the saved delay goes on";
    EXPECT_TRUE(Clip("_root.MG")->IsVisible());
    // This brings the time since the continue to 2.5 s, past the 2 s at which the set-up's own
    // command would have run and played a second sound.
    Run(2.0f, 0.25f);
    EXPECT_EQ(Sounds(MinigamePointer::kEnableSound), 1) << "the set-up's own delayed enable went with it";
}

}  // namespace
