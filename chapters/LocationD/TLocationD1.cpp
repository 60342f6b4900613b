// D1: the fire with its eight slots, the wheels table, the gate and the exit.
#include "chapters/LocationD/TLocationD.h"

#include "animation/TFaderInf.h"
#include "animation/cFaderControler2.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/HintConditions.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

namespace {

// The hover cursor of the table while the wheels game can be opened.
constexpr int kMagnifyCursor = 13;
// Seconds a ruby takes to turn black in the fire, and the delay of its text.
constexpr float kFireFadeTime = 3.0f;
// A second shorter than the fade, so the text and the slots' new hint arrive while the ruby is
// still changing.
constexpr float kFireTextDelay = 2.0f;

using UseMember = eUseResult (TLocationD::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickMember = void (TLocationD::*)(ActiveObject&);

// A null handler means that SetUpD1Objects binds nothing for that event, so the new object keeps
// whatever it was created with.
struct D1ObjectRow {
    const char* name;
    const char* definition;
    ClickMember onClick;
    UseMember onUse;
};

// After the fire slots and "Circle", in this order.
const D1ObjectRow kCircleRows[] = {
    {"Circle2", "CircleDef", nullptr, &TLocationD::mD1CircleUse},
    {"Circle3", "FrontCircleDef", nullptr, &TLocationD::mD1CircleUse},
    {"Circle4", "FrontCircleDef", nullptr, &TLocationD::mD1CircleUse},
};
// The digit that ends each name matters: mD1AxisUse reads it to find the wheel flag, the circle
// and the fader of the axis.
const D1ObjectRow kAxisRows[] = {
    {"Axis1", "SmallAxisDef", &TLocationD::mD1AxisClick, &TLocationD::mD1AxisUse},
    {"Axis2", "AxisDef", &TLocationD::mD1AxisClick, &TLocationD::mD1AxisUse},
    {"Axis3", "AxisDef", &TLocationD::mD1AxisClick, &TLocationD::mD1AxisUse},
    {"Axis4", "AxisDef", &TLocationD::mD1AxisClick, &TLocationD::mD1AxisUse},
};

// Accepts null, so callers need not check whether the scene really had the object.
void SetActive(const boost::shared_ptr<ActiveObject>& object, bool active) {
    if (object) object->mSetActive(active);
}

// The fade of an image's fader; an image without one counts as fully shown.
float FadeOf(const boost::shared_ptr<TImageExRenderable>& image) {
    // A null image also gives 1.0, so the result alone does not prove that a picture is there;
    // mD1FireUse and FireSlotClick ask Shown first for this reason.
    const boost::shared_ptr<TFader> fader = image ? image->GetFader() : nullptr;
    return fader ? fader->GetFade() : 1.0f;
}

bool Shown(const boost::shared_ptr<TImageExRenderable>& image) { return image && image->IsVisible(); }

}  // namespace

// Runs in a fixed order: the central circle must exist before the pointer that is made for it, and
// the circles are stored so that axis k finds its circle at index k - 2.
void TLocationD::SetUpD1Objects() {
    const auto make = [this](const D1ObjectRow& row) {
        // The result may be null and is still pushed into mFireSlots and mCircles. That keeps
        // their positions in step with the numbers in the names, and users of the lists must check
        // each entry.
        boost::shared_ptr<ActiveObject> object = CreateActiveObjectFromScene("_root", row.name, row.definition);
        if (object && row.onClick)
            object->mClickHandler = nsFunctionInfo::Bind(row.onClick, this, nsFunctionInfo::_1);
        if (object && row.onUse)
            object->mUseHandler = nsFunctionInfo::Bind(row.onUse, this, nsFunctionInfo::_1, nsFunctionInfo::_2);
        return object;
    };
    mTable = make({"Table", "TableDef", &TLocationD::mD1TableClick, nullptr});
    mFireSlots.clear();
    for (int n = 1; n <= 8; ++n) {
        const std::string name = "Fire" + std::to_string(n);
        // The slot's click reaches FireSlotClick through NotifyHintsClick.
        mFireSlots.push_back(make({name.c_str(), "FireSlotDef", nullptr, &TLocationD::mD1FireUse}));
    }
    // Kept out of mCircles, which starts at Circle2; adding it would shift every index that
    // mD1AxisUse computes. It is also not switched off below, unlike the three circles that wait
    // for their wheels.
    make({"Circle", "CircleDef", nullptr, &TLocationD::mD1CircleUse});
    mCircles.clear();
    for (const D1ObjectRow& row : kCircleRows) mCircles.push_back(make(row));
    for (const auto& circle : mCircles) SetActive(circle, false);
    mCentralCircle = make(
        {"CentralCircle", "CentralCircleDef", &TLocationD::mD1CentralCircleClick, &TLocationD::mD1CentralCircleUse});
    make({"Scratch", "ScratchDef", &TLocationD::mD1ScratchClick, &TLocationD::mD1ScratchUse});
    for (const D1ObjectRow& row : kAxisRows) make(row);
    // Starts disabled. UpdateWheels enables it with the third wheel and mD1WheelsGameWon disables
    // it again.
    mWheelsPointer = CreateMinigamePointer("M1", mCentralCircle, false);
    const std::pair<const sItemDef*, const char*> rubies[] = {
        {&kRuby, "_root.Ruby1"}, {&kRuby2, "_root.Ruby2"}, {&kRuby3, "_root.Ruby3"}};
    for (const auto& [def, clip] : rubies) {
        boost::shared_ptr<Item> ruby = CreateItemByNameWithData(*def, clip);
        if (!ruby) continue;
        ruby->SetGlimmering(false);
        AddObjectToSubGameAt(ruby, 0, 0, true);
    }
}

// Hint numbers are built from the slot: 20 + slot puts a ruby into it and 30 + slot takes it out
// with the machete. Slot 6 gives 26, which requires the pick-up hint 10, and 36, which requires
// 26. The first loop changes the order of adding but not this numbering.
void TLocationD::MakeD1FireHints() {
    sSubGame* d1 = &mSubD1;
    AddPickHint(10, d1, kRuby.name, 3, nullptr);
    for (int slot : {2, 3, 6, 1, 4, 5, 7, 8})
        AddUseHint(20 + slot, d1, kRuby.name, "Fire" + std::to_string(slot), 1, MakeRequiredHint(10));
    for (int slot = 1; slot <= 8; ++slot)
        AddUseHint(30 + slot, d1, kMachete.name, "Fire" + std::to_string(slot), 1, MakeRequiredHint(20 + slot));
}

// Axis1 has no hint because mD1AxisUse refuses a wheel there. The three hints have no condition
// and do not depend on each other.
void TLocationD::MakeD1WheelHints() {
    sSubGame* d1 = &mSubD1;
    AddUseHint(90, d1, kWheel.name, "Axis2", 1, nullptr);
    AddUseHint(100, d1, kWheel.name, "Axis3", 1, nullptr);
    AddUseHint(110, d1, kWheel.name, "Axis4", 1, nullptr);
}

// The table, the central circle and the "M1" pointer are three ways into the same game. Hints 240,
// 250 and 260 each need all three wheels and exclude the other two, so following one of them rules
// out the rest; the exit hint 270 accepts any of them.
void TLocationD::MakeD1GateHints() {
    sSubGame* d1 = &mSubD1;
    // Builds a new condition on each call, so the three click hints do not share one condition
    // object.
    const auto wheelsIn = [] { return MakeHintAndRequired(MakeHintAndRequired(MakeRequiredHint(90), 100), 110); };
    const auto notEither = [&](int a, int b) {
        return MakeHintAnd(MakeHintNeg(MakeRequiredHint(a)), MakeHintAnd(MakeHintNeg(MakeRequiredHint(b)), wheelsIn()));
    };
    // Kept in a member because OpenGate sets its count to zero.
    mWheelsHint = AddClickHint(240, d1, "M1", 99, notEither(260, 250));
    AddClickHint(250, d1, "Table", 99, notEither(260, 240));
    AddClickHint(260, d1, "CentralCircle", 99, notEither(250, 240));
    AddClickHint(270, d1, "Exit", 1, MakeHintOrRequired(MakeHintOrRequired(MakeRequiredHint(240), 250), 260));
}

void TLocationD::StartD1Fader(const std::string& path) {
    mStartFaderB(path, mSubD1.mScene, 0, false);
}

// The visibility of the slot's red and black pictures is its whole state: neither shown is empty,
// and black shown with enough fade is ready for the machete. Other items fall through to eUseNone.
eUseResult TLocationD::mD1FireUse(ActiveObject& slot, boost::shared_ptr<Item>& item) {
    if (!item) return eUseNone;
    const boost::shared_ptr<Scene>& scene = mSubD1.mScene;
    const std::string path = "_root." + slot.GetName();
    const auto red = FindSceneObject<TImageExRenderable>(scene, path + ".red");
    const auto black = FindSceneObject<TImageExRenderable>(scene, path + ".black");
    const std::string& name = item->GetName();
    if (name == kRuby.name) {
        // One ruby per slot: either picture showing means it is occupied, whatever the state of
        // the fade.
        if (Shown(red) || Shown(black)) return eUseRefused;
        if (red) {
            red->SetVisible(true);
            if (const boost::shared_ptr<TFader> fader = red->GetFader()) {
                // Red runs from 1 to 0 while black below runs from 0 to 1 over the same three
                // seconds, a cross-fade. Both start values are set explicitly because a slot can
                // be used again and its faders then still hold the end values of the last ruby.
                fader->SetFade(1);
                FadeFaderTo(fader, mCommandManager, 0, kFireFadeTime, 0);
            }
        }
        if (black) {
            black->SetVisible(true);
            if (const boost::shared_ptr<TFader> fader = black->GetFader()) {
                fader->SetFade(0);
                FadeFaderTo(fader, mCommandManager, 1, kFireFadeTime, 0);
            }
        }
        // The reference is the caller's own pointer, so clearing it takes the ruby out of the
        // player's hand.
        item.reset();
        RunLaterUnsaved([this] { ShowDescriptionText("D1_RUBY_CHANGE_COLOR", 0.5f); }, kFireTextDelay);
        mCommandManager.AddCommand(nsFunctionInfo::Bind(&TLocationD::mD1ChangeFireHint, this, 2), 0, kFireTextDelay);
        PlaySoundByName("SOUND_D_RUBY_INTO_FIRE", 0, 1.0, false, 0, false);
        return eUseDone;
    }
    if (name == kMachete.name) {
        // Black becomes visible at the very start of the cross-fade, so visibility alone is not
        // enough; the fade has to reach kBlackRubyReady as well.
        if (Shown(black) && FadeOf(black) >= kBlackRubyReady) {
            // Off until mD1BlackRubyFromFire switches it on again, so the slot is out of play
            // during the delay. The machete is not reset and stays in use.
            slot.mSetActive(false);
            CallLater(nsFunctionInfo::Bind(&TLocationD::mD1BlackRubyFromFire, this,
                                           boost::weak_ptr<ActiveObject>(slot.GetSelf<ActiveObject>()), red, black),
                      kBlackRubyDelay);
            return eUseDone;
        }
        // Still fading: refused without a text, as the ruby is there but not ready.
        if (Shown(black)) return eUseRefused;
        std::string text;
        // The text comes from a variable of the scene and is empty if the scene does not define
        // it.
        if (scene) scene->GetVariable("UseMacheteFire", text, "");
        ShowDescriptionText(text, 0.2f);
        return eUseRefused;
    }
    return eUseNone;
}

// Slots are recognised by address, so null entries in mFireSlots cannot match. The base class is
// called for slots too, since it handles the hints for the click.
bool TLocationD::NotifyHintsClick(ActiveObject& object) {
    for (const auto& slot : mFireSlots)
        if (slot.get() == &object) FireSlotClick(object);
    return TakeUseGamesBase::NotifyHintsClick(object);
}

void TLocationD::FireSlotClick(ActiveObject& slot) {
    const auto black = FindSceneObject<TImageExRenderable>(mSubD1.mScene, "_root." + slot.GetName() + ".black");
    // Speaks up only for a finished black ruby; clicks on an empty slot or a ruby still changing
    // stay silent.
    if (Shown(black) && FadeOf(black) >= kBlackRubyReady) ShowDescriptionText("D1_FIRE_CANT_GET_RUBY", 0.2f);
}

// Second half of the machete's use, run after kBlackRubyDelay. The weak pointer allows for a slot
// destroyed in between: the ruby is then still given, from the default position.
void TLocationD::mD1BlackRubyFromFire(boost::weak_ptr<ActiveObject> slot, boost::shared_ptr<TImageExRenderable> red,
                                      boost::shared_ptr<TImageExRenderable> black) {
    const boost::shared_ptr<ActiveObject> live = slot.lock();
    if (live) live->mSetActive(true);
    // Hiding both pictures returns the slot to its empty state, so mD1FireUse accepts another ruby
    // there.
    if (red) red->SetVisible(false);
    if (black) black->SetVisible(false);
    const TesmiVector2 at = live ? live->GetTranslationAbsolute() : TesmiVector2();
    // The hand is emptied while the new ruby is picked up and then gets its former item back, so
    // the pick-up does not cost the player the machete.
    const boost::shared_ptr<Item> held = mHeldItem;
    mHeldItem.reset();
    SpawnAndPickItemByName(kBlackRuby, at.x, at.y, false);
    mHeldItem = held;
    // The old value is compared, so this is true once, for the third ruby: the counter goes 0, 1,
    // 2 and the call comes at 2. The fire's hints are then cleared.
    if (mBlackRubiesTaken++ == 2) mD1ChangeFireHint(3);
    PlaySoundByName("SOUND_D_RUBY_FROM_FIRE", 0, 1.0, false, 0, false);
}

// Kind 2 sets the hint; any other value clears it and stops the glimmer. Kind 2 does not turn the
// glimmer back on.
void TLocationD::mD1ChangeFireHint(int kind) {
    for (const auto& slot : mFireSlots) {
        if (!slot) continue;
        if (kind == 2) {
            slot->SetHint("D1_FIRE_HINT2");
        } else {
            slot->SetHint(std::string());
            slot->mGlimmering = false;
        }
    }
}

eUseResult TLocationD::mD1AxisUse(ActiveObject& axis, boost::shared_ptr<Item>& item) {
    if (!item) return eUseNone;
    if (item->GetName() == kWheel.name) {
        const std::string& name = axis.GetName();
        // "Axis3" gives 3. An empty name gives 0, which the range test below rejects before the
        // value is used as an index.
        const int k = name.empty() ? 0 : name.back() - '0';
        if (name != "Axis1" && k >= 2 && k <= 4 && !mWheelOnAxis[k]) {
            StartD1Fader("_root.WheelOnBoard" + std::to_string(k));
            item.reset();
            // Axis3 shows mCircles[1], which is Circle3. The size test covers a list that has not
            // been filled.
            if (static_cast<std::size_t>(k - 2) < mCircles.size()) SetActive(mCircles[k - 2], true);
            ++mWheelsOnAxes;
            mWheelOnAxis[k] = true;
            // Must follow the two updates above, because UpdateWheels reads both the count and the
            // flags.
            UpdateWheels();
            PlaySoundByName("SOUND_D_WHEEL_INTO_AXIS", 0, 1.0, false, 0, false);
            return eUseDone;
        }
        // Reached for an occupied axis and for Axis1, which takes no wheel at all.
        ShowDescriptionText("D1_WHEEL_ALREADY_INSERTED", 0.2f);
        return eUseRefused;
    }
    for (const auto& [itemName, key] : {std::pair<const char*, const char*>{"Machete", "UseMacheteAxis"},
                                        {"Ruby", "UseRubyAxis"},
                                        {"BlackRuby", "UseRubyAxis"}})
        if (WarnItem(item, itemName, key) == eUseRefused) return eUseRefused;
    return eUseNone;
}

void TLocationD::mD1AxisClick(ActiveObject&) {
    // Axes answer with the table's current hint, so they follow each change made to it, including
    // the clearing in UpdateWheels.
    if (mTable) ShowDescriptionText(mTable->GetHint(), 0.2f);
}

// With fewer than three wheels, each wheel already in place pulses again, not just the new one:
// with Axis2 filled and then Axis4, both WheelGlowIns2 and WheelGlowIns4 start. The third wheel
// takes the first branch instead and unlocks the game.
void TLocationD::UpdateWheels() {
    if (mWheelsOnAxes == 3) {
        if (mTable) mTable->SetHint(std::string());
        ShowDescriptionText("D1_TABLE_HINT2", 0.2f);
        mWheelsGameReady = true;
        if (mWheelsPointer) mWheelsPointer->mMinigamePointerEnable(true);
        if (const boost::shared_ptr<ButtonEx> button = mTable ? mTable->GetButton() : nullptr)
            button->SetHoverCursor(kMagnifyCursor);
        for (int n = 1; n <= 4; ++n) StartD1Fader("_root.WheelGlow" + std::to_string(n));
        StartD1Fader("_root.Eyes4");
        return;
    }
    for (int k = 1; k <= 4; ++k) {
        if (!mWheelOnAxis[k]) continue;
        const auto fader = FindSceneObject<TFaderInf>(mSubD1.mScene, "_root.WheelGlowIns" + std::to_string(k));
        if (!fader) continue;
        // The fader is fully configured before Start: dark, fading in first, three cycles.
        fader->SetPaused(false);
        fader->SetCycles(3);
        fader->SetFade(0);
        fader->SetFadeInFirst(true);
        fader->Start();
    }
}

void TLocationD::mD1TableClick(ActiveObject& object) {
    // Ready from the third wheel until the game is won; outside that span the click does nothing.
    if (mWheelsGameReady) mD1LaunchWheelsClick(object);
}

void TLocationD::mD1CentralCircleClick(ActiveObject& object) {
    if (mWheelsGameReady) mD1LaunchWheelsClick(object);
}

void TLocationD::mD1LaunchWheelsClick(ActiveObject&) {
    // A second click within the transition pushes nothing more.
    if (mWheelsPushPending) return;
    // Built on first use and kept, so leaving and reopening shows the same game object.
    if (!mWheelsGame) {
        mWheelsGame = std::make_shared<TMinigameWheels2D>(mApp, "D");
        mWheelsGame->SetWinCallback(nsFunctionInfo::Bind(&TLocationD::mD1WheelsGameWon, this));
        mWheelsGame->SetExitCallback(nsFunctionInfo::Bind(&TLocationD::mD1WheelsGameExit, this, nsFunctionInfo::_1));
    }
    // The empty callback does no work; the command exists to carry the finish callback, which
    // pushes the screen when the transition's time is over.
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    // Set only once there is a command to clear it, so a failed start leaves the table clickable.
    mWheelsPushPending = true;
    command->AddFinishCallback([this] {
        mWheelsPushPending = false;
        if (mApp && mWheelsGame) mApp->PushScreen(mWheelsGame, false);
    });
}

void TLocationD::mD1WheelsGameWon() {
    if (mWheelsPointer) mWheelsPointer->mMinigamePointerEnable(false);
    // Locks the table and the central circle, whose clicks test this flag.
    mWheelsGameReady = false;
    if (mTable) {
        mTable->SetHint(std::string());
        if (const boost::shared_ptr<ButtonEx> button = mTable->GetButton()) button->SetHoverCursor(0);
    }
    for (int n = 1; n <= 4; ++n) StartD1Fader("_root.Eyes" + std::to_string(n));
    OpenGate();
}

void TLocationD::mD1WheelsGameExit(int count) {
    // Values outside 1 to 4 have no matching faders. A count of 3 starts Eyes3, Eyes2 and Eyes1.
    if (count < 1 || count > 4) return;
    for (int n = count; n >= 1; --n) StartD1Fader("_root.Eyes" + std::to_string(n));
}

void TLocationD::OpenGate() {
    mGateOpen = true;
    // Speed times duration gives exactly kGateRise upwards, so changing kGateTime alters the pace
    // but not the final height.
    if (const boost::shared_ptr<Clip> gate = mSubD1.mScene ? mSubD1.mScene->FindClip("_root.Gate") : nullptr)
        MoveTransform(gate->GetTransform(), 0, -kGateRise / kGateTime, kGateTime, 0, true);
    if (mExit) {
        // Replaces the exit's former click handler; from here a click leads out of the chapter.
        mExit->mClickHandler = nsFunctionInfo::Bind(&TLocationD::mD1ExitClick, this, nsFunctionInfo::_1);
        mExit->SetHint(std::string());
        mExit->mSetActive(false);
    }
    if (mExitPointer) mExitPointer->Enable(true);
    // Ends active whatever the exit was before; the helper copes with a missing exit.
    SetActive(mExit, true);
    PlaySoundByName(kGateSound, 0, 1.0, true, kGateTime, false);
    if (mShadowCommand) {
        // Completes the pending command at once, then drops it so that it cannot be finished
        // twice.
        mShadowCommand->Finish();
        mShadowCommand.reset();
    }
    if (mWheelsHint) mWheelsHint->SetCount(0);
}

void TLocationD::mD1ScratchClick(ActiveObject& object) { RevealScratchTrace(object, false); }

void TLocationD::RevealScratchTrace(ActiveObject& object, bool withoutPoints) {
    if (!mScratchTraceFound) {
        // The spotlight falls on the scratches wherever the scene has them
        // (the gate's click reveals them too); (620, 60) without them.
        TesmiVector2 at(620, 60);
        // There is no break, so the last object named Scratch decides the position.
        for (const boost::shared_ptr<ActiveObject>& scratch : mSubD1.mObjects)
            if (scratch && scratch->GetName() == "Scratch") at = scratch->GetTranslationAbsolute();
        RevealChildTrace(at.x, at.y, "D1", "D1_TRACE1", "D1_TRACE1", "D1_SCRATCH_HINT", 0.2f, withoutPoints);
    }
    mScratchTraceFound = true;
    // Applies to the object that was clicked, which may be the exit rather than the scratches.
    object.mGlimmering = false;
}

// The trace comes before leaving: if it is not found yet, the first click reveals it and the
// chapter ends once its description has gone. As the reveal also sets the flag, a further click
// leaves at once.
void TLocationD::mD1ExitClick(ActiveObject& object) {
    if (mScratchTraceFound) {
        LeaveChapter();
        return;
    }
    RevealScratchTrace(object, true);
    // Called on every update for up to 1000 s.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationD::mD1CheckExitTrace, this), 1000.0f, 0.5f);
}

void TLocationD::mD1CheckExitTrace() {
    // The command keeps calling this, so mLeaving makes sure that it starts the departure once.
    if (IsDescriptionShown() || mLeaving) return;
    mLeaving = true;
    LeaveChapter();
}

eUseResult TLocationD::mD1CircleUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnItem(item, "Machete", "UseMacheteCircle");
}

eUseResult TLocationD::mD1CentralCircleUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnItem(item, "Machete", "UseMacheteCentralCircle");
}

eUseResult TLocationD::mD1ScratchUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    // The warning depends on whether the trace has been revealed.
    return WarnItem(item, "Machete", mScratchTraceFound ? "UseMacheteScratch2" : "UseMacheteScratch1");
}

}  // namespace Tesmi
