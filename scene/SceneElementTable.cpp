// The clip elements a list of a scene file may hold. Each name appears once,
// so the order decides nothing; it is kept for whoever reads the table
// against a file, and look-ups go through a copy indexed by first byte.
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

// The table sorted by name, and for each first byte the range of entries
// that start with it, so that a look-up compares only those few names.
class SceneElementIndex {
public:
    SceneElementIndex() : mSorted(std::begin(kSceneElements), std::end(kSceneElements))
    {
        std::sort(mSorted.begin(), mSorted.end(), NameBefore);
        for (std::size_t i = 0; i < mSorted.size(); ++i) {
            Range& range = mByFirstByte[static_cast<unsigned char>(mSorted[i].name[0])];
            if (range.end == 0)
                range.begin = i;
            range.end = i + 1;
        }
    }

    SceneElementReader Find(const char* name) const
    {
        const Range& range = mByFirstByte[static_cast<unsigned char>(name[0])];
        for (std::size_t i = range.begin; i < range.end; ++i) {
            // The first byte matches already; names sharing it mostly part
            // at the second, which is compared before calling for the rest.
            const char* known = mSorted[i].name;
            if (name[1] != known[1])
                continue;
            if (known[1] == '\0' || std::strcmp(name + 2, known + 2) == 0)
                return mSorted[i].read;
        }
        return nullptr;
    }

private:
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    std::vector<SceneElementEntry> mSorted;
    Range mByFirstByte[256];
};

}  // namespace

SceneElementReader FindSceneElementReader(const char* name)
{
    if (!name)
        return nullptr;
    static const SceneElementIndex index;
    return index.Find(name);
}

}  // namespace Tesmi
