#pragma once
// A hook around a clip's drawing: Begin before the content, End after the
// children. The clip holds at most one and copies it with Clone.
#include <boost/serialization/assume_abstract.hpp>

namespace Tesmi {

class Clip;
class Graphics;

class TRenderModifer {
public:
    virtual ~TRenderModifer() = default;
    virtual void Begin(Clip* clip, Graphics* g) = 0;
    virtual void End(Clip* clip, Graphics* g) = 0;
    // A new heap copy owned by the caller.
    virtual TRenderModifer* Clone() const = 0;

    template <class Archive>
    void serialize(Archive&, unsigned int)
    {
    }
};

}  // namespace Tesmi

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Tesmi::TRenderModifer)
