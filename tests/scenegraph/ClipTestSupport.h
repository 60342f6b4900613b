/*
 * Lets a test see what clips do to their contents and modifiers. The test makes a Log and hands
 * its address to its Probes, which add their draws and updates to it in call order across the
 * whole tree. The Log isn't owned and must outlive those calls.
 */
#pragma once
// A clip content that records what its clip tells it, and a transform
// modifier with a fixed matrix.
#include <functional>
#include <vector>

#include <boost/serialization/export.hpp>

#include "animation/TTransModifer.h"
#include "scenegraph/TClipContent.h"

namespace ClipTest {

// Entry i of drawn and entry i of drawMatrices belong to the same draw. The addresses own nothing.
struct Log {
    std::vector<const void*> drawn;
    std::vector<Tesmi::TesmiTransform2D> drawMatrices;
    int updates = 0;
};

class Probe : public Tesmi::TRenderable {
public:
    explicit Probe(Log* log = nullptr, int mark = 0) : mLog(log), mark(mark) {}
    // The copy keeps the log pointer and the callback, so a clone reports to the same Log.
    Tesmi::TClipContent* Clone() const override { return new Probe(*this); }
    void Draw(Tesmi::Graphics*, const Tesmi::TesmiTransform2D* matrix) override
    {
        if (mLog) {
            mLog->drawn.push_back(this);
            mLog->drawMatrices.push_back(*matrix);
        }
    }
    void Update(float) override
    {
        if (mLog)
            ++mLog->updates;
        if (onUpdate)
            onUpdate();
    }
    void SetColor(const Tesmi::Color& c) override { color = c; }
    void SetTransform(const Tesmi::TesmiTransform2D& world) override { this->world = world; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<Tesmi::TRenderable>(*this);
        // Only the mark is saved; a loaded Probe has no log.
        ar& mark;
    }

    Log* mLog;
    int mark;
    Tesmi::Color color{0, 0, 0, 0};
    Tesmi::TesmiTransform2D world;
    std::function<void()> onUpdate;
};

class FixedModifier : public Tesmi::TTransModifer {
public:
    explicit FixedModifier(const Tesmi::TesmiTransform2D& m = Tesmi::TesmiTransform2D::Identity()) : mMatrix(m) {}
    const Tesmi::TesmiTransform2D& GetMatrix() const override { return mMatrix; }
    void Update(float) override { ++updates; }
    void Reset() override {}
    Tesmi::TTransModifer* Clone() const override { return new FixedModifier(*this); }
    Tesmi::TesmiTransform2D mMatrix;
    int updates = 0;
};

}  // namespace ClipTest

// Saving through a base pointer needs this key, with the matching implement macro in one source
// file.
BOOST_CLASS_EXPORT_KEY2(ClipTest::Probe, "ClipTest::Probe")
