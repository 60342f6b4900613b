/*
 * Links two child materials under one node; both setters share one routine that refuses loops,
 * stores the pointer and recomputes the size.
 */
#include "graphics/Combiner.h"

#include <algorithm>

namespace Tesmi {

bool Combiner::IsOrContains(const Material* material) const {
    if (material == nullptr) return false;
    if (material == this) return true;
    return (mFirst != nullptr && mFirst->IsOrContains(material)) ||
           (mSecond != nullptr && mSecond->IsOrContains(material));
}

bool Combiner::SetChild(Material*& slot, Material* child) {
    // A loop would make IsOrContains recurse without end. Null passes the check and empties the
    // slot.
    if (child != nullptr && child->IsOrContains(this)) return false;
    slot = child;
    UpdateSize();
    return true;
}

bool Combiner::SetFirst(Material* child) { return SetChild(mFirst, child); }

bool Combiner::SetSecond(Material* child) { return SetChild(mSecond, child); }

void Combiner::UpdateSize() {
    if (mFirst == nullptr || mSecond == nullptr) {
        mWidth = mHeight = 0;
        return;
    }
    // Each axis is taken separately: 64 x 128 and 256 x 32 give 256 x 128.
    mWidth = std::max(mFirst->GetWidth(), mSecond->GetWidth());
    mHeight = std::max(mFirst->GetHeight(), mSecond->GetHeight());
    mStageCount = static_cast<std::int16_t>(mFirst->GetStageCount() + mSecond->GetStageCount());
}

}  // namespace Tesmi
