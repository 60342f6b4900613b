#pragma once
// A combiner on the Direct3D 9 renderer: its two children on consecutive stages.
#include "graphics/Combiner.h"

namespace Tesmi {

class D3DCombiner : public Combiner {
public:
    void Unload() override {}
    bool Bind(int stage) override;
};

}  // namespace Tesmi
