#pragma once
// The scene objects of one sub-location: drawing the container draws its
// objects in the order added; the adventure screen disables, removes and
// takes its objects back through it. It holds its objects by shared pointer
// and, when destroyed, only releases them.
#include <vector>

#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>

#include "scene/BaseObject.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class ObjectsContainer : public TRenderable {
public:
    using ObjectPtr = boost::shared_ptr<BaseObject>;

    ObjectsContainer() = default;
    ~ObjectsContainer() override;

    // Containers are not copied: yields null.
    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    virtual void SetObjectsDisabled(bool disabled);

    // False for an empty pointer; otherwise appends, also a second time.
    bool AddObject(const ObjectPtr& object);
    // Removes every entry of the object.
    void RemoveObject(const ObjectPtr& object);
    // Removes and yields the first active object with that table index;
    // empty when there is none.
    ObjectPtr TakeObject(int index);
    void CopyObjectsTo(std::vector<ObjectPtr>& out) const;
    void DrawObjects(Graphics* g);
    const std::vector<ObjectPtr>& GetObjects() const { return mObjects; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
        ar& boost::serialization::make_nvp("mObjects", mObjects);
        if constexpr (Archive::is_loading::value) {
            // A damaged file may hold empty entries; the list never does.
            std::vector<ObjectPtr> kept;
            for (const ObjectPtr& object : mObjects)
                if (object)
                    kept.push_back(object);
            mObjects.swap(kept);
        }
    }

private:
    std::vector<ObjectPtr> mObjects;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::ObjectsContainer, "ObjectsContainer")
