#pragma once
// The trap minigame: stages on a square board behind lightning barriers. The
// heroine crosses each board to its last column by the arrows or the keys;
// the lever restarts the stage. The board's rules are the engine-free
// TrapBoard; this screen shows them (it is the board's view) and runs the
// stages, hints, tutorial, skip and leave.
//
// The members are defined by area: TrapMiniGame.cpp (construction, stages,
// input, skip, leave), TrapMiniGameBoard.cpp (the board's clips and
// animations) and TrapMiniGameHints.cpp (hints and tutorial).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/GamesBase.h"
#include "game/PendingWin.h"
#include "minigames/rules/TrapBoard.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ButtonWidget;
class Clip;
class TImageExRenderable;
class TTransformTree;

class TrapMiniGame : public GamesBase, private TrapBoardView {
public:
    static constexpr const char* kClassName = "TrapMiniGame";
    static constexpr const char* kSceneFile = "properties\\SceneTrap.xml";
    static constexpr const char* kTextTable = "properties\\localized\\Trap.xml";
    // The question button's two pages.
    static constexpr const char* kQuestionPage1 = "properties/QuestionHints/Trap1.xml";
    static constexpr const char* kQuestionPage2 = "properties/QuestionHints/Trap2.xml";
    static constexpr int kFirstArrowId = 2000;
    static constexpr int kLeverId = 2004;

    // level: "H", "I" or "L".
    TrapMiniGame(TesmiAppBase* app, const std::string& level);
    ~TrapMiniGame() override;

    void SetWinCallback(const Callback& onWin) { mOnWin = onWin; }
    void SetExitCallback(const Callback& onExit) { mOnExit = onExit; }

    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void KeyDown(int key) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    bool ShowHint() override;
    void Skip() override;
    void ButtonDownId(int id) override { OnButtonDownId(id); }
    void OnButtonDownId(int id);

    bool ReadLevelFile(const std::string& fileName);
    std::string StageFileName() const;
    bool StageFileExists() const;

    // --- State the tests and the tutorial look at ---
    TrapBoard& Board() { return mBoard; }
    int GetStage() const { return mStage; }
    int GetStagesLeft() const { return mStagesLeft; }
    const std::vector<std::shared_ptr<ButtonWidget>>& GetArrowButtons() const { return mArrowButtons; }
    const std::shared_ptr<ButtonEx>& GetLever() const { return mLever; }
    // The lightning barriers of the stages still to play that flicker now.
    int GetBarrierCount() const;
    bool IsTutorialRun() const;
    void TutorialStep(int step);
    std::string CellName(int x, int y) const;
    std::string BoltName(int x, int y) const;
    TesmiVector2 CellToPosition(int x, int y) const;
    TesmiVector2 CellToScene(int x, int y) const;

private:
    // Stages (TrapMiniGame.cpp).
    void SetUpScene();
    void OnHudModeReady();
    void LoadStage();
    void SetUpLever();
    // Takes the arrow buttons out of the widget tree and empties their list.
    void DropArrowButtons();
    void DropOwnedWidget(Widget* widget);
    void AdvanceStage(bool playedFully);
    // A step of the heroine by the arrows or the keys, kept for later while
    // the board moves.
    void PressStep(int direction);
    void TakePendingStep();
    void PlaySound(const char* id, float delay);
    std::string SceneText(const char* variable) const;

    // Board and animations (TrapMiniGameBoard.cpp).
    void BuildBoard();
    boost::shared_ptr<Clip> BoardBlocksClip();
    // The piece's block at the cell, by its name.
    boost::shared_ptr<Clip> BlockClip(int x, int y);
    boost::shared_ptr<Clip> AddBlock(const std::string& imageId, int x, int y, const std::string& name);
    void MakeCrystalBolt(int x, int y);
    void CreateArrows();
    void BobCharacter();
    void AnimateCharacterStep(boost::shared_ptr<Clip> clip, float vx, float vy, float seconds, float delay,
                              bool pushing);
    void SetUpStageLightnings();
    void StageLightning(int index, TesmiVector2 a, TesmiVector2 b, float t);
    void RemoveStageLightning(int index);
    void Tremble(const std::string& clip, float start);
    void ShakeClip(const std::string& clip, int steps, float amplitude, float delay);
    TesmiVector2 MuzzlePoint(const TrapFireEmitter& emitter) const;
    // Draws each fire figure's line, the cells its fire burns, under the
    // pieces; redrawn whenever the lines change.
    void RefreshFireLines();

    // Hints and tutorial (TrapMiniGameHints.cpp).
    void ShowNextHint();
    void UnlockOrStartCountdown();
    TesmiVector2 ClipPosition(const std::string& path) const;

    // The board's view.
    void Later(float seconds, std::function<void()> action) override;
    bool CanMovePieces() override;
    bool HeroineStepping(int fromX, int fromY, int toX, int toY, float delay) override;
    bool MoveBlock(int fromX, int fromY, int toX, int toY, bool heroine, float delay, bool pushing) override;
    void StageComplete() override;
    void ShowRestartHint(int x, int y) override;
    void ShowDescription(const std::string& variable, float fade) override;
    void PlaySound(const std::string& id, float delay) override { PlaySound(id.c_str(), delay); }
    void PlayLoopingSound(const std::string& id, float delay, float stopAfter) override;
    void ShowFireFlare(int x, int y) override;
    void AttachFireParticle(int x, int y) override;
    void SetFireParticlePaused(const TrapFireEmitter& emitter, bool paused) override;
    void LaunchFireball(const TrapFireEmitter& emitter, int dx, int dy, float seconds) override;
    bool FadeOutBlock(int x, int y) override;
    void RemoveBolt(int x, int y) override;
    void ShakeBoard() override;
    void ShowDestroyEffect(int x, int y) override;
    void CrystalBarrierBroken() override;

    std::string mLevel;
    ResourceGroupHandle mGroup;
    boost::shared_ptr<Scene> mScreenScene;
    int mStage = 1;
    int mStagesLeft = 0;
    TrapBoard mBoard;
    float mBoardSize = 0;
    float mBlockScale = 1;
    int mFacing = 0;
    boost::shared_ptr<TImageExRenderable> mHeroineAnimation;
    boost::shared_ptr<TTransformTree> mHeroineTree;
    boost::shared_ptr<Clip> mArrowsClip;
    std::vector<std::shared_ptr<ButtonWidget>> mArrowButtons;
    std::shared_ptr<ButtonEx> mLever;
    boost::shared_ptr<TCommand> mLightningCommands[3];
    // The fire at each emitter's muzzle, by the emitter's place in the list.
    std::vector<SystemPtr> mFireParticles;
    std::map<std::pair<int, int>, std::string> mBoltNames;
    // The group of the fire lines' pictures, in the board's blocks after the
    // floor, and the lines it shows.
    boost::shared_ptr<Clip> mFireLines;
    std::vector<std::vector<std::pair<int, int>>> mDrawnFireLines;
    bool mFirstStart = true;
    bool mStagePlayedCleanly = true;
    bool mPlayedWithoutSkip = true;
    bool mStopBarrierLightning = false;
    bool mBobStarted = false;
    // Once the game has ended (won, skipped or left), pending stage steps are dropped.
    bool mEnded = false;
    // The direction of the step pressed while the board moved; -1 for none.
    int mPendingStep = -1;
    Callback mOnWin;
    Callback mOnExit;
    // The stage after the last one crossed, kept from the step that crosses
    // it while its end still plays; the last stage's crossing keeps the win,
    // which waits for the game's end or a leave before it.
    int mReachedStage = 1;
    bool mWinKept = false;
    PendingWin mPendingWin;
    void KeepStageWon();
    void ReportWin();
};

}  // namespace Tesmi
