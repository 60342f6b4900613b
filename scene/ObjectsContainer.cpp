#include "scene/ObjectsContainer.h"

#include <algorithm>

#include "scenegraph/SaveArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::ObjectsContainer)

namespace Tesmi {

ObjectsContainer::~ObjectsContainer()
{
    // First to last, as the objects were added.
    for (ObjectPtr& object : mObjects)
        object.reset();
}

void ObjectsContainer::Draw(Graphics* g, const TesmiTransform2D*)
{
    DrawObjects(g);
}

void ObjectsContainer::DrawObjects(Graphics* g)
{
    // A copy, so that an object drawn may change the list safely.
    const std::vector<ObjectPtr> objects = mObjects;
    for (const ObjectPtr& object : objects)
        object->DrawInContainer(g);
}

void ObjectsContainer::SetObjectsDisabled(bool disabled)
{
    const std::vector<ObjectPtr> objects = mObjects;
    for (const ObjectPtr& object : objects)
        object->SetDisabled(disabled);
}

bool ObjectsContainer::AddObject(const ObjectPtr& object)
{
    if (!object)
        return false;
    mObjects.push_back(object);
    return true;
}

void ObjectsContainer::RemoveObject(const ObjectPtr& object)
{
    mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), object), mObjects.end());
}

ObjectsContainer::ObjectPtr ObjectsContainer::TakeObject(int index)
{
    for (auto it = mObjects.begin(); it != mObjects.end(); ++it) {
        if ((*it)->mIndex == index && (*it)->mActive) {
            ObjectPtr taken = *it;
            mObjects.erase(it);
            return taken;
        }
    }
    return {};
}

void ObjectsContainer::CopyObjectsTo(std::vector<ObjectPtr>& out) const
{
    out = mObjects;
}

}  // namespace Tesmi
