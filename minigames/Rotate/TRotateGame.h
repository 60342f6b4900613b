#pragma once
// The pipe-rotation minigame: a grid of pipe pieces, each turned a quarter
// clockwise by a click; a level is solved when the flow runs from the start
// end outside the grid to the finish end, which lights the level's final
// tube and oils its hinge. A game plays the levels of its own scene file one
// after the other and keeps the number solved in the player's profile, under
// the scene path followed by "TRotateGame".
//
// The operations are defined by area: TRotateGame.cpp (construction,
// attach, detach, leaving, skip), TRotateGameSetUp.cpp (reset and board
// set-up), TRotateGameFlow.cpp (cells, clicks, flow, solving, hint),
// TRotateGameLevels.cpp (reading the levels from the scene),
// TRotateGameTutorial.cpp and TRotateGameEffects.cpp.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "core/Color.h"
#include "core/TesmiVector2.h"
#include "game/PendingWin.h"
#include "game/TakeUseGamesBase.h"
#include "minigames/rules/RotateRules.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ActiveObject;
class ButtonWidget;
class Clip;

// One piece of the board, or one of the two ends outside it (no pipe clip).
struct sRotateCell {
    boost::shared_ptr<Clip> mPipe;
    // The two directions (0 up, 1 right, 2 down, 3 left) the piece is open to.
    int mEndA = 0;
    int mEndB = 0;
    bool mRotating = false;
    sRotateCell* mNeighbours[4] = {nullptr, nullptr, nullptr, nullptr};
    sRotateCell* mCameFrom = nullptr;

    // A quarter turn clockwise.
    void Rotate();
    bool HasEndToward(int direction) const;
    // The neighbour the flow goes on to: through end A, else end B, to a
    // neighbour that is not where the flow came from and opens back toward
    // this piece; none while this piece turns.
    sRotateCell* NextInFlow();
    // Lights the pipes the flow passes and answers the last cell it reaches.
    sRotateCell* FollowFlow(int cellsLeft);
    // n = rand() mod 4 quarter turns, the pipe clip turned with them.
    void Scramble();
    // The neighbours at both ends point back at this cell.
    void LinkBack();
    // No neighbours, no flow, not turning.
    void Unlink();
};

// The cells of the current level in rows, and its kind table.
class RotateGrid {
public:
    // Discards every cell; rows x width new ones, every kind 0.
    void Resize(int width, int rows);
    int GetWidth() const { return mWidth; }
    int GetRows() const { return mRows; }
    bool Contains(int row, int column) const { return row >= 0 && column >= 0 && row < mRows && column < mWidth; }
    sRotateCell& Cell(int row, int column);
    int& Kind(int row, int column);
    int Kind(int row, int column) const;

private:
    int mWidth = 0;
    int mRows = 0;
    std::vector<std::vector<sRotateCell>> mCells;
    std::vector<int> mKinds;
};

class TRotateGame : public TakeUseGamesBase {
public:
    using StageSolvedCallback = boost::function<void(int, bool)>;

    static constexpr const char* kClassName = "TRotateGame";
    static constexpr const char* kTextTable = "properties\\localized\\Rotate.xml";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Rotate.xml";
    static constexpr const char* kResourceGroup = "RotateGame";
    static constexpr int kFirstPipeId = 2000;
    static constexpr int kLeaveIds[] = {1050, 1051};
    static constexpr float kTurnTime = 0.25f;
    static constexpr float kTurnSpeed = -360.0f;
    static constexpr float kEffectsTime = 3.0f;
    static constexpr float kUnlockResetTime = 4.0f;
    static constexpr float kBoardHeight = 420.0f;

    TRotateGame(TesmiAppBase* app, const std::string& scenePath);
    // The copy a saved callback's archive makes has no application or scene.
    TRotateGame() : TRotateGame(nullptr, std::string()) {}
    ~TRotateGame() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    void SetSingleStageMode() { mSingleStage = true; }
    void SetWinCallback(const Callback& onWin) { mOnWin = onWin; }
    void SetStageSolvedCallback(const StageSolvedCallback& onSolved) { mOnStageSolved = onSolved; }
    void SetExitCallback(const Callback& onExit) { mOnExit = onExit; }

    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void StartScreen() override;
    void Leave() override;
    // A game won whose leave has not reported its end yet (the win's effects
    // or the leave's transition still running) reports it now: the closing
    // window never reaches the leave, and the win would count for nothing.
    void OnCloseRequest() override;
    const char* GetClassName() const override { return kClassName; }
    bool ShowHint() override;
    void Skip() override;
    void ShowStartHint() override {}
    virtual void ResetPuzzle(bool immediate);

    void ButtonDownId(int id) override;
    void ButtonClicked(int id, int button) override { TakeUseGamesBase::ButtonClicked(id, button); }
    void ButtonLeave(int) override {}
    void ButtonDrag(int, int, int) override {}

    void SetUpScene();
    bool CheckFlow();
    // The level as it stands: the kinds, the hints and the ends' frame positions.
    RotateRules::Level RulesLevel();
    void OnLevelSolved(bool withEffects);
    void LeaveAndWin();
    // The statistics of the game's end, once per attachment.
    void ReportEnd(bool solved);
    void OnResetAreaClick(ActiveObject& area);
    void UnlockReset();
    void StartSkipCountdownIfCompleted();

    // Levels (TRotateGameLevels.cpp).
    void ReadLevels(int level);
    bool PlaceEndNode(sRotateCell& node, int y, int x);
    void LoadBuiltInLevel();
    void PlaceHinge(int hinge);

    // Tutorial (TRotateGameTutorial.cpp).
    void ShowTutorialIntro();
    void PointAtFirstPipe();
    void OnTutorialPipeClicked();
    void ShowResetTutorial();
    void OnResetTutorialClosed();
    void ShowHingeTutorial();
    void ShowQuestionTutorial();
    void ShowSkipTutorial();
    void FinishTutorial();

    // Stage effects (TRotateGameEffects.cpp).
    void PlayStageEffects();
    void PlaySpoutOil();
    void EndSpoutOil();
    void PlayOutOil();
    void EndOutOil();
    void SetHingeOiled(int hinge, bool instant);
    void SetTubeColor(const std::string& path, const Color& color);

    // What the game stands at, for the opener and the tests.
    const std::string& GetScenePath() const { return mScenePath; }
    int GetLevelIndex() const { return mLevelIndex; }
    int GetLevelCount() const { return mLevelCount; }
    int GetWidth() const { return mWidth; }
    int GetRows() const { return mRows; }
    int GetCellWidth() const { return mCellWidth; }
    int GetCellHeight() const { return mCellHeight; }
    bool IsSingleStage() const { return mSingleStage; }
    bool IsInputLocked() const { return mInputLock; }
    bool IsResetLocked() const { return mResetLock; }
    bool IsAllSolved() const { return mAllSolved; }
    bool IsSolvedHere() const { return mSolvedHere; }
    bool IsTutorialOn() const { return mTutorial; }
    bool IsTutorialDone() const { return mTutorialDone; }
    RotateGrid& GetGrid() { return mGrid; }
    sRotateCell& GetStartNode() { return mStart; }
    sRotateCell& GetFinishNode() { return mFinish; }
    const std::map<int, TesmiVector2>& GetHintPositions() const { return mHintPositions; }
    const std::shared_ptr<ButtonWidget>& GetFirstPipeButton() const { return mFirstPipeButton; }
    const boost::shared_ptr<ActiveObject>& GetResetArea() const { return mResetArea; }
    sSubGame& GetSubGame() { return mSubGame; }

private:
    // The set-up waits while the loader thread still places the group's pictures.
    void SetUpWhenLoaded();
    void BuildBoard(float scale);
    // The spout and its oil stand at the side the flow enters the board
    // from, next to its first cell (`scale`: the board's cell scale).
    void PlaceSpoutAtStart(float scale);
    // The level's final tube and the outlet stand at the side the flow leaves
    // the board by, next to its last cell.
    void PlaceFinishAtEnd(float scale);
    // The pipe button of a cell: hidden, still hit, over its clip.
    void MakePipeButton(int row, int column, float x, float y, Image* image);
    void DropPipeButtons();

    sSubGame mSubGame;
    bool mSingleStage = false;
    RotateGrid mGrid;
    sRotateCell mStart;
    sRotateCell mFinish;
    StageSolvedCallback mOnStageSolved;
    Callback mOnExit;
    std::shared_ptr<ButtonWidget> mFirstPipeButton;
    Callback mOnWin;
    // The last puzzle solved: the win waits for the game's end, or for a leave before it.
    PendingWin mPendingWin;
    void ReportWin();
    bool mTutorial = false;
    bool mTutorialDone = false;
    bool mInputLock = false;
    bool mResetLock = false;
    bool mAllSolved = false;
    bool mSolvedHere = false;
    bool mOilAnimation = true;
    bool mFirstSetUp = true;
    int mLevelCount = 1;
    int mLevelIndex = 0;
    int mWidth = 0;
    int mRows = 0;
    int mCellWidth = 0;
    int mCellHeight = 0;
    std::string mScenePath;
    std::map<int, TesmiVector2> mHintPositions;
    boost::shared_ptr<ActiveObject> mResetArea;
    ResourceGroupHandle mResourceGroup;
    // The pipe buttons of the current set-up, dropped by the next one.
    std::vector<std::shared_ptr<ButtonWidget>> mPipeButtons;
    // A leave is under way: a second one (the exit button during the win's
    // leave) would report and close the screen twice.
    bool mLeaving = false;
    // The end's statistics are reported (by the leave or by a window's close).
    bool mEndReported = false;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TRotateGame, "TRotateGame")
