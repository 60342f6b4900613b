#include "game/TakeUseGamesBase.h"

#include "game/Item.h"
#include "scene/BaseObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "graphics/widgets/ButtonEx.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"

namespace Tesmi {

const char* const TakeUseGamesBase::kDefaultClickSound = "SND_COMMON_CLICK";

TakeUseGamesBase::sSubGame::sSubGame()
{
    Reset();
}

void TakeUseGamesBase::sSubGame::Reset()
{
    mObjects.clear();
    mItemSlots.clear();
    mContainer = boost::make_shared<ObjectsContainer>();
    if (mScene)
        mScene->Clear();
    mScene = CreateScene();
    mStartHintShown = false;
    MajorHintHighlight = false;
    mHintSettingsRead = false;
    mbMajorHintAutoShow = true;
    mbNoWalkSnd = false;
}

TakeUseGamesBase::TakeUseGamesBase(TesmiAppBase* app) : GamesBase(app) {}

TakeUseGamesBase::~TakeUseGamesBase() = default;

void TakeUseGamesBase::ButtonDown(int id, int button, int clicks)
{
    if (button == 0) {
        if (mHeldItem)
            UseHeldItem();
        else
            PickItemById(id);
    } else if (button == 1) {
        ReturnHeldItemToInventory();
    }
    ButtonDownClicks(id, clicks);
}

bool TakeUseGamesBase::NotifyHintsClick(ActiveObject&)
{
    return false;
}

void TakeUseGamesBase::SetCurrentSubGame(sSubGame* subGame)
{
    mCurrentSubGame = subGame;
    mScene = subGame != nullptr ? subGame->mScene.get() : nullptr;
}

bool TakeUseGamesBase::PickItemById(int)
{
    return false;
}

boost::shared_ptr<ActiveObject> TakeUseGamesBase::CreateActiveObject(const char* parentPath, const char* name,
                                                                     float x, float y, const char* hint,
                                                                     const ActiveObject::ClickHandler& onClick)
{
    if (mCurrentSubGame == nullptr)
        return {};
    const boost::shared_ptr<ActiveObject> object = ActiveObject::Create(name, parentPath, mCurrentSubGame->mScene);
    object->mGame = this;
    object->SetPosition(x, y);
    object->mClickHandler = onClick;
    object->SetHint(hint != nullptr ? hint : "");
    mCurrentSubGame->mObjects.push_back(object);
    mCurrentSubGame->mContainer->AddObject(object);
    PlaceObjectAtOwnClip(object);
    return object;
}

boost::shared_ptr<ActiveObject> TakeUseGamesBase::CreateActiveObjectWithCallback(
    const char* parentPath, const char* name, int x, int y, int width, int height, const char* hint,
    const ActiveObject::ClickHandler& onClick)
{
    const boost::shared_ptr<ActiveObject> object = CreateActiveObject(
        parentPath, name, static_cast<float>(x), static_cast<float>(y), hint, onClick);
    if (object)
        object->SetSize(width, height, false);
    return object;
}

boost::shared_ptr<ActiveObject> TakeUseGamesBase::CreateActiveObjectFromScene(const char* parentPath,
                                                                              const char* name,
                                                                              const char* definition)
{
    if (mCurrentSubGame == nullptr)
        return {};
    sActiveObjectDesc desc;
    const sActiveObjectDesc defaults;
    if (mScene != nullptr)
        mScene->GetObjectDesc(definition, desc, defaults);
    const boost::shared_ptr<ActiveObject> object = CreateActiveObjectWithCallback(
        parentPath, name, 0, 0, desc.Width, desc.Height, desc.Hint.c_str(), ActiveObject::ClickHandler());
    if (!object)
        return object;
    object->SetContext(desc.Context);
    object->mHintTime = desc.HintTime;
    object->mGlimmering = desc.Glimmering;
    object->mClickSound = desc.ClickSound;
    if (!desc.HitImage.empty()) {
        if (Image* image = FindResourceImage(desc.HitImage))
            object->SetHitImage(image, false);
    }
    if (const boost::shared_ptr<ButtonEx> button = object->GetButton()) {
        if (!desc.OverImage.empty())
            if (Image* image = FindResourceImage(desc.OverImage))
                button->mOverImage = image;
        if (!desc.OnImage.empty())
            if (Image* image = FindResourceImage(desc.OnImage))
                button->mDownImage = image;
    }
    return object;
}

bool TakeUseGamesBase::AddObjectToSubGameAt(const boost::shared_ptr<BaseObject>& object, float x, float y,
                                            bool atOwnClip)
{
    if (!object || mCurrentSubGame == nullptr)
        return false;
    object->SetPosition(x, y);
    if (atOwnClip)
        PlaceObjectAtOwnClip(object);
    return mCurrentSubGame->mContainer->AddObject(object);
}

void TakeUseGamesBase::PlaceObjectAtOwnClip(const boost::shared_ptr<BaseObject>& object)
{
    if (!object)
        return;
    const boost::shared_ptr<Clip> clip = object->GetClip();
    if (!clip)
        return;
    const TesmiVector2 at = clip->GetTranslationAbsolute();
    if (at.x == 0 && at.y == 0)
        return;
    object->SetPosition(at.x, at.y);
    object->mDrawnByContainer = false;
}

boost::shared_ptr<Item> TakeUseGamesBase::AddHiddenObjectItem(const sHoItemInfo&, const char*, const char*,
                                                              const char*)
{
    return {};
}

boost::shared_ptr<Item> TakeUseGamesBase::CreateItemByNameWithData(const sItemDef&, const char*)
{
    return {};
}

void TakeUseGamesBase::PlaceSceneItem(const boost::shared_ptr<Item>& item, bool enabled, bool useMask)
{
    if (!item)
        return;
    item->mSetActive(enabled);
    if (useMask)
        item->SetUseHitMapFromState(false, false);
    AddObjectToSubGame(item, true);
}

void TakeUseGamesBase::mReset()
{
    mCurrentSubGame = nullptr;
    GamesBase::mReset();
}

void TakeUseGamesBase::AttachArrowHover(const boost::shared_ptr<ActiveObject>& object, const std::string& name,
                                        Scene* scene)
{
    if (!object || name.empty() || scene == nullptr)
        return;
    object->mEnterHandler = nsFunctionInfo::Bind(&TakeUseGamesBase::mEnableArrow, this, name, scene, true);
    object->mLeaveHandler = nsFunctionInfo::Bind(&TakeUseGamesBase::mEnableArrow, this, name, scene, false);
}

void TakeUseGamesBase::mEnableArrow(std::string name, Scene* scene, bool over)
{
    if (scene == nullptr || name.empty())
        return;
    if (const boost::shared_ptr<Clip> clip = scene->FindClip(name + ".OVER"))
        clip->SetVisible(over);
    if (const boost::shared_ptr<Clip> clip = scene->FindClip(name + ".OUT"))
        clip->SetVisible(!over);
}

TESMI_REGISTER_CALLBACK(TakeUseGamesBase, mEnableArrow);

}  // namespace Tesmi
