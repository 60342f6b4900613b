#pragma once
// An inventory item: a scene object the player picks up and carries. Its
// state tells where it is (in the scene, in the inventory bar, on the cursor,
// in an item slot, or going into a hidden-object list) and chooses its
// picture. The bar and the lists are drawn unzoomed, so entering or leaving
// states 1 and 4 maps the item's position between game and window space.
#include <array>
#include <string>

#include <boost/function.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "core/Color.h"
#include "scene/BaseObject.h"

namespace FLARN {
class flarnParticleSystem;
}

namespace Tesmi {

class Image;
class ItemContainer;
class TCommandManager;
class TImageExRenderable;
class TTransform;
class TesmiAppBase;

class Item : public BaseObject {
public:
    enum eState {
        kInScene = 0,
        kInInventory = 1,
        kOnCursor = 2,
        kInSlot = 3,
        kInList = 4,
        // Held while the full constructor and a read run: no picture.
        kNoState = 5,
    };
    static constexpr int kGlimmerStates = 4;

    using RenderablePtr = boost::shared_ptr<TImageExRenderable>;
    using SystemPtr = boost::shared_ptr<FLARN::flarnParticleSystem>;
    using UseAnimation = boost::function<void(boost::shared_ptr<TTransform>, TCommandManager*)>;

    // The particle that follows an item flying into the inventory.
    static const std::string PARTICLE_ITEM_FLOATING;

    static boost::shared_ptr<Item> Create(const char* name, const char* parentPath,
                                          const boost::shared_ptr<Scene>& scene, Image* layImage,
                                          Image* iconImage, Image* texImage, const std::string& pickSound,
                                          const std::string& dropSound);

    // Receives an archived item.
    Item();
    Item(const char* name, const char* parentPath, const boost::shared_ptr<Scene>& scene, Image* layImage,
         Image* iconImage, Image* texImage, const std::string& pickSound, const std::string& dropSound);
    Item(const Item&) = delete;
    ~Item() override;

    // Items are never cloned.
    TClipContent* Clone() const override { return nullptr; }
    // The button takes the slot picture as its hit image.
    bool CreateButton(bool recreate) override;
    void DrawObject(Graphics* g) override;
    void OnMouseDown() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    // The glimmering flag, and the glimmer picture of the current state for
    // the button when there is one.
    virtual void SetGlimmering(bool on);
    // Moves the item and the effects that follow it. The base SetPosition
    // moves the item alone.
    virtual void SetItemPosition(float x, float y);

    // State and pictures.
    void SetState(int state);
    // A hidden-object list takes the item: the slot picture in window space,
    // state 4, drawn by the list alone; a pointer hidden for it shows again.
    void EnterList();
    // The picture of the state, the size and button that go with it, and,
    // when convert is set, the mapping of the position between game and
    // window space on entering or leaving states 1 and 4.
    void ApplyStateImage(int state, bool convert);
    int GetState() const { return mState; }
    void SetType(const std::string& type) { mType = type; }
    const std::string& GetType() const { return mType; }
    void SetStateGlimmerImage(int state, Image* image);
    Image* GetStateGlimmerImage(int state) const;
    void SetSmoothing(bool on);
    void UseIconHitImage();
    // The hit map from the current picture.
    void SetUseHitMapFromState(bool use, bool unused);

    // Position and effects.
    void MoveBy(float dx, float dy);
    void AttachEffect(const std::string& particleId);
    void StopEffect();
    void StartFloatingEffect();
    void SpawnUnderEffect(const std::string& particleId);

    // Sounds, through the owning screen.
    void PlayPickSound();
    void PlayDropSound();
    void PlayGatherSound();

    void SetUseAnimation(const UseAnimation& animation) { mUseAnimation = animation; }
    void PlayUseAnimation();

    // The container holding the item; set by the containers.
    boost::shared_ptr<ItemContainer> GetHolder() const { return mHolder.lock(); }
    void SetHolder(const boost::weak_ptr<ItemContainer>& holder) { mHolder = holder; }

    // The item record. Reading applies the stored state's picture without
    // moving the item; the container that reads the item links it again.
    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    RenderablePtr mSlotRenderable;
    RenderablePtr mIconRenderable;
    RenderablePtr mSceneRenderable;
    SystemPtr mUnderEffect;
    SystemPtr mEffect;
    RenderablePtr mCurrentRenderable;
    std::string mType;
    boost::weak_ptr<ItemContainer> mHolder;
    bool mHeld = false;
    bool mPickable = true;
    std::array<Image*, kGlimmerStates> mGlimmerImages{};
    std::string PickSound;
    std::string DropSound;
    std::string GatherSound;
    float mScale = 1.0f;
    float mScale2 = 1.0f;
    Color mColor{255, 255, 255, 255};
    UseAnimation mUseAnimation;

protected:
    int mState = kInScene;

private:
    // The application of the owning screen, else the program's.
    TesmiAppBase* App() const;
    void PlaySoundId(const std::string& id);
    static RenderablePtr MakeRenderable(Image* image);
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::Item, "Item")
