// The notebook's page side: its text objects, the note query, the page
// refresh that fades the old page out and the new one in, the page arrows
// with their sway and glow, and the two bookmarks.
#include "shell/NotebookScreen.h"

#include <cstdio>

#include <boost/make_shared.hpp>

#include "animation/TWaver.h"
#include "animation/cFaderControler2.h"
#include "core/TesmiAppBase.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TRenderableString.h"
#include "shell/NotebookInfo.h"

namespace Tesmi {

namespace {

// The image lies inside ArrowClip: the sway is applied to the clip and the fade to the image, so
// the two work independently.
const char* const kLeftArrowImage = "_root.ArrowLeft.ArrowClip.image";
const char* const kRightArrowImage = "_root.ArrowRight.ArrowClip.image";
const char* const kSketchClip = "_root.Sketch";
const char* const kSketchImage = "_root.Sketch.image";

// Gives null when there is no resource manager; the texts are then created without a font.
Font* FontOf(const char* id)
{
    return gResourceManager != nullptr ? gResourceManager->FindFont(id) : nullptr;
}

// Turns each byte into one wide character, which is right for ASCII only. It serves page numbers
// and text ids, not the notes themselves.
std::wstring Widened(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

}  // namespace

// Creates the three changing texts, empty until ShowPage fills them, and the three bookmark
// labels, whose text ids are fixed. A text whose clip is missing is still created but hangs
// nowhere in the scene.
void NotebookScreen::CreateTexts()
{
    Font* pageFont = FontOf("FONT_NOTEBOOK_TEXT");
    auto placeText = [&](const char* clipPath, int alignment, float width) {
        const auto text = boost::make_shared<TRenderableString>("", pageFont);
        text->SetTextColorRGBA(56, 43, 34, 255);
        // A width of 0 means that none is set; only the body of the page gets one, 370.
        if (width > 0)
            text->SetWidth(width);
        text->SetAlignment(alignment);
        if (const boost::shared_ptr<Clip> clip = mScene != nullptr ? mScene->FindClip(clipPath) : nullptr)
            clip->AddNewChildFrom(text, "TextObj");
        return text;
    };
    mPageTextObject = placeText("_root.Text", TRenderableString::kLeft, 370);
    mChapterTitleObject = placeText("_root.ChapterNameText", TRenderableString::kCentre, 0);
    // Resets the page, so a starting page has to be chosen after this call.
    mPage = 0;
    mPageNumberObject = placeText("_root.PageNrText", TRenderableString::kCentre, 0);

    Font* labelFont = FontOf("FONT_NOTEBOOK_BOOKMARKS");
    const std::pair<const char*, const char*> labels[] = {{"NOTE_LETTERS", "_root.BookmarkLetters.text"},
                                                          {"NOTE_NOTES", "_root.BookmarkNotes.text"},
                                                          {"NOTE_MAP_CONTEXT", "_root.BookmarkMap.text"}};
    for (const auto& [textId, clipPath] : labels) {
        const auto label = boost::make_shared<TRenderableString>(textId, labelFont);
        label->SetTextColorRGBA(255, 255, 255, 255);
        label->SetAlignment(TRenderableString::kCentre);
        if (const boost::shared_ptr<Clip> clip = mScene != nullptr ? mScene->FindClip(clipPath) : nullptr)
            clip->AddNewChildFrom(label, "string");
    }
}

// Gives each arrow's clip a sideways sway, built switched off; OnArrowEnter and OnArrowLeave turn
// it on and off. The values are copied from the tunables here, so those must be read before this
// runs.
void NotebookScreen::CreateArrowWavers()
{
    auto makeWaver = [this](const char* clipPath) {
        const auto waver = boost::make_shared<TWaver>();
        waver->mAmplitudeX = mTunables.WaverScale;
        waver->mSpeedX = mTunables.WaverSpeed;
        waver->SetXDamping(mTunables.WaverDamping);
        waver->mEnabled = false;
        if (const boost::shared_ptr<Clip> clip = mScene != nullptr ? mScene->FindClip(clipPath) : nullptr)
            clip->SetTransModifier(waver);
        return waver;
    };
    mLeftWaver = makeWaver("_root.ArrowLeft.ArrowClip");
    mRightWaver = makeWaver("_root.ArrowRight.ArrowClip");
}

// Refills the two parallel lists: mPageContents[i] is the text of the note named mPageNames[i].
// Both are cleared first, so without a notebook they end up empty instead of keeping the last
// chapter's notes. mPage is left alone, so a caller that changes the chapter or the mode must also
// set a page that fits.
void NotebookScreen::QueryNotes()
{
    mPageContents.clear();
    mPageNames.clear();
    if (mNotebook != nullptr)
        mPageContents = mNotebook->GetNotesOfChapter(mChapter, mLettersMode ? kLettersMask : kNotesMask, mPageNames);
}

// Changes the page in two halves. The new texts are worked out now but stay in the members while
// the old ones fade out; ShowPage puts them into the text objects once that fade's time has
// passed. ShowPage reads the members when it runs, so after two quick page turns both delayed
// calls show the latest page.
void NotebookScreen::RefreshPage()
{
    UpdatePageTexts();
    FadeOutPage();
    const boost::shared_ptr<TCommand> show = AddTimedCommand([this] { ShowPage(); }, 0, mTunables.TextFadingTime);
    if (show)
        show->SetSaveable(false);
}

void NotebookScreen::UpdatePageTexts()
{
    // Kept as a signed int so that count - 1 is -1 for an empty list, which leaves the right arrow
    // off; an unsigned 0 - 1 would be a huge number.
    const int count = static_cast<int>(mPageContents.size());
    const bool onPage = mPage >= 0 && mPage < count;
    mPageText = onPage ? mPageContents[static_cast<std::size_t>(mPage)] : std::wstring();
    // With three pages, page 0 has only the right arrow, page 1 both and page 2 only the left one.
    if (mRightArrow)
        mRightArrow->mSetActive(mPage < count - 1);
    if (mLeftArrow)
        mLeftArrow->mSetActive(mPage > 0);
    // With no text to show there are no arrows either, and a stock text takes the place of the
    // note. The single space is the last resort, so mPageText is not empty after this.
    if (mPageText.empty()) {
        if (mLeftArrow)
            mLeftArrow->mSetActive(false);
        if (mRightArrow)
            mRightArrow->mSetActive(false);
        mPageText = mApp != nullptr ? mApp->GetText("NOTE_EMPTY_PAGE") : std::wstring();
        if (mPageText.empty())
            mPageText = L" ";
    }
    const std::string titleId = "NOTE_CHAPTER_NAME_" + mChapter;
    // Without the application there is no text table to ask, and the id itself becomes the title.
    mChapterTitle = mApp != nullptr ? mApp->GetText(titleId) : Widened(titleId);
    if (count > 0) {
        // Page index 2 of 5 gives "3/5". Two ints of at most 11 characters, the slash and the
        // final zero take 24, so 32 is enough.
        char number[32];
        std::snprintf(number, sizeof number, "%d/%d", mPage + 1, count);
        mPageNumber = Widened(number);
    } else {
        mPageNumber = L" ";
    }
}

// Starts a fade without delay and returns its command, or null when there is no fader. Only the
// arrows keep the command; the other callers let the fade run by itself.
boost::shared_ptr<TCommand> NotebookScreen::FadeTo(const boost::shared_ptr<TFader>& fader, bool in)
{
    if (!fader)
        return nullptr;
    const boost::shared_ptr<TCommand> fade =
        FadeFaderInOut(fader, mCommandManager, in, mTunables.TextFadingTime, 0);
    if (fade)
        fade->SetSaveable(false);
    return fade;
}

boost::shared_ptr<TFader> NotebookScreen::ImageFader(const std::string& path) const
{
    const auto image = FindSceneObject<TImageExRenderable>(mScene, path);
    return image ? image->GetFader() : nullptr;
}

// `fade` refers to the arrow's own member, so each arrow finishes its own last fade and not the
// other's.
void NotebookScreen::FadeArrow(const std::string& imagePath, boost::shared_ptr<TCommand>& fade, bool in)
{
    const boost::shared_ptr<TFader> fader = ImageFader(imagePath);
    if (!fader)
        return;
    // The last fade ends where it was heading before the next one starts.
    if (fade)
        fade->Finish();
    fade = FadeTo(fader, in);
}

void NotebookScreen::FadeOutPage()
{
    for (const auto& text : {mPageTextObject, mChapterTitleObject, mPageNumberObject}) {
        if (text)
            FadeTo(text->GetFader(), false);
    }
    // Both arrows fade out whatever their state; ShowPage brings back only the active ones. This
    // is how the right arrow disappears on the last page.
    FadeArrow(kLeftArrowImage, mLeftArrowFade, false);
    FadeArrow(kRightArrowImage, mRightArrowFade, false);
    // A page with a sketch put its picture into the sketch clip; before the
    // first such page the clip is empty.
    const boost::shared_ptr<Clip> sketch = mScene != nullptr ? mScene->FindClip(kSketchClip) : nullptr;
    if (sketch && sketch->FindChildIndex("image") >= 0)
        FadeTo(ImageFader(kSketchImage), false);
}

// The second half of RefreshPage: fills the text objects, fades them and the active arrows in, and
// then looks for a sketch. Texts and arrows come first because the sketch part returns early in
// several cases.
void NotebookScreen::ShowPage()
{
    const std::pair<const boost::shared_ptr<TRenderableString>*, const std::wstring*> texts[] = {
        {&mPageTextObject, &mPageText}, {&mChapterTitleObject, &mChapterTitle}, {&mPageNumberObject, &mPageNumber}};
    for (const auto& [object, text] : texts) {
        if (!*object)
            continue;
        (*object)->SetText(*text);
        FadeTo((*object)->GetFader(), true);
    }
    if (mLeftArrow && mLeftArrow->mActive)
        FadeArrow(kLeftArrowImage, mLeftArrowFade, true);
    if (mRightArrow && mRightArrow->mActive)
        FadeArrow(kRightArrowImage, mRightArrowFade, true);

    // The note's name is needed for the sketch id, so an empty chapter stops here.
    if (mPage < 0 || mPage >= GetPageCount() || gResourceManager == nullptr || mScene == nullptr)
        return;
    const std::string sketchId = "IMAGE_NOTE_SKETCH_" + mPageNames[static_cast<std::size_t>(mPage)];
    const boost::shared_ptr<Clip> sketchClip = mScene->FindClip(kSketchClip);
    // A page without a sketch leaves the previous picture in the clip, where FadeOutPage has
    // already faded it out.
    if (!sketchClip || !gResourceManager->HasImage(sketchId))
        return;
    Image* picture = gResourceManager->GetImage(sketchId);
    if (picture == nullptr)
        return;
    const auto sketch = boost::make_shared<TImageExRenderable>(picture);
    // Clearing first keeps one child named "image" in the clip, the name under which FadeOutPage
    // finds it.
    sketchClip->Clear();
    sketchClip->AddNewChild(sketch, "image");
    if (const boost::shared_ptr<TFader> fader = sketch->GetFader()) {
        // The new picture starts unseen, so that it fades in along with the texts.
        fader->SetFade(0);
        FadeTo(fader, true);
    }
}

void NotebookScreen::NextPage()
{
    // mPage counts from 0, so on the last of three pages 2 + 1 equals 3 and the click does
    // nothing.
    if (mPage + 1 == GetPageCount())
        return;
    ++mPage;
    RefreshPage();
    PlaySoundByName(kPageSound, 0, 1.0, false, -1.0f, false);
}

void NotebookScreen::PreviousPage()
{
    if (mPage == 0)
        return;
    --mPage;
    RefreshPage();
    PlaySoundByName(kPageSound, 0, 1.0, false, -1.0f, false);
}

void NotebookScreen::SlideClip(const std::string& path, float dx, float dy)
{
    const float time = mTunables.BookmarkSlideTime;
    const boost::shared_ptr<TTransform> transform = mScene != nullptr ? mScene->GetTransform(path) : nullptr;
    if (!transform)
        return;
    if (time > 0) {
        MoveTransform(transform, dx / time, dy / time, time, 0, true);
    } else {
        transform->TranslateV(TesmiVector2(dx, dy));
    }
}

// Switches to the letters, from their first page. The slides are relative and are the exact
// reverse of those in OnNotesBookmark, so the bookmarks return to their places only if the two
// calls alternate. Making the chosen bookmark inactive and the other one active keeps that order.
void NotebookScreen::OnLettersBookmark()
{
    // Mode and page are set before the query and the refresh, which read them.
    mLettersMode = true;
    mPage = 0;
    QueryNotes();
    RefreshPage();
    SlideClip("_root.BookmarkLetters", -1, -10);
    SlideClip("_root.BookmarkNotes", 1, 10);
    if (mLettersBookmark)
        mLettersBookmark->mSetActive(false);
    if (mNotesBookmark)
        mNotesBookmark->mSetActive(true);
}

void NotebookScreen::OnNotesBookmark()
{
    mLettersMode = false;
    mPage = 0;
    QueryNotes();
    RefreshPage();
    SlideClip("_root.BookmarkNotes", -1, -10);
    SlideClip("_root.BookmarkLetters", 1, 10);
    if (mNotesBookmark)
        mNotesBookmark->mSetActive(false);
    if (mLettersBookmark)
        mLettersBookmark->mSetActive(true);
}

// Lifts the bookmark under the cursor. Any path without "Letters" in it is taken as the Notes
// bookmark.
void NotebookScreen::OnBookmarkEnter(const std::string& path)
{
    const bool letters = path.find("Letters") != std::string::npos;
    bool& raised = letters ? mLettersRaised : mNotesRaised;
    // The flag pairs each lift with one drop: a second enter without a leave would otherwise lift
    // the bookmark another 25 pixels.
    if (raised)
        return;
    raised = true;
    SlideClip(letters ? "_root.BookmarkLetters" : "_root.BookmarkNotes", -3, -25);
}

void NotebookScreen::OnBookmarkLeave(const std::string& path)
{
    const bool letters = path.find("Letters") != std::string::npos;
    bool& raised = letters ? mLettersRaised : mNotesRaised;
    // A leave without an enter before it must not push the bookmark below its place.
    if (!raised)
        return;
    raised = false;
    // The exact reverse of the slide in OnBookmarkEnter.
    SlideClip(letters ? "_root.BookmarkLetters" : "_root.BookmarkNotes", 3, 25);
}

// Lights the arrow's glow and starts its sway. The path must name the clip that CreateArrowWavers
// gave a waver, since the waver is fetched from the clip; before that set-up the call does
// nothing.
void NotebookScreen::OnArrowEnter(const std::string& path)
{
    if (!mLeftWaver || !mRightWaver)
        return;
    mEnableImageA(path + ".glow", true);
    const boost::shared_ptr<Clip> clip = mScene != nullptr ? mScene->FindClip(path) : nullptr;
    if (const auto waver = clip ? boost::dynamic_pointer_cast<TWaver>(clip->GetTransModifier()) : nullptr)
        waver->mEnabled = true;
}

void NotebookScreen::OnArrowLeave(const std::string& path)
{
    if (!mLeftWaver || !mRightWaver)
        return;
    mEnableImageA(path + ".glow", false);
    const boost::shared_ptr<Clip> clip = mScene != nullptr ? mScene->FindClip(path) : nullptr;
    // The waver is switched off but stays on the clip, so the next enter can start it again.
    if (const auto waver = clip ? boost::dynamic_pointer_cast<TWaver>(clip->GetTransModifier()) : nullptr)
        waver->mEnabled = false;
}

}  // namespace Tesmi
