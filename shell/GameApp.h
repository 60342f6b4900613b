#pragma once
// The game's application: it mounts the content ("Game.pak" in the folder it
// was started in, in "../Resources/" or in "../../../", else the plain
// folders), reads the text tables, resource lists and atlases, and brings
// the game from the logo splash through the title loading screen (the
// common groups load on a second thread) and the intro to the main menu; the
// same loading screen covers groups queued during play. It sets the
// class-wide values of the game classes, keeps the stack of full-window
// screens with the requests screens make for the next update, owns the
// notebook, and handles a window close and the player's wish to leave.
// "/cutscene" plays only that cutscene; "-engine_demo" skips the road and
// starts on the engine demo screen.
#include "core/CpuTally.h"
#include "core/TesmiAppBase.h"
#include "scenegraph/TCommandManager.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tesmi {

class EngineDemoScreen;
class GamesBase;
class LoadingScreen;
class NotebookInfo;
class PakInterface;
class Widget;

class GameApp : public TesmiAppBase {
public:
    // The start-up road's content.
    static constexpr const char* kPackFolders[] = {"", "../Resources/", "../../../"};
    static constexpr const char* kPlainFolders[] = {"../2dGame/data/Game/", "../../../../2dGame/data/Game/"};
    static constexpr const char* kTeamNamesTable = "properties/localized/TeamNames.xml";
    static constexpr const char* kCommonTextTable = "properties/localized/Common.xml";
    static constexpr const char* kTitleText = "TITLE_OF_THE_GAME";
    static constexpr const char* kResourceLists[] = {
        "properties/TavikRennow_res.xml", "properties/TavikRennow_res_fonts.xml",
        "properties/TavikRennow_res_mgBackgr.xml", "properties/TavikRennow_res_sounds.xml"};
    static constexpr const char* kAtlasSets[] = {
        "properties/atlases/TitleScreen_atlas.xml", "properties/atlases/WowScreen_atlas.xml",
        "properties/atlases/Common_atlas_1.xml", "properties/atlases/Common_atlas_2.xml"};
    static constexpr const char* kTitleGroup = "TitleScreen";
    static constexpr const char* kWowScreenGroup = "WowScreen";
    static constexpr const char* kSecondResourceList = "properties/2DGame_res2.xml";
    static constexpr const char* kSetList = "properties/SetList.xml";
    static constexpr const char* kCutsceneScene = "properties\\SceneCutscene.xml";
    static constexpr const char* kResourceList = "properties/DemoResources.xml";
    static constexpr const char* kAtlasSet = "properties/DemoAtlas.xml";
    static constexpr const char* kTextTable = "properties/localized/Demo.xml";
    static constexpr const char* kResourceGroup = "Demo";
    static constexpr const char* kPackName = "Game.pak";
    // The common resources of game screens and the demo room's own.
    static constexpr const char* kRoomResourceList = "properties/DemoRoomResources.xml";
    static constexpr const char* kCommonGroup = "CommonGame1";
    static constexpr const char* kRoomGroup = "DemoRoom";
    static constexpr const char* kRoomTextTable = "properties/localized/DemoRoom.xml";
    static constexpr const char* kTrophyResourceList = "properties/TrophiesResources.xml";
    static constexpr const char* kTrophyTextTable = "properties/localized/Trophies.xml";
    // The main menu's pictures, the pointer hint's and the inventory's count font.
    static constexpr const char* kShellResourceList = "properties/ShellResources.xml";
    static constexpr const char* kShellGroup = "CommonGame2";
    static constexpr const char* kMenuTextTable = "properties/localized/Menu.xml";
    static constexpr const char* kHudResourceList = "properties/HudResources.xml";
    static constexpr const char* kNotebookResourceList = "properties/NotebookResources.xml";
    static constexpr const char* kHudTextTable = "properties/localized/Hud.xml";
    // The cutscenes' pictures, sounds and texts: the intro's in the group "WowScreen"; the credits' group is loaded by its cutscene.
    static constexpr const char* kCutsceneResourceList = "properties/CutsceneResources.xml";
    static constexpr const char* kCutsceneTextTable = "properties/localized/Cutscenes.xml";
    // The main menu's frames, chooser and options dialog, in the group "Shell".
    static constexpr const char* kMenuResourceList = "properties/MenuResources.xml";
    // The pipe-rotation minigame's group "RotateGame".
    static constexpr const char* kRotateResourceList = "properties/RotateResources.xml";
    static constexpr const char* kSlidersResourceList = "properties/SlidersResources.xml";
    // The pair-matching minigame's group "TwoMatchingMinigame".
    static constexpr const char* kTwoMatchingResourceList = "properties/TwoMatchingResources.xml";
    // The trap minigame's group "TrapMiniGame".
    static constexpr const char* kTrapResourceList = "properties/TrapResources.xml";
    // The wheels minigame's group "WheelsMinigame2D", loaded by the hall for its spots.
    static constexpr const char* kWheelsResourceList = "properties/WheelsResources.xml";
    // Every resource list start-up reads after kResourceLists, in its order. An
    // image made later from its path alone joins the group of the last section
    // read, so the ambient list comes first.
    static constexpr const char* kStartResourceLists[] = {
        "properties/AmbientResources.xml", kResourceList, kRoomResourceList, kTrophyResourceList,
        kShellResourceList, kHudResourceList, kCutsceneResourceList, kMenuResourceList, kNotebookResourceList,
        kRotateResourceList, "properties/MelodyResources.xml", kSlidersResourceList, kTwoMatchingResourceList,
        kTrapResourceList, kWheelsResourceList, "properties/RiddleResources.xml", "properties/MemoResources.xml",
        "properties/HiddenMatchingResources.xml", "properties/LabyrinthResources.xml",
        "properties/LocationAResources.xml", "properties/LocationBResources.xml", "properties/LocationDResources.xml",
        "properties/LocationEResources.xml", "properties/LocationFResources.xml", "properties/LocationGResources.xml",
        "properties/LocationHResources.xml", "properties/LocationIResources.xml", "properties/LocationJResources.xml",
        "properties/LocationKResources.xml", "properties/LocationLResources.xml"};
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
    // The CPU time start-up spent loading content so far (lists, text tables,
    // the splash's pictures, the groups up to the menu's), on whichever thread.
    CpuTally& ContentLoading() { return mContentLoading; }
    // Mounts the content and reads the text tables; the window title becomes
    // the text "TITLE_OF_THE_GAME". Without any content to read it is a
    // fatal start-up error.
    void Prepare() override;
    // Reads the resource lists, atlases, trophy texts and points, then pushes
    // the named cutscene or the splash screen (the engine demo loads the
    // common groups here and starts at once).
    void Start() override;

    // --- The start-up road ---
    // Loads the title group, pushes the title loading screen and starts the
    // loading thread. A title group that fails is a fatal start-up error.
    void OnSplashFinished();
    // The loading thread's work: the intro's and the common groups, the
    // second resource list and the class-wide values. A failure is kept for
    // the main thread, which reports it.
    void LoadContent() override;
    // Main thread, once the loading thread is over: a failed loading is a
    // fatal start-up error; otherwise the title group goes and the intro comes.
    void OnLoadingComplete() override;
    // Pushes a loading screen (the title variant for -1) unless one is
    // present; stops the music of a short stack.
    bool OnGroupLoadStart(int total) override;
    // Any thread: only flags, read by the next update.
    void OnResourceLoaded() override { mLoadingRedraw = true; }
    void OnGroupLoadEnd() override { mLoadingDone = true; }
    void ShowWowScreen();
    void UnloadWowScreenGroup();
    LoadingScreen* GetLoadingScreen() const { return mLoadingScreen.get(); }

    // Mounts the content for a program started in `folder` (ending in "/"):
    // the first archive that opens, else the plain folders and `folder`
    // itself, whose prefixes are appended to `searchPaths`. Answers whether an
    // archive was mounted (its path in `packPath`); `packProblem` tells why an
    // archive that is there was refused.
    static bool MountContentFrom(PakInterface& files, const std::string& folder,
                                 std::vector<std::string>& searchPaths, std::string& packProblem,
                                 std::string* packPath = nullptr);
    // Screens leave bottom first, then the class-wide values, then the framework.
    void Shutdown() override;
    // The main menu asks its question; a game screen handles the request
    // first and leaves through RequestExit when the player confirms; the
    // engine demo quits; any other screen is looked at again in 2 seconds.
    void HandleCloseRequest() override;
    // The top game screen is unpaused and saves the profile when it goes;
    // every game screen on the stack saves its progress, the top first; then
    // the program quits at the user's request.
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
    // The stack's shared pointer to the screen; empty when it is not on the stack.
    std::shared_ptr<Widget> FindScreen(const Widget* screen) const;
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
    void LoadStartContent();
    // The engine demo's way: the groups on the main thread, then its screen.
    void StartEngineDemo();
    // The class-wide values the loading sets; those of services the main
    // thread uses meanwhile (music sets, cursors) are set by the main thread.
    void ApplyLoadingSettings();
    void ApplyMainThreadSettings();
    void RunRequests();
    // Ends what a removed screen would still run this frame: it is released after the frame.
    void Release(const std::shared_ptr<Widget>& screen);

    std::string mContentFolder;
    bool mFromPack = false;
    std::vector<std::string> mSearchPaths;  // the folder prefixes mounted, taken away at shutdown
    std::string mPackPath;                  // the archive mounted, taken away at shutdown
    bool mEngineDemo = false;
    std::string mPackProblem;  // why an archive that is there was refused
    std::shared_ptr<EngineDemoScreen> mScreen;
    // Set by the loading threads, acted on by the next update.
    std::atomic<bool> mLoadingDone{false};
    std::atomic<bool> mLoadingRedraw{false};
    std::shared_ptr<LoadingScreen> mLoadingScreen;
    // Why the start-up loading failed; written by the loading thread before it ends.
    CpuTally mContentLoading;
    std::string mLoadError;
    std::vector<std::shared_ptr<Widget>> mStack;
    // Requests for the next update, the newest first.
    std::vector<std::function<void()>> mRequests;
    std::unique_ptr<NotebookInfo> mNotebook;
    TCommandManager mCommands;
    bool mRoomLoaded = false;
    std::string mRoomError;
};

}  // namespace Tesmi
