#pragma once
// Chapter G's location until the chapter is built: a stand-in with its class name.
#include "chapters/ChapterStandIn.h"

namespace Tesmi {

class TLocationG : public ChapterStandIn {
public:
    static constexpr const char* kSceneFile = "properties/SceneStandInG.xml";
    explicit TLocationG(TesmiAppBase* app) : ChapterStandIn(app, "TLocationG", kSceneFile) {}
};

}  // namespace Tesmi
