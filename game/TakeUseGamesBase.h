#pragma once
// The game screen of locations where the player takes items and uses them on
// scene objects: its sub-locations (each a scene with its objects and their
// container), the scene objects made for them, the exit arrows that light up
// over exits, and the routing of presses on those objects.
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/TesmiVector2.h"
#include "game/GamesBase.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectDescs.h"

namespace Tesmi {

class BaseObject;
class ChangeLocationPtr;
class Item;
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

    static const char* const kDefaultClickSound;

    explicit TakeUseGamesBase(TesmiAppBase* app);
    ~TakeUseGamesBase() override;

    // Left: uses the held item, else picks up the item of the button's
    // object; right: returns the held item. Then the standard press handling.
    void ButtonDown(int id, int button, int clicks) override;

    // Tells the hints of the current sub-location that the object was
    // clicked; objects ignore the answer.
    virtual bool NotifyHintsClick(ActiveObject& object);
    // Makes the sub-location current and its scene the screen's scene.
    virtual void SetCurrentSubGame(sSubGame* subGame);
    sSubGame* GetCurrentSubGame() const { return mCurrentSubGame; }

    // Picks up the item whose object has the button id; false when there is none.
    virtual bool PickItemById(int id);
    // Puts the held item back into the inventory.
    virtual void ReturnHeldItemToInventory() {}
    const boost::shared_ptr<Item>& GetHeldItem() const { return mHeldItem; }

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
    // The object joins the current sub-location's container at (x, y), or on
    // its own clip; false without an object or a current sub-location.
    bool AddObjectToSubGameAt(const boost::shared_ptr<BaseObject>& object, float x, float y, bool atOwnClip);
    bool AddObjectToSubGame(const boost::shared_ptr<BaseObject>& object, bool atOwnClip)
    {
        return AddObjectToSubGameAt(object, 0, 0, atOwnClip);
    }
    // Moves the object onto its clip when that clip's position is not (0, 0).
    static void PlaceObjectAtOwnClip(const boost::shared_ptr<BaseObject>& object);

    // Items come with the inventory: until then no item is made.
    virtual boost::shared_ptr<Item> AddHiddenObjectItem(const sHoItemInfo& info, const char* parentPath,
                                                        const char* listName, const char* entryText);
    virtual boost::shared_ptr<Item> CreateItemByNameWithData(const sItemDef& def, const char* parentPath);
    // The steps of an "item" scene element on the item it made:
    // BaseObject::mSetActive (enabled); with useMask the item's hit map from
    // its current state (Item::SetUseHitMapFromState (false)); then
    // AddObjectToSubGame (item, true).
    virtual void PlaceSceneItem(const boost::shared_ptr<Item>& item, bool enabled, bool useMask);

    // Exit arrows: entering the object shows name + ".OVER" and hides
    // name + ".OUT", leaving does the reverse.
    void AttachArrowHover(const boost::shared_ptr<ActiveObject>& object, const std::string& name, Scene* scene);
    void mEnableArrow(std::string name, Scene* scene, bool over);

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

    // Also leaves no current sub-location.
    void mReset() override;

protected:
    sSubGame* mCurrentSubGame = nullptr;
    boost::shared_ptr<Item> mHeldItem;
};

}  // namespace Tesmi
