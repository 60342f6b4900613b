// The clip elements a list of a scene file may hold. Each name appears once,
// so the order decides nothing; it is kept for whoever reads the table
// against a file, and look-ups go through a copy sorted by name.
#include "scene/SceneElements.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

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

bool NameBefore(const SceneElementEntry& a, const SceneElementEntry& b)
{
    return std::strcmp(a.name, b.name) < 0;
}

const std::vector<SceneElementEntry>& SortedSceneElements()
{
    static const std::vector<SceneElementEntry> sorted = [] {
        std::vector<SceneElementEntry> entries(std::begin(kSceneElements), std::end(kSceneElements));
        std::sort(entries.begin(), entries.end(), NameBefore);
        return entries;
    }();
    return sorted;
}

}  // namespace

SceneElementReader FindSceneElementReader(const char* name)
{
    if (!name)
        return nullptr;
    const auto& sorted = SortedSceneElements();
    const SceneElementEntry wanted{name, nullptr};
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), wanted, NameBefore);
    return found != sorted.end() && std::strcmp(found->name, name) == 0 ? found->read : nullptr;
}

}  // namespace Tesmi
