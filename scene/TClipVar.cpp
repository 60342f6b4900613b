/*
 * Builds a clip value from an int, float, bool or string, filling the text and both numbers at
 * construction so that the getters need no conversion. Cloning copies all three.
 */
#include "scenegraph/SaveArchive.h"
#include "scene/TClipVar.h"

#include <string>
#include <typeinfo>
#include <utility>

#include <boost/make_shared.hpp>

#include "core/MathHelpers.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TClipVar)

namespace Tesmi {

TClipVar::TClipVar(int value) : mText(std::to_string(value)), mInt(value), mFloat(static_cast<float>(value)) {}

// The text has six decimals: 1.5 gives "1.500000" and the integer 1.
TClipVar::TClipVar(float value)
    : mText(std::to_string(static_cast<double>(value))), mInt(TruncateToInt(value)), mFloat(value)
{
}

TClipVar::TClipVar(bool value) : mText(value ? "true" : "false"), mInt(value ? 1 : 0), mFloat(value ? 1.0f : 0.0f) {}

// The text is not parsed: "12" leaves both numbers 0.
TClipVar::TClipVar(std::string value) : mText(std::move(value)) {}

TClipVar::~TClipVar() = default;

TClipContent* TClipVar::Clone() const
{
    return new TClipVar(*this);
}

boost::shared_ptr<TClipContent> TClipVar::CloneShared() const
{
    // A derived object goes to the base version, since copying it as a TClipVar here would slice
    // it.
    if (typeid(*this) != typeid(TClipVar))
        return TClipContent::CloneShared();
    return boost::make_shared<TClipVar>(*this);
}

}  // namespace Tesmi
