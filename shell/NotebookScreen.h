#pragma once
// The notebook the player opens from the HUD: the current chapter's notes,
// one a page, with the chapter's title, a page counter, an optional sketch
// and two arrows; the Letters and Notes bookmarks choosing the kinds shown;
// the map of discovered chapters and places, whose icons jump to a chapter;
// a tutorial shown once per profile; and two exits. It reads the player's
// notebook and writes nothing to it.
//
// The operations are split by area: NotebookScreen.cpp (life cycle, set-up,
// leaving, drawing), NotebookScreenPages.cpp (texts, pages, bookmarks and
// arrows), NotebookScreenMap.cpp (map and tutorial).
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/CursorType.h"
#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ActiveObject;
class NotebookInfo;
class TCommand;
class TRenderableString;
class TWaver;

class NotebookScreen : public TakeUseGamesBase {
public:
    static constexpr const char* kSceneFile = "properties\\SceneNotebook.xml";
    static constexpr const char* kTextTable = "properties\\localized\\Notebook.xml";
    static constexpr const char* kResourceGroup = "Notebook";
    static constexpr const char* kAtlasSet = "properties/atlases/Notebook_atlas.xml";
    static constexpr const char* kPageSound = "SND_COMMON_NOTEBOOK_PAGE";
    static constexpr const char* kTutorialEntry = "NotebookScreen";
    static constexpr int kLettersMask = 1;
    static constexpr int kNotesMask = 6;
    static constexpr float kTutorialDelay = 0.3f;

    // The tunables of the scene file, with the values used when one is
    // missing or not a number.
    struct Tunables {
        float ButtonsFadeTime = 0.3f;
        float TextFadingTime = 0.3f;
        float WaverScale = 4.0f;
        float WaverSpeed = 6.0f;
        float WaverDamping = 0.0f;
        float BookmarkSlideTime = 0.2f;
        float MapFadeTime = 1.0f;
    };

    NotebookScreen();
    ~NotebookScreen() override;

    const char* GetClassName() const override { return "NotebookScreen"; }
    void OnAttached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void mReset() override;
    void StartScreen() override;
    // Leaves once: a second exit click, or the same one twice, does nothing.
    void Leave() override;

    // Set-up; a scene file that cannot be read makes the notebook leave at once.
    void Setup();

    // --- Pages, bookmarks and arrows (NotebookScreenPages.cpp) ---
    void QueryNotes();
    void RefreshPage();
    void UpdatePageTexts();
    void FadeOutPage();
    void ShowPage();
    void NextPage();
    void PreviousPage();
    void OnLettersBookmark();
    void OnNotesBookmark();
    void OnBookmarkEnter(const std::string& path);
    void OnBookmarkLeave(const std::string& path);
    void OnArrowEnter(const std::string& path);
    void OnArrowLeave(const std::string& path);
    void OnExitClick();

    // --- Map and tutorial (NotebookScreenMap.cpp) ---
    void SetChapterGlow(const std::string& chapter, bool on);
    void ShowMap();
    void ShowMapRegion(const std::string& chapter);
    void ShowMapIcon(const std::string& code);
    void OnMapIconClick(ActiveObject& icon);
    void OnMapIconEnter(const std::string& path);
    void OnMapIconLeave(const std::string& path);
    void RunTutorial(int step);

    // --- Observing ---
    const std::string& GetChapter() const { return mChapter; }
    bool IsLettersMode() const { return mLettersMode; }
    int GetPage() const { return mPage; }
    int GetPageCount() const { return static_cast<int>(mPageNames.size()); }
    const std::vector<std::string>& GetPageNames() const { return mPageNames; }
    const std::wstring& GetPageText() const { return mPageText; }
    const std::wstring& GetChapterTitle() const { return mChapterTitle; }
    const std::wstring& GetPageNumber() const { return mPageNumber; }
    const Tunables& GetTunables() const { return mTunables; }
    const std::vector<boost::shared_ptr<ActiveObject>>& GetMapIcons() const { return mMapIcons; }
    const boost::shared_ptr<ActiveObject>& GetLeftArrow() const { return mLeftArrow; }
    const boost::shared_ptr<ActiveObject>& GetRightArrow() const { return mRightArrow; }
    const boost::shared_ptr<ActiveObject>& GetLettersBookmark() const { return mLettersBookmark; }
    const boost::shared_ptr<ActiveObject>& GetNotesBookmark() const { return mNotesBookmark; }
    bool IsLettersRaised() const { return mLettersRaised; }
    bool IsNotesRaised() const { return mNotesRaised; }
    const boost::shared_ptr<TRenderableString>& GetPageTextObject() const { return mPageTextObject; }
    const boost::shared_ptr<TRenderableString>& GetChapterTitleObject() const { return mChapterTitleObject; }
    const boost::shared_ptr<TRenderableString>& GetPageNumberObject() const { return mPageNumberObject; }
    CursorType GetSavedCursor() const { return mSavedCursor; }
    bool IsSetUp() const { return mSetUp; }
    bool IsLeaving() const { return mLeaving; }
    Scene* GetNotebookScene() const { return mSheet.mScene.get(); }

private:
    // Reads one tunable; a missing or non-numeric value keeps the default, logged.
    float ReadTunable(const char* name, float fallback) const;
    bool HasClip(const std::string& path) const;
    // An object of the definition under the parent, clicked through `onClick`;
    // none when the scene lacks its clip.
    boost::shared_ptr<ActiveObject> MakeObject(const char* parent, const char* name, const char* definition,
                                               std::function<void()> onClick);
    void SetHoverHandlers(const boost::shared_ptr<ActiveObject>& object,
                          void (NotebookScreen::*onEnter)(const std::string&),
                          void (NotebookScreen::*onLeave)(const std::string&), const std::string& path);
    void CreateTexts();
    void CreateArrowWavers();
    void SelectStartingPage();
    // Moves the clip by (dx, dy) pixels over the bookmark slide time.
    void SlideClip(const std::string& path, float dx, float dy);
    // Fades the fader to 1 or 0 over the text fading time.
    boost::shared_ptr<TCommand> FadeTo(const boost::shared_ptr<TFader>& fader, bool in);
    boost::shared_ptr<TFader> ImageFader(const std::string& path) const;
    void FadeArrow(const std::string& imagePath, boost::shared_ptr<TCommand>& fade, bool in);
    // The screen could not be built: it leaves at once.
    void Abandon();

    sSubGame mSheet;
    ResourceGroupHandle mGroup;
    bool mLoadOnAttach = true;
    NotebookInfo* mNotebook = nullptr;
    std::vector<std::wstring> mPageContents;
    std::vector<std::string> mPageNames;
    std::wstring mPageText;
    std::wstring mChapterTitle;
    std::wstring mPageNumber;
    std::vector<boost::shared_ptr<ActiveObject>> mMapIcons;
    boost::shared_ptr<ActiveObject> mLeftArrow;
    boost::shared_ptr<ActiveObject> mRightArrow;
    boost::shared_ptr<ActiveObject> mLettersBookmark;
    boost::shared_ptr<ActiveObject> mNotesBookmark;
    boost::shared_ptr<TRenderableString> mPageTextObject;
    boost::shared_ptr<TRenderableString> mChapterTitleObject;
    boost::shared_ptr<TRenderableString> mPageNumberObject;
    boost::shared_ptr<TWaver> mLeftWaver;
    boost::shared_ptr<TWaver> mRightWaver;
    boost::shared_ptr<TCommand> mLeftArrowFade;
    boost::shared_ptr<TCommand> mRightArrowFade;
    std::string mChapter;
    bool mLettersMode = false;
    int mPage = 0;
    bool mLettersRaised = false;
    bool mNotesRaised = false;
    Tunables mTunables;
    boost::shared_ptr<ActiveObject> mExit3;
    boost::shared_ptr<ActiveObject> mExit2;
    CursorType mSavedCursor = CURSOR_POINTER;
    bool mSetUp = false;
    bool mLeaving = false;
};

}  // namespace Tesmi
