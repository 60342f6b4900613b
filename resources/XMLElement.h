#pragma once
// One item delivered by the XML reader: a start tag with its attributes, an
// end tag, or a text. Names and attribute texts point into the reader's
// buffer and stay valid while the reader lives.
#include <map>
#include <string>

#include "core/StringUtils.h"

namespace Tesmi {

class XMLElement {
public:
    enum Type { TYPE_NONE = 0, TYPE_START = 1, TYPE_END = 2, TYPE_TEXT = 3 };
    using AttributeMap = std::map<const char*, const char*, CStrLess>;

    // Attribute names compare case-insensitively unless asked otherwise.
    XMLElement() = default;
    explicit XMLElement(bool caseInsensitiveAttributes)
        : mAttributes(CStrLess(caseInsensitiveAttributes)) {}

    void Clear();

    int GetType() const { return mType; }
    const char* GetName() const { return mName; }
    // Exact comparison; a text element has no name and matches nothing.
    bool IsNamed(const char* name) const;
    bool IsNamed(const std::string& name) const { return IsNamed(name.c_str()); }

    // False, leaving out as it was, when the attribute is absent.
    bool GetAttribute(const char* name, const char*& out) const;
    bool GetAttributeString(const char* name, std::string& out) const;
    void SetAttribute(const char* name, const char* value) { mAttributes[name] = value; }
    const AttributeMap& GetAttributes() const { return mAttributes; }

    void GetValue(std::wstring& out) const { out = mValue; }
    const std::wstring& GetValue() const { return mValue; }

private:
    friend class XMLParser;

    const char* mName = nullptr;
    std::wstring mValue;
    AttributeMap mAttributes;
    int mType = TYPE_NONE;
};

}  // namespace Tesmi
