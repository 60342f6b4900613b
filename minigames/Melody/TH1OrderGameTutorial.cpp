// The melody game's first-time tutorial: a box, then a text pointing at the
// first stalactite whose click starts the melody; when it has played, the
// stalactite is pointed at again and the last text closes the tutorial.
#include "minigames/Melody/TH1OrderGame.h"

#include "graphics/widgets/ButtonEx.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

std::string TutorialTextId(const Scene* scene, const char* name)
{
    return scene ? scene->GetVarString(name, "") : std::string();
}

}  // namespace

void TH1OrderGame::TutorialHint1()
{
    ShowMessageBox(TutorialTextId(mScene, "TutorialHint1"), nsFunctionInfo::Bind(&TH1OrderGame::TutorialHint2, this),
                   true, true);
}

void TH1OrderGame::TutorialHint2()
{
    ShowTutorialText(TutorialTextId(mScene, "TutorialHint2"), {}, false);
    PointAtPosition(mStalactites[0], {}, 0, 0);
    mMelodyFinished = nsFunctionInfo::Bind(&TH1OrderGame::TutorialHint3, this);
}

void TH1OrderGame::TutorialHint3()
{
    mMelodyFinished.clear();
    OnTutorialOk();
    if (mStalactites[0] && mStalactites[0]->GetButton())
        OnPointedWidgetClicked(mStalactites[0]->GetButton().get());
    ShowTutorialText(TutorialTextId(mScene, "TutorialHint3"), {}, false);
    PointAtPosition(mStalactites[0], nsFunctionInfo::Bind(&TH1OrderGame::TutorialHint4, this), 0, 0);
    if (mHud)
        mHud->SetButtonsHidden(false);
}

void TH1OrderGame::TutorialHint4()
{
    OnTutorialOk();
    ShowTutorialText(kLastTutorialText, nsFunctionInfo::Bind(&TH1OrderGame::TutorialDone, this), true);
}

void TH1OrderGame::TutorialDone()
{
    mTutorialPending = false;
    AddCompletedGame(kClassName);
    ResetSkipTimer();
}

}  // namespace Tesmi
