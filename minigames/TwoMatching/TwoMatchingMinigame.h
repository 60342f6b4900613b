#pragma once
// The pair-matching minigame: stages of pictures read from a level file, of
// which the player presses the one pair; the pair flies into the stage
// counter, dust sweeps the board and the next stage comes, until the last
// stage reports the win. The reached stage is kept in the profile.
//
// The screen's operations are defined by area: TwoMatchingMinigame.cpp
// (construction, set-up, leaving, frame work), TwoMatchingMinigameTutorial.cpp
// (tutorial, hint, skip, scoring and statistics, dust), TwoMatchingLevelFile.cpp
// (the level file), TwoMatchingGame.cpp (the board's stages and presses) and
// TwoMatchingGameEffects.cpp (the board's glow, flights, counter and wobble).
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "game/PendingWin.h"
#include "game/TakeUseGamesBase.h"
#include "minigames/rules/TwoMatchingRules.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ButtonWidget;
class Clip;
class TCommand;
class TMenuWidget;
class WidgetContainer;

class TwoMatchingMinigame : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TwoMatchingMinigame";
    static constexpr const char* kSceneFile = "properties\\SceneTwoMatchingMinigame.xml";
    static constexpr const char* kTextTable = "properties\\localized\\TwoMatching.xml";
    // The question button's page.
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Matching.xml";
    static constexpr const char* kLevelFolder = "properties\\MinigameInstances\\TwoMatchingLevels\\";
    static constexpr const char* kPointsProperty = "TWO_MATCHING_ELEMENTS";
    static constexpr const char* kStartSound = "SND_COMMON_MG_START";
    static constexpr const char* kFinishSound = "SND_COMMON_MG_FINISH";
    static constexpr const char* kDustSound = "SOUND_MINIGAME_TWOMATCHING_DUST";
    static constexpr const char* kTutorialTexts[] = {"TWOMATCHING_TUTORIAL_1", "TWOMATCHING_TUTORIAL_2",
                                                     "TWOMATCHING_TUTORIAL_3", "TWOMATCHING_TUTORIAL_4"};
    static constexpr int kFirstElementId = 487110;
    static constexpr float kHintCountdown = 60.0f;
    static constexpr float kLeaveDelay = 2.0f;
    static constexpr float kHintZoomTime = 0.3f;

    // One dust effect of the sweep between stages.
    struct DustEffect {
        const char* particle;
        float x;
        float y;
        float delay;
    };
    static const DustEffect kDust[7];

    class TwoMatchingGame;
    using WinCallback = boost::function<void(bool)>;

    TwoMatchingMinigame(TesmiAppBase* app, const std::string& levelName);
    ~TwoMatchingMinigame() override;

    void SetWinCallback(const WinCallback& onWin) { mOnWin = onWin; }

    // Lifecycle (TwoMatchingMinigame.cpp).
    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    // The scene with the held item on "_root.Picked", the particles and the
    // overlays; the frame update and keys are the base screen's.
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    void ShowStartHint() override {}
    void ButtonDownId(int id) override;
    void ButtonClicked(int id, int button) override { TakeUseGamesBase::ButtonClicked(id, button); }

    // Hint, skip and tutorial (TwoMatchingMinigameTutorial.cpp).
    bool ShowHint() override;
    void Skip() override;
    void ResetHintTimer();
    void TutorialStep(int step);
    bool IsTutorialSeen() const;

    // What the board reports.
    void RecordStageStart();
    void RecordMove(bool correct);
    void OnStageClosed();
    void OnPairShown();
    void OnBoardSolved();
    void ShowDust();

    // Reads the level file into a new board; false, with the reason logged,
    // when the file does not load.
    bool LoadLevelFile(const std::string& path);

    const std::string& GetLevelName() const { return mLevelName; }
    // The profile key of the reached stage: level name + class name.
    std::string StageKey() const { return mLevelName + kClassName; }
    int GetStoredStage() const { return mStoredStage; }
    const boost::shared_ptr<TwoMatchingGame>& GetGame() const { return mGame; }
    const boost::shared_ptr<Scene>& GetScreenScene() const { return mSubGame.mScene; }
    TMenuWidget* GetMenuWidget() const;

private:
    void SetUpScene();
    // The set-up waits while the loader still fills the group's pictures.
    void SetUpWhenLoaded();
    void StartTutorialIfNew();
    void ShowHintPair();
    // The HUD's end button hidden, its used flag kept as it was.
    void HideEndButtonKeepingUse();
    // The win callback, once per board.
    void ReportWin();

    std::string mLevelName;
    sSubGame mSubGame;
    ResourceGroupHandle mGroup;
    boost::shared_ptr<TwoMatchingGame> mGame;
    WinCallback mOnWin;
    int mStoredStage = 0;
    // The stage after the last pair found: from its press on, the one the
    // board comes back to.
    int mReachedStage = 0;
    // The last pair found: the win waits for the board's end, or for a leave before it.
    PendingWin mPendingWin;
    bool mLeaving = false;
};

class TwoMatchingMinigame::TwoMatchingGame {
public:
    using SystemPtr = TGameBaseWidget::SystemPtr;
    struct Elem : TwoMatchingPiece {
        std::shared_ptr<ButtonWidget> button;
        boost::shared_ptr<Clip> clip;
    };
    struct Stage {
        std::string name;
        float unused1 = 0;
        float unused2 = 1.0f;
        boost::shared_ptr<Clip> clip;
        std::vector<Elem> elements;
    };

    static constexpr const char* kSupportImage = "IMAGE_MINIGAME_TWOMATCHING_SUPPORT";
    static constexpr const char* kGlowImage = "IMAGE_MINIGAME_TWOMATCHING_GLOW1";
    static constexpr const char* kCounterImage = "IMAGE_MINIGAME_TWOMATCHING_STAGE_COUNTER_SUPPORT";
    static constexpr const char* kSelectParticle = "PARTICLE_FIND_TWO_MATCH_ONE_TYPED";
    static constexpr const char* kMatchedParticle = "PARTICLE_FIND_TWO_MATCH_TWO_MATCHED";
    static constexpr const char* kSelectSound = "SND_COMMON_ROCK_OK";
    static constexpr const char* kGoodSound = "SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH";
    static constexpr const char* kBadSound = "SOUND_MINIGAME_TWOMATCHING_BAD_MATCH";
    static constexpr const char* kSlotSound = "SOUND_MINIGAME_TWOMATCHING_END_LEVEL";
    static constexpr const char* kSlotPrefix = "_root.Slot";
    static constexpr float kPairTime = 2.0f;
    static constexpr float kSlotLead = 0.3f;
    static constexpr float kNextStageDelay = 3.0f;
    static constexpr float kGlowPulse = 2.0f;
    static constexpr float kGlowRepeat = 2.05f;
    static constexpr float kFlightStart = 0.8f;
    static constexpr float kFlightTime = 1.2f;
    static constexpr float kButtonShare = 0.9f;
    static constexpr float kTurnedScale = 0.8f;

    // One swing of the wobble.
    struct Swing {
        float delay;
        float duration;
        float degreesPerSecond;
    };
    static const Swing kWobble[8];

    // A null button parent is the screen's widget manager.
    TwoMatchingGame(WidgetContainer* buttonParent, TwoMatchingMinigame* owner);
    ~TwoMatchingGame();

    void SetOnAllDone(const boost::function<void()>& onAllDone) { mOnAllDone = onAllDone; }
    // Stage control (TwoMatchingGame.cpp).
    void StartAtStage(int stage);
    void SetStage(unsigned stage);
    void NextStageLater();
    void BuildStage();
    void OnElementPressed(int id);
    void CloseStage();
    bool FindPair(Elem*& first, Elem*& second);
    // Every element button leaves the widget tree and the screen's list.
    void DropAllButtons();

    // Animations (TwoMatchingGameEffects.cpp).
    void AddGlow(Elem& element);
    void PulseGlow(const boost::shared_ptr<TFader>& a, const boost::shared_ptr<TFader>& b);
    void RemoveGlow(Elem& element);
    void StopGlows();
    void ShowSelectEffect(const Elem& element);
    float AnimatePair(Elem& first, Elem& second);
    void AttachParticle(const std::string& id, const boost::shared_ptr<Clip>& clip, float delay, float duration);
    void PutIntoSlot(const Elem& element, bool withEffects);
    void WobblePair(Elem& a, Elem& b);
    void Wobble(Elem& element);

    std::vector<Stage>& GetStages() { return mStages; }
    const std::vector<Stage>& GetStages() const { return mStages; }
    unsigned GetCurrentStage() const { return mCurrentStage; }
    void SetCurrentStage(unsigned stage) { mCurrentStage = stage; }
    const Elem* GetSelected() const { return mSelected; }
    const boost::shared_ptr<Clip>& GetGameClip() const { return mGameClip; }
    void SetGameClip(const boost::shared_ptr<Clip>& clip) { mGameClip = clip; }
    const boost::shared_ptr<Clip>& GetLevelsClip() const { return mLevelsClip; }
    std::size_t GetGlowCommandCount() const { return mGlowCommands.size(); }

private:
    Stage* CurrentStage();
    void DropButton(Elem& element);
    // The clip of the screen scene at the path; empty without one.
    boost::shared_ptr<Clip> ScreenClip(const std::string& path) const;

    std::vector<Stage> mStages;
    unsigned mCurrentStage = 0;
    Elem* mSelected = nullptr;
    boost::function<void()> mOnAllDone;
    boost::shared_ptr<Clip> mGameClip;
    boost::shared_ptr<Clip> mLevelsClip;
    WidgetContainer* mButtonParent;
    TwoMatchingMinigame* mOwner;
    std::vector<boost::shared_ptr<TCommand>> mGlowCommands;
    // The counter pictures' faders, which their clips hold only weakly.
    std::vector<boost::shared_ptr<TFader>> mSlotFaders;
};

}  // namespace Tesmi
