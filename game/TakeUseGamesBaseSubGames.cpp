// Sub-locations of the take-and-use screen: registration, the current one,
// the walk from one to another with its start hint or walk sound, and the
// random glimmer that draws the eye to the objects of the current one.
#include <algorithm>


#include <boost/make_shared.hpp>

#include "core/DebugLog.h"
#include "core/IZoomManager.h"
#include "core/LookupLog.h"
#include "core/System.h"
#include "game/ItemSlot.h"
#include "game/TakeUseGamesBase.h"
#include "platform/CRuntime.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

namespace {

// Keeps the registered sub-locations and switches between them, with mCurrentSubGame and mScene
// always set as a pair. Entering one disables the old objects, changes the pair, shows the start
// hint or plays the walk sound, and then enables the new objects. Hint settings are read from the
// scene the first time it is current and loaded. The glimmer runs beside this on a timer, drawing
// objects of the current sub-location from a pool shared by the whole program.
constexpr float kStartHintFade = 0.2f;
constexpr float kStartHintSoundDelay = 0.1f;

// One glimmer state for the whole program.
struct GlimmerState {
    float elapsed = 0;
    float interval = TakeUseGamesBase::kFirstGlimmerInterval;
    // Holds table references rather than owners, so an object may be gone by the time its turn
    // comes.
    std::vector<BaseObjectRef> pool;
    // Only compared with the current sub-location to notice a change, never followed.
    const TakeUseGamesBase::sSubGame* poolFor = nullptr;
};

GlimmerState& Glimmer()
{
    static GlimmerState state;
    return state;
}

bool MayGlimmer(const BaseObject& object)
{
    return object.mGlimmering && object.mActive && object.mEnabled;
}

}  // namespace

// Null arguments are skipped. The order of registration gives the index that GetSubGameIndex
// returns and the saved game stores, so changing it would make old saves open another
// sub-location.
void TakeUseGamesBase::RegisterSubGames(sSubGame* a, sSubGame* b, sSubGame* c, sSubGame* d, sSubGame* e)
{
    for (sSubGame* subGame : {a, b, c, d, e}) {
        if (subGame != nullptr)
            mSubGames.push_back(subGame);
    }
}

void TakeUseGamesBase::MakeSubScenes(const std::vector<sSubGame*>& subGames)
{
    for (sSubGame* sub : subGames) {
        sub->mScene = CreateScene();
        // An existing container is kept with its objects, while the scene is always a new one.
        if (!sub->mContainer)
            sub->mContainer = boost::make_shared<ObjectsContainer>();
    }
}

void TakeUseGamesBase::ReleaseSubScenes(const std::vector<sSubGame*>& subGames)
{
    // Two passes: the objects leave every sub-location before any slot list, container or scene is
    // let go.
    for (sSubGame* sub : subGames) {
        if (sub->mContainer) {
            // Walks a copy, since removing objects changes the container.
            std::vector<ObjectsContainer::ObjectPtr> objects;
            sub->mContainer->CopyObjectsTo(objects);
            for (const auto& object : objects)
                sub->mContainer->RemoveObject(object);
        }
        sub->mObjects.clear();
    }
    for (sSubGame* sub : subGames) {
        sub->mItemSlots.clear();
        sub->mContainer.reset();
        if (sub->mScene)
            sub->mScene->Clear();
    }
}

void TakeUseGamesBase::SetCurrentSubGame(sSubGame* subGame)
{
    mCurrentSubGame = subGame;
    // A plain pointer to a scene the sub-location owns. It must be set before the hint settings
    // are read, because they are read through it.
    mScene = subGame != nullptr ? subGame->mScene.get() : nullptr;
    if (subGame != nullptr)
        ReadSubGameHintSettings(*subGame);
}

void TakeUseGamesBase::ReadSubGameHintSettings(sSubGame& subGame)
{
    // A scene not yet loaded leaves the flag unset, so the next time the sub-location becomes
    // current tries again.
    if (subGame.mHintSettingsRead || mScene == nullptr || !mScene->IsLoaded())
        return;
    // Each setting is optional: a scene without it keeps the default.
    const LookupLog::Optional optional;
    // The current value is passed as the default too, so a setting missing from the scene changes
    // nothing.
    mScene->GetVarBool("MajorHintHighlight", subGame.MajorHintHighlight, subGame.MajorHintHighlight);
    mScene->GetVarPoint("HighlightPos", subGame.HighlightPos, subGame.HighlightPos);
    mScene->GetVariable("LocationStartHint", subGame.LocationStartHint, "");
    mScene->GetVarBool("mbMajorHintAutoShow", subGame.mbMajorHintAutoShow, subGame.mbMajorHintAutoShow);
    mScene->GetVarBool("mbNoWalkSnd", subGame.mbNoWalkSnd, subGame.mbNoWalkSnd);
    mScene->GetVariable("MajorHintSnd", subGame.MajorHintSnd, subGame.MajorHintSnd);
    subGame.mHintSettingsRead = true;
}

void TakeUseGamesBase::EnterSubGame(sSubGame* subGame)
{
    if (subGame == nullptr)
        return;
    // A scene that is there but cannot be read (a file cut short) would be
    // entered empty: the game cannot go on, and names the file and line.
    if (subGame->mScene && !subGame->mScene->IsLoaded() &&
        subGame->mScene->GetLastError().rfind("XML syntax error", 0) == 0) {
        const std::string text = "The scene cannot be read: " + subGame->mScene->GetLastError();
        WriteLogLine(kLogError, text.c_str());
        throw text;
    }
    // Works on the current sub-location, so it must run before the switch to disable the old one;
    // the matching call after the switch enables the new one.
    SetSubGameDisabled(true);
    SetCurrentSubGame(subGame);
    HideMessage();
    HideDescription();
    // Before the screen is ready the switch is made silently, with neither start hint nor walk
    // sound.
    if (mReady) {
        if (!subGame->mStartHintShown && !subGame->LocationStartHint.empty() && subGame->mbMajorHintAutoShow) {
            if (!subGame->MajorHintSnd.empty()) {
                // The sound goes through a timed command so that it starts a moment after the hint
                // is shown.
                AddTimedCommand(
                    nsFunctionInfo::Bind(&TakeUseGamesBase::mPlayStartHintSound, this, subGame->MajorHintSnd), 0,
                    kStartHintSoundDelay);
            }
            if (subGame->MajorHintHighlight)
                ShowMessageAt(subGame->HighlightPos.x, subGame->HighlightPos.y, subGame->LocationStartHint,
                              kStartHintFade);
            else
                ShowMessage(subGame->LocationStartHint, kStartHintFade);
            // Seen once it closes: a game closed while it shows shows it
            // again at the Continue.
            mOnMessageClosed = [subGame] { subGame->mStartHintShown = true; };
        } else if (!subGame->mbNoWalkSnd) {
            PlaySoundByName(sWalkSound.c_str(), 0, 1.0, false, 0.0f, false);
        }
    }
    SetSubGameDisabled(false);
    // Back to the unzoomed, centred view, so that the zoom of the place just left does not carry
    // over.
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
        zoom->SetZoom(0.0);
        zoom->CenterView();
        zoom->Recalculate();
    }
}

void TakeUseGamesBase::mPlayStartHintSound(std::string sound)
{
    PlaySoundByName(sound.c_str(), 0, 1.0, false, 0.0f, false);
}

void TakeUseGamesBase::SetSubGameDisabled(bool disabled)
{
    if (mCurrentSubGame == nullptr)
        return;
    mCurrentSubGame->mContainer->SetObjectsDisabled(disabled);
    // Copies: a slot's handler may change the list.
    const std::vector<boost::shared_ptr<ItemSlot>> slots = mCurrentSubGame->mItemSlots;
    for (const boost::shared_ptr<ItemSlot>& slot : slots) {
        if (slot)
            slot->SetDisabled(disabled);
    }
}

// Gives -1 when no sub-location is current or it was not registered.
int TakeUseGamesBase::GetSubGameIndex() const
{
    for (size_t i = 0; i < mSubGames.size() && mSubGames[i] != nullptr; ++i) {
        if (mSubGames[i] == mCurrentSubGame)
            return static_cast<int>(i);
    }
    return -1;
}

void TakeUseGamesBase::SetSubGameByIndex(int index)
{
    if (mSubGames.empty() || mSubGames.front() == nullptr)
        return;
    // An unusable index falls back to the first sub-location: the -1 saved when none was current
    // opens entry 0.
    if (index < 0 || static_cast<size_t>(index) >= mSubGames.size() || mSubGames[static_cast<size_t>(index)] == nullptr)
        index = 0;
    SetCurrentSubGame(mSubGames[static_cast<size_t>(index)]);
}

// On failure out is left untouched, so its value counts only when the result is true.
bool TakeUseGamesBase::GetSubGameClipPosition(const char* clipPath, TesmiVector2& out) const
{
    if (clipPath == nullptr || mCurrentSubGame == nullptr || !mCurrentSubGame->mScene)
        return false;
    const boost::shared_ptr<Clip> clip = mCurrentSubGame->mScene->FindClip(clipPath);
    if (!clip)
        return false;
    out = clip->GetTranslationAbsolute();
    return true;
}

// Hands back the former particle id so that a caller can restore it later.
std::string TakeUseGamesBase::SetGlimmerParticle(const std::string& particleId)
{
    std::string previous = sGlimmerParticle;
    sGlimmerParticle = particleId;
    return previous;
}

void TakeUseGamesBase::ResetGlimmer()
{
    // Also empties the pool and brings back the first interval, so the next glimmer starts from a
    // fresh count.
    Glimmer() = GlimmerState();
}

void TakeUseGamesBase::UpdateGlimmer(float seconds)
{
    if (mCurrentSubGame == nullptr || !mGlimmerEnabled)
        return;
    GlimmerState& state = Glimmer();
    state.elapsed += seconds;
    if (state.interval > state.elapsed)
        return;
    // The elapsed time is not cleared here, so the glimmer is tried again on the next update.
    if (mCurrentSubGame->mObjects.empty())
        return;
    // The pool is refilled only when used up or when the sub-location has changed, so objects take
    // turns before any repeats.
    if (state.pool.empty() || state.poolFor != mCurrentSubGame) {
        state.pool.clear();
        for (const boost::shared_ptr<ActiveObject>& object : mCurrentSubGame->mObjects) {
            if (object && MayGlimmer(*object))
                state.pool.emplace_back(object->GetIndex());
        }
        for (const boost::shared_ptr<BaseObject>& object : mCurrentSubGame->mContainer->GetObjects()) {
            if (!object || !MayGlimmer(*object))
                continue;
            const BaseObjectRef ref(object->GetIndex());
            // An object may be in both lists; a second entry would double its chance of being
            // picked.
            if (std::find(state.pool.begin(), state.pool.end(), ref) == state.pool.end())
                state.pool.push_back(ref);
        }
        state.poolFor = mCurrentSubGame;
    }
    state.elapsed = 0;
    // The next wait is 10 to 17 seconds: a random 21 gives 21 % 8 = 5, plus 10 makes 15.
    state.interval = static_cast<float>(Platform::CrtRand() % 8 + 10);
    if (state.pool.empty())
        return;
    const size_t pick = static_cast<size_t>(Platform::CrtRand()) % state.pool.size();
    const BaseObjectRef ref = state.pool[pick];
    state.pool.erase(state.pool.begin() + static_cast<std::ptrdiff_t>(pick));
    BaseObject* object = ref.Get();
    // Checked again because the object may have been removed or disabled since the pool was
    // filled. Its turn is then spent, and nothing glimmers until the next interval.
    if (object != nullptr && object->mEnabled && object->mActive)
        object->SpawnParticles(sGlimmerParticle, true);
}

TESMI_REGISTER_CALLBACK(TakeUseGamesBase, mPlayStartHintSound);

}  // namespace Tesmi
