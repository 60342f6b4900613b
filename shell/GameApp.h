#pragma once
// The game's application: it reads the content from "Game.pak" or from the
// plain folders of the folder it was started in, sets the class-wide values
// of the game classes, keeps the stack of full-window screens with the
// requests screens make for the next update, owns the notebook, and handles
// a window close and the player's wish to leave. It starts on the main menu,
// or on the engine demo screen with the switch "-engine_demo".
#include "core/TesmiAppBase.h"
#include "scenegraph/TCommandManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tesmi {

class EngineDemoScreen;
class GamesBase;
class NotebookInfo;
class Widget;

class GameApp : public TesmiAppBase {
public:
    static constexpr const char* kResourceList = "properties/DemoResources.xml";
    static constexpr const char* kAtlasSet = "properties/DemoAtlas.xml";
    static constexpr const char* kTextTable = "properties/localized/Demo.xml";
    static constexpr const char* kResourceGroup = "Demo";
    static constexpr const char* kPackName = "Game.pak";
    // The common resources of game screens and the demo room's own.
    static constexpr const char* kRoomResourceList = "properties/DemoRoomResources.xml";
    static constexpr const char* kCommonGroup = "Common";
    static constexpr const char* kRoomGroup = "DemoRoom";
    static constexpr const char* kRoomTextTable = "properties/localized/DemoRoom.xml";
    static constexpr const char* kTrophyResourceList = "properties/TrophiesResources.xml";
    static constexpr const char* kTrophyTextTable = "properties/localized/Trophies.xml";
    // The main menu's pictures, the pointer hint's and the inventory's count font.
    static constexpr const char* kShellResourceList = "properties/ShellResources.xml";
    static constexpr const char* kShellGroup = "Shell";
    static constexpr const char* kMenuTextTable = "properties/localized/Menu.xml";
    static constexpr const char* kHudResourceList = "properties/HudResources.xml";
    static constexpr const char* kHudTextTable = "properties/localized/Hud.xml";
    // The cutscenes' pictures, sounds and texts; the credits' group is loaded by its cutscene.
    static constexpr const char* kCutsceneResourceList = "properties/CutsceneResources.xml";
    static constexpr const char* kCutsceneGroup = "Cutscene";
    static constexpr const char* kCutsceneTextTable = "properties/localized/Cutscenes.xml";
    // The main menu's frames, chooser and options dialog, in the group "Shell".
    static constexpr const char* kMenuResourceList = "properties/MenuResources.xml";
    static constexpr const wchar_t* kDemoProfileName = L"Demo";
    // The points of discoveries and trophies.
    static constexpr const char* kPointsProperties = "PointsMap";
    // The demo room stands in for the first location: chapter "1", code "A".
    static constexpr const char* kRoomLocation = "A";
    // The developer's switch that starts on the engine demo screen.
    static constexpr const char* kEngineDemoSwitch = "-engine_demo";
    // A close request over a screen that cannot answer it is looked at again after this.
    static constexpr float kCloseRequestRetry = 2.0f;

    // Remembers the working folder (the registry moves to the program's
    // folder before the content is mounted) and sets the class-wide values
    // that must hold before any game screen exists.
    GameApp();
    ~GameApp() override;

    void HandleArgument(const std::string& text) override;
    void Prepare() override;
    // Reads the content on the main thread, sets the loading's class-wide
    // values and pushes the main menu (or the engine demo screen).
    void Start() override;
    // Screens leave bottom first, then the class-wide values, then the framework.
    void Shutdown() override;
    // The main menu asks its question; a game screen handles the request
    // first and leaves through RequestExit when the player confirms; the
    // engine demo quits; any other screen is looked at again in 2 seconds.
    void HandleCloseRequest() override;
    // The top game screen is unpaused and saves its progress and, when it
    // goes, the profile; then the program quits at the user's request.
    void RequestExit() override;
    NotebookInfo* GetNotebookInfo() override { return mNotebook.get(); }

    // --- Screen stack ---
    void PushScreen(std::shared_ptr<Widget> screen, bool detachPrevious) override;
    void FocusTopScreen() override;
    // Takes the screen out of the widget tree and every entry of it off the
    // stack; it is released after the frame.
    void RemoveScreen(std::shared_ptr<Widget> screen) override;
    void PopScreen() override;
    // Requests carried out by the next update, the last made first.
    void RemoveScreenLater(std::shared_ptr<Widget> screen) override;
    void PopScreenLater() override;
    void PopToFirstScreenLater() override;
    virtual void PushScreenLater(std::shared_ptr<Widget> screen);
    // The framework's update; then, while running, the loading screen's end,
    // the requests, a quit on an empty stack and the application's commands.
    void UpdateApplication(float seconds) override;

    const std::vector<std::shared_ptr<Widget>>& GetScreenStack() const { return mStack; }
    Widget* GetTopScreen() const { return mStack.empty() ? nullptr : mStack.back().get(); }
    // The top screen when it is a game screen, else null.
    GamesBase* GetTopGameScreen() const;
    std::size_t GetPendingRequestCount() const { return mRequests.size(); }
    TCommandManager& GetCommandManager() { return mCommands; }

    // --- Profiles ---
    // The last current profile, or the profile "Demo", made when missing;
    // false when none could be made current.
    bool RestoreLastProfile();

    // --- The demo room ---
    // Loads the room's content once; false, with the reason kept and logged,
    // when it cannot be read.
    bool PrepareDemoRoom();
    // A new room pushed over the top screen, taking it out of the widget tree.
    bool OpenDemoRoom();
    // Pushes the trophy room of the current profile over the top screen.
    void OpenTrophyRoom();
    // A room that fails to start reports here.
    void ReportRoomError(const std::string& text);
    // The last error met opening the room; empty when none.
    const std::string& GetRoomError() const { return mRoomError; }

    // The folder the content is read from, ending in "/".
    const std::string& GetContentFolder() const { return mContentFolder; }
    // True when the content comes from the archive, false for plain folders.
    bool ReadsFromPack() const { return mFromPack; }
    bool StartsOnEngineDemo() const { return mEngineDemo; }
    // The engine demo screen while it lives; null without "-engine_demo".
    EngineDemoScreen* GetScreen() const { return mScreen.get(); }

protected:
    // Observation points: a screen entered the stack or left it.
    virtual void OnScreenPushed(Widget& /*screen*/) {}
    virtual void OnScreenRemoved(Widget& /*screen*/) {}

private:
    void MountContent();
    void LoadDemoContent();
    // The class-wide values the loading sets.
    void ApplyLoadingSettings();
    void ShowFirstScreen();
    void RunRequests();
    // Ends what a removed screen would still run this frame: it is released after the frame.
    void Release(const std::shared_ptr<Widget>& screen);

    std::string mContentFolder;
    bool mFromPack = false;
    bool mMountedFolder = false;
    bool mEngineDemo = false;
    std::string mPackProblem;  // why an archive that is there was refused
    std::shared_ptr<EngineDemoScreen> mScreen;
    std::vector<std::shared_ptr<Widget>> mStack;
    // Requests for the next update, the newest first.
    std::vector<std::function<void()>> mRequests;
    std::unique_ptr<NotebookInfo> mNotebook;
    TCommandManager mCommands;
    bool mRoomLoaded = false;
    std::string mRoomError;
};

}  // namespace Tesmi
