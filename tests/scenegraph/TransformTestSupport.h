/*
 * Two kinds of scene content let a test see what the scene graph hands to its nodes. The updatable
 * keeps the transforms it is given in its own list, while the renderable appends itself and its
 * matrix to a log that the test owns and several nodes can share, so that log also shows draw
 * order.
 */
#pragma once
// Scene-graph contents that record what the nodes tell them.
#include <vector>

#include <boost/serialization/export.hpp>

#include "scenegraph/TClipContent.h"

namespace TransformTest {

// Bitwise equality of all twelve floats.
bool SameBits(const Tesmi::TesmiTransform2D& a, const Tesmi::TesmiTransform2D& b);

class RecordingUpdatable : public Tesmi::TUpdatable {
public:
    Tesmi::TClipContent* Clone() const override { return new RecordingUpdatable(*this); }
    void SetTransform(const Tesmi::TesmiTransform2D& world) override { received.push_back(world); }
    std::vector<Tesmi::TesmiTransform2D> received;
};

struct DrawCall {
    const void* who;
    Tesmi::TesmiTransform2D matrix;
};

class RecordingRenderable : public Tesmi::TRenderable {
public:
    explicit RecordingRenderable(std::vector<DrawCall>* log = nullptr) : mLog(log) {}
    Tesmi::TClipContent* Clone() const override { return new RecordingRenderable(*this); }
    // The log pointer is used unchecked, so a node made without a log must not be drawn.
    void Draw(Tesmi::Graphics*, const Tesmi::TesmiTransform2D* matrix) override { mLog->push_back({this, *matrix}); }
    int mark = 0;

    // The log pointer is left out of the archive, so a loaded node has its mark but no log.
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<Tesmi::TRenderable>(*this);
        ar& mark;
    }

private:
    std::vector<DrawCall>* mLog;
};

}  // namespace TransformTest

BOOST_CLASS_EXPORT_KEY2(TransformTest::RecordingRenderable, "TransformTest::RecordingRenderable")
