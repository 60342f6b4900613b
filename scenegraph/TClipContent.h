#pragma once
// The root interface of everything that sits in the scene graph, and the
// three type-only bases that sort contents into time-updated, drawable and
// transform-following kinds.
#include <cstddef>

#include <boost/serialization/base_object.hpp>
#include <boost/shared_ptr.hpp>

#include "core/Color.h"
#include "core/TesmiTransform2D.h"

namespace Tesmi {

class Graphics;

class TClipContent {
public:
    virtual ~TClipContent();
    // Bytes from this object to `other` (other's address minus this one's).
    virtual std::ptrdiff_t OffsetTo(const TClipContent* other) const;
    // A new heap copy owned by the caller; null for kinds that are copied otherwise.
    virtual TClipContent* Clone() const = 0;
    // Clone's copy under a shared pointer, empty where Clone gives none. A
    // kind may make the copy and its count in one block.
    virtual boost::shared_ptr<TClipContent> CloneShared() const;
    virtual void Nop();
    virtual void Draw(Graphics* g, const TesmiTransform2D* matrix);
    // The colour the owning clip pushes down.
    virtual void SetColor(const Color& color);
    virtual void Update(float seconds);
    // The world matrix of the node holding the content, after each change.
    virtual void SetTransform(const TesmiTransform2D& world);

    template <class Archive>
    void serialize(Archive&, unsigned int)
    {
    }
};

class TTimeUpdatable : public TClipContent {
public:
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TClipContent", boost::serialization::base_object<TClipContent>(*this));
    }
};

class TRenderable : public TTimeUpdatable {
public:
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TTimeUpdatable",
                                           boost::serialization::base_object<TTimeUpdatable>(*this));
    }
};

class TUpdatable : public TRenderable {
public:
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
    }
};

}  // namespace Tesmi
