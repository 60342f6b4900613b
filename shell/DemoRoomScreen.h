#pragma once
// The demo room: a game screen over the room's scene with three clickable
// objects (a chest that fires a sparkle, a lamp whose glow is switched on and
// off, a painting), two items to pick into the inventory bar, a pedestal
// that takes the gem, an exit to an alcove and back, a welcome message, a bat
// and a fish now and then, and the HUD's in-game menu on Escape. It stands in
// for the first location: it
// records itself as the profile's location to continue in when it begins.
// A room whose scene cannot be read reports the reason and goes back too.
#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/export.hpp>

#include "game/HOSubgame.h"
#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ActiveObject;
class ChangeLocationPtr;
class GameApp;
class MinigamePointer;

class DemoRoomScreen : public TakeUseGamesBase {
public:
    static constexpr const char* kSceneFile = "properties\\SceneDemoRoom.xml";
    static constexpr const char* kAlcoveSceneFile = "properties\\SceneDemoAlcove.xml";
    static constexpr const char* kCloseUpSceneFile = "properties\\SceneDemoCloseUp.xml";
    static constexpr const char* kHallSceneFile = "properties\\SceneDemoHall.xml";
    static constexpr const char* kMinigameWonText = "DEMO_MINIGAME_WON";
    static constexpr const char* kMinigameLeftText = "DEMO_MINIGAME_LEFT";
    // A hall spot's hover text: this prefix and the spot's name.
    static constexpr const char* kHallSpotTextPrefix = "DEMO_HALL_SPOT_";
    static constexpr const char* kCloseUpDoneText = "DEMO_ROOM_HO_DONE";
    static constexpr const char* kWelcomeText = "DEMO_ROOM_WELCOME";
    static constexpr const char* kLampGlow = "_root.Lamp.Glow";
    static constexpr const char* kSparkle = "_root.Sparkle";
    static constexpr float kMessageFadeTime = 0.5f;
    // The room's ambient loop, which ends with the screen.
    static constexpr const char* kHum = "SND_DEMO_ROOM_LOOP";
    static constexpr float kHumVolume = 0.4f;
    // Hot spots: a minigame placeholder and the door back to the main menu.
    static constexpr const char* kMinigameSpot = "MinigameSpot";
    static constexpr const char* kDoorSpot = "DoorSpot";
    static constexpr const char* kDoorIndicator = "Exit";
    // Hint ids: the key, then the gem, then the gem on the pedestal.
    static constexpr int kKeyHint = 10;
    static constexpr int kGemHint = 20;
    static constexpr int kPedestalHint = 30;
    // The alcove's code in the notebook; the room's is GameApp::kRoomLocation.
    static constexpr const char* kAlcoveLocation = "B";

    // The content files the room reads besides its resource group's.
    static std::vector<std::string> ContentFiles();

    explicit DemoRoomScreen(GameApp* app);
    // A screen without an application, as a saved game's reader makes one.
    DemoRoomScreen() : DemoRoomScreen(nullptr) {}
    ~DemoRoomScreen() override;

    const char* GetClassName() const override { return "DemoRoomScreen"; }
    void OnAttached(WidgetManager* manager) override;
    void StartScreen() override;
    void Leave() override;
    // The key T opens the trophy room over the room, after its transition.
    void KeyDown(int key) override;
    static constexpr int kTrophyRoomKey = 'T';
    // The held item goes back, then the saved game is written.
    void SaveProgress() override;
    // The room's own field after the adventure state: the lamp.
    // The hot spots go with the rest of the set-up, the hall's after the room's.
    void mReset() override;
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }
    void Draw(Graphics& g) override;

    bool IsLampLit() const { return mLampLit; }
    // How long the welcome message shows, as the message panel computed it.
    float GetWelcomeSeconds() const { return mWelcomeSeconds; }
    // The texts of the bubbles while they show; empty otherwise.
    std::string GetHoverText() const;
    std::string GetDescriptionText() const;
    std::string GetMessageText() const;

    // Click handlers of the room's objects, registered by name.
    void mOnLampClick(ActiveObject& lamp);
    void mOnChestClick(ActiveObject& chest);
    void mOnPaintingClick(ActiveObject& painting);
    void mOnFootprintClick(ActiveObject& footprint);
    void mOnMinigameClick(ActiveObject& spot);
    void mOnDoorClick(ActiveObject& door);
    // Delayed steps, registered so that a saved game keeps them.
    void mCloseRoom();
    void mOpenTrophyRoom();
    // The ambient bat and fish: each schedules its next appearance.
    static constexpr const char* kBatImage = "IMAGE_DEMO_BAT";
    static constexpr const char* kBatSound = "SND_DEMO_BAT";
    static constexpr float kFirstBatDelay = 9.0f;
    static constexpr float kBatPause = 14.0f;
    static constexpr float kFirstFishDelay = 4.0f;
    void mLaunchBat();
    void mJumpFish();

    const boost::shared_ptr<MinigamePointer>& GetMinigameSpot() const { return mMinigameSpot; }
    const boost::shared_ptr<ChangeLocationPtr>& GetDoorSpot() const { return mDoorSpot; }
    void mOnAlcoveClick(ActiveObject& exit);
    void mOnBackClick(ActiveObject& exit);

    sSubGame& GetRoom() { return mRoom; }
    sSubGame& GetAlcove() { return mAlcove; }

    // The hidden-object close-up behind the room's second exit.
    HOSubgame& GetCloseUp() { return mCloseUp; }
    void mOnCloseUpClick(ActiveObject& exit);
    void mOnLeaveCloseUpClick(ActiveObject& exit);
    // After the transition: the walk into the close-up.
    void mEnterCloseUp();
    // Every object found: back to the room with the bar shown.
    void mOnCloseUpDone();
    // The close-up's list takes the held item first.
    void CheckHeldItemOnHOLists() override;
    // The base update, then the close-up's cursor.
    void UpdateElapsed(float seconds) override;

    // The minigame hall behind the room's third exit (DemoRoomHall.cpp): one
    // minigame hot spot per minigame and level. A spot's click builds its
    // minigame, hands it the win and exit callbacks below bound with the
    // spot's name, and pushes it over the room.
    sSubGame& GetHall() { return mHall; }
    const std::vector<boost::shared_ptr<MinigamePointer>>& GetHallSpots() const { return mHallSpots; }
    // Null when the hall has no spot of that name.
    boost::shared_ptr<MinigamePointer> FindHallSpot(const std::string& name) const;
    void mOnHallClick(ActiveObject& exit);
    void mOnHallBackClick(ActiveObject& exit);
    void mOnHallSpotClick(ActiveObject& spot);
    // Record the result ("<spot> won" or "<spot> left") and tell the player;
    // a won spot is disabled. A minigame that won (or was skipped, which
    // counts as its win) and then leaves is reported as won only.
    void mOnHallMinigameWon(std::string spot);
    void mOnHallMinigameLeft(std::string spot);
    const std::vector<std::string>& GetHallResults() const { return mHallResults; }

private:
    // The clickable objects from their descriptions in the scene.
    void MakeObjects();
    void MakeHotSpots();
    // The hints in the order the hint button offers them: from the alcove
    // back to the room while the room has something to do, then the room's.
    void MakeHints();
    // The alcove behind the room's exit; false when its scene cannot be read.
    bool MakeAlcove();
    // The close-up and its way back; false when its scene cannot be read.
    bool MakeCloseUp();
    // The hall, its spots and its way back; false when its scene cannot be read.
    bool MakeHall();
    // Walks into `to`; the objects of `from` stop taking clicks.
    void Walk(sSubGame& to, sSubGame& from);
    // Records the sub-location in the notebook as discovered.
    void Discover(const sSubGame& subGame);
    // Leaves at once: the room could not be set up.
    void Abandon(const std::string& reason);

    GameApp* mDemoApp;
    sSubGame mRoom;
    boost::shared_ptr<MinigamePointer> mMinigameSpot;
    boost::shared_ptr<ChangeLocationPtr> mDoorSpot;
    sSubGame mAlcove;
    HOSubgame mCloseUp;
    sSubGame mHall;
    std::vector<boost::shared_ptr<MinigamePointer>> mHallSpots;
    std::vector<std::string> mHallResults;
    // The spot whose minigame won since it was opened last.
    std::string mHallSpotWon;
    bool mLampLit = false;
    float mWelcomeSeconds = 0;
    // The room's resource group, held while the room lives.
    ResourceGroupHandle mRoomGroup;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::DemoRoomScreen, "DemoRoomScreen")
