// Child editing and deep copying of clips.
#include "scenegraph/Clip.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/MakeShared.h"

namespace Tesmi {

Clip::ChildList::iterator Clip::Find(const boost::shared_ptr<ClipBase>& clip)
{
    return std::find(mChildren.begin(), mChildren.end(), clip);
}

bool Clip::NameTaken(const std::string& name) const
{
    return !name.empty() && FindChildIndex(name) >= 0;
}

void Clip::Place(ClipBase& clip)
{
    clip.SetParent(Self());
    clip.SetParentMatrix(GetWorldMatrix());
}

void Clip::Unplace(ClipBase& clip)
{
    clip.SetParent(boost::shared_ptr<ClipBase>());
}

void Clip::InsertAbove(const boost::shared_ptr<ClipBase>& reference, const boost::shared_ptr<ClipBase>& clip)
{
    Place(*clip);
    const auto found = Find(reference);
    mChildren.insert(found == mChildren.end() ? found : found + 1, clip);
}

boost::shared_ptr<Clip> Clip::NewChild(const boost::shared_ptr<TClipContent>& content, const std::string& name)
{
    const boost::shared_ptr<Clip> child = MakeClip(name, mScene);
    Place(*child);
    child->SetContent(content);
    return child;
}

boost::shared_ptr<Clip> Clip::AddNewChild(const boost::shared_ptr<TClipContent>& content, const std::string& name)
{
    return AddNewChildAbove(boost::shared_ptr<ClipBase>(), content, name);
}

boost::shared_ptr<Clip> Clip::AddNewChildFrom(const boost::shared_ptr<TRenderable>& content, const std::string& name)
{
    return AddNewChild(content, name);
}

boost::shared_ptr<Clip> Clip::AddNewChildAbove(const boost::shared_ptr<ClipBase>& reference,
                                               const boost::shared_ptr<TClipContent>& content,
                                               const std::string& name)
{
    if (NameTaken(name))
        return {};
    const boost::shared_ptr<Clip> child = NewChild(content, name);
    InsertAbove(reference, child);
    return child;
}

boost::shared_ptr<Clip> Clip::AddChild(const boost::shared_ptr<ClipBase>& clip)
{
    return AddChildAbove(boost::shared_ptr<ClipBase>(), clip);
}

boost::shared_ptr<Clip> Clip::AddChildAbove(const boost::shared_ptr<ClipBase>& reference,
                                            const boost::shared_ptr<ClipBase>& clip)
{
    if (!clip || NameTaken(clip->GetName()))
        return {};
    const boost::shared_ptr<Clip> copy = clip->Clone();
    InsertAbove(reference, copy);
    return copy;
}

void Clip::CopyTransformOf(const ClipBase& other)
{
    static_cast<TTransform&>(*this) = static_cast<const TTransform&>(other);
}

void Clip::ReplaceAt(std::size_t index, const boost::shared_ptr<Clip>& replacement)
{
    Unplace(*mChildren[index]);
    mChildren[index] = replacement;
}

boost::shared_ptr<Clip> Clip::ReplaceChildWithCopy(const boost::shared_ptr<ClipBase>& templ, const std::string& name,
                                                   bool keepTransform)
{
    if (!templ || templ->GetName().empty())
        return {};
    const int index = FindChildIndex(name);
    if (index < 0)
        return {};
    const boost::shared_ptr<ClipBase>& old = mChildren[static_cast<std::size_t>(index)];
    const boost::shared_ptr<Clip> copy = templ->Clone();
    copy->SetName(name);
    Place(*copy);
    if (keepTransform)
        copy->CopyTransformOf(*old);
    copy->GetTransform()->OnTransformChanged();
    ReplaceAt(static_cast<std::size_t>(index), copy);
    return copy;
}

boost::shared_ptr<Clip> Clip::ReplaceChild(const boost::shared_ptr<TRenderable>& content, const std::string& name,
                                           bool keepTransform)
{
    if (name.empty())
        return {};
    const int index = FindChildIndex(name);
    if (index < 0)
        return {};
    const boost::shared_ptr<Clip> clip = MakeClip(name, mScene);
    Place(*clip);
    if (keepTransform)
        clip->CopyTransformOf(*mChildren[static_cast<std::size_t>(index)]);
    clip->OnTransformChanged();
    clip->SetContentFrom(content);
    ReplaceAt(static_cast<std::size_t>(index), clip);
    return clip;
}

bool Clip::TakeFromOldParent(const boost::shared_ptr<ClipBase>& clip)
{
    // A clip may not become a child of itself or of its own descendant; one
    // without children has no descendant but itself, and the walk up is
    // spared (Clip is the only kind of ClipBase).
    const bool leaf = static_cast<const Clip&>(*clip).mChildren.empty();
    if (leaf ? clip.get() == this : IsDescendantOf(clip.get()))
        return false;
    if (const boost::shared_ptr<ClipBase> parent = clip->GetParent())
        parent->RemoveChild(clip);
    return true;
}

bool Clip::AdoptChild(const boost::shared_ptr<ClipBase>& clip)
{
    return clip && !NameTaken(clip->GetName()) && AdoptChildAnyName(clip);
}

bool Clip::AdoptChildAnyName(boost::shared_ptr<ClipBase> clip)
{
    if (!clip || !TakeFromOldParent(clip))
        return false;
    // The walk up from here has ruled out a loop, so the link is set without
    // SetParent's second walk (Clip is the only kind of ClipBase).
    Clip& child = static_cast<Clip&>(*clip);
    // The link shares mSelf's count with the base's pointer given at once:
    // assigning mSelf as it is would lock it to convert the pointer, two
    // atomic operations more per child.
    child.mParent = boost::weak_ptr<ClipBase>(mSelf, this);
    // A subtree is handed its matrices as they change; when this clip's world
    // matrix is the one the child has already, to the bit, handing it down
    // again would give every clip below the values it holds.
    const TesmiTransform2D world = GetWorldMatrix();
    const TesmiTransform2D held = child.GetParentMatrix();
    if (std::memcmp(&world, &held, sizeof world) != 0)
        child.SetParentMatrix(world);
    // Room for several children at once: a clip read from a file is given
    // its children one by one, and a list of eight is grown less often.
    if (mChildren.capacity() == 0)
        mChildren.reserve(8);
    mChildren.push_back(std::move(clip));
    return true;
}

bool Clip::AdoptChildAt(const boost::shared_ptr<ClipBase>& reference, const boost::shared_ptr<ClipBase>& clip)
{
    if (!clip || Find(reference) == mChildren.end() || FindChildIndex(clip->GetName()) >= 0 ||
        !TakeFromOldParent(clip))
        return false;
    Place(*clip);
    mChildren.insert(Find(reference), clip);
    return true;
}

bool Clip::RemoveChild(const boost::shared_ptr<ClipBase>& clip)
{
    const auto found = Find(clip);
    if (found == mChildren.end())
        return false;
    const boost::shared_ptr<ClipBase> held = *found;
    Unplace(*held);
    mChildren.erase(found);
    return true;
}

bool Clip::RemoveChildByName(const std::string& name)
{
    if (name.empty())
        return false;
    const int index = FindChildIndex(name);
    return index >= 0 && RemoveChild(mChildren[static_cast<std::size_t>(index)]);
}

bool Clip::RemoveChildByContent(const boost::shared_ptr<TClipContent>& content)
{
    const auto found = std::find_if(mChildren.begin(), mChildren.end(), [&](const boost::shared_ptr<ClipBase>& child) {
        return child->GetContentConst() == content;
    });
    return found != mChildren.end() && RemoveChild(*found);
}

void Clip::Clear()
{
    ChildList children;
    children.swap(mChildren);
    for (const boost::shared_ptr<ClipBase>& child : children) {
        // A list cut short while loading holds empty places.
        if (child)
            Unplace(*child);
    }
    mContent.reset();
}

void Clip::BringChildToFront(const boost::shared_ptr<ClipBase>& clip)
{
    const auto found = Find(clip);
    if (found != mChildren.end())
        std::rotate(found, found + 1, mChildren.end());
}

void Clip::SendChildToBack(const boost::shared_ptr<ClipBase>& clip)
{
    const auto found = Find(clip);
    if (found != mChildren.end())
        std::rotate(mChildren.begin(), found, found + 1);
}

void Clip::PlaceChildAbove(const boost::shared_ptr<ClipBase>& clip, const boost::shared_ptr<ClipBase>& reference)
{
    const auto found = Find(clip);
    if (found == mChildren.end())
        return;
    const boost::shared_ptr<ClipBase> held = *found;
    mChildren.erase(found);
    const auto at = Find(reference);
    mChildren.insert(at == mChildren.end() ? at : at + 1, held);
}

boost::shared_ptr<Clip> Clip::Clone()
{
    // Every copied field comes with the construction (the rare parts with
    // their modifiers cloned); the content is cloned and the children are
    // copied one by one into a list of their own.
    const boost::shared_ptr<Clip> copy = MakeShared<Clip>(*this, CopyTag());
    copy->mSelf = copy;
    copy->SetContent(mContent ? mContent->CloneShared() : boost::shared_ptr<TClipContent>());
    copy->mChildren.reserve(mChildren.size());
    for (const boost::shared_ptr<ClipBase>& child : mChildren) {
        boost::shared_ptr<Clip> childCopy = child->Clone();
        // A copy made just now lies in no tree: no loop to look for.
        childCopy->mParent = copy;
        copy->mChildren.push_back(std::move(childCopy));
    }
    return copy;
}

}  // namespace Tesmi
