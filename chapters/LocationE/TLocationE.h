#pragma once
// Chapter E's location until the chapter is built: a stand-in with its class name.
#include "chapters/ChapterStandIn.h"

namespace Tesmi {

class TLocationE : public ChapterStandIn {
public:
    static constexpr const char* kSceneFile = "properties/SceneStandInE.xml";
    explicit TLocationE(TesmiAppBase* app) : ChapterStandIn(app, "TLocationE", kSceneFile) {}
};

}  // namespace Tesmi
