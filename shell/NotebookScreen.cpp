/*
 * Runs the notebook as a screen of its own, from fading in to giving the cursor back. Attaching
 * raises the fader and schedules Setup for the end of the transition; Setup loads the scene, reads
 * its tunable values, creates the clickable objects, picks the starting page and only then lets
 * the fader go. Objects whose clip is absent from the scene stay null, so code using them has to
 * test first. The screen ends through Leave, after a transition, or through Abandon when the scene
 * cannot be loaded, and mLeaving lets just one of them act.
 */
#include "shell/NotebookScreen.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/DebugLog.h"
#include "core/TesmiAppBase.h"
#include "game/Inventory.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

// Gives null both for an empty pointer and for a menu of another class, so callers test the
// result.
TMenuWidget* MenuOf(const boost::shared_ptr<TMenuIntereface>& hud)
{
    return dynamic_cast<TMenuWidget*>(hud.get());
}

}  // namespace

NotebookScreen::NotebookScreen() : TakeUseGamesBase(gApp)
{
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    mNotebook = mApp != nullptr ? mApp->GetNotebookInfo() : nullptr;
    if (gResourceManager != nullptr)
        SetButtonFont(gResourceManager->FindFont("FONT_DEFAULT"));
    mSheet.mScene = CreateScene();
    SetCurrentSubGame(&mSheet);
    // Brings the discoveries and notes in line with the current profile before Setup builds icons
    // and pages from them.
    if (mNotebook != nullptr)
        mNotebook->LoadFromProfile();
    if (TMenuWidget* menu = MenuOf(mHud)) {
        menu->SetNotebookButtonDisabled(true);
        menu->SetMenuAllowed(false);
    }
    // Leaving before the set-up gives back the cursor of the opening screen.
    if (mApp != nullptr)
        mSavedCursor = mApp->GetCursorType();
}

NotebookScreen::~NotebookScreen()
{
    // The objects held here are let go before the sheet is reset, and the resource group is
    // released last, after both.
    mMapIcons.clear();
    mLeftArrow.reset();
    mRightArrow.reset();
    mLettersBookmark.reset();
    mNotesBookmark.reset();
    mExit2.reset();
    mExit3.reset();
    mSheet.Reset();
    mGroup.Release();
}

void NotebookScreen::OnAttached(WidgetManager* manager)
{
    TakeUseGamesBase::OnAttached(manager);
    RaiseFader();
    StartScreen();
    // StartScreen has already scheduled the set-up, so returning here skips the resource loading
    // and nothing else.
    if (!mLoadOnAttach)
        return;
    if (mApp != nullptr)
        mGroup.Assign(mApp->GetResourceGroup(kResourceGroup));
    if (gResourceManager != nullptr)
        gResourceManager->LoadAtlasSet(kAtlasSet);
    if (mGroup.Queue())
        StartResourceLoader();
}

void NotebookScreen::StartScreen()
{
    // Has to come before the set-up is scheduled, or it would remove that command too. It also
    // drops a set-up still waiting from an earlier start.
    mCommandManager.Clear();
    const float delay = BeginTransition();
    mReset();
    const boost::shared_ptr<TCommand> setUp = AddTimedCommand([this] { Setup(); }, 0, delay);
    if (setUp)
        setUp->SetSaveable(false);
}

// Runs in StartScreen and again at the top of Setup, so it must cope with objects that are already
// gone. mSetUp stays false from here until Setup reaches its last step.
void NotebookScreen::mReset()
{
    SetCurrentSubGame(&mSheet);
    mSheet.mItemSlots.clear();
    TakeUseGamesBase::mReset();
    mSheet.Reset();
    mMapIcons.clear();
    mLeftArrow.reset();
    mRightArrow.reset();
    mLettersBookmark.reset();
    mNotesBookmark.reset();
    mExit2.reset();
    mExit3.reset();
    mLeftArrowFade.reset();
    mRightArrowFade.reset();
    mSetUp = false;
}

float NotebookScreen::ReadTunable(const char* name, float fallback) const
{
    // An empty text must not reach the parser: strtof would stop at its end at once and the result
    // would pass as a valid 0.
    const std::string text = mScene != nullptr ? mScene->GetVarString(name, "") : std::string();
    // The whole text must be a finite number.
    if (!text.empty()) {
        char* end = nullptr;
        // strtof sets errno on a range error but does not clear it on success, so an old value
        // would spoil the test below.
        errno = 0;
        const float value = std::strtof(text.c_str(), &end);
        // "0.5" passes. "0.5s" fails because parsing stops at the s, "1e50" because it overflows a
        // float, and "nan" because it is not finite. strtof skips leading blanks itself, so " 1"
        // needs the isspace test to be refused.
        if (errno == 0 && end != nullptr && *end == '\0' && std::isfinite(value) && !std::isspace(text[0]))
            return value;
    }
    const std::string line = std::string("the notebook's ") + name + " is " +
                             (text.empty() ? std::string("missing") : "not a number: \"" + text + "\"") +
                             "; it takes " + std::to_string(fallback);
    WriteLogLine(kLogWarning, line.c_str());
    return fallback;
}

bool NotebookScreen::HasClip(const std::string& path) const
{
    return mScene != nullptr && mScene->FindClip(path) != nullptr;
}

boost::shared_ptr<ActiveObject> NotebookScreen::MakeObject(const char* parent, const char* name,
                                                           const char* definition, std::function<void()> onClick)
{
    // Without its clip the object would take clicks where nothing shows.
    if (!HasClip(std::string(parent) + "." + name))
        return nullptr;
    // The object may still be null after this, so callers check the result whether or not the clip
    // was found.
    const boost::shared_ptr<ActiveObject> object = CreateActiveObjectFromScene(parent, name, definition);
    // Handlers given as onClick do not learn which object was clicked. Callers that need it pass
    // nullptr and set mClickHandler themselves, as the map icons do.
    if (object && onClick)
        object->mClickHandler = [onClick](ActiveObject&) { onClick(); };
    return object;
}

void NotebookScreen::SetHoverHandlers(const boost::shared_ptr<ActiveObject>& object,
                                      void (NotebookScreen::*onEnter)(const std::string&),
                                      void (NotebookScreen::*onLeave)(const std::string&), const std::string& path)
{
    if (!object)
        return;
    // The path is captured by value, since callers pass temporary strings that are gone when the
    // pointer enters. The screen is captured as a bare pointer, so it must outlive the handlers.
    object->mEnterHandler = [this, onEnter, path] { (this->*onEnter)(path); };
    object->mLeaveHandler = [this, onLeave, path] { (this->*onLeave)(path); };
}

void NotebookScreen::Setup()
{
    mReset();
    mSheet.mScene->SetOwner(this);
    if (mApp != nullptr)
        mApp->LoadTextTable(kTextTable, false);
    // On failure the function returns with mSetUp still false and no objects created; Abandon
    // takes the screen down.
    if (!mSheet.mScene->Load(kSceneFile)) {
        WriteLogLine(kLogWarning,
                     ("the notebook cannot read " + std::string(kSceneFile) + ": " + mSheet.mScene->GetLastError())
                         .c_str());
        Abandon();
        return;
    }
    // The sheet is made current before the tunables and clips are looked up, because ReadTunable
    // and HasClip go through mScene.
    SetCurrentSubGame(&mSheet);

    // Each value falls back on its own, so one bad entry in the scene does not disturb the others.
    const Tunables defaults;
    mTunables.ButtonsFadeTime = ReadTunable("ButtonsFadeTime", defaults.ButtonsFadeTime);
    mTunables.WaverScale = ReadTunable("WaverScale", defaults.WaverScale);
    mTunables.WaverSpeed = ReadTunable("WaverSpeed", defaults.WaverSpeed);
    mTunables.WaverDamping = ReadTunable("WaverDamping", defaults.WaverDamping);
    mTunables.BookmarkSlideTime = ReadTunable("BookmarkSlideTime", defaults.BookmarkSlideTime);
    mTunables.TextFadingTime = ReadTunable("TextFadingTime", defaults.TextFadingTime);
    mTunables.MapFadeTime = ReadTunable("MapFadeTime", defaults.MapFadeTime);

    mLettersRaised = mNotesRaised = false;

    mExit2 = MakeObject("_root", "Exit2", "Exit2Def", [this] { OnExitClick(); });
    mExit3 = MakeObject("_root", "Exit3", "Exit3Def", [this] { OnExitClick(); });

    // The map icons, one per discovered place.
    if (mNotebook != nullptr) {
        // A copy, because the notebook reuses the returned list for its next query of this kind.
        const std::vector<std::string> codes = mNotebook->GetDiscoveredLocations();
        for (const std::string& code : codes) {
            const std::string name = "ICON_" + code;
            const boost::shared_ptr<ActiveObject> icon = MakeObject("_root", name.c_str(), "MapButtonDef", nullptr);
            // A discovered place with no ICON_ clip in the scene gets no icon, and the loop goes
            // on with the next.
            if (!icon)
                continue;
            icon->mClickHandler = [this](ActiveObject& clicked) { OnMapIconClick(clicked); };
            SetHoverHandlers(icon, &NotebookScreen::OnMapIconEnter, &NotebookScreen::OnMapIconLeave,
                             "_root." + name);
            icon->SetContext("");
            mMapIcons.push_back(icon);
        }
    }

    CreateArrowWavers();
    mLeftArrow = MakeObject("_root.ArrowLeft", "ArrowClip", "ArrowButtonDef", [this] { PreviousPage(); });
    SetHoverHandlers(mLeftArrow, &NotebookScreen::OnArrowEnter, &NotebookScreen::OnArrowLeave,
                     "_root.ArrowLeft.ArrowClip");
    // Both arrows start without taking clicks, since no chapter or page has been selected yet.
    if (mLeftArrow)
        mLeftArrow->mSetActive(false);
    mRightArrow = MakeObject("_root.ArrowRight", "ArrowClip", "ArrowButtonDef", [this] { NextPage(); });
    SetHoverHandlers(mRightArrow, &NotebookScreen::OnArrowEnter, &NotebookScreen::OnArrowLeave,
                     "_root.ArrowRight.ArrowClip");
    if (mRightArrow)
        mRightArrow->mSetActive(false);

    mLettersBookmark =
        MakeObject("_root", "BookmarkLetters", "BookmarkButtonDef", [this] { OnLettersBookmark(); });
    SetHoverHandlers(mLettersBookmark, &NotebookScreen::OnBookmarkEnter, &NotebookScreen::OnBookmarkLeave,
                     "_root.BookmarkLetters");
    mNotesBookmark = MakeObject("_root", "BookmarkNotes", "BookmarkButtonDef", [this] { OnNotesBookmark(); });
    SetHoverHandlers(mNotesBookmark, &NotebookScreen::OnBookmarkEnter, &NotebookScreen::OnBookmarkLeave,
                     "_root.BookmarkNotes");

    CreateTexts();
    // Chapter, mode and page must be settled first: the query and the refresh after it work on
    // that choice.
    SelectStartingPage();
    QueryNotes();
    RefreshPage();
    SetChapterGlow(mChapter, true);

    // The tab shown is lifted and takes no clicks.
    SlideClip(mLettersMode ? "_root.BookmarkLetters" : "_root.BookmarkNotes", -1, -10);
    if (const boost::shared_ptr<ActiveObject>& selected = mLettersMode ? mLettersBookmark : mNotesBookmark)
        selected->mSetActive(false);

    ShowMap();
    const boost::shared_ptr<TCommand> tutorial = AddTimedCommand([this] { RunTutorial(0); }, 0, kTutorialDelay);
    if (tutorial)
        tutorial->SetSaveable(false);

    if (mApp != nullptr) {
        // Replaces the cursor remembered by the constructor and must precede the change to the
        // pointer, or leaving would restore the pointer itself.
        mSavedCursor = mApp->GetCursorType();
        mApp->SetCursorType(CURSOR_POINTER);
    }
    if (mHud) {
        mHud->BringButtonsToFront();
        mHud->SetButtonsHidden(true);
        if (TMenuWidget* menu = MenuOf(mHud))
            menu->SetYesNoShown(true);
    }
    // The sheet is set up: the fader it was attached under fades away.
    FadeIn();
    mSetUp = true;
}

void NotebookScreen::SelectStartingPage()
{
    std::string code, name;
    int kind = 0;
    if (mNotebook != nullptr && mNotebook->GetLastNote(code, name, kind)) {
        mChapter = mNotebook->GetChapterOfLocation(code);
        // An exact comparison, not a mask test: kind 1 opens the letters, while 2 and 4 open the
        // notes.
        mLettersMode = kind == NotebookInfo::kLetter;
        // The page count depends on the notes found, so the query runs after the chapter and mode
        // are set and before the count. Three pages give mPage 2, counted from 0.
        QueryNotes();
        mPage = GetPageCount() - 1;
    } else {
        mChapter = "1";
        mPage = 0;
        mLettersMode = false;
    }
}

void NotebookScreen::OnExitClick()
{
    Leave();
}

void NotebookScreen::Leave()
{
    // A second click during the transition must not schedule another pop, which could take away
    // the screen underneath.
    if (mLeaving)
        return;
    mLeaving = true;
    TakeUseGamesBase::Leave();
    const float delay = BeginTransition();
    // The command does nothing itself; it only waits out the transition so that its finish
    // callbacks run afterwards.
    const boost::shared_ptr<TCommand> command = CallLater(TCommand::Callback(), delay);
    // Copied into locals so that the callbacks capture these values and not the screen, and do not
    // depend on its members when they run.
    TesmiAppBase* app = mApp;
    const CursorType cursor = mSavedCursor;
    if (!command)
        return;
    command->SetSaveable(false);
    command->AddFinishCallback([app] {
        if (app != nullptr)
            app->PopScreenLater();
    });
    command->AddFinishCallback([app, cursor] {
        if (app != nullptr)
            app->SetCursorType(cursor);
    });
}

void NotebookScreen::Abandon()
{
    if (mLeaving)
        return;
    mLeaving = true;
    mScene = nullptr;
    // OnAttached raised the fader and Setup did not get as far as FadeIn, so it has to be taken
    // away here. There is no transition on this path.
    HideFader();
    if (mApp != nullptr) {
        mApp->SetCursorType(mSavedCursor);
        mApp->PopScreenLater();
    }
}

void NotebookScreen::Update()
{
    GamesBase::Update();
    // Set on every update, whether or not something on the sheet has changed.
    mDirty = true;
}

void NotebookScreen::UpdateElapsed(float seconds)
{
    TakeUseGamesBase::UpdateElapsed(seconds);
}

void NotebookScreen::Draw(Graphics& g)
{
    // The order gives the layers: particles cover the scene and overlays cover both. Without a
    // current sheet or scene nothing is drawn.
    if (GetCurrentSubGame() != nullptr && mSheet.mScene) {
        mSheet.mScene->Draw(&g);
        DrawParticles(&g);
        DrawOverlays(&g);
    }
}

}  // namespace Tesmi
