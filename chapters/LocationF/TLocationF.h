#pragma once
// Chapter F's location until the chapter is built: a stand-in with its class name.
#include "chapters/ChapterStandIn.h"

namespace Tesmi {

class TLocationF : public ChapterStandIn {
public:
    static constexpr const char* kSceneFile = "properties/SceneStandInF.xml";
    explicit TLocationF(TesmiAppBase* app) : ChapterStandIn(app, "TLocationF", kSceneFile) {}
};

}  // namespace Tesmi
