#pragma once
// Chapter H's location until the chapter is built: a stand-in with its class name.
#include "chapters/ChapterStandIn.h"

namespace Tesmi {

class TLocationH : public ChapterStandIn {
public:
    static constexpr const char* kSceneFile = "properties/SceneStandInH.xml";
    explicit TLocationH(TesmiAppBase* app) : ChapterStandIn(app, "TLocationH", kSceneFile) {}
};

}  // namespace Tesmi
