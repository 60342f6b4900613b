#pragma once
// Chapter K, the lava temple after the labyrinth: three walkable sub-scenes
// in one screen. K1 is the hall with the four figure pedestals, the crystal
// pylons and their lightning, the gate with the child trace, four paintings,
// the ornaments and two secret doors, each opened by a minigame; K2 and K3,
// behind the doors, hold the lava chamber with its altars, heads, targets
// and gates. The first step into K2 or K3 plays the chapter's cutscene, and
// the music changes to the chapter's second set after it.
//
// The class is defined over several files by concern: TLocationK.cpp
// (construction, attaching, reset, frame, drawing, leaving, the switch
// between sub-scenes with the cutscene, the music), TLocationKSetUp.cpp
// (scenes, objects, pedestals, pointers, items and hints), TLocationKHall.cpp
// (the puzzles of K1 and the ways between the sub-scenes),
// TLocationKPending.cpp (the puzzles of K2 and K3, the capture and the hand-over),
// TLocationKSave.cpp (the chapter's part of the saved game) and
// TLocationKRegistry.cpp (the registered names).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "core/TesmiVector2.h"
#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ChangeLocationPtr;
class Cutscene;
class Item;
class ItemSlot;
class MinigamePointer;
class Scene;
class TMinigameWheels2D;
class Widget;

class TLocationK : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TLocationK";
    static constexpr const char* kScenes[3] = {"properties\\SceneK1.xml", "properties\\SceneK2.xml",
                                               "properties\\SceneK3.xml"};
    static constexpr const char* kTextTables[3] = {"properties\\localized\\K1.xml", "properties\\localized\\K2.xml",
                                                   "properties\\localized\\K3.xml"};
    static constexpr const char* kCriticalMomentScene = "properties/CryticMoments/K.xml";
    // A big stone head's hover text once the heads have turned.
    static constexpr const char* kTurnedHeadContext = "K2_TURNED_HEAD";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene8.xml";
    static constexpr const char* kCutsceneScene = "properties\\SceneCutscene.xml";
    static constexpr const char* kDoorLevel = "Fourth";
    static constexpr const char* kLavaSound = "SND_MK_LAVA";
    static constexpr const char* kCrystalsSound = "SND_MK_CRYSTALS";
    static constexpr const char* kGateMoveSound = "SOUND_GATE_MOVE";
    // The lightning ends this long after the fourth figure stands.
    static constexpr float kLightningDelay = 0.6f;
    // The crystals hum this long at most (a day: until the lightning ends).
    static constexpr float kHumTime = 86400.0f;
    // A secret door slides this long.
    static constexpr float kDoorSlideTime = 3.0f;
    // The wheels' pointer of K3 comes this long after entering K3.
    static constexpr float kK3PointerDelay = 0.5f;
    // A burnt essence's particle stops this long after it was put on the altar.
    static constexpr float kEssenceClearDelay = 2.0f;
    // The altar's message (and an effect's end) comes this long after a burn.
    static constexpr float kTextDelay = 3.0f;
    // A balloon shows this long.
    static constexpr float kBalloonTime = 4.0f;
    // The heads turn this long.
    static constexpr float kHeadTurnTime = 2.0f;
    // The hand-over to chapter L comes this long after the explosion.
    static constexpr float kCaptureTime = 6.0f;
    // The lava blows and the hand wait this long in K1 before they look again.
    static constexpr float kSceneryWait = 5.0f;
    // The name of the saved commands that lead to the hand-over (the hitting
    // shot, the wait after the explosion).
    static constexpr const char* kCaptureCommand = "KCapture";

    // The item records: name, type, definition element.
    static const sItemDef kFigures[5];  // four figures, ended by an empty record
    static const sItemDef kMachete;
    static const sItemDef kEssences[4];  // fire, water, air, earth
    static const char* const kElements[4];
    // The figure that belongs on pedestal n (index n - 1).
    static const char* const kPedestalFigures[4];

    explicit TLocationK(TesmiAppBase* app);
    // The object the saved game's reader makes through the export key.
    TLocationK();
    ~TLocationK() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- Life cycle (TLocationK.cpp) ---
    void OnAttached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    void SaveProgress() override;
    void OnStateLoaded() override;
    // The count to 0 and the sixteen flags false.
    void ClearState();
    // Switches to the sub-scene; the current one changes nothing.
    void EnterSubScene(sSubGame* sub);
    void SelectMusic();
    // The set SelectMusic selects: the class name, followed by "_2" once the cutscene has ended.
    std::string GetMusicSetName() const;

    // --- Set-up (TLocationKSetUp.cpp) ---
    // Run by the command that StartScreen queues.
    void SetUpScenes();

    // --- The hall K1 and the ways (TLocationKHall.cpp) ---
    void mGoToK1();
    void mGoToK2();
    void mGoToK3();
    void mGotoK1(ActiveObject& object);
    void mGotoK2(ActiveObject& object);
    void mGotoK3(ActiveObject& object);
    void mK2K3CutscenFinished();
    void mK1GateClick(ActiveObject& object);
    void mK1DoorClick(ActiveObject& object);
    void mK1PaintingClick(ActiveObject& object);
    void mK1OnFigureOK(ItemSlot& slot, boost::shared_ptr<Item>& item, bool put);
    void mK1OnAnyFigure(ItemSlot& slot, boost::shared_ptr<Item>& item, bool put);
    void mK1PostumentClick(ActiveObject& object);
    eUseResult mK1GateUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mK1Pylon1Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mK1Pylon2Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mK1PedestalUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mK1DecoUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mK1OrnamentsUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mK1PaintingsUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mK1DisableLightning();
    void mK1EndLightning();
    void mK1StartDoorMinigame(int door);
    void mK1DoorMinigameWin(int door);
    eUseResult mK1DestroyPylons();
    void mKReturnFromMinigame();

    // --- K2 and K3 (TLocationKPending.cpp) ---
    void mShowLavaBlow(float delay);
    void mMoveKidnapperHand(float delay);
    void mK23HeadDecoClick(ActiveObject& object);
    void mK23TargetClick(ActiveObject& object);
    void mK23GateClick(ActiveObject& object);
    eUseResult mK23HeadDecoUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mK23BigHeadUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mK23TargetUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mmK2AltarClick(ActiveObject& object);
    eUseResult mK2AltarUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mK2Altar(boost::shared_ptr<Item>& item);
    void mK2FinishScene();
    void mK2ClearEssence(int element);
    void mK2ClearEssences();
    void mK2LaunchParticles(bool hit);
    void mK2LaunchParticles2(int k);
    void mK2StopParticles2(int k);
    void mK2PauseParticles();
    void mK2Explosion();
    void mK2ExplosionActions1();
    void mK2ExplosionActions2();
    void mKRotateHeads();
    void mShowBaloonK3(bool show);
    void mShowBaloonK2(int n, bool show);
    void mK3AltarClick(ActiveObject& object);
    eUseResult mK3AltarUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mK3LaunchWheelsgame();
    void mK3WheelsGameWon();
    void mK3WheelsGameExit(int solved);

    // --- Saved state (TLocationKSave.cpp) ---
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;

    // --- Observing ---
    sSubGame& GetK1() { return mSubGameK1; }
    sSubGame& GetK2() { return mSubGameK2; }
    sSubGame& GetK3() { return mSubGameK3; }
    const boost::shared_ptr<MinigamePointer>& GetK1MinigamePointer(int n) const {
        return mK1MinigamePointers.at(static_cast<std::size_t>(n));
    }
    const boost::shared_ptr<ChangeLocationPtr>& GetK1LocationPointer(int n) const {
        return mK1LocationPointers.at(static_cast<std::size_t>(n));
    }
    const boost::shared_ptr<ChangeLocationPtr>& GetK2LocationPointer() const { return mK2LocationPointer; }
    const boost::shared_ptr<MinigamePointer>& GetK3MinigamePointer() const { return mK3MinigamePointer; }
    const boost::shared_ptr<ActiveObject>& GetGate() const { return mK1Gate; }
    const boost::shared_ptr<ActiveObject>& GetSecretDoor(int n) const {
        return mK1SecretDoors.at(static_cast<std::size_t>(n));
    }
    const boost::shared_ptr<ActiveObject>& GetPylon(int n) const { return mK1Pylons.at(static_cast<std::size_t>(n)); }
    const boost::shared_ptr<ItemSlot>& GetPedestal(int n) const {
        return mK1Postuments.at(static_cast<std::size_t>(n));
    }
    const boost::shared_ptr<ActiveObject>& GetEssence(int n) const {
        return mK1Essences.at(static_cast<std::size_t>(n));
    }
    const boost::shared_ptr<ActiveObject>& GetK2GotoK1() const { return mK2GotoK1; }
    const boost::shared_ptr<ActiveObject>& GetK2Altar() const { return mK2AltarObject; }
    const boost::shared_ptr<ActiveObject>& GetK3Altar() const { return mK3AltarObject; }
    const HintPtr& GetGateHint() const { return mK1GateHint; }
    const HintPtr& GetSecretDoorHint(int n) const { return mSecretDoorHints.at(static_cast<std::size_t>(n)); }
    const HintPtr& GetEssenceHint() const { return mEssenceHint; }
    const HintPtr& GetK3AltarHint() const { return mK3AltarHint; }
    const std::shared_ptr<TakeUseGamesBase>& GetDoorMinigame(int n) const {
        return mDoorMinigames.at(static_cast<std::size_t>(n));
    }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    const boost::shared_ptr<Scene>& GetCriticalMomentScene() const { return mCryticMoments; }
    TesmiVector2 GetProjectileStart(int n) const { return mProjectileStart.at(static_cast<std::size_t>(n)); }
    int GetFiguresPlaced() const { return mFiguresPlaced; }
    bool IsFiguresDone() const { return mFiguresDone; }
    bool IsPylonsDestroyed() const { return mPylonsDestroyed; }
    bool IsGateOpened() const { return mGateOpened; }
    bool IsDoorSolved(int n) const { return mDoorSolved.at(static_cast<std::size_t>(n)); }
    bool IsPaintingSeen(int n) const { return mPaintingsSeen.at(static_cast<std::size_t>(n)); }
    bool IsEssenceCarried() const { return mEssenceCarried; }
    bool IsCutscenePending() const { return mCutscenePending; }
    bool IsCutsceneSeen() const { return mCutsceneSeen; }
    bool IsPushPending() const { return mPushPending; }
    bool IsSetUp() const { return mSetUp; }
    bool IsHeadsRotated() const { return mHeadsRotated; }
    bool IsWheelsWon() const { return mWheelsWon; }
    bool IsK2ObservationSeen() const { return mK2ObservationSeen; }
    bool IsK2GateObserved() const { return mK2GateObserved; }
    bool IsHandOverStarted() const { return mHandOverStarted; }
    const std::shared_ptr<TMinigameWheels2D>& GetWheelsGame() const { return mWheelsGame; }
    const boost::shared_ptr<ActiveObject>& GetTarget(int n) const { return mTargets.at(static_cast<std::size_t>(n)); }
    // The fire shot has hit: the targets are down.
    bool IsShotHit() const;
    // A saved step of the capture waits (the hitting shot, the wait for the hand-over).
    bool IsCapturePending() const;

private:
    // Both constructors' common work.
    void Construct();
    // The objects, pedestals, pointers and items of each sub-scene.
    void SetUpK1();
    void SetUpK2();
    void SetUpK3();
    // The hints and the location hints.
    void MakeHints();
    // Empties every object, pointer, hint and minigame field (mReset, and
    // the destructor before the scenes are cleared).
    void ReleaseSceneObjects();
    // The saved block in its order, written or read (TLocationKSave.cpp).
    template <class Archive>
    void ExchangeState(Archive& ar);
    // Cutscene 8 pushed over the chapter.
    void PlayChapterCutscene();
    // The lava's loop, while K2 or K3 is shown.
    void PlayLava();
    // A minigame screen pushed after the transition; one push on its way at
    // a time, however often its door is clicked.
    void PushAfterTransition(const std::shared_ptr<Widget>& screen);
    // The current sub-scene's text of the key ("" when it has none).
    std::string SceneText(const std::string& key) const;
    // Shows the key's text and answers 2 when the held item is the machete, else 0.
    eUseResult RefuseMachete(const boost::shared_ptr<Item>& item, const char* key);
    // The number at the end of an object's name ("K1Postument3" gives 3), or 0.
    static int NumberOf(const ActiveObject& object);
    // The effect of essence k: plain once the heads have turned, else "Up".
    std::string EffectName(int k) const;
    // The altar's text kTextDelay after a burn, by a command a save leaves
    // out (the text's member has no registered name: a save during the wait
    // would write an empty callback).
    void ShowTextLaterUnsaved(const std::string& text);
    // Pauses the six effects of the K2 shots in the scene.
    void PauseEffects(const boost::shared_ptr<Scene>& scene);
    // The first click on the target or the heads reveals the shared
    // observation; later ones describe.
    void ObserveK2(ActiveObject& object, const char* variable);
    bool InLavaChamber() const;

    sSubGame mSubGameK1, mSubGameK2, mSubGameK3;
    std::array<ResourceGroupHandle, 8> mResourceGroups;
    boost::shared_ptr<Scene> mCryticMoments;
    std::array<TesmiVector2, 2> mProjectileStart{};
    std::shared_ptr<TMinigameWheels2D> mWheelsGame;
    std::array<boost::shared_ptr<MinigamePointer>, 3> mK1MinigamePointers;
    std::array<boost::shared_ptr<ChangeLocationPtr>, 2> mK1LocationPointers;
    boost::shared_ptr<ActiveObject> mK1Gate;
    std::array<boost::shared_ptr<ActiveObject>, 2> mK1SecretDoors;
    std::array<boost::shared_ptr<ActiveObject>, 2> mK1Pylons;
    std::array<boost::shared_ptr<ItemSlot>, 4> mK1Postuments;
    std::array<boost::shared_ptr<ActiveObject>, 4> mK1Essences;
    std::array<boost::shared_ptr<ActiveObject>, 2> mTargets;
    boost::shared_ptr<ActiveObject> mK2GotoK1;
    boost::shared_ptr<ChangeLocationPtr> mK2LocationPointer;
    boost::shared_ptr<MinigamePointer> mK3MinigamePointer;
    std::array<HintPtr, 2> mSecretDoorHints;
    HintPtr mK3AltarHint;
    HintPtr mK1GateHint;
    HintPtr mEssenceHint;
    boost::shared_ptr<ActiveObject> mK2AltarObject;
    boost::shared_ptr<ActiveObject> mK3AltarObject;
    std::array<std::shared_ptr<TakeUseGamesBase>, 2> mDoorMinigames;
    std::int32_t mFiguresPlaced = 0;
    bool mFiguresDone = false;
    bool mPylonsDestroyed = false;
    bool mGateOpened = false;
    bool mHeadsRotated = false;
    std::array<bool, 2> mDoorSolved{};
    std::array<bool, 4> mPaintingsSeen{};
    bool mK2ObservationSeen = false;
    bool mEssenceCarried = false;
    bool mCutscenePending = false;
    bool mK2GateObserved = false;
    bool mWheelsWon = false;
    bool mCutsceneSeen = false;

    // Not saved: the cutscene on the stack, a minigame push on its way (one
    // per opening), the set-up has run (nothing is drawn before), the
    // hand-over or leave has begun.
    std::shared_ptr<Cutscene> mCutscene;
    bool mPushPending = false;
    bool mSetUp = false;
    // A hand-over to chapter L or a leave to the menu has begun: one per screen.
    bool mHandOverStarted = false;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TLocationK, "TLocationK")
