#pragma once
// Chapter K's location until the chapter is built: a stand-in with its class name.
#include "chapters/ChapterStandIn.h"

namespace Tesmi {

class TLocationK : public ChapterStandIn {
public:
    static constexpr const char* kSceneFile = "properties/SceneStandInK.xml";
    explicit TLocationK(TesmiAppBase* app) : ChapterStandIn(app, "TLocationK", kSceneFile) {}
};

}  // namespace Tesmi
