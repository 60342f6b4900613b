#pragma once
// Controllers change one property of one target at a constant rate per
// second. Each runs as the step callback of a timed command, which hands it
// steps that add up exactly to the command's duration, so the total change is
// rate x duration. A controller holds its target and keeps it alive.
#include <boost/shared_ptr.hpp>

#include "animation/TFader.h"
#include "core/TesmiVector2.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TTransform.h"

namespace Tesmi {

// Fade change per second through TFader::AddFade (so the fader's clamps hold).
class cFaderControler {
public:
    virtual ~cFaderControler();
    void mUpdate(float dt);

    float mRate = 0;
    boost::shared_ptr<TFader> mFader;

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);
};

// Translation change per second.
class cMoveControler {
public:
    virtual ~cMoveControler();
    void mUpdate(float dt);

    TesmiVector2 mVelocity;
    boost::shared_ptr<TTransform> mTransform;

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);
};

// Rotation change in degrees per second.
class cRotationControler {
public:
    virtual ~cRotationControler();
    void mUpdate(float dt);

    float mSpeed = 0;
    boost::shared_ptr<TTransform> mTransform;

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);
};

// Scale change per second on each axis.
class cScaleControler {
public:
    virtual ~cScaleControler();
    void mUpdate(float dt);

    TesmiVector2 mScaleSpeed;
    boost::shared_ptr<TTransform> mTransform;

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);
};

}  // namespace Tesmi
