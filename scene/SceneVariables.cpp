// Typed look-ups of the scene's variables.
#include "scene/Scene.h"

#include "core/LookupLog.h"
#include "core/StringUtils.h"
#include "platform/CRuntime.h"

namespace Tesmi {

// Returns a pointer into the scene's own table, not a copy, so it must not be kept beyond the
// removal of that entry. The getters below go through here, which is how their misses reach the
// log; a null name returns earlier and is not logged.
const sVar* Scene::FindVariable(const char* name) const
{
    if (!name)
        return nullptr;
    const auto found = mVariables.find(name);
    if (found == mVariables.end()) {
        LookupLog::NoteMiss(LookupLog::Kind::Variable, name);
        return nullptr;
    }
    return &found->second;
}

bool Scene::GetVariable(const char* name, std::string& out, const std::string& defaultValue) const
{
    const sVar* variable = FindVariable(name);
    if (!variable) {
        out = defaultValue;
        return false;
    }
    out = variable->mValue;
    // Works on the caller's copy, so the stored text keeps its mark. The default has already been
    // returned as it stands.
    StripLocalizedPrefix(out);
    return true;
}

std::string Scene::GetVarString(const char* name, const std::string& defaultValue) const
{
    std::string text;
    GetVariable(name, text, defaultValue);
    // This pass reaches the default, which GetVariable does not strip: a default of "L#menu" comes
    // back as "menu".
    StripLocalizedPrefix(text);
    return text;
}

bool Scene::GetVarBool(const char* name, bool& out, bool defaultValue) const
{
    const sVar* variable = FindVariable(name);
    if (!variable) {
        out = defaultValue;
        return false;
    }
    // Only these two exact spellings count as true. A present variable with other text gives
    // false, not the default.
    out = variable->mValue == "1" || variable->mValue == "true";
    return true;
}

bool Scene::GetVarInt(const char* name, int& out, int defaultValue) const
{
    const sVar* variable = FindVariable(name);
    if (!variable) {
        out = defaultValue;
        return false;
    }
    // The default is not handed to the conversion, so it serves only a missing variable;
    // GetVarFloat does pass its default on to the parser.
    out = Platform::CrtAtoi(variable->mValue.c_str());
    return true;
}

bool Scene::GetVarFloat(const char* name, float& out, float defaultValue) const
{
    const sVar* variable = FindVariable(name);
    if (!variable) {
        out = defaultValue;
        return false;
    }
    ParseFloat(variable->mValue.c_str(), out, defaultValue);
    return true;
}

float Scene::GetVarFloat(const char* name, float defaultValue) const
{
    float value = defaultValue;
    GetVarFloat(name, value, defaultValue);
    return value;
}

bool Scene::GetVarPoint(const char* name, TesmiVector2& out, const TesmiVector2& defaultValue) const
{
    // Set first, so that a missing or plain variable yields the whole default.
    out = defaultValue;
    const sVar* variable = FindVariable(name);
    if (!variable || !variable->IsStruct())
        return false;
    // Each axis falls back alone: a struct holding only x = 5, with the default (1, 2), gives (5,
    // 2) and the answer true.
    variable->GetSubFloat("x", out.x, defaultValue.x);
    variable->GetSubFloat("y", out.y, defaultValue.y);
    return true;
}

}  // namespace Tesmi
