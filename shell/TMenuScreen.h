#pragma once
// The main menu, the bottom screen of the stack: the scene
// "properties\SceneMainMenu.xml" with its Play and Quit buttons anchored to
// the scene's clips. Play continues the current profile's location, or starts
// a new game; Quit and a window close leave the program. 1.5 seconds after
// its set-up, when no profile is current, it restores the last profile or
// makes the profile "Demo". Every
// screen it starts takes it out of the widget tree; coming back, it builds
// itself anew after the transition. It has no HUD and no saved game.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "game/GamesBase.h"

namespace Tesmi {

class ButtonEx;
class GameApp;
class Scene;

class TMenuScreen : public GamesBase {
public:
    static constexpr const char* kSceneFile = "properties\\SceneMainMenu.xml";
    static constexpr const char* kPlayClip = "_root.Menu.button1";
    static constexpr const char* kQuitClip = "_root.Menu.button3";
    static constexpr const char* kButtonImage = "IMAGE_GUI_IGM_CONTINUE";
    static constexpr const char* kButtonOverImage = "IMAGE_GUI_IGM_CONTINUE_O";
    static constexpr const char* kButtonDownImage = "IMAGE_GUI_IGM_CONTINUE_P";
    static constexpr const char* kClickSound = "SND_COMMON_MENUCLICK";
    static constexpr const char* kOverSound = "SND_COMMON_GUI_OVER";
    static constexpr float kRestoreProfileDelay = 1.5f;

    explicit TMenuScreen(GameApp* app);
    // Remembers the current profile as the one to restore next time.
    ~TMenuScreen() override;

    const char* GetClassName() const override { return "TMenuScreen"; }
    void OnAttached(WidgetManager* manager) override;
    // The menu never becomes the current game screen.
    void Update() override {}
    void Draw(Graphics& g) override;
    // The first attachment builds the menu at once, later ones after the transition.
    void StartScreen() override;
    // Pops itself after the transition and leaves the program.
    void Leave() override;
    // Leaves; the question whether to comes with the full menu.
    void OnCloseRequest() override;

    void Setup();
    // Nothing without a current profile; else continues, or starts a new game.
    void OnPlayClicked();
    // The current profile's location, pushed after the transition; false
    // without a profile or for a location that cannot be made.
    bool ContinueGame();
    void RestoreLastProfile();
    // Makes the input blocker take every click and pushes the location over
    // the menu after the transition, taking the menu out of the widget tree.
    void PushLocation(const std::shared_ptr<GamesBase>& location);

    bool IsSetUp() const { return mSetUp; }
    const boost::shared_ptr<Scene>& GetMenuScene() const { return mMenuScene; }
    const std::shared_ptr<ButtonEx>& GetPlayButton() const { return mPlayButton; }
    const std::shared_ptr<ButtonEx>& GetQuitButton() const { return mQuitButton; }
    const std::shared_ptr<ButtonEx>& GetInputBlocker() const { return mInputBlocker; }

private:
    // A button drawn and placed by the clip, when the scene has it.
    std::shared_ptr<ButtonEx> MakeMenuButton(const char* clipPath, void (TMenuScreen::*onClick)());
    void PlayClick();
    void TakeFocus();

    GameApp* mGameApp;
    bool mSetUp = false;
    boost::shared_ptr<Scene> mMenuScene;
    std::shared_ptr<ButtonEx> mPlayButton;
    std::shared_ptr<ButtonEx> mQuitButton;
    std::shared_ptr<ButtonEx> mInputBlocker;
};

// Makes the location of a class name a profile continues in and has the menu
// push it; false, with nothing done, for a name of no location built.
bool CreateLocationByName(TMenuScreen& menu, const std::string& className);

}  // namespace Tesmi
