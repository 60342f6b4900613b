#pragma once
// Chapter L's location until the chapter is built: a stand-in with its class name.
#include "chapters/ChapterStandIn.h"

namespace Tesmi {

class TLocationL : public ChapterStandIn {
public:
    static constexpr const char* kSceneFile = "properties/SceneStandInL.xml";
    explicit TLocationL(TesmiAppBase* app) : ChapterStandIn(app, "TLocationL", kSceneFile) {}
};

}  // namespace Tesmi
