#pragma once
// A hidden-object scene that a location carries inside itself: a sub-location
// of its own whose scene declares the objects to find. Each object becomes an
// item lying in the scene, an entry of the list "HOSubGame" and a pick hint.
// Walking in starts it: the inventory bar is hidden, the HUD changes its
// layout and then shows the list, a start hint or (once per profile) a
// four-step tutorial is shown, and a custom cursor may be used. When the
// last object has reached the list, the location's completion callback runs
// after the screen's transition.
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "game/HotSpotIndicator.h"
#include "game/TakeUseGamesBase.h"
#include "scenegraph/SaveArchive.h"

namespace Tesmi {

class HiddenObjectsList;
class Image;
class Item;
class Widget;

class HOSubgame {
public:
    using Callback = boost::function<void()>;

    // One object to find, as the scene declares it (numbered from 1).
    struct sItemDesc {
        std::string mType;        // "Element%dType"
        std::string mItemName;    // "Element%d"
        std::string mTextId;      // "Element%dName"
        std::string mDefinition;  // "Element%dDef"
        template <class Archive>
        void serialize(Archive& ar, unsigned int)
        {
            ar& mType& mItemName& mTextId& mDefinition;
        }
    };

    static constexpr const char* kListName = "HOSubGame";
    static constexpr const char* kTutorialTable = "properties\\localized\\Tutorial.xml";
    static constexpr const char* kTutorialDone = "HOTutorial";
    static constexpr const char* kDoneMarkImage = "IMAGE_GUI_CRUSH_LINE";
    static constexpr int kPickHintId = 1000;
    static constexpr int kCursorSlot = 15;
    // Elements beyond this many are not read.
    static constexpr int kMaxElements = 256;

    HOSubgame();
    HOSubgame(const HOSubgame&) = delete;
    HOSubgame& operator=(const HOSubgame&) = delete;
    virtual ~HOSubgame();

    // Back to an empty, not ready subgame; the cursor image id stays.
    void Reset();
    // Loads the scene into the subgame's sub-location (which becomes the
    // owner's current one) and makes the list, the items and their hints.
    // Nothing without an owner or a file; not ready when the scene fails.
    void Setup(const char* sceneFile, const std::shared_ptr<TakeUseGamesBase>& owner);
    void SetOnComplete(const Callback& onComplete) { mOnComplete = onComplete; }
    // Called whenever the owner changes its current sub-location: entering
    // the subgame's own starts it, entering another leaves it and gives the
    // cursor back.
    void Start(TakeUseGamesBase::sSubGame* current);
    // Offers the owner's held item to the list while the player is inside.
    void CheckHeldItem();
    // The cursor of the frame while inside.
    virtual void UpdateCursor();
    // Empty until the set-up finished.
    std::shared_ptr<TakeUseGamesBase> GetOwner();
    void ShowTutorial(int step);
    // The list's completion callback.
    void OnCompleted();

    // The subgame's part of the location's saved game.
    void Save(SaveOArchive& ar);
    void Load(SaveIArchive& ar);

    TakeUseGamesBase::sSubGame& GetSubGame() { return mSubGame; }
    const std::shared_ptr<HiddenObjectsList>& GetList() const { return mList; }
    const boost::shared_ptr<Item>& GetFirstItem() const { return mFirstItem; }
    const std::vector<sItemDesc>& GetItemDescs() const { return mItemDescs; }
    const std::string& GetSceneFile() const { return mSceneFile; }
    bool IsReady() const { return mReady; }
    bool IsInside() const { return mInside; }
    bool IsCompleted() const { return mCompleted; }
    bool UsesCustomCursor() const { return mUseCustomCursor; }
    bool IsStartHintShown() const { return mStartHintShown; }
    bool WasInventoryShown() const { return mInventoryWasShown; }
    const std::string& GetCustomCursorImageId() const { return mCustomCursorImage; }

private:
    // The middle of the list's lines where they are drawn, for the tutorial.
    TesmiVector2 ListMiddle(const TesmiVector2& fallback) const;
    // The middle of the line of the entry with the key, as the list draws
    // it; `fallback` without a font or such an entry.
    TesmiVector2 EntryMiddle(const std::string& key, const TesmiVector2& fallback) const;
    bool Init(const char* sceneFile, const std::shared_ptr<TakeUseGamesBase>& owner);
    void BindList();
    // The subgame's cursor back to the pointer, when it still shows.
    void GiveCursorBack();

    std::shared_ptr<HiddenObjectsList> mList;
    HotSpotOwner mOwner;
    TakeUseGamesBase::sSubGame mSubGame;
    std::string mSceneFile;
    boost::shared_ptr<Item> mFirstItem;
    Callback mOnComplete;
    bool mReady = false;
    bool mInside = false;
    bool mCompleted = false;
    bool mUseCustomCursor = false;
    bool mStartHintShown = false;
    bool mInventoryWasShown = true;
    std::string mCustomCursorImage;
    Image* mCursorImage = nullptr;
    std::vector<sItemDesc> mItemDescs;
    // The pointed item's button as the tutorial pointer holds it: the pointer
    // keeps only a weak reference, so the subgame keeps the button's handle.
    std::shared_ptr<Widget> mPointedButton;
};

}  // namespace Tesmi
