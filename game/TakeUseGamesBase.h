#pragma once
// The game screen of locations where the player takes items and uses them on
// scene objects: its sub-locations (each a scene with its objects and their
// container), the scene objects and items made for them, the inventory bar
// and the item on the cursor, the combo score, the random glimmer of
// objects, the exit arrows that light up over exits, and the routing of
// presses on those objects.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/shared_ptr.hpp>

#include "core/TesmiVector2.h"
#include "game/GamesBase.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectDescs.h"

namespace Tesmi {

class BaseObject;
class ChangeLocationPtr;
class HiddenObjectsList;
class Inventory;
class Item;
class ItemCondition;
class MinigamePointer;
class ItemSlot;
class ObjectsContainer;
class Scene;

class TakeUseGamesBase : public GamesBase {
public:
    // One sub-location (a room or close-up) with its own scene.
    struct sSubGame {
        sSubGame();
        // Empty lists, a new empty container, the old scene cleared and a
        // new empty one, the flags back to their defaults.
        void Reset();

        // The targets of a held item, in creation order.
        std::vector<boost::shared_ptr<ActiveObject>> mObjects;
        std::vector<boost::shared_ptr<ItemSlot>> mItemSlots;
        boost::shared_ptr<Scene> mScene;
        // Draws the objects and items; pickable items live only here.
        boost::shared_ptr<ObjectsContainer> mContainer;
        std::string LocationStartHint;
        std::string MajorHintSnd;
        TesmiVector2 HighlightPos;
        bool mStartHintShown = false;
        bool MajorHintHighlight = false;
        bool mHintSettingsRead = false;
        bool mbMajorHintAutoShow = true;
        bool mbNoWalkSnd = false;
    };

    // Hints and their conditions (game/TakeUseGamesBaseHints.h,
    // game/HintConditions.h).
    class cHintBase;
    class cPickHint;
    class cClickHint;
    class cUseHint;
    class cLocationHint;
    class HintCondition;
    struct SharedCnd;
    using HintConditionPtr = boost::shared_ptr<HintCondition>;
    using HintPtr = boost::shared_ptr<cHintBase>;

    static const char* const kDefaultClickSound;
    static constexpr int kHintIdCount = 4096;
    static constexpr float kIdleTime = 30.0f;
    static constexpr float kFirstGlimmerInterval = 3.0f;
    static const char* const kPickParticle;
    static std::string sGlimmerParticle;
    static std::string sWalkSound;
    static std::string sPickHintParticle;
    static std::string sClickHintParticle;
    static std::string sMinigameHintParticle;
    static std::string sInventoryHintParticle;

    explicit TakeUseGamesBase(TesmiAppBase* app);
    ~TakeUseGamesBase() override;

    boost::shared_ptr<TakeUseGamesBase> GetSharedThis();

    // The base update, the flights into the bar, then the glimmer step.
    void UpdateElapsed(float seconds) override;

    // Left: uses the held item, else picks up the item of the button's
    // object; right: returns the held item. Then the standard press handling.
    void ButtonDown(int id, int button, int clicks) override;
    void ButtonClicked(int id, int button) override;
    // The held item follows the cursor, centred on it.
    void MouseMove(int x, int y) override;
    void ButtonHover(int id, int x, int y) override;
    void ButtonDrag(int id, int x, int y) override;
    // The held item centred on the cursor.
    void MoveHeldItemToCursor();

    // Hint notifications: the first hint that answers counts down.
    virtual bool NotifyHintsClick(ActiveObject& object);
    virtual void NotifyHintsPick(const boost::shared_ptr<Item>& item);
    virtual void NotifyHintsUse(const std::string& itemName, ActiveObject& target);
    int GetHintCount() const { return static_cast<int>(mHints.size()); }
    boost::shared_ptr<cHintBase> GetHint(int index) const;
    bool ShowHint() override { return UseHint(); }
    void ShowStartHint() override { ShowLocationStartHint(); }
    virtual void ShowLocationStartHint();
    virtual bool UseHint();
    // Hint registration, in the order that decides which hint wins.
    HintPtr AddPickHint(int id, sSubGame* subGame, const std::string& itemName, int count,
                        const HintConditionPtr& condition);
    HintPtr AddClickHint(int id, sSubGame* subGame, const std::string& objectName, int count,
                         const HintConditionPtr& condition);
    HintPtr AddUseHint(int id, sSubGame* subGame, const std::string& itemName, const std::string& targetName,
                       int count, const HintConditionPtr& condition);
    HintPtr AddLocationHint(sSubGame* subGame, const std::string& exitName, sSubGame* targetSubGame,
                            const HintConditionPtr& condition);
    void AddHint(const HintPtr& hint, const HintConditionPtr& condition);
    // The done flags from the hints after a read: all 0, then each hint
    // with an id in range writes its done state, the last one winning.
    void RebuildHintDoneFlags();
    const std::uint8_t* GetHintDoneFlags() const { return HintDoneFlags.data(); }
    std::uint8_t* GetHintDoneFlags() { return HintDoneFlags.data(); }
    // The handle hints keep of their screen; it expires with the screen.
    boost::weak_ptr<TakeUseGamesBase> GetHintOwner() const { return mHintOwner; }

    // Hint effects (game/TakeUseGamesBaseHintEffects.cpp): each lives under
    // "_root" of the current sub-location's scene until its particle played.
    // None without a current sub-location, that clip or the particle.
    boost::shared_ptr<Clip> SpawnHintParticle(const std::string& particleId, float x, float y);
    void ShowHintEffect(const std::string& particleId, float x, float y);
    SystemPtr ShowCirclingHint(const std::string& particleId, float x, float y, float radius, float speed,
                               float turns, bool rotate, bool guiLayer);
    void ShowMinigameHint(float x, float y);
    void ShowClickHintAt(float x, float y);
    void ShowMinigameHintPair(float x1, float y1, float x2, float y2);

    // Sub-locations.
    void RegisterSubGames(sSubGame* a, sSubGame* b = nullptr, sSubGame* c = nullptr, sSubGame* d = nullptr,
                          sSubGame* e = nullptr);
    // A chapter's own sub-locations made: each a new scene and, unless it has
    // one, an empty container.
    static void MakeSubScenes(const std::vector<sSubGame*>& subGames);
    // The sub-locations emptied as their chapter goes: every container first
    // (a scene may show another sub-location's container), then the object
    // lists, slots, containers and scenes.
    static void ReleaseSubScenes(const std::vector<sSubGame*>& subGames);
    // Makes the sub-location current and its scene the screen's scene; null
    // leaves no current sub-location and no scene.
    virtual void SetCurrentSubGame(sSubGame* subGame);
    sSubGame* GetCurrentSubGame() const { return mCurrentSubGame; }
    // The walk into another sub-location: start hint or walk sound, zoom reset.
    void EnterSubGame(sSubGame* subGame);
    // Registered callback: the start hint's sound, played by a timed command
    // so that a saved game keeps it.
    void mPlayStartHintSound(std::string sound);
    void SetSubGameDisabled(bool disabled);
    // -1 when the current sub-location is not listed before the first null entry.
    int GetSubGameIndex() const;
    void SetSubGameByIndex(int index);
    bool GetSubGameClipPosition(const char* clipPath, TesmiVector2& out) const;
    const std::vector<sSubGame*>& GetSubGames() const { return mSubGames; }
    // Reads the start-hint settings of the sub-location's scene once.
    void ReadSubGameHintSettings(sSubGame& subGame);

    // Saved-game requests, served by the next update.
    void RequestLoadState() { mLoadPending = true; }
    void RequestSaveState() { mSavePending = true; }

    // --- Location save (TakeUseGamesBaseSave.cpp) ---

    // The class name, the screen and its HUD as identities, the registered
    // sub-locations, the current one's index, the state twice (directly and
    // through the virtual slot) and the HUD's state.
    void WriteLocationSave(SaveOArchive& ar);
    // Reads nothing more when the class name is not this screen's; otherwise
    // resets the screen, reads in the writer's order and re-points what was
    // bound to the saved screen and HUD to the live ones.
    void ReadLocationSave(SaveIArchive& ar);
    void SaveToArchive(SaveOArchive& ar) override { WriteLocationSave(ar); }
    void LoadFromArchive(SaveIArchive& ar) override { ReadLocationSave(ar); }
    // The screen's record first, then the adventure state.
    virtual void SaveState(SaveOArchive& ar);
    virtual void LoadState(SaveIArchive& ar);
    virtual void OnStateLoaded() {}
    // Carries out the pending load and save requests.
    void ServeSaveRequests();
    bool IsLoadPending() const { return mLoadPending; }
    bool IsSavePending() const { return mSavePending; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<GamesBase>(*this);
    }

    // Lets the copies of a failed read go, then sets the screen up again.
    void RecoverFromDamagedSave() override;

protected:
    // The records after the class name, in the writer's order.
    void ReadLocationRecords(SaveIArchive& ar);
    // A command of this screen that a saved game leaves out: a step that the
    // set-up or an after-load repair makes again.
    boost::shared_ptr<TCommand> RunLaterUnsaved(const boost::function<void()>& callback, float delay);
    // A sound by name after `delay` s, by a command a saved game leaves out:
    // the delayed sound of PlaySoundByNameLater has no saved form, and a
    // Continue goes on without it.
    void PlaySoundLaterUnsaved(const char* name, float delay);
    // The current sub-location's scene with the held item on its clip
    // "_root.Picked", then the particles and overlays.
    void DrawSceneWithHeldItem(Graphics& g);
    // A location's leave: after the screen's transition it closes and counts
    // as an unfinished game in the statistics.
    void LeaveAfterTransition();

public:
    // Glimmer.
    void SetGlimmerEnabled(bool enabled) { mGlimmerEnabled = enabled; }
    static std::string SetGlimmerParticle(const std::string& particleId);
    // The program-wide glimmer state back to its start: 0 s of 3 s, no pool.
    static void ResetGlimmer();

    // Taking and using items.
    virtual bool PickItemById(int id);
    virtual bool PickItem(Item* item);
    // Offers the held item to the inventory bar; false when nothing is held,
    // there is no current sub-location or item use is disabled.
    virtual bool ReturnHeldItemToInventory();
    // Returns the held item (if any) into the inventory with the inventory
    // shown meanwhile, then gives the inventory its former shown state;
    // nothing without an inventory.
    virtual void ReturnHeldItemForced();
    // Drops the held item on the objects under it, the one made last first.
    virtual bool ReleaseHeldItem();
    void DropHeldItem() override;
    void UseHeldItem() override;
    void SaveProgress() override { DropHeldItem(); }
    void RefreshInventoryItems() override;
    virtual void CheckHeldItemOnHOLists();
    // Offers the held item to one list, which empties the hand when it takes it.
    bool OfferHeldItemTo(HiddenObjectsList& list);
    virtual void OnItemTaken(bool fromContainer, bool fromScene);
    virtual void OnItemDropped(bool /*used*/, bool /*intoInventory*/) {}
    // Shows the scene text `textKey` when the item's name (its type when
    // byType) is exactly `name`.
    bool WarnIfItem(const boost::shared_ptr<Item>& item, const std::string& name, const char* textKey, bool byType);
    // One scored action: combo bonus plus the points of a correct action.
    void ScoreAction();
    // The points the next scored action gives.
    int NextActionPoints() const;
    void RefreshGears();
    const boost::shared_ptr<Item>& GetHeldItem() const { return mHeldItem; }
    const boost::shared_ptr<Inventory>& GetInventory() const { return mInventory; }
    int GetCombo() const { return mCombo; }
    void SetHasHOList(bool has);
    bool HasHOList() const { return mHasHOList; }

    // Scene objects of the current sub-location; each answers empty without
    // one. The object is moved onto its own clip when that clip lies
    // elsewhere than (0, 0), and is then drawn by the clip.
    boost::shared_ptr<ActiveObject> CreateActiveObject(const char* parentPath, const char* name, float x, float y,
                                                       const char* hint, const ActiveObject::ClickHandler& onClick);
    boost::shared_ptr<ActiveObject> CreateActiveObjectWithCallback(const char* parentPath, const char* name, int x,
                                                                   int y, int width, int height, const char* hint,
                                                                   const ActiveObject::ClickHandler& onClick);
    // The object of the struct variable `definition` of the screen's scene.
    boost::shared_ptr<ActiveObject> CreateActiveObjectFromScene(const char* parentPath, const char* name,
                                                                const char* definition);
    boost::shared_ptr<ItemSlot> CreateItemSlot(const char* parentPath, const char* name, float x, float y,
                                               const boost::shared_ptr<ItemCondition>& accept,
                                               const boost::shared_ptr<ItemCondition>& correct, const char* hint,
                                               const boost::function<void(ItemSlot&, boost::shared_ptr<Item>&, bool)>&
                                                   notify);
    boost::shared_ptr<ItemSlot> CreateItemSlotFromScene(
        const char* parentPath, const char* name, const char* definition,
        const boost::shared_ptr<ItemCondition>& accept, const boost::shared_ptr<ItemCondition>& correct,
        const boost::function<void(ItemSlot&, boost::shared_ptr<Item>&, bool)>& notify);
    // The object joins the current sub-location's container at (x, y), or on
    // its own clip; false without an object or a current sub-location.
    bool AddObjectToSubGameAt(const boost::shared_ptr<BaseObject>& object, float x, float y, bool atOwnClip);
    bool AddObjectToSubGame(const boost::shared_ptr<BaseObject>& object, bool atOwnClip)
    {
        return AddObjectToSubGameAt(object, 0, 0, atOwnClip);
    }
    // Moves the object onto its clip when that clip's position is not (0, 0).
    static void PlaceObjectAtOwnClip(const boost::shared_ptr<BaseObject>& object);

    // Items: made from a definition (empty when one of its three pictures is
    // missing), not yet placed anywhere.
    boost::shared_ptr<Item> CreateItem(const sHoItemInfo& info, const char* parentPath);
    virtual boost::shared_ptr<Item> CreateItemByNameWithData(const sItemDef& def, const char* parentPath);
    boost::shared_ptr<Item> CreateItemByName(const sItemDef& def) { return CreateItemByNameWithData(def, nullptr); }
    bool AddItemToInventory(boost::shared_ptr<Item> item);
    bool GiveItemByNameOut(const sItemDef& def, boost::shared_ptr<Item>& out);
    // The item is put into the scene and picked at once, so it ends in the bar.
    bool SpawnAndPickItem(const boost::shared_ptr<Item>& item, float x, float y, bool atOwnClip);
    bool SpawnAndPickItemByName(const sItemDef& def, float x, float y, bool atOwnClip);
    bool SpawnAndPickItemByNameOut(const sItemDef& def, float x, float y, bool atOwnClip,
                                   boost::shared_ptr<Item>& out);
    // An item of the current sub-location entered in the named list, which
    // the first such item makes, places on its clip and starts (the screen's
    // own list is made with the first item of all).
    virtual boost::shared_ptr<Item> AddHiddenObjectItem(const sHoItemInfo& info, const char* parentPath,
                                                        const char* listName, const char* entryText);
    // The steps of an "item" scene element on the item it made:
    // BaseObject::mSetActive (enabled); with useMask the item's hit map from
    // its current state (Item::SetUseHitMapFromState (false)); then
    // AddObjectToSubGame (item, true).
    virtual void PlaceSceneItem(const boost::shared_ptr<Item>& item, bool enabled, bool useMask);

    // Exit arrows: entering the object shows name + ".OVER" and hides
    // name + ".OUT", leaving does the reverse. The saved callbacks carry the
    // bound values in this order: name, over, scene.
    void AttachArrowHover(const boost::shared_ptr<ActiveObject>& object, const std::string& name, Scene* scene);
    void mEnableArrow(std::string name, bool over, Scene* scene);

    // Hot spots of the current scene; each answers empty when its set-up
    // fails. The location keeps them; they hold the location weakly.
    boost::shared_ptr<MinigamePointer> CreateMinigamePointer(const char* name,
                                                           const boost::shared_ptr<ActiveObject>& linked,
                                                           bool enable);
    boost::shared_ptr<MinigamePointer> CreateMinigamePointerEx(const char* name,
                                                             const ActiveObject::ClickHandler& onClick, bool enable);
    boost::shared_ptr<ChangeLocationPtr> CreateChangeLocationPtr(const char* name, const char* kind, const char* sound,
                                                               const boost::shared_ptr<ActiveObject>& object,
                                                               bool enable);

    // The adventure state back to empty: no held item, an empty bar, no
    // hints, no current sub-location. Combo values and flags stay.
    void mReset() override;
    // The buttons of the current sub-location's objects and items that take clicks.
    bool LiesOverClickable(float x, float y, float width, float height) const override;

protected:
    // Counts the idle countdown down by the frame's time; any input the player
    // made since the last count, a locked HUD, a trophy pop-up, a message or a
    // description restarts it at kIdleTime instead. True when it has run out.
    bool CountDownIdleTimer(float seconds);
    // The glimmer step of the per-frame update.
    void UpdateGlimmer(float seconds);
    // Takes the clips of pick effects whose effect has ended out of the scene.
    void RemoveEndedPickEffects();

    // The plain values of the adventure state a location record carries,
    // taken or given back whole, so that a failed read leaves none replaced.
    struct AdventureValues {
        float idleTimer = 0;
        std::int32_t combo = 0, comboDivider = 0, comboPoints = 0, correctActionPoints = 0;
        bool itemUseEnabled = true, glimmerEnabled = true, hasHOList = false;
        std::string listName;
    };
    AdventureValues GetAdventureValues() const;
    void SetAdventureValues(AdventureValues values);

    sSubGame* mCurrentSubGame = nullptr;
    boost::shared_ptr<Item> mHeldItem;
    boost::shared_ptr<Inventory> mInventory;
    float mIdleTimer = 0;
    // The player's input count the idle countdown last saw; not saved.
    unsigned mIdleInputSeen = 0;
    std::int32_t mCombo = 0;
    std::int32_t mComboDivider = 0;
    std::int32_t mComboPoints = 0;
    std::int32_t mCorrectActionPoints = 0;
    std::shared_ptr<HiddenObjectsList> mHOList;
    std::array<std::uint8_t, kHintIdCount> HintDoneFlags{};
    bool mItemUseEnabled = true;
    bool mGlimmerEnabled = true;
    bool mHasHOList = false;
    bool mLoadPending = false;
    bool mSavePending = false;
    std::string mHOListName;
    std::vector<sSubGame*> mSubGames;
    std::vector<boost::shared_ptr<cHintBase>> mHints;
    // The clips of the pick effects still running.
    std::vector<boost::weak_ptr<Clip>> mPickEffects;
    // Shares no ownership: hints hold it weakly and see it expire with the screen.
    boost::shared_ptr<TakeUseGamesBase> mHintOwner;
    // The saved screen and HUD of the last read while it could not finish.
    boost::shared_ptr<TakeUseGamesBase> mReadScreen;
    boost::shared_ptr<TMenuIntereface> mReadHud;
};

}  // namespace Tesmi
