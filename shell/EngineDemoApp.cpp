#include "shell/EngineDemoApp.h"

#include "core/FileUtils.h"
#include "resources/PakInterface.h"
#include "resources/ResourceManager.h"
#include "shell/EngineDemoScreen.h"

namespace Tesmi {

EngineDemoApp::EngineDemoApp() {
    mCompanyName = "Sarnwick";
    mProductName = "Velmorrow";
    mWindowTitle = L"Velmorrow";
    mWidth = 1024;
    mHeight = 768;
    // The demo's content is small: it loads on the main thread at start.
    mLoadingThreadEnabled = false;
    mContentFolder = GetCurrentFolder() + "/";
}

EngineDemoApp::~EngineDemoApp() = default;

void EngineDemoApp::Prepare() {
    MountContent();
    if (!LoadTextTable(kTextTable, true)) throw std::string("cannot read ") + kTextTable;
}

// The archive when the start folder holds one, else that folder's plain files.
void EngineDemoApp::MountContent() {
    auto* files = dynamic_cast<PakInterface*>(GetPakInterface());
    if (!files) throw std::string("no file interface installed");
    mFromPack = files->AddPakFile(mContentFolder + kPackName, "");
    if (!mFromPack) files->AddSearchPath(mContentFolder);
}

void EngineDemoApp::Start() {
    TesmiAppBase::Start();
    if (IsQuitting()) return;
    LoadDemoContent();
    ShowScreen();
}

void EngineDemoApp::LoadDemoContent() {
    LoadResourceFile(kResourceList);
    ResourceManager* resources = GetResourceManager();
    if (!resources->LoadAtlasSet(kAtlasSet) || !resources->LoadGroup(kResourceGroup))
        throw resources->ErrorMessage();
}

void EngineDemoApp::ShowScreen() {
    mScreen = std::make_unique<EngineDemoScreen>(*this);
}

void EngineDemoApp::Shutdown() {
    mScreen.reset();
    TesmiAppBase::Shutdown();
}

}  // namespace Tesmi
