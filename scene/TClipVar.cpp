#include "scenegraph/SaveArchive.h"
#include "scene/TClipVar.h"

#include <cmath>
#include <limits>

#include "core/StringUtils.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TClipVar)

namespace Tesmi {

namespace {

// Truncation toward zero without the undefined conversion of a float that
// lies outside the int range.
std::int32_t TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

TClipVar::TClipVar(int value) : mText(StrFormat("%d", value)), mInt(value), mFloat(static_cast<float>(value)) {}

TClipVar::TClipVar(float value)
    : mText(StrFormat("%f", static_cast<double>(value))), mInt(TruncateToInt(value)), mFloat(value)
{
}

TClipVar::TClipVar(bool value) : mText(value ? "true" : "false"), mInt(value ? 1 : 0), mFloat(value ? 1.0f : 0.0f) {}

TClipVar::TClipVar(const std::string& value) : mText(value) {}

TClipVar::~TClipVar() = default;

TClipContent* TClipVar::Clone() const
{
    return new TClipVar(*this);
}

}  // namespace Tesmi
