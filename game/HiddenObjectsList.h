#pragma once
// The list of items to find in a hidden-object scene, held by the adventure
// screen that builds it; game screens update it through weak pointers. This
// form carries the list's name and the calls a game screen makes; its saved
// record is empty.
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/shared_ptr.hpp>

#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Item;

class HiddenObjectsList : public TClipContent {
public:
    explicit HiddenObjectsList(std::string name = {}) : mName(std::move(name)) {}
    ~HiddenObjectsList() override;

    TClipContent* Clone() const override { return nullptr; }
    void Update(float seconds) override;
    // Forgets the items and their records.
    void ClearRecords();
    // A click in the scene while the list runs.
    virtual void OnSceneClick() {}
    // Offered the item just picked; a list that wants it takes it and
    // empties the pointer. Lists without entries take nothing.
    virtual bool TryTakeHeldItem(boost::shared_ptr<Item>&) { return false; }

    const std::string& GetName() const { return mName; }
    float GetElapsed() const { return mElapsed; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TClipContent", boost::serialization::base_object<TClipContent>(*this));
    }

private:
    std::string mName;
    float mElapsed = 0;
};

}  // namespace Tesmi
