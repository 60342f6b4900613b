#pragma once
// Chapter D's location until the chapter is built: a stand-in with its class name.
#include "chapters/ChapterStandIn.h"

namespace Tesmi {

class TLocationD : public ChapterStandIn {
public:
    static constexpr const char* kSceneFile = "properties/SceneStandInD.xml";
    explicit TLocationD(TesmiAppBase* app) : ChapterStandIn(app, "TLocationD", kSceneFile) {}
};

}  // namespace Tesmi
