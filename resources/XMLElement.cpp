#include "resources/XMLElement.h"

#include <cstring>

namespace Tesmi {

void XMLElement::Clear() {
    mType = TYPE_NONE;
    mName = nullptr;
    mAttributes.clear();
    mValue.clear();
}

bool XMLElement::IsNamed(const char* name) const {
    return mName && std::strcmp(mName, name) == 0;
}

bool XMLElement::GetAttribute(const char* name, const char*& out) const {
    auto it = mAttributes.find(name);
    if (it == mAttributes.end()) return false;
    out = it->second;
    return true;
}

bool XMLElement::GetAttributeString(const char* name, std::string& out) const {
    const char* value = nullptr;
    if (!GetAttribute(name, value)) return false;
    out = value;
    return true;
}

}  // namespace Tesmi
