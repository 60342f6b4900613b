// D3: the paintings, and the cubby whose click starts the search for ten
// hidden buttons in the HUD's list; each press moves the button toward the
// screen's centre and lights it, and the tenth opens the cubby's doors over
// the third wheel.
#include "chapters/LocationD/TLocationD.h"

#include <boost/make_shared.hpp>

#include "chapters/LocationD/LocationDRules.h"
#include "core/TesmiAppBase.h"
#include "game/HiddenObjectsList.h"
#include "game/HintConditions.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace Rules = LocationDRules;

namespace {

// The code runs as a chain that each click carries one step further. Set-up creates the paintings
// and the cubby, and the cubby's click creates the buttons and hands the HUD over from the
// inventory to the list. Each press then adds to mButtonsPressed, which goes into the saved game,
// so a loaded search goes on from its count. The last press opens the cubby first and ends the
// search after it, which gives the inventory back.
constexpr const char* kButtonSound = "SOUND_D_HO_BUTTON_PRESS";
constexpr const char* kCubbySound = "SOUND_D_CUBBY_OPEN";
// The cubby's doors rise 65 px in 2 s.
constexpr float kDoorsSpeed = -32.5f;
// The travel is speed times time, -32.5 px/s for 2 s giving -65 px, so changing one alone changes
// how high the doors end.
constexpr float kDoorsTime = 2.0f;
// The hover cursor of the cubby.
constexpr int kCubbyCursor = 13;

// One string serves as the name of the scene object, its scene variable, its list entry and its
// hint target, so all four must keep this spelling. Counting starts at 1.
std::string ButtonName(int n) { return "Button" + std::to_string(n); }

}  // namespace

// --- The D3 objects and hints (set-up) ---

void TLocationD::SetUpD3Objects() {
    using nsFunctionInfo::_1;
    using nsFunctionInfo::_2;
    // Paintings left from an earlier set-up give up their buttons first, because clearing the
    // vector drops the references through which they are reached.
    for (const boost::shared_ptr<ActiveObject>& painting : mPaintings)
        if (painting) painting->DestroyButton();
    mPaintings.clear();
    for (int n = 1; n <= 4; ++n) {
        const std::string name = "Paintings" + std::to_string(n);
        const boost::shared_ptr<ActiveObject> painting =
            CreateActiveObjectFromScene("_root", name.c_str(), "PaintingsDef");
        if (!painting) continue;
        painting->mUseHandler = nsFunctionInfo::Bind(&TLocationD::mD3PaintingsUse, this, _1, _2);
        mPaintings.push_back(painting);
    }
    const boost::shared_ptr<ActiveObject> cubby = CreateActiveObjectFromScene("_root", "Cubby", "CubbyDef");
    if (cubby) {
        cubby->mClickHandler = nsFunctionInfo::Bind(&TLocationD::mD3CubbyClick, this, _1);
        cubby->mUseHandler = nsFunctionInfo::Bind(&TLocationD::mD3CubbyUse, this, _1, _2);
        if (const boost::shared_ptr<ButtonEx> button = cubby->GetButton()) button->SetHoverCursor(kCubbyCursor);
    }
}

// Builds a dependency chain: the cubby's click, then the buttons in any order, then the wheel once
// every button hint is done.
void TLocationD::MakeD3Hints() {
    AddClickHint(120, &mSubD3, "Cubby", 1, nullptr);
    HintConditionPtr allButtons;
    for (int n = 1; n <= Rules::kButtonCount; ++n) {
        // The ids go in tens after the cubby's 120: button 1 gets 130 and button 10 gets 220,
        // which leaves 230 for the wheel.
        const int id = 120 + 10 * n;
        AddClickHint(id, &mSubD3, ButtonName(n), 1, MakeRequiredHint(120));
        // The first pass has no condition to extend and starts one; each later pass joins its own
        // id to what has been gathered so far.
        allButtons = allButtons ? MakeHintAndRequired(allButtons, id) : MakeRequiredHint(id);
    }
    AddPickHint(230, &mSubD3, kWheel.name, 1, allButtons);
}

// --- Warnings ---

eUseResult TLocationD::mD3PaintingsUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnItem(item, "Machete", "UseMachetePaintings");
}

eUseResult TLocationD::mD3CubbyUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnItem(item, "Machete", "UseMacheteCubby");
}

// --- The button search ---

void TLocationD::mD3CubbyClick(ActiveObject& cubby) {
    // Switched off before anything else, so that a second click cannot create the buttons again.
    cubby.mSetActive(false);
    for (int n = 1; n <= Rules::kButtonCount; ++n) {
        const std::string name = ButtonName(n);
        const boost::shared_ptr<ActiveObject> button = CreateActiveObjectFromScene("_root", name.c_str(), "ButtonDef");
        if (!button) continue;
        button->mClickHandler = nsFunctionInfo::Bind(&TLocationD::mD3ButtonClick, this, nsFunctionInfo::_1);
        // The button reads as the list names it, hovered and pressed.
        std::string listed;
        if (mSubD3.mScene && mSubD3.mScene->GetVariable(name.c_str(), listed, "")) {
            button->SetContext(listed);
            button->SetHint(listed);
        }
        if (const boost::shared_ptr<TImageExRenderable> off =
                FindSceneObject<TImageExRenderable>(mSubD3.mScene, "_root." + name + ".off"))
            button->SetHitImage(off->GetImage(), true);
        // Overwritten on each pass, so it ends up holding the last button created.
        mButton = button;
    }
    CompleteSetUp(true);
    // From here on the paintings no longer react, which leaves the clicks to the buttons.
    for (const boost::shared_ptr<ActiveObject>& painting : mPaintings)
        if (painting) painting->mSetActive(false);
    StartButtonSearch();
}

// Fills the list before activating it, then swaps it with the inventory in the HUD. Without a list
// nothing is swapped and the inventory stays in use.
void TLocationD::StartButtonSearch() {
    if (!mButtonList) return;
    for (int n : Rules::kButtonListOrder) {
        const std::string name = ButtonName(n);
        std::string text;
        if (mSubD3.mScene) mSubD3.mScene->GetVariable(name.c_str(), text, "");
        // The entry's key is the button's name, the same one mD3ButtonClick passes to MarkFound;
        // the text is only what the player reads.
        mButtonList->AddEntry(text, name, 1);
    }
    mButtonList->Layout();
    mButtonList->Activate();
    // The held item goes back while the inventory is still active; the bar is switched off only
    // afterwards.
    ReturnHeldItemToInventory();
    if (mInventory) mInventory->mSetActive(false);
    mButtonList->mSetActive(false);
    if (mHud) {
        // The list takes clicks again once the change is done; a saved game keeps that step.
        GamesBase::Callback listShown;
        if (mButtonList) listShown = nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mButtonList.get(), true);
        mHud->ChangeMode(1, listShown);
    }
    ShowDescriptionText("D3_HO_ACTIVATE", 0.2f);
}

void TLocationD::mD3ButtonClick(ActiveObject& button) {
    // Switching the button off before counting lets each button count only once, so the total
    // stands for different buttons.
    button.mSetActive(false);
    ++mButtonsPressed;
    const std::string path = "_root." + button.GetName();
    const boost::shared_ptr<Scene>& scene = mSubD3.mScene;
    // Only the movement depends on the clip; a press without one still counts, lights the button
    // and marks the entry.
    if (const boost::shared_ptr<Clip> clip = scene ? scene->FindClip(path) : nullptr) {
        const TesmiVector2 at = clip->GetTranslationAbsolute();
        const Rules::PressDirection d = Rules::PressDirectionAt(at.x, at.y);
        MoveTransform(clip->GetTransform(), Rules::kPressSpeedX * d.x, Rules::kPressSpeedY * d.y, Rules::kPressTime, 0,
                      true);
    }
    mStartFaderB(path + ".on", scene, 0, false);
    mStartFaderB(Rules::GlowFaderPath(path), scene, 0, false);
    if (mButtonList) mButtonList->MarkFound(button.GetName());
    PlaySoundByName(kButtonSound, 0, 1.0, false, 0, false);
    if (mButtonsPressed == Rules::kButtonCount) {
        OpenD3Cubby();
        EndButtonSearch();
    }
}

void TLocationD::OpenD3Cubby() {
    const boost::shared_ptr<Scene>& scene = mSubD3.mScene;
    if (const boost::shared_ptr<Clip> doors = scene ? scene->FindClip("_root.Doors") : nullptr)
        MoveTransform(doors->GetTransform(), 0, kDoorsSpeed, kDoorsTime, 0, true);
    // The wheel shows its hover text as soon as it lies there, so the first
    // click takes it, while the doors still rise.
    if (const boost::shared_ptr<Item> wheel = CreateItemByNameWithData(kWheel, "_root"))
        AddObjectToSubGameAt(wheel, 0, 0, true);
    PlaySoundByName(kCubbySound, 0, 1.0, false, 0, false);
}

// The inventory becomes active through the callback given to ChangeMode, in the same way the list
// did at the start. The list is finished before its pointer is dropped, so later saves hold no
// list.
void TLocationD::EndButtonSearch() {
    if (mHud) {
        mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
    }
    if (mButtonList) mButtonList->Finish(true);
    mButtonList.reset();
}

}  // namespace Tesmi
