// The clip elements a list of a scene file may hold, in the order a start
// tag is compared with them. Each name appears once, so the order decides
// nothing; it is kept for whoever reads the table against a file.
#include "scene/SceneElements.h"

#include <cstring>

#include "scene/SceneEffectElements.h"

namespace Tesmi {

namespace {

const SceneElementEntry kSceneElements[] = {
    {"include", ReadIncludeElement},
    {"clip", ReadClipElement},
    {"waver", ReadWaverElement},
    {"rotator", ReadRotatorElement},
    {"scaler", ReadScalerElement},
    {"text", ReadTextElement},
    {"Image", ReadImageElement},
    {"ImageEx", ReadImageExElement},
    {"FilledRect", ReadFilledRectElement},
    {"Frame", ReadFrameElement},
    {"HoItem", ReadHoItemElement},
    {"item", ReadItemElement},
    {"InfFader", ReadInfFaderElement},
    {"BezierPath", ReadBezierPathElement},
    {"int", ReadIntElement},
    {"float", ReadFloatElement},
    {"bool", ReadBoolElement},
    {"string", ReadStringElement},
    {"Fader", ReadFaderElement},
    {"particle", ReadParticleElement},
    {"import", ReadImportElement},
    {"merge", ReadMergeElement},
    {"Animation", ReadAnimationElement},
};

}  // namespace

SceneElementReader FindSceneElementReader(const char* name)
{
    if (!name)
        return nullptr;
    for (const SceneElementEntry& entry : kSceneElements) {
        if (std::strcmp(entry.name, name) == 0)
            return entry.read;
    }
    return nullptr;
}

}  // namespace Tesmi
