#pragma once
// A fade value from 0 to 1 that clips take their alpha from.
#include <boost/serialization/export.hpp>

#include "scenegraph/TClipContent.h"

namespace Tesmi {

class TFader : public TRenderable {
public:
    TClipContent* Clone() const override { return new TFader(*this); }
    virtual float GetFade() const { return mFade; }
    void SetFade(float fade) { mFade = fade; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
        ar& make_nvp("mFade", mFade);
    }

private:
    float mFade = 1.0f;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TFader, "TFader")
