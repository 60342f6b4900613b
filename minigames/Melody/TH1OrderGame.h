#pragma once
// The melody minigame of chapter H: eight stalactites hang over water and
// each sways, bobs and sounds its own note when struck. The game plays a
// melody on them and the player strikes them back in the same order; a
// wrong one plays the melody again from its start. Each of the three
// melodies completed drops an ice piece into the water and reports the
// melodies left to the location's progress callback; after the third the
// screen leaves. The count of melodies left is kept in the profile as
// "H1Order", so a returning player goes on with the next melody.
//
// The operations are defined by area: TH1OrderGame.cpp (construction,
// set-up, update, leaving, skipping), TH1OrderGameMelody.cpp (playback,
// strikes, the player's clicks, completed melodies, the hint) and
// TH1OrderGameTutorial.cpp (the first-time tutorial).
#include <array>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "game/TakeUseGamesBase.h"
#include "minigames/rules/MelodyRules.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ActiveObject;
class Image;
class TCommand;

class TH1OrderGame : public TakeUseGamesBase {
public:
    using ProgressCallback = boost::function<void(int)>;

    static constexpr const char* kClassName = "TH1OrderGame";
    static constexpr const char* kResourceGroup = "MacroHGame";
    static constexpr const char* kSceneFile = "properties\\SceneH_Order.xml";
    static constexpr const char* kTextTable = "properties\\localized\\Order.xml";
    static constexpr const char* kQuestionHintsFile = "properties/QuestionHints/Order.xml";
    static constexpr const char* kProgressKey = "H1Order";
    static constexpr const char* kCursorImage = "IMAGE_ORDER_MG_MACHETE_CURSOR";
    static constexpr const char* kPlayMelodySound = "SND_ORDER_PLAY_MELODY";
    static constexpr const char* kBadMoveSound = "SND_ORDER_BAD_MOVE";
    static constexpr const char* kCounterSound = "SND_ORDER_COUNTER";
    static constexpr const char* kStartSound = "SND_COMMON_MG_START";
    static constexpr const char* kFinishSound = "SND_COMMON_MG_FINISH";
    static constexpr const char* kGoodParticle = "PARTICLE_DORVEL_H_SOUND_EFFECT_GOOD";
    static constexpr const char* kBadParticle = "PARTICLE_DORVEL_H_SOUND_EFFECT_BAD";
    static constexpr const char* kSparkleParticle = "PARTICLE_DORVEL_H_WATER_SPARKLE";
    static constexpr const char* kLastTutorialText = "ORDER_HINT_4";
    static constexpr int kCursorType = 15;
    static constexpr float kMelodyDelay = 2.0f;
    static constexpr float kLeaveDelay = 2.0f;
    static constexpr float kSkipTime = 60.0f;

    explicit TH1OrderGame(TesmiAppBase* app);
    ~TH1OrderGame() override;

    void SetProgressCallback(const ProgressCallback& callback) { mProgressCallback = callback; }
    const ProgressCallback& GetProgressCallback() const { return mProgressCallback; }

    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    void Skip() override;
    void ShowStartHint() override {}
    bool UseHint() override;
    virtual void SetUpScene();
    virtual void ResetSkipTimer();
    void ButtonDownId(int) {}
    void ButtonClicked(int id, int button) override;

    // --- Playback and the player's strikes (TH1OrderGameMelody.cpp) ---

    // The notes of the scene's text, the default melody when it has none.
    void ParseSequence(const std::string& text, MelodySequence& out);
    // The current sequence plays from its start 2.0 s later.
    void StartMelody(bool clearInput);
    void PlayNextNote();
    void StrikeStalactite(int index, bool good);
    // Nothing moves for a stalactite the scene has no picture of.
    void SwayStalactite(int index, float scale, float damping, float speed, bool sound);
    void ShakeAll();
    void OnStalactiteClick(ActiveObject& object, int index);
    bool IsInputPrefix() const;
    void CompleteMelody();
    // The sparkle where a dropped ice piece meets the water.
    void SparkleAt(float x, float y);

    // --- Tutorial (TH1OrderGameTutorial.cpp) ---

    void TutorialHint1();
    void TutorialHint2();
    void TutorialHint3();
    void TutorialHint4();
    void TutorialDone();

    // --- State ---

    int GetMelodiesLeft() const { return mMelodiesLeft; }
    const MelodySequence& GetMelody() const { return mMelody; }
    const MelodySequence& GetSequence(int index) const { return mSequences[static_cast<std::size_t>(index)]; }
    const std::vector<int>& GetInput() const { return mInput; }
    const MelodySequence& GetPlaybackQueue() const { return mPlaybackQueue; }
    bool IsMelodyPlaying() const { return mMelodyPlaying; }
    bool IsMelodyStarted() const { return mMelodyStarted; }
    bool IsTutorialPending() const { return mTutorialPending; }
    bool IsClosing() const { return mClosing; }
    const boost::shared_ptr<ActiveObject>& GetStalactite(int index) const
    {
        return mStalactites[static_cast<std::size_t>(index)];
    }

    // The leave's end: the statistics, then the screen goes.
    void FinishLeave(bool solved);
    // The part of the melody struck so far, as a row of squares under the
    // stalactites.
    void DrawProgress(Graphics& g) const;
    static constexpr float kProgressX = 512, kProgressY = 420, kProgressSize = 20, kProgressStep = 32;

protected:
    // The sequence of the melodies left.
    const MelodySequence& CurrentSequence() const
    {
        return mSequences[static_cast<std::size_t>(MelodyIndexFor(mMelodiesLeft))];
    }
    // A note's or a melody start's command, kept so that a skip can drop it.
    void SchedulePlayback(float delay);
    void DropPlayback();
    float SceneFloat(const char* name, float defaultValue) const;

    std::array<boost::shared_ptr<ActiveObject>, kStalactiteCount> mStalactites;
    ResourceGroupHandle mGroup;
    sSubGame mSubGame;
    std::vector<int> mInput;
    ProgressCallback mProgressCallback;
    Image* mMacheteCursor = nullptr;
    int mMelodiesLeft = kMelodyCount;
    float mOscillationSpeed = 100.0f;
    float mOscillationScale = 5.0f;
    float mOscillationDamping = 0.05f;
    bool mMelodyPlaying = false;
    bool mMelodyStarted = false;
    bool mTutorialPending = true;
    MelodySequence mMelody;
    MelodySequence mPlaybackQueue;
    std::array<MelodySequence, kMelodyCount> mSequences;
    Callback mMelodyFinished;
    // After the last melody or a skip: no click, hint or playback is taken.
    bool mClosing = false;
    bool mLeaving = false;
    boost::shared_ptr<TCommand> mPlaybackCommand;
};

}  // namespace Tesmi
