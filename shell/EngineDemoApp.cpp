#include "shell/EngineDemoApp.h"

#include "core/DebugLog.h"
#include "core/FileUtils.h"
#include "graphics/widgets/WidgetManager.h"
#include "resources/PakInterface.h"
#include "resources/ResourceManager.h"
#include "shell/EngineDemoScreen.h"

#include <filesystem>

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
    if (LoadTextTable(kTextTable, true)) return;
    const std::string cannotRead = std::string("cannot read ") + kTextTable + " in " + mContentFolder + ": ";
    if (!mPackProblem.empty()) throw cannotRead + mPackProblem;
    throw cannotRead + "start the program in its content folder";
}

// The archive when the start folder holds one, else that folder's plain
// files. An archive that is there but refused is logged with the reason.
void EngineDemoApp::MountContent() {
    auto* files = dynamic_cast<PakInterface*>(GetPakInterface());
    if (!files) throw std::string("no file interface installed");
    const std::string pack = mContentFolder + kPackName;
    mFromPack = files->AddPakFile(pack, "");
    mPackProblem.clear();
    if (mFromPack) return;
    std::error_code ignored;
    if (std::filesystem::exists(pack, ignored)) {
        mPackProblem = files->ErrorText();
        WriteLogLine(kLogWarning, (mPackProblem + "; reading the plain folders instead").c_str());
    }
    files->AddSearchPath(mContentFolder);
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
    // A resource of the group that fails to load leaves an error but no failed result.
    if (!resources->LoadAtlasSet(kAtlasSet) || !resources->LoadGroup(kResourceGroup) || resources->HasError())
        throw resources->ErrorMessage();
}

void EngineDemoApp::ShowScreen() {
    mScreen = std::make_unique<EngineDemoScreen>(*this);
    GetWidgetManager()->AddWidget(mScreen.get());
}

void EngineDemoApp::Shutdown() {
    if (mScreen) {
        mScreen->RemoveFromParent();
        mScreen.reset();
    }
    TesmiAppBase::Shutdown();
}

}  // namespace Tesmi
