/*
 * Runs the letter riddle screen, from loading its scene and questions to saving how far the player
 * got. The constructor loads the texts and the saved question; OnAttached then queues SetUpScene,
 * which waits for the pictures and rebuilds the scene, the signs and the hidden letter buttons.
 * mQuestionIndex counts from 0 and ties these together: it picks the signs shown, the question set
 * up and the number stored by OnDetached. Leave locks input and lets FinishLeave close the screen
 * after the transition.
 */
#include "minigames/LetterRiddle/TRiddleGame.h"

#include <cstdio>

#include "core/TesmiAppBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonWidget.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TRenderableString.h"
#include "scenegraph/TTransformTree.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

constexpr float kQuestionWidth = 510;

// Joins the parts of a text name: "QUEST_", riddle "X" and 3 give "QUEST_X_3".
std::string QuestionNumber(const char* prefix, const std::string& riddle, int q)
{
    return prefix + riddle + "_" + std::to_string(q);
}

}  // namespace

TRiddleGame::TRiddleGame(TesmiAppBase* app, const std::string& riddleName, const std::string& textTableName,
                         bool holdGroup)
    : TakeUseGamesBase(app), mHoldGroup(holdGroup), mRiddleName(riddleName), mTextTableName(textTableName)
{
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    if (mHoldGroup && mApp)
        mGroup.Assign(mApp->GetResourceGroup(kResourceGroup));
    mSubGame.mScene->SetOwner(this);
    SetCurrentSubGame(&mSubGame);
    if (mApp) {
        mApp->LoadTextTable("properties\\localized\\" + mTextTableName + ".xml", false);
        mApp->LoadTextTable(kCommonTextTable, false);
    }
    // The names count from 1 while mQuestionIndex counts from 0, so index 0 is the question ending
    // in "_1". The answer's name comes first in each entry, the question's second.
    for (int q = 1; q <= kRiddleQuestions; ++q)
        mQuestions.emplace_back(QuestionNumber("ANSWER_", mRiddleName, q), QuestionNumber("QUEST_", mRiddleName, q));
    // A damaged profile may hold any number.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        mQuestionIndex = ClampRiddleQuestion(profile->GetInt(GetProgressKey(), mQuestionIndex));
}

TRiddleGame::~TRiddleGame()
{
    ClearLetterButtons();
    mSubGame.Reset();
}

// StartScreen comes before the loader starts, since its queued set-up waits for the resources
// anyway. The loader runs only if the screen holds its group and Queue reports true.
void TRiddleGame::OnAttached(WidgetManager* manager)
{
    TakeUseGamesBase::OnAttached(manager);
    RaiseFader();
    StartScreen();
    if (mHoldGroup && mGroup.Queue())
        StartResourceLoader();
}

void TRiddleGame::OnDetached(WidgetManager* manager)
{
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        profile->SetInt(GetProgressKey(), std::min(mQuestionIndex, kRiddleQuestions - 1));
    TakeUseGamesBase::OnDetached(manager);
}

void TRiddleGame::StartScreen()
{
    // The loader thread may still be placing the group's pictures: the set-up
    // waits for it.
    mCommandManager.AddCommand([this] { RunWhenResourcesLoaded([this] { SetUpScene(); }); }, 0, BeginTransition());
}

// Runs at each attach, not just the first, so it clears the flags a previous Leave set and loads
// the scene afresh. The question texts are made only once and kept, and the letters are kept if
// they still belong to the current question.
void TRiddleGame::SetUpScene()
{
    mReset();
    mInputLocked = false;
    mLeaving = false;
    // A question closed before the player left is set up by this set-up.
    DropNextRiddle();
    mSubGame.mScene->SetOwner(this);
    mSubGame.mScene->Clear();
    const std::string sceneFile = "properties\\SceneRiddle_" + mRiddleName + ".xml";
    // Without a scene there is nothing to play: input is locked, the fader taken away and the
    // screen closed. Returning here leaves mInitialised as it was.
    if (!mSubGame.mScene->Load(sceneFile)) {
        std::fprintf(stderr, "%s cannot read %s: %s\n", kClassName, sceneFile.c_str(),
                     mSubGame.mScene->GetLastError().c_str());
        mInputLocked = true;
        HideFader();
        CloseAfterLeave();
        return;
    }
    SetCurrentSubGame(&mSubGame);
    // One sign for each question already passed: index 3 shows signs 0, 1 and 2.
    for (int i = 0; i < mQuestionIndex; ++i)
        ShowSign(i);
    // The clips are looked up again because the scene was just cleared and reloaded. They are
    // named from t1 but stored from 0.
    for (int n = 1; n <= kRiddleTeeth; ++n)
        mTeeth[static_cast<std::size_t>(n - 1)] = mScene->FindClip("_root.Teeth.t" + std::to_string(n));
    if (mHud)
        mScene->ReplaceClipWithContent("_root.Menu", mHud, "Menu", false);
    // Has to follow the scene's loading, because the buttons are placed from its "_root.Answer"
    // clip.
    CreateLetterButtons();
    if (!mInitialised)
        CreateQuestionTexts();
    // Letters of another question (the player left in the pause after a
    // solved one) are generated anew.
    SetUpQuestion(!mInitialised || mLettersQuestion != mQuestionIndex);
    if (mHud) {
        mHud->SetMode(0);
        mHud->ChangeMode(2, [this] { ResetSkipTimer(); });
    }
    CompleteSetUp(false);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) {
        hud->SetSkipModeAllowed(true);
        hud->ShowMinigameExitButton(true);
    }
    FadeIn();
    TutorialStep(0);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->TryLoadQuestionHints(kQuestionHintsFile, false, 0);
    mInitialised = true;
    PlaySoundByName(kStartSound, 0, 1.0, false, -1, false);
}

// Each button is forgotten and taken from its parent before the pointer is dropped, so it is still
// alive for both calls. The list then holds kRiddleTeeth empty entries, so indexing by tooth works
// even when no buttons are made.
void TRiddleGame::ClearLetterButtons()
{
    for (std::shared_ptr<ButtonWidget>& button : mLetterButtons) {
        if (button) {
            ForgetOwnedWidget(button.get());
            if (button->GetParent())
                button->RemoveFromParent();
        }
        button.reset();
    }
    mLetterButtons.assign(static_cast<std::size_t>(kRiddleTeeth), nullptr);
}

// Sets x and y to 0 first, so they are defined even when the clip is missing and false is
// returned.
bool TRiddleGame::AnswerOrigin(float& x, float& y) const
{
    x = y = 0;
    const boost::shared_ptr<Clip> answer = mScene ? mScene->FindClip("_root.Answer") : nullptr;
    if (!answer)
        return false;
    const TesmiVector2 at = answer->GetTranslationAbsolute();
    x = at.x;
    y = at.y;
    return true;
}

// Gives 0 when the picture cannot be found.
float TRiddleGame::ToothWidth() const
{
    const Image* tooth = FindResourceImage(kToothImage);
    return tooth ? static_cast<float>(tooth->GetWidth()) : 0.0f;
}

void TRiddleGame::CreateLetterButtons()
{
    ClearLetterButtons();
    float ax = 0, ay = 0;
    // Without "_root.Answer" there is nowhere to place the teeth's buttons.
    if (!AnswerOrigin(ax, ay))
        return;
    const int width = static_cast<int>(ToothWidth());
    Font* font = gResourceManager ? gResourceManager->FindFont(kAnswerFont) : nullptr;
    const int height = font ? static_cast<int>(font->GetHeight()) : 0;
    for (int k = 0; k < kRiddleTeeth; ++k) {
        const std::shared_ptr<ButtonWidget> button = CreateButton(nullptr, L"", nullptr, kFirstLetterId + k);
        if (!button)
            continue;
        // The buttons stand one tooth width apart but are 4 pixels narrower. With a tooth of 60
        // and the answer at 100, button 2 covers 220 to 276 and the next starts at 280.
        button->ResizeWithHitRect(k * width + static_cast<int>(ax), static_cast<int>(ay), width - 4, height);
        button->SetVisible(false);
        // The button is not drawn but still takes clicks, so the tooth in the scene appears to be
        // what is pressed.
        button->SetHitWhenHidden(true);
        mLetterButtons[static_cast<std::size_t>(k)] = button;
    }
}

void TRiddleGame::CreateQuestionTexts()
{
    mQuestionTexts.clear();
    Font* font = gResourceManager ? gResourceManager->FindFont(kQuestionFont) : nullptr;
    for (const auto& question : mQuestions) {
        // Each question gets two texts, white first and then black, so question index 3 has
        // entries 6 and 7. Code that reads mQuestionTexts depends on this order.
        for (const bool shadow : {false, true}) {
            const auto text = boost::make_shared<TRenderableString>(question.second, font);
            text->SetTextColorRGBA(shadow ? 0 : 255, shadow ? 0 : 255, shadow ? 0 : 255, 255);
            text->SetWidth(kQuestionWidth);
            text->SetAlignment(0);
            text->ApplyAlignment(-1);
            mQuestionTexts.push_back(text);
        }
    }
}

void TRiddleGame::Update()
{
    TakeUseGamesBase::Update();
    SetNeedsRedraw();
}

void TRiddleGame::UpdateElapsed(float seconds)
{
    TakeUseGamesBase::UpdateElapsed(seconds);
}

// Later calls paint over earlier ones: the scene lies lowest, then the particles, then the
// overlays.
void TRiddleGame::Draw(Graphics& g)
{
    if (mScene)
        mScene->Draw(&g);
    DrawParticles(&g);
    DrawOverlays(&g);
}

void TRiddleGame::Skip()
{
    Finish(false);
}

// The flag makes a second call during the transition do nothing, so the statistics and the closing
// are not queued twice. SetUpScene clears it when the screen is entered again.
void TRiddleGame::Leave()
{
    if (mLeaving)
        return;
    mLeaving = true;
    mInputLocked = true;
    DropNextRiddle();
    // Copied before the base class's Leave and captured by value, so FinishLeave reports the
    // result as it stood when the player left.
    const bool won = mWon;
    TakeUseGamesBase::Leave();
    CallLater([this, won] { FinishLeave(won); }, BeginTransition());
}

// Records the statistics before the screen is closed.
void TRiddleGame::FinishLeave(bool won)
{
    StatsLevelEnd(won);
    StatsCompletion(won);
    CloseAfterLeave();
}

}  // namespace Tesmi
