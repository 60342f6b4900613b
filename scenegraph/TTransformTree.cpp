/*
 * Passes world matrices down a tree when a transform changes, and draws the tree from those stored
 * results. A change reaches the whole subtree through SetParentMatrix, which calls
 * OnTransformChanged on each child. An updatable set later is first told at the next change.
 */
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TTransformTree.h"

#include <algorithm>

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TTransformTree)

namespace Tesmi {

TTransformTree::TTransformTree() = default;

TTransformTree::TTransformTree(const boost::shared_ptr<TRenderable>& renderable) : mRenderable(renderable) {}

TTransformTree::~TTransformTree()
{
    mChildren.clear();
    mUpdatable.reset();
    mRenderable.reset();
}

TClipContent* TTransformTree::Clone() const
{
    return new TTransformTree(*this);
}

void TTransformTree::Draw(Graphics* g, const TesmiTransform2D* outer)
{
    if (mRenderable) {
        const TesmiTransform2D world = GetWorldMatrix();
        const TesmiTransform2D matrix = outer ? outer->Multiply(world) : world;
        mRenderable->Draw(g, &matrix);
    }
    // Children already hold this node's world matrix as their parent, so they get outer unchanged;
    // passing the combined matrix would apply this node twice.
    for (const auto& child : mChildren)
        child->Draw(g, outer);
}

void TTransformTree::OnTransformChanged()
{
    const TesmiTransform2D world = GetWorldMatrix();
    for (const auto& child : mChildren)
        child->SetParentMatrix(world);
    if (mUpdatable)
        mUpdatable->SetTransform(world);
}

boost::shared_ptr<TTransformTree> TTransformTree::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return {};
    return mChildren[static_cast<std::size_t>(index)];
}

void TTransformTree::AddChild(const boost::shared_ptr<TTransformTree>& child)
{
    if (!child)
        return;
    // Duplicates are not filtered, and RemoveChild takes out only the first match.
    mChildren.push_back(child);
    child->SetParentMatrix(GetWorldMatrix());
}

// A removed child keeps the last parent matrix it was given.
void TTransformTree::RemoveChild(const boost::shared_ptr<TTransformTree>& child)
{
    const auto found = std::find(mChildren.begin(), mChildren.end(), child);
    if (found != mChildren.end())
        mChildren.erase(found);
}

void TTransformTree::ClearChildren()
{
    mChildren.clear();
    ResetLocalMatrix();
}

}  // namespace Tesmi
