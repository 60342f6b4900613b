// E1's three gates: the better rock activates gates 1 and 3, each opens its
// minigame (made once and reopened), a win raises its gate and opens the way
// behind it; three axe blows clear the root before gate 2, whose minigame
// leads out of the chapter past the footprints. The rooted stick fills the
// branch that opens the way to E5.
#include "chapters/LocationE/TLocationE.h"

#include <cstdio>

#include "game/ChangeLocationPtr.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"

namespace Tesmi {

namespace {

// A raised gate has moved 40 px a second for 3 s.
constexpr float kGateRiseSpeed = 40.0f;
// With the speed above, a gate clip travels 40 * 3 = 120 px. The same time is passed to the stone
// sound in mE1WinSliders, so a change here alters both the movement and the sound.
constexpr float kGateRiseTime = 3.0f;

// Indexed by gate number less one, like mGateSolved, mGateMinigames and the local arrays in
// mE1WinSliders. All of them have to stay in the same order.
const char* const kGateContexts[3] = {"E1_GOTOE3_CONTEXT", "E1_GOTOF_CONTEXT", "E1_GOTOE4_CONTEXT"};

}  // namespace

// Switches the wall on for all three gates, but makes only gates 1 and 3 clickable. Gate 2 gets
// its click handler from mE1AxeFinal, once the root is cut.
void TLocationE::ActivateGates() {
    PressE1Button(1.5f, false, false, false);
    mE1FadeWallSigns();
    for (const char* sign : {"_root.Sign1G", "_root.Sign2G", "_root.Sign3G"}) mEnableImageA(sign, true);
    for (const char* sign : {"_root.Sign1G", "_root.Sign2G", "_root.Sign3G"}) mStartFaderA(sign, 0, false);
    for (const char* sign : {"_root.Sign1P", "_root.Sign2P", "_root.Sign3P"}) mEnableImageA(sign, true);
    // Set-up bound mE1GatesTest as the use handler. It is dropped here, so an item used on the
    // gate no longer reaches it, and clicks take over.
    if (mE1Gate1) {
        mE1Gate1->mUseHandler.clear();
        mE1Gate1->mClickHandler = nsFunctionInfo::Bind(&TLocationE::mE1ClickGate1, this, nsFunctionInfo::_1);
        mE1Gate1->SetHint(std::string());
    }
    if (mE1Gate3) {
        mE1Gate3->mUseHandler.clear();
        mE1Gate3->mClickHandler = nsFunctionInfo::Bind(&TLocationE::mE1ClickGate3, this, nsFunctionInfo::_1);
        mE1Gate3->SetHint(std::string());
    }
    // M2 is left out of this list, because mE1AxeFinal enables it together with gate 2's pointer.
    for (const char* image : {"_root.M1", "_root.M3", "_root.Gate1Particle", "_root.Gate2Particle",
                              "_root.Gate3Particle"})
        mEnableImageA(image, true);
    for (const char* fader : {"_root.Gate1G.Fader", "_root.Gate2G.Fader", "_root.Gate3G.Fader"})
        mStartFaderA(fader, 0, false);
    if (mGatePointer1) mGatePointer1->mMinigamePointerEnable(true);
    if (mGatePointer3) mGatePointer3->mMinigamePointerEnable(true);
    ShowMajorHintScreen(mCryticMoments[0]);
    if (mE1Table) mE1Table->SetHint("E1_ACTIVATED_TABLE");
}

// One handler serves the gate before and after the win. mE1WinSliders sets mGateSolved[0] and
// leaves this handler bound, so the next click goes to E3 instead of the minigame.
void TLocationE::mE1ClickGate1(ActiveObject& gate) {
    if (mGateSolved[0]) {
        mGotoE3(gate);
        return;
    }
    // The game is kept in mGateMinigames, so a second click reopens the same one. ExchangeState
    // does not write the games, only the solved flags.
    if (!mGateMinigames[0]) {
        auto game = std::make_shared<TwoMatchingMinigame>(mApp, "Second");
        // The 0 is the gate index handed to mE1WinSliders. The lambda drops the bool it receives,
        // so a call counts as a win whatever its value.
        const boost::function<void()> win = nsFunctionInfo::Bind(&TLocationE::mE1WinSliders, this, 0);
        game->SetWinCallback([win](bool) { win(); });
        mGateMinigames[0] = game;
        mGateGameOpened = true;
    }
    OpenGateMinigame(mGateMinigames[0]);
}

// Works as mE1ClickGate1 does, with index 2 and the way to E4.
void TLocationE::mE1ClickGate3(ActiveObject& gate) {
    if (mGateSolved[2]) {
        mGotoE4(gate);
        return;
    }
    if (!mGateMinigames[2]) {
        auto game = std::make_shared<HiddenMatchingElements>(mApp, std::shared_ptr<GamesBase>());
        const boost::function<void()> win = nsFunctionInfo::Bind(&TLocationE::mE1WinSliders, this, 2);
        game->SetWinCallback([win](bool) { win(); });
        mGateMinigames[2] = game;
        mGateGameOpened = true;
    }
    OpenGateMinigame(mGateMinigames[2]);
}

// Before the win this opens gate 2's minigame; after it, a click ends the chapter. Footprints not
// yet seen are shown first, and the ending then waits until their text is hidden.
void TLocationE::mE1EndGateClick(ActiveObject&) {
    if (mGateSolved[1]) {
        if (mFootprintsSeen) {
            EndChapter();
        } else if (mE1Footprints) {
            // False means no points, as the player did not find the trace. The call also sets
            // mFootprintsSeen, so another click during the text goes straight to EndChapter. The
            // later call from the hidden text is then stopped by mHandOverStarted.
            RevealFootprints(*mE1Footprints, false);
            mOnDescriptionHidden = [this] { EndChapter(); };
        } else {
            EndChapter();
        }
        return;
    }
    if (!mGateMinigames[1]) {
        auto game = std::make_shared<SlidersMinigame>(mApp, "First");
        // This game's callback has no bool argument, so the member is bound directly, without the
        // lambda that gates 1 and 3 need.
        game->SetWinCallback(nsFunctionInfo::Bind(&TLocationE::mE1WinSliders, this, 1));
        mGateMinigames[1] = game;
        mGateGameOpened = true;
    }
    OpenGateMinigame(mGateMinigames[1]);
}

// The shared win handler of all three gates, whatever game was played. `gate` counts from 0, while
// the clip names count from 1: gate 2 raises "_root.Gate3" and hides "_root.M3".
void TLocationE::mE1WinSliders(int gate) {
    if (gate < 0 || gate > 2) return;
    const std::size_t i = static_cast<std::size_t>(gate);
    // A repeated win stops here, otherwise the gate would be raised another 120 px.
    if (mGateSolved[i]) return;
    mGateSolved[i] = true;
    char path[32];
    std::snprintf(path, sizeof path, "_root.Gate%d", gate + 1);
    if (const boost::shared_ptr<Clip> clip = mE1Game.mScene ? mE1Game.mScene->FindClip(path) : nullptr)
        MoveTransform(clip->GetTransform(), 0, -kGateRiseSpeed, kGateRiseTime, 0, true);
    std::snprintf(path, sizeof path, "_root.M%d", gate + 1);
    mEnableImageA(path, false);
    const boost::shared_ptr<ActiveObject> gates[3] = {mE1Gate1, mE1Gate2, mE1Gate3};
    const boost::shared_ptr<MinigamePointer> pointers[3] = {mGatePointer1, mGatePointer2, mGatePointer3};
    const boost::shared_ptr<ChangeLocationPtr> arrows[3] = {mArrowG1, mArrowG2, mArrowG3};
    // The click handler is kept on purpose: it is what reads mGateSolved and takes the opened way.
    if (gates[i]) {
        gates[i]->mEnterHandler.clear();
        gates[i]->mLeaveHandler.clear();
        gates[i]->SetContext(kGateContexts[i]);
    }
    // The minigame pointer and the exit arrow sit on the same gate, so one is switched off as the
    // other is switched on.
    if (pointers[i]) pointers[i]->mMinigamePointerEnable(false);
    if (arrows[i]) arrows[i]->Enable(true);
    PlaySoundByName("SND_COMMON_STONE_MOVE", 0, 1.0, true, kGateRiseTime, false);
    ReturnFromMinigameHud();
}

eUseResult TLocationE::mE1RootUse(ActiveObject& root, boost::shared_ptr<Item>& item) {
    if (item && item->GetName() == kAxe.name) {
        ++mRootCuts;
        // Blows one and two return from this block; the third raises mRootCuts to 3 and falls
        // through to the final cut.
        if (mRootCuts < 3) {
            PlaySoundLaterUnsaved("SND_COMMON_ROOT_CUT", 0.5f);
            // The root is inactive for half a second, as long as the cut sound is delayed, and
            // then takes the next blow.
            root.mSetActive(false);
            if (const boost::shared_ptr<BaseObject> self = root.GetSelf())
                CallLater(nsFunctionInfo::Bind(&BaseObject::mSetActive, self, true), 0.5f);
            return eUseDone;
        }
        PlaySoundLaterUnsaved("SND_COMMON_ROOT_CUT_LAST", 0.5f);
        root.mSetActive(false);
        // The axe leaves play once its use animation has run.
        RunLaterUnsaved([this] { ReleaseItem(&mHeldItem); }, 1.0f);
        // Item use stays off until mE1AxeFinal runs at 1.1 s, just after the axe is released at
        // 1.0 s. The release is not saved, so RemoveSpentTools repeats it after a load when
        // mRootCuts is 3 or more.
        mItemUseEnabled = false;
        AddTimedCommand(nsFunctionInfo::Bind(&TLocationE::mE1AxeFinal, this), 0, 1.1f);
        return eUseDone;
    }
    return Refuse(item, {{"Machete", "MacheteBigRootWarning"}, {"Hammer", "HammerBigRootWarning"}});
}

void TLocationE::mE1AxeFinal() {
    mEnableImageA("_root.Root", false);
    mItemUseEnabled = true;
    if (mE1Gate2) {
        mE1Gate2->SetHint(std::string());
        mE1Gate2->mClickHandler = nsFunctionInfo::Bind(&TLocationE::mE1EndGateClick, this, nsFunctionInfo::_1);
    }
    mEnableImageA("_root.M2", true);
    mEnableImageA("_root.Gate2Particle", true);
    if (mGatePointer2) mGatePointer2->mMinigamePointerEnable(true);
}

eUseResult TLocationE::mE1BranchUse(ActiveObject& branch, boost::shared_ptr<Item>& item) {
    if (item && item->GetName() == kRootStick.name) {
        PlaySoundByName("SND_COMMON_BRANCH_FILL", 0, 1.0, false, 0, false);
        // The item comes by reference, so the reset empties the caller's pointer and uses the
        // stick up.
        item.reset();
        branch.mSetActive(false);
        mEnableImageA("_root.Branch", true);
        if (mE1Lianas) {
            mE1Lianas->mClickHandler = nsFunctionInfo::Bind(&TLocationE::mGotoE5, this, nsFunctionInfo::_1);
            mE1Lianas->SetHint(std::string());
            mE1Lianas->SetContext("E1_GOTOE5_CONTEXT");
        }
        if (mArrowE5) mArrowE5->Enable(true);
        if (const boost::shared_ptr<Clip> arrow = mScene ? mScene->FindClip("_root.ArrowE5") : nullptr)
            arrow->SetVisible(true);
        return eUseDone;
    }
    return Refuse(item, {{"Hammer", "HammerBranchWarning"},
                         {"Bowl", "BowlBranchWarning"},
                         {"Machete", "MacheteBranchWarning"},
                         {"Statute", "StatuteBranchWarning"}});
}

void TLocationE::mE1FootprintsClick(ActiveObject& footprints) { RevealFootprints(footprints, true); }

// Shared by the player's own click and by the chapter's end. Clearing the click handler keeps the
// trace from being clicked a second time.
float TLocationE::RevealFootprints(ActiveObject& footprints, bool awardPoints) {
    mFootprintsSeen = true;
    footprints.mClickHandler.clear();
    const TesmiVector2 at = footprints.GetTranslationAbsolute();
    const std::string description = mScene ? mScene->GetVarString("FootprintsHint", "") : std::string();
    // The last argument has the opposite sense of awardPoints, hence the negation.
    return RevealChildTrace(at.x, at.y, "E1", "E1_FootprintsHint", "E1_S_NOTE_TRACE", description, 0.2f,
                            !awardPoints);
}

void TLocationE::EndChapter() {
    // One hand-over per screen, however often the gate is clicked.
    if (mHandOverStarted) return;
    mHandOverStarted = true;
    StatsGameFinished(true);
    PlaySoundByName("SND_COMMON_NEXT_LOCATION", 0, 1.0, false, 0, false);
    // Not saved: a game continued after the leave began leaves again by the gate.
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    // The command does nothing itself. It only lasts as long as BeginTransition answers, and its
    // finish starts the cutscene.
    if (command) command->AddFinishCallback([this] { ShowCutsceneOnEnd(); });
}

}  // namespace Tesmi
