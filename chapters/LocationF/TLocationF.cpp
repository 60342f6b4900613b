/*
 * Builds and runs chapter F's hall, a single sub-scene with three masks, stairs, two lockers, a
 * chest and a gate. Attaching the screen queues the resources and schedules the set-up, which
 * waits for the transition and the loader. The set-up then resets all state, loads the scene,
 * fills it with objects, items and hints, and finally asks for the saved state. The mask states,
 * the pattern and the progress flags are shared by the handlers bound here and by the pattern
 * hints. Resetting and destruction drop the object pointers through the same helper.
 */
#include "chapters/LocationF/TLocationF.h"

#include <cstdio>

#include <boost/make_shared.hpp>

#include "chapters/LocationF/PatternHint.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/HiddenObjectsList.h"
#include "game/HotSpotIndicator.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemsUseAnimations.h"
#include "game/MenuView.h"
#include "game/MinigamePointer.h"
#include "game/ObservationRecount.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "resources/MusicInterface.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TLocationF)

namespace Tesmi {

const sItemDef TLocationF::kMachete{"Machete", "Machete", "MacheteDef"};
const sItemDef TLocationF::kOil{"Oil", "Oil", "OilDef"};
const sItemDef TLocationF::kSilverKey{"SilverKey", "SilverKey", "SilverKeyDef"};
const sItemDef TLocationF::kGoldKeyA{"GoldKeyA", "GoldKeyA", "GoldKeyADef"};
const sItemDef TLocationF::kGoldKeyB{"GoldKeyB", "GoldKeyB", "GoldKeyBDef"};
// The last row is empty on purpose: MakeItems walks the table until it meets an empty name, so a
// new row must go before it.
const sItemDef TLocationF::kBowlTable[2] = {{"Bowl", "Bowl", "BowlDef"}, {}};
// Six golds and an empty end row. All six share the middle string \"Gold\", the one the list entry
// in SetUpScenes uses; their own names differ because each has its own hint.
const sItemDef TLocationF::kGoldTable[7] = {{"Gold1", "Gold", "Gold1Def"}, {"Gold2", "Gold", "Gold2Def"},
                                            {"Gold3", "Gold", "Gold3Def"}, {"Gold4", "Gold", "Gold4Def"},
                                            {"Gold5", "Gold", "Gold5Def"}, {"Gold6", "Gold", "Gold6Def"},
                                            {}};

namespace {

const Color kGoldTranslucent(255, 255, 255, 96);
const Color kOpaqueWhite(255, 255, 255, 255);
const Color kListFoundColour(192, 192, 255, 255);

}  // namespace

TLocationF::TLocationF(TesmiAppBase* app) : TakeUseGamesBase(app) { Construct(); }

TLocationF::TLocationF() : TakeUseGamesBase(nullptr) { Construct(); }

// Shared by both constructors. The default one passes a null app, so the font is set only when an
// app and its resource manager exist. It leaves mF1 as the current sub-game before any scene is
// loaded.
void TLocationF::Construct() {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    RegisterSubGames(&mF1);
    if (mApp && mApp->GetResourceManager()) SetButtonFont(mApp->GetResourceManager()->FindFont("FONT_DEFAULT"));
    MakeSubScenes({&mF1});
    SetCurrentSubGame(&mF1);
}

TLocationF::~TLocationF() {
    mHeldItem.reset();
    mInventory.reset();
    // The cursor slot belongs to the app and outlives this screen, so the bowl picture has to be
    // taken out of it explicitly.
    if (mApp) mApp->SetCursorImage(kBowlCursor, nullptr);
    mCurrentSubGame = nullptr;
    // The objects leave their clips while the scene still holds them.
    ReleaseMembers();
    ReleaseSubScenes({&mF1});
}

// StartScreen is called before the groups are queued, which works because it only schedules the
// set-up. The scheduled step still waits for the loader before it touches any picture.
void TLocationF::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    RaiseFader();
    StartScreen();
    const std::pair<ResourceGroupHandle*, const char*> groups[] = {{&mGroupMacroF, "MacroFGame"},
                                                                   {&mGroupLabirynth, "Labirynth"},
                                                                   {&mGroupTwoMatching, "TwoMatchingMinigame"},
                                                                   {&mGroupRiddle, "RiddleMinigame"}};
    for (const auto& [handle, name] : groups) {
        // The old group is let go before a new one is assigned, so attaching the screen again
        // starts from an empty handle.
        handle->Release();
        if (mApp) handle->Assign(mApp->GetResourceGroup(name));
    }
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr) {
        for (const char* atlas : {"properties/atlases/Location_F_atlas.xml", "properties/atlases/Minigame_Riddle_atlas.xml",
                                  "properties/atlases/Minigame_TwoMatching_atlas.xml",
                                  "properties/atlases/Minigame_Labirynth_atlas.xml"})
            resources->LoadAtlasSet(atlas);
    }
    bool queued = false;
    for (ResourceGroupHandle* handle : {&mGroupLabirynth, &mGroupTwoMatching, &mGroupRiddle, &mGroupMacroF})
        queued = handle->Queue() || queued;
    if (queued) StartResourceLoader();
}

void TLocationF::StartScreen() {
    mCommandManager.Clear();
    // The set-up takes pictures: it waits for the loader, which may still be
    // placing pictures in the same atlases.
    RunLaterUnsaved([this] { RunWhenResourcesLoaded([this] { SetUpScenes(); }); }, BeginTransition());
}

// The order matters: mReset makes the gold list and the current sub-game used below, the scene
// must be loaded before its variables and clips are looked up, and the load request comes last,
// when the objects, items and hints a saved game refers to exist.
void TLocationF::SetUpScenes() {
    mReset();
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) music->SelectSet(GetClassName());
    if (GameStatsCollector* stats = CurrentStats()) {
        stats->SetObservationsTotal(1);
        stats->SetTracesTotal(0);
    }
    mF1.mScene->SetOwner(this);
    if (mApp) mApp->LoadTextTable(kTextTable, true);
    mF1.mScene->Load(kScene);

    if (mGoldList) {
        std::string text;
        mF1.mScene->GetVariable("HO_Gold", text, "");
        // The 6 must match the number of golds in kGoldTable; with a larger number the list could
        // not be filled from that table.
        mGoldList->AddEntry(text, "Gold", 6);
        mGoldList->SetShowBackground(false);
        mGoldList->SetRowsPerColumn(1);
        mGoldList->mDoneMark = true;
        // Replaces the colour that mReset has just given the new list.
        mGoldList->mFoundColor = kOpaqueWhite;
        mGoldList->SetOnComplete(nsFunctionInfo::Bind(&TLocationF::mF1HOWin, this));
        // A static setting of the class, not of this one list.
        HiddenObjectsList::SetDoneMarkImage("IMAGE_GUI_CRUSH_LINE");
        mGoldList->Layout();
    }
    Scene& scene = *mF1.mScene;
    if (mHud) scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(mHud), "Menu", false);
    scene.ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
    // Relies on mReset having made mF1 the current sub-game; the pointer is not tested here.
    scene.ReplaceClipWithContent("_root.Items", mCurrentSubGame->mContainer, "Items", false);
    if (mGoldList)
        scene.ReplaceClipWithContent("_root.List", boost::make_shared<HiddenObjectsListView>(mGoldList), "List", true);

    // Masks, pattern and stairs must agree. All masks at 0 give pattern 0, whose row in kStairsOut
    // has no stairs out. With only mask 1 set the pattern would be 4, and stairs 2 and 3 would be
    // out.
    mMaskState = {0, 0, 0};
    mPattern = 0;
    mStairsOut = {false, false, false};
    mMaskRotating = {false, false, false};
    mLockerWon = {false, false};
    mChestRevealed = mBowlTaken = mChestOpened = mMaskOiled = mKeyInGate = mKeyTurned = mGoldSearch = false;

    SetCurrentSubGame(&mF1);
    boost::shared_ptr<Item> machete;
    // The machete is given to the player at the start instead of being placed in the hall by
    // MakeItems. Both the result and the pointer are tested before its animation is set.
    if (GiveItemByNameOut(kMachete, machete) && machete)
        machete->SetUseAnimation(
            nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, nsFunctionInfo::_1, nsFunctionInfo::_2));
    EnterSubGame(&mF1);

    MakeObjects();
    MakeItems();

    CompleteSetUp(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) hud->ResetHintState();
    // Entered a second time, now that the objects and items are in place.
    EnterSubGame(&mF1);
    MakeHints();

    mCriticalScene = CreateScene();
    mCriticalScene->SetOwner(this);
    mCriticalScene->Load(kCriticalMomentsScene);

    mBowlCursor = mApp && mApp->GetResourceManager() ? mApp->GetResourceManager()->GetImage(kBowlCursorImage) : nullptr;
    if (mApp) mApp->SetCursorImage(kBowlCursor, mBowlCursor);
    for (int k = 0; k < 3; ++k) {
        // Clip names count from 1 and the array from 0: k = 0 reads F1MaskHook1. PatternHint uses
        // the same zero-based mask index to fetch the position. A clip that is not found leaves a
        // default vector.
        const boost::shared_ptr<Clip> hook = scene.FindClip("_root.F1MaskHook" + std::to_string(k + 1));
        mHookPos[k] = hook ? hook->GetTranslationAbsolute() : TesmiVector2();
    }
    if (NotebookInfo* notebook = mApp ? mApp->GetNotebookInfo() : nullptr) notebook->DiscoverLocation("F");
    RestartWater();
    mF1FishAnim(2.0f);
    mF1FlashAnim(1.0f);

    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetCurrentLocation(GetClassName());
    // Asked for only after everything above is built, so that restored values land on finished
    // objects and are not overwritten by the starting values.
    RequestLoadState();
    RequestSaveState();
}

// Each row names a scene object, its definition, its click and use handlers, and optionally the
// member that keeps it. Rows with a null last field stay reachable through the scene only, not
// through a member of this class.
void TLocationF::MakeObjects() {
    using nsFunctionInfo::_1;
    using nsFunctionInfo::_2;
    const ActiveObject::ClickHandler none;
    // One handler serves all six stairs objects; it gets the used object as an argument and can
    // tell them apart by it.
    const ActiveObject::UseHandler stairs = nsFunctionInfo::Bind(&TLocationF::mF1StairsUse, this, _1, _2);
    struct Row {
        const char* name;
        const char* definition;
        ActiveObject::ClickHandler click;
        ActiveObject::UseHandler use;
        boost::shared_ptr<ActiveObject>* into;
    };
    const Row rows[] = {
        {"F1Stairs1A", "F1Stairs1ADef", none, stairs, nullptr},
        {"F1Stairs1B", "F1Stairs1BDef", none, stairs, &mStairsB[0]},
        {"F1Stairs2A", "F1Stairs2ADef", none, stairs, nullptr},
        {"F1Stairs2B", "F1Stairs2BDef", none, stairs, &mStairsB[1]},
        {"F1Stairs3A", "F1Stairs3ADef", none, stairs, nullptr},
        {"F1Stairs3B", "F1Stairs3BDef", none, stairs, &mStairsB[2]},
        {"F1Locker1", "F1Locker1Def", nsFunctionInfo::Bind(&TLocationF::mF1Locker1Click, this, _1), {}, &mLocker[0]},
        {"F1Locker2", "F1Locker2Def", nsFunctionInfo::Bind(&TLocationF::mF1Locker2Click, this, _1), {}, &mLocker[1]},
        {"F1MaskHook1", "F1MaskHook1Def", nsFunctionInfo::Bind(&TLocationF::mF1MaskClick1, this, _1),
         nsFunctionInfo::Bind(&TLocationF::mF1MaskUse1, this, _1, _2), nullptr},
        {"F1MaskHook2", "F1MaskHook2Def", nsFunctionInfo::Bind(&TLocationF::mF1MaskClick2, this, _1),
         nsFunctionInfo::Bind(&TLocationF::mF1MaskUse2, this, _1, _2), nullptr},
        {"F1MaskHook3", "F1MaskHook3Def", nsFunctionInfo::Bind(&TLocationF::mF1MaskClick3, this, _1),
         nsFunctionInfo::Bind(&TLocationF::mF1MaskUse3, this, _1, _2), nullptr},
        {"F1Web", "F1WebDef", none, nsFunctionInfo::Bind(&TLocationF::mF1WebUse, this, _1, _2), nullptr},
        // The figure's click handler is attached by AttachFigureClick.
        {"F1Figure", "F1FigureDef", none, nsFunctionInfo::Bind(&TLocationF::mF1StatueUse, this, _1, _2), &mFigure},
        {"F1Chest", "F1ChestDef", nsFunctionInfo::Bind(&TLocationF::mF1ChestClick, this, _1),
         nsFunctionInfo::Bind(&TLocationF::mF1ChestUse, this, _1, _2), &mChest},
        {"F1Gate", "F1GateDef", nsFunctionInfo::Bind(&TLocationF::mF1GateClick, this, _1),
         nsFunctionInfo::Bind(&TLocationF::mF1GateUse, this, _1, _2), &mGate},
    };
    for (const Row& row : rows) {
        const boost::shared_ptr<ActiveObject> object = CreateActiveObjectFromScene("_root", row.name, row.definition);
        // An object that could not be created leaves its member null, which is why the code below
        // tests the pointers.
        if (!object) continue;
        object->mClickHandler = row.click;
        object->mUseHandler = row.use;
        if (row.into) *row.into = object;
    }
    // Must follow the loop, which fills mFigure; the two locker pointers below need mLocker filled
    // for the same reason.
    AttachFigureClick();
    mLockerPointer[0] = CreateMinigamePointer("M2", mLocker[0], false);
    mLockerPointer[1] = CreateMinigamePointer("M3", mLocker[1], false);
    // The chest starts inactive, in step with mChestRevealed being false. The B stairs objects
    // below do the same for mStairsOut.
    if (mChest) mChest->mSetActive(false);
    for (const boost::shared_ptr<ActiveObject>& stairsB : mStairsB)
        if (stairsB) stairsB->mSetActive(false);
}

void TLocationF::MakeItems() {
    // Uses the item without testing it, so callers must pass only items that were really created.
    const auto place = [this](const boost::shared_ptr<Item>& item) {
        AddObjectToSubGameAt(item, 0, 0, true);
        if (const boost::shared_ptr<ButtonEx> button = item->GetButton()) button->ShowHandCursor(false);
    };
    for (const sItemDef* row = kBowlTable; !row->name.empty(); ++row)
        if (const boost::shared_ptr<Item> bowl = CreateItemByName(*row)) place(bowl);
    for (int i = 0; !kGoldTable[i].name.empty(); ++i) {
        // mGold keeps the index of kGoldTable, so a gold that could not be made leaves a null
        // entry instead of shifting the later ones.
        mGold[i] = CreateItemByName(kGoldTable[i]);
        if (!mGold[i]) continue;
        mGold[i]->SetGlimmering(false);
        // The golds are in the hall from the start but cannot be picked yet. Their hints also
        // wait, for the chest (90) and the bowl (95).
        mGold[i]->mPickable = false;
        mGold[i]->mColor = kGoldTranslucent;
        place(mGold[i]);
    }
}

// Hints refer to each other by id, so changing an id means changing every condition that names it.
// A null condition means the hint has no prerequisite here.
void TLocationF::MakeHints() {
    sSubGame* f1 = &mF1;
    AddUseHint(1, f1, kMachete.name, "F1Web", 1, nullptr);
    // Open once hint 1 is done and until the given later hint is done. Pattern hints become undone
    // when the masks are turned away, so without the second half an old target would be offered
    // again after the player had moved on.
    const auto openBehind = [](int id) { return MakeHintAnd(MakeRequiredHint(1), MakeHintNeg(MakeRequiredHint(id))); };
    // Target 4 needs mask 1 alone and brings out stairs 2 and 3. The later targets are 1 (mask 3,
    // stairs 1 and 2) and 2 (mask 2, stairs 2), the last of which also slides the chest out.
    mPatternHints[0] = AddPatternHint(5, f1, 4, openBehind(30));
    // The count is far above any real number of clicks, so clicking alone will not use it up. The
    // pointer is kept in mLocker2Hint; hint 60 follows the same scheme.
    mLocker2Hint = AddClickHint(10, f1, "F1Locker2", 99999, MakeRequiredHint(1));
    AddUseHint(30, f1, kOil.name, "F1MaskHook3", 1, MakeRequiredHint(10));
    mPatternHints[1] = AddPatternHint(50, f1, 1, openBehind(70));
    mLocker1Hint = AddClickHint(60, f1, "F1Locker1", 99999, MakeRequiredHint(30));
    AddPickHint(70, f1, kSilverKey.name, 1, MakeRequiredHint(60));
    mPatternHints[2] = AddPatternHint(80, f1, 2, openBehind(90));
    AddUseHint(90, f1, kSilverKey.name, "F1Chest", 1, MakeRequiredHint(70));
    AddPickHint(95, f1, kBowlTable[0].name, 1, nullptr);
    // Gives ids 100 to 150 in steps of 10, one per gold; the closing condition below walks the
    // same ids.
    for (int i = 0; i < 6; ++i)
        AddPickHint(100 + 10 * i, f1, kGoldTable[i].name, 1, MakeHintAndRequired(MakeRequiredHint(90), 95));
    // The closing hints: all golds found and none of the four done.
    const auto closing = [] {
        HintConditionPtr golds = MakeRequiredHint(100);
        for (int id = 110; id <= 150; id += 10) golds = MakeHintAndRequired(golds, id);
        HintConditionPtr noneDone = MakeHintNeg(MakeRequiredHint(155));
        for (int id = 156; id <= 158; ++id) noneDone = MakeHintAnd(noneDone, MakeHintNeg(MakeRequiredHint(id)));
        return MakeHintAnd(golds, noneDone);
    };
    // These become ids 155 to 158 and fill mPatternHints[3] to [6], after the three pattern hints
    // above. Target 3 is the only one that needs two masks set, 2 and 3.
    const int closingTargets[4] = {4, 2, 3, 1};
    for (int i = 0; i < 4; ++i) mPatternHints[3 + i] = AddPatternHint(155 + i, f1, closingTargets[i], closing());
    AddUseHint(160, f1, kGoldKeyB.name, "F1Gate", 1, nullptr);
    AddClickHint(170, f1, "F1Gate", 999, MakeRequiredHint(160));
}

// Registers the hint with its condition and also returns it, because the hall must reach pattern
// hints directly to recompute their done state.
boost::shared_ptr<PatternHint> TLocationF::AddPatternHint(int id, sSubGame* subGame, int targetPattern,
                                                          const HintConditionPtr& condition) {
    const boost::shared_ptr<PatternHint> hint = boost::make_shared<PatternHint>(this, id, subGame, targetPattern);
    AddHint(hint, condition);
    return hint;
}

// ReleaseMembers also drops mGoldList, so the new list has to be created after it. The function
// ends with mF1 as the current sub-game, which SetUpScenes depends on.
void TLocationF::mReset() {
    if (mCurrentSubGame) mCurrentSubGame->mItemSlots.clear();
    TakeUseGamesBase::mReset();
    ReleaseMembers();
    mGoldList = HiddenObjectsList::Create(SharedLocation(this), kGoldListName);
    if (mGoldList) mGoldList->mFoundColor = kListFoundColour;
    mLockerPushPending = false;
    mHandOverStarted = false;
    mF1.Reset();
    SetCurrentSubGame(&mF1);
}

// Called by mReset and by the destructor. A new member that points to a scene object should be
// added here; otherwise it would keep the old object after a reset whenever the new one could not
// be created.
void TLocationF::ReleaseMembers() {
    for (std::shared_ptr<GamesBase>& game : mLockerGames) game.reset();
    for (boost::shared_ptr<ActiveObject>& stairs : mStairsB) stairs.reset();
    for (boost::shared_ptr<ActiveObject>& locker : mLocker) locker.reset();
    mChest.reset();
    mGate.reset();
    mGatePointer.reset();
    for (boost::shared_ptr<MinigamePointer>& pointer : mLockerPointer) pointer.reset();
    mGoldKeyA.reset();
    mBowl.reset();
    mSilverKey.reset();
    mGoldList.reset();
    mLocker1Hint.reset();
    mLocker2Hint.reset();
    for (boost::shared_ptr<PatternHint>& hint : mPatternHints) hint.reset();
    for (boost::shared_ptr<Item>& gold : mGold) gold.reset();
    mFigure.reset();
}

void TLocationF::Update() { TakeUseGamesBase::Update(); }

void TLocationF::KeyDown(int key) { TakeUseGamesBase::KeyDown(key); }

void TLocationF::UpdateElapsed(float seconds) {
    TakeUseGamesBase::UpdateElapsed(seconds);
    if (mBowlCursor && mGoldSearch && mApp) {
        // Puts the picture back if the app's slot has become empty while the search is on.
        if (!mApp->GetCursorImage(kBowlCursor)) mApp->SetCursorImage(kBowlCursor, mBowlCursor);
        // The plain pointer over the HUD: its menu, its trophy pop-up and its buttons.
        const auto* widget = dynamic_cast<const TMenuWidget*>(mHud.get());
        // Without a HUD this is false, and the bowl is shown wherever custom cursors are on. With
        // custom cursors off, the plain pointer is used everywhere.
        const bool hudOver = mHud && (mHud->IsMenuOpen() || mHud->IsTrophyPopupShown() ||
                                      (widget && widget->IsPointerOverButton()));
        mApp->SetCursorType(hudOver || !mApp->GetCustomCursors() ? CURSOR_POINTER
                                                                 : static_cast<CursorType>(kBowlCursor));
    }
    SetNeedsRedraw();
}

void TLocationF::Draw(Graphics& g) {
    // Before the set-up has loaded the scene there is nothing to draw.
    if (mCurrentSubGame && mScene && mScene->IsLoaded()) DrawSceneWithHeldItem(g);
    // Runs even while the scene is not loaded, when the hall itself is skipped.
    TGameBaseWidget::Draw(g);
}

void TLocationF::ScreenActivated() { RestartWater(); }

void TLocationF::Leave() { LeaveAfterTransition(); }

void TLocationF::SaveProgress() {
    TakeUseGamesBase::SaveProgress();
    SaveLocationState();
}

void TLocationF::OnStateLoaded() {
    // The statistics' record of observations found is not saved: the notebook holds them.
    RecountObservationsFound(*this, {"F"});
}

// The order is the contract for callers that read by index: 0 to 2 stairs, 3 to 5 turning masks, 6
// and 7 lockers, then the single flags from 8 to 14. Mask states and the pattern are not included.
std::array<bool, 15> TLocationF::GetFlags() const {
    return {mStairsOut[0],   mStairsOut[1], mStairsOut[2], mMaskRotating[0], mMaskRotating[1],
            mMaskRotating[2], mLockerWon[0], mLockerWon[1], mChestRevealed,  mBowlTaken,
            mChestOpened,     mMaskOiled,    mKeyInGate,    mKeyTurned,      mGoldSearch};
}

// Gives an empty string when there is no scene, and passes an empty default for a key the scene
// does not have.
std::string TLocationF::SceneText(const char* key) const {
    std::string text;
    if (mScene) mScene->GetVariable(key, text, "");
    return text;
}

void TLocationF::Tell(const char* key) { ShowDescriptionText(SceneText(key), 0.2f); }

// Turns the yes or no of WarnIfItem into a use result, so a use handler can return it directly.
eUseResult TLocationF::Refuse(const boost::shared_ptr<Item>& item, const char* name, const char* key) {
    return WarnIfItem(item, name, key, false) ? eUseRefused : eUseNone;
}

void TLocationF::PlayOnce(const char* sound) { PlaySoundByName(sound, 0, 1.0, false, -1.0f, false); }

// dx and dy are speeds in units per second, not distances: 40 for 2 seconds moves a clip 80 units.
// The result tells only whether the clip was found; the move itself goes on after the return.
bool TLocationF::MoveClip(const std::string& path, float dx, float dy, float seconds) {
    const boost::shared_ptr<Clip> clip = mScene ? mScene->FindClip(path) : nullptr;
    if (clip) MoveTransform(clip->GetTransform(), dx, dy, seconds, 0, true);
    return clip != nullptr;
}

}  // namespace Tesmi
