/*
 * Drives the real input manager with window messages and direct calls, and compares what reaches a
 * listener with an expected text log. The fixture installs a registry, builds the platform objects
 * in it and sets up a zoom from a 1024x768 game to a 1920x1080 window. Messages pass through that
 * zoom on their way to game coordinates, so the expected positions depend on it. Listeners append
 * to one shared log, which makes the order of events across listeners visible too.
 */
#include "core/Win32InputManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/System.h"
#include "core/WinServices.h"
#include "core/WinZoomInputListener.h"
#include "core/WinZoomManager.h"
#include "platform/WinMouse.h"
#include "platform/WinWindow.h"
#include "support/SystemScope.h"

using namespace Tesmi;

namespace {

using Log = std::vector<std::string>;

// Turns each event into one line of text with an optional name in front, so two listeners can
// share a log and still be told apart. It holds the log by reference, so the log must outlive it.
class RecordingListener : public InputListenerInterface {
public:
    explicit RecordingListener(Log& log, std::string name = "") : mLog(log), mName(std::move(name)) {}
    void OnKeyDown(int key) override { Add("down " + std::to_string(key)); }
    void OnKeyUp(int key) override { Add("up " + std::to_string(key)); }
    void OnCharInput(wchar_t c) override { Add("char " + std::to_string(static_cast<int>(c))); }
    void OnMouseMove(float x, float y, float vx, float vy) override {
        Add("move " + Num(x) + "," + Num(y) + " view " + Num(vx) + "," + Num(vy));
    }
    void OnLeftButtonDown() override { Add("ldown"); }
    void OnLeftButtonUp() override { Add("lup"); }
    void OnRightButtonDown() override { Add("rdown"); }
    void OnRightButtonUp() override { Add("rup"); }
    void OnMouseWheel(float notches) override { Add("wheel " + Num(notches)); }
    void OnMouseEnter() override { Add("enter"); }
    void OnMouseLeave() override { Add("leave"); }

private:
    // Two decimals at most, without a sign on zero.
    static std::string Num(float v) {
        double rounded = std::round(v * 100.0) / 100.0;
        // A tiny negative value rounds to -0, which would print as "-0" and break the text
        // comparison.
        if (std::fabs(rounded) < 0.005) rounded = 0.0;
        std::ostringstream text;
        text << rounded;
        return text.str();
    }
    void Add(const std::string& text) { mLog.push_back(mName + text); }
    Log& mLog;
    std::string mName;
};

// A registry holding the real zoom manager, OS services and input manager.
class InputRegistry : public System {
public:
    void CreatePlatformObjects() override {
        mOSServices = std::make_shared<WinServices>();
        mZoomManager = std::make_shared<WinZoomManager>();
        mInputManager = std::make_shared<Win32InputManager>();
    }
    using System::mInputManager;
    using System::mOSServices;
    using System::mZoomManager;
};

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mRegistry = std::make_shared<InputRegistry>();
        // The scope comes before the objects are created, so the registry is already in place
        // while they are built.
        mScope.emplace(mRegistry);
        mRegistry->CreatePlatformObjects();
        zoom = static_cast<WinZoomManager*>(mRegistry->mZoomManager.get());
        zoom->SetSourceSize(1024, 768);
        // The height limits the scale: 1080 / 768 = 1.40625. The picture is then 1024 * 1.40625 =
        // 1440 pixels wide, which leaves a bar of 240 on each side.
        zoom->SetTargetSize(1920, 1080, true);
        zoom->Init();
        input = static_cast<Win32InputManager*>(mRegistry->mInputManager.get());
        listener = std::make_shared<RecordingListener>(log);
        input->AddListener(listener);
    }
    void TearDown() override {
        // Some tests end with a button still held, so input is reset while the registry is still
        // installed.
        input->ResetInput();
        mScope.reset();
    }
    void Send(UINT message, int x, int y, WPARAM wParam = 0) {
        // The handler takes lParam before wParam, the reverse of the usual Windows order. The
        // direct calls for keys below therefore pass 0 first and the key code second.
        input->HandleWindowMessage(message, MAKELPARAM(x, y), wParam, window);
    }

    HWND window = reinterpret_cast<HWND>(0x1000);
    // Declared before the listener and the registry, so it is destroyed after them and their
    // references to it stay valid.
    Log log;
    std::shared_ptr<RecordingListener> listener;
    WinZoomManager* zoom = nullptr;
    Win32InputManager* input = nullptr;

private:
    std::shared_ptr<InputRegistry> mRegistry;
    std::optional<TestSupport::SystemScope> mScope;
};

}  // namespace

TEST_F(InputManagerTest, ClickMapsWindowPixelsToGameAndHoldsCaptureAcrossButtons) {
    // Window x 240 is the left edge of the picture, so it maps to game x 0, and 540 / 1.40625 =
    // 384. The move is logged before the button, so a listener knows the position when the click
    // arrives.
    Send(WM_LBUTTONDOWN, 240, 540);
    EXPECT_EQ(log, (Log{"move 0,384 view 0,384", "ldown"}));
    EXPECT_TRUE(input->HasCapture());
    EXPECT_EQ(GetCapture(), window);

    Send(WM_RBUTTONDOWN, 240, 540);
    Send(WM_LBUTTONUP, 240, 540);
    EXPECT_TRUE(input->HasCapture());  // right still held
    Send(WM_RBUTTONUP, 240, 540);
    EXPECT_FALSE(input->HasCapture());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputManagerTest, FrozenMouseRecordsButKeepsPointerEventsBack) {
    Send(WM_MOUSEMOVE, 960, 540);
    log.clear();
    input->FreezeMouse();
    RECT clip{};
    EXPECT_TRUE(GetClipCursor(&clip));
    // A clip rectangle without width pins the system cursor in place.
    EXPECT_EQ(clip.left, clip.right);

    const TesmiVector2 before = input->GetMousePosition();
    Send(WM_MOUSEMOVE, 100, 100);
    Send(WM_LBUTTONDOWN, 100, 100);
    Send(WM_MOUSEWHEEL, 100, 100, WPARAM(120) << 16);
    // The button state is still tracked while frozen, although no "ldown" reaches the log. Key and
    // character events pass as usual.
    EXPECT_TRUE(input->IsAnyButtonDown());
    EXPECT_EQ(input->GetMousePosition().x, before.x);
    input->HandleWindowMessage(WM_KEYDOWN, 0, 65, window);
    input->HandleWindowMessage(WM_CHAR, 0, 'a', window);
    EXPECT_EQ(log, (Log{"down 65", "char 97"}));

    input->UnfreezeMouse();
    EXPECT_FALSE(GetClipCursor(&clip));
    EXPECT_EQ(log.size(), 2u);  // unfreezing at the same place sends no move
}

TEST_F(InputManagerTest, SetMousePositionSendsOneMoveWithViewCoordinates) {
    input->SetMousePosition(512, 384);
    input->SetMousePosition(512, 384);
    // The second call names the same point and is not reported again.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "move 512,384 view 512,384");
    // The system cursor went to the point's window pixels.
    POINT cursor{};
    GetCursorPos(&cursor);
    // 512 * 1.40625 + 240 = 960, and 384 * 1.40625 = 540.
    EXPECT_EQ(cursor.x, 960);
    EXPECT_EQ(cursor.y, 540);
}

TEST_F(InputManagerTest, ReleaseAllGoesThroughKeysThenButtons) {
    input->KeyDown(65);
    input->KeyDown(16);
    input->LeftButtonDown();
    input->KeyDown(300);  // outside the key range: ignored
    log.clear();
    input->ReleaseAll();
    // Keys come up in ascending code order, not in the order they were pressed: 65 went down first
    // but 16 is released first.
    EXPECT_EQ(log, (Log{"up 16", "up 65", "lup"}));
    EXPECT_FALSE(input->IsKeyDown(16));
    EXPECT_FALSE(input->IsKeyDown(300));
    EXPECT_FALSE(input->IsAnyButtonDown());
}

TEST_F(InputManagerTest, WheelNotchesAreSignedHighWord) {
    // 0xFF88 read as a signed 16-bit number is -120, and one notch is 120, so this is -1. The next
    // message gives 240 / 120 = 2.
    Send(WM_MOUSEWHEEL, 960, 540, WPARAM(0xFF88) << 16);
    Send(WM_MOUSEWHEEL, 960, 540, WPARAM(240) << 16);
    EXPECT_EQ(log.back(), "wheel 2");
    EXPECT_EQ(log[log.size() - 2], "wheel -1");
}

TEST_F(InputManagerTest, ListenerAddedDuringDispatchIsCalledAtOnce) {
    struct Adder : InputListenerInterface {
        Adder(InputManager& m, std::shared_ptr<InputListenerInterface> l) : manager(m), late(std::move(l)) {}
        void OnKeyDown(int) override {
            if (late) manager.AddListener(late);
            // Dropping the pointer makes sure that the listener is added on the first key only.
            late.reset();
        }
        InputManager& manager;
        std::shared_ptr<InputListenerInterface> late;
    };
    auto late = std::make_shared<RecordingListener>(log, "late ");
    input->AddListener(std::make_shared<Adder>(*input, late));
    input->KeyDown(70);
    EXPECT_EQ(log, (Log{"down 70", "late down 70"}));
    EXPECT_EQ(late->mManager, input);

    input->RemoveListener(late);
    input->RemoveListener(late);  // not in the list any more: ignored
    input->KeyUp(70);
    // Were the late listener still registered, the last entry would be "late up 70".
    EXPECT_EQ(log.back(), "up 70");
}

TEST_F(InputManagerTest, PollRaisesEnterAndLeaveOnce) {
    auto services = std::static_pointer_cast<WinServices>(System::GetOSServices());
    services->SetWindow(window);
    Platform::SimulateCursor(100, 540, window);  // in the letterbox bar
    input->Poll();
    EXPECT_TRUE(log.empty());
    Platform::SimulateCursor(960, 540, window);
    input->Poll();
    input->Poll();
    Platform::SimulateCursor(960, 540, nullptr);  // over another window
    input->Poll();
    EXPECT_EQ(log, (Log{"enter", "leave"}));
    services->SetWindow(nullptr);
}

TEST_F(InputManagerTest, ZoomKeysPanAndZoomTheView) {
    zoom->SetTargetSize(1024, 768, false);
    zoom->SetView(ZoomView{RectD(256, 192, 512, 384), RectD(0, 0, 1024, 768)});
    zoom->Recalculate();
    input->AddListener(std::make_shared<WinZoomInputListener>(zoom));
    input->KeyDown(107);  // pad plus
    input->KeyDown(187);
    // Each key press changes the zoom by 0.05, so two presses give 0.1 and one press of the minus
    // key goes back to 0.05.
    EXPECT_NEAR(zoom->GetZoom(), 0.1, 1e-9);
    input->KeyDown(189);
    EXPECT_NEAR(zoom->GetZoom(), 0.05, 1e-9);
    zoom->SetZoom(1.0);
    zoom->Recalculate();
    input->KeyDown(37);  // left
    input->KeyDown(40);  // down
    float x = 0, y = 0;
    zoom->GetCenter(x, y);
    // Panning moves the centre by 5 units per key from (512, 384): left gives 507, and down gives
    // 389 because y grows downwards.
    EXPECT_FLOAT_EQ(x, 507);
    EXPECT_FLOAT_EQ(y, 389);
}
