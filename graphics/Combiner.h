#pragma once
// A material made of two child materials bound to consecutive texture stages.
#include "graphics/Material.h"

namespace Tesmi {

class Combiner : public Material {
public:
    Combiner() { mKind = kCombiner; }

    bool IsOrContains(const Material* material) const override;

    // Refuse (false) a child that is this combiner or contains it.
    bool SetFirst(Material* child);
    bool SetSecond(Material* child);
    // Size of the larger child and the sum of both stage counts; 0 x 0 with a
    // child missing.
    void UpdateSize();

    Material* GetFirst() const { return mFirst; }
    Material* GetSecond() const { return mSecond; }
    int GetCombineOp() const { return mCombineOp; }
    void SetCombineOp(int op) { mCombineOp = op; }

private:
    bool SetChild(Material*& slot, Material* child);

    int mCombineOp = 0;
    Material* mFirst = nullptr;
    Material* mSecond = nullptr;
};

}  // namespace Tesmi
