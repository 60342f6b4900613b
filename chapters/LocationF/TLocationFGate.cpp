// The gate onward: reached from stairs 2, it takes the golden key from the
// gold search; a click turns the key, the gate lifts, and a further click
// leaves the chapter through the labyrinth, which leads to chapter G when won.
#include "chapters/LocationF/TLocationF.h"

#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"

namespace Tesmi {

namespace {

constexpr const char* kKeyPath = "_root.Gate.KeyScaler.Key";
constexpr const char* kNextLocation = "TLocationG";
// The key turns once round in 2 s; the gate then lifts 105 units in 3 s.
constexpr float kKeyTurnSpeed = 180.0f;
constexpr float kKeyTurnTime = 2.0f;
constexpr float kGateSpeed = -35.0f;
constexpr float kGateTime = 3.0f;

}  // namespace

eUseResult TLocationF::mF1GateUse(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (!mStairsOut[1]) {
        Tell("TooHighHint");
        return eUseRefused;
    }
    if (item && item->GetName() == kGoldKeyB.name) {
        item.reset();
        mEnableImageA(kKeyPath, true);
        PlayOnce("SND_COMMON_HAMER_HIT");
        object.SetHint(std::string());
        mKeyInGate = true;
        return eUseDone;
    }
    const std::pair<const std::string*, const char*> refusals[] = {{&kGoldKeyA.name, "GateGoldKeyAWarning"},
                                                                   {&kSilverKey.name, "GateSilverKeyWarning"},
                                                                   {&kBowlTable[0].name, "BowlGateWarning"},
                                                                   {&kMachete.name, "MacheteGateWarning"}};
    for (const auto& [name, key] : refusals)
        if (Refuse(item, name->c_str(), key) != eUseNone) return eUseRefused;
    return eUseNone;
}

void TLocationF::mF1GateClick(ActiveObject&) {
    if (!mStairsOut[1]) {
        Tell("TooHighHint");
        return;
    }
    if (mGoldSearch) return;
    if (!mKeyInGate) {
        Tell("GateHint1");
        return;
    }
    if (mKeyTurned) {
        LaunchLabyrinth();
        return;
    }
    PlayOnce("SND_MF_KEY_ROTATE");
    if (const boost::shared_ptr<Clip> key = mScene ? mScene->FindClip(kKeyPath) : nullptr)
        RotateTransform(key->GetTransform(), kKeyTurnSpeed, kKeyTurnTime, 0, true);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationF::mF1OpenGate, this), 0, kKeyTurnTime);
    // Turned at once: a click during the turn already leaves.
    mKeyTurned = true;
}

void TLocationF::mF1OpenGate() {
    mGatePointer = CreateMinigamePointer("M1", mGate, true);
    MoveClip("_root.Gate", 0, kGateSpeed, kGateTime);
    PlaySoundByName("SOUND_GATE_MOVE", 0, 1.0, true, kGateTime, false);
}

void TLocationF::LaunchLabyrinth() {
    // One hand-over per screen, however often the gate is clicked.
    if (mHandOverStarted) return;
    mHandOverStarted = true;
    ReturnHeldItemForced();
    // The saved game keeps chapter F with the key turned: a game closed in the
    // labyrinth, or a labyrinth given up, continues at the open gate. It is
    // written before the bar turns busy, which the bar's record would keep.
    SaveProgress();
    if (mInventory) mInventory->SetDisabledFlag(true);
    TGameBaseWidget::Leave();
    auto* app = dynamic_cast<GameApp*>(mApp);
    const std::shared_ptr<GamesBase> next = app ? MakeLocationByName(*app, kNextLocation) : nullptr;
    const auto labyrinth = std::make_shared<TLabirynth>(mApp);
    labyrinth->SetNextScreen(next);
    const boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    // Requests made later run first: the labyrinth is pushed before this screen goes.
    command->AddFinishCallback([this, app] {
        if (app) app->RemoveScreenLater(app->FindScreen(this));
    });
    command->AddFinishCallback([app, labyrinth] {
        if (app) app->PushScreenLater(labyrinth);
    });
    command->AddFinishCallback([this] { StatsGameFinished(true); });
}

}  // namespace Tesmi
