#pragma once
// The engine demo that the program runs until the game's application exists:
// it reads the demo content from "Game.pak" or from the plain folders of the
// folder it was started in, shows one screen (background, text, a button
// that plays a sound, an edit box and a slider) and quits when the window
// is closed.
#include "core/TesmiAppBase.h"

#include <memory>
#include <string>

namespace Tesmi {

class EngineDemoScreen;

class EngineDemoApp : public TesmiAppBase {
public:
    static constexpr const char* kResourceList = "properties/DemoResources.xml";
    static constexpr const char* kAtlasSet = "properties/DemoAtlas.xml";
    static constexpr const char* kTextTable = "properties/localized/Demo.xml";
    static constexpr const char* kResourceGroup = "Demo";
    static constexpr const char* kPackName = "Game.pak";

    // Remembers the working folder: the registry moves to the program's
    // folder before the content is mounted.
    EngineDemoApp();
    ~EngineDemoApp() override;

    void Prepare() override;
    void Start() override;
    void Shutdown() override;
    void HandleCloseRequest() override { Quit(); }

    // The folder the content is read from, ending in "/".
    const std::string& GetContentFolder() const { return mContentFolder; }
    // True when the content comes from the archive, false for plain folders.
    bool ReadsFromPack() const { return mFromPack; }
    EngineDemoScreen* GetScreen() const { return mScreen.get(); }

private:
    void MountContent();
    void LoadDemoContent();
    void ShowScreen();

    std::string mContentFolder;
    bool mFromPack = false;
    std::string mPackProblem;  // why an archive that is there was refused
    std::unique_ptr<EngineDemoScreen> mScreen;
};

}  // namespace Tesmi
