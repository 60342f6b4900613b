#pragma once
// The main menu, the bottom screen of the stack: the scene
// "properties\SceneMainMenu.xml" with the Play, Options and Quit buttons on
// its sliding menu panel and Trophies and Credits on its bar, the player-name
// frame with the button that opens the profile chooser, the profile-creation
// frame, the options dialog and the question whether to quit. Play continues
// the current profile's location, or starts a new game; 1.5 seconds after its
// set-up the menu restores the last profile or asks for a new one. Every
// screen it starts takes it out of the widget tree; coming back, it builds
// itself anew after the transition. It has no HUD and no saved game.
//
// The operations are defined in TMenuScreen.cpp (set-up, buttons, Play,
// quit question, keys) and TMenuScreenProfiles.cpp (the two profile frames).
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "game/GamesBase.h"
#include "graphics/widgets/EditWidget.h"

namespace Tesmi {

class ButtonEx;
class ChooseProfileWidget;
class Font;
class GameApp;
class Scene;
class SettingsDialog;

class TMenuScreen : public GamesBase, public EditListener {
public:
    static constexpr const char* kSceneFile = "properties\\SceneMainMenu.xml";
    static constexpr const char* kPlayClip = "_root.Menu.button1";
    static constexpr const char* kOptionsClip = "_root.Menu.button2";
    static constexpr const char* kQuitClip = "_root.Menu.button3";
    static constexpr const char* kTrophiesClip = "_root.Bar.button4";
    static constexpr const char* kCreditsClip = "_root.Bar.button5";
    static constexpr const char* kYesClip = "_root.YESNO.YES_CLIP.YesBtn";
    static constexpr const char* kNoClip = "_root.YESNO.NO_CLIP.NoBtn";
    static constexpr const char* kQuestionClip = "_root.YESNO";
    static constexpr const char* kMenuClip = "_root.Menu";
    static constexpr const char* kMenuGlowFader = "_root.Menu.menu_glow";
    static constexpr const char* kMenuParticle = "_root.Menu.part_above";
    static constexpr const char* kNewGameClip = "_root.Menu.NewGameImg";
    static constexpr const char* kCreateFrameClip = "_root.CreateProfileFrame";
    static constexpr const char* kEditClip = "_root.CreateProfileFrame.EditWidget";
    static constexpr const char* kOkClip = "_root.CreateProfileFrame.OKButtH";
    static constexpr const char* kCancelClip = "_root.CreateProfileFrame.FailButtH";
    // Says the name is full while letters typed beyond its length are dropped.
    static constexpr const char* kNameFullClip = "_root.CreateProfileFrame.NameFull";
    static constexpr const char* kNameFrameClip = "_root.PlayerNameFrame";
    static constexpr const char* kNameClip = "_root.PlayerNameFrame.name";
    static constexpr const char* kNameShadowClip = "_root.PlayerNameFrame.nameShadow";
    static constexpr const char* kChangeProfileClip = "_root.PlayerNameFrame.Button";
    static constexpr const char* kButtonImage = "IMAGE_GUI_IGM_CONTINUE";
    static constexpr const char* kButtonOverImage = "IMAGE_GUI_IGM_CONTINUE_O";
    static constexpr const char* kButtonDownImage = "IMAGE_GUI_IGM_CONTINUE_P";
    static constexpr const char* kClickSound = "SND_COMMON_MENUCLICK";
    static constexpr const char* kOverSound = "SND_COMMON_GUI_OVER";
    static constexpr const char* kNameFont = "FONT_PLYER_NAME_TYPE";
    static constexpr const char* kCreditsCutscene = "properties\\Cutscenes\\Credits.xml";
    static constexpr const char* kCreditsScene = "properties\\SceneCutsceneCredits.xml";
    static constexpr const char* kCreditsGroup = "Credits";
    static constexpr const char* kCreditsAtlas = "properties/atlases/Credits_atlas.xml";
    // What the creation frame tells when a typed name cannot be used ("%s":
    // the name), and the id the told message is put under.
    static constexpr const char* kPlayerNotReadText = "MENU_PLAYER_NOT_READ";
    static constexpr const char* kNoRoomForPlayerText = "MENU_NO_ROOM_FOR_PLAYER";
    static constexpr const char* kPlayerNotSavedText = "MENU_PLAYER_NOT_SAVED";
    static constexpr const char* kNameMessageText = "MENU_NAME_MESSAGE";
    static constexpr int kNameFieldId = 6543;
    static constexpr int kOkButtonId = 8765;
    static constexpr int kNameFieldWidth = 360;
    static constexpr int kNameFieldHeight = 50;
    static constexpr int kNameMaxChars = 10;
    static constexpr int kEnterKey = 13;
    static constexpr float kRestoreProfileDelay = 1.5f;
    // The player-name frame starts this far above the screen and falls in this long.
    static constexpr float kNameFrameRise = 200.0f;
    static constexpr float kNameFrameFall = 0.5f;
    static constexpr int kGlowCount = 5;

    explicit TMenuScreen(GameApp* app);
    // Remembers the current profile as the one to restore next time.
    ~TMenuScreen() override;

    const char* GetClassName() const override { return "TMenuScreen"; }
    void OnAttached(WidgetManager* manager) override;
    // The name check of the creation frame; the menu never becomes the current game screen.
    void Update() override;
    void Draw(Graphics& g) override;
    // Moves a message shown with the name frame below the frame.
    void PlaceMessageBelowCreateFrame();
    void CharInput(wchar_t c) override;
    void KeyDown(int key) override;
    // Escape closes the one dialog on top as its own close does (No for the
    // quit question, the cancel button for the name frame); with none open it
    // asks whether to quit.
    void OnEscapeKey();
    // The first attachment builds the menu at once, later ones after the transition.
    void StartScreen() override;
    // Pops itself after the transition and leaves the program.
    void Leave() override;
    // Shows the options dialog.
    void OnEscape() override;
    // Asks whether to quit, and saves the profile at once.
    void OnCloseRequest() override;
    virtual void ShowCreateProfileFrame(bool show);

    // EditListener: Enter creates the typed profile and never reaches the
    // field; Escape is the menu's (OnEscapeKey).
    bool AcceptKey(int id, int key) override;
    // Counts the characters a key or a paste offers the name field, so that
    // the text it ends with tells whether some were cut off.
    bool AcceptChar(int id, wchar_t c) override;
    bool AcceptText(int id, const std::wstring& text) override;
    bool IsNameFullShown() const;

    void Setup();
    // Nothing without a current profile; else continues, or starts a new game.
    void OnPlayClicked();
    // The current profile's location, pushed after the transition; false
    // without a profile or for a location that cannot be made.
    bool ContinueGame();
    // The switch "-at=<class>": the first Play after it continues at that
    // location, whatever the profile held; an empty name drops the seed.
    static constexpr const char* kSeedLocationSwitch = "-at";
    static void SeedLocation(const std::string& className);
    void OpenTrophyRoom();
    void ShowCredits();
    void ShowYesNo(bool show);
    void OnYesClicked();
    void OnNoClicked();
    // Starts the glows once the menu panel has come to rest.
    void UpdateButtonGlows(int ignored);
    void EnablePlayButton();
    void ShowNewGameBadge();
    void TakeFocus();
    // Makes the input blocker take every click and pushes the screen over
    // the menu after the transition, taking the menu out of the widget tree.
    void PushLocation(const std::shared_ptr<GamesBase>& location);

    // --- The profile frames (TMenuScreenProfiles.cpp) ---
    void RestoreLastProfile();
    void UpdatePlayerNameFrame();
    void HidePlayerNameFrame();
    void OnChangeProfileClicked();
    // The typed name makes a new player, or chooses the listed player of
    // that name; when neither can be done, the frame stays and says why.
    void CreateTypedProfile();
    void ChooseTypedPlayer(const std::wstring& name);
    // Tells the text of that id with "%s" replaced by the name.
    void TellAboutName(const char* textId, const std::wstring& name);
    void SelectFirstProfile();

    bool IsSetUp() const { return mSetUp; }
    bool IsCreateFrameShown() const { return mCreateFrame; }
    bool IsNameFrameShown() const;
    bool IsQuestionShown() const;
    const boost::shared_ptr<Scene>& GetMenuScene() const { return mMenuScene; }
    const std::shared_ptr<ButtonEx>& GetPlayButton() const { return mPlayButton; }
    const std::shared_ptr<ButtonEx>& GetOptionsButton() const { return mOptionsButton; }
    const std::shared_ptr<ButtonEx>& GetQuitButton() const { return mQuitButton; }
    const std::shared_ptr<ButtonEx>& GetTrophiesButton() const { return mTrophiesButton; }
    const std::shared_ptr<ButtonEx>& GetCreditsButton() const { return mCreditsButton; }
    const std::shared_ptr<ButtonEx>& GetInputBlocker() const { return mInputBlocker; }
    const std::shared_ptr<ButtonEx>& GetQuestionBlocker() const { return mQuestionBlocker; }
    const std::shared_ptr<ButtonEx>& GetYesButton() const { return mYesButton; }
    const std::shared_ptr<ButtonEx>& GetNoButton() const { return mNoButton; }
    const std::shared_ptr<ButtonEx>& GetOkButton() const { return mOkButton; }
    const std::shared_ptr<ButtonEx>& GetCancelButton() const { return mCancelButton; }
    const std::shared_ptr<ButtonEx>& GetChangeProfileButton() const { return mChangeProfileButton; }
    const std::shared_ptr<EditWidget>& GetNameField() const { return mNameField; }
    const std::shared_ptr<SettingsDialog>& GetOptions() const { return mOptions; }
    const std::shared_ptr<ChooseProfileWidget>& GetChooser() const { return mChooser; }

private:
    // A menu button drawn and placed by the clip, when the scene has it.
    std::shared_ptr<ButtonEx> MakeMenuButton(const char* clipPath, void (TMenuScreen::*onClick)());
    // A button the clip places and draws, when the scene has it.
    void AnchorToClip(const std::shared_ptr<ButtonEx>& button, const char* clipPath, bool draws);
    // An invisible button over the whole game area, taking no clicks yet.
    std::shared_ptr<ButtonEx> MakeBlocker();
    void MakeCreateFrame();
    void StartSlideIn();
    void PlayClick();
    void PlayOver();
    // Runs the callback after the transition, from the command's finish.
    void AfterTransition(std::function<void()> callback);
    void RaiseInputBlocker();

    bool mCreateFrame = false;
    bool mSetUp = false;
    boost::shared_ptr<Scene> mMenuScene;
    Font* mNameFont = nullptr;
    std::shared_ptr<EditWidget> mNameField;
    // The name's length without its selection before the characters offered
    // since, and their count.
    int mNameLengthBefore = 0;
    int mNameCharsOffered = 0;
    std::shared_ptr<ButtonEx> mOkButton;
    std::shared_ptr<ButtonEx> mCancelButton;
    std::shared_ptr<ButtonEx> mYesButton;
    std::shared_ptr<ButtonEx> mNoButton;
    std::shared_ptr<ButtonEx> mQuestionBlocker;
    std::shared_ptr<ButtonEx> mPlayButton;
    std::shared_ptr<ButtonEx> mOptionsButton;
    std::shared_ptr<ButtonEx> mQuitButton;
    std::shared_ptr<ButtonEx> mTrophiesButton;
    std::shared_ptr<ButtonEx> mCreditsButton;
    std::shared_ptr<ButtonEx> mInputBlocker;
    std::shared_ptr<SettingsDialog> mOptions;
    std::shared_ptr<ChooseProfileWidget> mChooser;
    std::shared_ptr<ButtonEx> mChangeProfileButton;
    GameApp* mGameApp;
};

// Makes the location of a class name a profile continues in and has the menu
// push it; false, with nothing done, for a name of no location built.
bool CreateLocationByName(TMenuScreen& menu, const std::string& className);
// A new location of the class made with the application, not yet pushed;
// null for a class that is not built.
std::shared_ptr<GamesBase> MakeLocationByName(GameApp& app, const std::string& className);
// Whether the class is one of the locations built (it has a maker).
bool HasLocationMaker(const std::string& className);

}  // namespace Tesmi
