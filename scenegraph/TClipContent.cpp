/*
 * Default behaviour for scene graph contents: the drawing, colour, update and transform hooks do
 * nothing, so a kind overrides just those it needs.
 */
#include "scenegraph/TClipContent.h"

#include <cstdint>

namespace Tesmi {

TClipContent::~TClipContent() = default;

std::ptrdiff_t TClipContent::OffsetTo(const TClipContent* other) const
{
    // Subtracts integers, because pointer subtraction is defined only within one array.
    return static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(other) -
                                       reinterpret_cast<std::uintptr_t>(this));
}

boost::shared_ptr<TClipContent> TClipContent::CloneShared() const
{
    TClipContent* copy = Clone();
    // A shared pointer built from a null raw pointer would still carry a count, so a null copy
    // gives an empty one.
    return copy ? boost::shared_ptr<TClipContent>(copy) : boost::shared_ptr<TClipContent>();
}

void TClipContent::Nop() {}

void TClipContent::Draw(Graphics*, const TesmiTransform2D*) {}

void TClipContent::SetColor(const Color&) {}

void TClipContent::Update(float) {}

void TClipContent::SetTransform(const TesmiTransform2D&) {}

}  // namespace Tesmi
