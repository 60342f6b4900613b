// The pair-matching board: its stages, the element buttons of the current
// stage, the presses and the pair of a stage.
#include <cmath>
#include <cstdlib>

#include <boost/make_shared.hpp>

#include "graphics/Image.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TWidgetUpdatable.h"

namespace Tesmi {

using TwoMatchingGame = TwoMatchingMinigame::TwoMatchingGame;

// Runs the pair-matching board through its list of stages. SetStage records the start and builds
// the stage's clips and press areas, or calls mOnAllDone once the number is past the last stage.
// OnElementPressed compares each press with mSelected; a match starts the flight into the counter
// and closes the stage, and NextStageLater schedules the following one. The counter slot is chosen
// by mCurrentStage, so that field must hold the right stage whenever a picture is put there.
// Selections and delayed calls point straight into mStages, whose elements must therefore stay in
// place during play.
TwoMatchingGame::TwoMatchingGame(WidgetContainer* buttonParent, TwoMatchingMinigame* owner)
    : mGameClip(MakeClipNoScene("GameClip")), mButtonParent(buttonParent), mOwner(owner)
{
}

TwoMatchingGame::~TwoMatchingGame() = default;

// The result is null once SetStage has gone past the last stage, which is a normal state at the
// end, so callers test for it.
TwoMatchingGame::Stage* TwoMatchingGame::CurrentStage()
{
    return mCurrentStage < mStages.size() ? &mStages[mCurrentStage] : nullptr;
}

boost::shared_ptr<Clip> TwoMatchingGame::ScreenClip(const std::string& path) const
{
    const boost::shared_ptr<Scene>& scene = mOwner->GetScreenScene();
    return scene ? scene->FindClip(path) : nullptr;
}

void TwoMatchingGame::DropButton(Elem& element)
{
    // The local copy keeps the button alive through all the steps below. The element's own pointer
    // isn't cleared, so a closed stage's buttons pass through here again when the next stage is
    // built.
    const std::shared_ptr<ButtonWidget> button = element.button;
    if (!button)
        return;
    mOwner->ForgetOwnedWidget(button.get());
    button->RemoveFromParent();
    button->SetDisabled(true);
    button->SetVisible(false);
}

// Goes over all stages because SetStage has already changed mCurrentStage when BuildStage calls
// this, so the buttons to drop may belong to another stage.
void TwoMatchingGame::DropAllButtons()
{
    for (Stage& stage : mStages)
        for (Elem& element : stage.elements)
            DropButton(element);
}

void TwoMatchingGame::StartAtStage(int stage)
{
    if (mStages.empty() || stage < 0 || static_cast<std::size_t>(stage) >= mStages.size())
        return;
    const unsigned start = static_cast<unsigned>(stage);
    SetStage(start);
    if (mStages[start].elements.empty())
        return;
    // The counter shows the earlier stages as found, each by the picture of
    // its pair; a stage without elements has no picture to show.
    for (unsigned k = 0; k < start; ++k) {
        // PutIntoSlot reads mCurrentStage to find its slot, so the field is lent to each earlier
        // stage in turn. With start at 2, slots 1 and 2 are filled and the field is then set back
        // to 2.
        mCurrentStage = k;
        const std::vector<Elem>& elements = mStages[k].elements;
        std::size_t first = 0, second = 0;
        if (FindFirstMatchingPair(elements, first, second))
            PutIntoSlot(elements[first], false);
        else if (!elements.empty())
            PutIntoSlot(elements.front(), false);
    }
    mCurrentStage = start;
}

// With five stages, SetStage(5) leaves CurrentStage null, so later presses are ignored, and calls
// mOnAllDone if it is set.
void TwoMatchingGame::SetStage(unsigned stage)
{
    mOwner->RecordStageStart();
    mCurrentStage = stage;
    if (stage < mStages.size())
        BuildStage();
    else if (mOnAllDone)
        mOnAllDone();
}

void TwoMatchingGame::NextStageLater()
{
    // The stage number is read when the delayed call runs, not when it is scheduled.
    mOwner->CallLater([this] { SetStage(mCurrentStage + 1); }, kNextStageDelay);
}

void TwoMatchingGame::BuildStage()
{
    Stage* stage = CurrentStage();
    if (!stage)
        return;
    // The selection points at an element of the stage that was shown before, so it must not carry
    // over into the new one.
    mSelected = nullptr;
    // The glows of the pair found last stop with the stage that showed it.
    StopGlows();
    DropAllButtons();
    if (!mLevelsClip) {
        mLevelsClip = mGameClip->AddNewChild(boost::shared_ptr<TClipContent>(), "LevelsClip");
    } else {
        mLevelsClip->Clear();
    }
    stage->clip = mLevelsClip->AddNewChild(boost::shared_ptr<TClipContent>(), "");
    stage->clip->Clear();
    for (std::size_t i = 0; i < stage->elements.size(); ++i) {
        Elem& element = stage->elements[i];
        const boost::shared_ptr<Clip> clip = stage->clip->AddNewChild(boost::shared_ptr<TClipContent>(), "");
        clip->AddNewChild(boost::make_shared<TImageExRenderable>(std::string(kSupportImage)), "ElemSupport");
        const auto picture = boost::make_shared<TImageExRenderable>(element.picture);
        const boost::shared_ptr<Clip> image = clip->AddNewChild(picture, "ElemImage");

        // The id is kFirstElementId plus the element's index; OnElementPressed subtracts the same
        // base to find the element again.
        element.button = mOwner->CreateButton(mButtonParent, L"", nullptr, kFirstElementId + static_cast<int>(i));
        // A negative scale mirrors the picture, but the press area needs a positive size, so it is
        // computed from the magnitude. A picture without an image gets an area of zero size.
        const float magnitude = std::fabs(element.scale);
        const Image* drawn = picture->GetImage();
        const int width = drawn ? static_cast<int>(static_cast<float>(drawn->GetWidth()) * magnitude * kButtonShare) : 0;
        const int height = drawn ? static_cast<int>(static_cast<float>(drawn->GetHeight()) * magnitude * kButtonShare) : 0;
        element.button->ResizeWithHitRect(0, 0, width, height);
        // A press area only: the scene draws the picture.
        element.button->mNoDraw = true;
        // The node keeps the button on the clip through a handle sharing the element's hold.
        const std::shared_ptr<ButtonWidget> button = element.button;
        // The empty deleter keeps the boost handle from deleting a widget it doesn't own, while
        // the captured std pointer keeps that widget alive as long as the handle exists.
        const boost::shared_ptr<Widget> handle(button.get(), [button](Widget*) {});
        clip->SetContent(boost::make_shared<TWidgetUpdatable>(handle));

        // Only x keeps the sign: a scale of -0.5 becomes (-0.5, 0.5), which mirrors the element
        // left to right without turning it upside down.
        clip->ScaleByV(TesmiVector2(element.scale, magnitude));
        // The file's turn is radians; the picture turns by it in degrees.
        const float degrees = TwoMatchingTurnDegrees(element.rotation);
        // The turn and its extra scale apply to the picture's own clip, so the support under it
        // stays upright. The absolute value treats turns in both directions alike.
        if (std::fabs(degrees) > kTwoMatchingSmallTurn)
            image->ScaleByUniform(kTurnedScale);
        image->RotateDegrees(degrees);
        image->Translate(0, -10);

        clip->Translate(element.x, element.y);
        element.clip = clip;
    }
}

// The first press selects an element and a second press on it takes the selection back. A
// different element either completes the pair or clears the selection, so a wrong try starts over
// from nothing.
void TwoMatchingGame::OnElementPressed(int id)
{
    Stage* stage = CurrentStage();
    const long index = static_cast<long>(id) - kFirstElementId;
    // An id past the stage's elements (or pressed after the last stage) does nothing.
    if (!stage || index < 0 || static_cast<std::size_t>(index) >= stage->elements.size())
        return;
    Elem& element = stage->elements[static_cast<std::size_t>(index)];
    if (!mSelected) {
        mSelected = &element;
        AddGlow(element);
        ShowSelectEffect(element);
        mOwner->PlaySoundByName(kSelectSound, 0, 1.0, false, -1, false);
    } else if (mSelected == &element) {
        RemoveGlow(element);
        mSelected = nullptr;
    } else if (PiecesMatch(*mSelected, element)) {
        Elem& first = *mSelected;
        AddGlow(element);
        ShowSelectEffect(element);
        const float time = AnimatePair(first, element);
        // The picture reaches the counter kSlotLead before the pair's time is up. Until then the
        // element must stay where it is in memory and mCurrentStage must not move on, since
        // PutIntoSlot uses both.
        const Elem* slotted = &element;
        mOwner->CallLater([this, slotted] { PutIntoSlot(*slotted, true); }, time - kSlotLead);
        // Closing at once drops the buttons, so no press can disturb the flight. The elements'
        // clips are left alone, as the animation still moves them.
        CloseStage();
        mOwner->CallLater([this] { mOwner->OnPairShown(); }, time);
        mOwner->PlaySoundByName(kGoodSound, 0, 1.0, false, -1, false);
        mOwner->RecordMove(true);
    } else {
        // Only the first element has a glow to remove. The wobble must come before the selection
        // is cleared, because it still reads it.
        RemoveGlow(*mSelected);
        WobblePair(*mSelected, element);
        mSelected = nullptr;
        mOwner->PlaySoundByName(kBadSound, 0, 1.0, false, -1, false);
        mOwner->RecordMove(false);
    }
}

void TwoMatchingGame::CloseStage()
{
    mOwner->OnStageClosed();
    mSelected = nullptr;
    if (Stage* stage = CurrentStage())
        for (Elem& element : stage->elements)
            DropButton(element);
}

// On false both pointers are left as they were; on true they point into the current stage's own
// elements.
bool TwoMatchingGame::FindPair(Elem*& first, Elem*& second)
{
    Stage* stage = CurrentStage();
    std::size_t i = 0, j = 0;
    if (!stage || !FindFirstMatchingPair(stage->elements, i, j))
        return false;
    first = &stage->elements[i];
    second = &stage->elements[j];
    return true;
}

}  // namespace Tesmi
