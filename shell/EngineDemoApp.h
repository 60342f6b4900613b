#pragma once
// The engine demo that the program runs until the game's application exists:
// it reads the demo content from "Game.pak" or from the plain folders of the
// folder it was started in, shows the engine demo screen (background, text,
// a button that plays a sound, an edit box, a slider and a button that opens
// the demo room) and quits when the window is closed.
//
// It keeps the least screen stack a game needs: a pushed screen covers the
// one below it (hidden, and told through ScreenCovered), removals asked for
// during a frame are carried out after that frame's drawing, a close request
// goes to the top game screen first, and a demo profile is current.
#include "core/TesmiAppBase.h"

#include <memory>
#include <string>
#include <vector>

namespace Tesmi {

class EngineDemoScreen;
class GamesBase;
class NotebookInfo;
class Widget;

class EngineDemoApp : public TesmiAppBase {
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
    static constexpr const wchar_t* kDemoProfileName = L"Demo";
    // The points of discoveries and trophies.
    static constexpr const char* kPointsProperties = "PointsMap";
    // The notebook's one chapter and the room's location code.
    static constexpr const char* kNotebookChapter = "1";
    static constexpr const char* kRoomLocation = "DEMO";

    // Remembers the working folder: the registry moves to the program's
    // folder before the content is mounted.
    EngineDemoApp();
    ~EngineDemoApp() override;

    void Prepare() override;
    void Start() override;
    void Shutdown() override;
    // Draws the frame, then carries out the removals asked for during it.
    void Draw() override;
    // A game screen on top is asked first (it may ask the player); the
    // program then ends through RequestExit. Anything else quits at once.
    void HandleCloseRequest() override;
    // The top game screen is unpaused and saves its progress and the profile; then quit.
    void RequestExit() override;
    NotebookInfo* GetNotebookInfo() override { return mNotebook.get(); }

    // --- Screen stack ---
    // Tells the old top screen it is covered, hides it and shows the new one over it.
    void PushScreen(std::shared_ptr<Widget> screen) override;
    void FocusTopScreen() override;
    // Takes the screen out of the stack and the widget tree now; it is
    // released after the frame. The screen below becomes the top again.
    void RemoveScreen(std::shared_ptr<Widget> screen) override;
    void PopScreen() override;
    // The same after the current frame: a screen that asks for its own
    // removal during its update or input event goes on running until then.
    void RemoveScreenLater(std::shared_ptr<Widget> screen) override;
    void PopScreenLater() override;
    void PopToFirstScreenLater() override;
    const std::vector<std::shared_ptr<Widget>>& GetScreenStack() const { return mStack; }
    Widget* GetTopScreen() const { return mStack.empty() ? nullptr : mStack.back().get(); }
    // The top screen when it is a game screen, else null.
    GamesBase* GetTopGameScreen() const;

    // Loads the room's content and pushes the demo room; false, with the
    // reason kept and logged, when its content cannot be read.
    bool OpenDemoRoom();
    // Pushes the trophy room of the demo profile over the top screen.
    void OpenTrophyRoom();
    // A room that fails to start reports here and goes back to the engine demo.
    void ReportRoomError(const std::string& text);
    // The last error met opening the room; empty when none.
    const std::string& GetRoomError() const { return mRoomError; }

    // The folder the content is read from, ending in "/".
    const std::string& GetContentFolder() const { return mContentFolder; }
    // True when the content comes from the archive, false for plain folders.
    bool ReadsFromPack() const { return mFromPack; }
    EngineDemoScreen* GetScreen() const { return mScreen.get(); }

protected:
    // Observation points: a screen entered the stack or left it.
    virtual void OnScreenPushed(Widget& /*screen*/) {}
    virtual void OnScreenRemoved(Widget& /*screen*/) {}

private:
    void MountContent();
    void LoadDemoContent();
    // What the game's application sets while it loads: the bubble font,
    // anchor and wrap width, the message portrait and the cursor images.
    void ApplyLoadingSettings();
    void SelectDemoProfile();
    void ShowScreen();
    void CarryOutRemovals();
    void Uncover();

    std::string mContentFolder;
    bool mFromPack = false;
    bool mMountedFolder = false;
    std::string mPackProblem;  // why an archive that is there was refused
    std::shared_ptr<EngineDemoScreen> mScreen;
    std::unique_ptr<NotebookInfo> mNotebook;
    std::vector<std::shared_ptr<Widget>> mStack;
    std::vector<std::weak_ptr<Widget>> mPendingRemovals;
    bool mPendingPopToFirst = false;
    bool mRoomLoaded = false;
    std::string mRoomError;
};

}  // namespace Tesmi
