// The puzzles of E3, E4 and E5: four gifts for the two statues, which open
// the table in two pairs and raise the figure; the cabinet as an
// observation; the figure on a shelf of E4 starts the animal list, whose end
// opens the postument and lays the axe out; E5's list gives the fruits.
#include "chapters/LocationE/TLocationE.h"

#include <cstdio>

#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemsUseAnimations.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

std::string SceneText(const Scene* scene, const char* key) { return scene ? scene->GetVarString(key, "") : ""; }

// The table's parts and the statues move this long in each pair's step.
constexpr float kPairMoveTime = 4.0f;

}  // namespace

// --- E3: the statues, the table and the figure ---

void TLocationE::GiveStatueGift(boost::shared_ptr<Item>& item, const char* sound, const char* particleValue,
                                const char* fader, bool& placed) {
    item.reset();
    PlaySoundByName(sound, 0, 1.0, false, 0, false);
    const std::string particle = SceneText(mE3Game.mScene.get(), particleValue);
    SpawnParticleAtClip(particle, fader, true);
    mStartFaderA(fader, 0, false);
    placed = true;
}

eUseResult TLocationE::mE3Statute1Use(ActiveObject& statue, boost::shared_ptr<Item>& item) {
    const std::string name = item ? item->GetName() : std::string();
    if (name == kStatute.name) {
        GiveStatueGift(item, "SND_E_ITEM_USED", "StatuteParticleEffect", "_root.S1.StatueHand", mS1HandPlaced);
        statue.SetHint(mS1BowlPlaced ? std::string() : SceneText(mScene, "StatuteHint2"));
        if (mS2HatPlaced && mS1HandPlaced) OnStatuePairDone();
        return eUseDone;
    }
    if (name == kBowlWater.name) {
        GiveStatueGift(item, "SND_E_ITEM_USED", "BowlParticleEffect", "_root.S1.StatueBowl", mS1BowlPlaced);
        if (mS1HandPlaced) statue.SetHint(std::string());
        if (mS1BowlPlaced && mS2FruitsPlaced) OnStatuePairDone();
        return eUseDone;
    }
    return Refuse(item, {{"Bowl", "EmptyBowlWarning"},
                         {"Hat", "WrongMatchWarning"},
                         {"Hammer", "HammerStatuteWarning"},
                         {"Machete", "MacheteStatuteWarning"},
                         {"Fruits", "FruitsStatuteWarning"}});
}

eUseResult TLocationE::mE3Statute2Use(ActiveObject& statue, boost::shared_ptr<Item>& item) {
    const std::string name = item ? item->GetName() : std::string();
    if (name == kHat.name) {
        GiveStatueGift(item, "SND_E_ITEM_USED", "HatParticleEffect", "_root.S2.StatueHat", mS2HatPlaced);
        ShowDescriptionText(SceneText(mScene, "HatOkHint1"), 0.2f);
        statue.SetHint(mS2FruitsPlaced ? std::string() : SceneText(mScene, "StatuteHint2"));
        if (mS2HatPlaced && mS1HandPlaced) OnStatuePairDone();
        return eUseDone;
    }
    if (name == kFruits.name) {
        GiveStatueGift(item, "SND_COMMON_FRUIT_PICKUP", "FruitsParticleEffect", "_root.S2.StatueFruits",
                       mS2FruitsPlaced);
        if (mS2HatPlaced) statue.SetHint(std::string());
        if (mS1BowlPlaced && mS2FruitsPlaced) OnStatuePairDone();
        return eUseDone;
    }
    return Refuse(item, {{"Statute", "WrongMatchWarning"},
                         {"BowlWater", "WaterStatuteBWarning"},
                         {"Bowl", "WaterStatuteBWarning"},
                         {"Machete", "MacheteStatuteWarning"}});
}

void TLocationE::OnStatuePairDone() {
    const auto move = [this](const char* path, float vx, float vy) {
        if (const boost::shared_ptr<Clip> clip = mScene ? mScene->FindClip(path) : nullptr)
            MoveTransform(clip->GetTransform(), vx, vy, kPairMoveTime, 0, true);
    };
    // Each pair opens the side parts by 10 px each and lowers the statues by 16 px.
    move("_root.TableLeft", -2.5f, 0);
    move("_root.TableRight", 2.5f, 0);
    move("_root.S1", 0, 4);
    move("_root.S2", 0, 4);
    PlaySoundByName("SOUND_GATE_MOVE", 0, 1.0, true, kPairMoveTime, false);
    for (const char* smoke : {"_root.Stat1Smoke", "_root.Stat2Smoke", "_root.Stat1SmokeB", "_root.Stat2SmokeB"})
        mFireParticle(smoke);
    ++mStatuesDone;
    if (mE3Pedestal) {
        char key[32];
        std::snprintf(key, sizeof key, "PedestalHint%d", static_cast<int>(mStatuesDone));
        mE3Pedestal->SetHint(SceneText(mScene, key));
    }
    if (mStatuesDone == 2) {
        // The centre rises 52 px with the figure on it.
        move("_root.TableCenter", 0, -13);
        if (mFigure) mFigure->mSetActive(true);
        AddTimedCommand(nsFunctionInfo::Bind(&TLocationE::mE3EnableFigure, this), 0, kPairMoveTime);
    }
}

void TLocationE::mE3EnableFigure() {
    if (!mFigure) return;
    mFigure->mPickable = true;
    mFigure->SetFollowClip(false);
    mFigure.reset();
}

void TLocationE::mE3CabinetClick(ActiveObject& cabinet) {
    cabinet.mClickHandler.clear();
    const TesmiVector2 at = cabinet.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, "E3", "E3_CabinetObservation", "E3_S_NOTE_OBS_1",
                     SceneText(mScene, "CabinetObservation"), 0.2f);
}

eUseResult TLocationE::mE3CabinetUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, {{"Hammer", "HammerCabinetWarning"},
                         {"Machete", "MacheteCabinetWarning"},
                         {"Axe", "AxeCabinetWarning"}});
}

eUseResult TLocationE::mE3PedestalUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, {{"Machete", "MachetePedestalWarning"}, {"Statute", "StatutePedestalWarning"}});
}

// --- E4: the shelves, the animals, the postument and the axe ---

eUseResult TLocationE::mE4Shelf1Use(ActiveObject&, boost::shared_ptr<Item>& item) {
    if (item && item->GetName() == kFigure.name) {
        item.reset();
        if (mE4Shelf1) mE4Shelf1->SetHint(std::string());
        OnFigurePlaced();
        return eUseDone;
    }
    return Refuse(item, {{"Machete", "MacheteShelf1Warning"}});
}

eUseResult TLocationE::mE4Shelf2Use(ActiveObject&, boost::shared_ptr<Item>& item) {
    if (!item || item->GetName() != kFigure.name) return eUseNone;
    item.reset();
    // The first shelf's hint, as the first shelf's handler clears it.
    if (mE4Shelf1) mE4Shelf1->SetHint(std::string());
    OnFigurePlaced();
    return eUseDone;
}

void TLocationE::OnFigurePlaced() {
    mStartFaderA("_root.Figure", 0, false);
    if (const boost::shared_ptr<Clip> postument = mScene ? mScene->FindClip("_root.Postument1") : nullptr)
        MoveTransform(postument->GetTransform(), 0, -15, 2.0f, 0, true);
    PlaySoundByName("SOUND_GATE_MOVE", 0, 1.0, true, 2.0f, false);
    if (mE4List) mE4List->SetOnComplete(nsFunctionInfo::Bind(&TLocationE::mE4OpenPostument, this));
    for (const boost::shared_ptr<Item>& animal : mE4Items)
        if (animal) animal->mPickable = true;
    mE4Items.clear();
    if (mE4List) mE4List->Activate();
    mE4ListActive = true;
    // The held item back, the bar hidden, the list taking finds once the HUD shows it.
    EnterListMode(mE4List);
    ShowDescriptionText(SceneText(mScene, "StartHOHint"), 0.2f);
}

void TLocationE::mE4OpenPostument() {
    mStartFaderB("_root.Postument1", mE4Game.mScene, 0, false);
    mStartFaderB("_root.Postument2", mE4Game.mScene, 0, false);
    if (mHud) {
        mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
    }
    mE4ListActive = false;
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationE::mE4SpawnAxe, this), 0, 1.0f);
}

void TLocationE::mE4SpawnAxe() {
    PlaySoundByName("SND_COMMON_AXE", 0, 1.0, false, 0, false);
    sSubGame* const was = mCurrentSubGame;
    GotoSubScene(&mE4Game);
    // The sparkle and the glow belong to E4's scene, wherever the player stands.
    AttachParticleToClip("COMMON_SIGN_SPARKLE", "_root.AxeSign");
    mEnableImageA("_root.AxeGlow", true);
    if (const boost::shared_ptr<Item> axe = CreateItemByName(kAxe)) {
        // The axe strikes as the hammer does.
        axe->SetUseAnimation(
            nsFunctionInfo::Bind(&ItemsUseAnimations::mHammerAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));
        AddObjectToSubGameAt(axe, 0, 0, true);
    }
    GotoSubScene(was);
    if (mE4Shelf2) mE4Shelf2->SetHint(std::string());
    CreateClickCatchers(false);
}

// --- E5: the list's end ---

void TLocationE::mE5Win() {
    mE5Finished = true;
    if (mInventory) mInventory->mSetActive(true);
    // The fruits fly from where the list was last drawn, made in E5's scene.
    Scene* const current = mScene;
    mScene = mE5Game.mScene.get();
    const TesmiVector2 at = mE5List ? mE5List->GetPosition() : TesmiVector2();
    SpawnAndPickItemByName(kFruits, static_cast<float>(static_cast<int>(at.x)),
                           static_cast<float>(static_cast<int>(at.y)), false);
    mScene = current;
    CreateClickCatchers(false);
    LeaveListMode();
}

// --- After a load ---

void TLocationE::RemoveSpentTools() {
    // The step that takes a spent tool out of play is not saved: a game saved
    // in the moment after the last blow takes it out here.
    const auto drop = [this](const std::string& name) {
        if (mHeldItem && mHeldItem->GetName() == name) mHeldItem.reset();
        if (!mInventory) return;
        for (int stack = 0; stack < Inventory::kStackCount; ++stack) {
            const std::vector<boost::shared_ptr<Item>> items = mInventory->GetGroup(stack).mItems;
            for (const boost::shared_ptr<Item>& item : items)
                if (item && item->GetName() == name) mInventory->RemoveItem(item->GetIndex());
        }
    };
    if (mHammerHitsLeft <= 0) drop(kHammer.name);
    if (mRootCuts >= 3) drop(kAxe.name);
}

}  // namespace Tesmi
