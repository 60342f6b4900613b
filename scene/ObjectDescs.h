#pragma once
// The description records of clickable objects, item slots, items and image
// buttons, filled from a scene's struct variable named after the object by
// the Scene::Get...Desc operations. Each operation starts from a record of
// defaults that the caller supplies.
#include <string>

namespace Tesmi {

struct sActiveObjectDesc {
    int Width = 32;
    int Height = 32;
    int HintTime = -1;
    std::string Hint;
    std::string Context;
    std::string ClickSound = "SND_COMMON_CLICK";
    std::string HitImage;
    std::string OverImage;
    std::string OnImage;
    bool Glimmering = false;
};

struct sItemSlotDesc : sActiveObjectDesc {
    sItemSlotDesc() { HintTime = 6; }
    float ItemShiftX = 0;
    float ItemShiftY = 0;
    bool SnapItem = true;
};

// An inventory or hidden-object item. The name and type are set by the
// caller and never read from the scene.
struct sHoItemInfo {
    std::string name;
    std::string type;
    std::string Lay;
    std::string Icon;
    std::string Tex;
    std::string PickSound;
    std::string DropSound;
    std::string GatherSound;
    std::string Context;
    std::string Hint;
    bool Glimmering = true;
};

struct sSceneButtonDesc {
    std::string Image;
    std::string OverImage;
    std::string OnImage;
    std::string Text;
    std::string Context;
    bool UseMask = false;
    int ID = 0;
};

// Names an item of an "item" scene element: its name, its type and the
// struct variable that describes it.
struct sItemDef {
    std::string name;
    std::string type;
    std::string def;
};

}  // namespace Tesmi
