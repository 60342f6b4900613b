// The way out of chapter G: the tunnel once the raft is on the water, the
// transition, cutscene 5 and the hand-over to chapter H.
#include "chapters/LocationG/TLocationG.h"
#include "chapters/ChapterHandOver.h"

#include "chapters/LocationH/TLocationH.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"

namespace Tesmi {

void TLocationG::mTunnelClick(ActiveObject&) {
    if (mRaftOnWater) BeginFinalTransition();
}

void TLocationG::BeginFinalTransition() {
    // One hand-over per screen, however often the tunnel or its arrow is clicked.
    if (mHandOverStarted) return;
    mHandOverStarted = true;
    PlaySoundByName("SND_COMMON_NEXT_LOCATION", 0, 1.0, false, 0, false);
    // Saved with the screen: a game continued in the transition goes on to the cutscene.
    if (const boost::shared_ptr<TCommand> command = CallLater(TCommand::Callback(), BeginTransition()))
        command->AddFinishCallback(nsFunctionInfo::Bind(&TLocationG::mShowCutsceneOnEnd, this));
}

void TLocationG::mShowCutsceneOnEnd() {
    // A restored transition and a new one of the same screen show one cutscene.
    if (mCutscene) return;
    mHandOverStarted = true;
    StopSoundByName(kFireSound, true);
    AddNotebookText("CUTSCENE5_TEXT", "G1");
    mCutscene = std::make_shared<Cutscene>(mApp, kCutsceneFile, kCutsceneScene);
    mCutscene->SetCloseOnEnd(true);
    mCutscene->SetOnEnd([this] { GoNextScene(); });
    if (mApp) mApp->PushScreen(mCutscene, false);
}

void TLocationG::GoNextScene() {
    auto* app = dynamic_cast<GameApp*>(mApp);
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), 0);
    const std::shared_ptr<Widget> next = app ? std::make_shared<TLocationH>(app) : nullptr;
    SetCurrentSubGame(nullptr);
    // The cutscene closes itself at its end; a cutscene still listed goes too.
    if (app && mCutscene && app->FindScreen(mCutscene.get())) app->RemoveScreenLater(mCutscene);
    ReplaceWhenDone(command, app, *this, next);
}

}  // namespace Tesmi
