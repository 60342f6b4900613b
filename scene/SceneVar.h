#pragma once
// The named variables of a scene: a plain variable holds a text; a struct
// variable holds named sub-values, one per attribute of its element.
#include <string>
#include <vector>

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>

namespace Tesmi {

// Removes a leading "L#" (the mark of a localized text id) from a text
// longer than those two characters; true when it did.
bool StripLocalizedPrefix(std::string& text);

struct sNamedSubVar {
    std::string mName;
    std::string mValue;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& mName& mValue;
    }
};

class sVar {
public:
    sVar() = default;
    explicit sVar(std::string value) : mValue(std::move(value)) {}
    sVar(const sVar&) = default;
    sVar& operator=(const sVar&) = default;
    virtual ~sVar();

    bool IsStruct() const { return static_cast<bool>(mSubVars); }

    // Sub-value look-ups by exact name, first match; a miss or a plain
    // variable leaves the default and answers false. The typed ones answer
    // true for a present sub-value even when its text does not read.
    bool GetSubString(const char* name, std::string& out, const std::string& defaultValue) const;
    bool GetSubBool(const char* name, bool& out, bool defaultValue) const;
    // "0x" hexadecimal or decimal.
    bool GetSubInt(const char* name, int& out, int defaultValue) const;
    bool GetSubFloat(const char* name, float& out, float defaultValue) const;

    // The text exactly as the file gives it; empty for a struct.
    std::string mValue;
    // Set (perhaps to an empty list) exactly for a struct; copies share it.
    boost::shared_ptr<std::vector<sNamedSubVar>> mSubVars;

    // The text, then the sub-values through their shared pointer, so that
    // copies sharing one list are written once and read back sharing it.
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& mValue& mSubVars;
    }

private:
    const sNamedSubVar* FindSub(const char* name) const;
};

}  // namespace Tesmi
