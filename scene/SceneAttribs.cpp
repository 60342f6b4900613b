// Attribute readers of the scene file and the transform they give a clip.
#include "scene/SceneAttribs.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "core/StringUtils.h"
#include "graphics/ApplicationSize.h"
#include "graphics/Image.h"
#include "resources/XMLElement.h"
#include "scene/Scene.h"
#include "scenegraph/TTransform.h"

namespace Tesmi {

namespace {

// The attribute text when present and not empty.
const char* AttributeText(const XMLElement& element, const char* name)
{
    const char* text = nullptr;
    if (!element.GetAttribute(name, text) || !text || !*text)
        return nullptr;
    return text;
}

int ScreenAlignment(const XMLElement& element, const char* name, const char* farWord)
{
    const char* text = AttributeText(element, name);
    if (!text)
        return 1;
    if (std::strcmp(text, "center") == 0)
        return 0;
    return std::strcmp(text, farWord) == 0 ? 2 : 1;
}

int PivotAlignment(const XMLElement& element, const char* name, const char* nearWord, const char* farWord)
{
    const char* text = AttributeText(element, name);
    if (!text)
        return 0;
    if (std::strcmp(text, nearWord) == 0)
        return 1;
    return std::strcmp(text, farWord) == 0 ? 2 : 0;
}

// Whether the text starts a number at all (blanks and a sign may come
// first); text that does not counts as unreadable.
bool StartsNumber(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '+' || *text == '-')
        ++text;
    if (*text == '.')
        ++text;
    return std::isdigit(static_cast<unsigned char>(*text)) != 0;
}

float PivotPart(int alignment, float scale, float size)
{
    if (alignment == 1)
        return scale * 0.5f * size;
    if (alignment == 2)
        return scale * 0.5f * -size;
    return 0.0f;
}

}  // namespace

bool Scene::ReadBoolAttrib(const XMLElement& element, const char* name, bool& out, bool defaultValue)
{
    return ParseBool(AttributeText(element, name), out, defaultValue);
}

bool Scene::ReadIntAttrib(const XMLElement& element, const char* name, int& out, int defaultValue)
{
    const char* text = AttributeText(element, name);
    if (!text || !StartsNumber(text)) {
        out = defaultValue;
        return false;
    }
    return ParseInt(text, out, defaultValue);
}

bool Scene::ReadFloatAttrib(const XMLElement& element, const char* name, float& out, float defaultValue)
{
    const char* text = AttributeText(element, name);
    if (!text || !StartsNumber(text) || !ParseFloat(text, out, defaultValue) || !std::isfinite(out)) {
        out = defaultValue;
        return false;
    }
    return true;
}

bool Scene::ReadStringAttrib(const XMLElement& element, const char* name, std::string& out)
{
    const char* text = AttributeText(element, name);
    if (!text)
        return false;
    out = text;
    return true;
}

bool Scene::ReadMaskAttrib(const XMLElement& element, const char* name, int& out, int defaultValue)
{
    const char* text = AttributeText(element, name);
    if (!text) {
        out = defaultValue;
        return false;
    }
    // Every character counts a bit from the right; only "1" sets it.
    unsigned int mask = 0;
    const std::size_t length = std::strlen(text);
    for (std::size_t bit = 0; bit < length && bit < 32; ++bit) {
        if (text[length - 1 - bit] == '1')
            mask |= 1u << bit;
    }
    out = static_cast<int>(mask);
    return true;
}

void Scene::ReadCommonAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    float scale = 1.0f;
    ReadFloatAttrib(element, "scale", scale, 1.0f);
    // Attribute names compare without letter case, so one look-up stands for
    // every spelling ("ScaleX", "scaleX", "scalex").
    ReadFloatAttrib(element, "ScaleX", out.mScaleX, scale);
    ReadFloatAttrib(element, "ScaleY", out.mScaleY, scale);
    ReadFloatAttrib(element, "rotate", out.mRotation, 0.0f);
    ReadFloatAttrib(element, "transx", out.mTransX, 0.0f);
    ReadFloatAttrib(element, "transy", out.mTransY, 0.0f);
    ReadBoolAttrib(element, "bFlipH", out.mFlipH, false);
    ReadBoolAttrib(element, "bFlipV", out.mFlipV, false);
    ReadBoolAttrib(element, "bDrawCenter", out.mDrawCenter, false);
    ReadBoolAttrib(element, "visible", out.mVisible, true);
    ReadIntAttrib(element, "CenterColor", out.mCenterColor, static_cast<int>(0xFF000000u));
    ReadIntAttrib(element, "color", out.mColor, static_cast<int>(0xFFFFFFFFu));
    ReadBoolAttrib(element, "drawAbsolute", out.mDrawAbsolute, false);
    ReadBoolAttrib(element, "absoluteSize", out.mAbsoluteSize, false);
    ReadMaskAttrib(element, "group", out.mLayerMask, -1);
    out.mScreenAlign = ScreenAlignment(element, "ScreenAlign", "right");
    out.mScreenVAlign = ScreenAlignment(element, "ScreenVAlign", "bottom");
    ReadStringAttrib(element, "id", out.mId);
    ReadStringAttrib(element, "name", out.mName);
}

void Scene::ReadImageAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    ReadCommonAttribs(element, out);
    out.mAlign = PivotAlignment(element, "align", "left", "right");
    out.mVAlign = PivotAlignment(element, "valign", "top", "bottom");
    ReadBoolAttrib(element, "cell", out.mCell, false);
    ReadBoolAttrib(element, "row", out.mRow, false);
    out.mColorGiven = ReadIntAttrib(element, "color", out.mColor, static_cast<int>(0xFFFFFFFFu));
    ReadBoolAttrib(element, "ReversedAnim", out.mReversed, false);
    ReadBoolAttrib(element, "Paused", out.mPaused, false);
    ReadBoolAttrib(element, "Filtering", out.mFiltering, true);
    ReadBoolAttrib(element, "UseAlpha", out.mUseAlpha, true);
    ReadStringAttrib(element, "Path", out.mPath);
    ReadIntAttrib(element, "iStartFrame", out.mStartFrame, 0);
    ReadFloatAttrib(element, "fUPan", out.mUPan, 0.0f);
    ReadFloatAttrib(element, "fVPan", out.mVPan, 0.0f);
    ReadBoolAttrib(element, "bAdditive", out.mAdditive, false);
    bool additive = false;
    if (ReadBoolAttrib(element, "Additive", additive, false))
        out.mAdditive = additive;
}

void Scene::ReadRectAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    ReadImageAttribs(element, out);
    ReadFloatAttrib(element, "width", out.mWidth, 1.0f);
    ReadFloatAttrib(element, "height", out.mHeight, 1.0f);
}

void Scene::ReadFrameAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    ReadRectAttribs(element, out);
    ReadStringAttrib(element, "borderIm", out.mBorderImage);
    ReadStringAttrib(element, "cornerIm", out.mCornerImage);
}

void Scene::ReadTextAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    ReadImageAttribs(element, out);
    ReadStringAttrib(element, "sText", out.mText);
    ReadStringAttrib(element, "sFont", out.mFont);
    ReadIntAttrib(element, "WordWrap", out.mWordWrap, 0);
}

TesmiVector2 sSceneNodeAttribs::GetScreenOffset() const
{
    int width = 0;
    int height = 0;
    GetApplicationSize(width, height);
    const auto part = [](int alignment, int size) {
        if (alignment == 0)
            return static_cast<float>(size) * 0.5f;
        return alignment == 2 ? static_cast<float>(size) : 0.0f;
    };
    return TesmiVector2(part(mScreenAlign, width), part(mScreenVAlign, height));
}

TesmiVector2 sSceneNodeAttribs::GetPivotOffset(const Image* image) const
{
    if (!image)
        return TesmiVector2(0.0f, 0.0f);
    return GetPivotOffsetForSize(static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight()));
}

TesmiVector2 sSceneNodeAttribs::GetPivotOffsetForSize(float width, float height) const
{
    return TesmiVector2(PivotPart(mAlign, mScaleX, width), PivotPart(mVAlign, mScaleY, height));
}

void ApplyNodeTransform(const boost::shared_ptr<TTransform>& transform, const sSceneNodeAttribs& attribs)
{
    if (!transform)
        return;
    transform->ScaleByV(TesmiVector2(attribs.mFlipH ? -1.0f : 1.0f, attribs.mFlipV ? -1.0f : 1.0f));
    transform->ScaleByV(TesmiVector2(attribs.mScaleX, attribs.mScaleY));
    transform->RotateDegrees(attribs.mRotation);
    const TesmiVector2 offset = attribs.GetScreenOffset();
    transform->TranslateV(TesmiVector2(attribs.mTransX + offset.x, attribs.mTransY + offset.y));
}

}  // namespace Tesmi
