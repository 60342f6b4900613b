// The rotation game's reset and its set-up of the scene and the board.
#include "minigames/Rotate/TRotateGame.h"

#include <cmath>
#include <cstdio>

#include <boost/make_shared.hpp>

#include "core/Random.h"
#include "core/StringUtils.h"
#include "minigames/rules/RotateRules.h"
#include "graphics/widgets/AttachClickCallback.h"
#include "graphics/widgets/ButtonWidget.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TWidgetUpdatable.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

// Builds the playable board anew for each level and each reset. A reset waits for the resources,
// reloads the scene, reads the level, creates a clip and a hidden button per cell, scales the
// board to a fixed height and moves spout, tubes and outlet to where the flow enters and leaves.
// The order matters: cell sizes come before placing, scaling before reading world positions, and
// the end nodes are linked back after the cells are made. The lock on the reset area holds through
// the set-up and is lifted by a delayed command when no tutorial is due.
const char* const kPipesPath = "_root.Rotate.Pipes";
const char* const kHingesPath = "_root.Rotate.Hinges";
const char* const kFinalTubesPath = "_root.Rotate.FinalTubes";
constexpr float kResetSetUpDelay = 0.1f;
constexpr float kWheelScale = 0.6f;
constexpr float kTutorialDelay = 0.1f;

std::string Format(const char* format, int a)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string Format(const char* format, int a, int b)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

// The immediate form skips the particles and waits for the time BeginTransition gives; the other
// bursts a particle at each pipe while the old pipes still exist, then sets up after a short
// delay.
void TRotateGame::ResetPuzzle(bool immediate)
{
    if (!mFirstSetUp)
        PlaySoundByName("SND_ROT_RESET", 0, 1.0, false, -1, false);
    if (immediate) {
        mCommandManager.AddCommand([this] { SetUpWhenLoaded(); }, 0, BeginTransition());
        return;
    }
    for (int r = 0; r < mGrid.GetRows(); ++r)
        for (int c = 0; c < mGrid.GetWidth(); ++c)
            if (const boost::shared_ptr<Clip>& pipe = mGrid.Cell(r, c).mPipe) {
                const TesmiVector2 at = pipe->GetTranslationAbsolute();
                SpawnParticle("PARTICLE_ROT_RESET", at.x, at.y, true);
            }
    mCommandManager.AddCommand([this] { SetUpWhenLoaded(); }, 0, kResetSetUpDelay);
}

void TRotateGame::SetUpWhenLoaded()
{
    // SetUpScene looks its images up directly and stops when one is missing, so it must not run
    // before they are loaded.
    RunWhenResourcesLoaded([this] { SetUpScene(); });
}

// Runs in each set-up before new buttons are made, as the new board uses the same ids again. The
// screen's own record of a button is dropped before the pointers here are released.
void TRotateGame::DropPipeButtons()
{
    for (const std::shared_ptr<ButtonWidget>& button : mPipeButtons) {
        ForgetOwnedWidget(button.get());
        button->RemoveFromParent();
    }
    mPipeButtons.clear();
    mFirstPipeButton.reset();
}

void TRotateGame::SetUpScene()
{
    // 1-2: the reset particles outlive the screen's reset.
    if (mParticleManager)
        mParticleManager->SetKillAllEnabled(false);
    mReset();
    if (mParticleManager)
        mParticleManager->SetKillAllEnabled(true);
    mResetLock = true;
    SetCurrentSubGame(&mSubGame);
    StatsLevelStart();
    // Lets the new board be solved; while this is true OnLevelSolved returns at once.
    mSolvedHere = false;
    mSubGame.mScene->Clear();
    // Loading afresh puts the clips back at their places in the scene, which the relative moves
    // below start from.
    mSubGame.mScene->Load(mScenePath);
    Scene* scene = mSubGame.mScene.get();
    // 3: the HUD.
    if (mHud)
        scene->ReplaceClipWithContent("_root.Menu", mHud, "Menu", true);
    if (mFirstSetUp)
        FadeIn();
    // 4
    const boost::shared_ptr<Clip> pipes = scene->FindClip(kPipesPath);
    const boost::shared_ptr<Clip> hinges = scene->FindClip(kHingesPath);
    const boost::shared_ptr<Clip> finalTubes = scene->FindClip(kFinalTubesPath);
    DropPipeButtons();
    // The board, hinges and tubes are placed through these clips, so the set-up ends here without
    // them and the reset area stays locked.
    if (!pipes || !hinges || !finalTubes)
        return;
    // 5
    mResetArea = AttachClickCallback(CreateActiveObjectFromScene("_root", "ResetArea", "ResetAreaDef"),
                                     nsFunctionInfo::Bind(&TRotateGame::OnResetAreaClick, this, nsFunctionInfo::_1));
    // 6
    Image* base = FindResourceImage("IMAGE_ROTATE_BASE");
    // BuildBoard uses these images without checking them again, and the base also gives the cell
    // size.
    if (!FindResourceImage("IMAGE_ROTATE_PIPE1") || !FindResourceImage("IMAGE_ROTATE_PIPE2") || !base ||
        !FindResourceImage("IMAGE_ROTATE_WHEEL"))
        return;
    // 7
    if (mSingleStage) {
        // A single stage plays level 1 as the last of two, so solving it gives 2 >= 2 and ends the
        // game. Hinges 1 and 3 are shown as oiled already, which leaves the glow on hinge 2.
        mLevelCount = 2;
        mLevelIndex = 1;
        SetHingeOiled(1, true);
        SetHingeOiled(3, true);
    } else {
        scene->GetVarInt("Levels", mLevelCount, 1);
    }
    // 8
    ReadLevels(mLevelIndex);
    // The reloaded scene has forgotten the hinges of earlier levels. They are oiled in rising
    // order because each call starts the next hinge's glow: at level 2, hinge 1 starts glow 2,
    // then hinge 2 stops it and starts glow 3.
    if (mLevelIndex > 0)
        SetHingeOiled(1, true);
    if (mLevelIndex > 1)
        SetHingeOiled(2, true);
    // 9
    mCellWidth = static_cast<int>(GetImageWidth(base));
    mCellHeight = static_cast<int>(GetImageHeight(base));
    // Undoes the lock PlayStageEffects set when the previous level was solved.
    mInputLock = false;
    // 10
    for (int m = 1; m <= 3; ++m)
        PlaceHinge(m);
    // 11
    for (int m = 1; m <= 3; ++m) {
        mEnableImageA(Format("_root.Rotate.FinalTubes.Base%d", m), false);
        mEnableImageA(Format("_root.Rotate.FinalTubes.Tube%d", m), false);
        SetTubeColor(Format("_root.Rotate.FinalTubes.Tube%d", m), Color::FromRGBA(255, 255, 255, 255));
    }
    // Just the current level's tube is shown, numbered one above the level index: at level 0 that
    // is Tube1, the one PlayStageEffects colours once the index has gone up to 1.
    mEnableImageA(Format("_root.Rotate.FinalTubes.Tube%d", mLevelIndex + 1), true);
    mEnableImageA(Format("_root.Rotate.FinalTubes.Base%d", mLevelIndex + 1), true);
    // 12
    const float scale = kBoardHeight / static_cast<float>(mCellHeight * mRows);
    int outlet = -1;
    scene->GetVarInt(Format("L%d_Hinge%dPos", mLevelIndex, mLevelIndex + 1).c_str(), outlet, -1);
    // The outlet is not inside the containers scaled below, so its move has to carry the scale
    // itself.
    if (const boost::shared_ptr<Clip> out = scene->FindClip("_root.Rotate.Out"))
        out->TranslateV(TesmiVector2(static_cast<float>(mCellWidth * outlet) * scale, 0));
    // 13: the scene's "bTutorial" decides nothing.
    mTutorial = !IsGameCompleted(GetClassName());
    // 14
    BuildBoard(scale);
    // 15
    const int boardHeight = mCellHeight * mRows;
    // Brings the board to kBoardHeight whatever the number of rows. The final tubes are widened or
    // narrowed with the columns but keep their vertical scale.
    if (boardHeight != static_cast<int>(kBoardHeight) && boardHeight > 0) {
        pipes->ScaleByUniform(scale);
        hinges->ScaleByUniform(scale);
        finalTubes->ScaleByV(TesmiVector2(scale, 1));
    }
    // Both placements read the pipes' world positions, so they must follow BuildBoard and the
    // scaling.
    PlaceSpoutAtStart(scale);
    PlaceFinishAtEnd(scale);
    // 16
    mStart.LinkBack();
    // BuildBoard unlinked the cells and gave the border ones null neighbours on the outside, which
    // wiped the links ReadLevels had made to the end nodes; these calls restore them.
    mFinish.LinkBack();
    ClearTutorialState();
    CompleteSetUp(mFirstSetUp);
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    if (hud) {
        hud->ShowMinigameExitButton(true);
        hud->TryLoadQuestionHints(kQuestionHints, false, 0);
    }
    // Colours the pipes the flow reaches from the outset. A scramble that happens to join start
    // and finish is solved right here.
    CheckFlow();
    // 17-18
    if (mHud) {
        if (mFirstSetUp)
            mHud->SetMode(0);
        if (!mTutorial) {
            if (mFirstSetUp) {
                mHud->ChangeMode(2, nsFunctionInfo::Bind(&TRotateGame::StartSkipCountdownIfCompleted, this));
            } else {
                mHud->ChangeMode(2, {});
                if (hud)
                    hud->RefreshMinigameEndButton();
            }
        } else {
            mHud->ChangeMode(2, {});
        }
    }
    // Without a tutorial the reset area opens after a delay; otherwise the intro is queued and the
    // lock is left on.
    if (!mTutorial)
        mCommandManager.AddCommand(nsFunctionInfo::Bind(&TRotateGame::UnlockReset, this), 0, kUnlockResetTime);
    else
        AddTimedCommand(nsFunctionInfo::Bind(&TRotateGame::ShowTutorialIntro, this), 0, kTutorialDelay);
    // 19: the question page comes with the HUD's question screen.
    mFirstSetUp = false;
}

void TRotateGame::PlaceSpoutAtStart(float scale)
{
    // The spout stands outside the board next to the cell the flow enters,
    // on the side it enters from: above a top entry, one cell out beside a
    // side one, level with its row. Its oil moves with it.
    const int into = mStart.mEndA;
    const sRotateCell* border = into >= 0 && into < 4 ? mStart.mNeighbours[into] : nullptr;
    Scene* scene = mSubGame.mScene.get();
    const boost::shared_ptr<Clip> rotate = scene ? scene->FindClip("_root.Rotate") : nullptr;
    const boost::shared_ptr<Clip> spout = scene ? scene->FindClip("_root.Rotate.Spout") : nullptr;
    // An end node that found no place has no border cell, and an entry from below has no spot for
    // the spout; in both cases it stays where the scene has it.
    if (!border || !border->mPipe || !rotate || !spout || into == RotateRules::kUp)
        return;
    const TesmiVector2 cell = border->mPipe->GetTranslationAbsolute() - rotate->GetTranslationAbsolute();
    // For a top entry only x follows the cell, and the spout keeps its own height.
    TesmiVector2 to(cell.x, spout->GetTranslation().y);
    if (into != RotateRules::kDown) {
        const float step = static_cast<float>(mCellWidth) * scale;
        to = TesmiVector2(into == RotateRules::kRight ? cell.x - step : cell.x + step, cell.y);
    }
    // Worked out once, before the loop moves the spout itself, so the three clips shift by the
    // same amount and keep their distances.
    const TesmiVector2 move = to - spout->GetTranslation();
    for (const char* path : {"_root.Rotate.Spout", "_root.Rotate.OilAnim", "_root.Rotate.Oil"}) {
        if (const boost::shared_ptr<Clip> clip = scene->FindClip(path))
            clip->SetTranslation(clip->GetTranslation().x + move.x, clip->GetTranslation().y + move.y);
    }
}

void TRotateGame::PlaceFinishAtEnd(float scale)
{
    // The level's tube and its base stand outside the board in a line from
    // the side of the cell the flow leaves by, turned along the way out, and
    // the outlet's oil pours at that side: the finish is drawn where the
    // level ends, whichever side that is.
    const int into = mFinish.mEndA;
    const sRotateCell* border = into >= 0 && into < 4 ? mFinish.mNeighbours[into] : nullptr;
    Scene* scene = mSubGame.mScene.get();
    const boost::shared_ptr<Clip> tubes = scene ? scene->FindClip(kFinalTubesPath) : nullptr;
    if (!border || !border->mPipe || !tubes)
        return;
    const int out = RotateRules::Opposite(into);
    const TesmiVector2 way(out == RotateRules::kRight ? 1.0f : out == RotateRules::kLeft ? -1.0f : 0.0f,
                           out == RotateRules::kDown ? 1.0f : out == RotateRules::kUp ? -1.0f : 0.0f);
    const TesmiVector2 cell = border->mPipe->GetTranslationAbsolute();
    // The middle of the cell's outer edge. Leaving to the right from a cell at x = 160 that is 80
    // wide, at scale 1, gives x = 200.
    const TesmiVector2 side(cell.x + way.x * static_cast<float>(mCellWidth) * scale / 2,
                            cell.y + way.y * static_cast<float>(mCellHeight) * scale / 2);
    if (const boost::shared_ptr<Clip> outlet = scene->FindClip("_root.Rotate.Out")) {
        TesmiTransform2D toParent = outlet->GetWorldMatrix();
        toParent.Invert();
        // The edge point in the outlet's own space is the distance still to go, provided the
        // outlet itself is neither scaled nor turned.
        const TesmiVector2 at = toParent.TransformPoint(side);
        outlet->SetTranslation(outlet->GetTranslation().x + at.x, outlet->GetTranslation().y + at.y);
    }
    TesmiTransform2D toTubes = tubes->GetWorldMatrix();
    toTubes.Invert();
    const bool across = out == RotateRules::kLeft || out == RotateRules::kRight;
    // World length already taken up from the edge outwards. The tube comes first and the base
    // starts where it ends: with lengths 60 and 20 the centres lie 30 and 70 from the edge. A
    // missing picture adds nothing, so the next one closes up.
    float reach = 0;
    for (const char* format : {"_root.Rotate.FinalTubes.Tube%d", "_root.Rotate.FinalTubes.Base%d"}) {
        const boost::shared_ptr<Clip> clip = scene->FindClip(Format(format, mLevelIndex + 1));
        const auto picture = clip ? boost::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()) : nullptr;
        if (!picture || !picture->GetImage())
            continue;
        // Turned before measuring, since for a side exit the picture's height becomes its length
        // along x.
        clip->SetRotationDegrees(across ? 90.0f : 0.0f);
        clip->SetTranslation(0, 0);
        // The drawn length along the way out, through the tubes' own scale.
        const float w = static_cast<float>(picture->GetCellWidth()) / 2;
        const float h = static_cast<float>(picture->GetCellHeight()) / 2;
        const TesmiTransform2D world = clip->GetWorldMatrix();
        const TesmiVector2 a = world.TransformPoint(TesmiVector2(-w, -h));
        const TesmiVector2 b = world.TransformPoint(TesmiVector2(w, h));
        // Absolute, because the turn can swap which corner has the larger coordinate.
        const float length = across ? std::fabs(b.x - a.x) : std::fabs(b.y - a.y);
        const TesmiVector2 centre(side.x + way.x * (reach + length / 2), side.y + way.y * (reach + length / 2));
        const TesmiVector2 at = toTubes.TransformPoint(centre);
        clip->SetTranslation(at.x, at.y);
        reach += length;
    }
}

void TRotateGame::BuildBoard(float /*scale*/)
{
    Scene* scene = mSubGame.mScene.get();
    const boost::shared_ptr<Clip> pipes = scene->FindClip(kPipesPath);
    Image* pipe1 = FindResourceImage("IMAGE_ROTATE_PIPE1");
    Image* pipe2 = FindResourceImage("IMAGE_ROTATE_PIPE2");
    Image* base = FindResourceImage("IMAGE_ROTATE_BASE");
    Image* wheel = FindResourceImage("IMAGE_ROTATE_WHEEL");
    // Centres the board on the container's origin: 5 columns of 80 start at -160 and end at 160.
    const int offX = -(((mWidth - 1) * mCellWidth) / 2);
    const int offY = -(((mRows - 1) * mCellHeight) / 2);
    for (int r = 0; r < mRows; ++r) {
        for (int c = 0; c < mWidth; ++c) {
            sRotateCell& cell = mGrid.Cell(r, c);
            const int kind = mGrid.Kind(r, c);
            // Kind 0 leaves the shape to chance on each build, 1 is an elbow and any other value a
            // straight piece.
            const bool elbow = kind == 0 ? Rand() % 2 == 1 : kind == 1;
            cell.Unlink();
            // Neighbours are indexed by direction, clockwise from up, the same numbers the ends
            // use. A null marks the edge of the board.
            cell.mNeighbours[0] = r > 0 ? &mGrid.Cell(r - 1, c) : nullptr;
            cell.mNeighbours[1] = c < mWidth - 1 ? &mGrid.Cell(r, c + 1) : nullptr;
            cell.mNeighbours[2] = r < mRows - 1 ? &mGrid.Cell(r + 1, c) : nullptr;
            cell.mNeighbours[3] = c > 0 ? &mGrid.Cell(r, c - 1) : nullptr;
            // The ends before any turn: left and up for an elbow, down and up for a straight
            // piece. They have to agree with how the two pipe images are drawn.
            cell.mEndA = elbow ? 3 : 2;
            cell.mEndB = 0;
            const float x = static_cast<float>(c * mCellWidth + offX);
            const float y = static_cast<float>(r * mCellHeight + offY);
            if (const boost::shared_ptr<Clip> baseClip = pipes->AddNewChildFrom(
                    boost::make_shared<TImageExRenderable>(base), Format("Base[%d][%d]", r, c)))
                baseClip->SetTranslation(x, y);
            // Wheel and tube share one clip, so turning it turns both, while the base is a
            // separate child and stays still.
            const boost::shared_ptr<Clip> pipe = MakeClip(Format("Pipe[%d][%d]", r, c), scene->GetSharedPtr());
            if (const boost::shared_ptr<Clip> wheelClip =
                    pipe->AddNewChildFrom(boost::make_shared<TImageExRenderable>(wheel), "wheelIm"))
                wheelClip->SetScale(kWheelScale, kWheelScale);
            const auto tube = boost::make_shared<TImageExRenderable>(elbow ? pipe1 : pipe2);
            tube->SetColorized(true);
            // ColorTube finds the picture by this name, and it is colorized so that the flow
            // colour can show.
            pipe->AddNewChildFrom(tube, "tubeIm");
            pipes->AdoptChild(pipe);
            pipe->SetTranslation(x, y);
            cell.mPipe = pipe;
            // Needs mPipe and the unturned ends set first; otherwise the ends would turn without
            // the picture.
            cell.Scramble();
            MakePipeButton(r, c, x, y, pipe1);
        }
    }
}

void TRotateGame::MakePipeButton(int row, int column, float x, float y, Image* image)
{
    // The id carries the cell's row-major index, which ButtonDownId splits into row and column
    // again.
    const int k = row * mWidth + column;
    const std::shared_ptr<ButtonWidget> button = CreateButton(nullptr, L"", image, kFirstPipeId + k);
    button->SetVisible(false);
    // The button draws nothing and only takes clicks over the pipe. Its hit area is one unscaled
    // cell, and as a child of the pipes container it sits with the pipe when the board is scaled.
    button->SetHitWhenHidden(true);
    button->SetHitRect(TRect<int>(0, 0, mCellWidth, mCellHeight));
    mPipeButtons.push_back(button);
    if (!mFirstPipeButton)
        mFirstPipeButton = button;
    // The clip's node holds the button through the screen's own pointer to it.
    const boost::shared_ptr<Widget> widget(button.get(), [button](Widget*) {});
    const boost::shared_ptr<Clip> pipes = mSubGame.mScene->FindClip(kPipesPath);
    if (const boost::shared_ptr<Clip> clip =
            pipes->AddNewChildFrom(boost::make_shared<TWidgetUpdatable>(widget), Format("Button[%d][%d]", row, column)))
        clip->SetTranslation(x, y);
}

void TRotateGame::UnlockReset() { mResetLock = false; }

void TRotateGame::OnResetAreaClick(ActiveObject& /*area*/)
{
    // Clicks are ignored during set-up and while the effects of a solved level play, as both set
    // the lock.
    if (!mResetLock)
        StartScreen();
}

void TRotateGame::StartSkipCountdownIfCompleted()
{
    // Runs as the callback of the HUD's mode change on the first set-up, and checks the HUD again
    // before using it.
    if (IsGameCompleted(GetClassName()) && mHud)
        mHud->StartCountdown(TMenuWidget::kCountdownTime, {});
}

TESMI_REGISTER_CALLBACK(TRotateGame, OnResetAreaClick);
TESMI_REGISTER_CALLBACK(TRotateGame, StartSkipCountdownIfCompleted);

}  // namespace Tesmi
