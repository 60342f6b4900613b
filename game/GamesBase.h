#pragma once
// The base of every game screen: the current scene, the in-game HUD, the text
// bubbles, highlight and pointer hints, overlay screens, tracked commands,
// sounds and named timers, the class-wide state shared by all game screens
// (current screen, current profile, trophy pop-up queue, HUD spawner), and
// the reports of the player's progress to the current profile.
//
// The operations are defined in several files by area: GamesBase.cpp
// (construction, attach, detach, reset, leaving, destruction),
// GamesBaseUpdate.cpp (frame update and overlays), GamesBaseTrophies.cpp,
// GamesBasePoints.cpp, GamesBaseProfile.cpp, GamesBaseSounds.cpp,
// GamesBaseTutorial.cpp, GamesBaseWidgets.cpp,
// GamesBaseTexts.cpp, GamesBaseHints.cpp and GamesBaseMouse.cpp.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "game/SceneControlHelper.h"
#include "core/TesmiVector2.h"
#include "game/TGameBaseWidget.h"
#include "scene/ObjectDescs.h"

namespace Tesmi {

class BaseObject;
class ButtonEx;
class Scene;
class SoundInstance;
class GameStatsCollector;
class HiddenObjectsList;
class Highlighting;
class Hint;
struct KeptAsideFile;
class Path;
class PlayerProfile;
class PointerHint;
class Scene;
class TMenuIntereface;
class TMenuSpawner;
class cFadingSceneScreen;
class cScreen;
class cScreensManager;
struct sNewTrophyInfo;

class GamesBase : public TGameBaseWidget, public SceneControlHelper {
public:
    using Callback = boost::function<void()>;

    // A looping sound the screen tracks.
    struct sPlayingSound {
        std::shared_ptr<SoundInstance> mInstance;
        int mSoundId = -1;
    };
    // A named stopwatch, saved with the screen.
    struct sSimpleTimer {
        float mElapsed = 0;
        std::string mName;
    };

    static constexpr float kAttachTrophyDelay = 10.0f;
    static constexpr float kTransitionTrophyDelay = 1.0f;

    // A screen without an application keeps 0 points for observables and traces.
    explicit GamesBase(TesmiAppBase* app);
    ~GamesBase() override;

    // --- Lifecycle (GamesBase.cpp) ---

    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    // Saves the progress when the set-up has completed.
    void ScreenCovered(Widget* newTop) override;
    // The HUD first, then Escape as button kEscapeId.
    void KeyDown(int key) override;
    void MouseMove(int, int) override {}
    // The first step of every scene set-up.
    void mReset() override;
    // Saves the progress, then leaves toward the main menu.
    void ExitToMenu() override;
    // The base transition, the HUD's time-out over it and a second more for
    // the next trophy pop-up.
    float BeginTransition() override;

    void ButtonHover(int, int, int) override {}
    void ButtonDrag(int, int, int) override {}

    virtual const char* GetClassName() const { return "GamesBase"; }
    virtual bool ShowHint() { return false; }
    virtual void Skip() {}
    virtual void ShowStartHint() {}
    // Leaves as finished (not toward the menu) without saving.
    virtual void Finish();
    virtual bool IsFinished() const { return mFinished; }
    virtual void DropHeldItem() {}
    virtual void RefreshInventoryItems() {}
    virtual void EndHint();
    // Writes the screen's saved game; nothing here.
    virtual void SaveProgress() {}
    // After a saved game that could not be read: the set-up runs again.
    virtual void RecoverFromDamagedSave() { StartScreen(); }
    // The destructor saves the current profile.
    virtual void RequestProfileSave() { mSaveProfileOnDestroy = true; }
    virtual void SaveToArchive(SaveOArchive&) {}
    virtual void LoadFromArchive(SaveIArchive&) {}
    virtual void OnCloseRequest() {}
    // Draws what lies above the scene (GamesBaseUpdate.cpp).
    virtual void DrawOverlays(Graphics* g);
    // Whether something the player can click lies in the game-point
    // rectangle (a message's portrait is placed clear of it).
    virtual bool LiesOverClickable(float /*x*/, float /*y*/, float /*width*/, float /*height*/) const { return false; }
    virtual void UseHeldItem() {}
    virtual void OnMessageClosed() {}

    // Replaces the callback run whenever the screen leaves the widget tree.
    void SetOnClose(const Callback& onClose) { mOnClose = onClose; }
    // The finish of a leave: pops to the first screen when leaving to the
    // menu, otherwise removes this screen, both after the current frame.
    void CloseAfterLeave();
    // Asks the HUD to confirm leaving and pauses the screen; without a HUD
    // the leave action runs at once.
    void HandleCloseRequest(const Callback& leave);
    void Unpause() { mPaused = false; }
    bool IsReady() const { return mReady; }
    int GetInstanceId() const { return mInstanceId; }

    // The screen that is updating or loading its saved fields; null when none.
    static GamesBase* GetCurrentGame() { return sCurrentGame; }
    static void SetCurrentGame(GamesBase* game) { sCurrentGame = game; }
    // Empties the class-wide state at shutdown.
    static void ReleaseStatics();
    static void SetMenuSpawner(std::shared_ptr<TMenuSpawner> spawner);
    const boost::shared_ptr<TMenuIntereface>& GetHud() const { return mHud; }
    void SetSetUpHudOnReset(bool on) { mSetUpHudOnReset = on; }
    static void SetMessagePortrait(Image* image) { sMessagePortrait = image; }

    // Hidden-object lists of this screen, held weakly.
    std::shared_ptr<HiddenObjectsList> FindHiddenObjectsList(const std::string& name) const;
    void RemoveHiddenObjectsList(const std::shared_ptr<HiddenObjectsList>& list);

    // --- Frame update and overlays (GamesBaseUpdate.cpp) ---

    // Records this screen as the current game screen.
    void Update() override;
    void UpdateElapsed(float seconds) override;
    // The description bubble's rectangle from the application size and its text.
    void LayoutDescription();
    std::shared_ptr<Hint> GetHoverHint() const { return mHoverHint; }
    std::shared_ptr<Hint> GetDescriptionHint() const { return mDescriptionHint; }
    std::shared_ptr<Hint> GetMessageHint() const { return mMessageHint; }

    // --- Trophy pop-up queue (GamesBaseTrophies.cpp) ---

    static void AddNewTrophyInfo(const std::wstring& name, int trophyId);
    static void DelayTrophyPopup(float seconds);
    static void ClearTrophyQueue();
    static const std::vector<std::shared_ptr<sNewTrophyInfo>>& GetTrophyQueue() { return sTrophyQueue; }
    // The HUD's pop-up closed: the shown entry goes and the screen runs again.
    void PopTrophyPopup();

    // --- Points, completed games and statistics (GamesBasePoints.cpp) ---

    static std::shared_ptr<GameStatsCollector> GetStatsCollector();
    void AddPoints(int points);
    static void AddCompletedGame(const std::string& name);
    static bool IsGameCompleted(const std::string& name);
    // Empty without a current profile.
    static const std::vector<std::string>& GetCompletedGames();
    static void StatsMove(bool correct);
    static void StatsLevelStart();
    static void StatsLevelEnd(bool success);
    static void StatsCompletion(bool completed);
    static void StatsTimedResult(bool success, float seconds);
    void StatsTimeUp();
    void StatsGameFinished(bool success);

    // --- Observables, traces and notebook texts (GamesBaseDiscoveries.cpp) ---

    // Each answers the seconds the description shows.
    float RevealObservable(float x, float y, const std::string& location, const std::string& name,
                           const std::string& noteId, const std::string& descriptionId, float fadeTime);
    float RevealChildTrace(float x, float y, const std::string& location, const std::string& nameKey,
                           const std::string& noteId, const std::string& descriptionId, float fadeTime,
                           bool noPoints);
    // Joins the texts prefix + "1", prefix + "2", ... into one letter of the notebook.
    void AddNotebookText(const std::string& prefix, const std::string& location);

    // Sounds and effect of the discoveries; an empty id switches one off.
    static std::string sTraceSound;
    static std::string sObservableSound;
    static std::string sObservableSound2;
    static std::string sObservableParticle;

    // --- Profiles (GamesBaseProfile.cpp) ---

    static const std::shared_ptr<PlayerProfile>& GetCurrentProfile() { return sCurrentProfile; }
    static void SetCurrentProfile(std::shared_ptr<PlayerProfile> profile);
    // Saves the global settings and the current profile; true when the profile was stored.
    static bool SaveCurrentProfile();
    // Loads the listed profile of that name and makes it current.
    static bool LoadAndSelectProfile(const std::wstring& name);
    // Creates a profile of that name, filled by `prepare` when given before
    // it is written, then loads and selects it.
    static bool CreateAndSelectProfile(
        const std::wstring& name,
        const std::function<void(const std::shared_ptr<PlayerProfile>&)>& prepare = nullptr);
    // Deletes the profile's file and its saved game; forgets the current
    // profile when it is the one deleted.
    static bool DeleteProfile(const std::wstring& name);

    // --- Saved game (GamesBaseSave.cpp) ---

    static constexpr const char* kSaveExtension = ".locsave";
    // The text that tells the player a damaged saved game was kept aside
    // ("%s": the name it is kept under), and the id under which the message
    // telling of every kept file is put together.
    static constexpr const char* kDamagedSavedGameText = "DAMAGED_SAVED_GAME";
    static constexpr const char* kKeptAsideMessageText = "DAMAGED_FILES_KEPT";
    // The full path of the current profile's saved game; empty without a profile.
    static std::string GetLocationSavePath();
    // Writes the current profile's saved game through SaveToArchive, into a
    // temporary file renamed over the old one. False without a profile or
    // when anything failed; a failure leaves the old file as it was.
    bool SaveLocationState();
    // The saved game's bytes as SaveLocationState writes them: the archive
    // of SaveToArchive and its checksum. False when the archive failed.
    bool BuildSavedGame(std::string* bytes);
    // Reads the current profile's saved game through LoadFromArchive. A file
    // that cannot be read whole is kept aside as "<name>.bad" (numbered when
    // an earlier one is there, see KeepFileAside), everything
    // half-read is dropped and the screen is set up afresh. False when
    // nothing was read (no profile, no file, a damaged file).
    bool LoadLocationState();
    // The screen's record in the saved game: the widget part, points, flags,
    // hidden-object lists, tracked commands, timers, the close callback and
    // the program's trophy queue. Loading makes this the current game screen.
    void SaveFields(SaveOArchive& ar) const;
    void LoadFields(SaveIArchive& ar);
    // After a read: the tracked commands are untracked again when they finish.
    void RestoreTimedCommands();

    // --- Sounds, timed callbacks, named timers and scene commands ---
    // (GamesBaseSounds.cpp, GamesBaseTimers.cpp, GamesBaseSceneCommands.cpp)

    // Plays a sound through the application. Looping sounds are tracked by
    // the screen; a stopAfter >= 0 gives them a lifetime after which they stop
    // (or fade). False without an application or when no instance plays.
    virtual bool PlaySoundByName(const char* name, int pan, double volume, bool looping, float stopAfter,
                                 bool fadeOnStop);
    virtual void PlaySoundByNameLater(float delay, const char* name, int pan, double volume, bool looping,
                                      float stopAfter, bool fadeOnStop);
    virtual void StopSoundByName(const char* name, bool fade);
    virtual bool PlaySound(int soundId, int pan, double volume, bool looping, float stopAfter, bool fadeOnStop);
    virtual void PlaySoundLater(float delay, int soundId, int pan, double volume, bool looping, float stopAfter,
                                bool fadeOnStop);
    void OnSoundTimeout(SoundInstance* instance, bool fade);
    void StopAllSounds();
    void FadeOutAllSounds(bool fade);
    const std::vector<sPlayingSound>& GetPlayingSounds() const { return mPlayingSounds; }

    // Runs the step once the resource loader is idle: at once when it is, else
    // at the first update that finds it idle (never saved with the screen). A
    // screen whose set-up takes pictures waits so, since the loader thread may
    // still be placing pictures in the same atlases.
    void RunWhenResourcesLoaded(std::function<void()> step);

    // Tracked commands of the screen's command manager, saved with the screen.
    boost::shared_ptr<TCommand> AddTimedCommand(const TCommand::Callback& callback, float duration, float delay);
    boost::shared_ptr<TCommand> AddTimedStepCommand(const TCommand::StepCallback& callback, float duration,
                                                    float delay);
    // Stops tracking the command (it keeps running); false when it is gone or untracked.
    bool RemoveTimedCommand(boost::weak_ptr<TCommand> command);
    // Stops tracking the command and removes it at the end of the next update.
    bool CancelTimedCommand(const boost::shared_ptr<TCommand>& command);
    const std::vector<boost::shared_ptr<TCommand>>& GetTimedCommands() const { return mTimedCommands; }

    // Named stopwatches on game time.
    void StartTimer(const std::string& name);
    float GetTimer(const std::string& name) const;
    void SetTimer(const std::string& name, float seconds);
    float StopTimer(const std::string& name);
    const std::vector<sSimpleTimer>& GetTimers() const { return mTimers; }

    // The scene commands as members of the screen itself, the form in which
    // they are bound and registered as saved callbacks ("GamesBase::mEnableImageA"
    // and so on); each runs the command of the screen's scene part.
    bool mEnableImageA(std::string name, bool enable)
    {
        return SceneControlHelper::mEnableImageA(std::move(name), enable);
    }
    bool mEnableImageB(std::string name, boost::weak_ptr<Scene> scene, bool enable)
    {
        return SceneControlHelper::mEnableImageB(std::move(name), std::move(scene), enable);
    }
    boost::shared_ptr<TFaderInf> mStartFaderA(std::string name, float time, bool loop)
    {
        return SceneControlHelper::mStartFaderA(std::move(name), time, loop);
    }
    boost::shared_ptr<TFaderInf> mStartFaderB(std::string name, boost::weak_ptr<Scene> scene, float time, bool loop)
    {
        return SceneControlHelper::mStartFaderB(std::move(name), std::move(scene), time, loop);
    }
    bool mPauseParticleA(std::string name, bool pause)
    {
        return SceneControlHelper::mPauseParticleA(std::move(name), pause);
    }
    bool mPauseParticleB(std::string name, boost::weak_ptr<Scene> scene, bool pause)
    {
        return SceneControlHelper::mPauseParticleB(std::move(name), std::move(scene), pause);
    }
    bool mFireParticle(std::string name) { return SceneControlHelper::mFireParticle(std::move(name)); }
    void mFinishFader(std::string name, bool fadeIn, bool now)
    {
        SceneControlHelper::mFinishFader(std::move(name), fadeIn, now);
    }
    // The fader, enable and pause commands without a result, for callbacks
    // without a result (timed commands).
    void mStartFaderNRA(std::string name, float time, bool loop);
    void mStartFaderNRB(std::string name, boost::weak_ptr<Scene> scene, float time, bool loop);
    void mEnableImageNRA(std::string name, bool enable);
    void mEnableImageNRB(std::string name, boost::weak_ptr<Scene> scene, bool enable);
    void mPauseParticleNRA(std::string name, bool pause);
    void mPauseParticleNRB(std::string name, boost::weak_ptr<Scene> scene, bool pause);

    // A scene command run once after the delay, as a tracked timed command.
    void EnableImageALater(const std::string& name, float delay, bool enable);
    void EnableImageBLater(const std::string& name, boost::weak_ptr<Scene> scene, float delay, bool enable);
    void PauseParticleALater(const std::string& name, float delay, bool pause);
    void PauseParticleBLater(const std::string& name, boost::weak_ptr<Scene> scene, float delay, bool pause);
    void StartFaderALater(const std::string& name, float delay, float time, bool reverse);
    void StartFaderBLater(const std::string& name, boost::weak_ptr<Scene> scene, float delay, float time,
                          bool reverse);
    // A given scene is held weakly meanwhile: one that is gone by then gets nothing.
    void AddParticleControllerLater(float delay, std::string particleId, std::string clipPath, Scene* scene);

    // A particle system at the clip's position (at (0, 0) without the clip)
    // in the screen's particle manager, drawn by it only when asked.
    SystemPtr SpawnParticleAtClip(const std::string& particleId, const std::string& clipPath, bool drawnByManager);
    // A new unnamed child of the clip showing a system the screen's manager
    // keeps; empty without the clip.
    boost::shared_ptr<Clip> AttachParticleToClip(const std::string& particleId, const std::string& clipPath);
    // The clip's content becomes a system only the clip updates and draws;
    // the scene is the current one when null. Empty without the clip.
    boost::shared_ptr<Clip> AddParticleControllerToClip(std::string particleId, std::string clipPath, Scene* scene);
    // The same on the given scene while it lives, or on the current one when none was given.
    void AddParticleControllerToLiveClip(std::string particleId, std::string clipPath, boost::weak_ptr<Scene> scene,
                                         bool sceneGiven);

    // A screen met through a pointer in a saved game gives it an identity
    // only: its record is empty, and its state is written by SaveToArchive.
    template <class Archive>
    void serialize(Archive&, unsigned int)
    {
    }

    // --- Texts, hints, tutorial pointers and the mouse ---
    // Cancels the timer so that it never runs again, and empties it.
    void DropTimer(boost::shared_ptr<TCommand>& timer);

    // Description bubble and message panel (GamesBaseTexts.cpp).
    struct DescriptionRect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    struct sDescriptionRequest {
        std::string mTextId;  // empty: hide the bubble
        std::string mIconId;
        int mSeconds = 0;  // 0: from the text's length; -1: one day
        float mFadeTime = 0.5f;
        Callback mOnHidden;
    };
    static constexpr int kOneDay = 86400;

    // Each answers the seconds the bubble will show, 0 when it was hidden instead.
    float ShowDescription(sDescriptionRequest request);
    float ShowDescriptionText(const std::string& textId, float fadeTime);
    float ShowDescriptionEx(const std::string& textId, int seconds, float fadeTime);
    float ShowDescriptionWithCallback(const std::string& textId, float fadeTime, const Callback& onHidden);
    float ShowDescriptionTimedWithCallback(const std::string& textId, int seconds, float fadeTime,
                                           const Callback& onHidden);
    void HideDescription();
    bool IsDescriptionShown() const;
    static bool IsInDescriptionRect(const DescriptionRect& rect, float x, float y);
    static void SetHintBubbleAnchor(float x, float y, float z = 0);
    // The next description only is placed at (x, y).
    static void SetHintBubbleAnchorOverride(float x, float y);
    // Moves the anchor now; the next description puts the old one back.
    static void SaveAndSetHintBubbleAnchor(float x, float y);
    static void SetDescriptionWrapWidth(float width) { sDescriptionWrapWidth = width; }
    static TesmiVector2 GetHintBubbleAnchor() { return TesmiVector2(sBubbleAnchorX, sBubbleAnchorY); }

    float ShowMessagePanel(const std::string& textId, int seconds, float fadeTime, const Callback& onClosed);
    // The portrait's left edge: at the bottom left, or mirrored to the bottom
    // right when only that place leaves every clickable thing uncovered.
    float MessagePortraitX() const;
    float ShowMessage(const std::string& textId, float fadeTime);
    // After the panel closes, a highlight at the game point (x, y).
    float ShowMessageAt(float x, float y, const std::string& textId, float fadeTime);
    float ShowMessageWithCallback(const std::string& textId, const Callback& onClosed, float fadeTime);
    // Stays for an hour or until closed; without takes-clicks only the game closes it.
    void ShowMessageBox(const std::string& textId, const Callback& onClosed, bool hidesOnClick, bool takesClicks);
    void ShowMessageDelayed(bool show, int seconds);
    // Tells the player of the damaged files kept aside since last told (see
    // NoteKeptAsideFile) in a message box, when the screen shows no other
    // message and is not covered by its fader; false when there was nothing
    // to tell or the screen could not. The current location asks each update
    // once it is set up, the main menu once it is.
    bool TellOfKeptAsideFiles();
    // Shows the text, put under the id, in a message box a click closes.
    void TellInMessageBox(const std::string& textId, const std::wstring& text);
    // The message for the kept files: each file's text, "%s" replaced by the
    // name it is kept under without its folder, so that the panel's wrapping
    // keeps it on the screen. A text missing from the tables is told in English.
    static std::wstring DescribeKeptAsideFiles(const std::vector<KeptAsideFile>& files);
    void HideMessage();
    void CloseMessage();
    bool IsMessageShown() const;
    // The box the text up now is drawn in, in window pixels: the message
    // panel's, else the description bubble's (a tutorial text's); false when
    // neither shows.
    bool ShownTextBox(DescriptionRect& box) const;
    // Whether the window point lies on the box of a text that shows.
    bool OnShownTextBox(float x, float y) const;

    // Click catchers, hints and the major-hint screen (GamesBaseHints.cpp).
    void CreateClickCatchers(bool recreate);
    void CreateClickCatchersOnce() { CreateClickCatchers(false); }
    // The last step of every scene set-up.
    void CompleteSetUp(bool resetHudMode);
    bool SetHintCatcherActive(bool active);
    void SetHighlightPosition(float x, float y, float radius);
    // Shows the scene full-screen from the next update on, for its "DisplayTime".
    void ShowMajorHintScreen(const boost::shared_ptr<Scene>& scene);
    void ShowMajorHintScreenNow();
    // Zooms onto the game point and aims the tutorial pointer at it.
    void ShowPointerAt(const TesmiVector2& point);
    static void GetCursorPosition(TesmiVector2& out);

    // Tutorial texts, pointed widgets and highlights (GamesBaseTutorial.cpp).
    void ShowTutorialText(const std::string& textId, const Callback& callback, bool closesOnClick);
    void ShowTutorialTextAt(const std::string& textId, float x, float y, const Callback& callback,
                            bool closesOnClick, bool drawPointer);
    // A tutorial text at a point that takes no click of its own: the player's
    // next press closes it and goes on to whatever lies under it.
    void ShowPassingTutorialTextAt(const std::string& textId, float x, float y);
    // The game point of the HUD's hint button, where a tip about it points;
    // `fallback` without a HUD that has one.
    TesmiVector2 HintButtonPoint(const TesmiVector2& fallback) const;
    // Only the widget (and the click catchers) takes clicks until it is pressed.
    void PointAtWidget(const std::shared_ptr<Widget>& widget, const Callback& callback, int imageIndex, float zoom);
    // PointAtWidget with the object's button; nothing for a null object.
    void PointAtObject(const boost::shared_ptr<BaseObject>& object, const Callback& callback, int imageIndex,
                       float zoom);
    // The same, under the name the minigames and chapters call it by.
    void PointAtPosition(const boost::shared_ptr<BaseObject>& object, const Callback& callback, int imageIndex,
                         float zoom)
    {
        PointAtObject(object, callback, imageIndex, zoom);
    }
    void OnPointedWidgetClicked(Widget* widget);
    void OnTutorialOk();
    // Drops every pending tutorial step without running it.
    void ClearTutorialState();
    void ShowHighlightFor(float seconds, int alpha, float fadeTime);
    void ShowHighlightAt(float x, float y, float seconds, int alpha, int radius, float fadeTime);

    // Mouse release and forced pointer moves (GamesBaseMouse.cpp).
    void MouseUpAt(int x, int y) override;
    // Registers the list once; drops registrations whose list is gone.
    void AddHiddenObjectsList(const std::weak_ptr<HiddenObjectsList>& list);
    // Moves the mouse along the path (window pixels) while the player's moves are ignored.
    void StartCursorMove(const boost::shared_ptr<Path>& path, float duration);
    void StepCursorMove(float step);
    void EndCursorMove();
    void MoveMouseTo(float x, float y, bool freeze);
    bool IsCursorMoving() const { return mCursorCommand != nullptr || mCursorPath != nullptr; }

    // --- Widgets and overlay screens (GamesBaseWidgets.cpp) ---

    // An image button (ids may be null or empty: no image) reporting to this
    // screen, with its font, the alpha hit map, sized to the normal image and
    // owned by the screen in its widget manager.
    std::shared_ptr<ButtonEx> CreateImageButton(const char* normal, const char* over, const char* down, int id);
    // An image button from the scene's button description `name` (keys it
    // lacks from the defaults), reporting to this screen and showing the
    // description's Context as its hover text. When the scene has the clip
    // "_root." + name, the clip draws and moves it and the button itself is
    // hidden, still taking clicks; otherwise it stays a visible widget.
    // Without a current scene the defaults alone describe it.
    std::shared_ptr<ButtonEx> CreateSceneButton(const std::string& name, const sSceneButtonDesc& defaults);
    std::shared_ptr<cScreen> AddSubScreen(const std::string& name, const std::shared_ptr<cScreen>& screen);
    const std::shared_ptr<cScreensManager>& GetScreens() const { return mScreens; }

protected:
    // The profile's statistics collector, when a profile is current.
    static GameStatsCollector* CurrentStats();
    // The shared pointer of this screen for the screen stack; empty when
    // nothing owns the screen through one.
    std::shared_ptr<Widget> SharedScreen();

    std::shared_ptr<Hint> mHoverHint;
    std::shared_ptr<PointerHint> mPointerHint;
    std::shared_ptr<PointerHint> mTutorialPointer;
    Callback mOnPointed;
    std::shared_ptr<Hint> mDescriptionHint;
    boost::shared_ptr<TCommand> mDescriptionTimer;
    Callback mOnDescriptionHidden;
    std::shared_ptr<ButtonEx> mDescriptionCatcher;
    std::shared_ptr<ButtonEx> mDescriptionScreenCatcher;
    bool mDescriptionClickClose = false;
    std::shared_ptr<Highlighting> mHighlighting;
    std::shared_ptr<ButtonEx> mHintCatcher;
    bool mHintActive = false;
    std::shared_ptr<cFadingSceneScreen> mMajorHintScreen;
    std::shared_ptr<Hint> mMessageHint;
    boost::shared_ptr<TCommand> mMessageTimer;
    Callback mOnMessageClosed;
    bool mPendingHighlight = false;
    float mPendingHighlightX = 0;
    float mPendingHighlightY = 0;
    int mMessageX = kMessageDefaultX;
    int mMessageY = kMessageDefaultY;
    int mMessageDefaultX = kMessageDefaultX;
    int mMessageDefaultY = kMessageDefaultY;
    bool mMessageModal = false;
    bool mMessagePortrait = true;
    // Where the message's portrait stands (its left edge), chosen when the message is first drawn.
    float mMessagePortraitX = 100;
    bool mMessageDim = true;
    boost::shared_ptr<TCommand> mHintTimer;
    std::shared_ptr<ButtonEx> mMessageCatcher;
    std::shared_ptr<ButtonEx> mTutorialCatcher;
    // The tutorial text up is a passing one (ShowPassingTutorialTextAt).
    bool mTutorialPassesEveryPress = false;
    int mObservablePoints = 0;
    int mChildTracePoints = 0;
    boost::shared_ptr<Path> mCursorPath;
    boost::shared_ptr<TCommand> mCursorCommand;
    float mCursorElapsed = 0;
    float mCursorDuration = 1.0f;
    boost::shared_ptr<TMenuIntereface> mHud;
    bool mSetUpHudOnReset = true;
    bool mReady = false;
    DescriptionRect mDescriptionRect;
    std::vector<std::weak_ptr<HiddenObjectsList>> mHiddenObjectLists;
    // The lists a saved game brought back, held until the next reset.
    std::vector<std::shared_ptr<HiddenObjectsList>> mLoadedHiddenObjectLists;
    bool mLeaveToMenu = false;
    bool mFinished = false;
    std::vector<boost::shared_ptr<TCommand>> mTimedCommands;
    std::vector<sPlayingSound> mPlayingSounds;
    std::vector<sSimpleTimer> mTimers;
    std::function<void()> mWhenLoaded;
    Callback mOnClose;
    int mInstanceId = 0;
    std::shared_ptr<cScreensManager> mScreens;
    bool mSaveProfileOnDestroy = false;

    static GamesBase* sCurrentGame;
    static int sInstanceCounter;
    static std::vector<std::shared_ptr<sNewTrophyInfo>> sTrophyQueue;
    static std::shared_ptr<TMenuSpawner> sHudSpawner;
    static std::shared_ptr<PlayerProfile> sCurrentProfile;
    static Image* sMessagePortrait;
    static float sBubbleAnchorX;
    static float sBubbleAnchorY;

    // --- State of texts, hints, tutorial pointers and the mouse ---
    // Ends the restricted clicks, pointer and zoom lock of a pointed widget
    // that left the widget tree before it was pressed.
    void CheckPointedWidget();
    // Gives back what this screen took from the shared managers: the mouse,
    // the zoom lock and the restricted clicks.
    void ReleaseSharedInput();
    // Where a pointer bubble goes for a target: 120 pixels toward the centre on each axis.
    static TesmiVector2 PointerBubbleFor(const TesmiVector2& target);
    // Zooms onto the game point at once, the animation aimed at the same view.
    static void ZoomOntoPoint(float x, float y, float zoom);
    void LockZoom(bool lock);
    // Hands the hint timer to the command manager and starts a new one.
    void RestartHintTimer(float seconds);
    // The widget manager the screen is attached to, else the application's.
    WidgetManager* ClickManager() const;
    // Closes a passing tutorial text and hands its press (a click code) on.
    void PassPressThroughTutorial(int code);
    // A press on the tutorial catcher: a passing text hands every press on,
    // a text that closes on a click hands on a left press over a button.
    void OnTutorialCatcherPressed(int code);
    // The enabled button of another widget that a press at the window point
    // would reach with the catchers out of the way; null for none, or for
    // the screen itself (a press on the scene's background).
    Widget* ButtonUnderCatchers(int x, int y);
    // A left press on a catcher over an enabled button that the text points
    // at or frames, off the text's own box: the catcher's close runs at once
    // and the press goes on to the button, so that one click closes the text
    // and acts on what it shows. False, and nothing done, for a press
    // anywhere else: the catcher's click only closes the text.
    bool PassPressToButtonUnder(const std::shared_ptr<ButtonEx>& catcher, const Callback& close);
    // Whether a text or highlight up now points at the widget or frames it:
    // the pointed widget, or one whose rectangle holds a pointer's target, a
    // highlight's centre or the centre of the highlight a message leaves.
    bool IsAimedAtByText(const Widget& widget) const;
    // Where the message panel and the description bubble are drawn, in window pixels.
    DescriptionRect MessagePanelBox() const;
    DescriptionRect DescriptionBox() const;
    // The game points the highlight up now frames.
    std::vector<TesmiVector2> mFramedPoints;
    void ForgetPointedWidget();
    std::weak_ptr<Widget> mPointedWidget;
    // A share of the pointed object's button, which the object holds by its
    // own kind of pointer; kept until the pointing has ended.
    std::shared_ptr<Widget> mPointedObjectButton;
    bool mPointing = false;
    bool mHoldsZoomLock = false;
    static float sBubbleAnchorZ;
    static float sBubbleAnchorOverrideX;
    static float sBubbleAnchorOverrideY;
    static bool sBubbleAnchorOverridePending;
    static float sBubbleAnchorSavedX;
    static float sBubbleAnchorSavedY;
    static bool sBubbleAnchorOverridden;
    static float sDescriptionWrapWidth;
    static bool sInMessageClosed;

private:
    static constexpr int kMessageDefaultX = 650;
    static constexpr int kMessageDefaultY = 250;

    // The trophy pop-up step of the frame update.
    void UpdateTrophyPopup(float seconds);
    // A trophy pop-up would cover something the player is looking at.
    bool IsBusyForTrophy() const;
};

}  // namespace Tesmi
