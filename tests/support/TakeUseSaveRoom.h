#pragma once
// A take-and-use location of its own class for tests of the location save:
// two sub-locations (a hall and a study), a field of its own after the
// adventure state, a set-up hook, and the set-up and play that put every
// kind of adventure state into it. Header only, so that the fuzz targets can
// write and read the same room without the test framework. The binary that
// uses it registers its export key (BOOST_CLASS_EXPORT(TestSupport::SaveRoom)).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/shared_ptr.hpp>

#include "game/HiddenObjectsList.h"
#include "game/HintConditions.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemConditions.h"
#include "game/ItemSlot.h"
#include "game/TakeUseGamesBase.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Binder.h"
#include "scenegraph/SaveArchive.h"
#include "shell/TMenuSpawner.h"
#include "shell/TMenuWidget.h"

namespace TestSupport {

class SaveRoom : public Tesmi::TakeUseGamesBase {
public:
    SaveRoom() : SaveRoom(nullptr) {}
    explicit SaveRoom(Tesmi::TesmiAppBase* app) : TakeUseGamesBase(app) { RegisterSubGames(&hall, &study); }

    const char* GetClassName() const override { return "SaveRoom"; }
    void StartScreen() override
    {
        ++setUps;
        mReset();
        if (sSetUp)
            sSetUp(*this);
    }
    void Leave() override { GamesBase::Leave(); }
    bool PlaySoundByName(const char*, int, double, bool, float, bool) override { return true; }
    void SaveState(Tesmi::SaveOArchive& ar) override { ar << doors; }
    void LoadState(Tesmi::SaveIArchive& ar) override { ar >> doors; }
    void OnStateLoaded() override { ++loadedHooks; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    std::vector<sSubGame*>& SubGames() { return mSubGames; }
    std::vector<boost::shared_ptr<cHintBase>>& Hints() { return mHints; }
    void SetScoring(int combo, int divider, int points, int correct)
    {
        mCombo = combo, mComboDivider = divider, mComboPoints = points, mCorrectActionPoints = correct;
    }
    void SetFlags(bool itemUse, bool glimmer, bool hasList, const std::string& listName)
    {
        mItemUseEnabled = itemUse, mGlimmerEnabled = glimmer, mHasHOList = hasList, mHOListName = listName;
    }
    void SetIdleTimer(float seconds) { mIdleTimer = seconds; }
    float IdleTimer() const { return mIdleTimer; }
    int Divider() const { return mComboDivider; }
    int Points() const { return mComboPoints; }
    int Correct() const { return mCorrectActionPoints; }
    bool ItemUse() const { return mItemUseEnabled; }
    bool Glimmer() const { return mGlimmerEnabled; }
    const std::string& ListName() const { return mHOListName; }
    Tesmi::TMenuWidget* Hud() const { return dynamic_cast<Tesmi::TMenuWidget*>(mHud.get()); }

    // Run by StartScreen after the reset, also after a damaged save.
    static inline std::function<void(SaveRoom&)> sSetUp;

    sSubGame hall;
    sSubGame study;
    std::int32_t doors = 0;
    int setUps = 0;
    int loadedHooks = 0;
};

// The HUD of the real game, which keeps its mode in the saved game.
class WidgetHudSpawner : public Tesmi::TMenuSpawner {
public:
    boost::shared_ptr<Tesmi::TMenuIntereface> Spawn(Tesmi::GamesBase* owner) override
    {
        return boost::make_shared<Tesmi::TMenuWidget>(owner);
    }
};

// The scenes of the hall and the study.
constexpr const char* kSaveRoomHall =
    "<scene><root><clip name='Exit'><clip name='OVER'/><clip name='OUT'/></clip>"
    "<clip name='Shelf' transx='10' transy='20'/><clip name='Inventory'/></root>"
    "<variables><var name='LocationStartHint' value='HALL_START'/></variables></scene>";
constexpr const char* kSaveRoomStudy =
    "<scene><root><clip name='Back'><clip name='OVER'/><clip name='OUT'/></clip></root></scene>";
// The active objects of the set-up: the exit and the slot; the way back.
constexpr std::size_t kSaveRoomHallObjects = 2;
constexpr std::size_t kSaveRoomStudyObjects = 1;

// The set-up of the room on its two scenes: in the hall an exit with its
// arrows, a slot that takes the coin, a stone and a coin lying about, a key
// and a gem; in the study a way back. Hints of every kind, one with a nested
// condition. The pictures may be null. False when an item found no place.
inline bool SetUpSaveRoom(SaveRoom& r, const boost::shared_ptr<Tesmi::Scene>& hall,
                          const boost::shared_ptr<Tesmi::Scene>& study, Tesmi::Image* lay, Tesmi::Image* icon,
                          Tesmi::Image* tex)
{
    using Tesmi::Item;
    r.hall.Reset();
    r.study.Reset();
    r.hall.mScene = hall;
    r.study.mScene = study;
    r.hall.mScene->ReplaceClipWithContent("_root.Inventory", r.GetInventory(), "Inventory", true);
    r.SetCurrentSubGame(&r.study);
    const auto back = r.CreateActiveObjectWithCallback("_root", "Back", 50, 50, 20, 20, "", {});
    r.AttachArrowHover(back, "_root.Back", r.study.mScene.get());
    r.SetCurrentSubGame(&r.hall);
    const auto exit = r.CreateActiveObjectWithCallback("_root", "Exit", 500, 500, 20, 20, "EXIT_TEXT", {});
    r.AttachArrowHover(exit, "_root.Exit", r.hall.mScene.get());
    r.CreateItemSlot("_root", "socket", 400, 300, boost::make_shared<Tesmi::ItemNameCondition>("coin"),
                     boost::make_shared<Tesmi::ItemTypeCondition>("money"), "", {});
    bool placed = true;
    for (const char* name : {"stone", "coin", "key", "gem"}) {
        auto item = Item::Create(name, "_root.Shelf", nullptr, lay, icon, tex, "SND_PICK", "SND_DROP");
        item->mGame = &r;
        item->CreateButton(false);
        placed = r.AddObjectToSubGameAt(item, 100, 100, false) && placed;
    }
    r.AddPickHint(3, &r.hall, "key", 1, {});
    r.AddClickHint(4, &r.hall, "Exit", 2, Tesmi::MakeRequiredHint(3));
    r.AddUseHint(5, &r.hall, "coin", "socket", 1,
                 Tesmi::MakeHintAnd(Tesmi::MakeHintNeg(Tesmi::MakeRequiredHint(9)),
                                    Tesmi::MakeHintOrRequired(Tesmi::MakeRequiredHint(3), 4)));
    r.AddLocationHint(&r.hall, "Exit", &r.study, {});
    r.AddClickHint(6, &r.study, "Back", 1, {});
    return placed;
}

// The item of that name lying in a sub-location's container.
inline boost::shared_ptr<Tesmi::Item> FindSaveRoomItem(const SaveRoom& room, const std::string& name)
{
    for (const auto* sub : {&room.hall, &room.study})
        for (const auto& object : sub->mContainer->GetObjects())
            if (object && object->GetName() == name)
                return boost::dynamic_pointer_cast<Tesmi::Item>(object);
    return {};
}

// Everything in play: the key settled in the bar, the stone flying into it,
// the coin in the slot, the gem on the cursor, the hints counted down, the
// scoring and flags changed, a list with a found item on its way, the HUD in
// mode 2, and the player in the study. The list is the caller's to keep.
// Gives the step that failed, or empty when all went.
inline std::string PlaySaveRoom(SaveRoom& room, std::shared_ptr<Tesmi::HiddenObjectsList>& list)
{
    using Tesmi::Item;
    auto key = FindSaveRoomItem(room, "key");
    if (!key)
        return "no key";
    room.GetCurrentSubGame()->mContainer->TakeObject(key->GetIndex());
    if (!room.GetInventory()->PutItem(key))
        return "the bar refused the key";
    for (int frame = 0; frame < 1000 && !room.GetInventory()->GetFloating().empty(); ++frame)
        room.GetInventory()->UpdateFloating(1.0f / 60);
    if (!room.PickItem(FindSaveRoomItem(room, "stone").get()))
        return "the stone was not picked";
    if (room.GetInventory()->GetFloating().size() != 1)
        return "the stone is not on its way";
    auto coin = FindSaveRoomItem(room, "coin");
    if (!coin)
        return "no coin";
    room.GetCurrentSubGame()->mContainer->TakeObject(coin->GetIndex());
    // Not the slot's correct item: it stays there all the same.
    if (room.hall.mItemSlots.at(0)->PutItem(coin) || !room.hall.mItemSlots.at(0)->GetItem())
        return "the slot did not keep the coin as an incorrect item";
    room.GetInventory()->mSetActive(false);
    if (!room.PickItem(FindSaveRoomItem(room, "gem").get()))
        return "the gem was not picked";
    room.GetInventory()->mSetActive(true);
    if (!room.GetHeldItem() || room.GetHeldItem()->GetName() != "gem")
        return "the gem is not on the cursor";

    room.GetHint(0)->SetCount(0);  // the pick hint is done
    room.GetHint(1)->mCount = 1;
    room.SetScoring(4, 3, 7, 11);
    room.SetIdleTimer(12.5f);
    room.SetFlags(false, false, true, "Shelf");
    list = Tesmi::HiddenObjectsList::Create(std::static_pointer_cast<Tesmi::TakeUseGamesBase>(room.shared_from_this()),
                                            "Shelf");
    if (!list)
        return "no list";
    list->AddEntry("SHELF_CUP", "cup", 2);
    list->Activate();
    if (!list->MarkFound("cup"))
        return "the cup was not found";
    if (!room.Hud())
        return "no HUD";
    room.Hud()->SetMode(2);
    room.doors = 3;
    room.EnterSubGame(&room.study);
    room.hall.mStartHintShown = true;
    // A panel change to mode 1 under way: its completion hides the way
    // back's highlight.
    room.Hud()->ChangeMode(1, nsFunctionInfo::Bind(&Tesmi::GamesBase::mEnableImageA, &room,
                                                   std::string("_root.Back.OVER"), false));
    if (!room.Hud()->IsModeChanging())
        return "the panel change did not start";
    return "";
}

}  // namespace TestSupport
