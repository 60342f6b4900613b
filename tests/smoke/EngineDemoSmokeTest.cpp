// The engine demo started as a player starts it, from plain folders and from
// the packed archive: the frame shows the background, the text and the
// button where the layout puts them, the button plays its sound when
// clicked, the edit box takes typed text, the slider sets the effects
// volume, closing the window quits, and the settings are stored.
#include "DemoRun.h"

#include "core/CreateGameApp.h"
#include "core/FileUtils.h"
#include "graphics/ImageLib.h"
#include "platform/audio/AudioOutput.h"
#include "profile/ProfileManager.h"
#include "resources/PakWriter.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/BaseObject.h"
#include "shell/DemoRoomScreen.h"
#include "shell/EngineDemoScreen.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "support/TestSupport.h"

#include "core/IMainLoop.h"
#include "core/System.h"
#include "core/InputManager.h"
#include "core/IZoomManager.h"
#include "core/WinMainLoop.h"
#include "platform/WinWindow.h"

#include "ShownWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>

namespace {

using Tesmi::EngineDemoScreen;
using Tesmi::TRect;
using TestSupport::DemoDataFolder;
using Frame = std::vector<std::uint32_t>;

TRect<int> Inset(const TRect<int>& r, int by) {
    return TRect<int>(r.mX + by, r.mY + by, r.mWidth - 2 * by, r.mHeight - 2 * by);
}

// A value of the stored global settings, -1 when absent.
int StoredInt(const char* key) {
    Tesmi::ProfileManager stored;
    int value = -1;
    return stored.GetInt(key, &value, -1);
}

int CentreX(const TRect<int>& r) { return r.mX + r.mWidth / 2; }
int CentreY(const TRect<int>& r) { return r.mY + r.mHeight / 2; }

// What one run saw.
struct Observed {
    int exitCode = -1;
    bool fromPack = false;
    bool hitFrameLimit = false;
    int width = 0, height = 0;
    Frame frame;
    int inProgressWhileRunning = -1;
    bool audioOpen = false;
    size_t voicesBeforeClick = 0, voicesAfterClick = 0;
    std::wstring typedName;
};

// The frames of the script: read back, click the button, type a name,
// click the middle of the slider, close.
enum ScriptFrame {
    kPointerHome = 1,
    kReadFrame = 10,
    kButtonDown,
    kButtonUp,
    kCountVoices = kButtonUp + 2,
    kEditDown,
    kEditUp,
    kType,
    kSliderDown,
    kSliderUp,
    kClose,
};

class EngineDemoSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", mHome.Path().c_str(), 1);
        SeedWindowedMode();
        // Holding the output keeps started sounds playing, so they can be counted.
        mAudio = Platform::AudioOutput::Acquire();
        if (mAudio) mAudio->Hold(true);
    }
    void TearDown() override {
        if (mAudio) mAudio->Hold(false);
        Tesmi::SetDataFolder("");
        unsetenv("XDG_DATA_HOME");
    }

    std::string DataFolder() const { return mHome.Path() + "/Sarnwick/Velmorrow/"; }

    // No stored settings but the screen mode, so the window opens at the game's size.
    void SeedWindowedMode() {
        std::filesystem::remove(DataFolder() + "globalcfg.xml");
        Tesmi::MakeFolderPath(DataFolder());
        Tesmi::SetDataFolder(DataFolder());
        Tesmi::ProfileManager seed;
        seed.SetInt("ScreenMode", 0);
        ASSERT_TRUE(seed.Save());
        Tesmi::SetDataFolder("");
    }

    void RemoveTemporaryFolders() const {
        std::error_code ignored;
        std::filesystem::remove_all(mHome.Path(), ignored);
        std::filesystem::remove_all(mContent.Path(), ignored);
    }

    // Counted as started, not as still playing: on a loaded machine the short
    // click sound can play out on the audio thread before the count is taken.
    size_t Voices() const { return mAudio ? mAudio->Mixer()->VoicesStarted() : 0; }

    Observed RunDemo(const std::string& contentFolder) {
        Observed seen;
        Smoke::DemoRun run;
        const TRect<int> button = EngineDemoScreen::kButtonRect;
        const TRect<int> edit = EngineDemoScreen::kEditRect;
        const TRect<int> slider = EngineDemoScreen::kSliderRect;
        seen.exitCode = run.Run(contentFolder, [&](Smoke::DemoRun& r, int frame) {
            switch (frame) {
                // The game draws its own cursor: both runs put it at the same place.
                case kPointerHome: r.PointAt(1016, 760); break;
                case kReadFrame:
                    seen.frame = r.ReadFrame(seen.width, seen.height);
                    seen.fromPack = r.App().ReadsFromPack();
                    seen.inProgressWhileRunning = StoredInt("InProgress");
                    seen.voicesBeforeClick = Voices();
                    r.MoveMouse(CentreX(button), CentreY(button));
                    break;
                case kButtonDown: r.PressMouse(CentreX(button), CentreY(button), true); break;
                case kButtonUp: r.PressMouse(CentreX(button), CentreY(button), false); break;
                case kCountVoices: seen.voicesAfterClick = Voices(); break;
                case kEditDown: r.PressMouse(CentreX(edit), CentreY(edit), true); break;
                case kEditUp: r.PressMouse(CentreX(edit), CentreY(edit), false); break;
                case kType: r.TypeText("Ada"); break;
                case kSliderDown: r.PressMouse(CentreX(slider), CentreY(slider), true); break;
                case kSliderUp: r.PressMouse(CentreX(slider), CentreY(slider), false); break;
                case kClose:
                    seen.typedName = r.App().GetScreen()->GetName();
                    r.CloseWindow();
                    break;
                default: break;
            }
        });
        seen.hitFrameLimit = run.HitFrameLimit();
        seen.audioOpen = mAudio != nullptr;
        return seen;
    }

    TestSupport::TempDir mHome;
    TestSupport::TempDir mContent;
    std::shared_ptr<Platform::AudioOutput> mAudio;
};

std::uint32_t At(const Observed& seen, int x, int y) {
    return seen.frame[std::size_t(y) * std::size_t(seen.width) + std::size_t(x)];
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// Pixels of the text colour (white) inside a rectangle of the frame.
int CountWhite(const Observed& seen, const TRect<int>& r) {
    int count = 0;
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
        for (int x = r.mX; x < r.mX + r.mWidth; ++x)
            if (Near(At(seen, x, y), 0xFFFFFFFFu, 40)) ++count;
    return count;
}

// The picture's pixel (x, y) is shown at (left + x, top + y).
void ExpectPictureAt(const Observed& seen, const char* picture, int left, int top, int x, int y) {
    auto image = Tesmi::ImageLib::LoadImageByExtension(DemoDataFolder() + "/" + picture, false);
    ASSERT_NE(nullptr, image) << picture;
    const std::uint32_t expected = image->mBits[std::size_t(y) * std::size_t(image->mWidth) + std::size_t(x)];
    EXPECT_TRUE(Near(At(seen, left + x, top + y), expected, 3))
        << picture << std::hex << ": shows " << At(seen, left + x, top + y) << ", expected " << expected;
}

void ExpectCleanRun(const Observed& seen, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(0, seen.exitCode);
    EXPECT_FALSE(seen.hitFrameLimit) << "closing the window did not quit";
    EXPECT_EQ(1, seen.inProgressWhileRunning);
    EXPECT_EQ(0, StoredInt("InProgress"));
    EXPECT_EQ(0, StoredInt("ScreenMode"));
    // Without an audio device the sound manager runs silently: nothing to count.
    if (seen.audioOpen) {
        EXPECT_GT(seen.voicesAfterClick, seen.voicesBeforeClick) << "the button played no sound";
    }
    EXPECT_EQ(L"Ada", seen.typedName);
    const int volume = StoredInt("SfxVolume");
    EXPECT_TRUE(volume > 40 && volume < 60) << "the slider's middle gave " << volume;
    ASSERT_EQ(1024, seen.width);
    ASSERT_EQ(768, seen.height);

    ExpectPictureAt(seen, "images/demo/Background.png", 0, 0, 8, 8);
    ExpectPictureAt(seen, "images/demo/Background.png", 0, 0, 1000, 600);
    const TRect<int> button = EngineDemoScreen::kButtonRect;
    ExpectPictureAt(seen, "images/demo/Button.png", button.mX, button.mY, 6, button.mHeight / 2);
    const TRect<int> title(EngineDemoScreen::kCentreX - 200, EngineDemoScreen::kTitleBaseline - 32, 400, 40);
    // Glyph shapes, not their filled rectangles: ink covers well under a sixth of the line box.
    EXPECT_GT(CountWhite(seen, title), 150) << "no title text";
    EXPECT_LT(CountWhite(seen, title), title.mWidth * title.mHeight / 6) << "glyphs drawn as blocks";
    EXPECT_GT(CountWhite(seen, Inset(button, 8)), 40) << "no button label";
    EXPECT_EQ(0, CountWhite(seen, TRect<int>(0, 0, 1024, 60))) << "text where none belongs";
}

TEST(GameApp, IsTheProgramsApplication) {
    std::shared_ptr<Tesmi::IApplication> slot;
    Tesmi::CreateGameApp(slot);
    EXPECT_NE(nullptr, dynamic_cast<Tesmi::GameApp*>(slot.get()));
}

// The play command without switches: after the splash, loading and intro
// the main menu comes up and asks for a name, makes the typed profile, and
// closing the window over it asks before it quits cleanly.
TEST_F(EngineDemoSmokeTest, ThePlayCommandShowsTheMainMenuAndClosesCleanly) {
    // Frames counted from the menu's arrival.
    enum { kLook = 10, kType = 110, kOk = 115, kClose = 130, kYes = 135 };
    bool onMenu = false, menuDrawn = false, asked = false, questioned = false;
    int menuFrame = -1;
    const auto click = [](Smoke::DemoRun& r, const Tesmi::Widget* widget, bool down) {
        if (!widget) return;
        const Tesmi::TPoint<int> at = widget->GetAbsolutePosition();
        Tesmi::TesmiVector2 point(at.mX + widget->mWidth / 2.0f, at.mY + widget->mHeight / 2.0f);
        point = Tesmi::System::GetZoomManager()->GameToWindowPixels(point);
        r.PressMouse(static_cast<int>(point.x), static_cast<int>(point.y), down);
    };
    Smoke::DemoRun run;
    const int code = run.Run(
        DemoDataFolder(),
        [&](Smoke::DemoRun& r, int frame) {
            auto* menu = dynamic_cast<Tesmi::TMenuScreen*>(r.App().GetTopScreen());
            // The game draws its own cursor: out of the way of the look.
            if (frame == 1) r.PointAt(1016, 760);
            if (menuFrame < 0 && menu) menuFrame = frame;
            if (menuFrame < 0) return;
            if (frame == menuFrame + kLook) {
                onMenu = menu != nullptr;
                Observed seen;
                seen.frame = r.ReadFrame(seen.width, seen.height);
                // The menu's background, not the engine demo's.
                ExpectPictureAt(seen, "images/menu/Background.png", 0, 0, 8, 8);
                menuDrawn = !HasFailure();
            }
            if (!menu) return;
            if (frame == menuFrame + kType) {
                asked = menu->IsCreateFrameShown();
                r.TypeText("Ann");
            }
            const int since = frame - menuFrame;
            if (since == kOk || since == kOk + 1) click(r, menu->GetOkButton().get(), since == kOk);
            if (frame == menuFrame + kClose) r.CloseWindow();
            if (frame == menuFrame + kYes) questioned = menu->IsQuestionShown();
            if (since == kYes || since == kYes + 1) click(r, menu->GetYesButton().get(), since == kYes);
        },
        "");
    EXPECT_EQ(0, code);
    EXPECT_FALSE(run.HitFrameLimit()) << "Yes over the menu did not quit";
    EXPECT_TRUE(onMenu);
    EXPECT_TRUE(menuDrawn);
    EXPECT_TRUE(asked) << "a first start asks for a name";
    EXPECT_TRUE(questioned) << "closing the window asks first";
    EXPECT_EQ(0, StoredInt("InProgress"));
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "Profile_01.xml")) << "the menu made no profile";
}

TEST_F(EngineDemoSmokeTest, RunsFromPlainFoldersAndFromThePackWithIdenticalFrames) {
    // Plain folders first, from a copy that is removed before the packed
    // run, so that run can only read the archive.
    const std::string plain = mContent.File("plain");
    std::filesystem::copy(DemoDataFolder(), plain, std::filesystem::copy_options::recursive);
    const Observed fromFolders = RunDemo(plain);
    EXPECT_FALSE(fromFolders.fromPack);
    ExpectCleanRun(fromFolders, "plain folders");

    const std::string packed = mContent.File("packed");
    std::filesystem::create_directories(packed);
    Tesmi::PakWriter writer;
    ASSERT_TRUE(writer.AddFolder(plain) && writer.Write(packed + "/Game.pak")) << writer.ErrorText();
    std::filesystem::remove_all(plain);
    SeedWindowedMode();

    const Observed fromPack = RunDemo(packed);
    EXPECT_TRUE(fromPack.fromPack);
    ExpectCleanRun(fromPack, "pack");
    EXPECT_TRUE(fromFolders.frame == fromPack.frame) << "the frames differ";
}

// The engine demo's way into the demo room ("-engine_demo"): its room button,
// a click that closes the welcome message, a click on the chest, and the
// window closed from inside the room.
TEST_F(EngineDemoSmokeTest, EntersTheRoomClicksAnObjectAndClosesCleanly) {
    const TRect<int> room = EngineDemoScreen::kRoomButtonRect;
    enum { kMove = 10, kDown, kUp, kMessageDown = 30, kMessageUp, kChestMove = 40, kChestDown, kChestUp,
           kLook = 50, kYesDown = 55, kYesUp };
    std::string description, roomError;
    bool inRoom = false;
    int chestX = -1, chestY = -1;
    // The HUD asks before the window closes; its yes button, in game points.
    int yesX = -1, yesY = -1;
    const auto findYes = [&](Smoke::DemoRun& r) {
        auto* top = dynamic_cast<Tesmi::GamesBase*>(r.App().GetTopScreen());
        auto* hud = top ? dynamic_cast<Tesmi::TMenuWidget*>(top->GetHud().get()) : nullptr;
        const std::shared_ptr<Tesmi::ButtonEx> yes =
            hud && hud->IsYesNoVisible() ? hud->FindButton("_root.YESNO.YES_CLIP.YesBtn") : nullptr;
        if (!yes) return;
        Tesmi::TesmiVector2 at(yes->mX + static_cast<float>(yes->mWidth) / 2,
                               yes->mY + static_cast<float>(yes->mHeight) / 2);
        if (auto zoom = Tesmi::System::GetZoomManager()) at = zoom->WindowPixelsToGame(zoom->ViewToWindowPixels(at));
        yesX = static_cast<int>(at.x);
        yesY = static_cast<int>(at.y);
    };
    Smoke::DemoRun run;
    const int code = run.Run(DemoDataFolder(), [&](Smoke::DemoRun& r, int frame) {
        if (frame == kChestMove) {
            Tesmi::BaseObject* chest = Tesmi::FindBaseObject("Chest").Get();
            if (chest && chest->GetButton()) {
                const auto at = chest->GetButton()->GetAbsolutePosition();
                chestX = at.mX + chest->GetButton()->mWidth / 2;
                chestY = at.mY + chest->GetButton()->mHeight / 2;
            }
        }
        switch (frame) {
            case kMove: r.PointAt(CentreX(room), CentreY(room)); break;
            case kDown: r.PressMouse(CentreX(room), CentreY(room), true); break;
            case kUp: r.PressMouse(CentreX(room), CentreY(room), false); break;
            case kMessageDown: r.PressMouse(40, 740, true); break;
            case kMessageUp: r.PressMouse(40, 740, false); break;
            case kChestMove: r.PointAt(chestX, chestY); break;
            case kChestDown: r.PressMouse(chestX, chestY, true); break;
            case kChestUp: r.PressMouse(chestX, chestY, false); break;
            case kLook:
                roomError = r.App().GetRoomError();
                if (auto* screen = dynamic_cast<Tesmi::DemoRoomScreen*>(r.App().GetTopScreen())) {
                    inRoom = true;
                    description = screen->GetDescriptionText();
                }
                r.CloseWindow();
                break;
            case kYesDown:
                findYes(r);
                r.PressMouse(yesX, yesY, true);
                break;
            case kYesUp: r.PressMouse(yesX, yesY, false); break;
            default: break;
        }
    });
    EXPECT_EQ(0, code);
    EXPECT_GE(yesX, 0) << "the HUD did not ask before closing";
    EXPECT_FALSE(run.HitFrameLimit()) << "closing the window in the room did not quit";
    EXPECT_TRUE(inRoom) << roomError;
    EXPECT_GE(chestX, 0) << "no chest in the room";
    EXPECT_EQ("DEMO_ROOM_CHEST_HINT", description);
    EXPECT_EQ(0, StoredInt("InProgress"));
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "Profile_01.xml")) << "the demo profile was not stored";
}

// The pointer jumps (a tablet, a remote desktop, another program's warp):
// the game's own cursor is drawn where the pointer now is, as hit-tests
// already take it, and no longer where it rested.
TEST_F(EngineDemoSmokeTest, TheDrawnCursorFollowsAPointerJump) {
    enum { kRest = 1, kJump = 10, kLook = 20 };
    constexpr int kJumpX = 300, kJumpY = 420;
    Observed seen;
    bool jumped = false;
    Tesmi::TesmiVector2 mouse;
    Smoke::DemoRun run;
    const int code = run.Run(DemoDataFolder(), [&](Smoke::DemoRun& r, int frame) {
        switch (frame) {
            case kRest: r.PointAt(1016, 760); break;
            case kJump: jumped = r.JumpPointer(kJumpX, kJumpY); break;
            case kLook:
                seen.frame = r.ReadFrame(seen.width, seen.height);
                mouse = Tesmi::System::GetInputManager()->GetMousePosition();
                r.CloseWindow();
                break;
            default: break;
        }
    });
    EXPECT_EQ(0, code);
    ASSERT_TRUE(jumped);
    ASSERT_EQ(1024, seen.width);
    EXPECT_NEAR(mouse.x, kJumpX, 1) << "hit-tests take the pointer where it jumped";
    EXPECT_NEAR(mouse.y, kJumpY, 1);
    // The cursor picture (32 x 32) is centred on the pointer.
    ExpectPictureAt(seen, "images/common/CursorGame.png", kJumpX - 16, kJumpY - 16, 16, 5);
    ExpectPictureAt(seen, "images/demo/Background.png", 0, 0, 1022, 766);
}

TEST_F(EngineDemoSmokeTest, WithoutContentStartUpEndsWithTheMissingFileNamed) {
    Smoke::DemoRun run;
    try {
        run.Run(mContent.Path(), nullptr);
        ADD_FAILURE() << "started without content";
    } catch (const std::string& text) {
        EXPECT_NE(std::string::npos, text.find(Tesmi::GameApp::kResourceLists[0])) << text;
    }
}

// Without a window manager (the test display has none) full screen and back
// are toggled three times; each time the window, its drawable, the zoom's
// and the mouse's mapping and what the window shows agree. The display's
// pointer is moved too: a crossing event after a mode switch reports where it
// is. The smoke tests run alone on the display, so no other test moves it.
TEST_F(EngineDemoSmokeTest, FullScreenTogglesKeepWindowDrawableZoomAndMouseInStep) {
    const std::string content = mContent.File("plain");
    std::filesystem::copy(DemoDataFolder(), content, std::filesystem::copy_options::recursive);
    SDL_Rect desktop{};
    const TRect<int> button = EngineDemoScreen::kButtonRect;
    const Tesmi::TesmiVector2 centre(float(CentreX(button)), float(CentreY(button)));
    // Checks at frames 20, 40, 60 and 80, the mouse moved eight frames before
    // each (the X server's motion event may take a few frames to arrive on a
    // loaded machine), the mode toggled two frames after each but the last.
    constexpr int kStep = 20, kChecks = 4, kMouseLead = 8;
    Tesmi::TesmiVector2 point;
    Smoke::DemoRun run;
    const int code = run.Run(content, [&](Smoke::DemoRun& r, int frame) {
        const int phase = frame % kStep, check = frame / kStep - 1;
        auto zoom = Tesmi::System::GetZoomManager();
        if (phase == kStep - kMouseLead && check + 1 < kChecks) {
            point = zoom->GameToWindowPixels(centre);
            r.PointAt(int(point.x), int(point.y));
        } else if (phase == 2 && check >= 0) {
            if (check + 1 < kChecks) r.App().ToggleFullscreenWanted();
            else r.CloseWindow();
        } else if (phase == 0 && check >= 0 && check < kChecks) {
            SCOPED_TRACE("check " + std::to_string(check));
            const bool full = check % 2 == 1;
            ASSERT_EQ(full, Tesmi::System::GetMainLoop()->IsFullscreen());
            ASSERT_EQ(0, SDL_GetDisplayBounds(0, &desktop));
            const int width = full ? desktop.w : 1024, height = full ? desktop.h : 768;
            SDL_Window* window = Platform::GetSdlWindow(Tesmi::gWinMainLoop->GetWindow());
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            EXPECT_EQ(width, w);
            EXPECT_EQ(height, h);
            SDL_GL_GetDrawableSize(window, &w, &h);
            EXPECT_EQ(width, w);
            EXPECT_EQ(height, h);

            const Tesmi::TesmiVector2 back = zoom->WindowPixelsToGame(point);
            EXPECT_NEAR(centre.x, back.x, 1.0f);
            EXPECT_NEAR(centre.y, back.y, 1.0f);
            const Tesmi::TesmiVector2 mouse = Tesmi::System::GetInputManager()->GetMousePosition();
            EXPECT_NEAR(centre.x, mouse.x, 1.0f) << "the mouse maps elsewhere";
            EXPECT_NEAR(centre.y, mouse.y, 1.0f) << "the mouse maps elsewhere";

            int frameWidth = 0, frameHeight = 0, realWidth = 0, realHeight = 0;
            const Frame frame = r.ReadFrame(frameWidth, frameHeight);
            EXPECT_EQ(width, frameWidth);
            EXPECT_EQ(height, frameHeight);
            const int x = int(point.x), y = int(point.y);
            Smoke::ShownWindowSize(realWidth, realHeight);
            const std::uint32_t shown = Smoke::ShownPixel(x, y, realHeight);
            EXPECT_EQ(width, realWidth) << "the X window's own size";
            EXPECT_EQ(height, realHeight) << "the X window's own size";
            ASSERT_TRUE(x >= 0 && y >= 0 && x < frameWidth && y < frameHeight);
            const std::uint32_t drawn = frame[std::size_t(y) * std::size_t(frameWidth) + std::size_t(x)];
            EXPECT_TRUE(Near(shown, drawn, 3)) << std::hex << "shows " << shown << ", drew " << drawn;
        }
    });
    EXPECT_EQ(0, code);
    EXPECT_FALSE(run.HitFrameLimit());
}

// A pack that is there but damaged is named with the reason: in the fatal
// message when there is nothing else to read, in the log when the plain
// folders beside it are read instead.
TEST_F(EngineDemoSmokeTest, DamagedPackIsNamedWithTheReason) {
    const std::string plain = mContent.File("plain");
    std::filesystem::copy(DemoDataFolder(), plain, std::filesystem::copy_options::recursive);
    Tesmi::PakWriter writer;
    ASSERT_TRUE(writer.AddFolder(plain) && writer.Write(mContent.File("Good.pak"))) << writer.ErrorText();
    const std::string good = TestSupport::ReadFile(mContent.File("Good.pak"));
    ASSERT_GT(good.size(), 1000u);
    std::string noise(4096, '\0');
    std::uint32_t seed = 12345;
    for (char& c : noise) c = char((seed = seed * 1103515245u + 12345u) >> 24);
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "the directory reaches past the end of the file"},
        {"bad magic", "ZZZZ" + good.substr(4), "wrong magic"},
        {"random bytes", noise, "wrong magic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string alone = mContent.File(std::string("alone-") + c.what);
        TestSupport::WriteFile(alone + "/Game.pak", c.bytes);
        std::string fatal;
        try {
            Smoke::DemoRun().Run(alone, nullptr);
        } catch (const std::string& text) {
            fatal = text;
        }
        EXPECT_NE(std::string::npos, fatal.find(alone + "/Game.pak' refused: " + c.reason)) << fatal;
        const std::string log = TestSupport::ReadFile(DataFolder() + "log.txt");
        const std::size_t logged = log.find(alone + "/Game.pak' refused: " + c.reason);
        ASSERT_NE(std::string::npos, logged) << log;
        const std::string line = log.substr(logged, log.find('\n', logged) - logged);
        const std::string none = "; there are no plain folders to read instead";
        EXPECT_EQ(none, line.substr(line.size() - std::min(line.size(), none.size()))) << line;
        EXPECT_EQ(std::string::npos, log.find("reading the plain folders instead")) << log;
    }

    TestSupport::WriteFile(plain + "/Game.pak", cases[0].bytes);
    bool fromPack = true;
    Smoke::DemoRun run;
    EXPECT_EQ(0, run.Run(plain, [&](Smoke::DemoRun& r, int frame) {
        fromPack = r.App().ReadsFromPack();
        if (frame == 1) r.CloseWindow();
    }));
    EXPECT_FALSE(fromPack);
    const std::string log = TestSupport::ReadFile(DataFolder() + "log.txt");
    EXPECT_NE(std::string::npos, log.find("Game.pak' refused: " + std::string(cases[0].reason) +
                                          "; reading the plain folders instead"))
        << log;
}

// Without a display SDL would fall back to a driver that shows nothing; the
// player gets a message and the program ends instead of running unseen.
TEST_F(EngineDemoSmokeTest, WithoutADisplayStartUpEndsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string content = mContent.File("plain");
    std::filesystem::copy(DemoDataFolder(), content, std::filesystem::copy_options::recursive);
    // The child process starts the test over, making temporary folders of
    // its own; it puts them here, and must leave nothing behind.
    const std::string childTemp = mContent.File("child-temp");
    std::filesystem::create_directories(childTemp);
    const char* tmp = std::getenv("TMPDIR");
    const std::string previousTmp = tmp ? tmp : "";
    setenv("TMPDIR", childTemp.c_str(), 1);
    EXPECT_EXIT(
        {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
            int code = 5;
            {
                Smoke::DemoRun run;
                try {
                    run.Run(content, nullptr);
                } catch (const std::string& text) {
                    code = text == "create main window failed" ? 3 : 4;
                }
            }
            // Exiting skips the fixture's destructors.
            RemoveTemporaryFolders();
            std::exit(code);
        },
        testing::ExitedWithCode(3), "No display");
    if (tmp) setenv("TMPDIR", previousTmp.c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_TRUE(std::filesystem::is_empty(childTemp)) << "the child left temporary folders";
}

}  // namespace
