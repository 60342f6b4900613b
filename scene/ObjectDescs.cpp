#include "scene/ObjectDescs.h"

#include "core/LookupLog.h"
#include "scene/Scene.h"

namespace Tesmi {

namespace {

// The struct variable of that name, or null for a missing or plain variable.
const sVar* FindStruct(const Scene& scene, const char* name)
{
    const sVar* variable = scene.FindVariable(name);
    if (variable != nullptr && variable->IsStruct())
        return variable;
    LookupLog::NoteMiss(LookupLog::Kind::Definition, name != nullptr ? name : "");
    return nullptr;
}

// Each read keeps the value already in the field when the sub-value is missing.
void Read(const sVar& v, const char* name, std::string& field) { v.GetSubString(name, field, field); }
void Read(const sVar& v, const char* name, int& field) { v.GetSubInt(name, field, field); }
void Read(const sVar& v, const char* name, float& field) { v.GetSubFloat(name, field, field); }
void Read(const sVar& v, const char* name, bool& field) { v.GetSubBool(name, field, field); }

}  // namespace

bool Scene::GetObjectDesc(const char* name, sActiveObjectDesc& out, const sActiveObjectDesc& defaults) const
{
    out = defaults;
    const sVar* v = FindStruct(*this, name);
    if (!v)
        return false;
    Read(*v, "Hint", out.Hint);
    Read(*v, "Context", out.Context);
    Read(*v, "HintTime", out.HintTime);
    Read(*v, "Height", out.Height);
    Read(*v, "Width", out.Width);
    Read(*v, "HitImage", out.HitImage);
    Read(*v, "OverImage", out.OverImage);
    Read(*v, "OnImage", out.OnImage);
    Read(*v, "Glimmering", out.Glimmering);
    Read(*v, "ClickSound", out.ClickSound);
    return true;
}

bool Scene::GetItemDesc(const char* name, sItemSlotDesc& out, const sItemSlotDesc& defaults) const
{
    out = defaults;
    const sVar* v = FindStruct(*this, name);
    if (!v)
        return false;
    Read(*v, "Hint", out.Hint);
    Read(*v, "Context", out.Context);
    Read(*v, "HintTime", out.HintTime);
    Read(*v, "Height", out.Height);
    Read(*v, "Width", out.Width);
    Read(*v, "HitImage", out.HitImage);
    Read(*v, "Glimmering", out.Glimmering);
    Read(*v, "SnapItem", out.SnapItem);
    Read(*v, "ItemShiftX", out.ItemShiftX);
    Read(*v, "ItemShiftY", out.ItemShiftY);
    return true;
}

bool Scene::GetInventoryItemDesc(const char* name, sHoItemInfo& out, const sHoItemInfo& defaults) const
{
    out = defaults;
    const sVar* v = FindStruct(*this, name);
    if (!v)
        return false;
    Read(*v, "DropSound", out.DropSound);
    Read(*v, "PickSound", out.PickSound);
    Read(*v, "GatherSound", out.GatherSound);
    Read(*v, "Icon", out.Icon);
    Read(*v, "Lay", out.Lay);
    Read(*v, "Tex", out.Tex);
    Read(*v, "Context", out.Context);
    Read(*v, "Hint", out.Hint);
    Read(*v, "Glimmering", out.Glimmering);
    return true;
}

bool Scene::GetButtonDesc(const char* name, sSceneButtonDesc& out, const sSceneButtonDesc& defaults) const
{
    out = defaults;
    const sVar* v = FindStruct(*this, name);
    if (!v)
        return false;
    Read(*v, "Image", out.Image);
    Read(*v, "OverImage", out.OverImage);
    Read(*v, "OnImage", out.OnImage);
    Read(*v, "UseMask", out.UseMask);
    Read(*v, "Text", out.Text);
    Read(*v, "ID", out.ID);
    Read(*v, "Context", out.Context);
    return true;
}

}  // namespace Tesmi
