#pragma once
// Chapter I's location until the chapter is built: a stand-in with its class name.
#include "chapters/ChapterStandIn.h"

namespace Tesmi {

class TLocationI : public ChapterStandIn {
public:
    static constexpr const char* kSceneFile = "properties/SceneStandInI.xml";
    explicit TLocationI(TesmiAppBase* app) : ChapterStandIn(app, "TLocationI", kSceneFile) {}
};

}  // namespace Tesmi
