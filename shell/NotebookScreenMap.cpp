// The notebook's map (the discovered chapters and places fading in, the
// pulsing glow of the current chapter, icons that jump to a chapter's last
// page) and its tutorial, shown once per profile.
#include "shell/NotebookScreen.h"

#include "animation/TFader.h"
#include "animation/cFaderControler2.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/NotebookInfo.h"
#include "graphics/widgets/ButtonEx.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

// Fallback spots for the tutorial texts: the first pair is used when the map has no icon, the
// other two when an arrow or the Letters bookmark has no button to measure.
constexpr float kNoMapTextX = 333, kNoMapTextY = 240;
constexpr float kMapTextX = 700, kMapTextY = 230;
constexpr float kBookmarkTextX = 601, kBookmarkTextY = 734;

}  // namespace

// Switches the glow of one chapter on the map. A chapter whose glow object is not in the scene is
// skipped, so callers need not check the name first.
void NotebookScreen::SetChapterGlow(const std::string& chapter, bool on)
{
    const std::string name = "_root.MAP_" + chapter + "_GLOW";
    const boost::shared_ptr<TFader> glow = FindSceneObject<TFader>(mScene, name);
    if (!glow)
        return;
    if (on) {
        // The floor of 0.5 is set before the fader starts, so the pulse is bounded from its first
        // step.
        glow->SetMinFade(0.5f);
        mStartFaderA(name, 0, true);
    } else {
        // The floor goes back to 0 before the fader is finished; otherwise the 0.5 set for the
        // pulse would still apply to a glow that should go out.
        glow->SetMinFade(0);
        mFinishFader(name, false, true);
    }
}

// Fades in the regions of the discovered chapters, then the icons of the discovered places.
// Without a notebook the map stays as the scene file left it.
void NotebookScreen::ShowMap()
{
    if (mNotebook == nullptr)
        return;
    const std::vector<std::string> chapters = mNotebook->GetDiscoveredChapters();
    for (const std::string& chapter : chapters)
        ShowMapRegion(chapter);
    const std::vector<std::string> codes = mNotebook->GetDiscoveredLocations();
    for (const std::string& code : codes)
        ShowMapIcon(code);
}

namespace {

// Shows the image object and fades it in from 0; a missing one is skipped.
void FadeInImage(Scene* scene, const std::string& path, TCommandManager& commands, float time)
{
    const auto image = FindSceneObject<TImageExRenderable>(scene, path);
    if (!image)
        return;
    // Made visible before the fader is looked up, so an image without a fader still appears, only
    // at once.
    image->SetVisible(true);
    const boost::shared_ptr<TFader> fader = image->GetFader();
    if (!fader)
        return;
    // Starting from 0 makes the image fade in even if its fader already stood at full.
    fader->SetFade(0);
    if (const boost::shared_ptr<TCommand> fade = FadeFaderInOut(fader, commands, true, time, 0))
        fade->SetSaveable(false);
}

}  // namespace

void NotebookScreen::ShowMapRegion(const std::string& chapter)
{
    FadeInImage(mScene, "_root.MAP_" + chapter, mCommandManager, mTunables.MapFadeTime);
}

void NotebookScreen::ShowMapIcon(const std::string& code)
{
    FadeInImage(mScene, "_root.ICON_" + code + ".icon", mCommandManager, mTunables.MapFadeTime);
}

void NotebookScreen::OnMapIconEnter(const std::string& path)
{
    mEnableImageA(path + ".glow", true);
}

void NotebookScreen::OnMapIconLeave(const std::string& path)
{
    mEnableImageA(path + ".glow", false);
}

void NotebookScreen::OnMapIconClick(ActiveObject& icon)
{
    // The code is what follows the five characters of "ICON_", the prefix ShowMapIcon also uses:
    // "ICON_A7" gives "A7". The length test comes first because substr(5) throws on a shorter
    // name.
    if (mNotebook == nullptr || icon.GetName().size() < 5)
        return;
    const std::string code = icon.GetName().substr(5);
    const std::string chapter = mNotebook->GetChapterOfLocation(code);
    // An icon of the chapter already open changes nothing, so the reader keeps the current page.
    if (chapter == mChapter)
        return;
    // Must run while mChapter still names the old chapter, or its glow would stay on.
    SetChapterGlow(mChapter, false);
    mChapter = chapter;
    SetChapterGlow(mChapter, true);
    QueryNotes();
    // Opens the chapter's last page: four pages give index 3, and none gives 0 instead of -1. The
    // count comes from the lists QueryNotes has just filled, so the query has to go first.
    mPage = GetPageCount() > 0 ? GetPageCount() - 1 : 0;
    RefreshPage();
}

namespace {

// The middle of the object's button where it is drawn, else the fallback.
TesmiVector2 ButtonMiddle(const boost::shared_ptr<ActiveObject>& object, const TesmiVector2& fallback)
{
    const boost::shared_ptr<ButtonEx> button = object ? object->GetButton() : nullptr;
    if (!button)
        return fallback;
    const TPoint<int> corner = button->GetAbsolutePosition();
    return TesmiVector2(static_cast<float>(corner.mX + button->mWidth / 2),
                        static_cast<float>(corner.mY + button->mHeight / 2));
}

}  // namespace

// Runs one step of the tutorial. Steps 0 to 3 show a tip and pass on a callback that runs the next
// step; step 4 records the tutorial as done. Until then nothing is recorded, so a tutorial broken
// off earlier is not counted as seen.
void NotebookScreen::RunTutorial(int step)
{
    if (IsGameCompleted(kTutorialEntry))
        return;
    const auto next = [this, step] { RunTutorial(step + 1); };
    const boost::shared_ptr<ActiveObject> firstIcon = mMapIcons.empty() ? nullptr : mMapIcons.front();
    switch (step) {
    case 0:
        ShowTutorialText("TUT_HINT_1", next, true);
        break;
    case 1:
        if (firstIcon) {
            ShowTutorialText("TUT_HINT_2", next, true);
            // Only the pointer needs the icon's button; the tip above is shown either way.
            if (const boost::shared_ptr<ButtonEx> button = firstIcon->GetButton())
                PointAtObject(firstIcon, Callback(), -1, 1.0f);
        } else {
            ShowTutorialTextAt("TUT_HINT_2", kNoMapTextX, kNoMapTextY, next, true, false);
        }
        break;
    case 2:
        // The same test as in step 1, so this is called just when there was a button to point at.
        if (firstIcon && firstIcon->GetButton())
            OnPointedWidgetClicked(firstIcon->GetButton().get());
        {
            // The arrow that shows: on the last page only the left one does.
            const bool rightShown = mRightArrow && mRightArrow->mActive;
            const bool leftShown = mLeftArrow && mLeftArrow->mActive;
            if (!rightShown && !leftShown) {
                // A notebook of one page shows no arrow: there is nothing to
                // turn, and the tip about the arrows is left out.
                RunTutorial(step + 1);
                break;
            }
            // The right arrow is preferred when both show.
            const TesmiVector2 at =
                ButtonMiddle(rightShown ? mRightArrow : mLeftArrow, TesmiVector2(kMapTextX, kMapTextY));
            ShowTutorialTextAt("TUT_HINT_3", at.x, at.y, next, true, false);
        }
        break;
    case 3:
        {
            const TesmiVector2 at = ButtonMiddle(mLettersBookmark, TesmiVector2(kBookmarkTextX, kBookmarkTextY));
            ShowTutorialTextAt("TUT_HINT_4", at.x, at.y, next, true, false);
        }
        break;
    case 4:
        // No widget is being pointed at any more, hence the null.
        OnPointedWidgetClicked(nullptr);
        AddCompletedGame(kTutorialEntry);
        if (mHud)
            mHud->SetButtonsHidden(true);
        break;
    default:
        break;
    }
}

}  // namespace Tesmi
