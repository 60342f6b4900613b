// E2's balance, stream, root and rim: the pan and the rock on the balance,
// five hammer blows that shape the better rock, water for the bowl, a rooted
// stick cut by the machete, and the rim as an observation.
#include "chapters/LocationE/TLocationE.h"

#include <cmath>
#include <cstdio>

#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

namespace {

// An absent scene gives an empty text instead of a null access, so the handlers below pass mScene
// unchecked.
std::string SceneText(const Scene* scene, const char* key) { return scene ? scene->GetVarString(key, "") : ""; }

}  // namespace

// The flags enforce the order pan, rock, hammer. A null item gets an empty name, matches no branch
// and falls through to Refuse. The pan and the rock are used up through `item`, while the hammer
// stays in hand until its last blow.
eUseResult TLocationE::mE2Balance1Use(ActiveObject& balance, boost::shared_ptr<Item>& item) {
    const std::string name = item ? item->GetName() : std::string();
    if (name == kScale.name) {
        item.reset();
        mEnableImageA("_root.Balance1", false);
        mEnableImageA("_root.Balance2", true);
        ShowDescriptionText(SceneText(mScene, "ScaleOkHint1"), 0.2f);
        mE2ScalePlaced = true;
        balance.SetHint(SceneText(mScene, "BalanceHint2"));
        PlaySoundByName("SND_E_ITEM_USED", 0, 1.0, false, 0, false);
        return eUseDone;
    }
    if (name == kRock.name) {
        if (!mE2ScalePlaced) {
            ShowDescriptionText(SceneText(mScene, "NoScaleHint"), 0.2f);
            return eUseRefused;
        }
        PlaySoundByName("SND_COMMON_ROCK_OK", 0, 1.0, false, 0, false);
        item.reset();
        mEnableImageA("_root.Balance2", false);
        for (const char* image : {"_root.Balance3", "_root.Rope3", "_root.Rock1"}) mEnableImageA(image, true);
        mE2RockPlaced = true;
        // The pan holds the rock now: the balance asks for less weight.
        balance.SetHint(SceneText(mScene, "TooHeavyHint"));
        ShowDescriptionText(SceneText(mScene, "TooHeavyHint"), 0.2f);
        return eUseDone;
    }
    if (name == kHammer.name) {
        // Needs the pan, the rock and at least one blow left; the test on the count also keeps it
        // from going below zero.
        if (!mE2ScalePlaced || !mE2RockPlaced || mHammerHitsLeft <= 0) {
            ShowDescriptionText(SceneText(mScene, "BalanceHammerWarning1"), 0.2f);
            return eUseRefused;
        }
        PlaySoundLaterUnsaved("SND_COMMON_HAMER_HIT", 0.5f);
        --mHammerHitsLeft;
        if (mHammerHitsLeft > 0) {
            // The count is bound by value, so each delayed step keeps its own number even if
            // another blow lands within the 0.5 s. Starting from five blows, the first four pass
            // 4, 3, 2 and 1, and the fifth takes the path below.
            CallLater(nsFunctionInfo::Bind(&TLocationE::mE2RockHit, this, static_cast<int>(mHammerHitsLeft)), 0.5f);
            return eUseDone;
        }
        // The hammer leaves play once its use animation has run.
        RunLaterUnsaved([this] { ReleaseItem(&mHeldItem); }, 0.5f);
        // Stays off until mE2RockHitLast turns it on again. That step is due at 0.501 s, just
        // after the 0.5 s release of the hammer, so the hammer is due to be gone before items can
        // be used again.
        mItemUseEnabled = false;
        // Saved by its registered name: a save before it runs still lays the stone.
        CallLater(nsFunctionInfo::Bind(&TLocationE::mE2RockHitLast, this), 0.501f);
        balance.SetHint(std::string());
        return eUseDone;
    }
    return Refuse(item, {{"Machete", "MacheteBalanceWarning"}, {"Statute", "StatuteBalanceWarning"}});
}

void TLocationE::mE2RockHit(int blowsLeft) {
    // Keeps the picture numbers below within Rock1 to Rock5.
    if (blowsLeft < 1 || blowsLeft > 4) return;
    SpawnParticleAtClip("PARTICLE_DORVEL_E_HAMMER", "_root.Rock1", true);
    char path[32];
    // Swaps one stage of the rock for the next: 4 blows left hides Rock1 and shows Rock2, 1 left
    // hides Rock4 and shows Rock5. mE2RockHitLast then removes Rock5.
    std::snprintf(path, sizeof path, "_root.Rock%d", 5 - blowsLeft);
    mEnableImageA(path, false);
    std::snprintf(path, sizeof path, "_root.Rock%d", 6 - blowsLeft);
    mEnableImageA(path, true);
    ShowDescriptionText(SceneText(mScene, "TooHeavyHint"), 0.2f);
}

// Ends the wait begun by the last blow. Item use comes back first, before the pictures change, so
// it is restored even if the stone cannot be made.
void TLocationE::mE2RockHitLast() {
    mItemUseEnabled = true;
    for (const char* image : {"_root.Balance3", "_root.Rope3", "_root.Rock5"}) mEnableImageA(image, false);
    for (const char* image : {"_root.Balance4", "_root.Rope4"}) mEnableImageA(image, true);
    SpawnParticleAtClip("PARTICLE_DORVEL_E_HAMMER", "_root.BetterRock", true);
    ShowDescriptionText(SceneText(mScene, "WeightOkHint"), 0.2f);
    // The better rock is laid in the scene for the player to pick up, unlike the bowl of water and
    // the root stick, which are picked at once. If it cannot be created, nothing is laid.
    if (const boost::shared_ptr<Item> stone = CreateItemByName(kBetterRock)) AddObjectToSubGameAt(stone, 0, 0, true);
}

// The bowl is used up and a separate item, kBowlWater, replaces it, made at the stream's position
// rounded to whole pixels.
eUseResult TLocationE::mE2StreamUse(ActiveObject& stream, boost::shared_ptr<Item>& item) {
    if (item && item->GetName() == kBowl.name) {
        item.reset();
        PlaySoundByName("SND_E_WATERSPLASH", 0, 1.0, false, 0, false);
        ShowDescriptionText(SceneText(mScene, "BowlWaterHint1"), 0.2f);
        const TesmiVector2 at = stream.GetTranslationAbsolute();
        SpawnAndPickItemByName(kBowlWater, static_cast<float>(std::lround(at.x)), static_cast<float>(std::lround(at.y)),
                               false);
        return eUseDone;
    }
    return Refuse(item, {{"Scale", "ScaleStreamWarning"}, {"Statute", "StatuteStreamWarning"}});
}

eUseResult TLocationE::mE2RootUse(ActiveObject& root, boost::shared_ptr<Item>& item) {
    if (item && item->GetName() == kMachete.name) {
        // Tested before anything is made, so the root yields one stick only; a later cut shows the
        // text and still counts as done.
        if (mE2RootCut) {
            ShowDescriptionText(SceneText(mScene, "RootUseles"), 0.2f);
            return eUseDone;
        }
        PlaySoundByName("SND_COMMON_LIANAS_CUT", 0, 1.0, false, 0, false);
        mEnableImageA("_root.RootImg", false);
        // The machete stays with the player: the table's lianas may still
        // want it, and without it the chapter could not be finished.
        const TesmiVector2 at = root.GetTranslationAbsolute();
        SpawnAndPickItemByName(kRootStick, at.x, at.y, false);
        root.SetHint(SceneText(mScene, "RootUseles"));
        // The flag records the cut for the tests in this handler, while the two calls after it
        // stop the root's glimmer and make it inactive.
        mE2RootCut = true;
        root.mGlimmering = false;
        root.mSetActive(false);
        return eUseDone;
    }
    // The hammer is refused only while the root is whole; after the cut, items other than the
    // machete get eUseNone.
    if (!mE2RootCut) return Refuse(item, {{"Hammer", "HammerRootWarning"}});
    return eUseNone;
}

// The handler is cleared before the reveal, so further clicks on the rim do not reveal the
// observation again.
void TLocationE::mE2RimClick(ActiveObject& rim) {
    rim.mClickHandler.clear();
    const TesmiVector2 at = rim.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, "E2", "E2_RimHint1", "E2_S_NOTE_OBS_1", SceneText(mScene, "RimHint1"), 0.2f);
}

}  // namespace Tesmi
