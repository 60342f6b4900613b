// The riddle's questions: the candidate letters of an answer, the glyphs on
// the teeth, the teeth's clicks, a solved question's sign and pause, and the
// chest opening after the last question or a skip.
#include "minigames/LetterRiddle/TRiddleGame.h"

#include <algorithm>
#include <cstdio>

#include <boost/make_shared.hpp>

#include "animation/TFader.h"
#include "animation/TFaderInf.h"
#include "core/IZoomManager.h"
#include "core/Random.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "graphics/widgets/ButtonWidget.h"
#include "platform/CRuntime.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommandManager.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TRenderableString.h"
#include "scenegraph/TTransformTree.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

constexpr float kSoundDelay = 0.5f;
constexpr float kZoomOutTime = 0.5f;
// The drop of the outermost pair over kTeethTime; OpenChest multiplies it by the pair's number.
constexpr float kTeethDrop = 47.0f;
constexpr float kTeethTime = 4.5f;
constexpr float kItemFadeIn = 1.0f;
constexpr float kItemGrowth = 0.3f;
constexpr float kItemFadeOut = 0.5f;
constexpr float kLetterOffset = 32;

// Built at the first call and kept, so the reference stays valid for later calls.
const RiddleRandom& RuntimeRandom()
{
    static const RiddleRandom random{[] { return Platform::CrtRand(); }, [](int n) { return RandInt(n); }};
    return random;
}

// The format must take exactly one int: "_root.Sign%d" with 3 gives "_root.Sign3". Results longer
// than 63 characters are cut.
std::string Numbered(const char* format, int n)
{
    char path[64];
    std::snprintf(path, sizeof path, format, n);
    return path;
}

// The fader moves by `rate` per second for `duration` after `delay`.
void FadeLater(TCommandManager& commands, const boost::shared_ptr<TFader>& fader, float rate, float duration,
               float delay)
{
    // The whole change is rate times duration: -2 per second over 0.5 s takes a fader from 1 to 0.
    // The lambda holds the fader by shared pointer, so it outlives its clip if need be.
    commands.AddStepCommand([fader, rate](float seconds) { fader->AddFade(rate * seconds); }, duration, delay);
}

}  // namespace

boost::shared_ptr<TImageExRenderable> FindImageInClip(const boost::shared_ptr<Clip>& clip)
{
    if (!clip)
        return {};
    if (auto image = boost::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()))
        return image;
    // A child that is not a Clip casts to null, which the recursive call answers with nothing, so
    // the search moves on to the next child.
    for (int i = 0; i < clip->GetChildCount(); ++i)
        if (auto found = FindImageInClip(boost::dynamic_pointer_cast<Clip>(clip->GetChild(i))))
            return found;
    return {};
}

// Brings the question at mQuestionIndex onto the chest. Without generate, the present answer and
// letters are kept and just drawn again with all teeth unlocked.
void TRiddleGame::SetUpQuestion(bool generate)
{
    StatsLevelStart();
    if (mQuestionIndex >= kRiddleQuestions)
        return;
    // A question never starts solved unless every run came out solved.
    if (generate) {
        GenerateLetters();
        // Counts from 1 because one run is already done, so kRiddleGenerateRuns bounds the total.
        for (int runs = 1; runs < kRiddleGenerateRuns && IsAnswerComplete(); ++runs)
            GenerateLetters();
    }
    // Cleared before RefreshAnswer, or the new letters would take the locked colour from the last
    // question's hints.
    mLocked.fill(false);
    RefreshAnswer();
    ShowQuestion();
}

// Looks up the answer under the first string of the question's pair, fits it to the teeth and
// draws candidate letters for it. An index outside mQuestions leaves the previous answer and
// letters untouched.
void TRiddleGame::GenerateLetters()
{
    if (mQuestionIndex < 0 || mQuestionIndex >= static_cast<int>(mQuestions.size()))
        return;
    std::wstring text;
    if (mApp)
        mApp->LookupText(mQuestions[static_cast<std::size_t>(mQuestionIndex)].first, text);
    // Eight teeth and eight locked flags hold no longer answer.
    if (text.size() > static_cast<std::size_t>(kRiddleTeeth) && mLettersQuestion != mQuestionIndex)
        std::fprintf(stderr, "%s: the answer %s has %zu characters; the first %d are used\n", kClassName,
                     mQuestions[static_cast<std::size_t>(mQuestionIndex)].first.c_str(), text.size(), kRiddleTeeth);
    mAnswer = FitRiddleAnswer(text);
    mAnswerLength = static_cast<int>(mAnswer.size());
    // Set after the length message above, so repeated runs for the same question do not print it
    // again.
    mLettersQuestion = mQuestionIndex;
    GenerateRiddleLetters(mAnswer, mLetters, RuntimeRandom());
}

// Gives each letter a node of its own, with the answer position as its child index. GetLetterGlyph
// finds a letter by that index, and OpenChest moves each node with its tooth.
boost::shared_ptr<TTransformTree> TRiddleGame::BuildLetters(bool shadow)
{
    Font* font = gResourceManager ? gResourceManager->FindFont(kAnswerFont) : nullptr;
    const float width = ToothWidth();
    const auto tree = boost::make_shared<TTransformTree>();
    for (int p = 0; p < mAnswerLength; ++p) {
        const auto glyph = boost::make_shared<TRenderableString>(std::string(), font);
        // Row 0 of mLetters holds the letter each tooth shows now.
        glyph->SetText(std::wstring(1, mLetters[0][static_cast<std::size_t>(p)]));
        if (shadow)
            glyph->SetTextColorRGBA(0, 0, 0, 255);
        else if (p == 0 || mLocked[static_cast<std::size_t>(p)])
            glyph->SetTextColorRGBA(254, 254, 98, 255);
        else
            glyph->SetTextColorRGBA(255, 255, 255, 255);
        glyph->SetWidth(width);
        glyph->SetAlignment(0);
        glyph->ApplyAlignment(0);
        const auto node = boost::make_shared<TTransformTree>(glyph);
        node->SetTranslation(width * static_cast<float>(p) + kLetterOffset, 0);
        tree->AddChild(node);
    }
    // Moves the whole row to the answer's first tooth. With first tooth 2, the letter at position
    // 1 ends up three tooth widths plus kLetterOffset from the place.
    tree->SetTranslation(width * static_cast<float>(RiddleFirstTooth(mAnswerLength)), 0);
    return tree;
}

void TRiddleGame::ReplacePlaceChild(const std::string& place, const std::string& child,
                                    const boost::shared_ptr<TTransformTree>& content)
{
    const boost::shared_ptr<Clip> clip = mScene ? mScene->FindClip(place) : nullptr;
    if (clip)
        clip->ReplaceChild(content, child, false);
}

// Builds both letter trees anew instead of changing glyphs, so call it after any change to
// mLetters or mLocked. A glyph taken from GetLetterGlyph earlier is then no longer the one on
// show.
void TRiddleGame::RefreshAnswer()
{
    if (!mScene)
        return;
    // The letters replace the child of each place, below the place's own
    // position; a scene without the places shows no letters.
    ReplacePlaceChild("_root.Answer", "Answer", BuildLetters(false));
    ReplacePlaceChild("_root.AnswerShadow", "AnswerShadow", BuildLetters(true));
}

boost::shared_ptr<TRenderableString> TRiddleGame::GetLetterGlyph(int position) const
{
    // The child "Answer" inside the place "Answer" is the one RefreshAnswer fills with the lit
    // letters, not the shadow.
    const boost::shared_ptr<Clip> answer = mScene ? mScene->FindClip("_root.Answer.Answer") : nullptr;
    const auto tree = answer ? boost::dynamic_pointer_cast<TTransformTree>(answer->GetContent()) : nullptr;
    if (!tree || position < 0 || position >= tree->GetChildCount())
        return {};
    return boost::dynamic_pointer_cast<TRenderableString>(tree->GetChild(position)->GetRenderable());
}

void TRiddleGame::ShowQuestion()
{
    if (!mScene)
        return;
    // The texts lie in pairs, the question and then its shadow: question index 3 uses entries 6
    // and 7.
    const auto index = static_cast<std::size_t>(2 * mQuestionIndex);
    if (index + 1 >= mQuestionTexts.size())
        return;
    ReplacePlaceChild("_root.Question", "Question", boost::make_shared<TTransformTree>(mQuestionTexts[index]));
    ReplacePlaceChild("_root.QuestionShadow", "QuestionShadow",
                      boost::make_shared<TTransformTree>(mQuestionTexts[index + 1]));
}

void TRiddleGame::ButtonClicked(int id, int button)
{
    TakeUseGamesBase::ButtonClicked(id, button);
    if (id < kFirstLetterId || id >= kFirstLetterId + kRiddleTeeth || mInputLocked)
        return;
    // The button id gives the tooth and the answer length turns that into a position: id 6535 is
    // tooth 4, which is position 2 if the answer starts at tooth 2. Teeth beside the answer fall
    // outside the range and are ignored, as are the first letter and locked teeth.
    const int p = RiddleToothPosition(id - kFirstLetterId, mAnswerLength);
    if (p <= 0 || p >= mAnswerLength || mLocked[static_cast<std::size_t>(p)])
        return;
    TurnRiddleTooth(mLetters, p);
    // Redrawn before the answer is tested, so the last letter is already on its tooth when the
    // sign lights.
    RefreshAnswer();
    PlaySoundByName(kSwitchSound, 0, 1.0, false, -1, false);
    if (IsAnswerComplete())
        QuestionSolved(true);
}

// Reached from a click or a hint that completes the answer. The index moves on at once, before the
// pause, so GetQuestionIndex already gives the next question while the solved one is still on the
// teeth.
void TRiddleGame::QuestionSolved(bool solved)
{
    const int old = mQuestionIndex++;
    // Blocks clicks, hints and late hint letters until NextRiddle unlocks; after the last question
    // it stays set.
    mInputLocked = true;
    // Needs the old index, as the sign belongs to the question just solved.
    CelebrateSign(old);
    if (mQuestionIndex >= kRiddleQuestions) {
        PlaySoundByNameLater(kSoundDelay, kFinishSound, 0, 1.0, false, -1, false);
        Finish(solved);
        return;
    }
    PlaySoundByNameLater(kSoundDelay, kLevelFinishedSound, 0, 1.0, false, -1, false);
    StatsLevelEnd(solved);
    // Keeps at most one change of question pending.
    DropNextRiddle();
    mNextRiddleCommand = CallLater([this] { NextRiddle(); }, kNextRiddleDelay);
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoom(0.0f, kZoomOutTime);
}

// Shows the sign fully lit and still: the fader is paused at 1, where CelebrateSign lets it run.
// Index 0 is the scene's Sign1.
void TRiddleGame::ShowSign(int index)
{
    if (index < 0 || index >= kRiddleQuestions)
        return;
    if (const auto fader = FindSceneObject<TFaderInf>(mScene, Numbered("_root.Sign%d", index + 1))) {
        fader->SetRunning(true);
        fader->SetPaused(true);
        fader->SetFade(1.0f);
    }
}

void TRiddleGame::CelebrateSign(int index)
{
    if (index < 0 || index >= kRiddleQuestions || !mScene)
        return;
    if (const auto fader = FindSceneObject<TFaderInf>(mScene, Numbered("_root.Sign%d", index + 1))) {
        fader->SetRunning(true);
        fader->SetPaused(false);
        fader->Start();
    }
    const TesmiVector2 at =
        mScene->GetTransform(Numbered("_root.SignParticle%d", index + 1))->GetTranslationAbsolute();
    SpawnParticle(Numbered("PARTICLE_ANCIENT_CHEST_SIGN%d_WIN", index + 1), at.x, at.y, true);
}

void TRiddleGame::NextRiddle()
{
    // The command is running at this moment, so it no longer counts as pending.
    mNextRiddleCommand.reset();
    if (mScene) {
        const TesmiVector2 at = mScene->GetTransform("_root.ParticleLetters")->GetTranslationAbsolute();
        for (const char* particle : kLetterParticles)
            SpawnParticle(particle, at.x, at.y, true);
    }
    // Set-up is queued ahead of the unlocking, so that clicks are accepted once the new letters
    // are in place rather than on the solved answer.
    CallLater([this] { SetUpQuestion(true); }, 0);
    CallLater([this] { UnlockInput(); }, 0);
    PlaySoundByName(kNewRiddleSound, 0, 1.0, false, -1, false);
}

void TRiddleGame::DropNextRiddle()
{
    if (mNextRiddleCommand)
        mCommandManager.RemoveCommand(mNextRiddleCommand);
    mNextRiddleCommand.reset();
}

// Ends the riddle after the last question or a skip; won goes into mWon. The pending change of
// question is dropped before anything else can let it run.
void TRiddleGame::Finish(bool won)
{
    mInputLocked = true;
    // A question solved just before a skip sets up nothing while the chest opens.
    DropNextRiddle();
    if (mWinCallback) {
        // Copied and cleared before the call, so it runs once even if the callback leads back
        // here, and it may set a new callback without destroying the one being executed.
        const WinCallback callback = mWinCallback;
        mWinCallback.clear();
        callback(true);
    }
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) {
        // The shown flag is read before the button is hidden and written back afterwards, so
        // hiding it here leaves that flag as it was.
        const bool shown = hud->IsEndButtonShown();
        hud->HideMinigameEndButton();
        hud->SetEndButtonShown(shown);
    }
    if (mHud)
        mHud->Lock();
    const float t = OpenChest();
    mWon = won;
    CallLater([this] { Leave(); }, t);
}

float TRiddleGame::OpenChest()
{
    // Tooth n (1 to 8) drops with its pair k = min(n, 9 - n), the middle teeth farthest.
    const auto dropSpeed = [](int n) {
        // Teeth 1 and 8 travel 47 units in 4.5 s; teeth 4 and 5 travel 4 * 47 = 188 in the same
        // time, about 41.8 per second.
        return static_cast<float>(std::min(n, kRiddleTeeth + 1 - n)) * kTeethDrop / kTeethTime;
    };
    for (int n = 1; n <= kRiddleTeeth; ++n)
        if (const boost::shared_ptr<Clip>& tooth = mTeeth[static_cast<std::size_t>(n - 1)])
            MoveTransform(tooth, 0, dropSpeed(n), kTeethTime, 0, false);
    // Each letter (and its shadow) is written on its tooth: it drops with it.
    for (const char* place : {"_root.Answer.Answer", "_root.AnswerShadow.AnswerShadow"}) {
        const boost::shared_ptr<Clip> clip = mScene ? mScene->FindClip(place) : nullptr;
        const auto letters = clip ? boost::dynamic_pointer_cast<TTransformTree>(clip->GetContent()) : nullptr;
        for (int p = 0; letters && p < letters->GetChildCount(); ++p) {
            // Child p is answer position p, and teeth count from 1 here: with first tooth 2, the
            // first letter moves with tooth 3.
            const int n = RiddleFirstTooth(mAnswerLength) + p + 1;
            if (n >= 1 && n <= kRiddleTeeth)
                MoveTransform(letters->GetChild(p), 0, dropSpeed(n), kTeethTime, 0, false);
        }
    }
    PlaySoundByName(kTeethMoveSound, 0, 1.0, false, -1, false);
    if (!mScene)
        return kOpenChestTime;
    mScene->RemoveClip("_root.Question");
    mScene->RemoveClip("_root.QuestionShadow");
    const boost::shared_ptr<Clip> item = mScene->FindClip("_root.ItemClip");
    const boost::shared_ptr<Clip> root = mScene->FindClip("_root");
    // A scene without the item shows none.
    if (!item || !root)
        return kOpenChestTime;
    // Two clips are needed because the item fades out in place while its double grows and fades
    // in.
    boost::shared_ptr<Clip> copy = item->Clone();
    if (copy) {
        copy->SetName("ItemClipCopy");
        // The root keeps a copy of what it is given.
        copy = root->AddChild(copy);
    }
    if (copy) {
        if (const auto image = FindImageInClip(copy)) {
            if (const boost::shared_ptr<TFader> fader = image->GetFader()) {
                // Hidden at once, although the fade starts after kTeethTime; otherwise the copy
                // would show while the teeth are still dropping.
                fader->SetFade(0);
                FadeLater(mCommandManager, fader, 1.0f / kItemFadeIn, kItemFadeIn, kTeethTime);
            }
            ScaleTransform(copy, kItemGrowth, kItemFadeIn, kTeethTime, false);
        }
    }
    if (const auto image = FindImageInClip(item))
        if (const boost::shared_ptr<TFader> fader = image->GetFader()) {
            // Starts from exactly 1, so that -2 per second for 0.5 s ends at 0.
            fader->SetFade(1);
            FadeLater(mCommandManager, fader, -1.0f / kItemFadeOut, kItemFadeOut, kTeethTime);
        }
    return kOpenChestTime;
}

}  // namespace Tesmi
