#pragma once
// Chapter B's location until the chapter is built: a stand-in with its class name.
#include "chapters/ChapterStandIn.h"

namespace Tesmi {

class TLocationB : public ChapterStandIn {
public:
    static constexpr const char* kSceneFile = "properties/SceneStandInB.xml";
    explicit TLocationB(TesmiAppBase* app) : ChapterStandIn(app, "TLocationB", kSceneFile) {}
};

}  // namespace Tesmi
