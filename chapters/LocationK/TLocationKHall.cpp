// The puzzles of the hall K1: the four figures on their pedestals, the end
// of the crystals' lightning, the pylons the machete breaks, the gate with
// the child trace, the two secret doors with their minigames, the paintings,
// the essences taken one at a time, the ways between the sub-scenes and the
// handlers that only refuse the machete.
#include "chapters/LocationK/TLocationK.h"

#include <algorithm>
#include <string>

#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/Hint.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

// Setting the count to 0 spends the hint. A null hint is skipped, so callers need no check of
// their own.
void SpendHint(const TakeUseGamesBase::HintPtr& hint) {
    if (hint) hint->SetCount(0);
}

// Door numbers here are 0 and 1, one less than the numbers in the scene's names. Anything else
// goes to the nearer end before it indexes an array: -1 gives 0, 5 gives 1.
int ClampDoor(int door) { return std::clamp(door, 0, 1); }

// Same order as kEssences (fire, water, air, earth): mK1PostumentClick uses one index for both, so
// reordering one table alone would put the wrong glow on an item.
const char* const kEssenceParticles[4] = {"PARTICLE_MK_ESSENCE_FIRE", "PARTICLE_MK_ESSENCE_WATER",
                                          "PARTICLE_MK_ESSENCE_AIR", "PARTICLE_MK_ESSENCE_EARTH"};

}  // namespace

// --- The figures ---

void TLocationK::mK1OnAnyFigure(ItemSlot&, boost::shared_ptr<Item>&, bool) {
    // Only the sound, whichever figure it is; mK1OnFigureOK does the counting.
    PlaySoundByName("SND_MK_FIGURE_INSERT", 0, 1.0, false, 0, false);
}

// Keeps the count of rightly placed figures, and when it reaches four wakes the essences and
// schedules the end of the lightning. Once the pylons are broken the count is frozen, so a later
// call can't undo mFiguresDone or start the finale again.
void TLocationK::mK1OnFigureOK(ItemSlot& slot, boost::shared_ptr<Item>&, bool put) {
    if (mPylonsDestroyed) return;
    const int n = NumberOf(slot);
    // NumberOf gives 0 for a name without a number, so the range check must come before n - 1
    // becomes an index. The lock set here is what mK1PedestalUse later asks about.
    if (put && n >= 1 && n <= 4 && mK1Postuments[static_cast<std::size_t>(n - 1)])
        mK1Postuments[static_cast<std::size_t>(n - 1)]->mLockSlot(true);
    // A put adds one and a removal takes one: with three standing, the fourth gives 4 and
    // mFiguresDone turns true, while a removal gives 2 and it stays false.
    mFiguresPlaced += put ? 1 : -1;
    mFiguresDone = mFiguresPlaced == 4;
    if (!mFiguresDone) return;
    for (std::size_t i = 0; i < 4; ++i) {
        // The clips count from 1 and the arrays from 0: i = 0 handles Essence1,
        // K1EssenceB1Picture, mK1Essences[0] and mK1Postuments[0].
        mPauseParticleA("_root.Essence" + std::to_string(i + 1), false);
        // The essence's picture, hidden until now, rises with its glow.
        mEnableImageA("_root.K1EssenceB" + std::to_string(i + 1) + "Picture", true);
        if (const boost::shared_ptr<ActiveObject>& essence = mK1Essences[i]) {
            essence->mSetActive(true);
            essence->BringButtonToFront();
        }
        if (mK1Postuments[i]) mK1Postuments[i]->SetHint(std::string());
    }
    PlaySoundByName("SND_MK_ESSENCE_SPAWN", 0, 1.0, false, 0, false);
    // mFiguresDone is already true during this 0.6 second wait, so the essences can be taken while
    // the lightning still shows.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationK::mK1EndLightning, this), 0, kLightningDelay);
}

void TLocationK::mK1DisableLightning() {}

// Ends the lightning picture and the crystals' hum together. The hum was given a day to run, so it
// has to be stopped by name here. Then attention passes to the gate, through its new hint text and
// its minigame pointer.
void TLocationK::mK1EndLightning() {
    mEnableImageA("_root.Lightning", false);
    StopSoundByName(kCrystalsSound, false);
    // Pointer 0 belongs to the gate; pointers 1 and 2 belong to the two secret doors.
    if (mK1Gate) mK1Gate->SetHint(SceneText("GateHint2"));
    if (mK1MinigamePointers[0]) mK1MinigamePointers[0]->mMinigamePointerEnable(true);
    for (const auto& pylon : mK1Pylons)
        if (pylon) pylon->SetHint(std::string());
    ShowMajorHintScreen(mCryticMoments);
}

eUseResult TLocationK::mK1PedestalUse(ActiveObject& object, boost::shared_ptr<Item>& item) {
    const eUseResult machete = RefuseMachete(item, "MachetePedestalWarning");
    // Any answer other than eUseNone means the machete was held and its warning shown, so the lock
    // check is reached only with something else.
    if (machete != eUseNone) return machete;
    // A pedestal that holds its own figure is locked: a figure put on it
    // would take the locked one's place and lose it.
    if (const auto* slot = dynamic_cast<const ItemSlot*>(&object))
        if (slot->mLocked && slot->GetItem()) return eUseRefused;
    return eUseNone;
}

// --- The pylons ---

eUseResult TLocationK::mK1Pylon1Use(ActiveObject&, boost::shared_ptr<Item>& item) {
    // Both pylons lead to the same method, so one blow on either breaks the pair. An empty hand or
    // another item gives eUseNone.
    return item && item->GetName() == kMachete.name ? mK1DestroyPylons() : eUseNone;
}

eUseResult TLocationK::mK1Pylon2Use(ActiveObject&, boost::shared_ptr<Item>& item) {
    return item && item->GetName() == kMachete.name ? mK1DestroyPylons() : eUseNone;
}

eUseResult TLocationK::mK1DestroyPylons() {
    // Refused before the fourth figure stands, and again after the pylons are broken, so the
    // explosions and the crash play once.
    if (mPylonsDestroyed || !mFiguresDone) return eUseRefused;
    mPylonsDestroyed = true;
    mEnableImageA("_root.Pylon1", false);
    mEnableImageA("_root.Pylon2", false);
    mPauseParticleA("_root.Pylon1Expl", false);
    mPauseParticleA("_root.Pylon2Expl", false);
    PlaySoundByName("SND_MK_CRYSTALS_CRUSH", 0, 1.0, false, 0, false);
    return eUseDone;
}

// --- The gate ---

void TLocationK::mK1GateClick(ActiveObject&) {
    // The gate answers only after the four figures stand. Its click then reveals the child trace
    // and opens the way to the doors: mK1DoorClick ignores clicks until mGateOpened is set.
    if (!mFiguresDone) return;
    if (mK1MinigamePointers[0]) mK1MinigamePointers[0]->mMinigamePointerEnable(false);
    mGateOpened = true;
    // The click runs from a copy of the handler: it may clear itself.
    if (mK1Gate) {
        mK1Gate->mClickHandler.clear();
        mK1Gate->mEnterHandler.clear();
        mK1Gate->mLeaveHandler.clear();
    }
    mEnableImageA("_root.Handprints", true);
    RevealChildTrace(470, 365, "K1", "K1_DoorsHint", "K1_NOTE_TRACE", SceneText("GateHint3"), 0.2f, false);
    SpendHint(mK1GateHint);
    if (mK1MinigamePointers[1]) mK1MinigamePointers[1]->mMinigamePointerEnable(true);
    if (mK1MinigamePointers[2]) mK1MinigamePointers[2]->mMinigamePointerEnable(true);
    for (const auto& door : mK1SecretDoors)
        if (door) door->mSetActive(true);
}

// Until the figures stand, even the machete gets eUseNone and no warning here.
eUseResult TLocationK::mK1GateUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    if (!mFiguresDone) return eUseNone;
    return RefuseMachete(item, "MacheteGateWarning");
}

// --- The secret doors ---

void TLocationK::mK1DoorClick(ActiveObject& object) {
    if (!mGateOpened) return;
    const std::string& name = object.GetName();
    // M2 and M3 count only while their door is unsolved; the door objects work before and after. A
    // click on K1SecretDoor1 starts minigame 0 at first and leads to K2 once solved, while M2 then
    // does nothing. The two pairs share no name, so one click takes at most one branch.
    if (!mDoorSolved[0] && (name == "M2" || name == "K1SecretDoor1"))
        mK1StartDoorMinigame(0);
    else if (mDoorSolved[0] && name == "K1SecretDoor1")
        mGoToK2();
    if (!mDoorSolved[1] && (name == "M3" || name == "K1SecretDoor2"))
        mK1StartDoorMinigame(1);
    else if (mDoorSolved[1] && name == "K1SecretDoor2")
        mGoToK3();
}

void TLocationK::PushAfterTransition(const std::shared_ptr<Widget>& screen) {
    // A second click while the transition runs pushes nothing more.
    if (mPushPending || !screen) return;
    // The command itself does nothing: it only lasts as long as BeginTransition says, and its
    // finish callback pushes the screen.
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    // Set only once the command exists. Set earlier, a failed command would leave the flag true
    // and block later pushes.
    mPushPending = true;
    // The callback holds its own shared pointer, so the screen lives until it is pushed.
    command->AddFinishCallback([this, screen] {
        mPushPending = false;
        if (mApp) mApp->PushScreen(screen, false);
    });
}

void TLocationK::mK1StartDoorMinigame(int door) {
    door = ClampDoor(door);
    if (mDoorSolved[static_cast<std::size_t>(door)]) return;
    std::shared_ptr<TakeUseGamesBase>& game = mDoorMinigames[static_cast<std::size_t>(door)];
    // The minigame is made at the first opening and kept, so leaving it unsolved and coming back
    // shows the same object.
    if (!game) {
        const boost::function<void()> onWin = nsFunctionInfo::Bind(&TLocationK::mK1DoorMinigameWin, this, door);
        if (door == 0) {
            auto pairs = std::make_shared<TwoMatchingMinigame>(mApp, kDoorLevel);
            // This game's win callback passes a bool, which is dropped here; the sliders' callback
            // takes no argument and gets onWin directly.
            pairs->SetWinCallback([onWin](bool) { onWin(); });
            game = pairs;
        } else {
            auto sliders = std::make_shared<SlidersMinigame>(mApp, kDoorLevel);
            sliders->SetWinCallback(onWin);
            game = sliders;
        }
        game->SetOnClose(nsFunctionInfo::Bind(&TLocationK::mKReturnFromMinigame, this));
    }
    // The other door may still be sliding with this sound when the minigame opens.
    StopSoundByName(kGateMoveSound, false);
    // The door's words its click just showed would wait under the minigame
    // and pop up when it closes: hidden at once, not left fading out, as the
    // hall does not run its fade while the minigame covers it.
    HideDescription();
    if (mDescriptionHint) mDescriptionHint->Hide();
    PushAfterTransition(game);
}

void TLocationK::mK1DoorMinigameWin(int door) {
    door = ClampDoor(door);
    const auto index = static_cast<std::size_t>(door);
    mDoorSolved[index] = true;
    // Pointer 0 is the gate's, so door 0 has pointer 1 and door 1 has pointer 2. The location
    // pointers and hints use the door's own index.
    if (mK1MinigamePointers[index + 1]) mK1MinigamePointers[index + 1]->mMinigamePointerEnable(false);
    if (mK1LocationPointers[index]) mK1LocationPointers[index]->Enable(true);
    SpendHint(mSecretDoorHints[index]);
    const boost::shared_ptr<Scene>& k1 = mSubGameK1.mScene;
    // The wall is a door now: it reads so, and its click leads on without
    // the wall's words.
    if (const boost::shared_ptr<ActiveObject>& opened = mK1SecretDoors[index]) {
        if (k1) opened->SetContext(k1->GetVarString("OpenDoorContext", ""));
        opened->SetHint(std::string());
    }
    const std::string path = "_root.Door" + std::to_string(door + 1);
    if (k1 && k1->FindClip(path)) {
        // Gives -13.6 for door 0 and 19.2 for door 1, so the two move opposite ways. The sound
        // gets the same three seconds as the slide.
        const float dx = door == 0 ? -0.85f * 16.0f : 1.2f * 16.0f;
        MoveTransform(k1->GetTransform(path), dx, 1.0f, kDoorSlideTime, 0, true);
        PlaySoundByName(kGateMoveSound, 0, 1.0, true, kDoorSlideTime, false);
    }
}

// The inventory is switched off first and comes back through the callback handed to the HUD's
// change from mode 2 to mode 0.
void TLocationK::mKReturnFromMinigame() {
    if (mInventory) mInventory->mSetActive(false);
    if (!mHud) return;
    mHud->SetMode(2);
    mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
}

// --- The paintings and the essences ---

void TLocationK::mK1PaintingClick(ActiveObject& object) {
    const int n = NumberOf(object);
    if (n < 1 || n > 4) return;
    const std::string text = SceneText("Observation" + std::to_string(n));
    // A reference into the saved flags, so setting it at the end marks this painting. The first
    // click reveals the observation with its note; later ones only show the text. Painting 2 uses
    // Observation2 and K1_NOTE_PAINTING_OBS_2.
    bool& seen = mPaintingsSeen[static_cast<std::size_t>(n - 1)];
    if (seen) {
        ShowDescriptionText(text, 0.2f);
        return;
    }
    const std::string note = "K1_NOTE_PAINTING_OBS_" + std::to_string(n);
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, "K1", note, note, text, 0.2f);
    seen = true;
}

void TLocationK::mK1PostumentClick(ActiveObject& object) {
    // One essence at a time: while the flag is set, a click on any of them only shows the refusal.
    if (mEssenceCarried) {
        ShowDescriptionText(SceneText("EssenceDeny"), 0.2f);
        return;
    }
    if (!mFiguresDone) return;
    const int n = NumberOf(object);
    if (n < 1 || n > 4) return;
    const auto i = static_cast<std::size_t>(n - 1);
    const TesmiVector2 at = object.GetTranslationAbsolute();
    boost::shared_ptr<Item> essence;
    // The inner cast drops the fraction, so the item starts at whole coordinates: 123.7 becomes
    // 123.
    SpawnAndPickItemByNameOut(kEssences[i], static_cast<float>(static_cast<int>(at.x)),
                              static_cast<float>(static_cast<int>(at.y)), false, essence);
    if (essence) {
        essence->AttachEffect(kEssenceParticles[i]);
        essence->SetGlimmering(false);
    }
    mEssenceCarried = true;
    // Index 0 is fire, and taking it leaves the essence hint unspent; water, air or earth spends
    // it.
    if (i != 0) SpendHint(mEssenceHint);
}

// --- The ways between the sub-scenes ---

void TLocationK::mGoToK1() { EnterSubScene(&mSubGameK1); }

// The notebook learns of the place before the switch. Without an app or a notebook the sub-scene
// is still entered.
void TLocationK::mGoToK2() {
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("K2");
    EnterSubScene(&mSubGameK2);
}

void TLocationK::mGoToK3() {
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("K3");
    EnterSubScene(&mSubGameK3);
}

// The forms taking an object have the signature of a click handler and just forward, so both ways
// in behave alike.
void TLocationK::mGotoK1(ActiveObject&) { mGoToK1(); }

void TLocationK::mGotoK2(ActiveObject&) { mGoToK2(); }

void TLocationK::mGotoK3(ActiveObject&) { mGoToK3(); }

// --- Handlers that only refuse the machete ---

eUseResult TLocationK::mK1PaintingsUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    // These handlers answer eUseNone for everything but the machete, which gets the named warning.
    return RefuseMachete(item, "MachetePaintingsWarning");
}

eUseResult TLocationK::mK1OrnamentsUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return RefuseMachete(item, "MacheteDeco1Warning");
}

eUseResult TLocationK::mK1DecoUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return RefuseMachete(item, "MacheteDeco1Warning");
}

}  // namespace Tesmi
