#pragma once
// The intro between the loading and the main menu: it plays the main-menu
// cutscene inside itself (updating and drawing it; the cutscene takes no
// input, so the intro cannot be skipped) and, when the cutscene ends, pushes
// the main menu it made in advance and asks for its own removal.
#include <memory>

#include "graphics/widgets/Widget.h"

namespace Tesmi {

class Cutscene;
class GameApp;
class TMenuScreen;

class WowScreen : public Widget {
public:
    static constexpr const char* kCutsceneFile = "properties\\CutsceneMainMenu.xml";
    static constexpr const char* kSceneFile = "properties\\SceneCutscene.xml";
    static constexpr const char* kEnterSound = "SOUND_LOAD_SCR_GAME_ENTER";
    static constexpr float kMusicFadeSpeed = 2.0f;

    explicit WowScreen(GameApp* app);
    ~WowScreen() override;

    // Makes the cutscene and the main menu and starts the cutscene.
    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    // The cutscene's end: the "WowScreen" group goes, the menu comes, the intro leaves.
    void OnIntroFinished();

    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    const std::shared_ptr<TMenuScreen>& GetMainMenu() const { return mMainMenu; }

private:
    GameApp* mApp;
    std::shared_ptr<Cutscene> mCutscene;
    std::shared_ptr<TMenuScreen> mMainMenu;
};

}  // namespace Tesmi
