#pragma once
// Whatever holds inventory items: the inventory bar and the item slots of a
// scene. Every item keeps a weak link to the container holding it, and items
// are asked out of a container by their object id (their table index).
#include <boost/shared_ptr.hpp>

namespace Tesmi {

class Graphics;
class Item;

class ItemContainer {
public:
    virtual ~ItemContainer() = default;

    // Takes the item in. On success the container owns it, links it to
    // itself and resets the caller's pointer (unless it hands another item
    // back through it); on failure the pointer is left as it was.
    virtual bool PutItem(boost::shared_ptr<Item>& item) = 0;
    // Hands the item out with its link cleared; null when there is no such
    // item or nothing is given out now.
    virtual boost::shared_ptr<Item> TakeItem(int objectId) = 0;
    // Drops the item and clears its link; true when it was there.
    virtual bool RemoveItem(int objectId) = 0;
    virtual bool HasItem(int objectId) = 0;
    virtual void DrawItems(Graphics&) {}
    virtual void SetDisabled(bool) {}
    // Called by an item of this container when the mouse enters or leaves it.
    virtual void OnItemMouseOver(Item*) {}
    virtual void OnItemMouseLeave(Item*) {}

    template <class Archive>
    void serialize(Archive&, unsigned int)
    {
    }
};

}  // namespace Tesmi
