/*
 * Runs a location screen where the player picks up items, carries them on the cursor and uses them
 * on scene objects. The creating methods work on the sub-location in mCurrentSubGame, so one must
 * be current first; without it they answer empty or false. Active objects enter both its list of
 * use targets and its container, other objects the container alone. Presses pick up, release or
 * return mHeldItem, pointer events move it, and the frame update advances the bar and glimmer
 * before it serves save and load requests.
 */
#include "game/TakeUseGamesBase.h"

#include "core/LookupLog.h"

#include <algorithm>

#include "core/IZoomManager.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "scene/BaseObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "graphics/widgets/ButtonEx.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"

namespace Tesmi {

const char* const TakeUseGamesBase::kDefaultClickSound = "SND_COMMON_CLICK";
const char* const TakeUseGamesBase::kPickParticle = "PARTICLE_COMMON_ITEM_PICK_UP";
// From here on the names are changeable and shared by all screens, so a value set for one screen
// stays in force for the next.
std::string TakeUseGamesBase::sGlimmerParticle = "PARTICLE_COMMON_GLIMMERING";
std::string TakeUseGamesBase::sWalkSound = "SND_COMMON_NEXT_LOCATION";
std::string TakeUseGamesBase::sPickHintParticle = "PARTICLE_COMMON_HINT_PICK";
std::string TakeUseGamesBase::sClickHintParticle = "PARTICLE_COMMON_HINT";
std::string TakeUseGamesBase::sMinigameHintParticle = "PARTICLE_COMMON_HINT_ON_MINIGAME";
std::string TakeUseGamesBase::sInventoryHintParticle = "PARTICLE_COMMON_HINT_ON_INVENTORY";

namespace {

// Without an application object each score setting reads as 1.
int Property(TesmiAppBase* app, const char* key)
{
    return app != nullptr ? app->GetPropertyInt(key) : 1;
}

}  // namespace

TakeUseGamesBase::sSubGame::sSubGame()
{
    Reset();
}

// Also serves the constructor, where mScene is still null; hence the test before Clear. The start
// hint's text, its sound and HighlightPos keep their values.
void TakeUseGamesBase::sSubGame::Reset()
{
    mObjects.clear();
    mItemSlots.clear();
    mContainer = boost::make_shared<ObjectsContainer>();
    // The scene is shared, so letting go of this pointer alone would leave it filled for any other
    // holder; clearing it empties it for them too.
    if (mScene)
        mScene->Clear();
    mScene = CreateScene();
    mStartHintShown = false;
    MajorHintHighlight = false;
    mHintSettingsRead = false;
    mbMajorHintAutoShow = true;
    mbNoWalkSnd = false;
}

// mHintOwner gets a deleter that does nothing, because it points at the screen without owning it;
// a normal deleter would destroy the screen a second time.
TakeUseGamesBase::TakeUseGamesBase(TesmiAppBase* app)
    : GamesBase(app),
      mInventory(Inventory::Create()),
      mCombo(Property(app, "COMBO_LENGTH")),
      mComboDivider(Property(app, "COMBO_DIVIDER")),
      mComboPoints(Property(app, "COMBO_POINTS")),
      mCorrectActionPoints(Property(app, "CORRECT_ACTION_POINTS")),
      mHintOwner(this, [](TakeUseGamesBase*) {})
{
}

TakeUseGamesBase::~TakeUseGamesBase() = default;

// Bridges the std pointer that owns the screen to a boost one: the deleter holds a copy of the std
// pointer, so the screen lives as long as any boost copy does. Answers empty while no
// std::shared_ptr owns the screen, as during construction.
boost::shared_ptr<TakeUseGamesBase> TakeUseGamesBase::GetSharedThis()
{
    const std::shared_ptr<TGameBaseWidget> self = weak_from_this().lock();
    if (!self)
        return {};
    // Shares ownership with the screen's own pointer.
    return boost::shared_ptr<TakeUseGamesBase>(this, [self](TakeUseGamesBase*) {});
}

void TakeUseGamesBase::UpdateElapsed(float seconds)
{
    GamesBase::UpdateElapsed(seconds);
    if (mInventory)
        mInventory->UpdateFloating(seconds);
    UpdateGlimmer(seconds);
    RemoveEndedPickEffects();
    // Comes last, so a load replaces the state only after this frame's steps have finished with
    // the old one.
    ServeSaveRequests();
}

void TakeUseGamesBase::ButtonDown(int id, int button, int clicks)
{
    // One left press does one thing: with an item in hand it is a release, and the same press
    // never picks up another. The standard press handling below follows in every case, also for
    // other buttons.
    if (button == 0) {
        if (mHeldItem)
            ReleaseHeldItem();
        else
            PickItemById(id);
    } else if (button == 1) {
        ReturnHeldItemToInventory();
    }
    ButtonDownClicks(id, clicks);
}

void TakeUseGamesBase::ButtonClicked(int id, int button)
{
    if (mInventory)
        mInventory->LayoutItems();
    GamesBase::ButtonClicked(id, button);
}

void TakeUseGamesBase::MouseMove(int x, int y)
{
    GamesBase::MouseMove(x, y);
    MoveHeldItemToCursor();
}

void TakeUseGamesBase::ButtonHover(int id, int x, int y)
{
    GamesBase::ButtonHover(id, x, y);
    MoveHeldItemToCursor();
}

void TakeUseGamesBase::MoveHeldItemToCursor()
{
    if (mHeldItem) {
        TesmiVector2 at;
        GetCursorPosition(at);
        mHeldItem->SetItemPosition(at.x, at.y);
    }
}

// Here x and y are added to the item's present absolute position, less half its size. An item of
// 40 by 20 at (100, 50) dragged with (30, 12) goes to x = 30 + 100 - 20 = 110 and y = 12 + 50 - 10
// = 52.
void TakeUseGamesBase::ButtonDrag(int, int x, int y)
{
    if (!mHeldItem)
        return;
    const TesmiVector2 at = mHeldItem->GetTranslationAbsolute();
    mHeldItem->SetItemPosition(static_cast<float>(x) + at.x - static_cast<float>(mHeldItem->mWidth / 2),
                               static_cast<float>(y) + at.y - static_cast<float>(mHeldItem->mHeight / 2));
}

boost::shared_ptr<TakeUseGamesBase::cHintBase> TakeUseGamesBase::GetHint(int index) const
{
    if (index < 0 || index >= GetHintCount())
        return {};
    return mHints[static_cast<size_t>(index)];
}

// Turning it off drops the list at once; turning it on makes none.
void TakeUseGamesBase::SetHasHOList(bool has)
{
    mHasHOList = has;
    if (!has)
        mHOList.reset();
}

void TakeUseGamesBase::RefreshInventoryItems()
{
    if (mInventory)
        mInventory->RefreshItemButtons();
}

// The object keeps a plain pointer to this screen. Its own clip has the last word on the position,
// so x and y count only when there is no such clip or it lies at (0, 0).
boost::shared_ptr<ActiveObject> TakeUseGamesBase::CreateActiveObject(const char* parentPath, const char* name,
                                                                     float x, float y, const char* hint,
                                                                     const ActiveObject::ClickHandler& onClick)
{
    if (mCurrentSubGame == nullptr)
        return {};
    const boost::shared_ptr<ActiveObject> object = ActiveObject::Create(name, parentPath, mCurrentSubGame->mScene);
    object->mGame = this;
    object->SetPosition(x, y);
    object->mClickHandler = onClick;
    object->SetHint(hint != nullptr ? hint : "");
    mCurrentSubGame->mObjects.push_back(object);
    mCurrentSubGame->mContainer->AddObject(object);
    PlaceObjectAtOwnClip(object);
    return object;
}

boost::shared_ptr<ActiveObject> TakeUseGamesBase::CreateActiveObjectWithCallback(
    const char* parentPath, const char* name, int x, int y, int width, int height, const char* hint,
    const ActiveObject::ClickHandler& onClick)
{
    const boost::shared_ptr<ActiveObject> object = CreateActiveObject(
        parentPath, name, static_cast<float>(x), static_cast<float>(y), hint, onClick);
    if (object)
        object->SetSize(width, height, false);
    return object;
}

// The description comes from the screen's scene, while the object joins the current sub-location.
// It is created at (0, 0), which leaves its place to its own clip. Without a scene the description
// keeps its default values.
boost::shared_ptr<ActiveObject> TakeUseGamesBase::CreateActiveObjectFromScene(const char* parentPath,
                                                                              const char* name,
                                                                              const char* definition)
{
    if (mCurrentSubGame == nullptr)
        return {};
    sActiveObjectDesc desc;
    const sActiveObjectDesc defaults;
    if (mScene != nullptr)
        mScene->GetObjectDesc(definition, desc, defaults);
    const boost::shared_ptr<ActiveObject> object = CreateActiveObjectWithCallback(
        parentPath, name, 0, 0, desc.Width, desc.Height, desc.Hint.c_str(), ActiveObject::ClickHandler());
    if (!object)
        return object;
    object->SetContext(desc.Context);
    object->mHintTime = desc.HintTime;
    object->mGlimmering = desc.Glimmering;
    object->mClickSound = desc.ClickSound;
    // A picture that is not named or not found leaves the object as it was made; the same holds
    // for the two button pictures below.
    if (!desc.HitImage.empty()) {
        if (Image* image = FindResourceImage(desc.HitImage))
            object->SetHitImage(image, false);
    }
    if (const boost::shared_ptr<ButtonEx> button = object->GetButton()) {
        if (!desc.OverImage.empty())
            if (Image* image = FindResourceImage(desc.OverImage))
                button->mOverImage = image;
        if (!desc.OnImage.empty())
            if (Image* image = FindResourceImage(desc.OnImage))
                button->mDownImage = image;
    }
    return object;
}

// The object does not enter mObjects, so a held item cannot be used on it. The result is the
// container's own answer.
bool TakeUseGamesBase::AddObjectToSubGameAt(const boost::shared_ptr<BaseObject>& object, float x, float y,
                                            bool atOwnClip)
{
    if (!object || mCurrentSubGame == nullptr)
        return false;
    object->SetPosition(x, y);
    if (atOwnClip)
        PlaceObjectAtOwnClip(object);
    return mCurrentSubGame->mContainer->AddObject(object);
}

void TakeUseGamesBase::PlaceObjectAtOwnClip(const boost::shared_ptr<BaseObject>& object)
{
    if (!object)
        return;
    // A designer places an object by giving the scene a clip of its name;
    // an object without one stays where it was put.
    boost::shared_ptr<Clip> clip;
    {
        // The guard covers this single lookup and ends with the braces, since a missing clip is an
        // ordinary case here.
        const LookupLog::Optional optional;
        clip = object->GetClip();
    }
    if (!clip)
        return;
    const TesmiVector2 at = clip->GetTranslationAbsolute();
    // Only a clip with both coordinates at 0 counts as unplaced. An object put at (200, 80) stays
    // there for a clip at (0, 0), but moves to (0, 150) for a clip at (0, 150).
    if (at.x == 0 && at.y == 0)
        return;
    object->SetPosition(at.x, at.y);
    object->mDrawnByContainer = false;
}

void TakeUseGamesBase::PlaceSceneItem(const boost::shared_ptr<Item>& item, bool enabled, bool useMask)
{
    // CreateItem answers empty when a picture is missing; such a result is passed over here.
    if (!item)
        return;
    item->mSetActive(enabled);
    if (useMask)
        item->SetUseHitMapFromState(false, false);
    AddObjectToSubGame(item, true);
}

// Registered sub-locations stay in mSubGames, but none is current afterwards, so SetCurrentSubGame
// must run before objects can be created again. Pending requests are dropped, so one made before
// the reset is not served after it.
void TakeUseGamesBase::mReset()
{
    mHeldItem.reset();
    if (mInventory)
        mInventory->Clear();
    mSavePending = false;
    mLoadPending = false;
    mHints.clear();
    HintDoneFlags.fill(0);
    if (mInventory)
        mInventory->mSetActive(true);
    mCurrentSubGame = nullptr;
    GamesBase::mReset();
}

// Replaces any enter and leave handlers the object already had. They hold this screen and the
// scene as plain pointers, so both must live as long as the handlers can run.
void TakeUseGamesBase::AttachArrowHover(const boost::shared_ptr<ActiveObject>& object, const std::string& name,
                                        Scene* scene)
{
    if (!object || name.empty() || scene == nullptr)
        return;
    object->mEnterHandler = nsFunctionInfo::Bind(&TakeUseGamesBase::mEnableArrow, this, name, true, scene);
    object->mLeaveHandler = nsFunctionInfo::Bind(&TakeUseGamesBase::mEnableArrow, this, name, false, scene);
}

void TakeUseGamesBase::mEnableArrow(std::string name, bool over, Scene* scene)
{
    if (scene == nullptr || name.empty())
        return;
    // An arrow may lack either picture: a missing one is skipped.
    const LookupLog::Optional optional;
    if (const boost::shared_ptr<Clip> clip = scene->FindClip(name + ".OVER"))
        clip->SetVisible(over);
    if (const boost::shared_ptr<Clip> clip = scene->FindClip(name + ".OUT"))
        clip->SetVisible(!over);
}

// Saved hover handlers carry their values in the order of the method's parameters; changing that
// order would no longer match what AttachArrowHover binds.
TESMI_REGISTER_CALLBACK(TakeUseGamesBase, mEnableArrow);

// The command goes back to the caller, who can add a finish callback, as LeaveAfterTransition
// does. It may be empty, so test it first.
boost::shared_ptr<TCommand> TakeUseGamesBase::RunLaterUnsaved(const boost::function<void()>& callback, float delay)
{
    boost::shared_ptr<TCommand> command = mCommandManager.AddCommand(callback, 0, delay);
    if (command)
        command->SetSaveable(false);
    return command;
}

// The command keeps the pointer and not a copy of the text, so name must stay valid until the
// delay has passed, as a string literal does.
void TakeUseGamesBase::PlaySoundLaterUnsaved(const char* name, float delay)
{
    RunLaterUnsaved([this, name] { PlaySoundByName(name, 0, 1.0, false, 0, false); }, delay);
}

bool TakeUseGamesBase::LiesOverClickable(float x, float y, float width, float height) const
{
    if (!mCurrentSubGame || !mCurrentSubGame->mContainer)
        return false;
    for (const boost::shared_ptr<BaseObject>& object : mCurrentSubGame->mContainer->GetObjects()) {
        const boost::shared_ptr<ButtonEx> button = object ? object->GetButton() : nullptr;
        // A hidden button still counts when it takes hits while hidden; a disabled one never does.
        if (!button || button->mDisabled || !(button->mVisible || button->GetHitWhenHidden()))
            continue;
        const TPoint<int> at = button->GetAbsolutePosition();
        const float left = static_cast<float>(at.mX), top = static_cast<float>(at.mY);
        // The comparisons are strict, so areas that merely touch do not overlap: for a button at x
        // 100 with width 50, a rectangle starting at 150 is clear of it, while one starting at 149
        // overlaps if the heights do too.
        if (left < x + width && x < left + static_cast<float>(button->mWidth) && top < y + height &&
            y < top + static_cast<float>(button->mHeight))
            return true;
    }
    return false;
}

// Call it only while the screen has a scene. The item is lent to the clip for this one drawing and
// taken off again, so the scene does not hold on to it between frames. Particles and overlays are
// drawn after the scene and so lie above the item.
void TakeUseGamesBase::DrawSceneWithHeldItem(Graphics& g)
{
    mScene->AssignClipContent("_root.Picked", mHeldItem);
    mScene->Draw(&g);
    DrawParticles(&g);
    DrawOverlays(&g);
    mScene->AssignClipContent("_root.Picked", nullptr);
}

void TakeUseGamesBase::LeaveAfterTransition()
{
    // Named with its class, so the call goes straight to that version and passes by any override.
    TGameBaseWidget::Leave();
    // The command does nothing itself and only waits for the time BeginTransition returns; the
    // real work hangs on its finish.
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command)
        return;
    // The statistics call still uses this screen after CloseAfterLeave, so closing must not
    // destroy it before the callback returns.
    command->AddFinishCallback([this] {
        CloseAfterLeave();
        StatsGameFinished(false);
    });
}

}  // namespace Tesmi
