#pragma once
// A scene object the player acts on: a left press shows its Hint text, tells
// the screen's hints, runs its click handler and plays its click sound; a
// right press runs its right-click handler; hovering shows its Context text
// in the screen's hover bubble and runs its enter and leave handlers; an item
// dropped on it asks its use handler. Handlers bound to registered members
// are saved by name with the object.
#include <string>

#include <boost/function.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "scene/BaseObject.h"

namespace Tesmi {

class Item;
class cImageHitMap;

// 32 bits wide: a handler may answer any value, and all but 0 and 1 count as 2.
enum eUseResult : std::int32_t { eUseNone = 0, eUseDone = 1, eUseRefused = 2 };

class ActiveObject : public BaseObject {
public:
    using UseHandler = boost::function<eUseResult(ActiveObject&, boost::shared_ptr<Item>&)>;
    using ClickHandler = boost::function<void(ActiveObject&)>;
    using HoverHandler = boost::function<void()>;

    static constexpr float kHintFadeTime = 0.2f;
    static constexpr int kDefaultSize = 16;

    // Receives an archived object.
    ActiveObject();
    ActiveObject(const char* name, const char* parentPath, const boost::shared_ptr<Scene>& scene);
    ActiveObject(const ActiveObject&) = default;
    ~ActiveObject() override;

    // A new object owned by the returned pointer, with its self reference set.
    static boost::shared_ptr<ActiveObject> Create(const char* name, const char* parentPath,
                                                  const boost::shared_ptr<Scene>& scene);
    static boost::shared_ptr<ActiveObject> Create(const char* name, const char* parentPath,
                                                  const boost::weak_ptr<Scene>& scene)
    {
        return Create(name, parentPath, scene.lock());
    }

    TClipContent* Clone() const override { return nullptr; }
    // The base behaviour, then the button tests the image's alpha.
    bool SetHitImage(Image* image, bool recreate) override;
    // A 16 x 16 area.
    bool CreateButton(bool recreate) override;
    void DrawObject(Graphics* g) override;
    void OnMouseDown() override;
    void OnRightMouseDown() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    // A null image when the resource manager does not know the id.
    virtual bool SetHitImageByName(const std::string& imageId, bool recreate);
    virtual eUseResult OnUseItem(boost::shared_ptr<Item>& item);
    virtual bool OnClick();
    virtual bool OnRightClick();

    // Whether the point lies on the object: inside its area (edges included)
    // and, with an alpha map, over a pixel of alpha above 128. False while inactive.
    bool ContainsPoint(float x, float y) const;
    // The button's alpha map; null without a button or a map.
    cImageHitMap* GetHitMap() const;
    void SetHoverClip(const std::string& path) { mHoverClip = path; }

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    bool mSpareFlag = true;
    bool mShowHintOnClick = true;
    UseHandler mUseHandler;
    ClickHandler mClickHandler;
    ClickHandler mRightClickHandler;
    HoverHandler mEnterHandler;
    HoverHandler mLeaveHandler;
    std::string mClickSound;
    std::string mHoverClip;

    // Kept only for its place in the record.
    static bool sSharedFlag;
};

// Each gives the handler to the object (when there is one) and hands the
// pointer back, so that set-up code can chain them.
template <class T>
boost::shared_ptr<T> AttachUseCallback(const boost::shared_ptr<T>& object, const ActiveObject::UseHandler& handler)
{
    if (object)
        object->mUseHandler = handler;
    return object;
}

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::ActiveObject, "ActiveObject")
