// The demo room's minigame hall: a sub-location with one minigame hot spot
// per minigame and level id. Each minigame adds its row to kHallSpots (and
// its spot to the hall's scene) until the chapters place it.
#include "shell/DemoRoomScreen.h"

#include <algorithm>
#include <string>

#include "game/Inventory.h"
#include "game/MinigamePointer.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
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

// The level a spot names after its prefix: "MgTrap_H" gives "H".
std::string SpotLevel(const std::string& spot)
{
    return spot.substr(spot.find('_') + 1);
}

std::shared_ptr<GamesBase> MakeStandIn(DemoRoomScreen& room, const std::string& spot)
{
    auto minigame = std::make_shared<DemoMinigameScreen>(room.GetApp());
    minigame->SetWinCallback(WinCallback(room, spot));
    minigame->SetExitCallback(ExitCallback(room, spot));
    return minigame;
}

// The rotation game of chapter H, and chapter A's in single-stage mode.
std::shared_ptr<GamesBase> MakeRotate(DemoRoomScreen& room, const std::string& spot, const char* scene,
                                      bool singleStage)
{
    auto minigame = std::make_shared<TRotateGame>(room.GetApp(), scene);
    if (singleStage)
        minigame->SetSingleStageMode();
    minigame->SetWinCallback(WinCallback(room, spot));
    minigame->SetExitCallback(ExitCallback(room, spot));
    return minigame;
}

std::shared_ptr<GamesBase> MakeRotateH(DemoRoomScreen& room, const std::string& spot)
{
    return MakeRotate(room, spot, "properties/SceneH_Rotate1.xml", false);
}

std::shared_ptr<GamesBase> MakeRotateA(DemoRoomScreen& room, const std::string& spot)
{
    return MakeRotate(room, spot, "properties/SceneA_Rotate.xml", true);
}

// The melody game reports melodies left; its last count, 1, comes once
// whether the game was completed or skipped, and counts as the win.
std::shared_ptr<GamesBase> MakeOrder(DemoRoomScreen& room, const std::string& spot)
{
    auto minigame = std::make_shared<TH1OrderGame>(room.GetApp());
    auto won = WinCallback(room, spot);
    minigame->SetProgressCallback([won](int left) mutable {
        if (left == 1)
            won();
    });
    return minigame;
}

// The sliding-block set the spot names; no exit callback.
std::shared_ptr<GamesBase> MakeSliders(DemoRoomScreen& room, const std::string& spot)
{
    auto minigame = std::make_shared<SlidersMinigame>(room.GetApp(), SpotLevel(spot));
    minigame->SetWinCallback(WinCallback(room, spot));
    return minigame;
}

// The pair-matching board of the level the spot names.
std::shared_ptr<GamesBase> MakeTwoMatching(DemoRoomScreen& room, const std::string& spot)
{
    auto minigame = std::make_shared<TwoMatchingMinigame>(room.GetApp(), SpotLevel(spot));
    minigame->SetWinCallback(WinCallback(room, spot));
    minigame->SetOnClose(ExitCallback(room, spot));
    return minigame;
}

// The trap board of the level the spot names.
std::shared_ptr<GamesBase> MakeTrap(DemoRoomScreen& room, const std::string& spot)
{
    auto minigame = std::make_shared<TrapMiniGame>(room.GetApp(), SpotLevel(spot));
    minigame->SetWinCallback(WinCallback(room, spot));
    minigame->SetExitCallback(ExitCallback(room, spot));
    return minigame;
}

// The wheels of the location the spot names; the hall keeps their group loaded.
std::shared_ptr<GamesBase> MakeWheels(DemoRoomScreen& room, const std::string& spot)
{
    if (ResourceManager* resources = room.GetApp() ? room.GetApp()->GetResourceManager() : nullptr)
        resources->LoadGroup(TMinigameWheels2D::kResourceGroup);
    auto minigame = std::make_shared<TMinigameWheels2D>(room.GetApp(), SpotLevel(spot));
    minigame->SetWinCallback(WinCallback(room, spot));
    minigame->SetExitCallback(ExitCallback(room, spot));
    return minigame;
}

// The letter riddle of the location the spot names; chapter D's riddle holds
// no group of its own, so the hall keeps it loaded.
std::shared_ptr<GamesBase> MakeRiddle(DemoRoomScreen& room, const std::string& spot)
{
    const std::string level = SpotLevel(spot);
    const bool holdGroup = level != "D";
    if (ResourceManager* resources = !holdGroup && room.GetApp() ? room.GetApp()->GetResourceManager() : nullptr)
        resources->LoadGroup(TRiddleGame::kResourceGroup);
    auto minigame = std::make_shared<TRiddleGame>(room.GetApp(), level, "Riddle_" + level, holdGroup);
    minigame->SetWinCallback(WinCallback(room, spot));
    minigame->SetOnClose(ExitCallback(room, spot));
    return minigame;
}

// The hidden-matching chest, opened as the chapters open it: no second argument.
std::shared_ptr<GamesBase> MakeHiddenMatching(DemoRoomScreen& room, const std::string& spot)
{
    auto minigame = std::make_shared<HiddenMatchingElements>(room.GetApp(), nullptr);
    minigame->SetWinCallback(WinCallback(room, spot));
    return minigame;
}

// The labyrinth with no next screen: it ends back in the hall, won, left or
// skipped, as every other minigame does.
std::shared_ptr<GamesBase> MakeLabyrinth(DemoRoomScreen& room, const std::string& spot)
{
    auto minigame = std::make_shared<TLabirynth>(room.GetApp());
    minigame->SetWinCallback(WinCallback(room, spot));
    minigame->SetExitCallback(ExitCallback(room, spot));
    return minigame;
}

struct HallSpot {
    const char* name;
    MinigameMaker make;
};

// The stand-in minigame first.
const HallSpot kHallSpots[] = {
    {"MgDemo", &MakeStandIn},
    {"MgRotate_H", &MakeRotateH},
    {"MgRotate_A", &MakeRotateA},
    {"MgOrder", &MakeOrder},
    {"MgSliders_Zero", &MakeSliders},
    {"MgSliders_First", &MakeSliders},
    {"MgTwoMatching_First", &MakeTwoMatching},
    {"MgTwoMatching_Second", &MakeTwoMatching},
    {"MgTrap_H", &MakeTrap},
    {"MgTrap_I", &MakeTrap},
    {"MgWheels_D", &MakeWheels},
    {"MgWheels_K", &MakeWheels},
    {"MgRiddle_D", &MakeRiddle},
    {"MgRiddle_F", &MakeRiddle},
    {"MgHiddenMatching", &MakeHiddenMatching},
    {"MgLabyrinth", &MakeLabyrinth},
};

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
                spot.name, nsFunctionInfo::Bind(&DemoRoomScreen::mOnHallSpotClick, this, nsFunctionInfo::_1), true)) {
            // The hover text names the spot's minigame.
            if (pointer->mObject)
                pointer->mObject->SetContext(std::string(kHallSpotTextPrefix) + spot.name);
            mHallSpots.push_back(pointer);
        }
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
    mHallSpotWon.clear();
    mApp->PushScreen(spot->make(*this, name), false);
}

void DemoRoomScreen::mOnHallMinigameWon(std::string spot)
{
    mHallSpotWon = spot;
    mHallResults.push_back(spot + " won");
    if (const boost::shared_ptr<MinigamePointer> pointer = FindHallSpot(spot))
        pointer->mMinigamePointerEnable(false);
    ShowMessage(kMinigameWonText, kMessageFadeTime);
}

void DemoRoomScreen::mOnHallMinigameLeft(std::string spot)
{
    // Leaving after the win: the player keeps the won message.
    if (spot == mHallSpotWon)
        return;
    mHallResults.push_back(spot + " left");
    ShowMessage(kMinigameLeftText, kMessageFadeTime);
}

TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnHallClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnHallBackClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnHallSpotClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnHallMinigameWon);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnHallMinigameLeft);

}  // namespace Tesmi
