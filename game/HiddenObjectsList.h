#pragma once
// The list of object kinds the player must find in a hidden-object scene. It
// is filled with entries, started, and finished when every object has been
// found or when it is given up. While it runs it draws its entries as columns
// of text, takes the matching item the player picked up (the item swells for
// 2 s, then flies into its entry), punishes rapid clicking by carrying the
// pointer away, and reports the time spent to the statistics when it ends.
// The owning screen holds it weakly and forwards frame updates, scene clicks
// and the held item to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "core/Color.h"
#include "core/TesmiVector2.h"
#include "game/HotSpotIndicator.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Font;
class Image;
class Item;
class Scene;
class TakeUseGamesBase;

class HiddenObjectsList : public TRenderable {
public:
    using Callback = boost::function<void()>;

    // One entry: the objects of one kind.
    struct sHiddenType {
        std::wstring mName;
        std::string mKey;
        std::int32_t mTotal = 0;
        std::int32_t mFound = 0;
        std::wstring mText;

        bool IsComplete() const { return mFound == mTotal; }
        template <class Archive>
        void serialize(Archive& ar, unsigned int);
    };
    // A found item flying to its entry.
    struct sFloatingItem {
        boost::shared_ptr<Item> mItem;
        TesmiVector2 mTarget;
        float mFlightScale = 1.0f;
        template <class Archive>
        void serialize(Archive& ar, unsigned int);
    };
    // A found item pulsing where it was taken.
    struct sSizingItem {
        boost::shared_ptr<Item> mItem;
        float mTime = 0;
        std::int32_t mIndex = 0;
        template <class Archive>
        void serialize(Archive& ar, unsigned int);
    };

    static constexpr const char* kStartSound = "SND_COMMON_HO_START";
    static constexpr const char* kFinishSound = "SND_COMMON_HO_FINISH";
    static constexpr const char* kPenaltySound = "SOUND_PENALTY";
    // Seconds a found item pulses before it flies, and the quick-click window.
    static constexpr float kPulseTime = 2.0f;
    static constexpr float kMisclickWindow = 2.0f;
    static constexpr int kMisclicksForPenalty = 4;

    // A new list registered with the owner; null without an owner.
    static std::shared_ptr<HiddenObjectsList> Create(const std::shared_ptr<TakeUseGamesBase>& owner,
                                                     const char* name);

    // Receives an archived list; also a list without an owner.
    explicit HiddenObjectsList(std::string name = {});
    ~HiddenObjectsList() override;

    // A list is never copied.
    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    // The frame update the owner forwards.
    void Update(float seconds) override;

    // Filling.
    void AddEntry(const std::string& textId, const std::string& key, int count);
    // Merges with the entry showing the same text.
    void AddItem(const std::string& textId, const std::string& key);
    void Layout();
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    int GetTotalWidth() const;

    void SetRowsPerColumn(int rows);
    void SetColumnSpacing(int spacing) { mColumnSpacing = spacing; }
    void SetOrigin(int x, int y) { mOrigin = TesmiVector2(float(x), float(y)); }
    void SetShowBackground(bool show) { mShowBackground = show; }
    void SetShowCounters(bool show) { mShowCounters = show; }
    // `saved` false: a saved game keeps no callback, and the owner sets it
    // again after reading the list.
    void SetOnComplete(const Callback& callback, bool saved = true)
    {
        mOnComplete = callback;
        mOnCompleteSaved = saved;
    }

    // Running.
    void Activate();
    void Finish(bool completed);
    // Registered callback: shows or hides the list without stopping it.
    void mSetActive(bool active) { mActive = active; }
    // Takes the held item when its type has an entry; empties `held` then.
    virtual bool TryTakeHeldItem(boost::shared_ptr<Item>& held);
    // Counts one object of the first entry with the key, without animation.
    bool MarkFound(const std::string& key);
    // A click that no object took.
    virtual void OnSceneClick();
    // Forgets the entries, the items on their way and the completion callback.
    void ClearRecords();
    void ResetMisclicks() { mMisclicks = 0; }

    const std::string& GetName() const { return mName; }
    bool IsRunning() const { return mRunning; }
    bool IsFinished() const { return mFinished; }
    bool IsActive() const { return mActive; }
    int GetRemaining() const { return mRemaining; }
    int GetMisclicks() const { return mMisclicks; }
    int GetRowsPerColumn() const { return mRowsPerColumn; }
    int GetColumnSpacing() const { return mColumnSpacing; }
    const TesmiVector2& GetOrigin() const { return mOrigin; }
    const TesmiVector2& GetPosition() const { return mPosition; }
    const std::vector<sHiddenType>& GetEntries() const { return mHiddenTypes; }
    const std::vector<sFloatingItem>& GetFloatingItems() const { return mFloatingItems; }
    const std::vector<sSizingItem>& GetSizingItems() const { return mSizingItems; }
    boost::shared_ptr<Scene> GetBoundScene() const { return mBoundScene.lock(); }
    std::shared_ptr<TakeUseGamesBase> GetOwner() { return mOwner.Lock(); }

    // Shared by all lists; set by the application.
    static void SetFont(Font* font) { sFont = font; }
    static Font* GetFont() { return sFont; }
    // Looks the image up; an unknown id disables the done marks.
    static void SetDoneMarkImage(const char* imageId);
    static void SetDoneMarkImagePtr(Image* image) { sDoneMarkImage = image; }
    static void SetAreaSize(int width, int height)
    {
        sAreaWidth = width;
        sAreaHeight = height;
    }
    // The colour of the bar the HUD lays its lists on. A list colour that
    // would not read on it (a contrast below 4.5 to 1) gives way to black or
    // white, whichever reads; without a bar colour, lists keep their colours.
    static void SetBarColor(const Color& bar)
    {
        sBarColor = bar;
        sHasBarColor = true;
    }
    static void ClearBarColor() { sHasBarColor = false; }
    // The colour the list draws with for `wanted`, on the bar.
    static Color ReadableOnBar(const Color& wanted);

    // A list travels in a saved game as the archive's own shared pointer, as
    // the screen's list registry writes it, so that every reference read back
    // shares one owner whichever is read first. Reading hands out that owner,
    // however often the list is referenced.
    static void SaveShared(SaveOArchive& ar, const std::shared_ptr<HiddenObjectsList>& list);
    static void LoadShared(SaveIArchive& ar, std::shared_ptr<HiddenObjectsList>& list);
    // The standard owner of a list the archive read, made once per list.
    static std::shared_ptr<HiddenObjectsList> AdoptRead(const boost::shared_ptr<HiddenObjectsList>& read);

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    bool mDoneMark = false;
    bool mUseFoundColor = false;
    Color mTextColor{0, 0, 0, 255};
    Color mFoundColor{255, 255, 255, 255};

private:
    // The drawn text of the entry: its name and, for more than one object, the counter.
    std::wstring EntryText(const sHiddenType& entry) const;
    // Left edge of the column relative to the list, the origin's margin included.
    float ColumnX(int column) const;
    void StartPenalty();

    TesmiVector2 mPosition;
    TesmiVector2 mOrigin{16, 16};
    std::vector<sHiddenType> mHiddenTypes;
    std::vector<sFloatingItem> mFloatingItems;
    std::vector<sSizingItem> mSizingItems;
    std::int32_t mRemaining = 0;
    std::int32_t mMisclicks = 0;
    std::int32_t mRowsPerColumn = 99;
    std::int32_t mColumnSpacing = 0;
    bool mActive = true;
    bool mRunning = false;
    bool mFinished = false;
    bool mShowCounters = true;
    bool mShowBackground = true;
    Callback mOnComplete;
    bool mOnCompleteSaved = true;
    std::string mSpareText;
    std::string mName;
    HotSpotOwner mOwner;
    std::weak_ptr<HiddenObjectsList> mSelf;
    float mClickTimer = 0;
    boost::weak_ptr<Scene> mBoundScene;
    // Bumped by ClearRecords, so that a walk over the records notices it.
    unsigned mGeneration = 0;

    static Font* sFont;
    static Color sBarColor;
    static bool sHasBarColor;
    static Image* sDoneMarkImage;
    static int sAreaWidth;
    static int sAreaHeight;
};

// A list as the content of a scene clip: the clip places and draws it, while
// its frame update stays with the owning screen.
class HiddenObjectsListView : public TRenderable {
public:
    HiddenObjectsListView() = default;
    explicit HiddenObjectsListView(std::shared_ptr<HiddenObjectsList> list) : mList(std::move(list)) {}

    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override
    {
        if (mList)
            mList->Draw(g, matrix);
    }
    const std::shared_ptr<HiddenObjectsList>& GetList() const { return mList; }

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::shared_ptr<HiddenObjectsList> mList;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::HiddenObjectsList, "HiddenObjectsList")
BOOST_CLASS_EXPORT_KEY2(Tesmi::HiddenObjectsListView, "HiddenObjectsListView")
