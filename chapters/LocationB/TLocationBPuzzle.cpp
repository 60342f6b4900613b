// The entrance puzzle: the statue hiding the tooth, the trunk hiding the
// orange crystal, the wall broken by the rock and searched with the stick,
// the two snakes completed by tooth and scale, and the four crystal eyes.
#include "chapters/LocationB/TLocationB.h"

#include "animation/TFader.h"
#include "animation/TFaderInf.h"
#include "core/Random.h"
#include "game/Item.h"
#include "game/ItemConditions.h"
#include "game/ItemSlot.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

// The hover cursor of the gate once the four eyes are complete.
constexpr int kGateCursor = 13;

using SlotMember = void (TLocationB::*)(ItemSlot&, boost::shared_ptr<Item>&, bool);

// Ties one eye to its scene object, its crystal and its handler. MakeEyeSlot indexes the table
// with the Eye value, so a new or moved row needs the same change in the enum.
struct EyeRow {
    const char* name;
    const char* definition;
    // The item name that counts as correct for this eye. The slot is also given a condition on the
    // type "Crystal", which is how a crystal of the wrong colour can end up in it.
    const char* crystal;
    SlotMember notify;
};

// In `mEyeSlots` order.
const EyeRow kEyes[] = {
    {"Eye_Green", "EyeGDef", "GreenCrys", &TLocationB::greenEye},
    {"Eye_Blue", "EyeBDef", "BlCrys", &TLocationB::blueeye},
    {"Eye_Orange", "EyeODef", "OrCrys", &TLocationB::orangeEye},
    {"Eye_White", "EyeWDef", "WhCrys", &TLocationB::whiteEye},
};

// What differs between the two snakes.
struct SnakeRow {
    // The item name CompleteSnake demands; any other item is refused.
    const char* item;
    const char* sound;
    const char* poles[2];
    // Paired by index with symbolDefinitions: symbol i is created from definition i.
    const char* symbols[2];
    const char* symbolDefinitions[2];
    const char* image;
    const char* sparkles[2];
};

const SnakeRow kLeftSnake = {"StoneK",
                             "SND_COMMON_SNAKE_TOOTH_IN",
                             {"_root.Sign_Pole_1", "_root.Sign_Pole_2"},
                             {"StoneSymbol_1", "StoneSymbol_2"},
                             {"StoneSymbol4Def", "StoneSymbol4Def"},
                             "_root.SnakeToothOK",
                             {"_root.Sign_Particle_1", "_root.Sign_Particle_2"}};
const SnakeRow kRightSnake = {"StoneL",
                              "SND_COMMON_SNAKE_SCALE_IN",
                              {"_root.Sign_Pole_3", "_root.Sign_Pole_4"},
                              {"StoneSymbol_3", "StoneSymbol_4"},
                              {"StoneSymbol3Def", "StoneSymbol4Def"},
                              "_root.SnakeScaleOK",
                              {"_root.Sign_Particle_3", "_root.Sign_Particle_4"}};

// Gives false for an empty pointer, so callers need no null check of their own.
bool Holds(const boost::shared_ptr<Item>& item, const char* name) { return item && item->GetName() == name; }

}  // namespace

// --- Statue, trunk and wall ---

void TLocationB::statuteuse(ActiveObject& statue) {
    // Switched off first, so that the statue cannot be used again and lay a second item.
    statue.mSetActive(false);
    LayItem("StoneK", 0, 0);
    if (mScene)
        if (const boost::shared_ptr<Clip> clip = mScene->FindClip("_root.Statue"))
            MoveTransform(clip->GetTransform(), -20, 0, 2, 0, true);
    PlaySoundByName("SOUND_STONE_MOVE", 0, 1.0, false, 2.0f, true);
    // Timed to the slide: -20 units a second for 2 seconds moves the statue 40 units, the moving
    // sound gets the same 2 seconds, and the end sound follows as it stops.
    PlaySoundByNameLater(2.0f, "SOUND_STONE_MOVE_END", 0, 1.0, false, 0, false);
}

// The crystal is laid where the trunk stands, and the two trunk images are swapped to show the
// change. The trunk goes inactive at once, so it yields one crystal.
void TLocationB::trunkuse(ActiveObject& trunk) {
    trunk.mSetActive(false);
    const TesmiVector2 at = trunk.GetTranslationAbsolute();
    LayItem("OrCrys", at.x, at.y);
    mEnableImageA("_root.TreeTrunk_1", false);
    mEnableImageA("_root.TreeTrunk_2", true);
    PlaySoundByName("SOUND_WOOD", 0, 1.0, false, 0, false);
}

// One object takes two items in a fixed order, with mWallBroken as the step between them. A stick
// before the rock, or a second rock, falls through to eUseNone and is not used up. Resetting the
// item reference is what takes it from the player.
eUseResult TLocationB::wallholeuse(ActiveObject& wall, boost::shared_ptr<Item>& item) {
    const TesmiVector2 at = wall.GetTranslationAbsolute();
    if (Holds(item, "Rock") && !mWallBroken) {
        item.reset();
        mWallBroken = true;
        // The wall stays active after the rock because the stick still has to be used on it; just
        // its hint changes.
        wall.SetHint(SceneText("Holehint2"));
        SpawnParticle("PARTICLE_JEWEL_SPARKLE", at.x, at.y, true);
        mEnableImageA("_root.Temple_Hole", false);
        PlaySoundByName("SOUND_WALL_EXPLO", 0, 1.0, false, 0, false);
        return eUseDone;
    }
    if (Holds(item, "Stick") && mWallBroken) {
        item.reset();
        // The search is the last use of the wall, so here it goes inactive.
        wall.mSetActive(false);
        if (const boost::shared_ptr<Item> crystal = LayItem("WhCrys", at.x, at.y))
            crystal->SetStateGlimmerImage(Item::kInSlot, nullptr);
        PlaySoundByName("SOUND_WOOD", 0, 1.0, false, 0, false);
        return eUseDone;
    }
    return eUseNone;
}

// --- Snakes ---

void TLocationB::SnakeClick(const boost::shared_ptr<ActiveObject>& snake, const char* glowClip) {
    // An empty click handler marks a finished snake: CompleteSnake clears it, and the glow that
    // hints at the lost part no longer plays.
    if (!snake || snake->mClickHandler.empty()) return;
    const boost::shared_ptr<TFaderInf> glow = FindSceneObject<TFaderInf>(mScene, glowClip);
    // A click during the glow is ignored, so quick clicks do not restart it.
    if (!glow || glow->IsRunning()) return;
    glow->SetFadeInFirst(true);
    glow->SetCycles(1);
    glow->Start();
}

void TLocationB::leftsnakeclick(ActiveObject&) { SnakeClick(mLeftSnake, "_root.ToothGlow"); }

void TLocationB::rightsnakeclick(ActiveObject&) { SnakeClick(mRightSnake, "_root.ScaleGlow"); }

eUseResult TLocationB::leftsnakeint(ActiveObject& place, boost::shared_ptr<Item>& item) {
    return CompleteSnake(true, place, item);
}

eUseResult TLocationB::rightsnakeinit(ActiveObject& place, boost::shared_ptr<Item>& item) {
    return CompleteSnake(false, place, item);
}

// Shared by both snakes, with the differences taken from the SnakeRow tables. The left one brings
// up the blue eye, the right one the orange and white eyes. On refusal nothing has changed yet and
// the item is kept, so the checks must stay ahead of the first effect.
eUseResult TLocationB::CompleteSnake(bool left, ActiveObject& place, boost::shared_ptr<Item>& item) {
    const SnakeRow& row = left ? kLeftSnake : kRightSnake;
    if (!Holds(item, row.item) || !mCurrentSubGame) return eUseRefused;
    PlaySoundByName(row.sound, 0, 1.0, false, 0, false);
    item.reset();
    place.mSetActive(false);
    if (left) {
        MakeEyeSlot(kBlueEye);
    } else {
        MakeEyeSlot(kOrangeEye);
        MakeEyeSlot(kWhiteEye);
    }
    for (const char* pole : row.poles) mEnableImageA(pole, true);
    for (int i = 0; i < 2; ++i) CreateActiveObjectFromScene("_root", row.symbols[i], row.symbolDefinitions[i]);
    // The snake itself stays in the scene but loses its hint and its click handler, which
    // SnakeClick reads as finished.
    if (const boost::shared_ptr<ActiveObject>& snake = left ? mLeftSnake : mRightSnake) {
        snake->SetHint(std::string());
        snake->mClickHandler.clear();
    }
    mEnableImageA(row.image, true);
    for (const char* sparkle : row.sparkles) SpawnParticleAtClip("PARTICLE_ENTRANCE_SIGN_SPARKLE", sparkle, true);
    BlinkSnakeEyes(left);
    if (!left) ShowHelpHint();
    return eUseDone;
}

// Plays one blink and then schedules itself again after 20 seconds plus a random part of up to 15,
// so the two snakes drift apart. Each call starts a chain of its own, so call it once per side. A
// missing scene or clip returns before the scheduling and ends the chain.
void TLocationB::BlinkSnakeEyes(bool left) {
    // The eyes are the entrance's, whichever sub-location is current.
    if (!mScene || !mEntranceGame.mScene) return;
    const char* clip = left ? "_root.Snake_1_Eyes_Fader" : "_root.Snake_2_Eyes_Fader";
    const char* image = left ? "IMAGE_ENTERANCE_SNAKE_1_EYES_ON" : "IMAGE_ENTERANCE_SNAKE_2_EYES_ON";
    Scene& scene = *mEntranceGame.mScene;
    if (!scene.FindClip(clip)) return;
    scene.AssignClipContent(clip, AddImageFader(image, 1.5f, 1.5f, 0.4f, 1.0f, 1.0f, nullptr, nullptr));
    const boost::shared_ptr<TCommand> again =
        RunLaterUnsaved([this, left] { BlinkSnakeEyes(left); }, 20.0f + RandFloat(15));
    (void)again;
}

// --- Eyes ---

boost::shared_ptr<ItemSlot> TLocationB::MakeEyeSlot(Eye eye) {
    const EyeRow& row = kEyes[eye];
    // Two handlers work on each slot: the row's notify member, given here, locks the eye and
    // counts it, while eyeInOut, set below, follows crystals going in and out.
    boost::shared_ptr<ItemSlot> slot =
        CreateItemSlotFromScene("_root", row.name, row.definition, boost::make_shared<ItemTypeCondition>("Crystal"),
                                boost::make_shared<ItemNameCondition>(row.crystal),
                                nsFunctionInfo::Bind(row.notify, this, nsFunctionInfo::_1, nsFunctionInfo::_2,
                                                     nsFunctionInfo::_3));
    mEyeSlots[eye] = slot;
    if (slot) {
        slot->SetChangedCallback(
            nsFunctionInfo::Bind(&TLocationB::eyeInOut, this, nsFunctionInfo::_1, nsFunctionInfo::_2, nsFunctionInfo::_3));
        slot->mSwap = true;
    }
    return slot;
}

void TLocationB::eyeInOut(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted) {
    // Counts crystals of any colour, unlike mCrystalsLocked, which grows through EyeFilled. With
    // four crystals placed and two of them locked, the counts are 4 and 2, and the text about a
    // wrong arrangement appears.
    mCrystalsInEyes += inserted ? 1 : -1;
    const bool correct = item && slot.mCorrectCondition && slot.mCorrectCondition->Evaluate(item);
    if (inserted) {
        const TesmiVector2 at = slot.GetTranslationAbsolute();
        if (item) item->SetPosition(at.x, at.y);
        if (!correct) SpawnParticle("PARTICLE_ENTRANCE_CRYS_BAD", at.x, at.y, true);
        if (mCrystalsLocked != kLockedForGate && mCrystalsInEyes == kLockedForGate)
            ShowDescriptionText(SceneText("CristalsIncorect"), 0.2f);
    }
    // The green crystal has no hint here and leaves this empty. For the others, a right crystal
    // put in gives true == true and count 0, a wrong one put in gives false == true and 9999, and
    // a wrong one taken out gives false == false and 0 again.
    HintPtr hint;
    if (Holds(item, "BlCrys")) hint = mBlueCrystalHint;
    else if (Holds(item, "WhCrys")) hint = mWhiteCrystalHint;
    else if (Holds(item, "OrCrys")) hint = mOrangeCrystalHint;
    // A misplaced crystal keeps its pick hint on, asking for it to be taken out.
    if (hint) hint->SetCount(correct == inserted ? 0 : 9999);
}

// The flag comes by reference, so each eye keeps its own. It must be read into mNoSuccess before
// it is cleared: a flag still true gives mNoSuccess false for this fill and true for later ones.
void TLocationB::EyeFilled(ItemSlot& slot, bool& firstTime, const char* glowClip) {
    slot.mNoSuccess = !firstTime;
    firstTime = false;
    mStartFaderA(glowClip, 0, true);
    const TesmiVector2 at = slot.GetTranslationAbsolute();
    SpawnParticle("PARTICLE_ENTRANCE_SIGN_SPARKLE", at.x, at.y, true);
    // Locked before the count, so the fourth crystal's slot is already fixed when
    // CountLockedCrystal prepares the gate.
    slot.mLocked = true;
    CountLockedCrystal(true);
}

// Like the other three eye handlers, it ignores the item and the inserted flag and counts every
// call as one more locked crystal, so it must be called just for a correct insertion.
void TLocationB::blueeye(ItemSlot& slot, boost::shared_ptr<Item>&, bool) {
    EyeFilled(slot, mBlueEyeFirstTime, "_root.EyeBGlow");
}

void TLocationB::greenEye(ItemSlot& slot, boost::shared_ptr<Item>&, bool) {
    EyeFilled(slot, mGreenEyeFirstTime, "_root.EyeGGlow");
}

void TLocationB::orangeEye(ItemSlot& slot, boost::shared_ptr<Item>&, bool) {
    EyeFilled(slot, mOrangeEyeFirstTime, "_root.EyeOGlow");
}

void TLocationB::whiteEye(ItemSlot& slot, boost::shared_ptr<Item>&, bool) {
    EyeFilled(slot, mWhiteEyeFirstTime, "_root.EyeWGlow");
}

void TLocationB::CountLockedCrystal(bool inserted) {
    mCrystalsLocked += inserted ? 1 : -1;
    // Everything below runs on the step that makes the count exactly four; three locked crystals
    // change the number and nothing else.
    if (mCrystalsLocked != kLockedForGate) return;
    for (const boost::shared_ptr<ItemSlot>& slot : mEyeSlots)
        if (slot) slot->mLocked = true;
    // A text still open (the help hint waits for a click) would take the
    // player's first click on the gate: the gate takes it now.
    if (IsDescriptionShown()) HideDescription();
    if (IsMessageShown()) CloseMessage();
    if (mGateButton) {
        mGateButton->SetHint(std::string());
        if (const boost::shared_ptr<ButtonEx> button = mGateButton->GetButton()) button->SetHoverCursor(kGateCursor);
    }
    // A trophy this crystal earns is announced first: its pop-up, coming
    // after the hint, would lie over the glowing gate and take its first click.
    mGateOpeningPending = true;
    // The wait starts from zero here and is added up by OpenGateWhenFree.
    mGateOpeningWaited = 0;
}

void TLocationB::OpenGateWhenFree(float seconds) {
    // The crystal's trophy, if any, is queued once its slot's handlers have
    // run: the first look is at the next update.
    if (!mGateOpeningPending || (mHud && mHud->IsTrophyPopupShown())) return;
    // Time under a visible pop-up is not counted, because the check above has already returned.
    // With a trophy still queued, 19.9 seconds keeps waiting and 20 goes ahead; with an empty
    // queue the first free update does.
    mGateOpeningWaited += seconds;
    if (!GetTrophyQueue().empty() && mGateOpeningWaited < kGateOpeningWaitLimit) return;
    // Cleared before the next check, so a player who has moved on loses the hint and glow for good
    // instead of meeting them on returning.
    mGateOpeningPending = false;
    // A player who went through the gate meanwhile needs neither.
    if (mCurrentSubGame != &mEntranceGame || mHoDone) return;
    ShowMajorHintScreen(mCryticMomentsScene);
    StartGateGlow();
}

void TLocationB::StartGateGlow() { mStartFaderA("_root.Gate.GateGlow", 0, false); }

}  // namespace Tesmi
