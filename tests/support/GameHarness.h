#pragma once
// Runs the real program (registry, window, main loop, renderer, sound,
// settings, shutdown) with the game's application on the scripted clock from
// its launch through the splash, loading and intro screens to the main menu,
// where the script starts (the loading threads finish between two frames, so
// every run meets each screen at the same frame), and
// lets a test play it like a player: frames and seconds pass on command,
// scene objects are hovered and clicked by name through the platform's own
// mouse events, keys are pressed, and what the player would notice is
// observed: screens pushed and removed, sounds started, the texts of the
// bubbles, the current profile, the per-user files and the frame's pixels.
//
// Every random generator is seeded, the per-user folder is a fresh temporary
// XDG_DATA_HOME, audio goes to SDL's dummy driver and drawing to the test
// display (Xvfb), the cursor the program polls is simulated and the X
// server's own pointer events are held back, so one script always plays the
// same way.
//
//   TestSupport::GameHarness game;
//   game.Run([](GameHarness& g) {
//       g.OpenRoom();
//       g.Seconds(1);
//       g.ClickObject("Chest");
//       EXPECT_EQ(g.DescriptionText(), "DEMO_ROOM_CHEST_HINT");
//       g.CloseWindow();
//   });
#include "core/TesmiVector2.h"
#include "platform/TestClock.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tesmi {
class DemoRoomScreen;
class GamesBase;
class GameApp;
class PlayerProfile;
class ChooseProfileWidget;
class TMenuScreen;
class TMenuWidget;
class Widget;
}  // namespace Tesmi

namespace TestSupport {

class GameHarness {
public:
    static constexpr int kFrameMs = 16;
    // Frames the program may run after the script before it is ended by force.
    static constexpr int kMaxFramesAfterScript = 600;
    static constexpr std::uint32_t kSeed = 20261212;
    // Where the pointer rests when a run starts (game coordinates).
    static constexpr float kPointerHomeX = 1016, kPointerHomeY = 760;
    // What a save prints for a callback it cannot keep; a run that prints it fails.
    static constexpr const char* kUnsavedCallback = "There is no function info";

    struct SoundStart {
        std::string id;  // the resource id; "#<slot>" for a sound without one
        bool looping;
        float volume;
        int slot = -1;  // the sound system's slot it played from
    };

    using Script = std::function<void(GameHarness&)>;

    // Makes the temporary per-user folder with stored settings that open the
    // window at the game's size.
    GameHarness();
    // The same on the per-user folder under `dataHome` (XDG_DATA_HOME), which
    // is kept: for a run that goes on from another process's files.
    explicit GameHarness(const std::string& dataHome);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Starts the program in the content folder (the demo content by default)
    // with the command line's arguments and runs the script once the main
    // menu has restored its profile (with "-engine_demo", after the first
    // frame); when the script returns, frames go on until the program quits.
    // Returns the registry's exit code.
    int Run(Script script, const std::string& contentFolder = DemoDataFolder(), const std::string& arguments = "");
    // As Run, with the script starting after the first frame, before the splash is over.
    int RunFromLaunch(Script script, const std::string& contentFolder = DemoDataFolder(),
                      const std::string& arguments = "");
    bool HitFrameLimit() const { return mHitFrameLimit; }
    // Whether the runs' frames reach the window (on by default). Off, every
    // frame updates and builds its drawing as the play command's do, but the
    // device drops what goes into the window and presents nothing: for
    // playthroughs that read no pixels, which then cost a fraction. ReadFrame
    // fails the test while it is off. Clears SetDrawingOnRead. Takes effect
    // at the next Run.
    void SetDrawing(bool on) {
        mDrawing = on;
        mDrawingOnRead = false;
    }
    // The runs draw nothing into the window, as with drawing off, but
    // ReadFrame and FrameChecksum first draw the current frame again (the
    // game's own drawing of its state as it is, with no update and no time
    // passing) into the back buffer and read that: for tests that read a few
    // frames and need none drawn before. A check that depends on earlier
    // frames having been drawn keeps SetDrawing(true). Takes effect at the next Run.
    void SetDrawingOnRead() {
        mDrawing = true;
        mDrawingOnRead = true;
    }
    bool Drawing() const { return mDrawing; }
    bool DrawingOnRead() const { return mDrawing && mDrawingOnRead; }

    // --- Driving ---
    void Frames(int count);
    // Frames of kFrameMs covering the time.
    void Seconds(float seconds);
    // Frames of kLongFrameMs, the longest frame the main loop takes whole,
    // covering the time: for long waits in which nothing needs a closer look.
    static constexpr int kLongFrameMs = 100;
    void Wait(float seconds);
    // One frame of kLongFrameMs: a step of a wait that looks after each frame.
    void LongFrame();
    // Called after every frame until it is set empty (it may set it empty
    // itself): a test that watches for a moment of play. A watch may throw to
    // stop the script's play there; the frame has ended when it is called.
    void SetFrameWatch(std::function<void()> watch) { mFrameWatch = std::move(watch); }
    // One frame, after which no time passes: the frames of further Redraws
    // show nothing moved, so they differ only by what the script changed.
    void Redraw();
    // Seeds the current profile at the demo room, clicks the main menu's Play
    // (which continues there) and waits until the room is set up;
    // false (with the app's reason) when it does not come.
    bool OpenRoom();
    // Pushes any screen onto the application's stack (keeping the one below in the widget tree).
    void PushScreen(std::shared_ptr<Tesmi::Widget> screen);
    // Clicks the centre of the top screen's button anchored to the clip of its
    // scene, found by path; a missing clip or button fails the test. More
    // than one click all arrive within one frame.
    void ClickClip(const std::string& path, int clicks = 1);
    // The pointer over, pressing, releasing and clicking the centre of a scene
    // object's button, found by name; a missing object fails the test.
    void HoverObject(const std::string& name);
    void PressObject(const std::string& name);
    void ReleaseObject(const std::string& name);
    void ClickObject(const std::string& name);
    // Points of the game area (1024 x 768), mapped to window pixels.
    void MoveMouse(float x, float y);
    // The left button, or the right one when `right`.
    void PressMouse(float x, float y, bool down, bool right = false);
    void ClickAt(float x, float y);
    void RightClickAt(float x, float y);
    // The centre of a scene object's button in game points; false (and a
    // failed test) when there is none.
    bool ObjectCentre(const std::string& name, float& x, float& y) const;
    // A key pressed and released, by Windows virtual-key code, sent as the
    // SDL key the platform turns into that code (any key it maps).
    void PressKey(int virtualKey);
    // The window's close button; when a game screen's HUD asks whether to
    // leave, the answer is Yes.
    void CloseWindow();
    // Drops the held item, found by name, on an object of the room: the
    // pointer moves over the object and presses there; an item that is not
    // on the cursor fails the test.
    void DropItemOnObject(const std::string& item, const std::string& object);
    // Clicks the centre of a button of the top game screen's HUD, named by
    // the clip it follows ("_root.Hint" and the others); a missing one fails
    // the test.
    void ClickHudButton(const std::string& name);
    // Clicks the centre of the top screen's button of that id (a scene
    // object's button has 1000 + its index); a missing one fails the test.
    void ClickButton(int id);
    // From the room: walks into the minigame hall, clicks the spot and waits
    // for its minigame; false (and a failed test) when it does not come.
    bool OpenMinigame(const std::string& spot);

    // --- The main menu (GameHarnessMenu.cpp) ---
    // The name a first launch types into the creation frame before the
    // script starts ("Player" by default); empty: the script starts at the frame.
    void SetFirstProfileName(const std::wstring& name) { mFirstProfileName = name; }
    // Typed characters, one text-input event each, delivered with one frame.
    void TypeText(const std::wstring& text);
    // Clicks the centre of a widget of the widget tree; a null one fails the test.
    void ClickWidget(const Tesmi::Widget* widget);
    // A point of a widget (widget coordinates) as a game point.
    Tesmi::TesmiVector2 WidgetPointToGame(const Tesmi::Widget& widget, float x, float y) const;
    // Clicks row `index` of the main menu's profile chooser.
    void ClickChooserRow(int index);
    // Closes the window over the main menu and answers Yes to its question.
    void QuitFromMenu();
    // The main menu when it is the top screen, else null.
    Tesmi::TMenuScreen* Menu() const;

    // The window's close button alone: a question stays for the script.
    void RequestClose();
    // --- The HUD's in-game menu (GameHarnessInGameMenu.cpp) ---
    // Clicks Yes or No of the top game screen's HUD question; false (and a
    // failed test) when none is asked.
    bool AnswerHudQuestion(bool yes);
    // From a game screen: Escape, the menu's Exit and Yes, as a player leaves
    // to the main menu.
    void ExitToMainMenu();

    // --- Observing ---
    Tesmi::GameApp& App() const { return *mApp; }
    int Frame() const { return mFrame; }
    // "push <class>" and "remove <class>" in order from the launch on: a game
    // screen by its game name, any other screen by its class.
    const std::vector<std::string>& ScreenLog() const { return mScreenLog; }
    // The screen log of the road from the launch to the main menu, followed by `rest`.
    static std::vector<std::string> AfterRoad(const std::vector<std::string>& rest = {});
    const std::vector<SoundStart>& Sounds() const { return mSounds; }
    bool SoundStarted(const std::string& id) const;
    // How many times the sound of that id started.
    long SoundCount(const std::string& id) const;
    // The room when it is the top screen, else null.
    Tesmi::DemoRoomScreen* Room() const;
    // The top game screen, whatever it is, and its HUD; null when none.
    Tesmi::GamesBase* TopScreen() const;
    Tesmi::TMenuWidget* Hud() const;
    // The text ids of the room's bubbles while they show; empty otherwise.
    std::string HoverText() const;
    std::string DescriptionText() const;
    std::string MessageText() const;
    std::shared_ptr<Tesmi::PlayerProfile> Profile() const;
    // The per-user folder and the names of the files in it, sorted.
    std::string UserFolder() const;
    // The folder given as XDG_DATA_HOME, which holds the per-user folder.
    const std::string& DataHome() const { return mDataHome; }
    std::vector<std::string> UserFiles() const;
    // The back buffer of the frame just drawn (0xAARRGGBB, rows top first),
    // its size in window pixels, and a checksum of it. Drawing on read, the
    // current frame is drawn for the read first.
    std::vector<std::uint32_t> ReadFrame(int& width, int& height);
    std::uint32_t FrameChecksum();
    // The window pixel of a game point.
    void GameToWindow(float& x, float& y) const;

private:
    class Loop;
    class Registry;
    class ScriptedApp;

    void RunScript();
    // Long frames until the menu has restored its profile or, on a first
    // launch, has opened its creation frame, where the first name is typed.
    void WaitForMenu();
    void Step(int frameMs = kFrameMs);
    // Draws the current frame into the back buffer as the main loop's step
    // would after its update, with drawing on for that frame alone and no
    // time passing (the device's present does not pace it).
    void DrawCurrentFrame();
    void RecordSound(int slot, float volume, bool looping);
    // A button event at the game point, delivered with the next frame.
    void PushButtonEvent(float x, float y, bool down, bool right);
    // Clicks the centre of a widget; one of the GUI layer lies in the unzoomed view.
    void ClickWidget(const Tesmi::Widget& widget);

    TempDir mHome;
    std::string mDataHome;  // mHome's path unless one was given
    std::string mPreviousDataHome;  // put back when the harness goes
    Platform::TestClock mClock{1000};
    Script mScript;
    std::string mArguments;
    Tesmi::GameApp* mApp = nullptr;
    Loop* mLoop = nullptr;
    int mFrame = 0;
    std::function<void()> mFrameWatch;
    bool mHitFrameLimit = false;
    bool mFromLaunch = false;
    bool mDrawing = true;
    bool mDrawingOnRead = false;
    std::vector<std::string> mScreenLog;
    std::vector<SoundStart> mSounds;
    std::wstring mFirstProfileName = L"Player";
};

}  // namespace TestSupport
