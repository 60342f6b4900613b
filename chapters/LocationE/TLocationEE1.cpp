// E1's table, stone button and signs: the machete cuts the lianas, the
// stones give a rock, the button sinks under a hand or a rock (the table
// signs fade in while it is down), and the better rock holds it down for
// good and activates the gates.
#include "chapters/LocationE/TLocationE.h"

#include <cmath>
#include <cstdio>

#include "animation/TFaderInf.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TTransform.h"

namespace Tesmi {

namespace {

// The button moves this many pixels a second, down or up.
constexpr float kButtonSpeed = 7.0f;

// Answers an empty text when there is no scene, so callers can pass mScene without testing it;
// ShowTextLater then drops the empty text and queues nothing.
std::string SceneText(const Scene* scene, const char* key) { return scene ? scene->GetVarString(key, "") : ""; }

}  // namespace

// Acts only for the machete while the lianas are still on; a null item, another item or a second
// cut gives eUseNone. Clearing mE1TableLianas is what frees the stone button, since mE1ButtonClick
// and mE1ButtonUse both test that flag.
eUseResult TLocationE::mE1TableUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    if (!item || item->GetName() != kMachete.name || !mE1TableLianas) return eUseNone;
    mStartFaderA("_root.TableLianas", 0, false);
    ShowDescriptionText(SceneText(mScene, "LianasCutHint"), 0.2f);
    mE1TableLianas = false;
    if (mE1ButtonSlot) mE1ButtonSlot->SetHint(std::string());
    PlaySoundByName("SND_COMMON_LIANAS_CUT", 0, 1.0, false, 0, false);
    // The machete stays with the player.
    return eUseDone;
}

// The order of the tests matters: lianas first, then an occupied slot, then the refusal texts.
// While the lianas are on, the rock is matched by type, so an item that shares kRock's type is
// turned away too.
eUseResult TLocationE::mE1ButtonUse(ActiveObject& target, boost::shared_ptr<Item>& item) {
    auto* slot = dynamic_cast<ItemSlot*>(&target);
    if (!slot) return eUseRefused;
    if (mE1TableLianas && item) {
        if (item->GetType() == kRock.type) {
            ShowDescriptionText(SceneText(mScene, "ButtonWarning1"), 0.2f);
            return eUseRefused;
        }
        // The lianas cover the button as well, so a machete used here is handed to the table's
        // handler and cuts them just the same.
        if (item->GetName() == kMachete.name && mE1Table) return mE1TableUse(*mE1Table, item);
    }
    if (slot->GetItem()) return eUseRefused;
    // The hammer has its text only once the lianas are gone; before that it matches no row below
    // and the answer is eUseNone.
    if (!mE1TableLianas && WarnIfItem(item, kHammer.name, "HammerButtonWarning", false)) return eUseRefused;
    return Refuse(item, {{"Statute", "StatuteButtonWarning"},
                         {"Hat", "StatuteButtonWarning"},
                         {"Scale", "ScaleButtonWarning"},
                         {"Fruits", "FruitsButtonWarning"}});
}

// A press by hand needs bare stone and an empty slot. The button sinks for 1.5 s and then rises
// for 1.5 s, 10.5 pixels each way at 7 pixels a second.
void TLocationE::mE1ButtonClick(ActiveObject& target) {
    auto* slot = dynamic_cast<ItemSlot*>(&target);
    if (!slot || mE1TableLianas || slot->GetItem()) return;
    PressE1Button(1.5f, true, false, false);
    ShowTextLater(SceneText(mE1Game.mScene.get(), "ButtonHint2"), 1.5f);
}

// `put` is true when an item is laid in the slot and false when it is taken out. The better rock
// returns early, so its drop is not marked as refused and taking it out never raises the button.
void TLocationE::mE1ButSlotFun(ItemSlot& slot, boost::shared_ptr<Item>& item, bool put) {
    PlaySoundByName("SND_COMMON_ROCK_OK", 0, 1.0, false, 0, false);
    if (item && item->GetName() == kBetterRock.name) {
        if (put && !mButtonPressed) ActivateGates();
        return;
    }
    // Laying the plain rock sinks the button by 21 pixels in 3 s, and taking it out must use the
    // same 3 s to bring it back level.
    if (mButtonPressed && !put) {
        mE1DepressButton(3.0f);
    } else if (!mButtonPressed && put) {
        PressE1Button(3.0f, false, true, true);
        ShowTextLater(SceneText(mScene, "ButtonHint3"), 3.0f);
    }
    // The plain rock lies in the slot, but the drop counts as refused.
    slot.mNoSuccess = true;
}

namespace {

// Moves both pictures of the button by `speed` px/s for `seconds`.
void MoveButton(TLocationE& e, Scene* scene, float speed, float seconds) {
    if (!scene) return;
    const boost::shared_ptr<TTransform> button = scene->GetTransform("_root.Button");
    const boost::shared_ptr<TTransform> picture = scene->GetTransform("_root.E1Button");
    // Either both pictures move or neither does, which keeps them aligned.
    if (!button || !picture) return;
    e.MoveTransform(button, 0, speed, seconds, 0, true);
    e.MoveTransform(picture, 0, speed, seconds, 0, true);
}

}  // namespace

// The flag goes up at the start of the move, so a second press during it returns at once. The slot
// is locked as well; with neither depressAfter nor unlockAfter set, nothing here unlocks it again.
void TLocationE::PressE1Button(float seconds, bool depressAfter, bool unlockAfter, bool fadeSignsBack) {
    if (mButtonPressed || mCurrentSubGame != &mE1Game) return;
    if (mE1ButtonSlot) mE1ButtonSlot->mLockSlot(true);
    mButtonPressed = true;
    MoveButton(*this, mE1Game.mScene.get(), kButtonSpeed, seconds);
    mE1FadeTableSigns(true);
    if (fadeSignsBack) AddTimedCommand(nsFunctionInfo::Bind(&TLocationE::mE1FadeTableSigns, this, false), 0, seconds);
    // For a press by hand the slot stays locked through both moves, 1.5 s down and 1.5 s up,
    // because only mE1DepressButton queues the unlocking.
    if (depressAfter) AddTimedCommand(nsFunctionInfo::Bind(&TLocationE::mE1DepressButton, this, seconds), 0, seconds);
    if (unlockAfter && mE1ButtonSlot)
        AddTimedCommand(nsFunctionInfo::Bind(&ItemSlot::mLockSlot, mE1ButtonSlot, false), 0, seconds);
    PlaySoundByName("SND_COMMON_STONE_MOVE", 0, 1.0, true, seconds, false);
}

void TLocationE::mE1DepressButton(float seconds) {
    if (!mButtonPressed) return;
    if (mE1ButtonSlot) mE1ButtonSlot->mLockSlot(true);
    // Same speed as the press but upwards, so `seconds` must equal the time of the press or the
    // pictures end off their starting place.
    MoveButton(*this, mE1Game.mScene.get(), -kButtonSpeed, seconds);
    mE1FadeTableSigns(false);
    // The flag drops only when the rise is over; until then PressE1Button refuses to start a new
    // move.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationE::mSetButtonPressed, this, false), 0, seconds);
    if (mE1ButtonSlot) AddTimedCommand(nsFunctionInfo::Bind(&ItemSlot::mLockSlot, mE1ButtonSlot, false), 0, seconds);
    PlaySoundByName("SOUND_GATE_MOVE", 0, 1.0, true, seconds, false);
}

void TLocationE::mSetButtonPressed(bool pressed) { mButtonPressed = pressed; }

// Asking for the state the signs are already in does nothing, so the faders are not restarted when
// the button rises after the signs have already faded back.
void TLocationE::mE1FadeTableSigns(bool show) {
    if (show == mTableSignsShown) return;
    mTableSignsShown = show;
    for (int i = 1; i <= 3; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "_root.Sign%d", i);
        if (const auto fader = FindSceneObject<TFaderInf>(mE1Game.mScene, path)) {
            fader->SetFadeInFirst(show);
            fader->Start();
        }
    }
}

// One way and without a flag: each call starts the fade-in again.
void TLocationE::mE1FadeWallSigns() {
    for (int i = 1; i <= 3; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "_root.WallSign%d", i);
        if (const auto fader = FindSceneObject<TFaderInf>(mE1Game.mScene, path)) {
            fader->SetFadeInFirst(true);
            fader->Start();
        }
    }
}

// Clearing the handler first limits the stones to one rock. The rock appears at the stones'
// position rounded to whole pixels, so 100.4 becomes 100.
void TLocationE::mE1StonesClick(ActiveObject& stones) {
    stones.mClickHandler.clear();
    const TesmiVector2 at = stones.GetTranslationAbsolute();
    SpawnAndPickItemByName(kRock, static_cast<float>(std::lround(at.x)), static_cast<float>(std::lround(at.y)), false);
    mEnableImageA("_root.StoneImage", false);
    mEnableImageA("_root.StonePickImg", false);
    stones.SetHint(SceneText(mScene, "StonesHint1"));
}

}  // namespace Tesmi
