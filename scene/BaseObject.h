#pragma once
// The interactive side of a scene element: an invisible clickable area with
// its own position, size, texts and state flags, registered under its index
// in the program-wide object table of 256 entries and shown through the
// scene clip named after it. The object's button carries the id
// kObjectButtonIdBase + index, and its delegate in the clip refers to the
// object only by that index.
#include <cstdint>
#include <string>

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "core/TesmiVector2.h"
#include "game/TGameBaseWidget.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class BaseObject;
class ButtonEx;
class Clip;
class Hint;
class Image;
class Scene;
class TTransformTree;
class TakeUseGamesBase;

constexpr int kBaseObjectTableSize = 256;
constexpr int kObjectButtonIdBase = 1000;

// The table entry, or null when the index is outside 0..255 or the entry is free.
BaseObject* GetBaseObject(int index);

// A handle holding only a table index (-1 = none): it yields whatever object
// occupies that entry now.
class BaseObjectRef {
public:
    BaseObjectRef() = default;
    explicit BaseObjectRef(int index) : mIndex(index) {}

    bool operator==(const BaseObjectRef& other) const { return mIndex == other.mIndex; }
    bool operator!=(const BaseObjectRef& other) const { return mIndex != other.mIndex; }
    bool IsValid() const { return mIndex >= 0 && GetBaseObject(mIndex) != nullptr; }
    BaseObject* Get() const { return GetBaseObject(mIndex); }
    int GetIndex() const { return mIndex; }

    int mIndex = -1;
};

// The first registered object named `name` above index `start`.
BaseObjectRef FindBaseObjectAfter(int start, const char* name);
inline BaseObjectRef FindBaseObject(const char* name)
{
    return FindBaseObjectAfter(-1, name);
}

class BaseObject : public TRenderable {
public:
    // The content of the object's scene clip: draws the object of its table
    // index and, when following, moves it with the clip.
    class BaseRenderDelegate : public TUpdatable {
    public:
        BaseRenderDelegate() = default;
        BaseRenderDelegate(int index, bool follow) : mIndex(index), mFollow(follow) {}

        TClipContent* Clone() const override { return new BaseRenderDelegate(mIndex, mFollow); }
        void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
        void SetTransform(const TesmiTransform2D& world) override;

        void save(SaveOArchive& ar, unsigned int version) const;
        void load(SaveIArchive& ar, unsigned int version);
        BOOST_SERIALIZATION_SPLIT_MEMBER()

        int mIndex = -1;
        bool mFollow = false;
    };

    // Brackets the members of an object record; anything else read there
    // makes the load throw the integer 0.
    static constexpr std::int32_t kRecordSentinel = 0x12345678;

    // Receives an archived object: defaults only, no table entry, no scene.
    BaseObject();
    // Registers the object at the lowest free entry and attaches it to its clip.
    BaseObject(const char* name, const char* parentPath, const boost::shared_ptr<Scene>& scene);
    // A copy shares transform, delegate, button, scene and self reference and
    // takes no table entry; destroying it leaves all of them in place.
    BaseObject(const BaseObject&) = default;
    BaseObject& operator=(const BaseObject&) = delete;
    ~BaseObject() override;

    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;

    virtual bool SetSize(int width, int height, bool recreate);
    virtual bool SetHitImage(Image* image, bool recreate);
    virtual bool CreateButton(bool recreate);
    virtual void SetUseHitMap(bool use);
    virtual void DrawInContainer(Graphics* g);
    virtual void SetPosition(float x, float y);
    virtual void DrawObject(Graphics* g);
    virtual void OnMouseDown();
    virtual void OnRightMouseDown();
    virtual void OnMouseUp();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();

    // Scene link.
    bool AttachToScene();
    void DetachFromScene();
    // The clip of the object's name under its parent path; a missing one is
    // noted as a missed look-up unless the caller reads it as optional.
    boost::shared_ptr<Clip> GetClip() const;
    bool SetName(const std::string& name);
    void SetFollowClip(bool follow);
    boost::weak_ptr<Scene> GetScene() const { return mScene; }
    template <class T = BaseObject>
    boost::shared_ptr<T> GetSelf() const
    {
        return boost::dynamic_pointer_cast<T>(mSelf.lock());
    }
    void SetSelf(const boost::shared_ptr<BaseObject>& self) { mSelf = self; }

    // Button and hit area.
    void UpdateButtonRect();
    void BuildHitMap(Image* image);
    void BringButtonToFront();
    void DestroyButton();
    boost::shared_ptr<ButtonEx> GetButton() const { return mButton; }
    // The glimmer picture of the button; a null image or no button changes nothing.
    void SetGlimmerImage(Image* image);
    Image* GetGlimmerImage() const;
    // The glimmer picture through the matrix, centred, while the object glimmers.
    void DrawGlimmer(Graphics* g, const TesmiTransform2D& matrix) const;

    // State: the button is disabled unless visible, enabled and active.
    void SetHidden(bool hide);
    void SetDisabled(bool disabled);
    void mSetActive(bool active);

    void SetHint(const std::string& hint) { mHint = hint; }
    std::string GetHint() const { return mHint; }
    void SetContext(const std::string& context) { mContext = context; }
    TesmiVector2 GetTranslationAbsolute() const;
    int GetIndex() const { return mIndex; }
    const std::string& GetName() const { return mName; }

    TGameBaseWidget::SystemPtr SpawnParticles(const std::string& id, bool drawnByManager);

    // The object record. Loading rebuilds the button, places the object and
    // takes exactly the stored table entry; a taken entry or a wrong
    // sentinel throws the integer 0. An object stored while unregistered
    // comes back unregistered.
    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    TakeUseGamesBase* mGame = nullptr;
    int mWidth = 1;
    int mHeight = 1;
    int mHintTime = -1;
    std::string mHint;
    std::string mContext;
    Hint* mShownHint = nullptr;
    float mHoverTime = 5.0f;
    float mReservedValue = 0.8f;
    boost::shared_ptr<TTransformTree> mTransform;
    bool mDrawnByContainer = true;
    bool mReservedFlag = false;
    boost::weak_ptr<BaseObject> mSelf;
    bool mDrawEnabled = true;
    bool mPressed = false;
    bool mHovered = false;
    bool mVisible = true;
    bool mEnabled = true;
    bool mActive = true;
    bool mUseHitMap = false;
    bool mGlimmering = false;
    std::string mName;
    std::string mParentPath = "_root";
    boost::shared_ptr<BaseRenderDelegate> mDelegate;
    int mIndex = -1;
    boost::shared_ptr<ButtonEx> mButton;
    boost::weak_ptr<Scene> mScene;

protected:
    // Takes the lowest free table entry; -1 when the table is full.
    static int Register(BaseObject* object);
    // Puts the object into entry `index`; false when it is outside the table or taken.
    static bool RegisterAt(BaseObject* object, int index);
    // The button's disabled and hit-when-hidden state from the flags.
    void ApplyButtonState();
    // The base button behaviour, whatever the virtual one does.
    bool MakeButton(bool recreate);
    void CentreButton();

private:
    // True in the object that was made; false in its copies, which release
    // their references and touch nothing shared.
    struct OriginalMark {
        OriginalMark() = default;
        OriginalMark(const OriginalMark&) : original(false) {}
        OriginalMark& operator=(const OriginalMark&) { return *this; }
        bool original = true;
    } mOriginal;
};

// Reads one int32 and throws the integer 0 unless it is the record sentinel.
void ReadObjectSentinel(SaveIArchive& ar);

}  // namespace Tesmi

// BaseObject itself is abstract: its key names it, its kinds are made.
BOOST_CLASS_EXPORT_KEY2(Tesmi::BaseObject, "BaseObject")
BOOST_CLASS_EXPORT_KEY2(Tesmi::BaseObject::BaseRenderDelegate, "BaseObject::BaseRenderDelegate")
