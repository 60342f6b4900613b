#pragma once
// The wheels minigame: arms around a table, each with a four-position wheel
// linked to a partner that turns with it (left click forward, right click
// back). A stage is solved when every wheel in play stands at the stage's
// target; each solved stage moves the target on and adds a wheel, from 4
// wheels up to the scene's "MaxWheels". The reset button scrambles the stage
// again, the hint shows the next clicks of a searched solution as circling
// arrows, and the reached stage is kept in the profile per location letter.
//
// The operations are defined by area: TMinigameWheels2D.cpp (construction,
// frame, leaving), TMinigameWheels2DSetUp.cpp (scene set-up, variants,
// tutorial), TMinigameWheels2DBoard.cpp (clicks, reset, stages, wheels and
// arms), TMinigameWheels2DGlows.cpp and TMinigameWheels2DHint.cpp.
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "game/PendingWin.h"
#include "game/TakeUseGamesBase.h"

namespace Tesmi {

class ActiveObject;

class TMinigameWheels2D : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TMinigameWheels2D";
    static constexpr const char* kSceneFile = "properties\\SceneWheels2D.xml";
    static constexpr const char* kTextTable = "properties\\localized\\Wheels2D.xml";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Wheels.xml";
    static constexpr const char* kResourceGroup = "WheelsMinigame2D";
    static constexpr const char* kStoredCountSuffix = "_LAST_WHEELS_NR";
    static constexpr float kStageEffectsTime = 4.0f;
    static constexpr float kLeaveDelay = 2.0f;
    static constexpr float kGlowFadeTime = 1.0f;
    static constexpr float kGlowHideTime = 0.95f;
    static constexpr float kArrowSpeed = 200.0f;
    static constexpr float kArrowTurns = 3.0f;
    static constexpr float kArrowRadiusStep = 13.0f;
    static constexpr const char* kArrowParticle = "PARTICLE_WHEELS2D_ARROW";

    using WinCallback = boost::function<void()>;
    using ExitCallback = boost::function<void(int)>;

    // The letter ("D" or "K") picks the scene variant and the profile key.
    TMinigameWheels2D(TesmiAppBase* app, const std::string& letter);
    // A screen without an application, as a saved game's reader makes one.
    TMinigameWheels2D() : TMinigameWheels2D(nullptr, "") {}
    ~TMinigameWheels2D() override;

    // A saved callback meets the screen as an identity only.
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    void SetWinCallback(const WinCallback& callback) { mWinCallback = callback; }
    void SetExitCallback(const ExitCallback& callback) { mExitCallback = callback; }

    // --- Screen (TMinigameWheels2D.cpp) ---
    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    // The HUD's end button: finishes the game as given up.
    void Skip() override;
    void ShowStartHint() override {}
    // The profile key of the reached stage for the letter.
    static std::string StoredCountKey(const std::string& letter);

    // --- Set-up (TMinigameWheels2DSetUp.cpp) ---
    void SetUpScene();
    void LavaBlow(int blow);
    void ShowTutorial(int step);
    void OnPanelReady();
    void OnTutorialWheelPointed();

    // --- Board (TMinigameWheels2DBoard.cpp) ---
    void OnWheelClick(ActiveObject& object);
    void OnWheelRightClick(ActiveObject& object);
    void OnWheelEnter(int arm);
    void OnWheelLeave(int arm);
    void OnResetClick(ActiveObject& object);
    void RotateWheel(bool forward, int wheel, bool animated);
    void BuildLinks();
    void Scramble(int complexity);
    bool IsSolved() const;
    void DisableWheels();
    void EnableWheels();
    void StageCompleted(bool quickly, bool success);
    void NextStage(bool quickly, bool success);
    void AddWheel(int count, bool quickly);
    void SpawnWheel(std::string path, bool quietly);
    void PlaceWheelObjects();
    void PauseAllDust();
    void PlaceArm(int arm, bool immediately);
    void TurnWheelsToPositions(float seconds);
    void SpinWheels(float seconds);
    void FinishGame();
    void UpdateTargetColour();

    // Registered finish of the leaving transition: closes the screen and,
    // after a finish, reports the statistics.
    void mCloseAfterLeave(bool finished, bool won);

    // --- Glows (TMinigameWheels2DGlows.cpp) ---
    void UpdateGoodGlow(int wheel, bool animated);
    void UpdateGoodGlows(bool animated);
    void FadeOutGoodGlows();

    // --- Hint (TMinigameWheels2DHint.cpp) ---
    bool UseHint() override;
    void ShowMoveArrow(int wheel, int order);

    // --- State, for the screen's own parts and for tests ---
    const std::vector<int>& GetPositions() const { return mPositions; }
    const std::vector<int>& GetLinks() const { return mLinks; }
    int GetWheelCount() const { return mWheelCount; }
    int GetStoredWheelCount() const { return mStoredWheelCount; }
    int GetTargetIndex() const { return mTargetIndex; }
    unsigned GetTargetColour() const { return mTargetColour; }
    int GetMaxWheels() const { return mMaxWheels; }
    bool IsGameFinished() const { return mFinished; }
    bool IsLeaving() const { return mLeaving; }
    bool IsSetUp() const { return mSetUp; }
    const std::vector<boost::shared_ptr<ActiveObject>>& GetWheelObjects() const { return mWheelObjects; }
    const boost::shared_ptr<ActiveObject>& GetResetButton() const { return mResetButton; }
    const std::string& GetLocationLetter() const { return mLocationLetter; }

private:
    // The five scene values; false (logged) when one is missing or no number.
    bool ReadSceneValues();
    void SetUpVariant();
    void MakeWheelObjects();
    void WheelClicked(ActiveObject& object);
    // "_root.Table.Arm<arm>" and the wheel clip below it.
    static std::string ArmPath(int arm);
    static std::string WheelPath(int arm);
    boost::shared_ptr<Clip> FindClipOfScene(const std::string& path) const;
    void PlayTurnSounds(const char* loop, const char* end, float seconds);

    sSubGame mSubGame;
    std::vector<boost::shared_ptr<ActiveObject>> mWheelObjects;
    boost::shared_ptr<ActiveObject> mResetButton;
    std::vector<int> mPositions;
    std::vector<int> mLinks;
    int mWheelCount = 4;
    int mStoredWheelCount = 4;
    int mTargetIndex = 1;
    unsigned mTargetColour = 0xFFDC00EF;
    bool mTurnForward = true;
    // Set by a solved last stage or the end button; the exit button leaves unfinished.
    bool mFinished = false;
    bool mStartSoundPlayed = false;
    bool mSetUp = false;
    bool mLeaving = false;
    std::string mLocationLetter;
    int mMaxWheels = 0;
    float mWheelsRotationTime = 0;
    float mNextStageTime = 0;
    int mComplexity = 0;
    float mResetTime = 0;
    WinCallback mWinCallback;
    ExitCallback mExitCallback;
    // The click that solves a stage keeps the next one reached at once, and
    // the last stage's keeps the win, which waits for the game's end or a
    // leave before it (the stage's effects and the leave take about 6 s).
    PendingWin mPendingWin;
    void KeepStageSolved();
    void ReportWin();
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TMinigameWheels2D, "TMinigameWheels2D")
