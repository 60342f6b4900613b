// The take-and-use screen's items entered in hidden-object lists by the scene
// loader, and the lists they make.
#include <memory>
#include <string>

#include <boost/make_shared.hpp>

#include "game/HiddenObjectsList.h"
#include "game/HotSpotIndicator.h"
#include "game/Item.h"
#include "game/TakeUseGamesBase.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"

namespace Tesmi {

namespace {

constexpr float kListClipX = 400;
constexpr float kListClipY = 600;

// The list on the clip "_root." + its name, made under "_root" when the
// scene lacks it, and started.
void PlaceAndStart(const std::shared_ptr<HiddenObjectsList>& list, Scene* scene, const std::string& name)
{
    if (scene != nullptr) {
        boost::shared_ptr<Clip> clip = scene->FindClip("_root." + name);
        if (!clip)
            clip = scene->AddChildClip("_root", scene->NewClip(name));
        if (clip) {
            clip->SetContent(boost::make_shared<HiddenObjectsListView>(list));
            clip->SetTranslation(kListClipX, kListClipY);
        }
    }
    list->Activate();
}

}  // namespace

boost::shared_ptr<Item> TakeUseGamesBase::AddHiddenObjectItem(const sHoItemInfo& info, const char* parentPath,
                                                              const char* listName, const char* entryText)
{
    const boost::shared_ptr<Item> item = CreateItem(info, parentPath);
    if (!item || !AddObjectToSubGame(item, true))
        return {};
    const std::string name = listName ? listName : "";
    const std::string text = entryText ? entryText : "";
    const std::shared_ptr<TakeUseGamesBase> self = SharedLocation(this);
    std::shared_ptr<HiddenObjectsList> made;
    if (!mHasHOList && self) {
        mHOList = HiddenObjectsList::Create(self, name.c_str());
        mHasHOList = true;
        mHOListName = name;
        made = mHOList;
    }
    std::shared_ptr<HiddenObjectsList> list = FindHiddenObjectsList(name);
    // The list made just now is placed like any other new list, so that the
    // screen's own list is drawn and runs too.
    if (!list || list == made) {
        if (!list && self)
            list = HiddenObjectsList::Create(self, name.c_str());
        if (list)
            PlaceAndStart(list, mCurrentSubGame ? mCurrentSubGame->mScene.get() : nullptr, name);
    }
    if (list)
        list->AddItem(text, text);
    return item;
}

bool TakeUseGamesBase::OfferHeldItemTo(HiddenObjectsList& list)
{
    return mHeldItem && list.TryTakeHeldItem(mHeldItem);
}

}  // namespace Tesmi
