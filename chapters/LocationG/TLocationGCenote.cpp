// The cenote (G2): the list's end and the figures it gives, the lever on the
// rock and the stone it moves, the planks and the raft the rope makes, the
// raft on the water, the columns, the statue's observation and the children's
// trace.
#include "chapters/LocationG/TLocationG.h"

#include <algorithm>
#include <cfloat>

#include <boost/make_shared.hpp>

#include "animation/TFaderInf.h"
#include "animation/TWaver.h"
#include "animation/cFaderControler2.h"
#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

// A duration from the scene, never 0: the moves divide by it.
float SceneTime(const Scene* scene, const char* name, float fallback) {
    const float value = scene ? scene->GetVarFloat(name, fallback) : fallback;
    // A negative time is raised to 0.01 as well. With a time of 0 a 10-unit move runs at 1000 a
    // second for 0.01 s, so it still covers its full distance.
    return std::clamp(value, 0.01f, FLT_MAX);
}

TesmiVector2 ScenePoint(const Scene* scene, const char* name, const TesmiVector2& fallback) {
    // Holds the fallback from the start, so a call without a scene still returns a usable point.
    TesmiVector2 point = fallback;
    if (scene) scene->GetVarPoint(name, point, fallback);
    return point;
}

std::string SceneText(const Scene* scene, const char* key) {
    // Without a scene, or without the key in it, the text is empty.
    return scene ? scene->GetVarString(key, "") : std::string();
}

constexpr float kRaftWaterFade = 0.5f;
// A share of the raft's move time, not seconds: with the fallback move of 2 s the water fader
// starts after 1.5 s.
constexpr float kRaftWaterStart = 0.75f;
constexpr float kRaftAppearTime = 0.3f;
constexpr float kRaftDustTime = 1.5f;

// mUseRaft and SettleRaftOnWater both take their waver from here, so a restored raft bobs like one
// just launched. The two X values stay 0: the raft bobs up and down and rocks, but does not drift
// sideways.
boost::shared_ptr<TWaver> MakeRaftWaver() {
    auto waver = boost::make_shared<TWaver>();
    waver->mAmplitudeY = 1;
    waver->mSpeedY = 0.5f;
    waver->mRotAmplitude = 2;
    waver->mSpeedX = 0;
    waver->mAmplitudeX = 0;
    waver->mRotSpeed = 0.5f;
    return waver;
}

// Goes by the type, not the name, and takes an empty handle as no figure.
bool IsFigure(const boost::shared_ptr<Item>& item) { return item && item->GetType() == "Figure"; }

}  // namespace

// --- The list and the figures ---

void TLocationG::mHOCompleted() {
    mHoCompleted = true;
    CreateClickCatchers(false);
    // The bar stays inactive only while the HUD changes mode. mSpawnFoundItems activates it again,
    // run by the HUD when the change is done or called directly when there is no HUD.
    if (mInventory) mInventory->mSetActive(false);
    if (mHud)
        mHud->ChangeMode(0, nsFunctionInfo::Bind(&TLocationG::mSpawnFoundItems, this));
    else
        mSpawnFoundItems();
    // The lever cannot be taken through this handle before the list is done. The handle is dropped
    // last, after both flags are written through it, and a second call then leaves the lever
    // alone.
    if (mLever) {
        mLever->mPickable = true;
        mLever->mGlimmering = true;
        mLever.reset();
    }
}

void TLocationG::mSpawnFoundItems() {
    if (mInventory) mInventory->mSetActive(true);
    // The figures' definitions and places are the cenote's, wherever the player is.
    Scene* const previous = mScene;
    // SpawnAndPickItemByName takes no scene argument, so mScene points at the cenote for the
    // length of the loop. It must be put back before returning, or the rest of the chapter would
    // go on with the cenote's scene while the player stands in the dungeon.
    mScene = mSubGameG2.mScene.get();
    for (const sItemDef* figure : {&kFigureBird, &kFigureSpider, &kFigureTurtle})
        SpawnAndPickItemByName(*figure, 0, 0, true);
    mScene = previous;
}

bool TLocationG::FiguresGiven() const {
    if (IsFigure(mHeldItem)) return true;
    // The inventory is tested in the loop's condition, so without one the search goes straight on
    // to the slots.
    for (int stack = 0; mInventory && stack < Inventory::kStackCount; ++stack)
        for (const auto& item : mInventory->GetGroup(stack).mItems)
            if (IsFigure(item)) return true;
    for (const boost::shared_ptr<ItemSlot>& slot : {mBirdSlot, mSpiderSlot, mTurtleSlot})
        if (slot && IsFigure(slot->GetItem())) return true;
    for (const sSubGame* sub : {&mSubGameG1, &mSubGameG2}) {
        if (!sub->mContainer) continue;
        std::vector<ObjectsContainer::ObjectPtr> objects;
        // The container holds objects of several kinds; the cast below gives an empty handle for
        // those that are not items, and IsFigure turns these down.
        sub->mContainer->CopyObjectsTo(objects);
        for (const auto& object : objects)
            if (IsFigure(boost::dynamic_pointer_cast<Item>(object))) return true;
    }
    return false;
}

// --- The rock, the lever and the stone ---

eUseResult TLocationG::mRockTest(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (item && item->GetName() == kLever.name) {
        // The handle comes by reference, so emptying it here empties the caller's too: the lever
        // is used up. The name has to be compared before this.
        item.reset();
        object.mSetActive(false);
        if (mLeverOk) mLeverOk->mSetActive(true);
        if (const auto image = FindSceneObject<TImageExRenderable>(CurrentScene(), "_root.LeverImg.Img"))
            image->SetVisible(true);
        PlaySoundByName("SND_MG_LEVER_MAKING", 0, 1.0, false, 0, false);
        ShowSceneText("RockMovedHint");
        return eUseDone;
    }
    // Items that get a text of their own instead of an effect. The rows with byType set match the
    // item's type, so one row serves every item of type Figure. The first match ends the search,
    // and an item without a row gets eUseNone and no text.
    const struct {
        const char* name;
        const char* key;
        bool byType;
    } refused[] = {{"Machete", "MacheteRockWarning", false},
                   {"Rope", "RopeRockWarning", false},
                   {"Figure", "FigureRockWarning", true},
                   {"Crank", "CrankRockWarning", true}};
    for (const auto& row : refused)
        if (Refuse(item, row.name, row.key, row.byType) == eUseRefused) return eUseRefused;
    return eUseNone;
}

void TLocationG::mMoveStone(ActiveObject& object) {
    object.mSetActive(false);
    Scene* scene = CurrentScene();
    const TesmiVector2 stoneMove = ScenePoint(scene, "StoneTrans", TesmiVector2(10, -10));
    const float stoneTurn = scene ? scene->GetVarFloat("StoneRot", 0) : 0;
    const float stoneTime = SceneTime(scene, "StoneTime", 0.5f);
    const float leverTurn = scene ? scene->GetVarFloat("LeverRot", 0) : 0;
    const float leverTime = SceneTime(scene, "LeverTime", 0.5f);
    if (const boost::shared_ptr<Clip> stone = scene ? scene->FindClip("_root.Stone") : nullptr) {
        // The move takes a speed and a duration, so the distance is divided by the time: the
        // fallback (10, -10) over 0.5 s gives 20 and -20 a second. The turns of the stone and the
        // lever are worked out the same way.
        MoveTransform(stone->GetTransform(), stoneMove.x / stoneTime, stoneMove.y / stoneTime, stoneTime, 0, true);
        RotateTransform(stone->GetTransform(), stoneTurn / stoneTime, stoneTime, 0, true);
    }
    if (const auto shadow = FindSceneObject<TFaderInf>(scene, "_root.StalShadow")) {
        // The shadow follows the lever's time, not the stone's; the scene can set the two apart.
        shadow->SetFadeInTime(leverTime);
        shadow->SetLooping(false);
        shadow->SetCycles(0);
        shadow->Start();
    }
    if (const boost::shared_ptr<Clip> lever = scene ? scene->FindClip("_root.LeverImg") : nullptr)
        RotateTransform(lever->GetTransform(), leverTurn / leverTime, leverTime, 0, true);
    PlaySoundByName("SND_MG_LEVER_USE", 0, 1.0, false, 0, false);
    // Set as the move starts, not when it ends, and even if the scene lacks the stone's clip.
    // mPlanksTest takes the rope only once this is true.
    mStoneMoved = true;
    if (mPlanksTrigger) {
        mPlanksTrigger->mSetActive(true);
        mPlanksTrigger->SetHint(SceneText(scene, "PlanksHint2"));
    }
}

// --- The planks and the raft ---

eUseResult TLocationG::mPlanksTest(ActiveObject& object, boost::shared_ptr<Item>& item) {
    // A rope brought before the stone has moved is not used up: it falls through to eUseNone and
    // stays with the player.
    if (item && item->GetName() == kRope.name && mStoneMoved) {
        item.reset();
        object.mSetActive(false);
        if (mRaftBorder) mRaftBorder->mSetActive(true);
        Scene* scene = CurrentScene();
        if (const auto planks = FindSceneObject<TImageExRenderable>(scene, "_root.Planks")) planks->SetVisible(false);
        PlaySoundByName("SND_MG_RAFT_BUILD", 0, 1.0, false, 0, false);
        if (const auto raft = FindSceneObject<TImageExRenderable>(scene, "_root.Raft.A")) {
            raft->SetVisible(true);
            if (const boost::shared_ptr<TFader> fader = raft->GetFader()) {
                // The image has just been made visible, so its fader goes to 0 first; otherwise
                // the raft would show at its old fade before fading in.
                fader->SetFade(0);
                FadeFaderTo(fader, mCommandManager, 1, kRaftAppearTime, 0);
            }
            raft->Rewind();
            raft->PlayFromStart();
        }
        mFireParticle("_root.Raft.dust");
        PauseParticleALater("_root.Raft.dust", kRaftDustTime, true);
        if (mWater) mWater->SetHint(SceneText(scene, "WaterHint2"));
        return eUseDone;
    }
    if (item && item->GetName() == kMachete.name) {
        ShowSceneText("MachetePlanksWarning");
        return eUseRefused;
    }
    return eUseNone;
}

void TLocationG::mUseRaft(ActiveObject& object) {
    Scene* scene = CurrentScene();
    const float moveTime = SceneTime(scene, "RaftMoveTime", 2);
    const TesmiVector2 water = ScenePoint(scene, "RaftWater", TesmiVector2(512, 200));
    // The trace is given here at the latest, without points, if the player has not clicked it by
    // now.
    if (!mTraceRevealed) RevealChildrenTrace(true);
    if (const boost::shared_ptr<Clip> raft = scene ? scene->FindClip("_root.Raft") : nullptr) {
        const TesmiVector2 at = raft->GetTranslationAbsolute();
        // The target is an absolute position, so the way is measured from where the raft is now. A
        // raft at (412, 300) bound for the fallback (512, 200) in 2 s moves at 50 and -50 a
        // second.
        MoveTransform(raft->GetTransform(), (water.x - at.x) / moveTime, (water.y - at.y) / moveTime, moveTime, 0,
                      true);
        // Raft.A fades out over the same time as Raft.B fades in, so one picture turns into the
        // other during the move.
        if (const auto image = FindSceneObject<TImageExRenderable>(scene, "_root.Raft.A"))
            if (const boost::shared_ptr<TFader> fader = image->GetFader())
                FadeFaderTo(fader, mCommandManager, 0, moveTime, 0);
        if (const auto boat = FindSceneObject<TFaderInf>(scene, "_root.Raft.B")) {
            boat->SetFadeInTime(moveTime);
            boat->Start();
        }
        // The three delayed steps are not kept by a saved game; OnStateLoaded
        // puts the raft as they leave it.
        if (const auto waterFader = FindSceneObject<TFaderInf>(scene, "_root.Raft.RaftWater")) {
            waterFader->SetFadeInTime(kRaftWaterFade);
            // Held weakly, so the delayed step does nothing if the fader is gone by then.
            const boost::weak_ptr<TFaderInf> weak = waterFader;
            RunLaterUnsaved(
                [weak] {
                    if (const auto live = weak.lock()) live->Start();
                },
                kRaftWaterStart * moveTime);
        }
        if (const boost::shared_ptr<Clip> boat = scene->FindClip("_root.Raft.B")) {
            const boost::shared_ptr<TWaver> waver = MakeRaftWaver();
            const boost::weak_ptr<Clip> weak = boat;
            RunLaterUnsaved(
                [weak, waver] {
                    // Reset when it is attached, at the end of the move, so the bobbing begins
                    // from its start and not from a state set up earlier.
                    waver->Reset();
                    if (const auto live = weak.lock()) live->SetTransModifier(waver);
                },
                moveTime);
        }
        PlaySoundByName("SND_MG_RAFT_ON_WATER", 0, 1.0, false, 0, false);
    }
    if (mTunnel) mTunnel->SetHint("");
    // Outside the test for the raft's clip, so the arrow to H is enabled even when the scene has
    // no raft to move.
    if (mArrowToH) mArrowToH->Enable(true);
    object.mSetActive(false);
    if (mRaftWaterButton) mRaftWaterButton->mSetActive(true);
    mRaftOnWater = true;
    // mObservation2 already answers from the click on, as mRaftOnWater is set at once; only the
    // statue's hint waits for the raft to arrive.
    RunLaterUnsaved(
        [this] {
            if (mStatue) mStatue->SetHint("");
        },
        moveTime);
}

void TLocationG::SettleRaftOnWater() {
    if (mStatue) mStatue->SetHint("");
    // Taken from the cenote itself, not from CurrentScene, since the player may be in the dungeon.
    const Scene* scene = mSubGameG2.mScene.get();
    if (const auto waterFader = FindSceneObject<TFaderInf>(scene, "_root.Raft.RaftWater")) {
        // A fader already drawn is not started again, and below a raft that already has a TWaver
        // keeps it, so a repeated call does not make the picture jump.
        if (!waterFader->IsDrawn()) {
            waterFader->SetFadeInTime(kRaftWaterFade);
            waterFader->Start();
        }
    }
    const boost::shared_ptr<Clip> boat = scene ? scene->FindClip("_root.Raft.B") : nullptr;
    if (boat && !boost::dynamic_pointer_cast<TWaver>(boat->GetTransModifier())) boat->SetTransModifier(MakeRaftWaver());
}

void TLocationG::mUseWaterRaft(ActiveObject&) { ShowSceneText("RaftOnWaterUseHint"); }

// --- Columns, statue and trace ---

eUseResult TLocationG::mColumnTest(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, kMachete.name.c_str(), "ColumnHitWarning", false);
}

eUseResult TLocationG::mStatuteTest(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }

eUseResult TLocationG::mTunnelDef(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }

void TLocationG::mObservation2(ActiveObject& object) {
    // Leaves the click handler in place, so a click after the raft is on the water still gets the
    // observation. Past this point the handler is cleared and the observation is given once.
    if (!mRaftOnWater) return;
    object.mClickHandler.clear();
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, "G2", "G2_Observation1", "G2_NOTE_OBS_1", SceneText(CurrentScene(), "Observation2"),
                     0.2f);
}

void TLocationG::mTraceClick(ActiveObject&) {
    if (!mTraceRevealed) RevealChildrenTrace(false);
}

void TLocationG::RevealChildrenTrace(bool noPoints) {
    // Set even when the trace object is missing, so neither mTraceClick nor mUseRaft asks for the
    // reveal a second time.
    mTraceRevealed = true;
    if (!mChildrenTrace) return;
    mChildrenTrace->mClickHandler.clear();
    const TesmiVector2 at = mChildrenTrace->GetTranslationAbsolute();
    RevealChildTrace(at.x, at.y, "G2", "G2_ChildrenTrace", "G2_CHILDREN_TRACE_NOTE1",
                     SceneText(CurrentScene(), "ChildrenTrace"), 0.2f, noPoints);
}

}  // namespace Tesmi
