/*
 * Default answers for materials: one contains only itself, and its coordinates are a shared
 * default quad.
 */
#include "graphics/Material.h"

namespace Tesmi {

bool Material::IsOrContains(const Material* material) const {
    return material != nullptr && material == this;
}

const Quad& Material::GetTexCoords() const {
    static const Quad zero;
    return zero;
}

}  // namespace Tesmi
