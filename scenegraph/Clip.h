#pragma once
// The clip: a named, transformable node of the scene graph with at most one
// content, an ordered list of child clips (first drawn at the bottom), an
// optional transform modifier, render modifier and fader, its own colour that
// multiplies with the one handed down, a visibility flag and a layer mask.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/extended_type_info_typeid.hpp>
#include <boost/serialization/type_info_implementation.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "animation/TFader.h"
#include "animation/TTransModifer.h"
#include "core/Color.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/TRenderModifer.h"
#include "scenegraph/TTransform.h"

namespace Tesmi {

class Clip;
class Scene;

// What a clip asks of the clips around it; Clip is its only implementation.
class ClipBase : public TTransform {
public:
    using TTransform::Clone;

    virtual void DrawWithMatrix(Graphics* g, const TesmiTransform2D* outer) = 0;
    virtual void UpdateTree(float seconds) = 0;
    virtual boost::shared_ptr<ClipBase> FindChild(const char** parts, int count) const = 0;
    virtual boost::shared_ptr<const TClipContent> GetContentConst() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual std::string GetPath() const = 0;
    virtual void SetParent(const boost::shared_ptr<ClipBase>& parent) = 0;
    virtual boost::shared_ptr<ClipBase> GetParent() const = 0;
    virtual bool IsDescendantOf(const ClipBase* clip) const = 0;
    virtual bool RemoveChild(const boost::shared_ptr<ClipBase>& clip) = 0;
    // A deep copy in no list; children are copied, never shared.
    virtual boost::shared_ptr<Clip> Clone() = 0;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TTransform", boost::serialization::base_object<TTransform>(*this));
    }
};

// The centre mark's colour of a clip that was given none.
constexpr int kNoCenterColor = static_cast<int>(0xFF000000u);

// What few clips hold: a transform modifier, a render modifier, a fader, the
// centre mark's colour and colours other than white. A clip makes the block
// on first use; a copy of the holder copies the block with the modifiers
// cloned.
struct ClipRareParts {
    boost::shared_ptr<TTransModifer> transModifier;
    boost::shared_ptr<TRenderModifer> renderModifier;
    boost::weak_ptr<TFader> fader;
    int centerColor = kNoCenterColor;
    Color inheritedColor{255, 255, 255, 255};
    Color ownColor{255, 255, 255, 255};
};

class ClipRareHolder {
public:
    ClipRareHolder() = default;
    ClipRareHolder(const ClipRareHolder& other);
    ClipRareHolder& operator=(const ClipRareHolder&) = delete;

    const ClipRareParts* Get() const { return mParts.get(); }
    ClipRareParts& Make()
    {
        if (!mParts)
            mParts.reset(new ClipRareParts);
        return *mParts;
    }

private:
    std::unique_ptr<ClipRareParts> mParts;
};

// The fields a copy of a clip takes over as they are: Clone copies them all
// by constructing the copy from them.
struct ClipFields {
    ClipFields() = default;
    ClipFields(std::string_view name, boost::weak_ptr<Scene> scene) : mName(name), mScene(std::move(scene)) {}

    std::string mName;
    boost::weak_ptr<Scene> mScene;
    ClipRareHolder mRare;
    int mLayerMask = -1;
    bool mVisible = true;
    bool mDrawCenter = false;
    bool mGuiDraw = false;
    bool mFollowZoom = false;
};

class Clip : public ClipBase, private ClipFields {
    // Only Clone can name it, so only Clone copies a clip.
    struct CopyTag {
    };

public:
    Clip(std::string_view name, boost::weak_ptr<Scene> scene);
    // A copy of every field of `other` but its links, content and children,
    // which Clone makes afresh.
    Clip(const Clip& other, CopyTag);
    ~Clip() override;

    // Drawing and updating.
    void SetColor(const Color& inherited) override;
    void OnTransformChanged() override;
    void DrawWithMatrix(Graphics* g, const TesmiTransform2D* outer) override;
    virtual void DrawAt(Graphics* g, float x, float y);
    virtual void Draw(Graphics* g);
    using TClipContent::Draw;
    void UpdateTree(float seconds) override;

    // Flags.
    virtual void SetVisible(bool visible) { mVisible = visible; }
    virtual void SetShown(bool shown) { SetVisible(shown); }
    virtual bool IsVisible() const { return mVisible; }
    virtual void SetLayerMask(int mask) { mLayerMask = mask; }
    virtual int GetLayerMask() const { return mLayerMask; }
    virtual void SetGuiDraw(bool gui) { mGuiDraw = gui; }
    virtual bool IsGuiDraw() const { return mGuiDraw; }
    virtual void SetFollowZoom(bool follow) { mFollowZoom = follow; }
    virtual bool GetFollowZoom() const { return mFollowZoom; }
    virtual void SetDrawCenter(bool draw, int packedColor);
    // The draw-centre flag and centre colour as one call, the colour given
    // as components; like SetDrawCenter it only stores them.
    void SetFlag253AndColor(bool flag, const Color& color);
    bool GetDrawCenter() const { return mDrawCenter; }
    int GetCenterColor() const;

    // Look-up.
    boost::shared_ptr<ClipBase> FindChild(const char** parts, int count) const override;
    virtual boost::shared_ptr<ClipBase> FindByPath(const std::string& path) const;
    int FindChildIndex(const char* name) const;
    int FindChildIndex(const std::string& name) const;
    const std::string& GetName() const override { return mName; }
    void SetName(const std::string& name) override { mName = name; }
    std::string GetPath() const override;
    virtual boost::shared_ptr<Scene> GetScene() const { return mScene.lock(); }
    virtual int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    virtual boost::shared_ptr<ClipBase> GetChild(int index) const;
    // The child at `index`, from 0 to GetChildCount() - 1, taking no count.
    ClipBase& ChildAt(int index) const { return *mChildren[static_cast<std::size_t>(index)]; }

    // Content, modifiers, fader.
    boost::shared_ptr<const TClipContent> GetContentConst() const override { return mContent; }
    virtual boost::shared_ptr<TClipContent> GetContent() const { return mContent; }
    // Takes its argument by value: a content handed over as a temporary
    // moves in without touching its count.
    virtual void SetContent(boost::shared_ptr<TClipContent> content);
    virtual void SetContentFrom(const boost::shared_ptr<TRenderable>& content) { SetContent(content); }
    virtual boost::shared_ptr<TTransModifer> GetTransModifier() const;
    virtual void SetTransModifier(const boost::shared_ptr<TTransModifer>& m);
    // Starts the modifier afresh and sets it; takes its argument by value, so
    // that a saved callback can hold it.
    void mStartTransModifier(boost::shared_ptr<TTransModifer> m);
    virtual void SetRenderModifier(const boost::shared_ptr<TRenderModifer>& m);
    virtual void SetFader(const boost::weak_ptr<TFader>& fader);
    // Multiplies the modifier's matrix into the local matrix.
    virtual void BakeTransModifier();

    // Colours.
    virtual void SetClipColor(const Color& own);
    virtual void SetClipColorARGB(unsigned int packed);
    const Color& GetClipColor() const;
    const Color& GetInheritedColor() const;
    // The own colour times the one handed down: what the clip hands to its
    // children and content.
    Color GetColorProduct() const;

    // Transform.
    // This clip as a transform; a free transform when the clip has no owner.
    virtual boost::shared_ptr<TTransform> GetTransform();
    virtual TesmiVector2 GetTranslation() const { return TTransform::GetTranslation(); }
    virtual TesmiVector2 GetTranslationAbsolute() const { return TTransform::GetTranslationAbsolute(); }
    virtual void TranslateV(const TesmiVector2& v) { TTransform::TranslateV(v); }
    virtual void SetTranslation(float x, float y) { TTransform::SetTranslation(x, y); }
    virtual void SetTranslationAbsolute(float x, float y) { mTTransformSetTranslationAbsolute(x, y); }

    // Hierarchy.
    // Refused (nothing changes) when `parent` is this clip or lies below it.
    void SetParent(const boost::shared_ptr<ClipBase>& parent) override;
    boost::shared_ptr<ClipBase> GetParent() const override { return mParent.lock(); }
    bool IsDescendantOf(const ClipBase* clip) const override;

    // Child editing. Adding refuses a name a child already has (unnamed
    // clips excepted); refusals answer an empty pointer or false.
    virtual boost::shared_ptr<Clip> AddNewChild(const boost::shared_ptr<TClipContent>& content,
                                                const std::string& name);
    virtual boost::shared_ptr<Clip> AddNewChildFrom(const boost::shared_ptr<TRenderable>& content,
                                                    const std::string& name);
    virtual boost::shared_ptr<Clip> AddNewChildAbove(const boost::shared_ptr<ClipBase>& reference,
                                                     const boost::shared_ptr<TClipContent>& content,
                                                     const std::string& name);
    // Add a deep copy of `clip`.
    virtual boost::shared_ptr<Clip> AddChild(const boost::shared_ptr<ClipBase>& clip);
    virtual boost::shared_ptr<Clip> AddChildAbove(const boost::shared_ptr<ClipBase>& reference,
                                                  const boost::shared_ptr<ClipBase>& clip);
    // Put a new clip in the place of the first child called `name`.
    virtual boost::shared_ptr<Clip> ReplaceChildWithCopy(const boost::shared_ptr<ClipBase>& templ,
                                                         const std::string& name, bool keepTransform);
    virtual boost::shared_ptr<Clip> ReplaceChild(const boost::shared_ptr<TRenderable>& content,
                                                 const std::string& name, bool keepTransform);
    // Move an existing clip here; refused for a taken name and for this clip
    // or any clip above it.
    virtual bool AdoptChild(const boost::shared_ptr<ClipBase>& clip);
    // As AdoptChild, but a name a child already has is no reason to refuse:
    // scene files may repeat names, and a lookup finds the first. A clip
    // handed over as a temporary moves into the list of children.
    bool AdoptChildAnyName(boost::shared_ptr<ClipBase> clip);
    virtual bool AdoptChildAt(const boost::shared_ptr<ClipBase>& reference, const boost::shared_ptr<ClipBase>& clip);
    bool RemoveChild(const boost::shared_ptr<ClipBase>& clip) override;
    virtual bool RemoveChildByName(const std::string& name);
    virtual bool RemoveChildByContent(const boost::shared_ptr<TClipContent>& content);
    // Unplaces every child and releases the content.
    virtual void Clear();
    virtual void BringChildToFront(const boost::shared_ptr<ClipBase>& clip);
    virtual void SendChildToBack(const boost::shared_ptr<ClipBase>& clip);
    virtual void PlaceChildAbove(const boost::shared_ptr<ClipBase>& clip, const boost::shared_ptr<ClipBase>& reference);

    boost::shared_ptr<Clip> Clone() override;

    template <class Archive>
    void save(Archive& ar, unsigned int) const;
    template <class Archive>
    void load(Archive& ar, unsigned int);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    friend class boost::serialization::access;
    friend boost::shared_ptr<Clip> MakeClip(std::string_view name, boost::weak_ptr<Scene> scene);

    // For loading: invisible until the saved fields arrive.
    Clip();
    Clip(const Clip&) = delete;

    using ChildList = std::vector<boost::shared_ptr<ClipBase>>;

    boost::shared_ptr<Clip> Self() const { return mSelf.lock(); }
    bool LayerHidden() const;
    // DrawWithMatrix's walk; `parentScene` is the parent's scene, held.
    void DrawTree(Graphics* g, const TesmiTransform2D* outer, const boost::shared_ptr<Scene>& parentScene);
    // Keeps the colours, in the rare block unless both are white and there
    // is none.
    void StoreColors(const Color& inherited, const Color& own);
    // Stores both colours and hands their product to the children and the
    // content.
    void SetClipColorWith(const Color& inherited, const Color& own);

    // What a clip without a rare block holds.
    static const ClipRareParts kNoRareParts;
    void ApplyFader();
    bool NameTaken(const std::string& name) const;
    ChildList::iterator Find(const boost::shared_ptr<ClipBase>& clip);
    // Parent link and parent matrix of a clip that becomes a child.
    void Place(ClipBase& clip);
    void Unplace(ClipBase& clip);
    // Place and insert after `reference`, or append when it is no child.
    void InsertAbove(const boost::shared_ptr<ClipBase>& reference, const boost::shared_ptr<ClipBase>& clip);
    boost::shared_ptr<Clip> NewChild(const boost::shared_ptr<TClipContent>& content, const std::string& name);
    void CopyTransformOf(const ClipBase& other);
    void ReplaceAt(std::size_t index, const boost::shared_ptr<Clip>& replacement);
    bool TakeFromOldParent(const boost::shared_ptr<ClipBase>& clip);

    // Made afresh for every copy (see Clone).
    boost::shared_ptr<TClipContent> mContent;
    boost::weak_ptr<ClipBase> mParent;
    boost::weak_ptr<Clip> mSelf;
    ChildList mChildren;
};

// Every clip is made here: on the heap, holding a weak copy of its owner
// (taken over when the caller hands a temporary).
// The name is copied into the clip as it is made.
boost::shared_ptr<Clip> MakeClip(std::string_view name, boost::weak_ptr<Scene> scene);
boost::shared_ptr<Clip> MakeClipNoScene(std::string_view name);

// True when the content's class can be written through a content pointer:
// it has an export key and a pointer serializer for the archive. Every clip
// written asks, and the registry is searched by class name; the answer never
// changes once the program runs, so it is kept per class and thread.
template <class Archive>
bool HasSavedForm(const TClipContent& content)
{
    struct Known {
        const std::type_info* type;
        bool saved;
    };
    thread_local std::vector<Known> known;
    const std::type_info* const type = &typeid(content);
    for (const Known& entry : known) {
        if (entry.type == type)
            return entry.saved;
    }
    using TypeInfo = boost::serialization::type_info_implementation<TClipContent>::type;
    const boost::serialization::extended_type_info* eti =
        boost::serialization::singleton<TypeInfo>::get_const_instance().get_derived_extended_type_info(content);
    const bool saved = eti && eti->get_key() && boost::archive::detail::archive_serializer_map<Archive>::find(*eti);
    known.push_back({type, saved});
    return saved;
}

template <class Archive>
void Clip::save(Archive& ar, unsigned int) const
{
    using boost::serialization::make_nvp;
    ar << make_nvp("ClipBase", boost::serialization::base_object<ClipBase>(*this));
    ar << make_nvp("mName", mName);
    if (mContent && mContent->OffsetTo(mContent.get()) != 0)
        throw 0;
    // Content of a class without a saved form (a frame animation) is written
    // as absent, so that the clip and its children are still saved.
    const boost::shared_ptr<TClipContent> content =
        mContent && !HasSavedForm<Archive>(*mContent) ? boost::shared_ptr<TClipContent>() : mContent;
    ar << make_nvp("mContent", content);
    // The rare parts are written as before they had a block of their own,
    // empty when the clip has none.
    const ClipRareParts& rare = mRare.Get() ? *mRare.Get() : kNoRareParts;
    ar << make_nvp("mTransModifier", rare.transModifier) << make_nvp("mRenderModifier", rare.renderModifier);
    ar << make_nvp("mFader", rare.fader);
    ar << make_nvp("mInheritedColor", rare.inheritedColor) << make_nvp("mOwnColor", rare.ownColor);
    ar << make_nvp("mParent", mParent) << make_nvp("mScene", mScene) << make_nvp("mSelf", mSelf);
    ar << make_nvp("mChildren", mChildren);
    ar << make_nvp("mVisible", mVisible) << make_nvp("mDrawCenter", mDrawCenter);
    ar << make_nvp("mCenterColor", rare.centerColor);
}

template <class Archive>
void Clip::load(Archive& ar, unsigned int)
{
    using boost::serialization::make_nvp;
    ar >> make_nvp("ClipBase", boost::serialization::base_object<ClipBase>(*this));
    ar >> make_nvp("mName", mName);
    LoadStoredSPtr(ar, mContent);
    ClipRareParts rare;
    ar >> make_nvp("mTransModifier", rare.transModifier) >> make_nvp("mRenderModifier", rare.renderModifier);
    ar >> make_nvp("mFader", rare.fader);
    const boost::weak_ptr<TFader> none;
    if (rare.transModifier || rare.renderModifier || rare.fader.owner_before(none) || none.owner_before(rare.fader)) {
        ClipRareParts& parts = mRare.Make();
        parts.transModifier = std::move(rare.transModifier);
        parts.renderModifier = std::move(rare.renderModifier);
        parts.fader = std::move(rare.fader);
    }
    Color inheritedColor;
    Color ownColor;
    ar >> make_nvp("mInheritedColor", inheritedColor) >> make_nvp("mOwnColor", ownColor);
    StoreColors(inheritedColor, ownColor);
    ar >> make_nvp("mParent", mParent) >> make_nvp("mScene", mScene) >> make_nvp("mSelf", mSelf);
    ar >> make_nvp("mChildren", mChildren);
    // A damaged file may hold empty children; the tree never does.
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), nullptr), mChildren.end());
    ar >> make_nvp("mVisible", mVisible) >> make_nvp("mDrawCenter", mDrawCenter);
    int centerColor = 0;
    ar >> make_nvp("mCenterColor", centerColor);
    if (centerColor != kNoCenterColor || mRare.Get())
        mRare.Make().centerColor = centerColor;
}

}  // namespace Tesmi

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Tesmi::ClipBase)
BOOST_CLASS_EXPORT_KEY2(Tesmi::Clip, "Clip")

// The saved form holds the scene link, so whoever saves a clip needs the scene.
#include "scene/Scene.h"
