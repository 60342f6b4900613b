/*
 * Runs a search for hidden objects inside a location, from reading its scene to reporting that it
 * is done. Setup loads the scene, fills the list and creates the items, and sets the ready flag
 * last; until then GetOwner returns nothing and the play methods do nothing. Start reacts to the
 * player entering or leaving and swaps the inventory bar, HUD layout and list. While inside,
 * CheckHeldItem passes the held item to the list, whose completion callback leads to OnCompleted.
 * Save and Load use the same field order, and Load binds that callback again.
 */
#include "scenegraph/SaveArchive.h"

#include "game/HOSubgame.h"

#include <algorithm>
#include <cstdio>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "core/LookupLog.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MenuView.h"
#include "graphics/Font.h"
#include "graphics/widgets/ButtonEx.h"
#include "resources/ResourceManager.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

constexpr float kStartHintFade = 0.2f;

// Null when there is no application or it is of another type, so callers test the result before
// use.
TesmiAppBase* App() { return dynamic_cast<TesmiAppBase*>(System::GetApplication().get()); }

// Fills a number into a name: "Element%dName" with 3 gives "Element3Name". Results beyond 63
// characters are cut off, still terminated.
std::string Numbered(const char* format, int number)
{
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

}  // namespace

HOSubgame::HOSubgame() { Reset(); }

HOSubgame::~HOSubgame()
{
    // The application's cursor slot would otherwise keep showing this subgame's image after it is
    // gone.
    if (TesmiAppBase* app = App())
        app->SetCursorImage(kCursorSlot, nullptr);
}

void HOSubgame::Reset()
{
    mFirstItem.reset();
    mPointedButton.reset();
    mSubGame.Reset();
    mList.reset();
    mOwner = HotSpotOwner();
    mSceneFile.clear();
    mOnComplete.clear();
    mCursorImage = nullptr;
    mReady = mInside = mCompleted = mUseCustomCursor = mStartHintShown = false;
    mInventoryWasShown = true;
    mItemDescs.clear();
}

// The ready flag is the gate for Start, CheckHeldItem, UpdateCursor and ShowTutorial: before the
// set-up is finished they get no owner and return.
std::shared_ptr<TakeUseGamesBase> HOSubgame::GetOwner()
{
    return mReady ? mOwner.Lock() : nullptr;
}

// The callback refers to this object by address, so the list must not complete after the subgame
// is gone, and a list read from a saved game has to be bound again.
void HOSubgame::BindList()
{
    if (mList)
        mList->SetOnComplete(nsFunctionInfo::Bind(&HOSubgame::OnCompleted, this), false);
}

// Loads the scene and wires the list, HUD and container into it, and returns false when the scene
// does not load. The owner and file name must not be null; Setup checks both.
bool HOSubgame::Init(const char* sceneFile, const std::shared_ptr<TakeUseGamesBase>& owner)
{
    mFirstItem.reset();
    mSceneFile = sceneFile;
    mOwner = HotSpotOwner(owner);
    owner->SetCurrentSubGame(&mSubGame);

    mList = HiddenObjectsList::Create(owner, kListName);
    BindList();
    mList->mFoundColor = Color(255, 255, 255, 255);
    mList->mDoneMark = true;
    mList->SetShowBackground(false);
    HiddenObjectsList::SetDoneMarkImage(kDoneMarkImage);
    mList->SetOrigin(15, 3);

    if (TesmiAppBase* app = App())
        app->LoadTextTable(kTutorialTable, true);

    Scene& scene = *mSubGame.mScene;
    scene.SetOwner(owner.get());
    // On failure Setup stops before it reads any elements or sets the ready flag.
    if (!scene.Load(mSceneFile))
        return false;
    // Its start-hint settings are read now that it is loaded.
    owner->SetCurrentSubGame(&mSubGame);

    int value = 0;
    {
        // The list's layout and the cursor are optional settings.
        const LookupLog::Optional optional;
        // The list is changed only when the scene has the setting; otherwise it keeps its own row
        // count and spacing.
        if (scene.GetVarInt("ListColSize", value, 0))
            mList->SetRowsPerColumn(value);
        if (scene.GetVarInt("ListColSpace", value, 0))
            mList->SetColumnSpacing(value);
        scene.GetVarBool("UseCustomCursor", mUseCustomCursor, false);
    }
    // Read outside the optional block: a scene that asks for its own cursor is expected to name
    // the image.
    if (mUseCustomCursor)
        scene.GetVariable("CustomCursorImage", mCustomCursorImage, "");

    // The scene holds placeholder clips for the menu, the items and the list; their contents are
    // replaced by the live objects. Without a HUD the menu clip stays as it is.
    if (const boost::shared_ptr<TMenuIntereface>& hud = owner->GetHud())
        scene.ReplaceClipWithContent("_root.Menu", boost::make_shared<MenuView>(hud), "Menu", false);
    scene.ReplaceClipWithContent("_root.Items", mSubGame.mContainer, "Items", false);
    scene.ReplaceClipWithContent("_root.List", boost::make_shared<HiddenObjectsListView>(mList), "List", true);

    if (mUseCustomCursor && !mCustomCursorImage.empty()) {
        if (const std::shared_ptr<ResourceManager> resources = System::GetResourceManager())
            mCursorImage = resources->GetImage(mCustomCursorImage);
        if (TesmiAppBase* app = App())
            app->SetCursorImage(kCursorSlot, mCursorImage);
    }
    return true;
}

// Can be called with missing arguments, which leaves everything untouched. Elements are read after
// Init because their settings live in the scene it loads.
void HOSubgame::Setup(const char* sceneFile, const std::shared_ptr<TakeUseGamesBase>& owner)
{
    if (owner == nullptr || sceneFile == nullptr || !Init(sceneFile, owner))
        return;
    Scene& scene = *mSubGame.mScene;
    mItemDescs.clear();
    int count = 0;
    scene.GetVarInt("ElementsCount", count, 0);
    // The objects share the screen's table of objects.
    count = std::min(count, kMaxElements);
    // Elements are numbered from 1, and a scene without a count has none.
    for (int i = 1; i <= count; ++i) {
        std::string textId;
        std::string type;
        scene.GetVariable(Numbered("Element%dName", i).c_str(), textId, "");
        scene.GetVariable(Numbered("Element%dType", i).c_str(), type, "");
        // The order must match the fields of sItemDesc. Element 2 gives the type stored under
        // "Element2Type", the item name "Element2", the text id stored under "Element2Name" and
        // the definition name "Element2Def".
        const sItemDesc desc{type, Numbered("Element%d", i), textId, Numbered("Element%dDef", i)};
        mItemDescs.push_back(desc);
        mList->AddItem(textId, type);

        const boost::shared_ptr<Item> item = owner->CreateItemByName({desc.mItemName, desc.mType, desc.mDefinition});
        if (!item)
            continue;
        // The first item that could be created is kept for the tutorial, which points at it in
        // step 2.
        if (!mFirstItem)
            mFirstItem = item;
        owner->AddObjectToSubGameAt(item, 0, 0, true);
        owner->AddPickHint(kPickHintId, &mSubGame, desc.mItemName, 1, {});
    }
    // Columns and margins depend on the number and width of the entries, so the layout waits until
    // all are in.
    mList->Layout();
    mReady = true;
    mInside = false;
}

// Compares the new sub-location with the subgame's own and acts on a change of side: entering
// hides the inventory bar and brings up the list, leaving restores the bar.
void HOSubgame::Start(TakeUseGamesBase::sSubGame* current)
{
    const std::shared_ptr<TakeUseGamesBase> owner = GetOwner();
    if (!owner)
        return;
    const bool entering = current == &mSubGame;
    // Leaving gives the cursor back, also after the list was completed.
    if (!entering && mInside)
        GiveCursorBack();
    // A repeated call for the same side must not get through: a second entry would store the bar's
    // state after it was hidden and restart the list's timer.
    if (mCompleted || mInside == entering)
        return;
    mInside = entering;
    const boost::shared_ptr<Inventory>& bar = owner->GetInventory();
    if (!entering) {
        if (bar)
            bar->mSetActive(mInventoryWasShown);
        return;
    }

    mList->Activate();
    // The list is now running but not drawn; it becomes visible when the HUD has finished changing
    // its layout.
    mList->mSetActive(false);
    // Remembered before the bar is hidden, so that leaving shows it again only if it was showing
    // on entry.
    mInventoryWasShown = bar && bar->mActive;
    owner->DropHeldItem();
    if (bar)
        bar->mSetActive(false);
    if (const boost::shared_ptr<TMenuIntereface>& hud = owner->GetHud()) {
        hud->SetMode(0);
        // The callback holds the list by bare pointer, so the list has to outlive the HUD's
        // change.
        hud->ChangeMode(1, nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mList.get(), true));
    } else {
        // No HUD to wait for: the list shows at once.
        mList->mSetActive(true);
    }

    // The flag is saved with the game, so coming back or loading does not repeat the hint.
    if (!mStartHintShown) {
        // The lambda limits the optional lookup to this one read, so later missing names are still
        // treated as usual.
        const std::string startHint = [&] {
            const LookupLog::Optional optional;
            return mSubGame.mScene->GetVarString("LocationStartHint", "");
        }();
        if (!startHint.empty()) {
            owner->ShowMessage(startHint, kStartHintFade);
            // A scene with its own start hint gets no tutorial, so the item kept for it is
            // released.
            mFirstItem.reset();
        } else {
            ShowTutorial(0);
        }
        mStartHintShown = true;
    }
}

// Meant to be called repeatedly; it does nothing outside, after completion, or while another
// sub-location is current.
void HOSubgame::CheckHeldItem()
{
    const std::shared_ptr<TakeUseGamesBase> owner = GetOwner();
    if (!owner || !mInside || mCompleted || owner->GetCurrentSubGame() != &mSubGame)
        return;
    owner->OfferHeldItemTo(*mList);
}

// Chooses the cursor for the frame: the scene's image in play, the normal pointer while a menu,
// trophy pop-up or hint text is up or the player has custom cursors switched off.
void HOSubgame::UpdateCursor()
{
    const std::shared_ptr<TakeUseGamesBase> owner = GetOwner();
    if (!owner || !mInside || mCompleted || !mUseCustomCursor)
        return;
    const boost::shared_ptr<TMenuIntereface>& hud = owner->GetHud();
    TesmiAppBase* app = App();
    if (!hud || app == nullptr)
        return;
    // The slot is shared, and the destructor of another subgame empties it, so an empty slot is
    // filled again. The image is looked up only if it is not already held.
    if (app->GetCursorImage(kCursorSlot) == nullptr) {
        if (mCursorImage == nullptr) {
            if (const std::shared_ptr<ResourceManager> resources = System::GetResourceManager())
                mCursorImage = resources->GetImage(mCustomCursorImage);
        }
        app->SetCursorImage(kCursorSlot, mCursorImage);
    }
    // A HUD of another type cannot tell about hint text and counts as showing none.
    const auto* widget = dynamic_cast<const TMenuWidget*>(hud.get());
    const bool hintText = widget != nullptr && widget->IsHintTextShown();
    const bool custom =
        !hud->IsMenuOpen() && !hud->IsTrophyPopupShown() && !hintText && app->GetCustomCursors();
    app->SetCursorType(custom ? static_cast<CursorType>(kCursorSlot) : CURSOR_POINTER);
}

// Changes the cursor only if it is still the subgame's; a type set by someone else in the meantime
// stays.
void HOSubgame::GiveCursorBack()
{
    TesmiAppBase* app = App();
    if (mUseCustomCursor && app != nullptr && app->GetCursorType() == static_cast<CursorType>(kCursorSlot))
        app->SetCursorType(CURSOR_POINTER);
}

TesmiVector2 HOSubgame::ListMiddle(const TesmiVector2& fallback) const
{
    const Font* font = HiddenObjectsList::GetFont();
    if (!mList || !font || mList->GetEntries().empty())
        return fallback;
    // The height counts lines in use: 3 entries in columns of 5 rows give 3 lines, 12 entries give
    // 5.
    const int rows = std::min(std::max(mList->GetRowsPerColumn(), 1), static_cast<int>(mList->GetEntries().size()));
    const int columns = mList->GetColumnCount();
    // The total width leaves out the gaps, and there is one gap fewer than there are columns: 3
    // columns add 2.
    const float width = static_cast<float>(mList->GetTotalWidth() + (columns - 1) * mList->GetColumnSpacing());
    const float height = font->GetHeight() * static_cast<float>(rows);
    const TesmiVector2 corner = mList->GetPosition() + mList->GetOrigin();
    return TesmiVector2(corner.x + width / 2, corner.y + height / 2);
}

TesmiVector2 HOSubgame::EntryMiddle(const std::string& key, const TesmiVector2& fallback) const
{
    const Font* font = HiddenObjectsList::GetFont();
    if (!mList || !font)
        return fallback;
    const auto& entries = mList->GetEntries();
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const HiddenObjectsList::sHiddenType& e) { return e.mKey == key; });
    if (entry == entries.end())
        return fallback;
    // Entries run down the columns: with 5 rows, index 7 is column 1, row 2, and its middle lies
    // 2.5 lines below the list's origin.
    const int index = static_cast<int>(entry - entries.begin());
    const int rows = std::max(mList->GetRowsPerColumn(), 1);
    const int column = index / rows;
    float x = mList->GetOrigin().x;
    // Adds up the columns to the left just as HiddenObjectsList::ColumnX does; the two must stay
    // in step for the pointer to meet the drawn line.
    for (int c = 0; c < column; ++c)
        x += static_cast<float>(mList->GetColumnWidth(c) + mList->GetColumnSpacing());
    const TesmiVector2 corner = mList->GetPosition();
    return TesmiVector2(corner.x + x + static_cast<float>(mList->GetColumnWidth(column)) / 2,
                        corner.y + mList->GetOrigin().y + font->GetHeight() * (static_cast<float>(index % rows) + 0.5f));
}

// The steps form a chain: each message or pointer is given a callback that calls this method with
// the next number. Step 3 passes no callback and so ends it.
void HOSubgame::ShowTutorial(int step)
{
    const std::shared_ptr<TakeUseGamesBase> owner = GetOwner();
    if (!owner)
        return;
    // Seen once, never shown again: the profile counts it from its first
    // step, so that a game left in its middle does not bring it back.
    if (step == 0) {
        if (GamesBase::IsGameCompleted(kTutorialDone))
            return;
        GamesBase::AddCompletedGame(kTutorialDone);
    }
    TesmiVector2 at;
    switch (step) {
    case 0:
        owner->ShowMessageBox("HO_TUT_LAUNCH", nsFunctionInfo::Bind(&HOSubgame::ShowTutorial, this, 1), true,
                              true);
        break;
    case 1:
        at = ListMiddle(TesmiVector2(512, 750));
        owner->ShowTutorialTextAt("HO_TUT_LIST", at.x, at.y, nsFunctionInfo::Bind(&HOSubgame::ShowTutorial, this, 2),
                                  true, true);
        break;
    case 2:
        // Step 3 is reached only through the pointer's callback, so without an item, or without
        // its button, the tutorial ends here.
        if (mFirstItem) {
            owner->ShowTutorialText("HO_TUT_FIND", {}, false);
            if (const boost::shared_ptr<ButtonEx> button = mFirstItem->GetButton()) {
                // The pointer holds the widget weakly; the handle lives here.
                mPointedButton = std::shared_ptr<Widget>(button.get(), [button](Widget*) {});
                owner->PointAtWidget(mPointedButton, nsFunctionInfo::Bind(&HOSubgame::ShowTutorial, this, 3), 0,
                                     0);
            }
        }
        break;
    case 3:
        mPointedButton.reset();
        // At the line of the find just made: crossed off, or counted when
        // more of its kind are still hidden.
        at = mFirstItem ? EntryMiddle(mFirstItem->GetType(), ListMiddle(TesmiVector2(300, 705)))
                        : ListMiddle(TesmiVector2(300, 705));
        owner->ShowTutorialTextAt("HO_TUT_FOUND", at.x, at.y, {}, true, true);
        // Released last, because the position above is looked up by the item's type.
        mFirstItem.reset();
        break;
    default:
        break;
    }
}

// The list is done even when nobody asked to be told; the flag then stops Start, CheckHeldItem and
// UpdateCursor from acting as in play.
void HOSubgame::OnCompleted()
{
    mCompleted = true;
    if (!mOnComplete)
        return;
    const std::shared_ptr<TakeUseGamesBase> owner = GetOwner();
    if (!owner)
        return;
    // The transition is started first because it tells how long the location's callback has to
    // wait.
    const float seconds = owner->BeginTransition();
    owner->CallLater(mOnComplete, seconds);
}

// Load reads the same values in the same order; a change here needs the same change there.
void HOSubgame::Save(SaveOArchive& ar)
{
    HiddenObjectsList::SaveShared(ar, mList);
    mOwner.Save(ar);
    ar << mSceneFile << mFirstItem;
    SaveCallback(ar, mOnComplete);
    ar << mReady << mInside << mCompleted << mUseCustomCursor << mStartHintShown << mInventoryWasShown;
    ar << mItemDescs;
}

void HOSubgame::Load(SaveIArchive& ar)
{
    HiddenObjectsList::LoadShared(ar, mList);
    // Bound at once to this subgame, since the list's callback leads to an address that a saved
    // game cannot carry over.
    BindList();
    mOwner.Load(ar);
    ar >> mSceneFile >> mFirstItem;
    LoadCallback(ar, mOnComplete);
    ar >> mReady >> mInside >> mCompleted >> mUseCustomCursor >> mStartHintShown >> mInventoryWasShown;
    mItemDescs.clear();
    ar >> mItemDescs;
    // This handle belongs to a button from before the load.
    mPointedButton.reset();
    // A subgame stored ready without its list could not run.
    if (!mList)
        mReady = false;
}

}  // namespace Tesmi
