#include "scenegraph/SaveArchive.h"
#include "scenegraph/Clip.h"

#include <utility>

#include <boost/make_shared.hpp>

#include "core/IZoomManager.h"
#include "core/MakeShared.h"
#include "core/System.h"
#include "graphics/GuiGraphics.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::Clip)

namespace Tesmi {

namespace {

// Single-precision 1/255 of the fader comparison.
constexpr float kOneOver255 = 0.003921569f;

// A shared copy of what `part` points to; empty when it points to nothing or
// its kind is not copied.
template <class Part>
boost::shared_ptr<Part> CloneOf(const boost::shared_ptr<Part>& part)
{
    Part* copy = part ? part->Clone() : nullptr;
    return copy ? boost::shared_ptr<Part>(copy) : boost::shared_ptr<Part>();
}

}  // namespace

boost::shared_ptr<Clip> MakeClip(std::string_view name, boost::weak_ptr<Scene> scene)
{
    // The clip and its count in one allocation.
    const boost::shared_ptr<Clip> clip = MakeShared<Clip>(name, std::move(scene));
    clip->mSelf = clip;
    return clip;
}

boost::shared_ptr<Clip> MakeClipNoScene(std::string_view name)
{
    return MakeClip(name, boost::weak_ptr<Scene>());
}

const ClipRareParts Clip::kNoRareParts;

Clip::Clip(std::string_view name, boost::weak_ptr<Scene> scene) : ClipFields(name, std::move(scene)) {}

Clip::Clip()
{
    mVisible = false;
}

Clip::Clip(const Clip& other, CopyTag) : ClipBase(other), ClipFields(other) {}

ClipRareHolder::ClipRareHolder(const ClipRareHolder& other)
{
    if (!other.mParts)
        return;
    // Every field copied as it is, then the modifiers replaced by copies of
    // their own, so that a field added to the block is copied too.
    mParts.reset(new ClipRareParts(*other.mParts));
    mParts->transModifier = CloneOf(other.mParts->transModifier);
    mParts->renderModifier = CloneOf(other.mParts->renderModifier);
}

int Clip::GetCenterColor() const
{
    return mRare.Get() ? mRare.Get()->centerColor : kNoCenterColor;
}

boost::shared_ptr<TTransModifer> Clip::GetTransModifier() const
{
    return mRare.Get() ? mRare.Get()->transModifier : boost::shared_ptr<TTransModifer>();
}

void Clip::SetTransModifier(const boost::shared_ptr<TTransModifer>& m)
{
    if (m || mRare.Get())
        mRare.Make().transModifier = m;
}

void Clip::SetRenderModifier(const boost::shared_ptr<TRenderModifer>& m)
{
    if (m || mRare.Get())
        mRare.Make().renderModifier = m;
}

void Clip::SetFader(const boost::weak_ptr<TFader>& fader)
{
    // An expired fader acts as none.
    if (!fader.expired() || mRare.Get())
        mRare.Make().fader = fader;
}

Clip::~Clip()
{
    Clear();
}

void Clip::SetDrawCenter(bool draw, int packedColor)
{
    mDrawCenter = draw;
    if (packedColor != kNoCenterColor || mRare.Get())
        mRare.Make().centerColor = packedColor;
}

void Clip::SetFlag253AndColor(bool flag, const Color& color)
{
    SetDrawCenter(flag, static_cast<int>(color.ToInt()));
}

const Color& Clip::GetClipColor() const
{
    return mRare.Get() ? mRare.Get()->ownColor : kNoRareParts.ownColor;
}

const Color& Clip::GetInheritedColor() const
{
    return mRare.Get() ? mRare.Get()->inheritedColor : kNoRareParts.inheritedColor;
}

Color Clip::GetColorProduct() const
{
    // Without a block both colours are white, whose product is white.
    const ClipRareParts* rare = mRare.Get();
    return rare ? Color::MultiplyColors(rare->ownColor, rare->inheritedColor) : kNoRareParts.ownColor;
}

void Clip::StoreColors(const Color& inherited, const Color& own)
{
    if (mRare.Get() || inherited != kNoRareParts.inheritedColor || own != kNoRareParts.ownColor) {
        ClipRareParts& rare = mRare.Make();
        rare.inheritedColor = inherited;
        rare.ownColor = own;
    }
}

void Clip::SetColor(const Color& inherited)
{
    // Copied first: `inherited` may be this clip's own field.
    const Color given = inherited;
    SetClipColorWith(given, GetClipColor());
}

void Clip::SetClipColor(const Color& own)
{
    const Color given = own;
    SetClipColorWith(GetInheritedColor(), given);
}

void Clip::SetClipColorWith(const Color& inherited, const Color& own)
{
    // White on white, as most clips are, takes no block and no product.
    StoreColors(inherited, own);
    const Color product = GetColorProduct();
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->SetColor(product);
    if (mContent)
        mContent->SetColor(product);
}

void Clip::SetClipColorARGB(unsigned int v)
{
    SetClipColor(Color::FromRGBA((v >> 16) & 255, (v >> 8) & 255, v & 255, static_cast<int>(v >> 24)));
}

void Clip::OnTransformChanged()
{
    // Neither the content nor the children write this clip's matrices back.
    // With neither there is no one to hand the world matrix to.
    if (!mContent && mChildren.empty())
        return;
    const TesmiTransform2D world = GetWorldMatrix();
    if (mContent)
        mContent->SetTransform(world);
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->SetParentMatrix(world);
}

bool Clip::LayerHidden() const
{
    const boost::shared_ptr<Scene> scene = mScene.lock();
    return scene && (scene->GetLayerMask() & mLayerMask) == 0;
}

void Clip::ApplyFader()
{
    const boost::shared_ptr<TFader> fader = mRare.Get() ? mRare.Get()->fader.lock() : boost::shared_ptr<TFader>();
    if (!fader)
        return;
    const float fade = fader->GetFade();
    Color inherited = GetInheritedColor();
    const float current = static_cast<float>(inherited.mAlpha) * kOneOver255;
    if (current == fade)
        return;
    inherited.mAlpha = static_cast<int>(fade * 255.0f);
    SetColor(inherited);
}

void Clip::DrawWithMatrix(Graphics* g, const TesmiTransform2D* outer)
{
    // The scene is held for the whole walk, so that the clips of the same
    // scene below read its layer mask without each taking a count.
    DrawTree(g, outer, mScene.lock());
}

void Clip::DrawTree(Graphics* g, const TesmiTransform2D* outer, const boost::shared_ptr<Scene>& parentScene)
{
    if (!mVisible)
        return;
    // The parent's scene when both name the same owner (alive, as it is held);
    // otherwise this clip's own, if it still exists.
    boost::shared_ptr<Scene> ownScene;
    const bool parentsScene = !mScene.owner_before(parentScene) && !parentScene.owner_before(mScene);
    if (!parentsScene)
        ownScene = mScene.lock();
    const boost::shared_ptr<Scene>& scene = parentsScene ? parentScene : ownScene;
    if (scene && (scene->GetLayerMask() & mLayerMask) == 0)
        return;
    ApplyFader();
    const ClipRareParts* rare = mRare.Get();
    TesmiTransform2D world;
    if (rare && rare->transModifier) {
        // Setting the local matrix hands the modified world matrix to the
        // content and the children, which keep it while they are drawn.
        const TesmiTransform2D local = GetLocalMatrix();
        SetLocalMatrix(rare->transModifier->GetMatrix().Multiply(local));
        world = GetWorldMatrix();
        TTransform::RestoreLocalMatrix(local);
    } else if (mContent || (rare && rare->renderModifier)) {
        // Only the content is drawn through this clip's matrix (taken before
        // a render modifier begins); the children carry their own.
        world = GetWorldMatrix();
    }
    // Drawn into the recording context, replayed after the widget tree
    // without the zoom.
    if (mGuiDraw)
        g = GetGuiGraphics(g);
    // Held while drawing, so a content or child that edits this clip's
    // lists cannot free what is running.
    const boost::shared_ptr<TRenderModifer> renderModifier =
        rare ? rare->renderModifier : boost::shared_ptr<TRenderModifer>();
    if (renderModifier)
        renderModifier->Begin(this, g);
    if (const boost::shared_ptr<TClipContent> content = mContent) {
        const TesmiTransform2D matrix = outer ? world.Multiply(*outer) : world;
        content->Draw(g, &matrix);
    }
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        // Every clip is a Clip. A hidden child draws nothing and is not held.
        Clip& child = static_cast<Clip&>(*mChildren[i]);
        if (!child.mVisible)
            continue;
        const boost::shared_ptr<ClipBase> held = mChildren[i];
        child.DrawTree(g, outer, scene);
    }
    if (renderModifier)
        renderModifier->End(this, g);
}

void Clip::DrawAt(Graphics* g, float x, float y)
{
    TesmiTransform2D outer = TesmiTransform2D::Identity();
    outer.Translate(x, y);
    DrawWithMatrix(g, &outer);
}

void Clip::Draw(Graphics* g)
{
    DrawAt(g, 0, 0);
}

void Clip::UpdateTree(float seconds)
{
    if (LayerHidden())
        return;
    if (const boost::shared_ptr<TClipContent> content = mContent)
        content->Update(seconds);
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        const boost::shared_ptr<ClipBase> child = mChildren[i];
        child->UpdateTree(seconds);
    }
    if (const boost::shared_ptr<TTransModifer> modifier = GetTransModifier())
        modifier->Update(seconds);
    if (mFollowZoom) {
        if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
            const float s = zoom->GetGameToViewTransform().mScaleX;
            SetScale(s, s);
        }
    }
}

boost::shared_ptr<ClipBase> Clip::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return {};
    return mChildren[static_cast<std::size_t>(index)];
}

int Clip::FindChildIndex(const char* name) const
{
    const char* const key = name ? name : "";
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i]->GetName() == key)
            return static_cast<int>(i);
    }
    return -1;
}

int Clip::FindChildIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

boost::shared_ptr<ClipBase> Clip::FindChild(const char** parts, int count) const
{
    if (count <= 0 || !parts || !parts[0])
        return {};
    const int index = FindChildIndex(parts[0]);
    if (index < 0)
        return {};
    const boost::shared_ptr<ClipBase>& child = mChildren[static_cast<std::size_t>(index)];
    return count == 1 ? child : child->FindChild(parts + 1, count - 1);
}

boost::shared_ptr<ClipBase> Clip::FindByPath(const std::string& path) const
{
    if (path.empty())
        return {};
    std::string copy = path;
    const char** parts = Scene::SplitBuffer();
    int count = 0;
    Scene::SplitPath(copy, parts, count);
    return FindChild(parts, count);
}

std::string Clip::GetPath() const
{
    const boost::shared_ptr<ClipBase> parent = mParent.lock();
    return parent ? parent->GetPath() + "." + mName : mName;
}

void Clip::SetContent(boost::shared_ptr<TClipContent> content)
{
    mContent = std::move(content);
    if (mContent)
        mContent->SetTransform(GetWorldMatrix());
}

void Clip::BakeTransModifier()
{
    if (const boost::shared_ptr<TTransModifer> modifier = GetTransModifier())
        SetLocalMatrix(GetLocalMatrix().Multiply(modifier->GetMatrix()));
}

boost::shared_ptr<TTransform> Clip::GetTransform()
{
    if (const boost::shared_ptr<Clip> self = Self())
        return self;
    return boost::shared_ptr<TTransform>(new TTransform);
}

void Clip::SetParent(const boost::shared_ptr<ClipBase>& parent)
{
    if (parent && parent->IsDescendantOf(this))
        return;
    mParent = parent;
}

bool Clip::IsDescendantOf(const ClipBase* clip) const
{
    if (clip == this)
        return true;
    const boost::shared_ptr<ClipBase> parent = mParent.lock();
    return parent && parent->IsDescendantOf(clip);
}

void Clip::mStartTransModifier(boost::shared_ptr<TTransModifer> m)
{
    if (m)
        m->Reset();
    SetTransModifier(m);
}

TESMI_REGISTER_CALLBACK(Clip, mStartTransModifier);

}  // namespace Tesmi
