#pragma once
// Chapter J's location until the chapter is built: a stand-in with its class name.
#include "chapters/ChapterStandIn.h"

namespace Tesmi {

class TLocationJ : public ChapterStandIn {
public:
    static constexpr const char* kSceneFile = "properties/SceneStandInJ.xml";
    explicit TLocationJ(TesmiAppBase* app) : ChapterStandIn(app, "TLocationJ", kSceneFile) {}
};

}  // namespace Tesmi
