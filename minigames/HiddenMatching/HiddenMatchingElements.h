#pragma once
// The hidden-matching minigame of the chest lids: a board of diamond-shaped
// golden plates over symbol pairs, opened two at a time. An equal pair is
// taken off the board and its points fly to the stage counter; a different
// pair closes again. Two stages, each sized by the level file; the board
// drops in at a stage's start and falls away at its end. The stage reached
// is kept in the profile under the location's name + the class name.
//
// The operations are defined by area: HiddenMatchingElements.cpp
// (construction, set-up, leaving, frame work), HiddenMatchingElementsPlay.cpp
// (clicks, pair checks, scoring, stages, win, skip, hint, tutorial),
// HiddenMatchingElementsLevels.cpp (the level file), HiddenMatchingElementsBoard.cpp
// (placement, pairs, cells, plates) and HiddenMatchingElementsEffects.cpp
// (match effects, the points' flight, the counter, the board's drops).
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "game/PendingWin.h"
#include "game/TakeUseGamesBase.h"
#include "minigames/rules/HiddenMatchingRules.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ButtonWidget;
class Clip;
class TImageExRenderable;
class XMLParser;

class HiddenMatchingElements : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "HiddenMatchingElements";
    static constexpr const char* kResourceGroup = "HiddenMatchingElements";
    static constexpr const char* kSceneFile = "properties\\SceneHiddenMatchingElements.xml";
    static constexpr const char* kTextTable = "properties\\localized\\HiddenMatchingElements.xml";
    static constexpr const char* kQuestionHintsFile = "properties/QuestionHints/HiddenMatchingEl.xml";
    static constexpr const char* kLevelFile = "properties\\MinigameInstances\\HiddenMatchingElements\\LevelsDefinition.xml";
    static constexpr const char* kTutorialName = "HiddenMatchingElements";
    static constexpr const char* kPointsProperty = "HIDDEN_MATCHING_ELEMENTS";
    static constexpr const char* kStartSound = "SND_COMMON_MG_START";
    static constexpr const char* kNewStageSound = "SOUND_HIDDEN_EL_CHEST_NEW_STAGE";
    static constexpr const char* kMatchSound = "SOUND_HIDDEN_EL_CHEST_MATCH";
    static constexpr const char* kStageFinishSound = "SOUND_HIDDEN_EL_CHEST_STAGE_FINISH";
    static constexpr const char* kFinishSound = "SND_COMMON_MG_FINISH";
    static constexpr const char* kRevealSound = "SOUND_HIDDEN_EL_CHEST_REVEAL";
    static constexpr const char* kHideSound = "SOUND_HIDDEN_EL_CHEST_HIDE";
    static constexpr const char* kFlySound = "SOUND_HIDDEN_EL_CHEST_MATCH_FLY";
    static constexpr const char* kHintParticle = "PARTICLE_9NC";
    static constexpr const char* kMatchParticle = "PARTICLE_HIDDEN_EL_CHEST_MATCH";
    static constexpr const char* kPointsParticle = "PARTICLE_HIDDEN_EL_CHEST_POINTS";
    static constexpr const char* kCounterParticle = "PARTICLE_HIDDEN_EL_CHEST_COUNTER";
    static constexpr const char* kHoleImage = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_BACKGROUND_HOLE";
    static constexpr const char* kPlateImage = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_GOLDEN_PLATE";
    static constexpr const char* kFaceImage = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_FACE";
    static constexpr const char* kSymbolImagePrefix = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_SYMBOL_";
    static constexpr const char* kTutorialTexts[] = {"HIDDEN_MATCH_EL_TUTORIAL_2", "HIDDEN_MATCH_EL_TUTORIAL_3",
                                                     "HIDDEN_MATCH_EL_TUTORIAL_4", "HIDDEN_MATCH_EL_TUTORIAL_5",
                                                     "HIDDEN_MATCH_EL_TUTORIAL_6"};
    static constexpr float kSkipTime = 60.0f;
    static constexpr float kMismatchTime = 2.0f;
    static constexpr float kMatchDelay = 1.0f;
    static constexpr float kUnlockAfterMatch = 0.5f;
    static constexpr float kStageEndDelay = 2.0f;
    static constexpr float kSymbolDelay = 0.5f;
    static constexpr float kDropTime = 2.5f;

    // One hidden element; its clips and button go with it.
    struct Element {
        int symbol = 0;
        int line = 0;
        int column = 0;
        bool matched = false;
        std::shared_ptr<ButtonWidget> button;
        boost::shared_ptr<Clip> hole;
        boost::shared_ptr<Clip> plate;
        boost::shared_ptr<Clip> symbolClip;
    };
    using ElementPtr = boost::shared_ptr<Element>;
    using WinCallback = boost::function<void(bool)>;

    HiddenMatchingElements(TesmiAppBase* app, const std::shared_ptr<GamesBase>& screen);
    ~HiddenMatchingElements() override;

    void SetWinCallback(const WinCallback& onWin) { mOnWin = onWin; }

    // Lifecycle (HiddenMatchingElements.cpp).
    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    void ShowStartHint() override {}
    void ButtonDownId(int id) override;
    void ButtonClicked(int id, int button) override { TakeUseGamesBase::ButtonClicked(id, button); }
    void SetUpScene();

    // Play (HiddenMatchingElementsPlay.cpp).
    bool ShowHint() override;
    void Skip() override;
    void StartStage();
    bool CheckMatch();
    void OnPairMatched();
    // The stage's last pair found: the reached stage kept, the last one's win waiting.
    void KeepStageDone();
    void UnlockInput() { mBusy = false; }
    void OnPointsArrived(const TesmiVector2& target);
    void OnStageFinished();
    void OnWon();
    void RevealAllAndFinish();
    void FinishAfterSkip();
    void ShowPairHint();
    void TutorialStep(int step, bool matched);
    void ResetSkipTimer();
    // The points one pair gives in the current stage.
    int PairPoints() const;

    // The level file (HiddenMatchingElementsLevels.cpp): one table for the
    // program, read completely once per run.
    static bool ReadLevels();
    // The same from another file; the tests' and the fuzzer's way in.
    static bool ReadLevelsFrom(const std::string& path);
    static void ReadLevelEntries(XMLParser& reader, const std::shared_ptr<XMLParser>& keepAlive);
    static bool AreLevelsRead() { return sLevelsRead; }
    // Entry 0 for the first stage, 1 for the second; a stage outside 0 to 1
    // gives the nearer entry.
    static const HiddenMatchingLevel& GetLevel(int stage);
    static void SetLevel(int entry, const HiddenMatchingLevel& level);
    // The table as at program start: both entries 0 x 0, not read.
    static void ForgetLevels();

    // Board (HiddenMatchingElementsBoard.cpp).
    void ComputeBoardPlacement();
    TesmiVector2 GetCellPosition(int column, int line);
    TesmiVector2 GetElementCell(int index) const;
    void CreatePairs();
    void BuildBoard();
    boost::shared_ptr<Clip> AddCellClip(const std::string& imageId, int column, int line);
    void ClearBoard();
    bool PlayPlate(int index, bool reverse);
    boost::shared_ptr<TImageExRenderable> FindPlate(int column, int line) const;
    void RevealElement(int index, bool sound);
    void ShowSymbol(const ElementPtr& element);
    void HideElement(int index);
    static std::string GetSymbolImageId(int symbol);
    // The gap factor back to unset, as at program start.
    static void ForgetGapFactor() { sGapFactor = -1.0f; }

    // Effects (HiddenMatchingElementsEffects.cpp).
    void PlayMatchEffect(int first, int second);
    void FlyToCounter(int first, int second);
    void UpdateStageCounter();
    float DropBoardIn();
    float DropBoardOut();

    // State.
    const std::vector<ElementPtr>& GetElements() const { return mElements; }
    int GetStage() const { return mStage; }
    int GetColumns() const { return mColumns; }
    int GetRows() const { return mRows; }
    int GetRemainingPairs() const { return mRemainingPairs; }
    float GetScale() const { return mScale; }
    TesmiVector2 GetOrigin() const { return TesmiVector2(mOriginX, mOriginY); }
    bool IsBusy() const { return mBusy; }
    bool IsFacePending() const { return mFacePending; }
    bool IsFirstChosen() const { return mFirstChosen; }
    int GetFirstIndex() const { return mFirstIndex; }
    bool IsWon() const { return mWon; }
    const std::string& GetProgressKey() const { return mProgressKey; }
    float GetBoardSize() const { return mBoardSize; }
    const boost::shared_ptr<Scene>& GetScreenScene() const { return mSubGame.mScene; }
    // The clip of the screen's scene at the path; empty without one.
    boost::shared_ptr<Clip> SceneClip(const std::string& path) const;

private:
    // Reads "BoardSize"; a missing or non-numeric one is logged and ignored.
    void ReadBoardSize();
    // The element's button leaves the widget tree and the screen's list.
    void DropButton(Element& element);
    void LoadQuestionHints();

    static HiddenMatchingLevel sLevels[HiddenMatching::kStageCount];
    static bool sLevelsRead;
    static float sGapFactor;

    ResourceGroupHandle mGroup;
    sSubGame mSubGame;
    std::vector<ElementPtr> mElements;
    int mColumns = 0;
    int mRows = 0;
    float mScale = 1.0f;
    float mBoardSize = 0;
    float mOriginX = 0;
    float mOriginY = 0;
    bool mBusy = false;
    bool mFacePending = false;
    int mRemainingPairs = 0;
    int mStage = 0;
    std::string mProgressKey;
    boost::function<void(bool)> mTutorialHook;
    bool mFirstChosen = false;
    int mFirstIndex = 0;
    int mSecondIndex = 0;
    float mCellSize = HiddenMatching::kCellSize;
    std::shared_ptr<GamesBase> mScreenArgument;
    bool mWon = false;
    // Set by the first skip or the win: later ones do nothing.
    bool mEnding = false;
    WinCallback mOnWin;
    // The stage after the last one whose pairs are all found: from that
    // match on, the one the game comes back to.
    int mReachedStage = 0;
    // The last stage's last pair: the win waits for the game's end, or for a
    // leave before it.
    PendingWin mPendingWin;
    void ReportWin();
};

}  // namespace Tesmi
