#pragma once
// The arrow labyrinth between two chapters: before the character starts the
// player lays direction arrows on free half-cells and turns them with
// clicks; the start button sends the character walking straight on, taking
// every arrow it steps on and the keys on its way. It wins at the exit with
// every key; a dead end or the exit with keys missing walks it back. A win
// or a skip pushes the next screen the opening chapter handed over.
//
// The operations are defined by area: TLabirynth.cpp (construction,
// set-up, run, leaving, skipping, input, drawing) and TLabirynthTutorial.cpp
// (the first-time tutorial).
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "game/PendingWin.h"
#include "game/TakeUseGamesBase.h"
#include "minigames/Labyrinth/cLabLevel.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ActiveObject;
class ButtonEx;
class Image;

class TLabirynth : public TakeUseGamesBase, public ParticlesSpawner {
public:
    static constexpr const char* kClassName = "TLabirynth";
    static constexpr const char* kDefaultLevelFile = "properties\\MinigameInstances\\Labirynth\\1.bin";
    static constexpr const char* kSceneFile = "properties\\SceneLabirynth.xml";
    static constexpr const char* kTextTable = "properties\\localized\\Labirynth.xml";
    static constexpr const char* kQuestionHintsFile = "properties/QuestionHints/Labirynth.xml";
    static constexpr const char* kResourceGroup = "Labirynth";
    static constexpr const char* kTileSetImage = "IMAGE_LAB_TILESET";
    static constexpr const char* kHintParticle = "PARTICLE_LAB_ARROW";
    static constexpr const char* kStartSound = "SND_COMMON_MG_START";
    static constexpr const char* kFinishSound = "SND_COMMON_MG_FINISH";
    static constexpr const char* kHintSound = "SOUND_LAB_HINT";
    static constexpr const char* kNotEnoughKeysText = "LABIRYNTH_NOT_ENOUGH_KEYS";
    static constexpr const char* kDeadEndText = "LABIRYNTH_DEAD_END";
    static constexpr float kSkipTime = 60.0f;
    static constexpr int kStartButtonId = 1300;

    explicit TLabirynth(TesmiAppBase* app);
    ~TLabirynth() override;

    void SetLevelFile(const std::string& path) { mLevelFile = path; }
    const std::string& GetLevelFile() const { return mLevelFile; }
    void SetNextScreen(const std::shared_ptr<Widget>& screen) { mNextScreen = screen; }
    const std::shared_ptr<Widget>& GetNextScreen() const { return mNextScreen; }
    void SetExitCallback(const Callback& callback) { mExitCallback = callback; }
    void SetWinCallback(const Callback& callback) { mWinCallback = callback; }

    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void MouseUpAt(int x, int y) override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    bool ShowHint() override;
    void Skip() override;
    void ShowStartHint() override {}
    bool UseHint() override;
    void SpawnParticles(LabParticle& out, int x, int y, const std::string& id) override;

    virtual void SetUpScene();
    void StartRun();
    void OnLevelExit(bool allKeys);
    void OnWalkBackDone();
    // The character met a dead end: the player is told why it walks back.
    void OnDeadEnd();
    void ResetSkipTimer();

    // --- Tutorial (TLabirynthTutorial.cpp) ---

    // Puts the tutorial point on the half-cell of the first arrow a winning
    // run of the level read lays; where the scene put it when no run is found.
    void PlaceTutorialPoint();
    void ShowTutorialHint1();
    void ShowTutorialHint2();
    void ShowTutorialHint3();
    void ShowTutorialHint4();
    void EndTutorial();

    // --- State ---

    const boost::shared_ptr<cLabLevel>& GetLevel() const { return mLevel; }
    const std::shared_ptr<ButtonEx>& GetStartButton() const { return mStartButton; }
    const boost::shared_ptr<ActiveObject>& GetTutorialPoint() const { return mTutorialPoint; }
    bool IsWon() const { return mWon; }
    bool IsSkipped() const { return mSkipped; }
    bool IsInputBlocked() const { return mInputBlocked; }

private:
    sSubGame mSubGame;
    std::shared_ptr<ButtonEx> mStartButton;
    boost::shared_ptr<ActiveObject> mTutorialPoint;
    std::string mLevelFile = kDefaultLevelFile;
    ResourceGroupHandle mGroup;
    Image* mTileSet = nullptr;
    boost::shared_ptr<cLabLevel> mLevel;
    bool mWon = false;
    bool mSkipped = false;
    bool mInputBlocked = false;
    bool mFirstStart = true;
    // Set by the first leave: a skip after the win leaves no second time.
    bool mLeaving = false;
    Callback mExitCallback;
    Callback mWinCallback;
    std::shared_ptr<Widget> mNextScreen;
    // A run started over arrows that lead out with every key: the win counts
    // from the start's press, while the character still walks. A leave
    // before the exit reports it and keeps the screen that follows as the
    // player's place, as the win's hand-over would.
    PendingWin mPendingWin;
    void ReportWin();
};

}  // namespace Tesmi
