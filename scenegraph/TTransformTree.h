#pragma once
// A light tree of transforms: each node draws one renderable, tells one
// updatable its world matrix, and hands its world matrix to its children.
#include <algorithm>
#include <vector>

#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>

#include "scenegraph/TTransform.h"

namespace Tesmi {

class TTransformTree : public TTransform {
public:
    TTransformTree();
    explicit TTransformTree(const boost::shared_ptr<TRenderable>& renderable);
    ~TTransformTree() override;

    // A new node with the same transform, sharing the renderable, the
    // updatable and the children.
    TClipContent* Clone() const override;
    // The renderable through outer x world, then every child through outer.
    void Draw(Graphics* g, const TesmiTransform2D* outer) override;
    void OnTransformChanged() override;

    const boost::shared_ptr<TRenderable>& GetRenderable() const { return mRenderable; }
    void SetRenderable(const boost::shared_ptr<TRenderable>& renderable) { mRenderable = renderable; }
    const boost::shared_ptr<TUpdatable>& GetUpdatable() const { return mUpdatable; }
    void SetUpdatable(const boost::shared_ptr<TUpdatable>& updatable) { mUpdatable = updatable; }

    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    // Empty when the index is out of range.
    boost::shared_ptr<TTransformTree> GetChild(int index) const;
    // Appends the child and places it under this node's world matrix.
    void AddChild(const boost::shared_ptr<TTransformTree>& child);
    void RemoveChild(const boost::shared_ptr<TTransformTree>& child);
    // Releases the children and resets the local matrix without notifying;
    // the next setter rebuilds it from the components.
    void ClearChildren();

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("TTransform", boost::serialization::base_object<TTransform>(*this));
        ar& make_nvp("mRenderable", mRenderable) & make_nvp("mUpdatable", mUpdatable);
        ar& make_nvp("mChildren", mChildren);
        // A damaged file may hold empty children; the tree never does.
        if constexpr (Archive::is_loading::value)
            mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), nullptr), mChildren.end());
    }

private:
    TTransformTree(const TTransformTree&) = default;

    boost::shared_ptr<TRenderable> mRenderable;
    boost::shared_ptr<TUpdatable> mUpdatable;
    std::vector<boost::shared_ptr<TTransformTree>> mChildren;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TTransformTree, "Tesmi::TTransformTree")
