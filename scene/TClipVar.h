#pragma once
// A typed value held as the content of a clip: the "int", "float", "bool"
// and "string" elements of a scene file make one, and game code reads it by
// path. It draws nothing and has no per-frame work.
#include <cstdint>
#include <string>

#include <boost/serialization/export.hpp>
#include <boost/serialization/string.hpp>

#include "scenegraph/TClipContent.h"

namespace Tesmi {

class TClipVar : public TClipContent {
public:
    // Empty text, 0 and 0.0: the form filled in when a saved game is read.
    TClipVar() = default;
    explicit TClipVar(int value);
    // The integer is the value truncated toward zero, held to the int range
    // (0 for NaN).
    explicit TClipVar(float value);
    explicit TClipVar(bool value);
    explicit TClipVar(std::string value);
    ~TClipVar() override;

    TClipContent* Clone() const override;
    boost::shared_ptr<TClipContent> CloneShared() const override;

    const std::string& GetText() const { return mText; }
    int GetInt() const { return mInt; }
    float GetFloat() const { return mFloat; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("TClipContent", boost::serialization::base_object<TClipContent>(*this));
        ar& make_nvp("mText", mText) & make_nvp("mInt", mInt) & make_nvp("mFloat", mFloat);
    }

private:
    std::string mText;
    std::int32_t mInt = 0;
    float mFloat = 0.0f;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TClipVar, "TClipVar")
