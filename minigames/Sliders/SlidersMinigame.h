#pragma once
// The sliding-block minigame: three stages of a level set played on one
// screen. Blocks slide along their own axis until they meet an obstacle; the
// stage is solved when the key block slides out through the exit in the
// bottom wall into the cubby. The screen offers a reset, a searched hint, a
// tutorial on first play, and keeps the stage reached in the player's profile.
//
// The class is split over files: SlidersMinigame.cpp (screen, set-up and
// stages), SlidersMinigameLevel.cpp (level files), SlidersMinigameTutorial.cpp,
// SlidersGame.cpp (board and moves) and SlidersGameHint.cpp (the hint).
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "game/PendingWin.h"
#include "game/TakeUseGamesBase.h"
#include "minigames/rules/SlidersRules.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ActiveObject;
class ButtonWidget;
class Clip;
class TCommand;
class TImageExRenderable;
class XMLParser;

class SlidersMinigame : public TakeUseGamesBase {
public:
    class SlidersGame;

    static constexpr const char* kSceneFile = "properties\\SceneSlidersMinigame.xml";
    static constexpr const char* kTextTable = "properties\\localized\\Sliders.xml";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Sliders.xml";
    static constexpr const char* kLevelPrefix =
        "properties\\MinigameInstances\\SlidersMinigameLevels\\SlidersMinigameLevel_";
    static constexpr const char* kResourceGroup = "SlidersGame";
    static constexpr const char* kTutorialName = "SlidersMinigame";
    static constexpr const char* kNoTutorialSet = "TEMP";
    static constexpr int kStageCount = 3;
    static constexpr float kStageLoadDelay = 0.5f;
    static constexpr float kSkipOfferSeconds = 60.0f;

    // Program-wide board values, read from the scene at every set-up.
    static float sBoardCellSize;
    static float sBoardSize;
    static float sSlidingSpeed;
    static int sTileKinds;
    // Board units to screen pixels: board size / dimension / cell size.
    static float BoardScale(int dimension);

    SlidersMinigame(TesmiAppBase* app, const std::string& setName);
    ~SlidersMinigame() override;

    const char* GetClassName() const override { return "SlidersMinigame"; }
    // Run when the set ends, solved or skipped.
    void SetWinCallback(const Callback& onWin) { mOnWin = onWin; }

    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    bool ShowHint() override;
    bool UseHint() override;
    void Skip() override;
    void ShowStartHint() override {}
    // An arrow reacts on the press of any mouse button.
    void ButtonDownClicks(int id, int clicks) override;

    // --- Level files (SlidersMinigameLevel.cpp) ---
    // Builds the background, the board and its blocks as it reads; false on
    // any failure, keeping what was built before it.
    static bool ReadLevelFile(const std::string& path, SlidersMinigame& screen);
    static void ReadSliders(XMLParser& reader, SlidersMinigame& screen);
    // Raises the level reader's error text.
    [[noreturn]] static void ThrowLevelError(const char* format, const char* argument = nullptr);
    void BuildBoardBackground(int dimension, int exitColumn);
    void CreateBoard(int dimension, int exitColumn);

    // --- Stages ---
    void SetUpScene();
    void LoadStage(float delay);
    void LoadNextStage() { LoadStage(kStageLoadDelay); }
    void OnStageSolved();
    void EndGame(bool success);
    void mOnResetClick(ActiveObject& button);
    void TutorialStep(int step);
    void ArmSkipOffer();

    // --- State, for the board and the tests ---
    Scene* GetScene() const;
    const std::shared_ptr<SlidersGame>& GetBoard() const { return mBoard; }
    const boost::shared_ptr<ActiveObject>& GetResetButton() const { return mResetButton; }
    boost::shared_ptr<Clip> GetCubbyClip() const { return mCubbyClip.lock(); }
    const std::string& GetSetName() const { return mSetName; }
    const std::string& GetLevelPath() const { return mLevelPath; }
    int GetStage() const { return mStage; }
    bool IsCompleted() const { return mCompleted; }
    bool GetSuccess() const { return mSuccess; }
    bool IsLeaving() const { return mLeaving; }
    float GetCounterFadingTime() const { return mCounterFadingTime; }
    std::string GetStageKey() const;
    void SetResetActive(bool active);

private:
    // Stops the set-up, logs why and leaves the screen.
    void AbandonSetUp(const std::string& reason);
    void ReadSceneValues();
    void MoveBoardToTemp();
    void ClearTempBoard();
    void SendBoardToBack();
    void RaiseBoardAndEnableReset();
    void ShowSolvedStageCounters();

    std::string mSetName;
    sSubGame mSubGame;
    ResourceGroupHandle mGroup;
    boost::shared_ptr<ActiveObject> mResetButton;
    std::shared_ptr<SlidersGame> mBoard;
    int mStage = 1;
    bool mSuccess = false;
    bool mCompleted = false;
    float mCounterFadingTime = 0;
    Callback mOnWin;
    // The last stage solved: the win waits for the game's end, or for a leave before it.
    PendingWin mPendingWin;
    // The stage after the last one solved, kept from the move that slides
    // the key out on, while the key still slides and flies.
    int mReachedStage = 1;
    void KeepStageSolved();
    void ReportWin();
    boost::shared_ptr<Clip> mBackgroundClip;
    // The cubby's picture under the exit column, which the tutorial points at.
    boost::weak_ptr<Clip> mCubbyClip;
    std::string mLevelPath;
    bool mNoTutorial = false;
    bool mLeaving = false;
};

// The board of one stage: the grids, the blocks with their clips and arrow
// buttons (200 + index slides by -1, 400 + index by +1), the slide and the
// key's way out into the cubby and on to the stage counter.
class SlidersMinigame::SlidersGame : public std::enable_shared_from_this<SlidersMinigame::SlidersGame> {
public:
    static constexpr int kMinusArrowBase = 200;
    static constexpr int kPlusArrowBase = 400;
    static constexpr float kRetryDelay = 0.2f;

    struct Block {
        bool key = false;
        int length = 2;
        bool horizontal = false;
        int row = 1;
        int column = 1;
        boost::shared_ptr<Clip> clip;
        std::shared_ptr<ButtonWidget> minusArrow;
        std::shared_ptr<ButtonWidget> plusArrow;
    };

    SlidersGame(SlidersMinigame& owner, WidgetContainer* buttonParent, int dimension);
    ~SlidersGame();
    SlidersGame(const SlidersGame&) = delete;
    SlidersGame& operator=(const SlidersGame&) = delete;

    void SetExit(int row, int column);
    bool AddBlock(int row, int column, int goalRow, int goalColumn, bool horizontal, int length, bool key);
    void OnArrowButton(int id);
    // Shows each arrow whose block can slide its way; none while a block slides.
    void ShowMovableArrows();
    void MoveBlock(int index, int direction);
    void SetBusy(bool busy) { mBusy = busy; }
    bool IsBusy() const { return mBusy; }
    void SetSolvedCallback(const Callback& onSolved) { mOnSolved = onSolved; }
    void FlyKeyTo(float x, float y);
    int FindKeyBlock() const { return mRules.layout.key; }
    bool ShowHint();
    // Ends the hint's walks and hides its arrows, which a hint shows again.
    void HideHint();
    static constexpr int kHintArrows = 4;

    int GetDimension() const { return mRules.dimension; }
    const Sliders::Grid& GetGrid() const { return mRules.grid; }
    const Sliders::Grid& GetGoalGrid() const { return mRules.goalGrid; }
    const Sliders::Board& GetRules() const { return mRules; }
    int GetExitRow() const { return mRules.layout.exitRow; }
    int GetExitColumn() const { return mRules.layout.exitColumn; }
    const std::vector<Block>& GetBlocks() const { return mBlocks; }
    const boost::shared_ptr<Clip>& GetBoardClip() const { return mBoardClip; }
    void SetBoardClip(const boost::shared_ptr<Clip>& clip) { mBoardClip = clip; }
    const boost::shared_ptr<Clip>& GetKeyClip() const { return mKeyClip; }
    const std::vector<boost::shared_ptr<TCommand>>& GetHintCommands() const { return mHintCommands; }
    // The moves of the last hint shown, for the tests.
    const std::vector<SlidersMove>& GetShownHint() const { return mShownHint; }

private:
    std::shared_ptr<ButtonWidget> MakeArrow(int id, const boost::shared_ptr<Clip>& anchor);

    SlidersMinigame& mOwner;
    WidgetContainer* mButtonParent;
    Sliders::Board mRules;
    boost::shared_ptr<TImageExRenderable> mKeyImage;
    boost::shared_ptr<Clip> mKeyClip;
    std::vector<Block> mBlocks;
    bool mBusy = false;
    Callback mOnSolved;
    boost::shared_ptr<Clip> mBoardClip;
    std::vector<boost::shared_ptr<TCommand>> mHintCommands;
    std::vector<SlidersMove> mShownHint;
};

}  // namespace Tesmi
