// The labyrinth's first-time tutorial: a box, the first key pointed at, the
// tutorial point whose click lays an arrow as the player's own click would,
// the start button pointed at, and the last box, which records the tutorial.
#include "minigames/Labyrinth/TLabirynth.h"

#include "graphics/widgets/ButtonEx.h"
#include "minigames/rules/LabyrinthRules.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

void TLabirynth::PlaceTutorialPoint()
{
    const boost::shared_ptr<Clip> clip = mTutorialPoint ? mTutorialPoint->GetClip() : nullptr;
    std::vector<LabArrow> arrows;
    if (!mLevel || !clip || SolveLabLevel(mLevel->GetData(), arrows) != LabSolveEnd::Won || arrows.empty())
        return;
    // The level may be another file than the one the scene's point was
    // placed for: the point names a free place of this one.
    const TesmiVector2 at = mLevel->HalfCellCentre(arrows.front().x, arrows.front().y);
    clip->SetTranslationAbsolute(at.x, at.y);
    PlaceObjectAtOwnClip(mTutorialPoint);
}

void TLabirynth::ShowTutorialHint1()
{
    mInputBlocked = true;
    ShowMessageBox("LABIRYNTH_HINT_1", nsFunctionInfo::Bind(&TLabirynth::ShowTutorialHint2, this), true, true);
}

void TLabirynth::ShowTutorialHint2()
{
    ShowPointerAt(mLevel ? mLevel->FirstKeyPoint() : TesmiVector2(512, 384));
    ShowTutorialText("LABIRYNTH_HINT_2", nsFunctionInfo::Bind(&TLabirynth::ShowTutorialHint3, this), true);
}

void TLabirynth::ShowTutorialHint3()
{
    // The level has been drawn by now, so its half-cells have their places.
    PlaceTutorialPoint();
    if (mTutorialPoint)
        mTutorialPoint->mSetActive(true);
    ShowTutorialText("LABIRYNTH_HINT_3", {}, false);
    PointAtPosition(mTutorialPoint, nsFunctionInfo::Bind(&TLabirynth::ShowTutorialHint4, this), 0, 1.0f);
}

void TLabirynth::ShowTutorialHint4()
{
    OnTutorialOk();
    if (mTutorialPoint) {
        OnPointedWidgetClicked(mTutorialPoint->GetButton().get());
        mTutorialPoint->mSetActive(false);
    }
    mInputBlocked = false;
    if (mTutorialPoint && mTutorialPoint->GetClip()) {
        const TesmiVector2 at = mTutorialPoint->GetClip()->GetTranslationAbsolute();
        MouseDown(int(at.x), int(at.y), 0, 1);
        MouseUpAt(int(at.x), int(at.y));
    }
    mInputBlocked = true;
    if (mScene)
        if (const boost::shared_ptr<Clip> start = mScene->FindClip("_root.StartButton"))
            ShowPointerAt(start->GetTranslationAbsolute());
    ShowMessageBox("LABIRYNTH_HINT_4", nsFunctionInfo::Bind(&TLabirynth::EndTutorial, this), true, true);
}

void TLabirynth::EndTutorial()
{
    if (mTutorialPoint)
        OnPointedWidgetClicked(mTutorialPoint->GetButton().get());
    ResetSkipTimer();
    AddCompletedGame(kClassName);
    if (mHud)
        mHud->SetButtonsHidden(false);
    mInputBlocked = false;
}

}  // namespace Tesmi
