/*
 * Finds the named sub-values of a struct variable and converts their text on request. The getters
 * share one linear search and store nothing back, so each call searches and parses again.
 * Stripping the mark of a localized text is a separate step, which the getters here do not apply.
 */
#include "scene/SceneVar.h"

#include <cstring>

#include "core/StringUtils.h"

namespace Tesmi {

// Takes off one mark per call: "L#menu" becomes "menu", while a bare "L#" is kept because nothing
// would remain.
bool StripLocalizedPrefix(std::string& text)
{
    if (text.size() <= 2 || text[0] != 'L' || text[1] != '#')
        return false;
    text.erase(0, 2);
    return true;
}

sVar::~sVar() = default;

const sNamedSubVar* sVar::FindSub(const char* name) const
{
    // The null test on the name must come before the loop, as comparing a std::string with a null
    // pointer is undefined.
    if (!mSubVars || !name)
        return nullptr;
    for (const sNamedSubVar& sub : *mSubVars) {
        if (sub.mName == name)
            return &sub;
    }
    return nullptr;
}

bool sVar::GetSubString(const char* name, std::string& out, const std::string& defaultValue) const
{
    const sNamedSubVar* sub = FindSub(name);
    out = sub ? sub->mValue : defaultValue;
    return sub != nullptr;
}

bool sVar::GetSubBool(const char* name, bool& out, bool defaultValue) const
{
    const sNamedSubVar* sub = FindSub(name);
    if (!sub) {
        out = defaultValue;
        return false;
    }
    ParseBool(sub->mValue.c_str(), out, defaultValue);
    return true;
}

bool sVar::GetSubInt(const char* name, int& out, int defaultValue) const
{
    const sNamedSubVar* sub = FindSub(name);
    if (!sub) {
        out = defaultValue;
        return false;
    }
    ParseInt(sub->mValue.c_str(), out, defaultValue);
    return true;
}

bool sVar::GetSubFloat(const char* name, float& out, float defaultValue) const
{
    const sNamedSubVar* sub = FindSub(name);
    if (!sub) {
        out = defaultValue;
        return false;
    }
    ParseFloat(sub->mValue.c_str(), out, defaultValue);
    return true;
}

}  // namespace Tesmi
