// The puzzles of the square J1: the reliefs' observation, the six statue
// pairs' observations, the ten pieces set into their statues, the gate into
// the search and out through the labyrinth, and the child trace.
#include "chapters/LocationJ/TLocationJ.h"

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

constexpr const char* kLocationCode = "J";
constexpr float kFade = 0.2f;
// "J1Statute" and "J1Statut": the parts of a name before its number.
constexpr std::size_t kStatuePrefix = 9;
constexpr std::size_t kPiecePrefix = 8;

// The pieces each statue takes, by statue index, in the order they are tried.
const std::initializer_list<int> kStatuePieces[7] = {{1, 10}, {3, 8}, {2, 4}, {5}, {6}, {7}, {9}};

// The whole rest of the name after `prefix` characters as a decimal number;
// false when it is empty, not a number or out of range.
bool NumberAfter(const std::string& name, std::size_t prefix, long& value) {
    if (name.size() <= prefix) return false;
    const char* const start = name.c_str() + prefix;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(start, &end, 10);
    return errno == 0 && end != start && *end == '\0' && value > -100000 && value < 100000;
}

}  // namespace

int TLocationJ::StatueIndex(const std::string& objectName) {
    long n = 0;
    return NumberAfter(objectName, kStatuePrefix, n) ? static_cast<int>(n) - 1 : -1;
}

int TLocationJ::PieceStatueIndex(const std::string& objectName) {
    long n = 0;
    if (!NumberAfter(objectName, kPiecePrefix, n)) return -1;
    for (int statue = 0; statue < 7; ++statue)
        for (int piece : kStatuePieces[statue])
            if (piece == n) return statue;
    return static_cast<int>(n) - 1;
}

// --- Observations ---

void TLocationJ::mJ1ReliefClick(ActiveObject& object) {
    if (mReliefsSeen) return;
    mReliefsSeen = true;
    ShowDescriptionText(std::string(), kFade);
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, kLocationCode, "J1_OBS_NOTE_RELIEFS", "J1_OBS_NOTE_RELIEFS", "J1_RELIEFS_HINT1",
                     kFade);
}

bool TLocationJ::IsPieceLoose(int piece) const {
    const std::string name = "Piece" + std::to_string(piece);
    const auto named = [&name](const boost::shared_ptr<Item>& item) { return item && item->GetName() == name; };
    if (named(mHeldItem)) return true;
    if (mJ1Game.mContainer)
        for (const auto& object : mJ1Game.mContainer->GetObjects())
            if (named(boost::dynamic_pointer_cast<Item>(object))) return true;
    if (mInventory) {
        for (int stack = 0; stack < Inventory::kStackCount; ++stack)
            for (const boost::shared_ptr<Item>& item : mInventory->GetGroup(stack).mItems)
                if (named(item)) return true;
        for (const Inventory::sFloating& flying : mInventory->GetFloating())
            if (named(flying.mItem)) return true;
    }
    return false;
}

std::string TLocationJ::StatueText(int statue) const {
    const std::string text = "Observation" + std::to_string(statue + 1);
    if (statue < 0 || statue >= 7) return SceneText(text);
    const auto index = static_cast<std::size_t>(statue);
    if (mStatuePiecesLeft[index] == 0) return SceneText(text + "Whole");
    // One of two pieces set: the text names the one still missing, which is
    // the one still lying in the square, in the bar or in the hand.
    if (mStatuePiecesLeft[index] == 1 && kStatuePieces[index].size() == 2) {
        int loose = 0, missing = 0;
        for (int piece : kStatuePieces[index])
            if (IsPieceLoose(piece)) {
                ++loose;
                missing = piece;
            }
        if (loose == 1) return SceneText(text + "Missing" + std::to_string(missing));
    }
    return SceneText(text);
}

void TLocationJ::mJ1Observation(ActiveObject& object) {
    const int statue = StatueIndex(object.GetName());
    if (statue < 0 || statue >= kStatues) return;
    const std::size_t pair = static_cast<std::size_t>(statue / 2);
    // What the statue shows now: its pieces set so far.
    const std::string description = StatueText(statue);
    if (!mStatueObservationSeen[pair]) {
        const std::string note = "J1_OBS_NOTE_" + std::to_string(pair + 1);
        const TesmiVector2 at = object.GetTranslationAbsolute();
        RevealObservable(at.x, at.y, kLocationCode, note, note, description, kFade);
        mStatueObservationSeen[pair] = true;
    } else {
        ShowDescriptionText(description, kFade);
    }
}

// --- The pieces ---

eUseResult TLocationJ::TryStatuePieces(boost::shared_ptr<Item>& item, int statue) {
    if (statue < 0 || statue >= 7) return eUseNone;
    for (int piece : kStatuePieces[statue])
        if (mJ1PieceFun(item, piece, statue)) return eUseDone;
    return eUseNone;
}

eUseResult TLocationJ::mJ1StatUse(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (RefuseMachete(item, "MacheteStatuteWarning") == eUseRefused) return eUseRefused;
    return TryStatuePieces(item, StatueIndex(object.GetName()));
}

eUseResult TLocationJ::mJ1HandheldItemUse(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (RefuseMachete(item, "MacheteStatuteWarning") == eUseRefused) return eUseRefused;
    if (TryStatuePieces(item, PieceStatueIndex(object.GetName())) != eUseDone) return eUseNone;
    object.mSetActive(false);
    return eUseDone;
}

bool TLocationJ::mJ1PieceFun(boost::shared_ptr<Item>& item, int piece, int statue) {
    if (!item || item->GetName() != "Piece" + std::to_string(piece)) return false;
    const TesmiVector2 at = item->GetTranslationAbsolute();
    SpawnParticle(kPieceParticle, at.x, at.y, true);
    // The piece is used up.
    item.reset();
    mStartFaderA("_root.PieceEnd" + std::to_string(piece), 0, false);
    if (++mPiecesPlaced == kPieces) {
        mEnableImageA("_root.Gate1", true);
        mStartFaderA("_root.Gate1", 0, false);
        if (mJ1Gate)
            if (const boost::shared_ptr<ButtonEx> button = mJ1Gate->GetButton()) button->SetHoverCursor(13);
        ShowMajorHintScreen(mCryticMoments);
    }
    if (statue >= 0 && statue < kStatues && --mStatuePiecesLeft[static_cast<std::size_t>(statue)] == 0) {
        const boost::weak_ptr<Scene> scene =
            mCurrentSubGame ? mCurrentSubGame->mScene : boost::shared_ptr<Scene>();
        mStartFaderB("_root.Color" + std::to_string(statue), scene, 0, false);
        if (mJ1Gate) mJ1Gate->SetHint(std::string());
        // The statue whole again reads so.
        const std::string whole = mJ1Game.mScene ? mJ1Game.mScene->GetVarString("WholeStatueContext", "") : "";
        const std::string name = "J1Statute" + std::to_string(statue + 1);
        for (const boost::shared_ptr<ActiveObject>& object : mJ1Game.mObjects)
            if (object && object->GetName() == name && !whole.empty()) object->SetContext(whole);
    }
    PlaySoundByName(kPieceSound, 0, 1.0, false, -1.0f, false);
    return true;
}

// --- The gate ---

eUseResult TLocationJ::mJ1GateUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return RefuseMachete(item, "MacheteGateWarning");
}

void TLocationJ::mJ1GateClick(ActiveObject&) {
    if (mPiecesPlaced != kPieces) return;
    if (mHOWon) {
        mJ1NextLevelTry();
        return;
    }
    // One way into the search at a time, however often the gate is clicked.
    if (mHOEntering || mHOSubgame.IsInside()) return;
    const boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    mHOEntering = true;
    sSubGame* search = &mHOSubgame.GetSubGame();
    command->AddFinishCallback([this, search] {
        mHOEntering = false;
        EnterSubGame(search);
        mHOSubgame.Start(search);
    });
}

void TLocationJ::mJ1OnHoCompletedDel() {
    EnterSubGame(&mJ1Game);
    mHOSubgame.Start(&mJ1Game);
    mJ1GatePointer = CreateMinigamePointer("Mini1", mJ1Gate, true);
    mEnableImageA("_root.Gate2", false);
    if (const boost::shared_ptr<Clip> gate = mScene ? mScene->FindClip("_root.Gate1") : nullptr) {
        MoveTransform(gate->GetTransform(), 0, -kGateLift / kGateLiftTime, kGateLiftTime, 0, true);
        PlaySoundByName(kGateSound, 0, 1.0, true, kGateLiftTime, false);
    }
    mHOWon = true;
    if (mJ1GateHint) mJ1GateHint->SetCount(0);
    if (mInventory) mInventory->mSetActive(false);
    if (mHud) {
        mHud->SetMode(1);
        mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
    }
}

void TLocationJ::mJ1OnHoCompleted() {}

void TLocationJ::mJ1NextLevelTry() {
    if (mTraceRevealed || !mJ1Trace) {
        mJ1NextLevel();
        return;
    }
    mJ1ShowTrace(*mJ1Trace, true);
    // The labyrinth starts once the player has closed the trace's description.
    if (IsDescriptionShown())
        mOnDescriptionHidden = nsFunctionInfo::Bind(&TLocationJ::mJ1NextLevel, this);
    else
        mJ1NextLevel();
}

// --- The child trace ---

void TLocationJ::mJ1TraceClick(ActiveObject& object) { mJ1ShowTrace(object, false); }

void TLocationJ::mJ1ShowTrace(ActiveObject& object, bool noPoints) {
    // The click runs from a copy of the handler: it may clear itself.
    object.mClickHandler.clear();
    object.mSetActive(false);
    object.mDrawEnabled = false;
    mTraceRevealed = true;
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealChildTrace(at.x, at.y, kLocationCode, "J_SignHint0", "J_NOTE_TRACE_1", SceneText("Trace1Hint"), kFade,
                     noPoints);
    CallLater(nsFunctionInfo::Bind(&TLocationJ::mJ1StartButtonFader, this), kTraceFaderDelay);
}

void TLocationJ::mJ1StartButtonFader() { mStartFaderA("_root.ChildrenTraceImg", 0, false); }

}  // namespace Tesmi
