// The demo room's minigame hall: a sub-location with one minigame hot spot
// per minigame and level id. Each minigame adds its row to kHallSpots (and
// its spot to the hall's scene) until the chapters place it.
#include "shell/DemoRoomScreen.h"

#include <algorithm>

#include "game/Inventory.h"
#include "game/MinigamePointer.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/DemoMinigameScreen.h"
#include "shell/GameApp.h"

namespace Tesmi {

namespace {

// Builds a spot's minigame with the room's win and exit callbacks for it.
using MinigameMaker = std::shared_ptr<GamesBase> (*)(DemoRoomScreen& room, const std::string& spot);

// The callbacks take whatever arguments a minigame passes and ignore them.
auto WinCallback(DemoRoomScreen& room, const std::string& spot)
{
    return nsFunctionInfo::Bind(&DemoRoomScreen::mOnHallMinigameWon, &room, spot);
}

auto ExitCallback(DemoRoomScreen& room, const std::string& spot)
{
    return nsFunctionInfo::Bind(&DemoRoomScreen::mOnHallMinigameLeft, &room, spot);
}

std::shared_ptr<GamesBase> MakeStandIn(DemoRoomScreen& room, const std::string& spot)
{
    auto minigame = std::make_shared<DemoMinigameScreen>(room.GetApp());
    minigame->SetWinCallback(WinCallback(room, spot));
    minigame->SetExitCallback(ExitCallback(room, spot));
    return minigame;
}

// The wheels of locations D and K; the hall keeps their group loaded.
std::shared_ptr<GamesBase> MakeWheels(DemoRoomScreen& room, const std::string& spot, const char* letter)
{
    if (ResourceManager* resources = room.GetApp() ? room.GetApp()->GetResourceManager() : nullptr)
        resources->LoadGroup(TMinigameWheels2D::kResourceGroup);
    auto minigame = std::make_shared<TMinigameWheels2D>(room.GetApp(), letter);
    minigame->SetWinCallback(WinCallback(room, spot));
    minigame->SetExitCallback(ExitCallback(room, spot));
    return minigame;
}

std::shared_ptr<GamesBase> MakeWheelsD(DemoRoomScreen& room, const std::string& spot)
{
    return MakeWheels(room, spot, "D");
}

std::shared_ptr<GamesBase> MakeWheelsK(DemoRoomScreen& room, const std::string& spot)
{
    return MakeWheels(room, spot, "K");
}

struct HallSpot {
    const char* name;
    MinigameMaker make;
};

// The stand-in minigame first.
const HallSpot kHallSpots[] = {{"MgDemo", &MakeStandIn},
                               {"MgWheels_D", &MakeWheelsD},
                               {"MgWheels_K", &MakeWheelsK}};

}  // namespace

bool DemoRoomScreen::MakeHall()
{
    mHall.Reset();
    mHall.mScene->SetOwner(this);
    if (!mHall.mScene->Load(kHallSceneFile))
        return false;
    SetCurrentSubGame(&mHall);
    mHall.mScene->ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
    for (const HallSpot& spot : kHallSpots) {
        if (const boost::shared_ptr<MinigamePointer> pointer = CreateMinigamePointerEx(
                spot.name, nsFunctionInfo::Bind(&DemoRoomScreen::mOnHallSpotClick, this, nsFunctionInfo::_1), true))
            mHallSpots.push_back(pointer);
    }
    if (const boost::shared_ptr<ActiveObject> back = CreateActiveObjectFromScene("_root", "HallBack", "HallBack")) {
        back->mClickHandler = nsFunctionInfo::Bind(&DemoRoomScreen::mOnHallBackClick, this, nsFunctionInfo::_1);
        AttachArrowHover(back, "_root.HallBack", mHall.mScene.get());
    }
    mHall.mContainer->SetObjectsDisabled(true);
    return true;
}

boost::shared_ptr<MinigamePointer> DemoRoomScreen::FindHallSpot(const std::string& name) const
{
    const auto found = std::find_if(mHallSpots.begin(), mHallSpots.end(),
                                    [&](const boost::shared_ptr<MinigamePointer>& spot) { return spot && spot->mName == name; });
    return found != mHallSpots.end() ? *found : nullptr;
}

void DemoRoomScreen::mOnHallClick(ActiveObject&) { Walk(mHall, mRoom); }

void DemoRoomScreen::mOnHallBackClick(ActiveObject&) { Walk(mRoom, mHall); }

void DemoRoomScreen::mOnHallSpotClick(ActiveObject& clicked)
{
    const std::string& name = clicked.GetName();
    const auto spot = std::find_if(std::begin(kHallSpots), std::end(kHallSpots),
                                   [&](const HallSpot& s) { return name == s.name; });
    if (spot == std::end(kHallSpots) || !mApp)
        return;
    mApp->PushScreen(spot->make(*this, name), false);
}

void DemoRoomScreen::mOnHallMinigameWon(std::string spot)
{
    mHallResults.push_back(spot + " won");
    if (const boost::shared_ptr<MinigamePointer> pointer = FindHallSpot(spot))
        pointer->mMinigamePointerEnable(false);
    ShowMessage(kMinigameWonText, kMessageFadeTime);
}

void DemoRoomScreen::mOnHallMinigameLeft(std::string spot)
{
    mHallResults.push_back(spot + " left");
    ShowMessage(kMinigameLeftText, kMessageFadeTime);
}

TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnHallClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnHallBackClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnHallSpotClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnHallMinigameWon);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnHallMinigameLeft);

}  // namespace Tesmi
