#pragma once
// The trophy room: the current profile's trophies in two views, the cabinet
// (a picture where the earned trophies stand and glow under the mouse) and
// the list (one row per trophy, scrolled by a slider and the mouse wheel).
// It is pushed over the screen that opened it and removes itself on leaving.
#include "core/CursorType.h"
#include "core/InputListenerInterface.h"
#include "core/TesmiVector2.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/widgets/Slider.h"
#include "resources/ResourceGroup.h"

#include <functional>
#include <memory>

namespace Tesmi {

class ButtonEx;
class Image;
class TTrophyRoom;

// The cabinet object's name of a trophy id; null for an id without one.
const char* GetTrophyObjectName(int id);

// Reports the first extra input event to its room. The input layer raises no
// such event, so it changes nothing the player sees.
class TrophyRoomInputListener : public InputListenerInterface {
public:
    explicit TrophyRoomInputListener(TTrophyRoom* room) : mRoom(room) {}
    ~TrophyRoomInputListener() override = default;
    void OnExtraEvent1(float x, float y, float, float, float, float wheel) override;

private:
    TTrophyRoom* mRoom;
};

class TTrophyRoom : public TakeUseGamesBase, public SliderListener {
public:
    static constexpr int kListStart = 135;
    static constexpr int kRowPitch = 150;
    static constexpr int kScrollRange = 2430;
    static constexpr int kSliderId = 5432;
    static constexpr float kWheelStep = 0.3f;
    static constexpr const char* kCabinetScene = "properties\\SceneTrophies1.xml";
    static constexpr const char* kListScene = "properties\\SceneTrophies2.xml";
    static constexpr const char* kAtlasSet = "properties/atlases/Trophies_atlas.xml";
    static constexpr const char* kResourceGroup = "Trophies";

    explicit TTrophyRoom(TesmiAppBase* app);
    ~TTrophyRoom() override;

    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void Draw(Graphics& g) override;
    // Escape leaves first; every key then takes the common path.
    void KeyDown(int key) override;
    void MouseWheel(float delta) override;
    void StartScreen() override;
    // Leaves once: later calls (a second Escape, the exit button) do nothing.
    void Leave() override;
    const char* GetClassName() const override { return "TTrophyRoom"; }

    void SliderValueChanged(int id, double position, double value) override;

    // The scene set-up, run by the command StartScreen queues.
    void SetUpScenes();
    void ToggleView();
    // Cabinet for even n, list for odd n.
    void ChangeView(int n);
    void ShowGlow(bool visible, TesmiVector2 position);
    std::function<void()> MakeHoverSound();
    // The wheel amount of the input listener, while the point is over the slider zone.
    void OnListenerEvent(float x, float y, float wheel);

    bool IsListView() const { return mCurrentSubGame == &mListView; }
    int GetListTop() const { return mListTop; }
    int GetViewCount() const { return mViewCount; }
    const std::shared_ptr<Slider>& GetSlider() const { return mSlider; }
    const std::shared_ptr<ButtonEx>& GetExitButton() const { return mExitButton; }
    const std::shared_ptr<ButtonEx>& GetViewButton() const { return mViewButton; }
    CursorType GetSavedCursor() const { return mSavedCursor; }
    Scene* GetCabinetScene() const { return mCabinetView.mScene.get(); }
    Scene* GetListScene() const { return mListView.mScene.get(); }

private:
    // Moves the slider's value and the list with it.
    void SetSliderValue(double value);
    std::shared_ptr<ButtonEx> MakeButton(const char* clipName, void (TTrophyRoom::*onClick)());

    sSubGame mCabinetView;
    sSubGame mListView;
    int mViewCount = 1;
    int mListTop = kListStart;
    std::shared_ptr<Slider> mSlider;
    std::shared_ptr<ButtonEx> mExitButton;
    std::shared_ptr<ButtonEx> mViewButton;
    Image* mLineImage = nullptr;
    CursorType mSavedCursor = CURSOR_POINTER;
    ResourceGroupHandle mTrophiesGroup;
    TesmiVector2 mListenerMousePos{0, 0};
    bool mMouseOverSlider = false;
    std::shared_ptr<TrophyRoomInputListener> mInputListener;
    bool mLeaving = false;
};

}  // namespace Tesmi
