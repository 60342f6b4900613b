// D2: the masks that take black rubies and refuse red ones, the doors that
// open once all three sockets hold black rubies, the two cubbies with their
// minigames and wheels, the skeleton and reliefs observations and the
// observation tutorial.
#include "chapters/LocationD/TLocationD.h"

#include <cmath>

#include "animation/TFader.h"
#include "animation/TFaderInf.h"
#include "animation/cFaderControler2.h"
#include "core/TesmiAppBase.h"
#include "game/HintConditions.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

namespace {

constexpr const char* kMaskSound = "SOUND_D_RUBY_INTO_MASK";
// The key under which the tutorial is recorded as completed; it is both tested and written with
// this name.
constexpr const char* kObservationTutorial = "ObservationTutorial";
// A refused red ruby comes back this long after it went in; the text comes before.
constexpr float kRubyReturnDelay = 3.0f;
constexpr float kBadRubyTextDelay = 2.0f;
// The doors: the top fades from 0.5 s over 1 s, the leaves move 110 px/s
// down from 1.5 s for 3 s, and the cubbies are usable from 4.5 s.
constexpr float kDoorsTopDelay = 0.5f;
// Together with the delay above it ends at 1.5 s, the moment the leaves start to move.
constexpr float kDoorsTopFade = 1.0f;
constexpr float kDoorsMoveDelay = 1.5f;
constexpr float kDoorsMoveTime = 3.0f;
// Over kDoorsMoveTime this makes 110 * 3 = 330 px in all; changing either value changes how far
// the doors go.
constexpr float kDoorsSpeed = 110.0f;
// Equals kDoorsMoveDelay + kDoorsMoveTime, 1.5 + 3.0, so a change to either needs the same change
// here, or the cubbies wake before the doors have stopped.
constexpr float kCubbiesDelay = 4.5f;

// False for an empty hand, so the use handlers need no null check of their own.
bool Holds(const boost::shared_ptr<Item>& item, const char* name) { return item && item->GetName() == name; }

// The socket picture of the D2 scene at the path; a socket holds a ruby while its picture shows.
boost::shared_ptr<TImageExRenderable> Socket(const boost::shared_ptr<Scene>& scene, const char* path) {
    return FindSceneObject<TImageExRenderable>(scene, path);
}

// The masks keep no separate record: what is visible in the scene is the state of the puzzle. A
// missing picture counts as an empty socket.
bool Filled(const boost::shared_ptr<Scene>& scene, const char* path) {
    const boost::shared_ptr<TImageExRenderable> image = Socket(scene, path);
    return image && image->IsVisible();
}

// Does nothing if the picture is missing, and Filled then goes on reporting the socket as empty.
void Fill(const boost::shared_ptr<Scene>& scene, const char* path, bool filled) {
    if (const boost::shared_ptr<TImageExRenderable> image = Socket(scene, path)) image->SetVisible(filled);
}

}  // namespace

// --- The D2 objects and hints (set-up) ---

void TLocationD::SetUpD2Objects() {
    using nsFunctionInfo::_1;
    using nsFunctionInfo::_2;
    // An empty handler is assigned like any other, so the three plain faces end up with neither a
    // click nor a use handler.
    struct Row {
        const char* name;
        const char* definition;
        ActiveObject::ClickHandler click;
        ActiveObject::UseHandler use;
    };
    // The handler names do not follow the object names: Face4 is served by mD2Face1Click and
    // mD1Face2Use, Face2 by mD2Face2Click and mD2Face2Use. Both stony plates share the click of
    // the reliefs and so lead to the same observation.
    const Row rows[] = {
        {"Skeleton", "SkeletonDef", nsFunctionInfo::Bind(&TLocationD::mD2SkeletonClick, this, _1),
         nsFunctionInfo::Bind(&TLocationD::mD2SkeletonUse, this, _1, _2)},
        {"Reliefs", "ReliefsDef", nsFunctionInfo::Bind(&TLocationD::mD2ReliefsClick, this, _1),
         nsFunctionInfo::Bind(&TLocationD::mD2ReliefsUse, this, _1, _2)},
        {"StonyPlate1", "StonyPlateDef", nsFunctionInfo::Bind(&TLocationD::mD2ReliefsClick, this, _1),
         nsFunctionInfo::Bind(&TLocationD::mD2StonyPlateUse, this, _1, _2)},
        {"StonyPlate2", "StonyPlateDef", nsFunctionInfo::Bind(&TLocationD::mD2ReliefsClick, this, _1),
         nsFunctionInfo::Bind(&TLocationD::mD2StonyPlateUse, this, _1, _2)},
        {"Face1", "FaceNormalDef", {}, {}},
        {"Face2", "Face2Def", nsFunctionInfo::Bind(&TLocationD::mD2Face2Click, this, _1),
         nsFunctionInfo::Bind(&TLocationD::mD2Face2Use, this, _1, _2)},
        {"Face3", "FaceNormalDef", {}, {}},
        {"Face4", "Face1Def", nsFunctionInfo::Bind(&TLocationD::mD2Face1Click, this, _1),
         nsFunctionInfo::Bind(&TLocationD::mD1Face2Use, this, _1, _2)},
        {"Face5", "FaceNormalDef", {}, {}},
        {"Cuby1", "CubyDef", nsFunctionInfo::Bind(&TLocationD::mD2Cubby1Click, this, _1), {}},
        {"Cuby2", "CubyDef", nsFunctionInfo::Bind(&TLocationD::mD2Cubby2Click, this, _1), {}},
    };
    for (const Row& row : rows) {
        const boost::shared_ptr<ActiveObject> object = CreateActiveObjectFromScene("_root", row.name, row.definition);
        if (!object) continue;
        object->mClickHandler = row.click;
        object->mUseHandler = row.use;
        const std::string name = row.name;
        // Only objects that later code switches or points at are kept in members; the others are
        // reached through their handlers.
        if (name == "Skeleton") mSkeleton = object;
        else if (name == "StonyPlate1") mStonyPlate1 = object;
        else if (name == "StonyPlate2") mStonyPlate2 = object;
        else if (name == "Cuby1") mCuby1 = object;
        else if (name == "Cuby2") mCuby2 = object;
    }
    // Off until mD2EnableCubbys, which runs when the doors have finished moving. The pointers
    // below start disabled for the same reason.
    for (const boost::shared_ptr<ActiveObject>& cubby : {mCuby1, mCuby2})
        if (cubby) cubby->mSetActive(false);
    // Made after the loop, because it needs the cubby objects found there.
    mCubbyPointer1 = CreateMinigamePointer("M1", mCuby1, false);
    mCubbyPointer2 = CreateMinigamePointer("M2", mCuby2, false);
}

// One black ruby for Face4 and two for Face2 make the three that mD2CheckRubys demands. Both cubby
// hints wait for both masks, and they are kept in members so that mD2CubbyOpen can set their count
// to zero.
void TLocationD::MakeD2Hints() {
    AddUseHint(40, &mSubD2, kBlackRuby.name, "Face4", 1, nullptr);
    AddUseHint(50, &mSubD2, kBlackRuby.name, "Face2", 2, nullptr);
    mCuby1Hint = AddClickHint(60, &mSubD2, "Cuby1", 99, MakeHintAndRequired(MakeRequiredHint(40), 50));
    mCuby2Hint = AddClickHint(70, &mSubD2, "Cuby2", 99, MakeHintAndRequired(MakeRequiredHint(40), 50));
}

// --- Warnings ---

eUseResult TLocationD::mD2SkeletonUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnItem(item, "Machete", "UseMacheteSkeleton");
}

eUseResult TLocationD::mD2ReliefsUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnItem(item, "Machete", "UseMacheteReliefs");
}

eUseResult TLocationD::mD2StonyPlateUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnItem(item, "Machete", "UseMacheteStonyPlate");
}

eUseResult TLocationD::mD2CubbyUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return WarnItem(item, "Machete", "UseMacheteCubby");
}

// An empty handler: a click on this mask has no effect of its own, and the mask reacts to items
// through its use handler.
void TLocationD::mD2Face1Click(ActiveObject&) {}

void TLocationD::mD2Face2Click(ActiveObject&) {}

// --- The masks ---

void TLocationD::RefuseRedRubies(ActiveObject& mask, const char* glow, const std::vector<const char*>& sockets) {
    mStartFaderB(glow, mSubD2.mScene, 0, false);
    // The text is no step of the puzzle: a saved game need not keep it.
    RunLaterUnsaved([this] { ShowDescriptionText("D2_BAD_RUBY", 0.5f); }, kBadRubyTextDelay);
    const TesmiVector2 at = mask.GetTranslationAbsolute();
    // Rounded here because mD2ReturnRuby takes whole coordinates.
    const int x = static_cast<int>(std::lround(at.x));
    const int y = static_cast<int>(std::lround(at.y));
    // One command for each socket, so two red rubies in Face2 come back as two items.
    for (std::size_t i = 0; i < sockets.size(); ++i)
        AddTimedCommand(nsFunctionInfo::Bind(&TLocationD::mD2ReturnRuby, this, x, y), 0, kRubyReturnDelay);
    // The pictures stay visible until the rubies return, so the sockets still count as filled
    // during the wait.
    for (const char* socket : sockets)
        if (const boost::shared_ptr<TImageExRenderable> image = Socket(mSubD2.mScene, socket))
            AddTimedCommand(nsFunctionInfo::Bind(&TImageExRenderable::mSetVisible, image, false), 0, kRubyReturnDelay);
    // Switched off for the same three seconds, so nothing more goes into the mask while its
    // sockets are being emptied.
    mask.mSetActive(false);
    if (const boost::shared_ptr<BaseObject> self = mask.GetSelf())
        AddTimedCommand(nsFunctionInfo::Bind(&BaseObject::mSetActive, self, true), 0, kRubyReturnDelay);
    // The refusal points the player back to the fire by giving its slots their hint again, even if
    // it had been cleared after the third black ruby.
    mD1ChangeFireHint(2);
    // Keeps the player in D2 while rubies are on their way back.
    if (mD2Exit) mD2Exit->mSetActive(false);
}

// Serves Face4, which has one socket. A red ruby is taken and sent back; a black one stays for
// good.
eUseResult TLocationD::mD1Face2Use(ActiveObject& face, boost::shared_ptr<Item>& item) {
    const boost::shared_ptr<Scene>& scene = mSubD2.mScene;
    if (Holds(item, "Ruby")) {
        // Plays before the socket is checked, so it is heard even when the ruby is not accepted.
        PlaySoundByName(kMaskSound, 0, 1.0, false, 0, false);
        if (Filled(scene, "_root.Face4.black1") || Filled(scene, "_root.Face4.red1")) return eUseNone;
        Fill(scene, "_root.Face4.red1", true);
        item.reset();
        face.SetHint("D2_FACE1_HINT2");
        RefuseRedRubies(face, "_root.GlowEyes4a", {"_root.Face4.red1"});
        // The ruby has left the hand, but the result is still a refusal: this use is no step
        // towards the solution, unlike the eUseDone of a black ruby.
        return eUseRefused;
    }
    if (Holds(item, "BlackRuby")) {
        PlaySoundByName(kMaskSound, 0, 1.0, false, 0, false);
        if (Filled(scene, "_root.Face4.black1")) return eUseNone;
        Fill(scene, "_root.Face4.black1", true);
        item.reset();
        mStartFaderB("_root.GlowEyes4", scene, 0, false);
        face.SetHint("D2_FACE_WORK");
        ShowDescriptionText("D2_GOOD_RUBY", 0.2f);
        // Comes after Fill, as the check reads the pictures. If Face2 was completed earlier, this
        // call opens the doors.
        mD2CheckRubys();
        return eUseDone;
    }
    return eUseNone;
}

// Serves Face2, which has two sockets. Red rubies are refused as a pair, while black ones fill
// black1 and then black2, so black2 is not filled before black1.
eUseResult TLocationD::mD2Face2Use(ActiveObject& face, boost::shared_ptr<Item>& item) {
    const boost::shared_ptr<Scene>& scene = mSubD2.mScene;
    if (Holds(item, "Ruby")) {
        PlaySoundByName(kMaskSound, 0, 1.0, false, 0, false);
        // With a black ruby already inside, a red one is turned away and stays in the hand.
        if (Filled(scene, "_root.Face2.black1") || Filled(scene, "_root.Face2.black2")) {
            ShowDescriptionText("D2_FACE2_HINT2", 0.2f);
            return eUseRefused;
        }
        if (!Filled(scene, "_root.Face2.red1")) {
            // The first red ruby stays in silence; the mask refuses only a second one.
            Fill(scene, "_root.Face2.red1", true);
            item.reset();
            return eUseRefused;
        }
        if (Filled(scene, "_root.Face2.red2")) return eUseRefused;
        Fill(scene, "_root.Face2.red2", true);
        item.reset();
        face.SetHint("D2_FACE2_HINT2");
        // Both sockets are full of red at this point, so both are emptied and two rubies return.
        RefuseRedRubies(face, "_root.GlowEyes2a", {"_root.Face2.red1", "_root.Face2.red2"});
        return eUseRefused;
    }
    if (Holds(item, "BlackRuby")) {
        PlaySoundByName(kMaskSound, 0, 1.0, false, 0, false);
        if (!Filled(scene, "_root.Face2.black1")) {
            Fill(scene, "_root.Face2.black1", true);
            item.reset();
            // The lone red ruby gives way to the black one and comes back at once, without the
            // delay of a refusal. Otherwise it would stay in the mask with its item gone.
            if (Filled(scene, "_root.Face2.red1")) {
                Fill(scene, "_root.Face2.red1", false);
                const TesmiVector2 at = face.GetTranslationAbsolute();
                mD2ReturnRuby(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
            }
            face.SetHint("D2_FACE2_HINT2");
            ShowDescriptionText("D2_GOOD_RUBY", 0.2f);
            // No mD2CheckRubys here: black2 is still empty, so the puzzle cannot be complete yet.
            return eUseDone;
        }
        if (!Filled(scene, "_root.Face2.black2")) {
            Fill(scene, "_root.Face2.black2", true);
            item.reset();
            mStartFaderB("_root.GlowEyes2", scene, 0, false);
            face.SetHint("D2_FACE_WORK");
            ShowDescriptionText("D2_GOOD_RUBY", 0.2f);
            // The second black ruby completes this mask; the doors open now if Face4 already holds
            // its own.
            mD2CheckRubys();
            return eUseDone;
        }
        // Both sockets hold black rubies, so another one is not taken.
        return eUseNone;
    }
    return eUseNone;
}

// Gives back one red ruby. It also switches the exit on, undoing the lock set by RefuseRedRubies;
// when two rubies return, the first of them already does so.
void TLocationD::mD2ReturnRuby(int x, int y) {
    SpawnAndPickItemByName(kRuby, static_cast<float>(x), static_cast<float>(y), false);
    if (mD2Exit) mD2Exit->mSetActive(true);
}

// Called by each mask when it is completed, so the order of the masks does not matter and the
// later one passes the test. A full mask takes no more black rubies and does not call this again,
// so the doors open once.
void TLocationD::mD2CheckRubys() {
    const boost::shared_ptr<Scene>& scene = mSubD2.mScene;
    if (!Filled(scene, "_root.Face2.black1") || !Filled(scene, "_root.Face2.black2") ||
        !Filled(scene, "_root.Face4.black1"))
        return;
    // The faces' small glows go out once; the big ones come on and hold.
    for (int n = 1; n <= 5; ++n)
        if (const auto glow = FindSceneObject<TFaderInf>(scene, "_root.GlowEyes" + std::to_string(n));
            glow && glow->IsDrawn()) {
            // Start then begins with the fade-out. Glows that are not drawn were skipped by the
            // condition, as they have nothing to fade from.
            glow->SetFadeInFirst(false);
            glow->Start();
        }
    for (int n = 1; n <= 5; ++n) mStartFaderB("_root.GlowEyesBig" + std::to_string(n), scene, 0, false);
    mD2OpenDoors();
}

// --- The doors and the cubbies ---

void TLocationD::mD2OpenDoors() {
    const boost::shared_ptr<Scene>& scene = mSubD2.mScene;
    if (const boost::shared_ptr<TImageExRenderable> top = FindSceneObject<TImageExRenderable>(scene, "_root.Doors.Top")) {
        const boost::shared_ptr<TFader> fader = top->GetFader();
        if (fader) {
            // Set to fully shown first, so the fade-out has a defined start.
            fader->SetFade(1.0f);
            FadeFaderInOut(fader, mCommandManager, false, kDoorsTopFade, kDoorsTopDelay);
        }
    }
    if (const boost::shared_ptr<Clip> doors = scene ? scene->FindClip("_root.Doors") : nullptr)
        MoveTransform(doors->GetTransform(), 0, kDoorsSpeed, kDoorsMoveTime, kDoorsMoveDelay, true);
    // Scheduled rather than called, so the cubbies cannot be clicked while the doors are still in
    // front of them.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationD::mD2EnableCubbys, this), 0, kCubbiesDelay);
    for (const boost::shared_ptr<ActiveObject>& plate : {mStonyPlate1, mStonyPlate2})
        if (plate) plate->mSetActive(false);
    // The two sounds go with the two phases: 0.5 s repeats kDoorsTopDelay and 1.5 s repeats
    // kDoorsMoveDelay as plain numbers, so they have to be changed along with those constants.
    PlaySoundByNameLater(0.5f, kGateSound, 0, 1.0, true, 0.9f, false);
    PlaySoundByNameLater(1.5f, kGateSound, 0, 1.0, true, 3.0f, false);
}

void TLocationD::mD2EnableCubbys() {
    for (const boost::shared_ptr<ActiveObject>& cubby : {mCuby1, mCuby2})
        if (cubby) cubby->mSetActive(true);
    for (const boost::shared_ptr<MinigamePointer>& pointer : {mCubbyPointer1, mCubbyPointer2})
        if (pointer) pointer->mMinigamePointerEnable(true);
}

void TLocationD::mD2Cubby1Click(ActiveObject&) {
    // Created at the first click and reused afterwards, so the win callback is bound once.
    if (!mRiddleGame) {
        mRiddleGame = std::make_shared<TRiddleGame>(mApp, "D", "Riddle_D", false);
        mRiddleGame->SetWinCallback(nsFunctionInfo::Bind(&TLocationD::mD2Game1Win, this, nsFunctionInfo::_1));
    }
    PushCubbyGame(mRiddleGame);
}

void TLocationD::mD2Cubby2Click(ActiveObject&) {
    if (!mTwoMatchingGame) {
        mTwoMatchingGame = std::make_shared<TwoMatchingMinigame>(mApp, "First");
        mTwoMatchingGame->SetWinCallback(nsFunctionInfo::Bind(&TLocationD::mD2Game2Win, this, nsFunctionInfo::_1));
    }
    PushCubbyGame(mTwoMatchingGame);
}

// Shared by both cubbies, including the pending flag, so a click on the other cubby during the
// transition is ignored too.
void TLocationD::PushCubbyGame(const std::shared_ptr<Widget>& game) {
    // A second click while the transition runs pushes nothing more.
    if (mCubbyPushPending) return;
    mCubbyPushPending = true;
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    TesmiAppBase* app = mApp;
    // The lambda holds its own shared pointer to the game, which keeps it alive until the push.
    // The flag is cleared first, so the cubby can be opened again after the player returns.
    command->AddFinishCallback([this, app, game] {
        mCubbyPushPending = false;
        if (app) app->PushScreen(game, false);
    });
}

void TLocationD::mD2Game1Win(bool won) {
    // Leaving without a win changes nothing, and the cubby can be tried again.
    if (!won) return;
    if (mCubbyPointer1) mCubbyPointer1->mMinigamePointerEnable(false);
    if (mCuby1) mCuby1->mSetActive(false);
    // The cubby is closed to clicks at once, but its opening and the wheel follow in a separate
    // timed command.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationD::mD2CubbyOpen, this, 1), 0, 0.01f);
}

void TLocationD::mD2Game2Win(bool won) {
    if (!won) return;
    if (mCubbyPointer2) mCubbyPointer2->mMinigamePointerEnable(false);
    if (mCuby2) mCuby2->mSetActive(false);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationD::mD2CubbyOpen, this, 2), 0, 0.01f);
}

// Reward for either cubby, with n choosing the clips and the hint: n = 1 uses teeth1, Wheel1 and
// mCuby1Hint.
void TLocationD::mD2CubbyOpen(int n) {
    const std::string number = std::to_string(n);
    if (const boost::shared_ptr<TImageExRenderable> teeth =
            FindSceneObject<TImageExRenderable>(mSubD2.mScene, "_root.teeth" + number)) {
        if (const boost::shared_ptr<TFader> fader = teeth->GetFader()) {
            fader->SetFade(1.0f);
            FadeFaderInOut(fader, mCommandManager, false, 0.1f, 0);
        }
    }
    // Looked up in mScene, unlike the teeth, which belong to the D2 scene. The clip just supplies
    // the start position; without it no wheel is given.
    if (const boost::shared_ptr<Clip> wheel = mScene ? mScene->FindClip("_root.Wheel" + number) : nullptr) {
        const TesmiVector2 at = wheel->GetTranslationAbsolute();
        SpawnAndPickItemByName(kWheel, std::round(at.x), std::round(at.y), false);
    }
    const HintPtr& hint = n == 1 ? mCuby1Hint : mCuby2Hint;
    // Runs even if the teeth or the wheel clip were not found, so the hint for a solved cubby does
    // not remain.
    if (n <= 2 && hint) hint->SetCount(0);
}

// --- Observations and their tutorial ---

void TLocationD::mD2SkeletonClick(ActiveObject& skeleton) {
    if (!mSkeletonObserved) {
        const TesmiVector2 at = skeleton.GetTranslationAbsolute();
        // The text depends on the tutorial: until that is completed, the skeleton answers with a
        // tutorial line instead of its own hint.
        RevealObservable(at.x, at.y, "D2", "D2_OBSERVATION1", "D2_OBSERVATION1",
                         IsGameCompleted(kObservationTutorial) ? "D2_SKELETON_HINT" : "A_TUTORIAL_HINT_9", 0.2f);
    }
    // From now on further clicks reveal nothing.
    mSkeletonObserved = true;
}

// Bound to the reliefs and to both stony plates. Whichever is clicked first sets the position, and
// the shared flag then silences all three.
void TLocationD::mD2ReliefsClick(ActiveObject& reliefs) {
    if (!mReliefsObserved) {
        const TesmiVector2 at = reliefs.GetTranslationAbsolute();
        RevealObservable(at.x, at.y, "D2", "D2_OBSERVATION2", "D2_OBSERVATION2", "D2_RELIEFS_HINT", 0.2f);
    }
    mReliefsObserved = true;
}

// Stage 0 points at the skeleton and shows the message, with stage 1 bound as the pointer's
// callback; stage 1 closes the message and records completion. Stage 2 records completion without
// closing anything. Once it is recorded, or if there is no skeleton, every stage returns at once.
void TLocationD::mShowObservableTutorial(int stage) {
    if (!mSkeleton || IsGameCompleted(kObservationTutorial)) return;
    switch (stage) {
    case 0:
        PointAtPosition(mSkeleton, nsFunctionInfo::Bind(&TLocationD::mShowObservableTutorial, this, 1), 0, 0.0f);
        ShowMessageBox("A_TUTORIAL_HINT_8", Callback(), true, true);
        break;
    case 1:
        CloseMessage();
        AddCompletedGame(kObservationTutorial);
        break;
    case 2:
        AddCompletedGame(kObservationTutorial);
        break;
    default:
        break;
    }
}

}  // namespace Tesmi
