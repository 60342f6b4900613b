#pragma once
// The letter riddle of the ancient chest: the chest asks four questions and
// shows each answer on eight teeth of its lock, one letter per tooth. A click
// turns a tooth to its next of four candidate letters; when the teeth spell
// the answer the question's sign lights and, 3.0 s later, the next question
// follows. After the fourth the teeth drop apart, the item inside shows, the
// win callback runs and the screen leaves 6.0 s later. The question reached
// is kept in the profile under riddle name + "TRiddleGame".
//
// The operations are defined by area: TRiddleGame.cpp (construction,
// set-up, update, leaving), TRiddleGameQuestions.cpp (letters, teeth,
// solved questions, the chest opening) and TRiddleGameHints.cpp (the hint,
// the tutorial and the skip timer).
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "game/TakeUseGamesBase.h"
#include "minigames/rules/RiddleRules.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ButtonWidget;
class Clip;
class TCommand;
class TImageExRenderable;
class TRenderableString;
class TTransformTree;

// The image of a clip: its own content when that is an image, else the first
// found in its child clips, depth first, in child order; none without one.
boost::shared_ptr<TImageExRenderable> FindImageInClip(const boost::shared_ptr<Clip>& clip);

class TRiddleGame : public TakeUseGamesBase {
public:
    using WinCallback = boost::function<void(bool)>;

    static constexpr const char* kClassName = "TRiddleGame";
    static constexpr const char* kResourceGroup = "RiddleMinigame";
    static constexpr const char* kTutorialName = "AncientChest";
    static constexpr const char* kCommonTextTable = "properties\\localized\\Riddle_Common.xml";
    static constexpr const char* kQuestionHintsFile = "properties/QuestionHints/Riddle.xml";
    static constexpr const char* kToothImage = "IMAGE_DUNGEON_RIDDLE_TOOTH_01";
    static constexpr const char* kQuestionFont = "FONT_DUNGEON_RIDDLE_QUESTION";
    static constexpr const char* kAnswerFont = "FONT_DUNGEON_RIDDLE_ANSWER";
    static constexpr const char* kSwitchSound = "SOUND_ANCIENT_CHEST_SWITCH_LETTER";
    static constexpr const char* kLevelFinishedSound = "SOUND_ANCIENT_CHEST_LEVEL_FINISHED";
    static constexpr const char* kNewRiddleSound = "SOUND_ANCIENT_CHEST_NEW_RIDDLE";
    static constexpr const char* kTeethMoveSound = "SOUND_ANCIENT_CHEST_TEETH_MOVE";
    static constexpr const char* kStartSound = "SND_COMMON_MG_START";
    static constexpr const char* kFinishSound = "SND_COMMON_MG_FINISH";
    static constexpr const char* kHintParticle = "PARTICLE_ANCIENT_CHEST_HINT";
    static constexpr const char* kLetterParticles[3] = {"PARTICLE_ANCIENT_CHEST_A", "PARTICLE_ANCIENT_CHEST_X",
                                                        "PARTICLE_ANCIENT_CHEST_Z"};
    static constexpr const char* kTutorialText1 = "ANCIENT_CHEST_TUTORIAL_1";
    static constexpr const char* kTutorialText2 = "ANCIENT_CHEST_TUTORIAL_2";
    static constexpr int kFirstLetterId = 6531;
    static constexpr float kNextRiddleDelay = 3.0f;
    static constexpr float kOpenChestTime = 6.0f;
    static constexpr float kHintLetterDelay = 1.0f;
    static constexpr float kSkipTime = 60.0f;

    TRiddleGame(TesmiAppBase* app, const std::string& riddleName, const std::string& textTableName, bool holdGroup);
    ~TRiddleGame() override;

    void SetWinCallback(const WinCallback& callback) { mWinCallback = callback; }
    const WinCallback& GetWinCallback() const { return mWinCallback; }

    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    bool ShowHint() override;
    void Skip() override;
    void ShowLocationStartHint() override {}
    void ButtonDownId(int) override {}
    void ButtonClicked(int id, int button) override;

    // --- Set-up (TRiddleGame.cpp) ---

    void SetUpScene();
    void CreateLetterButtons();
    void ClearLetterButtons();
    void CreateQuestionTexts();

    // --- Questions and the chest (TRiddleGameQuestions.cpp) ---

    void SetUpQuestion(bool generate);
    void GenerateLetters();
    bool IsAnswerComplete() const { return IsRiddleAnswerComplete(mLetters, mAnswer); }
    void RefreshAnswer();
    void ShowQuestion();
    // Puts the content in place of the child of that name of the place clip,
    // so that it stands where the place stands; nothing without the place
    // or its child.
    void ReplacePlaceChild(const std::string& place, const std::string& child,
                           const boost::shared_ptr<TTransformTree>& content);
    void ShowSign(int index);
    void CelebrateSign(int index);
    void QuestionSolved(bool solved);
    void NextRiddle();
    void UnlockInput() { mInputLocked = false; }
    void Finish(bool won);
    float OpenChest();

    // --- Hints, tutorial and skip timer (TRiddleGameHints.cpp) ---

    void RevealHints();
    std::wstring GetWrongLetters() const { return WrongRiddleLetters(mLetters, mAnswer); }
    void HintLetter(int position);
    void SetLetter(wchar_t c, int position, bool solved);
    void TutorialStep(int step);
    void ResetSkipTimer();

    // --- State ---

    const std::string& GetRiddleName() const { return mRiddleName; }
    std::string GetProgressKey() const { return mRiddleName + kClassName; }
    int GetQuestionIndex() const { return mQuestionIndex; }
    bool IsInputLocked() const { return mInputLocked; }
    bool IsWon() const { return mWon; }
    bool IsInitialised() const { return mInitialised; }
    const std::wstring& GetAnswer() const { return mAnswer; }
    int GetAnswerLength() const { return mAnswerLength; }
    const RiddleLetters& GetLetters() const { return mLetters; }
    std::wstring GetShownLetters() const { return ShownRiddleLetters(mLetters, mAnswerLength); }
    bool IsLocked(int position) const { return mLocked[static_cast<std::size_t>(position)]; }
    const std::vector<std::pair<std::string, std::string>>& GetQuestions() const { return mQuestions; }
    const std::vector<std::shared_ptr<ButtonWidget>>& GetLetterButtons() const { return mLetterButtons; }
    const boost::shared_ptr<Clip>& GetTooth(int n) const { return mTeeth[static_cast<std::size_t>(n)]; }
    // The letter glyph shown for an answer position; none before the set-up.
    boost::shared_ptr<TRenderableString> GetLetterGlyph(int position) const;
    bool IsNextRiddlePending() const { return static_cast<bool>(mNextRiddleCommand); }

protected:
    // The absolute place of "_root.Answer"; (0, 0) without it.
    bool AnswerOrigin(float& x, float& y) const;
    float ToothWidth() const;
    // The answer's glyphs in the colour, each letter in its own node.
    boost::shared_ptr<class TTransformTree> BuildLetters(bool shadow);
    void DropNextRiddle();
    void FinishLeave(bool won);

    ResourceGroupHandle mGroup;
    bool mHoldGroup = false;
    std::string mRiddleName;
    std::string mTextTableName;
    sSubGame mSubGame;
    bool mInputLocked = false;
    int mQuestionIndex = 0;
    std::array<boost::shared_ptr<Clip>, kRiddleTeeth> mTeeth;
    std::array<bool, kRiddleTeeth> mLocked{};
    bool mWon = false;
    WinCallback mWinCallback;
    std::vector<std::pair<std::string, std::string>> mQuestions;
    bool mInitialised = false;
    std::wstring mAnswer;
    RiddleLetters mLetters{};
    std::vector<boost::shared_ptr<TRenderableString>> mQuestionTexts;
    int mAnswerLength = 0;
    std::vector<std::shared_ptr<ButtonWidget>> mLetterButtons;
    // The question the letters were generated for; -1 before the first.
    int mLettersQuestion = -1;
    boost::shared_ptr<TCommand> mNextRiddleCommand;
    bool mLeaving = false;
};

}  // namespace Tesmi
